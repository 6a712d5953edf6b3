#include "framework/effects/dev_tools.h"
#include "framework/install.h"

#include <fmt/format.h>

#include <cmath>

#include "core/client.h"

namespace pilgrim {

namespace {

// A number as the layer prints it: whole numbers without a fraction, others as %.14g.
std::string numberText(double v) { return Value(v).to_display(); }

}  // namespace

std::string getTimeFormatStr(double seconds) {
  if (!(seconds > 0)) return "00:00:00";
  auto total = static_cast<long long>(std::floor(seconds));
  return fmt::format("{:02}:{:02}:{:02}", total / 3600, total / 60 % 60, total % 60);
}

std::string getTimeLogStr(double seconds) { return numberText(seconds) + "s"; }

std::string getTimeLogStrInMs(double seconds) {
  // A hair above the product, so that 0.57 s is 570 ms and not 569 by a binary fraction.
  auto ms = static_cast<long long>(std::floor(seconds * 1000 + 1e-6));
  return std::to_string(ms) + "ms";
}

TimerCount::TimerCount(const host::Scheduler& clock, Logger& log, double start)
    : clock_(clock), log_(log) {
  initTime = start;
  originTime = lastPrintTime = clock_.clock();
}

std::string TimerCount::getTimeStr() const {
  return getTimeLogStrInMs(initTime + (clock_.clock() - originTime));
}

std::string TimerCount::getTimeToLastPrintStr() {
  double now = clock_.clock();
  lastPrintElapseTime = now - lastPrintTime;
  lastPrintTime = now;
  return getTimeLogStrInMs(lastPrintElapseTime);
}

void TimerCount::printTimeStr(const std::optional<std::string>& text) {
  std::string last = getTimeToLastPrintStr();
  curCDTime = initTime + (clock_.clock() - originTime);
  std::string line = fmt::format("TimerCount Last:[{:>7}] Cur:[{:>7}]", last, getTimeStr());
  if (text) line += " " + *text;
  log_.line(line);
}

void TimerCount::clearTimer(double start) {
  initTime = start;
  originTime = lastPrintTime = clock_.clock();
  curCDTime = lastPrintElapseTime = 0;
  log_.line("===Timer Count Start=== NowTime[" + numberText(start) + "]");
}

RoleOpenTimer::RoleOpenTimer(Client& client) : timer(client.host().scheduler(), client.log(), 0) {}

void installDevTools(Client& client) {
  client.install<RoleOpenTimer>();
  auto& ops = client.ops();
  auto secondsOf = [](const List& a) { return a.empty() ? 0.0 : a[0].as_number(0); };
  ops.define("getTimeFormatStr",
             [secondsOf](const List& a) -> Value { return getTimeFormatStr(secondsOf(a)); });
  ops.define("getTimeLogStr",
             [secondsOf](const List& a) -> Value { return getTimeLogStr(secondsOf(a)); });
  ops.define("getTimeLogStrInMs",
             [secondsOf](const List& a) -> Value { return getTimeLogStrInMs(secondsOf(a)); });
}

}  // namespace pilgrim
