// The decisive battle's qualifier beyond its scenario: Back without a hub asks for one and stops
// the walk; Close closes an open hub with it; the join's mode 1 hides Back; without an inspire
// record the panel shows the money and nothing else.
#include <gtest/gtest.h>

#include "activity/huodong_handle.h"
#include "arena/qualifier_screen.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

sim::PushWriter qualifier(int kind) {
  return sim::PushWriter().b(kind).h(1).s("p1").s("甲").i(900).i(101).b(3).i(60).h(1).i(9).h(0)
      .i(0);
}

TEST(Qualifier, BackWithoutAHubAsksForItAndStopsTheWalk) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_JUEZHAN_PLAYER, qualifier(1));
  ASSERT_TRUE(h.screen("huodong_juezhan"));
  // No inspire record has come: only the money shows.
  EXPECT_EQ(h.widget("huodong_juezhan", "KXLabel248")->getString(), "");
  EXPECT_TRUE(h.widget("huodong_juezhan", "KXWidget477")->isVisible());
  ASSERT_TRUE(h.tap("huodong_juezhan", "JuezhanBack_Widget_Event_TouchUpInside"));
  h.mark();
  h.complete(messagecode::C_UI_CLOSE_JUEZHAN);
  EXPECT_FALSE(h.screen("huodong_juezhan"));
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_ACTIVITY).size(), 1u);
  EXPECT_EQ(h.hostCalls("ExtensionLib.setHeroPathStop").size(), 1u);
}

TEST(Qualifier, CloseTakesAnOpenHubWithItAndModeOneHidesBack) {
  Harness h;
  h.host.gameCore().hero.props[6] = 30;
  h.client.ops().call("huodong_Open");
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY_LIST, sim::PushWriter().b(1).b(1).h(11).h(12).b(1));
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY,
         sim::PushWriter().s("决战").b(1).w("天下第一").s("每日一次").h(20).b(0));
  ASSERT_TRUE(h.screen("huodong_mian"));
  h.push(modcode::UI_TYPE_VIEW_JUEZHAN_PLAYER, qualifier(0));
  EXPECT_FALSE(h.screen("huodong_juezhan")) << "a redraw record opens nothing";
  arena::QualifierScreen::decisBattleMain(h.client, 1, 1);
  ASSERT_TRUE(h.screen("huodong_juezhan"));
  EXPECT_FALSE(h.widget("huodong_juezhan", "KXWidget477")->isVisible());
  ASSERT_TRUE(h.tap("huodong_juezhan", "battleClose_Widget_Event_TouchUpInside"));
  EXPECT_TRUE(h.screen("huodong_juezhan")) << "nothing closes before the request completes";
  h.complete(messagecode::C_UI_CLOSE_JUEZHAN);
  EXPECT_FALSE(h.screen("huodong_juezhan"));
  EXPECT_FALSE(h.screen("huodong_mian"));
}

}  // namespace
}  // namespace pilgrim::testing
