// Screens entering and leaving: each kind's end state and duration on the virtual clock, the
// screen stack at the end of the enter animation, the teardown at the end of the exit.
#include <functional>

#include "framework/constants.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "framework/ui_manager.h"
#include "framework/widgets/actions.h"
#include "guide_tap.h"
#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;

// Opens real screens and steps the virtual clock, so durations are measured in whole frames. The
// guide is tapped to see which events an entrance reports and whether it ends the guide's wait.
class ScreenEffectsTest : public ::testing::Test {
 protected:
  ScreenEffectsTest() = default;
  ProxyPtr open(const std::string& name, Function afterShown = {}) {
    Screens::OpenOptions o;
    o.afterShown = std::move(afterShown);
    return h.client.get<Screens>().openForm(name, std::move(o)).proxy;
  }
  // An empty stack gives an empty string, so a test can compare names without a null check.
  std::string top() {
    const UiEntry* e = h.client.get<UIManager>().getTopUI();
    return e ? e->m_uiName : std::string();
  }
  // Frames run one by one until `done` holds; the seconds it took (-1 when it never did).
  double secondsUntil(const std::function<bool()>& done, double limit = 3) {
    // A frame is 0.02 seconds. The condition is tested before the clock moves, so a state that
    // already holds returns 0, and with a limit of 3 the search gives up after about 150 frames.
    for (int frame = 0; frame * 0.02 <= limit; ++frame) {
      if (done()) return frame * 0.02;
      h.host.clock().advanceFrames(1);
    }
    return -1;
  }
  static sim::Node& node(const host::WidgetPtr& w) { return static_cast<sim::Node&>(*w); }
  static host::WidgetPtr panel(const ProxyPtr& p) { return p->form->getNodeByTag(2); }

  Harness h;
  // The order of these members matters: the tap needs the client of the harness, and the two
  // references below point into the tap.
  testing::GuideTap tap{h.client};
  std::vector<std::int64_t>& guideEvents = tap.events;
  int& effectWaitCleared = tap.waitEnds;
};

TEST_F(ScreenEffectsTest, DropEntersIn0_15sAtTheFixedBackdropAndCallsAfterShownOnce) {
  ProxyPtr shownWith;
  int shown = 0;
  ProxyPtr p = open("ceshi_full", [&](const List& a) -> Value {
    ++shown;
    // The callback gets the opened screen as its first argument.
    shownWith = a.empty() ? nullptr : a[0].object<Proxy>();
    return {};
  });
  ASSERT_TRUE(p);
  EXPECT_EQ(p->form->getColor(), (host::Color3{1, 1, 1}));
  EXPECT_EQ(p->form->getOpacity(), 150);
  EXPECT_EQ(panel(p)->getPosition().y, 10) << "every child starts 10 higher";
  EXPECT_NEAR(secondsUntil([&] { return shown > 0; }), 0.02, 1e-9);
  EXPECT_EQ(shownWith, p);
  // The measurement starts after the one frame already spent: 0.02 plus 0.14 is 0.16, the first
  // frame past 0.15. The tolerance allows one frame either way.
  EXPECT_NEAR(secondsUntil([&] { return top() == "ceshi_full"; }), 0.14, 0.021);
  EXPECT_EQ(panel(p)->getPosition().y, 0);
  EXPECT_FLOAT_EQ(node(p->form).fade(), 1.0f);
  EXPECT_EQ(guideEvents, std::vector<std::int64_t>{Effects::EventID_NewUI});
  // Runs well past the entrance to catch a second call of afterShown.
  h.wait(1);
  EXPECT_EQ(shown, 1);

  h.client.get<Screens>().close(p);
  EXPECT_FALSE(h.client.get<ScreenRegistry>().find("ceshi_full"));
  EXPECT_FALSE(p->wiped()) << "the exit animates first";
  // The backdrop disappears at once, while the screen itself still needs its exit time before it
  // is wiped.
  EXPECT_EQ(p->form->getOpacity(), 0);
  double out = secondsUntil([&] { return p->wiped(); });
  EXPECT_NEAR(out, 0.16, 0.021);
  EXPECT_EQ(top(), "");
}

