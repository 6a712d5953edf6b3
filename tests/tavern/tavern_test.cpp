// The tavern beyond its scenario: the box page's texts as pushed and after each opening, the
// timers, the gold check before an opening is sent, the lock while one is out, the box results
// that reveal nothing, the tabs, the promises, the money, and the box page pushed while the
// screen is open or closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "framework/openers.h"
#include "framework/screens.h"
#include "framework/ui_manager.h"
#include "guide_tap.h"
#include "tavern/chest_reward.h"
#include "harness.h"
#include "network/codes.h"
#include "tavern/tavern_handle.h"
#include "kit/openers.h"
#include "tavern/install.h"

namespace pilgrim::testing {
namespace {

using tavern::ChestRewardScreen;

// The screens and widgets are looked up by these exact strings, so the two screen names stay as
// spelled, jiuguan in one and jiuiguan in the other.
constexpr const char* kTavern = "jiuguan_01";
constexpr const char* kPopup = "jiuiguan_tanchu";
// The box page's widgets.
constexpr const char* kFreeSingle = "KXWidget110";
constexpr const char* kFreeTen = "KXWidget111";
constexpr const char* kGoldSingle = "KXWidget112";
constexpr const char* kGoldTen = "KXWidget113";
// Its picture is read from widget state 0, where a missing state counts as picture 0 in the tests.
constexpr const char* kBadge = "KXWidget114";
constexpr const char* kFreeSingleStatus = "KXTextPic120";
constexpr const char* kOpensLeft = "KXTextPic121";
constexpr const char* kFreeTenStatus = "KXTextPic122";
constexpr const char* kGoldSingleStatus = "KXTextPic123";
constexpr const char* kGoldTenNote = "KXTextPic124";
constexpr const char* kGoldSinglePrice = "KXLabel125";
constexpr const char* kGoldTenPrice = "KXLabel126";
// The frame's.
constexpr const char* kCardMark = "KXWidget6";
constexpr const char* kCopper = "KXLabel8";
constexpr const char* kGold = "KXLabel10";

// The values of one box page push. The defaults describe a page with three free singles left, no
// timer running and enough gold for either paid opening; a test changes just the fields it is
// about.
struct BoxPush {
  // Seconds a timer restarts from after a free opening: max1 for the free single, max2 for the
  // free gold single, max3 for the free ten. So 600, 1800 and 3600 show as 00:10:00, 00:30:00 and
  // 01:00:00.
  std::int64_t max1 = 600, max2 = 1800, max3 = 3600;
  // cishu is the number of free singles left today. time1, time2 and goldtime are the seconds
  // still to wait for the free single, the free ten and the free gold single, 0 meaning ready.
  // With type 1 the gold ten shows its note, with type 0 the badge.
  std::int64_t cishu = 3, time1 = 0, type = 1, time2 = 0, goldtime = 0;
  // Prices of the gold single and the gold ten, then the gold the player is told to have. The gold
  // check compares against this value.
  std::int64_t one = 200, ten = 1800, has = 5000;
  // 1 puts the mark on the card tab.
  std::int64_t recruit = 0;
  std::int64_t show = 1;
};

// The fixture: a harness with the recharge opener replaced by a recorder, plus helpers that play
// the server's side of the tavern. The tests build a fresh one for each case, so timers, locks and
// gold don't carry over.
struct Tavern {
  Harness h;
  // The page asked for at each opening of the recharge screen, in order; -1 stands for a call that
  // named no page.
  std::vector<std::int64_t> rechargePages;

  // The opener captures this, so the fixture has to stay where it was built and must not be copied
  // or moved.
  Tavern() {
    h.client.get<Openers>().add(openers::Recharge_Main,
                                [this](std::optional<std::int64_t> page, std::optional<std::int64_t>) {
                                  rechargePages.push_back(page.value_or(-1));
                                });
  }
  tavern::TavernHandle& handle() { return h.client.get<tavern::TavernHandle>(); }

