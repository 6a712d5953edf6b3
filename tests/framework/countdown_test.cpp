// Countdowns on the headless host's clock: intervals, the two registries, screen-owned
// countdowns with their whole-second elapsed time, and ending them.
#include <gtest/gtest.h>

#include "framework/countdown.h"
#include "framework/screens.h"
#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;

struct CountdownTest : ::testing::Test {
  Harness h;
  Countdowns& cd() { return h.client.get<Countdowns>(); }
};

// Plain countdowns differ only in their interval here, so one stretch of virtual time checks the
// default of one second, the frame-by-frame case and a fraction of a second together.
TEST_F(CountdownTest, IntervalsOfOneSecondByDefaultAndZeroForEveryFrame) {
  int seconds = 0, frames = 0, halves = 0;
  std::vector<double> dts;
  cd().countDownStart([&](double dt) {
    ++seconds;
    dts.push_back(dt);
  });
  cd().countDownStart([&](double) { ++frames; }, 0);
  cd().countDownStart([&](double) { ++halves; }, 0.5);
  // At 50 frames a second, 0.98 s is 49 frames, one short of the first full second. The next wait
  // brings the total to 3 s, hence 3, 150 and 6 calls.
  h.wait(0.98);
  EXPECT_EQ(seconds, 0) << "the first call comes one interval after the start";
  h.wait(2.02);
  EXPECT_EQ(seconds, 3);
  EXPECT_EQ(frames, 150) << "50 frames a second";
  EXPECT_EQ(halves, 6);
  EXPECT_EQ(dts, (std::vector<double>{1, 1, 1}));
}

TEST_F(CountdownTest, BothRegistriesListARunningCountdownUntilItEnds) {
  // The clock is moved off its start first, so the recorded start time has to be the current time,
  // epoch + 7, and not just the epoch.
  h.wait(7);
  int id = cd().countDownStart([](double) {});
  EXPECT_EQ(cd().table().at(std::to_string(id)), id);
  EXPECT_EQ(cd().timeTable().at("STARTTIME" + std::to_string(id)), sim::Clock::kEpoch + 7);
  int calls = 0;
  int other = cd().countDownStart([&](double) { ++calls; });
  cd().countDownEnd(other);
  EXPECT_FALSE(cd().running(other));
  EXPECT_FALSE(cd().timeTable().contains("STARTTIME" + std::to_string(other)));
  cd().countDownEnd(other);  // ended already: nothing changes
  EXPECT_TRUE(cd().running(id));
  h.wait(2);
  EXPECT_EQ(calls, 0);
}

TEST_F(CountdownTest, AScreenCountdownReportsWholeSecondsSinceItsStart) {
  auto p = h.client.get<Screens>().openForm("ceshi_main").proxy;
  h.wait(0.5);  // start half-way into a clock second
  std::vector<std::int64_t> elapsed;
  // Ticks fall at 1.5, 2.5 and 3.5 s on the clock, and the half second must neither add to the
  // elapsed count nor take from it.
  cd().count_down_by_CDtime(p, "left", [&](std::int64_t e) { elapsed.push_back(e); });
  h.wait(3);
  EXPECT_EQ(elapsed, (std::vector<std::int64_t>{1, 2, 3}));
  // 30 s in the background: the wall clock moves on while no tick comes.
  h.host.clock().setEpoch(sim::Clock::kEpoch + 30);
  // The fourth tick adds its own second to the 30 skipped: 4 + 30 = 34. Counting ticks would give
  // 4.
  h.wait(1);
  EXPECT_EQ(elapsed.back(), 34);
}

TEST_F(CountdownTest, TheSameKeyReplacesTheScreensCountdown) {
  auto p = h.client.get<Screens>().openForm("ceshi_main").proxy;
  int first = 0, second = 0;
  cd().count_down_by_CDtime(p, "k", [&](std::int64_t) { ++first; });
  // The id is read before the key is used again, since afterwards the key leads to the
  // replacement.
  int firstId = cd().ownedUnder(*p, "k");
  ASSERT_NE(firstId, 0);
  cd().count_down_by_CDtime(p, "k", [&](std::int64_t) { ++second; }, 0);
  EXPECT_FALSE(cd().running(firstId));
  h.wait(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 50);
  // Nothing starts without a proxy, a key or a function, or on a torn-down screen.
  auto before = cd().table().size();
  cd().count_down_by_CDtime(nullptr, "k", [](std::int64_t) {});
  cd().count_down_by_CDtime(p, "", [](std::int64_t) {});
  cd().count_down_by_CDtime(p, "x", nullptr);
  h.client.get<Screens>().close(p);
  cd().count_down_by_CDtime(p, "late", [](std::int64_t) {});
  // The earlier size still counts the countdown under k, so one fewer means the close took it away
  // and the late call added nothing.
  EXPECT_EQ(cd().table().size(), before - 1) << "the close ended the screen's own";
}

TEST_F(CountdownTest, TheResetEndsEveryCountdown) {
  int calls = 0;
  // Plain countdowns and a screen-owned one run together, because the reset has to end both kinds.
  for (int i = 0; i < 3; ++i) cd().countDownStart([&](double) { ++calls; }, 0);
  auto p = h.client.get<Screens>().openForm("ceshi_main").proxy;
  cd().count_down_by_CDtime(p, "k", [&](std::int64_t) { ++calls; });
  int held = cd().ownedUnder(*p, "k");
  ASSERT_NE(held, 0);
  cd().endAll();
  EXPECT_TRUE(cd().table().empty());
  EXPECT_TRUE(cd().timeTable().empty());
  h.wait(2);
  EXPECT_EQ(calls, 0);
  cd().countDownEnd(held);  // an id a screen still holds: ending it again does nothing
  h.client.get<Screens>().close(p);
  EXPECT_TRUE(cd().table().empty());
}

TEST_F(CountdownTest, ACallbackMayEndItsOwnCountdown) {
  int calls = 0;
  // The callback is built before countDownStart returns the id, so it holds a shared cell that is
  // filled in afterwards and read when the first call comes, an interval later.
  auto id = std::make_shared<int>(0);
  *id = cd().countDownStart([&, id](double) {
    if (++calls == 2) cd().countDownEnd(*id);
  });
  h.wait(5);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(cd().running(*id));
}

}  // namespace
}  // namespace pilgrim
