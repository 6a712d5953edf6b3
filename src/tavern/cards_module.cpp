#include "core/client.h"
#include "framework/constants.h"
#include "framework/feature_hooks.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "tavern/cards_dialogs.h"
#include "tavern/cards_handle.h"
#include "tavern/cards_requests.h"
#include "tavern/install.h"

namespace pilgrim::tavern {

void installTavernCards(Client& client) {
  client.install<RequestCatalogue>().add<cards::requests::All>();
  client.install<TavernCards>();
  auto& ops = client.ops();
  ops.bind("tavernHandle.getTavernCard", &TavernCards::getTavernCard);
  ops.bind("tavernHandle.getTavernCardDesc", &TavernCards::getTavernCardDesc);
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<RecruitDialog>();
  // The recruit dialog pops in (its panel) and stands on the screen stack, where the guide finds
  // it.
  client.get<ScreenRows>().addEffect("jiuguan_05", EffectRow{1, std::nullopt, 150, {502, "Widget"}, 1});
  screens.install<FragmentDialog>();
  screens.form("jiuguan_03");
  Client* c = &client;
  // Nothing of one account's hero cards shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<TavernCards>().forgetAccount(); });
  }
}

}  // namespace pilgrim::tavern
