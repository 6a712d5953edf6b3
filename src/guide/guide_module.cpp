/*
 * Installs the guide's three objects in the client and connects Guide to its callers. Control
 * reaches Guide by four ways set up in installGuide: host entries, a server operation, the feature
 * hooks and the two resets. installGuide needs HostEntries, FeatureHooks and Resets to be
 * obtainable from the client when it runs.
 */
#include "core/client.h"
#include "core/startup.h"
#include "framework/feature_hooks.h"
#include "framework/ui_manager.h"
#include "guide/guide.h"
#include "guide/guide_layer.h"
#include "guide/guide_list.h"
#include "guide/install.h"

namespace pilgrim::guide {

void installGuideList(Client& client) { client.install<GuideList>(); }

void installGuideLayer(Client& client) { client.install<GuideLayer>(); }

void installGuide(Client& client) {
  client.install<Guide>();
  // The hooks outlive this call, so they hold a copy of this pointer and the client must outlive
  // them. Guide is looked up on each call instead of being stored.
  Client* c = &client;
  auto g = [c]() -> Guide& { return c->get<Guide>(); };
  auto& entries = client.get<HostEntries>();
  // The string is the name callers use and need not match the method, as here, so renaming a
  // method must leave it unchanged.
  entries.bind("script_beginExecByName", &Guide::activeGuideScript);
  entries.bind("onGSLayerClick", &Guide::onGSLayerClick);
  entries.bind("onGSLayerMoveClick", &Guide::onGSLayerMoveClick);
  entries.bind("isExecutionGuide", &Guide::isExecutionGuide);
  entries.bind("StopGuideScriptInGame", &Guide::StopGuideScriptInGame);
  entries.bind("stopGuideScriptAnycase", &Guide::stopGuideScriptAnycase);
  entries.bind("clearAllRectAndGuieAnim", &Guide::clearAllRectAndGuieAnim);
  entries.bind("script_taskDeal", &Guide::script_taskDeal);
  client.ops().bind("activeGuideScriptByServer", &Guide::activeGuideScriptByServer);

  GuideHooks& hooks = client.get<FeatureHooks>().guide;
  hooks.dispatchPauseEvent = [g](int id, const GuideEventArg& arg) {
    g().dispatchPauseEvent(id, arg);
  };
  hooks.setScriptEffectWiatState = [g](bool on) { g().setScriptEffectWiatState(on); };
  hooks.disScriptEffctWait = [g] { g().disScriptEffctWait(); };
  hooks.isGuideByMainface = [g] { return g().isGuideByMainface(); };
  hooks.MainFaceExtendVoer = [g] { g().MainFaceExtendVoer(); };
  hooks.changeTabPageByUIForm = [g] { g().changeTabPageByUIForm(); };
  hooks.stopGuideScript = [g] { g().stopGuideScript(); };
  // The explicit return type hands the current script out as read-only.
  hooks.curGS = [g]() -> const Script* { return g().curGS; };
  hooks.curScriptTag = [g] { return g().curScriptTag; };
  hooks.bindUIObj = [g] { return g().bindUIObj(); };
  hooks.getUS = [g](const Script& s, int tag, const UiEntry* e) { return g().getUS(s, tag, e); };

  // The data wipe and leaving the game stop the guide, at their place in the game's order.
  client.get<Resets>().add(Reset::ScriptTables, 7, [c] { c->get<Guide>().stopGuideScript(); });
  client.get<Resets>().add(Reset::GameExit, 7, [c] { c->get<Guide>().stopGuideScript(); });
}

}  // namespace pilgrim::guide
