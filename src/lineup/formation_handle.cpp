/*
 * Keeps the lineup model in step with the server. `getFirstData` builds it from the hero and his
 * partners, the two pushes then fill in who stands where and which formations exist, and the
 * screen's own changes edit the same `model_` and end with a `changes` notice, which the pushes do
 * not send. The model must exist before a push comes in, as a push without one is dropped. Cells
 * in the lineup push count from 0, while the model's positions run from 1 and use 0 for a member
 * who stands nowhere.
 */
#include "lineup/formation_handle.h"

#include <algorithm>
#include <utility>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/constants.h"
#include "framework/effects/globle_manager.h"
#include "framework/sound_table.h"
#include "lineup/requests.h"
#include "network/push_reader.h"
#include "network/response_service.h"

namespace pilgrim::lineup {

namespace {

constexpr int kMoveSound = soundIdOf("zhenyan");

bool wireCell(std::int64_t cell) { return cell >= 0 && cell < kCells; }

// Reads a count and then that many pairs. The loop also stops at the end of the push, so a count
// larger than the data yields a short list; the caller must check `exhausted()` before keeping it.
std::vector<FormationBonus> readBonuses(PushReader& in) {
  std::vector<FormationBonus> out;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    FormationBonus bonus;
    bonus.attribute = in.b();
    bonus.percent = in.b();
    out.push_back(bonus);
  }
  return out;
}

}  // namespace

std::string bonusText(const FormationBonus& bonus) {
  std::string name;
  // The table is read one row past the attribute, and row 0 is not accepted: attribute 3 with
  // percent 15 gives the name in row 4, then ":  +15%". Out of range, the name stays empty and the
  // rest is still returned.
  const std::int64_t row = bonus.attribute + 1;
  if (row >= 1 && row < static_cast<std::int64_t>(Role_basestats_T.size())) {
    name = std::string(Role_basestats_T[static_cast<std::size_t>(row)].name);
  }
  return name + ":  +" + std::to_string(bonus.percent) + "%";
}

// ---------------------------------------------------------------- the model

void FormationHandle::getFirstData() {
  // Built aside and swapped in whole, so positions and formations from an earlier model are gone
  // until the next pushes. The hero must go in first: `getSvrData` takes the front entry for the
  // hero and clears the rest as partners.
  LineupModel model;
  auto& hero = client_.host().game().getGameHero();
  LineupMember me;
  me.actorname = hero.getActorName();
  me.school = hero.getPropValue(kSchoolProp).value_or(0);
  me.weapen = hero.getPropValue(kWeaponGlowProp).value_or(0);
  me.flag = true;  // the hero always stands
  model.list_data.push_back(std::move(me));
  model.canjuan = getCanjuan();
  const auto& ext = client_.host().extension();
  for (std::int64_t id : client_.get<GlobleManager>().petsOrdered()) {
    LineupMember p;
    p.id = id;
    p.name = ext.getHeroPetName(id);
    p.fight = ext.getHeroPetProp(id, kPowerProp);
    p.quality = ext.getHeroPetProp(id, kQualityProp);
    p.actorname = ext.getHeroPetFightName(id);
    model.list_data.push_back(std::move(p));
  }
  model_ = std::move(model);
}

std::int64_t FormationHandle::getCanjuan() const {
  return client_.host().game().getGameHero().getPropValue(kScrollsProp).value_or(0);
}

// ---------------------------------------------------------------- the pushes

