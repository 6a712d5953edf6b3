/*
 * Reads the weapon pushes into records, sends the weapon requests and tells followers what
 * changed. Each reader works on local data and stores it only after the whole push was read, so a
 * push that ends early leaves the held state as it was. The list push creates the records, and
 * detail pushes fill them in by id. Only the material and hint pushes and a completed forge or
 * refine notify `changes`; new lists and details show at the next drawing. Starting a visit and
 * changing the account both empty the same state.
 */
#include "treasure/weapon_handle.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/client.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "treasure/weapon_requests.h"

namespace pilgrim::treasure {

namespace {

constexpr int kUnlitStar = 10;       // "shenbing": grade 1's picture, the unlit star
constexpr int kFirstStarPicture = 9;  // + grade
constexpr int kTopStarGrade = 6;
constexpr std::int64_t kCountsOnly = 2;  // material form: only the needed counts change

// Entry 0 of the table is not used. An unknown type gives no name instead of reading outside the
// table, and the stat is still kept.
std::optional<std::string> statName(std::int64_t type) {
  if (type < 1 || type >= static_cast<std::int64_t>(Role_basestats_T.size())) return std::nullopt;
  return std::string(Role_basestats_T[static_cast<std::size_t>(type)].name);
}

WeaponStat readStat(PushReader& in, bool withNext) {
  WeaponStat s;
  // The push counts types from 0 and the name table from 1, so a pushed 0 becomes type 1.
  s.statstype = in.b() + 1;
  s.statsvalue = in.i();
  s.statsname = statName(s.statstype);
  if (withNext) s.nextvalue = in.i();
  return s;
}

// Stops once the reader has run out, so a count larger than the push does not add empty stats. The
// result may then be partial, and the callers' own check of `exhausted` drops it.
std::vector<WeaponStat> readStats(PushReader& in, std::int64_t count, bool withNext) {
  std::vector<WeaponStat> out;
  for (std::int64_t k = 0; k < PushReader::count(count) && !in.exhausted(); ++k) {
    out.push_back(readStat(in, withNext));
  }
  return out;
}

std::vector<WeaponMaterial> readMaterials(PushReader& in, std::int64_t count) {
  std::vector<WeaponMaterial> out;
  for (std::int64_t k = 0; k < PushReader::count(count) && !in.exhausted(); ++k) {
    WeaponMaterial m;
    m.id = in.i();
    rewards::awards_get_Desc_Data(in, m);
    out.push_back(std::move(m));
  }
  return out;
}

// Grade, star and look all follow from the stage, so this must run again whenever `jie` is read.
void derive(WeaponRecord& r) {
  const GradeAndStar gs = returnEquipgradeAndStar(r.jie);
  r.equipgrade = gs.grade;
  r.star = gs.star;
  r.look = weaponLook(r.equipgrade);
}

// The fields of one detail record, read into `r` (a copy of the held record, or a scratch one).
void readDetail(PushReader& in, WeaponRecord& r) {
  // The reads follow the push's field order. Moving or skipping one would shift each field after
  // it, including those of the next weapon.
  r.bigskeleton = in.s();
  r.zhandouli = in.i();
  r.jie = in.b();
  const std::int64_t k = in.b();
  r.shuxing.clear();
  if (r.jie != 0) {
    r.isMAX = in.b();
    // Next values are in the push only below the top level; reading them at the top would take
    // bytes of the following fields.
    r.shuxing = readStats(in, k, *r.isMAX == 0);
    const std::int64_t form = in.b();
    r.refinedesc = in.s();
    r.refinedesc2 = in.s();
    r.refinesize = in.b();
    // One more than the ordinary materials, for the extra one: a `refinesize` of 2 means three
    // entries.
    const std::int64_t slots = PushReader::count(r.refinesize) + 1;
    if (form != kCountsOnly) {
      r.refine = readMaterials(in, slots);
    } else {
      for (std::int64_t p = 0; p < slots && !in.exhausted(); ++p) {
        const std::int64_t num = in.b();
        const auto at = static_cast<std::size_t>(p);
        // A counts-only push may come before any full one. Missing entries are then added as
        // count-only ones, so the needed number is kept and the rest is known to be absent;
        // entries already held keep their name and icon.
        if (at >= r.refine.size()) {
          WeaponMaterial only;
          only.countOnly = true;
          r.refine.resize(at + 1, only);
        }
        r.refine[at].num = num;
      }
    }
  } else {
    // `r` may be a copy of a held record, so what belongs to a forged weapon is cleared here.
    r.isMAX.reset();
    r.shuxing = readStats(in, k, false);
    r.refinedesc.clear();
    r.refinedesc2.clear();
    r.forge = readMaterials(in, in.b());
  }
  derive(r);
}

}  // namespace

// A grade outside the table gets a fixed look: the name colour of entry 2 with the frames and
// particle of entry 1.
WeaponLook weaponLook(std::int64_t grade) {
  WeaponLook look;
  if (grade >= 1 && grade < static_cast<std::int64_t>(EQUIP_QUALITY.size())) {
    const Quality& q = EQUIP_QUALITY[static_cast<std::size_t>(grade)];
    look.namecolor = q.nameColor;
    look.frame_small = q.smallFrame;
    look.frame = q.frame;
    look.particle = q.particle;
    return look;
  }
  look.namecolor = EQUIP_QUALITY[2].nameColor;
  look.frame_small = EQUIP_QUALITY[1].smallFrame;
  look.frame = EQUIP_QUALITY[1].frame;
  look.particle = EQUIP_QUALITY[1].particle;
  return look;
}

// Four stages make one grade, starting at grade 2 with 0 to 3 stars. Stage 1 gives grade 2 with 0
// stars, stage 4 grade 2 with 3, and stage 5 has span 2, so grade 3 with 0.
GradeAndStar returnEquipgradeAndStar(std::int64_t stage) {
  if (stage <= 0) return {};
  const std::int64_t span = (stage + 3) / 4;  // ceil(stage / 4)
  return {span + 1, stage - 4 * span + 3};
}

std::optional<int> starPicture(std::int64_t grade, std::int64_t star, int k) {
  // Tested before the grade, so an unlit star has its picture whatever the grade is.
  if (k > star) return kUnlitStar;
  if (grade < 1 || grade > kTopStarGrade) return std::nullopt;
  return kFirstStarPicture + static_cast<int>(grade);
}

// ---------------------------------------------------------------- pushes

void SbHandle::getSbInitData() {
  // Builds a whole new list, so details read earlier are gone until the next detail push. The
  // records here have only what the list shows: no figure, materials or combat power.
  PushReader in(client_.host().network());
  WeaponList list;
  list.zongzhanli = in.i();
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    WeaponRecord r;
    r.id = in.b();
    r.iconid = in.h();
    r.icon = PictureSpec{static_cast<int>(r.iconid), "icon"};
    r.name = in.s();
    r.jie = in.b();
    r.shuxing = readStats(in, in.b(), false);
    derive(r);
    list.weapons.push_back(std::move(r));
  }
  if (in.exhausted()) {
    client_.log().line("divine weapons: the list push ended early; the list stays as it was");
    return;
  }
  list_ = std::move(list);
}

