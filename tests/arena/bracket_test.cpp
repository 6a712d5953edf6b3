// The decisive battle's bracket and champion guess beyond their scenario: the lines that only
// ever light, the buttons' rules, the cells in and out of bet mode, Back of a push-opened bracket
// and of a joined one, and the guess popup's columns, touches and bet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/huodong_handle.h"
#include "activity/tournament.h"
#include "framework/screens.h"
#include "arena/bracket_screen.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

constexpr const char* kBracket = "huodong_juezhan2";
constexpr const char* kGuess = "huodong_gjcx";
constexpr std::int64_t kOwnId = 9001;

struct Bracket {
  Bracket() { h.host.gameCore().hero.props[0] = kOwnId; }

  // Seeds with ids 1..count (player ids 9001..), their names empty past `named`.
  void push(int kind, std::vector<int> quarters = {}, std::vector<int> semis = {}, int champion = -1,
            std::vector<int> bets = {}, int count = 8, int named = 8) {
    sim::PushWriter w;
    w.b(kind).b(count).b(1);
    for (int k = 1; k <= count; ++k) {
      w.b(k).i(9000 + k).s("a" + std::to_string(k)).s(k <= named ? "选手" + std::to_string(k) : "")
          .b(0).i(k * 10);
    }
    w.b(static_cast<int>(quarters.size()));
    for (int q : quarters) w.b(q);
    w.b(static_cast<int>(semis.size()));
    for (int s : semis) w.b(s);
    w.b(champion).h(7).i(65).b(1).i(300).b(static_cast<int>(bets.size()));
    for (int v : bets) w.b(v);
    h.push(modcode::UI_TYPE_VIEW_JUEZHAN_FINAL, w);
  }
  std::optional<host::Picture> picture(const std::string& target, const char* screen = kBracket) {
    auto node = h.widget(screen, target);
    return node ? scenario::inspect::shownPicture(*node) : std::nullopt;
  }
  int pictureId(const std::string& target, const char* screen = kBracket) {
    auto p = picture(target, screen);
    return p ? p->id : -1;
  }
  bool visible(const std::string& target, const char* screen = kBracket) {
    auto node = h.widget(screen, target);
    return node && node->isVisible();
  }
  std::vector<std::vector<std::int64_t>> bets() {
    std::vector<std::vector<std::int64_t>> out;
    for (auto* e : h.sent(messagecode::C_UI_CONFIRM_BET)) {
      out.push_back({e->values.at(0).as_int(), e->values.at(1).as_int()});
    }
    return out;
  }
  Harness h;
};

TEST(DecisiveBracket, ADecidedMatchLightsItsBranchAndNoLineGoesDarkAgain) {
  Bracket g;
  g.push(1, {1, -1, -1, -1});  // quarter-final 1 won by the top side, seed 1
  EXPECT_EQ(g.pictureId("KXWidget37"), 149);
  EXPECT_EQ(g.pictureId("KXWidget44"), 150) << "the layout's look, untouched";
  EXPECT_EQ(g.pictureId("KXWidget100"), 152);
  g.push(0, {-1, -1, -1, -1});  // the same match undecided again: its Line is 0
  EXPECT_EQ(g.pictureId("KXWidget37"), 149) << "a lit branch stays lit";
  EXPECT_EQ(g.pictureId("KXWidget44"), 150);
  g.push(0, {5, -1, -1, -1});  // now the bottom side, seed 5
  EXPECT_EQ(g.pictureId("KXWidget37"), 149);
  EXPECT_EQ(g.pictureId("KXWidget44"), 151);
  g.push(0, {});
  EXPECT_EQ(g.pictureId("KXWidget37"), 149);
  EXPECT_EQ(g.pictureId("KXWidget44"), 151);
}

