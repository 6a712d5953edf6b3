/*
 * Turns the team dungeon's three server pushes into records and sends its requests. Each reader
 * decodes into locals, checks them and only then stores them, so the getters show either the old
 * record or a complete new one. A room push with op 0 replaces the whole room; other ops go to
 * `applyRoomOp` with the held room and a sink wired to `notify` and `cancelDrag`. Completions
 * carry no data: what the server answers comes in through the readers, and `searching_` must be
 * set before a list push arrives, because it picks the list that push fills.
 */
#include "teamdungeon/team_handle.h"

#include <utility>

#include "core/client.h"
#include "framework/constants.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "teamdungeon/requests.h"

namespace pilgrim::teamdungeon {

namespace {

constexpr std::size_t kShownRewards = 3;
// Takes 64 bits so that a value from a push is tested before it is narrowed to an index.
bool seatInRange(std::int64_t seat) { return seat >= 0 && seat < kSeats; }

}  // namespace

void TeamDungeonHandle::notify(RoomChange::Kind kind, int index, std::string name) {
  changes.notify(RoomChange{kind, index, std::move(name)});
}

void TeamDungeonHandle::cancelDrag() {
  // The drag belongs to the captain, so for another member, or before a room exists, the flag
  // stays as it is and no cancel goes out. The flag is set before the notification, so a listener
  // that reads `changeFlag()` already sees it.
  if (!room_ || !room_->AMI_CAP) return;
  changeFlag_ = true;
  notify(RoomChange::Kind::Cancel);
}

void TeamDungeonHandle::InitEnterRoom() {
  PushReader in(client_.host().network());
  const std::int64_t op = in.b();
  auto& log = client_.log();
  const RoomOpSink sink{log, "team room",
                        [this](RoomChange::Kind kind, int index, std::string name) {
                          notify(kind, index, std::move(name));
                        },
                        [this] { cancelDrag(); }};
  if (op == 0) {
    RoomRecord r;
    r.team = std::to_string(in.i());
    r.lv = in.h();
    r.name = in.s();
    const std::int64_t own = in.b();
    std::array<SeatRead, kSeats> seats;
    // The seats are read without testing each one; the single `exhausted` test after the loop
    // covers them all. It comes before the range tests, so a short push is logged as short and not
    // as naming a bad seat.
    for (int k = 0; k < kSeats; ++k) seats[static_cast<std::size_t>(k)] = readSeat(in, k);
    if (in.exhausted()) return refuseRoomOp(sink, op, "ended early");
    if (!seatInRange(own)) return refuseRoomOp(sink, op, "names own seat " + std::to_string(own));
    for (const auto& s : seats) {
      if (!s.placesValid()) return refuseRoomOp(sink, op, "names a cell outside 0-5");
    }
    r.my_pos = static_cast<int>(own);
    for (std::size_t k = 0; k < seats.size(); ++k) {
      const SeatRead& s = seats[k];
      r.seats[k] = s.seat;
      if (!s.seat.member) continue;
      // Seats name their cells, while `pos` is indexed by cell: a member with hero cell 4 and
      // partner cell 1 fills `pos[4]` and `pos[1]`. The `placesValid` test above keeps both
      // indexes inside the array, and a seat without a member leaves its cells empty.
      r.pos[static_cast<std::size_t>(s.heroCell)] = s.hero;
      if (s.hasPartner()) r.pos[static_cast<std::size_t>(s.partnerCell)] = s.partner;
    }
    // Follows `my_pos` and the seat copies, as the player's own seat decides who is captain.
    r.AMI_CAP = r.own().captain;
    // The create and join completions open the room from this record: nothing is drawn.
    room_ = std::move(r);
    return;
  }
  if (!applyRoomOp(op, in, room_, sink)) {
    log.line("team room: op " + std::to_string(op) + " is not known; the room stays as it was");
  }
}

void TeamDungeonHandle::getRoomListData() {
  PushReader in(client_.host().network());
  const std::int64_t kind = in.b();
  TeamList head;
  head.StartTime = in.s();
  head.RemainC = in.b();
  head.SumC = in.b();
  head._IFTHERE = in.b();
  head.num = PushReader::count(in.b());
  std::vector<TeamEntry> teams;
  // A count larger than the data ends the loop once the reader runs out, and the partial list is
  // then dropped below.
  for (std::int64_t k = 0; k < head.num && !in.exhausted(); ++k) {
    TeamEntry t;
    t.team = in.i();
    t.name = in.s();
    const std::int64_t members = in.b();
    const std::int64_t capacity = in.b();
    t.members = std::to_string(members) + "/" + std::to_string(capacity);
    t.level = std::to_string(in.h());
    t.text = in.s();
    teams.push_back(std::move(t));
  }
  if (in.exhausted()) {
    client_.log().line("team lobby: the list push ended early; the lists stay as they were");
    return;
  }
  lastKind_ = kind;
  if (kind == 0) {
    // A new list: it replaces the full list and ends the search.
    searching_ = false;
    list_ = {};
  }
  // `emplace` starts an empty search list on every push, so search results are replaced, while the
  // full list is extended.
  TeamList& target = searching_ ? search_.emplace() : list_;
  // Teams held so far go in front of the new ones, but the header fields are the newest push's.
  // After a kind 0 push with 10 teams and a following page with 4, `teams` has 14 entries and
  // `num` is 4, so `num` must not be used as the size of `teams`.
  head.teams = std::move(target.teams);
  for (auto& t : teams) head.teams.push_back(std::move(t));
  target = std::move(head);
}

void TeamDungeonHandle::getCreateRoomData() {
  PushReader in(client_.host().network());
  std::vector<DungeonChoice> choices;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    DungeonChoice d;
    d.id = in.b();
    d.name = in.s();
    d.quality = in.b();
    d.image = in.h();
    d.level = std::to_string(in.h()) + "级";
    d.open = in.b() == 1;
    const std::int64_t rewards = PushReader::count(in.b());
    for (std::int64_t j = 0; j < rewards && !in.exhausted(); ++j) {
      DungeonReward r;
      r.icon = in.h();
      r.name = in.s();
      r.quality = in.b();
      r.num = in.i();
      r.desc = in.s();
      // Rewards past the third are still read in full, because the next dungeon's fields start
      // right after them: with five rewards, all 25 fields are consumed and three rewards are
      // kept.
      if (d.awards.size() < kShownRewards) d.awards.push_back(std::move(r));
    }
    choices.push_back(std::move(d));
  }
  if (in.exhausted()) {
    client_.log().line("team create: the dungeon list ended early; the list stays as it was");
    return;
  }
  choices_ = std::move(choices);
}

