// The lineup screen and its drag grid beyond what the scenarios show: the counters and support
// labels, the empty-cell markers, the guide's replay, and what a close in the middle of a gesture
// or a slide leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lineup/lineup_screen.h"
#include "lineup_fixture.h"

namespace pilgrim::testing {
namespace {

using lineup::LineupScreen;

// The lineup screen opened on a lineup push.
struct Screen : Lineup {
  Screen(std::int64_t sum, const std::vector<std::pair<std::int64_t, std::int64_t>>& entries,
         int partnerCount = 6) {
    partners(partnerCount, static_cast<int>(entries.size()));
    handle().Formation_Open(std::nullopt);
    lineupPush(sum, 0, entries);
    h.push(modcode::UI_TYPE_VIEW_ALL_ZHENXING, sim::PushWriter().b(0));
    h.complete(messagecode::C_VIEW_TEAM_ZHENXING);
  }
  std::string text(const std::string& target) {
    auto n = h.widget("zhenxingmain", target);
    return n ? n->getString() : "(none)";
  }
  // The visible markers of an animation on the six cells' holders.
  int markers(const std::string& animation) {
    int n = 0;
    for (const char* holder : {"KXWidget42", "KXWidget36", "KXWidget34", "KXWidget38",
                               "KXWidget39", "KXWidget40"}) {
      auto node = h.widget("zhenxingmain", std::string("dangqianzhenxing/") + holder);
      if (!node) continue;
      for (const auto& child : node->getChildren()) {
        n += child->getString() == animation && child->isVisible();
      }
    }
    return n;
  }
  void touch(const std::string& target, int event, host::Point p) {
    auto node = h.widget("zhenxingmain", target);
    ASSERT_TRUE(node) << target;
    host::WidgetEvent ev;
    ev.x = p.x;
    ev.y = p.y;
    node->fire(host::EventKind::Touch, event, ev);
  }
};

// World points of the layout: the cells' frames and the list area.
constexpr host::Point kCell2{595, 425}, kCell3{765, 425}, kList{150, 355}, kNowhere{1200, 100};

TEST(LineupScreen, TheCountersAndSupportLabelsFollowHowManyMayStand) {
  struct Case {
    std::int64_t sum;
    std::vector<std::pair<std::int64_t, std::int64_t>> entries;
    const char* main;
    const char* support;
    const char* status;
  };
  const Case cases[] = {
      {6, {{101, 1}, {102, 2}, {103, 3}, {104, 4}, {105, 5}}, "5/5", "1/1", "已开启助阵位"},
      {6, {{101, 1}, {102, 2}, {103, 3}, {104, 4}}, "5/5", "0/1", "已开启助阵位"},
      {6, {{101, 1}, {102, 2}}, "3/5", "0/1", "已开启助阵位"},
      {5, {{101, 1}, {102, 2}}, "3/5", "0/1", "提升到鸿蒙圣仙境界可开启助阵位"},
      {4, {{101, 1}, {102, 2}, {103, 3}}, "4/4", "0/1", "提升到鸿蒙圣仙境界可开启助阵位"},
  };
  for (const Case& c : cases) {
    Screen s(c.sum, c.entries);
    EXPECT_EQ(s.text("dangqianzhenxing/KXLabel59"), c.main) << c.sum;
    EXPECT_EQ(s.text("dangqianzhenxing/KXLabel74"), c.support) << c.sum;
    EXPECT_EQ(s.text("dangqianzhenxing/KXLabel72"), c.status) << c.sum;
  }
}

// How many widgets each render batch under a widget draws, in the order they were added.
std::vector<int> batchesUnder(Harness& h, const std::string& target) {
  std::vector<int> out;
  auto node = h.widget("zhenxingmain", target);
  if (!node) return {-1};
  for (const auto& child : node->getChildren()) {
    if (child->getBatchNodeCount() > 0) out.push_back(child->getBatchNodeCount());
  }
  return out;
}

TEST(LineupScreen, StaticPicturesAreDrawnInBatchesAndAListDropThatLandsNowhereRedrawsTheRows) {
  Screen s(4, {{101, 1}, {102, 2}}, 25);
  // the frame's ten pictures; the partner rows five nodes a row, so 19 rows to a batch
  EXPECT_EQ(batchesUnder(s.h, "KXWidget2"), (std::vector<int>{10}));
  EXPECT_EQ(batchesUnder(s.h, "ListScroll28"), (std::vector<int>{19, 6}));
  // the tab's panels, then the six marker holders with the two bonus panels
  EXPECT_EQ(batchesUnder(s.h, "dangqianzhenxing/KXWidget24"), (std::vector<int>{4, 8}));

  // A partner off the lineup dragged from its row and let go where no rectangle is: the rows'
  // batches are made again, still one node a row, and nothing is sent.
  auto row = s.h.widget("zhenxingmain", "ListScroll28[4]/KXWidget7");
  ASSERT_TRUE(row);
  host::WidgetEvent ev;
  ev.x = kList.x;
  ev.y = kList.y;
  row->fire(host::EventKind::Touch, 6, ev);  // the long press
  ev.x = kNowhere.x;
  ev.y = kNowhere.y;
  row->fire(host::EventKind::Touch, 2, ev);
  s.h.mark();
  row->fire(host::EventKind::Touch, 4, ev);
  EXPECT_TRUE(s.h.sent(messagecode::C_VIEW_TEAM_MOVE).empty());
  EXPECT_TRUE(s.h.logged("obtainPartBatch: 1"));
  EXPECT_TRUE(s.h.logged("obtainPartBatch: 2"));
  EXPECT_EQ(batchesUnder(s.h, "ListScroll28"), (std::vector<int>{19, 6}));
}

// The change-formation tab: its background, the rows' frames five to a row in shared batches,
// and each row's other pictures in a batch of its own under the row's frame.
TEST(LineupScreen, TheFormationRowsDrawTheirFramesInSharedBatches) {
  Lineup g;
  g.partners(2, 1);
  g.handle().Formation_Open(std::nullopt);
  g.lineupPush(4, 0, {{101, 1}});
  g.formationPush();
  g.h.complete(messagecode::C_VIEW_TEAM_ZHENXING);
  g.h.host.gameCore().hero.props[6] = 30;
  ASSERT_TRUE(g.h.tap("zhenxingmain", "formation_KXWidget25_Widget_Event_TouchUpInside"));
  g.h.wait(0.5);
  EXPECT_EQ(batchesUnder(g.h, "huanzhen/KXWidget77"), (std::vector<int>{2}));
  EXPECT_EQ(batchesUnder(g.h, "huanzhen/ListScroll91"), (std::vector<int>{15}));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(batchesUnder(g.h, "huanzhen/ListScroll91[" + std::to_string(k) + "]/KXWidget116"),
              (std::vector<int>{14}))
        << "row " << k;
  }
}

TEST(LineupScreen, AFullLineupMakesNoEmptyCellMarker) {
  struct Case {
    std::int64_t sum;
    std::vector<std::pair<std::int64_t, std::int64_t>> entries;
    int kong;
  };
  const Case cases[] = {
      {4, {{101, 1}, {102, 2}, {103, 3}}, 0},  // four stand of four: full
      {4, {{101, 1}, {102, 2}}, 3},            // three of four: every empty cell marked
      {6, {{101, 1}, {102, 2}, {103, 3}, {104, 4}, {105, 5}}, 0},
  };
  for (const Case& c : cases) {
    Screen s(c.sum, c.entries);
    EXPECT_EQ(s.markers("kong"), c.kong) << c.sum << " may stand, " << c.entries.size() + 1;
  }
  // A take-off that completes opens a cell: its marker shows.
  Screen s(4, {{101, 1}, {102, 2}, {103, 3}});
  s.touch("dangqianzhenxing/KXWidget45", 0, kCell2);
  s.touch("dangqianzhenxing/KXWidget45", 4, kList);
  s.h.complete(messagecode::C_VIEW_TEAM_MOVE);
  EXPECT_EQ(s.markers("kong"), 3);
}

TEST(LineupScreen, ACloseInTheMiddleOfAGestureLeavesNoTargetForTheNextOpening) {
  Screen s(4, {{101, 1}, {102, 2}});
  s.touch("dangqianzhenxing/KXWidget45", 0, kCell2);
  s.touch("dangqianzhenxing/KXWidget45", 2, kCell3);
  EXPECT_EQ(s.markers("zhenxing"), 1);
  ASSERT_TRUE(s.h.tap("zhenxingmain", "formation_close"));
  s.handle().Formation_Open(std::nullopt);
  s.lineupPush(4, 0, {{101, 1}, {102, 2}});
  s.h.complete(messagecode::C_VIEW_TEAM_ZHENXING);
  s.h.mark();
  // The release of the old gesture lands on the new screen's cell 1: no member was lifted there.
  s.touch("dangqianzhenxing/KXWidget46", 4, kCell3);
  EXPECT_TRUE(s.h.sent(messagecode::C_VIEW_TEAM_MOVE).empty());
  EXPECT_EQ(s.markers("zhenxing"), 0);
  EXPECT_TRUE(s.h.widget("zhenxingmain", "dangqianzhenxing/KXWidget45")->isVisible());
  EXPECT_TRUE(s.h.widget("zhenxingmain", "dangqianzhenxing/KXWidget46")->isVisible());
}

TEST(LineupScreen, ADropOutsideEveryRectanglePutsTheMemberBackAndSendsNothing) {
  Screen s(4, {{101, 1}, {102, 2}});
  s.touch("dangqianzhenxing/KXWidget45", 0, kCell2);
  EXPECT_FALSE(s.h.widget("zhenxingmain", "dangqianzhenxing/KXWidget45")->isVisible());
  s.touch("dangqianzhenxing/KXWidget45", 4, kNowhere);
  EXPECT_TRUE(s.h.sent(messagecode::C_VIEW_TEAM_MOVE).empty());
  EXPECT_TRUE(s.h.widget("zhenxingmain", "dangqianzhenxing/KXWidget45")->isVisible());
}

TEST(LineupScreen, TheGuideReplaysDragsOnlyWhileTheLineupIsOpen) {
  Screen s(4, {{101, 1}, {102, 2}});
  auto& c = s.h.client;
  // A press on an empty cell: the move and the release do nothing.
  LineupScreen::GuideScriptWaitSlitherIndex(c, -1);
  LineupScreen::GuideScriptWaitSlither(c, 765, 225, 0, false);
  LineupScreen::GuideScriptWaitSlither(c, 595, 425, 1, false);
  LineupScreen::GuideScriptWaitSlither(c, 595, 425, 2, true);
  EXPECT_TRUE(s.h.sent(messagecode::C_VIEW_TEAM_MOVE).empty());
  // Cell mode stayed on: cell 2 dragged onto cell 3 (wire cell 2) moves partner 101 there.
  LineupScreen::GuideScriptWaitSlither(c, kCell2.x, kCell2.y, 0, false);
  EXPECT_TRUE(s.h.widget("zhenxingmain", "dangqianzhenxing/KXWidget45")->isVisible());
  LineupScreen::GuideScriptWaitSlither(c, kCell3.x, kCell3.y, 1, false);
  LineupScreen::GuideScriptWaitSlither(c, kCell3.x, kCell3.y, 2, true);
  auto moves = s.h.sent(messagecode::C_VIEW_TEAM_MOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0]->values, values(101, 2));
  // List mode: row 0 is partner 103 (off), dropped on the empty sixth cell.
  s.h.mark();
  LineupScreen::GuideScriptWaitSlitherIndex(c, 2);
  LineupScreen::GuideScriptWaitSlither(c, 150, 355, 0, false);
  LineupScreen::GuideScriptWaitSlither(c, 765, 225, 2, true);
  moves = s.h.sent(messagecode::C_VIEW_TEAM_MOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0]->values, values(103, 5));
  // Closed, the guide's calls do nothing.
  ASSERT_TRUE(s.h.tap("zhenxingmain", "formation_close"));
  s.h.mark();
  LineupScreen::GuideScriptWaitSlitherIndex(c, -1);
  LineupScreen::GuideScriptWaitSlither(c, kCell2.x, kCell2.y, 0, false);
  LineupScreen::GuideScriptWaitSlither(c, kCell3.x, kCell3.y, 2, true);
  EXPECT_TRUE(s.h.sent(messagecode::C_VIEW_TEAM_MOVE).empty());
}

