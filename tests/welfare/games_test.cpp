// The welfare games beyond welfare-cat.scn: the slot machine's reels, pulls, tips and follow-up,
// the money cat's drums and recharge, the locks of their requests, and what a closed window
// leaves of them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/openers.h"
#include "framework/widgets/dialogs.h"
#include "harness.h"
#include "layouts/fuli_11.h"
#include "layouts/fuli_12.h"
#include "layouts/fuli_15.h"
#include "layouts/fuli_16.h"
#include "network/codes.h"
#include "welfare/fuli_handle.h"
#include "welfare/type6_slot_machine.h"
#include "welfare/type7_money_cat.h"
#include "welfare/welfare_window.h"
#include "welfare/install.h"

namespace pilgrim::testing {
namespace {

using welfare::WelfareWindow;
using Slot = layouts::fuli_11;
using SlotCell = layouts::fuli_12;
using Cat = layouts::fuli_15;
using Digit = layouts::fuli_16;

constexpr const char* kWindow = "fuli_01";
// Tests address panels by list index, not by id: index 0 is the slot machine and index 1 the money
// cat. open() has to list the ids in this order or panelWidget() reads the wrong panel.
constexpr int kSlotId = 31, kCatId = 32, kOtherId = 33;

// Plays the server for one client: a test pushes content bodies by hand, completes the request
// they answer, moves the clock with h.wait() and then reads widgets, sent requests and host calls.
// Each test builds its own Games, so button locks and journals do not carry over.
struct Games {
  Games() {
    // The observer captures this and writes into floated, so a Games has to stay at the address
    // where it was built and must not be copied or moved.
    h.client.setObserver([this](std::string_view what, const List& v) {
      if (what == "float" && !v.empty()) floated.push_back(v[0].to_display());
    });
  }
  // Offers: the slot machine (index 0), the money cat (1) and another slot machine (2); the
  // window opens on `first`.
  void open(int first) {
    // The steps follow a server's answer: the window is asked for, the offer list and the first
    // offer's content are pushed, and then the view request completes. The final second gives the
    // window time to come up before a test touches it.
    h.client.get<Openers>().open(openers::fuli_01_Open, std::optional<std::int64_t>{});
    sim::PushWriter list;
    // The leading 3 is the number of offers. Each record then starts with the offer's id and its
    // type, 6 for a slot machine and 7 for the money cat.
    list.b(3).b(kSlotId).b(6).h(5).s("疯狂老虎机").s("说明");
    list.b(kCatId).b(7).h(6).s("招财猫").s("说明");
    list.b(kOtherId).b(6).h(5).s("老虎机").s("说明");
    h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_LIST, list);
    h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, first == kCatId ? catHeader() : slotPrizes(first));
    h.complete(messagecode::C_UI_VIEW_WELFARE);
    h.wait(1);
  }
  // The full slot body, marked by the 0 after the id. It carries the prizes, then the score 10,
  // the rank 2 and a ranking of two rows. Tests use these numbers as the state before a spin.
  static sim::PushWriter slotPrizes(int id) {
    sim::PushWriter w;
    w.b(id).b(0).s("活动时间").h(20).b(3);
    // Prize k gets id 500+k, icon 100+k and count k, so a reel resting on prize 502 must show icon
    // 102. No prize uses icon 119, which keeps the placeholder distinguishable.
    for (int k = 1; k <= 3; ++k) w.i(500 + k).h(100 + k).s("奖品" + std::to_string(k)).b(2).i(k).s("说明");
    return w.i(10).h(2).b(2).b(1).s("悟空").i(90).b(2).s("八戒").i(80);
  }
  // The result of a spin, marked by the 1 after the id: the prize ids for reels 1 to 3, the
  // multiplier, then score, rank and ranking. The score goes from 10 to 60 and the ranking from
  // two rows to one, so a redraw shows in both the label and the row count.
  static sim::PushWriter slotSpin(std::int64_t a, std::int64_t b, std::int64_t c, int fanbei) {
    sim::PushWriter w;
    w.b(kSlotId).b(1).i(a).i(b).i(c).b(fanbei);
    return w.i(60).h(1).b(1).b(1).s("唐僧").i(60);
  }
  static sim::PushWriter catHeader() {
    sim::PushWriter w;
    return w.b(kCatId).b(0).b(5).h(100).s("时间").b(10).s("试试手气");
  }
  void hint(const std::string& text) {
    sim::PushWriter w;
    w.b(1).w(text);
    h.push(modcode::UI_TYPE_WELFARE_HINT, w);
  }
  // Returns false when the list or the row does not exist, so callers wrap it in ASSERT_TRUE. The
  // list is told the index first and the row gets its touch after that, because the touch event
  // itself carries no index.
  bool tapOffer(int index) {
    auto list = h.widget(kWindow, "ListScroll71");
    auto row = h.widget(kWindow, "ListScroll71[" + std::to_string(index) + "]/KXWidget35");
    if (!list || !row) return false;
    host::WidgetEvent ev;
    ev.index = index;
    ev.widget = list.get();
    list->fire(host::EventKind::ListIndex, 0, ev);
    host::WidgetEvent touch;
    touch.widget = row.get();
    row->fire(host::EventKind::Touch, static_cast<int>(TouchEvent::DownUpNoDrag), touch);
    return true;
  }
  std::shared_ptr<WelfareWindow> window() { return WelfareWindow::find(h.client); }
  template <class L>
  sim::NodePtr panelWidget(int index, const WidgetName<L>& name) {
    auto w = window();
    auto panel = w ? w->panelOf(index) : nullptr;
    return panel ? Harness::byTag(panel->panelForm(), name.tag) : nullptr;
  }
  // The cell a reel (or drum) shows: its only child.
  sim::NodePtr shown(const sim::NodePtr& reel) {
    auto kids = reel ? reel->getChildren() : std::vector<host::WidgetPtr>{};
    // Any number of children other than one gives null, so a reel without a single resting cell
    // counts as showing nothing.
    return kids.size() == 1 ? std::static_pointer_cast<sim::Node>(kids.front()) : nullptr;
  }
  // The icon picture of the cell a reel shows; -1 for none.
  int reelIcon(const WidgetName<Slot>& reel) {
    auto cell = shown(panelWidget(0, reel));
    auto icon = cell ? Harness::byTag(cell, SlotCell::KXWidget38.tag) : nullptr;
    auto pic = icon ? icon->getWidgetState(0) : std::nullopt;
    // A missing cell and a cell without a picture both end here as -1, so this value alone does
    // not tell the two apart.
    return pic ? pic->id : -1;
  }
  bool turning(const WidgetName<Slot>& reel) {
    auto n = panelWidget(0, reel);
    // A reel turns as long as its widget has running actions. A missing reel also reads as not
    // turning, which is why the tests check the resting icon as well.
    return n && n->numberOfRunningActions() > 0;
  }
  // The animations the machine played (SkeletonPlayer.createInUI on the slot skeleton).
  std::vector<std::string> pulls() {
    std::vector<std::string> out;
    // The host calls count from the last h.mark(). The idle animation played on opening therefore
    // shows up unless a test marks after open().
    for (auto* e : h.hostCalls("SkeletonPlayer.createInUI")) {
      if (e->values.size() > 1 && e->values[0].to_display() == "laohuji")
        out.push_back(e->values[1].to_display());
    }
    return out;
  }
  void spin() { h.tap(*panelWidget(0, Slot::KXWidget46)); }
  // The floating messages raised since the last call.
  std::vector<std::string> floats() { return std::exchange(floated, {}); }
  Harness h;
  std::vector<std::string> floated;
};

