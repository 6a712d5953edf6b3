#include "pet/pet_dialogs.h"

#include "core/client.h"
#include "framework/screen_binding.h"
#include "pet/embattle.h"
#include "pet/install.h"
#include "pet/pet_handle.h"

namespace pilgrim::pet {

bool PetDialogs::openEmbattle() {
  Client* c = &client_;
  return client_.get<PetHandle>().sendPetEmbattleRequest(
      [c] { EmbattleScreen::petFormationOpen(*c); });
}

void installPetDialogs(Client& client) {
  client.install<PetDialogs>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<EmbattleScreen>();
  screens.form("cw_bzliebiao");
}

}  // namespace pilgrim::pet
