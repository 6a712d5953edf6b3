/*
 * Holds the skill state behind the skill screen, filled in two stages. A push handler reads a list
 * or an upgrade into a parking slot (`skill_data_`, `freshData_`), and the completion of the
 * request later takes the slot, stores its content and notifies `changes`. Marks skip the slot:
 * their push replaces `marks_` directly. Member rows in `roles_` are built from host data and
 * those marks, and an upgrade by position needs both `roles_` and the member's fetched list to be
 * there first.
 */
#include "skills/skill_handle.h"

#include <algorithm>
#include <utility>

#include "core/client.h"
#include "framework/constants.h"
#include "framework/effects/globle_manager.h"
#include "framework/formats.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "role/role_handle.h"
#include "skills/requests.h"

namespace pilgrim::skills {

namespace {

// The name colour of a table's row, row 1 when the table has no such row.
template <class Table>
int nameColourOf(const Table& table, std::int64_t row) {
  // Rows count from 1, so a row of 0, a negative one or one past the end falls back to row 1; the
  // table must hold at least two entries. Callers add 1 to a property counted from 0: a realm of 0
  // picks row 1.
  const bool has = row >= 1 && row < static_cast<std::int64_t>(table.size());
  return table[has ? static_cast<std::size_t>(row) : 1].nameColor;
}

// The parameter texts and, below the top level, what the next level needs.
void readNext(PushReader& in, SkillDetail& d) {
  const std::int64_t k = PushReader::count(in.b());
  for (std::int64_t n = 0; n < k && !in.exhausted(); ++n) d.params.push_back(in.s());
  // The caller must have set `atTop` by now, as it decides how much is read. At the top the two
  // numbers are not in the push, and reading them would eat the fields that follow, such as the
  // mark after an upgrade.
  if (d.atTop) {
    d.levelNeeded = SkillHandle::kTopLevel;
    d.copperNeeded = SkillHandle::kTopCopper;
    return;
  }
  d.needLevel = in.h();
  d.need = in.i();
  d.levelNeeded = std::to_string(*d.needLevel);
  d.copperNeeded = formats::ReturnNumStrByNum(static_cast<double>(*d.need));
}

// Whether the hero has the partner.
bool hasPartner(Client& client, std::int64_t id) {
  const host::GameHero& hero = client.host().game().getGameHero();
  for (int k = 0; k < hero.getPetNum(); ++k) {
    if (hero.getPetByID(k) == id) return true;
  }
  return false;
}

// The member a push names: 1 the hero, any other flag a partner id that follows.
std::int64_t readMember(PushReader& in) { return in.b() == 1 ? kHeroId : in.i(); }

// Level 3 gives "等级3"; level 0 with `minlevel` 20 gives "20级可学".
std::string learnText(const SkillRecord& r) {
  return r.level > 0 ? "等级" + std::to_string(r.level) : std::to_string(r.minlevel) + "级可学";
}

}  // namespace

// ---------------------------------------------------------------- pushes

void SkillHandle::getSvrData(std::int64_t) {
  // Parses into a local list and parks it; `keepList` files it when the request completes. Reads
  // must stay in this order, since the push has no field names.
  PushReader in(client_.host().network());
  SkillList list;
  list.memberId = readMember(in);
  const std::int64_t n = PushReader::count(in.b());
  // A missing level counts as 0, which shows unlearnt skills with a positive `minlevel` as not
  // learnable yet.
  const std::int64_t heroLevel =
      client_.host().game().getGameHero().getPropValue(role::hero_prop::Level).value_or(0);
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    SkillRecord r;
    r.sklid = in.i();
    r.types = in.b();
    r.minlevel = in.h();
    r.canUp = in.b();
    r.icon = formats::retuniconactor(in.i());
    r.desc.name = in.s();
    r.level = in.b();
    r.desc.description = in.s();
    r.desc.atTop = in.b() == 1;
    readNext(in, r.desc);
    r.frame = r.types == 0 ? kFrameKind0 : r.types == 1 ? kFrameKind1 : kFrameOther;
    r.levelText = learnText(r);
    r.badge = r.canUp == 1;
    // With `minlevel` 20 and level 0, a hero of level 15 gives 0 and one of level 20 gives 2; a
    // learnt skill gives 1 whatever the hero's level.
    r.color = r.level > 0 ? 1 : heroLevel < r.minlevel ? 0 : 2;
    list.skills.push_back(std::move(r));
  }
  // Tested before the slot is written, so a cut push leaves whatever was parked before it
  // untouched.
  if (in.exhausted()) {
    client_.log().line("skill list: the push ended early; nothing is kept");
    return;
  }
  if (list.memberId != kHeroId && !hasPartner(client_, list.memberId)) {
    client_.log().formatLog("skill list: partner %d is not the hero's; the push is dropped",
                            static_cast<long long>(list.memberId));
    return;
  }
  skill_data_ = std::move(list);
}