TEST(SlotMachine, TheReelsShowThePlaceholderUntilTheFirstSpin) {
  Games g;
  g.open(kSlotId);
  for (const auto& reel : {Slot::KXScrollView68, Slot::KXScrollView70, Slot::KXScrollView72}) {
    // 119 lies outside the prize icons 101 to 103, so this cannot be a prize picked by chance.
    EXPECT_EQ(g.reelIcon(reel), 119);
    EXPECT_FALSE(g.panelWidget(0, reel)->isTouchEnabled());
  }
  EXPECT_EQ(g.panelWidget(0, Slot::KXLabel42)->getString(), "20");
  // the machine idles, its skeleton 95 below the machine widget's origin
  EXPECT_EQ(g.pulls(), std::vector<std::string>{"chushi"});
  auto machine = g.panelWidget(0, Slot::KXWidget236)->getWidgetStateNode(0);
  ASSERT_TRUE(machine);
  EXPECT_FLOAT_EQ(machine->getPosition().y, -95);
  EXPECT_EQ(g.panelWidget(0, Slot::ListScroll102)->getListNodeCount(), 2);
}

// The clock steps fall just before and after the stops: at 3.9 s reel 1 still turns, at 4.1 s it
// rests, at 5.1 s reel 2 rests and at 6.1 s reel 3. The follow-up (hint, score, ranking, gold)
// belongs to the second stop, while the third reel is still moving.
TEST(SlotMachine, ATripleSpinRestsTheReelsOneAfterAnotherAndFollowsUpAtFiveSeconds) {
  Games g;
  g.open(kSlotId);
  g.h.mark();
  g.spin();
  ASSERT_EQ(g.h.sent(messagecode::C_UI_CRAZY_DRAWBAR).size(), 1u);
  EXPECT_EQ(g.h.sent(messagecode::C_UI_CRAZY_DRAWBAR)[0]->values[0].as_int(), kSlotId);
  g.h.mark();
  g.spin();  // out already: nothing more
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_CRAZY_DRAWBAR).empty());

  // reel 2's prize is not in the list: it rests on an empty cell
  g.h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, Games::slotSpin(502, 999, 501, 3));
  g.hint("获得双倍奖励");
  // The hero's gold changes on the host without a push, so the window's label can show 300 only
  // once the follow-up reads it again.
  g.h.host.gameCore().hero.props[5] = 300;
  g.h.mark();
  // Drops messages raised before the spin starts, so what is collected later comes from the spin
  // itself.
  g.floats();
  g.h.complete(messagecode::C_UI_CRAZY_DRAWBAR);
  EXPECT_EQ(g.pulls(), std::vector<std::string>{"sanbei"});
  g.h.wait(3.9);
  EXPECT_TRUE(g.turning(Slot::KXScrollView68));
  g.spin();  // a reel turns: nothing is sent
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_CRAZY_DRAWBAR).empty());
  g.h.wait(0.2);
  EXPECT_FALSE(g.turning(Slot::KXScrollView68));
  EXPECT_EQ(g.reelIcon(Slot::KXScrollView68), 102);
  EXPECT_TRUE(g.turning(Slot::KXScrollView70));
  EXPECT_TRUE(g.floats().empty());
  // The new score 60 arrived with the content before the reels started, yet the label keeps 10
  // until the follow-up, so the result is not given away early.
  EXPECT_EQ(g.panelWidget(0, Slot::KXLabel100)->getString(), "10");
  g.h.wait(1.0);  // 5.1 s
  EXPECT_FALSE(g.turning(Slot::KXScrollView70));
  EXPECT_EQ(g.reelIcon(Slot::KXScrollView70), -1);
  EXPECT_EQ(g.floats(), std::vector<std::string>{"获得双倍奖励"});
  EXPECT_EQ(g.panelWidget(0, Slot::KXLabel100)->getString(), "60");
  EXPECT_EQ(g.panelWidget(0, Slot::ListScroll102)->getListNodeCount(), 1);
  EXPECT_EQ(g.h.widget(kWindow, "KXLabel314")->getString(), "300");
  // Reel 3 still turns although score, ranking and gold are already new, which shows that the
  // follow-up does not wait for the last reel.
  EXPECT_TRUE(g.turning(Slot::KXScrollView72));
  g.h.wait(1.0);  // 6.1 s
  EXPECT_FALSE(g.turning(Slot::KXScrollView72));
  EXPECT_EQ(g.reelIcon(Slot::KXScrollView72), 101);
  // the triple pull played once, then the machine idled again
  EXPECT_EQ(g.pulls(), (std::vector<std::string>{"sanbei", "chushi"}));
  // With all reels at rest the button must work again, and the fresh mark makes the count cover
  // just this spin.
  g.h.mark();
  g.spin();
  EXPECT_EQ(g.h.sent(messagecode::C_UI_CRAZY_DRAWBAR).size(), 1u);
}

