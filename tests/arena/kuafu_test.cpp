// The cross-server hub and qualification beyond their scenarios: the enter buttons' requests and
// what their answers open, a failed enter, the ranking's pages and refills, the match countdown's
// edges, the lineup panel, the match state at every opening, Change lineup and the way back
// through the lineup screen, Close, and pushes while the screens are closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/tournament.h"
#include "arena/kuafu_qualification_screen.h"
#include "framework/screens.h"
#include "pilgrim-sim/inspect.h"
#include "harness.h"
#include "lineup/lineup_fixture.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

// Both names serve two different lookups: the harness's screen and widget calls, which find the
// form, and Screens::getselfByxml, which tells whether the screen is still open. The hub can be
// open there while its form is hidden, so the tests ask both.
constexpr const char* kHub = "huodong_kuafumain";
constexpr const char* kQualification = "huodong_kuafu03";

// Each stage is a name, an empty string and a state byte, and one more empty string closes the
// record. In the tests below state 0 hides the stage's enter button, while 1 and 2 leave it
// visible.
sim::PushWriter stages(int qualification, int knockout, int final) {
  return sim::PushWriter().s("资格赛").s("").b(qualification).s("淘汰赛").s("").b(knockout)
      .s("决赛").s("").b(final).s("");
}

// A whole qualification record of `kind` with `rows` ranking rows (the own player id 1002).
sim::PushWriter qualification(int kind, int seconds, int rows = 1) {
  // Kind 1 opens the screen by itself. Kind 0 redraws an open one, or waits as data for whatever
  // opens it next.
  sim::PushWriter w;
  w.b(kind).i(seconds).i(1002).h(rows);
  for (int k = 1; k <= rows; ++k) {
    // Row k has the id 1000 + k, so the own id 1002 falls on the second row, list index 1. With
    // the default single row the own player is not in the ranking at all.
    w.s("p" + std::to_string(k)).s("选手" + std::to_string(k)).i(1000 - k).i(1000 + k).b(0)
        .s("一服");
  }
  // The same five closing fields follow whatever the row count, so two records differ by kind,
  // seconds and rows alone.
  return w.h(0).i(5).h(0).h(2).h(5);
}

// Member k gets the picture id 12 + k, so five members carry 12 to 16. The closing 9000 is the
// number the panel's power label shows.
sim::PushWriter lineupRecord(int members) {
  sim::PushWriter w;
  w.s("head").b(members);
  for (int k = 0; k < members; ++k) w.h(12 + k);
  return w.i(9000);
}

// Each instance owns its own Harness, so a second Kuafu in the same test starts a fresh game with
// no rows loaded, no lineup and no open screens.
struct Kuafu {
  Harness h;
  activity::TournamentHandle& t() { return h.client.get<activity::TournamentHandle>(); }
  // A missing widget gives "(none)", so a wrong path fails as a readable text mismatch and not as
  // a null dereference.
  std::string text(const char* screen, const std::string& target) {
    auto n = h.widget(screen, target);
    return n ? n->getString() : "(none)";
  }
  // A missing widget counts as invisible here, just like a hidden one.
  bool visible(const char* screen, const std::string& target) {
    auto n = h.widget(screen, target);
    return n && n->isVisible();
  }
  // This asks whether the form can be seen. A hub hidden under a stage gives false here although
  // getselfByxml still finds it.
  bool shown(const char* screen) {
    auto n = h.screen(screen);
    return n && n->isVisible();
  }
  // The order is that of a real exchange: the request, the stages record, then the completion. The
  // completion is what opens the hub, so the record has to be in before it.
  void openHub(int qualification = 1, int knockout = 1, int final = 1) {
    t().CrossSeverBattleOpen();
    h.push(modcode::UI_TYPE_VIEW_KUAFU_ROUNDS, stages(qualification, knockout, final));
    h.complete(messagecode::C_UI_VIEW_KUAFU_ROUND);
  }
  // The qualification opened by its record, with no parent.
  void openQualification(int seconds = 60, int rows = 1) {
    h.push(modcode::UI_TYPE_VIEW_KUAFU_PLAYERS, qualification(1, seconds, rows));
  }
  // A missing list gives -1, which keeps a closed screen apart from an open one with an empty
  // ranking.
  int rows() {
    auto list = h.widget(kQualification, "ListScroll10");
    return list ? list->getListNodeCount() : -1;
  }
  // The player pulls the ranking past its end and lets go.
  void pull() {
    auto node = h.widget(kQualification, "ListScroll10");
    ASSERT_TRUE(node);
    // The offset puts the list past its end first; the touch events are then down at 400, a drag
    // to 380 and the release inside, which is when more rows may load.
    node->setContentOffset({0, 30});
    host::WidgetEvent ev;
    ev.y = 400;
    node->fire(host::EventKind::Touch, 0, ev);
    ev.y = 380;
    node->fire(host::EventKind::Touch, 1, ev);
    node->fire(host::EventKind::Touch, 3, ev);
  }
  // Both a missing widget and a widget without a picture give nullopt.
  std::optional<host::Picture> picture(const char* screen, const std::string& target) {
    auto n = h.widget(screen, target);
    return n ? scenario::inspect::shownPicture(*n) : std::nullopt;
  }
};

