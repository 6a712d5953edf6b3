// The install functions of tasks, the tip popup and the story cut-in.
//
// What the feature keeps and does: tasks: `TaskHandle` (the list push, the task
// views fetched per row and kept there under the task they carry, the NPC dialog push, the
// requests, `Task_Open`; it notifies `TaskChange`, and an opener that finds its screen open
// notifies first and the open screen redraws), the task list `renwu_02` with its rows `renwu_04`,
// the NPC dialog `renwu_01` (its button sends the server's own request only when the format holds
// nothing but value letters, and a completion closes the dialog only while it shows the push the
// request was sent for), the server's tip popup `xiaotieshi` and the story cut-in `renwuzhuanyong`.
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
inline constexpr OpenerName<> Task_Open{"Task_Open"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::tasks {

void installTaskHandle(Client& client);  // the task handler, its pushes, the list and NPC dialog
void installTipPopup(Client& client);    // the server's tip popup "xiaotieshi"
void installStoryCutIn(Client& client);  // the story cut-in "renwuzhuanyong"

}  // namespace pilgrim::tasks