TEST_F(ScreenEffectsTest, PopScalesThePanelInAndThenPushesTheScreen) {
  ProxyPtr p = open("ceshi_popup", [&](const List&) -> Value {
    ADD_FAILURE() << "only the drop calls afterShown";
    return {};
  });
  auto pn = panel(p);
  // Scaling works around the anchor, so it has to be in the middle for the panel to grow from its
  // centre. The position must be recalculated with it.
  EXPECT_EQ(pn->getAnchorPoint(), (host::Point{0.5f, 0.5f}));
  EXPECT_EQ(pn->getPosition(), (host::Point{640, 360})) << "the anchor moves, the panel does not";
  EXPECT_FLOAT_EQ(pn->getScaleX(), 0.4f);
  EXPECT_EQ(p->form->getOpacity(), 0);
  // The screen joins the stack at the end of the animation, so code that asks for the top screen
  // earlier does not see it yet.
  EXPECT_NEAR(secondsUntil([&] { return top() == "ceshi_popup"; }), 0.4, 0.021);
  EXPECT_FLOAT_EQ(pn->getScaleX(), 1.0f);
  EXPECT_EQ(p->form->getOpacity(), 150);
  EXPECT_FLOAT_EQ(node(p->form).fade(), 1.0f);
  EXPECT_EQ(guideEvents, std::vector<std::int64_t>{Effects::EventID_NewUI});

  h.client.get<Screens>().close(p);
  EXPECT_FALSE(h.client.get<ScreenRegistry>().find("ceshi_popup"));
  double out = secondsUntil([&] { return p->wiped(); });
  EXPECT_NEAR(out, 0.26, 0.021);
  EXPECT_EQ(top(), "");
}

TEST_F(ScreenEffectsTest, FallBouncesIntoPlaceThenPushesAndClearsTheGuidesEffectWait) {
  ProxyPtr p = open("ceshi_fall");
  auto pn = panel(p);
  // The panel starts 600 above its resting place: 210 plus 600 is 810.
  EXPECT_EQ(pn->getPosition(), (host::Point{440, 810}));
  EXPECT_EQ(p->form->getOpacity(), 0);
  EXPECT_NEAR(secondsUntil([&] { return top() == "ceshi_fall"; }), 0.86, 0.021);
  EXPECT_EQ(pn->getPosition(), (host::Point{440, 210}));
  EXPECT_EQ(p->form->getOpacity(), 120) << "the row's opacity";
  EXPECT_TRUE(guideEvents.empty()) << "no new-screen event";
  EXPECT_EQ(effectWaitCleared, 1);

  h.client.get<Screens>().close(p);
  EXPECT_EQ(p->form->getOpacity(), 120);
  h.wait(0.1);
  // The exit first dips by 30, from 210 to 180, before the panel leaves. The 0.22 measured below
  // comes after this 0.1, about 0.32 seconds in all.
  EXPECT_EQ(pn->getPosition(), (host::Point{440, 180}));
  double out = secondsUntil([&] { return p->wiped(); });
  EXPECT_NEAR(out, 0.22, 0.021);
}

TEST_F(ScreenEffectsTest, FadeReaches200WhateverTheRowAndPushesNothing) {
  ProxyPtr p = open("ceshi_fade");
  EXPECT_EQ(p->form->getOpacity(), 0);
  h.wait(0.5);
  // The value belongs to this kind of effect and does not come from the screen's row, unlike the
  // fall and the rise.
  EXPECT_EQ(p->form->getOpacity(), 200);
  EXPECT_EQ(panel(p)->getPosition(), (host::Point{440, 210}));
  EXPECT_EQ(top(), "");
  EXPECT_EQ(h.client.get<Countdowns>().ownedUnder(*p, "oform"), 0)
      << "the tween ended and dropped its key";

  h.client.get<Screens>().close(p);
  double out = secondsUntil([&] { return p->wiped(); });
  EXPECT_NEAR(out, 0.2, 0.021);
}

