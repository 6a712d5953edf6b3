// Invitations, notice banners and their links.
#include <gtest/gtest.h>

#include "framework/openers.h"

#include "framework/constants.h"
#include "framework/feature_hooks.h"
#include "framework/screens.h"
#include "harness.h"
#include "layouts/qiecuoyaoqing.h"
#include "login/notice_handle.h"
#include "network/codes.h"
#include "marriage/install.h"
#include "tavern/install.h"

namespace pilgrim::login {
namespace {

using Popup = layouts::qiecuoyaoqing;

using testing::Harness;

// Feeds invitation and notice pushes into a simulated client and checks the popups, banners,
// waiting lists and answers that follow as its clock advances. The fixture's set-up first installs
// recording openers and an observer, then puts the game in the running state, without which popups
// and centre banners do not show. Helpers write each push field by field, so their order is the
// wire order the handler reads. Tests call h.mark() ahead of an action so that later queries for
// sent messages, sounds or log lines leave out what came before.
struct Notices : ::testing::Test {
  Harness h;
  // Where a link leads: the quick entries' openers by name, with their values.
  std::vector<std::pair<std::string, List>> jumps;
  std::vector<std::string> floats;

  void SetUp() override {
    // The openers record their own name with an empty list, so a followed link shows up in jumps
    // without a real screen having to open.
    h.client.get<Openers>().add(openers::EnterMarryCopyForChat,
                                [this] { jumps.emplace_back("EnterMarryCopyForChat", List{}); });
    h.client.get<Openers>().add(openers::Tavern_Open,
                                [this] { jumps.emplace_back("Tavern_Open", List{}); });
    h.client.setObserver([this](std::string_view what, const List& v) {
      // A float without values is kept as an empty string, so v[0] is not read from an empty list.
      if (what == "float") floats.push_back(v.empty() ? "" : v[0].as_text());
    });
    h.host.gameCore().state = SCRIPT_GAME_STATE_RUN;
  }
  NoticeHandle& notices() { return h.client.get<NoticeHandle>(); }
  // Kind 1 carries two further fields, a string and a byte. A push that ends before its fields do
  // is logged as short and leaves no record.
  void invite(int kind, const std::string& name, int realm) {
    sim::PushWriter w;
    w.b(kind).s(name).b(realm);
    if (kind == 1) w.s("天庭").b(3);
    h.push(modcode::UI_TYPE_VIEW_ALLY_PK_INVITE, w);
  }
  // Kind 0 goes to the top banner and kind 1 to the centre one. The format has one letter per link
  // value: "ib" goes with an int and then a byte, which the callback has to write in that order.
  void notice(int kind, const std::string& markup, int route = 0, int entry = 0,
              const std::string& format = "", std::function<void(sim::PushWriter&)> values = {}) {
    sim::PushWriter w;
    w.b(kind).w(markup).h(route).b(entry).s(format);
    // The values come last, after the format that describes them. The default std::function is
    // empty and would throw if called, hence the test.
    if (values) values(w);
    h.push(modcode::UI_TYPE_DISPLAY_NOTICE, w);
  }
  // The text is pasted in unescaped, so a single quote in it would end the attribute early; pass
  // plain text.
  static std::string span(const std::string& t) { return "<S s='22' t='" + t + "'/>"; }
  // Returns the newest popup, so with several invitations take each one before pushing the next.
  sim::NodePtr popup() { return h.host.layouts().newestForm("qiecuoyaoqing"); }
};

TEST_F(Notices, ADuelInvitationInTheWorldSlidesInAndAnAnswerClosesItOnce) {
  h.mark();
  invite(0, "牛魔王", 2);
  auto p = popup();
  ASSERT_TRUE(p);
  auto s = h.sounds();
  EXPECT_NE(std::find(s.begin(), s.end(), "gth"), s.end());
  EXPECT_EQ(widgetIn(p, Popup::KXLabel43)->getString(), "牛魔王");
  EXPECT_EQ(widgetIn(p, Popup::KXLabel54)->getString(), "邀请您切磋");
  // The popup starts at y 720 and has moved by its height less 2 after 0.3 s: a form 100 high
  // would rest at 622.
  EXPECT_EQ(p->getPosition().y, 720);
  h.wait(0.3);
  EXPECT_EQ(p->getPosition().y, 720 - p->getContentSize().height + 2);
  ASSERT_EQ(notices().inviteroll_f().size(), 1u);
  // Touches inside the popup belong to the layer.
  EXPECT_EQ(h.entry("isTransmitEvent", {Value(640), Value(700)}), Value(1));
  h.mark();
  h.tap(static_cast<sim::Node&>(*widgetIn(p, Popup::KXWidget41)));
  auto sent = h.sent(messagecode::C_UI_Ally_PK_DEAL_INVITATION);
  ASSERT_EQ(sent.size(), 1u);
  // The answer carries the inviter's name, the kind and the choice: 0 from this button, 1 from
  // KXWidget42.
  EXPECT_EQ(sent[0]->values, (List{Value("牛魔王"), Value(0), Value(0)}));
  h.complete(messagecode::C_UI_Ally_PK_DEAL_INVITATION);
  h.wait(0.3);
  EXPECT_FALSE(p->isLive());
  EXPECT_TRUE(notices().inviteroll_f().empty());
  EXPECT_TRUE(notices().inviteroll_data().empty());
  // The 15 s mark of a closed popup does nothing.
  h.mark();
  h.wait(20);
  EXPECT_EQ(h.happened(), std::vector<std::string>{});
  EXPECT_TRUE(notices().inviteroll_f().empty());
}

TEST_F(Notices, UnansweredInvitationsCloseAtFifteenSecondsEachOnItsOwn) {
  invite(0, "红孩儿", 0);
  auto first = popup();
  h.wait(5);
  invite(0, "铁扇", 0);
  auto second = popup();
  ASSERT_NE(first, second);
  // The clock now stands at 15.3 s: past the first popup's mark at 15 s, short of the second's at
  // 20 s. The next 5 s bring it to 20.3 s.
  h.wait(10.3);
  EXPECT_FALSE(first->isLive());
  EXPECT_TRUE(second->isLive());
  h.wait(5);
  EXPECT_FALSE(second->isLive());
  EXPECT_TRUE(notices().inviteroll_f().empty());
}

TEST_F(Notices, APopupOpenWhenTheListsAreEmptiedStillAnswersAndLeavesOnItsOwn) {
  // The release of every screen empties the invitation lists; the popups on the layer are not
  // closed by it, so each still takes its answer and leaves at its 15 s mark.
  invite(0, "红孩儿", 0);
  auto left = popup();
  invite(0, "铁扇", 0);
  auto answered = popup();
  ASSERT_NE(left, answered);
  h.wait(0.3);
  notices().clear();
  EXPECT_TRUE(notices().inviteroll_f().empty());
  EXPECT_TRUE(notices().inviteroll_data().empty());
  h.mark();
  h.tap(static_cast<sim::Node&>(*widgetIn(answered, Popup::KXWidget42)));
  auto sent = h.sent(messagecode::C_UI_Ally_PK_DEAL_INVITATION);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value("铁扇"), Value(0), Value(1)}));
  h.complete(messagecode::C_UI_Ally_PK_DEAL_INVITATION);
  h.wait(0.3);
  EXPECT_FALSE(answered->isLive());
  EXPECT_TRUE(left->isLive());
  // Both popups opened at 0 s. The waits add up to 0.3 + 0.3 + 14.2 = 14.8 s here, and to 15.3 s
  // after the next one.
  h.wait(14.2);
  EXPECT_TRUE(left->isLive()) << "not before its 15 s mark";
  h.wait(0.5);
  EXPECT_FALSE(left->isLive());
}

