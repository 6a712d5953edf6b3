/*
 * Wires the guild feature into the client at start-up: the requests, the handler, the push readers
 * under their operation names, the screens, the opener and the resets. Pushes reach the handler by
 * name, outside callers reach the window through the opener, and the resets empty the handler's
 * records. The callbacks keep a client pointer and fetch the handler when they run.
 */
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "guild/battle_views.h"
#include "guild/faction_handle.h"
#include "guild/guild_list.h"
#include "guild/guild_shop.h"
#include "guild/guild_window.h"
#include "guild/install.h"
#include "guild/requests.h"
#include "network/request_catalogue.h"

namespace pilgrim::guild {

void installFactionHandle(Client& client) {
  // Adds the guild's request types to the catalogue before the handler that sends them is
  // installed.
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<FactionHandle>();
  auto& ops = client.ops();
  // The strings are lookup keys, so they must keep their exact spelling, the lower-case `d` of
  // `getpipeidata` included.
  ops.bind("factionHandle.getgangslistData", &FactionHandle::getgangslistData);
  ops.bind("factionHandle.getmyfactionData", &FactionHandle::getmyfactionData);
  ops.bind("factionHandle.getmemberlistData", &FactionHandle::getmemberlistData);
  ops.bind("factionHandle.getqifuData", &FactionHandle::getqifuData);
  ops.bind("factionHandle.getcjgData", &FactionHandle::getcjgData);
  ops.bind("factionHandle.getshopData", &FactionHandle::getshopData);
  ops.bind("factionHandle.getbangzhanData", &FactionHandle::getbangzhanData);
  ops.bind("factionHandle.getBOSSData", &FactionHandle::getBOSSData);
  ops.bind("factionHandle.gettiaozhanData", &FactionHandle::gettiaozhanData);
  ops.bind("factionHandle.getshenqingData", &FactionHandle::getshenqingData);
  ops.bind("factionHandle.getallyUPData", &FactionHandle::getallyUPData);
  ops.bind("factionHandle.getguizeData", &FactionHandle::getguizeData);
  ops.bind("factionHandle.getreportData", &FactionHandle::getreportData);
  ops.bind("factionHandle.getpipeidata", &FactionHandle::getpipeidata);
  auto& screens = client.get<ScreenCatalogue>();
  // Screens with a class of their own are installed by type; the other layouts are registered by
  // form name alone.
  screens.install<GuildWindow>();
  screens.form("bangpai_chushi");
  screens.form("bangpai_liebiao");
  screens.install<CreateGuildPopup>();
  screens.form("bangpai_bangzhan1");
  screens.form("bangpai_bangzhan2");
  screens.form("bangpai_tiaozhan");
  screens.form("bangpai_boss1");
  screens.form("bangpai_bossliebiao1");
  screens.form("bangpai_boss2");
  screens.form("bangpai_qifu");
  screens.form("bangpai_cjg");
  screens.form("bangpai_shangdian");
  screens.form("bangpai_liebiao2");
  screens.install<ExchangePopup>();
  // The views not built yet are drawn by their open functions, by name.
  for (int view = 1; view <= kViews; ++view) {
    // Numbering starts at 1 to match the window's views, so slot 0 of `Faction_currentid` is not
    // touched here. A view gains its class by `builtView` turning true, which also ends its
    // reference by name.
    if (!GuildWindow::builtView(view)) {
      ops.refer("bangpai_main", std::string(Faction_currentid[static_cast<std::size_t>(view)].open));
    }
  }
  Client* c = &client;
  client.get<Openers>().add(openers::Faction_main_Open, [c](std::optional<std::int64_t> view) {
    c->get<FactionHandle>().Faction_main_Open(view);
  });
  // The data wipe and leaving the game empty `Faction_data`.
  client.get<Resets>().add(Reset::ScriptTables, 5, [c] { c->get<FactionHandle>().clearFactionData(); });
  // `clearFactionData` leaves the prayer, library and shop in place, on this reset as on the one
  // above.
  client.get<Resets>().add(Reset::GameExit, 6, [c] { c->get<FactionHandle>().clearFactionData(); });
  // Nothing of one account's guild shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    // `forgetAccount` is needed beside the two calls above because it also covers the prayer,
    // library and shop, which would otherwise carry over to the next account.
    client.get<Resets>().add(reset, 1, [c] { c->get<FactionHandle>().forgetAccount(); });
  }
}

}  // namespace pilgrim::guild
