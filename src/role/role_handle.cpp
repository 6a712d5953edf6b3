/*
 * Turns the worn-equipment, title and godhood pushes, together with the numbered properties the
 * host keeps, into the records the role screen reads. A worn-equipment push creates or refills
 * slot records and, for a partner, the partner record; `fitRoleEquip` later orders those partner
 * records, fills the hero record and deals the lineup partners into the four seats. The lists
 * share their records by pointer, so a refresh through one list shows in the others. Pushes are
 * read completely into local values first and stored only when the reader did not run out.
 * Requests go out through `ResponseService`, and `InitBackpackData` drops the account's records.
 */
#include "role/role_handle.h"

#include <algorithm>
#include <string>

#include "core/client.h"
#include "framework/constants.h"
#include "framework/effects/globle_manager.h"
#include "framework/openers.h"
#include "network/codes.h"
#include "network/response_service.h"
#include "role/equip_reader.h"
#include "role/requests.h"
#include "role/role_pack_handle.h"
#include "role/install.h"

namespace pilgrim::role {

namespace {

// Owner byte of the hero. With any other value the push carries a partner id next, which must be
// read to keep the following fields aligned.
constexpr std::int64_t kHeroOwner = 1;
constexpr std::size_t kSeats = 4;
// Slots that get an empty placeholder record in `updateRoleEquip`. Slot 6 is left out, so
// `equip[6]` stays null until a push names it and readers must check it.
constexpr std::size_t kMemberSlots = 6;  // slots 0-5; the hero's wing is slot 6

// Seat k (1-4) stands in role-list row kSeatRow[k]; the hero in row 2.
constexpr std::array<std::int64_t, 5> kSeatRow{-1, 1, 3, 0, 4};
// This row is absent from `kSeatRow`, so no seat can answer for the hero.
constexpr std::int64_t kHeroRow = 2;

// Only wraps the id; no range is checked here, so callers leave out records without a picture
// first.
Picture iconPicture(std::int64_t iconid) { return Picture{static_cast<int>(iconid), "icon"}; }

}  // namespace

// The digit comes out of a packed host word and may exceed the table: 3 gives the fourth name, 9
// and above give "".
std::string seatRealmName(std::int64_t digit) {
  if (digit < 0 || digit >= static_cast<std::int64_t>(kSeatRealms.size())) return {};
  return kSeatRealms[static_cast<std::size_t>(digit)];
}

RoleHandle::RoleHandle(Client& client)
    : HandleBase(client), role_data_(std::make_shared<HeroRecord>()) {}

// A property the host does not have reads as 0. Where 0 is a real value the two cases look the
// same, which is why the wing has a reader of its own.
std::int64_t RoleHandle::heroProp(int id) const {
  return client_.host().game().getGameHero().getPropValue(id).value_or(0);
}

std::int64_t RoleHandle::wingLook() const {
  // A hero without a wing has no wing look: -1, never the look 0.
  return client_.host().game().getGameHero().getPropValue(hero_prop::Wing).value_or(-1);
}

// Partner properties come from the host extension, not from the hero object, and are passed on as
// they come, without a fallback of their own.
std::int64_t RoleHandle::petProp(std::int64_t partnerId, int id) const {
  return client_.host().extension().getHeroPetProp(partnerId, id);
}

// ---------------------------------------------------------------- the worn-equipment push

void RoleHandle::getSvrData(std::int64_t code) {
  // Reads owner, optional partner id, slot count and then the entries, in exactly this order.
  // Storing starts only after the reader and the partner id have passed their checks, so each
  // early return above that point leaves the records untouched.
  PushReader in(client_.host().network());
  std::int64_t owner = in.b();
  std::optional<std::int64_t> partnerId;
  if (owner != kHeroOwner) partnerId = in.i();
  if (in.exhausted()) {
    client_.log().line("worn equipment: the push ended before its member; nothing changed");
    return;
  }
  // The whole push is read before anything is stored: a push that ends early changes nothing.
  struct Entry {
    std::int64_t uid;
    EquipRecord record;
  };
  // Holds the parsed entries until the whole push is known to be complete. If entry 3 of 4 is cut
  // off, entries 1 and 2 are discarded with it.
  std::vector<Entry> entries;
  std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n; ++k) {
    // A fresh entry per round gives `getRoleEquipInfoMode` the emptied record it requires; nothing
    // of the previous slot can leak into this one.
    Entry e;
    e.uid = in.b();
    std::int64_t flag = in.b();
    e.record.uid = e.uid;
    getRoleEquipInfoMode(in, e.record, flag);
    if (in.exhausted()) {
      client_.log().line("worn equipment: the push ended inside slot entry " +
                         std::to_string(k + 1) + " of " + std::to_string(n) +
                         "; nothing changed");
      return;
    }
    entries.push_back(std::move(e));
  }
  // Catches a push that ends at the count byte: when the loop makes no round, its own check never
  // runs, and the push would otherwise pass for one that names no slot.
  if (in.exhausted()) {
    client_.log().line("worn equipment: the push ended before its slot count; nothing changed");
    return;
  }
  // Records are kept only for the members the account has: an id the host does not list as one
  // of the hero's partners would otherwise make records that live until the account changes.
  if (partnerId) {
    const host::GameHero& hero = client_.host().game().getGameHero();
    bool listed = false;
    for (int i = 0, n = hero.getPetNum(); i < n && !listed; ++i) listed = hero.getPetByID(i) == *partnerId;
    if (!listed) {
      client_.log().line("worn equipment: partner " + std::to_string(*partnerId) +
                         " is not one of the hero's partners; the push is dropped");
      return;
    }
  }
  // The hero's slot map and the partner slot list come to life together with the first accepted
  // push, even when that push is for a partner. A present `zhujue_` therefore means `partners_`
  // may be dereferenced.
  if (!zhujue_) {
    zhujue_.emplace();
    partners_.emplace();
    back_role_data_.clear();
  }
  SlotMap* slots = &*zhujue_;
  PartnerPtr partner;
  if (partnerId) {
    auto it = std::find_if(partners_->begin(), partners_->end(),
                           [&](const PartnerSlots& p) { return p.partnerId == *partnerId; });
    if (it == partners_->end()) {
      // `partners_` and `back_role_data_` grow in step: entry i of both belongs to the same
      // partner. The lookup below by iterator distance relies on this, so neither may be reordered
      // or erased from alone; the display order lives in `Back_Role_Data_`.
      partners_->push_back(PartnerSlots{*partnerId, {}});
      auto record = std::make_shared<PartnerRecord>();
      record->partnerId = *partnerId;
      back_role_data_.push_back(record);
      // The `push_back` may have moved the vector's storage, so the iterator has to be taken anew.
      it = std::prev(partners_->end());
    }
    slots = &it->slots;
    partner = back_role_data_[static_cast<std::size_t>(it - partners_->begin())];
  }
  for (Entry& e : entries) {
    const std::int64_t uid = e.uid;
    // A bad slot number skips only its own entry. Its bytes were already consumed while reading,
    // so the entries after it are still correct.
    if (uid < 0 || uid >= static_cast<std::int64_t>(SlotMap{}.size())) {
      client_.log().line("worn equipment: slot " + std::to_string(uid) +
                         " is not a worn slot (0-6); its entry is dropped");
      continue;
    }
    // A reference into the slot map, so that the assignment for a first-time slot lands in the map
    // itself. If a push names a slot twice, the second entry refills the record made by the first,
    // and the last one wins.
    EquipPtr& record = (*slots)[static_cast<std::size_t>(uid)];
    if (record) {
      // Refilled in place; the forge's previews belong to the forge and stay.
      e.record.intens = std::move(record->intens);
      e.record.starup = std::move(record->starup);
      *record = std::move(e.record);
    } else {
      record = std::make_shared<EquipRecord>(std::move(e.record));
    }
    // The member's `equip` must hold the record before the listener is called, since the listener
    // may rely on it.
    updateRoleEquip(*slots, uid, partner);
    if (worn_.slotStored) worn_.slotStored(*slots, uid, partnerId);
  }
  // A push without slots still has to leave the member with placeholder records and tell the
  // listener once, with no slot number.
  if (n == 0) {
    updateRoleEquip(*slots, std::nullopt, partner);
    if (worn_.slotStored) worn_.slotStored(*slots, std::nullopt, partnerId);
  }
}

