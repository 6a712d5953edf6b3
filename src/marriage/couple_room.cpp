/*
 * Decodes the couple room's push into local values, stores them in one go, and turns later pushes
 * into edits of that record plus change notices. Op 0 replaces the room and its dungeon list, op 7
 * picks another dungeon from the list, and the remaining ops go to the code the dungeon rooms
 * share. Edits need a stored room, so op 0 has to come first. The other half packs the player's
 * actions into requests; none of them writes the record, so what a room shows changes with a push
 * and not with the touch.
 */
#include "marriage/couple_room.h"

#include <array>
#include <utility>

#include "core/client.h"
#include "marriage/requests.h"
#include "network/push_reader.h"
#include "network/response_service.h"

namespace pilgrim::marriage {

namespace {

using teamdungeon::RoomOpSink;
using teamdungeon::SeatRead;
constexpr const char* kLabel = "couple room";
constexpr int kDungeonChange = 7;

}  // namespace

void CoupleRoom::notify(RoomChange::Kind kind, int index, std::string name) {
  changes.notify(RoomChange{kind, index, std::move(name)});
}

// The pointer goes into `list_`, so it holds only until the next snapshot or forgetAccount()
// replaces the list; fetch it again rather than keep it.
const CoupleDungeon* CoupleRoom::currentDungeon() const {
  if (!room_ || !room_->current || *room_->current >= list_.size()) return nullptr;
  return &list_[*room_->current];
}

void CoupleRoom::InitMarryCopyRoom() {
  PushReader in(client_.host().network());
  const std::int64_t op = in.b();
  auto& log = client_.log();
  const RoomOpSink sink{
      log, kLabel,
      [this](RoomChange::Kind kind, int index, std::string name) {
        notify(kind, index, std::move(name));
      },
      // A change while the player leads ends the drag; the screen keeps it cancelled.
      [this] {
        if (room_ && room_->AMI_CAP) notify(RoomChange::Kind::Cancel);
      },
      /*emptySourceMoves=*/false};
  if (op == 0) {
    std::vector<CoupleDungeon> list;
    const std::int64_t n = PushReader::count(in.b());
    // The loop also stops once the data runs out, so a count larger than the push cannot pile up
    // empty entries; the check after the seats then refuses the whole push.
    for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
      CoupleDungeon d;
      d.id = in.b();
      d.name = in.s();
      d.lv = in.h();
      d.grade = in.b();
      list.push_back(std::move(d));
    }
    CoupleRoomRecord r;
    const std::int64_t current = in.b();
    r.header = in.b();
    const std::int64_t own = in.b();
    std::array<SeatRead, kCoupleSeats> seats;
    for (int k = 0; k < kCoupleSeats; ++k) {
      seats[static_cast<std::size_t>(k)] = teamdungeon::readSeat(in, k);
    }
    if (in.exhausted()) return teamdungeon::refuseRoomOp(sink, op, "ended early");
    // The own seat must be 0 or 1 before `my_pos` takes it; a 2 would point past the two seats.
    if (own < 0 || own >= kCoupleSeats) {
      return teamdungeon::refuseRoomOp(sink, op, "names own seat " + std::to_string(own));
    }
    // The cells become indexes into `r.pos` further down, so both seats are checked before the
    // first of those writes.
    for (const auto& s : seats) {
      if (!s.placesValid()) return teamdungeon::refuseRoomOp(sink, op, "names a cell outside 0-5");
    }
    // A position outside the list is no reason to refuse the room, unlike the checks above. With
    // three dungeons, 2 is the last one, while 3 or -1 leaves `current` empty and the room is
    // stored all the same.
    if (current >= 0 && static_cast<std::size_t>(current) < list.size()) {
      r.current = static_cast<std::size_t>(current);
    } else {
      log.line("couple room: the current dungeon " + std::to_string(current) +
               " is outside the list of " + std::to_string(list.size()) + "; no name is shown");
    }
    r.my_pos = static_cast<int>(own);
    for (std::size_t k = 0; k < seats.size(); ++k) {
      const SeatRead& s = seats[k];
      r.seats[k] = s.seat;
      // An empty seat adds nothing to the cells. A member fills one cell, or two with a partner;
      // should two units name the same cell, the later one stays.
      if (!s.seat.member) continue;
      r.pos[static_cast<std::size_t>(s.heroCell)] = s.hero;
      if (s.hasPartner()) r.pos[static_cast<std::size_t>(s.partnerCell)] = s.partner;
    }
    // Whether the player leads is taken from his own seat, so `my_pos` and the seats have to be
    // filled first.
    r.AMI_CAP = r.own().captain;
    // The create and enter completions open the room from this record; an open room only
    // stores it.
    list_ = std::move(list);
    room_ = std::move(r);
    return;
  }
  if (op == kDungeonChange) {
    const std::int64_t id = in.b();
    if (in.exhausted()) return teamdungeon::refuseRoomOp(sink, op, "ended early");
    if (!room_) return teamdungeon::refuseEarlyRoomOp(sink, op);
    // The push names a dungeon by id, while the room keeps its position. With ids 4, 9 and 12 in
    // the list, a push of 9 sets `current` to 1. The first match wins.
    for (std::size_t k = 0; k < list_.size(); ++k) {
      if (list_[k].id != id) continue;
      room_->current = k;
      notify(RoomChange::Kind::Dungeon);
      return;
    }
    return;  // a dungeon the list does not hold changes nothing
  }
  // What is left are the shared ops. A false result is taken to mean that the op is unknown, and
  // it is only logged.
  if (!teamdungeon::applyRoomOp(op, in, room_, sink)) {
    log.line("couple room: op " + std::to_string(op) + " is not known; the room stays as it was");
  }
}