TEST_F(Notices, InABattleOrAScriptedSceneNoPopupOpensThenOrLater) {
  for (auto setup : std::vector<std::function<void()>>{
           [&] { h.host.gameCore().state = SCRIPT_GAME_STATE_BATTLE; },
           [&] { h.host.gameCore().state = SCRIPT_GAME_GS_COVER; },
           [&] { h.host.ext().scripted = true; }}) {
    // Each round starts again from the running state with no script, so that the condition under
    // test is the single thing holding the popup back.
    h.host.gameCore().state = SCRIPT_GAME_STATE_RUN;
    h.host.ext().scripted = false;
    setup();
    h.mark();
    invite(0, "白骨精", 1);
    EXPECT_TRUE(h.sounds().empty());
    EXPECT_TRUE(notices().inviteroll_f().empty());
    // Going back to the world must not bring up the popup that was held back, even though its
    // record is still in the list.
    h.host.gameCore().state = SCRIPT_GAME_STATE_RUN;
    h.host.ext().scripted = false;
    h.wait(1);
    EXPECT_TRUE(notices().inviteroll_f().empty());
  }
  // A suppressed invitation still leaves its record, one for each of the three rounds, until
  // clear() removes them.
  EXPECT_EQ(notices().inviteroll_data().size(), 3u);
  notices().clear();
  EXPECT_TRUE(notices().inviteroll_data().empty());
}

