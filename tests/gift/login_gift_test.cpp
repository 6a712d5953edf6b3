// The login gift: its record as read (the back key's mark kept across own records, rewards past
// a day's four cells dropped), the screen over the record shown, the claims of any day, the
// scroll to the first claimable day, the tips, and the three ways out: back to the gift centre,
// on to the host's exit dialog after the back key, or just closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/screens.h"
#include "gift/gift_handle.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

constexpr const char* kScreen = "libao_05";
constexpr const char* kCentre = "libao_01";

// `flag` is 0 for a day not reached, 1 for one that can be claimed and 2 for one already claimed.
// `rewards` is how many rewards the push carries for the day, which may be more than the screen
// can show.
struct Day {
  int flag;
  int rewards = 1;
};

struct LoginGift {
  gift::GiftHandle& handle() { return h.client.get<gift::GiftHandle>(); }
  Screens& screens() { return h.client.get<Screens>(); }
  // A running login gift of `kind` (0 the own one) with its days; a partner unless `pet` is 1.
  void push(int kind, const std::vector<Day>& days, int left = 3, int pet = 0) {
    // The layout varies with the arguments: the two picture ids 61 and 62 are written for kinds
    // other than 0, and the partner's block when `pet` is 0. The days come last, each with its
    // state and its number of rewards.
    sim::PushWriter w;
    w.b(kind);
    if (kind != 0) w.h(61).h(62);
    w.b(0).b(left).b(7).b(pet);
    if (pet == 0) w.h(20).s(kind == 0 ? "悟空" : "八戒").s("wukong").b(3).s(kind == 0 ? "齐天大圣" : "天蓬元帅");
    w.b(static_cast<int>(days.size()));
    for (const Day& d : days) {
      w.b(d.flag).b(d.rewards);
      // The amounts grow by 100000 per reward, so a cell's text tells which reward it shows: the
      // fourth has 400000.
      for (int r = 1; r <= d.rewards; ++r) w.h(10 + r).s("奖励" + std::to_string(r)).b(1).i(r * 100000).s("说明");
    }
    h.push(modcode::UI_TYPE_VIEW_LOGIN_PACKET, w);
  }
  void open() { h.client.ops().call("KaifuGift_Open"); }
  // `day` counts from 0, while the number shown in the row and the one sent in a claim count from
  // 1.
  sim::NodePtr at(int day, const char* widget) {
    return h.widget(kScreen, "ListScroll28[" + std::to_string(day) + "]/" + widget);
  }
  void selectDay(int k) {
    host::WidgetEvent ev;
    ev.index = k;
    h.widget(kScreen, "ListScroll28")->fire(host::EventKind::ListIndex, 0, ev);
  }
  // The day is selected first because the touch event carries the button but no index.
  void claim(int k) {
    selectDay(k);
    auto button = at(k, "KXWidget39");
    host::WidgetEvent touch;
    touch.widget = button.get();
    button->fire(host::EventKind::Touch, static_cast<int>(TouchEvent::DownUpNoDrag), touch);
  }
  void closeButton() { ASSERT_TRUE(h.tap(kScreen, "KXWidget192")); }
  // The gift centre with a login pack, which opens the login gift over it.
  void fromCentre(const std::vector<Day>& days) {
    // The centre is opened with a single row of type 3 that has something to claim, and that row
    // is tapped. The login record is pushed before the claim's completion, since the completion
    // opens the screen over the record already read.
    h.client.ops().call("Gift_Open");
    h.push(modcode::UI_TYPE_VIEW_GIFTPACKET,
           sim::PushWriter().b(0).b(1).b(9).i(4).s("开服礼包").b(3).b(1));
    h.complete(messagecode::C_UI_VIEW_GIFTPACKET);
    h.wait(1);
    auto list = h.widget(kCentre, "ListScroll284");
    host::WidgetEvent ev;
    ev.index = 0;
    list->fire(host::EventKind::ListIndex, 0, ev);
    auto picture = h.widget(kCentre, "ListScroll284[0]/KXWidget289");
    host::WidgetEvent touch;
    touch.widget = picture.get();
    picture->fire(host::EventKind::Touch, static_cast<int>(TouchEvent::DownUpNoDrag), touch);
    push(0, days);
    h.complete(messagecode::C_UI_POST_GIFT);
  }
  // Sent by the back key tests before they call the exit entry.
  void enableBackKey() { h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(44).b(1)); }
  Harness h;
};

