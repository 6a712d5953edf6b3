// The multi-day goal event's records and protocol (`fsHandle`): the header (the final reward's
// state, the description, the time left, the days and their titles), the days' goal groups as
// each day's detail gave them, the final reward, the exclamation marks of days and groups and the
// claim state of every goal. The server decides progress, states and rewards; the records keep
// what it pushed, and each opening starts them afresh.
//
// Every reader reads its whole push before it stores anything, so a push that ends early changes
// nothing. Days are those the header announced: a push naming another day, or groups the day's
// detail does not hold, is dropped (those groups alone) with a log line, so no push can grow the
// records beyond the event.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "network/push_reader.h"
#include "rewards/rewards.h"

namespace pilgrim {

class Client;
class Proxy;

namespace goals {

// A claim state: 0 not yet achieved, 1 claimable, 2 claimed.
inline constexpr std::int64_t kClaimable = 1;
inline constexpr std::int64_t kClaimed = 2;

struct Goal {
  std::string desc;
  std::string progress;
  std::vector<rewards::RewardRecord> rewards;
};

struct GoalGroup {
  std::string title;
  std::vector<Goal> goals;
};

// `fsExtraData` with `fsDaysShowData`.
struct EventHeader {
  std::int64_t postTarget = 0;  // the final reward's claim state
  std::string desc;
  std::int64_t time = 0;  // seconds left when the header came
  std::int64_t days = 0;
  std::vector<std::string> titles;  // day 1 first
};

// `fsFinalItemData`.
struct FinalReward {
  std::vector<rewards::RewardRecord> rewards;
  std::string desc;
};

struct GoalsChange {
  enum Kind {
    FinalMark,  // the final reward's state changed after a header was known
    DayMark,    // the mark of `day`
    GroupMark,  // the mark of `group` of `day`
    GoalState,  // the claim state of `goal` of `group` of `day`
  } kind = FinalMark;
  std::int64_t day = 0, group = 0, goal = 0;  // from 1
};

class FsHandle {
 public:
  explicit FsHandle(Client& client) : client_(client) {}

  // ----- pushes
  void getBigGiftData();       // UI_TYPE_VIEW_BIGGIFT: the header
  void getBigGiftListData();   // UI_TYPE_VIEW_BIGGIFT_DETIAL: one day's groups and goals
  void getBigGiftFinalData();  // UI_TYPE_VIEW_BIGGIFT_TOTAL: the final reward
  void getGantanhao();         // UI_TYPE_VIEW_BIGGIFT_STATE: day and group marks
  void getRefreshBtnsData();   // UI_TYPE_VIEW_BIGGIFT_BUTTON: one day's claim states

  // ----- requests; each completion is skipped when `owner` is gone, a failure drops it
  // The opening: every record emptied, C_UI_ATTEND_BIGGIFT; the header and the chosen day's
  // detail come before `done`.
  void open(std::function<void()> done);
  // C_UI_ATTEND_BIGGIFT_DATAIL "b" day.
  void sendBigGiftDayInfo(std::int64_t day, std::function<void()> done,
                          const std::shared_ptr<Proxy>& owner);
  // C_UI_ATTEND_BIGGIFT_TOTAL: the final reward comes before `done`.
  void sendBigGiftTotal(std::function<void()> done, const std::shared_ptr<Proxy>& owner);
  // C_UI_POST_BIGGIFT "bbb", whatever the goal's state: the server judges.
  void sendBigGiftReward(std::int64_t day, std::int64_t group, std::int64_t goal,
                         std::function<void()> done, const std::shared_ptr<Proxy>& owner);

  // ----- what the screens read (days, groups and goals from 1)
  const std::optional<EventHeader>& fsExtraData() const { return header_; }
  // The day of the latest detail; 0 when none came since the opening.
  std::int64_t curDay() const { return curDay_; }
  // The day's groups, when its detail is loaded.
  const std::vector<GoalGroup>* day(std::int64_t day) const;
  const Goal* goal(std::int64_t day, std::int64_t group, std::int64_t goal) const;
  const std::optional<FinalReward>& fsFinalItemData() const { return final_; }
  std::optional<std::int64_t> dayMark(std::int64_t day) const;
  std::optional<std::int64_t> groupMark(std::int64_t day, std::int64_t group) const;
  std::optional<std::int64_t> goalState(std::int64_t day, std::int64_t group,
                                        std::int64_t goal) const;

  // The records as a whole, for the digest of what the layer holds.
  const std::map<std::int64_t, std::vector<GoalGroup>>& fsListData() const { return days_; }
  const std::map<std::int64_t, std::int64_t>& dayMarks() const { return dayMarks_; }
  const std::map<std::int64_t, std::vector<std::int64_t>>& groupMarks() const { return groupMarks_; }
  const std::map<std::int64_t, std::vector<std::vector<std::int64_t>>>& fsIsBtnsMark() const {
    return states_;
  }

  // Whether a mark push came since the opening: the first one only stores its marks.
  bool marksSeen() const { return marksSeen_; }

  // Every record goes: the opening and the change of account.
  void forgetAccount();

  Changes<GoalsChange> changes;

 private:
  bool ended(const PushReader& in, const char* what);
  std::string eventDays() const;
  // Whether the header announced `day`; logs the drop when it did not.
  bool dayKnown(std::int64_t day, const char* what);
  // The groups of a loaded day that `n` groups of a push may fill; logs those dropped.
  std::size_t groupsKept(std::int64_t day, std::size_t n, const char* what);

  Client& client_;
  std::optional<EventHeader> header_;
  std::int64_t curDay_ = 0;
  std::map<std::int64_t, std::vector<GoalGroup>> days_;
  std::optional<FinalReward> final_;
  bool marksSeen_ = false;  // a mark push came since the opening
  std::map<std::int64_t, std::int64_t> dayMarks_;
  std::map<std::int64_t, std::vector<std::int64_t>> groupMarks_;
  std::map<std::int64_t, std::vector<std::vector<std::int64_t>>> states_;
};

}  // namespace goals
}  // namespace pilgrim
