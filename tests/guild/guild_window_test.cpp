// The guild window: opening on a view, the tabs, Back and close, the live pushes while it is open
// and while it is closed, the guild list's pages, the creation and its name scroll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "framework/openers.h"
#include "guild/faction_handle.h"
#include "guild/guild_list.h"
#include "guild/guild_window.h"
#include "network/codes.h"
#include "guild/install.h"

namespace pilgrim::testing {
namespace {

using guild::GuildWindow;

void member(Harness& h, std::int64_t guildId = 7) {
  auto& hero = h.host.gameCore().hero;
  hero.props[31] = guildId;
  hero.props[32] = 2;
  hero.unionName = "花果山";
}

std::shared_ptr<GuildWindow> window(Harness& h) { return GuildWindow::find(h.client); }
int view(Harness& h) { return window(h) ? window(h)->currentView() : 0; }
bool visible(Harness& h, const char* target) {
  auto n = h.widget("bangpai_main", target);
  for (const host::Widget* p = n.get(); p; p = p->getParent()) {
    if (!p->isVisible()) return false;
  }
  return n != nullptr;
}

// The window opened for a hero of guild 7 on `v`, through the guild's opener.
void openOn(Harness& h, std::int64_t v) {
  member(h);
  h.client.get<Openers>().open(openers::Faction_main_Open, std::optional<std::int64_t>(v));
  h.complete(v == 3 ? messagecode::C_UI_VIEW_MYALLY : messagecode::C_UI_VIEW_MYALLY_INFO);
  h.mark();
}

TEST(GuildWindow, OpensOnTheViewAskedForAndAGuildlessHeroOnTheList) {
  struct Case {
    std::int64_t guildId, asked;
    int shown;
    bool tabs;
  };
  const Case cases[] = {{7, 2, 2, true}, {7, 3, 3, true}, {-1, 3, 1, false}};
  for (const Case& c : cases) {
    Harness h;
    member(h, c.guildId);
    h.client.get<Openers>().open(openers::Faction_main_Open, std::optional<std::int64_t>(c.asked));
    EXPECT_EQ(view(h), 0) << "nothing before the answer";
    h.complete(c.asked == 3 ? messagecode::C_UI_VIEW_MYALLY : messagecode::C_UI_VIEW_MYALLY_INFO);
    EXPECT_EQ(view(h), c.shown) << c.asked;
    EXPECT_EQ(visible(h, "KXTabelControl458"), c.tabs) << c.asked;
    EXPECT_FALSE(visible(h, "KXWidget182")) << c.asked;
    if (c.shown == 3) EXPECT_EQ(window(h)->shownTab(), 1);
  }
}

TEST(GuildWindow, ClosingEndsTheLiveUpdatesOnceMoreFromTheWindowsOwnEnd) {
  Harness h;
  openOn(h, 2);
  h.tap("bangpai_main", "KXWidget2");
  EXPECT_EQ(h.sent(messagecode::C_UI_ALLY_REFRESH).size(), 2u);
  EXPECT_FALSE(window(h));
  // The recharge button closes the window (once) and opens the recharge centre.
  Harness r;
  r.client.ops().define("Recharge_Main", [](const List&) -> Value { return {}; });
  member(r, -1);
  r.client.ops().call("Faction_main_Open", {});
  r.complete(messagecode::C_UI_VIEW_MYALLY_INFO);
  r.mark();
  ASSERT_TRUE(r.tap("bangpai_main", "bangpai_chushi/KXWidget1190"));
  r.wait(1);
  EXPECT_EQ(r.sent(messagecode::C_UI_ALLY_REFRESH).size(), 1u);
  EXPECT_FALSE(window(r));
}

TEST(GuildWindow, BackEndsTheLiveUpdatesOnlyFromTheFightViews) {
  for (int from : {5, 7, 8, 10, 12, 13, 14}) {
    Harness h;
    openOn(h, 2);
    window(h)->entryForm(from);
    EXPECT_TRUE(visible(h, "KXWidget182")) << from;
    h.mark();
    h.tap("bangpai_main", "KXWidget182");
    EXPECT_EQ(h.sent(messagecode::C_UI_ALLY_REFRESH).size(), from >= 8 ? 1u : 0u) << from;
    // My guild was shown before: Back goes there at once, without a request.
    EXPECT_EQ(view(h), 2) << from;
    EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_MYALLY_INFO).empty()) << from;
  }
}

// Entering the applications forgets the members' mark, so Back from them asks for the members
// again whether or not they were shown before.
TEST(GuildWindow, BackFromTheApplicationsAsksForTheMembersAgain) {
  for (bool shown : {true, false}) {
    Harness h;
    openOn(h, 3);
    if (!shown) window(h)->forgetEntered(3);
    window(h)->entryForm(4);
    EXPECT_FALSE(window(h)->entered(3));
    h.mark();
    h.tap("bangpai_main", "KXWidget182");
    EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_MYALLY).size(), 1u);
    EXPECT_EQ(view(h), 4);
    h.complete(messagecode::C_UI_VIEW_MYALLY);
    EXPECT_EQ(view(h), 3);
    EXPECT_EQ(window(h)->shownTab(), 1);
  }
}

