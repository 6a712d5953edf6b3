// The first-recharge reward and the lucky wheel beyond their scenarios: the reveal's hint and
// which reward it shows, the claim and the draw locked while out and let go when refused, the
// sectors of the prize levels on fixed draws, the winners ticker, pushes while open and closed,
// and short pushes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/openers.h"
#include "harness.h"
#include "messages/roll_messages.h"
#include "network/codes.h"
#include "recharge/first_recharge.h"
#include "recharge/wheel.h"
#include "recharge/wheel_screen.h"
#include "sim/node.h"
#include "recharge/install.h"

namespace pilgrim::testing {
namespace {

// ---------------------------------------------------------------- first recharge

struct Reward {
  // 1 makes the reward a partner card, the kind the claim reveals; it also adds two fields to the
  // push.
  int types = 0;
  // The fragments the card turns into, sent only for a partner card; 0 means it stays a card and
  // the reveal has no hint.
  int changenum = 0;
  std::string name = "元宝";
  int count = 1;
};

// Writes the flag and the rewards without a count: the reader expects exactly four, so a shorter
// vector makes a push that ends early. Flag 1 lets the reward be claimed, 0 sends the player to
// the recharge list.
void pushFirstPay(Harness& h, int flag, const std::vector<Reward>& rewards) {
  sim::PushWriter w;
  w.b(flag);
  for (const Reward& r : rewards) {
    w.b(r.types);
    // These two fields sit between the type and the level; a push that left them out for a partner
    // card, or wrote them for another reward, would shift every field after them.
    if (r.types == 1) w.b(r.changenum).s("huodewujiang");
    w.h(12).s(r.name).b(2).i(r.count).s("说明");
  }
  h.push(modcode::UI_TYPE_VIEW_FIRST_CHARGE, w);
}

// A missing widget counts as not touchable, so a false result alone does not prove a lock; the
// tests check the screen or tap the button first.
bool touchable(Harness& h, const std::string& screen, const std::string& target) {
  auto node = h.widget(screen, target);
  return node && sim::touchBlocked(*node) == nullptr;
}

std::vector<Reward> items() { return {{}, {}, {}, {}}; }

// Each case claims in a fresh harness: tap, completion, sound, close, then the reveal if a partner
// card was among the rewards. The third case has two cards, 沙僧 in slot 2 and 唐僧 in slot 3, and
// expects only the first to be shown.
TEST(FirstRecharge, TheClaimRevealsTheFirstPartnerCardWithItsHint) {
  struct Case {
    const char* what;
    std::vector<Reward> rewards;
    const char* revealedName;  // nullptr: no reveal follows the close
    const char* hint;
  };
  const Case cases[] = {
      {"a partner card turning into 30 fragments",
       {{1, 30, "孙悟空"}, {}, {}, {}}, "孙悟空", "已转化成孙悟空碎片30个"},
      {"a partner card turning into none", {{}, {1, 0, "猪八戒"}, {}, {}}, "猪八戒", ""},
      {"two partner cards: the first in slot order",
       {{}, {1, 5, "沙僧"}, {1, 9, "唐僧"}, {}}, "沙僧", "已转化成沙僧碎片5个"},
      {"no partner card", items(), nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    pushFirstPay(h, 1, c.rewards);
    ASSERT_TRUE(h.screen("sc"));
    ASSERT_TRUE(h.tap("sc", "KXWidget335"));
    ASSERT_EQ(h.sent(messagecode::C_GAIN_ACT_CHARGE).size(), 1u);
    // From here on only the sounds of the completion are looked at, so the first of them must be
    // the claim's own.
    h.mark();
    h.complete(messagecode::C_GAIN_ACT_CHARGE);
    ASSERT_FALSE(h.sounds().empty());
    EXPECT_EQ(h.sounds().front(), "caiji") << "the claim sound before the close";
    EXPECT_FALSE(h.screen("sc"));
    if (!c.revealedName) {
      EXPECT_FALSE(h.screen("jiuguan_07"));
      continue;
    }
    ASSERT_TRUE(h.screen("jiuguan_07"));
    EXPECT_EQ(h.widget("jiuguan_07", "KXLabel89")->getString(), c.revealedName);
    EXPECT_EQ(h.widget("jiuguan_07", "KXLabel110")->getString(), c.hint);
  }
}

// The tap locks the button until the request is answered. The second tap's result is left
// unchecked on purpose: what counts is that still only one request has gone out.
TEST(FirstRecharge, TheClaimIsLockedWhileOutAndARefusalLetsItGo) {
  Harness h;
  pushFirstPay(h, 1, items());
  ASSERT_TRUE(h.tap("sc", "KXWidget335"));
  EXPECT_FALSE(touchable(h, "sc", "KXWidget335"));
  h.tap("sc", "KXWidget335");
  EXPECT_EQ(h.sent(messagecode::C_GAIN_ACT_CHARGE).size(), 1u) << "one claim while it is out";
  // Restarts the count of sent requests, so the 1 expected at the end is the new claim alone.
  h.mark();
  h.complete(messagecode::C_GAIN_ACT_CHARGE, 1);
  EXPECT_TRUE(h.sounds().empty());
  ASSERT_TRUE(h.screen("sc")) << "a refused claim keeps the screen";
  EXPECT_TRUE(touchable(h, "sc", "KXWidget335"));
  EXPECT_TRUE(h.tap("sc", "KXWidget335"));
  EXPECT_EQ(h.sent(messagecode::C_GAIN_ACT_CHARGE).size(), 1u) << "claimed again";
}

TEST(FirstRecharge, APushOpensTheScreenOrRedrawsTheOpenOne) {
  Harness h;
  h.client.get<Openers>().open(openers::sc_Open);
  ASSERT_EQ(h.sent(messagecode::C_VIEW_ACT_CHARGE).size(), 1u);
  EXPECT_FALSE(h.screen("sc")) << "the request opens nothing by itself";
  pushFirstPay(h, 0, {{0, 0, "元宝", 120000}, {0, 0, "铜钱", 1}, {}, {}});
  ASSERT_TRUE(h.screen("sc"));
  // Large counts are shortened: 120000 is twelve times 万, ten thousand.
  EXPECT_EQ(h.widget("sc", "KXLabel206")->getString(), "12万");
  EXPECT_EQ(h.widget("sc", "KXLabel208")->getString(), "") << "a count of one shows none";
  EXPECT_EQ(h.widget("sc", "KXWidget335")->getWidgetState(0)->id, 49);
  pushFirstPay(h, 1, {{0, 0, "经验丹", 5}, {}, {}, {}});
  EXPECT_EQ(h.widget("sc", "KXLabel320")->getString(), "经验丹");
  EXPECT_EQ(h.widget("sc", "KXLabel206")->getString(), "5");
  EXPECT_EQ(h.widget("sc", "KXWidget335")->getWidgetState(0)->id, 45);
}

TEST(FirstRecharge, NotClaimableTheButtonLeadsToTheRechargeListWithoutAClaim) {
  Harness h;
  pushFirstPay(h, 0, items());
  ASSERT_TRUE(h.tap("sc", "KXWidget335"));
  EXPECT_TRUE(h.sent(messagecode::C_GAIN_ACT_CHARGE).empty());
  EXPECT_FALSE(h.screen("sc"));
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_CHARGE_VIP).size(), 1u) << "the recharge list is asked for";
}

// The push is read whole before anything is kept. Flag 1 and the first reward arrive intact here,
// yet the record must keep flag 0 and the label its 3.
TEST(FirstRecharge, AShortPushChangesNothing) {
  Harness h;
  pushFirstPay(h, 0, {{0, 0, "元宝", 3}, {}, {}, {}});
  ASSERT_TRUE(h.screen("sc"));
  h.mark();
  pushFirstPay(h, 1, {{1, 30, "孙悟空"}, {}, {}});  // three rewards of the four
  EXPECT_TRUE(h.logged("first recharge: the push ended early"));
  const auto& rec = h.client.get<recharge::FirstRechargeHandle>().firstPay();
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->lqflag, 0);
  EXPECT_EQ(h.widget("sc", "KXLabel206")->getString(), "3");
}

