/*
 * Replays the stored hint texts in their stored order as rolling messages, all in the one style
 * the caller picked.
 */
#include "welfare/games.h"

#include "core/client.h"
#include "messages/msgbox_handle.h"
#include "messages/roll_messages.h"

namespace pilgrim::welfare {

void floatHints(Client& client, int style) {
  auto& roll = client.get<RollMessages>();
  for (const auto& text : client.get<MsgboxHandle>().messageBox()) roll.msgBoxRoll_main(text, style);
}

}  // namespace pilgrim::welfare
