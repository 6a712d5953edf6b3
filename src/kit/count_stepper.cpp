/*
 * Turns a button code into count changes. A code of size 1 steps once and returns the new count,
 * while a code of size 2 starts a timer that steps a count of its own and reports through the
 * callback alone.
 */
#include "kit/count_stepper.h"

#include <memory>
#include <string>
#include <utility>

#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/screen_binding.h"

namespace pilgrim::kit {

namespace {
// With max 5, a step up from 5 gives 1 and a step down from 1 gives 5.
int next(int n, int max, int dir) {
  return dir < 0 ? (n <= 1 ? max : n - 1) : (n >= max ? 1 : n + 1);
}
}  // namespace

std::optional<int> CountStepper::step(std::optional<int> count, std::optional<int> max, int dir,
                                      std::function<void(int)> counted) {
  if (dir < -2 || dir > 2) return std::nullopt;
  // Comes before the checks on dir 0, count and max, so a call that lacks them still ends a
  // repeat.
  if (repeat_.running()) {
    repeat_.stop();
    return std::nullopt;
  }
  if (dir == 0 || !count || !max || *max <= 0) return std::nullopt;
  if (dir == -1 || dir == 1) {
    if (*max == 1)
      repeat_.holder().client().get<FeatureHooks>().showFloat(
          std::string("该物品最多只能购买一份"));
    const int n = next(*count, *max, dir);
    if (counted) counted(n);
    return n;
  }
  // The ticks come after this call has returned, so the running count lives on the heap, shared
  // with the closure. dir / 2 turns -2 or 2 into the -1 or 1 that next takes.
  auto state = std::make_shared<int>(*count);
  repeat_.start(kRepeat, [state, m = *max, d = dir / 2, counted = std::move(counted)](double) {
    *state = next(*state, m, d);
    if (counted) counted(*state);
  });
  return std::nullopt;
}

}  // namespace pilgrim::kit
