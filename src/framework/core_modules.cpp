// Operations of the framework's own modules that the entry points and proxies reach by name.
#include <algorithm>

#include "core/client.h"
#include "framework/install.h"
#include "framework/constants.h"
#include "core/system.h"

namespace pilgrim {

void installPublicVar(Client& client) {
  // The dungeon chapters, empty until the dungeon feature fills them.
  client.install<GameCopyData>();
  auto& game = client.host().game();
  client.scriptScaleX = game.getGameScreenScaleX();
  client.scriptScaleY = game.getGameScreenScaleY();
  float m = std::min(client.scriptScaleX, client.scriptScaleY);
  if (m > 0) {
    float d = 20.0f / m;
    client.host().windows().setMaxLongPressOffset(d * d);
  }
}

void installModalShow(Client& client) {
  // show: the receiving end of a modal call; the dialog keeps the argument table so that its
  // buttons can answer it.
  client.ops().define("show", [](const List& a) -> Value {
    auto proxy = a.empty() ? nullptr : a[0].object<Proxy>();
    auto args = a.size() > 2 ? a[2].object<Args>() : nullptr;
    if (proxy) proxy->args = args;
    return {};
  });
}

void installRegist(Client& client) {
  auto& ops = client.ops();
  Client* c = &client;
  ops.define("ExitGameRunSetParamforScript", [c](const List& a) -> Value {
    c->log().line(a.empty() ? std::string() : a[0].to_display());
    c->ops().call("ChatHandle.clear");
    return {};
  });
  ops.refer("framework", "ChatHandle.clear");
  ops.define("fmloading_Main", [c](const List&) -> Value {
    return c->ops().call("UIManager.removeAllUI");
  });
  ops.refer("framework", "UIManager.removeAllUI");
  ops.define("scriptGameRunInside", [c](const List&) -> Value {
    return c->ops().call("Guide.dispatchPauseEvent", {Value("EventID_StateChange")});
  });
  ops.refer("framework", "Guide.dispatchPauseEvent");
  ops.define("script_pauseByExitGameRun", [](const List&) -> Value { return {}; });
  ops.define("prepareLoadUiXml", [c](const List& a) -> Value {
    if (!a.empty() && a[0].is_number() && a[0].as_int() == 1) {
      c->host().factory().loadUI_XML("xml/juese.xml");
    }
    return {};
  });
}

}  // namespace pilgrim
