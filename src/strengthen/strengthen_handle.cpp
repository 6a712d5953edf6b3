/*
 * Keeps the forge's state and speaks its protocol. The readers store a push only when it was read
 * whole. fitRoleEquip builds the member list, hero first, from the worn pieces that
 * updateRoleEquip collected; requests then name a member and a piece by position in it, and
 * resolve turns these into the owner id and slot the server takes. When a view or a forging step
 * completes, fitEquipData copies the stored previews onto the member's pieces before the caller's
 * step runs. Positions hold only until the list is next built, so they are resolved anew for a
 * request.
 */
#include "strengthen/strengthen_handle.h"

#include <algorithm>

#include "framework/audio_player.h"
#include "core/client.h"
#include "framework/constants.h"
#include "framework/effects/globle_manager.h"
#include "framework/formats.h"
#include "network/codes.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "role/role_handle.h"
#include "strengthen/requests.h"

namespace pilgrim::strengthen {

namespace {

constexpr int kHeroRealm = 23;       // hero property: realm, from 0
constexpr int kPartnerQuality = 1;   // partner property: quality, from 0
constexpr int kPartnerInLineup = 22;
constexpr std::size_t kWorkableSlots = 6;  // slots 0-5; the wing is not forged
constexpr int kInlaySound = 13;            // "baoshi"

// Decides how much of a push is read, not only what is shown: for 0 and 2 the next step's fields
// follow in the push, for other values they are absent. A change here would shift the reads that
// come after.
bool raisable(std::int64_t isMAX) { return isMAX == 0 || isMAX == 2; }

// Grades are row numbers from 1. Grade 0, a negative one or one past the table falls back to row
// 1, so a colour and frame are still found; the table must have at least two rows.
const Quality& qualityRow(std::int64_t grade) {
  bool row = grade >= 1 && grade < static_cast<std::int64_t>(EQUIP_QUALITY.size());
  return EQUIP_QUALITY[row ? static_cast<std::size_t>(grade) : 1];
}

template <class Table>
int nameColourOf(const Table& table, std::int64_t row) {
  bool has = row >= 1 && row < static_cast<std::int64_t>(table.size());
  return table[has ? static_cast<std::size_t>(row) : 1].nameColor;
}

}  // namespace

// The hero's entry exists from the start, so the other methods use hero_ without a null test.
StrengthenHandle::StrengthenHandle(Client& client)
    : HandleBase(client), hero_(std::make_shared<ForgeMember>()) {}

// ---------------------------------------------------------------- pushes

void StrengthenHandle::getStrengData(std::int64_t code) {
  PushReader in(client_.host().network());
  std::map<std::int64_t, role::EnchantPreview> read;
  std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    std::int64_t slot = in.b();
    role::EnchantPreview p;
    p.filled = true;
    p.isMAX = in.b();
    // With isMAX 1 the entry ends here and the next byte is the next slot; with 0 or 2 five more
    // fields follow.
    if (raisable(p.isMAX)) {
      p.cost = in.i();
      p.second = in.i();
      p.nenchantlvl = in.h();
      p.gain1 = in.i();
      p.gain2 = in.i();
    }
    read[slot] = p;  // a slot named twice keeps its later entry
  }
  if (in.exhausted()) {
    client_.log().line("forge: the strengthen previews ended early; the previews stay as they were");
    return;
  }
  // Replaces the whole set, so a slot missing from this push has no stored preview afterwards;
  // fitEquipData then leaves the piece the one it has.
  intens_ = std::move(read);
}