void TeamDungeonHandle::InitAllPepData() {
  list_ = {};
  choices_.clear();
  room_.reset();
}

// `search_` outlives a join; with `searching_` false the next list push goes to the full list
// whatever its kind. `lastKind_` is emptied so that a kind found later comes from a push received
// since the join.
void TeamDungeonHandle::beforeJoin() {
  InitAllPepData();
  searching_ = false;
  lastKind_.reset();
  changeFlag_ = false;
}

void TeamDungeonHandle::forgetAccount() {
  beforeJoin();
  search_.reset();
}

// ----------------------------------------------------------------------------- requests

void TeamDungeonHandle::moveUnit(Done done, int sourceCell, int targetCell) {
  // When there is no room or a cell is out of range, nothing is sent and `done` never runs, so a
  // caller can't count on it to end a drag. An empty cell is sent as id 0.
  if (!room_ || !cellInRange(sourceCell) || !cellInRange(targetCell)) return;
  const auto& source = room_->pos[static_cast<std::size_t>(sourceCell)];
  const auto& target = room_->pos[static_cast<std::size_t>(targetCell)];
  client_.get<ResponseService>().send(
      requests::MoveUnit{.sourceCell = static_cast<std::uint8_t>(sourceCell),
                         .sourceId = static_cast<std::int32_t>(source ? source->id : 0),
                         .targetCell = static_cast<std::uint8_t>(targetCell),
                         .targetHeld = static_cast<std::uint8_t>(target ? 1 : 0),
                         .targetId = static_cast<std::int32_t>(target ? target->id : 0)},
      std::move(done));
}

void TeamDungeonHandle::kick(int seat) {
  if (!seatInRange(seat)) return;
  client_.get<ResponseService>().send(
      requests::KickMember{.seat = static_cast<std::uint8_t>(seat)});
}

void TeamDungeonHandle::summon() { client_.get<ResponseService>().send(requests::SummonMembers{}); }

void TeamDungeonHandle::changePartner(Done done, std::int64_t partnerId) {
  // Cleared before sending, so a flag found set later comes from a room change that arrived after
  // this request.
  changeFlag_ = false;
  client_.get<ResponseService>().send(
      requests::ChangePartner{.partnerId = static_cast<std::int32_t>(partnerId)}, std::move(done));
}

void TeamDungeonHandle::changeCouplePartner(Done done, std::int64_t partnerId) {
  client_.get<ResponseService>().send(
      requests::ChangeCouplePartner{.partnerId = static_cast<std::int32_t>(partnerId)},
      std::move(done));
}

void TeamDungeonHandle::startDungeon() {
  client_.get<ResponseService>().send(requests::StartDungeon{});
}

void TeamDungeonHandle::setReady(bool ready) {
  client_.get<ResponseService>().send(requests::SetReady{.ready = static_cast<std::uint8_t>(ready)});
}

void TeamDungeonHandle::exitRoom() { client_.get<ResponseService>().send(requests::ExitRoom{}); }

// The page travels as one byte, so it has to stay within 0-255.
void TeamDungeonHandle::viewTeams(Done done, std::int64_t page, std::int64_t team, Done failed) {
  client_.get<ResponseService>().send(
      requests::ViewTeams{.page = static_cast<std::uint8_t>(page),
                          .team = static_cast<std::int32_t>(team)},
      std::move(done), nullptr, std::move(failed));
}

void TeamDungeonHandle::enterTeam(Done done, std::int64_t source, std::int64_t team) {
  client_.get<ResponseService>().send(
      requests::EnterTeam{.source = static_cast<std::uint8_t>(source),
                          .team = static_cast<std::int32_t>(team)},
      std::move(done));
}

void TeamDungeonHandle::viewDungeonChoices(Done done) {
  client_.get<ResponseService>().send(requests::ViewDungeonChoices{}, std::move(done));
}

void TeamDungeonHandle::createTeam(Done done, std::int64_t dungeonId) {
  client_.get<ResponseService>().send(
      requests::CreateTeam{.dungeonId = static_cast<std::int16_t>(dungeonId)}, std::move(done));
}

}  // namespace pilgrim::teamdungeon
