#include "activity/small_activities.h"
#include "activity/vitality.h"
#include "activity/vitality_requests.h"
#include "activity/vitality_screen.h"
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "activity/install.h"

namespace pilgrim::activity {

void installVitality(Client& client) {
  client.install<RequestCatalogue>().add<vitality::requests::All>();
  client.install<ActivityHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<VitalityScreen>();
  screens.form("huoyuedu_liebiao");
  client.ops().bind("ActivityHandle.getSvrData", &ActivityHandle::getSvrData);
  Client* c = &client;
  // The view request's completion alone opens the screen: a failed request opens nothing.
  client.get<Openers>().add(openers::Activity_Open, [c] {
    c->get<ActivityHandle>().sendViewActivity([c] { VitalityScreen::open(*c); });
  });
  // Nothing of one account's points and chests shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<ActivityHandle>().forgetAccount(); });
  }
}

}  // namespace pilgrim::activity
