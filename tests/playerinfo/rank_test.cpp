// The rankings beyond what rank.scn shows: paging by pulls with the medals on the first three
// rows, the menu's actions by ranking and row, the own guild refused, the arrows at opening, a
// class list that shrinks, a class chosen while another's ranking is on its way, and a failed
// class request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "network/codes.h"
#include "playerinfo/rank.h"
#include "playerinfo/rank_screen.h"

namespace pilgrim::testing {
namespace {

sim::PushWriter classes(int n) {
  sim::PushWriter w;
  w.b(n);
  for (int k = 0; k < n; ++k) w.b(k + 1).s("榜" + std::to_string(k + 1));
  return w;
}
// A player ranking of `n` rows whose names begin with `prefix`.
sim::PushWriter players(int n, const std::string& prefix, std::int64_t mine = 0) {
  sim::PushWriter w;
  w.b(0).h(1).h(2).h(3).h(4).b(n);
  for (int k = 0; k < n; ++k) {
    w.i(5000 + k).h(40).s("head.png").b(0).b(0).b(0).s(prefix + std::to_string(k + 1)).s("40")
        .s("长安").s("100");
  }
  w.i(mine);
  return w;
}
sim::PushWriter guilds(std::int64_t ownGuild, std::int64_t apply) {
  sim::PushWriter w;
  w.b(1).h(1).h(2).h(3).h(4).b(2);
  w.i(ownGuild).i(9001).b(0).s("本帮").s("5").s("30").s("帮主");
  w.i(ownGuild + 1).i(9002).b(apply).s("他帮").s("4").s("20").s("别人");
  w.i(0);
  return w;
}

void openRank(Harness& h, int classCount, const sim::PushWriter& first) {
  h.client.get<playerinfo::RankHandle>().Rank_Open();
  h.push(modcode::UI_TYPE_VIEW_RANK, classes(classCount));
  h.push(modcode::UI_TYPE_VIEW_RANK_TYPES, first);
  h.complete(messagecode::C_UI_VIEW_RANK_TYPES);
  ASSERT_TRUE(h.screen("paihang_main"));
}
int rows(Harness& h, const std::string& list) {
  auto node = h.widget("paihang_main", list);
  return node ? node->getListNodeCount() : -1;
}
void tapRow(Harness& h, const std::string& list, int row, const std::string& button) {
  auto node = h.widget("paihang_main", list);
  ASSERT_TRUE(node);
  host::WidgetEvent ev;
  ev.index = row;
  node->fire(host::EventKind::ListIndex, 0, ev);
  auto target = h.widget("paihang_main", list + "[" + std::to_string(row) + "]/" + button);
  ASSERT_TRUE(target);
  h.tap(*target, 5);
}
void chooseClass(Harness& h, int index) { tapRow(h, "ListScroll49", index, "KXWidget52"); }
std::string shownName(Harness& h, int row) {
  auto node = h.widget("paihang_main", "ListScroll70[" + std::to_string(row) + "]/KXLabel74");
  return node ? node->getString() : "<none>";
}
void pull(Harness& h) {
  auto node = h.widget("paihang_main", "ListScroll70");
  ASSERT_TRUE(node);
  node->setContentOffset({0, 30});
  host::WidgetEvent ev;
  ev.y = 400;
  node->fire(host::EventKind::Touch, 0, ev);
  ev.y = 380;
  node->fire(host::EventKind::Touch, 1, ev);
  node->fire(host::EventKind::Touch, 3, ev);
}

TEST(Rankings, TenRowsAPageWithMedalsOnTheFirstThreeAndTenMoreEachPull) {
  Harness h;
  openRank(h, 1, players(25, "甲", 7));
  EXPECT_EQ(rows(h, "ListScroll70"), 10);
  EXPECT_EQ(h.widget("paihang_main", "KXLabel57")->getString(), "7");
  for (int row = 0; row < 5; ++row) {
    auto medal = h.widget("paihang_main", "ListScroll70[" + std::to_string(row) + "]/KXWidget98");
    auto picture = medal->getWidgetState(0);
    if (row < 3) {
      ASSERT_TRUE(picture);
      EXPECT_EQ(picture->id, 79 + row);
    } else {
      EXPECT_TRUE(!picture || picture->id < 0 || (picture->atlas.empty() && picture->frame.empty()));
    }
  }
  for (int expected : {20, 25, 25}) {
    pull(h);
    EXPECT_EQ(rows(h, "ListScroll70"), expected);
  }
  EXPECT_EQ(shownName(h, 24), "甲25");
}

TEST(Rankings, TheMenuOffersTheActionsOfItsRankingAndRow) {
  struct Case {
    std::int64_t rankType, friendFlag, apply;
    std::vector<int> actions;
  };
  const Case cases[] = {
      {0, 0, 0, {1, 2, 3, 4, 5, 10}},
      {0, 1, 0, {1, 2, 3, 10, 5, 12}},
      {1, 0, 0, {6, 7}},
      {1, 0, 1, {6, 14}},
  };
  for (const Case& c : cases) {
    playerinfo::RankDetail ranking;
    ranking.rankType = c.rankType;
    playerinfo::RankRowRecord row;
    row.friendFlag = c.friendFlag;
    row.apply = c.apply;
    EXPECT_EQ(playerinfo::rankRowActions(ranking, row), c.actions)
        << "ranking " << c.rankType << " friend " << c.friendFlag << " apply " << c.apply;
  }
}

TEST(Rankings, TheOwnGuildRefusesTheMenuAndAnotherGuildOpensItWithItsLeader) {
  Harness h;
  h.host.gameCore().hero.props[31] = 77;
  openRank(h, 1, guilds(77, 1));
  EXPECT_EQ(h.widget("paihang_main", "ListScroll70[0]/KXLabel74")->getColor(),
            (host::Color3{255, 255, 85}));
  EXPECT_FALSE(h.widget("paihang_main", "ListScroll70[0]/KXWidget49")->isVisible());
  EXPECT_TRUE(h.widget("paihang_main", "ListScroll70[1]/KXWidget49")->isVisible());
  std::vector<std::string> floats;
  h.client.setObserver([&](std::string_view what, const List& v) {
    if (what == "float") floats.push_back(v[0].as_text());
  });
  tapRow(h, "ListScroll70", 0, "KXWidget72");
  EXPECT_EQ(floats, std::vector<std::string>{"无法对本帮进行操作"});
  EXPECT_FALSE(h.screen("chakan_main"));
  tapRow(h, "ListScroll70", 1, "KXWidget72");
  ASSERT_TRUE(h.screen("chakan_main"));
  EXPECT_EQ(h.widget("chakan_main", "ListScroll35")->getListNodeCount(), 2);
}

TEST(Rankings, TheLowerArrowShowsAtOpeningFromSevenClasses) {
  for (int n : {6, 7}) {
    Harness h;
    openRank(h, n, players(1, "甲"));
    EXPECT_FALSE(h.widget("paihang_main", "KXWidget43")->isVisible());
    EXPECT_EQ(h.widget("paihang_main", "KXWidget44")->isVisible(), n == 7) << n << " classes";
  }
}

// A class-list push keeps only the classes it names: a class beyond its count would keep the
// ranking of the earlier list.
TEST(Rankings, AShorterClassListDropsTheClassesBeyondItsCount) {
  Harness h;
  openRank(h, 3, players(1, "甲"));
  chooseClass(h, 2);
  h.push(modcode::UI_TYPE_VIEW_RANK_TYPES, players(1, "丙"));
  h.complete(messagecode::C_UI_RANK_VIEW);
  ASSERT_TRUE(h.client.get<playerinfo::RankHandle>().detailOf(2));
  openRank(h, 2, players(1, "乙"));
  EXPECT_EQ(h.client.get<playerinfo::RankHandle>().rank_data().size(), 2u);
  EXPECT_FALSE(h.client.get<playerinfo::RankHandle>().detailOf(2));
  EXPECT_EQ(rows(h, "ListScroll49"), 2);
  EXPECT_EQ(shownName(h, 0), "乙1");
}

// The request layer keeps one waiting completion per code: a second class asked for at once
// would take the first class's ranking for its own.
TEST(Rankings, AClassChosenWhileAnotherIsOnItsWayIsAskedForWhenThatOneHasCome) {
  Harness h;
  openRank(h, 3, players(1, "甲"));
  h.mark();
  chooseClass(h, 1);
  chooseClass(h, 2);
  auto sent = h.sent(messagecode::C_UI_RANK_VIEW);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(2)}));
  h.push(modcode::UI_TYPE_VIEW_RANK_TYPES, players(1, "乙"));
  h.mark();
  h.complete(messagecode::C_UI_RANK_VIEW);
  sent = h.sent(messagecode::C_UI_RANK_VIEW);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(3)}));
  // The screen stays on the first class until the one chosen last has come.
  EXPECT_EQ(shownName(h, 0), "甲1");
  h.push(modcode::UI_TYPE_VIEW_RANK_TYPES, players(1, "丙"));
  h.complete(messagecode::C_UI_RANK_VIEW);
  EXPECT_EQ(shownName(h, 0), "丙1");
  auto& ranks = h.client.get<playerinfo::RankHandle>();
  EXPECT_EQ(ranks.detailOf(1)->rows[0].columns[0], "乙1");
  EXPECT_EQ(ranks.detailOf(2)->rows[0].columns[0], "丙1");
  h.mark();
  chooseClass(h, 1);
  EXPECT_TRUE(h.sent(messagecode::C_UI_RANK_VIEW).empty());
  EXPECT_EQ(shownName(h, 0), "乙1");
}