TEST(LoginGift, TheBackKeysMarkLivesAcrossOwnRecords) {
  LoginGift g;
  // The mark has three states: absent when no own record came before, false when there was one
  // without the mark, and true once set. A new own record takes it over from the one it replaces.
  g.push(0, {{1}});
  EXPECT_FALSE(g.handle().GiftLoad()->_OpenByExit.has_value()) << "no record before: no mark";
  g.push(0, {{1}});
  EXPECT_EQ(g.handle().GiftLoad()->_OpenByExit, false) << "a record before without the mark";
  g.handle().setOpenedByExit(true);
  // A record of another kind in between is kept separately, so the own record's mark is still
  // there to be carried over by the next push.
  g.push(2, {{1}});
  g.push(0, {{1}});
  EXPECT_EQ(g.handle().GiftLoad()->_OpenByExit, true);
  EXPECT_EQ(g.handle().GiftOtherLoad()->titleicon, 61);
  EXPECT_EQ(g.handle().shownKind(), 0) << "the record read last is shown";
}

TEST(LoginGift, ADayShowsFourRewardsAtMostAndTheNextDayReadsRight) {
  LoginGift g;
  // The fifth reward of the first day has to be read even though it is dropped. If it were left in
  // the push, the second day would start at the wrong place.
  g.push(0, {{1, 5}, {0, 2}});
  const auto& days = g.handle().GiftLoad()->dayList;
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].rewards.size(), 4u);
  EXPECT_EQ(days[1].rewards.size(), 2u);
  EXPECT_EQ(days[1].rewards[1].name, "奖励2");
  g.open();
  ASSERT_TRUE(g.h.screen(kScreen));
  EXPECT_TRUE(g.at(0, "KXWidget157")->isVisible());
  // Amounts are shortened in units of 万, ten thousand: 400000 becomes "40万".
  EXPECT_EQ(g.at(0, "KXLabel159")->getString(), "40万");
  EXPECT_FALSE(g.at(1, "KXWidget98")->isVisible()) << "a missing reward's cell is hidden";
  EXPECT_EQ(g.at(1, "KXBMPLabel35")->getString(), "2");
}

TEST(LoginGift, TheScreenShowsTheRecordShownWithItsPartner) {
  LoginGift g;
  g.push(0, {{2}, {1}, {0}});
  // Pushed last, so this record of kind 2 is the one the screen shows, with its own partner and
  // title pictures.
  g.push(2, {{1}});
  g.open();
  ASSERT_TRUE(g.h.screen(kScreen));
  EXPECT_EQ(g.h.widget(kScreen, "KXLabel134")->getString(), "八戒");
  EXPECT_EQ(g.h.widget(kScreen, "ListScroll28")->getListNodeCount(), 1);
  EXPECT_EQ(g.h.widget(kScreen, "KXWidget190")->getWidgetState(0)->id, 61);
  EXPECT_EQ(g.h.widget(kScreen, "KXWidget20")->getWidgetState(0)->id, 62);
  g.h.mark();
  auto cell = g.h.widget(kScreen, "KXWidget136");
  host::WidgetEvent ev;
  ev.widget = cell.get();
  // The tips appear on the press itself, so no release is sent.
  cell->fire(host::EventKind::Touch, static_cast<int>(TouchEvent::Down), ev);
  EXPECT_TRUE(g.h.screen("tips")) << "the tips of that record's partner";
  auto shown = g.h.shows("tips");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "天蓬元帅"), shown.end());

  // The own record: the days by state, without another's pictures.
  g.screens().close(g.screens().getselfByxml(kScreen));
  // Opening shows the selected record, so the choice is made while the screen is closed. The three
  // days then cover the states 2, 1 and 0: the mark instead of the button, the live button, and
  // the greyed button.
  g.handle().showOwnRecord();
  g.open();
  EXPECT_EQ(g.h.widget(kScreen, "KXLabel134")->getString(), "悟空");
  EXPECT_FALSE(g.at(0, "KXWidget39")->isVisible());
  EXPECT_TRUE(g.at(0, "KXWidget43")->isVisible());
  EXPECT_TRUE(g.at(1, "KXWidget39")->isVisible());
  EXPECT_FALSE(g.at(1, "KXWidget43")->isVisible());
  EXPECT_FALSE(g.at(1, "KXWidget39")->isGray());
  EXPECT_TRUE(g.at(2, "KXWidget39")->isGray());
}

