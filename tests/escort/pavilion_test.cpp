// The Treasure Pavilion beyond its scenario: the level gate of each tier, the marks kept over a
// redraw, the tiers by their buttons' tags, the two ways in (the hub's join and the server's
// push) with the Back and Close of each, and the record going with the shared activity state.
#include <gtest/gtest.h>

#include <array>

#include "activity/huodong_handle.h"
#include "activity/join.h"
#include "escort/pavilion.h"
#include "escort/pavilion_screen.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

using escort::PavilionHandle;
using escort::PavilionScreen;

constexpr std::array<const char*, 4> kButtons{"KXWidget175", "KXWidget163", "KXWidget157",
                                              "KXWidget169"};
constexpr std::array<const char*, 4> kRanges{"KXLabel180", "KXLabel168", "KXLabel162",
                                             "KXLabel174"};

struct Tier {
  int minl, maxl, flag;
};
sim::PushWriter pavilionPush(const std::array<Tier, 4>& tiers, int pro = 2, int oppt = 9) {
  sim::PushWriter w;
  for (const auto& t : tiers) w.h(t.minl).h(t.maxl).b(t.flag);
  return w.b(pro).b(oppt);
}
const std::array<Tier, 4> kTiers{{{1, 29, 0}, {30, 49, 0}, {40, 59, 0}, {60, 79, 1}}};

struct PavilionTest : ::testing::Test {
  Harness h;
  PavilionHandle& pavilion() { return h.client.get<PavilionHandle>(); }
  void level(std::int64_t l) { h.host.gameCore().hero.props[6] = l; }
  // The hub open on the pavilion's row.
  void openHub() {
    h.push(modcode::UI_TYPE_VIEW_ACTIVITY_LIST, sim::PushWriter().b(1).b(11).h(1).h(1).b(1));
    h.push(modcode::UI_TYPE_VIEW_ACTIVITY,
           sim::PushWriter().s("藏宝阁").b(11).w("说明").s("每日").h(10).b(0));
    h.wait(1);
    ASSERT_TRUE(h.screen("huodong_mian"));
  }
  bool hubShowing() {
    auto hub = h.screen("huodong_mian");
    return hub && hub->isLive() && hub->isVisible();
  }
  std::size_t marks() { return h.hostCalls("SkeletonPlayer.createInUI").size(); }
};

