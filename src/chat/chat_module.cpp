#include "chat/chat_handle.h"
#include "chat/chat_window.h"
#include "chat/install.h"
#include "chat/mini_chat.h"
#include "chat/requests.h"
#include "chat/voice.h"
#include "chat/markup.h"
#include "core/client.h"
#include "core/startup.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "mainface/mainface.h"
#include "network/request_catalogue.h"

namespace pilgrim::chat {

void installChatHandle(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<ChatHandle>();
  client.install<MiniChat>();
  client.install<HornHandle>();
  client.install<DudiHandle>();
  // Emotes are the rich-text creator's default pictures.
  client.host().factory().setDefaultPictureSheet(kEmoteSheet);
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<ChatScreen>();
  screens.form("biaoqianliebiao");
  screens.form("liaotianneirong");
  screens.form("biaoqingliebiao");
  screens.install<ChannelPicker>();
  screens.install<HornBanner>();
  screens.install<HornPopup>();
  screens.form("liaotianyulan");
  screens.form("yuyin");
  screens.form("biaoqianliebiao2");
  auto& ops = client.ops();
  ops.bind("ChatHandle.reposeChat", &ChatHandle::reposeChat);
  ops.bind("HornHandle.getSvrData", &HornHandle::getSvrData);
  client.get<HostEntries>().bind("popChatMsg", &ChatHandle::popChatMsg);
  client.get<HostEntries>().bind("onRecStateChange", &DudiHandle::dudiHandleCallBack);
  Client* c = &client;
  // The player action menu's private chat names it.
  client.get<Openers>().add(openers::chatprivateMain, [c](std::int64_t id, std::string name) {
    ChatScreen::chatprivateMain(*c, id, name);
  });
  client.get<Openers>().add(openers::Chat_MainOpen, [c] { ChatScreen::Chat_MainOpen(*c); });
  // The main face slides the mini chat with its icon bar.
  client.get<mainface::Mainface>().miniChatVisible = [c](std::int64_t mode) {
    c->get<MiniChat>().setminiChatVisible(mode);
  };
  // Nothing of one account's chat shows to the next, whichever way the account is left. The
  // host's screen reset and leaving the running game forget the chat window's lists and the
  // voice playback; the data wipe starts the channels, marks and waiting messages afresh.
  auto& resets = client.get<Resets>();
  resets.add(Reset::Screens, 12, [c] { c->get<ChatHandle>().clear(); });
  resets.add(Reset::GameRunLeft, 1, [c] { c->get<ChatHandle>().clear(); });
  resets.add(Reset::ScriptTables, 8, [c] { c->get<ChatHandle>().initChatQueques(); });
  resets.add(Reset::ScriptTables, 1, [c] { c->get<ChatHandle>().resetAccount(); });
  resets.add(Reset::GameExit, 1, [c] { c->get<ChatHandle>().resetAccount(); });
}

}  // namespace pilgrim::chat