TEST_F(ScreenEffectsTest, RiseUsesTheRowsColourAndOpacityAndPushesNothing) {
  ProxyPtr p = open("ceshi_rise");
  auto pn = panel(p);
  EXPECT_EQ(p->form->getColor(), (host::Color3{20, 30, 40}));
  // The rise starts 400 below its place: 210 minus 400 is -190.
  EXPECT_EQ(pn->getPosition(), (host::Point{440, -190}));
  h.wait(0.84);
  // At 0.84 the panel is still on its way and one frame later it has arrived, which fixes the
  // duration to a single frame.
  EXPECT_NE(pn->getPosition(), (host::Point{440, 210}));
  h.wait(0.02);
  EXPECT_EQ(pn->getPosition(), (host::Point{440, 210}));
  EXPECT_EQ(p->form->getOpacity(), 180);
  EXPECT_EQ(top(), "");

  h.client.get<Screens>().close(p);
  h.wait(0.1);
  // The exit mirrors the fall: the panel moves up by 30 first, from 210 to 240.
  EXPECT_EQ(pn->getPosition(), (host::Point{440, 240}));
  double out = secondsUntil([&] { return p->wiped(); });
  EXPECT_NEAR(out, 0.22, 0.021);
}

TEST_F(ScreenEffectsTest, AScreenWithoutARowOpensAndClosesAtOnceAndIsNeverPushed) {
  bool shown = false;
  ProxyPtr p = open("ceshi_main", [&](const List&) -> Value {
    shown = true;
    return {};
  });
  h.wait(1);
  EXPECT_EQ(top(), "");
  EXPECT_FALSE(shown);
  EXPECT_EQ(p->form->getOpacity(), 255);
  h.client.get<Screens>().close(p);
  EXPECT_TRUE(p->wiped());
}

TEST_F(ScreenEffectsTest, ClosingDuringTheEnterLeavesNothingRunning) {
  ProxyPtr p = open("ceshi_fall");
  h.wait(0.1);
  // Form and panel are held separately because they are inspected after the screen has been wiped.
  auto form = p->form;
  auto pn = panel(p);
  h.client.get<Screens>().close(p);
  h.wait(1);
  EXPECT_TRUE(p->wiped());
  EXPECT_EQ(pn->numberOfRunningActions(), 0);
  EXPECT_EQ(form->numberOfRunningActions(), 0);
  // The entrance and the exit each drive the backdrop, and a leftover countdown would go on
  // changing a form that is gone.
  EXPECT_TRUE(h.client.get<Countdowns>().table().empty()) << "both backdrop tweens ended";
  EXPECT_EQ(top(), "") << "pushed neither by the enter nor left behind";
}

// A screen closed while it comes in is on its way out when its entrance ends: it never stands on
// the screen stack, and the guide hears of no new screen on top.
TEST_F(ScreenEffectsTest, AScreenClosedWhileItComesInIsNeverPushed) {
  for (const char* name : {"ceshi_full", "ceshi_popup", "ceshi_fall"}) {
    SCOPED_TRACE(name);
    guideEvents.clear();
    ProxyPtr p = open(name);
    h.wait(0.05);
    h.client.get<Screens>().close(p);
    // Looked at on every frame, since a screen that was pushed and taken off again would leave no
    // trace at the end.
    bool stood = false;
    secondsUntil([&] {
      stood = stood || top() == name;
      return p->wiped();
    });
    EXPECT_TRUE(p->wiped());
    EXPECT_FALSE(stood);
    EXPECT_EQ(h.client.get<UIManager>().m_uiCount(), 0);
    EXPECT_TRUE(guideEvents.empty());
  }
}

