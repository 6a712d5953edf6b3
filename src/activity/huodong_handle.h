// The activity network handler (`huodongHandle`) and the shared activity state (`activity_Data`).
//
// Every activity push reaches a reader bound under "huodongHandle.NAME" (the push dispatch's
// rows name them); the hub's readers are members here, and each activity built later binds its
// own readers under the same names with `bindReader`, keeping its records in its own handler.
// `activity_Data` is emptied whole by every list push, the escort rob, the game exit and the
// host's data reset; an activity keeping records beside it hears of each emptying through
// `onEmptied` and empties them too.
//
// The server sends a request's pushes before it completes the request. A reader reads its whole
// push into local records first; a push that ends early is logged and changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "activity/records.h"
#include "core/client.h"
#include "network/push_reader.h"
#include "framework/changes.h"
#include "framework/openers.h"

namespace pilgrim::openers {
// The activity hub, opened when a description push finds it closed.
inline constexpr OpenerName<> activity_Main{"activity_Main"};
// The settlement screen of an activity's result.
inline constexpr OpenerName<> activity_JSMain{"activity_JSMain"};
}  // namespace pilgrim::openers

namespace pilgrim::activity {

enum class ActivityChange {
  Emptied,      // activity_Data was emptied
  List,         // a new list of today's activities
  Description,  // a description push (`_descData`)
  RowDesc,      // a row's entry took the kept description
  Attempts,     // `addNum` changed
  Settlement,   // a settlement (`Clear`)
  DemonKing,    // the demon king's fight (`devils_Data`), or its end
};

// Why activity_Data was emptied.
enum class Emptying {
  ListPush,   // a new list of today's activities
  EscortRob,  // the escort rob's completion
  AccountReset,  // leaving for the login road, changing account, the host's data reset
};

// One reward of an activity push (kind, icon, name, grade, tip), its grade outside 0-7 read as 0.
HubReward readHubReward(PushReader& in);

class HuodongHandle {
 public:
  static constexpr int kStaminaProp = 22;
  static constexpr std::int64_t kMaxStamina = 120;

  explicit HuodongHandle(Client& client) : client_(client) {}

  // Binds an activity's reader under "huodongHandle.NAME", the name its dispatch row calls.
  template <class F>
  static void bindReader(Client& client, std::string_view name, F reader) {
    client.ops().bind("huodongHandle." + std::string(name), reader);
  }

  // ----- the state
  const ActivityData& activity_Data() const { return data_; }
  // The description last read (`_descData`), kept until the next description push.
  const std::optional<ActivityDesc>& descData() const { return descData_; }
  // Empties activity_Data whole; every listener hears why, then the screens.
  void empty(Emptying why);
  // A listener runs after each emptying (an activity's own records go with activity_Data).
  void onEmptied(std::function<void(Emptying)> listener) {
    emptied_.push_back(std::move(listener));
  }
  // How many emptyings there have been: a screen that keeps the count it drew from knows
  // whether its record is still there (`holds`).
  std::uint64_t generation() const { return generation_; }
  bool holds(std::uint64_t drawnAt) const { return drawnAt == generation_; }

  // ----- what the hub and the activities write
  // `materialSupply`: the hero's gold, copper, stamina and level, and the stamina maximum 120.
  void materialSupply();
  // `getGoldAndMoney`: properties 5, 4, 22 and 6 of the hero now (0 where the hero has none).
  std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t> getGoldAndMoney() const;
  void setCurIndex(std::int64_t row) { data_.curIndex = row; }
  void setEnteredFrom(std::weak_ptr<Proxy> hub) { data_.f = std::move(hub); }
  void setAddUid(std::int64_t id) { data_.addUid = id; }
  // `Bateselected`, which the decisive battle's pushes write: 0 after a qualifier push, 1 after
  // a bracket push.
  void setBateselected(std::int64_t v) { data_.Bateselected = v; }
  // `FitActivityDesc` (row from 1): the row's entry takes the kept description; logs ",," and
  // the row. A row the list lacks, or no kept description, changes nothing.
  void FitActivityDesc(std::int64_t row);

  // ----- pushes
  void getActivitysList();  // UI_TYPE_VIEW_ACTIVITY_LIST
  void getActivityDesc();   // UI_TYPE_VIEW_ACTIVITY
  void getAddnumData();     // UI_TYPE_RESET_ATTEND_TIMES
  void getActivitysRules(); // UI_TYPE_VIEW_ACTIVITY_RULE: no record of it is kept
  void acticitysClear();    // UI_TYPE_END_DEVIL: the settlement, then its screen
  void DevilsKing();        // UI_TYPE_ENTER_DEVIL_SCENE: the demon king, then its overlay
  // The demon king's fight is over: `devils_Data` goes.
  void endDemonKing();

  // ----- requests (the completion first, then the values)
  void huodong_Open();
  void _getActivitysDesc(std::function<void()> done, std::int64_t row);
  void JoinActivitys(std::function<void()> done, std::int64_t id);
  void PurChaseChall(std::function<void()> done, std::int64_t id);
  void sentActivitsJS(std::function<void()> done, std::int64_t id);

  Changes<ActivityChange> changes;

 private:
  Client& client_;
  ActivityData data_;
  std::optional<ActivityDesc> descData_;
  std::uint64_t generation_ = 0;
  std::vector<std::function<void(Emptying)>> emptied_;
};

}  // namespace pilgrim::activity
