#include "core/client.h"
#include "dungeon/copy_handle.h"
#include "dungeon/install.h"
#include "dungeon/requests.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "network/request_catalogue.h"

namespace pilgrim::dungeon {

namespace {
// The dungeon's screens that are not built yet, which its readers open by name.
constexpr const char* kUnbuiltScreens[] = {"transcriptMain", "fuben_06_Open", "fuben_05_Open",
                                           "fuben_04_Open", "fuben_10_Main"};
}  // namespace

void installCopyHandle(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<CopyHandle>();
  auto& ops = client.ops();
  ops.bind("CopyHandle.getListSvrData", &CopyHandle::getListSvrData);
  ops.bind("CopyHandle.getNewResultSvrData", &CopyHandle::getNewResultSvrData);
  ops.bind("CopyHandle.gettongguanSvrData", &CopyHandle::gettongguanSvrData);
  ops.bind("CopyHandle.getfanpaixuhao", &CopyHandle::getfanpaixuhao);
  ops.bind("CopyHandle.getsweepSvrData", &CopyHandle::getsweepSvrData);
  ops.bind("CopyHandle.getFailGotoData", &CopyHandle::getFailGotoData);
  ops.bind("CopyHandle.getbqFormZDLData", &CopyHandle::getbqFormZDLData);
  ops.bind("CopyHandle.getbqFormZYData", &CopyHandle::getbqFormZYData);
  ops.bind("CopyHandle.getbqFormZY2Data", &CopyHandle::getbqFormZY2Data);
  for (const char* name : kUnbuiltScreens) ops.refer("CopyHandle", name);
  Client* c = &client;
  client.get<Openers>().add(openers::Copy_Open, [c] { c->get<CopyHandle>().Copy_Open(); });
  // Nothing of one account's dungeons shows to the next.
  auto& resets = client.get<Resets>();
  resets.add(Reset::ScriptTables, 1, [c] { c->get<CopyHandle>().resetAccount(); });
  resets.add(Reset::GameExit, 1, [c] { c->get<CopyHandle>().resetAccount(); });
}

}  // namespace pilgrim::dungeon
