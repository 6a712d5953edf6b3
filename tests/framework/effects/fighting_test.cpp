// The roll layer's animations: the enter-battle overlay, the combat-power rise counting on the
// virtual clock, the cloud cover.
#include "framework/effects/fighting.h"

#include "framework/countdown.h"
#include "framework/screens.h"
#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;

class FightingTest : public ::testing::Test {
 protected:
  // The combat-power tests time the rise's removal against this length, so it is set before any
  // rise can play.
  FightingTest() { h.host.animations().lengths["zhanlitisheng/zhanlitisheng"] = 1.0; }
  FightingUp& fu() { return h.client.get<FightingUp>(); }
  host::WidgetPtr roll() { return h.host.windows().getLayer(host::LayerId::RollHint); }
  void power(std::int64_t v) { h.host.gameCore().hero.props[FightingUp::kTotalPower] = v; }
  // The text the rise's number shows at each tick of the count, the last one as it is hidden.
  std::vector<std::string> countedTexts() {
    std::vector<std::string> seen;
    // One frame at a time, so no tick's text is missed. The limit of 200 frames, 4 s of virtual
    // time, ends the loop if the count never does.
    for (int frame = 0; frame < 200 && fu().fightingUpf().form; ++frame) {
      h.host.clock().advanceFrames(1);
      // The form is fetched again after the frame, because that frame may have cleared it.
      auto form = fu().fightingUpf().form;
      if (!form) break;
      auto number = form->getNodeByTag(3);
      // The text is taken before the visibility check, so the tick that hides the number still
      // adds its text.
      if (!number->getString().empty()) seen.push_back(number->getString());
      if (!number->isVisible()) break;
    }
    return seen;
  }
  // The order matters: opening records the power of that moment and closing compares against it,
  // so the new power has to be set in between.
  void openAndClose(const std::string& screen, std::int64_t before, std::int64_t after) {
    power(before);
    auto p = h.client.get<Screens>().openForm(screen).proxy;
    power(after);
    h.client.get<Screens>().close(p);
  }

  Harness h;
};

TEST_F(FightingTest, ClosingAListedScreenAfterAGainCountsFromTheOldToTheNewPower) {
  openAndClose("ceshi_power", 100, 150);
  ASSERT_TRUE(fu().fightingUpf().form);
  EXPECT_EQ(fu().fightingUpf().form->getParent(), roll().get());
  auto player = fu().fightingUpf().btn->getChildren().front();
  EXPECT_EQ(player->getName(), "zhanlitisheng");
  EXPECT_EQ(player->getZOrder(), -201);

  std::vector<std::string> expected;
  // A gain of 50 moves one point per tick: 101 to 150 are 50 texts, and the repeated last one
  // makes 51.
  for (int v = 101; v <= 150; ++v) expected.push_back(std::to_string(v));
  expected.push_back("150");  // shown once more before the count ends
  h.mark();
  EXPECT_EQ(countedTexts(), expected);
  auto setTime = h.hostCalls("SkeletonPlayer.setTime");
  ASSERT_EQ(setTime.size(), 1u);
  EXPECT_EQ(setTime[0]->values[1], Value(0.8));
  EXPECT_FALSE(fu().fightingUpf().entryid) << "the counting timer ended";
  // The animation lasts 1.0 s and was set to 0.8, which leaves 0.2 s. The form is still there
  // after 0.18 s and gone after 0.22 s.
  h.wait(0.18);
  EXPECT_TRUE(fu().fightingUpf().form);
  h.wait(0.04);
  EXPECT_FALSE(fu().fightingUpf().form) << "cleared 1 - 0.8 x its length later";
  EXPECT_TRUE(roll()->getChildren().empty());
}

TEST_F(FightingTest, AGainOfOneShowsTheNewValueAtEveryTick) {
  openAndClose("ceshi_power", 100, 101);
  auto texts = countedTexts();
  // The new value shows from the first tick on and 100 never appears, while the count still runs
  // its 51 ticks or more instead of ending at once.
  EXPECT_GE(texts.size(), 51u);
  EXPECT_EQ(texts, std::vector<std::string>(texts.size(), "101"));
}

TEST_F(FightingTest, NoGainOrAnUnlistedScreenPlaysNothing) {
  openAndClose("ceshi_power", 150, 150);
  openAndClose("ceshi_power", 150, 120);
  EXPECT_FALSE(fu().fightingUpf().form);
  power(10);
  fu().recordstartfighting("ceshi_power");
  openAndClose("ceshi_main", 500, 900);
  // Opening ceshi_main at 500 would have overwritten the 10 recorded just before. Its close at 900
  // is far above that record, yet nothing plays.
  EXPECT_EQ(fu().recordedPower(), 10) << "an unlisted screen records nothing";
  EXPECT_FALSE(fu().fightingUpf().form);
}