TEST(Rankings, AFailedClassKeepsThePreviousShownAndIsAskedForAgainAtTheNextChoice) {
  Harness h;
  openRank(h, 2, players(1, "甲"));
  chooseClass(h, 1);
  h.complete(messagecode::C_UI_RANK_VIEW, 1);
  EXPECT_EQ(shownName(h, 0), "甲1");
  // Its rows are the other class's: a tap opens nothing.
  tapRow(h, "ListScroll70", 0, "KXWidget72");
  EXPECT_FALSE(h.screen("chakan_main"));
  chooseClass(h, 0);
  h.mark();
  chooseClass(h, 1);
  EXPECT_EQ(h.sent(messagecode::C_UI_RANK_VIEW).size(), 1u);
}

// A ranking that comes after the screen closed is cached for its class and draws nothing.
TEST(Rankings, AClassArrivingAfterTheScreenClosedIsOnlyCached) {
  Harness h;
  openRank(h, 2, players(1, "甲"));
  chooseClass(h, 1);
  ASSERT_TRUE(h.tap("paihang_main", "closeRank_Widget_Event_TouchUpInside"));
  h.wait(1);
  ASSERT_FALSE(h.screen("paihang_main"));
  h.push(modcode::UI_TYPE_VIEW_RANK_TYPES, players(1, "乙"));
  h.mark();
  h.complete(messagecode::C_UI_RANK_VIEW);
  EXPECT_FALSE(h.screen("paihang_main"));
  EXPECT_TRUE(h.sounds().empty());
  auto kept = h.client.get<playerinfo::RankHandle>().detailOf(1);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->rows[0].columns[0], "乙1");
}

}  // namespace
}  // namespace pilgrim::testing
