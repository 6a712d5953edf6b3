// The screen kit: the small typed parts a screen or page holds as members, so that no feature
// writes the same idiom again. Below every feature, right above the framework.
//
// `kit::Timer`: a countdown a screen or page owns.
// `kit/openers.h`: the opener names that features on separate branches of the layers call.
// The other parts, each in its header: `tip_cells.h`, `swap_grid.h`, `count_stepper.h` (a count
// dialog's minus and plus), `member_rows.h` (the shared member rows), `follow_switch.h`,
// `exclamation.h` (the badge), `room_seats.h` (a dungeon room's cells and seats),
// `award_cells.h` (claim buttons, head pictures, award cells), `hero.h`, `menu_target.h`.
//
//   class ShopScreen : public ScreenOf<ShopScreen, layouts::xssc_01> {
//     kit::Timer countdown_{*this};
//     void onOpen() { countdown_.startCounting(1, whileOpen(&ShopScreen::tick)); }
//     void tick(std::int64_t elapsed);
//   };
//
// A start replaces the countdown the timer ran; `stop()` ends it; the close of the screen (or of
// the page's owner) ends it. The tick is what `whileOpen` gives, so it never runs on a closed
// screen.
#pragma once

#include <cstdint>
#include <functional>

namespace pilgrim {
class Screen;
}

namespace pilgrim::kit {

class Timer {
 public:
  explicit Timer(Screen& holder) : holder_(&holder) {}
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Calls tick(seconds since its previous call) every `interval` seconds (0: every frame), the
  // first time one interval from now.
  void start(double interval, std::function<void(double)> tick);
  // The same, but tick gets the whole seconds since the start (a countdown label's clock).
  void startCounting(double interval, std::function<void(std::int64_t)> tick);
  // Ends the countdown; one that has ended already changes nothing.
  void stop();
  bool running() const;
  // The screen or page the timer belongs to.
  Screen& holder() const { return *holder_; }

 private:
  Screen* holder_;
  int id_ = 0;
};

}  // namespace pilgrim::kit
