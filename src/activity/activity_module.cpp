#include "activity/huodong_handle.h"
#include "activity/hub_screen.h"
#include "activity/install.h"
#include "activity/join.h"
#include "activity/requests.h"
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
  Client* c = &client;
  auto& hub = client.get<HuodongHandle>();
  hub.setHubOpener([c] { HubScreen::activity_Main(*c); });
  hub.setHubQuery([c] { return HubScreen::find(*c) != nullptr; });
  auto& openers = client.get<Openers>();
  openers.add(openers::huodong_Open, [c] { c->get<HuodongHandle>().huodong_Open(); });
  openers.add(openers::Joinactivitys, [c](std::int64_t id, std::optional<std::int64_t> mode,
                                          std::function<void()> callback) {
    c->get<JoinDispatch>().Joinactivitys(id, mode, std::move(callback));
  });
  client.ops().bind("Activitys_Back1", [c](std::optional<std::int64_t> flag) {
    HubScreen::Activitys_Back1(*c, flag);
  });
  for (const char* const* name = JoinDispatch::kByName; *name; ++name) {
    client.ops().refer("Joinactivitys", *name);
  }
  // Nothing of one account's activities shows to the next: the data reset and the game exit
  // empty activity_Data (and, through its listeners, every activity's records).
  client.get<FeatureHooks>().clearActivityData = [c] {
    c->get<HuodongHandle>().empty(Emptying::AccountReset);
  };
}

}  // namespace pilgrim::activity