TEST_F(PavilionTest, ATierTakesTouchesExactlyWhileItsRangeHoldsTheLevel) {
  struct Case {
    std::int64_t level;
    std::array<bool, 4> open;
  };
  const Case cases[] = {
      {40, {false, true, true, false}},  // both ends of a range are in it
      {29, {true, false, false, false}},
      {30, {false, true, false, false}},
      {59, {false, false, true, false}},
      {80, {false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Harness fresh;
    fresh.host.gameCore().hero.props[6] = c.level;
    fresh.push(modcode::UI_TYPE_VIEW_CANGBAOGE, pavilionPush(kTiers));
    ASSERT_TRUE(fresh.screen("huodong_cangbaoge"));
    for (std::size_t k = 0; k < 4; ++k) {
      auto button = fresh.widget("huodong_cangbaoge", kButtons[k]);
      auto range = fresh.widget("huodong_cangbaoge", kRanges[k]);
      EXPECT_EQ(button->isTouchEnabled(), c.open[k]) << k;
      EXPECT_EQ(button->isGray(), !c.open[k]) << k;
      EXPECT_EQ(range->getColor().r == 0 && range->getColor().g == 255, c.open[k]) << k;
      EXPECT_EQ(range->getColor().r == 255 && range->getColor().g == 0, !c.open[k]) << k;
      fresh.mark();
      ASSERT_TRUE(fresh.tap("huodong_cangbaoge", kButtons[k]));
      EXPECT_EQ(fresh.sent(messagecode::C_UI_ATTEND_CANGBAO).size(), c.open[k] ? 1u : 0u) << k;
    }
  }
}

TEST_F(PavilionTest, ARedrawKeepsOneMarkPerFlaggedTierAndUngreysATierNowInRange) {
  level(20);
  // The out-of-range tier 4 is marked and stays untouchable: the mark does not open it.
  h.push(modcode::UI_TYPE_VIEW_CANGBAOGE, pavilionPush(kTiers));
  EXPECT_EQ(marks(), 1u);
  EXPECT_FALSE(h.widget("huodong_cangbaoge", kButtons[3])->isTouchEnabled());
  auto button = h.widget("huodong_cangbaoge", kButtons[1]);
  EXPECT_TRUE(button->isGray());
  // The hero rose to 40; tiers 2 and 4 are flagged now: a mark more, none twice.
  level(40);
  h.mark();
  h.push(modcode::UI_TYPE_VIEW_CANGBAOGE,
         pavilionPush({{{1, 29, 0}, {30, 49, 1}, {40, 59, 0}, {60, 79, 1}}}));
  EXPECT_EQ(marks(), 1u) << "only tier 2's mark is new";
  EXPECT_FALSE(button->isGray());
  EXPECT_TRUE(button->isTouchEnabled());
  auto count = [&](std::size_t k) {
    std::size_t n = 0;
    for (const auto& child : h.widget("huodong_cangbaoge", kButtons[k])->getChildren()) {
      if (std::static_pointer_cast<sim::Node>(child)->getClassName() == "SkeletonPlayer") ++n;
    }
    return n;
  };
  EXPECT_EQ(count(1), 1u);
  EXPECT_EQ(count(3), 1u);
  // A tier no longer flagged loses its mark.
  h.push(modcode::UI_TYPE_VIEW_CANGBAOGE, pavilionPush(kTiers));
  EXPECT_EQ(count(1), 0u);
  EXPECT_EQ(count(3), 1u);
}

TEST_F(PavilionTest, EachTierButtonSendsItsTier) {
  level(100);
  h.push(modcode::UI_TYPE_VIEW_CANGBAOGE,
         pavilionPush({{{1, 200, 0}, {1, 200, 0}, {1, 200, 0}, {1, 200, 0}}}));
  for (std::size_t k = 0; k < 4; ++k) {
    h.mark();
    ASSERT_TRUE(h.tap("huodong_cangbaoge", kButtons[k]));
    const auto sent = h.sent(messagecode::C_UI_ATTEND_CANGBAO);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->values, (List{Value(static_cast<std::int64_t>(k))}));
  }
  // A failed entry leaves the screen; a completed one closes it.
  h.complete(messagecode::C_UI_ATTEND_CANGBAO, 1);
  EXPECT_TRUE(h.screen("huodong_cangbaoge"));
  ASSERT_TRUE(h.tap("huodong_cangbaoge", kButtons[0]));
  h.complete(messagecode::C_UI_ATTEND_CANGBAO);
  EXPECT_FALSE(h.screen("huodong_cangbaoge"));
}

TEST_F(PavilionTest, FromTheHubTheJoinOpensItAndBackShowsTheHubSendingNothing) {
  level(40);
  openHub();
  ASSERT_TRUE(h.tap("huodong_mian", "KXWidget930"));
  EXPECT_EQ(h.sent(messagecode::C_UI_ATTEND_ACTIVITY)[0]->values, (List{Value(11)}));
  // The push before the completion only stores while the hub is open.
  h.push(modcode::UI_TYPE_VIEW_CANGBAOGE, pavilionPush(kTiers));
  EXPECT_FALSE(h.screen("huodong_cangbaoge"));
  EXPECT_TRUE(pavilion().Cangbao_data().has_value());
  h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
  ASSERT_TRUE(h.screen("huodong_cangbaoge"));
  EXPECT_FALSE(hubShowing());
  // A push while both are open keeps what the screen shows.
  h.push(modcode::UI_TYPE_VIEW_CANGBAOGE, pavilionPush(kTiers, 5, 6));
  EXPECT_EQ(h.widget("huodong_cangbaoge", "KXLabel642")->getString(), "2");
  h.mark();
  ASSERT_TRUE(h.tap("huodong_cangbaoge", "KXWidget52"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_CLOSE_JUEZHAN).empty());
  EXPECT_FALSE(h.screen("huodong_cangbaoge"));
  EXPECT_TRUE(hubShowing());
  // Entered from the hub, a tier closes the hub too.
  ASSERT_TRUE(h.tap("huodong_mian", "KXWidget930"));
  h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
  ASSERT_TRUE(h.tap("huodong_cangbaoge", kButtons[1]));
  h.complete(messagecode::C_UI_ATTEND_CANGBAO);
  EXPECT_FALSE(h.screen("huodong_cangbaoge"));
  EXPECT_FALSE(h.screen("huodong_mian"));
}

TEST_F(PavilionTest, BackOfAScreenTheServerOpenedTellsTheServerThenGoesToTheHub) {
  level(40);
  // The server's push opens it while the hub is closed; the join's completion that follows
  // makes it an ordinary one.
  h.push(modcode::UI_TYPE_VIEW_CANGBAOGE, pavilionPush(kTiers));
  ASSERT_TRUE(h.screen("huodong_cangbaoge"));
  h.client.get<activity::JoinDispatch>().Joinactivitys(11, std::nullopt, {});
  h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
  h.mark();
  ASSERT_TRUE(h.tap("huodong_cangbaoge", "KXWidget52"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_CLOSE_JUEZHAN).empty());
  EXPECT_FALSE(h.screen("huodong_cangbaoge"));

  // A screen the server opened, with the hub opened over it later: the leave's completion
  // shows the hub and empties the record.
  h.push(modcode::UI_TYPE_VIEW_CANGBAOGE, pavilionPush(kTiers));
  ASSERT_TRUE(h.screen("huodong_cangbaoge"));
  openHub();
  h.push(modcode::UI_TYPE_VIEW_CANGBAOGE, pavilionPush(kTiers));
  ASSERT_TRUE(pavilion().Cangbao_data().has_value());
  h.mark();
  ASSERT_TRUE(h.tap("huodong_cangbaoge", "KXWidget52"));
  ASSERT_EQ(h.sent(messagecode::C_UI_CLOSE_JUEZHAN).size(), 1u);
  h.complete(messagecode::C_UI_CLOSE_JUEZHAN, 1);
  EXPECT_TRUE(h.screen("huodong_cangbaoge")) << "a failed leave keeps the screen";
  ASSERT_TRUE(h.tap("huodong_cangbaoge", "KXWidget52"));
  h.mark();
  h.complete(messagecode::C_UI_CLOSE_JUEZHAN);
  EXPECT_FALSE(h.screen("huodong_cangbaoge"));
  EXPECT_FALSE(pavilion().Cangbao_data().has_value());
  EXPECT_TRUE(hubShowing());
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_ACTIVITY).empty());
  EXPECT_TRUE(h.hostCalls("ExtensionLib.setHeroPathStop").empty());

  // Close sends nothing, whatever the type, and closes the hub with it.
  PavilionScreen::CangBao_Main(h.client, std::nullopt, PavilionHandle::kServerOpened);
  h.mark();
  ASSERT_TRUE(h.tap("huodong_cangbaoge", "KXWidget54"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_CLOSE_JUEZHAN).empty());
  EXPECT_FALSE(h.screen("huodong_cangbaoge"));
  EXPECT_FALSE(h.screen("huodong_mian"));
}

TEST_F(PavilionTest, TheTiersGoWithTheSharedActivityStateAndAShortPushChangesNothing) {
  h.push(modcode::UI_TYPE_VIEW_CANGBAOGE, pavilionPush(kTiers));
  ASSERT_TRUE(pavilion().Cangbao_data().has_value());
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY_LIST, sim::PushWriter().b(0));
  EXPECT_FALSE(pavilion().Cangbao_data().has_value());
  h.mark();
  h.push(modcode::UI_TYPE_VIEW_CANGBAOGE, sim::PushWriter().h(1).h(29).b(0).h(30));
  EXPECT_FALSE(pavilion().Cangbao_data().has_value());
  EXPECT_TRUE(h.logged("the push ended early"));
}

}  // namespace
}  // namespace pilgrim::testing