TEST(GuildWindow, ATabIsAskedForOnceAndItsSoundPlaysWithTheAnswer) {
  Harness h;
  openOn(h, 2);
  h.mark();
  auto tabs = h.widget("bangpai_main", "KXTablepage460");
  ASSERT_TRUE(tabs);
  host::WidgetEvent ev;
  ev.index = 1;
  tabs->fire(host::EventKind::TabIndex, 0, ev);
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_MYALLY).size(), 1u);
  EXPECT_TRUE(h.sounds().empty());
  h.complete(messagecode::C_UI_VIEW_MYALLY);
  EXPECT_EQ(view(h), 3);
  EXPECT_FALSE(h.sounds().empty());
  // Back to my guild and to the members again: both were shown, nothing is asked.
  h.mark();
  ev.index = 0;
  tabs->fire(host::EventKind::TabIndex, 0, ev);
  ev.index = 1;
  tabs->fire(host::EventKind::TabIndex, 0, ev);
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_MYALLY).empty());
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_MYALLY_INFO).empty());
  EXPECT_EQ(window(h)->shownTab(), 1);
}

TEST(GuildWindow, ALivePushWhileOpenEntersOrRedrawsByItsRouteAndWhileClosedOpensOrStops) {
  Harness h;
  openOn(h, 3);
  // A challenge start with jump 1 while the members show changes nothing; with jump 0 it enters
  // the running challenge.
  const auto start = [](std::int64_t jump) {
    return sim::PushWriter().b(jump).b(2).i(30).s("水帘洞").i(100).i(100).b(1)
        .i(100).i(100).b(0).b(0).h(0).b(0).b(0);
  };
  h.push(modcode::UI_TYPE_Ally_DEKARON, start(1));
  EXPECT_EQ(view(h), 3);
  h.push(modcode::UI_TYPE_Ally_DEKARON, start(0));
  EXPECT_EQ(view(h), 14);
  EXPECT_TRUE(h.sent(messagecode::C_UI_ALLY_REFRESH).empty());
  // A war push before the fight with jump 0 enters view 8, drawn from the push.
  h.push(modcode::UI_TYPE_Ally_BATTLE, sim::PushWriter().b(0).b(1).i(9).s("水帘洞").s("备战").i(3).i(4));
  EXPECT_EQ(view(h), 8);
  EXPECT_EQ(h.widget("bangpai_main", "bangpai_bangzhan1/KXLabel92")->getString(), "水帘洞");
  EXPECT_EQ(h.widget("bangpai_main", "bangpai_bangzhan1/KXLabel98")->getString(), "花果山");

  // Closed: a war push with jump 2 opens the window straight on view 8 with Back shown.
  h.tap("bangpai_main", "KXWidget2");
  ASSERT_FALSE(window(h));
  h.mark();
  h.push(modcode::UI_TYPE_Ally_BATTLE, sim::PushWriter().b(2).b(0).b(60).s("t").i(1).i(2));
  EXPECT_EQ(view(h), 8);
  EXPECT_TRUE(visible(h, "KXWidget182"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_ALLY_REFRESH).empty());
}

TEST(GuildList, PagesShowTheirPlacesMedalsAndMarks) {
  Harness h;
  member(h, -1);
  h.client.ops().call("Faction_main_Open", {});
  sim::PushWriter page1;
  page1.i(100).h(1).h(2).b(20);
  for (int k = 0; k < 20; ++k) {
    page1.i(900 + k).s("帮" + std::to_string(k)).b(1).i(1000 + k).s("主").s("").b(k == 0 ? 2 : 0)
        .i(1).i(30).b(k == 1 ? 1 : 0);
  }
  h.push(modcode::UI_TYPE_VIEW_ALLY, page1);
  h.complete(messagecode::C_UI_VIEW_MYALLY_INFO);
  ASSERT_EQ(view(h), 1);
  auto cell = [&](int row, const char* target) {
    return h.widget("bangpai_main", ("bangpai_chushi/ListScroll240[" + std::to_string(row) + "]/" + target).c_str());
  };
  for (int row = 0; row < 3; ++row) {
    EXPECT_TRUE(cell(row, "KXWidget84")->isVisible()) << row;
  }
  EXPECT_FALSE(cell(3, "KXWidget84")->isVisible());
  EXPECT_EQ(cell(0, "KXBMPLabel170")->getString(), "2");
  EXPECT_EQ(cell(2, "KXBMPLabel170")->getString(), "");
  EXPECT_EQ(cell(19, "KXLabel83")->getString(), "20");
  // A last page of 7 guilds shows 7 rows, from place 21, without medals.
  ASSERT_TRUE(h.tap("bangpai_main", "bangpai_chushi/KXWidget318"));
  sim::PushWriter page2;
  page2.i(100).h(2).h(2).b(7);
  for (int k = 0; k < 7; ++k) page2.i(950 + k).s("末").b(1).i(1).s("主").s("").b(0).i(1).i(30).b(0);
  h.push(modcode::UI_TYPE_VIEW_ALLY, page2);
  h.complete(messagecode::C_UI_ALLY_TURN_PAGE);
  EXPECT_EQ(h.widget("bangpai_main", "bangpai_chushi/ListScroll240")->getListNodeCount(), 7);
  EXPECT_EQ(cell(0, "KXLabel83")->getString(), "21");
  EXPECT_FALSE(cell(0, "KXWidget84")->isVisible());
  // Next on the last page asks; when no page comes the list stays.
  h.mark();
  ASSERT_TRUE(h.tap("bangpai_main", "bangpai_chushi/KXWidget318"));
  EXPECT_EQ(h.sent(messagecode::C_UI_ALLY_TURN_PAGE).at(0)->values, (List{Value(3)}));
  h.complete(messagecode::C_UI_ALLY_TURN_PAGE);
  EXPECT_EQ(h.widget("bangpai_main", "bangpai_chushi/ListScroll240")->getListNodeCount(), 7);
}