// Parks the upgrade for `applyUpdate`, which matches it by member and skill id.
void SkillHandle::updateSkillData() {
  PushReader in(client_.host().network());
  SkillUpdate u;
  u.memberId = readMember(in);
  u.sklid = in.i();
  u.level = in.b();
  u.canUp = in.b();
  u.desc.atTop = in.b() == 1;
  readNext(in, u.desc);
  u.mark = in.b();
  if (in.exhausted()) {
    client_.log().line("skill upgrade: the push ended early; nothing is kept");
    return;
  }
  freshData_ = std::move(u);
}

// The new marks replace the old set whole, so a member absent from the push has mark 0 afterwards.
// Rows already in `roles_` keep their mark until `getFirstData` rebuilds them.
void SkillHandle::UpSkillMarks() {
  PushReader in(client_.host().network());
  std::vector<MarkEntry> marks;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    MarkEntry e;
    e.id = in.i();
    e.mark = in.b();
    marks.push_back(e);
  }
  if (in.exhausted()) {
    client_.log().line("skill marks: the push ended early; the marks stay as they were");
    return;
  }
  marks_ = std::move(marks);
}

// ---------------------------------------------------------------- requests

void SkillHandle::viewSkillValue(std::function<void()> done,
                                 std::optional<std::int64_t> partnerId) {
  requests::ViewSkills r{.hero = static_cast<std::uint8_t>(partnerId ? 0 : 1),
                         .partnerId = static_cast<std::int32_t>(partnerId.value_or(kHeroId))};
  // The list is filed before `done` runs, so the callback can already find it through `skillsOf`.
  client_.get<ResponseService>().send(r, [this, done = std::move(done)] {
    keepList();
    if (done) done();
  });
}

void SkillHandle::keepList() {
  // The list goes under the member its push named, whichever request this completion was
  // parked for: a second tap before the first list came replaced the first's completion.
  if (!skill_data_) return;
  SkillList list = std::move(*skill_data_);
  // Emptied before listeners run, so one push is filed once and a later completion without a new
  // push does nothing.
  skill_data_.reset();
  const std::int64_t member = list.memberId;
  lists_[member] = std::move(list.skills);
  changes.notify({SkillChange::Kind::List, member, 0});
}

void SkillHandle::updateSkillValue(std::int64_t oneKey, int position, int index) {
  // `position` indexes `roles_` (0 is the hero) and `index` that member's fetched list. If either
  // is out of range, or the list has not been fetched, nothing is sent.
  if (position < 0 || position >= static_cast<int>(roles_.size())) return;
  const SkillRole& role = roles_[static_cast<std::size_t>(position)];
  const auto* list = skillsOf(role.memberId());
  if (!list || index < 0 || index >= static_cast<int>(list->size())) return;
  const auto skill = static_cast<std::int32_t>((*list)[static_cast<std::size_t>(index)].sklid);
  const auto key = static_cast<std::uint8_t>(oneKey);
  // Captures neither position nor index: the rows may have been rebuilt by the time the answer
  // comes, and the update names its own member and skill.
  auto done = [this] { applyUpdate(); };
  auto& net = client_.get<ResponseService>();
  if (!role.uid) {
    net.send(requests::UpgradeHeroSkill{.hero = 1, .oneKey = key, .skillId = skill}, done);
  } else {
    net.send(requests::UpgradePartnerSkill{.hero = 0, .oneKey = key, .skillId = skill,
                                           .partnerId = static_cast<std::int32_t>(*role.uid)},
             done);
  }
}