TEST(LineupScreen, TheSlidesTouchBlockerGoesWithTheScreen) {
  Screen s(4, {{101, 1}});
  s.h.host.gameCore().hero.props[6] = 30;
  const auto before = s.h.host.windowManager().windowNodes().size();
  ASSERT_TRUE(s.h.tap("zhenxingmain", "formation_KXWidget25_Widget_Event_TouchUpInside"));
  EXPECT_EQ(s.h.host.windowManager().windowNodes().size(), before + 1);
  // Closed before the slide ends: the blocker leaves with the screen.
  ASSERT_TRUE(s.h.tap("zhenxingmain", "formation_close"));
  s.h.wait(1);
  EXPECT_EQ(s.h.host.windowManager().windowNodes().size(), before);
  // A whole slide removes it at its end.
  Screen t(4, {{101, 1}});
  t.h.host.gameCore().hero.props[6] = 30;
  ASSERT_TRUE(t.h.tap("zhenxingmain", "formation_KXWidget25_Widget_Event_TouchUpInside"));
  t.h.wait(0.5);
  EXPECT_EQ(t.h.host.windowManager().windowNodes().size(), before);
}

TEST(LineupScreen, TheFlagOfTheQualificationLeadsTheCloseBack) {
  Lineup g;
  g.partners(1, 0);
  for (std::optional<std::int64_t> flag : {std::optional<std::int64_t>(), std::optional<std::int64_t>(1)}) {
    g.h.mark();
    g.handle().Formation_Open(flag);
    g.lineupPush(4, 0, {});
    g.h.complete(messagecode::C_VIEW_TEAM_ZHENXING);
    ASSERT_TRUE(g.h.tap("zhenxingmain", "formation_close"));
    EXPECT_EQ(g.handle().formation_data(), nullptr);
    if (!flag) {
      EXPECT_TRUE(g.h.sent(messagecode::C_UI_VIEW_KUAFU_PLAYERS).empty());
      continue;
    }
    // The close asks for the qualification; the screen opens when the answer has come.
    auto asked = g.h.sent(messagecode::C_UI_VIEW_KUAFU_PLAYERS);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->values, values(0, 0));
    EXPECT_FALSE(g.h.screen("huodong_kuafu03"));
    g.h.complete(messagecode::C_UI_VIEW_KUAFU_PLAYERS);
    EXPECT_TRUE(g.h.screen("huodong_kuafu03")) << "the qualification opens on the answer";
  }
}

