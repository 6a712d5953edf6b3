// What another player's view asks of the server (network/request.h).
#pragma once

#include <cstdint>

#include "network/request.h"

namespace pilgrim::playerinfo::requests {

// Declares the messages sent for viewing another player and for the player's own info, each entry
// giving a struct name, its command and its fields. RestoreAvatar, ChangeNickname and
// ChangeSignature share C_CHANGE_MY_INFO: all three lead with `kind`, and only the last two add a
// text.
PILGRIM_REQUESTS(
    (ViewPlayer, C_UI_VIEW_PLAYER_MERGODHOOD, (std::int32_t, id), (std::int8_t, cross)),
    (ViewPartnerEquipment, C_UI_VIEW_FREIENDMER, (std::int32_t, player), (std::int32_t, partner),
     (std::int8_t, cross)),
    (ViewMyInfo, C_VIEW_MY_INFO),
    (RestoreAvatar, C_CHANGE_MY_INFO, (std::int8_t, kind)),
    (ChangeNickname, C_CHANGE_MY_INFO, (std::int8_t, kind), (std::string, name)),
    (ChangeSignature, C_CHANGE_MY_INFO, (std::int8_t, kind), (LongText, sign)),
    (UploadedName, C_UI_GET_UPLOAD_FILE_NAME, (std::string, name)),
    (ShareAnswer, C_UI_SHARE, (std::int8_t, id), (std::int8_t, answer)),
    (ActivationCode, C_UI_INPUT_ACTIVATION_CODE, (std::string, code)));

}  // namespace pilgrim::playerinfo::requests