TEST(SlotMachine, TheMultiplierPicksThePull) {
  struct Case {
    int fanbei;
    // Only 2 and 3 have a pull of their own. The other values tried, 1, 0 and the out-of-range 7,
    // all fall back to chushi2.
    const char* pull;
  } cases[] = {{2, "shuangbei"}, {3, "sanbei"}, {1, "chushi2"}, {0, "chushi2"}, {7, "chushi2"}};
  for (const Case& c : cases) {
    Games g;
    g.open(kSlotId);
    g.spin();
    // The result is pushed before the completion because the completion starts the pull, and by
    // then the multiplier has to be known.
    g.h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, Games::slotSpin(501, 502, 503, c.fanbei));
    g.h.mark();
    g.h.complete(messagecode::C_UI_CRAZY_DRAWBAR);
    EXPECT_EQ(g.pulls(), std::vector<std::string>{c.pull}) << c.fanbei;
  }
}

TEST(SlotMachine, AFailedSpinLetsTheButtonGoAndChangesNothing) {
  Games g;
  g.open(kSlotId);
  g.spin();
  g.h.mark();
  // The 1 is a failing result code. No result body was pushed, so the reels must keep their
  // placeholder, and the request lock has to be released or the button would stay dead.
  g.h.complete(messagecode::C_UI_CRAZY_DRAWBAR, 1);
  EXPECT_TRUE(g.pulls().empty());
  EXPECT_FALSE(g.turning(Slot::KXScrollView68));
  EXPECT_EQ(g.reelIcon(Slot::KXScrollView68), 119);
  g.spin();
  EXPECT_EQ(g.h.sent(messagecode::C_UI_CRAZY_DRAWBAR).size(), 1u);
}