  // The fields are written in wire order and with wire widths, which differ from the order of
  // BoxPush. Moving one write shifts every value read after it.
  void pushBox(const BoxPush& b) {
    sim::PushWriter w;
    w.i(b.max1).i(b.max2).i(b.max3).b(b.cishu).i(b.time1).b(b.type).i(b.time2).i(b.goldtime);
    w.i(b.one).i(b.ten).i(b.has).b(0).b(b.recruit).s("").s("").b(b.show);
    h.push(modcode::UI_TYPE_OPENTAVERN, w);
  }
  // Plays the whole exchange: ask for the screen, push the page, complete the request. The half
  // second at the end is less than one timer tick, so countdowns still show their pushed values
  // when this returns.
  void open(const BoxPush& b = {}) {
    h.client.get<Openers>().open(openers::Tavern_Open);
    pushBox(b);
    h.complete(messagecode::C_UI_OPEN_TAVERN);
    h.wait(0.5);  // the screen drops in
  }
  // A box result of `n` goods named 铜钱1, 铜钱2 ... (a negative n: nothing was opened).
  void pushResult(int n, int recruit = 0, const std::string& hint = "") {
    // Count, a fixed 1 and the card flag come first, then one record per good, then the hint. With
    // n of 0 the loop writes nothing and the hint follows the header directly.
    sim::PushWriter w;
    w.b(n).b(1).b(recruit);
    for (int i = 1; i <= n; ++i) {
      w.b(1).b(0).h(3).s("铜钱" + std::to_string(i)).b(1).i(0).h(0).i(5000).w("铜钱");
    }
    // A negative count ends the message after its header, so a hint passed with it is dropped.
    if (n >= 0) w.s(hint);
    h.push(modcode::UI_TYPE_OPENTREASUREBOX, w);
  }
  // Taps an open button, answers with a result of one reward and completes.
  void openBox(const char* button, int n = 1) {
    // A failed ASSERT leaves this helper and not the calling test, which goes on to its own
    // checks.
    ASSERT_TRUE(h.tap(kTavern, button));
    pushResult(n);
    h.complete(messagecode::C_UI_OPENTREASUREBOX);
  }
  // A label's text, or the plain text of the rich text a text box holds.
  std::string text(const char* widget) {
    auto w = h.widget(kTavern, widget);
    // A missing widget gives a text no case expects, so the comparison fails with a readable
    // message instead of a null access.
    if (!w) return "<none>";
    if (w->getChildren().empty()) return w->getString();
    return w->getChildren()[0]->getString();
  }
  // A missing widget counts as hidden, so a false result alone does not prove that the widget
  // exists.
  bool shown(const char* widget) {
    auto w = h.widget(kTavern, widget);
    return w && w->isVisible();
  }
  bool isOpen() { return static_cast<bool>(h.screen(kTavern)); }
  // Null while the popup is not open; the tests use that to tell whether a result was revealed.
  std::shared_ptr<ChestRewardScreen> popup() {
    return h.client.get<Screens>().getselfAs<ChestRewardScreen>(kPopup);
  }
};

// Drops leading spaces only. For an empty or all-space string find_first_not_of gives npos, and
// erase(0, npos) then clears the whole string.
std::string trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

TEST(Tavern, TheBoxPagePushGivesItsTextsAndPrices) {
  struct Case {
    const char* what;
    BoxPush push;
    std::string freeSingle, opensLeft, freeTen, goldSingle, goldTenNote, goldSinglePrice;
    int badge;  // picture of the ten-opening badge, 0 none
  };
  BoxPush usedUp;
  usedUp.cishu = 0;
  BoxPush running;
  running.time1 = 65;
  running.time2 = 3700;
  running.goldtime = 10;
  running.type = 0;
  // 65 seconds must read 00:01:05 and 3700 must read 01:01:40. With goldtime 0 the gold single's
  // price shows 0, with 10 seconds left it shows 200; the gold ten costs 1800 in each case.
  const Case cases[] = {
      {"all ready", {}, "可领取", "今日剩余次数：3/5", "十连抽必得多个神将碎片", "免费兑换机会",
       "十连抽必得神将", "0", 0},
      {"the day's free singles used up", usedUp, "今日领取次数已用完", "", "十连抽必得多个神将碎片",
       "免费兑换机会", "十连抽必得神将", "0", 0},
      {"every timer running, the badge in place of the note", running, "00:01:05 后可领取",
       "今日剩余次数：3/5", "01:01:40 后可领取", "00:00:10 后免费", "", "200", 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tavern t;
    t.open(c.push);
    ASSERT_TRUE(t.isOpen());
    EXPECT_EQ(trimmed(t.text(kFreeSingleStatus)), c.freeSingle);
    EXPECT_EQ(trimmed(t.text(kOpensLeft)), c.opensLeft);
    EXPECT_EQ(trimmed(t.text(kFreeTenStatus)), c.freeTen);
    EXPECT_EQ(trimmed(t.text(kGoldSingleStatus)), c.goldSingle);
    EXPECT_EQ(trimmed(t.text(kGoldTenNote)), c.goldTenNote);
    EXPECT_EQ(t.text(kGoldSinglePrice), c.goldSinglePrice);
    EXPECT_EQ(t.text(kGoldTenPrice), "1800");
    auto badge = t.h.widget(kTavern, kBadge)->getWidgetState(0);
    EXPECT_EQ(badge ? badge->id : 0, c.badge);
  }
}

// Each case opens one box and checks the request, the status line at once and a second later, the
// gold left and what the popup offers. The page is not pushed again after the opening, so the new
// values come from the client's own update.
TEST(Tavern, RefreshFreeNumUpdatesThePageAfterEachOfTheFourOpenings) {
  struct Case {
    const char* what;
    BoxPush push;
    const char* button;
    // The two values sent in the request: how many to open, and the box, 0 for the free one and 2
    // for the gold one.
    int count, box;
    const char* statusWidget;
    std::string status;         // right after the reply
    std::string statusLater;    // a second later
    std::string opensLeft;      // the free opens left after it
    std::int64_t hasAfter;      // the gold told, less what was paid
    bool again;                 // the popup offers another opening
    // The picture expected after the opening; 0 here means the badge is not checked.
    int badge;
  };
  // After the last free single the status says 开启次数已用完, while a page pushed with cishu 0 says
  // 领取次数已用完. The two wordings are separate texts, and both are pinned.
  BoxPush lastFree;
  lastFree.cishu = 1;
  // With max1 at 0 the countdown starts at 00:09:59 instead of a zero wait.
  BoxPush noMaximum;
  noMaximum.max1 = 0;
  // The free gold single is 50 seconds away, so this opening is paid: 5000 - 200 = 4800. The
  // running timer is kept at 50 and not restarted from max2.
  BoxPush paidGold;
  paidGold.goldtime = 50;
  // With the badge showing, a gold ten moves its picture from 60 to 61 and leaves 5000 - 1800 =
  // 3200 gold.
  BoxPush badged;
  badged.type = 0;
  const Case cases[] = {
      {"free single", {}, kFreeSingle, 1, 0, kFreeSingleStatus, "00:10:00 后可领取",
       "00:09:59 后可领取", "今日剩余次数：2/5", 5000, false, 0},
      {"the last free single", lastFree, kFreeSingle, 1, 0, kFreeSingleStatus, "今日开启次数已用完",
       "今日开启次数已用完", "", 5000, false, 0},
      {"free single without a maximum", noMaximum, kFreeSingle, 1, 0, kFreeSingleStatus,
       "00:09:59 后可领取", "00:09:58 后可领取", "今日剩余次数：2/5", 5000, false, 0},
      {"free ten", {}, kFreeTen, 10, 0, kFreeTenStatus, "01:00:00 后可领取", "00:59:59 后可领取",
       "今日剩余次数：3/5", 5000, false, 0},
      {"free gold single", {}, kGoldSingle, 1, 2, kGoldSingleStatus, "00:30:00 后免费",
       "00:29:59 后免费", "今日剩余次数：3/5", 5000, true, 0},
      {"paid gold single", paidGold, kGoldSingle, 1, 2, kGoldSingleStatus, "00:00:50 后免费",
       "00:00:49 后免费", "今日剩余次数：3/5", 4800, true, 0},
      {"gold ten", badged, kGoldTen, 10, 2, kGoldTenNote, "", "", "今日剩余次数：3/5", 3200, true,
       61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tavern t;
    t.open(c.push);
    t.h.mark();
    t.openBox(c.button);
    auto sent = t.h.sent(messagecode::C_UI_OPENTREASUREBOX);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->values, (List{Value(c.count), Value(c.box)}));
    EXPECT_EQ(trimmed(t.text(c.statusWidget)), c.status);
    EXPECT_EQ(trimmed(t.text(kOpensLeft)), c.opensLeft);
    EXPECT_EQ(t.handle().treasureBox()->hasNum, c.hasAfter);
    auto badge = t.h.widget(kTavern, kBadge)->getWidgetState(0);
    if (c.badge) {
      EXPECT_EQ(badge ? badge->id : 0, c.badge);
    }
    auto p = t.popup();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->boxNum, c.count);
    // restNum is 1 for the gold openings, which may be repeated from the popup, and 0 for the free
    // ones.
    EXPECT_EQ(p->restNum, c.again ? 1 : 0);
    t.h.wait(1.0);
    EXPECT_EQ(trimmed(t.text(c.statusWidget)), c.statusLater);
  }
}

TEST(Tavern, TheTimersEndOnTheirEndTexts) {
  BoxPush b;
  b.time1 = 2;
  b.time2 = 3;
  b.goldtime = 2;
  Tavern t;
  t.open(b);
  EXPECT_EQ(t.text(kGoldSinglePrice), "200");
  // Together with the half second in open() this makes 1.5 seconds, so one tick has passed and 2
  // has become 1.
  t.h.wait(1.0);
  EXPECT_EQ(trimmed(t.text(kFreeSingleStatus)), "00:00:01 后可领取");
  // At 4.5 seconds the longest timer, 3 seconds, has run out as well.
  t.h.wait(3.0);
  EXPECT_EQ(trimmed(t.text(kFreeSingleStatus)), "可领取");
  EXPECT_EQ(trimmed(t.text(kFreeTenStatus)), "十连抽必得多个神将碎片");
  // A timer that runs out leaves 免费开启机会, while a page pushed with goldtime 0 shows 免费兑换机会.
  EXPECT_EQ(trimmed(t.text(kGoldSingleStatus)), "免费开启机会");
  EXPECT_EQ(t.text(kGoldSinglePrice), "0");
  // Ended, the gold single is free: it costs no gold.
  t.h.mark();
  t.openBox(kGoldSingle);
  EXPECT_EQ(t.handle().treasureBox()->hasNum, 5000);
  EXPECT_EQ(trimmed(t.text(kGoldSingleStatus)), "00:30:00 后免费");
}

// The limit is inclusive: 200 gold pays for a price of 200, 199 does not. A free gold single and
// the free box skip the check, so they are sent even with 0 gold.
TEST(Tavern, APaidOpeningAboveTheGoldToldSendsNothingAndGoesToTheVipShop) {
  struct Case {
    const char* what;
    const char* button;
    std::int64_t goldtime, has;
    bool sent;
  };
  const Case cases[] = {
      {"gold single at its price", kGoldSingle, 50, 200, true},
      {"gold single below its price", kGoldSingle, 50, 199, false},
      {"gold single while free", kGoldSingle, 0, 0, true},
      {"gold ten below its price", kGoldTen, 0, 1799, false},
      {"free box without gold", kFreeTen, 50, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxPush b;
    b.goldtime = c.goldtime;
    b.has = c.has;
    Tavern t;
    t.open(b);
    t.h.mark();
    ASSERT_TRUE(t.h.tap(kTavern, c.button));
    EXPECT_EQ(t.h.sent(messagecode::C_UI_OPENTREASUREBOX).size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_TRUE(t.rechargePages.empty());
      continue;
    }
    // Page 2 of the recharge screen; the top-up button asks for page 0.
    EXPECT_EQ(t.rechargePages, (std::vector<std::int64_t>{2}));
    EXPECT_EQ(t.h.hostCalls("ExtensionLib.setHeroPathStop").size(), 1u);
    // The tavern needs a moment to close, so it is checked after a wait.
    t.h.wait(1);
    EXPECT_FALSE(t.isOpen());
  }
}

TEST(Tavern, OpeningsAreLockedUntilTheirReplyOrFailure) {
  Tavern t;
  t.open();
  t.h.mark();
  ASSERT_TRUE(t.h.tap(kTavern, kFreeSingle));
  for (const char* other : {kFreeSingle, kFreeTen, kGoldSingle, kGoldTen}) {
    // The taps still reach the buttons; the lock shows in the request count below staying at 1.
    ASSERT_TRUE(t.h.tap(kTavern, other));
  }
  EXPECT_EQ(t.h.sent(messagecode::C_UI_OPENTREASUREBOX).size(), 1u);
  t.h.complete(messagecode::C_UI_OPENTREASUREBOX, 1);  // failed: no popup, nothing changes
  EXPECT_EQ(t.popup(), nullptr);
  EXPECT_EQ(trimmed(t.text(kOpensLeft)), "今日剩余次数：3/5");
  t.h.mark();
  ASSERT_TRUE(t.h.tap(kTavern, kFreeTen));
  EXPECT_EQ(t.h.sent(messagecode::C_UI_OPENTREASUREBOX).size(), 1u) << "let go by the failure";
  t.pushResult(1);
  t.h.complete(messagecode::C_UI_OPENTREASUREBOX);
  t.h.mark();
  ASSERT_TRUE(t.h.widget(kPopup, "KXWidget95"));
  // The tavern's buttons are let go by the reply too (the popup's lock is the same).
  EXPECT_FALSE(t.handle().openingOut());
}

TEST(Tavern, AResultWithACountOfMinusOneRevealsNothingAndZeroRevealsAnEmptyChest) {
  struct Case {
    int count;
    bool popup;
  };
  // The count of -1 and the count of 0 differ in the message too: only the second carries the
  // hint.
  for (const Case c : {Case{-1, false}, Case{0, true}}) {
    SCOPED_TRACE(c.count);
    Tavern t;
    t.open();
    // A first opening shows its reward, and the popup is closed.
    t.openBox(kFreeTen);
    t.h.wait(3);
    ASSERT_NE(t.popup(), nullptr);
    // Closing the popup first means that one found later can only come from the second result.
    ASSERT_TRUE(t.h.tap(kPopup, "Openbox_awards_Widget_Event_TouchUpInside"));
    t.h.wait(1);
    ASSERT_EQ(t.popup(), nullptr);

    t.h.mark();
    // The first opening was the free ten, which uses up no free single. The free single is
    // therefore still ready, and 3/5 is the right count if nothing more is opened.
    ASSERT_TRUE(t.h.tap(kTavern, kFreeSingle));
    t.pushResult(c.count, 1, "<S s='20' t='空箱'/>");
    t.h.complete(messagecode::C_UI_OPENTREASUREBOX);
    t.h.wait(3);
    auto p = t.popup();
    EXPECT_EQ(p != nullptr, c.popup);
    // The card flag is taken either way.
    EXPECT_EQ(t.h.widget(kTavern, kCardMark)->getChildren().size(), 1u);
    if (!p) {
      EXPECT_TRUE(t.h.logged("the opening brought no result"));
      EXPECT_EQ(trimmed(t.text(kOpensLeft)), "今日剩余次数：3/5") << "nothing was opened";
      continue;
    }
    EXPECT_EQ(p->node[1], nullptr) << "no cell, and none of the previous result";
    auto texts = t.h.shows(kPopup);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& s) { return s.find("空箱") != std::string::npos; }));
    // The first result named its good 铜钱1, so finding 铜钱 here would mean old rewards were drawn
    // again.
    EXPECT_FALSE(std::any_of(texts.begin(), texts.end(),
                             [](const std::string& s) { return s.find("铜钱") != std::string::npos; }));
  }
}

