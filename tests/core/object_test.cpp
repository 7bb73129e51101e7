/*
 * Checks what objects of the world have in common: finding their host, answering remote codes,
 * choosing collision sounds, reading through proxies, selection, death, draw entries and labels.
 * Many tests add objects to the fixture's `world`, act on them, and read what its `host` recorded
 * in lists such as `removals`, `sounds` and `selected`. Objects made on the stack have no parent
 * unless a test sets one, so they reach no host. The drawing tests give each case a fresh
 * recording context and compare its figures in the order they were drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object_death_listener.h"
#include "core/view_parameters.h"
#include "platform/recording_draw_context.h"
#include "support/core_world.h"

namespace qw {
namespace {

using test::CTestBody;
using test::CTestObject;

class ObjectTest : public test::CoreWorldTest {};

// The host is looked up at the time of the call: `member` loses its host when a link further up is
// cut, though `member` itself was not touched.
TEST_F(ObjectTest, HostComesFromTheRootThroughParents) {
  CTestObject loose;
  EXPECT_EQ(loose.GetHost(), nullptr);
  EXPECT_EQ(world->GetHost(), &host);
  auto* inner = world->Add(std::make_unique<CTestObject>());
  CTestObject member;
  // The link is set by hand in one direction; `inner` does not own `member`, which stays a local
  // of this test.
  member.parent = inner;
  EXPECT_EQ(inner->GetHost(), &host);
  EXPECT_EQ(member.GetHost(), &host);
  // What leaves the world keeps no way back to its host.
  std::unique_ptr<CQWObject> taken = world->TakeChild(inner);
  // `taken` keeps `inner` alive, so the walk from `member` still passes through a valid object and
  // ends at its null parent.
  inner->parent = nullptr;
  EXPECT_EQ(member.GetHost(), nullptr);
  // `taken` was declared after `member` and is destroyed before it, so without this line `member`
  // would hold a pointer to a deleted parent while its own destructor runs.
  member.parent = nullptr;
}

TEST_F(ObjectTest, NameLookupIsExact) {
  CTestObject o;
  o.name = "Earth";
  EXPECT_EQ(o.FindByName("Earth"), &o);
  EXPECT_EQ(o.FindByName("earth"), nullptr);
  EXPECT_EQ(o.FindByName("Earth "), nullptr);
}

TEST_F(ObjectTest, DeleteCodeQueuesEveryObjectWithTheIdentifier) {
  auto* a = world->Add(std::make_unique<CTestObject>());
  auto* b = world->Add(std::make_unique<CTestObject>());
  auto* other = world->Add(std::make_unique<CTestObject>());
  auto* disabled = world->Add(std::make_unique<CTestObject>());
  a->remoteEnabled = b->remoteEnabled = other->remoteEnabled = 1;
  a->remoteId = 5;
  b->remoteId = 0x70005;  // only the low 16 bits count
  other->remoteId = 6;
  disabled->remoteId = 5;

  const std::uint32_t del = MakeRemoteCode(kRemoteDelete, 5);
  for (int round = 0; round < 2; ++round) {  // asking twice queues nothing twice
    // The delete code answers false even to the objects it queues, so a caller cannot tell a match
    // from the return value.
    for (CQWObject* o : {a, b, other, disabled}) EXPECT_FALSE(o->HandleRemote(del, 0, nullptr, false, 0));
  }
  // `a` matches with 5 and `b` with 0x70005 & 0xFFFF = 5. `other` has 6, and `disabled` has the
  // right identifier but was never enabled, so neither is queued.
  EXPECT_EQ(host.removals, (std::vector<CQWObject*>{a, b}));

  // Any other kind only reports whether the identifier matched.
  EXPECT_TRUE(a->HandleRemote(MakeRemoteCode(7, 5), 1, nullptr, false, 0));
  EXPECT_FALSE(other->HandleRemote(MakeRemoteCode(7, 5), 1, nullptr, false, 0));
  EXPECT_FALSE(disabled->HandleRemote(MakeRemoteCode(7, 5), 1, nullptr, false, 0));

  // A queued object that dies leaves the queue.
  world->RemoveChild(a);
  EXPECT_EQ(host.removals, (std::vector<CQWObject*>{b}));
}

// The sound an impact asks its host for: the louder partner's, past its threshold, else the
// caller's default; an object outside any world asks nobody.
TEST_F(ObjectTest, CollisionSounds) {
  auto* quiet = world->Add(std::make_unique<CTestObject>());
  auto* loud = world->Add(std::make_unique<CTestObject>());
  quiet->soundId = 13;
  loud->soundId = 17;
  loud->soundPriority = 2;
  loud->soundThreshold = 0.5f;

  quiet->PlayCollisionSound(loud, 16, 0.5f);  // loud chooses; equal to its threshold is silent
  EXPECT_TRUE(host.sounds.empty());
  quiet->PlayCollisionSound(loud, 16, 0.6f);
  quiet->PlayCollisionSound(nullptr, 16, 0.6f);
  loud->soundId = -1;  // no sound of its own: the caller's default
  quiet->PlayCollisionSound(loud, 16, 0.6f);
  // 17 is the louder partner's sound, 13 is quiet's own when there is no partner, and 16 is the
  // default. In the last call quiet's 13 is not used as a fallback: the partner with the higher
  // priority decides even when it has no sound.
  EXPECT_EQ(host.sounds, (std::vector<short>{17, 13, 16}));

  host.sounds.clear();
  quiet->soundThreshold = 0.0f;
  quiet->PlayCollisionSound(nullptr, 16, 0.0f);  // intensity 0 never passes threshold 0
  CTestObject outside;
  outside.PlayCollisionSound(nullptr, 16, 1.0f);
  EXPECT_TRUE(host.sounds.empty());
}

TEST_F(ObjectTest, ProxyAnswersAlongTheChain) {
  // Locals are destroyed in reverse order, so `body` goes first and each proxy outlives the object
  // that points at it.
  CTestBody proxy, proxyOfProxy, body;
  proxyOfProxy.mass() = 7;
  proxyOfProxy.radius() = 3;
  proxyOfProxy.soundId = 12;
  proxyOfProxy.soundPriority = 4;
  proxyOfProxy.soundThreshold = 2;
  proxyOfProxy.SetCollisionCorrection(0);
  proxy.SetProxy(&proxyOfProxy);
  body.SetProxy(&proxy);
  // The middle `proxy` was given no values of its own, so 7 can only have come over two links,
  // from `proxyOfProxy`.
  EXPECT_EQ(body.GetMass(), 7);
  EXPECT_EQ(body.GetRadius(), 3);
  EXPECT_EQ(body.GetSoundId(), 12);
  EXPECT_EQ(body.GetSoundPriority(), 4);
  EXPECT_EQ(body.GetSoundThreshold(), 2);
  EXPECT_FALSE(body.GetCollisionCorrection());
  EXPECT_TRUE(body.IsLinkedToProxy(&proxy));
  // Unlike the getters, this test looks at the direct link only and does not follow the chain.
  EXPECT_FALSE(body.IsLinkedToProxy(&proxyOfProxy));

  // The proxy's values were read through the link and never copied, so cutting it brings back the
  // body's own.
  body.SetProxy(nullptr);
  EXPECT_EQ(body.GetMass(), 1);
  EXPECT_EQ(body.GetRadius(), 20);
  EXPECT_EQ(body.GetSoundId(), -1);
  EXPECT_TRUE(body.GetCollisionCorrection());
}

TEST_F(ObjectTest, CommandsActOnlyOnSelectedObjects) {
  CTestBody* body = world->AddBody({1, 2, 3}, 1);
  body->velocity() = {4, 0, 0};
  EXPECT_FALSE(body->SetFixedIfSelected(true));
  EXPECT_FALSE(body->SetColourIfSelected(0x0000FF));
  EXPECT_FALSE(body->DeleteIfSelected());
  EXPECT_EQ(body->free(), 1);
  EXPECT_EQ(body->velocity(), (Vec3{4, 0, 0}));
  EXPECT_EQ(body->colour, 0xFFFFFFu);

  body->SetSelected(true);
  EXPECT_TRUE(body->SetFixedIfSelected(true));
  EXPECT_EQ(body->free(), 0);
  // Fixing a body also stops it: the velocity of (4, 0, 0) set above is cleared along with `free`.
  EXPECT_EQ(body->velocity(), Vec3{});
  EXPECT_TRUE(body->SetColourIfSelected(0x0000FF));
  EXPECT_EQ(body->colour, 0x0000FFu);
  // The body has left the world by the time the call returns, instead of waiting in the removal
  // queue, so the checks that follow look at the containers and no longer at `body`.
  EXPECT_TRUE(body->DeleteIfSelected());
  EXPECT_TRUE(world->children.empty());
  EXPECT_TRUE(host.selected.empty());
}

TEST_F(ObjectTest, SelectionIsReportedToTheHostInOrder) {
  CTestBody* a = world->AddBody({0, 0, 0}, 1);
  CTestBody* b = world->AddBody({100, 0, 0}, 1);
  CTestBody* c = world->AddBody({200, 0, 0}, 1);
  a->SetSelected(true);
  c->SetSelected(true);
  // A rectangle in the front view (x across, y up) over b only.
  EXPECT_FALSE(a->SelectIfInRect(60, 140, -10, 10, test::ViewAlong(2)));
  EXPECT_TRUE(b->SelectIfInRect(60, 140, -10, 10, test::ViewAlong(2)));
  // The order is that of selection, not of position in the world. The rectangle that missed `a`
  // also left it selected, so a miss does not deselect.
  EXPECT_EQ(host.selected, (std::vector<CQWObject*>{a, c, b}));
  c->SetSelected(false);
  EXPECT_EQ(host.selected, (std::vector<CQWObject*>{a, b}));
  EXPECT_TRUE(a->IsSelected());
  EXPECT_FALSE(c->IsSelected());
}

// Logs what the host and its listeners see while an object dies.
struct DeathLog : ObjectDeathListener {
  DeathLog(std::string name, std::vector<std::string>& into, const test::FakeWorldHost& of)
      : label(std::move(name)), log(into), host(of) {}
  void OnObjectDying(CQWObject* obj) override {
    // The host is inspected at the moment of the call, so the text records whether the selection,
    // the held object and the removal queue were already empty.
    log.push_back(label +
                  (host.selected.empty() && !host.held && host.removals.empty() ? " after forgetting" : " too early"));
    EXPECT_FALSE(obj->IsSelected());
  }
  std::string label;
  std::vector<std::string>& log;
  const test::FakeWorldHost& host;
};

// Writes to the log from its destructor, which makes the moment of deletion visible. The log is
// held by reference and must outlive the object.
struct Reserved : CObject {
  explicit Reserved(std::vector<std::string>& into) : log(into) {}
  ~Reserved() override { log.push_back("reserved object deleted"); }
  std::vector<std::string>& log;
};

// A dying object is deselected and told to its host, which forgets it before its listeners
// hear; what the object's reserved slot holds goes last.
TEST_F(ObjectTest, DeathIsToldInOrder) {
  std::vector<std::string> log;
  DeathLog views("views", log, host), traces("traces", log, host);
  host.AddDeathListener(&views);
  host.AddDeathListener(&traces);
  auto* body = world->AddBody({0, 0, 0}, 1);
  body->reservedObject = std::make_unique<Reserved>(log);
  // The body is put in all three places the host must forget: the selection, `held` and the
  // removal queue. The listeners would log "too early" if one of them were still filled.
  body->SetSelected(true);
  host.held = body;
  host.RequestRemoval(body);

  world->RemoveChild(body);
  EXPECT_EQ(log,
            (std::vector<std::string>{"views after forgetting", "traces after forgetting", "reserved object deleted"}));

  // An object outside any world tells nobody.
  log.clear();
  { CTestObject loose; }
  // The listeners are still registered here, so the empty log shows that the death of `loose` did
  // not reach them.
  EXPECT_TRUE(log.empty());
  // The listeners are locals while the host belongs to the fixture, so they must be taken out
  // before they go out of scope.
  host.RemoveDeathListener(&views);
  host.RemoveDeathListener(&traces);
}

TEST_F(ObjectTest, DrawEntriesOncePerListAndGoneWhenRemoved) {
  DrawList list;
  CTestObject o;
  o.AddDrawEntries(list);
  o.AddDrawEntries(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->Object(), &o);

  CTestBody tracked;
  tracked.SetTrackOn(1);
  tracked.AddDrawEntries(list);  // its own item and the near and far track parts
  tracked.AddDrawEntries(list);
  // One entry for `o` and three for `tracked`; the repeated call adds none.
  ASSERT_EQ(list.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(list[i]->Object(), &tracked);

  o.RemoveDrawEntries(list);
  ASSERT_EQ(list.size(), 3u);
  tracked.RemoveDrawEntries(list);
  EXPECT_TRUE(list.empty());
}

struct LabelCase {
  const char* what;
  // True keeps the context's initial mapping, with y growing downwards; false switches to
  // anisotropic, where the label is laid out for y growing upwards.
  bool textMapping;
  std::vector<Point> triangle;
  Point textAt;
};

TEST_F(ObjectTest, LabelSitsAtTheCornerOfTheBox) {
  ViewParameters view;
  view.showLabels = 1;
  view.backgroundColour = Rgb(0, 0, 64);  // dark: white text
  CTestObject o;
  o.name = "Moon";
  const Rect box{10, 20, 30, 40};
  // The triangle starts one unit outside the lower right corner of the box: (30 + 1, 40 + 1) with
  // y down, (30 + 1, 20 - 1) with y up. The text starts at the same height, at the x of the
  // triangle's second point, which is 5 units further right in the first case and 8 in the second.
  const LabelCase cases[] = {
      {"y down", true, {{31, 41}, {36, 44}, {34, 46}}, {36, 41}},
      {"y up", false, {{31, 19}, {39, 15}, {35, 11}}, {39, 19}},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new context starts with the default pen, brush, modes and colour, so the comparisons at
    // the end of the loop show that DrawLabel restored them.
    RecordingDrawContext dc;
    if (!c.textMapping) dc.SetMapMode(MapMode::Anisotropic);
    o.DrawLabel(&dc, view, &box, 1.0f, false);
    ASSERT_EQ(dc.Figures().size(), 2u);
    const RecordedFigure& triangle = dc.Figures()[0];
    EXPECT_EQ(triangle.kind, FigureKind::Polygon);
    EXPECT_EQ(triangle.points, c.triangle);
    EXPECT_EQ(triangle.pen.style, PenStyle::Null);
    EXPECT_EQ(triangle.brush, (Brush{BrushStyle::Solid, Rgb(255, 255, 191)}));  // NOT of the background
    const RecordedFigure& text = dc.Figures()[1];
    EXPECT_EQ(text.kind, FigureKind::Text);
    EXPECT_EQ(text.text, "Moon");
    EXPECT_EQ(text.points, std::vector<Point>{c.textAt});
    EXPECT_EQ(text.colour, Rgb(255, 255, 255));
    EXPECT_EQ(text.bkMode, BackgroundMode::Transparent);
    // Everything selected for the label is put back.
    EXPECT_EQ(dc.GetPen(), Pen{});
    EXPECT_EQ(dc.GetBrush(), Brush{});
    EXPECT_EQ(dc.GetBkMode(), BackgroundMode::Opaque);
    EXPECT_EQ(dc.GetTextColour(), 0u);
  }
}

TEST_F(ObjectTest, LabelIsLeftOut) {
  ViewParameters view;
  CTestObject o;
  o.name = "Moon";
  o.labelZoom = 2.0f;
  const Rect box{10, 20, 30, 40};
  struct Case {
    const char* what;
    int viewShowsLabels;
    float zoom;
    bool always;
    const char* name;
    bool drawn;
  };
  // A label needs a name and a zoom of at least `labelZoom`, here 2. `always` overrides only the
  // view's switch: it brings the label back at zoom 3 with labels off, but not at 1.9 or with an
  // empty name.
  const Case cases[] = {
      {"labels off in the view", 0, 3.0f, false, "Moon", false},
      {"labels off but asked for", 0, 3.0f, true, "Moon", true},
      {"zoomed out too far", 1, 1.9f, true, "Moon", false},
      {"zoom exactly at the limit", 1, 2.0f, false, "Moon", true},
      {"no name", 1, 3.0f, true, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view.showLabels = c.viewShowsLabels;
    o.name = c.name;
    RecordingDrawContext dc;
    o.DrawLabel(&dc, view, &box, c.zoom, c.always);
    EXPECT_EQ(!dc.Figures().empty(), c.drawn);
  }
}

TEST_F(ObjectTest, CrossAndName) {
  CTestObject o;
  o.name = "Centre of mass";
  for (bool textMapping : {true, false}) {
    RecordingDrawContext dc;
    if (!textMapping) dc.SetMapMode(MapMode::Anisotropic);
    const Point p{50, 60};
    o.DrawCross(&dc, &p);
    // The arms are 6 units long in the text mapping and 8 otherwise, so the upright line runs from
    // 54 to 66 or from 52 to 68. Two figures in all means that DrawCross adds no name.
    const int r = textMapping ? 6 : 8;
    ASSERT_EQ(dc.Figures().size(), 2u);
    EXPECT_EQ(dc.Figures()[0].points, (std::vector<Point>{{50, 60 - r}, {50, 60 + r}}));
    EXPECT_EQ(dc.Figures()[1].points, (std::vector<Point>{{50 - r, 60}, {50 + r, 60}}));
    EXPECT_EQ(dc.Figures()[0].pen, (Pen{PenStyle::Solid, 1, Rgb(255, 0, 0)}));
    EXPECT_EQ(dc.GetPen(), Pen{});
  }

  RecordingDrawContext dc;
  const Rect rect{0, 0, 80, 40};
  o.labelZoom = 1.0f;
  o.DrawName(&dc, ViewParameters::Defaults(), &rect, 0.5f);
  EXPECT_TRUE(dc.Figures().empty());
  // As for labels, a zoom equal to the limit is enough; the call at 0.5 left the context empty, so
  // the single figure comes from this one.
  o.DrawName(&dc, ViewParameters::Defaults(), &rect, 1.0f);
  ASSERT_EQ(dc.Figures().size(), 1u);
  EXPECT_EQ(dc.Figures()[0].kind, FigureKind::TextInRect);
  EXPECT_EQ(dc.Figures()[0].format, TextFormat::Centre | TextFormat::WordBreak);
  EXPECT_EQ(dc.Figures()[0].colour, Rgb(0, 0, 0));  // no view: black on the default white
  EXPECT_EQ(dc.Figures()[0].bkMode, BackgroundMode::Transparent);
  EXPECT_EQ(dc.GetBkMode(), BackgroundMode::Opaque);
}

}  // namespace
}  // namespace qw
