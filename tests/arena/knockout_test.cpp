// The cross-server knockout beyond its scenario: every redraw draws each match's lines from the
// group's results, so a corrected or undecided result puts out what was lit; the final's header;
// the current game's time running out; a push while the knockout is closed opens nothing;
// Close takes the knockout's record with it. The replay picker stands at the touch but never
// lower than 5 pixels from the bottom edge, before the screen's scale. The champion guess marks
// the column of the player picked by seed id, and a pick is made, unmade and sent.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "activity/tournament.h"
#include "arena/kuafu_knockout_screen.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

constexpr const char* kKnockout = "huodong_kuafu04";
constexpr const char* kGuess = "huodong_kuafucx";

struct Knockout {
  Harness h;

  // A group's bracket of eight: seed ids 11-18, player ids 5001-5008; the quarter-finals'
  // winner bytes as given.
  static sim::PushWriter bracket(int kind, int group, const std::vector<int>& quarters,
                                 const std::vector<int>& semis = {}, int champion = -1) {
    sim::PushWriter p;
    p.b(kind).b(group).b(8).i(5003);
    for (int k = 1; k <= 8; ++k) {
      p.b(10 + k).i(5000 + k).s("p" + std::to_string(k)).s("选手" + std::to_string(k))
          .s("服" + std::to_string(k)).b(k % 2);
    }
    p.b(static_cast<int>(quarters.size()));
    for (int q : quarters) p.b(q);
    p.b(static_cast<int>(semis.size()));
    for (int s : semis) p.b(s);
    return p.b(champion).s("淘汰赛");
  }
  // The results: the seeds' codes, then the stage, status and seconds of the current game.
  static sim::PushWriter results(const std::vector<int>& seeds, int stage, int status, int seconds) {
    sim::PushWriter p;
    p.b(static_cast<int>(seeds.size()));
    for (int c : seeds) p.b(c);
    return p.b(0).b(0).b(stage).b(status).i(seconds);
  }
  void show(int kind, int group, const std::vector<int>& quarters, const std::vector<int>& codes = {},
            const std::vector<int>& semis = {}, int champion = -1) {
    h.push(modcode::UI_TYPE_VIEW_KUAFU_FINAL, bracket(kind, group, quarters, semis, champion));
    h.push(modcode::UI_TYPE_VIEW_KUAFU_STATE, results(codes, 4, 0, 65));
  }
  int picture(const char* screen, const std::string& target) {
    auto node = h.widget(screen, target);
    if (!node) return -1;
    auto pic = node->getWidgetState(0);
    return pic ? pic->id : -1;
  }
  bool visible(const char* screen, const std::string& target) {
    auto node = h.widget(screen, target);
    for (host::Widget* n = node.get(); n; n = n->getParent()) {
      if (!n->isVisible()) return false;
    }
    return node != nullptr;
  }
  // A touch at (x, y) in screen pixels, as the host delivers it.
  void touchAt(const char* screen, const std::string& target, float x, float y) {
    host::WidgetEvent ev;
    ev.x = x;
    ev.y = y;
    h.widget(screen, target)->fire(host::EventKind::Touch, 3, ev);
  }
};