TEST(Tavern, TheReplyOfAnOpenAgainAlwaysReveals) {
  // The gold is checked when the popup asks, before anything is sent: a box page push telling
  // less gold while the request is out does not turn the reply away.
  BoxPush b;
  b.goldtime = 50;
  // Enough for exactly two paid singles: the first leaves 200, which just meets the price when the
  // popup asks again.
  b.has = 400;
  Tavern t;
  t.open(b);
  t.openBox(kGoldSingle);
  t.h.wait(3);
  ASSERT_NE(t.popup(), nullptr);
  t.h.mark();
  ASSERT_TRUE(t.h.tap(kPopup, "jiuguantanchu_open_Widget_Event_TouchUpInside"));
  ASSERT_EQ(t.h.sent(messagecode::C_UI_OPENTREASUREBOX).size(), 1u);
  // Pushed after the request went out and before its reply, so a second gold check at the reply
  // would find 0 against 200 and lead to the recharge screen.
  b.has = 0;
  t.pushBox(b);
  t.pushResult(1);
  t.h.complete(messagecode::C_UI_OPENTREASUREBOX);
  EXPECT_NE(t.popup(), nullptr);
  EXPECT_TRUE(t.rechargePages.empty());
  EXPECT_TRUE(t.isOpen());
  t.h.wait(3);
  EXPECT_TRUE(t.h.widget(kPopup, "KXWidget75")->isVisible()) << "revealed, offered again";
}