void FormationHandle::getSvrData() {
  // Everything is read and checked before the model is touched, so a dropped push leaves the old
  // lineup whole.
  PushReader in(client_.host().network());
  const std::int64_t sum = in.b();
  const std::int64_t heroCell = in.b();
  const std::int64_t n = PushReader::count(in.b());
  std::vector<std::pair<std::int64_t, std::int64_t>> standing;
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    const std::int64_t id = in.i();
    const std::int64_t cell = in.b();
    standing.emplace_back(id, cell);
  }
  std::string nextNeed = in.s();
  if (in.exhausted()) {
    client_.log().line("lineup push: the push ended early; it is dropped");
    return;
  }
  if (!model_) {
    client_.log().line("lineup push: no lineup is built (the lineup screen is not in use); the "
                       "push is dropped");
    return;
  }
  bool cellsOk = wireCell(heroCell);
  for (const auto& entry : standing) cellsOk = cellsOk && wireCell(entry.second);
  if (!cellsOk) {
    client_.log().line("lineup push: a cell outside the six; the push is dropped");
    return;
  }
  LineupModel& m = *model_;
  m.sum_num = sum;
  m.next_need = std::move(nextNeed);
  LineupMember& hero = m.list_data.front();
  hero.position = static_cast<int>(heroCell) + 1;
  hero.flag = true;
  for (std::size_t k = 1; k < m.list_data.size(); ++k) {
    // One support member at most, whatever an earlier push marked.
    m.list_data[k].supportFlag = false;
    m.list_data[k].position = 0;
    m.list_data[k].flag = false;
  }
  std::int64_t on = 1;
  for (std::size_t k = 0; k < standing.size(); ++k) {
    const auto [id, cell] = standing[k];
    auto entry = m.partner(id);
    if (!entry) {
      client_.log().formatLog("lineup push: partner %d is not the hero's; it is skipped",
                              static_cast<long long>(id));
      // A skipped partner still uses up its place in the list, so `k` keeps the server's numbering
      // for the support seat.
      continue;
    }
    LineupMember& p = m.list_data[*entry];
    p.position = static_cast<int>(cell) + 1;
    p.flag = true;
    // The fifth partner listed is the support member.
    if (k == kMainSeats - 1) p.supportFlag = true;
    ++on;
  }
  m.on_num = on;
}

void FormationHandle::getAllFormation() {
  PushReader in(client_.host().network());
  std::vector<FormationRecord> list;
  const std::int64_t m = PushReader::count(in.b());
  for (std::int64_t k = 0; k < m && !in.exhausted(); ++k) {
    FormationRecord f;
    f.id = in.b();
    f.name = in.s();
    f.icon = in.h();
    const std::int64_t eyes = PushReader::count(in.b());
    for (std::int64_t e = 0; e < eyes && !in.exhausted(); ++e) f.f_eye.push_back(in.b());
    f.flag = in.b();
    // Only a locked formation carries a cost; reading one for the others would shift each field
    // after it.
    if (f.flag == kLocked) f.cost = in.i();
    f.team = readBonuses(in);
    f.eye = readBonuses(in);
    list.push_back(std::move(f));
  }
  if (in.exhausted()) {
    client_.log().line("formation list push: the push ended early; it is dropped");
    return;
  }
  if (!model_) {
    client_.log().line("formation list push: no lineup is built (the lineup screen is not in "
                       "use); the push is dropped");
    return;
  }
  model_->f_list = std::move(list);
}

// ---------------------------------------------------------------- requests

void FormationHandle::sendViewFormation(Callback done) {
  client_.get<ResponseService>().send(requests::ViewFormation{}, std::move(done));
}

void FormationHandle::sendChangeFormation(Callback done, std::int64_t formation) {
  client_.get<ResponseService>().send(
      requests::ChangeFormation{.formation = static_cast<std::uint8_t>(formation)},
      std::move(done));
}

void FormationHandle::unLockFormation(Callback done, std::int64_t formation) {
  client_.get<ResponseService>().send(
      requests::UnlockFormation{.formation = static_cast<std::uint8_t>(formation)},
      std::move(done));
}

void FormationHandle::sendChangePosition(Callback done, std::int64_t member, std::int64_t cell) {
  client_.get<AudioPlayer>().playId(kMoveSound);
  client_.get<ResponseService>().send(
      requests::MoveMember{.member = static_cast<std::int32_t>(member),
                           .cell = static_cast<std::uint8_t>(cell)},
      std::move(done));
}

