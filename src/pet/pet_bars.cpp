/*
 * Moves percentage bars in small timed steps on countdowns that belong to the dialog. `change`
 * works out a step size and starts one countdown for a bar; `step` then advances, draws and
 * finally ends it. Both meet in the bar's entry in `bars_`, so `set` or a second `change` alters a
 * running move without a new countdown.
 */
#include "pet/pet_bars.h"

#include <algorithm>
#include <string>

#include "core/client.h"
#include "framework/countdown.h"
#include "pet/pet_screen.h"

namespace pilgrim::pet {

namespace {

std::string keyOf(std::size_t bar) { return "scrollbar" + std::to_string(bar); }

}  // namespace

void PetBars::set(std::size_t bar, std::int64_t value, std::int64_t maximum) {
  Bar& b = bars_[bar];
  b.shown = b.target = barPercent(value, maximum);
  b.perStep = 0;
}

float PetBars::shown(std::size_t bar) const {
  auto it = bars_.find(bar);
  return it == bars_.end() ? 0.0f : it->second.shown;
}

bool PetBars::moving(std::size_t bar) const {
  auto it = bars_.find(bar);
  return it != bars_.end() && it->second.moving;
}

void PetBars::change(Client& client, const ProxyPtr& owner, std::size_t bar, std::int64_t value,
                     std::int64_t maximum, Draw draw) {
  if (!owner || owner->wiped()) return;
  Bar& b = bars_[bar];
  b.target = barPercent(value, maximum);
  if (b.target == b.shown) return;
  // A bar going down starts again from 0.
  if (b.target < b.shown) b.shown = 0;
  constexpr double kSteps = kSeconds / kStep;
  // 0.5 / 0.03 gives about 16.7 steps: a climb from 0 to 50 moves 3 a step, and the 17th is cut to
  // 50 by the `min` in `step`.
  b.perStep = static_cast<float>((b.target - b.shown) / kSteps);
  if (b.moving) return;  // the running steps take the new place
  b.moving = true;
  std::weak_ptr<Proxy> weak = owner;
  client.get<Countdowns>().startOwned(
      *owner,
      [this, &client, weak, bar, draw = std::move(draw)](double) {
        if (auto p = weak.lock(); p && !p->wiped()) step(client, p, bar, draw);
      },
      kStep, keyOf(bar));
}

void PetBars::step(Client& client, const ProxyPtr& owner, std::size_t bar, const Draw& draw) {
  Bar& b = bars_[bar];
  b.shown = std::min(b.shown + b.perStep, b.target);
  if (b.shown >= b.target) {
    b.shown = b.target;
    b.moving = false;
    auto& countdowns = client.get<Countdowns>();
    // An id of 0 means no countdown stands under this key.
    if (int id = countdowns.ownedUnder(*owner, keyOf(bar))) countdowns.countDownEnd(id);
  }
  if (draw) draw(bar, b.shown);
}

}  // namespace pilgrim::pet