TEST(KuafuHub, EachEnterAsksForItsStageAndItsAnswerHidesTheHubUnderTheStage) {
  // The request's two values are the stage and a second number that differs by button. Stage 0 is
  // the qualification, which has a screen of its own; stages 1 and 2 both go through the
  // WeedoutMain opener.
  struct Case {
    const char* button;
    std::vector<std::int64_t> asked;
  };
  for (const Case& c : {Case{"KXWidget14", {0, 0}}, Case{"KXWidget24", {1, 9}},
                        Case{"KXWidget34", {2, 8}}}) {
    SCOPED_TRACE(c.button);
    Kuafu g;
    std::vector<bool> knockouts;
    // The knockout stages open through this registered opener. Recording its argument shows how
    // often it ran and that it was told it came from the hub.
    g.h.client.get<Openers>().add(openers::WeedoutMain,
                                  [&](bool fromHub) { knockouts.push_back(fromHub); });
    g.openHub();
    g.h.mark();
    ASSERT_TRUE(g.h.tap(kHub, c.button));
    auto sent = g.h.sent(messagecode::C_UI_VIEW_KUAFU_PLAYERS);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->values, values(c.asked[0], c.asked[1]));
    // A failed answer leaves the hub shown and opens nothing.
    g.h.complete(messagecode::C_UI_VIEW_KUAFU_PLAYERS, 1);
    EXPECT_TRUE(g.shown(kHub));
    EXPECT_TRUE(knockouts.empty());
    ASSERT_TRUE(g.h.tap(kHub, c.button));
    // Only the qualification gets a record, and of kind 0, which opens nothing by itself. The
    // screen found below therefore comes from the completion.
    if (c.asked[0] == 0) g.h.push(modcode::UI_TYPE_VIEW_KUAFU_PLAYERS, qualification(0, 60));
    g.h.complete(messagecode::C_UI_VIEW_KUAFU_PLAYERS);
    // The hub must stay registered while hidden.
    EXPECT_TRUE(g.h.client.get<Screens>().getselfByxml(kHub)) << "the hub stays open";
    EXPECT_FALSE(g.shown(kHub));
    if (c.asked[0] == 0) {
      EXPECT_TRUE(g.h.client.get<Screens>().getselfByxml(kQualification));
      EXPECT_TRUE(knockouts.empty());
    } else {
      // Exactly one entry: the failed attempt before it added none.
      EXPECT_EQ(knockouts, std::vector<bool>{true});
    }
  }
}