TEST(Tavern, ABoxPagePushRedrawsTheOpenScreenAndKeepsWhatTheScreenHolds) {
  Tavern t;
  BoxPush b;
  b.recruit = 1;
  t.open(b);
  ASSERT_EQ(t.h.widget(kTavern, kCardMark)->getChildren().size(), 1u);
  b.cishu = 1;
  b.goldtime = 50;
  // Less than the price of 200, and goldtime 50 means the single is not free, so the tap further
  // down must fail the gold check.
  b.has = 10;
  t.pushBox(b);
  EXPECT_EQ(trimmed(t.text(kOpensLeft)), "今日剩余次数：1/5");
  EXPECT_EQ(trimmed(t.text(kGoldSingleStatus)), "00:00:50 后免费");
  EXPECT_EQ(t.h.widget(kTavern, kCardMark)->getChildren().size(), 1u) << "one mark, not two";
  // The screen still answers for itself: a gold short closes it.
  ASSERT_TRUE(t.h.tap(kTavern, kGoldSingle));
  t.h.wait(1);
  EXPECT_FALSE(t.isOpen());
  // Closed, a push draws nothing and opens nothing.
  t.h.mark();
  t.pushBox({});
  EXPECT_FALSE(t.isOpen());
  EXPECT_TRUE(t.h.sounds().empty());
}