TEST(LineupScreen, WithNoFormationsTheButtonDoesNothing) {
  Screen s(4, {{101, 1}});
  s.h.host.gameCore().hero.props[6] = 30;
  ASSERT_TRUE(s.h.tap("zhenxingmain", "formation_KXWidget25_Widget_Event_TouchUpInside"));
  s.h.wait(0.5);
  ASSERT_TRUE(s.h.widget("zhenxingmain", "huanzhen/KXWidget81")->isVisible());
  s.h.mark();
  ASSERT_TRUE(s.h.tap("zhenxingmain", "formation_KXWidget81_Widget_Event_TouchUpInside"));
  EXPECT_TRUE(s.h.sent(messagecode::C_VIEW_TEAM_UNLOCK).empty());
  EXPECT_TRUE(s.h.sent(messagecode::C_VIEW_TEAM_CHANGE_ZHENXING).empty());
  EXPECT_EQ(s.h.widget("zhenxingmain", "huanzhen/ListScroll91")->getListNodeCount(), 0);
  EXPECT_EQ(s.h.happened(), std::vector<std::string>{"sound anniu"}) << "the button's click alone";
}

TEST(LineupScreen, TheEyeMarkersStandOnTheCellsOfTheFormationInUse) {
  Lineup g;
  g.partners(2, 1);
  g.handle().Formation_Open(std::nullopt);
  g.lineupPush(4, 0, {{101, 1}});
  g.formationPush();  // 鱼鳞阵 in use: its eyes are wire cells 1 and 4
  g.h.complete(messagecode::C_VIEW_TEAM_ZHENXING);
  auto eyes = [&] {
    std::vector<int> cells;
    const char* holders[] = {"KXWidget42", "KXWidget36", "KXWidget34",
                             "KXWidget38", "KXWidget39", "KXWidget40"};
    for (int k = 0; k < 6; ++k) {
      auto node = g.h.widget("zhenxingmain", std::string("dangqianzhenxing/") + holders[k]);
      for (const auto& child : node->getChildren()) {
        if (child->getString() == "zhenyan") cells.push_back(k + 1);
      }
    }
    return cells;
  };
  EXPECT_EQ(eyes(), (std::vector<int>{2, 5}));
  // A formation put in use (its request completed) moves them; the old ones go.
  g.handle().putInUse(1);
  EXPECT_EQ(eyes(), (std::vector<int>{1, 3}));
  EXPECT_EQ(g.h.widget("zhenxingmain", "dangqianzhenxing/KXLabel131")->getString(), "锋矢阵");
}

}  // namespace
}  // namespace pilgrim::testing