void SbHandle::getEverySbData() {
  PushReader in(client_.host().network());
  // Works on a copy because `readDetail` writes straight into the records; a push cut off midway
  // would otherwise leave some weapons changed.
  WeaponList list = list_;
  list.zongzhanli = in.i();
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    const std::int64_t id = in.b();
    auto it = std::find_if(list.weapons.begin(), list.weapons.end(),
                           [id](const WeaponRecord& w) { return w.id == id; });
    // A weapon the list lacks is read to its end and dropped, so what follows is read in step.
    WeaponRecord scratch;
    readDetail(in, it != list.weapons.end() ? *it : scratch);
  }
  if (in.exhausted()) {
    client_.log().line("divine weapons: the detail push ended early; the weapons stay as they were");
    return;
  }
  list_ = std::move(list);
}

void SbHandle::getSbMaterial() {
  PushReader in(client_.host().network());
  std::vector<std::pair<std::int64_t, std::int64_t>> counts;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    const std::int64_t id = in.i();
    const std::int64_t sum = in.i();
    counts.emplace_back(id, sum);
  }
  if (in.exhausted()) {
    client_.log().line("divine weapons: the material push ended early; the counts stay as they were");
    return;
  }
  // Merges into the held counts: items the push does not name keep theirs, and for an item named
  // twice the last count stands.
  for (const auto& [id, sum] : counts) materials_[id] = sum;
  // Notified even when no count differs, since the forge screen redraws its detail on this change
  // and so also shows details stored before it.
  changes.notify({WeaponChange::Kind::Materials, {}, 0});
}

