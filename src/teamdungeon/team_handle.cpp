#include "teamdungeon/team_handle.h"

#include <utility>

#include "core/client.h"
#include "framework/constants.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "teamdungeon/requests.h"

namespace pilgrim::teamdungeon {

namespace {

constexpr int kMarkerBase = 249;  // seat 0's marker; seats 1 and 2 follow
constexpr std::size_t kShownRewards = 3;

int realmColour(std::int64_t realm) {
  const std::int64_t row = realm + 1;
  const bool has = row >= 1 && row < static_cast<std::int64_t>(ROLE_REALM_T.size());
  return ROLE_REALM_T[static_cast<std::size_t>(has ? row : 1)].nameColor;
}
int petColour(std::int64_t quality) {
  const std::int64_t row = quality + 1;
  const bool has = row >= 1 && row < static_cast<std::int64_t>(PET_QUALITY.size());
  return PET_QUALITY[static_cast<std::size_t>(has ? row : 1)].nameColor;
}
bool seatInRange(std::int64_t seat) { return seat >= 0 && seat < kSeats; }
bool cellInRange(std::int64_t cell) { return cell >= 0 && cell < kCells; }

// A seat record as read, before it is stored.
struct SeatRead {
  Seat seat;
  std::int64_t heroCell = 0;
  CellUnit hero;
  std::int64_t partnerCell = kNoPartnerCell;
  CellUnit partner;
  bool hasPartner() const { return partnerCell < kNoPartnerCell; }
};

class RoomReader {
 public:
  explicit RoomReader(PushReader& in) : in_(in) {}

  std::string actor() { return in_.s(); }
  // Fields 4 to 19 of a seat record (avatar to partner power) for seat `index`.
  SeatRead body(int index, SeatRead r) {
    const int marker = kMarkerBase + index;
    r.seat.member = true;
    r.seat.pic = in_.s();
    r.seat.name = in_.s();
    r.seat.nameColor = realmColour(in_.b());
    r.heroCell = in_.b();
    r.hero.actor = actor();
    r.hero.id = in_.i();
    HeroLook look;
    look.weapon = in_.b();
    look.wing = in_.b();
    look.school = in_.b();
    r.hero.hero = look;
    r.hero.fight = in_.i();
    r.hero.marker = marker;
    r.partnerCell = in_.b();
    if (r.hasPartner()) {
      r.seat.petName = in_.s();
      r.seat.petNameColor = petColour(in_.b());
      r.partner.actor = actor();
      r.partner.id = in_.i();
      r.partner.fight = in_.i();
      r.partner.marker = marker;
    }
    return r;
  }
  // A whole seat record; an empty seat reads nothing after its first byte.
  SeatRead seat(int index) {
    SeatRead r;
    if (in_.b() != 1) return r;
    r.seat.captain = in_.b() == 1;
    r.seat.ready = in_.b() == 1;
    return body(index, std::move(r));
  }
  // Where the units stand is checked before anything is stored.
  static bool placesValid(const SeatRead& r) {
    if (!r.seat.member) return true;
    return cellInRange(r.heroCell) && r.partnerCell >= 0;
  }

