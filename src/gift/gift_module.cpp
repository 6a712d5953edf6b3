#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "gift/gift_centre.h"
#include "gift/gift_handle.h"
#include "gift/install.h"
#include "gift/requests.h"
#include "network/request_catalogue.h"

namespace pilgrim::gift {

void installGift(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<GiftHandle>();
  auto& ops = client.ops();
  ops.bind("GiftHandle.getGiftData", &GiftHandle::getGiftData);
  ops.bind("GiftHandle.getLoadingData", &GiftHandle::getLoadingData);
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<GiftCentreScreen>();
  screens.form("libao_02");
  Client* c = &client;
  client.get<Openers>().add(openers::Gift_Open, [c] { GiftCentreScreen::Gift_Open(*c); });
  // Nothing of one account's gifts shows to the next: the data reset empties them at the gifts'
  // place, the game exit with the other records of the account.
  client.get<Resets>().add(Reset::ScriptTables, 6, [c] { c->get<GiftHandle>().forget(); });
  client.get<Resets>().add(Reset::GameExit, 1, [c] { c->get<GiftHandle>().forget(); });
}

}  // namespace pilgrim::gift
