// The spirit screen beyond what the scenario shows: the blooms of a press and their timing, a
// stage filled, the last stage filled, the tribulation, the complete spirit, a press that does
// not fit the eight lotuses, previews of a node no longer chosen, failed requests and the
// floating gains at a close.
#include <gtest/gtest.h>

#include "framework/effects/globle_manager.h"
#include "harness.h"
#include "messages/roll_messages.h"
#include "network/codes.h"
#include "skills/spirit_handle.h"
#include "skills/spirit_screen.h"

namespace pilgrim::testing {
namespace {

using skills::SpiritScreen;

// The spirit's state as its push carries it.
struct State {
  std::vector<std::int32_t> totals{100, 200, 300, 400, 500, 600, 700, 800};
  std::int64_t level = 1, essence = 50, lineup = 3, ifmax = 0, present = 3;
  std::int64_t next = 4;  // the level of the next lineup unlock
  std::int64_t stage = 0, cost = 10, times = 1, after = 460, flag = 1;
};

sim::PushWriter statePush(const State& s) {
  sim::PushWriter w;
  w.b(static_cast<std::int64_t>(s.totals.size()));
  for (auto t : s.totals) w.i(t);
  w.b(s.level).i(s.essence).b(s.lineup).b(s.ifmax).b(s.present).b(s.next);
  if (s.next > s.level) w.s("元神四级可上阵4人");
  w.b(s.stage).i(s.cost).b(s.times).i(s.after).b(s.flag);
  return w;
}

sim::PushWriter previewPush(std::int64_t level, std::int32_t first) {
  sim::PushWriter w;
  w.b(8);
  for (int k = 0; k < 8; ++k) w.i(first + k);
  w.b(5).b(level).b(level);  // no further unlock: no text
  return w;
}

const char* const kHolders[] = {"KXWidget239", "KXWidget241", "KXWidget243", "KXWidget245",
                                "KXWidget247", "KXWidget249", "KXWidget251", "KXWidget253"};
const char* const kTotals[] = {"KXLabel157", "KXLabel162", "KXLabel166", "KXLabel170",
                               "KXLabel174", "KXLabel178", "KXLabel182", "KXLabel200"};
const char* const kNodes[] = {"KXWidget198", "KXWidget187", "KXWidget188",
                              "KXWidget190", "KXWidget191", "KXWidget192",
                              "KXWidget194", "KXWidget196", "KXWidget185"};
constexpr const char* kButton = "spirit_KXWidget183_Widget_Event_TouchUpInside";

// A layer with the spirit screen open.
struct Spirit {
  explicit Spirit(const State& s) {
    h.client.ops().call("Spirit_Open");
    h.push(modcode::UI_TYPE_VIEW_YUANSHEN, statePush(s));
    h.complete(messagecode::C_UI_VIEW_YUANSHEN);
  }
  bool open() { return SpiritScreen::find(h.client) != nullptr; }
  // A press answered with the state `now`.
  void press(const State& now, int status = 0) {
    EXPECT_TRUE(h.tap("yuanshen", kButton));
    h.push(modcode::UI_TYPE_VIEW_YUANSHEN, statePush(now));
    h.complete(messagecode::C_UI_YUANSHEN_LVLUP, status);
  }
  // The animation each lotus shows.
  std::vector<std::string> lotuses() {
    std::vector<std::string> out;
    for (const char* holder : kHolders) {
      auto node = h.widget("yuanshen", holder);
      out.push_back(node && !node->getChildren().empty() ? node->getChildren().back()->getString()
                                                         : "");
    }
    return out;
  }
  std::string text(const char* name) { return h.widget("yuanshen", name)->getString(); }
  bool takesPresses() { return h.widget("yuanshen", kButton)->isTouchEnabled(); }
  bool visible(const char* name) { return h.widget("yuanshen", name)->isVisible(); }
  bool grey(const char* name) { return h.widget("yuanshen", name)->isGray(); }
  void tapNode(int n) { EXPECT_TRUE(h.tap("yuanshen", kNodes[n - 1])); }
  bool played(const char* animation) {
    for (auto* e : h.hostCalls("SkeletonPlayer.createInUI")) {
      if (e->values.at(1) == Value(animation)) return true;
    }
    return false;
  }

