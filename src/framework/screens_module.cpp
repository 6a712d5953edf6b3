// The install functions of the screen lifecycle, the screen stack and render batches. The screen
// operations keep names where something outside the layer's C++ names them: the scenario files
// open a screen by its layout name, and layouts bind `close` and `ClickOutSide_CloseForm`.
#include "framework/batch_tools.h"
#include "framework/install.h"
#include "core/client.h"
#include "framework/constants.h"
#include "framework/countdown.h"
#include "framework/feature_hooks.h"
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
  client.install<Screens>();
  Client* c = &client;
  auto& ops = client.ops();

  // tool.openForm(name, onClose, reopen, soundId, afterShown) -> the proxy (new or open), or nil.
  ops.bind("tool.openForm",
           [c](const std::string& name, std::function<void()> onClose, std::optional<int> reopen,
               std::optional<int> soundId, const Value& afterShown) {
             Screens::OpenOptions o;
             o.onClose = std::move(onClose);
             o.reopen = reopen.value_or(0) == 1;
             o.soundId = soundId.value_or(1);
             if (afterShown.is_function()) {
               o.afterShown = [afterShown](const List& l) { return afterShown.call(l); };
             }
             return c->get<Screens>().openForm(name, std::move(o)).proxy;
           });
  // close(proxy, x, y, widget, after): a button's handler.
  ops.bind("close", [c](ProxyPtr proxy, const Value& x, const Value& y, const Value& widget,
                        std::function<void()> after) {
    c->get<Screens>().close(proxy, std::move(after));
  });
  ops.bind("ClickOutSide_CloseForm",
           [c](ProxyPtr proxy, std::optional<float> x, std::optional<float> y) {
             c->get<Screens>().ClickOutSide_CloseForm(proxy, x.value_or(0), y.value_or(0));
           });
}

void installUiManager(Client& client) {
  client.install<UIManager>();
  for (const char* name : {"Guide.curGS", "Guide.curScriptTag", "Guide.bindUIObj", "Guide.getUS",
                           "Guide.dispatchPauseEvent"}) {
    client.ops().refer("UIManager", name);
  }
}

void installBatchTools(Client& client) {
  client.install<BatchTools>();
}

}  // namespace pilgrim
