// The guild fights in the guild window: the views before the fight and while it runs, the wait
// for a match, the live values and their refresh, the rules topics; the challenge list's pages
// and rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "framework/openers.h"
#include "guild/guild_window.h"
#include "network/codes.h"
#include "guild/install.h"

namespace pilgrim::testing {
namespace {

using guild::GuildWindow;

// A hero of guild 7, the window open on my guild.
void openWindow(Harness& h) {
  auto& hero = h.host.gameCore().hero;
  hero.props[31] = 7;
  hero.props[32] = 2;
  hero.unionName = "花果山";
  h.client.get<Openers>().open(openers::Faction_main_Open, std::optional<std::int64_t>(2));
  h.complete(messagecode::C_UI_VIEW_MYALLY_INFO);
  h.mark();
}

std::shared_ptr<GuildWindow> window(Harness& h) { return GuildWindow::find(h.client); }
int view(Harness& h) { return window(h) ? window(h)->currentView() : 0; }

// The child forms of the window's holder that hold `widget`, in the order they were made.
std::vector<sim::NodePtr> formsWith(Harness& h, const std::string& widget) {
  std::vector<sim::NodePtr> out;
  auto holder = h.widget("bangpai_main", "KXWidget46");
  if (!holder) return out;
  for (const auto& child : holder->getChildren()) {
    auto node = std::static_pointer_cast<sim::Node>(child);
    if (scenario::inspect::findTarget(node, widget).node) out.push_back(node);
  }
  return out;
}
sim::NodePtr in(const sim::NodePtr& form, const std::string& widget) {
  return scenario::inspect::findTarget(form, widget).node;
}
bool shown(const sim::NodePtr& node) {
  for (const host::Widget* p = node.get(); p; p = p->getParent()) {
    if (!p->isVisible()) return false;
  }
  return true;
}

// A war (or challenge) start: jump, kind 2, the countdown, the other guild, both maxima, a
// figure; one fighter a side; then HP of both.
sim::PushWriter start(std::int64_t jump, std::int64_t hp1, std::int64_t hp2) {
  return sim::PushWriter().b(jump).b(2).i(60).s("水帘洞").i(1000).i(400).b(5)
      .i(hp1).i(hp2).b(1).s("悟空").b(1).b(0).b(1).s("牛魔王").b(0).b(1).h(9).b(1).b(0);
}
// A refresh (kind 3) with HP of both and no fighters.
sim::PushWriter refresh(std::int64_t jump, std::int64_t hp1, std::int64_t hp2) {
  return sim::PushWriter().b(jump).b(3).i(hp1).i(hp2).b(0).b(0).h(1).b(0).b(0);
}

TEST(GuildBattle, OnlyTheChallengeCountsDownBeforeTheFight) {
  struct Case {
    std::uint16_t module;
    int view;
    bool countdown;
  };
  const Case cases[] = {{modcode::UI_TYPE_Ally_BATTLE, 8, false},
                        {modcode::UI_TYPE_Ally_DEKARON, 13, true}};
  for (const Case& c : cases) {
    Harness h;
    openWindow(h);
    h.push(c.module, sim::PushWriter().b(0).b(1).i(30).s("水帘洞").s("t").i(1).i(2));
    ASSERT_EQ(view(h), c.view);
    auto forms = formsWith(h, "KXLabel131");
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(shown(in(forms[0], "KXWidget130")), c.countdown) << c.view;
    EXPECT_EQ(in(forms[0], "KXLabel131")->getString(), c.countdown ? "00:00:30" : "") << c.view;
    EXPECT_EQ(in(forms[0], "KXLabel98")->getString(), "花果山");
    EXPECT_EQ(window(h)->battleCountdown.running(), c.countdown) << c.view;
  }
}

TEST(GuildBattle, TheRulesButtonsTellTheWarFromTheChallenge) {
  struct Case {
    std::uint16_t module;
    sim::PushWriter body;
    int view;
    const char* button;
    std::int64_t topic;
  };
  const Case cases[] = {
      {modcode::UI_TYPE_Ally_BATTLE, sim::PushWriter().b(0).b(0).b(9).s("t").i(1).i(2), 8, "KXWidget117", 7},
      {modcode::UI_TYPE_Ally_BATTLE, start(0, 1, 1), 9, "KXWidget181", 7},
      {modcode::UI_TYPE_Ally_DEKARON, sim::PushWriter().b(0).b(0).b(1).h(1).h(1).b(0), 12, "KXWidget166", 9},
      {modcode::UI_TYPE_Ally_DEKARON, sim::PushWriter().b(0).b(1).i(9).s("x").s("t").i(1).i(2), 13, "KXWidget117", 9},
      {modcode::UI_TYPE_Ally_DEKARON, start(0, 1, 1), 14, "KXWidget181", 9},
  };
  for (const Case& c : cases) {
    Harness h;
    openWindow(h);
    h.push(c.module, c.body);
    ASSERT_EQ(view(h), c.view);
    auto forms = formsWith(h, c.button);
    ASSERT_EQ(forms.size(), 1u) << c.view;
    h.mark();
    h.tap(*in(forms[0], c.button));
    auto sent = h.sent(messagecode::C_UI_VIEW_ACTIVITY_RULE);
    ASSERT_EQ(sent.size(), 1u) << c.view;
    EXPECT_EQ(sent[0]->values, (List{Value(c.topic)})) << c.view;
  }
}

TEST(GuildBattle, TheRunningViewDrawsItsBarsAndARefreshRedrawsOnlyTheLiveValues) {
  Harness h;
  openWindow(h);
  // A refresh before any start: nothing is entered, and the view is not made.
  h.push(modcode::UI_TYPE_Ally_BATTLE, refresh(0, 5, 5));
  EXPECT_EQ(view(h), 2);
  h.push(modcode::UI_TYPE_Ally_BATTLE, start(0, 250, 100));
  ASSERT_EQ(view(h), 9);
  auto forms = formsWith(h, "KXScrollBar192");
  ASSERT_EQ(forms.size(), 1u);
  auto own = std::static_pointer_cast<sim::Node>(in(forms[0], "KXScrollBar195"));
  auto other = std::static_pointer_cast<sim::Node>(in(forms[0], "KXScrollBar192"));
  EXPECT_FLOAT_EQ(own->getPercentage(), 25.0f);
  EXPECT_FLOAT_EQ(other->getPercentage(), 25.0f);
  EXPECT_EQ(other->getMidpoint().x, 1.0f) << "the other side fills from its right end";
  EXPECT_EQ(own->getMidpoint().x, 0.0f);
  EXPECT_EQ(in(forms[0], "KXLabel164")->getString(), "花果山");
  EXPECT_EQ(in(forms[0], "KXLabel177")->getString(), "00:01:00");
  h.wait(3);
  // The refresh keeps the fixed values and the running countdown.
  in(forms[0], "KXLabel162")->setString("");
  h.push(modcode::UI_TYPE_Ally_BATTLE, refresh(1, 500, 0));
  EXPECT_FLOAT_EQ(own->getPercentage(), 50.0f);
  EXPECT_FLOAT_EQ(other->getPercentage(), 0.0f);
  EXPECT_EQ(in(forms[0], "KXLabel32")->getString(), "500/1000");
  EXPECT_EQ(in(forms[0], "KXLabel183")->getString(), "");
  EXPECT_EQ(in(forms[0], "KXLabel162")->getString(), "") << "fixed values are not drawn again";
  EXPECT_EQ(in(forms[0], "KXLabel177")->getString(), "00:00:57");
  // The challenge's refresh does not draw on the war's view.
  h.push(modcode::UI_TYPE_Ally_DEKARON, refresh(0, 1, 1));
  EXPECT_EQ(in(forms[0], "KXLabel32")->getString(), "500/1000");
}

// Views 9 and 14 are forms of their own: the war's join switches the war's buttons.
TEST(GuildBattle, JoiningSwitchesTheButtonsOfTheViewItWasPressedOn) {
  Harness h;
  openWindow(h);
  h.push(modcode::UI_TYPE_Ally_DEKARON, start(0, 1, 1));
  ASSERT_EQ(view(h), 14);
  h.push(modcode::UI_TYPE_Ally_BATTLE, start(0, 1, 1));
  ASSERT_EQ(view(h), 9);
  auto forms = formsWith(h, "KXWidget688");
  ASSERT_EQ(forms.size(), 2u);
  const auto& challenge = forms[0];
  const auto& war = forms[1];
  h.mark();
  h.tap(*in(war, "KXWidget174"));
  auto sent = h.sent(messagecode::C_UI_ALLY_ATTEND_BATTLE);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(1), Value(0)}));
  EXPECT_FALSE(in(war, "KXWidget688")->isVisible()) << "not before the answer";
  h.complete(messagecode::C_UI_ALLY_ATTEND_BATTLE);
  EXPECT_TRUE(in(war, "KXWidget688")->isVisible());
  EXPECT_FALSE(in(war, "KXWidget174")->isVisible());
  EXPECT_FALSE(in(challenge, "KXWidget688")->isVisible());
  EXPECT_TRUE(window(h)->matching(9));
  EXPECT_FALSE(window(h)->matching(14));
  // A refused cancel leaves the wait shown.
  h.tap(*in(war, "KXWidget688"));
  h.complete(messagecode::C_UI_ALLY_ATTEND_BATTLE, 1);
  EXPECT_TRUE(in(war, "KXWidget688")->isVisible());
  // The challenge's matching push reaches the challenge's view; Back from the war's clears its
  // wait without a cancel.
  h.push(modcode::UI_TYPE_ALLY_MATCH, sim::PushWriter().b(3).b(1));
  EXPECT_TRUE(in(challenge, "KXWidget688")->isVisible());
  h.mark();
  ASSERT_TRUE(h.tap("bangpai_main", "KXWidget182"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_ALLY_ATTEND_BATTLE).empty());
  EXPECT_FALSE(window(h)->matching(9));
  EXPECT_TRUE(in(war, "KXWidget174")->isVisible());
  EXPECT_TRUE(window(h)->matching(14));
}

