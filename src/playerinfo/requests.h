// What the friends, rankings and nearby screens ask of the server (network/request.h).
#pragma once

#include <cstdint>
#include <string>

#include "network/request.h"

namespace pilgrim::playerinfo::requests {

// Pairs each request name with its protocol id and the typed fields it carries, if it has any. A
// friend or requester goes by 32-bit id, but AddFriend sends a name; ViewRank and ViewAround carry
// one byte, so 255 is their ceiling.
PILGRIM_REQUESTS(
    (ViewFriends, C_UI_VIEW_ALLFRIEND),
    (ViewFriendRequests, C_UI_VIEW_ALLFRIEND_ASK),
    (AcceptFriend, C_UI_AGREE_ADD_REIND, (std::int32_t, requesterId)),
    (RefuseFriend, C_UI_REFUSE_FRIEND_ASK, (std::int32_t, requesterId)),
    (AddFriend, C_UI_ADD_FRIEND, (std::string, name)),
    (DeleteFriend, C_UI_DELETE_FRIEND, (std::int32_t, friendId)),
    (TakeFriendStamina, C_UI_POSTFRIENDSTAMINA, (std::int32_t, friendId)),
    (ViewRankClasses, C_UI_VIEW_RANK_TYPES),
    (ViewRank, C_UI_RANK_VIEW, (std::uint8_t, uid)),
    (ViewAround, C_UI_VIEW_AROUND, (std::uint8_t, page)));

}  // namespace pilgrim::playerinfo::requests