TEST(SlotMachine, APrizeShowsItsTipsOnlyWhileNoReelTurns) {
  Games g;
  g.open(kSlotId);
  g.spin();
  g.h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, Games::slotSpin(503, 502, 501, 1));
  g.h.complete(messagecode::C_UI_CRAZY_DRAWBAR);
  auto& dialogs = g.h.client.get<Dialogs>();
  // Looks the cell up anew on each call, since a spin replaces what the reel shows. A failed
  // ASSERT inside leaves just this lambda, and the test goes on.
  auto touchPrize = [&] {
    auto cell = g.shown(g.panelWidget(0, Slot::KXScrollView68));
    auto icon = cell ? Harness::byTag(cell, SlotCell::KXWidget38.tag) : nullptr;
    ASSERT_TRUE(icon);
    host::WidgetEvent ev;
    ev.widget = icon.get();
    icon->fire(host::EventKind::Touch, static_cast<int>(TouchEvent::Down), ev);
  };
  g.h.wait(4.5);  // reel 1 rests on prize 3; reels 2 and 3 still turn
  touchPrize();
  EXPECT_EQ(dialogs.tipsOf(*g.window()), nullptr);
  // 6.5 s after the start all three reels are at rest, so the same touch that was ignored before
  // now opens the tips.
  g.h.wait(2);
  touchPrize();
  const auto* tips = dialogs.tipsOf(*g.window());
  ASSERT_NE(tips, nullptr);
  ASSERT_TRUE(tips->form);
  // Lifting the finger inside the icon closes the tips, so the dialog is asked for again below
  // instead of using the old pointer.
  g.h.tap(*Harness::byTag(g.shown(g.panelWidget(0, Slot::KXScrollView68)), SlotCell::KXWidget38.tag),
          static_cast<int>(TouchEvent::UpInside));
  EXPECT_EQ(dialogs.tipsOf(*g.window()), nullptr);
}

