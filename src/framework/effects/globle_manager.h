// Global shortcuts several features share: the jump that first closes screens, the order of the
// hero's partners, the energy purchase, the equipment-colour push and the game- and icon-state
// query; the server's jump push.
#pragma once

#include <cstdint>
#include <map>
#include <functional>
#include <optional>
#include <vector>

#include "core/operations.h"
#include "core/proxy.h"
#include "framework/effects/quick_entry.h"
#include "host/value.h"

namespace pilgrim {

class Client;

// What the equipment-colour push sets up for the rest of the run.
struct EquipColorTable {
  // Quality grade (2 and up) -> the equipment level at which an item rises to that grade by
  // itself (column 6 of EQUIP_QUALITY); grades the push did not name keep what they had.
  std::map<int, std::int64_t> autoRiseLevel;
  // `guangwu_star`: index = weapon-glow level (from 1, slot 0 unused): the star level every hero
  // equipment piece needs for it.
  std::vector<std::int64_t> guangwu_star;
  // `CardVIPnum`: index = number of card flips after a dungeon (from 1, slot 0 unused): the
  // lowest VIP level that allows that many.
  std::vector<std::int64_t> CardVIPnum;
};

// The answer of getCurState: the game state, then for an icon id its enabled flag (nothing when
// the icon has no state record) and whether its main-face icon shows.
struct CurState {
  int state = 0;
  std::optional<bool> enabled;
  std::optional<bool> iconVisible;
};

class GlobleManager {
 public:
  static constexpr const char* kNotOpen = "该功能未开启";

  explicit GlobleManager(Client& client) : client_(client) {}

  // CloseCaller (the tables' mode 0, or nil): closes the given screen, then jumps once it is
  // closed (after its exit effect); without a screen it jumps at once. CloseOthers (mode 1):
  // first closes every registered screen but the given one and those of NOSKIP_XML, then as
  // CloseCaller. The named operation does nothing for other modes.
  enum class JumpMode { CloseCaller = 0, CloseOthers = 1 };
  void quickentry(const ProxyPtr& proxy, JumpMode mode, QuickEntryId id,
                  const typed::Rest& values = {});
  // The jump push (705): one entry id (b), jumped to with mode 1 and no screen.
  void get705Mode();
  // The hero's partner ids: lineup first, each group by combat power high to low, equal power in
  // the hero's order.
  std::vector<std::int64_t> petsOrdered() const;
  // Kind 0 buys energy (C_UI_ADD_ENERGY, no body) with the callback; other kinds do nothing.
  void plusEvent(std::int64_t kind, const Value& callback);
  // Reads the equipment-colour push when the code is UI_TYPE_EQUIP_COLOR.
  void entryGamemddcode(std::int64_t moduleCode);
  CurState getCurState(std::optional<std::int64_t> iconId) const;
  // For callers that jump to a feature behind a main-face icon: true when its icon is enabled,
  // else the "该功能未开启" float and false.
  bool featureOpen(std::int64_t iconId);

  const EquipColorTable& equipColors() const { return equipColors_; }

 private:
  Client& client_;
  EquipColorTable equipColors_;
};

}  // namespace pilgrim
