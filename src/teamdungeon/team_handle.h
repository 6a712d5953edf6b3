// The team dungeon's data and protocol (`huodongHandle`'s team readers): the room push with its
// seven operations, the lobby's list push, the create screen's dungeon list, and every team
// request. It holds the records and notifies `RoomChange`; the room screen follows it. The lobby
// and the create screen draw on their requests' completions, which come after the pushes.
//
// A push is read whole before anything is stored: one that ends early, or names a seat outside
// 0-2 or a cell outside 0-5, is logged and changes nothing, and so is a room change before the
// room's snapshot.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "teamdungeon/records.h"
#include "teamdungeon/room_ops.h"

namespace pilgrim {

class Client;

namespace teamdungeon {

// What the team room does to the lobby it opened over, for the lobby that stays open under it.
enum class LobbyChange {
  RoomOpened,  // the room opens: the lobby stays open behind it, hidden
  RoomLeaving, // the room is being left for the lobby: it shows again
  RoomLeft,    // the room has gone: the lobby shows the full list again from page 1
  RoomClosed,  // the room was closed for good: the lobby closes with it
};

class TeamDungeonHandle {
 public:
  static constexpr std::int64_t kActivityId = 8;
  using Done = std::function<void()>;

  explicit TeamDungeonHandle(Client& client) : client_(client) {}

  // ----- pushes
  void InitEnterRoom();     // UI_TYPE_MY_TEAMING_DUNGEON
  void getRoomListData();   // UI_TYPE_TEAMING_DUNGEONS
  void getCreateRoomData(); // UI_TYPE_WANNA_CREATE_TEAMING_DUNGEON

  // ----- the records
  const std::optional<RoomRecord>& PepCopy_RoomData() const { return room_; }
  const TeamList& PepCopy_ListData() const { return list_; }
  const std::optional<TeamList>& PepCopy_SearchData() const { return search_; }
  const std::vector<DungeonChoice>& PepCopy_RoomNameList() const { return choices_; }
  // `InitAllPepData`: the full list, the dungeon list and the room go; the search results stay.
  void InitAllPepData();
  // The join of the activity: the records go and the lobby's mode is the full list.
  void beforeJoin();
  // Every record of the account, the search results too.
  void forgetAccount();
  // A create or a join completed with the room of the last snapshot: a room that shows already
  // (the player came into another team from it) is told to draw itself whole again.
  void roomEntered() { notify(RoomChange::Kind::Entered); }

  // ----- the lobby's list mode (`flag` of `PepCopy_mind`: false full list, true search)
  bool searching() const { return searching_; }
  void setSearching(bool on) { searching_ = on; }
  // The kind of the last list push (`_type`), until the join decision clears it.
  const std::optional<std::int64_t>& lastListKind() const { return lastKind_; }
  void clearLastListKind() { lastKind_.reset(); }
  // Empties the full list (before the lobby is asked for page 1 again).
  void emptyList() { list_ = {}; }

  // ----- `ChangeFlag`: a room change cancelled the captain's drag
  bool changeFlag() const { return changeFlag_; }
  void clearChangeFlag() { changeFlag_ = false; }

  // ----- the room's requests
  void moveUnit(Done done, int sourceCell, int targetCell);
  void kick(int seat);
  void summon();
  void changePartner(Done done, std::int64_t partnerId);
  void changeCouplePartner(Done done, std::int64_t partnerId);
  void startDungeon();
  void setReady(bool ready);
  void exitRoom();
  // ----- the lobby's
  // A page (from 1) of all teams (team 0) or one team's search; `failed` runs when it fails.
  void viewTeams(Done done, std::int64_t page, std::int64_t team, Done failed = {});
  // Source 0 the lobby, 1 a chat link; team 0 any team.
  void enterTeam(Done done, std::int64_t source, std::int64_t team);
  void viewDungeonChoices(Done done);
  void createTeam(Done done, std::int64_t dungeonId);

  Changes<RoomChange> changes;
  Changes<LobbyChange> lobbyChanges;

 private:
  void notify(RoomChange::Kind kind, int index = 0, std::string name = {});
  // Op 1 to 4 while the player is captain: the drag in progress is cancelled.
  void cancelDrag();
  bool roomOp(int op);

  Client& client_;
  std::optional<RoomRecord> room_;
  TeamList list_;
  std::optional<TeamList> search_;
  std::vector<DungeonChoice> choices_;
  bool searching_ = false;
  std::optional<std::int64_t> lastKind_;
  bool changeFlag_ = false;
};

}  // namespace teamdungeon
}  // namespace pilgrim