void StrengthenHandle::getStarData(std::int64_t code) {
  PushReader in(client_.host().network());
  std::map<std::int64_t, role::StarPreview> read;
  std::int64_t n = PushReader::count(in.b());
  // Finds a material by id, or gives null when none is held. Links are made while reading, so the
  // materials must be stored before the star-up previews that use them; a null link stays null
  // until previews are read again.
  auto link = [this](std::int64_t id) -> role::StarMaterialPtr {
    for (const auto& m : materials_) {
      if (m && m->id == id) return m;
    }
    return nullptr;
  };
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    std::int64_t slot = in.b();
    role::StarPreview p;
    p.filled = true;
    p.id1 = in.h();
    p.id2 = in.h();
    p.isMAX = in.b();
    p.current1 = in.b();
    p.current2 = in.b();
    if (raisable(p.isMAX)) {
      p.next1 = in.b();
      p.next2 = in.b();
      p.materialnum1 = in.h();
      p.materialnum2 = in.h();
    }
    p.material1 = link(p.id1);
    p.material2 = link(p.id2);
    read[slot] = std::move(p);
  }
  if (in.exhausted()) {
    client_.log().line("forge: the star-up previews ended early; the previews stay as they were");
    return;
  }
  starup_ = std::move(read);
}

void StrengthenHandle::getStarMaterial(std::int64_t code) {
  PushReader in(client_.host().network());
  // The whole push is read before an entry is updated: a push that ends early changes nothing.
  struct Read {
    role::StarMaterial material;
    bool full = false;  // the entry carries its look, not only its count
  };
  std::vector<Read> read;
  std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    Read r;
    role::StarMaterial& m = r.material;
    m.id = in.b();
    // 0 marks a full entry, with look and count; another value brings the count alone.
    r.full = in.b() == 0;
    if (r.full) {
      m.iconid = in.b();
      m.name = in.s();
      // The push counts grades from 0 and the quality table from 1: a 0 becomes row 1.
      m.equipgrade = in.b() + 1;
      m.num = in.i();
      m.desc = in.s();
    } else {
      m.num = in.i();
    }
    read.push_back(std::move(r));
  }
  if (in.exhausted()) {
    client_.log().line("forge: the star-up materials ended early; the materials stay as they were");
    return;
  }
  // Entries are matched by their place in the push, not by id. Places beyond the push's length
  // keep what they had.
  for (std::size_t k = 0; k < read.size(); ++k) {
    role::StarMaterial& m = read[k].material;
    if (materials_.size() <= k) materials_.resize(k + 1);
    auto& entry = materials_[k];
    if (!entry) entry = std::make_shared<role::StarMaterial>();
    // Updated in place: previews link to the entry and see the new count.
    entry->id = m.id;
    entry->num = m.num;
    if (read[k].full) {
      const Quality& q = qualityRow(m.equipgrade);
      entry->iconid = m.iconid;
      entry->name = std::move(m.name);
      entry->equipgrade = m.equipgrade;
      entry->desc = std::move(m.desc);
      entry->namecolor = q.nameColor;
      entry->frame_small = q.smallFrame;
      entry->particle = q.particle;
      entry->icon = formats::retuniconactor(*m.iconid);
    }
  }
  changes.notify({StrengthenChange::Kind::Materials});
}

// Updates the gems place by place, as getStarMaterial does the materials, but notifies no
// follower: whoever asked learns of new gems from the completion of the request.
void StrengthenHandle::getJewelData(std::int64_t code) {
  PushReader in(client_.host().network());
  // The whole push is read before an entry is updated: a push that ends early changes nothing.
  struct Read {
    Jewel gem;
    bool full = false;  // the entry carries its look, not only its count
  };
  std::vector<Read> read;
  std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    Read r;
    Jewel& g = r.gem;
    g.id = in.b();
    r.full = in.b() == 0;
    if (r.full) {
      g.iconid = in.b();
      g.name = in.s();
      g.equipgrade = in.b() + 1;
      g.num = in.i();
      g.desc = in.s();
    } else {
      g.num = in.i();
    }
    read.push_back(std::move(r));
  }
  if (in.exhausted()) {
    client_.log().line("forge: the gem list ended early; the gems stay as they were");
    return;
  }
  for (std::size_t k = 0; k < read.size(); ++k) {
    Jewel& g = read[k].gem;
    // A full entry marks the list as known. From then on JewelView and viewEquipData answer
    // without asking the server, until fitRoleEquip or forgetAccount empties the list.
    if (read[k].full) jewels_.INITed = true;
    if (jewels_.gems.size() <= k) jewels_.gems.resize(k + 1);
    auto& entry = jewels_.gems[k];
    if (!entry) entry = std::make_shared<Jewel>();
    entry->id = g.id;
    entry->num = g.num;
    if (read[k].full) {
      entry->iconid = g.iconid;
      entry->name = std::move(g.name);
      entry->equipgrade = g.equipgrade;
      entry->desc = std::move(g.desc);
      entry->icon = formats::retuniconactor(*g.iconid);
    }
  }
}