TEST(LoginGift, WithoutAPartnerItsWidgetsAreHidden) {
  LoginGift g;
  // With `pet` at 1 the push has no partner block, so there is nothing to fill these widgets with.
  g.push(0, {{1}}, 3, 1);
  g.open();
  EXPECT_FALSE(g.h.widget(kScreen, "KXWidget136")->isVisible());
  EXPECT_FALSE(g.h.widget(kScreen, "KXWidget53")->isVisible());
}

TEST(LoginGift, TheListScrollsToTheFirstClaimableDayFromDayThree) {
  struct Case {
    std::vector<Day> days;
    float offset;  // after the scroll: -(row height x days after the claimable one)
  };
  // In the first case day two is claimable and the list stays put. In the second it is day three
  // with two days after it, so the offset is -130 x 2 = -260. In the last nothing is left to
  // claim, and the list does not move.
  const Case cases[] = {
      {{{2}, {1}, {0}, {0}}, 0},
      {{{2}, {2}, {1}, {0}, {0}}, -130 * 2},
      {{{2}, {2}, {2}, {2}, {2}}, 0},
  };
  for (const Case& c : cases) {
    LoginGift g;
    g.push(0, c.days);
    g.open();
    // Gives the scroll time to finish before the offset is read.
    g.h.wait(0.6);
    EXPECT_FLOAT_EQ(g.h.widget(kScreen, "ListScroll28")->getContentOffset().y, c.offset);
  }
}

TEST(LoginGift, AnyDayIsClaimedAndTheDayAskedForIsMarked) {
  for (int flag : {0, 1}) {  // a day not reached is greyed and still asks
    LoginGift g;
    g.push(4, {{1}, {flag}, {0}});
    g.open();
    g.h.mark();
    g.claim(1);
    auto sent = g.h.sent(messagecode::C_UI_POST_LOGIN_PACKET);
    ASSERT_EQ(sent.size(), 1u) << "state " << flag;
    // Index 1 goes out as day 2.
    EXPECT_EQ(sent[0]->values.at(0).as_int(), 2);
    EXPECT_EQ(sent[0]->values.at(1).as_int(), 4) << "the kind of the record shown";
  }
  LoginGift g;
  g.push(0, {{1}, {1}, {0}}, 2);
  g.open();
  g.claim(1);
  // The completion must mark the day that was asked for, not the one selected when it arrives.
  g.selectDay(0);  // another day chosen meanwhile
  g.h.mark();
  g.h.complete(messagecode::C_UI_POST_LOGIN_PACKET);
  EXPECT_EQ(g.h.sounds(), std::vector<std::string>{"caiji"});
  EXPECT_FALSE(g.at(1, "KXWidget39")->isVisible());
  EXPECT_TRUE(g.at(1, "KXWidget43")->isVisible());
  EXPECT_FLOAT_EQ(g.at(1, "KXWidget43")->getScaleX(), 2.0f) << "the mark grows from twice its size";
  // Lets the mark shrink from twice its size to its normal one.
  g.h.wait(0.3);
  EXPECT_FLOAT_EQ(g.at(1, "KXWidget43")->getScaleX(), 1.0f);
  EXPECT_TRUE(g.at(0, "KXWidget39")->isVisible());
  EXPECT_EQ(g.handle().GiftLoad()->dayList[1].flag, 2);
  EXPECT_EQ(g.handle().GiftLoad()->dayList[0].flag, 1);
  // The record was pushed with 2 days left, and a successful claim takes one off.
  EXPECT_EQ(g.handle().GiftLoad()->_leftDays, 1);

  g.claim(0);
  // The result 1 reports failure, so day one keeps its state and its button.
  g.h.complete(messagecode::C_UI_POST_LOGIN_PACKET, 1);
  EXPECT_EQ(g.handle().GiftLoad()->dayList[0].flag, 1) << "a failed claim changes nothing";
  EXPECT_TRUE(g.at(0, "KXWidget39")->isVisible());
}

