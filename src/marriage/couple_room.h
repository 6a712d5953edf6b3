// The couple dungeon room's data and protocol: the room push `UI_TYPE_MY_COUPLES_DUNGEON` (its
// snapshot, the member changes every dungeon room shares, and its own dungeon change) and the
// room's requests. It holds `MarryCopy_Data` and `MarryCopy_List`, which outlive the room (the
// next snapshot rewrites them), and notifies `RoomChange`; the room screen follows it.
//
// A push is read whole before anything is stored: one that ends early, names a seat outside 0-1
// or a cell outside 0-5, moves a unit out of an empty cell, or changes a room before its snapshot
// is logged and changes nothing.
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

namespace marriage {

// One dungeon the captain may choose (`MarryCopy_List`).
struct CoupleDungeon {
  std::int64_t id = 0;
  std::string name;
  std::int64_t lv = 0;
  std::int64_t grade = 0;  // quality grade: row grade + 1 of the equipment qualities
};

inline constexpr int kCoupleSeats = 2;

struct CoupleRoomRecord : teamdungeon::RoomSeats<kCoupleSeats> {
  // [1]: the dungeon shown, as a position in the list (none when the server's is outside it).
  std::optional<std::size_t> current;
  std::int64_t header = 0;  // [2], shown as a plain number
};

class CoupleRoom {
 public:
  using Done = std::function<void()>;
  using RoomChange = teamdungeon::RoomChange;

  explicit CoupleRoom(Client& client) : client_(client) {}

  // UI_TYPE_MY_COUPLES_DUNGEON
  void InitMarryCopyRoom();

  const std::optional<CoupleRoomRecord>& MarryCopy_Data() const { return room_; }
  const std::vector<CoupleDungeon>& MarryCopy_List() const { return list_; }
  // The dungeon the room shows; none before a snapshot or when it is outside the list.
  const CoupleDungeon* currentDungeon() const;
  void forgetAccount();
  // The room of the last snapshot was entered (a create or an enter completed): a room that
  // shows already is told to draw itself whole again.
  void roomEntered() { notify(RoomChange::Kind::Entered); }

  // ----- requests
  void create(Done done);  // `EnterMarryCopy`
  void enter(Done done);   // `EnterMarryCopyForChat`
  void setReady(bool ready);
  void start();
  void summon();
  // The captain's move of cell `source` onto cell `target` (both from 0).
  void move(Done done, int source, int target);
  void changeDungeon(Done done, std::int64_t id);
  void exit();

  Changes<RoomChange> changes;

 private:
  void notify(RoomChange::Kind kind, int index = 0, std::string name = {});

  Client& client_;
  std::optional<CoupleRoomRecord> room_;
  std::vector<CoupleDungeon> list_;
};

}  // namespace marriage
}  // namespace pilgrim
