/*
 * Wires the team dungeon into the client at start-up: its requests, its record holder, its screens
 * and forms, the readers for its three pushes, the join hook, two openers and the account resets.
 * Pushes then reach `TeamDungeonHandle` through the reader names bound here, and other features
 * reach the lobby through the openers.
 */
#include "activity/huodong_handle.h"
#include "activity/join.h"
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "teamdungeon/install.h"
#include "teamdungeon/lobby_screen.h"
#include "teamdungeon/requests.h"
#include "teamdungeon/room_screen.h"
#include "teamdungeon/team_handle.h"

namespace pilgrim::teamdungeon {

void installTeamDungeon(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<TeamDungeonHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<RoomScreen>();
  screens.install<PartnerPicker>();
  screens.form("huodong_liebiao12");
  screens.install<LobbyScreen>();
  screens.form("huodong_liebiao10");
  screens.install<CreateScreen>();
  screens.form("huodong_liebiao14");
  using activity::HuodongHandle;
  HuodongHandle::bindReader(client, "InitEnterRoom", &TeamDungeonHandle::InitEnterRoom);
  HuodongHandle::bindReader(client, "getRoomListData", &TeamDungeonHandle::getRoomListData);
  HuodongHandle::bindReader(client, "getCreateRoomData", &TeamDungeonHandle::getCreateRoomData);
  Client* c = &client;
  // The activity join for id 8 empties the team records first; its completion opens the lobby
  // on the list pushed before it.
  auto& join = client.get<activity::JoinDispatch>();
  // Clearing has to come before the join is sent: done on completion, it would wipe the list that
  // the server has just pushed.
  join.setBeforeJoin(TeamDungeonHandle::kActivityId,
                     [c] { c->get<TeamDungeonHandle>().beforeJoin(); });
  // The first argument is ignored, as this opener serves a single activity id; only the mode is
  // passed on.
  client.get<Openers>().add(openers::PepsCopy_Main, [c](std::optional<std::int64_t>,
                                                        std::optional<std::int64_t> mode) {
    LobbyScreen::PepsCopy_Main(*c, TeamDungeonHandle::kActivityId, mode);
  });
  client.get<Openers>().add(openers::PepCopy_EnterFromChat, [c](std::int64_t teamNumber) {
    LobbyScreen::PepCopy_EnterFromChat(*c, teamNumber);
  });
  // Nothing of one account's team, lists or dungeons shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    // `forgetAccount` only empties fields, so running it for both resets in a row does no more
    // than running it once.
    client.get<Resets>().add(reset, 1, [c] { c->get<TeamDungeonHandle>().forgetAccount(); });
  }
}

}  // namespace pilgrim::teamdungeon