TEST(Knockout, EveryRedrawDrawsEachMatchsLinesFromItsResult) {
  Knockout k;
  // The lines of the first quarter-final (upper, lower) and of the first semi-final.
  struct Case {
    const char* what;
    std::vector<int> quarters;
    std::vector<int> semis;
    int qfUpper, qfLower, sfUpper, sfLower;
  };
  const Case cases[] = {
      {"seed 1 won", {11, 12, 13, 14}, {}, 149, 150, 156, 158},
      {"corrected: seed 5 won", {15, 12, 13, 14}, {}, 148, 151, 156, 158},
      {"the semi-final decided for the lower side", {15, 12, 13, 14}, {13}, 148, 151, 156, 159},
      {"undecided again", {-1, 12, 13, 14}, {-1}, 148, 150, 156, 158},
      {"nothing sent", {}, {}, 148, 150, 156, 158},
  };
  k.show(1, 1, cases[0].quarters);
  ASSERT_TRUE(k.h.screen(kKnockout));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    k.show(0, 1, c.quarters, {}, c.semis);
    EXPECT_EQ(k.picture(kKnockout, "KXWidget41"), c.qfUpper);
    EXPECT_EQ(k.picture(kKnockout, "KXWidget42"), c.qfLower);
    EXPECT_EQ(k.picture(kKnockout, "KXWidget49"), c.sfUpper);
    EXPECT_EQ(k.picture(kKnockout, "KXWidget50"), c.sfLower);
  }
  // The other group shown after a lit one lights nothing of its own.
  k.show(0, 1, {11, 16, 13, 18}, {}, {11, 16}, 11);
  EXPECT_EQ(k.picture(kKnockout, "KXWidget43"), 152);
  EXPECT_EQ(k.picture(kKnockout, "KXWidget44"), 155);
  EXPECT_EQ(k.picture(kKnockout, "KXWidget53"), 165);
  EXPECT_EQ(k.picture(kKnockout, "KXWidget54"), 164);
  EXPECT_EQ(k.h.widget(kKnockout, "KXWidget35/KXLabel5")->getString(), "选手1");
  ASSERT_TRUE(k.h.tap(kKnockout, "KXWidget14"));
  k.show(0, 2, {});
  k.h.complete(messagecode::C_UI_VIEW_KUAFU_PLAYERS);
  for (const char* line : {"KXWidget41", "KXWidget44", "KXWidget49", "KXWidget53", "KXWidget54"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(k.picture(kKnockout, line) % 2, 1) << "an unlit line has an even picture";
  }
  EXPECT_EQ(k.h.widget(kKnockout, "KXWidget35/KXLabel5")->getString(), "");
  EXPECT_EQ(k.h.widget(kKnockout, "KXLabel12")->getString(), "C组");
}

TEST(Knockout, TheFinalsHeaderAndTheGameRunningOut) {
  Knockout k;
  k.show(1, 8, {11});
  ASSERT_TRUE(k.h.screen(kKnockout));
  EXPECT_FALSE(k.visible(kKnockout, "KXWidget13"));
  EXPECT_FALSE(k.visible(kKnockout, "KXWidget14"));
  EXPECT_FALSE(k.visible(kKnockout, "KXLabel12"));
  EXPECT_EQ(k.picture(kKnockout, "KXWidget10"), 315);
  // The fifth game's 65 seconds run out: its time goes blank and its row white.
  k.h.wait(65);
  EXPECT_EQ(k.h.widget(kKnockout, "ListScroll80[4]/KXLabel6")->getString(), "00:00:00");
  k.h.wait(1);
  auto state = k.h.widget(kKnockout, "ListScroll80[4]/KXLabel3");
  EXPECT_EQ(state->getString(), "进行中");
  EXPECT_EQ(state->getColor(), (host::Color3{255, 255, 255}));
  EXPECT_EQ(k.h.widget(kKnockout, "ListScroll80[4]/KXLabel6")->getString(), " ");
  // A progress record alone redraws the buttons and the list; time 0 starts no countdown.
  k.h.push(modcode::UI_TYPE_VIEW_KUAFU_STATE, Knockout::results({1}, 5, 1, 0));
  EXPECT_FALSE(k.visible(kKnockout, "KXWidget70"));
  EXPECT_TRUE(k.visible(kKnockout, "KXWidget61"));
  EXPECT_EQ(k.h.widget(kKnockout, "ListScroll80[5]/KXLabel3")->getString(), "已结束");
  EXPECT_EQ(k.h.widget(kKnockout, "ListScroll80[5]/KXLabel6")->getString(), "");
}