void StrengthenHandle::getInlayData(std::int64_t code) {
  PushReader in(client_.host().network());
  InlayDetail d;
  d.iconid = in.h();
  d.name = in.s();
  d.equipgrade = in.b() + 1;
  d.level = in.b();
  d.litlaysum = in.h();
  d.statstype = in.b() + 1;
  d.statsvalue = in.i();
  d.isMAX = in.b();
  // Otherwise nextvalue and needed stay unset, and the text lines below take that as the top
  // level.
  if (raisable(d.isMAX)) {
    d.nextvalue = in.i();
    d.needed = in.h();
  }
  if (in.exhausted()) {
    client_.log().line("forge: the gem detail ended early; the detail stays as it was");
    return;
  }
  const Quality& q = qualityRow(d.equipgrade);
  d.gicon = formats::retuniconactor(d.iconid);
  d.gframe = q.frame;
  d.particle = q.particle;
  bool statRow = d.statstype >= 1 && d.statstype < static_cast<std::int64_t>(Role_basestats_T.size());
  if (statRow) d.statsname = std::string(Role_basestats_T[static_cast<std::size_t>(d.statstype)].name);
  // The lines go by position: level 3 with value 12, next value 15 and 4 needed gives "3级", the
  // attribute with +12%, the attribute with +15%, and "4". Without a next value the third reads
  // "已满级" and the last is empty. An attribute outside the table leaves out the two middle lines.
  d.rdata.push_back(std::to_string(d.level) + "级");
  if (statRow) {
    d.rdata.push_back(d.statsname + "+" + std::to_string(d.statsvalue) + "%");
    d.rdata.push_back(d.nextvalue ? d.statsname + "+" + std::to_string(*d.nextvalue) + "%"
                                  : std::string("已满级"));
  }
  d.rdata.push_back(d.needed ? std::to_string(*d.needed) : std::string());
  inlay_ = std::move(d);
}

void StrengthenHandle::getGantanhaoData(std::int64_t code) {
  PushReader in(client_.host().network());
  // The braces fix the order of the two reads, left to right, so the first byte is the first mark.
  std::array<std::int64_t, 2> marks{in.b(), in.b()};
  if (in.exhausted()) {
    client_.log().line("forge: the tab marks ended early; the marks stay as they were");
    return;
  }
  gantanhao_ = marks;
  changes.notify({StrengthenChange::Kind::Marks});
}

// ---------------------------------------------------------------- members

void StrengthenHandle::updateRoleEquip(const SlotMap& slots, std::optional<std::int64_t> uid,
                                       std::optional<std::int64_t> partnerId) {
  // Without a partnerId the hero's entry is meant; a partner seen for the first time gets a new
  // entry. uid is the slot to take over from slots.
  ForgeMemberPtr entry = hero_;
  if (partnerId) {
    auto it = std::find_if(partners_.begin(), partners_.end(),
                           [&](const ForgeMemberPtr& m) { return m->partnerId == partnerId; });
    if (it == partners_.end()) {
      auto m = std::make_shared<ForgeMember>();
      m->partnerId = partnerId;
      partners_.push_back(m);
      entry = std::move(m);
    } else {
      entry = *it;
    }
  }
  // Made before the slot is checked, so a call without a usable slot still leaves an array for
  // fillEquips to walk.
  if (!entry->zbs) entry->zbs.emplace();
  if (!uid || *uid < 0 || *uid >= static_cast<std::int64_t>(slots.size())) return;
  auto k = static_cast<std::size_t>(*uid);
  (*entry->zbs)[k] = slots[k] ? slots[k] : std::make_shared<role::EquipRecord>();
}