// ---------------------------------------------------------------- the lucky wheel

struct Wheel {
  // Opens the wheel as the game does: the opener asks, the push of kind 0 fills the record, and
  // the completion shows the screen from it. The push must come before the completion.
  Wheel(int times = 3, int hidden = 0) {
    h.client.get<Openers>().open(openers::choujiang_01_Open, std::optional<std::int64_t>());
    h.push(modcode::UI_TYPE_VIEW_LUCKYDRAW, sim::PushWriter().b(0).w("说明").h(times).b(hidden));
    h.complete(messagecode::C_UI_VIEW_LUCKYDRAW);
  }
  recharge::WheelHandle& handle() { return h.client.get<recharge::WheelHandle>(); }
  // Degrees as the widget holds them, not reduced to one turn, so the full turns of a draw stay
  // visible.
  float pointer() { return h.widget("choujiang_01", "KXWidget352")->getRotation(); }
  // Queues the outcome of a draw as a push of kind 2; the pointer turns only when the draw's
  // request completes, so call this between the tap and the completion.
  void drawResult(int level, const std::string& result = "抽中了") {
    h.push(modcode::UI_TYPE_VIEW_LUCKYDRAW, sim::PushWriter().b(2).h(1).b(level).s(result));
  }
  Harness h;
};