TEST(DecisiveBracket, TheButtonsFollowTheBetsAndTheDecidedMatches) {
  Bracket g;
  // Bet 1 names seed 5; bet 3 is closed; bet 2 names seed 6, whose quarter-final is decided.
  g.push(1, {-1, 6, -1, -1}, {}, -1, {5, 6, -2, 0});
  EXPECT_FALSE(g.visible("KXWidget142")) << "a placed bet hides its button";
  EXPECT_EQ(g.pictureId("KXWidget734/KXWidget458"), 133) << "and marks the seed bet on";
  EXPECT_FALSE(g.visible("KXWidget144")) << "a closed bet hides its button";
  EXPECT_TRUE(g.visible("KXWidget152")) << "a decided match shows the view look over its bet";
  EXPECT_EQ(g.pictureId("KXWidget152"), 280);
  EXPECT_TRUE(g.visible("KXWidget150"));
  EXPECT_FALSE(g.visible("KXWidget55")) << "the final's button waits for the champion";
  EXPECT_FALSE(g.visible("KXWidget397")) << "the guess closes once a quarter-final is decided";
  EXPECT_FALSE(g.h.widget(kBracket, "KXWidget372/KXLabel456")) << "no champion, no cell 15";
  g.push(0, {1, 6, 3, 4}, {1, 3}, 1);
  EXPECT_TRUE(g.visible("KXWidget55"));
  EXPECT_EQ(g.h.widget(kBracket, "KXWidget372/KXLabel456")->getString(), "选手1");
}

TEST(DecisiveBracket, BetModeFramesTheMatchAndTakesOnlyItsCells) {
  Bracket g;
  g.push(1);
  g.h.mark();
  ASSERT_TRUE(g.h.tap(kBracket, "KXWidget142"));  // quarter-final 1: cells 1 and 5
  EXPECT_TRUE(g.visible("KXWidget722/KXWidget452"));
  EXPECT_TRUE(g.visible("KXWidget734/KXWidget452"));
  ASSERT_TRUE(g.h.tap(kBracket, "KXWidget152"));  // another button moves the frames
  EXPECT_FALSE(g.visible("KXWidget722/KXWidget452"));
  EXPECT_TRUE(g.visible("KXWidget794/KXWidget452"));
  EXPECT_TRUE(g.visible("KXWidget797/KXWidget452"));
  ASSERT_TRUE(g.h.tap(kBracket, "KXWidget740"));  // cell 3 is not of this match
  EXPECT_FALSE(g.visible("KXWidget740/KXWidget459"));
  ASSERT_TRUE(g.h.tap(kBracket, "KXWidget797"));  // cell 6 chosen
  EXPECT_TRUE(g.visible("KXWidget797/KXWidget459"));
  ASSERT_TRUE(g.h.tap(kBracket, "KXWidget794"));  // cell 2 takes the choice over
  EXPECT_FALSE(g.visible("KXWidget797/KXWidget459"));
  EXPECT_TRUE(g.visible("KXWidget794/KXWidget459"));
  ASSERT_TRUE(g.h.tap(kBracket, "KXWidget794"));  // touched again: no choice
  EXPECT_FALSE(g.visible("KXWidget794/KXWidget459"));
  ASSERT_TRUE(g.h.tap(kBracket, "KXWidget152"));
  EXPECT_EQ(g.bets(), (std::vector<std::vector<std::int64_t>>{{1, 101}}));
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_VIEW_PLAYER_MERGODHOOD).empty()) << "no cell opened a view";
  // A redraw keeps bet mode but clears its cells' frames.
  ASSERT_TRUE(g.h.tap(kBracket, "KXWidget146"));  // semi-final 1: cells 9 and 11
  auto screen = arena::BracketScreen::find(g.h.client);
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->betting());
  g.push(0);
  EXPECT_TRUE(screen->betting());
  EXPECT_FALSE(g.visible("KXWidget752/KXWidget452"));
}

