// The one reader of an equipment body, for the three records that carry it: a worn slot, a bag
// cell and the full item record of rewards.
#pragma once

#include <cstdint>

#include "network/push_reader.h"
#include "role/records.h"

namespace pilgrim::role {

enum class BodyVariant {
  Worn,  // worn slots and other players' equipment: gem names from every attribute row
  Bag,   // bag cells: gem icons and names only for attribute rows with an icon
  Item,  // the full item record: flags byte dropped, no stat names, gem icons by the icon-id rule
};

// The decoration of a quality grade; a grade without a row takes row 1, with the quality label
// of row 2.
QualityLook qualityLook(std::int64_t grade);

// Reads the body from the star level to the third gem slot into `record.body` (the description
// into `record.desc`). A count is never trusted further than the push's own bytes.
void readEquipBody(PushReader& in, EquipRecord& record, BodyVariant variant);

// Reads one worn piece into `record` (already emptied by the caller): nothing but `types` -1 for
// slot flag -1, else the item head, the body, the icon and the quality decoration.
void getRoleEquipInfoMode(PushReader& in, EquipRecord& record, std::int64_t slotFlag,
                          BodyVariant variant = BodyVariant::Worn);

// The icon and quality decoration of a record read from its item head.
void decorate(EquipRecord& record);

}  // namespace pilgrim::role
