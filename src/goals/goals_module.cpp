#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "goals/fs_handle.h"
#include "goals/goal_screens.h"
#include "goals/install.h"
#include "goals/requests.h"
#include "network/request_catalogue.h"

namespace pilgrim::goals {

void installGoals(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<FsHandle>();
  auto& ops = client.ops();
  ops.bind("fsHandle.getBigGiftData", &FsHandle::getBigGiftData);
  ops.bind("fsHandle.getBigGiftListData", &FsHandle::getBigGiftListData);
  ops.bind("fsHandle.getBigGiftFinalData", &FsHandle::getBigGiftFinalData);
  ops.bind("fsHandle.getGantanhao", &FsHandle::getGantanhao);
  ops.bind("fsHandle.getRefreshBtnsData", &FsHandle::getRefreshBtnsData);
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<EventScreen>();
  screens.install<FinalRewardPopup>();
  screens.form("fs_02");
  screens.form("fs_03");
  Client* c = &client;
  // Icon 56: only the opening's completion opens the event, so a refused opening opens nothing.
  client.get<Openers>().add(openers::fangsong_01_Open, [c] {
    c->get<FsHandle>().open([c] { EventScreen::open(*c); });
  });
  // Nothing of one account's goals, claims and marks shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<FsHandle>().forgetAccount(); });
  }
}

}  // namespace pilgrim::goals
