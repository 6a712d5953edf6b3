#include "activity/huodong_handle.h"
#include "activity/join.h"
#include "core/client.h"
#include "events/general_stage.h"
#include "events/general_stage_screen.h"
#include "events/havoc.h"
#include "events/havoc_screens.h"
#include "events/secret_area.h"
#include "events/secret_screens.h"
#include "dungeon/copy_handle.h"
#include "events/install.h"
#include "events/requests.h"
#include "framework/constants.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"

namespace pilgrim::events {

void installGeneralStage(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<GeneralStageHandle>();
  client.get<ScreenCatalogue>().install<GeneralStageScreen>();
  activity::HuodongHandle::bindReader(client, "callMaster", &GeneralStageHandle::callMaster);
  Client* c = &client;
  client.get<Openers>().add(
      openers::callMusterMain, [c](std::optional<std::int64_t>, std::optional<std::int64_t> mode) {
        GeneralStageScreen::callMusterMain(*c, GeneralStageHandle::kActivityId, mode);
      });
  // The arenas are a part of the shared activity state and go with it.
  client.get<activity::HuodongHandle>().onEmptied(
      [c](activity::Emptying) { c->get<GeneralStageHandle>().forget(); });
  // Nothing of one account's stage shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<GeneralStageHandle>().forget(); });
  }
}

void installHavoc(Client& client) {
  client.install<HavocHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<HavocScreen>();
  screens.form("huodong_liebiao3");
  screens.install<BuffPicker>();
  activity::HuodongHandle::bindReader(client, "getTiangongData", &HavocHandle::getTiangongData);
  activity::HuodongHandle::bindReader(client, "getTiangongDetailData",
                                      &HavocHandle::getTiangongDetailData);
  activity::HuodongHandle::bindReader(client, "ActivitysBuff", &HavocHandle::ActivitysBuff);
  Client* c = &client;
  client.get<Openers>().add(openers::ActivitysBuff_Main, [c] { BuffPicker::ActivitysBuff_Main(*c); });
  client.get<Openers>().add(
      openers::tiangong_Main, [c](std::optional<std::int64_t>, std::optional<std::int64_t> mode) {
        HavocScreen::tiangong_Main(*c, HavocHandle::kActivityId, mode);
      });
  // The battle result screen goes on with the run's next battle.
  client.get<dungeon::CopyHandle>().setNextBattle(
      [c](std::function<void()> done) { c->get<HavocHandle>().everyBatteleGoon(std::move(done)); });
  client.get<activity::HuodongHandle>().onEmptied(
      [c](activity::Emptying) { c->get<HavocHandle>().forget(); });
  // Nothing of one account's run shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<HavocHandle>().forget(); });
  }
}

void installSecretArea(Client& client) {
  client.install<SecretAreaHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<SecretAreaScreen>();
  // The secret area drops in and stands on the screen stack, where the guide finds it.
  client.get<ScreenRows>().addEffect("mj_01", EffectRow{0, std::nullopt, 150, {2, "Widget"}, 1});
  screens.form("mj_02");
  screens.form("mj_03");
  screens.form("mj_04");
  screens.install<SecretBuyDialog>();
  screens.install<SecretRankPopup>();
  activity::HuodongHandle::bindReader(client, "getSecretAreaData", &SecretAreaHandle::getSecretAreaData);
  activity::HuodongHandle::bindReader(client, "getSecretExcData", &SecretAreaHandle::getSecretExcData);
  activity::HuodongHandle::bindReader(client, "getSecretRankData", &SecretAreaHandle::getSecretRankData);
  // The join of activity 12 opens nothing: its floors push opens the area. The area's records
  // are not the shared activity state's and outlive its emptying, but not the account.
  Client* c = &client;
  client.get<Openers>().add(openers::secretAreaMain, [c] {
    if (!SecretAreaScreen::find(*c)) SecretAreaScreen::secretAreaMain(*c, SecretAreaHandle::kActivityId);
  });
  // Nothing of one account's secret area shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<SecretAreaHandle>().forget(); });
  }
}

}  // namespace pilgrim::events