void RoleHandle::updateRoleEquip(const SlotMap& slots, std::optional<std::int64_t> uid,
                                 const PartnerPtr& partner) {
  // Without a partner the slots go to the hero. Placeholders are made first, even when the slot
  // turns out to be missing or out of range, so slots 0-5 are non-null after every call.
  auto& equip = partner ? partner->equip : role_data_->equip;
  for (std::size_t k = 0; k < kMemberSlots; ++k) {
    if (!equip[k]) equip[k] = std::make_shared<EquipRecord>();
  }
  if (!uid || *uid < 0 || *uid >= static_cast<std::int64_t>(slots.size())) return;
  auto k = static_cast<std::size_t>(*uid);
  if (!slots[k]) return;
  // Shares the slot map's record instead of copying it. This replaces the placeholder on the first
  // push for a slot; on later ones it is the same pointer again.
  equip[k] = slots[k];
  // A refilled record comes from a fresh one and has lost its `actor`, so it is set again here. An
  // emptied slot keeps none.
  if (!slots[k]->empty()) slots[k]->actor = iconPicture(slots[k]->iconid);
}

// ---------------------------------------------------------------- members from the host

void RoleHandle::role_back_dataReOrder() {
  // Only the list of pointers is rebuilt; the partner records and what they hold carry over in the
  // host's current order.
  Back_Role_Data_.clear();
  for (std::int64_t id : client_.get<GlobleManager>().petsOrdered()) {
    // A partner the host lists before any worn-equipment push named it has no record yet; it is
    // left out so that the list has no gaps.
    if (PartnerPtr p = backRoleEntry(id)) Back_Role_Data_.push_back(std::move(p));
  }
}