// Packs the worn pieces together, so a position in equips is not a slot: with slots 0, 2 and 5
// filled, position 2 is slot 5, and the record's uid tells which. Old previews are dropped, which
// makes the next viewEquipData ask the server again.
void StrengthenHandle::fillEquips(ForgeMember& m) {
  m.equips.clear();
  if (!m.zbs) return;
  for (std::size_t k = 0; k < kWorkableSlots; ++k) {
    const EquipPtr& r = (*m.zbs)[k];
    if (!r) continue;
    r->intens.reset();
    r->starup.reset();
    if (!r->empty()) m.equips.push_back(r);
  }
  // The wing's record is dropped from the previews too: it is shown with the member.
  if (const EquipPtr& wing = (*m.zbs)[kWorkableSlots]) {
    wing->intens.reset();
    wing->starup.reset();
  }
}

// Must run before positions are used. The hero goes first, so member 0 is the hero, and the
// partners follow in the order petsOrdered gives. The pieces' previews and the gem list are
// emptied too, so an opened forge starts from fresh answers.
void StrengthenHandle::fitRoleEquip() {
  Strengthen_Data.members.clear();
  jewels_ = JewelList{};
  auto& host = client_.host();
  auto& heroObject = host.game().getGameHero();
  hero_->name = heroObject.chName();
  hero_->is_fight = 1;
  // The property counts from 0 and the table's rows from 1; a missing value is taken as 0 and
  // gives row 1.
  hero_->namecolor = nameColourOf(ROLE_REALM_T, heroObject.getPropValue(kHeroRealm).value_or(0) + 1);
  hero_->actorName = heroObject.getActorName();
  fillEquips(*hero_);
  Strengthen_Data.members.push_back(hero_);
  for (std::int64_t id : client_.get<GlobleManager>().petsOrdered()) {
    auto it = std::find_if(partners_.begin(), partners_.end(),
                           [&](const ForgeMemberPtr& m) { return m->partnerId == id; });
    if (it == partners_.end()) continue;  // never named by a worn-equipment push
    ForgeMember& m = **it;
    m.name = host.extension().getHeroPetName(id);
    m.is_fight = host.extension().getHeroPetProp(id, kPartnerInLineup);
    m.namecolor = nameColourOf(PET_QUALITY, host.extension().getHeroPetProp(id, kPartnerQuality) + 1);
    m.actorName = host.extension().getHeroPetActorName(id);
    fillEquips(m);
    Strengthen_Data.members.push_back(*it);
  }
}

// position counts from 1, while the request methods take members from 0, so callers add 1. Gems,
// kind 2, have no previews to copy and change nothing here. The range test matters because the
// list may have been rebuilt while the request was out.
void StrengthenHandle::fitEquipData(std::int64_t kind, std::int64_t position) {
  if (kind != 0 && kind != 1) return;
  if (position < 1 || position > static_cast<std::int64_t>(Strengthen_Data.members.size())) return;
  ForgeMember& m = *Strengthen_Data.members[static_cast<std::size_t>(position - 1)];
  for (const EquipPtr& piece : m.equips) {
    if (kind == 0) {
      // With no previews stored the piece gets a blank one; a preview for its slot is copied; a
      // slot the push left out keeps the piece's own preview or gets a blank one. A blank counts
      // as present in viewEquipData, so the same piece is not asked for over and over.
      if (!intens_) {
        piece->intens = role::EnchantPreview{};
      } else if (auto it = intens_->find(piece->uid); it != intens_->end()) {
        piece->intens = it->second;
      } else if (!piece->intens) {
        piece->intens = role::EnchantPreview{};
      }
    } else {
      if (!starup_) {
        piece->starup = role::StarPreview{};
      } else if (auto it = starup_->find(piece->uid); it != starup_->end()) {
        piece->starup = it->second;
      } else if (!piece->starup) {
        piece->starup = role::StarPreview{};
      }
    }
  }
}