TEST(KuafuHub, AStageNotStartedCannotBeEntered) {
  Kuafu g;
  // The three states differ on purpose: 2 is an ended stage, 0 one not started, 1 one that can be
  // entered as well.
  g.openHub(2, 0, 1);
  EXPECT_TRUE(g.visible(kHub, "KXWidget14")) << "an ended stage can be entered";
  EXPECT_FALSE(g.visible(kHub, "KXWidget24"));
  EXPECT_TRUE(g.visible(kHub, "KXWidget34"));
  // The icon again while the hub is open fills the same hub.
  g.t().CrossSeverBattleOpen();
  // The second stage goes from 0 to 1 and the third from 1 to 0, so the refill has to both show a
  // hidden button and hide a visible one.
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_ROUNDS, stages(2, 1, 0));
  g.h.complete(messagecode::C_UI_VIEW_KUAFU_ROUND);
  EXPECT_TRUE(g.visible(kHub, "KXWidget24"));
  EXPECT_FALSE(g.visible(kHub, "KXWidget34"));
}

TEST(KuafuQualification, TheRankingShowsTenAndTenMoreAPullAndARefillKeepsTheRowsLoaded) {
  Kuafu g;
  // With 25 rows the pages run 10, 20, 25: the last pull finds five rows left, and a further pull
  // changes nothing.
  g.openQualification(60, 25);
  EXPECT_EQ(g.rows(), 10);
  g.pull();
  EXPECT_EQ(g.rows(), 20);
  // A refill while 20 rows are loaded keeps 20.
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_PLAYERS, qualification(0, 60, 25));
  EXPECT_EQ(g.rows(), 20);
  g.pull();
  EXPECT_EQ(g.rows(), 25);
  g.pull();
  EXPECT_EQ(g.rows(), 25) << "nothing more to load";
  // Places 1 to 3 wear their medals, the fourth none.
  for (int row = 0; row < 4; ++row) {
    // List indices start at 0, so rows 0 to 2 are places 1 to 3, with the picture ids 79, 80 and
    // 81.
    auto medal = g.h.widget(kQualification, "ListScroll10[" + std::to_string(row) + "]/KXWidget3");
    ASSERT_TRUE(medal);
    EXPECT_EQ(medal->isVisible(), row < 3) << row;
    if (row < 3) EXPECT_EQ(g.picture(kQualification, "ListScroll10[" + std::to_string(row) + "]/KXWidget3"),
                           (host::Picture{.atlas = "ui", .id = 79 + row}));
  }
  EXPECT_EQ(g.text(kQualification, "ListScroll10[1]/KXLabel10"), "一服");
  // The own row (id 1002) is yellow.
  auto own = g.h.widget(kQualification, "ListScroll10[1]/KXLabel6");
  EXPECT_EQ(own->getColor(), (host::Color3{255, 255, 85}));
  // A record of ten or fewer rows while fewer were loaded shows its first ten.
  Kuafu f;
  f.openQualification(60, 8);
  EXPECT_EQ(f.rows(), 8);
  f.h.push(modcode::UI_TYPE_VIEW_KUAFU_PLAYERS, qualification(0, 60, 25));
  // The refill shows the larger of ten and the rows loaded before: 8 loaded gives 10 here, while
  // 20 loaded gave 20 above.
  EXPECT_EQ(f.rows(), 10);
}

TEST(KuafuQualification, TheMatchCountdownsEdges) {
  Kuafu g;
  // 1800 seconds is the largest time that counts down. 1801, pushed further down, already reads as
  // outside the match time.
  g.openQualification(1800);
  EXPECT_EQ(g.text(kQualification, "KXLabel20"), "00:30:00");
  g.h.wait(1800);
  // Reaching zero still shows a time. The text for no match comes one second later.
  EXPECT_EQ(g.text(kQualification, "KXLabel20"), "00:00:00");
  g.h.wait(1);
  EXPECT_EQ(g.text(kQualification, "KXLabel20"), "非比赛时间");
  // A time of its own restarts it; one above 1800 while it runs ends it.
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_PLAYERS, sim::PushWriter().b(2).i(5));
  // A kind-2 record carries the seconds and nothing else. It starts the countdown again even after
  // the last one had run out.
  EXPECT_EQ(g.text(kQualification, "KXLabel20"), "00:00:05");
  g.h.wait(1);
  EXPECT_EQ(g.text(kQualification, "KXLabel20"), "00:00:04");
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_PLAYERS, sim::PushWriter().b(2).i(1801));
  EXPECT_EQ(g.text(kQualification, "KXLabel20"), "非比赛时间");
  // Three seconds are enough for a countdown left running from the 5 above to write over the
  // label.
  g.h.wait(3);
  EXPECT_EQ(g.text(kQualification, "KXLabel20"), "非比赛时间") << "the countdown ended";
  // A pushed 0 shows the text for no match at once, unlike a countdown that reaches 0 and shows
  // 00:00:00 for a second.
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_PLAYERS, sim::PushWriter().b(2).i(0));
  EXPECT_EQ(g.text(kQualification, "KXLabel20"), "非比赛时间");
}