// Often nothing but the registry holds a screen, and a close takes it out of the registry before
// the exit animates: the exit itself keeps the screen until its teardown, which takes the form
// off the host (a form left there would stay for good, out of every registry).
TEST_F(ScreenEffectsTest, AnExitOfAScreenNothingElseHoldsEndsInItsTeardown) {
  for (const char* name : {"ceshi_full", "ceshi_popup", "ceshi_fall", "ceshi_fade", "ceshi_rise"}) {
    SCOPED_TRACE(name);
    // Weak pointers let the test watch both objects without keeping them alive. The strong pointer
    // ends with the inner block, while the exit is still playing.
    std::weak_ptr<Proxy> screen;
    std::weak_ptr<host::Widget> form;
    {
      ProxyPtr p = open(name);
      // Two seconds outlast the longest entrance, about 0.86, so the close starts from a settled
      // screen.
      h.wait(2);
      screen = p;
      form = p->form;
      h.client.get<Screens>().close(p);
    }
    // Set after the close, so the sound found below can come from nothing earlier than the running
    // exit.
    h.mark();
    h.wait(2);
    EXPECT_EQ(h.sounds(), std::vector<std::string>{"uiclose"}) << "the teardown's sound";
    EXPECT_TRUE(screen.expired());
    EXPECT_TRUE(form.expired()) << "the form is off the host";
    EXPECT_EQ(top(), "");
    EXPECT_TRUE(h.client.get<Countdowns>().table().empty());
  }
}

TEST_F(ScreenEffectsTest, ReopeningWhileItAnimatesOutMakesANewInstance) {
  ProxyPtr p = open("ceshi_popup");
  h.wait(0.5);
  h.client.get<Screens>().close(p);
  // The close has already freed the name in the registry, so opening builds a new instance and
  // does not revive the one on its way out.
  ProxyPtr again = open("ceshi_popup");
  EXPECT_NE(again, p);
  // Half a second covers the old screen's exit of about 0.26. Its teardown must leave the registry
  // alone, because the same name now belongs to the new instance.
  h.wait(0.5);
  EXPECT_TRUE(p->wiped());
  EXPECT_FALSE(again->wiped());
  EXPECT_EQ(h.client.get<ScreenRegistry>().find("ceshi_popup"), again);
}

TEST_F(ScreenEffectsTest, TheBackdropTweenStepsOncePerFrameAndANewOneReplacesTheOld) {
  ProxyPtr p = open("ceshi_main");
  auto& fx = h.client.get<Effects>();
  int done = 0;
  fx.tweenFormOpacity(p, "k", 0, 90, 0.1, [&] { ++done; });  // 3 steps of 30
  EXPECT_EQ(p->form->getOpacity(), 0);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    h.host.clock().advanceFrames(1);
    seen.push_back(p->form->getOpacity());
  }
  // The fourth frame repeats 90: the tween has ended and the value stays.
  EXPECT_EQ(seen, (std::vector<int>{30, 60, 90, 90}));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(h.client.get<Countdowns>().ownedUnder(*p, "k"), 0);

  fx.tweenFormOpacity(p, "k", 255, 0, 1, [&] { ++done; });
  h.host.clock().advanceFrames(2);
  fx.tweenFormOpacity(p, "k", 100, 300, 0.1);  // clamped at 255
  EXPECT_EQ(h.client.get<Countdowns>().table().size(), 1u) << "the old tween ended";
  h.wait(0.2);
  EXPECT_EQ(p->form->getOpacity(), 255);
  // A replaced tween does not call its callback. Had the one from 255 to 0 done so, the count
  // would be 2.
  EXPECT_EQ(done, 1);

  // Without a start value, or without a duration, no tween is begun and no countdown is left
  // behind.
  fx.tweenFormOpacity(p, "k", std::nullopt, 10, 0.1);
  fx.tweenFormOpacity(p, "k", 0, 10, std::nullopt);
  EXPECT_TRUE(h.client.get<Countdowns>().table().empty());
}

