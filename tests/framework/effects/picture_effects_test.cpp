// The reward fly to the bag, picture swaps, particles and figures.
#include "framework/constants.h"
#include "framework/effects/effects.h"
#include "framework/screens.h"
#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;

// Source widgets stand on the UI layer, while the flying rewards are forms on the RollHint layer.
// The tests therefore look for results under roll() and not under the nodes they pass in.
class PictureEffectsTest : public ::testing::Test {
 protected:
  Effects& fx() { return h.client.get<Effects>(); }
  host::WidgetPtr roll() { return h.host.windows().getLayer(host::LayerId::RollHint); }
  // The position is the widget's lower left corner, so an 80 by 80 node at (100, 100) has its
  // centre at (140, 140). The height is called hh because h would hide the harness used in the
  // body.
  host::WidgetPtr node(float x, float y, float w, float hh) {
    auto n = h.host.layouts().createNode("Widget");
    n->setPosition({x, y});
    n->setContentSize({w, hh});
    h.host.windows().getLayer(host::LayerId::Ui)->addChild(n);
    return n;
  }
  static host::Picture picture(const char* atlas, int id) { return {.atlas = atlas, .id = id}; }
  // A frame picture, an icon picture, a count, and an optional particle that plays on the icon.
  static Effects::RewardItem reward(std::int64_t num, std::optional<int> particle = {}) {
    return {picture("ui", 210), picture("icon", 33), num, particle};
  }
  // The host interface offers no fade, so this casts down to the simulator's node. The cast is
  // unchecked: pass only widgets made by the simulated host.
  static float fade(const host::WidgetPtr& w) { return static_cast<sim::Node&>(*w).fade(); }

  Harness h;
};

TEST_F(PictureEffectsTest, RewardsFlyFromNodesOneAfterAnotherToTheBag) {
  auto a = node(100, 100, 80, 80), b = node(300, 100, 80, 80), c = node(500, 100, 80, 80);
  int done = 0;
  fx().nodefloatup({a, b, c}, {reward(1, 1002), reward(5), reward(120000)}, std::nullopt,
                   std::nullopt, [&] { ++done; });
  // This is a copy of the child list, so the forms can still be examined by index while the
  // layer's own list shrinks.
  auto forms = roll()->getChildren();
  ASSERT_EQ(forms.size(), 3u);
  auto frame = [&](int i) { return forms[i]->getNodeByTag(2); };
  EXPECT_EQ(forms[0]->getNodeByTag(4)->getString(), "") << "a count of 1 shows no text";
  EXPECT_EQ(forms[1]->getNodeByTag(4)->getString(), "5");
  // Large counts are shortened to units of ten thousand: 120000 / 10000 = 12.
  EXPECT_EQ(forms[2]->getNodeByTag(4)->getString(), "12万");
  EXPECT_EQ(frame(0)->getWidgetState(0)->id, 210);
  EXPECT_EQ(forms[0]->getNodeByTag(3)->getWidgetState(0)->atlas, "icon");
  EXPECT_EQ(frame(0)->getPosition(), (host::Point{140, 140})) << "the centre of its node";
  EXPECT_FLOAT_EQ(frame(0)->getScaleX(), 0.7f);
  auto particles = forms[0]->getNodeByTag(3)->getChildren();
  ASSERT_EQ(particles.size(), 1u);
  EXPECT_EQ(particles[0]->getTag(), CHILD_TAGID[1]);

  // Reward i starts at i * 0.4 s. At 0.2 only the first has begun; at 0.6 the second is 0.2 s into
  // its fade and the third, due at 0.8, is still invisible.
  h.wait(0.2);
  EXPECT_GT(fade(frame(0)), 0.2f) << "the first fades in at once";
  EXPECT_FLOAT_EQ(fade(frame(1)), 0.0f) << "the second waits 0.4 s";
  h.wait(0.4);
  EXPECT_GT(fade(frame(1)), 0.2f);
  EXPECT_FLOAT_EQ(fade(frame(2)), 0.0f);
  EXPECT_EQ(done, 0);
  h.wait(3);
  EXPECT_EQ(done, 1) << "done once, from the last";
  EXPECT_TRUE(roll()->getChildren().empty()) << "every reward form has gone";
}