TEST_F(Notices, CoupleDungeonAcceptJumpsAndDeclineAnswers) {
  int closed = 0;
  h.mark();
  // For kind 3 the answer 0 runs the close callback and jumps to the couple dungeon with no
  // message sent; the answer 1 below goes to the server like a duel's.
  notices().manageinvite([&] { ++closed; }, "嫦娥", 3, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(h.sent(messagecode::C_UI_Ally_PK_DEAL_INVITATION).empty());
  ASSERT_EQ(jumps.size(), 1u);
  EXPECT_EQ(jumps[0], (std::pair<std::string, List>{"EnterMarryCopyForChat", {}}));
  notices().manageinvite([&] { ++closed; }, "嫦娥", 3, 1);
  auto sent = h.sent(messagecode::C_UI_Ally_PK_DEAL_INVITATION);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value("嫦娥"), Value(3), Value(1)}));
}

TEST_F(Notices, OtherKindsAndShortPushesAreIgnored) {
  h.mark();
  invite(7, "x", 0);
  EXPECT_TRUE(notices().inviteroll_data().empty());
  sim::PushWriter shortPush;
  // The push stops after the name, so the realm byte and kind 1's two extra fields are absent.
  shortPush.b(1).s("x");
  h.push(modcode::UI_TYPE_VIEW_ALLY_PK_INVITE, shortPush);
  EXPECT_TRUE(notices().inviteroll_data().empty());
  EXPECT_TRUE(h.logged("invitation push is short"));
}

TEST_F(Notices, TopNoticesScrollOneAfterAnother) {
  notice(0, span("第一条"));
  notice(0, span("第二条"));
  h.tick(1);
  ASSERT_EQ(notices().noticeroll_widget().size(), 1u);
  auto first = notices().noticeroll_widget()[0];
  EXPECT_EQ(notices().noticeroll_data().size(), 1u);
  // Frame intro (1 s), the scroll ((W + w) / 72 s), the outro (1 s), then the next.
  const double total = 2 * first->skeletime + first->delaytime;
  EXPECT_DOUBLE_EQ(first->delaytime,
                   (first->ScrollView->getContentSize().width + first->rollsize.width) / 72.0);
  h.wait(total - 0.1);
  EXPECT_EQ(notices().noticeroll_widget()[0], first);
  h.wait(0.3);
  ASSERT_EQ(notices().noticeroll_widget().size(), 1u);
  // Each top notice gets a banner of its own, whereas a centre banner stays and has its text
  // replaced.
  EXPECT_NE(notices().noticeroll_widget()[0], first);
  EXPECT_TRUE(notices().noticeroll_data().empty());
}

TEST_F(Notices, CentreNoticesReplaceEachOtherAfterTheirHold) {
  notice(1, span("甲"));
  notice(1, span("乙"));
  notice(1, span("丙"));
  h.tick(1);
  ASSERT_EQ(notices().noticeroll_widget2().size(), 1u);
  auto banner = notices().noticeroll_widget2()[0];
  // Reads through banner->roll on each call, because a replacement changes the roll while the
  // banner remains the same object. A roll fetched once would keep showing the old text.
  auto text = [&] { return std::static_pointer_cast<sim::Node>(banner->roll)->spans.at(0).text; };
  EXPECT_EQ(text(), "甲");
  h.wait(3.0);  // pop 0.2 s, then 3 s of hold
  EXPECT_EQ(text(), "甲");
  h.wait(0.4);
  EXPECT_EQ(text(), "甲");  // fading out the old text
  h.wait(1.0);
  EXPECT_EQ(text(), "乙");
  EXPECT_EQ(notices().noticeroll_data2().size(), 1u);
  // Each replacement holds 3 s again before the next may take its place.
  h.wait(3.5);
  EXPECT_EQ(text(), "乙");
  h.wait(1.5);
  EXPECT_EQ(text(), "丙");
  // Nothing waits behind the third text, so after its hold the banner itself goes instead of being
  // refilled.
  h.wait(8.5);
  EXPECT_TRUE(notices().noticeroll_widget2().empty());
  h.tick(1);
  EXPECT_FALSE(notices().noticeEntryId(1));
}

