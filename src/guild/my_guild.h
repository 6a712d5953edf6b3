// The own guild: the countdown that the war, challenge and boss views show
// (`Faction_bangzhan_CDtime`).
#pragma once

#include <cstdint>
#include <string>

#include "core/proxy.h"
#include "host/widget.h"

namespace pilgrim {
class Client;
}

namespace pilgrim::guild {

// The keys of the guild window's two countdowns.
inline constexpr const char* kBattleCountdown = "entryid_bangzhan_CD";
inline constexpr const char* kBossCountdown = "entryid_Boss2_CD";

// `Faction_bangzhan_CDtime`: shows `seconds` as hh:mm:ss in `label` at once and counts it down
// every second as a countdown of `window` under `key` (ending the one it held there). The label
// shows 00:00:00 for one tick before the countdown ends: it ends when the time left has dropped
// below zero. It ends with the window too.
void Faction_bangzhan_CDtime(Client& client, const ProxyPtr& window, const host::WidgetPtr& label,
                             std::int64_t seconds, const std::string& key);

}  // namespace pilgrim::guild