TEST_F(PictureEffectsTest, TheHopIsDrawnFromTheRandomSourceAndEndsAtTheBag) {
  auto a = node(100, 100, 80, 80);
  // The values are forced before the call so that the hop is known in advance. The landing point
  // checked below, 140 - 1 = 139 and 140 - 2 = 138, matches the first two.
  h.host.rng().force({1, 2, 3, 4, 5, 6});
  fx().nodefloatup2({a}, {reward(2)});
  auto frame = roll()->getChildren()[0]->getNodeByTag(2);
  // The frame is 90 points wide, so 80 / 90 shrinks it to the 80 of its source. nodefloatup uses a
  // fixed 0.7 instead and fades its rewards in.
  EXPECT_FLOAT_EQ(frame->getScaleX(), 80.f / 90.f) << "exactly the widget's size";
  EXPECT_FLOAT_EQ(fade(frame), 1.0f) << "starts opaque";
  h.wait(1.1);  // the hop of item 1 lasts 1.1 s: it ends 1 left and 2 down of the start
  EXPECT_NEAR(frame->getPosition().x, 139, 0.01);
  EXPECT_NEAR(frame->getPosition().y, 138, 0.01);
  h.wait(0.4);
  // 1.5 s after the start the reward stands exactly on the bag's point, whatever the hop drew.
  EXPECT_EQ(frame->getPosition(), (host::Point{1250, 50}));
}

TEST_F(PictureEffectsTest, NothingFliesWithoutItemOrSource) {
  auto a = node(100, 100, 80, 80);
  int done = 0;
  // Marked after the node is made, so that happened() covers only the two calls below.
  h.mark();
  fx().nodefloatup({a}, {std::nullopt}, {}, {}, [&] { ++done; });
  fx().nodefloatup({}, {reward(1)}, {}, {}, [&] { ++done; });
  EXPECT_TRUE(roll()->getChildren().empty());
  h.wait(3);
  // With nothing to fly, done is not run, neither at once nor later. A caller that goes on from
  // done must check for rewards itself.
  EXPECT_EQ(done, 0);
  EXPECT_EQ(h.happened(), std::vector<std::string>{});
}

TEST_F(PictureEffectsTest, ParticlesReplaceTheTaggedChild) {
  auto n = node(0, 0, 100, 40);
  int finished = 0;
  auto p = fx().Particle_effect(7, n, {.scaleX = 2.f, .done = [&] { ++finished; }});
  ASSERT_TRUE(p);
  // Without a position the particle goes to the middle of the widget's width, 100 / 2 = 50. The
  // two scales are separate: setting scaleX leaves scaleY at 1.
  EXPECT_EQ(p->getPosition(), (host::Point{50, 2}));
  EXPECT_FLOAT_EQ(p->getScaleX(), 2.f);
  EXPECT_FLOAT_EQ(p->getScaleY(), 1.f);
  // Both calls use the default tag, and the tag decides what is replaced: the first particle is
  // removed and its done is lost with it.
  auto q = fx().Particle_effect(8, n);
  EXPECT_EQ(n->getChildren().size(), 1u);
  EXPECT_EQ(n->getChildren()[0], q);
  EXPECT_EQ(fx().Particle_effect(std::nullopt, n), nullptr);
  EXPECT_TRUE(n->getChildren().empty()) << "a nil id only removes the particle";
  // A negative id is the tables' "none": it too only removes the particle, and asks for none.
  fx().Particle_effect(8, n);
  h.mark();
  EXPECT_EQ(fx().Particle_effect(-1, n), nullptr);
  EXPECT_TRUE(n->getChildren().empty());
  EXPECT_TRUE(h.hostCalls("ParticleUtils.playParticleWithId").empty());
  // Long enough for a particle to play out, as the one with id 9 does in the same time below. That
  // makes the zero here mean that the removed particle's callback was dropped, not merely late.
  h.wait(1.1);
  EXPECT_EQ(finished, 0) << "a particle removed early never reports";
  fx().Particle_effect(9, n, {.x = 10.f, .y = 20.f, .tag = 9005, .done = [&] { ++finished; }});
  EXPECT_EQ(n->getChildren()[0]->getTag(), 9005);
  h.wait(1.1);
  EXPECT_EQ(finished, 1);
}