// The twelve sectors are 30 degrees apart, and a draw may stop up to 10 degrees to either side of
// a sector's middle. Level 0 owns sectors 2, 6 and 10, level 1 only sector 0, level 8 sectors 1
// and 11.
TEST(LuckyWheel, EachLevelStopsInItsSectorsOnFixedDraws) {
  struct Case {
    int level;
    int pick;  // which of the level's sectors, from 1
    int sector;
  };
  const Case cases[] = {
      {0, 1, 2}, {0, 2, 6}, {0, 3, 10}, {1, 1, 0}, {8, 1, 1}, {8, 2, 11},
      // a level outside the table stops where level 0 does
      {12, 1, 2}, {12, 2, 6}, {12, 3, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " pick " + std::to_string(c.pick));
    Wheel g;
    EXPECT_FLOAT_EQ(g.pointer(), 60) << "at rest on sector 2";
    for (int edge : {-10, 10}) {
      const int angle = 30 * c.sector + edge;  // the sector's outermost angles, both allowed
      // The draw takes two numbers in this order: which of the level's sectors, then the angle.
      // For level 0, pick 2 and edge -10 that is 2 and 170, and the pointer ends at 1250.
      g.h.host.rng().force({c.pick, angle});
      ASSERT_TRUE(g.h.tap("choujiang_01", "KXWidget251"));
      g.drawResult(c.level);
      g.h.mark();
      g.h.complete(messagecode::C_UI_LUCKY_DRAW);
      EXPECT_FALSE(g.h.logged("clamped")) << "the draw asks for exactly the level's sectors";
      g.h.wait(4);
      // Three full turns plus the angle, counted from zero and not from where the last draw
      // stopped; otherwise the second edge would end further on.
      EXPECT_FLOAT_EQ(g.pointer(), 1080 + angle);
    }
    // One degree past the sector is outside what the draw asks for.
    g.h.host.rng().force({c.pick, 30 * c.sector + 11});
    g.h.tap("choujiang_01", "KXWidget251");
    g.drawResult(c.level);
    g.h.mark();
    g.h.complete(messagecode::C_UI_LUCKY_DRAW);
    // Shows that the clamp is really logged, without which the check for its absence above would
    // prove nothing.
    EXPECT_TRUE(g.h.logged("clamped"));
    g.h.wait(4);
    // For sector 2 the forced 71 is cut to 70, so the pointer stops at 1150.
    EXPECT_FLOAT_EQ(g.pointer(), 1080 + 30 * c.sector + 10);
  }
}

TEST(LuckyWheel, TheDrawIsLockedUntilThePointerStopsAndARefusalLetsItGo) {
  Wheel g;
  ASSERT_TRUE(g.h.tap("choujiang_01", "KXWidget251"));
  EXPECT_FALSE(touchable(g.h, "choujiang_01", "KXWidget251"));
  g.h.tap("choujiang_01", "KXWidget251");
  EXPECT_EQ(g.h.sent(messagecode::C_UI_LUCKY_DRAW).size(), 1u);
  g.h.complete(messagecode::C_UI_LUCKY_DRAW, 1);
  EXPECT_TRUE(touchable(g.h, "choujiang_01", "KXWidget251")) << "a refused draw lets it go";
  EXPECT_FLOAT_EQ(g.pointer(), 60) << "and leaves the pointer";

  g.h.host.rng().force({1, 0});
  ASSERT_TRUE(g.h.tap("choujiang_01", "KXWidget251"));
  g.drawResult(1, "元宝100");
  g.h.complete(messagecode::C_UI_LUCKY_DRAW);
  // The turn takes about four seconds: at 3.9 the button is still locked and no result has been
  // queued for the rolling messages, at 4.1 it is free.
  g.h.wait(3.9);
  EXPECT_FALSE(touchable(g.h, "choujiang_01", "KXWidget251")) << "still turning";
  EXPECT_EQ(g.h.client.get<RollMessages>().waiting(0), 0u);
  g.h.wait(0.2);
  EXPECT_TRUE(touchable(g.h, "choujiang_01", "KXWidget251"));
}