TEST_F(ScreenEffectsTest, PopWithNeitherScreenNorNameOnlyPopsThePanel) {
  auto pn = h.host.layouts().createNode("Widget");
  pn->setContentSize({100, 100});
  // Without a screen there is no backdrop to tween and without a name nothing to push, so the
  // panel's own scaling is all that may happen.
  h.client.get<Effects>().SmallFormAppear(nullptr, "", pn, 150);
  h.wait(0.5);
  EXPECT_FLOAT_EQ(pn->getScaleX(), 1.0f);
  EXPECT_EQ(top(), "");
  EXPECT_TRUE(guideEvents.empty());
  EXPECT_TRUE(h.client.get<Countdowns>().table().empty());
}

TEST_F(ScreenEffectsTest, FadesTabTransitionAndBlink) {
  auto& fx = h.client.get<Effects>();
  auto n = h.host.layouts().createNode("Widget");
  // No duration is given, so the default applies: half faded after 0.08 seconds and gone after
  // 0.16.
  fx.fadeInorOut(*n, {1, 0});
  h.wait(0.08);
  EXPECT_NEAR(node(n).fade(), 0.5, 0.08);
  h.wait(0.08);
  EXPECT_FLOAT_EQ(node(n).fade(), 0.0f);
  fx.fadeInorOut(*n, {0.3f}, 0);
  h.host.clock().advanceFrames(1);
  EXPECT_FLOAT_EQ(node(n).fade(), 0.3f) << "a duration of 0 sets the last value at once";

  // The node starts from the 0.3 set above and must end fully visible.
  fx.TabTransition(*n);
  h.wait(0.5);
  EXPECT_FLOAT_EQ(node(n).fade(), 1.0f);
  // A long delay keeps the node busy. The count of 1 below is this delay, so the second transition
  // added nothing.
  n->runAction(actions::delay(5));
  fx.TabTransition(*n);
  EXPECT_EQ(n->numberOfRunningActions(), 1) << "a node that runs an action is left alone";

  auto b = h.host.layouts().createNode("Widget");
  fx.blink(*b);
  // A second request while the first pulse runs must not stack another, or the two would fight
  // over the fade.
  fx.blink(*b);
  EXPECT_EQ(b->numberOfRunningActions(), 1);
  EXPECT_TRUE(b->hasActionByTag(Effects::kBlinkTag));
  h.wait(0.5);
  EXPECT_FLOAT_EQ(node(b).fade(), 1.0f);
  h.wait(0.62);
  EXPECT_LT(node(b).fade(), 0.2f) << "the pulse starts again after 1.2 x its time";
  // The pulse repeats without end, so its tag is the handle for stopping it.
  b->stopActionByTag(Effects::kBlinkTag);
  EXPECT_EQ(b->numberOfRunningActions(), 0);
}

TEST_F(ScreenEffectsTest, RotateBeforeRemoveSpinsThePanelAwayAndTearsDown) {
  ProxyPtr p = open("ceshi_popup");
  h.wait(0.5);
  auto pn = panel(p);
  bool after = false;
  // Turns the panel by 90 while it moves towards {1000, 0}. The teardown waits for the end of that
  // movement.
  h.client.get<Effects>().rotateBeforeRemove(p, pn, 90, {1000, 0}, [&] { after = true; });
  h.wait(0.48);
  EXPECT_FALSE(p->wiped());
  // 0.48 seconds are too few and 0.52 are enough, so the spin lasts about half a second.
  h.wait(0.04);
  EXPECT_TRUE(p->wiped());
  EXPECT_TRUE(after);
  EXPECT_FALSE(h.client.get<ScreenRegistry>().find("ceshi_popup")) << "unregistered too";
}

}  // namespace
}  // namespace pilgrim
