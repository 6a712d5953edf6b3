#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "playerinfo/friends.h"
#include "playerinfo/friends_screen.h"
#include "playerinfo/install.h"
#include "playerinfo/requests.h"

namespace pilgrim::playerinfo {

void installFriends(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<GoodFriendHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<FriendsScreen>();
  screens.form("haoyou_haoyouliebiao");
  screens.form("haoyou_haoyoushenqing");
  screens.form("haoyou_liebiao1");
  screens.form("haoyou_liebiao2");
  screens.install<AddFriendPopup>();
  auto& ops = client.ops();
  ops.bind("GoodFriendHandle.getFriendListData", &GoodFriendHandle::getFriendListData);
  ops.bind("GoodFriendHandle.getApplyListData", &GoodFriendHandle::getApplyListData);
  Client* c = &client;
  auto& openers = client.get<Openers>();
  openers.add(openers::GoodFriend_Open, [c] { c->get<GoodFriendHandle>().GoodFriend_Open(); });
  openers.add(openers::GoodFriend_Main,
              [c](std::int64_t tab) { c->get<GoodFriendHandle>().GoodFriend_Main(tab); });
  // Nothing of one account's friends shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<GoodFriendHandle>().resetAccount(); });
  }
}

}  // namespace pilgrim::playerinfo
