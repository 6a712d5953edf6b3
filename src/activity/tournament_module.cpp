/*
 * Wires the tournaments into the client at installation. It registers their requests, installs the
 * one TournamentHandle and ties each push name to the reader that fills its records. It also
 * registers the opener for the cross-server stages and hooks the handle into the two ways its
 * records are emptied: with the shared activity data and on a reset.
 */
#include "activity/huodong_handle.h"
#include "activity/small_activities.h"
#include "activity/tournament.h"
#include "activity/tournament_requests.h"
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "network/request_catalogue.h"
#include "activity/install.h"

namespace pilgrim::activity {

void installTournaments(Client& client) {
  client.install<RequestCatalogue>().add<tournament::requests::All>();
  client.install<TournamentHandle>();
  using T = TournamentHandle;
  // The string is the name a push is looked up by, so it must stay as spelled even if the method
  // is renamed.
  HuodongHandle::bindReader(client, "getBattleList", &T::getBattleList);
  HuodongHandle::bindReader(client, "getInsprieData", &T::getInsprieData);
  HuodongHandle::bindReader(client, "deciseBattle2", &T::deciseBattle2);
  HuodongHandle::bindReader(client, "guessChampionData", &T::guessChampionData);
  HuodongHandle::bindReader(client, "CrossSeverBattle", &T::CrossSeverBattle);
  HuodongHandle::bindReader(client, "SelectArea", &T::SelectArea);
  HuodongHandle::bindReader(client, "Qualification", &T::Qualification);
  HuodongHandle::bindReader(client, "BattleZhenrong", &T::BattleZhenrong);
  HuodongHandle::bindReader(client, "weedOutMatch", &T::weedOutMatch);
  HuodongHandle::bindReader(client, "whichMatch", &T::whichMatch);
  HuodongHandle::bindReader(client, "CrossSeverGuessChampion", &T::CrossSeverGuessChampion);
  Client* c = &client;
  client.get<Openers>().add(openers::CrossSeverBattleOpen,
                            [c] { c->get<TournamentHandle>().CrossSeverBattleOpen(); });
  // The tournaments' records go with activity_Data; the gold inspire and the guesses outlive it,
  // so the change of account empties them all.
  client.get<HuodongHandle>().onEmptied(
      [c](Emptying) { c->get<TournamentHandle>().forgetWithActivityData(); });
  // Either reset empties everything, the gold inspire and both guess records included.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<TournamentHandle>().forget(); });
  }
}

}  // namespace pilgrim::activity