TEST(KuafuQualification, TheLineupPanelFillsFiveCellsAndFramesTheFifth) {
  Kuafu g;
  g.openQualification();
  EXPECT_EQ(g.text(kQualification, "KXLabel42"), "战力：0");
  // Five come before four in the same game, so the second record must clear the fifth cell and
  // take away its frame. In the reverse order a picture left behind would go unnoticed.
  for (int members : {5, 4}) {
    SCOPED_TRACE(members);
    g.h.push(modcode::UI_TYPE_VIEW_KUAFU_MERICON, lineupRecord(members));
    EXPECT_EQ(g.text(kQualification, "KXLabel42"), "战力：9000");
    for (int cell = 0; cell < 5; ++cell) {
      // The pictures are KXWidget43 to KXWidget47 and the frames KXWidget53 to KXWidget57, so the
      // fifth cell, index 4, is 47 with the frame 57.
      const auto pic = g.picture(kQualification, "KXWidget4" + std::to_string(3 + cell));
      if (cell < members) {
        EXPECT_EQ(pic, (host::Picture{.atlas = "icon", .id = 12 + cell})) << cell;
      } else {
        // A cleared cell may have no picture or one with a negative id; both count.
        EXPECT_TRUE(!pic || pic->id < 0) << "cell " << cell << " is cleared";
      }
      EXPECT_EQ(g.visible(kQualification, "KXWidget5" + std::to_string(3 + cell)),
                members == 5 && cell == 4)
          << cell;
    }
  }
  // A lineup that comes while the screen is closed shows when it opens.
  Kuafu f;
  f.h.push(modcode::UI_TYPE_VIEW_KUAFU_PLAYERS, qualification(0, 60));
  f.h.push(modcode::UI_TYPE_VIEW_KUAFU_MERICON, lineupRecord(5));
  EXPECT_FALSE(f.h.screen(kQualification)) << "neither record opens it";
  // The screen is opened directly, with no request and no further push, so what it shows must come
  // from the records kept while it was closed.
  arena::QualificationScreen::QualificationMain(f.h.client);
  EXPECT_EQ(f.text(kQualification, "KXLabel42"), "战力：9000");
  EXPECT_TRUE(f.visible(kQualification, "KXWidget57"));
}

