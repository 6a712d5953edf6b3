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
}

void Countdowns::count_down_by_CDtime(const ProxyPtr& proxy, const std::string& key,
                                      std::function<void(std::int64_t)> fn,
                                      std::optional<double> interval) {
  if (!proxy || key.empty() || !fn || proxy->wiped()) return;
  if (auto it = proxy->countdownIds.find(key); it != proxy->countdownIds.end()) {
    countDownEnd(static_cast<int>(it->second));
    proxy->countdownIds.erase(it);
  }
  // The tick learns its own id once it is registered; its start time is kept under that id.
  auto self = std::make_shared<int>(0);
  auto tick = [this, self, fn = std::move(fn)](double) {
    auto it = COUNTDOWN_TIME_TABLE.find(startKey(*self));
    if (it == COUNTDOWN_TIME_TABLE.end()) return;
    fn(client_.host().scheduler().time() - it->second);
  };
  *self = countDownStart(std::move(tick), interval);
  proxy->countdownIds[key] = *self;
}

void Countdowns::endAll() {
  std::vector<int> ids;
  for (const auto& [key, id] : COUNTDOWN_TABLE) ids.push_back(id);
  for (int id : ids) client_.host().scheduler().unscheduleScriptEntry(id);
  COUNTDOWN_TABLE.clear();
  COUNTDOWN_TIME_TABLE.clear();
}

void installCountdowns(Client& client) { client.install<Countdowns>(); }

}  // namespace pilgrim
