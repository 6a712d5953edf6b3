// The tournaments' records: the bracket model both brackets share, the result codes and the
// progress rows, the readers' texts and the screens they reach, pushes the records cannot hold,
// and what each emptying keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/huodong_handle.h"
#include "activity/tournament.h"
#include "framework/feature_hooks.h"
#include "framework/screens.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

using activity::Bracket;
using activity::BracketKind;
using activity::SeedIn;
using activity::TournamentHandle;

// The own entry is drawn in yellow, every other in white; a loser carries picture 167 of
// "huodong" and a bet picture 133.
constexpr host::Color3 kOwnColour{255, 255, 85}, kOtherColour{255, 255, 255};
const activity::Slot kLoser{activity::SlotPicture{"huodong", 167}};
const activity::Slot kBet{activity::SlotPicture{"huodong", 133}};

std::vector<SeedIn> seeds(int n) {
  std::vector<SeedIn> out;
  for (int k = 1; k <= n; ++k) {
    out.push_back({.id = 10 + k, .uid = 100 + k, .actor = "a" + std::to_string(k),
                   .name = "选手" + std::to_string(k), .server = "s" + std::to_string(k),
                   .vip = k % 2, .price = k * 1000});
  }
  return out;
}

std::string name(const activity::BracketEntry& e, BracketKind kind) {
  return e.slots.text(kind == BracketKind::Decisive ? 2 : 1);
}
bool loser(const activity::BracketEntry& e, BracketKind kind) {
  return e.slots[kind == BracketKind::Decisive ? 3 : 4] == kLoser;
}

TEST(TournamentBracket, TheTopSidesIdAloneDecidesAMatch) {
  for (BracketKind kind : {BracketKind::Decisive, BracketKind::CrossServer}) {
    SCOPED_TRACE(kind == BracketKind::Decisive ? "decisive" : "cross-server");
    // Quarter-final 3 won by seed 3 (id 13), quarter-final 4 by a byte naming neither side.
    Bracket b = activity::buildBracket(kind, seeds(8), 0, {-1, -1, 13, 99}, {}, -1);
    ASSERT_EQ(b.quarters.size(), 4u);
    EXPECT_TRUE(b.fight);
    EXPECT_EQ(b.quarters[2].Line, 1);
    EXPECT_EQ(name(b.quarters[2], kind), "选手3");
    EXPECT_EQ(b.quarters[2].id, 13);
    EXPECT_TRUE(loser(b.seeds[6], kind));
    EXPECT_TRUE(b.seeds[6].dead);
    EXPECT_FALSE(b.seeds[2].dead);
    // Neither seed 4 nor seed 8: the bottom side's win, under the byte sent.
    EXPECT_EQ(b.quarters[3].Line, 2);
    EXPECT_EQ(name(b.quarters[3], kind), "选手8");
    EXPECT_EQ(b.quarters[3].id, 99);
    EXPECT_TRUE(b.seeds[3].dead);
    // An unplayed match shows "?" and no line; no marks are copied forward.
    EXPECT_EQ(b.quarters[0].Line, 0);
    EXPECT_EQ(b.quarters[0].slots.text(5), "?");
    EXPECT_FALSE(loser(b.quarters[2], kind));
  }
}