TEST(DecisiveBracket, TheBetMarkGoesOnTheCellTheBetNamed) {
  Bracket g;
  g.push(1);
  ASSERT_TRUE(g.h.tap(kBracket, "KXWidget144"));  // quarter-final 3: cells 3 and 7
  ASSERT_TRUE(g.h.tap(kBracket, "KXWidget746"));
  ASSERT_TRUE(g.h.tap(kBracket, "KXWidget144"));
  ASSERT_TRUE(g.h.tap(kBracket, "KXWidget740"));  // cell 3 touched while the bet is out
  g.h.complete(messagecode::C_UI_CONFIRM_BET);
  EXPECT_EQ(g.pictureId("KXWidget746/KXWidget458"), 133);
  EXPECT_NE(g.pictureId("KXWidget740/KXWidget458"), 133);
  EXPECT_FALSE(g.visible("KXWidget740/KXWidget459")) << "no highlight is left behind";
}

TEST(DecisiveBracket, OutsideBetModeACellOpensItsPlayerButNotTheOwn) {
  Bracket g;
  g.push(1);
  g.h.mark();
  ASSERT_TRUE(g.h.tap(kBracket, "KXWidget722"));  // seed 1: the own player
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_VIEW_PLAYER_MERGODHOOD).empty());
  ASSERT_TRUE(g.h.tap(kBracket, "KXWidget740"));  // seed 3
  ASSERT_EQ(g.h.sent(messagecode::C_UI_VIEW_PLAYER_MERGODHOOD).size(), 1u);
  EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_PLAYER_MERGODHOOD)[0]->values.at(0).as_int(), 9003);
}

TEST(DecisiveBracket, BackOfAPushOpenedBracketAsksForTheHubAnewEvenWithTheHubOpen) {
  struct Case {
    const char* what;
    bool pushOpened;  // a kind-1 record opened it, else the join did
    int hub;          // 0 none, 1 open and shown, 2 open and hidden by the join
    std::size_t closeSent, hubAsked, walkStops;
    bool hubShown;
  };
  const Case cases[] = {
      {"push-opened, hub hidden", true, 2, 0, 1, 1, false},
      {"push-opened, hub shown", true, 1, 0, 1, 1, true},
      {"push-opened, no hub", true, 0, 0, 1, 1, false},
      {"joined, hub hidden", false, 2, 1, 0, 0, true},
      {"joined, no hub", false, 0, 1, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bracket g;
    if (c.hub > 0) {
      g.h.host.gameCore().hero.props[6] = 30;
      g.h.client.ops().call("huodong_Open");
      g.h.push(modcode::UI_TYPE_VIEW_ACTIVITY_LIST, sim::PushWriter().b(1).b(1).h(11).h(12).b(1));
      g.h.push(modcode::UI_TYPE_VIEW_ACTIVITY,
               sim::PushWriter().s("决战").b(1).w("天下第一").s("每日一次").h(20).b(0));
      ASSERT_TRUE(g.h.screen("huodong_mian"));
      if (c.hub == 2) g.h.screen("huodong_mian")->setVisible(false);  // as the join leaves it
    }
    if (c.pushOpened) {
      g.push(1);
    } else {
      g.push(0);
      arena::BracketScreen::decisBattle2Main(g.h.client);
    }
    ASSERT_TRUE(g.h.screen(kBracket));
    g.h.mark();
    ASSERT_TRUE(g.h.tap(kBracket, "juezhan2Back_Widget_Event_TouchUpInside"));
    EXPECT_EQ(g.h.sent(messagecode::C_UI_CLOSE_JUEZHAN).size(), c.closeSent);
    if (c.closeSent) {
      EXPECT_TRUE(g.h.screen(kBracket)) << "nothing closes before the request completes";
      g.h.complete(messagecode::C_UI_CLOSE_JUEZHAN);
    }
    EXPECT_FALSE(g.h.screen(kBracket));
    EXPECT_FALSE(g.h.client.get<activity::TournamentHandle>().battle_Data2());
    EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_ACTIVITY).size(), c.hubAsked);
    EXPECT_EQ(g.h.hostCalls("ExtensionLib.setHeroPathStop").size(), c.walkStops);
    auto hub = g.h.screen("huodong_mian");
    EXPECT_EQ(hub && hub->isVisible(), c.hubShown);
  }
}