TEST(LoginGift, ALoginPackOpensItOverTheCentreAndTheCloseComesBack) {
  LoginGift g;
  g.fromCentre({{2}, {1}});
  ASSERT_TRUE(g.h.screen(kScreen));
  auto centre = g.screens().getselfByxml(kCentre);
  ASSERT_TRUE(centre);
  EXPECT_FALSE(centre->form->isVisible()) << "the centre stays open beneath, hidden";
  // Claims the last open day, which leaves nothing claimable. That is why the centre's row changes
  // its text and colour when this screen closes.
  g.claim(1);
  g.h.complete(messagecode::C_UI_POST_LOGIN_PACKET);
  g.h.mark();
  g.closeButton();
  EXPECT_FALSE(g.screens().getselfByxml(kScreen));
  EXPECT_TRUE(centre->form->isVisible());
  EXPECT_TRUE(g.h.hostCalls("ExtensionLib.openExitDialog").empty());
  EXPECT_EQ(g.h.widget(kCentre, "ListScroll284[0]/KXLabel6")->getString(), "无可领取礼包");
  EXPECT_EQ(g.h.widget(kCentre, "ListScroll284[0]/KXLabel6")->getColor(), (host::Color3{255, 1, 1}));

  // A day still to claim leaves the row as it was.
  LoginGift again;
  again.fromCentre({{1}, {0}});
  again.closeButton();
  EXPECT_EQ(again.h.widget(kCentre, "ListScroll284[0]/KXLabel6")->getString(), "有可领取礼包");
}

TEST(LoginGift, OpenedByTheBackKeyItsCloseOpensTheExitDialogOnce) {
  LoginGift g;
  g.enableBackKey();
  g.push(0, {{1}, {0}});
  g.h.entry("_ExitGame_PopGift");
  ASSERT_TRUE(g.h.screen(kScreen));
  EXPECT_EQ(g.handle().GiftLoad()->_OpenByExit, true);
  g.h.mark();
  // The close button reads the mark to choose the way out, then clears it to false, so a later
  // close does not bring up the exit dialog again.
  g.closeButton();
  EXPECT_FALSE(g.screens().getselfByxml(kScreen));
  EXPECT_EQ(g.h.hostCalls("ExtensionLib.openExitDialog").size(), 1u);
  EXPECT_EQ(g.handle().GiftLoad()->_OpenByExit, false);
}

// Closed some other way, the screen no longer counts as the back key's: opened from the gift
// centre afterwards, its close goes back to the centre, not to the exit dialog.
TEST(LoginGift, TheBackKeysMarkGoesWheneverTheScreenCloses) {
  LoginGift g;
  g.enableBackKey();
  g.push(0, {{1}, {0}});
  g.h.entry("_ExitGame_PopGift");
  ASSERT_TRUE(g.h.screen(kScreen));
  // Closes through the screen manager instead of the button, so the clearing cannot depend on the
  // button's handler.
  g.screens().close(g.screens().getselfByxml(kScreen));
  EXPECT_EQ(g.handle().GiftLoad()->_OpenByExit, false);
  // This pushes another own record, which takes over the mark of the one before. Had the mark
  // stayed true, the close below would open the exit dialog.
  g.fromCentre({{1}, {0}});
  g.h.mark();
  g.closeButton();
  EXPECT_TRUE(g.h.hostCalls("ExtensionLib.openExitDialog").empty());
  EXPECT_TRUE(g.screens().getselfByxml(kCentre)->form->isVisible());
}

TEST(LoginGift, WithoutARecordNothingOpens) {
  LoginGift g;
  g.h.mark();
  g.open();
  EXPECT_FALSE(g.h.screen(kScreen));
  EXPECT_TRUE(g.h.logged("no login gift record to show"));
}

TEST(LoginGift, AShortPushIsLoggedAndChangesNothing) {
  LoginGift g;
  g.push(0, {{1}});
  g.h.mark();
  // Announces two days but stops after the state of the first, before its number of rewards. The
  // record is not stored, and the kind shown stays 0 instead of moving to 3.
  g.h.push(modcode::UI_TYPE_VIEW_LOGIN_PACKET, sim::PushWriter().b(3).h(1).h(2).b(0).b(3).b(7).b(1).b(2).b(1));
  EXPECT_TRUE(g.h.logged("login gift: the push ended early"));
  EXPECT_FALSE(g.handle().GiftOtherLoad());
  EXPECT_EQ(g.handle().shownKind(), 0);
}

}  // namespace
}  // namespace pilgrim::testing