TEST(TournamentBracket, EmptySeatsAndTheLaterRounds) {
  // Six seeds: seats 7 and 8 are placeholders, "?" in the decisive bracket, "" across servers.
  Bracket d = activity::buildBracket(BracketKind::Decisive, seeds(6), 12, {}, {}, -1);
  Bracket x = activity::buildBracket(BracketKind::CrossServer, seeds(6), 102, {}, {}, -1);
  for (int seat : {6, 7}) {
    EXPECT_EQ(d.seeds[static_cast<std::size_t>(seat)].slots.text(5), "?");
    EXPECT_EQ(x.seeds[static_cast<std::size_t>(seat)].slots.text(5), "");
    EXPECT_EQ(x.seeds[static_cast<std::size_t>(seat)].slots.text(1), "");
  }
  EXPECT_EQ(d.seeds[5].slots.text(5), "");
  // The own seed: by seed id in the decisive bracket, by player id across servers.
  EXPECT_EQ(d.seeds[1].color, kOwnColour);
  EXPECT_EQ(x.seeds[1].color, kOwnColour);
  EXPECT_EQ(d.seeds[0].color, kOtherColour);
  EXPECT_EQ(d.seeds[0].slots[6], activity::Slot(activity::SlotPicture{"ui", 125}));
  EXPECT_EQ(d.seeds[1].slots[6], activity::Slot(activity::SlotPicture{"ui", 126}));
  EXPECT_EQ(d.seeds[1].slots.text(7), "");

  // Quarter-final 2 unplayed, semi-final 2 won by the bottom side: it copies quarter-final 4;
  // the final goes to the top side.
  Bracket b = activity::buildBracket(BracketKind::Decisive, seeds(8), 0, {11, -1, 13, 14},
                                     {11, 55}, 11);
  ASSERT_EQ(b.semis.size(), 2u);
  EXPECT_EQ(b.semis[1].Line, 2);
  EXPECT_EQ(b.semis[1].slots.text(2), "选手4");
  EXPECT_EQ(b.semis[1].uid, 104);
  EXPECT_TRUE(loser(b.quarters[1], BracketKind::Decisive));
  EXPECT_EQ(b.semis[0].Line, 1);
  EXPECT_TRUE(loser(b.quarters[2], BracketKind::Decisive));
  EXPECT_EQ(b.champion.Line, 1);
  EXPECT_EQ(b.champion.slots.text(2), "选手1");
  EXPECT_TRUE(loser(b.semis[1], BracketKind::Decisive));
}

