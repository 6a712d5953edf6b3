// What the gift centre and the login gift ask of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::gift::requests {

PILGRIM_REQUESTS((ViewGifts, C_UI_VIEW_GIFTPACKET),
                 (ClaimGift, C_UI_POST_GIFT, (std::uint8_t, id)),
                 (ClaimLoginDay, C_UI_POST_LOGIN_PACKET, (std::uint8_t, day), (std::uint8_t, kind)));

}  // namespace pilgrim::gift::requests
