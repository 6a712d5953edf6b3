// What the chat and the loudspeaker ask of the server (network/request.h).
#pragma once

#include <cstdint>
#include <string>

#include "network/request.h"

namespace pilgrim::chat::requests {

// `channel` is the server's channel (0 world, 1 scene, 2 guild, 3 private), `target` the private
// partner or -1, `cells` the six item cells joined by commas.
PILGRIM_REQUESTS(
    (ChatText, C_UI_CHAT_REQ, (std::uint8_t, channel), (LongText, content),
     (std::int32_t, target), (std::string, cells)),
    (ChatVoice, C_UI_CHAT_REQ, (std::uint8_t, channel), (LongText, content),
     (std::int32_t, target), (std::string, cells), (std::uint8_t, voice), (std::string, file),
     (std::int16_t, seconds)),
    (HornText, C_UI_CHAT_TIP_REQ, (std::string, text)),
    (ViewAttachment, C_UI_VIEW_ACCESSORY, (std::string, key)));

}  // namespace pilgrim::chat::requests
