// The guild invitation toast: what it shows, its answers and its close that comes once.
#include <gtest/gtest.h>

#include "framework/constants.h"
#include "framework/formats.h"
#include "framework/screens.h"
#include "harness.h"
#include "layouts/bangpai_yaoq.h"
#include "login/notice_handle.h"
#include "network/codes.h"

namespace pilgrim::guild {
namespace {

using Toast = layouts::bangpai_yaoq;
using testing::Harness;

// Each test pushes an invitation, which makes the client build a toast form, then taps a button,
// completes the request by hand and runs the harness clock. It checks the toast on screen together
// with the two lists the notice handler keeps, which must be empty again once the last toast has
// gone. SetUp puts the game into its running state before the first push. Answers are counted from
// the latest mark, so a test marks before the step it measures.
struct GuildInvitation : ::testing::Test {
  Harness h;
  void SetUp() override { h.host.gameCore().state = SCRIPT_GAME_STATE_RUN; }
  login::NoticeHandle& notices() { return h.client.get<login::NoticeHandle>(); }
  void invite(const std::string& name, int realm, const std::string& guild, int level) {
    sim::PushWriter w;
    w.b(1).s(name).b(realm).s(guild).b(level);
    h.push(modcode::UI_TYPE_VIEW_ALLY_PK_INVITE, w);
  }
  // With two toasts up this finds only the newer one, so a test must keep each pointer right after
  // its own invite.
  sim::NodePtr toast() { return h.host.layouts().newestForm("bangpai_yaoq"); }
  void tap(const sim::NodePtr& t, const WidgetName<Toast>& button) {
    h.tap(static_cast<sim::Node&>(*widgetIn(t, button)));
  }
  std::vector<List> answers() {
    std::vector<List> out;
    for (const auto& r : h.sent(messagecode::C_UI_Ally_PK_DEAL_INVITATION)) out.push_back(r->values);
    return out;
  }
};

TEST_F(GuildInvitation, ShowsTheInviterAndTheGuildSlidesInAndAcceptClosesItOnce) {
  h.mark();
  invite("牛魔王", 2, "<天庭>", 3);
  auto t = toast();
  ASSERT_TRUE(t);
  auto s = h.sounds();
  EXPECT_NE(std::find(s.begin(), s.end(), "gth"), s.end());
  auto name = widgetIn(t, Toast::KXLabel12);
  EXPECT_EQ(name->getString(), "牛魔王");
  // The pushed realm 2 is looked up at index 3: the table is read one place above the value in the
  // push.
  EXPECT_EQ(name->getColor(), formats::ConvertRGB(ROLE_REALM_T[3].nameColor));
  EXPECT_EQ(widgetIn(t, Toast::KXLabel16)->getString(), "邀请您加入");
  EXPECT_EQ(widgetIn(t, Toast::KXLabel19)->getString(), "<天庭> 3级");
  EXPECT_EQ(t->getPosition(), (host::Point{(1280 - t->getContentSize().width) / 2, 720}));
  h.wait(0.3);
  // The slide covers the toast's height less 2, so a toast 100 high would come to rest at 622.
  EXPECT_EQ(t->getPosition().y, 720 - t->getContentSize().height + 2);
  // A toast takes the touches inside it, as the duel's does.
  EXPECT_EQ(h.entry("isTransmitEvent", {Value(640), Value(700)}), Value(1));

  h.mark();
  tap(t, Toast::KXWidget5);
  // The last value tells the answers apart: 0 from this button, 1 from KXWidget11, which declines.
  EXPECT_EQ(answers(), (std::vector<List>{{Value("牛魔王"), Value(1), Value(0)}}));
  EXPECT_TRUE(t->isLive()) << "only the completion closes it";
  h.complete(messagecode::C_UI_Ally_PK_DEAL_INVITATION);
  h.wait(0.3);
  EXPECT_FALSE(t->isLive());
  EXPECT_TRUE(notices().inviteroll_f().empty());
  EXPECT_TRUE(notices().inviteroll_data().empty());
  h.mark();
  h.wait(20);  // its 15 s mark after the close does nothing
  EXPECT_TRUE(answers().empty());
}

TEST_F(GuildInvitation, AnUnansweredToastLeavesAtFifteenSecondsAndALateCompletionDoesNothing) {
  invite("红孩儿", 0, "火云洞", 12);
  auto first = toast();
  h.wait(5);
  invite("铁扇公主", 1, "芭蕉洞", 8);
  auto second = toast();
  ASSERT_NE(first, second);
  h.wait(0.3);
  EXPECT_EQ(first->getPosition(), second->getPosition()) << "each at the same place";
  // A decline of the second one: its completion closes only it.
  h.mark();
  tap(second, Toast::KXWidget11);
  EXPECT_EQ(answers(), (std::vector<List>{{Value("铁扇公主"), Value(1), Value(1)}}));
  h.complete(messagecode::C_UI_Ally_PK_DEAL_INVITATION);
  h.wait(0.3);
  EXPECT_FALSE(second->isLive());
  EXPECT_TRUE(first->isLive());
  ASSERT_EQ(notices().inviteroll_f().size(), 1u);

  // The first one, accepted too late to be answered in time, closes at its 15 s mark.
  h.mark();
  tap(first, Toast::KXWidget5);
  // 5 + 0.3 + 0.3 + 9.8 makes 15.4 s since the first invitation, just past its 15 s mark.
  h.wait(9.8);
  EXPECT_FALSE(first->isLive());
  // The single answer is the tap's own: running out of time sends no second one.
  EXPECT_EQ(answers().size(), 1u);
  EXPECT_TRUE(notices().inviteroll_f().empty());
  EXPECT_TRUE(notices().inviteroll_data().empty());
  h.mark();
  h.complete(messagecode::C_UI_Ally_PK_DEAL_INVITATION);
  h.wait(1);
  EXPECT_TRUE(notices().inviteroll_f().empty());
  EXPECT_EQ(h.happened(), std::vector<std::string>{});
}

TEST_F(GuildInvitation, ItsOpenerShowsTheInvitationTheNoticeHandlerHoldsAndNothingWithoutOne) {
  h.mark();
  h.client.ops().call("bangpai_yaoqing_Open", {});
  EXPECT_EQ(h.logs(),
            std::vector<std::string>{"bangpai_yaoqing_Open: no invitation is pending; nothing shown"});
  EXPECT_FALSE(toast());
  invite("白骨精", 1, "白虎岭", 5);
  auto first = toast();
  ASSERT_TRUE(first);
  // Showing an invitation does not use it up, so the opener can build a second form from the same
  // held data.
  h.client.ops().call("bangpai_yaoqing_Open", {});
  auto again = toast();
  ASSERT_TRUE(again);
  EXPECT_NE(again, first);
  EXPECT_EQ(widgetIn(again, Toast::KXLabel12)->getString(), "白骨精");
  EXPECT_EQ(widgetIn(again, Toast::KXLabel19)->getString(), "白虎岭 5级");
}

}  // namespace
}  // namespace pilgrim::guild