TEST(Knockout, APushWhileClosedOpensNothingAndCloseTakesTheRecord) {
  Knockout k;
  k.show(0, 1, {11});
  EXPECT_FALSE(k.h.screen(kKnockout)) << "a refresh record draws only an open knockout";
  k.show(1, 1, {11});
  ASSERT_TRUE(k.h.screen(kKnockout));
  k.h.push(modcode::UI_TYPE_VIEW_KUAFU_STATE, Knockout::results({0, 0, 0, 0, 1}, 4, 0, 65));
  EXPECT_TRUE(k.visible(kKnockout, "KXWidget61")) << "the open knockout follows its results";
  ASSERT_TRUE(k.h.tap(kKnockout, "Weedout_Close_Event_TouchUpInside"));
  EXPECT_FALSE(k.h.screen(kKnockout));
  EXPECT_FALSE(k.h.client.get<activity::TournamentHandle>().taotai());
  EXPECT_EQ(k.h.sent(messagecode::C_UI_CLOSE_SERVER_BATTLE).size(), 1u);
  // Results with no bracket left to hold them redraw nothing.
  k.h.push(modcode::UI_TYPE_VIEW_KUAFU_STATE, Knockout::results({1}, 4, 0, 65));
  EXPECT_FALSE(k.h.screen(kKnockout));
}

TEST(Knockout, ItsOpeningRecordClosesAnOpenQualification) {
  Knockout k;
  // The qualification opened by its record: ranking of one row, the own player id 1002.
  k.h.push(modcode::UI_TYPE_VIEW_KUAFU_PLAYERS,
           sim::PushWriter().b(1).i(60).i(1002).h(1).s("p1").s("选手1").i(999).i(1001).b(0)
               .s("一服").h(0).i(5).h(0).h(2).h(5));
  ASSERT_TRUE(k.h.screen("huodong_kuafu03"));
  k.show(1, 1, {11});
  k.h.wait(1);
  EXPECT_FALSE(k.h.screen("huodong_kuafu03"));
  EXPECT_TRUE(k.h.screen(kKnockout));
}

TEST(ReplayPicker, StandsAtTheTouchButNeverBelowFivePixels) {
  // The panel is 200 high; the screen is drawn at twice the layout's scale.
  struct Case {
    const char* what;
    float x, y;
    float px, py;
  };
  const Case cases[] = {
      {"mid-screen", 600, 500, 300, 200},
      {"near the bottom edge", 400, 40, 200, 2.5f},
      {"on the bottom edge", 100, 0, 50, 2.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Knockout k;
    k.h.host.gameCore().scaleX = 2;
    k.h.host.gameCore().scaleY = 2;
    k.show(1, 3, {11}, {1});
    k.touchAt(kKnockout, "KXWidget61", c.x, c.y);
    ASSERT_TRUE(k.h.screen("huodong_gzxz"));
    auto at = k.h.widget("huodong_gzxz", "KXWidget3")->getPosition();
    EXPECT_FLOAT_EQ(at.x, c.px);
    EXPECT_FLOAT_EQ(at.y, c.py);
    // The second game of the first quarter-final of group D; the picker closes on completion.
    ASSERT_TRUE(k.h.tap("huodong_gzxz", "KXWidget5"));
    EXPECT_EQ(k.h.sent(messagecode::C_UI_SERVER_BATTLE_REPLAY)[0]->values, values(3, 0, 1));
    EXPECT_TRUE(k.h.screen("huodong_gzxz"));
    k.h.complete(messagecode::C_UI_SERVER_BATTLE_REPLAY);
    EXPECT_FALSE(k.h.screen("huodong_gzxz"));
  }
}

struct Guess : Knockout {
  // Opens the guess popup of group B after a guess record with the own pick.
  void open(int champid) {
    show(1, 1, {});
    ASSERT_TRUE(h.tap(kKnockout, "Weedout_ChampionGuess_Event_TouchUpInside"));
    EXPECT_EQ(h.sent(messagecode::C_UI_ATTEND_KUAFU_GUESS)[0]->values, values(1));
    h.push(modcode::UI_TYPE_VIEW_KUAFU_GUESS,
           sim::PushWriter().b(champid).b(3).i(700).i(80).i(5));
    h.complete(messagecode::C_UI_ATTEND_KUAFU_GUESS);
    ASSERT_TRUE(h.screen(kGuess));
  }
  bool marked(int k) { return visible(kGuess, "KXWidget" + std::to_string(k * 10 + 7)); }
  bool selected(int k) { return visible(kGuess, "KXWidget" + std::to_string(k * 10 + 6)); }
};

TEST(CrossGuess, TheOwnPickIsMarkedOnThePlayerWithThatSeedId) {
  Guess g;
  g.open(13);
  // Seed ids 11-18: the pick 13 is the third player, in column 3.
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(g.marked(k), k == 3);
  }
  EXPECT_FALSE(g.visible(kGuess, "KXWidget3"));
  EXPECT_EQ(g.h.widget(kGuess, "KXLabel12")->getString(), "人气 : 700");
  EXPECT_EQ(g.h.widget(kGuess, "KXLabel32")->getString(), "人气 : 5");
  EXPECT_EQ(g.h.widget(kGuess, "KXLabel42")->getString(), "");
  EXPECT_EQ(g.h.widget(kGuess, "KXLabel81")->getString(), "选手8");
  // With a pick made a column takes no selection.
  ASSERT_TRUE(g.h.tap(kGuess, "KXWidget20"));
  EXPECT_FALSE(g.selected(2));
  // A guess record while the popup is open redraws the popularity.
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_GUESS, sim::PushWriter().b(13).b(2).i(701).i(81));
  EXPECT_EQ(g.h.widget(kGuess, "KXLabel22")->getString(), "人气 : 81");
}

