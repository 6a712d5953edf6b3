// The pet records: the player's pets with their cached tab records, and the records each pet
// dialog shows. The server owns every rule; these hold what it pushed.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace pilgrim::pet {

// Pet pictures take row quality + this of EQUIP_QUALITY; exp items row quality + this - 1.
inline constexpr int PET_QUALITY_OFFSET_VALUE = 2;
inline constexpr int kSeats = 6;
inline constexpr int kSkillSlots = 8;
inline constexpr int kProps = 8;

struct PetInfoRecord {
  std::string actorname;
  std::int64_t fight = 0;
  std::int64_t level = 0;
  std::int64_t _exp = 0;
  std::int64_t nextExp = 0;
  std::int64_t quality = 0;
  std::string intro;
  std::string desc;
  std::int64_t area = 0;  // 0 wind, 1 earth, 2 water, 3 fire
  std::array<std::string, 4> areaDesc;
};

struct PetSkill {
  std::int64_t iconId = 0;
  std::string name;
  std::string desc;
};

struct PetSkillRecord {
  std::int64_t awake = 0;
  std::int64_t unlockNum = 0;
  std::int64_t iconId = 0;  // the awakening skill
  std::string iconName;
  std::string iconDesc;
  std::vector<PetSkill> skills;
};

struct PetTrainRecord {
  std::int64_t wild = 0;
  std::int64_t sprite = 0;
  std::int64_t agility = 0;
  std::int64_t tenacity = 0;
  std::int64_t maxValue = 0;
  std::array<std::int64_t, kProps> prop{};
};

struct PetEntry {
  std::int64_t id = 0;
  std::string name;
  std::string actorName;
  std::int64_t fightmark = 0;  // 1: set to fight
  std::int64_t quality = 0;
  std::optional<PetInfoRecord> info;
  std::optional<PetSkillRecord> skill;
  std::optional<PetTrainRecord> train;
};

struct PetExpItem {
  std::int64_t propId = 0;
  std::int64_t propNums = 0;
  std::int64_t iconIdx = 0;
  std::int64_t quality = 0;
  std::string desc;
};

struct PetExpItemRecord {
  std::array<PetExpItem, 3> items;
  std::int64_t dataCount = 0;  // 0: the answer to the level-up view, else to an item use
};

struct PetEvolutionRecord {
  std::int64_t isHighest = 0;
  std::string curNumDesc;
  std::string maxNumDesc;
};

struct PetMarrowRecord {
  std::string curNumDesc;
  std::string maxNumDesc;
};

struct PetAwakeGain {
  std::int64_t value = 0;
  std::int64_t gain = 0;
};

struct PetSkillAwakeRecord {
  std::string actorname;  // the look after awakening
  std::array<PetAwakeGain, kProps> prop{};
  std::string curNumDesc;
  std::string maxNumDesc;
};

struct PetStudyWay {
  std::int64_t propNums = 0;
  std::string propDesc;
};

struct PetSkillStudyRecord {
  std::array<PetStudyWay, 2> ways;  // choice 0, choice 1
  std::string tips;
};

struct SeatFighter {
  bool isHave = false;
  std::string actorname;
  std::int64_t isAttack = 0;
  std::int64_t isHero = 0;
};

struct SeatPet {
  bool isHave = false;
  std::int64_t seat = 0;  // 1-6
  std::string actorname;
  std::string name;
  std::int64_t quality = 0;
  int equipColor = 0;  // 0xRRGGBB
};

struct PetField {
  std::int64_t id = 0;
  std::int64_t nameIconId = 0;
  std::int64_t iconId = 0;
  std::string name;
  std::string desc;
};

struct PetFormationRecord {
  std::array<SeatFighter, kSeats> objs;
  std::array<SeatPet, kSeats> pets;
  std::string curEmbattle;
  std::int64_t activeFieldId = 0;
  std::string activeFieldName;
  std::vector<PetField> fields;

  // The pet standing on seat 1-6: pets are found by the seat they hold, so a move only changes
  // `seat` values.
  const SeatPet* petOn(std::int64_t seat) const {
    for (const SeatPet& p : pets) {
      if (p.isHave && p.seat == seat) return &p;
    }
    return nullptr;
  }
};

// The EQUIP_QUALITY row a pet picture of this grade takes; a grade without a row takes row 1.
std::size_t petQualityRow(std::int64_t quality);
// The row of an exp item's frame and particle; row 1 when missing.
std::size_t itemQualityRow(std::int64_t quality);
// The row of the next frame in the evolution dialog: quality + 3, else quality + 2 when that
// would reach the table's last row or beyond.
std::size_t nextQualityRow(std::int64_t quality);

}  // namespace pilgrim::pet