TEST(TournamentBracket, ResultCodesAndProgressRows) {
  const std::pair<std::int64_t, int> codes[] = {{0, 1},  {1, 2},   {10, 3},  {100, 4}, {11, 5},
                                                {101, 6}, {110, 7}, {111, 8}, {2, 1},   {-1, 1}};
  for (auto [code, index] : codes) EXPECT_EQ(activity::resultIndex(code), index) << code;

  struct Case {
    std::int64_t stage, status;
    std::vector<std::string> states;
    std::vector<bool> green;
  };
  const std::string E = "已结束", R = "进行中";
  const Case cases[] = {
      {4, 0, {E, E, E, E, R, "", "", "", ""}, {false, false, false, false, true}},
      {8, 1, {E, E, E, E, E, E, E, E, E}, {false, false, false, false, false, false, false, false, true}},
      {-1, 0, {"", "", "", "", "", "", "", "", ""}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    auto p = activity::GetProgressData(c.stage, c.status);
    for (int r = 0; r < 9; ++r) {
      const auto& row = p.rows[static_cast<std::size_t>(r)];
      EXPECT_EQ(row.slots.text(1), c.states[static_cast<std::size_t>(r)]) << "row " << r + 1;
      const bool green = r < static_cast<int>(c.green.size()) && c.green[static_cast<std::size_t>(r)];
      if (green) {
        EXPECT_EQ(row.color, (host::Color3{1, 255, 1}));
      } else if (!row.slots.text(1).empty()) {
        EXPECT_EQ(row.color, (host::Color3{255, 255, 255}));
      } else {
        EXPECT_FALSE(row.color);
      }
    }
    EXPECT_EQ(p.rows[0].slots.text(2), "第一轮");
    EXPECT_EQ(p.rows[4].slots.text(2), "第二轮");
    EXPECT_EQ(p.rows[5].slots.text(3), "第3局");
    EXPECT_EQ(p.rows[6].slots.text(3), "第1局");
    EXPECT_TRUE(p.rows[8].hide);
    EXPECT_FALSE(p.rows[7].hide);
  }
}

// ---------------------------------------------------------------- the readers

struct Tournaments {
  Tournaments() { h.host.gameCore().hero.props[0] = 102; }
  TournamentHandle& t() { return h.client.get<TournamentHandle>(); }
  // A decisive bracket push: `count` seeds (ids 11...), the rounds, standing 2, value 77, bets.
  sim::PushWriter bracketPush(int kind, int count, std::vector<int> quarters = {},
                              std::vector<int> bets = {}) {
    sim::PushWriter w;
    w.b(kind).b(count).b(12);
    for (int k = 1; k <= count; ++k) {
      w.b(10 + k).i(100 + k).s("a").s("选手" + std::to_string(k)).b(0).i(k == 1 ? 250000 : -1);
    }
    w.b(static_cast<int>(quarters.size()));
    for (int q : quarters) w.b(q);
    w.b(0).b(-1).h(3).i(65).b(2).i(77).b(static_cast<int>(bets.size()));
    for (int v : bets) w.b(v);
    return w;
  }
  // A knockout group's bracket.
  sim::PushWriter knockoutPush(int kind, int group, int count) {
    sim::PushWriter w;
    w.b(kind).b(group).b(count).i(102);
    for (int k = 1; k <= count; ++k) {
      w.b(10 + k).i(100 + k).s("a").s("选手" + std::to_string(k)).s("一服").b(1);
    }
    return w.b(0).b(0).b(-1).s("小组赛");
  }
  Harness h;
};

TEST(TournamentReaders, TheQualifierRecordAndTheScreenItReaches) {
  Tournaments g;
  g.h.push(modcode::UI_TYPE_VIEW_GOLDENCOURAGE, sim::PushWriter().h(10).h(20).i(50));
  auto qualifier = [](int kind, int rank, int score) {
    return sim::PushWriter().b(kind).h(2).s("p1").s("甲").i(900).i(101).b(3).s("p2").s("乙")
        .i(800).i(102).b(0).i(125).h(rank).i(score).h(1).w("匹配成功").i(0);
  };
  g.h.push(modcode::UI_TYPE_VIEW_JUEZHAN_PLAYER, qualifier(1, 0, 0));
  const auto& rec = *g.t().battle_Data();
  ASSERT_EQ(rec.entries.size(), 2u);
  EXPECT_EQ(rec.entries[1].slots.text(1), "2");
  EXPECT_EQ(rec.entries[1].color, kOwnColour);
  EXPECT_EQ(rec.entries[0].slots[4], activity::Slot(activity::SlotPicture{"ui", 433}));
  EXPECT_EQ(rec.entries[1].slots[4], activity::Slot(activity::SlotPicture{"ui", 434}));
  EXPECT_EQ(rec.myMegs.slots.text(1), "00:02:05");
  // A rank of 0 is none; a score of 0 shows.
  EXPECT_EQ(rec.myMegs.slots.text(2), "0");
  EXPECT_EQ(rec.myMegs.slots.text(3), "无");
  EXPECT_EQ(rec.myMegs.list, (std::vector<std::string>{"匹配成功"}));
  ASSERT_TRUE(rec.insprie);
  EXPECT_EQ(rec.insprie->slots.text(3), "50");
  EXPECT_EQ(rec.insprie->slots.text(5), "20%");
  EXPECT_EQ(rec.Opentype, 1);
  EXPECT_EQ(g.h.client.get<activity::HuodongHandle>().activity_Data().Bateselected, 0);
  EXPECT_TRUE(g.h.screen("huodong_juezhan")) << "a kind-1 record opens the qualifier";

  // A later inspire record replaces the one the qualifier holds.
  g.h.push(modcode::UI_TYPE_VIEW_GOLDENCOURAGE, sim::PushWriter().h(15).h(25).i(80));
  EXPECT_EQ(g.t().battle_Data()->insprie->slots.text(3), "80");

  // Leaving with no qualifier open asks for the hub, and the record is still stored.
  g.h.mark();
  g.h.push(modcode::UI_TYPE_VIEW_JUEZHAN_PLAYER, qualifier(3, 4, -1));
  EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_ACTIVITY).size(), 1u);
  EXPECT_EQ(g.t().battle_Data()->myMegs.slots.text(2), "无");
  EXPECT_EQ(g.t().battle_Data()->myMegs.slots.text(3), "4");
  EXPECT_FALSE(g.t().battle_Data()->Opentype);
}