TEST(KuafuQualification, EveryOpeningStartsOutOfMatching) {
  Kuafu g;
  g.openQualification();
  // Match, Cancel and Submit share one request and differ by its value: 0, 1 and 2. The mark
  // before each checked tap makes element [0] that tap's own request.
  g.h.mark();
  ASSERT_TRUE(g.h.tap(kQualification, "QualificationMatch_Widget_Event_TouchUpInside"));
  EXPECT_EQ(g.h.sent(messagecode::C_UI_ATTEND_KUAFU_BATTLE)[0]->values, values(0));
  // A refused match changes nothing.
  g.h.complete(messagecode::C_UI_ATTEND_KUAFU_BATTLE, 1);
  EXPECT_TRUE(g.visible(kQualification, "KXWidget60"));
  ASSERT_TRUE(g.h.tap(kQualification, "QualificationMatch_Widget_Event_TouchUpInside"));
  g.h.complete(messagecode::C_UI_ATTEND_KUAFU_BATTLE);
  // KXWidget60 stands for being out of matching and KXWidget66 for matching. The successful
  // completion swaps them, not the tap.
  EXPECT_FALSE(g.visible(kQualification, "KXWidget60"));
  EXPECT_TRUE(g.visible(kQualification, "KXWidget66"));
  // A redraw keeps the matching panel; an opening record shows Match again.
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_PLAYERS, qualification(0, 60));
  EXPECT_TRUE(g.visible(kQualification, "KXWidget66"));
  g.h.mark();
  // The cancel is left unanswered here, so that the opening record arrives before its completion.
  ASSERT_TRUE(g.h.tap(kQualification, "QualificationCancelMatch_Event_TouchUpInside"));
  EXPECT_EQ(g.h.sent(messagecode::C_UI_ATTEND_KUAFU_BATTLE)[0]->values, values(1));
  g.openQualification();
  EXPECT_TRUE(g.visible(kQualification, "KXWidget60"));
  EXPECT_FALSE(g.visible(kQualification, "KXWidget66"));
  // The cancel's late answer finds the screen out of matching already and leaves it so.
  g.h.complete(messagecode::C_UI_ATTEND_KUAFU_BATTLE);
  EXPECT_TRUE(g.visible(kQualification, "KXWidget60"));
  // Submit sends step 2 and changes nothing on its answer.
  g.h.mark();
  ASSERT_TRUE(g.h.tap(kQualification, "QualificationSunmit_Event_TouchUpInside"));
  EXPECT_EQ(g.h.sent(messagecode::C_UI_ATTEND_KUAFU_BATTLE)[0]->values, values(2));
  g.h.complete(messagecode::C_UI_ATTEND_KUAFU_BATTLE);
  EXPECT_TRUE(g.visible(kQualification, "KXWidget60"));
}

TEST(KuafuQualification, ChangeLineupClosesBothAndTheLineupsCloseLeadsBackWithoutAParent) {
  // This test needs the lineup fixture, so it opens the hub by hand with the same request, record
  // and completion as Kuafu::openHub.
  Lineup g;
  g.partners(1, 0);
  auto& t = g.h.client.get<activity::TournamentHandle>();
  t.CrossSeverBattleOpen();
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_ROUNDS, stages(1, 0, 0));
  g.h.complete(messagecode::C_UI_VIEW_KUAFU_ROUND);
  ASSERT_TRUE(g.h.tap(kHub, "KXWidget14"));
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_PLAYERS, qualification(0, 60));
  g.h.complete(messagecode::C_UI_VIEW_KUAFU_PLAYERS);
  ASSERT_TRUE(g.h.screen(kQualification));
  g.h.mark();
  ASSERT_TRUE(g.h.tap(kQualification, "QualificationChangeZX_Event_TouchUpInside"));
  auto& screens = g.h.client.get<Screens>();
  EXPECT_FALSE(screens.getselfByxml(kQualification));
  EXPECT_FALSE(screens.getselfByxml(kHub));
  EXPECT_EQ(g.h.sent(messagecode::C_VIEW_TEAM_ZHENXING).size(), 1u) << "the lineup is asked for";
  // The lineup screen opens from its own push and completion, and must be there before its close
  // button can be tapped.
  g.lineupPush(4, 0, {});
  g.h.complete(messagecode::C_VIEW_TEAM_ZHENXING);
  ASSERT_TRUE(g.h.tap("zhenxingmain", "formation_close"));
  // Closing the lineup asks for the qualification again. The kind-0 record opens nothing, so the
  // completion brings the screen back, now without a hub under it.
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_PLAYERS, qualification(0, 60));
  g.h.complete(messagecode::C_UI_VIEW_KUAFU_PLAYERS);
  ASSERT_TRUE(screens.getselfByxml(kQualification));
  // No parent: Back asks for the stages once more and opens the hub on that answer.
  g.h.mark();
  ASSERT_TRUE(g.h.tap(kQualification, "QualificationBack_Widget_Event_TouchUpInside"));
  EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_KUAFU_ROUND).size(), 1u);
  g.h.complete(messagecode::C_UI_VIEW_KUAFU_ROUND, 1);
  EXPECT_TRUE(screens.getselfByxml(kQualification)) << "a failed Back leaves it open";
  ASSERT_TRUE(g.h.tap(kQualification, "QualificationBack_Widget_Event_TouchUpInside"));
  // The mark comes after the tap, so the one request counted below is the one sent by the
  // completion itself. Back thus takes two round trips: the first closes the qualification, the
  // second opens the hub.
  g.h.mark();
  g.h.complete(messagecode::C_UI_VIEW_KUAFU_ROUND);
  EXPECT_FALSE(screens.getselfByxml(kQualification));
  EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_KUAFU_ROUND).size(), 1u);
  EXPECT_FALSE(screens.getselfByxml(kHub));
  g.h.complete(messagecode::C_UI_VIEW_KUAFU_ROUND);
  EXPECT_TRUE(screens.getselfByxml(kHub));
}

