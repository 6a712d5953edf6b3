// The typed records of the skills and the spirit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/formats.h"

namespace pilgrim::skills {

// The member id the server gives the hero in marks and skill lists.
inline constexpr std::int64_t kHeroId = -1;

// What the detail panel shows of a skill, and what an upgrade writes over it.
struct SkillDetail {
  std::string name;          // [1]
  std::string description;   // [3]
  std::string levelNeeded;   // [4]: the hero level for the next level, or "--" at the top
  std::string copperNeeded;  // [5]: the copper for the next level, or "已满级" at the top
  std::vector<std::string> params;  // [6] onward
  bool atTop = false;               // `sklismax`
  std::optional<std::int64_t> needLevel, need;  // below the top only
};

struct SkillRecord {
  std::int64_t sklid = 0;
  std::int64_t types = 0;     // the kind: only picks the frame
  std::int64_t minlevel = 0;  // the hero level from which it is learnt
  std::int64_t canUp = 0;
  std::int64_t level = 0;     // 0 not learnt yet
  std::optional<PictureSpec> icon;
  int frame = 125;            // "buttontpz" 123, 124 or 125 by kind
  std::string levelText;      // "等级N" or "N级可学"
  bool badge = false;         // the can-upgrade badge ("ui" 118)
  int color = 1;              // 1 learnt, 0 not learnable yet, 2 learnable
  SkillDetail desc;
};

// The last skill list read, under the member it names.
struct SkillList {
  std::int64_t memberId = kHeroId;
  std::vector<SkillRecord> skills;
};

// The last upgrade read (`freshData`).
struct SkillUpdate {
  std::int64_t memberId = kHeroId;
  std::int64_t sklid = 0;
  std::int64_t level = 0;
  std::int64_t canUp = 0;
  std::int64_t mark = 0;
  SkillDetail desc;  // name and description empty: the upgrade keeps the skill's own
};

struct MarkEntry {
  std::int64_t id = kHeroId;
  std::int64_t mark = 0;
};

// A member of the skill screen's list.
struct SkillRole {
  std::string name;
  std::string actorname;
  int namecolor = 0xFFFFFF;
  bool is_fight = true;
  std::optional<std::int64_t> uid;  // the partner id; none for the hero
  std::int64_t mark = 0;
  std::int64_t memberId() const { return uid.value_or(kHeroId); }
};

// ---------------------------------------------------------------- the spirit

inline constexpr int kLotuses = 8;
inline constexpr int kNodes = 9;
inline constexpr const char* kAllUnlocked = "上阵人数已全部解锁";

struct SpiritRecord {
  // The totals in lotus order; a push with fewer counts the rest 0.
  std::array<std::int64_t, kLotuses> c_shuxing{};
  std::int64_t s_lv = 0;
  std::int64_t zhenyuan = 0;
  std::int64_t p_num = 0;
  std::int64_t ifmax = 0;  // -1 complete
  std::int64_t present = 0;
  std::string need = kAllUnlocked;
  std::int64_t stage = 0;
  std::int64_t cost = 0;
  std::int64_t times = 0;  // `_Time`: the lotuses the next press blooms
  std::int64_t n_shuxing = 0;
  std::int64_t dujie_flag = 1;
  bool complete() const { return ifmax == -1; }
};

struct SpiritPreview {
  std::int64_t level = 0;  // the level it describes (node - 1)
  std::array<std::int64_t, kLotuses> c_shuxing{};
  std::int64_t p_num = 0;
  std::string need = kAllUnlocked;
};

}  // namespace pilgrim::skills