 private:
  PushReader& in_;
};

}  // namespace

void TeamDungeonHandle::notify(RoomChange::Kind kind, int index, std::string name) {
  changes.notify(RoomChange{kind, index, std::move(name)});
}

void TeamDungeonHandle::cancelDrag() {
  if (!room_ || !room_->AMI_CAP) return;
  changeFlag_ = true;
  notify(RoomChange::Kind::Cancel);
}

void TeamDungeonHandle::InitEnterRoom() {
  PushReader in(client_.host().network());
  RoomReader read(in);
  const std::int64_t op = in.b();
  auto& log = client_.log();
  auto refuse = [&](const std::string& why) {
    log.line("team room: op " + std::to_string(op) + " " + why + "; the room stays as it was");
  };
  // Ops 1 to 5 change the room: each is read whole, then dropped when no snapshot came first.
  auto noRoom = [&] {
    if (room_) return false;
    log.line("team room: a change came before the room's snapshot (op " + std::to_string(op) +
             "); the room stays as it was");
    return true;
  };
  switch (op) {
    case 0: {
      RoomRecord r;
      r.team = std::to_string(in.i());
      r.lv = in.h();
      r.name = in.s();
      const std::int64_t own = in.b();
      std::array<SeatRead, kSeats> seats;
      for (int k = 0; k < kSeats; ++k) seats[static_cast<std::size_t>(k)] = read.seat(k);
      if (in.exhausted()) return refuse("ended early");
      if (!seatInRange(own)) return refuse("names own seat " + std::to_string(own));
      for (const auto& s : seats) {
        if (!RoomReader::placesValid(s)) return refuse("names a cell outside 0-5");
      }
      r.my_pos = static_cast<int>(own);
      for (std::size_t k = 0; k < seats.size(); ++k) {
        const SeatRead& s = seats[k];
        r.seats[k] = s.seat;
        if (!s.seat.member) continue;
        r.pos[static_cast<std::size_t>(s.heroCell)] = s.hero;
        if (s.hasPartner()) r.pos[static_cast<std::size_t>(s.partnerCell)] = s.partner;
      }
      r.AMI_CAP = r.own().captain;
      // The create and join completions open the room from this record: nothing is drawn.
      room_ = std::move(r);
      return;
    }
    case 1: {
      const std::int64_t seat = in.b(), heroCell = in.b(), partnerCell = in.b(), captain = in.b();
      if (in.exhausted()) return refuse("ended early");
      if (noRoom()) return;
      if (!seatInRange(seat) || !seatInRange(captain)) return refuse("names a seat outside 0-2");
      if (!cellInRange(heroCell) || partnerCell < 0) return refuse("names a cell outside 0-5");
      cancelDrag();
      auto& s = room_->seats[static_cast<std::size_t>(seat)];
      const std::string name = s.name;
      notify(RoomChange::Kind::Left, static_cast<int>(seat), name);
      s = Seat{};
      room_->pos[static_cast<std::size_t>(heroCell)].reset();
      room_->seats[static_cast<std::size_t>(captain)].captain = true;
      room_->AMI_CAP = captain == room_->my_pos;
      if (partnerCell < kNoPartnerCell) {
        room_->pos[static_cast<std::size_t>(partnerCell)].reset();
        notify(RoomChange::Kind::Cell, static_cast<int>(partnerCell));
      }
      notify(RoomChange::Kind::Cell, static_cast<int>(heroCell));
      for (int k = 0; k < kSeats; ++k) notify(RoomChange::Kind::Seat, k);
      return;
    }
    case 2: {
      const std::int64_t a = in.b(), b = in.b();
      if (in.exhausted()) return refuse("ended early");
      if (noRoom()) return;
      if (!cellInRange(a) || !cellInRange(b)) return refuse("names a cell outside 0-5");
      std::swap(room_->pos[static_cast<std::size_t>(a)], room_->pos[static_cast<std::size_t>(b)]);
      notify(RoomChange::Kind::Cell, static_cast<int>(a));
      notify(RoomChange::Kind::Cell, static_cast<int>(b));
      return;
    }
    case 3: {
      const std::int64_t cell = in.b(), quality = in.b();
      CellUnit unit;
      unit.actor = read.actor();
      unit.id = in.i();
      std::string name = in.s();
      const std::int64_t seat = in.b();
      unit.fight = in.i();
      if (in.exhausted()) return refuse("ended early");
      if (noRoom()) return;
      if (!seatInRange(seat)) return refuse("names a seat outside 0-2");
      if (!cellInRange(cell)) return refuse("names a cell outside 0-5");
      cancelDrag();
      unit.marker = kMarkerBase + static_cast<int>(seat);
      room_->pos[static_cast<std::size_t>(cell)] = std::move(unit);
      auto& s = room_->seats[static_cast<std::size_t>(seat)];
      s.petName = std::move(name);
      s.petNameColor = petColour(quality);
      notify(RoomChange::Kind::Cell, static_cast<int>(cell));
      notify(RoomChange::Kind::Seat, static_cast<int>(seat));
      return;
    }
    case 4: {
      const std::int64_t seat = in.b();
      SeatRead r = read.body(seatInRange(seat) ? static_cast<int>(seat) : 0, SeatRead{});
      if (in.exhausted()) return refuse("ended early");
      if (noRoom()) return;
      if (!seatInRange(seat)) return refuse("names a seat outside 0-2");
      if (!RoomReader::placesValid(r)) return refuse("names a cell outside 0-5");
      cancelDrag();
      room_->seats[static_cast<std::size_t>(seat)] = r.seat;
      notify(RoomChange::Kind::Joined, static_cast<int>(seat), r.seat.name);
      room_->pos[static_cast<std::size_t>(r.heroCell)] = r.hero;
      if (r.hasPartner()) {
        room_->pos[static_cast<std::size_t>(r.partnerCell)] = r.partner;
        notify(RoomChange::Kind::Cell, static_cast<int>(r.partnerCell));
      }
      notify(RoomChange::Kind::Cell, static_cast<int>(r.heroCell));
      notify(RoomChange::Kind::Seat, static_cast<int>(seat));
      return;
    }
    case 5: {
      const std::int64_t seat = in.b(), ready = in.b();
      if (in.exhausted()) return refuse("ended early");
      if (noRoom()) return;
      if (!seatInRange(seat)) return refuse("names a seat outside 0-2");
      room_->seats[static_cast<std::size_t>(seat)].ready = ready == 1;
      notify(RoomChange::Kind::Seat, static_cast<int>(seat));
      if (seat == room_->my_pos) notify(RoomChange::Kind::OwnReady, static_cast<int>(seat));
      return;
    }
    case 6:
      notify(RoomChange::Kind::Dissolved);
      return;
    default:
      log.line("team room: op " + std::to_string(op) + " is not known; the room stays as it was");
      return;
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
  TeamList& target = searching_ ? search_.emplace() : list_;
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