TEST_F(FightingTest, EveryOpenOfAListedScreenRecordsAndEveryCloseComparesWithTheRecord) {
  auto& screens = h.client.get<Screens>();
  power(100);
  auto p = screens.openForm("ceshi_power").proxy;
  power(120);
  EXPECT_EQ(screens.openForm("ceshi_power").proxy, p) << "the open instance, recorded again";
  EXPECT_EQ(fu().recordedPower(), 120);
  power(150);
  screens.close(p);
  // The first text follows from the 120 of the second open; counting from the first open's 100
  // would not start at 121.
  EXPECT_EQ(countedTexts().front(), "121");
  // the record stays: a second close of a listed screen after the same gain plays again
  fu().fightingUpAction("ceshi_power");
  EXPECT_TRUE(fu().fightingUpf().form);
}

TEST_F(FightingTest, ANewRiseReplacesTheOneShowing) {
  fu().SkeleActionByFighting(1, 1000);
  h.wait(0.3);
  // This is a copy, needed because the next rise puts its own timer in the same field.
  auto firstTimer = fu().fightingUpf().entryid;
  ASSERT_TRUE(firstTimer);
  fu().SkeleActionByFighting(5, 10);
  EXPECT_EQ(roll()->getChildren().size(), 1u);
  EXPECT_FALSE(h.client.get<Countdowns>().running(*firstTimer));
  // The last text belongs to the second rise; had the first gone on counting, it would be heading
  // for 1000.
  EXPECT_EQ(countedTexts().back(), "10");
}

TEST_F(FightingTest, ClearingEndsTheCountAndRemovesTheForm) {
  fu().SkeleActionByFighting(1, 1000);
  h.wait(0.3);
  ASSERT_TRUE(fu().fightingUpf().entryid);
  fu().fightingUpClear();
  EXPECT_FALSE(fu().fightingUpf().form);
  EXPECT_TRUE(roll()->getChildren().empty());
  EXPECT_TRUE(h.client.get<Countdowns>().table().empty());
  // Time runs on after the clearing to show that no leftover step brings the form back.
  h.wait(2);
  EXPECT_TRUE(roll()->getChildren().empty());
}

TEST_F(FightingTest, TheEnterBattleOverlayGoesToTheGameCoreAndComesOffAgain) {
  h.mark();
  h.entry("goinBattlePlayerOver");  // no overlay: nothing
  h.entry("openGoinBattlePlayer");
  auto form = fu().overlay();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->getXmlName(), "kong");
  EXPECT_EQ(form->getParent(), roll().get());
  ASSERT_EQ(form->getChildren().size(), 1u);
  auto player = form->getChildren()[0];
  EXPECT_EQ(player->getString(), "jinruzhandou");
  EXPECT_EQ(player->getPosition(), (host::Point{640, 360}));
  EXPECT_EQ(h.sounds(), std::vector<std::string>{"jineng"});
  auto handed = h.hostCalls("CGame.gameBattleGoinPlayer");
  ASSERT_EQ(handed.size(), 1u);
  // The game core is handed the very player node inside the overlay, not the form around it and
  // not a second player.
  EXPECT_EQ(handed[0]->values[0].object<host::Widget>(), player);

  h.entry("goinBattlePlayerOver");
  EXPECT_FALSE(fu().overlay());
  EXPECT_TRUE(roll()->getChildren().empty());
}

TEST_F(FightingTest, CloudsCloseRunTheWorkOnceAndOpenAgain) {
  h.host.animations().lengths["yuncai/he"] = 0.6;
  h.host.animations().lengths["yuncai/kai"] = 0.4;
  // A loose node and the battle overlay are put on the layer first, so that the clouds have
  // something to clear away.
  auto floating = h.host.layouts().createNode("Widget");
  roll()->addChild(floating);
  h.entry("openGoinBattlePlayer");
  int after = 0;
  fu().rollCloundClose([&] { ++after; });
  EXPECT_FALSE(fu().overlay());
  ASSERT_EQ(roll()->getChildren().size(), 1u) << "floating messages and the overlay are gone";
  auto clouds = roll()->getChildren()[0];
  EXPECT_EQ(clouds->getString(), "he");
  // Closing takes 0.6 s: the work has not run at 0.58 s and has run once at 0.62 s, when the same
  // node switches to its next animation.
  h.wait(0.58);
  EXPECT_EQ(after, 0);
  h.wait(0.04);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(clouds->getString(), "jinzhi");
  h.wait(0.2);
  ASSERT_EQ(roll()->getChildren().size(), 1u);
  EXPECT_EQ(roll()->getChildren()[0]->getString(), "kai");
  // The opening clouds were seen at 0.82 s and last 0.4 s, so they are over by 1.22 s at the
  // latest; this wait ends at 1.24 s.
  h.wait(0.42);
  EXPECT_TRUE(roll()->getChildren().empty());
  EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace pilgrim
