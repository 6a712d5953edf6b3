// The guild boss in the guild window: the boss list with its rows, rewards and tips, the chosen
// boss and the summon; the fight with its ranking, HP and countdown, and a new boss or list
// shown as itself at every push.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"
#include "framework/openers.h"
#include "guild/boss.h"
#include "guild/guild_window.h"
#include "network/codes.h"
#include "guild/install.h"

namespace pilgrim::testing {
namespace {

using guild::GuildWindow;

void openWindow(Harness& h, std::int64_t position = 0) {
  // The hero is filled in before the window opens: the guild id, the position and the guild's name
  // come from the hero, and the opening reads them. Position 0, the default, is the leader, so a
  // test that names no position may summon. The mark at the end hides the opening requests from
  // later sent() checks.
  auto& hero = h.host.gameCore().hero;
  hero.props[31] = 7;
  hero.props[32] = position;
  hero.unionName = "花果山";
  h.client.get<Openers>().open(openers::Faction_main_Open, std::optional<std::int64_t>(2));
  h.complete(messagecode::C_UI_VIEW_MYALLY_INFO);
  h.mark();
}

// The pointer is empty while the window is closed, which view() turns into 0, a number no view
// here has.
std::shared_ptr<GuildWindow> window(Harness& h) { return GuildWindow::find(h.client); }
int view(Harness& h) { return window(h) ? window(h)->currentView() : 0; }
// A path walks down from the guild window: a slash steps into a form, and an index such as
// ListScroll14[1] picks a list row, counted from 0.
sim::NodePtr at(Harness& h, const std::string& path) { return h.widget("bangpai_main", path); }

struct Boss {
  // The list sends this id back on a summon; the row number is not sent.
  std::int64_t id;
  std::string name;
  // How many rewards bossList makes up for this boss, not the rewards themselves.
  int rewards;
};
// A boss list (jump 0): 2 of 5 summons left, then the bosses, each with its rewards.
sim::PushWriter bossList(const std::vector<Boss>& bosses) {
  sim::PushWriter w;
  w.b(0).b(0).b(2).b(5).b(0).b(static_cast<std::int64_t>(bosses.size()));
  for (const Boss& b : bosses) {
    // After the description come the level needed (30), the boss's level (40), its grade (2), its
    // HP and the number of rewards. That number must match the loop below, or the reader takes the
    // next boss's bytes for a reward.
    w.i(b.id).s("boss" + std::to_string(b.id)).s(b.name).w("<P><S t='凶' s='20'/></P>").b(30).h(40)
        .b(2).i(5000).b(b.rewards);
    for (int k = 0; k < b.rewards; ++k) {
      // The name carries both the boss and the reward's index, as in 白骨精的宝1, so a test can tell
      // from the text alone which row and slot a tip came from.
      w.h(100 + k).s(b.name + "的宝" + std::to_string(k)).b(1).i(1).s("宝物" + std::to_string(k));
    }
  }
  return w;
}
// A fight start (jump 0): the boss, its level and description, summons left of 5, 90 s, HP;
// then HP left and the ranking.
sim::PushWriter fightStart(const std::string& name, std::int64_t left, std::int64_t hp) {
  // Kind 1 starts a fight. The countdown is fixed at 90 s and the maximum HP at 1000, so hp 600
  // must draw as 60 percent. The ranking holds one entry, rank 1 with damage 100.
  return sim::PushWriter().b(0).b(1).i(1).s("boss1").s(name).h(40).w("<P><S t='凶' s='20'/></P>")
      .i(77).b(left).b(5).i(90).i(1000).i(hp).h(3).b(1).b(1).s("悟空").i(100);
}

TEST(GuildBoss, TheListShowsItsRowsWithUpToFiveRewardsAndTheChosenBossPanel) {
  Harness h;
  openWindow(h);
  // Three rewards leave two of the five slots over, and seven are two more than fit. The first
  // boss becomes the chosen one without a tap.
  h.push(modcode::UI_TYPE_Ally_BOSS, bossList({{11, "牛魔王", 3}, {12, "白骨精", 7}}));
  ASSERT_EQ(view(h), 10);
  EXPECT_EQ(at(h, "bangpai_boss1/ListScroll14")->getListNodeCount(), 2);
  EXPECT_EQ(at(h, "bangpai_boss1/KXLabel81")->getString(), "牛魔王");
  EXPECT_EQ(at(h, "bangpai_boss1/KXLabel4")->getString(), "2/5");
  EXPECT_EQ(at(h, "bangpai_boss1/KXLabel52")->getString(), "5000/5000");
  EXPECT_EQ(at(h, "bangpai_boss1/ListScroll14[0]/KXLabel52")->getString(), "30级");
  const char* frames[] = {"KXWidget54", "KXWidget56", "KXWidget58", "KXWidget60", "KXWidget62"};
  for (int k = 0; k < 5; ++k) {
    // Row 0 has three rewards, so slots 0 to 2 show and slots 3 and 4 are hidden; row 1 fills all
    // five.
    EXPECT_EQ(at(h, std::string("bangpai_boss1/ListScroll14[0]/") + frames[k])->isVisible(), k < 3) << k;
    EXPECT_TRUE(at(h, std::string("bangpai_boss1/ListScroll14[1]/") + frames[k])->isVisible()) << k;
  }
  // The chosen row carries picture 103, the other 101.
  EXPECT_EQ(at(h, "bangpai_boss1/ListScroll14[0]/KXWidget50")->getWidgetState(0)->id, 103);
  EXPECT_EQ(at(h, "bangpai_boss1/ListScroll14[1]/KXWidget50")->getWidgetState(0)->id, 101);
}

TEST(GuildBoss, OnlyTheLeaderAndTheViceLeaderSeeTheSummon) {
  // Positions 0 and 1 are the leader and the vice leader; 2 and 3 must find the button hidden.
  for (std::int64_t position : {0, 1, 2, 3}) {
    Harness h;
    openWindow(h, position);
    h.push(modcode::UI_TYPE_Ally_BOSS, bossList({{11, "牛魔王", 1}}));
    ASSERT_EQ(view(h), 10);
    EXPECT_EQ(at(h, "bangpai_boss1/KXWidget12")->isVisible(), position <= 1) << position;
  }
}

TEST(GuildBoss, ARowTapChoosesItsBossAndTheSummonSendsIt) {
  Harness h;
  openWindow(h);
  h.push(modcode::UI_TYPE_Ally_BOSS, bossList({{11, "牛魔王", 1}, {12, "白骨精", 2}}));
  h.wait(1);  // the rows have slid in
  auto list = at(h, "bangpai_boss1/ListScroll14");
  host::WidgetEvent ev;
  ev.index = 1;
  // The list's own index event is fired by hand. With two rows, index 1 is the last one, and the
  // bar must then stand at 100.
  list->fire(host::EventKind::ListIndex, 0, ev);
  EXPECT_FLOAT_EQ(at(h, "bangpai_boss1/KXScrollBar49")->getPercentage(), 100.0f);
  // The number given to tap names the touch event: rows are chosen with 5, while the reward tips
  // further down open on 0 and close on 4.
  h.tap(*at(h, "bangpai_boss1/ListScroll14[1]/KXWidget50"), 5);
  EXPECT_EQ(at(h, "bangpai_boss1/KXLabel81")->getString(), "白骨精");
  EXPECT_EQ(at(h, "bangpai_boss1/ListScroll14[1]/KXWidget50")->getWidgetState(0)->id, 103);
  EXPECT_EQ(at(h, "bangpai_boss1/ListScroll14[0]/KXWidget50")->getWidgetState(0)->id, 101);
  // A tap on the chosen row draws nothing again.
  at(h, "bangpai_boss1/KXLabel81")->setString("");
  // The label was blanked by hand just before, so a redraw would write the name back; that it
  // stays empty shows the second tap on the same row did nothing.
  h.tap(*at(h, "bangpai_boss1/ListScroll14[1]/KXWidget50"), 5);
  EXPECT_EQ(at(h, "bangpai_boss1/KXLabel81")->getString(), "");
  h.mark();
  ASSERT_TRUE(h.tap("bangpai_main", "bangpai_boss1/KXWidget13"));
  auto sent = h.sent(messagecode::C_UI_ALLY_CALL_BOSS);
  ASSERT_EQ(sent.size(), 1u);
  // The boss's id 12 goes out, not its row number 1.
  EXPECT_EQ(sent[0]->values, (List{Value(12)}));
}

TEST(GuildBoss, AnEmptyListShowsNoRowsKeepsThePanelAndSummonsNothing) {
  Harness h;
  openWindow(h);
  // Three rows come first, so that rows left over from them would be counted after the empty list.
  h.push(modcode::UI_TYPE_Ally_BOSS, bossList({{11, "牛魔王", 1}, {12, "白骨精", 1}, {13, "红孩儿", 1}}));
  h.push(modcode::UI_TYPE_Ally_BOSS, bossList({}));
  EXPECT_EQ(at(h, "bangpai_boss1/ListScroll14")->getListNodeCount(), 0);
  EXPECT_EQ(at(h, "bangpai_boss1/KXLabel81")->getString(), "牛魔王");
  h.mark();
  // The panel still names 牛魔王, but there is no row left to take an id from, so the button must not
  // send the old id 11.
  ASSERT_TRUE(h.tap("bangpai_main", "bangpai_boss1/KXWidget13"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_ALLY_CALL_BOSS).empty());
}

// The rows are drawn again from every list pushed, not only from the first.
TEST(GuildBoss, ANewListRedrawsTheRowsAndThePanel) {
  Harness h;
  openWindow(h);
  // Both old rows fill their five slots; a slot kept from them would still show in the new row,
  // which has one reward.
  h.push(modcode::UI_TYPE_Ally_BOSS, bossList({{11, "牛魔王", 5}, {12, "白骨精", 5}}));
  h.push(modcode::UI_TYPE_Ally_BOSS, bossList({{21, "红孩儿", 1}}));
  EXPECT_EQ(at(h, "bangpai_boss1/ListScroll14")->getListNodeCount(), 1);
  EXPECT_EQ(at(h, "bangpai_boss1/KXLabel81")->getString(), "红孩儿");
  EXPECT_FALSE(at(h, "bangpai_boss1/ListScroll14[0]/KXWidget56")->isVisible());
  h.mark();
  ASSERT_TRUE(h.tap("bangpai_main", "bangpai_boss1/KXWidget13"));
  // The id comes from the new list; 11 here would mean the choice still pointed at the old one.
  EXPECT_EQ(h.sent(messagecode::C_UI_ALLY_CALL_BOSS).at(0)->values, (List{Value(21)}));
}

TEST(GuildBoss, TouchingARewardShowsThatRowsRewardAndLiftingClosesIt) {
  Harness h;
  openWindow(h);
  h.push(modcode::UI_TYPE_Ally_BOSS, bossList({{11, "牛魔王", 1}, {12, "白骨精", 2}}));
  // Searches the texts shown in the whole window, since the tip need not lie inside the row that
  // was touched.
  auto shows = [&](const std::string& t) {
    const auto shown = h.shows("bangpai_main");
    return std::any_of(shown.begin(), shown.end(),
                       [&](const std::string& s) { return s.find(t) != std::string::npos; });
  };
  // The second reward of the row not chosen.
  auto icon = at(h, "bangpai_boss1/ListScroll14[1]/KXWidget57");
  ASSERT_TRUE(icon);
  // Row 0 is the chosen one, so a tip taken from the chosen boss instead of the touched row would
  // name 牛魔王 and fail here.
  h.tap(*icon, 0);
  EXPECT_TRUE(shows("白骨精的宝1"));
  EXPECT_TRUE(shows("宝物1"));
  h.tap(*icon, 4);
  EXPECT_FALSE(shows("白骨精的宝1"));
  // A slot without a reward shows nothing.
  h.tap(*at(h, "bangpai_boss1/ListScroll14[0]/KXWidget57"), 0);
  // Row 0 has a single reward, so its second slot is empty. The text searched for is the part that
  // the made-up reward names share, so a tip of either boss would be found.
  EXPECT_FALSE(shows("的宝"));
}

// A second boss summoned in the same window shows its own name, level, summons left and model.
TEST(GuildBoss, ASecondBossPushRedrawsTheFightViewsName) {
  Harness h;
  openWindow(h);
  h.push(modcode::UI_TYPE_Ally_BOSS, fightStart("牛魔王", 3, 600));
  ASSERT_EQ(view(h), 11);
  EXPECT_EQ(at(h, "bangpai_boss2/KXLabel270")->getString(), "牛魔王");
  EXPECT_EQ(at(h, "bangpai_boss2/KXLabel154")->getString(), "3/5");
  // No summons are left this time, which also turns the count red; the start before had three.
  h.push(modcode::UI_TYPE_Ally_BOSS, fightStart("白骨精", 0, 1000));
  EXPECT_EQ(at(h, "bangpai_boss2/KXLabel270")->getString(), "白骨精");
  EXPECT_EQ(at(h, "bangpai_boss2/KXLabel154")->getString(), "0/5");
  EXPECT_EQ(at(h, "bangpai_boss2/KXLabel154")->getColor(), (host::Color3{255, 1, 1}));
  EXPECT_EQ(at(h, "bangpai_boss2/KXLabel38")->getString(), "1000/1000");
  // A new start sets the countdown back to its full 90 s.
  EXPECT_EQ(at(h, "bangpai_boss2/KXLabel353")->getString(), "00:01:30");
}

TEST(GuildBoss, TheFightsRefreshRedrawsTheRankingAndHpAndTheCountdownRunsOn) {
  Harness h;
  openWindow(h);
  h.push(modcode::UI_TYPE_Ally_BOSS, fightStart("牛魔王", 3, 600));
  auto bar = at(h, "bangpai_boss2/KXScrollBar74");
  EXPECT_FLOAT_EQ(bar->getPercentage(), 60.0f);
  // A midpoint of 1 makes the bar fill from its right end.
  EXPECT_EQ(std::static_pointer_cast<sim::Node>(bar)->getMidpoint().x, 1.0f);
  EXPECT_EQ(at(h, "bangpai_boss2/KXLabel353")->getString(), "00:01:30");
  EXPECT_EQ(at(h, "bangpai_boss2/KXLabel154")->getColor(), (host::Color3{255, 255, 255}));
  h.wait(2);
  // A refresh (kind 2) with 250 HP left and ranks 2 and 4. It carries neither a countdown nor the
  // maximum HP, so both must survive from the start.
  h.push(modcode::UI_TYPE_Ally_BOSS,
         sim::PushWriter().b(0).b(2).i(250).h(4).b(2).b(2).s("八戒").i(100000000).b(4).s("沙僧").i(1));
  // Rank 1 is kept from the start and rank 2 is new. Rank 3 is missing, so the text ends there and
  // rank 4 is not shown.
  EXPECT_EQ(at(h, "bangpai_boss2/KXLabel70")->getString(), "1.悟空\n2.八戒\n");
  // Damage is cut at 99999999 for display, so 100000000 shows as eight nines.
  EXPECT_EQ(at(h, "bangpai_boss2/KXLabel27")->getString(), "100\n99999999\n");
  EXPECT_EQ(at(h, "bangpai_boss2/KXLabel38")->getString(), "250/1000");
  EXPECT_FLOAT_EQ(bar->getPercentage(), 25.0f);
  // 90 s less the two waited: the refresh did not start the countdown again.
  EXPECT_EQ(at(h, "bangpai_boss2/KXLabel353")->getString(), "00:01:28");
  h.mark();
  ASSERT_TRUE(h.tap("bangpai_main", "bangpai_boss2/KXWidget223"));
  // Battle kind 2 is the boss fight, and action 0 joins it.
  EXPECT_EQ(h.sent(messagecode::C_UI_ALLY_ATTEND_BATTLE).at(0)->values, (List{Value(2), Value(0)}));
  ASSERT_TRUE(h.tap("bangpai_main", "bangpai_boss2/KXWidget98"));
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_ACTIVITY_RULE).at(0)->values, (List{Value(8)}));
}

}  // namespace
}  // namespace pilgrim::testing
