/*
 * Turns the bag push into shared cell records and sends the bag's requests. A push is read whole
 * into a local list, then moved into cells_, and updateRolePack puts each record into
 * backpack_data_ as well, so both arrays point at the same object. backpack_data_ may also hold
 * placeholders that cells_ lacks. The first push only fills the bag; later ones set updateFlag_,
 * which lets the cells they fill be marked new.
 */
#include "role/role_pack_handle.h"

#include <string>
#include <vector>

#include "core/client.h"
#include "network/codes.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "role/equip_reader.h"
#include "role/requests.h"
#include "role/role_handle.h"

namespace pilgrim::role {

namespace {

// One cell of the bag push after its position: the kind and what the kind carries.
void readCell(PushReader& in, EquipRecord& r) {
  // The reads follow the order of the push, so none may be moved or skipped. A negative kind ends
  // the entry at once with types -1. Kind 0 carries an equipment body, a positive kind a count,
  // two bytes and a text, and kind 1 also has a goodId in front.
  std::int64_t kind = in.b();
  if (kind < 0) {
    r.types = -1;
    return;
  }
  r.types = kind;
  if (kind == 1) r.goodId = in.i();
  r.iconid = in.h();
  r.name = in.s();
  r.equipgrade = in.b() + 1;
  r.price = in.i();
  r.equiplevel = in.h();
  if (kind > 0) {
    r.num = in.h();
    r.sell = in.b();
    r.use = in.b();
    r.desc = in.w();
  } else {
    readEquipBody(in, r, BodyVariant::Bag);
  }
  decorate(r);
}

}  // namespace

void RolePackHandle::getSvrData(std::int64_t code) {
  PushReader in(client_.host().network());
  // The whole push is read before anything is stored: a push that ends early changes nothing,
  // and above all does not count as the bag's first fill.
  std::vector<EquipRecord> entries;
  std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n; ++k) {
    EquipRecord fresh;
    fresh.uid = in.b();
    readCell(in, fresh);
    if (in.exhausted()) {
      client_.log().line("bag: the push ended inside cell entry " + std::to_string(k + 1) +
                         " of " + std::to_string(n) + "; nothing changed");
      return;
    }
    entries.push_back(std::move(fresh));
  }
  // With a count of 0 the loop body never runs, so a push that broke off at the count is caught
  // only here.
  if (in.exhausted()) {
    client_.log().line("bag: the push ended before its cell count; nothing changed");
    return;
  }
  if (!cells_) {
    // The first push after loading or a reset fills the bag; it marks nothing new.
    cells_.emplace();
  } else {
    // Set before the loop because updateRolePack reads it for each cell; it stays set until
    // reset().
    updateFlag_ = true;
  }
  for (EquipRecord& fresh : entries) {
    const std::int64_t position = fresh.uid;
    if (position < 0 || position >= static_cast<std::int64_t>(kBagCells)) {
      client_.log().line("bag: position " + std::to_string(position) +
                         " is outside the bag (0-79); its entry is dropped");
      continue;
    }
    // Two entries for one position land in the same record, and the later one wins.
    EquipPtr& slot = (*cells_)[static_cast<std::size_t>(position)];
    if (slot) {
      *slot = std::move(fresh);  // refilled in place: holders of the record see the new cell
    } else {
      slot = std::make_shared<EquipRecord>(std::move(fresh));
    }
    updateRolePack(position);
  }
}

// Shares the record instead of copying it. One with negative types is stored too, so an emptied
// cell replaces what was there, but it gets no mark and no picture.
void RolePackHandle::updateRolePack(std::optional<std::int64_t> position) {
  if (!position || !cells_ || *position < 0 || *position >= static_cast<std::int64_t>(kBagCells)) {
    return;
  }
  auto k = static_cast<std::size_t>(*position);
  EquipPtr record = (*cells_)[k];
  backpack_data_[k] = record;
  if (!record || record->types < 0) return;
  if (updateFlag_ && !client_.get<RoleHandle>().role_mind.makeupFlag) record->ifNEW = true;
  record->actor = Picture{static_cast<int>(record->iconid), "icon"};
}

// Compares the record's own uid, not the index, and counts the cell from 1: a record with uid 4 in
// cell 4 gives 5. Placeholders have a uid too and are found the same way.
std::optional<GuideLookup> RolePackHandle::getBagItemGuide(std::int64_t uid) {
  for (std::size_t k = 0; k < kBagCells; ++k) {
    if (backpack_data_[k] && backpack_data_[k]->uid == uid) {
      return GuideLookup{Value(RetCode_OK), static_cast<std::int64_t>(k) + 1};
    }
  }
  return GuideLookup{Value(RetCode_NoFound), -1};
}

void RolePackHandle::arrangeBag(Callback done) {
  client_.get<ResponseService>().send(requests::ArrangeBag{}, std::move(done));
}

// position must fit an unsigned byte, which 0-79 does, and count a signed 16-bit number, because
// the casts keep only the low bits of a larger value.
void RolePackHandle::useProp(std::int64_t position, std::int64_t count, Callback done) {
  client_.get<ResponseService>().send(
      requests::UseProp{.pos = static_cast<std::uint8_t>(position),
                        .count = static_cast<std::int16_t>(count)},
      std::move(done));
}

void RolePackHandle::sellStore(std::int64_t position, std::int64_t count, Callback done) {
  client_.get<ResponseService>().send(
      requests::SellStore{.pos = static_cast<std::uint8_t>(position),
                          .count = static_cast<std::int16_t>(count)},
      std::move(done));
}

void RolePackHandle::putOnWing(std::int64_t position, Callback done) {
  client_.get<ResponseService>().send(
      requests::PutOnWing{.pos = static_cast<std::uint8_t>(position)}, std::move(done));
}

void RolePackHandle::putOffWing(Callback done) {
  client_.get<ResponseService>().send(requests::PutOffWing{.slot = kWingSlot}, std::move(done));
}

void RolePackHandle::putonEquip(std::int64_t position, std::optional<std::int64_t> partnerId) {
  client_.get<ResponseService>().send(
      requests::PutOnEquip{.pos = static_cast<std::uint8_t>(position),
                           .hero = static_cast<std::uint8_t>(partnerId ? 0 : 1),
                           .partnerId = static_cast<std::int32_t>(partnerId.value_or(-1))});
}

void RolePackHandle::sellthings(std::int64_t position, std::int64_t count) {
  client_.get<ResponseService>().send(
      requests::SellItem{.pos = static_cast<std::uint8_t>(position),
                         .count = static_cast<std::int16_t>(count)});
}

// Placeholders go into backpack_data_ alone. Where cells_ is still null, the next push for that
// position makes a new record that replaces the placeholder instead of refilling it.
void RolePackHandle::fillPlaceholders() {
  for (std::size_t k = 0; k < kBagCells; ++k) {
    if (backpack_data_[k]) continue;
    auto empty = std::make_shared<EquipRecord>();
    empty->uid = static_cast<std::int64_t>(k);
    backpack_data_[k] = std::move(empty);
  }
}

void RolePackHandle::clearNewMarks() {
  for (const auto& cell : backpack_data_) {
    if (cell) cell->ifNEW = false;
  }
}

bool RolePackHandle::holdsRecords() const {
  for (const auto& r : backpack_data_) {
    if (r) return true;
  }
  return false;
}

// With cells_ empty and updateFlag_ off, the next push is a first fill again. Records still held
// elsewhere stay alive but are no longer refilled by pushes.
void RolePackHandle::reset() {
  cells_.reset();
  backpack_data_ = Cells{};
  updateFlag_ = false;
}

}  // namespace pilgrim::role
