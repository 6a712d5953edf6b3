// The dungeon's screens beyond what the scenarios show: how many sweep rows come and what the
// attempts do, the battle result's taps while it leaves, the overlay kept once per battle node,
// and the order of the resource sources.
#include <gtest/gtest.h>

#include "dungeon/battle_screens.h"
#include "dungeon/bestronger_screen.h"
#include "dungeon/copy_handle.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

// A page of one stage won with three stars (cost 6), on the normal or the elite page.
void onePage(Harness& h, std::int64_t page) {
  sim::PushWriter w;
  w.b(0).b(1).b(page).s("第一章").h(1001).h(1001).b(1).h(1001);
  if (page == 1) w.b(5).b(5);
  w.b(0).b(3).s("五行山").b(0).s("wukong").b(6).i(900).b(0);
  w.b(3).b(1).b(6).b(1).b(9).b(1);
  h.push(modcode::UI_TYPE_VIEW_ALL_DUNGEONS, w);
}
void sweepResult(Harness& h, int battles) {
  sim::PushWriter w;
  w.b(1).s("铜钱").h(310).b(0).s("钱").b(battles);
  for (int k = 0; k < battles; ++k) w.i(10).i(20).b(1).b(0).i(1);
  h.push(modcode::UI_TYPE_CLEAR_DUNGEON_REWARD, w);
}
int rows(Harness& h, const std::string& screen, const std::string& list) {
  auto node = h.widget(screen, list);
  return node ? node->getListNodeCount() : -1;
}
// The player turns the check box over.
void toggle(Harness& h, const std::string& box) {
  auto& b = static_cast<sim::Node&>(*h.widget("fuben_sd", box));
  b.setChecked(!b.isChecked());
  host::WidgetEvent ev;
  ev.checked = b.isChecked();
  b.fire(host::EventKind::CheckState, 0, ev);
}
const dungeon::DungeonStageRecord& stage(Harness& h) {
  return h.client.get<dungeon::CopyHandle>().Copy_Data()->stages.at(0);
}

// A chapter of eight stages: five won, the sixth and seventh opened by the latest battle, the
// eighth locked; `current` is the stage to start from.
void eightStages(Harness& h, std::int64_t current) {
  sim::PushWriter w;
  w.b(0).b(0).b(0).s("第二章").h(0).h(current).b(8);
  for (int k = 1; k <= 8; ++k) {
    const std::int64_t lock = k <= 5 ? 0 : (k <= 7 ? 2 : 1);
    w.h(3000 + k).b(lock);
    if (lock == 0) w.b(3);
    w.s("关" + std::to_string(k)).b(0).s("wukong").b(6).i(100).b(0);
  }
  for (int k = 1; k <= 3; ++k) w.b(4 * k).b(0).b(0);
  h.push(modcode::UI_TYPE_VIEW_ALL_DUNGEONS, w);
}
// The cells whose selection mark shows.
std::vector<int> marked(Harness& h) {
  std::vector<int> out;
  auto list = h.widget("fuben_02", "ListScroll99");
  for (int k = 0; list && k < list->getListNodeCount(); ++k) {
    auto mark = h.widget("fuben_02", "ListScroll99[" + std::to_string(k) + "]/KXWidget14");
    if (mark && mark->isVisible()) out.push_back(k);
  }
  return out;
}
void touchCell(Harness& h, int k) {
  auto list = h.widget("fuben_02", "ListScroll99");
  ASSERT_TRUE(list);
  host::WidgetEvent ev;
  ev.index = k;
  list->setSelectedIndex(k);
  list->fire(host::EventKind::ListIndex, 0, ev);
  auto cell = h.widget("fuben_02", "ListScroll99[" + std::to_string(k) + "]/KXWidget2");
  ASSERT_TRUE(cell);
  h.tap(*cell, 5);  // a touch down and up without a drag
}

