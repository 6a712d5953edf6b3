// The shared activity state (`activity_Data`) and the hub's records, as the activity pushes fill
// them. Every field is absent until the operation that writes it runs; an emptying takes them all.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/constants.h"

namespace pilgrim {
class Proxy;
}

namespace pilgrim::activity {

// The activity artwork is a picture of the atlas "huodong".
inline PictureSpec activityPicture(std::int64_t id) {
  return PictureSpec{static_cast<int>(id), "huodong"};
}

// One reward of an activity description.
struct HubReward {
  std::optional<PictureSpec> icon;
  std::string name;
  std::int64_t equipgrade = 0;  // the wire's grade, taken as 0 outside 0-7
  std::string desc;             // the tips' body
  int namecolor = 0xFFFFFF;
  int smallFrame = -1;          // a picture of the atlas "ui"
};

// What the description push carries, ready to show.
struct ActivityDesc {
  std::string title;
  std::int64_t id = 0;
  std::string text;       // the pushed text as it is; the panel shows it after seven blanks
  std::string shortText;
  std::int64_t level = 0;
  std::string levelText;  // the level followed by "级"
  int color = 0xFFFFFF;   // red while the hero is below the level
  std::vector<HubReward> awards;
};

// One activity of today's list.
struct ActivityEntry {
  std::int64_t id = 0;
  std::int64_t picture = 0;        // atlas "huodong"
  std::int64_t secondPicture = 0;  // atlas "huodong"
  std::int64_t canJoin = 0;        // 0 hides the row's can-join mark
  std::optional<ActivityDesc> desc;
};

// `activity_Data`'s common fields. The activities keep their own sub-records beside it in
// their own handlers and empty them when it is emptied (`HuodongHandle::onEmptied`).
struct ActivityData {
  // `materialSupply`: the hero's resources when a screen last asked.
  std::optional<std::int64_t> gold;
  std::optional<std::int64_t> money;
  std::optional<std::int64_t> phypower;
  std::optional<std::int64_t> max_phypower;
  std::optional<std::int64_t> my_level;
  // The hub.
  std::vector<ActivityEntry> activitys;
  std::optional<std::int64_t> curIndex;
  std::weak_ptr<Proxy> f;  // the hub the player last entered an activity from
  // The attempts purchase.
  std::optional<std::int64_t> addUid;
  std::optional<std::string> addNum;
  // Which decisive-battle screen the join opens (0 the qualifier, else the bracket).
  std::optional<std::int64_t> Bateselected;
};

}  // namespace pilgrim::activity
