// The built-in sound table: sound id 1-29 to the host's sound name; type 0 effect, 1 music.
#pragma once

#include <array>
#include <string_view>

namespace pilgrim {

struct SoundRow {
  std::string_view name;
  int type;
};

// Index 0 is unused; rows 7 and 27 name the same sound.
inline constexpr std::array<SoundRow, 30> kSoundTable{{
    {"", 0},          {"uiopen", 0},     {"uiclose", 0},   {"anniu", 0},       {"fban", 0},
    {"jierenwu", 0},  {"jiaorenwu", 0},  {"caiji", 0},     {"shengji", 0},     {"zaxing", 0},
    {"zdshengli", 0}, {"wuqi", 0},       {"yiwu", 0},      {"baoshi", 0},      {"juntuan", 0},
    {"zhenyan", 0},   {"jinqian", 0},    {"yqsh", 0},      {"huodewuping", 0}, {"gth", 0},
    {"keyishifang", 0}, {"yaoshui", 0},  {"shop", 0},      {"ffyy", 1},        {"chenggong", 0},
    {"jineng", 0},    {"shibai", 0},     {"caiji", 0},     {"yanhua", 0},      {"shenjiang", 0},
}};

inline constexpr int kSoundCount = 29;

// The first sound id whose row names `name`, or 0.
constexpr int soundIdOf(std::string_view name) {
  for (int i = 1; i <= kSoundCount; ++i) {
    if (kSoundTable[i].name == name) return i;
  }
  return 0;
}

}  // namespace pilgrim
