// The divine weapons' records: the weapon list with each weapon's stat lines and, once the
// details came, its large figure, its own combat power and the materials of its forge or next
// refine; the owned material counts; the eight hint flags.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/constants.h"
#include "rewards/rewards.h"

namespace pilgrim::treasure {

// The overview has a slot for each of the first eight weapons.
inline constexpr int kWeaponSlots = 8;

// A stat bonus in percent. `statstype` is a row of Role_basestats_T (the wire's type plus 1).
struct WeaponStat {
  std::int64_t statstype = 0;
  std::int64_t statsvalue = 0;
  std::optional<std::string> statsname;  // none for a type without a row
  std::optional<std::int64_t> nextvalue;  // a forged weapon below its top stage only
};

// A material of a forge or refine: the item with its id; `num` is the count needed.
struct WeaponMaterial : rewards::RewardRecord {
  std::int64_t id = 0;
  // A record that only knows its needed count (a count update for a position not held).
  bool countOnly = false;
};

// The look of a quality grade: a grade without a row of EQUIP_QUALITY takes the name colour of
// row 2 and the frames and particle of row 1.
struct WeaponLook {
  int namecolor = 0xFFFFFF;
  int frame_small = -1;
  int frame = -1;
  int particle = -1;
};
WeaponLook weaponLook(std::int64_t grade);

struct WeaponRecord {
  std::int64_t id = 0;
  std::int64_t iconid = 0;
  PictureSpec icon;  // the "icon" atlas taken directly
  std::string name;
  std::int64_t jie = 0;  // the stage; 0 not forged yet
  std::vector<WeaponStat> shuxing;
  // Derived from `jie`.
  std::int64_t equipgrade = 2;
  std::int64_t star = 0;
  WeaponLook look;
  // The details.
  std::optional<std::string> bigskeleton;
  std::optional<std::int64_t> zhandouli;
  std::optional<std::int64_t> isMAX;  // forged weapons: 0 can still be refined
  std::string refinedesc, refinedesc2;
  std::int64_t refinesize = 0;
  std::vector<WeaponMaterial> refine;  // 1..refinesize ordinary, then the extra material
  std::vector<WeaponMaterial> forge;

  bool forged() const { return jie != 0; }
  bool atTop() const { return isMAX.value_or(0) != 0; }
  // The extra material of a refine, when the record holds one.
  const WeaponMaterial* extraMaterial() const {
    const auto at = static_cast<std::size_t>(std::max<std::int64_t>(refinesize, 0));
    return at < refine.size() ? &refine[at] : nullptr;
  }
};

struct WeaponList {
  std::int64_t zongzhanli = 0;  // the weapons' total combat power
  std::vector<WeaponRecord> weapons;
};

}  // namespace pilgrim::treasure
