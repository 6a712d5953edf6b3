// The secret area beyond its scenarios: the floors push opening or refreshing the area, the
// selection when no floor has the current id, a locked floor's empty details, six rewards and
// monsters at most, the stale shop, the shop's arrows and pages, an update before any goods,
// purchases, and the ranking's pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/secret_area.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

// Drives the secret area through a simulated client: the tests build pushes field by field, tap
// widgets, complete the request a tap sends, then read the drawn widgets, the stored records or
// the journal of sent messages. The push builders must write their fields in the order the client
// reads them. State lives in the harness, so each case starts from a fresh one, and the floors
// have to be pushed before mj_01 can be tapped. Request counts start from the latest mark.
struct Floor {
  std::int64_t id, state;
  int rewards = 0, monsters = 0;
  std::int64_t rounds = 0;
};

// A floor whose state is 0 or less is written as id and state alone, so {2, 0} gives i(2) b(0) and
// the next floor follows at once. The leading 3 and 5 are fixed and do not follow the vector's
// size; the callers here pass three floors.
sim::PushWriter floorsPush(std::int64_t current, const std::vector<Floor>& floors) {
  sim::PushWriter w;
  w.i(current).b(3).b(5);
  for (const auto& f : floors) {
    w.i(f.id).b(f.state);
    if (f.state <= 0) continue;
    w.b(f.rounds).b(f.rewards);
    for (int k = 0; k < f.rewards; ++k) w.h(300 + k).s("奖" + std::to_string(k)).b(1).i(2).s("");
    w.b(f.monsters);
    for (int k = 0; k < f.monsters; ++k) w.b(1).s("妖").s("yao" + std::to_string(k));
    w.w("说明");
  }
  return w;
}

// The leading 0 marks a full list; the update tests write 1 there instead. Ids start at 1 while
// the record's goods start at index 0, so goods[1] has id 2. The 3 goes to k = 0 alone, which
// leaves the second goods without a price in secret coins.
sim::PushWriter goodsPush(int goods, std::int64_t coins = 100, std::int64_t cap = 500) {
  sim::PushWriter w;
  w.b(0).i(60).i(coins).i(cap).b(goods);
  for (int k = 0; k < goods; ++k) {
    w.i(k + 1).h(310).s("货" + std::to_string(k)).b(1).i(1).s("").b(0).b(1).b(k == 0 ? 3 : 0).i(10);
  }
  return w;
}

// A missing widget gives a text of its own, so it can't pass for an empty label and the comparison
// fails instead of dereferencing null.
std::string text(Harness& h, const std::string& screen, const std::string& widget) {
  auto n = h.widget(screen, widget);
  return n ? n->getString() : "<none>";
}
// The widget and every parent are visible.
bool visible(Harness& h, const std::string& screen, const std::string& widget) {
  auto n = h.widget(screen, widget);
  // A missing widget counts as hidden, so an expectation of false also holds for a name that is
  // not found.
  if (!n) return false;
  for (const host::Widget* w = n.get(); w; w = w->getParent()) {
    if (!w->isVisible()) return false;
  }
  return true;
}
events::SecretAreaHandle& area(Harness& h) { return h.client.get<events::SecretAreaHandle>(); }

// The goods are pushed before the request completes, so the record is filled by the time the
// completion is handled. A failed ASSERT_TRUE leaves this helper only; the calling test runs on.
void openShop(Harness& h, const sim::PushWriter& goods) {
  ASSERT_TRUE(h.tap("mj_01", "KXWidget262"));
  h.push(modcode::UI_TYPE_VIEW_SECRET_SHOP, goods);
  h.complete(messagecode::C_UI_ATTEND_SECRET_SHOP);
  h.wait(2);
}

void pullShop(Harness& h) {
  auto node = h.widget("mj_01", "ListScroll679");
  ASSERT_TRUE(node);
  // The far negative offset puts the list beyond its end. The press at 400, the drag to 380 and
  // the release then have to come in this order to make one leftward pull.
  node->setContentOffset({-100000, 0});
  host::WidgetEvent ev;
  ev.x = 400;
  node->fire(host::EventKind::Touch, 0, ev);
  ev.x = 380;
  node->fire(host::EventKind::Touch, 1, ev);
  node->fire(host::EventKind::Touch, 3, ev);
}