// The badge and the gold ten's note follow show alone. The free ten's line is hidden only when
// show is 0 and no timer runs, since it then holds the promise; with 90 seconds left it holds the
// countdown and stays visible.
TEST(Tavern, ThePromisesShowByTheirFlagAndTheFreeTenTimer) {
  struct Case {
    std::int64_t show, time2;
    bool badge, freeTen;
  };
  const Case cases[] = {{1, 0, true, true}, {0, 0, false, false}, {0, 90, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "IsShow " << c.show << " time2 " << c.time2);
    BoxPush b;
    b.show = c.show;
    b.time2 = c.time2;
    Tavern t;
    t.open(b);
    EXPECT_EQ(t.shown(kBadge), c.badge);
    EXPECT_EQ(t.shown(kGoldTenNote), c.badge);
    EXPECT_EQ(t.shown(kFreeTenStatus), c.freeTen);
  }
}

TEST(Tavern, TheMoneyShowsCopperInTenThousandsFromAHundredMillion) {
  struct Case {
    std::int64_t copper, gold;
    std::string copperText, goldText;
  };
  // 123456789 copper is cut, not rounded, to 12345万 (12345.6789 ten thousands). Gold of the same
  // size is written out in full.
  const Case cases[] = {{99999999, 123456789, "99999999", "123456789"},
                        {123456789, 5, "12345万", "5"}};
  for (const Case& c : cases) {
    Tavern t;
    // Slot 4 holds the copper and slot 5 the gold. Both are set before open(), so the screen draws
    // them as it appears.
    t.h.host.gameCore().hero.props[4] = c.copper;
    t.h.host.gameCore().hero.props[5] = c.gold;
    t.open();
    EXPECT_EQ(t.text(kCopper), c.copperText);
    EXPECT_EQ(t.text(kGold), c.goldText);
  }
}

