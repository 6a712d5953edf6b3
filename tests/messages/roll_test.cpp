// Floating messages on the virtual clock (frames of 20 ms).
#include <gtest/gtest.h>

#include "framework/countdown.h"
#include "messages/roll_messages.h"
#include "network/network_fixture.h"
#include "sim/node.h"

namespace pilgrim::testing {
namespace {

// Drives the floating-message queue through a fake host on a virtual clock. A test hands texts to
// msgBoxRoll_main, which raises them to the observer at once and leaves them waiting; stepping
// frames then moves them from waiting to on screen. The helpers address a shown text by channel
// and index, so a frame has to pass before they have anything to read.
class RollTest : public NetworkTest {
 protected:
  RollTest() {
    // The observer hears a text when it is raised, not when it is drawn, so floats can be checked
    // before any frame has run.
    h.client.setObserver([this](std::string_view what, const List& v) {
      if (what == "float") floats.push_back(v[0].as_text());
    });
  }
  RollMessages& roll() { return h.client.get<RollMessages>(); }
  void frames(int n) { h.host.clock().advanceFrames(n); }
  float y(int ch, std::size_t k) { return roll().mover(ch, k)->getPosition().y; }
  std::string text(int ch, std::size_t k) {
    std::string out;
    // Only KXTextPic nodes count, so strings held by other nodes under the mover stay out of the
    // result.
    static_cast<sim::Node&>(*roll().mover(ch, k)).walk([&](sim::Node& n) {
      if (n.getClassName() == "KXTextPic") out += n.getString();
    });
    return out;
  }
  std::vector<std::string> floats;
};

TEST_F(RollTest, ATextShowsOnTheNextFrameHoldsRisesFadesAndLeaves) {
  roll().msgBoxRoll_main("背包已满");
  EXPECT_EQ(floats, std::vector<std::string>{"背包已满"});
  EXPECT_EQ(roll().onScreen(0), 0u);
  frames(1);
  ASSERT_EQ(roll().onScreen(0), 1u);
  // Held here because the roll drops its entry once the text has left, while the test still asks
  // afterwards whether the form is live.
  auto form = roll().form(0, 0);
  EXPECT_EQ(form->getParent(), h.host.windows().getLayer(host::LayerId::RollHint).get());
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(text(0, 0), "背包已满");
  EXPECT_EQ(roll().mover(0, 0)->getPosition(), (host::Point{640, 380}));
  // behind the text, a nine-slice frame that keeps 20 of every side of its picture
  int frames9 = 0;
  static_cast<sim::Node&>(*roll().mover(0, 0)).walk([&](sim::Node& n) {
    if (n.getClassName() == "Scale9Sprite" && n.inset() == 20) ++frames9;
  });
  EXPECT_EQ(frames9, 1);
  h.wait(1.0);  // still holding
  EXPECT_FLOAT_EQ(y(0, 0), 380);
  h.wait(0.5);  // rising and fading
  EXPECT_GT(y(0, 0), 380);
  EXPECT_LT(static_cast<sim::Node&>(*form).fade(), 1.0f);
  h.wait(0.6);
  EXPECT_EQ(roll().onScreen(0), 0u);
  EXPECT_FALSE(form->isLive());
  EXPECT_FALSE(roll().pumping(0));
}

TEST_F(RollTest, WhatIsGiven) {
  // No argument and a null argument both raise nothing and leave the pump stopped.
  h.entry("msgBoxRoll_main", {});
  h.entry("msgBoxRoll_main", {Value()});
  EXPECT_TRUE(floats.empty());
  EXPECT_FALSE(roll().pumping(0));
  h.entry("msgBoxRoll_main", values(5));
  h.entry("msgBoxRoll_main", values("battleMagicDesc1"));
  // A list gives one text per item: the known key is replaced by its wording, the null is skipped
  // and 7 becomes "7", so three values raise two texts.
  h.entry("msgBoxRoll_main", values(Value(values("battleMagicDesc2", Value(), 7))));
  h.entry("msgBoxRoll_battleSpeed", values(30));
  EXPECT_EQ(floats, (std::vector<std::string>{"5", "神通不足无法使用法宝", "每场战斗只能使用一次法宝", "7",
                                              "加速功能将在30级后开启"}));
  EXPECT_EQ(roll().waiting(0), 5u);
  frames(1);
  EXPECT_EQ(text(0, 0), "5");
}

TEST_F(RollTest, ThreeTextsAppearOnThreeFramesAndPushTheOlderOnesUp) {
  roll().msgBoxRoll_main(RollMessages::itemsOf(Value(values("一", "二", "三"))));
  frames(1);
  EXPECT_EQ(roll().onScreen(0), 1u);
  frames(1);
  EXPECT_EQ(roll().onScreen(0), 2u);
  frames(1);
  EXPECT_EQ(roll().onScreen(0), 3u);
  frames(15);  // the 0.2 s moves have ended
  float height = roll().mover(0, 1)->getContentSize().height;
  // A text counts as at least 40 high when older ones are stacked. At that minimum the second text
  // rests at 414 and the first at 454.
  height = std::max(height, 40.0f);
  EXPECT_FLOAT_EQ(y(0, 1), 380 + 34);           // the second, pushed by the third
  EXPECT_FLOAT_EQ(y(0, 0), 380 + height + 34);  // the first, above it
  EXPECT_FLOAT_EQ(y(0, 2), 380);
}

TEST_F(RollTest, AFourthTextSendsTheFirstOffAndAFifthTheSecond) {
  roll().msgBoxRoll_main(RollMessages::itemsOf(Value(values("一", "二", "三", "四"))));
  frames(3);
  // Taken before the fourth text arrives, so the same form can be compared before and after.
  auto first = roll().form(0, 0);
  EXPECT_FLOAT_EQ(static_cast<sim::Node&>(*first).fade(), 1.0f);
  frames(1);  // the fourth arrives: the first leaves at once
  // Five frames are 0.1 s, enough for the fade to have begun but not for the form to leave; the
  // first still holds index 0, which is why the second is read at index 1 below.
  frames(5);
  EXPECT_LT(static_cast<sim::Node&>(*first).fade(), 1.0f);
  auto second = roll().form(0, 1);
  EXPECT_FLOAT_EQ(static_cast<sim::Node&>(*second).fade(), 1.0f);
  roll().msgBoxRoll_main("五");
  frames(1);
  frames(5);
  EXPECT_LT(static_cast<sim::Node&>(*second).fade(), 1.0f);
  h.wait(3);
  EXPECT_EQ(roll().onScreen(0), 0u);
}

TEST_F(RollTest, OnTheSecondChannelATextWaitsUntilTheOneBeforeHasRisen) {
  roll().msgBoxRoll_main(RollMessages::itemsOf(Value(values("攻击+1", "防御+2"))), -2);
  frames(1);
  ASSERT_EQ(roll().onScreen(1), 1u);
  EXPECT_EQ(roll().mover(1, 0)->getPosition(), (host::Point{640, 400}));
  int waited = 0;
  // The limit of 100 frames, 2 s, keeps the loop from running forever if the second text never
  // shows.
  while (roll().onScreen(1) < 2 && waited < 100) {
    frames(1);
    ++waited;
  }
  // 45 up at 100 per 0.8 s: 0.36 s
  EXPECT_NEAR(waited * 0.02, 0.36, 0.05);
  h.wait(1.5);
  EXPECT_EQ(roll().onScreen(1), 0u);
  EXPECT_FALSE(roll().pumping(1));
}

TEST_F(RollTest, ItemsStartAtTheirOwnPoint) {
  // An item can be a table with its text under "1" and its own start point, which replaces the
  // channel's default of 640, 400.
  auto item = Value::table({{"1", Value("暴击+5")}, {"startX", Value(300)}, {"startY", Value(200)}});
  roll().msgBoxRoll_main(RollMessages::itemsOf(Value(values(item))), -3);
  frames(1);
  EXPECT_EQ(roll().mover(1, 0)->getPosition(), (host::Point{300, 200}));
  h.wait(0.8);
  EXPECT_NEAR(y(1, 0), 300, 1);  // middle point: 100 above
  h.wait(0.3);
  EXPECT_GT(y(1, 0), 300);
}

TEST_F(RollTest, StylesChooseTheChannelAndTheFrame) {
  struct Case {
    int style, channel;
    bool frame;
  };
  // Styles -2 and -3 go to the second channel and the others here to the first; -1 and -2 show no
  // frame. An unlisted style such as 7 behaves like 0.
  for (Case c : {Case{0, 0, true}, Case{-1, 0, false}, Case{-2, 1, false}, Case{-3, 1, true},
                 Case{7, 0, true}}) {
    SCOPED_TRACE(c.style);
    roll().msgBoxRoll_main("字", c.style);
    EXPECT_EQ(roll().waiting(c.channel), 1u);
    frames(1);
    ASSERT_EQ(roll().onScreen(c.channel), 1u);
    host::WidgetPtr frame;
    for (const auto& child : roll().mover(c.channel, 0)->getChildren()) {
      // The frame has no name to look up, so it is recognised by its z-order behind the text.
      if (child->getZOrder() == -201) frame = child;
    }
    EXPECT_EQ(frame != nullptr, c.frame);
    if (frame) {
      EXPECT_GE(frame->getContentSize().width, 340);
      EXPECT_EQ(frame->getContentSize().height,
                roll().mover(c.channel, 0)->getContentSize().height);
    }
    // Lets the text leave, so the next case finds its own text alone at index 0.
    h.wait(3);
  }
}

TEST_F(RollTest, CloseRollMsgClearsOnlyTheSecondChannel) {
  roll().msgBoxRoll_main("常规");
  roll().msgBoxRoll_main(RollMessages::itemsOf(Value(values("甲", "乙", "丙"))), -2);
  frames(1);
  auto hint = roll().form(1, 0);
  h.client.get<RollMessages>().Close_RollMsg();
  // Closing removes the form at once, with no frame in between.
  EXPECT_FALSE(hint->isLive());
  EXPECT_EQ(roll().onScreen(1), 0u);
  EXPECT_EQ(roll().waiting(1), 0u);
  EXPECT_FALSE(roll().pumping(1));
  EXPECT_EQ(roll().onScreen(0), 1u);
}

TEST_F(RollTest, ExitGameEmptiesBothChannelsAndTheTextsOnTheScreenFinish) {
  roll().msgBoxRoll_main(RollMessages::itemsOf(Value(values("一", "二"))));
  roll().msgBoxRoll_main("三", -3);
  frames(1);
  auto shown = roll().form(0, 0);
  h.client.get<RollMessages>().ExitGame_RollMsg();
  EXPECT_EQ(roll().waiting(0) + roll().waiting(1) + roll().onScreen(0) + roll().onScreen(1), 0u);
  EXPECT_FALSE(roll().pumping(0));
  EXPECT_FALSE(roll().pumping(1));
  // Unlike Close_RollMsg, this only forgets the shown texts: the form stays live and ends by its
  // own animation.
  EXPECT_TRUE(shown->isLive());
  h.wait(3);
  EXPECT_FALSE(shown->isLive());
  // the channels work again afterwards
  roll().msgBoxRoll_main("四");
  frames(1);
  EXPECT_EQ(roll().onScreen(0), 1u);
}

TEST_F(RollTest, APumpEndedByTheHostsResetStartsAgain) {
  roll().msgBoxRoll_main(RollMessages::itemsOf(Value(values("一", "二"))), -2);
  frames(1);
  // Ends the countdown the pump runs on while the second text is still waiting.
  h.client.get<Countdowns>().endAll();
  h.wait(2);
  EXPECT_EQ(roll().waiting(1), 1u);  // the second waits for a pump that no longer runs
  // A new text restarts the pump, which then also shows the one left behind.
  roll().msgBoxRoll_main("三", -2);
  h.wait(3);
  EXPECT_EQ(roll().waiting(1), 0u);
  EXPECT_EQ(roll().onScreen(1), 0u);
}

TEST_F(RollTest, AFloodOfTextsKeepsTheWaitingQueueCapped) {
  h.mark();
  List many;
  for (int k = 0; k < 80; ++k) many.push_back(Value("提示" + std::to_string(k)));
  // All 80 arrive before a frame runs, so none leaves the queue by being shown. The oldest 30, 提示0
  // to 提示29, are dropped and 提示30 is the first to appear.
  roll().msgBoxRoll_main(RollMessages::itemsOf(Value(many)), -2);
  EXPECT_EQ(roll().waiting(1), 50u);  // 50 waiting texts a channel at most
  EXPECT_EQ(floats.size(), 80u);  // every text was raised
  EXPECT_TRUE(h.logged("oldest waiting text dropped: 提示0"));
  frames(1);
  EXPECT_EQ(text(1, 0), "提示30");
}

}  // namespace
}  // namespace pilgrim::testing