TEST(SecretArea, AFloorsPushOpensTheAreaAndBringsAnOpenOneBackToItsFloors) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_SECRET, floorsPush(1, {{1, 1}, {2, 0}, {3, 0}}));
  ASSERT_TRUE(h.screen("mj_01"));
  EXPECT_TRUE(visible(h, "mj_01", "KXWidget445"));  // an odd first id: card set one
  openShop(h, goodsPush(2));
  EXPECT_FALSE(visible(h, "mj_01", "KXWidget470"));
  h.mark();
  h.push(modcode::UI_TYPE_VIEW_SECRET, floorsPush(2, {{2, 2}, {3, 1}, {4, 0}}));
  EXPECT_TRUE(visible(h, "mj_01", "KXWidget470"));
  EXPECT_FALSE(visible(h, "mj_01", "KXWidget630"));
  // The first id is now 2, an even one, so the other card set shows.
  EXPECT_TRUE(visible(h, "mj_01", "KXWidget451"));
  EXPECT_EQ(h.widget("mj_01", "KXWidget260")->getWidgetState(0)->id, 11);
  // The shop went stale: the next visit asks for the goods again.
  ASSERT_TRUE(h.tap("mj_01", "KXWidget262"));
  EXPECT_EQ(h.sent(messagecode::C_UI_ATTEND_SECRET_SHOP).size(), 1u);
}

// The current id 9 matches none of 3, 4 and 5, so floor 3 is taken. Its braces read id 3, state 2,
// one reward, no monsters, 4 rounds, which gives the texts and the reward frame checked here.
TEST(SecretArea, WithoutAFloorOfTheCurrentIdTheFirstIsSelected) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_SECRET, floorsPush(9, {{3, 2, 1, 0, 4}, {4, 1}, {5, 0}}));
  EXPECT_EQ(text(h, "mj_01", "KXLabel39"), "3");
  EXPECT_EQ(text(h, "mj_01", "KXLabel31"), "4回合");
  EXPECT_TRUE(visible(h, "mj_01", "KXWidget60"));
}

TEST(SecretArea, ALockedFloorSelectedShowsNoDetails) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_SECRET, floorsPush(1, {{1, 0}, {2, 0}, {3, 0}}));
  EXPECT_EQ(text(h, "mj_01", "KXLabel31"), "");
  EXPECT_EQ(text(h, "mj_01", "KXLabel236"), "");
  for (const char* frame : {"KXWidget60", "KXWidget78"}) EXPECT_FALSE(visible(h, "mj_01", frame));
  // No placeholder monsters either: the floor carries none to show.
  const auto frame = h.widget("mj_01", "KXWidget99")->getWidgetState(0);
  EXPECT_FALSE(frame && frame->id == 71);
}

TEST(SecretArea, RewardsAndMonstersBeyondSixAreNotDrawn) {
  Harness h;
  // The mark comes before the push because the drawing it causes is what the journal is searched
  // for.
  h.mark();
  h.push(modcode::UI_TYPE_VIEW_SECRET, floorsPush(1, {{1, 2, 8, 8}, {2, 0}, {3, 0}}));
  ASSERT_TRUE(h.screen("mj_01"));
  EXPECT_TRUE(visible(h, "mj_01", "KXWidget78"));
  // The record keeps the eight monsters that came; the limit of six applies to drawing.
  EXPECT_EQ(h.client.get<events::SecretAreaHandle>().mijing()->floors[0].monster.size(), 8u);
  // The host is asked for the figures of the first six monsters only.
  bool sixth = false, seventh = false;
  for (const auto* e : h.since()) {
    if (e->kind != sim::JournalEntry::Kind::Host) continue;
    for (const auto& v : e->values) {
      if (!v.is_text()) continue;
      // Monster names count from 0, so yao5 is the sixth and yao6 the first that must not appear.
      if (v.as_text() == "yao5") sixth = true;
      if (v.as_text() == "yao6" || v.as_text() == "yao7") seventh = true;
    }
  }
  EXPECT_TRUE(sixth);
  EXPECT_FALSE(seventh);
}