TEST(Tavern, TheTabsAskForWhatIsStaleAndTheSameTabOnlySounds) {
  Tavern t;
  t.open();
  // Sets the index on the widget and in the event, so the two agree whichever one the handler
  // reads.
  auto choose = [&t](int tab) {
    host::WidgetEvent ev;
    ev.index = tab;
    auto tabs = t.h.widget(kTavern, "KXTablePage5");
    tabs->setCurrentSelectedIndex(tab);
    tabs->fire(host::EventKind::TabIndex, 0, ev);
  };
  t.h.mark();
  choose(0);
  EXPECT_EQ(t.h.sounds(), (std::vector<std::string>{"anniu"}));
  EXPECT_TRUE(t.h.sent(messagecode::C_UI_OPEN_TAVERN).empty());

  // The card page asks for the cards; a failure leaves the list stale.
  t.h.mark();
  choose(1);
  ASSERT_EQ(t.h.sent(messagecode::C_UI_OPEN_TAVERN).size(), 1u);
  EXPECT_EQ(t.h.sent(messagecode::C_UI_OPEN_TAVERN)[0]->values, List{Value(1)});
  t.h.complete(messagecode::C_UI_OPEN_TAVERN, 1);
  // 1 marks the card list as stale, and a successful reply brings it to 0. The failed reply must
  // leave it at 1, or the next visit would not ask again.
  EXPECT_EQ(t.handle().box_awards_data().InList, 1);
  // Back on the drawn box page nothing is asked; the card page asks again.
  t.h.mark();
  // Created here so that it records only the two tab changes that follow. The single true must
  // come from the card page, since returning to the box page sends no request.
  testing::GuideTap tap(t.h.client);
  choose(0);
  EXPECT_TRUE(t.h.sent(messagecode::C_UI_OPEN_TAVERN).empty());
  choose(1);
  ASSERT_EQ(t.h.sent(messagecode::C_UI_OPEN_TAVERN).size(), 1u);
  t.h.complete(messagecode::C_UI_OPEN_TAVERN);
  EXPECT_EQ(t.handle().box_awards_data().InList, 0);
  EXPECT_EQ(tap.waitSets, std::vector<bool>{true}) << "the guide waits for the cards";
}

