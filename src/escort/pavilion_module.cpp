#include "activity/huodong_handle.h"
#include "activity/join.h"
#include "core/client.h"
#include "escort/install.h"
#include "escort/pavilion.h"
#include "escort/pavilion_requests.h"
#include "escort/pavilion_screen.h"
#include "framework/feature_hooks.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"

namespace pilgrim::escort {

void installPavilion(Client& client) {
  client.install<RequestCatalogue>().add<pavilion::requests::All>();
  client.install<PavilionHandle>();
  client.get<ScreenCatalogue>().install<PavilionScreen>();
  activity::HuodongHandle::bindReader(client, "getCangbaoData", &PavilionHandle::getCangbaoData);
  Client* c = &client;
  client.get<Openers>().add(openers::CangBao_Main,
                            [c](std::optional<std::int64_t> id, std::optional<std::int64_t> type) {
                              PavilionScreen::CangBao_Main(*c, id, type);
                            });
  // The tiers are a part of the shared activity state and go with it; nothing of one account's
  // pavilion shows to the next.
  client.get<activity::HuodongHandle>().onEmptied(
      [c](activity::Emptying) { c->get<PavilionHandle>().forget(); });
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<PavilionHandle>().forget(); });
  }
}

}  // namespace pilgrim::escort
