/*
 * Registers two groups of hub activities with the client: the demon record, and the tower together
 * with the money tree. Pushes reach the handles through readers bound with HuodongHandle, openers
 * show the screens, and forget is called both when the hub's data is emptied and on an account
 * reset. Both functions follow the same steps, but the demon record's opener prepares its
 * description first, and the tree opens through its handle.
 */
#include "activity/huodong_handle.h"
#include "activity/join.h"
#include "activity/small_activities.h"
#include "activity/tower.h"
#include "activity/tower_requests.h"
#include "activity/tower_screens.h"
#include "activity/xiangmolu.h"
#include "activity/xiangmolu_requests.h"
#include "activity/xiangmolu_screen.h"
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "activity/install.h"

namespace pilgrim::activity {

void installDemonRecord(Client& client) {
  client.install<RequestCatalogue>().add<xiangmolu::requests::All>();
  client.install<XiangmoluHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<XiangmoluScreen>();
  screens.form("huodong_liebiao2");
  HuodongHandle::bindReader(client, "getXiangmoList", &XiangmoluHandle::getXiangmoList);
  HuodongHandle::bindReader(client, "getXiangmoLuDesc", &XiangmoluHandle::getXiangmoLuDesc);
  Client* c = &client;
  // The join's completion fits the description pushed before it to the first boss.
  client.get<Openers>().add(
      openers::xiangmolu_Mian, [c](std::optional<std::int64_t>, std::optional<std::int64_t> mode) {
        // The opener's first argument goes unused, as the screen gets the fixed kActivityId. The
        // fitting has to come before the screen call, so that the screen opens on a fitted
        // description.
        c->get<XiangmoluHandle>().FitXiangmoLuDesc(1);
        XiangmoluScreen::xiangmolu_Mian(*c, XiangmoluHandle::kActivityId, mode);
      });
  client.get<HuodongHandle>().onEmptied([c](Emptying) { c->get<XiangmoluHandle>().forget(); });
  // Nothing of one account's bosses shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<XiangmoluHandle>().forget(); });
  }
}

void installTowerAndTree(Client& client) {
  client.install<RequestCatalogue>().add<tower::requests::All>();
  client.install<TowerHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<TowerScreen>();
  screens.install<MoneyTreeScreen>();
  HuodongHandle::bindReader(client, "getSuoyaotaData", &TowerHandle::getSuoyaotaData);
  HuodongHandle::bindReader(client, "getMoneyTreeData", &TowerHandle::getMoneyTreeData);
  Client* c = &client;
  client.get<Openers>().add(
      openers::suoyao_Main, [c](std::optional<std::int64_t>, std::optional<std::int64_t> mode) {
        TowerScreen::suoyao_Main(*c, TowerHandle::kTowerId, mode);
      });
  // Goes to the handle, unlike the tower's opener, which calls its screen directly with the
  // tower's id.
  client.get<Openers>().add(openers::MoneyTreeOpen, [c] { c->get<TowerHandle>().MoneyTreeOpen(); });
  // One handle serves the tower and the tree, so a single registration covers both.
  client.get<HuodongHandle>().onEmptied([c](Emptying) { c->get<TowerHandle>().forget(); });
  // Nothing of one account's tower and tree shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<TowerHandle>().forget(); });
  }
}

}  // namespace pilgrim::activity
