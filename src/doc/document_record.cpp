// The document's own record, field by field, with the branches of every older format.
#include <algorithm>
#include <memory>

#include "compound/compound_object.h"
#include "doc/attractor_display.h"
#include "doc/camera.h"
#include "doc/default_contents.h"
#include "doc/distrib_display.h"
#include "doc/document_file.h"
#include "doc/graph_vs_time_display.h"
#include "doc/kepe_display.h"
#include "doc/new_document.h"
#include "doc/param_trace.h"
#include "doc/proxy_store.h"
#include "doc/qwell_doc.h"
#include "doc/setting_table.h"
#include "platform/archive.h"
#include "platform/context.h"

namespace qw {

namespace {

// The world a document of a newer format shows, with its notice.
constexpr int kPlaceholderWorld = 2;

// Writes the count and then the objects in list order, the layout ReadEntries takes back.
template <class T>
void WriteOwnedList(Archive& ar, const std::vector<std::unique_ptr<T>>& list) {
  ar.WriteCount(std::uint32_t(list.size()));
  for (const auto& o : list) ar.WriteObject(o.get());
}

// A document list never holds null.
template <class T>
std::vector<std::unique_ptr<T>> ReadEntries(Archive& ar) {
  std::vector<std::unique_ptr<T>> list = ar.ReadOwnedList<T>();
  // Refusing null here lets the rest of the loader, such as the loops over cameras and traces, use
  // entries without testing them.
  if (std::any_of(list.begin(), list.end(), [](const auto& o) { return !o; })) Archive::Fail("a null list entry");
  return list;
}

// The display a setting of the legacy block goes to: the current one, or the first.
template <class T>
T* CurrentOf(const std::vector<std::unique_ptr<T>>& list, int index) {
  // The list must not be empty, since the fallback takes its front. LoadLegacyDisplays meets this
  // by adding one display of each kind first.
  T* current = EntryAt(list, index);
  return current ? current : list.front().get();
}

// ---- The reserved block: written empty, read by its layout and ignored.

void SkipTextItem(Archive& ar) {
  ar.ReadWord();
  // The second word is the length in bytes of what follows, so an item with length 0 takes just
  // its two words.
  ar.Skip(ar.ReadWord());
}

// Must stay in step with SkipReservedBlock. Form 2 promises the extra closing word that form 1
// lacks, and each of the four text items is a word 1 followed by length 0.
void WriteReservedBlock(Archive& ar) {
  ar.WriteWord(2);
  for (int i = 0; i < 4; ++i) {
    ar.WriteWord(1);
    ar.WriteWord(0);
  }
  ar.WriteCount(0);
  ar.WriteWord(0);
  ar.WriteDword(0);
  ar.WriteWord(0);
  ar.WriteWord(0);
}

// Nothing in the stream gives the size of this block, so each field has to be consumed one by one.
// A single word too many or too few would shift everything read after it, beginning with the plane
// transforms.
void SkipReservedBlock(Archive& ar) {
  const std::uint16_t form = ar.ReadWord();
  for (int i = 0; i < 4; ++i) SkipTextItem(ar);
  const std::uint32_t entries = ar.ReadCount();
  for (std::uint32_t i = 0; i < entries; ++i) {
    // The callback consumes the body of one entry: a word, a text item, a DWORD, five words and a
    // DWORD.
    ar.SkipForeignObject([](Archive& a) {
      a.ReadWord();
      SkipTextItem(a);
      a.ReadDword();
      for (int k = 0; k < 5; ++k) a.ReadWord();
      a.ReadDword();
    });
  }
  ar.ReadWord();
  ar.ReadDword();
  ar.ReadWord();
  if (form != 1) ar.ReadWord();
}

// ---- The dock layout: written with no bars, read whole and never applied.

void WriteDockLayout(Archive& ar, bool childMaximized) {
  ar.WriteWord(0);  // never apply
  ar.WriteWord(childMaximized ? 1 : 0);
  // Version 2 makes SkipDockLayout expect the two screen DWORDs that follow; another version would
  // leave them unread.
  ar.WriteDword(2);  // dock-state version
  ar.WriteDword(0);  // screen width and height
  ar.WriteDword(0);
  ar.WriteCount(0);
}

void SkipDockLayout(Archive& ar) {
  ar.ReadWord();
  ar.ReadWord();
  const std::uint32_t version = ar.ReadDword();
  if (version == 2) {
    ar.ReadDword();
    ar.ReadDword();
  }
  const std::uint32_t bars = ar.ReadCount(26);
  for (std::uint32_t i = 0; i < bars; ++i) {
    for (int k = 0; k < 6; ++k) ar.ReadDword();  // id, visible, floating, horizontal, x, y
    if (version == 2) {
      ar.ReadDword();  // most-recently-used width
      // The eight further DWORDs are present only when this flag is not zero. A version 2 bar
      // therefore takes 8 DWORDs, or 32 bytes, before its id list with the flag at zero, and 16
      // DWORDs, or 64 bytes, otherwise.
      if (ar.ReadDword() != 0) {
        for (int k = 0; k < 8; ++k) ar.ReadDword();  // dock bar, rectangle, style, x, y
      }
    }
    const std::uint32_t ids = ar.ReadCount(4);
    // Each id takes four bytes, so a bar with 3 ids skips 12.
    ar.Skip(std::size_t(ids) * 4);
  }
}

// ---- The legacy display block (formats below 24, in place of the display lists).
//
// Its settings go to the first display of each kind, in this order:
//   formats 5 and later: an unused DWORD; WORDs: energy showTotal, showPE, showKE,
//     showScale, distribution showAverage; DWORDs: energy unitIndex, maxEnergy, minEnergy,
//     distribution binCount, binMax (whole numbers).
//   formats 6 and later: DWORD distribution spareValue; WORDs graph triggerOn, traceScale,
//     energy peOffset (signed), graph timeScale; DWORD graph showFrequency; the traces;
//     WORDs distribution showScale, accumulate, attractor showVertScale, showHorizScale;
//     the traces of the distribution, of the graph's trigger and of the attractor's
//     horizontal axis.
//   formats 7 and later: the energy display's trace, which no display keeps any more.
//   formats 8 and later: WORDs graph graphMode, timeRange (whole seconds), distribution
//     barGraph, attractor depthOn, showDepthScale; before: graphMode 2 and 5 s.
//   formats 9 and later: the trace of the attractor's vertical axis.
//   formats 10 and later: WORD distribution decayRate; before: 1.
void LoadLegacyDisplays(CQwellDoc& doc, Archive& ar, int v) {
  // One display of each kind is created before anything is read, so the settings below have a
  // target and the calls to front() are valid.
  doc.energyDisplays.push_back(std::make_unique<CKEPEDisplay>());
  doc.distributionDisplays.push_back(std::make_unique<CDistribDisplay>());
  doc.graphDisplays.push_back(std::make_unique<CGraphVsTimeDisplay>());
  doc.attractorDisplays.push_back(std::make_unique<CAttractorDisplay>());
  CKEPEDisplay* energy = CurrentOf(doc.energyDisplays, doc.currentEnergy);
  CDistribDisplay* distribution = CurrentOf(doc.distributionDisplays, doc.currentDistribution);
  CGraphVsTimeDisplay* graph = doc.graphDisplays.front().get();
  CAttractorDisplay* attractor = doc.attractorDisplays.front().get();
  // These values are stored as whole 32-bit numbers although the displays keep them as floats, so
  // reading them with ReadFloat would reinterpret the bits.
  const auto wholeNumber = [&ar] { return float(ar.ReadInt()); };

  if (v >= 5) {
    ar.ReadDword();
    energy->showTotal = ar.ReadWord();
    energy->showPE = ar.ReadWord();
    energy->showKE = ar.ReadWord();
    energy->showScale = ar.ReadWord();
    distribution->showAverage = ar.ReadWord();
    energy->unitIndex = ar.ReadInt();
    energy->maxEnergy = wholeNumber();
    energy->minEnergy = wholeNumber();
    // Out-of-range counts are pulled into range instead of failing the load: 0 becomes 1, and
    // anything above kMaxBins becomes kMaxBins.
    distribution->binCount = std::clamp(ar.ReadInt(), 1, CDistribDisplay::kMaxBins);
    distribution->binMax = wholeNumber();
  }
  if (v < 6) {
    AddDefaultTracesAndDisplays(doc);
  } else {
    distribution->spareValue = wholeNumber();
    graph->triggerOn = ar.ReadWord();
    graph->traceScale = ar.ReadWord();
    // The word is reinterpreted as signed before conversion: 0xFFF6 gives -10, where a direct
    // conversion would give 65526.
    energy->peOffset = float(std::int16_t(ar.ReadWord()));
    graph->timeScale = ar.ReadWord();
    graph->showFrequency = ar.ReadInt();
    doc.traces = ReadEntries<CParamTrace>(ar);
    distribution->showScale = ar.ReadWord();
    distribution->accumulate = ar.ReadWord();
    attractor->showVertScale = ar.ReadWord();
    attractor->showHorizScale = ar.ReadWord();
    distribution->trace = ar.Read<CParamTrace>();
    graph->triggerTrace = ar.Read<CParamTrace>();
    attractor->horizontalTrace = ar.Read<CParamTrace>();
  }
  // Looked up again, now by the document's current index, because AddDefaultTracesAndDisplays was
  // handed the whole document in the branch for formats below 6. The graph settings below go to
  // this display.
  graph = CurrentOf(doc.graphDisplays, doc.currentGraph);
  for (const auto& t : doc.traces) {
    // These formats mark a trace as shown on the trace itself, while a graph now lists its traces.
    // The search keeps a trace the graph already has from being listed twice.
    if (t->visible && std::find(graph->traces.begin(), graph->traces.end(), t.get()) == graph->traces.end()) {
      graph->traces.push_back(t.get());
    }
  }
  // The result is dropped, but the read is needed to keep the stream in step.
  if (v >= 7) ar.Read<CParamTrace>();
  if (v >= 8) {
    graph->graphMode = ar.ReadWord();
    graph->timeRange = float(ar.ReadWord());
    distribution->barGraph = ar.ReadWord();
    attractor->depthOn = ar.ReadWord();
    attractor->showDepthScale = ar.ReadWord();
  } else {
    graph->graphMode = 2;
    graph->timeRange = 5.0f;
  }
  if (v >= 9) attractor->verticalTrace = ar.Read<CParamTrace>();
  distribution->decayRate = v >= 10 ? float(ar.ReadWord()) : 1.0f;
  // The current records keep these: what they would refuse, the old block may not bring.
  distribution->CheckLoaded();
  graph->CheckLoaded();
}

// A camera that takes its eye from a camera that takes it from the first, and so on.
bool CamerasLookFromEachOther(const CQwellDoc& doc) {
  // Follows each camera's chain and counts the steps. Among n cameras a chain without a circle
  // takes at most n - 1 steps, so passing n proves one. Two cameras looking from each other reach
  // step 3 and are caught; a camera looking from itself is caught too. Without the count the walk
  // would never end.
  for (const auto& c : doc.cameras) {
    std::size_t steps = 0;
    for (const CCamera* p = c->lookFromCamera; p; p = p->lookFromCamera) {
      if (++steps > doc.cameras.size()) return true;
    }
  }
  return false;
}

// Also makes the placeholder the program's current new-world index, not just this document's
// content. The fields are set after BuildNewDocument so that building the world cannot overwrite
// them.
void BuildPlaceholder(CQwellDoc& doc) {
  GlobalContext().newWorldIndex = kPlaceholderWorld;
  BuildNewDocument(doc, kPlaceholderWorld);
  doc.isPlaceholder = 1;
  doc.planeViewZoom = 0.0001f;
  doc.redrawOnlyWhatMoves = 1;
  doc.title = "dummydoc";
}

}  // namespace

// The order and width of the fields are the file format, and LoadDocument must read them in the
// same sequence. A field added here needs a higher kDocumentFormat and a matching version branch
// there, or existing files stop loading.
void StoreDocument(CQwellDoc& doc, Archive& ar, const DocumentSaveOptions& options) {
  // Keeps the low 16 bits only: 70000 would be stored as 4464, and -1 comes back as 65535 because
  // the loader reads words unsigned.
  const auto word = [&ar](int v) { ar.WriteWord(std::uint16_t(v)); };
  ar.WriteWord(kDocumentSignature);
  ar.WriteWord(kDocumentFormat);
  doc.viewOrigin.Serialize(ar);
  WriteOwnedList(ar, doc.cameras);
  ar.WriteString(doc.simulationName);
  ar.WriteString(doc.copyrightInfo);
  ar.WriteString(doc.aboutText);
  word(doc.distanceUnitIndex);
  word(doc.timeUnitIndex);
  ar.WriteString(doc.timeLabel);
  // With absolute time the current clock is stored as the start time, so the loaded document
  // continues from that moment. Otherwise the start time is stored unchanged and the loader begins
  // at 0.
  ar.WriteDouble(doc.absoluteTime ? doc.simTime : doc.startTime);
  ar.WriteFloat(doc.timeStep);
  word(doc.absoluteTime);
  word(doc.drawInClicks);
  word(int(doc.clicksPerDraw));
  ar.WriteFloat(doc.drawInterval);
  ar.WriteFloat(doc.vectorSmoothing);
  for (int w : {doc.deriveAccnFromPosition, doc.showComponentForces, doc.showForces, doc.showPressure, doc.showVelocity,
                doc.showAcceleration, doc.showObjectLabels, doc.showParamsAsText, doc.displayWord1, doc.displayWord2}) {
    word(w);
  }
  for (COLORREF c : doc.colours) ar.WriteDword(c);
  for (float f : {doc.velocityScale, doc.forceScale, doc.accelerationScale, doc.pressureScale, doc.extraScale}) {
    ar.WriteFloat(f);
  }
  for (int w : {doc.redrawOnlyWhatMoves, doc.useBufferScreen, doc.bufferScreenColour, doc.bufferPositions,
                doc.bufferSize, doc.bufferSpeed, doc.adaptiveRatio, doc.adaptiveTime}) {
    word(w);
  }
  ar.WriteFloat(doc.impulseTimeFactor);
  for (int d : {doc.currentEnergy, doc.currentDistribution, doc.currentGraph, doc.currentAttractor}) {
    ar.WriteDword(std::uint32_t(d));
  }
  // Written in the order of the current indices above, with the traces last; the loader's branch
  // for formats 24 and later depends on it.
  WriteOwnedList(ar, doc.energyDisplays);
  WriteOwnedList(ar, doc.distributionDisplays);
  WriteOwnedList(ar, doc.graphDisplays);
  WriteOwnedList(ar, doc.attractorDisplays);
  WriteOwnedList(ar, doc.traces);
  word(doc.savedViewIndex);
  ar.WriteDouble(doc.autoStopTime);
  word(doc.rewindOnAutoStop);
  word(doc.autoStop);
  ar.WriteFloat(doc.bondStressScale);
  for (int w : {doc.colourBondStress, doc.hearSounds, doc.bondsRememberLength, doc.colourBondDeformation,
                doc.askPlayersNames}) {
    word(w);
  }
  for (const std::string& name : doc.playerNames) ar.WriteString(name);
  word(doc.displayWord3);
  word(doc.mouseControlToView);
  // Following the selection is no state of the world: the file says nobody is followed.
  ar.WriteObject(doc.referenceObject == doc.selection.get() ? nullptr : doc.referenceObject);
  word(doc.displayWord4);
  ar.WriteFloat(doc.displayValue1);
  ar.WriteFloat(doc.timeScaling);
  ar.WriteFloat(doc.planeViewZoom);
  ar.WriteObject(doc.world.get());
  word(doc.viewSqrtSizes);
  for (float f : {doc.viewSizeScale, doc.viewSizeScale2, doc.viewArrowLimitBase, doc.viewArrowCompression}) {
    ar.WriteFloat(f);
  }
  word(doc.viewShowOrbits);
  word(doc.viewEraseMoving);
  ar.WriteFloat(doc.displayValue2);
  ar.WriteObject(doc.lightSource);
  ar.WriteDword(std::uint32_t(doc.resortInterval));
  for (int w : {doc.endOfRunNotice, doc.viewEditEnabled, doc.displayWord5, doc.pauseEvery}) word(w);
  ar.WriteDouble(doc.pauseInterval);
  for (int w : {doc.showCentresOfMass, doc.velocityHandles, doc.recordSpringPE, doc.recordGravitationalPE,
                doc.vectors3D, doc.reverseVectorsDotted}) {
    word(w);
  }
  for (CQWObject* wall : doc.gasWalls) ar.WriteObject(wall);
  word(doc.gasSampleSteps);
  word(doc.beginStepPerTick);
  ar.WriteDword(std::uint32_t(doc.refreshPeriod));
  WriteReservedBlock(ar);
  for (const Xform2& t : doc.planeTransforms) {
    // Here d comes before c, and the loader uses the same order; swapping them on one side only
    // would exchange two matrix entries.
    for (float f : {t.a, t.b, t.d, t.c, t.tx, t.ty}) ar.WriteFloat(f);
  }
  // The loader refuses a record whose value here is not zero.
  ar.WriteDword(0);  // embedded items: none on this platform
  WriteDockLayout(ar, options.childMaximized);
  // The loader reads this word and ignores it, but it must be there ahead of the proxies.
  ar.WriteWord(1);
  // The loader has one way of reading both forms, the proxy store's Serialize, so StoreUsed has to
  // write the same layout with fewer proxies.
  if (options.keepUnusedProxies) {
    doc.proxyStore->Serialize(ar);
  } else {
    doc.proxyStore->StoreUsed(ar, doc.world.get());
  }
}

// Reads in the order StoreDocument writes, with a version test around each part that came later.
// Contents are assigned directly, while user settings go through set, which leaves them alone
// during a reload. A failure can leave doc half filled, so the caller must be ready to discard it.
void LoadDocument(CQwellDoc& doc, Archive& ar) {
  if (ar.ReadWord() != kDocumentSignature) throw NotADocumentError();
  const std::uint16_t v = ar.ReadWord();
  doc.fileVersion = v;
  doc.isPlaceholder = 0;
  // The layout of a newer format is unknown, so nothing after the version word is read.
  if (v > kDocumentFormat) {
    BuildPlaceholder(doc);
    return;
  }

  // While reloading, the settings the user may have changed since opening stay as they are.
  const bool keep = doc.reloading != 0;
  // The value is an argument and so is read before keep is tested: a kept setting still consumes
  // its bytes, and one wrapped in checked still fails the load when out of range. Putting the read
  // behind the test would throw the stream out of step on reload.
  const auto set = [keep](auto& field, auto value) {
    if (!keep) field = value;
  };
  const auto word = [&ar] { return int(ar.ReadWord()); };
  // A setting the file gives must be one its page field would take.
  const auto checked = [](Setting setting, auto value) {
    if (!SettingAccepts(setting, double(value))) Archive::Fail(std::string(SettingName(setting)) + " out of range");
    return value;
  };

  if (v > 0) doc.viewOrigin.Serialize(ar);
  if (v >= 2) {
    // The whole list must be in before the circle test, since the cameras point at one another.
    doc.cameras = ReadEntries<CCamera>(ar);
    if (CamerasLookFromEachOther(doc)) Archive::Fail("cameras that take their eye from each other in a circle");
  } else {
    AddDefaultCameras(doc);
  }
  if (v >= 4) {
    set(doc.simulationName, ar.ReadString());
    set(doc.copyrightInfo, ar.ReadString());
    set(doc.aboutText, ar.ReadString());
    // One distance unit was added at the head of the table in format 25.
    set(doc.distanceUnitIndex, checked(Setting::kDistanceUnit, word() + (v < 25 ? 1 : 0)));
    set(doc.timeUnitIndex, checked(Setting::kTimeUnit, word()));
    set(doc.timeLabel, ar.ReadString());
    // Assigned without set, so a reload also takes the start time from the file and the clock
    // below goes back to it.
    doc.startTime = checked(Setting::kStartTime, ar.ReadDouble());
    set(doc.timeStep, checked(Setting::kTimeStep, ar.ReadFloat()));
    set(doc.absoluteTime, word());
  }
  // Comes after absoluteTime is settled, which on a reload is the kept value: a start time of 10
  // gives a clock of 10 in absolute mode and 0 otherwise.
  doc.simTime = doc.absoluteTime ? doc.startTime : 0.0;
  if (v >= 4) {
    set(doc.drawInClicks, word());
    set(doc.clicksPerDraw, checked(Setting::kClicksPerDraw, unsigned(word())));
    set(doc.drawInterval, checked(Setting::kDrawInterval, ar.ReadFloat()));
    // Formats below 15 stored twice the present value, so 0.8 becomes 0.4; the range check applies
    // to the halved number.
    const float smoothing = ar.ReadFloat();
    set(doc.vectorSmoothing, checked(Setting::kVectorSmoothing, v < 15 ? smoothing / 2 : smoothing));
    for (int* w :
         {&doc.deriveAccnFromPosition, &doc.showComponentForces, &doc.showForces, &doc.showPressure, &doc.showVelocity,
          &doc.showAcceleration, &doc.showObjectLabels, &doc.showParamsAsText, &doc.displayWord1, &doc.displayWord2}) {
      set(*w, word());
    }
    for (COLORREF& c : doc.colours) set(c, COLORREF(ar.ReadDword()));
    for (const auto& [scale, field] : {std::pair{Setting::kVelocityScale, &doc.velocityScale},
                                       {Setting::kForceScale, &doc.forceScale},
                                       {Setting::kAccelerationScale, &doc.accelerationScale},
                                       {Setting::kPressureScale, &doc.pressureScale}}) {
      set(*field, checked(scale, ar.ReadFloat()));
    }
    set(doc.extraScale, ar.ReadFloat());
    for (int* w : {&doc.redrawOnlyWhatMoves, &doc.useBufferScreen, &doc.bufferScreenColour, &doc.bufferPositions}) {
      set(*w, word());
    }
    set(doc.bufferSize, checked(Setting::kBufferSize, word()));
    set(doc.bufferSpeed, checked(Setting::kBufferSpeed, word()));
    set(doc.adaptiveRatio, checked(Setting::kAdaptiveRatio, word()));
    set(doc.adaptiveTime, word());
    set(doc.impulseTimeFactor, ar.ReadFloat());
  }
  if (v >= 24) {
    // Only the choice of current display is kept on a reload; the display lists and traces
    // themselves are replaced by the file's.
    for (int* d : {&doc.currentEnergy, &doc.currentDistribution, &doc.currentGraph, &doc.currentAttractor}) {
      set(*d, ar.ReadInt());
    }
    doc.energyDisplays = ReadEntries<CKEPEDisplay>(ar);
    doc.distributionDisplays = ReadEntries<CDistribDisplay>(ar);
    doc.graphDisplays = ReadEntries<CGraphVsTimeDisplay>(ar);
    doc.attractorDisplays = ReadEntries<CAttractorDisplay>(ar);
    doc.traces = ReadEntries<CParamTrace>(ar);
  } else {
    LoadLegacyDisplays(doc, ar, v);
  }
  // From here on a test such as v > 12 means the field came with format 13. The branches follow
  // the order in the stream, not the order of the format numbers, and must not be sorted.
  if (v > 12) set(doc.savedViewIndex, word());
  if (v > 13) {
    set(doc.autoStopTime, checked(Setting::kAutoStopTime, ar.ReadDouble()));
    set(doc.rewindOnAutoStop, word());
    set(doc.autoStop, word());
  }
  if (v > 16) {
    set(doc.bondStressScale, checked(Setting::kBondStressScale, ar.ReadFloat()));
    set(doc.colourBondStress, word());
  }
  if (v > 17) set(doc.hearSounds, word());
  if (v > 19) {
    set(doc.bondsRememberLength, word());
    set(doc.colourBondDeformation, word());
  }
  if (v > 20) {
    set(doc.askPlayersNames, word());
    for (std::string& name : doc.playerNames) set(name, ar.ReadString());
  }
  if (v > 21) set(doc.displayWord3, word());
  if (v > 22) set(doc.mouseControlToView, word());
  // Present in every format, so there is no version test. This and the next word are assigned
  // directly and follow the file even on a reload.
  doc.referenceObject = ar.Read<CQWObject>();
  doc.displayWord4 = word();
  set(doc.displayValue1, ar.ReadFloat());
  set(doc.timeScaling, checked(Setting::kTimeScaling, ar.ReadFloat()));
  set(doc.planeViewZoom, checked(Setting::kPlaneViewZoom, ar.ReadFloat()));
  doc.world = ar.ReadOwned<CQWCompoundObject>();
  // The document owns the root, so an object that already belongs to a compound cannot be it: it
  // would have two owners. A file without a world passes.
  if (doc.world && doc.world->parent) Archive::Fail("a world root inside a compound");
  // Cameras in these formats take the plane views' zoom, so this has to wait until planeViewZoom
  // has been read.
  if (v < 3) {
    for (const auto& c : doc.cameras) c->zoom = doc.planeViewZoom;
  }
  for (const auto& t : doc.traces) {
    // The default colour is worked out from the document, so this waits until its colour table is
    // settled. Clearing the flag afterwards makes the result the trace's own colour.
    if (t->colourFromDocument) t->colour = CParamTrace::DefaultColour(t->kind, doc);
    t->colourFromDocument = 0;
  }
  doc.runCompleted = 0;
  if (v > 25) {
    set(doc.viewSqrtSizes, word());
    set(doc.viewSizeScale, ar.ReadFloat());
  }
  if (v > 26) set(doc.viewSizeScale2, ar.ReadFloat());
  if (v > 27) {
    set(doc.viewArrowLimitBase, ar.ReadFloat());
    set(doc.viewArrowCompression, ar.ReadFloat());
    set(doc.viewShowOrbits, word());
    set(doc.viewEraseMoving, word());
    set(doc.displayValue2, ar.ReadFloat());
  }
  if (v > 28) {
    // The light source and the resort interval follow the file even on a reload, since neither
    // passes through set.
    doc.lightSource = ar.Read<CQWObject>();
    doc.resortInterval = ar.ReadInt();
  }
  if (v > 29) set(doc.endOfRunNotice, word());
  if (v > 30) set(doc.viewEditEnabled, word());
  if (v > 31) set(doc.displayWord5, word());
  if (v > 34) {
    set(doc.pauseEvery, word());
    set(doc.pauseInterval, ar.ReadDouble());
  }
  if (v > 35) set(doc.showCentresOfMass, word());
  if (v > 36) set(doc.velocityHandles, word());
  if (v > 37) {
    set(doc.recordSpringPE, word());
    set(doc.recordGravitationalPE, word());
  }
  if (v > 40) {
    set(doc.vectors3D, word());
    set(doc.reverseVectorsDotted, word());
  }
  if (v > 41) {
    // Each wall is a reference to an object the archive reads, not an owned copy, and is replaced
    // even on a reload.
    for (CQWObject*& wall : doc.gasWalls) wall = ar.Read<CQWObject>();
    doc.gasSampleSteps = word();
    set(doc.beginStepPerTick, word());
    doc.refreshPeriod = ar.ReadInt();
  }
  // This block has been in the record since format 19, yet it follows the fields of format 42:
  // later fields were put in ahead of it, and the tail from here on keeps its place.
  if (v > 18) SkipReservedBlock(ar);
  if (v >= 4) {
    for (Xform2& t : doc.planeTransforms) {
      for (float* f : {&t.a, &t.b, &t.d, &t.c, &t.tx, &t.ty}) *f = ar.ReadFloat();
    }
  } else {
    // Formats below 4 have no transforms in the stream, so the views start with no shift or
    // scaling.
    doc.planeTransforms.fill(Xform2::Identity());
  }
  if (v >= 3 && ar.ReadDword() != 0) Archive::Fail("embedded items, which this platform does not have");
  if (v > 10) SkipDockLayout(ar);
  if (v > 15) {
    ar.ReadWord();
    doc.proxyStore->Serialize(ar);
  }
  // Files from format 4 up to 32 do carry this text, and it was read above to keep the stream in
  // step, but the built-in default replaces it. A reload keeps what the document has.
  if (v < 33 && !keep) doc.copyrightInfo = DocumentSettings{}.copyrightInfo;
  // Tested only once all settings are in, because it judges them together, including those a
  // reload kept in place of the file's.
  if (!ClockCanRun(doc)) Archive::Fail("time settings the clock cannot run with");
  // Needs both the clock and the pause interval settled: a clock of 10 and an interval of 5 put
  // the next pause at 15.
  doc.nextPauseTime = doc.simTime + doc.pauseInterval;
}

}  // namespace qw
