// Animations of the roll layer (the host layer above every screen): the enter-battle overlay,
// the combat-power rise with its counting number, and the cloud cover the world map opens and
// closes behind.
//
// Screens listed in FIGHTING_UP_XML record the hero's total combat power when they open; when
// one of them closes and the power has grown since, the rise counts from the old to the new
// value.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "host/widget.h"

namespace pilgrim {

class Client;

class FightingUp {
 public:
  static constexpr int kTotalPower = 17;  // HeroPropertyId: total combat power
  static constexpr int kCountSteps = 50;

  explicit FightingUp(Client& client) : client_(client) {}

  // Host entries "openGoinBattlePlayer" and "goinBattlePlayerOver".
  void openGoinBattlePlayer();
  void goinBattlePlayerOver();
  // A listed screen opening records the power; closing compares with it.
  void recordstartfighting(std::string_view screen);
  void fightingUpAction(std::string_view screen);
  // The rise from `oldPower` to `newPower`; nothing unless the power grew.
  void SkeleActionByFighting(std::int64_t oldPower, std::int64_t newPower);
  void fightingUpClear();
  // Clouds close over the screen, `after` runs behind them, and the clouds open again.
  void rollCloundClose(std::function<void()> after);

  // `fightingUpf`: the rise that shows.
  struct Rise {
    host::WidgetPtr form;        // the "zhandouli" form
    host::WidgetPtr btn;         // its holder widget
    std::optional<int> entryid;  // the counting timer while it runs
  };
  const Rise& fightingUpf() const { return rise_; }
  const host::WidgetPtr& overlay() const { return overlay_; }
  std::int64_t recordedPower() const { return recorded_; }

 private:
  host::WidgetPtr rollLayer() const;
  void startCounting(std::int64_t oldPower, std::int64_t newPower, host::WidgetPtr player,
                     double length, unsigned generation);
  void emptyStates();

  Client& client_;
  Rise rise_;
  unsigned riseGeneration_ = 0;
  host::WidgetPtr overlay_;  // the "kong" form while the overlay shows
  std::int64_t recorded_ = 0, closing_ = 0;
};

}  // namespace pilgrim
