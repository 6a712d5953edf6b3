/*
 * Builds actions from short list specs, runs them on simulated nodes and checks the state they
 * leave once simulated time has passed. A spec is a list whose first item names the kind;
 * resposeActions turns it into an action, recursing into container kinds, and the node runs it as
 * h.wait moves the clock. Further tests cover functions, repeats, the sequence and spawn builders,
 * specs that build nothing, and the helpers that place skeleton players. Expected numbers start
 * from the position and opacity given by freshNode.
 */
#include "framework/widgets/actions.h"

#include <gtest/gtest.h>

#include <functional>

#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;
using testing::values;

Value pt(double x, double y) { return Value(List{Value(x), Value(y)}); }
// Packs its arguments into one list value, so nested calls give nested specs and a call without
// arguments gives an empty list.
template <class... A>
Value spec(A&&... items) {
  return Value(values(std::forward<A>(items)...));
}

// A node on the UI layer at (10, 20), half transparent, so that every kind has something to
// change.
sim::NodePtr freshNode(Harness& h) {
  // The cast is unchecked and relies on the simulated host's factory making sim::Node objects.
  auto n = std::static_pointer_cast<sim::Node>(h.host.factory().createNode("Widget"));
  n->setPosition({10, 20});
  n->setOpacity(128);
  h.host.windowManager().getLayer(host::LayerId::Ui)->addChild(n);
  return n;
}

struct KindCase {
  const char* name;
  Value spec;
  // Must be the exact end time, since the loop below checks that the action still runs 0.04 s
  // earlier.
  double seconds;  // when it ends
  std::function<void(const sim::Node&)> end;
};

TEST(ActionSpecs, EveryKindReachesItsEndStateWhenItsTimeIsUp) {
  auto bezier = std::make_shared<Table>();
  // The points are offsets from the node's start: an end of (100, 0) from (10, 20) lands on (110,
  // 20). In the list form used below the end point comes first, so (-10, 5) lands on (0, 25).
  bezier->fields["endPosition"] = pt(100, 0);
  bezier->fields["controlPoint_1"] = pt(0, 50);
  bezier->fields["controlPoint_2"] = pt(100, 50);
  auto pos = [](float x, float y) {
    return [x, y](const sim::Node& n) {
      EXPECT_NEAR(n.getPosition().x, x, 1e-3);
      EXPECT_NEAR(n.getPosition().y, y, 1e-3);
    };
  };
  auto scale = [](float x, float y) {
    return [x, y](const sim::Node& n) {
      EXPECT_FLOAT_EQ(n.getScaleX(), x);
      EXPECT_FLOAT_EQ(n.getScaleY(), y);
    };
  };
  auto opacity = [](int o) { return [o](const sim::Node& n) { EXPECT_EQ(n.getOpacity(), o); }; };
  auto colour = [](host::Color3 c) { return [c](const sim::Node& n) { EXPECT_EQ(n.getColor(), c); }; };
  auto rotation = [](float r) { return [r](const sim::Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), r); }; };
  // Kinds ending in t name a target and those ending in b a change: "mt" to (100, 50) lands there,
  // while "mb" by (5, -5) goes from (10, 20) to (15, 15). A colour part left out counts as 0, so
  // "tt" ends with blue 0 and "tb" leaves blue at 255. A sequence adds its times and a spawn takes
  // the longest: max(0.4, 0.2 + 0.3) = 0.5 for "sq inside sp", and max(0.1, 0.3) + 0.2 = 0.5 for
  // "sp inside sq".
  const KindCase cases[] = {
      {"mt", spec("mt", 0.4, pt(100, 50)), 0.4, pos(100, 50)},
      {"mb", spec("mb", 0.2, pt(5, -5)), 0.2, pos(15, 15)},
      {"mt with a table point", spec("mt", 0.2, Value::table({{"x", Value(7)}, {"y", Value(8)}})), 0.2, pos(7, 8)},
      {"rt", spec("rt", 0.3, 90), 0.3, rotation(90)},
      {"rb", spec("rb", 0.3, 360), 0.3, rotation(360)},
      {"jt", spec("jt", 0.5, pt(50, 20), 30), 0.5, pos(50, 20)},
      {"jb", spec("jb", 0.5, pt(10, 0), 30), 0.5, pos(20, 20)},
      {"bb", spec("bb", 0.5, Value(bezier)), 0.5, pos(110, 20)},
      {"bb as a list", spec("bb", 0.5, Value(values(pt(-10, 5), pt(0, 9), pt(3, 3)))), 0.5, pos(0, 25)},
      {"st one scale", spec("st", 0.2, 1.1), 0.2, scale(1.1f, 1.1f)},
      {"st two scales", spec("st", 0.16, 0.95, 0.9), 0.16, scale(0.95f, 0.9f)},
      {"st ignores a fourth value", spec("st", 0.2, 1.5, 2, 99), 0.2, scale(1.5f, 2)},
      {"sb", spec("sb", 0.2, 2), 0.2, scale(2, 2)},
      {"bk", spec("bk", 0.5, 3), 0.5, [](const sim::Node& n) { EXPECT_TRUE(n.isVisible()); }},
      {"tt", spec("tt", 0.3, 100, 50), 0.3, colour({100, 50, 0})},
      {"tb", spec("tb", 0.3, -55, -5), 0.3, colour({200, 250, 255})},
      {"ft", spec("ft", 0.3, 100), 0.3, opacity(100)},
      {"fi", spec("fi", 0.3), 0.3, opacity(255)},
      {"fo", spec("fo", 0.3), 0.3, opacity(0)},
      {"dt", spec("dt", 0.5), 0.5, pos(10, 20)},
      {"sq", spec("sq", spec("mb", 0.2, pt(10, 0)), spec("mb", 0.2, pt(0, 10))), 0.4, pos(20, 30)},
      {"sp", spec("sp", spec("mb", 0.2, pt(10, 0)), spec("ft", 0.4, 0)), 0.4, opacity(0)},
      {"sq inside sp", spec("sp", spec("mt", 0.4, pt(0, 0)),
                             spec("sq", spec("dt", 0.2), spec("st", 0.3, 0))),
       0.5, scale(0, 0)},
      {"sp inside sq", spec("sq", spec("sp", spec("mb", 0.1, pt(1, 0)), spec("dt", 0.3)),
                             spec("mb", 0.2, pt(0, 1))),
       0.5, pos(11, 21)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness per case keeps clock, node and running actions from leaking into the next one.
    Harness h;
    auto n = freshNode(h);
    auto a = actions::resposeActions(c.spec, h.client.guard());
    // A failed ASSERT leaves the whole test, so the cases after it do not run either.
    ASSERT_NE(a, nullptr);
    n->runAction(a);
    h.wait(c.seconds - 0.04);
    EXPECT_EQ(n->numberOfRunningActions(), 1) << "still running before its time";
    h.wait(0.04);
    EXPECT_EQ(n->numberOfRunningActions(), 0) << "over at its time";
    c.end(*n);
  }
}

