// Developer tools the layer uses: the time strings and the elapsed-time logger `TimerCount`,
// with which the role screen logs how long each step of its opening takes.
#pragma once

#include <optional>
#include <string>

namespace pilgrim {

class Client;
class Logger;
namespace host {
class Scheduler;
}

// hours:minutes:seconds, each at least two digits, hours not capped; negative gives 00:00:00.
std::string getTimeFormatStr(double seconds);
// The seconds followed by "s".
std::string getTimeLogStr(double seconds);
// The whole milliseconds (rounded down) followed by "ms".
std::string getTimeLogStrInMs(double seconds);

class TimerCount {
 public:
  // Started now, counting from `start` seconds; the time is the host's processor clock.
  TimerCount(const host::Scheduler& clock, Logger& log, double start = 0);

  // The time counted so far (start plus seconds since the start), in milliseconds.
  std::string getTimeStr() const;
  // The time since the last printed line, in milliseconds; that line's time becomes now.
  std::string getTimeToLastPrintStr();
  // Logs "TimerCount Last:[...] Cur:[...]", with " text" when a text is given.
  void printTimeStr(const std::optional<std::string>& text = std::nullopt);
  // Restarts from `start` and logs "===Timer Count Start=== NowTime[start]".
  void clearTimer(double start = 0);

  double initTime = 0;
  double originTime = 0;
  double lastPrintTime = 0;
  double curCDTime = 0;
  double lastPrintElapseTime = 0;

 private:
  const host::Scheduler& clock_;
  Logger& log_;
};

// The one logger the role screen uses, made with 0 at load.
struct RoleOpenTimer {
  explicit RoleOpenTimer(Client& client);
  TimerCount timer;
};

}  // namespace pilgrim
