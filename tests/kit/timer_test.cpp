// The screen kit's timer: what a screen's countdown does on every road it can take.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/countdown.h"
#include "framework/screens.h"
#include "harness.h"
#include "kit/timer.h"

namespace pilgrim::kit {
namespace {

using testing::Harness;

// Each test gets its own harness with one form opened through Screens. That form's screen is the
// timer's owner, and time passes only through h.wait, so tick counts are exact.
struct TimerTest : ::testing::Test {
  Harness h;
  ProxyPtr screen;
  void SetUp() override {
    screen = h.client.get<Screens>().openForm("ceshi_main").proxy;
    ASSERT_TRUE(screen);
  }
  // The reference cast throws std::bad_cast if the opened proxy is not a Screen, so a wrong owner
  // can't go unnoticed.
  Screen& holder() { return dynamic_cast<Screen&>(*screen); }
};

TEST_F(TimerTest, EachRoadOfACountdown) {
  struct Case {
    std::string road;
    // What happens to the timer (and its screen) after it started ticking into `ticks`.
    std::function<void(TimerTest&, Timer&, std::vector<int>&)> then;
    std::vector<int> ticks;  // what reached the ticks, by which start (1 or 2)
    bool running;
  };
  const std::vector<Case> cases{
      {"left alone it ticks each interval", [](TimerTest&, Timer&, std::vector<int>&) {},
       {1, 1, 1}, true},
      {"a stop ends it", [](TimerTest&, Timer& t, std::vector<int>&) { t.stop(); }, {1}, false},
      {"a second stop changes nothing",
       [](TimerTest&, Timer& t, std::vector<int>&) {
         t.stop();
         t.stop();
       },
       {1}, false},
      {"a start replaces the countdown it ran",
       [](TimerTest&, Timer& t, std::vector<int>& seen) {
         // The new callback pushes 2, which tells the two countdowns apart: one tick before the
         // restart and two after give {1, 2, 2}. An old countdown still alive would add more 1s.
         t.start(1, [&seen](double) { seen.push_back(2); });
       },
       {1, 2, 2}, true},
      {"the screen's close ends it",
       [](TimerTest& f, Timer&, std::vector<int>&) { f.h.client.get<Screens>().close(f.screen); },
       {1}, false},
  };
  for (const auto& c : cases) {
    // gtest has already run SetUp once. Each case runs it again because the case before has closed
    // its screen.
    SetUp();
    Timer timer(holder());
    std::vector<int> seen;
    timer.start(1, [&seen](double) { seen.push_back(1); });
    EXPECT_TRUE(timer.running()) << c.road;
    h.wait(1);
    c.then(*this, timer, seen);
    // Two more intervals after the first: an undisturbed timer reaches three ticks, an ended one
    // stays at one.
    h.wait(2);
    EXPECT_EQ(seen, c.ticks) << c.road;
    EXPECT_EQ(timer.running(), c.running) << c.road;
    timer.stop();
    h.client.get<Screens>().close(screen);
  }
}

TEST_F(TimerTest, ACountingTimerGivesTheWholeSecondsSinceItsStart) {
  Timer timer(holder());
  std::vector<std::int64_t> elapsed;
  h.wait(5);  // what ran before the start does not count
  timer.startCounting(1, [&](std::int64_t s) { elapsed.push_back(s); });
  h.wait(3);
  EXPECT_EQ(elapsed, (std::vector<std::int64_t>{1, 2, 3}));
  // The added 10 marks the second callback. Its first second gives 10 + 1 = 11, while counting on
  // from the first start would give 14.
  timer.startCounting(1, [&](std::int64_t s) { elapsed.push_back(10 + s); });
  h.wait(1);
  EXPECT_EQ(elapsed.back(), 11) << "a new start counts from its own start";
}

TEST_F(TimerTest, NothingStartsOnAClosedScreen) {
  Timer timer(holder());
  // The timer is built while the screen is open, so it is the start that has to notice the close.
  h.client.get<Screens>().close(screen);
  int ticks = 0;
  timer.start(0, [&](double) { ++ticks; });
  h.wait(1);
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(ticks, 0);
  // The countdown service is asked as well, since a refused start must leave no entry owned by the
  // closed screen.
  EXPECT_EQ(h.client.get<Countdowns>().ownedBy(*screen), 0u);
}

}  // namespace
}  // namespace pilgrim::kit