TEST(GuildBattle, AMatchingPushForAViewNeverMadeOrAClosedWindowChangesNothing) {
  Harness h;
  openWindow(h);
  h.push(modcode::UI_TYPE_ALLY_MATCH, sim::PushWriter().b(1).b(1));
  EXPECT_FALSE(window(h)->matching(9));
  EXPECT_TRUE(formsWith(h, "KXWidget688").empty());
  h.tap("bangpai_main", "KXWidget2");
  ASSERT_FALSE(window(h));
  h.mark();
  h.push(modcode::UI_TYPE_ALLY_MATCH, sim::PushWriter().b(1).b(1));
  EXPECT_TRUE(h.sent(messagecode::C_UI_ALLY_REFRESH).empty());
  EXPECT_FALSE(window(h));
}

// A challenge-list page: jump, kind 0, times, page, pages, then `n` guilds from id `first`.
sim::PushWriter challengePage(std::int64_t jump, std::int64_t page, std::int64_t pages, int n,
                              std::int64_t first) {
  sim::PushWriter w;
  w.b(jump).b(0).b(2).h(page).h(pages).b(n);
  for (int k = 0; k < n; ++k) {
    w.i(first + k).s("帮" + std::to_string(first + k)).b(3).i(500 + k).s("主").s("").b(0).h(10).h(30)
        .b(k == 1 ? 1 : 0);
  }
  return w;
}

