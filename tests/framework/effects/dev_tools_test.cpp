/*
 * Checks the small developer helpers: time texts, a step timer, a cooldown timer, the console
 * reader, module reloading and a test message box. The formatting and console checks are plain
 * calls on values and a string stream. The timer checks build a harness and move its virtual
 * clock, so each expected figure is the sum of the waits before it. The last part opens the box
 * through the client and follows it in the screen registry until a tap closes it.
 */
#include "framework/effects/dev_tools.h"

#include <sstream>

#include "framework/screen_registry.h"
#include "harness.h"

namespace pilgrim {
namespace {

TEST(TimeStrings, Formats) {
  struct Case {
    double seconds;
    const char* text;
  };
  // 3661 is 1 h + 1 min + 1 s. Negative times show as zero, hours may grow past two digits, and
  // 59.9 loses its fraction instead of rounding up to a minute.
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

TEST(TimerCount, LogsEachStepAndTheRunningTotalOnTheHostClock) {
  testing::Harness h;
  auto& t = h.client.get<RoleOpenTimer>().timer;
  // The clock already stands at 1 s when the timer is cleared, so a total measured from the host's
  // start would come out 1000 ms too high below.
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

TEST(CDTimer, CountsDownOnTheWallClockAndStaysAtZero) {
  testing::Harness h;
  CDTimer cd(h.host.scheduler(), 90);
  EXPECT_EQ(cd.getTimeStr(), "00:01:30");
  h.wait(30);
  EXPECT_DOUBLE_EQ(cd.getTime(), 60);
  EXPECT_FALSE(cd.isCDOK());
  h.wait(61);
  EXPECT_LE(cd.getTime(), 0);
  EXPECT_TRUE(cd.isCDOK());
  h.wait(5);
  // The reading at 91 s found 90 - 91 = -1 and froze there; a timer still running would now give
  // -6.
  EXPECT_DOUBLE_EQ(cd.getTime(), -1) << "once run out it stays where it was";
  cd.resetTimer();
  h.wait(10);
  EXPECT_DOUBLE_EQ(cd.getTime(), 80);
  // A new total also restarts the timer: 5 s later 20 - 5 = 15 are left, where keeping the old
  // start would leave 5.
  cd.setCDTime(20);
  h.wait(5);
  EXPECT_EQ(cd.getTimeStr(), "00:00:15");
  cd.clearCDTimer();
  EXPECT_TRUE(cd.isCDOK());
  cd.setStartTime(static_cast<double>(h.host.scheduler().time()));
  cd.setCDTime(0);
  h.wait(3);
  EXPECT_DOUBLE_EQ(cd.getTime(), 0) << "a total of 0 never starts";
}

TEST(DeveloperTools, TheConsoleReaderReloadAndTheTestForms) {
  std::istringstream in("\n\nprint(1)\nnext\n");
  EXPECT_EQ(read_code(in), "print(1)");
  EXPECT_EQ(read_code(in), "next");
  EXPECT_EQ(read_code(in), std::nullopt);
  EXPECT_EQ(Widget_Event::Widget_Event_TouchDownUp_NoDrag, 5);
  EXPECT_EQ(Text_Field_Extra_Event::KX_TextField_IME_Event_DeleteBackward, 1);

  testing::Harness h;
  reloadFileList(h.client);
  EXPECT_TRUE(h.logged("Reload File [TTTest]"));
  EXPECT_TRUE(h.logged("Reload File [entrymanager]"));
  EXPECT_EQ(std::count(h.client.loadedModules().begin(), h.client.loadedModules().end(), "tttest"),
            1);

  MsgBoxMain(h.client, Value(42));
  auto box = h.client.get<ScreenRegistry>().find("linshi_ceshiyong");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->form->getNodeByTag(4)->getString(), "42");
  h.tap(static_cast<sim::Node&>(*box->form->getNodeByTag(5)));
  h.wait(1);
  EXPECT_FALSE(h.client.get<ScreenRegistry>().find("linshi_ceshiyong"));
}

}  // namespace
}  // namespace pilgrim