TEST(TournamentReaders, TheDecisiveBracketItsBetsAndItsValue) {
  Tournaments g;
  g.h.push(modcode::UI_TYPE_VIEW_JUEZHAN_FINAL, g.bracketPush(1, 8, {11, 16}, {11, -2, 0, 0, 16, -2, 13}));
  const auto& rec = *g.t().battle_Data2();
  const auto& b = rec.bracket;
  EXPECT_EQ(b.seeds[0].price, "25万");
  EXPECT_EQ(b.seeds[1].price, "");
  EXPECT_EQ(b.seeds[1].color, kOwnColour);
  // Bet 1 names seed 1; bet 5 names quarter-final winner 2 (seed 6); bet 7 is the guess.
  EXPECT_TRUE(b.seeds[0].buy);
  EXPECT_EQ(b.seeds[0].slots[4], kBet);
  EXPECT_TRUE(b.quarters[1].buy);
  EXPECT_EQ(rec.champid, 13);
  EXPECT_EQ(rec.buyid.size(), 7u);
  EXPECT_EQ(rec.state, "四强");
  EXPECT_EQ(rec.header.text(2), "00:01:05");
  EXPECT_EQ(rec.openType, 1);
  EXPECT_EQ(g.h.client.get<activity::HuodongHandle>().activity_Data().Bateselected, 1);
  ASSERT_TRUE(g.h.screen("huodong_juezhan2")) << "a kind-1 bracket opens its screen";
  // The own value alone is dropped while the bracket screen is closed.
  g.h.client.get<Screens>().APPCloseForm(g.h.client.get<Screens>().getselfByxml("huodong_juezhan2"), true);
  g.h.push(modcode::UI_TYPE_VIEW_JUEZHAN_FINAL, sim::PushWriter().b(2).i(500));
  EXPECT_EQ(g.t().battle_Data2()->myprice, 77);
  // The guess's popularity replaces the seeds' texts by plain numbers; past eight it has no seat.
  sim::PushWriter guess;
  guess.b(13).b(9);
  for (int k = 1; k <= 9; ++k) guess.i(k * 200000);
  g.h.push(modcode::UI_TYPE_VIEW_GUESS_CHAMPION, guess);
  EXPECT_EQ(g.t().battle_Data2()->bracket.seeds[0].price, "200000");
  EXPECT_EQ(g.t().battle_Data2()->bracket.seeds[7].price, "1600000");
}

TEST(TournamentReaders, PushesTheRecordsCannotHoldChangeNothing) {
  Tournaments g;
  g.h.push(modcode::UI_TYPE_VIEW_JUEZHAN_FINAL, g.bracketPush(0, 8, {11}));
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_FINAL, g.knockoutPush(0, 2, 8));
  const auto bracket = g.t().battle_Data2()->bracket.eight;
  struct Case {
    const char* what;
    std::uint32_t mod;
    sim::PushWriter push;
    const char* log;
  };
  const Case cases[] = {
      {"nine seeds", modcode::UI_TYPE_VIEW_JUEZHAN_FINAL, g.bracketPush(0, 9), "more than eight seeds"},
      {"five quarter-finals", modcode::UI_TYPE_VIEW_JUEZHAN_FINAL, g.bracketPush(0, 8, {11, 12, 13, 14, 15}),
       "5 quarter-finals"},
      {"a cut bracket", modcode::UI_TYPE_VIEW_JUEZHAN_FINAL, sim::PushWriter().b(0).b(8).b(1).b(11),
       "the push ended early"},
      {"group 12", modcode::UI_TYPE_VIEW_KUAFU_FINAL, g.knockoutPush(1, 12, 8), "group 12"},
      {"group -1", modcode::UI_TYPE_VIEW_KUAFU_FINAL, g.knockoutPush(1, -1, 8), "group -1"},
      {"nine knockout seeds", modcode::UI_TYPE_VIEW_KUAFU_FINAL, g.knockoutPush(1, 3, 9),
       "more than eight seeds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g.h.mark();
    g.h.push(c.mod, c.push);
    EXPECT_TRUE(g.h.logged(c.log));
    EXPECT_EQ(g.t().battle_Data2()->bracket.eight, bracket);
    EXPECT_EQ(g.t().taotai()->arrayNum, 3);
    EXPECT_FALSE(g.h.logged("unresolved operation"));
  }
}

