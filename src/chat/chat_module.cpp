#include "chat/chat_handle.h"
#include "chat/install.h"
#include "chat/requests.h"
#include "core/client.h"
#include "core/startup.h"
#include "framework/feature_hooks.h"
#include "network/request_catalogue.h"

namespace pilgrim::chat {

void installChatHandle(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<ChatHandle>();
  auto& ops = client.ops();
  ops.bind("ChatHandle.reposeChat", &ChatHandle::reposeChat);
  client.get<HostEntries>().bind("popChatMsg", &ChatHandle::popChatMsg);
  Client* c = &client;
  auto& hooks = client.get<FeatureHooks>();
  hooks.clearChat = [c] { c->get<ChatHandle>().clear(); };
  hooks.initChatQueues = [c] { c->get<ChatHandle>().initChatQueques(); };
  // Nothing of one account's chat shows to the next, whichever way the account is left.
  auto& resets = client.get<Resets>();
  resets.add(Reset::ScriptTables, 1, [c] { c->get<ChatHandle>().resetAccount(); });
  resets.add(Reset::GameExit, 1, [c] { c->get<ChatHandle>().resetAccount(); });
}

}  // namespace pilgrim::chat
