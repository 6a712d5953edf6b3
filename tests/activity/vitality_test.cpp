// The daily vitality beyond what vitality.scn shows: the points bar, a push that ends early, a
// push while the screen is open, a failed claim, and server titles that show as themselves.
#include <gtest/gtest.h>

#include "activity/vitality.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

using activity::ActivityHandle;
using activity::VitalityChest;

// One task (titled `title`), the points and the three chests: the first claimed, the second
// claimable with one goods reward, the third at a goal of 60.
sim::PushWriter vitalityPush(std::int64_t mine, std::int64_t total,
                             const std::string& title = "完成任务",
                             const std::string& line = "灵石x2") {
  sim::PushWriter w;
  w.i(1).i(6).s(title).b(1).b(3).h(0).h(10).b(1);
  w.h(mine).h(total);
  w.h(1).b(2).h(20);
  w.h(2).b(1).h(40).b(1).b(1).h(310).s("铜钱").b(1).i(0).h(1).i(5000).w("买东西用");
  w.h(3).b(0).h(60).b(1).s(line);
  return w;
}

void openScreen(Harness& h, std::int64_t mine, std::int64_t total) {
  h.client.ops().call("Activity_Open", {});
  h.push(modcode::UI_TYPE_VIEW_VITALITY, vitalityPush(mine, total));
  h.complete(messagecode::C_UI_VIEW_VITALITY);
}

std::string text(Harness& h, const std::string& target) {
  auto n = h.widget("huoyuedu_main", target);
  return n ? n->getString() : "<none>";
}

TEST(Vitality, BarPercentOfThePoints) {
  struct Case {
    std::int64_t mine, total;
    float percent;
  };
  const Case cases[] = {
      {30, 150, 20.0f},  // the day's share
      {0, 150, 0.0f},
      {30, 0, 0.0f},     // a day without points: an empty bar, not a division by zero
      {0, 0, 0.0f},
      {200, 150, 100.0f},  // never past full
      {-5, 150, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(activity::pointsPercent(c.mine, c.total), c.percent)
        << c.mine << "/" << c.total;
  }
  // and the screen sets its bar from it
  Harness h;
  openScreen(h, 30, 0);
  ASSERT_TRUE(h.screen("huoyuedu_main"));
  EXPECT_FLOAT_EQ(h.widget("huoyuedu_main", "KXScrollBar282")->getPercentage(), 0.0f);
  EXPECT_EQ(text(h, "KXLabel103"), "30/0");
}

TEST(Vitality, APushCutShortChangesNothing) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_VITALITY, vitalityPush(30, 150));
  auto whole = vitalityPush(90, 150).bytes();
  whole.resize(whole.size() - 3);
  sim::PushWriter cut;
  for (auto byte : whole) cut.b(byte);
  h.mark();
  h.push(modcode::UI_TYPE_VIEW_VITALITY, cut);
  EXPECT_TRUE(h.logged("vitality: the push ended early"));
  const auto& r = h.client.get<ActivityHandle>().activity_data();
  EXPECT_EQ(r.my_point, 30);
  EXPECT_EQ(r.gift[1].items.size(), 1u);
}

TEST(Vitality, APushWhileOpenShowsOnlyWhenTheScreenOpensAgain) {
  Harness h;
  openScreen(h, 30, 150);
  h.push(modcode::UI_TYPE_VIEW_VITALITY, vitalityPush(60, 150));
  EXPECT_EQ(text(h, "KXLabel103"), "30/150");
  ASSERT_TRUE(h.tap("huoyuedu_main", "KXWidget2"));
  EXPECT_FALSE(h.screen("huoyuedu_main"));
  // closed: a push draws nothing, the next opening shows it
  h.push(modcode::UI_TYPE_VIEW_VITALITY, vitalityPush(90, 150));
  EXPECT_FALSE(h.screen("huoyuedu_main"));
  h.client.ops().call("Activity_Open", {});
  h.complete(messagecode::C_UI_VIEW_VITALITY);
  EXPECT_EQ(text(h, "KXLabel103"), "90/150");
}

TEST(Vitality, AFailedClaimLeavesTheChestGlowingAndAFailedViewOpensNothing) {
  Harness h;
  h.client.ops().call("Activity_Open", {});
  h.complete(messagecode::C_UI_VIEW_VITALITY, 1);
  EXPECT_FALSE(h.screen("huoyuedu_main"));

  openScreen(h, 30, 150);
  auto chest = h.widget("huoyuedu_main", "KXWidget131");
  ASSERT_TRUE(chest);
  h.mark();
  h.tap(*chest, 0);
  ASSERT_EQ(h.sent(messagecode::C_UI_VITALITY_REWARD_POST).size(), 1u);
  h.complete(messagecode::C_UI_VITALITY_REWARD_POST, 1);
  EXPECT_FALSE(h.screen("jiuiguan_tanchu"));
  EXPECT_EQ(h.client.get<ActivityHandle>().activity_data().gift[1].flag, 1)
      << "still claimable";
  EXPECT_FALSE(h.widget("huoyuedu_main", "KXWidget135")->isVisible());
  // the claim's answer after the screen closed opens nothing
  h.tap(*chest, 0);
  ASSERT_TRUE(h.tap("huoyuedu_main", "KXWidget2"));
  h.complete(messagecode::C_UI_VITALITY_REWARD_POST);
  EXPECT_FALSE(h.screen("jiuiguan_tanchu"));
}

TEST(Vitality, ServerTextsShowAsThemselves) {
  Harness h;
  h.client.ops().call("Activity_Open", {});
  h.push(modcode::UI_TYPE_VIEW_VITALITY, vitalityPush(30, 150, "<S t='x'/>&'", "灵石<x2>'"));
  h.complete(messagecode::C_UI_VIEW_VITALITY);
  auto shows = [&](const std::string& t) {
    const auto shown = h.shows("huoyuedu_main");
    return std::any_of(shown.begin(), shown.end(),
                       [&](const std::string& s) { return s.find(t) != std::string::npos; });
  };
  EXPECT_TRUE(shows("<S t='x'/>&'"));
  // the reward lines of the third chest's tips
  auto chest = h.widget("huoyuedu_main", "KXWidget109");
  ASSERT_TRUE(chest);
  h.tap(*chest, 0);
  EXPECT_TRUE(shows("活跃度达到60"));
  EXPECT_TRUE(shows("奖励：灵石<x2>' "));
}

}  // namespace
}  // namespace pilgrim::testing
