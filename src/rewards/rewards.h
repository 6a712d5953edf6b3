// The two reward and item records that pushes of every feature carry, and their readers.
//
// A reward is read in the middle of its caller's own reading of a push: the readers take the next
// fields through the one read position of the push being delivered and leave it just behind the
// record, so the caller's next field is its own. A list of rewards is a count byte followed by
// that many records; the caller reads the count.
//
// Both readers add what a reward cell draws: the icon picture, and the name colour, quality
// label, frames and particle of the quality grade (a grade without a row of EQUIP_QUALITY takes
// row 1, with the quality label of row 2).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/constants.h"
#include "host/value.h"
#include "kit/award_cells.h"
#include "kit/tip_cells.h"
#include "network/push_reader.h"
#include "role/records.h"

namespace pilgrim::rewards {

// The quality decoration every reward carries: `namecolor`, `levelquality`, `frame_small`,
// `frame`, `particle`.
using QualityColumns = role::QualityLook;

// An item with a count (icon id h, name s, grade b, count i, description s).
struct RewardRecord : QualityColumns {
  std::int64_t iconid = 0;
  std::string name;
  std::int64_t equipgrade = 0;  // row of EQUIP_QUALITY: the wire's grade plus 1
  std::int64_t num = 0;
  std::string desc;  // markup or plain text: the body of the reward's tips
  // added by the reader
  std::string numstr;               // the count text; "" for a count of one
  std::optional<PictureSpec> icon;  // none for a negative icon id
};

// A full item record: the item head (icon id h, name s, grade b, price i, level h) and a body
// chosen by the item's kind, which the caller reads just before the record.
struct FullItemRecord : QualityColumns {
  std::int64_t types = 0;  // the kind: 1 goods, -1 a hero card, anything else equipment
  std::int64_t iconid = 0;
  std::string name;
  std::int64_t equipgrade = 0;
  std::int64_t price = 0;
  std::int64_t equiplevel = 0;
  std::optional<std::int64_t> num;      // goods
  std::optional<std::int64_t> quality;  // a hero card: the hero's quality as it comes
  std::string desc;
  std::optional<role::EquipBody> body;  // equipment: no flags, no stat names
  std::optional<PictureSpec> icon;
};

// The count text of a reward: "" for a missing or negative count and for one; from 100000 on the
// count in ten thousands followed by "万"; else its digits.
std::string numstr(std::optional<std::int64_t> count);
// The quality decoration of a grade (a row of EQUIP_QUALITY), with the fallback above.
QualityColumns qualityColumns(std::int64_t equipgrade);

// `awards_get_Desc_Data`: reads one reward into `record` and adds its count text, icon and
// quality decoration.
void awards_get_Desc_Data(PushReader& in, RewardRecord& record);
// `tgetawardsAllData`: reads one full item record of kind `kind` into `record` (its `types`
// becomes the kind) and adds its icon and quality decoration.
void tgetawardsAllData(PushReader& in, FullItemRecord& record, std::int64_t kind);

// Reads `count` rewards one after another (a negative count reads none); stops when the push runs
// out, so a short push gives fewer records, never one made of missing fields.
std::vector<RewardRecord> readRewards(PushReader& in, std::int64_t count);

// What an award cell draws of a reward (`kit::drawAwardCells`): its small frame, icon, count text
// and particle.
kit::AwardLook awardLook(const RewardRecord& award);
std::vector<kit::AwardLook> awardLooks(const std::vector<RewardRecord>& awards);
// The tip of a reward: its name in its colour over its description, which shows as itself.
kit::Tip awardTip(const RewardRecord& award);

// The records as the tables the framework's reward popups and tooltips read by field name
// (`iconid`, `name`, `num`, `desc`, `icon`, `namecolor`, `frame`, `particle` ...; pictures as
// {actorname, actionId}, frames of the atlas "ui").
Value toValue(const RewardRecord& record);
Value toValue(const FullItemRecord& record);

}  // namespace pilgrim::rewards