PartnerPtr RoleHandle::backRoleEntry(std::int64_t partnerId) const {
  for (const auto& p : back_role_data_) {
    if (p->partnerId == partnerId) return p;
  }
  return nullptr;
}

// The order of steps matters: the partner list must exist before seats are dealt, and the hero's
// seat digits must be read before empty and locked seats are worked out. Afterwards `pet_data_`
// has exactly four entries, lineup partners first.
void RoleHandle::fitRoleEquip() {
  pet_data_.clear();
  role_back_dataReOrder();
  getPropValue(3);
  std::size_t lineup = 0;
  for (const auto& p : Back_Role_Data_) {
    p->flag = petProp(p->partnerId, partner_prop::InLineup);
    p->quality = petProp(p->partnerId, partner_prop::Quality) + 1;
    p->type = petProp(p->partnerId, partner_prop::Type);
    // A partner who gets a seat is described later through `getPropValue`; the others, including
    // lineup partners beyond the fourth, are described right here because no seat index reaches
    // them.
    if (p->flag == 1 && pet_data_.size() < kSeats) {
      p->islock = false;
      p->is_on = true;
      pet_data_.push_back(PetSlot{p, false, true, {}});
      ++lineup;
    } else {
      getPartenerDesc(*p);
    }
  }
  // The lowest digit of the seat word is one more than the number of open seats. With `position4`
  // 4 and two lineup partners, `open` is 3: seat 3 is open but empty, seat 4 is locked.
  const std::int64_t open = role_data_->position4 - 1;
  // Indexed by seat number, so entries 0 and 1 are fillers. A locked seat 4 takes `position3`;
  // with the digit 3 its realm is "混元真仙".
  const std::array<std::int64_t, 5> digit{0, 0, role_data_->position1, role_data_->position2,
                                          role_data_->position3};
  for (std::size_t k = lineup + 1; k <= kSeats; ++k) {
    PetSlot seat;
    if (static_cast<std::int64_t>(k) > open) {
      seat.islock = true;
      // Seat 1 is locked only by a word without open seats; no digit names its realm.
      seat.unlock_need = k >= 2 ? seatRealmName(digit[k]) : std::string();
    }
    pet_data_.push_back(std::move(seat));
  }
  // Index 3, the hero, was already read above. Seats without a partner are skipped inside
  // `getPropValue`.
  for (std::int64_t index : {1, 2, 4, 5}) getPropValue(index);
  client_.get<RolePackHandle>().fillPlaceholders();
}

