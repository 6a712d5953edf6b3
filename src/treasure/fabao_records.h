// The typed records of the magic treasures (`magic_data` and what the three pushes carry).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pilgrim::treasure {

// The hero's values the treasure screen shows (`getPropValue` of the hero).
namespace treasure_prop {
inline constexpr int Gold = 5, Qiling = 25, DivinePower = 26;
}

// The top of the divine power (`max_shentong`).
inline constexpr std::int64_t kTopDivinePower = 100;
inline constexpr std::size_t kAttributes = 8;
using Attributes = std::array<std::int64_t, kAttributes>;

// A treasure's place in the player's collection.
enum class TreasureState : std::int64_t { Locked = 0, Owned = 1, InUse = 2 };
// How a locked treasure is unlocked (`_type`).
enum class UnlockKind : std::int64_t { Initial = 0, Fragments = 1, VipLevel = 2 };

inline constexpr int kConditionGreen = 0x00FF00;
inline constexpr const char* kInitialTreasure = "初始法宝";
inline constexpr const char* kAtTop = "已满级";

// The stage text of stages 1 to 10; any other stage has none.
std::string_view stageText(std::int64_t stage);

// A treasure's detail (`_descdata`, attached to an entry as `desc`).
struct TreasureDetail {
  Attributes attributes{};            // [1] to [8]
  std::string description;            // [9]
  std::int64_t kind = 0;              // `_type`, an UnlockKind as the server sent it
  std::optional<std::int64_t> need;   // kinds above 0: fragments, or the VIP level
  std::optional<std::int64_t> have;   // kind 1: the fragments owned
  std::string line1, line2;           // [10], [11]: the condition lines
  int color = kConditionGreen;        // of line 1
  std::string name;                   // the entry's name, copied when attached
};

// The upgrade record of the treasure in use (`fore`).
struct TreasureUpgrade {
  Attributes attributes{};            // [1] to [8]
  std::int64_t stage = 0;             // `jieji`
  std::string stageText;              // [9]
  std::string needText;               // [10]: the qiling needed, or "已满级" at the top
  std::optional<std::int64_t> next;   // [11]: held, not shown
  std::optional<std::int64_t> need;   // the qiling needed, below the top only
  std::optional<std::string> name;    // from a record with the identity part only
};

// The look of a treasure (`left`): its picture (action 3 of the actor) and caption.
struct TreasureLook {
  std::string actname;
  std::string caption;
};

// The last current-treasure push (`currentData`).
struct CurrentTreasure {
  std::optional<std::int64_t> id;     // identity part only
  std::optional<TreasureLook> left;   // identity part only
  TreasureUpgrade fore;
  std::string desc;
  std::int64_t starnum = 0;
  std::int64_t ISNMAX = 0;            // 1 can still be upgraded, 0 at the top
  std::int64_t active = 0;
};

// One treasure of the list (`fabao` [position]).
struct TreasureEntry {
  std::int64_t state = 0;             // a TreasureState as the server sent it
  std::int64_t uid = 0;
  std::string name;
  std::string actname;                // its action 3 is the treasure's picture
  std::int64_t mark = 0;              // 1 shows the exclamation mark
  std::optional<TreasureDetail> desc;
  std::optional<TreasureUpgrade> fore;
  std::optional<TreasureLook> left;
  std::int64_t starnum = 0;

  bool inUse() const { return state == static_cast<std::int64_t>(TreasureState::InUse); }
  bool locked() const { return state == static_cast<std::int64_t>(TreasureState::Locked); }
};

// `magic_data`.
struct MagicData {
  std::int64_t max_shentong = kTopDivinePower;
  // By position 1 to n (index 0 is position 1); at load one empty placeholder.
  std::vector<TreasureEntry> fabao{TreasureEntry{}};
  std::int64_t num = 0;
  std::optional<std::int64_t> cindex;  // the position of the treasure in use
  std::int64_t deris = 0;              // the player's pooled fragments
  std::int64_t gold = 0, qiling = 0, shentong = 0;
  std::int64_t ISNMAX = 0;
  std::string curdesc;
  std::int64_t active = 0;
};

}  // namespace pilgrim::treasure
