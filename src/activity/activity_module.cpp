#include "activity/demon_overlay.h"
#include "activity/huodong_handle.h"
#include "activity/hub_screen.h"
#include "activity/install.h"
#include "activity/join.h"
#include "activity/requests.h"
#include "activity/settlement_screen.h"
#include "mainface/mainface.h"
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"

namespace pilgrim::activity {

void installActivity(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<HuodongHandle>();
  client.install<JoinDispatch>();
  HuodongHandle::bindReader(client, "getActivitysList", &HuodongHandle::getActivitysList);
  HuodongHandle::bindReader(client, "getActivityDesc", &HuodongHandle::getActivityDesc);
  HuodongHandle::bindReader(client, "getAddnumData", &HuodongHandle::getAddnumData);
  HuodongHandle::bindReader(client, "getActivitysRules", &HuodongHandle::getActivitysRules);
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<HubScreen>();
  screens.form("huodong_liebiao1");
  screens.install<SettlementScreen>();
  screens.form("huodong_mowangsl");
  client.install<DemonOverlay>();
  Client* c = &client;
  HuodongHandle::bindReader(client, "acticitysClear", &HuodongHandle::acticitysClear);
  HuodongHandle::bindReader(client, "DevilsKing", &HuodongHandle::DevilsKing);
  auto& openers = client.get<Openers>();
  openers.add(openers::huodong_Open, [c] { c->get<HuodongHandle>().huodong_Open(); });
  openers.add(openers::Joinactivitys, [c](std::int64_t id, std::optional<std::int64_t> mode,
                                          std::function<void()> callback) {
    c->get<JoinDispatch>().Joinactivitys(id, mode, std::move(callback));
  });
  openers.add(openers::activity_Main, [c] { HubScreen::activity_Main(*c); });
  openers.add(openers::activity_JSMain, [c] { SettlementScreen::activity_JSMain(*c); });
  client.ops().bind("Activitys_Back1", [c](std::optional<std::int64_t> flag) {
    HubScreen::Activitys_Back1(*c, flag);
  });
  for (const char* const* name = JoinDispatch::kByName; *name; ++name) {
    client.ops().refer("Joinactivitys", *name);
  }
  // Nothing of one account's activities shows to the next: the data reset and the game exit
  // empty activity_Data (and, through its listeners, every activity's records).
  auto& resets = client.get<Resets>();
  resets.add(Reset::ScriptTables, 2, [c] { c->get<HuodongHandle>().empty(Emptying::AccountReset); });
  resets.add(Reset::GameExit, 2, [c] { c->get<HuodongHandle>().empty(Emptying::AccountReset); });
  // The host's screen reset closes the overlay when there is one; the main face set up again
  // after the demon king's scene closes it in any case.
  resets.add(Reset::Screens, 13, [c] {
    if (c->get<DemonOverlay>().exists()) c->get<DemonOverlay>().MowangSL_close();
  });
  client.get<mainface::Mainface>().demonSceneLeft = [c] { c->get<DemonOverlay>().MowangSL_close(); };
}

}  // namespace pilgrim::activity
