// The settlement of an activity run and the demon-king overlay as the game drives them: the
// pushes that open and redraw them, the countdowns, the quit, and the overlay's life on the main
// face.
#include "activity/settlement_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/demon_overlay.h"
#include "activity/huodong_handle.h"
#include "harness.h"
#include "network/codes.h"
#include "sim/node.h"

namespace pilgrim::testing {
namespace {

using activity::DemonOverlay;
using activity::HuodongHandle;

// A settlement push: activity, result, seconds, the two signed numbers and the tenth, rewards
// as (count, grade).
sim::PushWriter settlement(std::int64_t uid, std::int64_t over, std::int64_t seconds,
                           std::int64_t fifth, std::int64_t seventh, std::int64_t tenth,
                           std::vector<std::pair<std::int64_t, std::int64_t>> rewards = {}) {
  sim::PushWriter w;
  // The numbers 1, 2, 3, 4, 6 and 8 and the text fill fields these tests do not check, but they
  // must stay: without them the later fields would be read from the wrong places.
  w.b(uid).h(1).b(over).h(2).b(seconds).h(3).h(4).i(fifth).h(6).h(seventh).h(8).s("第三层")
      .i(tenth).b(static_cast<std::int64_t>(rewards.size()));
  // A reward carries its count before its grade, the same order as the pair.
  for (auto [count, grade] : rewards) w.h(310).s("铜钱").i(count).b(grade).w("买东西");
  return w;
}

// The picture id a widget shows in its normal state; -1 for none.
int pictureId(const sim::NodePtr& node) {
  // A null node and a node without a picture in state 0 both give -1, so callers need no check of
  // their own.
  auto p = node ? node->getWidgetState(0) : std::nullopt;
  return p ? p->id : -1;
}

// The helpers look widgets up in the settlement's layout at each call, so they see the screen as
// last drawn. text() needs the widget to exist, while visible() answers false for a missing one.
struct SettlementTest : ::testing::Test {
  Harness h;
  void push(const sim::PushWriter& w) { h.push(modcode::UI_TYPE_END_DEVIL, w); }
  std::string text(const char* widget) { return h.widget("huodong_jiesuan", widget)->getString(); }
  bool visible(const char* widget) {
    auto n = h.widget("huodong_jiesuan", widget);
    return n && n->isVisible();
  }
  // The entrance: the banner, then the four rows.
  void entrance() { h.wait(2); }
};

TEST_F(SettlementTest, TheSettlementShowsWhatItsPushCarries) {
  // The three signed fields are all negative, but they are not treated alike: the first two fall
  // to "0" and the tenth is left blank.
  push(settlement(3, 0, 5, -7, -2, -1, {{1, 2}}));
  ASSERT_TRUE(h.screen("huodong_jiesuan"));
  EXPECT_EQ(text("KXLabel281"), "0") << "a negative number shows 0";
  EXPECT_EQ(text("KXLabel284"), "0");
  EXPECT_EQ(text("KXLabel287"), "") << "a negative tenth shows nothing";
  EXPECT_FALSE(visible("KXLabel356")) << "a count of one shows no count";
  EXPECT_TRUE(visible("KXWidget639"));
  // with one reward the other cells show no frame, icon or count
  for (const char* empty : {"KXWidget648", "KXWidget351", "KXWidget652", "KXWidget354"}) {
    EXPECT_EQ(pictureId(h.widget("huodong_jiesuan", empty)), -1) << empty;
  }
  EXPECT_EQ(text("KXLabel358"), "");
  auto mark = h.widget("huodong_jiesuan", "KXWidget473");
  EXPECT_EQ(pictureId(mark), 286);

  struct Case {
    std::int64_t over;
    int mark;
  };
  // The picture ids do not rise with the result: 0 gives 286, 1 gives 285 and 2 gives 287.
  for (const Case c : {Case{1, 285}, Case{2, 287}}) {
    SCOPED_TRACE(c.over);
    // A new harness per result makes the push open the screen for the first time instead of
    // redrawing the one above.
    Harness fresh;
    fresh.push(modcode::UI_TYPE_END_DEVIL, settlement(3, c.over, 5, 1, 1, 4));
    EXPECT_EQ(pictureId(fresh.widget("huodong_jiesuan", "KXWidget473")), c.mark);
    EXPECT_FALSE(fresh.widget("huodong_jiesuan", "KXWidget639")->isVisible())
        << "no reward, no reward panel";
    EXPECT_EQ(fresh.widget("huodong_jiesuan", "KXLabel287")->getString(), "4");
  }
}

TEST_F(SettlementTest, CountsShowInTenThousandsFromOneHundredThousand) {
  // 100000 is the first count to be shortened, 100000 / 10000 = 10 giving "10万", and 99999 is the
  // last written in full. The third reward has grade 9 to show that a bad grade costs the frame
  // but not the count.
  push(settlement(3, 1, 5, 0, 0, 0, {{100000, 1}, {99999, 1}, {2, 9}}));
  EXPECT_EQ(text("KXLabel356"), "10万");
  EXPECT_EQ(text("KXLabel358"), "99999");
  EXPECT_EQ(text("KXLabel359"), "2");
  EXPECT_TRUE(visible("KXLabel359"));
  EXPECT_EQ(pictureId(h.widget("huodong_jiesuan", "KXWidget652")), -1)
      << "a grade outside 0-7 has no frame";
}

TEST_F(SettlementTest, ANegativeTimeLeavesAsSoonAsTheRowsAreIn) {
  push(settlement(5, 1, -1, 0, 0, 0));
  // At 1.5 seconds the rows are still coming in and nothing may be sent; by 3 seconds the quit has
  // gone out, once, with the activity id of the push.
  h.wait(1.5);
  EXPECT_TRUE(h.sent(messagecode::C_UI_ACTIVITY_QUIT).empty());
  h.wait(1.5);
  auto sent = h.sent(messagecode::C_UI_ACTIVITY_QUIT);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, values(5));
}

TEST_F(SettlementTest, ARefusedQuitLeavesItOpenAndContinueSendsAgain) {
  push(settlement(3, 1, 0, 0, 0, 0));
  entrance();
  // With 0 seconds to count, the quit is sent by itself soon after the entrance, with no press.
  h.wait(2);
  ASSERT_EQ(h.sent(messagecode::C_UI_ACTIVITY_QUIT).size(), 1u);
  // The status 1 refuses the quit. The screen must stay, since closing it would leave the player
  // no way to ask again.
  h.complete(messagecode::C_UI_ACTIVITY_QUIT, 1);
  EXPECT_TRUE(h.screen("huodong_jiesuan"));
  EXPECT_EQ(text("KXLabel291"), "0");
  h.mark();
  h.wait(3);
  EXPECT_TRUE(h.sent(messagecode::C_UI_ACTIVITY_QUIT).empty()) << "its countdown has ended";
  ASSERT_TRUE(h.tap("huodong_jiesuan", "KXWidget290"));
  // The second press comes before the first one is answered, so the button does not lock while a
  // quit is pending.
  ASSERT_TRUE(h.tap("huodong_jiesuan", "KXWidget290"));
  EXPECT_EQ(h.sent(messagecode::C_UI_ACTIVITY_QUIT).size(), 2u) << "each press sends again";
  h.complete(messagecode::C_UI_ACTIVITY_QUIT);
  h.wait(1);
  EXPECT_FALSE(h.screen("huodong_jiesuan"));
}

// A settlement pushed while one is shown draws it again, entrance and countdown anew; a cut one
// changes nothing.
TEST_F(SettlementTest, APushWhileOpenRedrawsItAndACutOneChangesNothing) {
  push(settlement(3, 1, 5, 7, 0, 0));
  entrance();
  h.wait(3);
  // Three of the five seconds have passed. The countdown is left running on purpose, so that the
  // next push has one to replace.
  EXPECT_EQ(text("KXLabel291"), "2");
  push(settlement(7, 1, 9, 8, 0, 0));
  EXPECT_EQ(text("KXLabel281"), "8");
  EXPECT_FALSE(visible("KXWidget290")) << "the entrance plays again";
  entrance();
  // The full 9 shows after the second entrance, so neither the old remainder of 2 nor the time
  // spent in the entrance is taken off.
  EXPECT_EQ(text("KXLabel291"), "9");
  // This push ends after its second field; its activity 4 must not replace 7 as the one to quit.
  h.push(modcode::UI_TYPE_END_DEVIL, sim::PushWriter().b(4).h(1));
  EXPECT_EQ(text("KXLabel281"), "8");
  h.mark();
  // Eleven seconds outlast the nine of the new countdown. A single quit, for activity 7, shows
  // that the countdown of activity 3 was ended and not left to send its own.
  h.wait(11);
  ASSERT_EQ(h.sent(messagecode::C_UI_ACTIVITY_QUIT).size(), 1u);
  EXPECT_EQ(h.sent(messagecode::C_UI_ACTIVITY_QUIT)[0]->values, values(7));
}

// ---------------------------------------------------------------- the demon-king overlay

// A demon-king push: the ranking, the own rank (and its damage when it has one), current and
// maximum hit points, seconds left.
sim::PushWriter demonKing(std::vector<std::pair<std::string, std::int64_t>> ranking,
                          std::int64_t rank, std::int64_t maxHp, std::int64_t hp,
                          std::int64_t seconds) {
  sim::PushWriter w;
  w.b(static_cast<std::int64_t>(ranking.size()));
  for (const auto& [name, damage] : ranking) w.s(name).i(damage);
  w.h(rank);
  // The own damage is in the push only with a rank other than 0. Writing it for rank 0 would shift
  // the names and hit points that follow.
  if (rank != 0) w.i(77);
  // The maximum goes before the current hit points, the reverse of the "30/120" text and of
  // hitPointPercent's arguments.
  w.s("牛魔王").s("火焰山").s("niumowang").i(maxHp).i(hp).i(seconds);
  return w;
}

// The fight's data lives in HuodongHandle and the drawn overlay in DemonOverlay, so a test can
// find one without the other and checks them separately.
struct DemonKingTest : ::testing::Test {
  Harness h;
  DemonOverlay& overlay() { return h.client.get<DemonOverlay>(); }
  const activity::ActivityData& data() { return h.client.get<HuodongHandle>().activity_Data(); }
  void push(const sim::PushWriter& w) { h.push(modcode::UI_TYPE_ENTER_DEVIL_SCENE, w); }
  sim::NodePtr bar() { return h.widget("huodong_mowangsl", "KXScrollBar518"); }
};

TEST(DemonKingBar, TheBarFillsWithTheHitPointsLeftAndIsEmptyForAMaximumOfZero) {
  struct Case {
    std::int64_t current, maximum;
    float percent;
  };
  // 30 of 120 is 25 percent. 200 of 100 is held at 100, and a maximum of 0 gives 0 without a
  // division.
  for (const Case c : {Case{30, 120, 25}, Case{120, 120, 100}, Case{30, 0, 0}, Case{0, 0, 0},
                       Case{200, 100, 100}}) {
    SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.maximum));
    EXPECT_FLOAT_EQ(activity::hitPointPercent(c.current, c.maximum), c.percent);
  }
}