TEST(Tavern, TheCardPagesReplyTakesTheMarkAway) {
  Tavern t;
  BoxPush b;
  b.recruit = 1;
  t.open(b);
  ASSERT_EQ(t.h.widget(kTavern, kCardMark)->getChildren().size(), 1u);
  host::WidgetEvent ev;
  ev.index = 1;
  auto tabs = t.h.widget(kTavern, "KXTablePage5");
  tabs->setCurrentSelectedIndex(1);
  tabs->fire(host::EventKind::TabIndex, 0, ev);
  // Completed without an error code, so it counts as a success; the mark drawn from the push's
  // card flag goes with it.
  t.h.complete(messagecode::C_UI_OPEN_TAVERN);
  EXPECT_TRUE(t.h.widget(kTavern, kCardMark)->getChildren().empty());
}

TEST(Tavern, TheScreenStandsOnTheGuidesStackWithItsTwoPages) {
  Tavern t;
  t.open();
  const UiEntry* top = t.h.client.get<UIManager>().getTopUI();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->m_uiName, kTavern);
  // Both pages are registered as forms of the tavern's own entry, so the guide finds them through
  // the top of the stack.
  EXPECT_TRUE(top->form("jiuguan_04"));
  EXPECT_TRUE(top->form("jiuguan_02"));
}

TEST(Tavern, TheTopUpButtonLeadsToTheRechargeList) {
  Tavern t;
  t.open();
  t.h.mark();
  ASSERT_TRUE(t.h.tap(kTavern, "purcharse_Gold_Event_TouchUpInside"));
  t.h.wait(1);
  EXPECT_FALSE(t.isOpen());
  // Exactly one call, for page 0, and not the page 2 used when gold is short.
  EXPECT_EQ(t.rechargePages, (std::vector<std::int64_t>{0}));
}

}  // namespace
}  // namespace pilgrim::testing
