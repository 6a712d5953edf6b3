#include "activity/huodong_handle.h"
#include "activity/install.h"
#include "activity/join.h"
#include "activity/requests.h"
#include "core/client.h"
#include "framework/feature_hooks.h"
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
  for (const char* const* name = JoinDispatch::kByName; *name; ++name) {
    client.ops().refer("Joinactivitys", *name);
  }
  // Nothing of one account's activities shows to the next: the data reset and the game exit
  // empty activity_Data (and, through its listeners, every activity's records).
  Client* c = &client;
  client.get<FeatureHooks>().clearActivityData = [c] {
    c->get<HuodongHandle>().empty(Emptying::AccountReset);
  };
}

}  // namespace pilgrim::activity