TEST_F(DemonKingTest, TheOverlayShowsTheFightOnTheMainFace) {
  h.entry("_initMainface", values(0, 2));
  // The name is set before the push because the own row is made from the rank and the hero's name,
  // here "2.玄奘"; the 77 beside it is the damage demonKing() writes for a ranked hero.
  h.host.gameCore().hero.name = "玄奘";
  push(demonKing({{"悟空", 900}}, 2, 120, 30, 3));
  ASSERT_TRUE(overlay().exists());
  EXPECT_EQ(h.hostCalls("MainFace.addChild").size(), 1u);
  EXPECT_FLOAT_EQ(bar()->getPercentage(), 25);
  EXPECT_EQ(bar()->getMidpoint(), (host::Point{1, 0}));
  EXPECT_EQ(h.widget("huodong_mowangsl", "KXLabel206")->getString(), "2.玄奘");
  EXPECT_EQ(h.widget("huodong_mowangsl", "KXLabel207")->getString(), "77");
  // the countdown stops at 0 and shows it
  h.wait(5);
  EXPECT_EQ(h.widget("huodong_mowangsl", "KXLabel73")->getString(), "00:00:00");
  // a maximum of 0 empties the bar
  push(demonKing({}, 0, 0, 30, 10));
  EXPECT_FLOAT_EQ(bar()->getPercentage(), 0);
  EXPECT_EQ(h.hostCalls("MainFace.addChild").size(), 1u) << "drawn again, not made again";
  EXPECT_EQ(h.widget("huodong_mowangsl", "KXLabel560")->getString(), "");
  EXPECT_EQ(h.widget("huodong_mowangsl", "KXLabel73")->getString(), "00:00:10");
}

