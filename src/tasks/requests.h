// What the task screens ask of the server (network/request.h). The NPC dialog's button sends the
// request the server names in its push, with the server's own format: that one is no declaration
// here (`ResponseService::sendFormatted`).
#pragma once

#include "network/request.h"

namespace pilgrim::tasks::requests {

PILGRIM_REQUESTS(
    (QuestList, C_UI_QUEST_GET_LIST, (std::uint8_t, mode)),
    (QuestView, C_UI_QUEST_VIEW, (std::int32_t, taskId)),
    (QuestAutoPath, C_UI_QUEST_AUTOPATH, (std::int32_t, taskId)),
    (QuestOperate, C_UI_QUEST_OPERATE, (std::int32_t, taskId)),
    (TipExecute, C_UI_WAKEY_EXECUTE, (std::int32_t, tipId)));

}  // namespace pilgrim::tasks::requests
