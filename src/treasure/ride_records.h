// The typed records of the mounts: the ridden mount (`ride_data`), the shapes (`ride_list`) and
// the exclamation flags that one push gives the treasures and the shapes (`Refresh_GT`).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pilgrim::treasure {

inline constexpr int kRideValues = 8;  // attribute values of a mount or a shape

// A figure as a sheet name and an action id.
struct RidePicture {
  std::string actorname;
  std::int64_t actionId = 0;
  bool operator==(const RidePicture&) const = default;
};

// The ridden mount. Identity fields and `piece` change only with a full record.
struct RideRecord {
  std::int64_t id = 0;
  std::string name;
  RidePicture actor;   // first layer of the figure
  RidePicture actor1;  // second layer
  std::string desc;
  std::int64_t follow_flag = 0;  // 1 the mount follows the hero
  std::int64_t lv = 0;
  std::int64_t active = 0;  // 0 hides the list button's mark when the screen opens
  std::array<std::int64_t, kRideValues> c_shuxing{};
  std::vector<std::int64_t> n_shuxing;  // empty at the highest level
  std::optional<std::int64_t> cost1;    // fruit for the next level; none at the highest level
  std::optional<std::int64_t> cost2;
  std::int64_t piece = 0;  // fragments owned
  bool operator==(const RideRecord&) const = default;
};

// Unlock kinds of a shape.
enum class RideUnlock : std::int64_t { Initial = 0, Fragments = 1, Vip = 2 };

// Shape states.
inline constexpr std::int64_t kShapeLocked = 0, kShapeOwned = 1, kShapeRidden = 3;

inline constexpr const char* kInitialMount = "初始坐骑";
inline constexpr const char* kNeedVip = "需要VIP等级：";
inline constexpr const char* kNeedFragments = "需要坐骑碎片：";
inline constexpr const char* kFromTavern = "(可通过酒馆宝箱获得)";
inline constexpr const char* kUnlocked = "已经解锁";

// A mount shape. The detail fields come with the shape's detail push.
struct RideShape {
  std::int64_t flag = kShapeLocked;
  std::int64_t id = 0;
  std::string name;
  RidePicture actor;
  std::int64_t GT = 0;  // exclamation flag of the cell
  bool detailed = false;  // a detail push has filled the fields below
  std::int64_t need_flag = 0;
  std::optional<std::int64_t> need_num;  // fragments or VIP level needed
  std::optional<std::int64_t> need_sum;  // fragments owned (fragment kind only)
  std::string need;   // first unlock line
  std::string need1;  // second unlock line
  std::array<std::int64_t, kRideValues> c_shuxing{};
  std::string desc;
};

struct RideList {
  std::int64_t num = 0;  // the count as pushed
  std::vector<RideShape> entries;
};

}  // namespace pilgrim::treasure
