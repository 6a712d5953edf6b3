/*
 * Plugs offer types 6 and 7 into the shared type registry, so their content is read and their
 * panels are built through a lookup by type number, and enters six form names in the screen
 * catalogue.
 */
#include "core/client.h"
#include "framework/screens.h"
#include "welfare/games.h"
#include "welfare/offer_types.h"
#include "welfare/type6_slot_machine.h"
#include "welfare/type7_money_cat.h"
#include "welfare/welfare_window.h"

namespace pilgrim::welfare {

void installWelfareGames(Client& client) {
  auto& types = client.get<OfferTypes>();
  types.add(6, {.read = &readSlotMachineOffer,
                .makePanel = &WelfareWindow::makePanel<SlotMachinePanel>});
  types.add(7, {.read = &readMoneyCatOffer,
                .makePanel = &WelfareWindow::makePanel<MoneyCatPanel>});
  auto& screens = client.get<ScreenCatalogue>();
  for (const char* form : {"fuli_11", "fuli_12", "fuli_13", "fuli_14", "fuli_15", "fuli_16"}) {
    screens.form(form);
  }
}

}  // namespace pilgrim::welfare