// The amounts come from the hero's properties, not from an answer, so the request methods call
// this once their request has completed.
void StrengthenHandle::updateMoney() {
  auto& hero = client_.host().game().getGameHero();
  Strengthen_Data.money = hero.getPropValue(role::hero_prop::Copper).value_or(0);
  Strengthen_Data.gold = hero.getPropValue(role::hero_prop::Gold).value_or(0);
  Strengthen_Data.moneystr = formats::ReturnNumStrByNum(static_cast<double>(Strengthen_Data.money));
  changes.notify({StrengthenChange::Kind::Money});
}

void StrengthenHandle::forgetAccount() {
  hero_ = std::make_shared<ForgeMember>();
  partners_.clear();
  Strengthen_Data = StrengthenData{};
  intens_.reset();
  starup_.reset();
  materials_.clear();
  jewels_ = JewelList{};
  inlay_.reset();
  gantanhao_ = {0, 0};
  // The view out was the former session's: its completion never runs, so nothing waits for it.
  viewOut_ = false;
  waitingViews_.clear();
}

// ---------------------------------------------------------------- requests

std::optional<StrengthenHandle::Target> StrengthenHandle::resolve(
    std::optional<std::int64_t> check, std::int64_t member, std::int64_t piece) const {
  // check is a small number some callers need bounded, be it tab, mode, hole or operation: it must
  // be 0 to 2, and a missing one counts as 0. With member 1, piece 2 and slots 0, 2 and 5 worn,
  // the target is the first partner's slot 5. The hero's owner id is -1. A value out of range
  // gives no target.
  const auto& members = Strengthen_Data.members;
  std::int64_t position = member + 1;
  std::int64_t value = check.value_or(0);
  if (position < 1 || position > static_cast<std::int64_t>(members.size())) return std::nullopt;
  if (value < 0 || value > 2) return std::nullopt;
  const ForgeMember& m = *members[static_cast<std::size_t>(position - 1)];
  if (piece < 0 || piece >= static_cast<std::int64_t>(m.equips.size())) return std::nullopt;
  Target t;
  t.member = static_cast<std::size_t>(position - 1);
  t.piece = static_cast<std::size_t>(piece);
  t.partnerId = position == 1 ? -1 : m.partnerId.value_or(-1);
  t.slot = m.equips[t.piece]->uid;
  return t;
}

// A new view waits in the queue while another is out, since a view's push replaces the whole set
// of stored previews and its completion then fits that set to one member.
void StrengthenHandle::sendView(std::int64_t kind, std::int64_t partnerId, std::int64_t slot,
                                std::int64_t opening, Done completion) {
  // A view whose request failed never completes; the next one need not wait for it.
  if (viewOut_ && !client_.get<ResponseService>().hasCompletion(messagecode::C_UI_VIEW_EQUIPS)) {
    viewOut_ = false;
  }
  waitingViews_.push_back(View{kind, partnerId, slot, opening, std::move(completion)});
  if (!viewOut_) viewDone();
}

// Sends the view at the front of the queue, if there is one, and marks it out before sending. The
// completion clears the mark, runs the caller's step and then takes up the next waiting view.
void StrengthenHandle::viewDone() {
  if (waitingViews_.empty()) return;
  View v = std::move(waitingViews_.front());
  waitingViews_.pop_front();
  viewOut_ = true;
  auto completion = [this, done = std::move(v.completion)] {
    viewOut_ = false;
    if (done) done();
    viewDone();
  };
  client_.get<ResponseService>().send(
      requests::ViewEquips{.kind = static_cast<std::uint8_t>(v.kind),
                           .partnerId = static_cast<std::int32_t>(v.partnerId),
                           .slot = static_cast<std::uint8_t>(v.slot),
                           .opening = static_cast<std::uint8_t>(v.opening)},
      std::move(completion));
}