TEST_F(DemonKingTest, WithoutAMainFaceNoOverlayIsMadeButTheFightIsKept) {
  h.mark();
  push(demonKing({{"悟空", 900}}, 0, 120, 30, 60));
  EXPECT_FALSE(overlay().exists());
  EXPECT_TRUE(h.hostCalls("MainFace.addChild").empty());
  EXPECT_FALSE(h.host.layouts().existingForms().contains("huodong_mowangsl"))
      << "no form is left";
  // The push is stored whether or not there is a face to draw on; only the overlay depends on the
  // face.
  ASSERT_TRUE(data().devils_Data);
  EXPECT_EQ(data().devils_Data->hitPoints, "30/120");
  h.entry("_initMainface", values(0, 2));
  // The face now exists, and this push makes the overlay that the first one could not.
  push(demonKing({{"悟空", 900}}, 0, 120, 40, 60));
  EXPECT_TRUE(overlay().exists());
}

TEST_F(DemonKingTest, ClosingEmptiesTheFightAndEndsTheOverlayWhereverItIsAsked) {
  struct Case {
    const char* what;
    std::function<void(Harness&)> close;
  };
  // Both ways of closing are host entries and must have the same result: overlay removed, fight
  // emptied, countdown ended.
  const Case cases[] = {
      {"the face set up after the demon king's scene",
       [](Harness& h) { h.entry("_initMainface", values(1, 1)); }},
      {"the host's countdown reset", [](Harness& h) { h.entry("clearSpecialChildCountToZero"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness g;
    g.entry("_initMainface", values(0, 2));
    g.push(modcode::UI_TYPE_ENTER_DEVIL_SCENE, demonKing({{"悟空", 900}}, 0, 120, 30, 60));
    auto& o = g.client.get<DemonOverlay>();
    ASSERT_TRUE(o.exists());
    // The mark comes after the opening, so the single addChild expected at the end is the new
    // overlay's and not the first one's.
    g.mark();
    c.close(g);
    EXPECT_FALSE(o.exists());
    EXPECT_EQ(g.hostCalls("MainFace.removeChild").size(), 1u);
    EXPECT_FALSE(g.client.get<HuodongHandle>().activity_Data().devils_Data);
    EXPECT_TRUE(g.client.get<Countdowns>().table().empty()) << "its countdown ended";
    // the next push opens a fresh overlay
    g.push(modcode::UI_TYPE_ENTER_DEVIL_SCENE, demonKing({}, 0, 120, 30, 60));
    EXPECT_TRUE(o.exists());
    EXPECT_EQ(g.hostCalls("MainFace.addChild").size(), 1u);
  }
}

TEST_F(DemonKingTest, ClosingWithNoOverlayOnlyEmptiesTheFight) {
  // No main face was set up, so this push leaves a fight without an overlay, the state both halves
  // of the test start from.
  push(demonKing({{"悟空", 900}}, 0, 120, 30, 60));
  ASSERT_TRUE(data().devils_Data);
  h.mark();
  // The direct close empties the fight without an overlay, but has nothing to take off the face.
  overlay().MowangSL_close();
  EXPECT_FALSE(data().devils_Data);
  EXPECT_TRUE(h.hostCalls("MainFace.removeChild").empty());
  // the screen reset asks nothing when there is no overlay
  push(demonKing({{"悟空", 900}}, 0, 120, 30, 60));
  // Unlike the direct close, this entry looks for an overlay first, so with none the fight stays.
  h.entry("clearSpecialChildCountToZero");
  EXPECT_TRUE(data().devils_Data);
}

TEST_F(DemonKingTest, ACutPushChangesNothing) {
  h.entry("_initMainface", values(0, 2));
  push(demonKing({{"悟空", 900}}, 0, 120, 30, 60));
  // The push is whole up to rank 0, which carries no damage, and ends after one of the three
  // texts. The ranking with 八戒 was readable, yet neither the stored fight nor the drawn row may
  // take it.
  push(sim::PushWriter().b(1).s("八戒").i(5).h(0).s("x"));
  EXPECT_EQ(data().devils_Data->hitPoints, "30/120");
  EXPECT_EQ(h.widget("huodong_mowangsl", "KXLabel560")->getString(), "1.悟空");
}

}  // namespace
}  // namespace pilgrim::testing
