// The lock-demon tower and the money tree beyond their scenarios: the tower's level gates, the
// attempts text by the activity that bought them, the tree's cost colour, and the tree's
// records going with the shared activity state.
#include <gtest/gtest.h>

#include "activity/huodong_handle.h"
#include "activity/join.h"
#include "activity/tower.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

using activity::TowerHandle;

// Builds a push of four floors carrying the numbers 10, 20, 30 and 40. These don't set the gates
// tested below: at level 29 no floor opens, whatever the push says.
sim::PushWriter towerPush() {
  sim::PushWriter w;
  w.b(4);
  for (int k = 1; k <= 4; ++k) w.s("第" + std::to_string(k) + "层").h(k * 10);
  return w.b(2).s("");
}
// The fields are read by position, so their order and widths must match the reader's; oneCost goes
// fourth and batchCost sixth.
sim::PushWriter treePush(std::int64_t oneCost, std::int64_t batchCost) {
  return sim::PushWriter().h(3).h(10).b(0).h(oneCost).i(5000).h(batchCost).i(60000).h(0);
}
// The record is pushed before the request completes, so the screen that opens on the answer has
// costs to draw.
void openTree(Harness& h, std::int64_t oneCost, std::int64_t batchCost) {
  h.client.ops().call("MoneyTreeOpen", {});
  h.push(modcode::UI_TYPE_VIEW_SHAKE_MONEY_TREE, treePush(oneCost, batchCost));
  h.complete(messagecode::C_UI_OPERATE_SHAKE_MONEY_TREE);
}

TEST(LockDemonTower, FloorsOpenByTheHerosLevel) {
  struct Case {
    std::int64_t level;
    int open;
  };
  // Both sides of each gate: 29/30, 45/46, 60/61 and 75/76, with 1 and 120 well outside them.
  const Case cases[] = {{1, 0}, {29, 0}, {30, 1}, {45, 1}, {46, 2}, {60, 2},
                        {61, 3}, {75, 3}, {76, 4}, {120, 4}};
  // Listed in floor order, not by widget number: the index is the floor the tap must send.
  const char* buttons[] = {"KXWidget1896", "KXWidget1894", "KXWidget1892", "KXWidget1895"};
  for (const auto& c : cases) {
    EXPECT_EQ(activity::openFloors(c.level), c.open) << c.level;
    Harness h;
    h.host.gameCore().hero.props[6] = c.level;
    h.push(modcode::UI_TYPE_VIEW_LOCK_DEMON_TOWER, towerPush());
    h.client.get<activity::JoinDispatch>().Joinactivitys(3, std::nullopt, {});
    h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
    ASSERT_TRUE(h.screen("huodong_suoyaota")) << c.level;
    for (int k = 0; k < 4; ++k) {
      // Marking before each tap keeps an earlier floor's request out of this floor's count.
      h.mark();
      ASSERT_TRUE(h.tap("huodong_suoyaota", buttons[k]));
      const auto sent = h.sent(messagecode::C_UI_ATTEND_LOCK_DEMON_TOWER);
      // Floors count from 0: at level 46 two are open, so taps 0 and 1 send one request each, and
      // taps 2 and 3 send none.
      ASSERT_EQ(sent.size(), k < c.open ? 1u : 0u) << c.level << " floor " << k + 1;
      if (!sent.empty()) EXPECT_EQ(sent[0]->values.at(0).as_int(), k);
    }
  }
}

TEST(ActivityAttempts, TheAttemptsTextByTheActivityThatBoughtThem) {
  struct Case {
    std::int64_t addUid;
    std::optional<std::string> addNum;  // none: the text stays as it was
  };
  const Case cases[] = {{0, "4/5"}, {3, "4"}, {5, "4/5"}, {7, std::nullopt}};
  for (const auto& c : cases) {
    Harness h;
    auto& a = h.client.get<activity::HuodongHandle>();
    a.setAddUid(c.addUid);
    // The id is set before this push because it picks the text made from 4 and 5: both numbers for
    // 0 and 5, the first alone for 3, nothing for 7.
    h.push(modcode::UI_TYPE_RESET_ATTEND_TIMES, sim::PushWriter().b(4).b(5));
    EXPECT_EQ(a.activity_Data().addNum, c.addNum) << c.addUid;
  }
}

TEST(MoneyTree, TheCostIsRedOnlyWhenTheGoldIsShortAsANumber) {
  struct Case {
    std::int64_t gold, cost;
    bool red;
  };
  const Case cases[] = {
      {100, 20, false},  // "100" sorts before "20" as text: still enough gold
      {9, 10, true},
      {20, 20, false},
      {0, 0, false},
  };
  for (const auto& c : cases) {
    Harness h;
    h.host.gameCore().hero.props[5] = c.gold;
    // The batch cost of 500 exceeds the gold in every case, so a label coloured by it would be red
    // even for 100 gold against 20.
    openTree(h, c.cost, 500);
    auto label = h.widget("huodong_yaoqianshu", "KXLabel1009");
    ASSERT_TRUE(label);
    const auto colour = label->getColor();
    // A green channel of 0 is what counts as red here.
    EXPECT_EQ(colour.g == 0, c.red) << c.gold << " " << c.cost;
  }
}

TEST(MoneyTree, TheRecordsGoWithTheSharedActivityState) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_LOCK_DEMON_TOWER, towerPush());
  openTree(h, 20, 200);
  auto& t = h.client.get<TowerHandle>();
  // Both records must exist first, or the checks after the emptying would prove nothing.
  ASSERT_TRUE(t.suoyaota_Data() && t.MoneyTree_Data());
  // A list of no activities is enough to empty both records.
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY_LIST, sim::PushWriter().b(0));
  EXPECT_FALSE(t.suoyaota_Data());
  EXPECT_FALSE(t.MoneyTree_Data());
  // the open tree drawn from the record that went takes no shake
  h.mark();
  // The button still takes the tap; it's the request that must not follow.
  ASSERT_TRUE(h.tap("huodong_yaoqianshu", "KXWidget989"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_OPERATE_SHAKE_MONEY_TREE).empty());
}

}  // namespace
}  // namespace pilgrim::testing
