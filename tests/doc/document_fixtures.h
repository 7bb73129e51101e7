#pragma once

// Whole documents spelled out by hand from the file tables, for every format.

#include <cstdint>
#include <map>
#include <string>

#include "doc_fixture.h"

namespace qw::test {

// Writes object tags and keeps the index table as a reader would.
struct Tags {
  Bytes b;
  std::uint16_t next = 1;
  std::map<std::string, std::uint16_t> classes;

  // The tag of a new object of the class; returns the object's index.
  std::uint16_t New(const std::string& cls) {
    if (const auto it = classes.find(cls); it != classes.end()) {
      b.SameClass(it->second);
    } else {
      b.NewClass(cls);
      classes[cls] = next++;
    }
    return next++;
  }
};

struct FixtureIndices {
  std::uint16_t ball = 0;
  std::uint16_t world = 0;
  std::uint16_t trace = 0;
};

struct FixtureOptions {
  // The reserved block and the dock layout in the forms this program writes, so that the
  // current format stores back identically.
  bool plain = false;
  std::uint32_t embeddedItems = 0;
  // The reference object borrows from a proxy that only its own record holds.
  bool looseProxy = false;
  // The proxy store as a save leaves it: nothing borrows from its proxy, so it goes.
  bool storeWithoutProxy = false;
  // The distribution's decay rate of the legacy display block (formats 10 to 23).
  std::uint16_t legacyDecayRate = 0;
};

// A document of format v with a recognisable value in every item the format has.
inline Bytes HandMadeDocument(int v, const FixtureOptions& options = {}, FixtureIndices* indices = nullptr) {
  const bool plain = options.plain;
  Tags t;
  Bytes& b = t.b;
  FixtureIndices ix;
  b.W(0x7CF1).W(std::uint16_t(v));
  if (v > 0) b.F3(1, 2, 3);
  if (v >= 2) {  // one camera, version 4
    b.W(1);
    t.New("CCamera");
    b.W(4).Str("Eye").F(0.5f).W(1).Null().F(0).F3(1, 2, 3).F3(4, 5, 6).F3(0, 0, 1);
    b.W(1).Null().W(0).W(1).F(800).Str("a camera").W(1).W(1).Null().F(100).F(0.5f).F(0.25f);
  }
  if (v >= 4) {
    b.Str("Sim").Str("(c) someone").Str("About it").W(3).W(7).Str("after launch").Dbl(2.5).F(0.02f).W(1);
    b.W(1).W(9).F(0.1f).F(0.6f);
    for (int w : {1, 1, 0, 1, 0, 1, 1, 1, 7, 8}) b.W(std::uint16_t(w));
    for (std::uint32_t c = 0x10; c < 0x18; ++c) b.D(c);
    b.F(2).F(3).F(4).F(5).F(6);
    for (int w : {1, 0, 0, 1, 16, 3, 20, 1}) b.W(std::uint16_t(w));
    b.F(0.75f);
  }
  // Formats before 9 carry a first-version trace, whose colour is the document's pen.
  const auto traceRecord = [&] {
    ix.trace = t.New("CParamTrace");
    b.W(v < 9 ? 1 : 7).Str("Speed").Null().W(0).W(3).F(20).F(-20).F(1).F(0.25f).W(0).W(0).D(0x00FF00);
    if (v >= 9) b.W(1).W(1).W(1).W(2).Null().W(1);
  };
  if (v >= 24) {
    b.D(5).D(6).D(7).D(8);
    b.W(1);
    t.New("CKEPEDisplay");
    b.W(1).Null().W(0).W(1).W(0).W(1).D(5).F(300).F(-10).F(2).F(1.5f);
    b.W(1);
    t.New("CDistribDisplay");
    b.W(1);
    traceRecord();
    b.W(0).W(1).W(0).W(1).D(3).F(30).F(0.5f).F(12).F(1.5f).F(1).F(2).F(3).F(2);
    b.W(1);
    t.New("CGraphVsTimeDisplay");
    b.W(0).Ref(ix.trace).W(2).W(1).W(0).W(1).W(0).F(7.5f).W(1).Ref(ix.trace);
    b.W(1);
    t.New("CAttractorDisplay");
    b.W(0).Ref(ix.trace).Null().Null().W(1).W(1).W(0).W(0);
    b.W(1).Ref(ix.trace);
  } else {  // the legacy display block
    if (v >= 5) {
      b.D(99).W(0).W(1).W(0).W(1).W(0);
      b.D(5).D(300).D(std::uint32_t(-10)).D(3).D(30);
    }
    if (v >= 6) {
      b.D(12).W(1).W(0).W(0xFFFE).W(0).D(0);
      b.W(1);
      traceRecord();
      b.W(0).W(0).W(0).W(0);
      b.Ref(ix.trace).Ref(ix.trace).Ref(ix.trace);
    }
    if (v >= 7) b.Ref(ix.trace);
    if (v >= 8) b.W(0).W(7).W(0).W(1).W(1);
    if (v >= 9) b.Null();
    if (v >= 10) b.W(options.legacyDecayRate);
  }
  if (v > 12) b.W(4);
  if (v > 13) b.Dbl(30).W(1).W(1);
  if (v > 16) b.F(0.5f).W(0);
  if (v > 17) b.W(0);
  if (v > 19) b.W(0).W(0);
  if (v > 20) {
    b.W(1);
    for (const char* name : {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"}) b.Str(name);
  }
  if (v > 21) b.W(9);
  if (v > 22) b.W(1);
  // The reference object comes before the world: it brings its parent, the world, in full.
  ix.ball = t.New("DocMarker");
  b.W(10);
  ix.world = t.New("DocWorld");
  b.W(10).Null();
  BaseAfterParent(b, "World");
  b.W(1).W(1).Ref(ix.ball);
  if (options.looseProxy) {
    b.W(1).W(1).Str("Ball").Str("").D(0xFFFFFF).W(0).W(0).D(0);
    t.New("DocMarker");
    b.W(10).Null();
    BaseAfterParent(b, "Loose");
    b.F(0).W(0xFFFF).W(0).W(1).W(0).Null().D(0).W(1).F(0).Null();
  } else {
    BaseAfterParent(b, "Ball");
  }
  b.W(11).F(6.5f).F(3).F(0.004f);
  b.Ref(ix.world);
  if (v > 25) b.W(1).F(2);
  if (v > 26) b.F(3);
  if (v > 27) b.F(500).F(0.5f).W(0).W(0).F(2.5f);
  if (v > 28) b.Ref(ix.ball).D(7);
  if (v > 29) b.W(0);
  if (v > 30) b.W(0);
  if (v > 31) b.W(12);
  if (v > 34) b.W(1).Dbl(4);
  if (v > 35) b.W(1);
  if (v > 36) b.W(0);
  if (v > 37) b.W(1).W(1);
  if (v > 40) b.W(0).W(1);
  if (v > 41) b.Ref(ix.ball).Null().Null().Null().Null().Null().W(25).W(1).D(3);
  if (v > 18) {
    if (plain) {
      b.W(2).W(1).W(0).W(1).W(0).W(1).W(0).W(1).W(0).W(0).W(0).D(0).W(0).W(0);
    } else {
      b.W(2).W(1).W(3).Raw("abc").W(1).W(0).W(1).W(0).W(1).W(0);
      b.W(2);  // two entries of a class this program does not have
      t.New("COldReserved");
      b.W(1).W(1).W(2).Raw("xy").D(1).W(1).W(2).W(3).W(4).W(5).D(6);
      t.New("COldReserved");
      b.W(1).W(1).W(0).D(1).W(1).W(2).W(3).W(4).W(5).D(6);
      b.W(1).D(2).W(3).W(4);
    }
  }
  if (v >= 4) {
    b.F(1).F(0).F(1).F(0).F(0).F(0);
    b.F(2).F(0).F(2).F(0).F(10).F(20);
    b.F(1).F(0).F(1).F(0).F(0).F(0);
  }
  if (v >= 3) b.D(options.embeddedItems);
  if (v > 10) {
    if (plain) {
      b.W(0).W(0).D(2).D(0).D(0).W(0);
    } else {
      b.W(1).W(1).D(2).D(1280).D(800).W(1);
      b.D(59419).D(1).D(0).D(1).D(10).D(20).D(200).D(1);  // a docked bar
      b.D(59420).D(0).D(0).D(100).D(30).D(0x1000).D(0).D(0);
      b.W(2).D(1).D(0);
    }
  }
  if (v > 15) {  // the proxy store: one proxy whose reserved link is itself
    b.W(1).W(10).Null();
    BaseAfterParent(b, "Store");
    b.W(4).W(0).W(0).F3(0, 0, 0);
    if (options.storeWithoutProxy) {
      b.W(0);
    } else {
      b.W(1);
      const std::uint16_t proxy = t.New("DocMarker");
      b.W(10).Null();
      BaseAfterParent(b, "Proxy", proxy);
    }
    b.W(0);
  }
  if (indices) *indices = ix;
  return b;
}

}  // namespace qw::test
