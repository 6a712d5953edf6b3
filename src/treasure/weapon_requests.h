// What the divine weapon screens ask of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::treasure::weapon_requests {

// How a weapon is raised.
inline constexpr std::uint8_t kForge = 1, kRefine = 2;

PILGRIM_REQUESTS(
    (ViewWeapons, C_UI_VIEW_SHENBING),
    (ViewWeaponDetails, C_UI_VIEW_SHENBING_DETAIL),
    // Forge (1) or refine (2) the weapon; `extra` 1 refines with the extra material (a forge 0).
    (ForgeOrRefine, C_UI_DEBLOCK_REFINE_SHENBING, (std::uint8_t, id), (std::uint8_t, kind),
     (std::uint8_t, extra)));

}  // namespace pilgrim::treasure::weapon_requests
