// The own guild: its page's events, the upgrade popup, the notice editor, leaving, and the
// countdown of the war, challenge and boss views.
#include <gtest/gtest.h>

#include "framework/countdown.h"
#include "framework/screens.h"
#include "guild/faction_handle.h"
#include "guild/guild_window.h"
#include "guild/my_guild.h"
#include "kit/timer.h"
#include "network/codes.h"
#include "harness.h"
#include "layouts/ceshi_main.h"

namespace pilgrim::guild {
namespace {

using testing::Harness;

// Drives guild views through a headless client: a test taps widgets or delivers server messages,
// then reads label texts, the requests sent and the screens shown. The first fixture runs
// countdowns on a label of a plain screen and samples it second by second. The second opens the
// guild window and answers its requests by hand, pushing data first and completing the request
// afterwards, because the screens are checked once the completion has arrived. Requests, sounds
// and host calls are read from the journal since the last mark(), so a mark belongs before the
// action under test.
struct GuildCountdown : ::testing::Test {
  Harness h;
  ProxyPtr window;
  host::WidgetPtr label;
  std::optional<kit::Timer> battle, boss;
  void SetUp() override {
    window = h.client.get<Screens>().openForm("ceshi_main").proxy;
    ASSERT_TRUE(window);
    label = widgetIn(window->form, layouts::ceshi_main::KXLabel3);
    auto& screen = dynamic_cast<Screen&>(*window);
    // The timers are optional because they need a live Screen, which exists only once the form is
    // open. That screen also bounds their life: closing it stops a running countdown.
    battle.emplace(screen);
    boss.emplace(screen);
  }
  // The label's text at once and after each of `seconds` whole seconds.
  std::vector<std::string> watch(int seconds) {
    // The first sample is taken before any waiting, so watch(n) returns n + 1 texts.
    std::vector<std::string> seen{label->getString()};
    for (int s = 0; s < seconds; ++s) {
      h.wait(1);
      seen.push_back(label->getString());
    }
    return seen;
  }
};

// A start of 3 reads 3, 2, 1, 0 after three seconds, and the fourth tick ends the timer with zero
// still shown. That is why four seconds are watched for a count of three.
TEST_F(GuildCountdown, ShowsZeroForOneTickBeforeItEnds) {
  Faction_bangzhan_CDtime(*battle, label, 3);
  EXPECT_EQ(watch(4), (std::vector<std::string>{"00:00:03", "00:00:02", "00:00:01", "00:00:00",
                                                "00:00:00"}));
  EXPECT_FALSE(battle->running()) << "it ended";
  // A marker text no countdown would write: if it survives three more seconds, nothing is ticking
  // on the label.
  label->setString("x");
  h.wait(3);
  EXPECT_EQ(label->getString(), "x");

  // Hours and minutes of at least two digits each.
  Faction_bangzhan_CDtime(*boss, label, 3 * 3600 + 61);
  EXPECT_EQ(label->getString(), "03:01:01");
}

// Both starts write to the same label, so a surviving first countdown, by then near 98, would show
// up among the samples of the second.
TEST_F(GuildCountdown, AStartOnTheSameCountdownReplacesTheRunningOneAndTheWindowEndsIt) {
  Faction_bangzhan_CDtime(*battle, label, 100);
  h.wait(2);
  Faction_bangzhan_CDtime(*battle, label, 5);
  EXPECT_EQ(watch(2), (std::vector<std::string>{"00:00:05", "00:00:04", "00:00:03"}))
      << "the first one ticks no more";
  ASSERT_TRUE(battle->running());
  h.client.get<Screens>().close(window);
  h.wait(1);
  EXPECT_FALSE(battle->running());
}

// The guild window on the my-guild tab, as the server fills it.
struct MyGuildTest : ::testing::Test {
  Harness h;
  std::vector<std::string> floats;
  void SetUp() override {
    h.host.gameCore().hero.props[31] = 7;
    h.host.gameCore().hero.props[32] = 1;
    // Floating messages are collected for the whole test and mark() does not cut them, so checks
    // look at the latest entry.
    h.client.setObserver([this](std::string_view what, const List& v) {
      if (what == "float") floats.push_back(v.empty() ? "" : v[0].as_text());
    });
    h.client.get<FactionHandle>().Faction_main_Open(2);
    // The 1200 here is read back from KXLabel190, and the final string is the notice the editor
    // starts with.
    h.push(modcode::UI_TYPE_VIEW_MYALLY_INFO,
           sim::PushWriter().b(0).b(4).l(1200).l(98765).h(18).h(0).s("旧"));
    h.complete(messagecode::C_UI_VIEW_MYALLY_INFO);
    ASSERT_TRUE(window());
  }
  // Looked up afresh on each call, so it turns null once the window has closed.
  std::shared_ptr<GuildWindow> window() { return GuildWindow::find(h.client); }
  // The list is told the row before the button is touched, and the touch passes event 5 because
  // the harness defaults to 3. A failed ASSERT here leaves only this helper, not the calling test.
  void tapEvent(int row) {
    auto list = h.widget("bangpai_wdbp", "ListScroll100");
    ASSERT_TRUE(list);
    host::WidgetEvent ev;
    ev.index = row;
    list->fire(host::EventKind::ListIndex, 0, ev);
    auto button = h.widget("bangpai_wdbp", "ListScroll100[" + std::to_string(row) + "]/KXWidget97");
    ASSERT_TRUE(button);
    h.tap(*button, 5);
  }
  // Copies the argument list of each matching request since the last mark(), so one comparison
  // checks the number of requests, their order and their arguments.
  std::vector<List> sent(std::uint32_t code) {
    std::vector<List> out;
    for (auto* e : h.sent(code)) out.push_back(e->values);
    return out;
  }
};

TEST_F(MyGuildTest, ACapacityMissingLeavesTheMembersEmptyAndTheSixEventsAreListed) {
  EXPECT_EQ(h.widget("bangpai_wdbp", "KXLabel195")->getString(), "");
  EXPECT_EQ(h.widget("bangpai_wdbp", "KXLabel190")->getString(), "1200");
  auto list = h.widget("bangpai_wdbp", "ListScroll100");
  ASSERT_EQ(list->getListNodeCount(), 6);
  EXPECT_EQ(h.widget("bangpai_wdbp", "ListScroll100[5]/KXLabel283")->getString(), "挑战");
  EXPECT_FALSE(h.widget("bangpai_wdbp", "ListScroll100[0]/KXWidget279")->isVisible());
}

TEST_F(MyGuildTest, AnEventOfTheFirstThreeSwitchesOnItsCompletionTheOthersOnlyThroughTheirPushes) {
  struct Case {
    int row;
    int viewAfter;
  };
  // Row 0 comes last because it moves the window to view 5, while rows 3 and 5 must be seen to
  // stay on view 2. No push is delivered for them, so the completion alone leaves the view as it
  // was.
  for (const Case& c : {Case{3, 2}, Case{5, 2}, Case{0, 5}}) {
    h.mark();
    tapEvent(c.row);
    EXPECT_EQ(sent(messagecode::C_UI_ALLY_ACTIVITY_EVENT), (std::vector<List>{{Value(c.row)}}));
    h.complete(messagecode::C_UI_ALLY_ACTIVITY_EVENT);
    EXPECT_EQ(window()->currentView(), c.viewAfter) << "event " << c.row;
  }
}

// The same request code serves two steps: argument 0 opens the popup with its figures, argument 1
// performs the upgrade.
TEST_F(MyGuildTest, AnUpgradeRefreshesOnCloseAndATapOutsideClosesWithoutAsking) {
  h.mark();
  ASSERT_TRUE(h.tap("bangpai_wdbp", "KXWidget68"));
  EXPECT_EQ(sent(messagecode::C_UI_REVIEW_ALLY_UP), (std::vector<List>{{Value(0)}}));
  h.push(modcode::UI_TYPE_REVIEW_Ally_UP, sim::PushWriter().l(5000).w("<P><S s='20' t='需要建设' /></P>"));
  h.complete(messagecode::C_UI_REVIEW_ALLY_UP);
  ASSERT_TRUE(h.screen("bangpai_shengji"));
  EXPECT_EQ(h.widget("bangpai_shengji", "KXLabel86")->getString(), "5000");
  // Cuts off the opening request, so the next check sees only the one with argument 1.
  h.mark();
  ASSERT_TRUE(h.tap("bangpai_shengji", "KXWidget89"));
  EXPECT_EQ(sent(messagecode::C_UI_REVIEW_ALLY_UP), (std::vector<List>{{Value(1)}}));
  h.push(modcode::UI_TYPE_REVIEW_Ally_UP, sim::PushWriter().l(8000).w(""));
  // The level-up draws my guild's page again from the guild's record.
  const std::string level = h.widget("bangpai_wdbp", "KXLabel184")->getString();
  // Spoils the label on purpose. Without this, a page that was never redrawn would still show the
  // right level and the check below would pass.
  h.widget("bangpai_wdbp", "KXLabel184")->setString("旧");
  h.complete(messagecode::C_UI_REVIEW_ALLY_UP);
  EXPECT_EQ(h.widget("bangpai_shengji", "KXLabel86")->getString(), "8000");
  EXPECT_EQ(h.widget("bangpai_wdbp", "KXLabel184")->getString(), level);
  auto s = h.sounds();
  EXPECT_EQ(std::count(s.begin(), s.end(), "chenggong"), 1) << "sound 24";
  EXPECT_EQ(h.hostCalls("SkeletonPlayer.createInUI").size(), 1u) << "the level-up animation";
  // Close asks for the guild again and closes when it comes.
  h.mark();
  ASSERT_TRUE(h.tap("bangpai_shengji", "KXWidget94"));
  EXPECT_EQ(sent(messagecode::C_UI_VIEW_MYALLY_INFO).size(), 1u);
  EXPECT_TRUE(h.screen("bangpai_shengji"));
  // Only this completion closes the popup; until it arrives the screen must stay up, as checked
  // just above.
  h.complete(messagecode::C_UI_VIEW_MYALLY_INFO);
  h.wait(1);
  EXPECT_FALSE(h.screen("bangpai_shengji"));

  // Opened again and tapped outside its panel: it closes at once, asking nothing.
  h.tap("bangpai_wdbp", "KXWidget68");
  h.complete(messagecode::C_UI_REVIEW_ALLY_UP);
  ASSERT_TRUE(h.screen("bangpai_shengji"));
  h.mark();
  auto form = h.screen("bangpai_shengji");
  host::WidgetEvent outside;
  outside.x = 5;
  outside.y = 5;
  form->fire(host::EventKind::Touch, 5, outside);
  h.wait(1);
  EXPECT_FALSE(h.screen("bangpai_shengji"));
  EXPECT_TRUE(sent(messagecode::C_UI_VIEW_MYALLY_INFO).empty());
}

TEST_F(MyGuildTest, TheEditorTakesFiftyCharactersAndAnEmptiedNoticeIsSaved) {
  ASSERT_TRUE(h.tap("bangpai_wdbp", "KXWidget69"));
  ASSERT_TRUE(h.screen("bangpai_xiugaigonggao"));
  auto input = h.widget("bangpai_xiugaigonggao", "bangpai_xiugaigonggao_MultiLineTextInput_TextChanged");
  ASSERT_TRUE(input);
  EXPECT_EQ(input->getCharLimit(), 50);
  EXPECT_EQ(input->getString(), "旧");
  EXPECT_EQ(h.widget("bangpai_xiugaigonggao", "KXLabel216")->getString(), "1/50");
  // Put back to the notice it held: nothing to save.
  input->setString("旧");
  // The string is set directly, so the text event is fired by hand before the result is read.
  input->fire(host::EventKind::TextField, 2, {});
  h.mark();
  ASSERT_TRUE(h.tap("bangpai_xiugaigonggao", "KXWidget214"));
  EXPECT_EQ(floats.back(), "帮派公告未做任何修改！");
  EXPECT_TRUE(sent(messagecode::C_UI_EDIT_ALLYNOTE).empty());
  input->setString("");
  input->fire(host::EventKind::TextField, 2, {});
  EXPECT_EQ(h.widget("bangpai_xiugaigonggao", "KXLabel216")->getString(), "0/50");
  ASSERT_TRUE(h.tap("bangpai_xiugaigonggao", "KXWidget214"));
  // No mark separates the two save taps, so a list of exactly one request also shows that the
  // unchanged notice was never sent.
  EXPECT_EQ(sent(messagecode::C_UI_EDIT_ALLYNOTE), (std::vector<List>{{Value("")}}));
  h.complete(messagecode::C_UI_EDIT_ALLYNOTE);
  // No push follows the save, so the stored notice must change on the completion itself.
  EXPECT_EQ(h.client.get<FactionHandle>().Faction_data().myfaction.notice, "");
}

// The editor holds at most 50 characters: a 51st typed is refused, and what is saved is the 50.
TEST_F(MyGuildTest, TheEditorRefusesAFiftyFirstCharacter) {
  ASSERT_TRUE(h.tap("bangpai_wdbp", "KXWidget69"));
  auto input = h.widget("bangpai_xiugaigonggao", "bangpai_xiugaigonggao_MultiLineTextInput_TextChanged");
  ASSERT_TRUE(input);
  std::string fifty;
  for (int k = 0; k < 50; ++k) fifty += "字";
  // Fifty-one characters in all. The limit counts characters, not bytes, as each of these takes
  // three bytes in UTF-8.
  input->setString(fifty + "多");
  input->fire(host::EventKind::TextField, 2, {});
  EXPECT_EQ(input->getString(), fifty);
  EXPECT_EQ(h.widget("bangpai_xiugaigonggao", "KXLabel216")->getString(), "50/50");
  h.mark();
  ASSERT_TRUE(h.tap("bangpai_xiugaigonggao", "KXWidget214"));
  EXPECT_EQ(sent(messagecode::C_UI_EDIT_ALLYNOTE), (std::vector<List>{{Value(fifty)}}));
}

TEST_F(MyGuildTest, LeavingAsksFirstAndTheWindowClosesWhenTheServerAgrees) {
  ASSERT_TRUE(h.tap("bangpai_wdbp", "KXWidget57"));
  ASSERT_TRUE(h.screen("querenjiemian"));
  auto shown = h.shows("querenjiemian");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "退出帮派后当日不能创建或加入任何帮派，是否退出帮派？"),
            shown.end());
  h.mark();
  ASSERT_TRUE(h.tap("querenjiemian", "Make_Sure_Ok"));
  h.wait(0.5);
  EXPECT_EQ(h.sent(messagecode::C_UI_EXIT_ALLY_BYSELF).size(), 1u);
  // Confirming sends the request but must not close the window; that waits for the completion
  // below.
  EXPECT_TRUE(window());
  h.complete(messagecode::C_UI_EXIT_ALLY_BYSELF);
  h.wait(1);
  EXPECT_FALSE(window());
}

}  // namespace
}  // namespace pilgrim::guild