TEST_F(Notices, ACentreBannerDroppedInItsHoldOrItsReplacementStillFadesAndLeaves) {
  struct Case {
    const char* when;
    double before;  // seconds from the pop-in to the drop
    double fades;   // seconds from the drop to the form's fade
  };
  // Held: the fade at 7.2 s; replaced: the old text fades 3.2 to 4.2 s, and the form, dropped
  // then, goes at the rebuild.
  for (const Case& c : {Case{"while held", 1.0, 6.2}, Case{"while replaced", 3.5, -1}}) {
    SCOPED_TRACE(c.when);
    // Each case needs a clock starting at zero, so it has its own harness. This hides the
    // fixture's, and the running state and the notice helper are set up again for it.
    Harness h;
    h.host.gameCore().state = SCRIPT_GAME_STATE_RUN;
    auto notice = [&](const char* t) {
      h.push(modcode::UI_TYPE_DISPLAY_NOTICE,
             sim::PushWriter().b(1).w(std::string("<S s='22' t='") + t + "'/>").h(0).b(0).s(""));
    };
    notice("甲");
    notice("乙");
    h.tick(1);
    auto form = h.host.layouts().newestForm("zhujiemiantishi2");
    ASSERT_TRUE(form);
    h.wait(c.before);
    h.client.get<NoticeHandle>().ExitGame_RollNotice(std::nullopt);
    EXPECT_TRUE(form->getParent()) << "not torn down by the drop";
    if (c.fades > 0) {
      // For the held case this reaches 1.0 + 6.0 = 7.0 s, just before the fade at 7.2 s; the next
      // wait reaches 7.4 s, inside it. The replaced case has no form fade to look for, which its
      // -1 marks.
      h.wait(c.fades - 0.2);
      EXPECT_EQ(form->getOpacity(), 255);
      h.wait(0.4);
      EXPECT_LT(form->getOpacity(), 255) << "the form fades";
      EXPECT_TRUE(form->getParent());
    }
    // The replaced case is now at 3.5 + 2 = 5.5 s, past the end of the old text's fade at 4.2 s.
    h.wait(2);
    EXPECT_FALSE(form->getParent()) << "the form left the layer at its sequence's end";
    EXPECT_TRUE(h.client.get<NoticeHandle>().noticeroll_widget2().empty());
  }
}

TEST_F(Notices, CentreNoticesShowOnlyInTheWorldAndTopOnesNotUnderTheCover) {
  h.host.gameCore().state = SCRIPT_GAME_STATE_BATTLE;
  notice(1, span("战斗中"));
  notice(0, span("战斗中顶部"));
  h.tick(1);
  EXPECT_TRUE(notices().noticeroll_widget2().empty());
  EXPECT_EQ(notices().noticeroll_widget().size(), 1u);
  h.host.gameCore().state = SCRIPT_GAME_GS_COVER;
  notice(0, span("加载中"));
  // The tick above moved the battle's top notice out of the waiting list, so an empty list means
  // that the notice under the cover was not even queued.
  EXPECT_TRUE(notices().noticeroll_data().empty());
}

TEST_F(Notices, ANoticeWithoutALinkTakesNoTouchesAndTheHostTextIsEscaped) {
  // The quote in this text would close the attribute and let s='99' set the font size. Escaped, it
  // stays part of the text and the size remains 20.
  h.entry("noticeRoll_main_text", {Value("abc' s='99")});
  h.tick(1);
  ASSERT_EQ(notices().noticeroll_widget().size(), 1u);
  auto b = notices().noticeroll_widget()[0];
  EXPECT_EQ(b->form->getContentSize(), (host::Size{0, 0}));
  // New screens open below it.
  EXPECT_EQ(h.client.get<FeatureHooks>().topBanner(), b->form);
  auto& spans = std::static_pointer_cast<sim::Node>(b->roll)->spans;
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].text, "abc' s='99");
  EXPECT_EQ(spans[0].size, 20);
}

