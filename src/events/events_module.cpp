#include "activity/huodong_handle.h"
#include "activity/join.h"
#include "core/client.h"
#include "events/general_stage.h"
#include "events/general_stage_screen.h"
#include "events/install.h"
#include "events/requests.h"
#include "framework/feature_hooks.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"

namespace pilgrim::events {

void installGeneralStage(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<GeneralStageHandle>();
  client.get<ScreenCatalogue>().install<GeneralStageScreen>();
  activity::HuodongHandle::bindReader(client, "callMaster", &GeneralStageHandle::callMaster);
  Client* c = &client;
  client.get<activity::JoinDispatch>().setScreenOpener(
      GeneralStageHandle::kActivityId, [c](std::optional<std::int64_t> mode) {
        GeneralStageScreen::callMusterMain(*c, GeneralStageHandle::kActivityId, mode);
      });
  // The arenas are a part of the shared activity state and go with it.
  client.get<activity::HuodongHandle>().onEmptied(
      [c](activity::Emptying) { c->get<GeneralStageHandle>().forget(); });
  // Nothing of one account's stage shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<GeneralStageHandle>().forget(); });
  }
}

}  // namespace pilgrim::events
