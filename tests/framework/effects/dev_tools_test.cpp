#include "framework/effects/dev_tools.h"

#include "harness.h"

namespace pilgrim {
namespace {

TEST(TimeStrings, Formats) {
  struct Case {
    double seconds;
    const char* text;
  };
  for (auto c : {Case{3661, "01:01:01"}, Case{0, "00:00:00"}, Case{-30, "00:00:00"},
                 Case{360000, "100:00:00"}, Case{59.9, "00:00:59"}, Case{86399, "23:59:59"}}) {
    EXPECT_EQ(getTimeFormatStr(c.seconds), c.text) << c.seconds;
  }
  EXPECT_EQ(getTimeLogStrInMs(0.0123), "12ms");
  EXPECT_EQ(getTimeLogStrInMs(0.57), "570ms");
  EXPECT_EQ(getTimeLogStrInMs(2), "2000ms");
  EXPECT_EQ(getTimeLogStr(1.5), "1.5s");
  EXPECT_EQ(getTimeLogStr(3), "3s");
}

TEST(TimeStrings, ByName) {
  testing::Harness h;
  EXPECT_EQ(h.client.ops().call("getTimeFormatStr", {Value(3661)}), Value("01:01:01"));
  EXPECT_EQ(h.client.ops().call("getTimeLogStrInMs", {Value(0.25)}), Value("250ms"));
}

TEST(TimerCount, LogsEachStepAndTheRunningTotalOnTheHostClock) {
  testing::Harness h;
  auto& t = h.client.get<RoleOpenTimer>().timer;
  h.wait(1);
  t.clearTimer();
  EXPECT_TRUE(h.logged("===Timer Count Start=== NowTime[0]"));
  h.wait(0.2);
  t.printTimeStr("load");
  h.wait(0.1);
  t.printTimeStr();
  auto logs = h.logs();
  ASSERT_GE(logs.size(), 3u);
  EXPECT_EQ(logs[logs.size() - 2], "TimerCount Last:[  200ms] Cur:[  200ms] load");
  EXPECT_EQ(logs.back(), "TimerCount Last:[  100ms] Cur:[  300ms]");

  t.clearTimer(5);
  EXPECT_EQ(t.getTimeStr(), "5000ms");
}

}  // namespace
}  // namespace pilgrim