TEST(LuckyWheel, TheOpeningStartsEmptyAndAnOpenWheelIsNotDrawnAgain) {
  Wheel g(7, 1);
  EXPECT_FALSE(g.h.widget("choujiang_01", "KXWidget264")->isVisible()) << "ishidden 1";
  EXPECT_EQ(g.h.widget("choujiang_01", "KXLabel263")->getString(), "7");
  g.h.push(modcode::UI_TYPE_LUCKYDRAW_REPORT, sim::PushWriter().b(1).w("张三"));
  g.h.mark();
  g.h.client.get<Openers>().open(openers::choujiang_01_Open, std::optional<std::int64_t>(901));
  ASSERT_EQ(g.h.sent(messagecode::C_UI_VIEW_LUCKYDRAW).size(), 1u);
  EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_LUCKYDRAW)[0]->values.at(0).as_int(), 901);
  // Opening again clears the winners and the record at once, before the answer comes; the shown
  // label keeps its 7 even after the new push brings 2.
  EXPECT_TRUE(g.handle().winners().empty());
  EXPECT_EQ(g.handle().choujiangDraw().times, 0);
  g.h.push(modcode::UI_TYPE_VIEW_LUCKYDRAW, sim::PushWriter().b(0).w("说明").h(2).b(0));
  g.h.complete(messagecode::C_UI_VIEW_LUCKYDRAW);
  EXPECT_EQ(g.h.widget("choujiang_01", "KXLabel263")->getString(), "7") << "not drawn again";
}

TEST(LuckyWheel, AReportStartsTheOpenTickerAndWaitsInTheQueueWhileClosed) {
  {
    // With no wheel open a report only fills the queue and opens nothing.
    Harness h;
    h.push(modcode::UI_TYPE_LUCKYDRAW_REPORT, sim::PushWriter().b(2).w("甲").w("乙"));
    EXPECT_FALSE(h.screen("choujiang_01"));
    EXPECT_EQ(h.client.get<recharge::WheelHandle>().winners(), (std::vector<std::string>{"甲", "乙"}));
  }
  Wheel g;
  auto screen = recharge::WheelScreen::find(g.h.client);
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->tickerRunning());
  sim::PushWriter five;
  five.b(5);
  for (const char* line : {"一", "二", "三", "四", "五"}) five.w(line);
  g.h.push(modcode::UI_TYPE_LUCKYDRAW_REPORT, five);
  // The report itself starts the ticker; no completion is involved.
  EXPECT_TRUE(screen->tickerRunning());
  g.h.mark();
  auto shown = [&](const char* line) {
    for (const auto& t : g.h.shows("choujiang_01")) {
      if (t.find(line) != std::string::npos) return true;
    }
    return false;
  };
  const char* lines[] = {"一", "二", "三", "四", "五"};
  // Half a second in, so that each check falls inside a three-second step and not on its edge.
  g.h.wait(0.5);
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    // The list grows 1, 2, 3 and then stays at 3; at the fourth line the first has gone, at the
    // fifth the second.
    EXPECT_EQ(g.h.widget("choujiang_01", "ListScroll260")->getListNodeCount(), std::min(k, 3));
    EXPECT_TRUE(shown(lines[k - 1]));
    if (k > 3) EXPECT_FALSE(shown(lines[k - 4])) << "at most three rows stand";
    g.h.wait(3);
  }
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_VIEW_LUCKY_RECORD).empty()) << "no poll while the ticker runs";
  EXPECT_FALSE(screen->tickerRunning());
  EXPECT_EQ(g.h.widget("choujiang_01", "ListScroll260")->getListNodeCount(), 3);
  // Polling waits for the ticker to run out: none in the 15.5 seconds so far, one within the next
  // five.
  g.h.wait(5);
  EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_LUCKY_RECORD).size(), 1u) << "the poll again when idle";
}

TEST(LuckyWheel, AShortPushChangesNothing) {
  Wheel g;
  g.h.mark();
  // A draw result without its closing text: the 9 must not replace the 3 times already held.
  g.h.push(modcode::UI_TYPE_VIEW_LUCKYDRAW, sim::PushWriter().b(2).h(9).b(1));
  EXPECT_TRUE(g.h.logged("lucky wheel: the push ended early"));
  EXPECT_EQ(g.handle().choujiangDraw().times, 3);
  // Announces two names and brings one; even the one that arrived is not kept.
  g.h.push(modcode::UI_TYPE_LUCKYDRAW_REPORT, sim::PushWriter().b(2).w("甲"));
  EXPECT_TRUE(g.handle().winners().empty());
}

}  // namespace
}  // namespace pilgrim::testing
