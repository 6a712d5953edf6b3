/*
 * Wires the friends, the rankings and the nearby players into the client. Each function installs
 * its handler first, then files its screens and row layouts, binds the data reads by name, adds
 * its openers and hooks the handler's reset into two reset points. The registered lambdas hold
 * only the client and look the handler up when they run.
 */
#include "core/client.h"
#include "core/startup.h"
#include "framework/constants.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "playerinfo/around.h"
#include "playerinfo/around_screen.h"
#include "playerinfo/friends.h"
#include "playerinfo/friends_screen.h"
#include "playerinfo/install.h"
#include "playerinfo/rank.h"
#include "playerinfo/rank_screen.h"
#include "playerinfo/requests.h"

namespace pilgrim::playerinfo {

void installFriends(Client& client) {
  // The requests of the friends, the rankings and the nearby players.
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<GoodFriendHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<FriendsScreen>();
  // The friends screen drops in and stands on the screen stack, where the guide finds it.
  client.get<ScreenRows>().addEffect("haoyou_main", EffectRow{0, std::nullopt, 150, {2, "Widget"}, 1});
  // The two tab pages and the two row layouts are filed as plain forms, since they are shown
  // inside the friends screen and not opened by themselves.
  screens.form("haoyou_haoyouliebiao");
  screens.form("haoyou_haoyoushenqing");
  screens.form("haoyou_liebiao1");
  screens.form("haoyou_liebiao2");
  screens.install<AddFriendPopup>();
  auto& ops = client.ops();
  ops.bind("GoodFriendHandle.getFriendListData", &GoodFriendHandle::getFriendListData);
  ops.bind("GoodFriendHandle.getApplyListData", &GoodFriendHandle::getApplyListData);
  // The lambdas copy this pointer, so the client has to outlive the openers and reset steps added
  // here.
  Client* c = &client;
  auto& openers = client.get<Openers>();
  openers.add(openers::GoodFriend_Open, [c] { c->get<GoodFriendHandle>().GoodFriend_Open(); });
  openers.add(openers::GoodFriend_Main,
              [c](std::int64_t tab) { c->get<GoodFriendHandle>().GoodFriend_Main(tab); });
  // Nothing of one account's friends shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    // One step under two resets: resetAccount can run again on lists that are already empty and
    // has to bear that.
    client.get<Resets>().add(reset, 1, [c] { c->get<GoodFriendHandle>().resetAccount(); });
  }
}

// Adds no requests of its own: those of the rankings come in with installFriends, so that function
// is needed as well.
void installRank(Client& client) {
  client.install<RankHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<RankScreen>();
  screens.form("paihangbang_liebiao1");
  screens.form("paihangbang_liebiao2");
  auto& ops = client.ops();
  ops.bind("RankHandle.getRankClasses", &RankHandle::getRankClasses);
  ops.bind("RankHandle.getRankDetail", &RankHandle::getRankDetail);
  Client* c = &client;
  client.get<Openers>().add(openers::Rank_Open, [c] { c->get<RankHandle>().Rank_Open(); });
  // Nothing of one account's rankings shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<RankHandle>().resetAccount(); });
  }
}

void installAround(Client& client) {
  client.install<AroundHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<AroundScreen>();
  screens.form("zhouwei_liebiao1");
  screens.form("zhouwei_liebiao2");
  client.ops().bind("AroundHandle.getAroundData", &AroundHandle::getAroundData);
  // The host entry shares its name with the opener below but leads elsewhere: the host reaches the
  // menu on a tapped player, the opener asks for the list.
  client.get<HostEntries>().bind("Around_Open", &AroundHandle::Around_Menu_Open);
  Client* c = &client;
  client.get<Openers>().add(openers::Around_Open, [c] { c->get<AroundHandle>().Around_Open(); });
  // Nothing of one account's neighbours shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<AroundHandle>().resetAccount(); });
  }
}

}  // namespace pilgrim::playerinfo