void SbHandle::getSbIsMark() {
  PushReader in(client_.host().network());
  std::array<std::int64_t, kWeaponSlots> flags{};
  // This push has no count: it is one flag for each weapon position, in order.
  for (auto& f : flags) f = in.b();
  if (in.exhausted()) {
    client_.log().line("divine weapons: the hint push ended early; the hints stay as they were");
    return;
  }
  WeaponChange what{WeaponChange::Kind::Marks, {}, 0};
  for (int p = 0; p < kWeaponSlots; ++p) {
    auto& held = marks_[static_cast<std::size_t>(p)];
    const std::int64_t now = flags[static_cast<std::size_t>(p)];
    // Only positions that differ are reported. If just the third flag changes, `positions` is {3};
    // if none does, no one is notified.
    if (held == now) continue;
    held = now;
    what.positions.push_back(p + 1);
  }
  if (!what.positions.empty()) changes.notify(what);
}

// ---------------------------------------------------------------- requests

void SbHandle::emptyVisit() {
  // Ends the life of each record pointer got from `weaponAt`, and notifies no one.
  list_ = {};
  materials_.clear();
  marks_ = {};
}

void SbHandle::viewWeapons(std::function<void()> done) {
  // Emptied before the request goes out, so its pushes fill a clean state and nothing of the last
  // visit mixes in.
  emptyVisit();
  client_.get<ResponseService>().send(weapon_requests::ViewWeapons{}, std::move(done));
}

void SbHandle::viewDetails(std::function<void()> done) {
  client_.get<ResponseService>().send(weapon_requests::ViewWeaponDetails{}, std::move(done));
}

void SbHandle::forgeOrRefine(std::function<void()> done, std::int64_t id, std::int64_t kind,
                             std::int64_t extra) {
  client_.get<ResponseService>().send(
      weapon_requests::ForgeOrRefine{.id = static_cast<std::uint8_t>(id),
                                     .kind = static_cast<std::uint8_t>(kind),
                                     .extra = static_cast<std::uint8_t>(extra)},
      [this, done = std::move(done), id] {
        // The caller's callback runs first, then followers redraw the row. The completion uses
        // `this`, so the handle must still exist when the answer comes.
        if (done) done();
        changes.notify({WeaponChange::Kind::Raised, {}, id});
      });
}

// ---------------------------------------------------------------- state

const WeaponRecord* SbHandle::weaponAt(std::int64_t position) const {
  // Positions count from 1, and anything outside the list gives null. The pointer holds only until
  // the list is next replaced or emptied, so callers should not keep it.
  if (position < 1 || position > static_cast<std::int64_t>(list_.weapons.size())) return nullptr;
  return &list_.weapons[static_cast<std::size_t>(position - 1)];
}

// No value means that no push has named the item, which differs from a known count of 0.
std::optional<std::int64_t> SbHandle::owned(std::int64_t itemId) const {
  auto it = materials_.find(itemId);
  if (it == materials_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::int64_t> SbHandle::mark(int position) const {
  if (position < 1 || position > kWeaponSlots) return std::nullopt;
  return marks_[static_cast<std::size_t>(position - 1)];
}

void SbHandle::resetAccount() { emptyVisit(); }

}  // namespace pilgrim::treasure