TEST(SecretArea, ASweepLeavesTheShopStale) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_SECRET, floorsPush(1, {{1, 2}, {2, 0}, {3, 0}}));
  openShop(h, goodsPush(2));
  ASSERT_TRUE(h.tap("mj_01", "KXWidget260"));
  h.mark();
  ASSERT_TRUE(h.tap("mj_01", "KXWidget262"));
  // The goods came a moment ago, so going back to the floors and in again sends no request. This
  // shows that the request after the sweep is due to the sweep and not to the visit.
  EXPECT_TRUE(h.sent(messagecode::C_UI_ATTEND_SECRET_SHOP).empty());
  ASSERT_TRUE(h.tap("mj_01", "KXWidget260"));
  ASSERT_TRUE(h.tap("mj_01", "KXWidget101"));
  h.complete(messagecode::C_UI_CLEAR_SECRET_AREA);
  // A new mark leaves the sweep's own traffic out of the count.
  h.mark();
  ASSERT_TRUE(h.tap("mj_01", "KXWidget262"));
  EXPECT_EQ(h.sent(messagecode::C_UI_ATTEND_SECRET_SHOP).size(), 1u);
}

TEST(SecretShop, TenGoodsShowNoArrowElevenShowItAndAPullAppendsTheRest) {
  struct Case {
    int goods;
    bool arrow;
  };
  for (const Case c : {Case{10, false}, Case{11, true}, Case{23, true}}) {
    Harness h;
    h.push(modcode::UI_TYPE_VIEW_SECRET, floorsPush(1, {{1, 2}, {2, 0}, {3, 0}}));
    openShop(h, goodsPush(c.goods));
    EXPECT_EQ(visible(h, "mj_01", "KXWidget677"), c.arrow) << c.goods;
    // A row holds two goods and the first page ten, so five rows stand before the pull in each
    // case.
    EXPECT_EQ(h.widget("mj_01", "ListScroll679")->getListNodeCount(), 5) << c.goods;
    pullShop(h);
    // One pull raises the limit to 20 goods, and an odd one takes a row of its own: 10 goods stay
    // at 5 rows, 11 give 5 + 1 = 6, and 23 stop at 20 / 2 = 10.
    EXPECT_EQ(h.widget("mj_01", "ListScroll679")->getListNodeCount(), std::min(c.goods, 20) / 2 + (std::min(c.goods, 20) % 2)) << c.goods;
  }
}

TEST(SecretShop, AnUpdateBeforeAnyGoodsIsStoredWithoutHarm) {
  Harness h;
  // The leading 1 makes this an update, sent while no goods are stored. Its third field, 70,
  // becomes the coins and the fourth, 500, the cap.
  h.push(modcode::UI_TYPE_VIEW_SECRET_SHOP, sim::PushWriter().b(1).i(30).i(70).i(500).b(2).b(1).b(9).b(0));
  ASSERT_TRUE(area(h).exchange());
  EXPECT_EQ(area(h).exchange()->mjcoin, 70);
  EXPECT_TRUE(area(h).exchange()->goods.empty());
  h.push(modcode::UI_TYPE_VIEW_SECRET, floorsPush(1, {{1, 2}, {2, 0}, {3, 0}}));
  ASSERT_TRUE(h.tap("mj_01", "KXWidget262"));
  h.complete(messagecode::C_UI_ATTEND_SECRET_SHOP);
  // The request completes without a goods push, so the shop shows the record as the early update
  // left it: no rows, but the coins.
  EXPECT_EQ(h.widget("mj_01", "ListScroll679")->getListNodeCount(), 0);
  EXPECT_EQ(text(h, "mj_01", "KXLabel632"), "70");
  // A later update keeps the goods of a full list.
  h.push(modcode::UI_TYPE_VIEW_SECRET_SHOP, goodsPush(3));
  h.push(modcode::UI_TYPE_VIEW_SECRET_SHOP, sim::PushWriter().b(1).i(30).i(90).i(500).b(0));
  EXPECT_EQ(area(h).exchange()->goods.size(), 3u);
  EXPECT_EQ(area(h).exchange()->mjcoin, 90);
  EXPECT_EQ(area(h).exchange()->maxCoin, 500);
}

