#include "activity/huodong_handle.h"
#include "activity/join.h"
#include "core/client.h"
#include "escort/escort.h"
#include "escort/escort_requests.h"
#include "escort/escort_screens.h"
#include "escort/install.h"
#include "framework/feature_hooks.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"

namespace pilgrim::escort {

void installEscort(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<EscortHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<EscortScreen>();
  screens.install<OfferPanel>();
  screens.install<CartPopup>();
  screens.form("huodong_xiaobiaoche");
  screens.form("huodong_liebiao4");
  using E = EscortHandle;
  activity::HuodongHandle::bindReader(client, "getfinaceCarData", &E::getfinaceCarData);
  activity::HuodongHandle::bindReader(client, "getOnefinaceCarData", &E::getOnefinaceCarData);
  activity::HuodongHandle::bindReader(client, "getNewfinaceCar", &E::getNewfinaceCar);
  Client* c = &client;
  client.get<Openers>().add(openers::finaceCar_Open, [c] { EscortScreen::open(*c); });
  // The escort sends no join: its own opening request goes out at once.
  client.get<Openers>().add(
      openers::finaceCar_Mian, [c](std::optional<std::int64_t>, std::optional<std::int64_t> mode) {
        c->get<EscortHandle>().finaceCar_Mian(E::kEscortId, mode);
      });
  // The road, its log, the cart looked at and the offer are a part of the shared activity state
  // and go with it; the escort's own state goes with the data reset and leaving the game.
  client.get<activity::HuodongHandle>().onEmptied(
      [c](activity::Emptying) { c->get<EscortHandle>().forgetPushed(); });
  client.get<Resets>().add(Reset::ScriptTables, 4, [c] { c->get<EscortHandle>().clearEscortData(); });
  client.get<Resets>().add(Reset::GameExit, 5, [c] { c->get<EscortHandle>().clearEscortData(); });
}

}  // namespace pilgrim::escort