TEST(CrossGuess, APickIsMadeUnmadeAndSent) {
  Guess g;
  g.open(-1);
  for (int k = 1; k <= 8; ++k) EXPECT_FALSE(g.marked(k));
  EXPECT_TRUE(g.visible(kGuess, "KXWidget3"));
  // Nothing chosen: 101, and nothing changes.
  ASSERT_TRUE(g.h.tap(kGuess, "KXWidget3"));
  EXPECT_EQ(g.h.sent(messagecode::C_UI_KUAFU_GUESS_CHAMPION)[0]->values, values(1, 101));
  g.h.complete(messagecode::C_UI_KUAFU_GUESS_CHAMPION);
  EXPECT_TRUE(g.visible(kGuess, "KXWidget3"));
  // Column 2 chosen, unchosen, chosen again; then column 5 takes the choice.
  ASSERT_TRUE(g.h.tap(kGuess, "KXWidget20"));
  EXPECT_TRUE(g.selected(2));
  ASSERT_TRUE(g.h.tap(kGuess, "KXWidget20"));
  EXPECT_FALSE(g.selected(2));
  ASSERT_TRUE(g.h.tap(kGuess, "KXWidget20"));
  ASSERT_TRUE(g.h.tap(kGuess, "KXWidget50"));
  EXPECT_FALSE(g.selected(2));
  EXPECT_TRUE(g.selected(5));
  g.h.mark();
  ASSERT_TRUE(g.h.tap(kGuess, "KXWidget3"));
  EXPECT_EQ(g.h.sent(messagecode::C_UI_KUAFU_GUESS_CHAMPION)[0]->values, values(1, 15));
  EXPECT_FALSE(g.marked(5)) << "the mark waits for the completion";
  g.h.complete(messagecode::C_UI_KUAFU_GUESS_CHAMPION);
  EXPECT_TRUE(g.marked(5));
  EXPECT_FALSE(g.selected(5));
  EXPECT_FALSE(g.visible(kGuess, "KXWidget3"));
  ASSERT_TRUE(g.h.tap(kGuess, "CrossSever_Gjcx_Close_Event_TouchUpInside"));
  EXPECT_FALSE(g.h.screen(kGuess));
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_GUESS, sim::PushWriter().b(15).b(1).i(9));
  EXPECT_FALSE(g.h.screen(kGuess)) << "a guess record only stores while the popup is closed";
}

}  // namespace
}  // namespace pilgrim::testing
