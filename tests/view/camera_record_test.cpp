/*
 * Checks the camera's file record by spelling out its bytes for versions 1 to 4, loading them and
 * comparing each result with what that version stores or, where it stores nothing, with the
 * default. A second test covers a new camera's defaults and two altered records that must not
 * load.
 */
#include <gtest/gtest.h>

#include <memory>

#include "doc/camera.h"
#include "doc/document_classes.h"
#include "doc/param_trace.h"
#include "platform/archive.h"
#include "platform/class_registry.h"
#include "platform/context.h"
#include "support/record_bytes.h"

namespace qw {
namespace {

using test::Bytes;

const ClassRegistry& Registry() {
  static const ClassRegistry registry = [] {
    ClassRegistry r;
    RegisterDocumentClasses(r);
    return r;
  }();
  return registry;
}

// A camera record of version v (class index 1, the camera index 2) with every field the
// version has; from version 4 on the camera takes its eye from itself.
Bytes CameraRecord(int v) {
  Bytes b;
  b.NewClass("CCamera").W(std::uint16_t(v)).Str("Eye").F(0.5f).W(3).Null().F(-2);
  b.F3(1, 2, 3).F3(4, 5, 6).F3(0, 0, 1).W(1).Null().W(0).W(1).F(800);
  // Later versions only append, so each condition adds its fields after those of the versions
  // before.
  if (v > 1) b.Str("about");
  if (v > 2) b.W(1).W(0);
  // Index 2 is the camera being read, so the reference points back to an object whose own record
  // is not finished yet.
  if (v >= 4) b.Ref(2).F(100).F(0.5f).F(0.25f);
  return b;
}

TEST(CameraRecord, EveryVersionReadsWhatItHas) {
  ResetGlobalContext();
  for (int v = 1; v <= 4; ++v) {
    SCOPED_TRACE(v);
    const Bytes b = CameraRecord(v);
    Archive in(b.b, &Registry());
    const auto c = in.ReadOwned<CCamera>();
    // Nothing may be left over: a reader that skipped a field of this version would leave bytes
    // behind.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(c->name, "Eye");
    EXPECT_EQ(c->zoom, 0.5f);
    EXPECT_EQ(c->lookFromMode, LookFromCamera);
    EXPECT_EQ(c->objectOffset, -2.0f);
    EXPECT_EQ(c->lookFrom, (Vec3{1, 2, 3}));
    EXPECT_EQ(c->lookAtPoint, (Vec3{4, 5, 6}));
    EXPECT_EQ(c->direction, (Vec3{0, 0, 1}));
    EXPECT_EQ(c->lookAtMode, LookAtPoint);
    EXPECT_EQ(c->forward, 0);
    EXPECT_EQ(c->lockFocusToTarget, 1);
    EXPECT_EQ(c->focusDistance, 800.0f);
    EXPECT_EQ(c->description, v > 1 ? "about" : "");
    EXPECT_EQ(c->planeView, v > 2 ? 1 : 0);
    // The record holds 0 where the default is 2, so the check shows that the field was really
    // read.
    EXPECT_EQ(c->planeAxis, v > 2 ? 0 : 2);
    EXPECT_EQ(c->lookFromCamera, v >= 4 ? c.get() : nullptr);
    EXPECT_EQ(c->orbitRadius, v >= 4 ? 100.0f : 0.0f);
    EXPECT_EQ(c->orbitElevation, v >= 4 ? 0.25f : 0.0f);
    // Only version 4 is compared byte for byte, since the camera is written back in that layout
    // whatever version it came from.
    if (v == 4) {
      Archive out;
      out.WriteObject(c.get());
      EXPECT_EQ(out.Bytes(), b.b);
    }
  }
}

TEST(CameraRecord, DefaultsAndRefusals) {
  ResetGlobalContext();
  const CCamera c("CameraA");
  EXPECT_EQ(c.zoom, 0.0002f);
  EXPECT_EQ(c.lookFrom, (Vec3{250, 350, -1000}));
  EXPECT_EQ(c.lookAtMode, LookAlongDirection);
  EXPECT_EQ(c.focusDistance, 700.0f);

  Bytes newer = CameraRecord(4);
  // The offset skips the class tag, the schema and the name length, two bytes each, then the seven
  // letters of CCamera, and lands on the low byte at 13.
  newer.b[2 + 2 + 2 + 7] = 5;  // the version word
  Bytes traceAsEye = CameraRecord(3);
  // A version 3 record ends just before the eye reference. Relabelled as version 4, it can be
  // given a hand-written tail in which the eye is a CParamTrace, an object of the wrong class.
  traceAsEye.b[2 + 2 + 2 + 7] = 4;
  traceAsEye.NewClass("CParamTrace").W(7).Str("t").Null().W(0).W(0).F(1).F(0).F(0).F(0.5f).W(1).W(1).D(0);
  traceAsEye.W(1).W(0).W(0).W(0).Null().W(0).F(1).F(2).F(3);
  for (const Bytes* b : {&newer, &traceAsEye}) {
    Archive in(b->b, &Registry());
    EXPECT_THROW(in.ReadOwned<CCamera>(), ArchiveError);
  }
}

}  // namespace
}  // namespace qw