TEST(SlotMachine, ShownAgainItRewritesOnlyScoreAndRank) {
  Games g;
  g.open(kSlotId);
  ASSERT_TRUE(g.tapOffer(1));
  g.h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, Games::catHeader());
  g.h.complete(messagecode::C_UI_VIEW_WELFARE);
  // a body of the slot machine that carries only a new ranking, while another offer shows
  sim::PushWriter w;
  // The 2 after the id marks a body without prizes: score 77, rank 9 and a ranking of one row.
  w.b(kSlotId).b(2).i(77).h(9).b(1).b(1).s("唐僧").i(77);
  g.h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, w);
  g.h.mark();
  ASSERT_TRUE(g.tapOffer(0));
  // The offer already has its content, so going back to it needs no new request.
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_VIEW_WELFARE).empty());
  EXPECT_EQ(g.panelWidget(0, Slot::KXLabel100)->getString(), "77");
  EXPECT_EQ(g.panelWidget(0, Slot::KXLabel101)->getString(), "9");
  // The pushed ranking has one row but the list still holds the two from opening, which shows that
  // a later show leaves the ranking alone.
  EXPECT_EQ(g.panelWidget(0, Slot::ListScroll102)->getListNodeCount(), 2);
  EXPECT_TRUE(g.pulls().empty());  // nothing rebuilt
}

TEST(SlotMachine, AWindowClosedMidSpinFollowsUpWithNothing) {
  Games g;
  g.open(kSlotId);
  g.spin();
  g.h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, Games::slotSpin(501, 502, 503, 2));
  g.hint("获得双倍奖励");
  g.h.complete(messagecode::C_UI_CRAZY_DRAWBAR);
  g.h.wait(1);
  // One second into the spin all reels are still turning, so the follow-up is still pending when
  // the window goes.
  ASSERT_TRUE(g.h.tap(kWindow, "fuli_01_KXWidget98_Event_TouchUpInside"));
  g.h.mark();
  g.floats();
  // Seven seconds after the start the times of the follow-up and of the last stop have both
  // passed, so anything still scheduled would have shown itself.
  g.h.wait(6);
  EXPECT_FALSE(g.window());
  EXPECT_TRUE(g.floats().empty());
  EXPECT_TRUE(g.h.hostCalls("SkeletonPlayer.createInUI").empty());
}

// ----- the money cat

