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

// One reward of a settlement.
struct SettlementReward {
  std::int64_t iconid = 0;
  std::string name;
  std::int64_t num = 0;
  std::int64_t equipgrade = 0;  // as pushed
  std::string desc;
  std::optional<int> namecolor;   // only for a grade 0-7
  std::optional<int> smallFrame;  // of "ui", only for a grade 0-7
  std::optional<PictureSpec> icon;
  std::string count;  // the count text; "" for a negative count
};

// `Clear`: the settlement of a finished activity run, ready to show.
struct SettlementRecord {
  std::int64_t uid = 0;        // the activity, sent back by the quit request
  std::int64_t over = 0;       // 0 and 1 pick the result mark
  std::int64_t counttime = 0;  // seconds before the screen leaves by itself
  PictureSpec picture1, picture2, picture3, picture6, picture8;  // of "huodong"
  PictureSpec picture4;                                          // of "ui"
  std::int64_t number5 = 0;  // a negative value shows 0
  std::int64_t number7 = 0;  // a negative value shows 0
  std::string text9;
  std::string number10;  // "" for a negative value
  std::vector<SettlementReward> awards;
};

// `devils_Data`: the demon king's fight as the overlay shows it.
struct DemonKingRecord {
  std::string text1, text2;
  std::string hitPoints;  // "cur/max"
  std::string timeLeft;   // hh:mm:ss
  std::string ownRank;    // rank "." name; "" for rank 0
  std::string ownDamage;  // "" for rank 0
  struct Row {
    std::string name;  // k "." the player's name
    std::string damage;
  };
  std::vector<Row> ranking;  // every row read; the overlay shows ten
  std::int64_t myrank = 0;
  std::int64_t mycount = 0;
  std::string actor;
  std::int64_t maxHp = 0;
  std::int64_t currHp = 0;
  std::int64_t leftTime = 0;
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
  // The last settlement and the demon king's fight.
  std::optional<SettlementRecord> Clear;
  std::optional<DemonKingRecord> devils_Data;
};

}  // namespace pilgrim::activity
