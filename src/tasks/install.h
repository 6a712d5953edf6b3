// The install functions of tasks, the tip popup and the story cut-in.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::tasks {

void installTaskHandle(Client& client);  // the task handler, its pushes, the list and NPC dialog
void installTipPopup(Client& client);    // the server's tip popup "xiaotieshi"
void installStoryCutIn(Client& client);  // the story cut-in "renwuzhuanyong"

}  // namespace pilgrim::tasks