TEST(StageList, OpenedStagesUnlockInTurnThenTheSelectionGoesToTheStartUnlessThePlayerChoseEarlier) {
  struct Case {
    std::optional<int> touched;  // the cell the player touches during the first unlock
    std::vector<int> during;     // the marked cell while the second stage unlocks
    std::vector<int> after;      // and once both are open
  };
  for (const Case& c : {Case{std::nullopt, {6}, {3}}, Case{1, {1}, {1}}, Case{6, {6}, {3}}}) {
    SCOPED_TRACE(c.touched.value_or(-1));
    Harness h;
    eightStages(h, 3004);
    ASSERT_EQ(marked(h), std::vector<int>{5});
    h.wait(0.3);
    if (c.touched) touchCell(h, *c.touched);
    h.wait(1.0);  // the second unlock runs from 1.1 s to 2.1 s
    EXPECT_EQ(marked(h), c.during);
    h.wait(2);
    EXPECT_EQ(marked(h), c.after);
  }
}

TEST(StageList, ANewShowEndsTheUnlockUnderWayAndDrawsItsStagesOpen) {
  Harness h;
  eightStages(h, 3001);
  h.wait(0.3);
  // The same page again (the tab or a push): the cache holds the stages open now.
  h.client.get<dungeon::CopyHandle>().changes.notify(dungeon::CopyChange::Page);
  EXPECT_EQ(marked(h), std::vector<int>{0});
  for (int k : {5, 6}) {
    auto frame = h.widget("fuben_02", "ListScroll99[" + std::to_string(k) + "]/KXWidget3");
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->isGray()) << k;
  }
  h.wait(3);
  EXPECT_EQ(marked(h), std::vector<int>{0}) << "nothing of the first show runs on";
}

TEST(StageList, StaticPicturesAndCellsAreDrawnInBatchesMadeAnewAtEachFill) {
  Harness h;
  eightStages(h, 3001);
  auto screen = h.client.get<Screens>().getselfByxml("fuben_02");
  ASSERT_TRUE(screen);
  auto counts = [&] {
    std::vector<int> out;
    for (const auto& b : screen->batchs) out.push_back(b->getBatchNodeCount());
    return out;
  };
  // the background and panels, the fixed buttons, the reward frames, seven pictures a cell
  EXPECT_EQ(counts(), (std::vector<int>{4, 6, 5, 56}));
  onePage(h, 0);
  EXPECT_EQ(counts(), (std::vector<int>{4, 6, 5, 7}));
  auto list = h.widget("fuben_02", "ListScroll99");
  ASSERT_TRUE(list);
  EXPECT_EQ(screen->batchs.back()->getParent(), list.get());
}

TEST(DungeonSweep, RowsComeForTheBattlesReceivedNeverMoreThanAsked) {
  Harness h;
  h.host.gameCore().hero.props[22] = 100;
  onePage(h, 0);
  ASSERT_TRUE(h.tap("fuben_02", "KXWidget11"));
  // one battle asked, three sent: one row, then the banner
  ASSERT_TRUE(h.tap("fuben_sd", "KXWidget140"));
  sweepResult(h, 3);
  h.complete(messagecode::C_CLEAR_HOOKUP_DUNGEON);
  h.wait(2);
  EXPECT_EQ(rows(h, "fuben_sd", "ListScroll275"), 2);
  // the normal page counts no attempts
  EXPECT_EQ(stage(h).remainTimes, 0);
  // ten asked, two sent: two rows and the banner
  toggle(h, "KXCheckBox148");
  ASSERT_TRUE(h.tap("fuben_sd", "KXWidget140"));
  sweepResult(h, 2);
  h.complete(messagecode::C_CLEAR_HOOKUP_DUNGEON);
  h.wait(3);
  EXPECT_EQ(rows(h, "fuben_sd", "ListScroll275"), 3);
  EXPECT_EQ(stage(h).remainTimes, 0);
}