TEST(TournamentReaders, TheKnockoutItsResultsAndTheScreenTheyOpen) {
  Tournaments g;
  // Results before any bracket have nowhere to go.
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_STATE, sim::PushWriter().b(1).b(1).b(0).b(0).b(4).b(0).i(30));
  EXPECT_TRUE(g.h.logged("no bracket to put them on"));
  // With the knockout closed each bracket starts a fresh table holding its group alone.
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_FINAL, g.knockoutPush(1, 1, 8));
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_FINAL, g.knockoutPush(1, 2, 8));
  const auto& k = *g.t().taotai();
  EXPECT_EQ(k.arrayNum, 3);
  EXPECT_FALSE(k.groups[1]);
  ASSERT_TRUE(k.groups[2]);
  EXPECT_EQ(k.groups[2]->bracket.seeds[1].color, kOwnColour);
  EXPECT_EQ(k.groups[2]->bracket.seeds[0].slots.text(6), "一服");
  g.h.mark();
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_STATE,
           sim::PushWriter().b(2).b(101).b(0).b(1).b(111).b(0).b(4).b(0).i(30));
  const auto& group = *g.t().taotai()->groups[2];
  EXPECT_EQ(group.bracket.seeds[0].win, 6);
  EXPECT_EQ(group.bracket.seeds[1].win, 1);
  EXPECT_FALSE(group.bracket.seeds[2].win);
  EXPECT_EQ(group.ChampionGuess, true);
  EXPECT_EQ(g.t().taotai()->jieduan->num, 5);
  EXPECT_EQ(g.t().taotai()->jieduan->_time, 30);
  // Kind 1 with no knockout or hub open opens the knockout alone; the kind is then spent.
  EXPECT_TRUE(g.h.screen(TournamentHandle::kKnockoutScreen));
  EXPECT_FALSE(g.t().taotai()->_type);
}

TEST(TournamentReaders, TheCrossServerOverviewServersAndQualification) {
  Tournaments g;
  // Servers before any stage record make the overview to hold them: three a row.
  for (auto [count, rows] : {std::pair{3, 1}, std::pair{4, 2}, std::pair{0, 0}}) {
    sim::PushWriter w;
    w.s("华东").b(count);
    for (int k = 0; k < count; ++k) w.s("服" + std::to_string(k + 1));
    g.h.push(modcode::UI_TYPE_VIEW_KUAFU_SERVERS, w);
    ASSERT_TRUE(g.t().kuafu_Data() && g.t().kuafu_Data()->saiqu);
    EXPECT_EQ(static_cast<int>(g.t().kuafu_Data()->saiqu->rows.size()), rows) << count;
  }
  EXPECT_EQ(g.t().kuafu_Data()->saiqu->name, "华东");
  // A stage record replaces the overview, the servers with it.
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_ROUNDS,
           sim::PushWriter().s("资格赛").s("").b(2).s("淘汰赛").s("").b(1).s("决赛").s("").b(7)
               .s("已晋级"));
  const auto& o = *g.t().kuafu_Data();
  EXPECT_FALSE(o.saiqu);
  EXPECT_EQ(o.main[0].slots.text(3), "已结束");
  EXPECT_EQ(o.main[1].slots.text(3), "进行中");
  EXPECT_EQ(o.main[2].slots.text(3), "");
  EXPECT_EQ(o.myState, "已晋级");

  // The qualification: rank sent from 0, a score of 0 is none; 1800 s is a time, 1801 is not.
  for (auto [seconds, text] : {std::pair{1800, "00:30:00"}, std::pair{1801, "非比赛时间"}}) {
    g.h.push(modcode::UI_TYPE_VIEW_KUAFU_PLAYERS,
             sim::PushWriter().b(0).i(seconds).i(102).h(1).s("p").s("乙").i(50).i(102).b(2)
                 .s("一服").h(0).i(0).h(0).h(2).h(5));
    const auto& q = *g.t().zige();
    EXPECT_EQ(q.myMegs.slots.text(1), text);
    EXPECT_EQ(q.myMegs.slots.text(2), "无");
    EXPECT_EQ(q.myMegs.slots.text(3), "1");
    EXPECT_EQ(q.entries[0].color, kOwnColour);
    EXPECT_EQ(q.entries[0].slots.text(6), "一服");
    EXPECT_EQ(q.myMegs.leftOppr, 2);
  }
  // A lineup while the screen is closed waits for it; the next full record drops it.
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_MERICON, sim::PushWriter().s("head").b(2).h(12).h(-1).i(9000));
  ASSERT_TRUE(g.t().zige()->zhenrong);
  EXPECT_TRUE(g.t().zige()->refresh);
  EXPECT_EQ(g.t().zige()->zhenrong->units[0].icon, (activity::SlotPicture{"icon", 12}));
  EXPECT_FALSE(g.t().zige()->zhenrong->units[1].icon);
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_PLAYERS,
           sim::PushWriter().b(1).i(60).i(102).h(0).h(-1).i(3).h(0).h(0).h(0));
  EXPECT_FALSE(g.t().zige()->zhenrong);
  EXPECT_TRUE(g.h.screen("huodong_kuafu03")) << "a kind-1 record opens the qualification";
}