TEST(ActionSpecs, FunctionsRunWhenReachedAndOnlyOnce) {
  Harness h;
  auto n = freshNode(h);
  int calls = 0;
  Value f = Value(Function([&calls](const List&) -> Value {
    ++calls;
    return {};
  }));
  n->runAction(
      actions::resposeActions(spec("sq", spec("dt", 0.5), spec("fn", f)), h.client.guard()));
  // Stops one 0.02 s step short of the 0.5 s delay; the next wait reaches it and the function
  // runs.
  h.wait(0.48);
  EXPECT_EQ(calls, 0);
  h.wait(0.02);
  EXPECT_EQ(calls, 1);
  h.wait(1);
  EXPECT_EQ(calls, 1);
  // A lone "fn" runs on the next frame.
  n->runAction(actions::resposeActions(spec("fn", f), h.client.guard()));
  h.wait(0.02);
  EXPECT_EQ(calls, 2);
}

TEST(ActionSpecs, RepeatsRunTheirChildTheGivenTimesOrForever) {
  Harness h;
  auto n = freshNode(h);
  // A container also takes an action that is already built, wrapped as a value, in place of a
  // nested spec.
  auto ready = actionValue(actions::resposeActions(spec("mb", 0.1, pt(10, 0)), h.client.guard()));
  n->runAction(actions::resposeActions(spec("rp", ready, 3), h.client.guard()));
  h.wait(0.3);
  // Three runs of +10 from x = 10 give 40, so each run starts where the last one ended.
  EXPECT_NEAR(n->getPosition().x, 40, 1e-3);
  EXPECT_EQ(n->numberOfRunningActions(), 0);

  // "rf" repeats its first child and never reaches the second.
  auto m = freshNode(h);
  n->stopAllActions();
  m->runAction(actions::resposeActions(
      spec("rf", spec("mb", 0.1, pt(1, 0)), spec("mb", 0.1, pt(0, 1000))), h.client.guard()));
  h.wait(1);
  // One second holds ten runs of 0.1 s, each +1, so x goes from 10 to 20. y stays at 20 because
  // the second child, which would add 1000, is never reached.
  EXPECT_NEAR(m->getPosition().x, 20, 1e-3);
  EXPECT_NEAR(m->getPosition().y, 20, 1e-3);
  EXPECT_EQ(m->numberOfRunningActions(), 1);
  // With no child there is nothing to repeat, so no action is built.
  EXPECT_EQ(actions::resposeActions(spec("rf"), h.client.guard()), nullptr);
  // The guide's pointer: delay 0.3, move 1, delay 0.2, again and again.
  auto p = freshNode(h);
  p->runAction(actions::resposeActions(
      spec("rf", spec("sq", spec("dt", 0.3), spec("mb", 1, pt(100, 0)), spec("dt", 0.2))),
      h.client.guard()));
  h.wait(3);
  // One round lasts 0.3 + 1 + 0.2 = 1.5 s, so 3 s is two full rounds of +100.
  EXPECT_NEAR(p->getPosition().x, 10 + 200, 1e-3);
}

