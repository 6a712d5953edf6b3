// Operations of the framework's own modules that the entry points and proxies reach by name.
#include <algorithm>

#include "core/startup.h"
#include "core/client.h"
#include "framework/install.h"
#include "framework/constants.h"
#include "framework/feature_hooks.h"
#include "core/system.h"
#include "framework/ui_manager.h"

namespace pilgrim {

namespace {

// show: the receiving end of a modal call; the dialog keeps the argument table so that its
// buttons can answer it.
void show(ProxyPtr proxy, const Value& /*sender*/, std::shared_ptr<Args> args) {
  if (proxy) proxy->args = std::move(args);
}

// The host entries of the start-up module.
class Regist {
 public:
  explicit Regist(Client& client) : client_(client) {}
  // "ExitGameRunSetParamforScript"(why): the reason logged, then the steps of leaving the running
  // game (the chat lists).
  void ExitGameRunSetParamforScript(const Value& why) {
    client_.log().line(why.is_nil() ? std::string() : why.to_display());
    client_.get<Resets>().run(Reset::GameRunLeft);
  }
  // "scriptGameRunInside": the guide hears of the change of game state, by the event's number as
  // every other event reaches it.
  void scriptGameRunInside() {
    client_.get<FeatureHooks>().guide.event(guide::EventID_StateChange);
  }
  // "script_pauseByExitGameRun": nothing is paused by the layer.
  void script_pauseByExitGameRun() {}
  // "prepareLoadUiXml"(which): 1 reads the role screen's layout ahead of its first opening.
  void prepareLoadUiXml(const Value& which) {
    if (which.is_number() && which.as_int() == 1) {
      client_.host().factory().loadUI_XML("xml/juese.xml");
    }
  }

 private:
  Client& client_;
};

}  // namespace

void installPublicVar(Client& client) {
  auto& game = client.host().game();
  client.scriptScaleX = game.getGameScreenScaleX();
  client.scriptScaleY = game.getGameScreenScaleY();
  float m = std::min(client.scriptScaleX, client.scriptScaleY);
  if (m > 0) {
    float d = 20.0f / m;
    client.host().windows().setMaxLongPressOffset(d * d);
  }
}

void installModalShow(Client& client) { client.ops().bind("show", &show); }

void installRegist(Client& client) {
  client.install<Regist>();
  client.get<HostEntries>().bind("ExitGameRunSetParamforScript", &Regist::ExitGameRunSetParamforScript);
  client.get<HostEntries>().bind("fmloading_Main", &UIManager::removeAllUI);
  client.get<HostEntries>().bind("scriptGameRunInside", &Regist::scriptGameRunInside);
  client.get<HostEntries>().bind("script_pauseByExitGameRun", &Regist::script_pauseByExitGameRun);
  client.get<HostEntries>().bind("prepareLoadUiXml", &Regist::prepareLoadUiXml);
}

}  // namespace pilgrim
