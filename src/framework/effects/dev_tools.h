// Developer tools: the time strings and the elapsed-time logger `TimerCount`, with which the role
// screen logs how long each step of its opening takes; and, never called by the running game,
// the countdown class `CDTimer`, the console line reader, the widget event id tables, the test
// message box, the empty test form and the reload of modules.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "host/value.h"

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

// A countdown of `totalCDTime` seconds from the wall-clock second it started.
class CDTimer {
 public:
  CDTimer(const host::Scheduler& clock, double total);
  // Seconds left (after refreshCD), and that as hours:minutes:seconds.
  double getTime();
  std::string getTimeStr();
  // Seconds left = total - (now - start), unless it already reached 0 or less, which stays.
  void refreshCD();
  // A new total; a countdown with seconds left starts again from now.
  void setCDTime(double total);
  // Seconds left back to the total, from now.
  void resetTimer();
  void setStartTime(double start) { originTime = start; }
  bool isCDOK() const { return curCDTime <= 0; }
  void clearCDTimer() { curCDTime = 0; }

  double totalCDTime = 0;
  double originTime = 0;
  double curCDTime = 0;

 private:
  const host::Scheduler& clock_;
};

// The widget event ids by name (`Widget_Event`, `Text_Field_Extra_Event`, `List_View_Event`).
namespace Widget_Event {
inline constexpr int Widget_Event_TouchDown = 0, Widget_Event_TouchDragInside = 1,
                     Widget_Event_TouchDragOutside = 2, Widget_Event_TouchUpInside = 3,
                     Widget_Event_TouchUpOutside = 4, Widget_Event_TouchDownUp_NoDrag = 5;
}
namespace Text_Field_Extra_Event {
inline constexpr int KX_TextField_IME_Event_ReturnDetach = 0,
                     KX_TextField_IME_Event_DeleteBackward = 1;
}
namespace List_View_Event {
inline constexpr int KXListView_Event_IndexSelected = 0;
}

// `read_code`: reads lines from `in` until one comes and returns it; nothing at the end of input.
std::optional<std::string> read_code(std::istream& in);

// The modules `reloadFileList` loads again after "TTTest" itself.
inline constexpr const char* ReloadFiles[] = {"batchTools",           "jiuguan_01_fun",
                                              "yuanshen_fun",         "bangpai_chengyuan_fun",
                                              "bangpai_wdbp_fun",     "bangpai_main_fun",
                                              "entrymanager"};
// `reload`: forgets a loaded module and loads it again.
void reload(Client& client, const std::string& module);
// `reloadFileList`: "TTTest", then each of ReloadFiles, each logged "Reload File [name]".
void reloadFileList(Client& client);

// `MsgBoxMain`: the test message box "linshi_ceshiyong" showing the value as text.
void MsgBoxMain(Client& client, const Value& value);

// The one logger the role screen uses, made with 0 at load.
struct RoleOpenTimer {
  explicit RoleOpenTimer(Client& client);
  TimerCount timer;
};

}  // namespace pilgrim
