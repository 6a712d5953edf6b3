// The members the bag page lists, by their place in its member list: 0 the hero, k entry k of
// `Back_Role_Data`. The bag page, its swap popup and the godhood panel read them the same way.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "role/records.h"
#include "kit/member_rows.h"

namespace pilgrim::role {
class RoleHandle;
}

namespace pilgrim::rolescreen {

using WornPieces = std::array<role::EquipPtr, 7>;

// What member `member` wears; nothing for a place the list does not have.
WornPieces memberEquip(const role::RoleHandle& role, int member);
// -1 the hero, else the partner's id; none for a place the list does not have.
std::optional<std::int64_t> memberId(const role::RoleHandle& role, int member);
// The place of the member with id `id` (-1 the hero); none when the list does not hold him.
std::optional<int> memberOfId(const role::RoleHandle& role, std::int64_t id);
// The member as the shared member rows show him; an empty row for a place the list does not have.
kit::MemberRow memberRowOf(const role::RoleHandle& role, int member);
// The combat power of the pieces worn (the wing's only when asked).
std::int64_t equipmentPower(const WornPieces& equip, bool withWing);

}  // namespace pilgrim::rolescreen