TEST(KuafuQualification, CloseTakesTheHubAtOnceAndTellsTheServer) {
  Kuafu g;
  g.openHub();
  ASSERT_TRUE(g.h.tap(kHub, "KXWidget14"));
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_PLAYERS, qualification(0, 60));
  g.h.complete(messagecode::C_UI_VIEW_KUAFU_PLAYERS);
  g.h.mark();
  ASSERT_TRUE(g.h.tap(kQualification, "QualificationClose_Widget_Event_TouchUpInside"));
  // No completion is given for this request, so the checks below show that closing does not wait
  // for the answer.
  EXPECT_EQ(g.h.sent(messagecode::C_UI_CLOSE_SERVER_BATTLE).size(), 1u);
  auto& screens = g.h.client.get<Screens>();
  EXPECT_FALSE(screens.getselfByxml(kQualification));
  EXPECT_FALSE(screens.getselfByxml(kHub));
  // The hub was hidden under the qualification, so its form has to be looked for as well as its
  // registration.
  EXPECT_FALSE(g.h.screen(kHub)) << "no form of the hub is left";
}

TEST(KuafuQualification, PushesWhileTheScreensAreClosedOpenNothingButTheOpeningRecord) {
  Kuafu g;
  // None of these records is of kind 1, the one kind that opens the qualification by itself.
  auto pushAll = [&g] {
    g.h.push(modcode::UI_TYPE_VIEW_KUAFU_ROUNDS, stages(1, 1, 1));
    g.h.push(modcode::UI_TYPE_VIEW_KUAFU_SERVERS, sim::PushWriter().s("区").b(1).s("服"));
    g.h.push(modcode::UI_TYPE_VIEW_KUAFU_PLAYERS, qualification(0, 60));
    g.h.push(modcode::UI_TYPE_VIEW_KUAFU_PLAYERS, sim::PushWriter().b(2).i(30));
    g.h.push(modcode::UI_TYPE_VIEW_KUAFU_MERICON, lineupRecord(3));
  };
  pushAll();
  for (const char* screen : {kHub, "huodong_kuafu02", kQualification}) {
    EXPECT_FALSE(g.h.screen(screen)) << screen;
  }
  // Opened, closed, and the same pushes again: nothing opens, nothing is drawn on.
  g.openHub();
  g.openQualification();
  ASSERT_TRUE(g.h.tap(kQualification, "QualificationClose_Widget_Event_TouchUpInside"));
  ASSERT_FALSE(g.h.screen(kQualification));
  g.h.mark();
  pushAll();
  // Two seconds give a countdown started by the 30-second record time to tick, so a timer drawing
  // on the closed screen would show up in the check below.
  g.h.wait(2);
  for (const char* screen : {kHub, "huodong_kuafu02", kQualification}) {
    EXPECT_FALSE(g.h.screen(screen)) << screen;
  }
  EXPECT_EQ(g.h.happened(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pilgrim::testing
