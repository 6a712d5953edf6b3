// The install functions of the screen lifecycle, the screen stack and render batches. The screen
// operations keep names where something outside the layer's C++ names them: the scenario files
// open a screen by its layout name, and layouts bind `close` and `ClickOutSide_CloseForm`.
#include "framework/batch_tools.h"
#include "framework/install.h"
#include "core/client.h"
#include "framework/constants.h"
#include "framework/countdown.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screen_binding.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "framework/ui_manager.h"
#include "core/value_args.h"

namespace pilgrim {

void installScreenTools(Client& client) {
  client.install<ScreenCatalogue>();
  client.install<ScreenRows>();
  client.install<ScreenRegistry>();
  client.install<FeatureHooks>();
  client.install<Resets>();
  client.install<Openers>();
  client.install<Screens>();
  auto& ops = client.ops();
  ops.bind("tool.openForm", &Screens::openFormNamed);
  ops.bind("close", &Screens::closeTapped);
  ops.bind("ClickOutSide_CloseForm", &Screens::ClickOutSide_CloseForm);
}

void installUiManager(Client& client) {
  client.install<UIManager>();
}

void installBatchTools(Client& client) {
  client.install<BatchTools>();
}

}  // namespace pilgrim
