// The install function of the chat: its records, pushes and host entries, its screens and the
// resets of its state.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::chat {

void installChatHandle(Client& client);

}  // namespace pilgrim::chat