void RoleHandle::getPropValue(std::int64_t index) {
  if (index == 3) {
    auto& hero = client_.host().game().getGameHero();
    HeroRecord& r = *role_data_;
    r.name = hero.chName();
    r.actorname = hero.getActorName();
    // The host counts from 0 and the table rows from 1, so a school of 0 becomes row 1. The range
    // check comes before the lookup, and a school without a row clears both pictures so that none
    // remains from an earlier read.
    r.school = heroProp(hero_prop::School) + 1;
    if (r.school >= 1 && r.school < static_cast<std::int64_t>(ROLE_SCHOOL_T.size())) {
      const School& s = ROLE_SCHOOL_T[static_cast<std::size_t>(r.school)];
      r.schoolactor = s.bigPicture;
      r.schoolactor1 = s.icon;
    } else {
      r.schoolactor.reset();
      r.schoolactor1.reset();
    }
    r.weapen = heroProp(hero_prop::WeaponGlow);
    r.wing = wingLook();
    r.level = heroProp(hero_prop::Level);
    r.zhanli = heroProp(hero_prop::OwnPower);
    for (int k = 0; k < 8; ++k) r.shuxing[k] = heroProp(hero_prop::FirstAttribute + k);
    r.guild = hero.getUnionName();
    if (r.guild.empty()) r.guild = "无";
    std::int64_t realm = heroProp(hero_prop::Realm) + 1;
    if (realm >= 1 && realm < static_cast<std::int64_t>(ROLE_REALM_T.size())) {
      r.realm = std::string(ROLE_REALM_T[static_cast<std::size_t>(realm)].name);
      r.spiritcolor = ROLE_REALM_T[static_cast<std::size_t>(realm)].nameColor;
    } else {
      r.realm.clear();
      r.spiritcolor = 0xFFFFFF;
    }
    // Four digits of base 16 are packed in one word. For 4660: 4660 / 4096 = 1, 564 / 256 = 2, 52
    // / 16 = 3 and 4660 % 16 = 4, giving positions 1, 2, 3 and 4.
    std::int64_t word = heroProp(hero_prop::PartnerSeats);
    r.position1 = word / 4096;
    r.position2 = (word % 4096) / 256;
    r.position3 = (word % 256) / 16;
    r.position4 = word % 16;
    return;
  }
  // The indexes skip 3 because that is the hero, so 4 and 5 map to the entries 2 and 3 of
  // `pet_data_`.
  std::size_t seat;
  switch (index) {
    case 1: seat = 0; break;
    case 2: seat = 1; break;
    case 4: seat = 2; break;
    case 5: seat = 3; break;
    default: return;
  }
  if (seat >= pet_data_.size() || !pet_data_[seat].partner) return;
  getPartenerDesc(*pet_data_[seat].partner);
}

