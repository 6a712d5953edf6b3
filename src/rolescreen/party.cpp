/*
 * Maps a member's place in the list to his worn pieces, id or display row, and an id back to its
 * place. Place 0 reads the hero's own record and place k reads entry k - 1 of Back_Role_Data, so
 * the order of that list decides the numbering. Nothing is kept between calls, so a place is only
 * good while the list stays as it was.
 */
#include "rolescreen/party.h"

#include "framework/constants.h"
#include "role/role_handle.h"
#include "role/role_pack_handle.h"

namespace pilgrim::rolescreen {

WornPieces memberEquip(const role::RoleHandle& role, int member) {
  if (member == 0) return role.role_data()->equip;
  const auto& list = role.Back_Role_Data();
  if (member < 1 || member > static_cast<int>(list.size())) return {};
  return list[static_cast<std::size_t>(member - 1)]->equip;
}

std::optional<std::int64_t> memberId(const role::RoleHandle& role, int member) {
  if (member == 0) return -1;
  const auto& list = role.Back_Role_Data();
  if (member < 1 || member > static_cast<int>(list.size())) return std::nullopt;
  return list[static_cast<std::size_t>(member - 1)]->partnerId;
}

std::optional<int> memberOfId(const role::RoleHandle& role, std::int64_t id) {
  if (id == -1) return 0;
  const auto& list = role.Back_Role_Data();
  for (std::size_t k = 0; k < list.size(); ++k) {
    // Entry 0 gives place 1, because place 0 belongs to the hero; the result can go straight into
    // memberEquip or memberRowOf.
    if (list[k]->partnerId == id) return static_cast<int>(k) + 1;
  }
  return std::nullopt;
}

kit::MemberRow memberRowOf(const role::RoleHandle& role, int member) {
  kit::MemberRow m;
  if (member == 0) {
    const auto& hero = *role.role_data();
    m.name = hero.name;
    m.nameColour = hero.spiritcolor;
    m.inLineup = true;
    m.actor = hero.actorname;
    return m;
  }
  const auto& list = role.Back_Role_Data();
  if (member < 1 || member > static_cast<int>(list.size())) return m;
  const auto& p = *list[static_cast<std::size_t>(member - 1)];
  m.name = p.name;
  // A quality of 0, below it or past the end of the table keeps the row's default colour.
  if (p.quality >= 1 && p.quality < static_cast<std::int64_t>(PET_QUALITY.size())) {
    m.nameColour = PET_QUALITY[static_cast<std::size_t>(p.quality)].nameColor;
  }
  m.inLineup = p.flag != 0;
  m.actor = p.actorname;
  return m;
}

std::int64_t equipmentPower(const WornPieces& equip, bool withWing) {
  std::int64_t sum = 0;
  for (std::size_t k = 0; k < equip.size(); ++k) {
    if (k == role::kWingSlot && !withWing) continue;
    const auto& r = equip[k];
    // A null slot, an empty record and a record without a body each add 0. With pieces of 120 and
    // 80 and a wing of 50, the sum is 200 without the wing and 250 with it.
    if (r && !r->empty() && r->body) sum += r->body->fighting;
  }
  return sum;
}

}  // namespace pilgrim::rolescreen