TEST_F(PictureEffectsTest, APictureSwapCrossFadesOnAGhostThatSlidesIn) {
  auto parent = node(0, 0, 400, 400);
  auto w = h.host.layouts().createNode("Widget");
  w->setContentSize({100, 150});
  w->setPosition({50, 60});
  parent->addChild(w);
  int done = 0;
  // The second swap starts before the first has finished. It takes over: only the picture with id
  // 4 arrives, and done runs once for the two calls.
  fx().widgetreplace2(w, picture("role", 3), 40, std::nullopt, [&] { ++done; }, {}, {});
  fx().widgetreplace2(w, picture("role", 4), 40, std::nullopt, [&] { ++done; }, {}, {});
  ASSERT_EQ(parent->getChildren().size(), 2u) << "the second swap removed the first's ghost";
  // The widget was added to the parent first, so the ghost is the second child.
  auto ghost = parent->getChildren()[1];
  EXPECT_EQ(ghost->getTag(), CHILD_TAGID[6]);
  EXPECT_EQ(ghost->getContentSize(), (host::Size{100, 100}));
  // The ghost starts 40 above the widget, the distance passed in: 60 + 40 = 100. It is hidden at
  // first and slides down from there.
  EXPECT_EQ(ghost->getPosition(), (host::Point{50, 100}));
  EXPECT_FALSE(ghost->isVisible());
  h.wait(0.32);
  EXPECT_TRUE(ghost->isVisible());
  EXPECT_EQ(w->getWidgetState(0)->id, 4);
  EXPECT_FLOAT_EQ(fade(w), 1.0f) << "a plain picture brings the widget back at once";
  h.wait(0.4);
  EXPECT_EQ(parent->getChildren().size(), 1u) << "the ghost has gone";
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(done, 1);
}