void StrengthenHandle::viewEquipData(Done done, std::int64_t kind, std::int64_t member,
                                     std::int64_t piece) {
  // A target that does not exist still runs done, as does one whose data is at hand; both run it
  // before this call returns.
  auto t = resolve(kind, member, piece);
  if (!t) {
    if (done) done();
    return;
  }
  const EquipPtr& record = Strengthen_Data.members[t->member]->equips[t->piece];
  bool have = (kind == 0 && record->intens) || (kind == 1 && record->starup) ||
              (kind == 2 && jewels_.INITed);
  if (have) {
    if (done) done();
    return;
  }
  std::int64_t position = static_cast<std::int64_t>(t->member) + 1;
  // The position is kept rather than the piece, since the member list may be rebuilt before the
  // answer comes.
  sendView(kind, t->partnerId, t->slot, 0, [this, kind, position, done = std::move(done)] {
    fitEquipData(kind, position);
    if (done) done();
  });
}

// When the target does not exist nothing is sent and done does not run. On completion the stored
// previews go onto the pieces and the money is refreshed first, so done sees both.
void StrengthenHandle::enchantEquip(Done done, std::int64_t member, std::int64_t piece,
                                    std::int64_t mode) {
  auto t = resolve(mode, member, piece);
  if (!t) return;
  std::int64_t position = static_cast<std::int64_t>(t->member) + 1;
  client_.get<ResponseService>().send(
      requests::Enchant{.mode = static_cast<std::uint8_t>(mode),
                        .partnerId = static_cast<std::int32_t>(t->partnerId),
                        .slot = static_cast<std::uint8_t>(t->slot)},
      [this, position, done = std::move(done)] {
        fitEquipData(0, position);
        updateMoney();
        if (done) done();
      });
}

void StrengthenHandle::StarEquip(Done done, std::int64_t member, std::int64_t piece,
                                 std::int64_t mode) {
  auto t = resolve(mode, member, piece);
  if (!t) return;
  std::int64_t position = static_cast<std::int64_t>(t->member) + 1;
  client_.get<ResponseService>().send(
      requests::StarUp{.mode = static_cast<std::uint8_t>(mode),
                       .partnerId = static_cast<std::int32_t>(t->partnerId),
                       .slot = static_cast<std::uint8_t>(t->slot)},
      [this, position, done = std::move(done)] {
        fitEquipData(1, position);
        updateMoney();
        if (done) done();
      });
}

void StrengthenHandle::JewelView(Done done) {
  // With the list known, done runs inside this call; otherwise it runs when the request completes.
  if (jewels_.INITed) {
    if (done) done();
    return;
  }
  client_.get<ResponseService>().send(requests::ViewStones{.mode = 0}, std::move(done));
}

void StrengthenHandle::JewelUPOpen(Done done, std::int64_t member, std::int64_t piece,
                                   std::int64_t hole) {
  auto t = resolve(hole, member, piece);
  if (!t) return;
  client_.get<ResponseService>().send(
      requests::ViewStoneLevelUp{.partnerId = static_cast<std::int32_t>(t->partnerId),
                                 .slot = static_cast<std::uint8_t>(t->slot),
                                 .hole = static_cast<std::uint8_t>(hole)},
      std::move(done));
}

void StrengthenHandle::JewelInlay(Done done, std::int64_t member, std::int64_t piece,
                                  std::int64_t gem, std::int64_t hole) {
  // The hole is tested here because resolve is given no value to bound. gem is a place in the
  // list, and the server is sent the id found there.
  if (hole < 0 || hole > 2) return;
  if (gem < 0 || gem >= static_cast<std::int64_t>(jewels_.gems.size())) return;
  auto t = resolve(std::nullopt, member, piece);
  if (!t) return;
  const JewelPtr& entry = jewels_.gems[static_cast<std::size_t>(gem)];
  if (!entry) return;
  const int gemSlot = static_cast<int>(hole);
  client_.get<ResponseService>().send(
      requests::InlayStone{.partnerId = static_cast<std::int32_t>(t->partnerId),
                           .slot = static_cast<std::uint8_t>(t->slot),
                           .hole = static_cast<std::uint8_t>(hole),
                           .gemId = static_cast<std::uint8_t>(entry->id)},
      [this, gemSlot, done = std::move(done)] {
        client_.get<AudioPlayer>().playId(kInlaySound);
        updateMoney();
        changes.notify({StrengthenChange::Kind::GemInlaid, gemSlot});
        if (done) done();
      });
}