// Copies the partner's properties into the shared record in place, so seat and list show them at
// once. It leaves `flag`, `equip`, the seat marks and `sg` alone.
void RoleHandle::getPartenerDesc(PartnerRecord& r) {
  const std::int64_t id = r.partnerId;
  auto& ext = client_.host().extension();
  auto& hero = client_.host().game().getGameHero();
  r.name = ext.getHeroPetName(id);
  r.actorname = ext.getHeroPetActorName(id);
  for (int k = 0; k < 8; ++k) r.shuxing[k] = petProp(id, partner_prop::FirstAttribute + k);
  r.follow_flag = petProp(id, partner_prop::Follow);
  r.level = petProp(id, partner_prop::Level);
  r.zhanli = petProp(id, partner_prop::Power);
  r.quality = petProp(id, partner_prop::Quality) + 1;
  r.type = petProp(id, partner_prop::Type);
  r.yfname = hero.getPetSpecialProp(id, partner_prop::FateName);
  r.yfdesc = hero.getPetSpecialProp(id, partner_prop::FateDesc);
  r.isfight = petProp(id, partner_prop::InLineup);
  r.ifact = petProp(id, partner_prop::FateActive);
  r.exmark = petProp(id, partner_prop::Mark);
}

// A partial refresh: attributes, own power, weapon glow and wing. Name, level, guild, realm and
// seat digits keep their values until `getPropValue(3)` runs.
void RoleHandle::ChangeRoleData() {
  HeroRecord& r = *role_data_;
  for (int k = 0; k < 8; ++k) r.shuxing[k] = heroProp(hero_prop::FirstAttribute + k);
  r.zhanli = heroProp(hero_prop::OwnPower);
  r.weapen = heroProp(hero_prop::WeaponGlow);
  r.wing = wingLook();
}

// Refreshes the values in place and notifies nobody; the flow that calls it announces the change
// itself.
void RoleHandle::ChangePartenerDeta(std::int64_t partnerId, bool evolved) {
  auto it = std::find_if(Back_Role_Data_.begin(), Back_Role_Data_.end(),
                         [&](const PartnerPtr& p) { return p->partnerId == partnerId; });
  // A partner the list does not hold has no record to refresh.
  if (it == Back_Role_Data_.end()) return;
  PartnerRecord& r = **it;
  r.quality = petProp(partnerId, partner_prop::Quality) + 1;
  r.zhanli = petProp(partnerId, partner_prop::Power);
  r.exmark = petProp(partnerId, partner_prop::Mark);
  for (int k = 0; k < 8; ++k) r.shuxing[k] = petProp(partnerId, partner_prop::FirstAttribute + k);
}

std::pair<std::int64_t, std::int64_t> RoleHandle::getMoneyAndGold() const {
  return {heroProp(hero_prop::Copper), heroProp(hero_prop::Gold)};
}

std::int64_t RoleHandle::getSumCOMBAT_SCORE() const { return heroProp(hero_prop::TotalPower); }

// Sends the request only. No record is changed here, so `callback` must not take the swap as
// already stored by this method.
void RoleHandle::swapzb(Callback callback, std::int64_t first, std::int64_t second) {
  client_.get<ResponseService>().send(
      requests::ExchangeEquips{.chosen = static_cast<std::int32_t>(first),
                               .shown = static_cast<std::int32_t>(second)},
      std::move(callback));
}

void RoleHandle::letSellswordFollow(Callback callback, std::int64_t partnerId,
                                    std::int64_t follow) {
  client_.get<ResponseService>().send(
      requests::SellswordFollow{.partnerId = static_cast<std::int32_t>(partnerId),
                                .follow = static_cast<std::uint8_t>(follow)},
      std::move(callback));
}

void RoleHandle::Role_Open() { client_.get<Openers>().open(openers::Role_main, 0); }