  Harness h;
};

std::vector<std::string> looks(int bloomed) {
  std::vector<std::string> out;
  for (int k = 1; k <= 8; ++k) out.push_back(k <= bloomed ? "lianhua" : "animation");
  return out;
}

TEST(SpiritScreen, APressBloomsItsLotusesOneAfterAnother) {
  State s;
  s.times = 2;
  Spirit sp(s);
  ASSERT_TRUE(sp.open());
  EXPECT_EQ(sp.lotuses(), looks(3));
  State now = s;
  now.present = 5;
  now.totals[3] = 460;
  now.totals[4] = 570;
  now.after = 650;
  now.essence = 30;
  sp.press(now);
  EXPECT_EQ(sp.lotuses()[3], "kaihua2");
  EXPECT_EQ(sp.lotuses()[4], "animation");
  EXPECT_FALSE(sp.takesPresses());
  EXPECT_EQ(sp.text("KXLabel170"), "+460");
  EXPECT_EQ(sp.text("KXLabel387"), "速度:+60");  // unchanged until the next lotus's gain
  // the next lotus 0.2 s later
  sp.h.wait(0.2);
  EXPECT_EQ(sp.lotuses()[4], "kaihua2");
  EXPECT_EQ(sp.text("KXLabel174"), "+570");
  // 2.5 s after each bloom it settles; input comes back with the last one
  sp.h.wait(2.35);
  EXPECT_EQ(sp.lotuses()[3], "lianhua");
  EXPECT_FALSE(sp.takesPresses());
  sp.h.wait(0.2);
  EXPECT_EQ(sp.lotuses(), looks(5));
  EXPECT_TRUE(sp.takesPresses());
}

TEST(SpiritScreen, AFilledStageFliesInAndComesBackAsBuds) {
  State s;
  s.present = 7;
  Spirit sp(s);
  State now = s;
  now.present = 0;
  now.stage = 1;
  now.totals[7] = 900;
  sp.press(now);
  EXPECT_EQ(sp.lotuses()[7], "kaihua2");
  // 1 s after the eighth bloom the lotuses fly into the figure for 0.6 s and return as buds
  sp.h.wait(1.3);
  EXPECT_LT(sp.h.widget("yuanshen", kHolders[0])->getScaleX(), 1.0f);
  sp.h.mark();
  sp.h.wait(0.5);
  EXPECT_EQ(sp.lotuses(), looks(0));
  EXPECT_EQ(sp.h.widget("yuanshen", kHolders[0])->getScaleX(), 1.0f);
  EXPECT_EQ(sp.text("KXLabel700"), "二阶");
  EXPECT_TRUE(sp.visible("KXWidget55"));  // lotus 1's gain
  EXPECT_TRUE(sp.played("jingjiechenggong"));
  EXPECT_TRUE(sp.takesPresses());
}

TEST(SpiritScreen, TheLastStageFilledLeavesTheTribulationLook) {
  for (std::int64_t flag : {0, 2}) {
    SCOPED_TRACE(flag);
    State s;
    s.present = 7;
    s.stage = 4;
    Spirit sp(s);
    State now = s;
    now.present = 0;
    now.flag = flag;
    sp.press(now);
    sp.h.wait(2.6);
    EXPECT_EQ(sp.lotuses(), looks(8));
    EXPECT_FALSE(sp.visible("KXWidget317"));  // the essence group
    EXPECT_FALSE(sp.visible("KXWidget73"));   // no gain shows
    EXPECT_EQ(sp.grey(kButton), flag == 2);
    EXPECT_TRUE(sp.takesPresses());
    EXPECT_EQ(sp.text("KXLabel700"), "五阶");
  }
}

TEST(SpiritScreen, TheTribulationMovesTheCurrentNodeUp) {
  State s;
  s.flag = 0;
  s.present = 0;
  s.stage = 4;
  Spirit sp(s);
  EXPECT_EQ(sp.lotuses(), looks(8));
  State now;
  now.level = 2;
  now.present = 0;
  now.flag = 1;
  now.totals[0] = 150;
  sp.press(now);
  EXPECT_FALSE(sp.takesPresses());
  auto node3 = sp.h.widget("yuanshen", kNodes[2]);
  EXPECT_EQ(node3->getWidgetState(0)->id, 109);
  EXPECT_EQ(sp.h.widget("yuanshen", kNodes[1])->getWidgetState(0)->id, 114);
  EXPECT_EQ(sp.h.widget("yuanshen", "KXWidget264")->getWidgetState(0)->id, 46);
  sp.h.mark();
  sp.h.wait(0.7);
  EXPECT_EQ(sp.lotuses(), looks(0));
  EXPECT_TRUE(sp.played("jingjietisheng"));
  EXPECT_EQ(sp.text(kTotals[0]), "+150");
  EXPECT_TRUE(sp.takesPresses());
}

TEST(SpiritScreen, ACompleteSpiritShowsNoButtonNoEssenceAndNoGain) {
  State s;
  s.ifmax = -1;
  s.present = 2;
  Spirit sp(s);
  EXPECT_FALSE(sp.visible(kButton));
  EXPECT_FALSE(sp.visible("KXWidget317"));
  EXPECT_EQ(sp.lotuses(), looks(8));
  for (const char* gain : {"KXWidget55", "KXWidget51", "KXWidget52", "KXWidget59"}) {
    EXPECT_FALSE(sp.visible(gain)) << gain;
  }
}

TEST(SpiritScreen, APressThatDoesNotFitTheLotusesIsDrawnWithoutBlooms) {
  // The chain would start below lotus 1 or bloom nothing.
  for (std::int64_t times : {0, 4, 9}) {
    SCOPED_TRACE(times);
    State s;
    s.times = times;
    Spirit sp(s);
    State now = s;
    now.present = 3;
    now.totals[0] = 111;
    sp.h.mark();
    sp.press(now);
    EXPECT_TRUE(sp.h.logged("does not fit the eight; drawn as it stands"));
    EXPECT_EQ(sp.lotuses(), looks(3));
    EXPECT_EQ(sp.text(kTotals[0]), "+111");
    EXPECT_TRUE(sp.takesPresses());
  }
}

TEST(SpiritScreen, MissingTotalsCountZero) {
  State s;
  s.totals = {10, 20, 30};
  Spirit sp(s);
  EXPECT_EQ(sp.text(kTotals[2]), "+30");
  EXPECT_EQ(sp.text(kTotals[7]), "+0");
  // lotus 4's gain is against a total of 0
  EXPECT_EQ(sp.text("KXLabel387"), "速度:+460");
}

TEST(SpiritScreen, APreviewForANodeNoLongerChosenIsDropped) {
  State s;
  Spirit sp(s);
  sp.h.mark();
  sp.tapNode(3);
  sp.tapNode(4);
  EXPECT_EQ(sp.h.sent(messagecode::C_UI_VIEW_YUANSHENATT).size(), 2u);
  // The first answer comes, for level 2: node 4 is chosen now.
  sp.h.push(modcode::UI_TYPE_VIEW_YUANSHENATT, previewPush(2, 1000));
  sp.h.complete(messagecode::C_UI_VIEW_YUANSHENATT);
  EXPECT_TRUE(sp.h.logged("spirit preview: level 2 is no longer chosen"));
  EXPECT_EQ(sp.text(kTotals[0]), "+100");
  EXPECT_NE(sp.h.widget("yuanshen", kNodes[2])->getWidgetState(0)->id, 124);
  EXPECT_NE(sp.h.widget("yuanshen", kNodes[3])->getWidgetState(0)->id, 124);
  // Node 4 can be asked again, and its answer shows under it.
  sp.tapNode(4);
  sp.h.push(modcode::UI_TYPE_VIEW_YUANSHENATT, previewPush(3, 2000));
  sp.h.complete(messagecode::C_UI_VIEW_YUANSHENATT);
  EXPECT_EQ(sp.text(kTotals[0]), "+2000");
  EXPECT_EQ(sp.text("KXLabel555"), "上阵人数已全部解锁");
  EXPECT_EQ(sp.h.widget("yuanshen", kNodes[3])->getWidgetState(0)->id, 124);
  // The same node again, and the current node: nothing is asked.
  sp.h.mark();
  sp.tapNode(4);
  sp.tapNode(2);
  EXPECT_TRUE(sp.h.sent(messagecode::C_UI_VIEW_YUANSHENATT).empty());
  EXPECT_EQ(sp.text(kTotals[0]), "+100");
}

TEST(SpiritScreen, FailedRequestsChangeNothing) {
  State s;
  Spirit sp(s);
  State now = s;
  now.present = 4;
  sp.press(now, 1);
  EXPECT_EQ(sp.lotuses(), looks(3));
  EXPECT_TRUE(sp.takesPresses());
  sp.tapNode(3);
  sp.h.complete(messagecode::C_UI_VIEW_YUANSHENATT, 1);
  sp.h.mark();
  sp.tapNode(3);
  EXPECT_EQ(sp.h.sent(messagecode::C_UI_VIEW_YUANSHENATT).size(), 1u);
}

TEST(SpiritScreen, EveryCloseEmptiesTheFloatingGains) {
  State s;
  s.times = 3;
  s.present = 2;
  Spirit sp(s);
  State now = s;
  now.present = 5;
  sp.press(now);
  sp.h.wait(0.5);
  auto& roll = sp.h.client.get<RollMessages>();
  ASSERT_GT(roll.waiting(1) + roll.onScreen(1), 0u);
  // Another feature's jump closes every open screen.
  sp.h.client.get<GlobleManager>().quickentry(nullptr, GlobleManager::JumpMode::CloseOthers,
                                              QuickEntryId::TaskList);
  sp.h.wait(1);
  EXPECT_FALSE(sp.open());
  EXPECT_EQ(roll.waiting(1) + roll.onScreen(1), 0u);
}

TEST(SpiritScreen, PushesAloneDrawNothing) {
  State s;
  Spirit sp(s);
  // While open: a new state without a press's completion is not drawn, nor a preview.
  State later = s;
  later.present = 6;
  later.totals[0] = 999;
  sp.h.push(modcode::UI_TYPE_VIEW_YUANSHEN, statePush(later));
  sp.h.push(modcode::UI_TYPE_VIEW_YUANSHENATT, previewPush(2, 5000));
  EXPECT_EQ(sp.lotuses(), looks(3));
  EXPECT_EQ(sp.text(kTotals[0]), "+100");
  // A completion with no press of this screen's animates nothing either.
  sp.h.client.get<skills::SpiritHandle>().upLevelSpirit();
  sp.h.complete(messagecode::C_UI_YUANSHEN_LVLUP);
  EXPECT_EQ(sp.lotuses(), looks(3));
  // While closed: the records keep the state, and nothing opens.
  EXPECT_TRUE(sp.h.tap("yuanshen", "spirit_KXWidget171_Widget_Event_TouchUpInside"));
  sp.h.wait(1);
  sp.h.push(modcode::UI_TYPE_VIEW_YUANSHEN, statePush(s));
  EXPECT_FALSE(sp.open());
  EXPECT_EQ(sp.h.client.get<skills::SpiritHandle>().spirit_data()->present, 3);
}

TEST(SpiritScreen, StageNamesAndTheNextUnlock) {
  const struct {
    std::int64_t stage;
    const char* name;
  } cases[] = {{0, "一阶"}, {1, "二阶"}, {3, "四阶"}, {4, "五阶"}, {7, "五阶"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    State s;
    s.stage = c.stage;
    s.next = c.stage % 2 == 0 ? 1 : 4;  // not above the level: no text follows
    Spirit sp(s);
    EXPECT_EQ(sp.text("KXLabel700"), c.name);
    EXPECT_EQ(sp.text("KXLabel555"), c.stage % 2 == 0 ? "上阵人数已全部解锁" : "元神四级可上阵4人");
  }
}

// How many widgets each render batch under a widget of the screen draws, in the order added.
std::vector<int> batchesUnder(Spirit& sp, const char* target) {
  std::vector<int> out;
  for (const auto& child : sp.h.widget("yuanshen", target)->getChildren()) {
    if (child->getBatchNodeCount() > 0) out.push_back(child->getBatchNodeCount());
  }
  return out;
}

// The fixed pictures go in three batches made once an opening: a press redraws the nodes and
// lotuses without adding batches.
TEST(SpiritScreen, FixedPicturesAreDrawnInThreeBatches) {
  State s;
  s.times = 3;
  s.present = 2;
  Spirit sp(s);
  EXPECT_EQ(batchesUnder(sp, "KXWidget2"), (std::vector<int>{13}));
  EXPECT_EQ(batchesUnder(sp, "KXWidget173"), (std::vector<int>{14, 12}));
  State now = s;
  now.present = 3;
  sp.press(now);
  sp.h.wait(2);
  EXPECT_EQ(batchesUnder(sp, "KXWidget2"), (std::vector<int>{13}));
  EXPECT_EQ(batchesUnder(sp, "KXWidget173"), (std::vector<int>{14, 12}));
}

}  // namespace
}  // namespace pilgrim::testing
