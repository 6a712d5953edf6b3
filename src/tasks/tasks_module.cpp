/*
 * Wires three features into the client, one install function each: the tasks, the tip popup and
 * the story cut-in. An install function registers its handler and screens, then binds the names by
 * which server operations or the host reach the handler's methods. The first two also hook the
 * account resets, and those callbacks look the handler up through the client at the moment they
 * run.
 */
#include "tasks/install.h"

#include "core/startup.h"
#include "core/client.h"
#include "framework/constants.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "tasks/requests.h"
#include "tasks/task_handle.h"
#include "tasks/task_screens.h"
#include "tasks/tip_popup.h"

namespace pilgrim::tasks {

void installTaskHandle(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<TaskHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<TaskListScreen>();
  // The row layout is registered as a bare form: its widgets are bound by TaskListScreen::bindRow,
  // not by a screen class of its own.
  screens.form("renwu_04");
  screens.install<NpcDialogScreen>();
  // The NPC dialog pops in and stands on the screen stack, where the guide finds it.
  client.get<ScreenRows>().addEffect("renwu_01", EffectRow{1, std::nullopt, 150, {2, "Widget"}, 1});
  auto& ops = client.ops();
  ops.bind("taskHandle.gettask", &TaskHandle::gettask);
  ops.bind("taskHandle.gettaskView", &TaskHandle::gettaskView);
  ops.bind("taskHandle.getNPCData", &TaskHandle::getNPCData);
  // The lambdas below keep this pointer by value, so the client must outlive what is registered
  // with it.
  Client* c = &client;
  client.get<Openers>().add(openers::Task_Open, [c] { c->get<TaskHandle>().Task_Open(); });
  // The change of account forgets the former account's tasks.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<TaskHandle>().forgetAccount(); });
  }
}

void installTipPopup(Client& client) {
  client.install<TipPopup>();
  client.get<ScreenCatalogue>().install<TipPopupScreen>();
  client.ops().bind("xiaotieshi_getSurData", &TipPopup::xiaotieshi_getSurData);
  Client* c = &client;
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<TipPopup>().forgetAccount(); });
  }
}

// There is no reset hook here: the handler's one piece of state, the tap flag, is set anew
// whenever the cut-in opens.
void installStoryCutIn(Client& client) {
  client.install<StoryCutIn>();
  client.get<ScreenCatalogue>().install<CutInScreen>();
  client.get<HostEntries>().bind("renwuzhuanyongOpen", &StoryCutIn::renwuzhuanyongOpen);
}

}  // namespace pilgrim::tasks