TEST_F(PictureEffectsTest, FiguresAndActorsAsWidgetLooks) {
  auto w = node(0, 0, 100, 200);
  h.mark();
  auto fig = fx().SetRoleSkeletonPicture(w, "xiaoyao", 3, 2.f);
  ASSERT_TRUE(fig);
  EXPECT_EQ(w->getWidgetStateNode(0), fig);
  EXPECT_FLOAT_EQ(fig->getScaleX(), 2.f);
  auto asked = h.hostCalls("ExtensionLib.getHeadNode");
  ASSERT_EQ(asked.size(), 1u);
  // The offsets and the last number were left out, so defaults are sent: x 0, y -50 for this
  // widget of height 200, and -1. The next call passes 5, 6 and 77 and they go through unchanged.
  EXPECT_EQ(asked[0]->values,
            (List{Value("xiaoyao"), Value(3), Value(0.0), Value(-50.0), Value(-1)}));
  h.mark();
  fx().SetRoleSkeletonPicture(w, "xiaoyao", 1, std::nullopt, 5, 6, 77);
  EXPECT_EQ(h.hostCalls("ExtensionLib.getHeadNode")[0]->values,
            (List{Value("xiaoyao"), Value(1), Value(5.0), Value(6.0), Value(77)}));
  h.host.ext().noFigure.insert("nobody");
  EXPECT_EQ(fx().SetRoleSkeletonPicture(w, "nobody", 1, std::nullopt), nullptr);

  // The three values differ so that each can be followed into changeEquipSystem: property 18
  // arrives as values[1], 37 as values[3] and 1 as values[4].
  h.host.gameCore().hero.props = {{1, 2}, {18, 3}, {37, 5}};
  h.mark();
  fx().changeEquip_effect(w, std::nullopt, 7, std::nullopt, std::nullopt, std::nullopt);
  auto look = w->getWidgetStateNode(0);
  EXPECT_EQ(look->getName(), "xuanzang") << "the hero's own actor";
  auto dress = h.hostCalls("CGame.changeEquipSystem");
  ASSERT_EQ(dress.size(), 1u);
  EXPECT_EQ(dress[0]->values[1], Value(3));
  EXPECT_EQ(dress[0]->values[3], Value(5));
  EXPECT_EQ(dress[0]->values[4], Value(2));
  EXPECT_EQ(h.hostCalls("CGame.initGameParticleSuitWithTable").size(), 1u);
  // A hero without a wing look (the host has no property 37): the wing is -1, not wing 0.
  h.host.gameCore().hero.props.erase(37);
  // The two missing properties have different defaults: 0 already means no glow, but for the wing
  // 0 is a real look, so its absence must be -1.
  h.host.gameCore().hero.props.erase(18);
  h.mark();
  fx().changeEquip_effect(w, std::nullopt, 7, std::nullopt, std::nullopt, std::nullopt);
  auto bare = h.hostCalls("CGame.changeEquipSystem");
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_EQ(bare[0]->values[1], Value(0)) << "no weapon glow";
  EXPECT_EQ(bare[0]->values[3], Value(-1)) << "no wing";

  auto pic = fx().SetAnimationPicture(w, "npc_12", 4);
  EXPECT_EQ(pic.actor, "npc_12");
  // The node is returned and set as the widget's look before the actor has loaded, so a caller has
  // to check loaded before relying on the actor.
  EXPECT_FALSE(pic.loaded);
  EXPECT_EQ(w->getWidgetStateNode(0), pic.node);
}

TEST_F(PictureEffectsTest, AOneOffSkeletonPlaysOverTheScreenAndRestartsNextTime) {
  auto p = h.client.get<Screens>().openForm("ceshi_main").proxy;
  // The length has to be known before the skeleton plays, since done is timed by it: not yet at
  // 0.58 s, run by 0.62 s.
  h.host.animations().lengths["chenggong/play"] = 0.6;
  int done = 0;
  h.mark();
  // The slot remembers its player between calls. The caller must keep it and pass the same one
  // again to get a restart; a new slot makes a second player, as the end of the test shows.
  SkeletonSlot level;
  // The form has children of its own, so the players are picked out by class name.
  auto players = [&] {
    std::vector<host::WidgetPtr> out;
    for (const auto& c : p->form->getChildren()) {
      if (c->getClassName() == "SkeletonPlayer") out.push_back(c);
    }
    return out;
  };
  fx().UpSkeletonAnimation(
      p, level, [&] { ++done; }, "chenggong", "play", 640, 400, false);
  ASSERT_EQ(players().size(), 1u);
  auto player = players()[0];
  EXPECT_EQ(player->getName(), "chenggong");
  EXPECT_EQ(player->getPosition(), (host::Point{640, 400}));
  EXPECT_EQ(h.sounds(), std::vector<std::string>{"chenggong"});
  h.wait(0.58);
  EXPECT_EQ(done, 0);
  h.wait(0.04);
  EXPECT_EQ(done, 1);
  h.mark();
  fx().UpSkeletonAnimation(p, level, {}, "chenggong", "play", 640, 400, false);
  EXPECT_EQ(h.hostCalls("SkeletonPlayer.setRestart").size(), 1u);
  EXPECT_EQ(players(), std::vector<host::WidgetPtr>{player}) << "the same player, restarted";
  // Another slot of the screen plays a player of its own.
  SkeletonSlot other;
  fx().UpSkeletonAnimation(p, other, {}, "chenggong", "play", 0, 0, false);
  EXPECT_EQ(players().size(), 2u);
  EXPECT_EQ(h.hostCalls("SkeletonPlayer.setRestart").size(), 1u);
}

}  // namespace
}  // namespace pilgrim
