/*
 * Runs repeating callbacks on the host's scheduler and keeps enough bookkeeping to end them
 * singly, per screen or all together. Every countdown is listed by id with its start time; owned
 * ones are also listed by owner, and keyed ones by owner and key. `countDownEnd` removes an id
 * from all of these maps, so the other paths that end chosen countdowns go through it.
 */
#include "framework/countdown.h"
#include "framework/install.h"

#include <memory>
#include <vector>

#include "core/client.h"

namespace pilgrim {

namespace {
std::string startKey(int id) { return "STARTTIME" + std::to_string(id); }
}  // namespace

Countdowns::~Countdowns() {
  // The host's scheduler outlives the layer: leave no entry that calls into it.
  for (const auto& [key, id] : COUNTDOWN_TABLE) client_.host().scheduler().unscheduleScriptEntry(id);
}

int Countdowns::countDownStart(std::function<void(double)> fn, std::optional<double> interval) {
  auto& scheduler = client_.host().scheduler();
  int id = scheduler.scheduleScriptFunc(client_.guard().wrap("a countdown", std::move(fn)),
                                        interval.value_or(1.0), false);
  // The start time is what `elapsed` subtracts from, and its presence also tells a tick that its
  // countdown is still live.
  COUNTDOWN_TIME_TABLE[startKey(id)] = scheduler.time();
  COUNTDOWN_TABLE[std::to_string(id)] = id;
  return id;
}

void Countdowns::countDownEnd(int id) {
  client_.host().scheduler().unscheduleScriptEntry(id);
  if (auto it = COUNTDOWN_TIME_TABLE.find(startKey(id)); it != COUNTDOWN_TIME_TABLE.end())
    COUNTDOWN_TIME_TABLE.erase(it);
  if (auto it = COUNTDOWN_TABLE.find(std::to_string(id)); it != COUNTDOWN_TABLE.end())
    COUNTDOWN_TABLE.erase(it);
  if (auto it = ownerOf_.find(id); it != ownerOf_.end()) {
    if (auto owned = owned_.find(it->second); owned != owned_.end()) {
      // An owner's empty set is dropped too, so `owned_` lists only screens with running
      // countdowns.
      owned->second.erase(id);
      if (owned->second.empty()) owned_.erase(owned);
    }
    ownerOf_.erase(it);
  }
  if (auto it = keyOf_.find(id); it != keyOf_.end()) {
    byKey_.erase(it->second);
    keyOf_.erase(it);
  }
}

int Countdowns::startOwned(const Proxy& owner, std::function<void(double)> fn, double interval,
                           std::string key) {
  if (owner.wiped() || !fn) return 0;
  auto slot = std::make_pair(owner.id(), std::move(key));
  if (!slot.second.empty()) {
    // The old countdown must end before the new one is recorded. Ended afterwards, it would erase
    // the slot in `byKey_` that by then holds the new id.
    if (auto it = byKey_.find(slot); it != byKey_.end()) countDownEnd(it->second);
  }
  int id = countDownStart(std::move(fn), interval);
  owned_[owner.id()].insert(id);
  ownerOf_[id] = owner.id();
  if (!slot.second.empty()) {
    byKey_[slot] = id;
    keyOf_[id] = std::move(slot);
  }
  return id;
}

int Countdowns::ownedUnder(const Proxy& owner, const std::string& key) const {
  auto it = byKey_.find(std::make_pair(owner.id(), key));
  return it == byKey_.end() ? 0 : it->second;
}

// Started at 100 and asked at 107, it gives 7. A result of 0 can mean just started or already
// ended; `running` tells them apart.
std::int64_t Countdowns::elapsed(int id) const {
  auto it = COUNTDOWN_TIME_TABLE.find(startKey(id));
  return it == COUNTDOWN_TIME_TABLE.end() ? 0 : client_.host().scheduler().time() - it->second;
}

void Countdowns::endOwned(const Proxy& owner) {
  auto it = owned_.find(owner.id());
  if (it != owned_.end()) {
    // The set is moved out first because `countDownEnd` erases from the owner's set, which would
    // break a loop over it.
    const std::set<int> ids = std::move(it->second);
    owned_.erase(it);
    for (int id : ids) countDownEnd(id);
  }
}

void Countdowns::count_down_by_CDtime(const ProxyPtr& proxy, const std::string& key,
                                      std::function<void(std::int64_t)> fn,
                                      std::optional<double> interval) {
  if (!proxy || key.empty() || !fn || proxy->wiped()) return;
  // The tick learns its own id once it is registered; its start time is kept under that id.
  auto self = std::make_shared<int>(0);
  // The scheduler's own seconds are ignored: the time is worked out afresh from the start on each
  // tick, so late ticks add no drift.
  auto tick = [this, self, fn = std::move(fn)](double) {
    if (!COUNTDOWN_TIME_TABLE.contains(startKey(*self))) return;
    fn(elapsed(*self));
  };
  *self = startOwned(*proxy, std::move(tick), interval.value_or(1.0), key);
}

void Countdowns::endAll() {
  std::vector<int> ids;
  for (const auto& [key, id] : COUNTDOWN_TABLE) ids.push_back(id);
  // Unscheduling directly is enough here, as every map is cleared below.
  for (int id : ids) client_.host().scheduler().unscheduleScriptEntry(id);
  COUNTDOWN_TABLE.clear();
  COUNTDOWN_TIME_TABLE.clear();
  owned_.clear();
  ownerOf_.clear();
  byKey_.clear();
  keyOf_.clear();
}

void installCountdowns(Client& client) { client.install<Countdowns>(); }

}  // namespace pilgrim