void FormationHandle::Formation_Open(std::optional<std::int64_t> flag) {
  // The model comes first, because pushes are dropped without one. The callback fetches the handle
  // anew and opens the screen only if a model is still there.
  getFirstData();
  Client* c = &client_;
  sendViewFormation([c, flag] {
    auto& self = c->get<FormationHandle>();
    if (self.model_) c->get<Openers>().openIfBuilt(openers::Formation_Main, flag);
  });
}

// ---------------------------------------------------------------- the screen's changes

void FormationHandle::moveInLineup(std::size_t entry, int cell) {
  if (!model_ || entry >= model_->list_data.size() || cell < 1 || cell > kCells) return;
  LineupModel& m = *model_;
  LineupMember& mover = m.list_data[entry];
  // The two members trade cells: moving from 2 to an occupied 5 leaves the other in 2. The old
  // position must be handed over before it is overwritten.
  if (auto there = m.inCell(cell); there && *there != entry) {
    m.list_data[*there].position = mover.position;
  }
  mover.position = cell;
  changes.notify(LineupChange::Members);
}

void FormationHandle::takenOff(std::int64_t partner) {
  if (!model_) return;
  LineupModel& m = *model_;
  auto entry = m.partner(partner);
  // A partner who is not standing is ignored, so a repeated answer cannot lower `on_num` twice.
  if (!entry || !m.list_data[*entry].flag) return;
  LineupMember& p = m.list_data[*entry];
  p.position = 0;
  p.flag = false;
  --m.on_num;
  if (m.supportOpen()) {
    for (auto& member : m.list_data) member.supportFlag = false;
  }
  changes.notify(LineupChange::Members);
}

void FormationHandle::placed(std::int64_t partner, int cell) {
  if (!model_ || cell < 1 || cell > kCells) return;
  LineupModel& m = *model_;
  auto entry = m.partner(partner);
  if (!entry) return;
  auto occupant = m.inCell(cell);
  // The hero is never pushed off, and a drop on the partner's own cell changes nothing; both
  // return before the support marks are cleared.
  if (occupant && m.list_data[*occupant].isHero()) return;
  if (occupant == entry) return;
  for (auto& member : m.list_data) member.supportFlag = false;
  LineupMember& p = m.list_data[*entry];
  // A partner already standing (two drops of it answered in turn) leaves its old cell.
  if (p.flag) --m.on_num;
  // With 4 standing, a newcomer makes 5 on an empty cell and 4 on a taken one; a partner already
  // standing makes 4 and 3.
  if (occupant) {
    LineupMember& o = m.list_data[*occupant];
    o.position = 0;
    o.flag = false;
  } else {
    ++m.on_num;
  }
  p.position = cell;
  p.flag = true;
  // `on_num` includes the hero, so the mark needs a sixth member: the partner placed last takes
  // it, also when it replaces another in a full lineup.
  if (m.supportOpen() && m.on_num > kMainSeats) p.supportFlag = true;
  changes.notify(LineupChange::Members);
}

// The pointer goes into `f_list` and is good only until a push or a new model replaces the list.
FormationRecord* FormationHandle::formation(std::int64_t id) {
  if (!model_) return nullptr;
  auto& list = model_->f_list;
  auto it = std::find_if(list.begin(), list.end(),
                         [id](const FormationRecord& f) { return f.id == id; });
  return it == list.end() ? nullptr : &*it;
}

void FormationHandle::unlocked(std::int64_t id) {
  FormationRecord* f = formation(id);
  if (!f) return;
  if (f->flag == kLocked) f->flag = kUnlocked;
  f->cost.reset();
  model_->canjuan = getCanjuan();
  changes.notify(LineupChange::Formations);
}

void FormationHandle::putInUse(std::int64_t id) {
  FormationRecord* f = formation(id);
  if (!f) return;
  for (auto& other : model_->f_list) {
    if (other.flag == kInUse) other.flag = kUnlocked;
  }
  // Set after the loop, which also takes the mark from this record when it was in use already.
  f->flag = kInUse;
  f->cost.reset();
  changes.notify(LineupChange::Formations);
}

}  // namespace pilgrim::lineup
