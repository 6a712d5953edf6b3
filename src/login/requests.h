// What the login screens and the notices ask of the server (network/request.h).
#pragma once

#include "network/request.h"

namespace pilgrim::login::requests {

PILGRIM_REQUESTS(
    (EnterServer, C_UI_ENTER_SERVER),
    (RandomName, C_UI_RANDOM_NAME),
    // flag is always 1; school 0-3.
    (CreateRole, C_UI_CREATE_ROLE, (std::string, name), (std::uint8_t, flag),
     (std::uint8_t, school), (std::string, imei), (std::string, androidId),
     (std::string, channelId), (std::int32_t, memory)),
    // kind 0: a duel invitation.
    (AllyInvite, C_UI_ALLY_INVITE, (std::int32_t, playerId), (std::uint8_t, kind)),
    (SendFlower, C_UI_SEND_FLOWER, (std::int32_t, playerId), (std::int16_t, count)),
    // answer 0 accepts, 1 refuses.
    (AnswerInvitation, C_UI_Ally_PK_DEAL_INVITATION, (std::string, inviter),
     (std::uint8_t, kind), (std::uint8_t, answer)));

}  // namespace pilgrim::login::requests
