// The decisive battle's qualifier beyond its scenario: Back without a hub asks for one and stops
// the walk, and so does Back of a qualifier a record opened, hub or not; a row opens its player
// on a tap, never on a drag; Close closes an open hub with it; the join's mode 1 hides Back;
// without an inspire record the panel shows the money and nothing else.
#include <gtest/gtest.h>

#include <vector>

#include "activity/huodong_handle.h"
#include "activity/tournament.h"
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

void openHub(Harness& h) {
  h.host.gameCore().hero.props[6] = 30;
  h.client.ops().call("huodong_Open");
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY_LIST, sim::PushWriter().b(1).b(1).h(11).h(12).b(1));
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY,
         sim::PushWriter().s("决战").b(1).w("天下第一").s("每日一次").h(20).b(0));
}

TEST(Qualifier, BackOfAPushOpenedQualifierAsksForTheHubAnewEvenWithTheHubOpen) {
  struct Case {
    const char* what;
    std::vector<int> kinds;  // the records, in order; a kind-1 record opens the screen
    bool hidden;             // the hub hidden, as the join leaves it
    std::size_t hubAsked;
  };
  const Case cases[] = {
      {"opened by a record, hub shown", {1}, false, 1},
      {"opened by a record, hub hidden", {1}, true, 1},
      // A redraw record says the screen was there already: Back goes back to the open hub.
      {"opened, then redrawn", {1, 0}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    openHub(h);
    ASSERT_TRUE(h.screen("huodong_mian"));
    if (c.hidden) h.screen("huodong_mian")->setVisible(false);
    for (int kind : c.kinds) h.push(modcode::UI_TYPE_VIEW_JUEZHAN_PLAYER, qualifier(kind));
    ASSERT_TRUE(h.screen("huodong_juezhan"));
    ASSERT_TRUE(h.tap("huodong_juezhan", "JuezhanBack_Widget_Event_TouchUpInside"));
    h.mark();
    h.complete(messagecode::C_UI_CLOSE_JUEZHAN);
    EXPECT_FALSE(h.screen("huodong_juezhan"));
    EXPECT_FALSE(h.client.get<activity::TournamentHandle>().battle_Data());
    EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_ACTIVITY).size(), c.hubAsked);
    EXPECT_EQ(h.hostCalls("ExtensionLib.setHeroPathStop").size(), c.hubAsked);
    ASSERT_TRUE(h.screen("huodong_mian"));
    if (!c.hubAsked) EXPECT_TRUE(h.screen("huodong_mian")->isVisible()) << "the hub shows again";
  }
}

TEST(Qualifier, ARecordThatTheQualifierIsOverClosesItWithTheHubOpenOrNot) {
  for (bool hub : {false, true}) {
    SCOPED_TRACE(hub ? "hub open" : "no hub");
    Harness h;
    if (hub) openHub(h);
    h.push(modcode::UI_TYPE_VIEW_JUEZHAN_PLAYER, qualifier(1));
    ASSERT_TRUE(h.screen("huodong_juezhan"));
    h.push(modcode::UI_TYPE_VIEW_JUEZHAN_PLAYER, qualifier(3));
    h.wait(1);
    EXPECT_FALSE(h.screen("huodong_juezhan"));
    EXPECT_EQ(h.screen("huodong_mian") != nullptr, hub) << "an open hub stays";
  }
}

TEST(Qualifier, ARowOpensItsPlayerOnATapAndNotOnADragThatEndsOnIt) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_JUEZHAN_PLAYER, qualifier(1));
  auto list = h.widget("huodong_juezhan", "ListScroll672");
  ASSERT_TRUE(list);
  host::WidgetEvent ev;
  ev.index = 0;
  list->setSelectedIndex(0);
  list->fire(host::EventKind::ListIndex, 0, ev);
  auto row = h.widget("huodong_juezhan", "ListScroll672[0]/KXWidget36");
  ASSERT_TRUE(row);
  // Down, a drag, up inside: the list was scrolled, nobody is opened.
  h.mark();
  for (int event : {0, 1, 3}) h.tap(*row, event);
  EXPECT_TRUE(h.since().empty());
  // Down and up without drag: that row's player.
  h.tap(*row, 5);
  auto viewed = h.sent(messagecode::C_UI_VIEW_PLAYER_MERGODHOOD);
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_EQ(viewed[0]->values, values(101, 0));
}

TEST(Qualifier, CloseTakesAnOpenHubWithItAndModeOneHidesBack) {
  Harness h;
  openHub(h);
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
