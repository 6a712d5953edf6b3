/*
 * Keeps the account's mount records: the ridden mount, the list of shapes and the exclamation
 * flags, each filled by its own push reader. A reader parses a whole push into locals and stores
 * them only if the data did not run out, so a short push leaves the old record standing. Requests
 * go out through the response service with the caller's completion, and screens then read the
 * records by list position, counted from 1. The members that change a shape, a mark or the follow
 * state notify `changes`; the push readers and the account reset do not.
 */
#include "treasure/ride_handle.h"
#include "kit/hero.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/client.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "treasure/fabao_handle.h"
#include "treasure/ride_requests.h"

namespace pilgrim::treasure {

namespace {

namespace rq = mount_requests;

// Shapes 3 and 4 draw their figure from other actions of their sheet.
std::pair<std::int64_t, std::int64_t> figureActions(std::int64_t id) {
  // The pair feeds `actor` and `actor1` in that order: shape 3 gives actions 21 and 22, shape 5
  // gives 3 and 4.
  return id == 3 || id == 4 ? std::pair<std::int64_t, std::int64_t>{21, 22}
                            : std::pair<std::int64_t, std::int64_t>{3, 4};
}

std::array<std::int64_t, kRideValues> readValues(PushReader& in) {
  std::array<std::int64_t, kRideValues> v{};
  for (auto& x : v) x = in.i();
  return v;
}

// The two unlock lines of a shape from its kind, its need and its state.
void unlockLines(RideShape& s) {
  // Reads `flag`, `need_flag`, `need_num` and `need_sum`, so all four must be set before the call.
  // Both lines are cleared first, so a shape that is no longer locked keeps no old requirement
  // text.
  const bool locked = s.flag == kShapeLocked;
  s.need.clear();
  s.need1.clear();
  if (!s.need_num) {
    // A shape without a need has no unlock kind either, whatever was stored before.
    s.need_flag = 0;
    s.need1 = kInitialMount;
  } else if (s.need_flag == static_cast<std::int64_t>(RideUnlock::Vip)) {
    if (locked) {
      s.need = kNeedVip + std::to_string(*s.need_num);
    } else {
      s.need1 = kUnlocked;
    }
  } else if (s.need_flag == static_cast<std::int64_t>(RideUnlock::Fragments)) {
    if (locked) {
      // With 12 owned of 50 needed the line ends in "12/50"; an owned count that never came shows
      // as 0.
      s.need = kNeedFragments + std::to_string(s.need_sum.value_or(0)) + "/" +
               std::to_string(*s.need_num);
      s.need1 = kFromTavern;
    } else {
      s.need1 = kUnlocked;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- pushes

void RideHandle::getSvrData() {
  PushReader in(client_.host().network());
  // Type 0 carries the mount's identity ahead of the figures; any other type brings only the
  // figures, and the stored name, figure, follow flag and pieces stay.
  const std::int64_t type = in.b();
  struct Identity {
    std::int64_t id = 0;
    std::string name, actname, desc;
    std::int64_t follow = 0, piece = 0;
  };
  std::optional<Identity> who;
  if (type == 0) {
    Identity i;
    i.id = in.b();
    i.name = in.s();
    i.actname = in.s();
    in.h();  // an action id the figure does not use: it takes fixed actions of the sheet
    i.follow = in.b();
    i.desc = in.s();
    i.piece = in.i();
    who = std::move(i);
  }
  const std::int64_t lv = in.b();
  const std::int64_t full = in.b();
  std::array<std::int64_t, kRideValues> now{};
  std::vector<std::int64_t> next;
  std::optional<std::int64_t> cost1, cost2;
  // Zero here means there is no next level: only the current values follow, `next` stays empty and
  // both costs stay unset.
  if (full == 0) {
    now = readValues(in);
  } else {
    next.resize(kRideValues);
    // Current and next values alternate in the push, so they must be read in pairs and not as two
    // runs.
    for (std::size_t k = 0; k < now.size(); ++k) {
      now[k] = in.i();
      next[k] = in.i();
    }
    cost1 = in.i();
    cost2 = in.i();
  }
  const std::int64_t active = in.b();
  if (in.exhausted()) {
    client_.log().line("mount: the ridden mount's push ended early; the mount stays as it was");
    return;
  }
  if (who) {
    data_.id = who->id;
    data_.name = std::move(who->name);
    const auto [first, second] = figureActions(who->id);
    // The sheet name is copied here and moved on the next line; swapping the two would leave
    // `actor` without its name.
    data_.actor = {who->actname, first};
    data_.actor1 = {std::move(who->actname), second};
    data_.desc = std::move(who->desc);
    data_.follow_flag = who->follow;
    data_.piece = who->piece;
  }
  data_.lv = lv;
  data_.active = active;
  data_.c_shuxing = now;
  data_.n_shuxing = std::move(next);
  data_.cost1 = cost1;
  data_.cost2 = cost2;
}

void RideHandle::getListDataLeft() {
  PushReader in(client_.host().network());
  RideList list;
  list.num = in.b();
  // The loop also ends when the data runs out, so a large count in a short push cannot keep adding
  // entries.
  for (std::int64_t k = 0; k < PushReader::count(list.num) && !in.exhausted(); ++k) {
    RideShape s;
    s.flag = in.b();
    s.id = in.b();
    s.name = in.s();
    s.actor.actorname = in.s();
    s.actor.actionId = in.h();
    s.GT = in.b();
    list.entries.push_back(std::move(s));
  }
  if (in.exhausted()) {
    client_.log().line("mount: the shape list's push ended early; the shapes stay as they were");
    return;
  }
  // The new list replaces the old one whole, so details read earlier go with it and have to be
  // fetched again.
  list_ = std::move(list);
}

void RideHandle::getListDataRight() {
  PushReader in(client_.host().network());
  const std::int64_t id = in.b();
  std::string desc = in.w();
  const std::int64_t kind = in.b();
  std::optional<std::int64_t> need, owned;
  // The push's layout depends on the kind: 0 has no need field, and only the fragment kind adds
  // the owned count. Reading a field that is not there would shift the values after it.
  if (kind != 0) need = in.h();
  if (kind == static_cast<std::int64_t>(RideUnlock::Fragments)) owned = in.i();
  const auto values = readValues(in);
  if (in.exhausted()) {
    client_.log().line("mount: a shape's detail push ended early; nothing is kept");
    return;
  }
  // A detail for a shape the list lacks, or before any list, has nowhere to go.
  if (!list_) return;
  for (auto& s : list_->entries) {
    if (s.id != id) continue;
    s.detailed = true;
    s.need_flag = kind;
    s.need_num = need;
    if (owned) s.need_sum = owned;
    s.c_shuxing = values;
    s.desc = desc;
    // Comes last because the lines are built from the kind, need and count just stored, together
    // with the flag from the list push.
    unlockLines(s);
  }
}

void RideHandle::readFlags() {
  PushReader in(client_.host().network());
  const std::int64_t n = PushReader::count(in.b());
  std::vector<std::int64_t> flags;
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) flags.push_back(in.b());
  if (in.exhausted()) {
    client_.log().line("mount: the exclamation flags' push ended early; the flags stay as they were");
    return;
  }
  flags_ = std::move(flags);
}

// ---------------------------------------------------------------- requests

void RideHandle::sendViewRide(Callback done) {
  client_.get<ResponseService>().send(rq::ViewRide{}, std::move(done));
}

void RideHandle::sendViewListRight(Callback done, std::int64_t id) {
  // The id travels as one byte, so it must lie within 0 to 255; the same holds for the other
  // requests that carry an id or a mode.
  client_.get<ResponseService>().send(rq::ViewRideShape{.id = static_cast<std::uint8_t>(id)},
                                      std::move(done));
}

void RideHandle::sendLevelUp(Callback done, std::int64_t mode) {
  client_.get<ResponseService>().send(rq::RideLevelUp{.mode = static_cast<std::uint8_t>(mode)},
                                      std::move(done));
}

void RideHandle::changeShape(Callback done, std::int64_t id) {
  client_.get<ResponseService>().send(rq::ChangeRideShape{.id = static_cast<std::uint8_t>(id)},
                                      std::move(done));
}

void RideHandle::unLockActive(Callback done, std::int64_t id) {
  client_.get<ResponseService>().send(rq::UnlockRideShape{.id = static_cast<std::uint8_t>(id)},
                                      std::move(done));
}

void RideHandle::sendViewRideList(Callback done) {
  client_.get<ResponseService>().send(rq::ViewRideList{}, std::move(done));
}

bool RideHandle::followPending() const {
  return client_.get<ResponseService>().hasCompletion(rq::ToggleRideFollow::kCode);
}

bool RideHandle::sendFollow(std::int64_t wanted, Callback done) {
  // The request only toggles: a second one while the first is out would undo what the first
  // asks, and the knob would show the state of whichever answer came last.
  if (followPending()) return false;
  // The stored flag changes only when the answer arrives, and before the notification, so
  // listeners and then `done` read the new state. When the call returns false, `done` never runs.
  client_.get<ResponseService>().send(rq::ToggleRideFollow{}, [this, wanted, done = std::move(done)] {
    data_.follow_flag = wanted;
    changes.notify(RideChange::Follow);
    if (done) done();
  });
  return true;
}

void RideHandle::Ride_Open() {
  // The screen opens from the completion, not at once, so the answer has come before it draws.
  sendViewRide([this] {
    client_.get<Openers>().openIfBuilt(openers::Ride_Main);
  });
}

// ---------------------------------------------------------------- records

std::pair<std::int64_t, std::int64_t> RideHandle::getGoldFruit() const {
  return {kit::Hero(client_).gold(),
          client_.host().game().getGameHero().getPropValue(kFruitProp).value_or(0)};
}

// Gives the position `shapeAt` expects: the ridden id in the third entry returns 3. Without a list
// or a match it returns 0, for which `shapeAt` gives null.
int RideHandle::Return_Current_Id() const {
  if (!list_) return 0;
  const auto& e = list_->entries;
  auto it = std::find_if(e.begin(), e.end(), [&](const RideShape& s) { return s.id == data_.id; });
  return it == e.end() ? 0 : static_cast<int>(it - e.begin()) + 1;
}

const RideShape* RideHandle::shapeAt(int position) const {
  if (!list_ || position < 1 || position > static_cast<int>(list_->entries.size())) return nullptr;
  return &list_->entries[static_cast<std::size_t>(position - 1)];
}

RideShape* RideHandle::shape(int position) {
  return const_cast<RideShape*>(std::as_const(*this).shapeAt(position));
}

bool RideHandle::anyMark() const {
  return list_ && std::any_of(list_->entries.begin(), list_->entries.end(),
                              [](const RideShape& s) { return s.GT != 0; });
}

void RideHandle::ridden(int position) {
  auto* s = shape(position);
  if (!s) return;
  // The old ridden shape steps down before the new one is marked, so one shape at most is ridden,
  // even when the same position is chosen again.
  for (auto& e : list_->entries) {
    if (e.flag == kShapeRidden) e.flag = kShapeOwned;
  }
  s->flag = kShapeRidden;
  changes.notify(RideChange::Shapes);
}

void RideHandle::unlockedByFragments(int position) {
  auto* s = shape(position);
  if (!s) return;
  s->flag = kShapeOwned;
  s->need.clear();
  s->need1 = kUnlocked;
  // The fragments are taken off locally: 80 pieces and a need of 50 leave 30. A shape without a
  // need costs nothing.
  data_.piece -= s->need_num.value_or(0);
  changes.notify(RideChange::Shapes);
}

void RideHandle::ExcalmatoryMark() {
  if (!flags_ || flags_->empty()) return;
  client_.get<FabaoHandle>().applyMarks(*flags_);
}

void RideHandle::SetList_GT_ByRefresh() {
  if (!list_) return;
  const auto& flags = flags_ ? *flags_ : std::vector<std::int64_t>{};
  // Flags match shapes by position, not by id. With three flags and five shapes the last two marks
  // become 0, and with no flags at all every mark is cleared.
  for (std::size_t k = 0; k < list_->entries.size(); ++k) {
    list_->entries[k].GT = k < flags.size() ? flags[k] : 0;
  }
  changes.notify(RideChange::Marks);
}

void RideHandle::clearMark(int position) {
  auto* s = shape(position);
  if (!s) return;
  s->GT = 0;
  changes.notify(RideChange::Marks);
}

void RideHandle::resetAccount() {
  // With the list gone, position lookups return null and `anyMark` is false until a new list push
  // arrives.
  data_ = {};
  list_.reset();
  flags_.reset();
}

}  // namespace pilgrim::treasure
