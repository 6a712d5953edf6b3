// The member changes that every dungeon room's push carries after its snapshot, read and applied
// the same way for the team room (three seats) and the couple room (two): op 1 a member left,
// 2 two cells exchanged, 3 a member's partner changed, 4 a member joined, 5 ready changed, 6 the
// room is gone. The snapshot (op 0) and any op of a room's own (the couple room's 7) stay with
// the room's handler, which reads the seat records with `readSeat`.
//
// A change is read whole before anything is stored: one that ends early, names a seat or a cell
// outside the room, or comes before the snapshot is logged and changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "network/push_reader.h"
#include "teamdungeon/records.h"

namespace pilgrim {

class Logger;

namespace teamdungeon {

struct RoomChange {
  enum class Kind {
    Cancel,     // a room change while the player is captain: the drag in progress ends
    Left,       // `name` left the room (floated while the room shows)
    Joined,     // `name` joined it
    Seat,       // seat `index` (from 0) to redraw
    Cell,       // cell `index` (from 0) to redraw
    OwnReady,   // the player's own ready state changed
    Dissolved,  // the room is gone: leave it
    Dungeon,    // the room's dungeon changed (the couple room's own op)
    Entered,    // the player entered the room of the last snapshot: a room that shows is drawn
                // whole again (the snapshot itself draws nothing)
  };
  Kind kind;
  int index = 0;
  std::string name;
};

// A seat record as read, before it is stored.
struct SeatRead {
  Seat seat;
  std::int64_t heroCell = 0;
  CellUnit hero;
  std::int64_t partnerCell = kNoPartnerCell;
  CellUnit partner;
  bool hasPartner() const { return partnerCell < kNoPartnerCell; }
  // Where its units stand fits the six cells (checked before anything is stored).
  bool placesValid() const;
};

// A whole seat record for seat `index` (from 0); an empty seat reads nothing after its first byte.
SeatRead readSeat(PushReader& in, int index);
// Fields 4 to 19 of a seat record (avatar to partner power): the joined member of op 4.
SeatRead readSeatBody(PushReader& in, int index, SeatRead r = {});
inline bool cellInRange(std::int64_t cell) { return cell >= 0 && cell < kCells; }

// What a room's handler lends the changes: where they log, whom they tell, and how a change
// while the player is captain cancels the drag.
struct RoomOpSink {
  Logger& log;
  std::string_view label;  // "team room", "couple room"
  std::function<void(RoomChange::Kind, int, std::string)> notify;
  // Sets the room's `ChangeFlag` and tells the screen to end the drag (only while captain).
  std::function<void()> cancelDrag;
  // Whether an exchange may start from an empty cell (the team room takes it as it comes; the
  // couple room refuses it, as its server never sends one).
  bool emptySourceMoves = true;
};

// Logs a change that is not stored, with the reason.
void refuseRoomOp(const RoomOpSink& sink, std::int64_t op, const std::string& why);
// Logs a change that came before the room's snapshot.
void refuseEarlyRoomOp(const RoomOpSink& sink, std::int64_t op);

// The seat marker of seat `index` (from 0): picture 249 + index of "huodong".
int seatMarker(int index);
// Column 1 of the realm table for a member's realm, and of the partner qualities for a quality.
int realmNameColour(std::int64_t realm);
int partnerNameColour(std::int64_t quality);

// Applies op 1-6 of a room push to `room`; false for any other op (the caller's own or unknown).
template <class Room>
bool applyRoomOp(std::int64_t op, PushReader& in, std::optional<Room>& room,
                 const RoomOpSink& sink) {
  constexpr int N = Room::kSeatCount;
  const auto seatIn = [](std::int64_t seat) { return seat >= 0 && seat < N; };
  const std::string seats = "a seat outside 0-" + std::to_string(N - 1);
  auto refuse = [&](const std::string& why) {
    refuseRoomOp(sink, op, why);
    return true;  // the op is the room's, though nothing of it is stored
  };
  auto noRoom = [&] {
    if (room) return false;
    refuseEarlyRoomOp(sink, op);
    return true;
  };
  auto tell = [&](RoomChange::Kind kind, std::int64_t index = 0, std::string name = {}) {
    sink.notify(kind, static_cast<int>(index), std::move(name));
  };
  auto cell = [&](std::int64_t k) -> std::optional<CellUnit>& {
    return room->pos[static_cast<std::size_t>(k)];
  };
  switch (op) {
    case 1: {
      const std::int64_t seat = in.b(), heroCell = in.b(), partnerCell = in.b(), captain = in.b();
      if (in.exhausted()) return refuse("ended early");
      if (noRoom()) return true;
      if (!seatIn(seat) || !seatIn(captain)) return refuse("names " + seats);
      if (!cellInRange(heroCell) || partnerCell < 0) return refuse("names a cell outside 0-5");
      sink.cancelDrag();
      auto& s = room->seats[static_cast<std::size_t>(seat)];
      tell(RoomChange::Kind::Left, seat, s.name);
      s = Seat{};
      cell(heroCell).reset();
      room->seats[static_cast<std::size_t>(captain)].captain = true;
      room->AMI_CAP = captain == room->my_pos;
      if (partnerCell < kNoPartnerCell) {
        cell(partnerCell).reset();
        tell(RoomChange::Kind::Cell, partnerCell);
      }
      tell(RoomChange::Kind::Cell, heroCell);
      for (int k = 0; k < N; ++k) tell(RoomChange::Kind::Seat, k);
      return true;
    }
    case 2: {
      const std::int64_t a = in.b(), b = in.b();
      if (in.exhausted()) return refuse("ended early");
      if (noRoom()) return true;
      if (!cellInRange(a) || !cellInRange(b)) return refuse("names a cell outside 0-5");
      if (!sink.emptySourceMoves && !cell(a)) return refuse("moves from an empty cell");
      std::swap(cell(a), cell(b));
      tell(RoomChange::Kind::Cell, a);
      tell(RoomChange::Kind::Cell, b);
      return true;
    }
    case 3: {
      const std::int64_t at = in.b(), quality = in.b();
      CellUnit unit;
      unit.actor = in.s();
      unit.id = in.i();
      std::string name = in.s();
      const std::int64_t seat = in.b();
      unit.fight = in.i();
      if (in.exhausted()) return refuse("ended early");
      if (noRoom()) return true;
      if (!seatIn(seat)) return refuse("names " + seats);
      if (!cellInRange(at)) return refuse("names a cell outside 0-5");
      sink.cancelDrag();
      unit.marker = seatMarker(static_cast<int>(seat));
      cell(at) = std::move(unit);
      auto& s = room->seats[static_cast<std::size_t>(seat)];
      s.petName = std::move(name);
      s.petNameColor = partnerNameColour(quality);
      tell(RoomChange::Kind::Cell, at);
      tell(RoomChange::Kind::Seat, seat);
      return true;
    }
    case 4: {
      const std::int64_t seat = in.b();
      SeatRead r = readSeatBody(in, seatIn(seat) ? static_cast<int>(seat) : 0);
      if (in.exhausted()) return refuse("ended early");
      if (noRoom()) return true;
      if (!seatIn(seat)) return refuse("names " + seats);
      if (!r.placesValid()) return refuse("names a cell outside 0-5");
      sink.cancelDrag();
      room->seats[static_cast<std::size_t>(seat)] = r.seat;
      tell(RoomChange::Kind::Joined, seat, r.seat.name);
      cell(r.heroCell) = r.hero;
      if (r.hasPartner()) {
        cell(r.partnerCell) = r.partner;
        tell(RoomChange::Kind::Cell, r.partnerCell);
      }
      tell(RoomChange::Kind::Cell, r.heroCell);
      tell(RoomChange::Kind::Seat, seat);
      return true;
    }
    case 5: {
      const std::int64_t seat = in.b(), ready = in.b();
      if (in.exhausted()) return refuse("ended early");
      if (noRoom()) return true;
      if (!seatIn(seat)) return refuse("names " + seats);
      room->seats[static_cast<std::size_t>(seat)].ready = ready == 1;
      tell(RoomChange::Kind::Seat, seat);
      if (seat == room->my_pos) tell(RoomChange::Kind::OwnReady, seat);
      return true;
    }
    case 6:
      tell(RoomChange::Kind::Dissolved);
      return true;
    default:
      return false;
  }
}

}  // namespace teamdungeon
}  // namespace pilgrim
