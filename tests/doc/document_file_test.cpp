/*
 * Checks that a document survives being stored as bytes or on disk, that older formats load with
 * defaults for what they lack, and that bad input is refused with the open document left as it
 * was. The documents come from FillDocument, which puts something in the lists by hand, from
 * BuildNewDocument, which makes a standard world, and from HandMadeDocument, which spells out the
 * bytes of a chosen format. Most tests then compare bytes, object addresses or error texts after a
 * load. A second fixture adds a temporary directory for saving, opening and reloading.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "core/simple_object.h"
#include "core/simple_sphere.h"
#include "doc/attractor_display.h"
#include "doc/camera.h"
#include "doc/distrib_display.h"
#include "doc/document_file.h"
#include "doc/graph_vs_time_display.h"
#include "doc/kepe_display.h"
#include "doc/new_document.h"
#include "doc/param_trace.h"
#include "doc/proxy_store.h"
#include "doc/qwell_doc.h"
#include "document_fixtures.h"
#include "platform/context.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "support/sphere_builder.h"

namespace qw {
namespace {

using test::Bytes;
using test::DocMarker;
using test::DocRegistry;
using test::DocWorld;
using test::FixtureIndices;
using test::HandMadeDocument;

class DocumentFile : public ::testing::Test {
 protected:
  // The context is reset before the document is made, and in the destructor only after the
  // document is gone, so the document lives within one context.
  DocumentFile() {
    ResetGlobalContext();
    doc = std::make_unique<CQwellDoc>();
  }
  ~DocumentFile() override {
    doc.reset();
    ResetGlobalContext();
  }

  // The registry has to be passed because DocWorld and DocMarker, which FillDocument puts in the
  // document, are registered there. On failure the result is false and error, if given, holds the
  // message.
  bool Load(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr) {
    return LoadDocumentBytes(*doc, bytes, error, &DocRegistry());
  }
  std::vector<std::uint8_t> Save() { return SaveDocumentBytes(*doc); }

  std::unique_ptr<CQwellDoc> doc;
};

// A document with something in every list: a world of two markers (one linked to a proxy,
// one the reference object and a camera's eye), cameras that follow each other, traces
// that measure objects, and displays that plot the traces.
void FillDocument(CQwellDoc& d) {
  auto world = std::make_unique<DocWorld>(&d);
  // The raw pointers stay good when the world is moved into the document further down: only the
  // unique_ptr changes hands, not the objects behind it.
  auto* a = world->Add(std::make_unique<DocMarker>());
  auto* b = world->Add(std::make_unique<DocMarker>());
  a->name = "A";
  b->name = "B";
  auto proxy = std::make_unique<DocMarker>();
  proxy->name = "proxy";
  b->SetProxy(proxy.get());
  // Pushed straight into the store, so its parent stays null; a proxy with a parent is refused on
  // loading. The store owns the proxy and b only borrows it, which is also why a save keeps it.
  d.proxyStore->children.push_back(std::move(proxy));
  d.world = std::move(world);
  d.referenceObject = a;
  d.lightSource = b;
  d.gasWalls[3] = b;

  for (const char* name : {"one", "two"}) d.cameras.push_back(std::make_unique<CCamera>(name));
  d.cameras[0]->lookFromObject = b;
  d.cameras[0]->lookAtObject = a;
  d.cameras[1]->lookFromCamera = d.cameras[0].get();
  d.cameras[1]->lookFromMode = LookFromCamera;

  for (const char* name : {"x", "y"}) d.traces.push_back(std::make_unique<CParamTrace>(name));
  d.traces[0]->SetObject(a);
  d.traces[1]->referenceObject = b;
  d.energyDisplays.push_back(std::make_unique<CKEPEDisplay>());
  d.energyDisplays[0]->object = b;
  d.distributionDisplays.push_back(std::make_unique<CDistribDisplay>());
  d.distributionDisplays[0]->trace = d.traces[1].get();
  // All 64 places are in use, so the file carries the last one and the value in it can be checked
  // after loading.
  d.distributionDisplays[0]->binCount = 64;
  d.distributionDisplays[0]->bins[63] = 9;
  d.graphDisplays.push_back(std::make_unique<CGraphVsTimeDisplay>());
  // The reverse of the document's order, so a loader that filled the list from the document's
  // traces instead of from the stored references would be noticed.
  d.graphDisplays[0]->traces = {d.traces[1].get(), d.traces[0].get()};
  d.attractorDisplays.push_back(std::make_unique<CAttractorDisplay>());
  d.attractorDisplays[0]->depthTrace = d.traces[0].get();

  d.simulationName = std::string(255, 's');  // the three-byte length prefix
  // 254 characters are the longest text whose length still fits a one-byte prefix; the 255 above
  // need a marker byte and a two-byte length.
  d.aboutText = std::string(254, 'a');
  // Under absolute time the clock is part of what comes back: the simTime of 12.5 returns both as
  // startTime and as simTime.
  d.absoluteTime = 1;
  d.simTime = 12.5;
  d.playerNames[5] = "Six";
  d.planeTransforms[2] = {0.5f, 1, 2, 3, 4, 5};
}

TEST_F(DocumentFile, SavingWhatWasLoadedGivesTheSameBytes) {
  FillDocument(*doc);
  // Equal bytes after a second save show that nothing stored is lost or reordered, but a field
  // missing from both saves would go unseen. The checks of single fields further down are there
  // for that.
  const auto first = Save();
  auto copy = std::make_unique<CQwellDoc>();
  ASSERT_TRUE(LoadDocumentBytes(*copy, first, nullptr, &DocRegistry()));
  EXPECT_EQ(SaveDocumentBytes(*copy), first);

  // The references come back as the same objects.
  auto& world = static_cast<DocWorld&>(*copy->world);
  ASSERT_EQ(world.children.size(), 2u);
  CQWObject* a = world.children[0].get();
  CQWObject* b = world.children[1].get();
  EXPECT_EQ(world.host, copy.get());
  EXPECT_EQ(a->parent, &world);
  EXPECT_EQ(copy->referenceObject, a);
  EXPECT_EQ(copy->lightSource, b);
  EXPECT_EQ(copy->gasWalls[3], b);
  ASSERT_EQ(copy->proxyStore->children.size(), 1u);
  EXPECT_EQ(b->proxy(), copy->proxyStore->children[0].get());
  EXPECT_EQ(b->proxy()->parent, nullptr);
  EXPECT_EQ(copy->cameras[0]->lookFromObject, b);
  EXPECT_EQ(copy->cameras[0]->lookAtObject, a);
  EXPECT_EQ(copy->cameras[1]->lookFromCamera, copy->cameras[0].get());
  EXPECT_EQ(copy->traces[0]->Object(), a);
  EXPECT_EQ(copy->traces[1]->referenceObject, b);
  EXPECT_EQ(copy->energyDisplays[0]->object, b);
  EXPECT_EQ(copy->distributionDisplays[0]->trace, copy->traces[1].get());
  EXPECT_EQ(copy->distributionDisplays[0]->bins[63], 9);
  EXPECT_EQ(copy->graphDisplays[0]->traces, (std::vector<CParamTrace*>{copy->traces[1].get(), copy->traces[0].get()}));
  EXPECT_EQ(copy->attractorDisplays[0]->depthTrace, copy->traces[0].get());
  EXPECT_EQ(copy->simulationName, doc->simulationName);
  EXPECT_EQ(copy->startTime, 12.5);  // the time it was saved at, with absolute time
  EXPECT_EQ(copy->simTime, 12.5);
  EXPECT_EQ(copy->playerNames[5], "Six");
  EXPECT_EQ(copy->planeTransforms[2], doc->planeTransforms[2]);

  // Deleting a loaded object clears every reference to it.
  world.RemoveChild(b);
  // RemoveChild has destroyed the object by the time it returns, so b is only a stale address from
  // here on, and the checks look at the fields that pointed to it.
  EXPECT_EQ(copy->lightSource, nullptr);
  EXPECT_EQ(copy->gasWalls[3], nullptr);
  EXPECT_EQ(copy->cameras[0]->lookFromObject, nullptr);
  // A camera that loses its eye object falls back to looking from a point.
  EXPECT_EQ(copy->cameras[0]->lookFromMode, LookFromPoint);
  EXPECT_EQ(copy->traces[1]->referenceObject, nullptr);
  EXPECT_EQ(copy->energyDisplays[0]->object, nullptr);
}

TEST_F(DocumentFile, NewDocumentsRoundTrip) {
  BuildNewDocument(*doc, 0);
  EXPECT_EQ(doc->cameras.size(), 4u);
  // The world's own two, then TraceA to TraceD.
  EXPECT_EQ(doc->traces.size(), 6u);
  const auto first = Save();
  // Loads into the very document the bytes came from, so the loaded lists must replace the
  // existing ones for the second save to match.
  ASSERT_TRUE(Load(first));
  EXPECT_EQ(Save(), first);
  EXPECT_EQ(doc->cameras[3]->name, "CameraD");
  // With the world's own two traces first, index 3 is TraceB.
  EXPECT_EQ(doc->attractorDisplays[0]->verticalTrace, doc->traces[3].get());
  // Rebuilding replaces the lists instead of adding to them.
  BuildNewDocument(*doc, 0);
  EXPECT_EQ(doc->cameras.size(), 4u);
  EXPECT_EQ(doc->graphDisplays.size(), 1u);
}

// Identically but for the store's proxy, which nothing borrows from.
TEST_F(DocumentFile, TheCurrentFormatStoresBackIdentically) {
  ASSERT_TRUE(Load(HandMadeDocument(42, {.plain = true}).b));
  EXPECT_EQ(Save(), HandMadeDocument(42, {.plain = true, .storeWithoutProxy = true}).b);
}

// Every format loads what it has; everything else keeps the document's value, the default
// of a fresh document.
TEST_F(DocumentFile, HandMadeFilesOfEveryFormat) {
  const DocumentSettings def;
  // Where neighbours are listed, such as 15 and 16 or 24 and 25, the version at which a field
  // appears is pinned exactly. Elsewhere it is bracketed: the condition v > 19 is seen to change
  // between 18 and 23.
  for (int v : {0, 1, 2, 3, 5, 6, 7, 9, 10, 13, 15, 16, 18, 23, 24, 25, 28, 33, 38, 41, 42}) {
    SCOPED_TRACE(v);
    ResetGlobalContext();
    // Each version needs a fresh document, because a field that the file lacks keeps the value the
    // document already has; a used document would pass on what the previous file gave it.
    doc = std::make_unique<CQwellDoc>();
    FixtureIndices ix;
    const Bytes fixture = HandMadeDocument(v, {}, &ix);
    std::string error;
    ASSERT_TRUE(Load(fixture.b, &error)) << error;
    const CQwellDoc& d = *doc;
    // The version read from the file is kept as it was, not raised to the current one.
    EXPECT_EQ(d.fileVersion, v);
    EXPECT_EQ(d.isPlaceholder, 0);
    EXPECT_EQ(d.viewOrigin, v > 0 ? (Vec3{1, 2, 3}) : Vec3{});

    // Cameras.
    if (v >= 2) {
      ASSERT_EQ(d.cameras.size(), 1u);
      const CCamera& c = *d.cameras[0];
      EXPECT_EQ(c.name, "Eye");
      EXPECT_EQ(c.zoom, v >= 3 ? 0.5f : 0.004f);
      EXPECT_EQ(c.lookFromMode, 1);
      EXPECT_EQ(c.lookAtPoint, (Vec3{4, 5, 6}));
      EXPECT_EQ(c.focusDistance, 800);
      EXPECT_EQ(c.description, "a camera");
      EXPECT_EQ(c.orbitElevation, 0.25f);
    } else {
      ASSERT_EQ(d.cameras.size(), 4u);
      EXPECT_EQ(d.cameras[0]->name, "CameraA");
      EXPECT_EQ(d.cameras[3]->name, "CameraD");
      EXPECT_EQ(d.cameras[2]->zoom, 0.004f);
    }

    // Items 5 to 23.
    const bool early = v >= 4;
    EXPECT_EQ(d.simulationName, early ? "Sim" : def.simulationName);
    EXPECT_EQ(d.copyrightInfo, v >= 33 ? "(c) someone" : def.copyrightInfo);
    EXPECT_EQ(d.aboutText, early ? "About it" : "");
    EXPECT_EQ(d.distanceUnitIndex, early ? (v < 25 ? 4 : 3) : def.distanceUnitIndex);
    EXPECT_EQ(d.timeUnitIndex, early ? 7 : def.timeUnitIndex);
    EXPECT_EQ(d.timeLabel, early ? "after launch" : "");
    EXPECT_EQ(d.startTime, early ? 2.5 : 0.0);
    EXPECT_EQ(d.simTime, early ? 2.5 : 0.0);
    EXPECT_EQ(d.timeStep, early ? 0.02f : def.timeStep);
    EXPECT_EQ(d.absoluteTime, early ? 1 : 0);
    EXPECT_EQ(d.clicksPerDraw, early ? 9u : def.clicksPerDraw);
    EXPECT_EQ(d.drawInterval, early ? 0.1f : def.drawInterval);
    EXPECT_EQ(d.vectorSmoothing, early ? (v < 15 ? 0.3f : 0.6f) : def.vectorSmoothing);
    EXPECT_EQ(d.showForces, early ? 0 : def.showForces);
    EXPECT_EQ(d.showParamsAsText, early ? 1 : def.showParamsAsText);
    EXPECT_EQ(d.displayWord1, early ? 7 : 1);
    EXPECT_EQ(d.displayWord2, early ? 8 : 0);
    EXPECT_EQ(d.colours[7], early ? 0x17u : def.colours[7]);
    EXPECT_EQ(d.pressureScale, early ? 5.0f : 1.0f);
    EXPECT_EQ(d.extraScale, early ? 6.0f : 0.0f);
    EXPECT_EQ(d.redrawOnlyWhatMoves, early ? 1 : 0);
    EXPECT_EQ(d.bufferSize, early ? 16 : def.bufferSize);
    EXPECT_EQ(d.adaptiveTime, early ? 1 : 0);
    EXPECT_EQ(d.impulseTimeFactor, early ? 0.75f : def.impulseTimeFactor);

    // Displays and traces.
    if (v >= 24) {
      EXPECT_EQ(d.currentEnergy, 5);
      EXPECT_EQ(d.currentAttractor, 8);
      ASSERT_EQ(d.traces.size(), 1u);
      // The displays below must point to this very object, not to an equal copy, hence the
      // comparisons by address.
      const CParamTrace* speed = d.traces[0].get();
      EXPECT_EQ(speed->name, "Speed");
      EXPECT_EQ(speed->reciprocal, 1);
      EXPECT_EQ(d.energyDisplays[0]->unitIndex, 5);
      EXPECT_EQ(d.energyDisplays[0]->temperatureTarget, 1.5f);
      EXPECT_EQ(d.distributionDisplays[0]->trace, speed);
      EXPECT_EQ(d.distributionDisplays[0]->bins[2], 3.0f);
      EXPECT_EQ(d.distributionDisplays[0]->frameCount, 2.0f);
      // The cast only gives the pointer the element type of the list; nothing is changed through
      // it.
      EXPECT_EQ(d.graphDisplays[0]->traces, std::vector<CParamTrace*>{const_cast<CParamTrace*>(speed)});
      EXPECT_EQ(d.graphDisplays[0]->timeRange, 7.5f);
      EXPECT_EQ(d.attractorDisplays[0]->horizontalTrace, speed);
    } else {
      EXPECT_EQ(d.currentEnergy, 0);
      // Below version 6 the document gets two energy displays and four traces, the last being
      // TraceD. From 6 to 23 there is one of each, and the trace is Speed.
      ASSERT_EQ(d.energyDisplays.size(), v < 6 ? 2u : 1u);
      ASSERT_EQ(d.traces.size(), v < 6 ? 4u : 1u);
      // Null below version 6, so the later comparisons with speed also check that the displays of
      // those files point to no trace.
      const CParamTrace* speed = v >= 6 ? d.traces[0].get() : nullptr;
      EXPECT_EQ(d.traces.back()->name, v >= 6 ? "Speed" : "TraceD");
      if (speed) {
        // In versions 6 and 7 the trace takes its colour from the document's table; from 9 on it
        // has the green of its own.
        EXPECT_EQ(speed->colour, v < 9 ? d.colours[6] : 0x00FF00u);  // a velocity trace
      }
      const CKEPEDisplay& e = *d.energyDisplays[0];
      EXPECT_EQ(e.showTotal, v >= 5 ? 0 : 1);
      EXPECT_EQ(e.showKE, v >= 5 ? 0 : 1);
      EXPECT_EQ(e.unitIndex, v >= 5 ? 5 : 3);
      EXPECT_EQ(e.maxEnergy, v >= 5 ? 300.0f : 200.0f);
      EXPECT_EQ(e.minEnergy, v >= 5 ? -10.0f : 0.0f);
      EXPECT_EQ(e.peOffset, v >= 6 ? -2.0f : 0.0f);
      const CDistribDisplay& h = *d.distributionDisplays[0];
      EXPECT_EQ(h.showAverage, v >= 5 ? 0 : 1);
      EXPECT_EQ(h.binCount, v >= 5 ? 3 : 10);
      EXPECT_EQ(h.binMax, v >= 5 ? 30.0f : 20.0f);
      EXPECT_EQ(h.spareValue, v >= 6 ? 12.0f : 10.0f);
      EXPECT_EQ(h.accumulate, v >= 6 ? 0 : 1);
      EXPECT_EQ(h.trace, speed);
      EXPECT_EQ(h.barGraph, v >= 8 ? 0 : 1);
      EXPECT_EQ(h.decayRate, v >= 10 ? 0.0f : 1.0f);
      const CGraphVsTimeDisplay& g = *d.graphDisplays[0];
      EXPECT_EQ(g.triggerOn, v >= 6 ? 1 : 0);
      EXPECT_EQ(g.showFrequency, v >= 6 ? 0 : 1);
      EXPECT_EQ(g.triggerTrace, speed);
      EXPECT_EQ(g.traces.size(), d.traces.size());  // every visible trace
      EXPECT_EQ(g.graphMode, v >= 8 ? 0 : 2);
      EXPECT_EQ(g.timeRange, v >= 8 ? 7.0f : 5.0f);
      const CAttractorDisplay& at = *d.attractorDisplays[0];
      EXPECT_EQ(at.showHorizScale, v >= 6 ? 0 : 1);
      EXPECT_EQ(at.horizontalTrace, speed);
      EXPECT_EQ(at.depthOn, v >= 8 ? 1 : 0);
      EXPECT_EQ(at.verticalTrace, nullptr);
      if (v < 6) { EXPECT_EQ(d.attractorDisplays[1]->verticalTrace, d.traces[1].get()); }
    }

    // Items 26 to 59.
    EXPECT_EQ(d.savedViewIndex, v > 12 ? 4 : 0);
    EXPECT_EQ(d.autoStopTime, v > 13 ? 30.0 : 10.0);
    EXPECT_EQ(d.autoStop, v > 13 ? 1 : 0);
    EXPECT_EQ(d.bondStressScale, v > 16 ? 0.5f : def.bondStressScale);
    EXPECT_EQ(d.colourBondStress, v > 16 ? 0 : 1);
    EXPECT_EQ(d.hearSounds, v > 17 ? 0 : 1);
    EXPECT_EQ(d.colourBondDeformation, v > 19 ? 0 : 1);
    EXPECT_EQ(d.askPlayersNames, v > 20 ? 1 : 0);
    EXPECT_EQ(d.playerNames[7], v > 20 ? "P8" : "");
    EXPECT_EQ(d.displayWord3, v > 21 ? 9 : 0);
    EXPECT_EQ(d.mouseControlToView, v > 22 ? 1 : 0);
    auto* world = dynamic_cast<DocWorld*>(d.world.get());
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->children.size(), 1u);
    CQWObject* ball = world->children[0].get();
    EXPECT_EQ(ball->name, "Ball");
    EXPECT_EQ(ball->parent, world);
    EXPECT_EQ(world->host, doc.get());
    EXPECT_EQ(d.referenceObject, ball);
    // This value and the three after it are expected from every version, so there is no default to
    // compare with.
    EXPECT_EQ(d.displayWord4, 11);
    EXPECT_EQ(d.displayValue1, 6.5f);
    EXPECT_EQ(d.timeScaling, 3.0f);
    EXPECT_EQ(d.planeViewZoom, 0.004f);
    EXPECT_EQ(d.viewSqrtSizes, v > 25 ? 1 : 0);
    EXPECT_EQ(d.viewSizeScale, v > 25 ? 2.0f : 1.0f);
    EXPECT_EQ(d.viewSizeScale2, v > 26 ? 3.0f : 1.0f);
    EXPECT_EQ(d.viewArrowLimitBase, v > 27 ? 500.0f : 1000.0f);
    EXPECT_EQ(d.viewEraseMoving, v > 27 ? 0 : 1);
    EXPECT_EQ(d.displayValue2, v > 27 ? 2.5f : 1.0f);
    EXPECT_EQ(d.lightSource, v > 28 ? ball : nullptr);
    EXPECT_EQ(d.resortInterval, v > 28 ? 7 : 2);
    EXPECT_EQ(d.endOfRunNotice, v > 29 ? 0 : 1);
    EXPECT_EQ(d.viewEditEnabled, v > 30 ? 0 : 1);
    EXPECT_EQ(d.displayWord5, v > 31 ? 12 : 1);
    EXPECT_EQ(d.pauseEvery, v > 34 ? 1 : 0);
    EXPECT_EQ(d.pauseInterval, v > 34 ? 4.0 : 1e20);
    // For files that carry an interval this is 2.5 + 4.0 = 6.5. For the older ones the interval of
    // 1e20 puts the next pause out of reach.
    EXPECT_EQ(d.nextPauseTime, d.simTime + d.pauseInterval);
    EXPECT_EQ(d.showCentresOfMass, v > 35 ? 1 : 0);
    EXPECT_EQ(d.velocityHandles, v > 36 ? 0 : 1);
    EXPECT_EQ(d.recordGravitationalPE, v > 37 ? 1 : 0);
    EXPECT_EQ(d.vectors3D, v > 40 ? 0 : 1);
    EXPECT_EQ(d.reverseVectorsDotted, v > 40 ? 1 : 0);
    EXPECT_EQ(d.gasWalls[0], v > 41 ? ball : nullptr);
    EXPECT_EQ(d.gasSampleSteps, v > 41 ? 25 : 50);
    EXPECT_EQ(d.beginStepPerTick, v > 41 ? 1 : 0);
    EXPECT_EQ(d.refreshPeriod, v > 41 ? 3 : 0);

    // Items 61 to 64.
    EXPECT_EQ(d.planeTransforms[1], v >= 4 ? (Xform2{2, 0, 2, 0, 10, 20}) : Xform2{});
    // The proxy store came with version 16, so the neighbours 15 and 16 show an empty store and a
    // filled one.
    if (v > 15) {
      ASSERT_EQ(d.proxyStore->children.size(), 1u);
      CQWObject* proxy = d.proxyStore->children[0].get();
      EXPECT_EQ(proxy->name, "Proxy");
      EXPECT_EQ(proxy->reservedLink, proxy);  // indices counted past the reserved block
    } else {
      EXPECT_TRUE(d.proxyStore->children.empty());
    }
    // Loading sets many fields, yet the document must not count as changed by the user or as
    // having finished its run.
    EXPECT_EQ(d.runCompleted, 0);
    EXPECT_EQ(d.modified, 0);
  }
}

TEST_F(DocumentFile, ANewerFormatOpensAsThePlaceholder) {
  FillDocument(*doc);
  Bytes b;
  // 43 is one past the current version 42. The text behind it is no valid document, so a
  // successful load shows that a newer file is not parsed beyond its version.
  b.W(0x7CF1).W(43).Raw("whatever a later program writes");
  ASSERT_TRUE(Load(b.b));
  EXPECT_EQ(doc->isPlaceholder, 1);
  EXPECT_EQ(doc->title, "dummydoc");
  EXPECT_EQ(doc->planeViewZoom, 0.0001f);
  EXPECT_EQ(doc->redrawOnlyWhatMoves, 1);
  EXPECT_EQ(doc->worldIndex, 2);
  // The index is set in the document and in the global context, and the two must agree.
  EXPECT_EQ(GlobalContext().newWorldIndex, 2);
  EXPECT_EQ(doc->simulationName, DocumentSettings{}.simulationName);
  EXPECT_EQ(doc->referenceObject, nullptr);
  EXPECT_EQ(doc->cameras.size(), 4u);
  EXPECT_TRUE(doc->proxyStore->children.empty());
}

// The document a failed load leaves behind is the one it had, objects and all.
TEST_F(DocumentFile, EveryTruncationIsRefusedAndChangesNothing) {
  FillDocument(*doc);
  const auto good = Save();
  // Changed after saving, so a load that got as far as the settings would bring back the 255
  // letters and be noticed.
  doc->simulationName = "before";
  const CQWCompoundObject* world = doc->world.get();
  // Starts at 0, the empty file, and stops one byte short of the whole. The ASSERTs end the test
  // at the first wrong cut instead of reporting each one.
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    std::string error;
    ASSERT_FALSE(Load(std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(cut)), &error)) << cut;
    ASSERT_EQ(error, "Unexpected file format.") << cut;
  }
  EXPECT_EQ(doc->simulationName, "before");
  EXPECT_EQ(doc->world.get(), world);
  EXPECT_EQ(doc->cameras.size(), 2u);
  EXPECT_EQ(doc->proxyStore->children.size(), 1u);
}

// Proxies of files older than the proxy store have no other holder: they join the store.
TEST_F(DocumentFile, LooseProxiesOfOldFormatsJoinTheStore) {
  // Version 15 is the last before the store. The same loose proxy in a version 42 file is refused,
  // as the next test checks.
  ASSERT_TRUE(Load(HandMadeDocument(15, {.looseProxy = true}).b));
  ASSERT_EQ(doc->proxyStore->children.size(), 1u);
  EXPECT_EQ(doc->referenceObject->proxy(), doc->proxyStore->children[0].get());
  EXPECT_EQ(doc->proxyStore->children[0]->name, "Loose");
}

TEST_F(DocumentFile, MalformedDocumentsAreRefused) {
  const auto patched = [](std::vector<std::uint8_t> b, std::size_t at, std::uint8_t value) {
    b[at] = value;
    return b;
  };
  // The save writes the damaged document as it stands, so the refusal has to come from the loader.
  // FillDocument already makes the second camera look from the first, so one link back from the
  // first closes the circle.
  const auto saved = [](auto change) {
    CQwellDoc d;
    FillDocument(d);
    change(d);
    auto bytes = SaveDocumentBytes(d);
    // Runs once the bytes are taken, so the result is not affected: d is destroyed with parentless
    // proxies and without null cameras in its list.
    for (auto& p : d.proxyStore->children) p->parent = nullptr;
    d.cameras.erase(std::remove(d.cameras.begin(), d.cameras.end(), nullptr), d.cameras.end());
    return bytes;
  };
  // A world of one sphere with a proxy bond whose end is that sphere, saved with the proxy.
  const auto proxyBondWithAnEnd = [] {
    CQwellDoc d;
    BuildNewDocument(d, -1);
    CQWSimpleSphere* body = test::AddSphere(*d.world, {});
    d.proxyStore->bonds.push_back(std::make_unique<CQWBond>(Vec3{}, body, true));
    // Nothing in the world borrows from the store here, so a plain save would leave its contents
    // out; the option keeps the bond in the bytes for the loader to refuse.
    return SaveDocumentBytes(d, {.keepUnusedProxies = true});
  };
  const auto plain = HandMadeDocument(42, {.plain = true}).b;
  // Signature, version, view origin, camera count and class record come before it.
  const std::size_t cameraVersion = 2 + 2 + 12 + 2 + 6 + 7;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"signature", patched(plain, 1, 0x7D), "This is not a Quarkwell document!"},
      {"a camera of a newer version", patched(plain, cameraVersion, 5), "Unexpected file format."},
      {"embedded items", HandMadeDocument(42, {.plain = true, .embeddedItems = 1}).b, "Unexpected file format."},
      {"an object nothing holds", HandMadeDocument(42, {.looseProxy = true}).b, "Unexpected file format."},
      // The current display record would refuse it: the file it saves could not be read.
      {"an old decay rate above 1", HandMadeDocument(23, {.legacyDecayRate = 2}).b, "Unexpected file format."},
      {"cameras in a circle", saved([](CQwellDoc& d) { d.cameras[0]->lookFromCamera = d.cameras[1].get(); }),
       "Unexpected file format."},
      {"a null camera", saved([](CQwellDoc& d) { d.cameras.push_back(nullptr); }), "Unexpected file format."},
      {"a member whose parent does not hold it", saved([](CQwellDoc& d) {
         auto& world = static_cast<DocWorld&>(*d.world);
         // The members are pushed and given their parents by hand because Add would make the
         // holder the parent, and the mismatch between the two is what this case is about.
         auto inner = std::make_unique<DocWorld>();
         inner->parent = &world;
         auto stray = std::make_unique<DocMarker>();
         stray->parent = &world;  // held by the inner compound
         inner->children.push_back(std::move(stray));
         world.children.push_back(std::move(inner));
       }),
       "Unexpected file format."},
      {"a proxy with a parent", saved([](CQwellDoc& d) { d.proxyStore->children[0]->parent = d.world.get(); }),
       "Unexpected file format."},
      // Nothing would clear the end when the body died.
      {"a proxy bond with an end", proxyBondWithAnEnd(), "Unexpected file format."},
  };
  ASSERT_EQ(plain[cameraVersion], 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGlobalContext();
    doc = std::make_unique<CQwellDoc>();
    // This name and the null world are the marks of an untouched document: both must still be
    // there after the refusal.
    doc->simulationName = "kept";
    std::string error;
    EXPECT_FALSE(Load(c.bytes, &error));
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(doc->simulationName, "kept");
    EXPECT_EQ(doc->world, nullptr);
  }
}

// A refused file is described in plain words after the system's message: empty, cut short,
// some other kind of file, or where its contents stop making sense.
TEST_F(DocumentFile, ARefusalSaysWhatWasWrongWithTheFile) {
  FillDocument(*doc);
  const auto good = Save();
  // One case cuts the file after 300 bytes, so the whole must be longer than that.
  ASSERT_GT(good.size(), 300u);
  const auto text = [](std::string_view t) { return std::vector<std::uint8_t>(t.begin(), t.end()); };
  auto unknownClass = HandMadeDocument(42, {.plain = true}).b;
  // Gives a file of more than 70000 bytes, as checked below, so that the damage in the last two
  // cases lies beyond the first window that is read.
  const std::vector<std::uint8_t> large = [] {
    CQwellDoc gas;
    BuildNewDocument(gas, 12);
    return SaveDocumentBytes(gas);
  }();
  ASSERT_GT(large.size(), 70000u);
  std::vector<std::uint8_t> spoilt = large;
  std::fill(spoilt.begin() + 68000, spoilt.begin() + 68016, 0xFF);
  // The first camera's class record: signature, version, view origin, count, tag, schema, length.
  const std::size_t className = 2 + 2 + 12 + 2 + 2 + 2 + 2;
  ASSERT_EQ(unknownClass[className], 'C');
  unknownClass[className] = 'X';
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;
    // Left empty where the wording is open; the reasons given for the bytes and for the file must
    // still agree.
    std::string reason;
  } cases[] = {
      {"empty", {}, "Unexpected file format.", "it is empty"},
      {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 300), "Unexpected file format.",
       "the file ends after 300 of its bytes, in the middle of the document"},
      {"a picture",
       {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0},
       "This is not a Quarkwell document!",
       "it is a PNG picture"},
      {"a lesson's address", text("http://127.0.0.1:47800/examples/gas.html\n"), "This is not a Quarkwell document!",
       "it is a text file"},
      {"something else",
       {0x00, 0x01, 0x02, 0x03},
       "This is not a Quarkwell document!",
       "it does not start as every Quarkwell document does"},
      {"an unknown class", unknownClass, "Unexpected file format.",
       "its contents make no sense after 31 of its bytes (unknown class XCamera)"},
      // Longer than the window a file is read through.
      {"a large world cut short", std::vector<std::uint8_t>(large.begin(), large.begin() + 70000),
       "Unexpected file format.", "the file ends after 70000 of its bytes, in the middle of the document"},
      {"a large world spoilt far in", spoilt, "Unexpected file format.", ""},
  };
  // A file says the same as its bytes, though it is read a window at a time.
  char pattern[] = "/tmp/qw-refused-XXXXXX";
  // mkstemp creates the file and opens it. Only the name is wanted, so the descriptor is closed
  // and each case writes the file anew.
  const int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  close(fd);
  const std::string path = pattern;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error, reason;
    EXPECT_FALSE(LoadDocumentBytes(*doc, c.bytes, &error, &DocRegistry(), NumbersRead::FiniteOnly, &reason));
    EXPECT_EQ(error, c.message);
    if (!c.reason.empty()) { EXPECT_EQ(reason, c.reason); }
    // Copied because the load from disk writes to the same string.
    const std::string fromBytes = reason;
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // out before the loader opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    EXPECT_FALSE(LoadDocumentFile(*doc, path, &error, &DocRegistry(), &reason));
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(reason, fromBytes);
  }
  std::remove(path.c_str());
  // Only the last part of the path is shown. A reason is added after the file's name and closed
  // with a full stop; without a reason the message passes through unchanged.
  EXPECT_EQ(RefusedFileNotice("/home/ann/lesson.qw", "Unexpected file format.", "it is empty"),
            "Unexpected file format.\n\nlesson.qw: it is empty.");
  EXPECT_EQ(RefusedFileNotice("lesson.qw", "Failed to open document.\nlesson.qw: Permission denied", ""),
            "Failed to open document.\nlesson.qw: Permission denied");
}

// A file may give a setting only what its page field takes, and no number that is not finite:
// "balls1" with one number changed in the file it saves.
TEST_F(DocumentFile, NumbersAPageWouldRefuseAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The world of index 0 must keep a body in the sixth place for the cases that use this.
  const auto ball = [](CQwellDoc& d) -> CQWSimpleObject& { return *d.world->children[5]->AsBody(); };
  struct Case {
    const char* what;
    std::function<void(CQwellDoc&)> change;
  } cases[] = {
      {"an adaptive ratio of 65535", [](CQwellDoc& d) { d.adaptiveRatio = 65535; }},
      {"a time scaling of 0", [](CQwellDoc& d) { d.timeScaling = 0; }},
      {"a time scaling of 6.55e37", [](CQwellDoc& d) { d.timeScaling = 6.55e37f; }},
      {"a step of 1.4e-44 s", [](CQwellDoc& d) { d.timeStep = 1.4e-44f; }},
      {"a step the clock cannot run with", [](CQwellDoc& d) { d.timeStep = 1e18f; }},
      {"no clicks a tick", [](CQwellDoc& d) { d.clicksPerDraw = 0; }},
      {"a distance unit past the table", [](CQwellDoc& d) { d.distanceUnitIndex = 10; }},
      {"a smoothing above 1", [](CQwellDoc& d) { d.vectorSmoothing = 2; }},
      {"a camera zoom of 0", [](CQwellDoc& d) { d.cameras[1]->zoom = 0; }},
      {"a graph's time range of 0", [](CQwellDoc& d) { d.graphDisplays[0]->timeRange = 0; }},
      {"a decay rate above 1", [](CQwellDoc& d) { d.distributionDisplays[0]->decayRate = 2; }},
      {"a NaN time step", [nan](CQwellDoc& d) { d.timeStep = nan; }},
      {"a NaN start time", [](CQwellDoc& d) { d.startTime = std::numeric_limits<double>::quiet_NaN(); }},
      {"an infinite velocity", [&](CQwellDoc& d) { ball(d).velocity().y = -inf; }},
      {"a NaN position", [&](CQwellDoc& d) { ball(d).position().x = nan; }},
      {"a NaN mass", [&](CQwellDoc& d) { ball(d).mass() = nan; }},
      {"an infinite trace bound", [inf](CQwellDoc& d) { d.traces[0]->max = inf; }},
      {"a trace bound beyond 1e30", [](CQwellDoc& d) { d.traces[1]->min = -1e35f; }},
      {"an infinite energy display's top", [inf](CQwellDoc& d) { d.energyDisplays[0]->maxEnergy = inf; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a newly built world, so one change is tested at a time.
    CQwellDoc d;
    BuildNewDocument(d, 0);
    c.change(d);
    // The save lets the bad value through; it is the loader that has to judge it.
    const std::vector<std::uint8_t> bytes = SaveDocumentBytes(d);
    ResetGlobalContext();
    doc = std::make_unique<CQwellDoc>();
    doc->simulationName = "kept";
    std::string error;
    EXPECT_FALSE(Load(bytes, &error));
    EXPECT_EQ(error, "Unexpected file format.");
    EXPECT_EQ(doc->simulationName, "kept");
    EXPECT_EQ(doc->world, nullptr);
  }
}

// The energies of the sky reach 1e33 J: an energy display's bounds may be any float.
TEST_F(DocumentFile, AnEnergyDisplaysBoundsMayBeAnyFloat) {
  CQwellDoc d;
  BuildNewDocument(d, 5);
  // Close to the top of the float range, about 3.4e38, yet finite. The bounds of a trace are held
  // tighter: -1e35 is refused there in the test above, while an energy display is refused only for
  // an infinite one.
  d.energyDisplays[0]->maxEnergy = 3e38f;
  d.energyDisplays[0]->minEnergy = -2e33f;
  const std::vector<std::uint8_t> bytes = SaveDocumentBytes(d);
  ResetGlobalContext();
  doc = std::make_unique<CQwellDoc>();
  std::string error;
  ASSERT_TRUE(Load(bytes, &error)) << error;
  EXPECT_EQ(doc->energyDisplays[0]->maxEnergy, 3e38f);
  EXPECT_EQ(doc->energyDisplays[0]->minEnergy, -2e33f);
}

class DocumentFileOnDisk : public DocumentFile {
 protected:
  DocumentFileOnDisk() {
    // An array and not a pointer to a literal, because mkdtemp writes the name it chose over the
    // X's.
    char pattern[] = "/tmp/qw-doc-file-XXXXXX";
    dir = mkdtemp(pattern);
    path = (dir / "world.qw").string();
  }
  ~DocumentFileOnDisk() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
  std::string path;
};

TEST_F(DocumentFileOnDisk, SaveAndOpen) {
  FillDocument(*doc);
  // Set so that the 0 expected after the save can only come from the save itself.
  doc->modified = 1;
  std::string error;
  ASSERT_TRUE(SaveDocumentFile(*doc, path, &error)) << error;
  EXPECT_EQ(doc->pathName, path);
  EXPECT_EQ(doc->modified, 0);

  auto opened = std::make_unique<CQwellDoc>();
  opened->modified = 1;
  ASSERT_TRUE(LoadDocumentFile(*opened, path, &error, &DocRegistry())) << error;
  EXPECT_EQ(opened->pathName, path);
  EXPECT_EQ(opened->modified, 0);
  // Both documents are saved again here, so the comparison covers the whole content and not just
  // single fields.
  EXPECT_EQ(SaveDocumentBytes(*opened), SaveDocumentBytes(*doc));

  // A failed save says why and leaves the document modified and where it was, and the file
  // it would have replaced as it was.
  const std::string locked = (dir / "locked.qw").string();
  std::ofstream(locked) << "kept";
  // The directory can still be written to, so replacing the file by a new one of the same name
  // would be possible; the save has to refuse that as well.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
  const struct {
    std::string path;
    std::string reason;
  } failures[] = {{(dir / "missing" / "other.qw").string(), "No such file or directory"},
                  {locked, "Permission denied"}};
  for (const auto& f : failures) {
    doc->modified = 1;
    EXPECT_FALSE(SaveDocumentFile(*doc, f.path, &error));
    EXPECT_EQ(error, "Failed to save document.\n" + f.path + ": " + f.reason);
    EXPECT_EQ(doc->modified, 1);
    // The path is still that of the last successful save, not the one that was just tried.
    EXPECT_EQ(doc->pathName, path);
  }
  EXPECT_EQ(ReadFileBytes(locked, &error), (std::vector<std::uint8_t>{'k', 'e', 'p', 't'}));

  // A file that cannot be read leaves the document as it was.
  EXPECT_FALSE(LoadDocumentFile(*opened, (dir / "absent.qw").string(), &error, &DocRegistry()));
  EXPECT_EQ(opened->pathName, path);
  EXPECT_EQ(opened->cameras.size(), 2u);
}

// A file larger than any document is refused by its size (this one is sparse: nothing of it
// is on the disk, and nothing is read).
TEST_F(DocumentFileOnDisk, AFileLargerThanAnyDocumentIsRefused) {
  std::ofstream(path) << "";
  // One byte past the limit, the smallest size that must be refused.
  std::filesystem::resize_file(path, kMaxDocumentBytes + 1);
  std::string error;
  EXPECT_FALSE(LoadDocumentFile(*doc, path, &error, &DocRegistry()));
  EXPECT_EQ(error, "Failed to open document.\n" + path + ": the file is too large");
}

TEST_F(DocumentFileOnDisk, ThePlaceholderHasNoFileToSaveOver) {
  // The signature 0x7CF1 and version 43 (0x2B), low byte first. The length is given explicitly
  // because the last byte is a zero.
  std::ofstream(path, std::ios::binary).write("\xF1\x7C\x2B\x00", 4);
  std::string error;
  ASSERT_TRUE(LoadDocumentFile(*doc, path, &error, &DocRegistry())) << error;
  EXPECT_EQ(doc->title, "dummydoc");
  // The load succeeded, but the path is not taken over, so a later save has no name under which it
  // could replace the newer file with the placeholder.
  EXPECT_EQ(doc->pathName, "");
}

// Rewind reads the file again: the world and its lists come back as saved, the settings
// marked as kept stay as the user left them.
TEST_F(DocumentFileOnDisk, ReloadingKeepsTheKeptSettings) {
  FillDocument(*doc);
  // These three values differ from the ones set after the save, so the result tells which of the
  // two won: the time step is kept, the other two come from the file.
  doc->timeStep = 0.02f;
  doc->resortInterval = 4;
  doc->gasSampleSteps = 30;
  ASSERT_TRUE(SaveDocumentFile(*doc, path, nullptr));

  // Kept while reloading.
  doc->simulationName = "renamed";
  doc->timeStep = 0.5f;
  doc->absoluteTime = 0;
  doc->colours[3] = 0x123456;
  doc->currentGraph = 3;
  doc->displayValue1 = 9;
  doc->planeViewZoom = 0.25f;
  doc->hearSounds = 0;
  // Always taken from the file.
  doc->viewOrigin = {7, 7, 7};
  // Not set before the save, so the file holds the default 0, and that is what must come back.
  doc->displayWord4 = 5;
  doc->resortInterval = 9;
  doc->gasSampleSteps = 10;
  doc->planeTransforms[2] = {};
  doc->cameras[0]->name = "moved";
  doc->traces.pop_back();
  auto& world = static_cast<DocWorld&>(*doc->world);
  // Takes away B, which is also the light source, so the reload has to bring back both the object
  // and the references to it.
  world.RemoveChild(world.children[1].get());

  // The flag makes the load keep the marked settings. The caller sets it before the call and
  // clears it afterwards.
  doc->reloading = 1;
  ASSERT_TRUE(ReloadDocumentFile(*doc, &DocRegistry()));
  doc->reloading = 0;
  EXPECT_EQ(doc->simulationName, "renamed");
  EXPECT_EQ(doc->timeStep, 0.5f);
  EXPECT_EQ(doc->absoluteTime, 0);
  EXPECT_EQ(doc->startTime, 12.5);  // read from the file...
  EXPECT_EQ(doc->simTime, 0.0);     // ...but the document's own relative time applies
  EXPECT_EQ(doc->colours[3], 0x123456u);
  EXPECT_EQ(doc->currentGraph, 3);
  EXPECT_EQ(doc->displayValue1, 9.0f);
  EXPECT_EQ(doc->planeViewZoom, 0.25f);
  EXPECT_EQ(doc->hearSounds, 0);
  EXPECT_EQ(doc->viewOrigin, Vec3{});
  EXPECT_EQ(doc->displayWord4, 0);
  EXPECT_EQ(doc->resortInterval, 4);
  EXPECT_EQ(doc->gasSampleSteps, 30);
  EXPECT_EQ(doc->planeTransforms[2], (Xform2{0.5f, 1, 2, 3, 4, 5}));
  EXPECT_EQ(doc->cameras[0]->name, "one");
  EXPECT_EQ(doc->traces.size(), 2u);
  ASSERT_EQ(static_cast<DocWorld&>(*doc->world).children.size(), 2u);
  // The old B is gone, so this is a new object built from the file, and the light source must
  // point to it.
  EXPECT_EQ(doc->lightSource, static_cast<DocWorld&>(*doc->world).children[1].get());
  EXPECT_EQ(doc->pathName, path);
}

TEST_F(DocumentFileOnDisk, AReloadThatFailsIsReportedAndChangesNothing) {
  // The cast needs the reset context to hold a ScriptedNotifier, whose list of notices is read
  // below.
  auto* notifier = static_cast<ScriptedNotifier*>(GlobalContext().notifier);
  EXPECT_FALSE(ReloadDocumentFile(*doc, &DocRegistry()));  // no file: the caller rebuilds

  FillDocument(*doc);
  ASSERT_TRUE(SaveDocumentFile(*doc, path, nullptr));
  // The signature and the low byte of version 42 (0x2A): the file breaks off inside the version
  // word, which gives the 3 bytes of the message.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write("\xF1\x7C\x2A", 3);
  const CQWCompoundObject* world = doc->world.get();
  doc->reloading = 1;
  // True although nothing was loaded. False is for a document without a file, which the caller has
  // to rebuild; here the user is told through the notifier instead.
  EXPECT_TRUE(ReloadDocumentFile(*doc, &DocRegistry()));
  ASSERT_EQ(notifier->notices.size(), 1u);
  EXPECT_EQ(notifier->notices[0].text,
            "Unexpected file format.\n\nworld.qw: the file ends after 3 of its bytes, in the middle of the document.");
  EXPECT_EQ(doc->world.get(), world);
  EXPECT_EQ(doc->pathName, path);
}

}  // namespace
}  // namespace qw
