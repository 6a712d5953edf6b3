// Layouts the effects create themselves (never opened as screens).
#include "framework/effects/effects.h"
#include "framework/install.h"
#include "framework/screen_binding.h"

namespace pilgrim {

void installEffectForms(Client& client) {
  auto& screens = client.get<ScreenCatalogue>();
  screens.form("kong");
  screens.form("zhandouli");
  screens.form("lingquxiaoguo");
}

}  // namespace pilgrim