TEST(GuildCreation, TheNamesRollInAndTheSameWindowShowsTheNewGuild) {
  Harness h;
  member(h, -1);
  h.host.animations().lengths["bangpaichuangjian/animation"] = 2.0;
  h.host.gameCore().hero.name = "玄奘";
  h.client.ops().call("Faction_main_Open", {});
  h.push(modcode::UI_TYPE_VIEW_ALLY, sim::PushWriter().i(100).h(1).h(1).b(0));
  h.complete(messagecode::C_UI_VIEW_MYALLY_INFO);
  auto before = window(h);
  ASSERT_TRUE(h.tap("bangpai_main", "bangpai_chushi/KXWidget220"));
  auto field = h.widget("bangpai_chuangjian", "ChatInput293");
  ASSERT_TRUE(field);
  field->setString("<天>");
  h.mark();
  ASSERT_TRUE(h.tap("bangpai_chuangjian", "KXWidget287"));
  EXPECT_EQ(h.sent(messagecode::C_UI_CREATE_ALLY).at(0)->values, (List{Value("<天>")}));
  h.host.gameCore().hero.props[31] = 7;
  h.complete(messagecode::C_UI_CREATE_ALLY);
  EXPECT_FALSE(h.widget("bangpai_chuangjian", "KXWidget35")->isVisible());
  // The guild's name is drawn as itself, escaped, in red size 20.
  auto holder = h.widget("bangpai_chuangjian", "KXWidget137");
  ASSERT_FALSE(holder->getChildren().empty());
  auto text = std::static_pointer_cast<sim::Node>(holder->getChildren().back());
  ASSERT_EQ(text->spans.size(), 1u);
  EXPECT_EQ(text->spans[0].text, "<天>");
  EXPECT_EQ(text->spans[0].size, 20);
  // Done at the skeleton's length: not before.
  h.wait(1.9);
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_MYALLY_INFO).empty());
  h.wait(0.2);
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_MYALLY_INFO).size(), 1u);
  h.complete(messagecode::C_UI_VIEW_MYALLY_INFO);
  EXPECT_EQ(window(h), before) << "the same window";
  EXPECT_EQ(view(h), 2);
  EXPECT_FALSE(h.widget("bangpai_main", "bangpai_chushi/KXLabel319"));
}

TEST(GuildCreation, ALatinNameGoesTurnedIntoItsLabel) {
  Harness h;
  member(h, -1);
  h.host.gameCore().hero.name = "Tang3";
  h.client.ops().call("Faction_main_Open", {});
  h.push(modcode::UI_TYPE_VIEW_ALLY, sim::PushWriter().i(100).h(1).h(1).b(0));
  h.complete(messagecode::C_UI_VIEW_MYALLY_INFO);
  ASSERT_TRUE(h.tap("bangpai_main", "bangpai_chushi/KXWidget220"));
  h.widget("bangpai_chuangjian", "ChatInput293")->setString("天下");
  ASSERT_TRUE(h.tap("bangpai_chuangjian", "KXWidget287"));
  h.complete(messagecode::C_UI_CREATE_ALLY);
  auto label = h.widget("bangpai_chuangjian", "KXLabel135");
  EXPECT_EQ(label->getString(), "Tang3");
  EXPECT_FLOAT_EQ(label->getRotation(), 90);
  EXPECT_EQ(h.widget("bangpai_chuangjian", "KXWidget134")->getChildren().size(), 1u) << "its label alone";
  EXPECT_EQ(h.widget("bangpai_chuangjian", "KXLabel138")->getString(), "");
}

}  // namespace
}  // namespace pilgrim::testing
