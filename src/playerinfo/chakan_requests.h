// What another player's view asks of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::playerinfo::requests {

PILGRIM_REQUESTS(
    (ViewPlayer, C_UI_VIEW_PLAYER_MERGODHOOD, (std::int32_t, id), (std::int8_t, cross)),
    (ViewPartnerEquipment, C_UI_VIEW_FREIENDMER, (std::int32_t, player), (std::int32_t, partner),
     (std::int8_t, cross)));

}  // namespace pilgrim::playerinfo::requests