TEST(ChampionGuess, ColumnsStopAtTheFirstSeedWithoutAName) {
  Bracket g;
  g.push(1, {}, {}, -1, {}, 8, 6);
  ASSERT_TRUE(g.h.tap(kBracket, "guessChampion_Widget_Event_TouchUpInside"));
  g.h.complete(messagecode::C_UI_VIEW_GUESS_CHAMPION);
  ASSERT_TRUE(g.h.screen(kGuess));
  auto popup = arena::ChampionGuessPopup::find(g.h.client);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->drawnColumns(), 6);
  EXPECT_EQ(g.h.widget(kGuess, "KXLabel500")->getString(), "人气 : 60");
  EXPECT_EQ(g.h.widget(kGuess, "KXLabel507")->getString(), "") << "column 7 is not drawn";
  // A popularity record of eight values rewrites the six drawn columns only.
  sim::PushWriter price;
  price.b(0).b(8);
  for (int k = 1; k <= 8; ++k) price.i(k * 1000);
  g.h.push(modcode::UI_TYPE_VIEW_GUESS_CHAMPION, price);
  EXPECT_EQ(g.h.widget(kGuess, "KXLabel500")->getString(), "人气 : 6000");
  EXPECT_EQ(g.h.widget(kGuess, "KXLabel509")->getString(), "");
  // Column 7 is not drawn: its touch does nothing, and the bet goes to nobody.
  g.h.mark();
  ASSERT_TRUE(g.h.tap(kGuess, "KXWidget504"));
  ASSERT_TRUE(g.h.tap(kGuess, "gjcx_guessPlayer_Widget_Event_TouchUpInside"));
  EXPECT_EQ(g.bets(), (std::vector<std::vector<std::int64_t>>{{6, 101}}));
}

TEST(ChampionGuess, TheBetOnAChosenColumnMarksItAndCloses) {
  Bracket g;
  g.push(1);
  ASSERT_TRUE(g.h.tap(kBracket, "guessChampion_Widget_Event_TouchUpInside"));
  g.h.complete(messagecode::C_UI_VIEW_GUESS_CHAMPION);
  g.h.mark();
  ASSERT_TRUE(g.h.tap(kGuess, "KXWidget474"));  // column 4
  EXPECT_TRUE(g.visible("KXWidget675", kGuess));
  ASSERT_TRUE(g.h.tap(kGuess, "KXWidget474"));  // touched again: no choice
  EXPECT_FALSE(g.visible("KXWidget675", kGuess));
  ASSERT_TRUE(g.h.tap(kGuess, "KXWidget474"));  // and again: chosen
  ASSERT_TRUE(g.h.tap(kGuess, "gjcx_guessPlayer_Widget_Event_TouchUpInside"));
  EXPECT_EQ(g.bets(), (std::vector<std::vector<std::int64_t>>{{6, 4}}));
  g.h.complete(messagecode::C_UI_CONFIRM_BET);
  EXPECT_FALSE(g.h.screen(kGuess));
  EXPECT_EQ(g.h.client.get<activity::TournamentHandle>().battle_Data2()->champid, 4);
  // Opened again, it shows the bet on its column and takes no more.
  ASSERT_TRUE(g.h.tap(kBracket, "guessChampion_Widget_Event_TouchUpInside"));
  g.h.complete(messagecode::C_UI_VIEW_GUESS_CHAMPION);
  EXPECT_TRUE(g.visible("KXWidget780", kGuess));
  EXPECT_FALSE(g.visible("KXWidget452", kGuess));
}

TEST(ChampionGuess, ClosedBettingShowsNoBetButtonAndIgnoresTouches) {
  Bracket g;
  g.push(1, {}, {}, -1, {0, 0, 0, 0, 0, 0, -2});
  ASSERT_TRUE(g.h.tap(kBracket, "guessChampion_Widget_Event_TouchUpInside"));
  g.h.complete(messagecode::C_UI_VIEW_GUESS_CHAMPION);
  EXPECT_FALSE(g.visible("KXWidget452", kGuess));
  ASSERT_TRUE(g.h.tap(kGuess, "KXWidget170"));
  EXPECT_FALSE(g.visible("KXWidget648", kGuess));
}

}  // namespace
}  // namespace pilgrim::testing
