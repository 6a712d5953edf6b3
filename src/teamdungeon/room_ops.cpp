/*
 * Reads the seats of a room push into SeatRead values and words the log lines for changes that are
 * refused. A seat is read whole before anything is done with it: readSeat takes the opening flags,
 * readSeatBody the rest, and placesValid then tells whether the cells can be used. Nothing here
 * changes the room itself.
 */
#include "teamdungeon/room_ops.h"

#include "core/log.h"
#include "framework/constants.h"

namespace pilgrim::teamdungeon {

namespace {
constexpr int kMarkerBase = 249;  // seat 0's marker; the next seats follow
}  // namespace

int seatMarker(int index) { return kMarkerBase + index; }

// Realm 0 reads row 1; a realm outside the table also gets row 1.
int realmNameColour(std::int64_t realm) {
  const std::int64_t row = realm + 1;
  const bool has = row >= 1 && row < static_cast<std::int64_t>(ROLE_REALM_T.size());
  return ROLE_REALM_T[static_cast<std::size_t>(has ? row : 1)].nameColor;
}

int partnerNameColour(std::int64_t quality) {
  const std::int64_t row = quality + 1;
  const bool has = row >= 1 && row < static_cast<std::int64_t>(PET_QUALITY.size());
  return PET_QUALITY[static_cast<std::size_t>(has ? row : 1)].nameColor;
}

// An empty seat passes. A partner cell has no upper limit here, because 6 or more means no
// partner.
bool SeatRead::placesValid() const {
  if (!seat.member) return true;
  return cellInRange(heroCell) && partnerCell >= 0;
}

// The reads must keep this order, since each one moves the reader on.
SeatRead readSeatBody(PushReader& in, int index, SeatRead r) {
  const int marker = seatMarker(index);
  r.seat.member = true;
  r.seat.pic = in.s();
  r.seat.name = in.s();
  r.seat.nameColor = realmNameColour(in.b());
  r.heroCell = in.b();
  r.hero.actor = in.s();
  r.hero.id = in.i();
  HeroLook look;
  look.weapon = in.b();
  look.wing = in.b();
  look.school = in.b();
  r.hero.hero = look;
  r.hero.fight = in.i();
  r.hero.marker = marker;
  r.partnerCell = in.b();
  // Partner fields are read only when there is a partner.
  if (r.hasPartner()) {
    r.seat.petName = in.s();
    r.seat.petNameColor = partnerNameColour(in.b());
    r.partner.actor = in.s();
    r.partner.id = in.i();
    r.partner.fight = in.i();
    r.partner.marker = marker;
  }
  return r;
}

SeatRead readSeat(PushReader& in, int index) {
  SeatRead r;
  // Any first byte but 1 is an empty seat, with nothing more read.
  if (in.b() != 1) return r;
  r.seat.captain = in.b() == 1;
  r.seat.ready = in.b() == 1;
  return readSeatBody(in, index, std::move(r));
}

void refuseRoomOp(const RoomOpSink& sink, std::int64_t op, const std::string& why) {
  sink.log.line(std::string(sink.label) + ": op " + std::to_string(op) + " " + why +
                "; the room stays as it was");
}

void refuseEarlyRoomOp(const RoomOpSink& sink, std::int64_t op) {
  sink.log.line(std::string(sink.label) + ": a change came before the room's snapshot (op " +
                std::to_string(op) + "); the room stays as it was");
}

}  // namespace pilgrim::teamdungeon