TEST(DungeonSweep, TheListScrollsToItsEndForEachRowAndTheBanner) {
  Harness h;
  h.host.gameCore().hero.props[22] = 100;
  onePage(h, 0);
  ASSERT_TRUE(h.tap("fuben_02", "KXWidget11"));
  toggle(h, "KXCheckBox148");
  ASSERT_TRUE(h.tap("fuben_sd", "KXWidget140"));
  sweepResult(h, 10);
  h.complete(messagecode::C_CLEAR_HOOKUP_DUNGEON);
  auto list = h.widget("fuben_sd", "ListScroll275");
  ASSERT_TRUE(list);
  h.wait(7.5);
  ASSERT_EQ(rows(h, "fuben_sd", "ListScroll275"), 11);
  ASSERT_GT(list->getContainerSize().height, list->getContentSize().height);
  // The banner is laid out below the last battle, and the list shows the end of its rows.
  auto last = list->getNodeByIndex(9), banner = list->getNodeByIndex(10);
  EXPECT_LT(banner->getPosition().y, last->getPosition().y);
  EXPECT_EQ(list->getContainerSize().height,
            10 * last->getContentSize().height + banner->getContentSize().height);
  EXPECT_EQ(list->getContentOffset().y, 0);
  // The dialog's static pictures are drawn in one batch.
  auto dialog = h.client.get<Screens>().getselfByxml("fuben_sd");
  ASSERT_TRUE(dialog);
  ASSERT_EQ(dialog->batchs.size(), 1u);
  EXPECT_EQ(dialog->batchs[0]->getBatchNodeCount(), 4);
}

TEST(DungeonSweep, TheElitePageCountsItsAttempts) {
  Harness h;
  h.host.gameCore().hero.props[22] = 100;
  onePage(h, 1);
  ASSERT_TRUE(h.tap("fuben_02", "KXWidget11"));
  toggle(h, "KXCheckBox148");
  h.mark();
  ASSERT_TRUE(h.tap("fuben_sd", "KXWidget140"));
  auto sent = h.sent(messagecode::C_CLEAR_HOOKUP_DUNGEON);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(1001), Value(3)}));
  sweepResult(h, 3);
  h.complete(messagecode::C_CLEAR_HOOKUP_DUNGEON);
  EXPECT_EQ(stage(h).remainTimes, 2);
  auto left = h.widget("fuben_sd", "KXLabel12");
  ASSERT_TRUE(left);
  EXPECT_EQ(left->getString(), "2");
}

// A first clear of `stars` stars, with one turn and five cards.
void firstClear(Harness& h, std::int64_t stars) {
  sim::PushWriter w;
  w.b(1).b(stars).i(1200).i(300).h(4).s("最佳").h(3).b(1).b(0);
  for (int k = 0; k < 5; ++k) w.b(0).h(21 + k).s("牌").b(1).i(1).s("");
  h.push(modcode::UI_TYPE_DUNGEON_PASSED_RESULT, w);
}
bool visible(Harness& h, const std::string& screen, const std::string& target) {
  auto node = h.widget(screen, target);
  return node && node->isVisible();
}

TEST(FirstClear, EachStarShakesTheRowsFollowAndTheCountdownDeals) {
  struct Case {
    std::int64_t stars;
    int shakes;
    bool smash;
    double rowsIn;  // when the continue button shows
  };
  // The header scales in for 0.5 s; a smash (1 s here) lets the rows in 80% into it; the rows
  // take 0.7 s.
  for (const Case& c : {Case{0, 0, false, 1.2}, Case{1, 1, true, 2.0}, Case{3, 3, true, 2.0},
                        Case{5, 3, false, 1.2}}) {
    SCOPED_TRACE(c.stars);
    Harness h;
    firstClear(h, c.stars);
    ASSERT_TRUE(h.screen("fuben_05"));
    h.wait(c.rowsIn - 0.05);
    EXPECT_FALSE(visible(h, "fuben_05", "KXWidget221"));
    h.wait(0.1);
    EXPECT_TRUE(visible(h, "fuben_05", "KXWidget221"));
    h.wait(0.5);  // past the third star's time
    const auto sounds = h.sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "zaxing"), c.shakes);
    EXPECT_EQ(h.hostCalls("SkeletonPlayer.createInUI").size(), c.smash ? 1u : 0u);
    EXPECT_FALSE(h.client.get<Screens>().getselfByxml("fuben_04"));
    // The countdown deals at its first tick past 5 s, and only then.
    h.wait(5);
    EXPECT_TRUE(h.screen("fuben_05"));
    h.wait(1);
    EXPECT_FALSE(h.client.get<Screens>().getselfByxml("fuben_05"));
    EXPECT_TRUE(h.client.get<Screens>().getselfByxml("fuben_04"));
    const auto hint = h.shows("fuben_04");
    EXPECT_NE(std::find(hint.begin(), hint.end(), "请点击翻牌，获得奖励"), hint.end());
  }
}