TEST(TournamentRequests, EachSenderSendsItsFields) {
  Tournaments g;
  auto& t = g.t();
  g.h.mark();
  t.JoinTheBattle(1, {});
  t.xiazhuBattle2({}, 3, 101);
  t.AgreementQualification({}, 1, 9);
  t.AgreementViewCompleteMatch({}, 8, 6, 2);
  t.KuafuGuanjunCX({}, 4, 15);
  t.CrossSeverJoinBattle({}, 2);
  EXPECT_EQ(g.h.sent(messagecode::C_UI_ATTEND_JUEZHAN)[0]->values, values(1));
  EXPECT_EQ(g.h.sent(messagecode::C_UI_CONFIRM_BET)[0]->values, values(3, 101));
  EXPECT_TRUE(g.h.logged("xuhao = 3........id = 101"));
  EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_KUAFU_PLAYERS)[0]->values, values(1, 9));
  EXPECT_EQ(g.h.sent(messagecode::C_UI_SERVER_BATTLE_REPLAY)[0]->values, values(8, 6, 2));
  EXPECT_EQ(g.h.sent(messagecode::C_UI_KUAFU_GUESS_CHAMPION)[0]->values, values(4, 15));
  EXPECT_EQ(g.h.sent(messagecode::C_UI_ATTEND_KUAFU_BATTLE)[0]->values, values(2));
  // The main face's cross-server icon: the stages asked, the hub opened on their answer.
  g.h.client.ops().call("CrossSeverBattleOpen", {});
  EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_KUAFU_ROUND).size(), 1u);
  EXPECT_FALSE(g.h.screen("huodong_kuafumain"));
  g.h.complete(messagecode::C_UI_VIEW_KUAFU_ROUND);
  EXPECT_TRUE(g.h.screen("huodong_kuafumain"));
}

TEST(TournamentRecords, AnActivityEmptyingKeepsTheInspireTheAccountChangeDoesNot) {
  Tournaments g;
  g.h.push(modcode::UI_TYPE_VIEW_GOLDENCOURAGE, sim::PushWriter().h(10).h(20).i(50));
  g.h.push(modcode::UI_TYPE_VIEW_JUEZHAN_FINAL, g.bracketPush(0, 8));
  g.h.push(modcode::UI_TYPE_VIEW_KUAFU_GUESS, sim::PushWriter().b(3).b(1).i(700));
  g.h.client.get<activity::HuodongHandle>().empty(activity::Emptying::ListPush);
  EXPECT_FALSE(g.t().battle_Data2());
  EXPECT_TRUE(g.t().insprie());
  EXPECT_EQ(g.t().kuafu_gjcx().champid, 3);
  g.h.client.get<Resets>().run(Reset::ScriptTables);
  EXPECT_FALSE(g.t().insprie());
  EXPECT_EQ(g.t().kuafu_gjcx().champid, -1);
}

}  // namespace
}  // namespace pilgrim::testing