TEST(SecretShop, APurchaseTakesOnlyItsSecretCoinsAndARefusedOneNothing) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_SECRET, floorsPush(1, {{1, 2}, {2, 0}, {3, 0}}));
  openShop(h, goodsPush(2, 100));
  // Goods 2 costs copper only: the secret coins stay.
  auto list = h.widget("mj_01", "ListScroll679");
  // The row is selected before its button is tapped, as the list would report it. Both goods sit
  // in row 0, and this button belongs to the second, goods[1].
  list->setSelectedIndex(0);
  host::WidgetEvent ev;
  ev.index = 0;
  list->fire(host::EventKind::ListIndex, 0, ev);
  h.tap(*h.widget("mj_01", "ListScroll679[0]/KXWidget711"), 5);
  ASSERT_TRUE(h.screen("mj_05"));
  ASSERT_TRUE(h.tap("mj_05", "KXWidget52"));
  // The result 1 refuses the purchase: the dialog stays open and the goods unbought, so the same
  // button can be tapped again for the accepted try.
  h.complete(messagecode::C_UI_BUY_SECRET_SHOP, 1);
  EXPECT_TRUE(h.screen("mj_05"));
  EXPECT_EQ(area(h).exchange()->goods[1].hasBuy, 0);
  ASSERT_TRUE(h.tap("mj_05", "KXWidget52"));
  h.complete(messagecode::C_UI_BUY_SECRET_SHOP);
  h.wait(1);
  EXPECT_FALSE(h.screen("mj_05"));
  EXPECT_EQ(area(h).exchange()->goods[1].hasBuy, 1);
  EXPECT_EQ(text(h, "mj_01", "KXLabel632"), "100");
  EXPECT_TRUE(visible(h, "mj_01", "ListScroll679[0]/KXWidget720"));
}

TEST(SecretRank, TwentyFiveRowsShowTenThenTwentyThenAll) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_SECRET, floorsPush(1, {{1, 2}, {2, 0}, {3, 0}}));
  ASSERT_TRUE(h.tap("mj_01", "KXWidget120"));
  sim::PushWriter w;
  w.i(7).b(25);
  // Row index k - 1 holds rank k, with values falling from 49 to 25. The 7 that leads the push
  // therefore matches row index 6, the row whose colour is checked below.
  for (int k = 1; k <= 25; ++k) w.i(k).s("玩家").s("").b(0).i(50 - k);
  h.push(modcode::UI_TYPE_VIEW_SECRET_RANK, w);
  h.complete(messagecode::C_UI_ATTEND_SECRET_RANK);
  ASSERT_TRUE(h.screen("mj_06"));
  auto list = h.widget("mj_06", "ListScroll276");
  // Each call makes one upward drag and adds at most ten rows, so the second pull stops at 25 and
  // not at 30.
  auto pull = [&] {
    list->setContentOffset({0, 30});
    host::WidgetEvent ev;
    ev.y = 400;
    list->fire(host::EventKind::Touch, 0, ev);
    ev.y = 380;
    list->fire(host::EventKind::Touch, 1, ev);
    list->fire(host::EventKind::Touch, 3, ev);
  };
  EXPECT_EQ(list->getListNodeCount(), 10);
  pull();
  EXPECT_EQ(list->getListNodeCount(), 20);
  pull();
  EXPECT_EQ(list->getListNodeCount(), 25);
  EXPECT_TRUE(visible(h, "mj_06", "ListScroll276[6]/KXLabel863"));
  EXPECT_FALSE(visible(h, "mj_06", "ListScroll276[3]/KXWidget864"));
  EXPECT_EQ(text(h, "mj_06", "ListScroll276[6]/KXLabel866"), "玩家");
  EXPECT_EQ(h.widget("mj_06", "ListScroll276[6]/KXLabel866")->getColor(), (host::Color3{255, 255, 85}));
}

}  // namespace
}  // namespace pilgrim::testing