void StrengthenHandle::JewelUP(Done done, std::int64_t member, std::int64_t piece,
                               std::int64_t op, std::int64_t hole) {
  // resolve bounds op in this method, so the hole needs its own test.
  if (hole < 0 || hole > 2) return;
  auto t = resolve(op, member, piece);
  if (!t) return;
  const auto partnerId = static_cast<std::int32_t>(t->partnerId);
  const auto slot = static_cast<std::uint8_t>(t->slot);
  const auto at = static_cast<std::uint8_t>(hole);
  auto& rs = client_.get<ResponseService>();
  // The gem's change is the forge's records' to tell; the caller's step comes after.
  const int gemSlot = static_cast<int>(hole);
  auto changed = [this, op, gemSlot, done = std::move(done)] {
    if (op == 1) updateMoney();
    changes.notify({StrengthenChange::Kind::GemChanged, gemSlot});
    if (done) done();
  };
  // op 1 raises the gem, and its completion also refreshes the money; otherwise the gem is taken
  // out and the money is not read again.
  if (op == 1) {
    rs.send(requests::StoneLevelUp{.partnerId = partnerId, .slot = slot, .hole = at},
            std::move(changed));
  } else {
    rs.send(requests::RemoveStone{.partnerId = partnerId, .slot = slot, .hole = at},
            std::move(changed));
  }
}

// ---------------------------------------------------------------- openers

void StrengthenHandle::Strength_Open(std::optional<std::int64_t> kindGiven,
                                     std::optional<std::int64_t> memberGiven,
                                     std::optional<std::int64_t> pieceGiven) {
  const std::int64_t kind = kindGiven.value_or(0);
  const std::int64_t member = memberGiven.value_or(0);
  const std::int64_t piece = pieceGiven.value_or(0);
  // The list is rebuilt before resolve, since the given positions refer to the new list. The
  // screen opens on the view's completion, with the previews already on the pieces; a target that
  // does not exist opens nothing.
  fitRoleEquip();
  auto t = resolve(kind, member, piece);
  if (!t) return;
  std::int64_t position = static_cast<std::int64_t>(t->member) + 1;
  sendView(kind, t->partnerId, t->slot, 1, [this, kind, member, piece, position] {
    fitEquipData(kind, position);
    client_.get<Openers>().openIfBuilt(openers::Strengthen_Main, kind, member, piece);
  });
}

// Takes ids and turns them into positions in the rebuilt list: slot 5 among worn slots 0, 2 and 5
// becomes piece 2. A true result says that the piece was found and its view queued or sent, not
// that the screen has opened.
bool StrengthenHandle::Strength_Open_By_Ids(std::int64_t kind,
                                            std::optional<std::int64_t> partnerId,
                                            std::optional<std::int64_t> slot) {
  fitRoleEquip();
  if (!slot) return false;
  const auto& members = Strengthen_Data.members;
  std::optional<std::size_t> member;
  // A missing partner id means the hero, who stands at place 0; the search below starts past that
  // entry.
  std::int64_t id = partnerId.value_or(-1);
  if (id == -1) {
    member = 0;
  } else {
    for (std::size_t k = 1; k < members.size(); ++k) {
      if (members[k]->partnerId == id) member = k;  // the last entry with the id
    }
  }
  if (!member) return false;
  const auto& equips = members[*member]->equips;
  auto it = std::find_if(equips.begin(), equips.end(),
                         [&](const EquipPtr& r) { return r->uid == *slot; });
  if (it == equips.end() || (*it)->empty()) return false;
  auto piece = static_cast<std::int64_t>(it - equips.begin());
  auto m = static_cast<std::int64_t>(*member);
  sendView(kind, id, *slot, 1, [this, kind, m, piece] {
    fitEquipData(kind, m + 1);
    client_.get<Openers>().openIfBuilt(openers::Strengthen_Main, kind, m, piece);
  });
  return true;
}

}  // namespace pilgrim::strengthen
