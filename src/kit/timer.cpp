/*
 * Runs one countdown at a time for its holder through the shared `Countdowns`, keeping only its
 * id; 0 means none was started or it was stopped.
 */
#include "kit/timer.h"

#include <memory>
#include <utility>

#include "core/client.h"
#include "framework/countdown.h"
#include "framework/screen_binding.h"

namespace pilgrim::kit {

void Timer::start(double interval, std::function<void(double)> tick) {
  stop();
  // An empty tick still ends the previous countdown and starts nothing.
  if (!tick) return;
  id_ = holder_->client().get<Countdowns>().startOwned(*holder_, std::move(tick), interval);
}

void Timer::startCounting(double interval, std::function<void(std::int64_t)> tick) {
  stop();
  if (!tick) return;
  auto& countdowns = holder_->client().get<Countdowns>();
  // The tick learns its own id once it is registered, and reads its start time under it.
  auto self = std::make_shared<int>(0);
  *self = countdowns.startOwned(
      *holder_,
      [&countdowns, self, tick = std::move(tick)](double) { tick(countdowns.elapsed(*self)); },
      interval);
  id_ = *self;
}

void Timer::stop() {
  if (id_ == 0) return;
  holder_->client().get<Countdowns>().countDownEnd(std::exchange(id_, 0));
}

bool Timer::running() const {
  // The id may outlive its countdown, so `Countdowns` is asked too.
  return id_ != 0 && holder_->client().get<Countdowns>().running(id_);
}

}  // namespace pilgrim::kit