TEST(GuildChallengeList, APushWhileOpenShowsItsPageAndWhileClosedStopsTheUpdates) {
  Harness h;
  openWindow(h);
  h.push(modcode::UI_TYPE_Ally_DEKARON, challengePage(0, 1, 3, 20, 100));
  ASSERT_EQ(view(h), 12);
  auto forms = formsWith(h, "ListScroll189");
  ASSERT_EQ(forms.size(), 1u);
  auto list = in(forms[0], "ListScroll189");
  EXPECT_EQ(list->getListNodeCount(), 20);
  EXPECT_EQ(in(forms[0], "KXLabel277")->getString(), "1/3");
  // Page 2 pushed with jump 0 while the list shows: the window enters the list again on it.
  h.push(modcode::UI_TYPE_Ally_DEKARON, challengePage(0, 2, 3, 4, 200));
  EXPECT_EQ(list->getListNodeCount(), 4);
  EXPECT_EQ(in(forms[0], "KXLabel277")->getString(), "2/3");
  EXPECT_EQ(window(h)->curpage, 2);
  // Previous shows the kept page 1 without asking.
  h.mark();
  h.tap(*in(forms[0], "KXWidget275"));
  EXPECT_EQ(list->getListNodeCount(), 20);
  EXPECT_TRUE(h.sent(messagecode::C_UI_ALLY_TURN_PAGE).empty());
  // A failed next keeps the page.
  h.tap(*in(forms[0], "KXWidget276"));
  EXPECT_EQ(h.sent(messagecode::C_UI_ALLY_TURN_PAGE).at(0)->values, (List{Value(2)}));
  h.complete(messagecode::C_UI_ALLY_TURN_PAGE, 1);
  EXPECT_EQ(in(forms[0], "KXLabel277")->getString(), "1/3");

  h.tap("bangpai_main", "KXWidget2");
  ASSERT_FALSE(window(h));
  h.mark();
  h.push(modcode::UI_TYPE_Ally_DEKARON, challengePage(0, 3, 3, 1, 300));
  EXPECT_FALSE(window(h));
  EXPECT_EQ(h.sent(messagecode::C_UI_ALLY_REFRESH).size(), 1u);
}

TEST(GuildChallengeList, ThePageButtonsDoNothingBeforeAPageShows) {
  Harness h;
  openWindow(h);
  window(h)->entryForm(12);
  auto forms = formsWith(h, "ListScroll189");
  ASSERT_EQ(forms.size(), 1u);
  h.mark();
  h.tap(*in(forms[0], "KXWidget275"));
  h.tap(*in(forms[0], "KXWidget276"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_ALLY_TURN_PAGE).empty());
  EXPECT_EQ(in(forms[0], "ListScroll189")->getListNodeCount(), 0);
  EXPECT_EQ(h.happened(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pilgrim::testing