TEST(MoneyCat, EachDrumStopsOnItsDigitTheLeftmostLast) {
  struct Case {
    std::int64_t gold;
    // The amount is spread over six drums. 1234 is padded on the left to 001234, 1234567 keeps its
    // first six digits 123456, and -7 loses its sign and becomes 000007.
    std::vector<std::int64_t> stops;
  } cases[] = {{1234, {0, 0, 1, 2, 3, 4}}, {1234567, {1, 2, 3, 4, 5, 6}}, {-7, {0, 0, 0, 0, 0, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    Games g;
    g.open(kCatId);
    g.h.tap(*g.panelWidget(1, Cat::KXWidget16));
    sim::PushWriter w;
    w.b(kCatId).b(1).b(4).h(100).i(c.gold);
    g.h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, w);
    g.h.mark();
    g.h.complete(messagecode::C_UI_MONEY_CAT);
    auto rolls = g.h.hostCalls("LuckyCatReelAction.create");
    ASSERT_EQ(rolls.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) {
      // Drum k, counted from 0 at the left, rolls for 7-k seconds: 7, 6, 5, 4, 3 and 2. The
      // rightmost digit is therefore settled first and the leftmost last.
      EXPECT_EQ(rolls[k]->values[0].as_number(), 7.0 - static_cast<double>(k));
      EXPECT_EQ(rolls[k]->values[1].as_int(), 10);
      EXPECT_EQ(rolls[k]->values[2].as_int(), c.stops[k]) << "drum " << k + 1;
    }
    // Just longer than the longest roll of 7 seconds, so every drum rests on its cell.
    g.h.wait(7.1);
    const WidgetName<Cat> drums[] = {Cat::KXScrollView29, Cat::KXScrollView31, Cat::KXScrollView32,
                                     Cat::KXScrollView33, Cat::KXScrollView34, Cat::KXScrollView35};
    for (std::size_t k = 0; k < 6; ++k) {
      auto cell = g.shown(g.panelWidget(1, drums[k]));
      ASSERT_TRUE(cell);
      EXPECT_EQ(Harness::byTag(cell, Digit::KXBMPLabel74.tag)->getString(), std::to_string(c.stops[k]));
    }
  }
}

TEST(MoneyCat, AFailedTryLetsTheButtonGoAndRollsNothing) {
  Games g;
  g.open(kCatId);
  auto button = g.panelWidget(1, Cat::KXWidget16);
  g.h.tap(*button);
  // Marking after the first tap leaves the second tap alone in the count: while a try is out, the
  // button must send nothing.
  g.h.mark();
  g.h.tap(*button);
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_MONEY_CAT).empty());
  g.h.complete(messagecode::C_UI_MONEY_CAT, 1);
  EXPECT_TRUE(g.h.hostCalls("LuckyCatReelAction.create").empty());
  // The failure has released the lock, so this tap sends again. The count of one also confirms
  // that the blocked tap was not queued.
  g.h.tap(*button);
  EXPECT_EQ(g.h.sent(messagecode::C_UI_MONEY_CAT).size(), 1u);
}

TEST(MoneyCat, HintsFloatAfterEveryTryUntilANewHintReplacesThem) {
  Games g;
  g.open(kCatId);
  auto button = g.panelWidget(1, Cat::KXWidget16);
  // One whole try, returning the messages raised while the drums roll. Those from before the roll
  // are thrown away first, so a hint that shows up on arrival would not be counted.
  auto tryOnce = [&](std::int64_t gold) {
    g.h.tap(*button);
    sim::PushWriter w;
    w.b(kCatId).b(1).b(4).h(100).i(gold);
    g.h.push(modcode::UI_TYPE_VIEW_WELFARE_ACT_CONTENT, w);
    g.h.complete(messagecode::C_UI_MONEY_CAT);
    g.floats();
    g.h.wait(7.1);
    return g.floats();
  };
  EXPECT_TRUE(tryOnce(5).empty());  // no hint came yet
  g.hint("获得5元宝");
  EXPECT_EQ(tryOnce(5), std::vector<std::string>{"获得5元宝"});
  // No new hint was pushed since the last try, yet the text floats again: the hint is kept after
  // use and stays until another replaces it.
  EXPECT_EQ(tryOnce(5), std::vector<std::string>{"获得5元宝"});
  g.hint("获得9元宝");
  EXPECT_EQ(tryOnce(9), std::vector<std::string>{"获得9元宝"});
}

TEST(MoneyCat, RechargeClosesTheWindowThenOpensTheRechargeList) {
  Games g;
  g.open(kCatId);
  g.h.mark();
  g.h.tap(*g.panelWidget(1, Cat::KXWidget657));
  // The window needs time to close, and the request for the recharge list is expected within the
  // same second.
  g.h.wait(1);
  EXPECT_FALSE(g.window());
  EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_CHARGE_VIP).size(), 1u);
}

}  // namespace
}  // namespace pilgrim::testing
