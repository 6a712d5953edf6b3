// The team dungeon's records: the room the player sits in (`PepCopy_RoomData`), the lobby's team
// lists (`PepCopy_ListData`, `PepCopy_SearchData`) and the dungeons a team can be made for
// (`PepCopy_RoomNameList`).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/room_seats.h"

namespace pilgrim::teamdungeon {

// Seats are 0-2 and cells 0-5 on the wire; the records keep them from 0 too.
inline constexpr int kSeats = 3;
inline constexpr int kCells = 6;
// A partner cell of 6 or more on the wire: the member has no partner on a cell.
inline constexpr std::int64_t kNoPartnerCell = 6;

// The hero's look, a cell's unit and a seat are the kit's room seats' (`kit/room_seats.h`).
using kit::CellUnit;
using kit::HeroLook;
using kit::Seat;

// What every dungeon room holds, whatever its number of seats: the team room has three, the
// couple room two. The room pushes' member changes work on this part alone (room_ops.h).
template <int N>
struct RoomSeats {
  static constexpr int kSeatCount = N;
  int my_pos = 0;
  std::array<Seat, N> seats;
  std::array<std::optional<CellUnit>, kCells> pos;
  bool AMI_CAP = false;
  const Seat& own() const { return seats[static_cast<std::size_t>(my_pos)]; }
};

struct RoomRecord : RoomSeats<kSeats> {
  std::string name;  // [1]
  std::string team;  // [2], the team number as text
  std::int64_t lv = 0;
};

// One team of a lobby list.
struct TeamEntry {
  std::string name;     // [1]
  std::int64_t team = 0;  // [2]
  std::string members;  // [3] "members/capacity"
  std::string level;    // [4]
  std::string text;     // [5]
};

struct TeamList {
  std::string StartTime;
  std::int64_t RemainC = 0, SumC = 0;
  std::int64_t _IFTHERE = 0;
  std::int64_t num = 0;  // teams of the last push: the last `num` entries
  std::vector<TeamEntry> teams;
};

struct DungeonReward {
  std::int64_t icon = 0;  // below 300 "icon", 300-499 "icon2", 500 and above "icon3"
  std::string name;
  std::int64_t quality = 0;  // 0-based row of EQUIP_QUALITY
  std::int64_t num = 0;
  std::string desc;
};

// One dungeon of the create screen.
struct DungeonChoice {
  std::int64_t id = 0;
  std::string name;
  std::int64_t quality = 0;  // 0-based row of PET_QUALITY
  std::int64_t image = 0;    // picture of "huodong"
  std::string level;         // the level followed by "级"
  bool open = false;
  std::vector<DungeonReward> awards;  // at most three
};

}  // namespace pilgrim::teamdungeon
