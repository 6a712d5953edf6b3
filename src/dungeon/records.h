// The dungeon's records: the chapter cache with its pages, stages and star boxes, the battle
// result, the stage clear with its five cards, the sweep result, the failure advice and the
// become-stronger data. The server owns every rule; these records only hold what it said, with
// what a screen draws from it (count texts, pictures, quality looks) worked out once on reading.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/constants.h"
#include "rewards/rewards.h"
#include "role/records.h"

namespace pilgrim::dungeon {

// A stage reward or a battle-result reward (kind b, icon h, name s, grade b, count i for kind 1,
// description w).
struct DungeonItemRecord {
  std::int64_t types = 0;
  std::int64_t iconid = 0;
  std::optional<PictureSpec> icon;
  std::string name;
  std::int64_t equipgrade = 0;  // the wire's grade plus 1
  role::QualityLook look;
  std::int64_t awardnum = 1;
  std::string awardnumstr;  // "" for one, "N万" from 100000
  std::string desc;
};

struct DungeonStageRecord {
  std::int64_t leveluid = 0;
  std::string levelname;
  std::int64_t diff = 0;  // 2: a condition stage (no sweep, a condition in place of the power)
  std::string desc;       // the condition (difficulty 2)
  std::int64_t ismeet = 0;
  std::string actname;  // "-1" on the wire is the placeholder figure "bjjzd"
  std::int64_t phypower = 0;
  std::int64_t fightpower = 0;
  std::vector<DungeonItemRecord> awards;
  std::int64_t lock = 0;                // 0 open, 1 locked, 2 opened by the latest battle
  std::optional<std::int64_t> starnum;  // only while open
  std::int64_t remainTimes = 0;         // elite attempts left (0 on the normal page)
  std::int64_t sumTimes = 0;
};

enum BoxState : std::int64_t { kBoxClosed = 0, kBoxClaimed = 1, kBoxClaimable = 2 };

struct StarBoxRecord {
  std::int64_t num = 0;  // stars needed
  std::int64_t isreceive = kBoxClosed;
  std::vector<rewards::RewardRecord> awards;  // empty for a box the server reports claimed
};

// One page (normal or elite) of one chapter.
struct DungeonPageRecord {
  std::string chaptername;
  std::int64_t hasJingying = 0;
  std::int64_t currentChapter = 0;  // 0 normal, 1 elite
  std::int64_t task_id = 0;
  std::int64_t current_id = 0;
  std::vector<DungeonStageRecord> stages;
  std::int64_t star_num = 0;
  std::int64_t star_sum = 0;
  std::array<StarBoxRecord, 3> star_prize;
  // Stages and boxes come only with a full page; a page that never had one shows neither.
  bool readInFull = false;

  DungeonStageRecord* stageById(std::int64_t id);
  // Recounts the stars and turns every closed box whose need is met claimable.
  void recount();
};

// A chapter: [0] the normal page, [1] the elite page.
struct ChapterRecord {
  std::array<DungeonPageRecord, 2> pages;
};

// `GAME_COPY_DATA`: the chapters met, by the chapter's name.
using ChapterCache = std::map<std::string, ChapterRecord, std::less<>>;

struct BattleResultRecord {
  std::int64_t victory = 0;
  std::int64_t actorschool = 0;
  std::optional<std::string> actorName;  // the school's figure, when the school has one
  std::int64_t tuichu = 0;               // 1: the battle ends when the result closes
  std::vector<DungeonItemRecord> awards;
};

struct DungeonCardRecord {
  std::int64_t flag = 0;                // 1: already won
  std::optional<std::int64_t> windex;   // the slot 1-5 that shows it, once won
  std::int64_t iconid = 0;
  std::optional<PictureSpec> icon;
  std::string name;
  std::int64_t equipgrade = 0;
  std::int64_t num = 0;
  std::string numstr;  // "" for one, else the plain number (no "万")
  std::string desc;
  role::QualityLook look;
};

// `copy_clear`: the stage clear and its cards.
struct CopyClearRecord {
  std::int64_t isFirstTime = 0;
  // first clear only
  std::int64_t starNum = 0;
  std::int64_t amount1 = 0, amount2 = 0;
  std::int64_t myrecord = 0;
  std::string recordText;
  std::int64_t maxrecord = 0;
  std::int64_t canDropTimes = 0;
  std::vector<std::int64_t> xindexs;  // each the wire's number plus 1
  std::vector<DungeonCardRecord> awards;  // five once a clear is read

  // "N回合" of the first-clear rows.
  static std::string rounds(std::int64_t n) { return std::to_string(n) + "回合"; }
};

struct SweepItemRecord {
  std::string name;
  std::int64_t iconid = 0;
  std::int64_t equipgrade = 0;
  std::string desc;
  std::int64_t itemid = 0;  // its position from 0
  std::optional<PictureSpec> icon;
  role::QualityLook look;
};
struct SweepDrop {
  std::int64_t itemid = 0;
  std::int64_t num = 0;
};
struct SweepBattleRecord {
  std::string title;  // "第N次战斗"
  std::int64_t amount1 = 0, amount2 = 0;
  std::vector<SweepDrop> awards;
};
// `copy_sd`.
struct CopySweepRecord {
  std::vector<SweepItemRecord> awards;
  std::vector<SweepBattleRecord> battles;
  std::int64_t cur_phypower = 0;
  std::int64_t Max_phypower = ROLE_STAMINA_MAX;
};

struct FailAdviceRecord {
  std::int64_t quickid = 0;
  std::int64_t ficon = 0, bicon = 0;  // atlas "ui"
  std::string name;
  std::string desc;
  std::int64_t hastexiao = 0;
};
// `FailUpgrade`.
struct FailUpgradeRecord {
  std::int64_t fightpower = 0;
  std::vector<FailAdviceRecord> rows;
};

// The become-stronger data (`bq_NetData`, `bq_zyChild_Data`). Its pictures name the server's
// atlas.
struct AtlasPicture {
  std::string actorname;
  std::int64_t actionId = 0;
};
struct AdviceButton {
  std::int64_t id = 0;  // quick entry
  std::string actorname;
  std::int64_t actionId = 0;
  std::string actorname1;
  std::int64_t actionId1 = 0;
  std::int64_t flag = 0;  // 0: shown grey
};
struct AdviceRow {
  AtlasPicture actor1, actor2;
  std::int64_t star = 0;
  std::int64_t fight = 0;
  std::vector<AdviceButton> buttons;
};
struct SourceResource {
  std::int64_t id = 0;
  AtlasPicture actor;
  std::string name;
  std::int64_t star = 0;
};
struct ResourceSource {
  std::int64_t id = 0;
  std::string name;
  AtlasPicture actor;
  std::int64_t entryid = 0;
  std::vector<SourceResource> resources;
};
struct BeStrongerData {
  std::vector<AdviceRow> data1;
  std::vector<ResourceSource> data2;
};
struct WayRow {
  std::int64_t id = 0;
  std::string text;
  std::int64_t flag = 0;
};

}  // namespace pilgrim::dungeon
