// Countdowns: repeating engine scheduler entries with a callback, for every timed thing that is
// not an engine action. All running countdowns are listed with their start times, so that the
// host's reset can end them all; a countdown a screen owns (`startOwned`, what `kit::Timer` is
// made of) is listed under that screen too, so that its teardown ends it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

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
  // A countdown `owner` owns, as `countDownStart` starts it: its teardown (`endOwned`) ends it.
  // With a key it replaces the one the owner runs under that key. 0, and nothing started, for a
  // torn-down owner.
  int startOwned(const Proxy& owner, std::function<void(double)> fn, double interval,
                 std::string key = {});
  // How many countdowns `owner` owns now.
  std::size_t ownedBy(const Proxy& owner) const {
    auto it = owned_.find(owner.id());
    return it == owned_.end() ? 0 : it->second.size();
  }
  // The countdown `owner` runs under `key`, or 0.
  int ownedUnder(const Proxy& owner, const std::string& key) const;
  // The whole seconds since countdown `id` started (0 for one that has ended).
  std::int64_t elapsed(int id) const;
  // Ends every countdown `owner` owns (the screen's teardown).
  void endOwned(const Proxy& owner);
  // Ends every running countdown and empties the registries (the host's screen reset).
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
  // The countdowns each screen owns, by the screen's proxy id, and each owned one's owner.
  std::map<int, std::set<int>> owned_;
  std::map<int, int> ownerOf_;
  // What each screen runs under a key, and each keyed countdown's key.
  std::map<std::pair<int, std::string>, int> byKey_;
  std::map<int, std::pair<int, std::string>> keyOf_;
};

}  // namespace pilgrim