// Room and list go together, since `current` is a position in that list. No notice is sent from
// here.
void CoupleRoom::forgetAccount() {
  room_.reset();
  list_.clear();
}

// ----------------------------------------------------------------------------- requests

void CoupleRoom::create(Done done) {
  client_.get<ResponseService>().send(requests::CreateCoupleRoom{}, std::move(done));
}

void CoupleRoom::enter(Done done) {
  client_.get<ResponseService>().send(requests::EnterCoupleRoom{}, std::move(done));
}

// Sends the state wanted, not a toggle, so the caller works out the opposite of the present one.
void CoupleRoom::setReady(bool ready) {
  client_.get<ResponseService>().send(
      requests::SetCoupleReady{.ready = static_cast<std::uint8_t>(ready)});
}

void CoupleRoom::start() { client_.get<ResponseService>().send(requests::StartCoupleDungeon{}); }

void CoupleRoom::summon() {
  client_.get<ResponseService>().send(requests::SummonSpouse{}, [] {});
}

// The unit ids are looked up in the record at the time of the call. Unit 500 moved from cell 1
// onto an empty cell 4 goes out as 1, 500, 4, 0, 0; on an occupied cell the last two are 1 and
// that unit's id. Without a room, or with a cell out of range, nothing is sent and `done` is not
// called.
void CoupleRoom::move(Done done, int source, int target) {
  if (!room_ || !teamdungeon::cellInRange(source) || !teamdungeon::cellInRange(target)) return;
  const auto& from = room_->pos[static_cast<std::size_t>(source)];
  const auto& to = room_->pos[static_cast<std::size_t>(target)];
  client_.get<ResponseService>().send(
      requests::MoveCoupleUnit{.sourceCell = static_cast<std::uint8_t>(source),
                               .sourceId = static_cast<std::int32_t>(from ? from->id : 0),
                               .targetCell = static_cast<std::uint8_t>(target),
                               .targetHeld = static_cast<std::uint8_t>(to ? 1 : 0),
                               .targetId = static_cast<std::int32_t>(to ? to->id : 0)},
      std::move(done));
}

void CoupleRoom::changeDungeon(Done done, std::int64_t id) {
  client_.get<ResponseService>().send(
      requests::ChangeCoupleDungeon{.dungeonId = static_cast<std::uint8_t>(id)}, std::move(done));
}

void CoupleRoom::exit() { client_.get<ResponseService>().send(requests::ExitCoupleRoom{}); }

}  // namespace pilgrim::marriage