TEST(ActionSpecs, BuildersJoinListsOneLevelInOrder) {
  Harness h;
  auto n = freshNode(h);
  std::vector<int> order;
  auto step = [&order, &h](int k) {
    return actionValue(actions::call(h.client.guard(), [&order, k] { order.push_back(k); }));
  };
  // The inner list is opened in place and the empty value is dropped, leaving steps 1, 2, 3, 4.
  // All four are instant, so one short wait runs them all.
  n->runAction(actions::getActionSequence({step(1), Value(values(step(2), step(3))), Value(), step(4)}));
  h.wait(0.02);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  // A spawn lasts as long as its longest part.
  auto sp = actions::getActionSpawn({actionValue(actions::delay(0.2)),
                                     Value(values(actionValue(actions::delay(0.6))))});
  n->runAction(sp);
  // The 0.6 s delay inside the list outlasts the 0.2 s one, so the spawn still runs at 0.58 s and
  // is over at 0.6 s.
  h.wait(0.58);
  EXPECT_EQ(n->numberOfRunningActions(), 1);
  h.wait(0.02);
  EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST(ActionSpecs, UnknownKindsAndEmptySpecsBuildNothing) {
  Harness h;
  h.mark();
  // The client is passed here and its log is checked; the calls below leave it out and look at the
  // result alone.
  EXPECT_EQ(actions::resposeActions(spec("zz", 1), h.client.guard(), &h.client), nullptr);
  EXPECT_TRUE(h.logged("action spec of unknown kind zz"));
  EXPECT_EQ(actions::resposeActions(Value(), h.client.guard()), nullptr);
  EXPECT_EQ(actions::resposeActions(spec(), h.client.guard()), nullptr);
  // A container skips children that build nothing and keeps the rest.
  auto a = actions::resposeActions(spec("sq", spec("zz"), spec("dt", 0.1), Value(3)),
                                   h.client.guard());
  ASSERT_NE(a, nullptr);
  // "zz" is an unknown kind and 3 is no spec at all, so the delay alone remains of three children.
  EXPECT_EQ(a->children.size(), 1u);
}

TEST(SkeletonHelpers, LooksAndPlayersLandWhereAsked) {
  Harness h;
  auto w = freshNode(h);
  w->setContentSize({100, 60});
  auto player = actions::setBtnSkeletonAniState(h.client, *w, 1, "jiuguan", "jingxing", 5, 6, true);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(w->getWidgetStateNode(1), player);
  EXPECT_EQ(player->getPosition(), (host::Point{5, 6}));
  auto on = actions::addSkeletonAnimation(h.client, *w, "light", "loop", 10, -5, false);
  EXPECT_EQ(on.player->getParent(), w.get());
  // The offset counts from the middle of the widget: half of 100 by 60 is (50, 30), and adding
  // (10, -5) gives (60, 25).
  EXPECT_EQ(on.player->getPosition(), (host::Point{60, 25}));
  EXPECT_EQ(on.parentSize, (host::Size{100, 60}));
  // The frame size has to be known before the bridge is created, because the bridge takes its
  // content size from it. The key joins the animation name and the id passed below.
  h.host.animations().frames["guide/11"] = {64, 48};
  auto bridge = actions::createAnimaBridge(h.client, "guide", 11, 300, 200);
  EXPECT_EQ(bridge->getContentSize(), (host::Size{64, 48})) << "sized to its current frame";
  EXPECT_EQ(bridge->getAnchorPoint(), (host::Point{0.5f, 0.5f}));
  EXPECT_EQ(bridge->getPosition(), (host::Point{300, 200}));
  EXPECT_EQ(bridge->getWidgetState(0)->id, 11);
}

}  // namespace
}  // namespace pilgrim
