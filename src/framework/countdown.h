// Countdowns: repeating engine scheduler entries with a callback, for every timed thing that is
// not an engine action. All running countdowns are listed with their start times, so that the
// host's reset can end them all; a screen lists the ones it owns in its proxy (`countdownIds`),
// so that its teardown ends them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/proxy.h"

namespace pilgrim {

class Client;

class Countdowns {
 public:
  explicit Countdowns(Client& client) : client_(client) {}
  ~Countdowns();
  Countdowns(const Countdowns&) = delete;
  Countdowns& operator=(const Countdowns&) = delete;

  // Calls fn(seconds since its previous call) every `interval` seconds (1 when missing, 0 every
  // frame), the first time one interval from now. Gives the countdown id.
  int countDownStart(std::function<void(double)> fn, std::optional<double> interval = {});
  // Stops the countdown; an id that has ended already changes nothing.
  void countDownEnd(int id);
  // A countdown the screen owns under `key` (replacing the one it held there) that reports the
  // whole wall-clock seconds since it started. Nothing starts on a torn-down proxy.
  void count_down_by_CDtime(const ProxyPtr& proxy, const std::string& key,
                            std::function<void(std::int64_t elapsed)> fn,
                            std::optional<double> interval = {});
  // Ends every running countdown and empties both registries (the host's screen reset).
  void endAll();

  bool running(int id) const { return COUNTDOWN_TABLE.contains(std::to_string(id)); }
  // COUNTDOWN_TABLE: id in text form -> id.
  const std::map<std::string, int, std::less<>>& table() const { return COUNTDOWN_TABLE; }
  // COUNTDOWN_TIME_TABLE: "STARTTIME<id>" -> wall-clock start in whole seconds.
  const std::map<std::string, std::int64_t, std::less<>>& timeTable() const {
    return COUNTDOWN_TIME_TABLE;
  }

 private:
  Client& client_;
  std::map<std::string, int, std::less<>> COUNTDOWN_TABLE;
  std::map<std::string, std::int64_t, std::less<>> COUNTDOWN_TIME_TABLE;
};

}  // namespace pilgrim