PartnerPtr RoleHandle::getRoleDataByIndex(std::int64_t row) const {
  // Starts at seat 1, so the filler -1 in the table can never match a row of -1. Row 0 finds seat
  // 3 and returns entry 2 of `pet_data_`; before `fitRoleEquip` has run the list is empty and the
  // result is null.
  for (std::size_t seat = 1; seat < kSeatRow.size(); ++seat) {
    if (kSeatRow[seat] == row && row != kHeroRow) {
      return seat - 1 < pet_data_.size() ? pet_data_[seat - 1].partner : nullptr;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- titles

void RoleHandle::getTitleSvrData(std::int64_t code) {
  PushReader in(client_.host().network());
  std::vector<TitleRecord> titles;
  std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    TitleRecord t;
    t.uid = in.h();
    t.iconid = in.b();
    t.type = in.b();
    if (t.iconid != -1) t.actor = Picture{static_cast<int>(t.iconid), "title"};
    t.unlock = in.b();
    t.name = in.s();
    std::int64_t lines = PushReader::count(in.b());
    for (std::int64_t j = 0; j < lines && !in.exhausted(); ++j) {
      TitleLine line;
      // The wire counts attribute types from 0, the table from 1: type 0 is row 1.
      line.statstype = in.b() + 1;
      line.statsvalue = in.i();
      if (line.statstype >= 1 && line.statstype < static_cast<std::int64_t>(Role_basestats_T.size())) {
        int icon = Role_basestats_T[static_cast<std::size_t>(line.statstype)].picture;
        // Lines without an icon, or with a type outside the table, stay out of `desc` but are
        // still kept in `basestats`. The two lists can therefore differ in length and must not be
        // matched by index.
        if (icon >= 0) t.desc.push_back(TitleDesc{icon, "+" + std::to_string(line.statsvalue)});
      }
      t.basestats.push_back(line);
    }
    t.need = in.w();
    titles.push_back(std::move(t));
  }
  if (in.exhausted()) {
    client_.log().line("titles: the push ended early; the titles stay as they were");
    return;
  }
  // Replaces the whole list, so a complete push with no titles empties it. References to former
  // entries end here.
  title_data_ = std::move(titles);
}

void RoleHandle::initTitleData(Callback callback) {
  client_.get<ResponseService>().send(requests::ViewTitles{}, std::move(callback));
}

void RoleHandle::UseTitle(Callback callback, std::int64_t index) {
  if (index < 1 || index > static_cast<std::int64_t>(title_data_.size())) return;
  const TitleRecord& t = title_data_[static_cast<std::size_t>(index - 1)];
  std::int64_t wear;
  if (t.unlock == 1) {
    wear = 1;
  } else if (t.unlock == 2) {
    wear = 0;
  } else {
    return;  // a locked title cannot be worn
  }
  // The title is remembered by `uid`, not by index or reference, because a titles push may replace
  // the list before the answer comes.
  const std::int64_t uid = t.uid;
  // The state to store once the request is done: an owned title (1) becomes worn (2), a worn one
  // goes back to owned (1).
  const std::int64_t after = wear == 1 ? 2 : 1;
  RoleHandle* self = this;
  // The title's state changes before the caller's callback runs, so a redraw in that callback sees
  // the new state. A title that has gone in the meantime is passed over.
  auto done = [self, uid, after, callback = std::move(callback)] {
    for (auto& title : self->title_data_) {
      if (title.uid == uid) {
        title.unlock = after;
        break;
      }
    }
    if (callback) callback();
  };
  client_.get<ResponseService>().send(
      requests::UseTitle{.uid = static_cast<std::int16_t>(uid),
                         .wear = static_cast<std::uint8_t>(wear)},
      std::move(done));
}

// ---------------------------------------------------------------- godhood

Godhood RoleHandle::makeGodhood(std::int64_t id) const {
  Godhood sg;
  // Negative costs are raised to 0. All four pillars share one maximum.
  sg.cost1 = std::max<std::int64_t>(petProp(id, partner_prop::TrainCost), 0);
  sg.cost2 = std::max<std::int64_t>(petProp(id, partner_prop::EvolveCost), 0);
  const std::int64_t max = petProp(id, partner_prop::PillarMax);
  const int pillars[] = {partner_prop::Pillar1, partner_prop::Pillar2, partner_prop::Pillar3,
                         partner_prop::Pillar4};
  for (std::size_t k = 0; k < 4; ++k) sg.pillars[k] = {petProp(id, pillars[k]), max};
  return sg;
}

void RoleHandle::getsgValue(std::int64_t index) {
  if (index < 1 || index > static_cast<std::int64_t>(Back_Role_Data_.size())) return;
  PartnerRecord& p = *Back_Role_Data_[static_cast<std::size_t>(index - 1)];
  if (p.partnerId == 0) return;
  // The new value replaces the old `sg` entirely, so fields that only the godhood push supplies,
  // such as `flag1`, `need1` and `sumnum`, are empty again until the next push.
  p.sg = makeGodhood(p.partnerId);
}

void RoleHandle::getGodHoodData() {
  PushReader in(client_.host().network());
  // This index counts from 0, whereas `getsgValue` takes one from 1 for the same list.
  std::optional<std::int64_t> chosen = role_mind.shengeIndex;
  PartnerPtr target;
  if (chosen && *chosen >= 0 && *chosen < static_cast<std::int64_t>(Back_Role_Data_.size())) {
    target = Back_Role_Data_[static_cast<std::size_t>(*chosen)];
  }
  // Costs and pillars are not in the push and are taken from the host. Without a target an empty
  // value is filled instead, so that the push is still read through before it is dropped.
  Godhood sg = target ? makeGodhood(target->partnerId) : Godhood{};
  sg.flag1 = in.b();
  sg.eMark = *sg.flag1 != -1 ? 1 : 0;
  // The text is in the push only when the flag is not -1; reading it regardless would shift every
  // later field. The same holds for the second pair.
  if (*sg.flag1 != -1) sg.need1 = in.s();
  sg.flag2 = in.b();
  if (*sg.flag2 != -1) sg.need2 = in.s();
  sg.sumnum = in.i();
  // The picture id is the sent number less 500: 512 gives picture 12 of "icon3".
  sg.piece_actor = Picture{static_cast<int>(in.h() - 500), "icon3"};
  sg.iMark = in.b();
  if (in.exhausted()) {
    client_.log().line("godhood: the push ended early; the partner's godhood stays as it was");
    return;
  }
  if (!target) {
    client_.log().line("godhood: no partner is chosen on the godhood page; the push is dropped");
    return;
  }
  target->sg = std::move(sg);
}

void RoleHandle::getsgpyValue() {
  PushReader in(client_.host().network());
  std::array<std::string, 4> values;
  for (auto& v : values) v = std::to_string(in.b());
  if (in.exhausted()) {
    client_.log().line("godhood training values: the push ended early; nothing changed");
    return;
  }
  partnersgpy_ = std::move(values);
}

void RoleHandle::sgpyData(std::int64_t partnerId) {
  client_.get<ResponseService>().send(
      requests::GodhoodTrainValues{.partnerId = static_cast<std::int32_t>(partnerId)});
}

void RoleHandle::confirmsgpy(std::int64_t partnerId) {
  client_.get<ResponseService>().send(
      requests::TrainGodhoodOnce{.partnerId = static_cast<std::int32_t>(partnerId)});
}

// ---------------------------------------------------------------- reset

void RoleHandle::InitBackpackData() {
  // Whatever the bag held (its push may have been empty or never come), the next account sees
  // nothing of this one: the bag, the hero, the worn slots, the partners with their godhood,
  // the titles and the training values all go.
  client_.get<RolePackHandle>().reset();
  // A new record instead of clearing the old one: whoever still holds the former pointer keeps the
  // old content and has to fetch `role_data()` again.
  role_data_ = std::make_shared<HeroRecord>();
  role_mind = {};
  // With `zhujue_` gone, the next accepted worn-equipment push starts the slot maps and partner
  // records over. The worn listener and `changes` are not touched and stay connected across
  // accounts.
  zhujue_.reset();
  partners_.reset();
  back_role_data_.clear();
  Back_Role_Data_.clear();
  pet_data_.clear();
  title_data_.clear();
  partnersgpy_ = {};
}

}  // namespace pilgrim::role
