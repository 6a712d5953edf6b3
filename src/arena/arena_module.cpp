/*
 * Registers the arena's requests, server operations, screens and openers with the client, and in a
 * second function the screens of the tournaments. Screens with a class of their own go in by type,
 * while rows and tab pages go in by form name. The openers run later, when some other code asks
 * for a screen, so they look up what they need at that moment.
 */
#include "activity/huodong_handle.h"
#include "activity/join.h"
#include "activity/tournament.h"
#include "arena/arena_screen.h"
#include "arena/bracket_screen.h"
#include "arena/kuafu_knockout_screen.h"
#include "arena/qualifier_screen.h"
#include "arena/install.h"
#include "arena/kuafu_hub_screen.h"
#include "arena/kuafu_qualification_screen.h"
#include "arena/pk_handle.h"
#include "arena/requests.h"
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"

namespace pilgrim::arena {

void installArena(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<PKHandle>();
  auto& ops = client.ops();
  // Each operation is bound under a string separate from the method, so renaming a method must
  // leave the string as it is.
  ops.bind("PKHandle.getchallengeData", &PKHandle::getchallengeData);
  ops.bind("PKHandle.refreshchallengeData", &PKHandle::refreshchallengeData);
  ops.bind("PKHandle.getreportData", &PKHandle::getreportData);
  ops.bind("PKHandle.getexchangeData", &PKHandle::getexchangeData);
  ops.bind("PKHandle.getranking_listData", &PKHandle::getranking_listData);
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<ArenaScreen>();
  screens.install<RankingPopup>();
  screens.install<ExchangeDialog>();
  // Forms without a screen class in the catalogue: the three tab pages jingji_02, jingji_03 and
  // jingji_05, and the rows and cells placed in the lists.
  for (const char* form : {"jingji_02", "jingji_03", "jingji_04", "jingji_05", "jingji_06",
                           "jingji_08", "jingji_liebiao1"}) {
    screens.form(form);
  }
  // The callbacks outlive this call, so they capture a pointer to the client, which must itself
  // outlive the openers and resets that hold them.
  Client* c = &client;
  client.get<Openers>().add(openers::PK_Main_Open, [c](std::optional<std::int64_t> page) {
    c->get<PKHandle>().PK_Main_Open(page);
  });
  // Nothing of one account's arena shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    // The handle is fetched when the reset runs, and both resets take the same path, so leaving
    // the game clears the arena just as a reset of the script tables does.
    client.get<Resets>().add(reset, 1, [c] { c->get<PKHandle>().forget(); });
  }
}

// Only screens and openers are added here; unlike installArena it installs no handle, no requests
// and no reset.
void installTournamentScreens(Client& client) {
  auto& screens = client.get<ScreenCatalogue>();
  auto& openers = client.get<Openers>();
  Client* c = &client;
  // The decisive battle's qualifier, its bracket and champion guess.
  screens.install<QualifierScreen>();
  screens.form("huodong_liebiao7");
  screens.form("huodong_liebiao9");
  screens.install<BracketScreen>();
  screens.install<ChampionGuessPopup>();
  screens.form("huodong_juezhan3");
  openers.add(openers::decisBattleMain, [c](std::int64_t activity, std::optional<std::int64_t> mode) {
    QualifierScreen::decisBattleMain(*c, activity, mode);
  });
  // The opener's signature carries an activity id, but the bracket takes none, so it is dropped.
  openers.add(openers::decisBattle2Main,
              [c](std::int64_t) { BracketScreen::decisBattle2Main(*c); });
  // The cross-server knockout, its replay picker and its champion guess.
  screens.install<KnockoutScreen>();
  screens.install<ReplayPicker>();
  screens.install<CrossGuessPopup>();
  screens.form("huodong_kuafu05");
  screens.form("huodong_kuafuliebiao4");
  // The hub is looked up at the moment of opening and only when the caller came from it; otherwise
  // the knockout gets a null hub.
  openers.add(openers::WeedoutMain, [c](bool fromHub) {
    ProxyPtr hub = fromHub ? c->get<Screens>().getselfByxml(activity::TournamentHandle::kCrossHub)
                           : nullptr;
    KnockoutScreen::WeedoutMain(*c, hub);
  });
  // The cross-server hub, its server list and the qualification.
  screens.install<KuafuHubScreen>();
  screens.install<AreaScreen>();
  screens.install<QualificationScreen>();
  for (const char* form : {"huodong_kuafuliebiao1", "huodong_kuafuliebiao2", "huodong_kuafuliebiao3"}) {
    screens.form(form);
  }
  openers.add(openers::BatteleCrossSeversMain,
              [c] { KuafuHubScreen::BatteleCrossSeversMain(*c); });
  openers.add(openers::QualificationMain,
              [c] { QualificationScreen::QualificationMain(*c); });
}

}  // namespace pilgrim::arena
