// The daily vitality points (`ActivityHandle`): the day's tasks with their progress and points,
// the player's points out of the day's total and three chests that open at point goals.
//
// The record (`activity_data`) is the last whole vitality push; a push that ends early changes
// nothing. The screen reads it when it opens; only a claimed chest changes it afterwards, and the
// open screen hears of that (`changes`).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "rewards/rewards.h"

namespace pilgrim {

class Client;
class Proxy;

namespace activity {

// One vitality task, in push order.
struct VitalityTask {
  std::int64_t id = 0;        // the quick entry a touch jumps to
  std::string title;          // one span of size 20 holding the server's title
  std::int64_t done = 0;
  std::int64_t all = 0;
  std::int64_t get = 0;       // kept, shown nowhere
  std::int64_t activity_point = 0;
  bool if_unlock = true;
  std::string open_time;      // a locked task's text in place of its button
};

// One of the three chests.
struct VitalityChest {
  static constexpr std::int64_t kNotMet = 0;
  static constexpr std::int64_t kClaimable = 1;
  static constexpr std::int64_t kClaimed = 2;
  std::int64_t id = 0;
  std::int64_t flag = kNotMet;
  std::int64_t goal = 0;
  std::string des1;  // not met: the tips' title
  std::string des2;  // not met: the tips' body, one paragraph per reward line
  std::vector<rewards::FullItemRecord> items;  // claimable: what the chest gives
};

struct VitalityRecord {
  std::vector<VitalityTask> list_data;
  std::int64_t my_point = 0;
  std::int64_t total_point = 0;
  std::array<VitalityChest, 3> gift;
};

struct VitalityChange {
  enum Kind {
    Pushed,   // a new record (the open screen keeps what it showed)
    Claimed,  // chest `chest` (1-3) was claimed: its flag is now 2
  } kind = Pushed;
  std::int64_t chest = 0;
};

// The points bar in percent: an empty bar for a day without points, a full one at most.
float pointsPercent(std::int64_t mine, std::int64_t total);

class ActivityHandle {
 public:
  static constexpr int kTipsColour = 0x78D400;
  static constexpr int kChests = 3;

  explicit ActivityHandle(Client& client) : client_(client) {}

  // UI_TYPE_VIEW_VITALITY: replaces the record; draws nothing.
  void getSvrData();
  // C_UI_VIEW_VITALITY; the push comes before `done`.
  void sendViewActivity(std::function<void()> done);
  // C_UI_ATTENT_VITALITY_ACTIVITY "i" id; no screen asks for it.
  void enterActivity(std::function<void()> done, std::int64_t id);
  // Chest `n` (1-3) while it is claimable: C_UI_VITALITY_REWARD_POST "b" n - 1; on completion
  // (skipped when `owner` is gone) the chest-reward popup shows what the record holds for the
  // chest then, and the chest is claimed.
  void claimChest(std::int64_t n, const std::shared_ptr<Proxy>& owner);

  const VitalityRecord& activity_data() const { return data_; }
  // The account changes: nothing of one account's points shows to the next.
  void forgetAccount();

  Changes<VitalityChange> changes;

 private:
  void claimed(std::int64_t n);
  Client& client_;
  VitalityRecord data_;
};

}  // namespace activity
}  // namespace pilgrim
