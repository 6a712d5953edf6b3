/*
 * Wires the dungeon feature into the client: its requests, the CopyHandle object and the battle
 * overlay come first, then its screens and forms, the operations bound by name, a host entry, the
 * openers and the account resets. Later calls reach the feature through those registrations. The
 * opener and reset closures look CopyHandle up when they run instead of holding a reference to it.
 */
#include "core/client.h"
#include "core/startup.h"
#include "dungeon/battle_screens.h"
#include "dungeon/bestronger_screen.h"
#include "dungeon/card_screens.h"
#include "dungeon/copy_handle.h"
#include "dungeon/install.h"
#include "dungeon/requests.h"
#include "dungeon/stage_list.h"
#include "dungeon/sweep_dialog.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"

namespace pilgrim::dungeon {

void installCopyHandle(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<CopyHandle>();
  client.install<BattleOverlay>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<StageListScreen>();
  screens.form("fuben_03");
  screens.install<SweepScreen>();
  screens.form("fuben_08");
  screens.form("fuben_09");
  screens.install<FirstClearScreen>();
  screens.install<CardScreen>();
  screens.install<BattleResultScreen>();
  screens.install<FailAdviceScreen>();
  screens.form("fuben_11");
  screens.form("guanzhan");
  screens.install<BeStrongerScreen>();
  screens.form("bq_02");
  screens.form("bq_03");
  screens.form("bq_06");
  screens.form("bq_07");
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
  client.get<HostEntries>().bind("openBattlePlay", &BattleOverlay::guanzhang_Battle_Ui_Show);
  // The closures below are stored and run later, so they keep this pointer by value. The client
  // has to outlive the openers and resets that hold them.
  Client* c = &client;
  auto& openers = client.get<Openers>();
  openers.add(openers::Copy_Open, [c] { c->get<CopyHandle>().Copy_Open(); });
  // The short form of the opener after it: page 0 and no resource id.
  openers.add(openers::bq_Form_Open,
              [c] { BeStrongerScreen::bq_Form_EnterMain(*c, 0, std::nullopt); });
  openers.add(openers::bq_Form_EnterMain, [c](std::int64_t page, std::optional<std::int64_t> res) {
    BeStrongerScreen::bq_Form_EnterMain(*c, page, res);
  });
  // Nothing of one account's dungeons and advice shows to the next.
  auto& resets = client.get<Resets>();
  // Registered under two resets, so resetAccount can run twice in a row and has to cope with
  // records that are already empty.
  resets.add(Reset::ScriptTables, 1, [c] { c->get<CopyHandle>().resetAccount(); });
  resets.add(Reset::GameExit, 1, [c] { c->get<CopyHandle>().resetAccount(); });
}

}  // namespace pilgrim::dungeon
