// The bars of the pet growth dialogs (evolution, wash): each bar moves to its new value over 0.5 s
// in 0.03 s steps. A bar going up climbs from where it stands; one going down (a full bar whose
// maximum rose, a value that fell) starts again from 0 and climbs to its new place in the same
// time, so a drop is never drawn as a jump. A maximum of 0 or less draws an empty bar.
//
// A dialog holds one `PetBars` as a plain member; the steps are countdowns the dialog owns (one
// for each bar), so they end with the dialog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

#include "core/proxy.h"

namespace pilgrim {
class Client;
}

namespace pilgrim::pet {

class PetBars {
 public:
  static constexpr double kSeconds = 0.5;
  static constexpr double kStep = 0.03;
  // Draws bar `bar` at `percent` (0 to 100).
  using Draw = std::function<void(std::size_t bar, float percent)>;

  // Bar `bar` shows `value` of `maximum` at once, without moving.
  void set(std::size_t bar, std::int64_t value, std::int64_t maximum);
  // Bar `bar` moves to `value` of `maximum`, drawn through `draw` at each step. A change while
  // the bar moves takes it on from where it stands to the new place.
  void change(Client& client, const ProxyPtr& owner, std::size_t bar, std::int64_t value,
              std::int64_t maximum, Draw draw);
  // The percentage bar `bar` shows now (0 for a bar never set).
  float shown(std::size_t bar) const;
  bool moving(std::size_t bar) const;

 private:
  struct Bar {
    float shown = 0;
    float target = 0;
    float perStep = 0;
    bool moving = false;
  };
  void step(Client& client, const ProxyPtr& owner, std::size_t bar, const Draw& draw);
  std::map<std::size_t, Bar> bars_;
};

}  // namespace pilgrim::pet
