// Operations of the framework's own modules that the entry points and proxies reach by name.
#include <algorithm>

#include "core/client.h"
#include "framework/install.h"
#include "framework/constants.h"
#include "core/system.h"
#include "framework/ui_manager.h"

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
  client.ops().bind("show", [](ProxyPtr proxy, const Value& sender, std::shared_ptr<Args> args) {
    if (proxy) proxy->args = std::move(args);
  });
}

void installRegist(Client& client) {
  auto& ops = client.ops();
  Client* c = &client;
  ops.bind("ExitGameRunSetParamforScript", [c](const Value& why) {
    c->log().line(why.is_nil() ? std::string() : why.to_display());
    c->ops().call("ChatHandle.clear");
  });
  ops.refer("framework", "ChatHandle.clear");
  ops.bind("fmloading_Main", &UIManager::removeAllUI);
  ops.bind("scriptGameRunInside", [c] {
    return c->ops().call("Guide.dispatchPauseEvent", {Value("EventID_StateChange")});
  });
  ops.refer("framework", "Guide.dispatchPauseEvent");
  ops.bind("script_pauseByExitGameRun", [] {});
  // 1: the role screen's layout is read ahead of its first opening.
  ops.bind("prepareLoadUiXml", [c](const Value& which) {
    if (which.is_number() && which.as_int() == 1) c->host().factory().loadUI_XML("xml/juese.xml");
  });
}

}  // namespace pilgrim