struct Result {
  Harness h;
  explicit Result(std::int64_t tuichu) {
    h.host.gameCore().state = 3;
    h.push(modcode::UI_TYPE_VIEW_DUNGEON_PASSED, sim::PushWriter().b(1).b(0).b(tuichu).b(0));
    h.wait(0.5);
  }
};

TEST(BattleResult, ATapWhileTheScreenLeavesDoesNothing) {
  Result r(1);
  r.h.mark();
  ASSERT_TRUE(r.h.tap("fuben_06", "fuben_06_close"));
  r.h.tap("fuben_06", "fuben_06_close");
  r.h.wait(6);
  EXPECT_EQ(r.h.hostCalls("CGame.gameBattleLeave").size(), 1u);
}

TEST(BattleResult, WhileTheNextBattleIsAskedATapAsksAgainAndItsAnswerCloses) {
  Result r(0);
  r.h.mark();
  ASSERT_TRUE(r.h.tap("fuben_06", "fuben_06_close"));
  ASSERT_TRUE(r.h.tap("fuben_06", "fuben_06_close"));
  // The run's next battle (Havoc in Heaven's), asked for at each tap.
  ASSERT_EQ(r.h.sent(messagecode::C_UI_HAVOC_CONTINUE_BATTLE).size(), 2u);
  EXPECT_TRUE(r.h.screen("fuben_06"));
  r.h.complete(messagecode::C_UI_HAVOC_CONTINUE_BATTLE);
  r.h.wait(1);
  EXPECT_FALSE(r.h.client.get<Screens>().getselfByxml("fuben_06"));
  EXPECT_TRUE(r.h.hostCalls("CGame.gameBattleLeave").empty());
}

TEST(BattleOverlay, ABattleNodeHoldsOneOverlay) {
  Harness h;
  h.entry("openBattlePlay", {Value("悟空"), Value("八戒"), Value("a.png"), Value("b.png"),
                             Value(0), Value(3)});
  h.entry("openBattlePlay", {Value("沙僧"), Value("八戒"), Value("a.png"), Value("b.png"),
                             Value(2), Value(3)});
  auto node = h.host.extension().getBattlePlayUI();
  ASSERT_TRUE(node);
  ASSERT_EQ(node->getChildren().size(), 1u);
  EXPECT_EQ(node->getChildren()[0]->getTag(), -2001);
}

TEST(BeStronger, SourcesOfTheResourceComeFirstByStarAndAMissingStarIsNeverGreater) {
  auto source = [](std::string name, std::vector<std::pair<std::int64_t, std::int64_t>> res) {
    dungeon::ResourceSource s;
    s.name = std::move(name);
    for (auto [id, star] : res) s.resources.push_back({id, {}, "", star});
    return s;
  };
  std::vector<dungeon::ResourceSource> sources{
      source("副本", {{5, 2}}), source("摇钱树", {{4, 1}}), source("竞技场", {{5, 1}, {4, 3}}),
      source("商城", {{4, 1}})};
  struct Case {
    std::optional<std::int64_t> res;
    std::vector<std::string> order;
    int flagged;
  } cases[] = {
      {4, {"竞技场", "摇钱树", "商城", "副本"}, 3},
      {5, {"副本", "竞技场", "摇钱树", "商城"}, 2},
      {9, {"副本", "摇钱树", "竞技场", "商城"}, 0},
      {std::nullopt, {"副本", "摇钱树", "竞技场", "商城"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.res ? std::to_string(*c.res) : "none");
    auto ordered = dungeon::orderSources(sources, c.res);
    std::vector<std::string> names;
    int flagged = 0;
    for (const auto& o : ordered) {
      names.push_back(o.source->name);
      flagged += o.flagged ? 1 : 0;
    }
    EXPECT_EQ(names, c.order);
    EXPECT_EQ(flagged, c.flagged);
  }
}

}  // namespace
}  // namespace pilgrim::testing