void SkillHandle::applyUpdate() {
  if (!freshData_) return;
  const SkillUpdate u = std::move(*freshData_);
  freshData_.reset();
  auto list = lists_.find(u.memberId);
  // The lists may have been forgotten while the request was under way; the update is then dropped,
  // its mark included.
  if (list == lists_.end()) return;
  auto skill = std::find_if(list->second.begin(), list->second.end(),
                            [&](const SkillRecord& r) { return r.sklid == u.sklid; });
  if (skill == list->second.end()) {
    client_.log().formatLog("skill upgrade: member %d has no skill %d; nothing changes",
                            static_cast<long long>(u.memberId), static_cast<long long>(u.sklid));
    return;
  }
  for (auto& role : roles_) {
    if (role.memberId() == u.memberId) role.mark = u.mark;
  }
  SkillDetail desc = u.desc;
  // The update carries no name or description, so both are copied from the old detail before it is
  // overwritten; parameters and next-level needs come from the update.
  desc.name = skill->desc.name;
  desc.description = skill->desc.description;
  skill->desc = std::move(desc);
  skill->level = u.level;
  skill->levelText = "等级" + std::to_string(u.level);
  // An upgrade also covers learning, so a skill that was learnable (2) turns learnt here.
  skill->color = 1;
  skill->canUp = u.canUp;
  skill->badge = u.canUp != 0;
  // Reread before the notification, so that listeners find the amounts in `money_` already
  // refreshed.
  getGoldAndMoney();
  changes.notify({SkillChange::Kind::Upgraded, u.memberId, u.sklid});
}

// ---------------------------------------------------------------- state

void SkillHandle::getFirstData() {
  // Rebuilds the rows from scratch with the hero first, then the partners in the order
  // `petsOrdered` gives. The hero's `uid` stays empty, which is how `memberId` and
  // `updateSkillValue` tell it from a partner.
  roles_.clear();
  auto& host = client_.host();
  const host::GameHero& hero = host.game().getGameHero();
  SkillRole me;
  me.name = hero.chName();
  me.actorname = hero.getActorName();
  me.namecolor =
      nameColourOf(ROLE_REALM_T, hero.getPropValue(role::hero_prop::Realm).value_or(0) + 1);
  me.is_fight = true;
  me.mark = matchMarkById(kHeroId);
  roles_.push_back(std::move(me));
  auto& ext = host.extension();
  for (std::int64_t id : client_.get<GlobleManager>().petsOrdered()) {
    SkillRole r;
    r.name = ext.getHeroPetName(id);
    r.actorname = ext.getHeroPetActorName(id);
    r.namecolor =
        nameColourOf(PET_QUALITY, ext.getHeroPetProp(id, role::partner_prop::Quality) + 1);
    r.is_fight = ext.getHeroPetProp(id, role::partner_prop::InLineup) == 1;
    r.uid = id;
    r.mark = matchMarkById(id);
    roles_.push_back(std::move(r));
  }
  getGoldAndMoney();
}

// Null means the member's list is not held; an empty vector means it was fetched and has no
// skills. The pointer leads into `lists_`, so do not keep it past a clearing of the lists.
const std::vector<SkillRecord>* SkillHandle::skillsOf(std::int64_t memberId) const {
  auto it = lists_.find(memberId);
  return it == lists_.end() ? nullptr : &it->second;
}

std::int64_t SkillHandle::matchMarkById(std::int64_t id) const {
  for (const auto& e : marks_) {
    if (e.id == id) return e.mark;
  }
  return 0;
}

// Refreshes `money_` from the hero, a missing property counting as 0. The returned reference is to
// the member itself, so its values change with the next call.
const SkillMoney& SkillHandle::getGoldAndMoney() {
  const host::GameHero& hero = client_.host().game().getGameHero();
  money_.level = hero.getPropValue(role::hero_prop::Level).value_or(0);
  money_.gold = hero.getPropValue(role::hero_prop::Gold).value_or(0);
  money_.money = hero.getPropValue(role::hero_prop::Copper).value_or(0);
  return money_;
}

// The parking slots must be emptied too: a record left there would be filed by the next
// completion, under the new account. Listeners are not notified.
void SkillHandle::resetAccount() {
  roles_.clear();
  lists_.clear();
  skill_data_.reset();
  freshData_.reset();
  marks_.clear();
  money_ = {};
}

}  // namespace pilgrim::skills