TEST_F(Notices, LinksJumpWithTheirValuesButNotInABattle) {
  notice(0, "<P>" + span("活动开启，") + "<S s='22' u='1' t='去看看'/></P>", 0, 23, "ib",
         [](sim::PushWriter& w) { w.i(7).b(2); });
  h.tick(1);
  auto b = notices().noticeroll_widget().at(0);
  EXPECT_GT(b->form->getContentSize().width, 0);
  auto& text = static_cast<sim::Node&>(*b->roll);
  h.wait(2);  // the frame's opening has run: the text shows
  // A tap on the text beside the link follows nothing; the link span jumps.
  EXPECT_FALSE(text.tapSpan(0));
  EXPECT_TRUE(jumps.empty());
  EXPECT_TRUE(text.tapSpan(1));
  ASSERT_EQ(jumps.size(), 1u);
  // Entry 23 is the tavern: its opener takes none of the link's values.
  EXPECT_EQ(jumps[0], (std::pair<std::string, List>{"Tavern_Open", {}}));
  h.host.gameCore().state = SCRIPT_GAME_STATE_BATTLE;
  // In a battle the tap is answered with a floating hint and jumps keeps its single entry.
  text.tapSpan(1);
  EXPECT_EQ(jumps.size(), 1u);
  EXPECT_EQ(floats, std::vector<std::string>{"特殊场景，不可点击"});
  // A route without an entry goes nowhere, with a line in the log.
  h.host.gameCore().state = SCRIPT_GAME_STATE_RUN;
  NoticeRecord routed;
  routed.tujing = 9;
  h.mark();
  notices().sendmsgorquickentry(&routed);
  EXPECT_TRUE(h.logged("notice route 9"));
  EXPECT_EQ(jumps.size(), 1u);
}

TEST_F(Notices, DroppingTheBannersKeepsTheTopOnesOnFlagOne) {
  notice(0, span("顶部一"));
  notice(0, span("顶部二"));
  notice(1, span("中部一"));
  notice(1, span("中部二"));
  h.tick(1);
  // Flag 1 drops the centre banner and its waiting notice and leaves the top ones; a call without
  // a flag drops both kinds.
  notices().ExitGame_RollNotice(1);
  EXPECT_EQ(notices().noticeroll_widget().size(), 1u);
  EXPECT_EQ(notices().noticeroll_data().size(), 1u);
  EXPECT_TRUE(notices().noticeroll_widget2().empty());
  EXPECT_TRUE(notices().noticeroll_data2().empty());
  EXPECT_FALSE(notices().noticeEntryId(1));
  notices().ExitGame_RollNotice(std::nullopt);
  EXPECT_TRUE(notices().noticeroll_data().empty());
  EXPECT_FALSE(notices().noticeEntryId(0));
  // The banners already on the layer are not torn down: they finish their own sequences, and
  // leave the layer at their end.
  auto top = h.host.layouts().newestForm("zhujiemiantishi");
  auto centre = h.host.layouts().newestForm("zhujiemiantishi2");
  ASSERT_TRUE(top && centre);
  EXPECT_TRUE(top->getParent() && top->isVisible());
  EXPECT_TRUE(centre->getParent() && centre->isVisible());
  h.wait(20);
  EXPECT_FALSE(top->getParent());
  EXPECT_FALSE(centre->getParent());
}

TEST_F(Notices, FlowersGoToTheHost) {
  sim::PushWriter w;
  w.i(99);
  h.mark();
  h.push(modcode::UI_TYPE_VIEW_SEND_FLOWER, w);
  auto calls = h.hostCalls("ExtensionLib.setRoleFlowers");
  ASSERT_EQ(calls.size(), 1u);
  // The pushed number reaches the host unchanged as the first value of the call.
  EXPECT_EQ(calls[0]->values[0], Value(99));
}

}  // namespace
}  // namespace pilgrim::login
