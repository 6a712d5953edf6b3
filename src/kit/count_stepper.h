// `kit::CountStepper`: the minus and plus buttons of a count dialog (buy, exchange, use), one step
// at a tap and a step every 0.1 s while a button is held, the count wrapping within 1..max.
//
//   class QuantityDialog : public ScreenOf<QuantityDialog, layouts::goumai> {
//     kit::CountStepper stepper_{*this};
//     void step(int dir) { stepper_.step(count_, max_, dir, whileOpen(&QuantityDialog::counted)); }
//     void counted(int count);  // draws the new count
//   };
//
// A held button's repeat ends with the next call (its release, or any other step) and with the
// close of the screen, or of the page's owner.
#pragma once

#include <functional>
#include <optional>

#include "kit/timer.h"

namespace pilgrim {
class Screen;
}

namespace pilgrim::kit {

class CountStepper {
 public:
  // The repeat's interval, in seconds.
  static constexpr double kRepeat = 0.1;

  explicit CountStepper(Screen& holder) : repeat_(holder) {}

  // dir -1 / 1: one step down or up (1 wraps to max, max to 1), given to `counted` and returned;
  // -2 / 2: the same step every 0.1 s, the first one interval from now; 0: nothing. A call while
  // a repeat runs only ends it. With a max of 1 a single step also tells the player that only
  // one can be bought. No count, no max, a max below 1 or a dir outside -2..2 do nothing.
  std::optional<int> step(std::optional<int> count, std::optional<int> max, int dir,
                          std::function<void(int)> counted);
  bool repeating() const { return repeat_.running(); }

 private:
  Timer repeat_;
};

}  // namespace pilgrim::kit
