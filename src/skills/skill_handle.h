// The skills' records and protocol (`SkillHandle`): the members the skill screen lists, the skill
// lists it has fetched, the last upgrade and the marks of members with a skill to raise.
//
// The readers only store what a push carries (a push that ends early is logged and changes
// nothing). The server pushes before it completes the request that asked, and the completion is
// where a list or an upgrade is kept: a list under the member its push names, an upgrade on the
// skill it names. Then `changes` tells the open skill screen, which draws it; a failed request
// keeps nothing and draws nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "skills/records.h"

namespace pilgrim {

class Client;

namespace skills {

struct SkillChange {
  enum class Kind {
    List,      // a member's list was kept (`memberId`)
    Upgraded,  // a skill of `memberId` was raised (`skillId`)
  };
  Kind kind = Kind::List;
  std::int64_t memberId = kHeroId;
  std::int64_t skillId = 0;
};

// The money the skill screen shows: the hero's level, gold and copper.
struct SkillMoney {
  std::int64_t level = 0, gold = 0, money = 0;
};

class SkillHandle {
 public:
  static constexpr int kFrameKind0 = 123, kFrameKind1 = 124, kFrameOther = 125;  // "buttontpz"
  static constexpr int kBadge = 118;                                              // "ui"
  static constexpr const char* kTopLevel = "--";
  static constexpr const char* kTopCopper = "已满级";

  explicit SkillHandle(Client& client) : client_(client) {}

  // ----- pushes
  void getSvrData(std::int64_t code);  // UI_TYPE_VIEW_MEMBER_SKILLS
  void updateSkillData();              // UI_TYPE_UPDATE_MEMBER_SKILLS
  void UpSkillMarks();                 // UI_TYPE_MEMBER_HAS_CAN_LEARN

  // ----- requests
  // The list of the hero (no partner id) or of a partner; on completion the list pushed is kept
  // under the member it names, the open screen is told, then `done` runs.
  void viewSkillValue(std::function<void()> done, std::optional<std::int64_t> partnerId);
  // Raises skill `index` of the member at `position` of the list (one-key 1 as far as the
  // money goes); nothing is sent for a member or skill the records lack. On completion the
  // upgrade pushed is applied to the skill it names and the open screen is told.
  void updateSkillValue(std::int64_t oneKey, int position, int index);

  // ----- state
  // The members the screen lists, built anew at each opening: the hero, then the partners in
  // lineup-and-power order (`getFirstData`).
  void getFirstData();
  const std::vector<SkillRole>& roles() const { return roles_; }
  // The kept list of a member; null while none is kept.
  const std::vector<SkillRecord>* skillsOf(std::int64_t memberId) const;
  // Every kept list goes: the screen closed.
  void forgetLists() { lists_.clear(); }
  const std::optional<SkillList>& skill_data() const { return skill_data_; }
  const std::optional<SkillUpdate>& freshData() const { return freshData_; }
  const std::vector<MarkEntry>& MarkData() const { return marks_; }
  // The mark of a member (-1 the hero); 0 when the marks name none.
  std::int64_t matchMarkById(std::int64_t id) const;
  // The hero's level, gold and copper, read again (`getGoldAndMoney`).
  const SkillMoney& getGoldAndMoney();
  const SkillMoney& money() const { return money_; }

  // The account changes: nothing of one account shows to the next.
  void resetAccount();

  Changes<SkillChange> changes;

 private:
  // The last list read, kept under the member it names.
  void keepList();
  void applyUpdate();
  Client& client_;
  std::vector<SkillRole> roles_;
  std::map<std::int64_t, std::vector<SkillRecord>> lists_;
  std::optional<SkillList> skill_data_;
  std::optional<SkillUpdate> freshData_;
  std::vector<MarkEntry> marks_;
  SkillMoney money_;
};

}  // namespace skills
}  // namespace pilgrim
