// The demon-subduing record (activity 0): the bosses the server offers, the description of each
// as it was fetched, and the record's requests (view a boss, challenge it, buy its attempts, buy
// stamina).
//
// A description push is kept as the pending description until it is fitted to a boss: by the
// join's completion (boss 1), by the completion of a boss's view request, or by the push itself
// when it asks to open the screen on a boss. A boss list push replaces the whole record, and the
// record goes with every emptying of the shared activity state. A push that ends early changes
// nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "activity/records.h"
#include "framework/changes.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

namespace activity {

// What a boss's description shows.
struct BossDesc {
  std::string name;            // the boss's name, set when it is fitted
  std::string text;            // markup: the pushed text as one span of size 20
  std::int64_t powerNeeded = 0;
  std::int64_t ownPower = 0;   // the hero's combat power when the push was read
  std::int64_t staminaNeeded = 0;
  std::string attempts;        // as sent; the attempts text after a purchase
  host::Color3 color{0, 255, 0};     // red when the power needed is above the own power
  host::Color3 phycolor{0, 255, 0};  // red when the hero's stamina is below the need
  std::vector<HubReward> awards;
};
using BossDescPtr = std::shared_ptr<BossDesc>;

struct Boss {
  std::int64_t id = 0;
  std::string name;
  std::string actor;  // the boss's figure
  BossDescPtr desc;   // none until a description was fitted to it
};

// `xiangmolu_Data`.
struct XiangmoluData {
  std::vector<Boss> molu;
  std::optional<std::int64_t> currindex;  // from 1: the boss the server asked to show
  std::optional<std::int64_t> Opentype;   // 1: the server opened the screen
};

enum class XiangmoluChange {
  Record,    // a new boss list, or the record went with the shared activity state
  Desc,      // a boss took its description
  Attempts,  // a boss's attempts text after a purchase
  Stamina,   // stamina was bought
};

class XiangmoluHandle {
 public:
  static constexpr std::int64_t kActivityId = 0;
  static constexpr int kPowerProp = 17;
  static constexpr int kStaminaProp = 22;

  explicit XiangmoluHandle(Client& client) : client_(client) {}

  // UI_TYPE_VIEW_XIANGMOLU_BOSSLIST: replaces the record; draws nothing.
  void getXiangmoList();
  // UI_TYPE_VIEW_XIANGMOLU_BOSS: the pending description. Open flag 1 fits it to the boss of the
  // pushed id and opens the screen on that boss; a boss the list lacks is selected by nobody.
  void getXiangmoLuDesc();

  // Boss `index` (from 1) takes the pending description; nothing without either.
  void FitXiangmoLuDesc(std::int64_t index);
  // C_UI_VIEW_XIANGMOLU_BOSS "b" id of boss `index`: on completion the boss takes the
  // description, then `done`.
  void _FitXiangmoLuDesc(std::function<void()> done, std::int64_t index);
  // C_UI_ATTEND_XIANGMOLU "b" id of boss `index`.
  void joinXiangmo(std::function<void()> done, std::int64_t index);
  // C_UI_RESET_XIANGMO "b" id of boss `index`, the purchase marked for activity 0: on completion
  // the boss's attempts text is the attempts push's, then `done`.
  void refreshMoluActiviys(std::function<void()> done, std::int64_t index);
  // C_UI_ADD_ENERGY: on completion the hero's values are read again and the description of boss
  // `shown` (from 1) no longer asks for more stamina than the hero has, then `done`.
  void purChaseTili(std::function<void()> done, std::optional<std::int64_t> shown = {});

  const XiangmoluData& xiangmolu_Data() const { return data_; }
  const BossDescPtr& pendingDesc() const { return pending_; }
  const Boss* boss(std::int64_t index) const;
  // Back clears the server's opening.
  void clearOpentype() { data_.Opentype.reset(); }
  // Bumped by every new boss list and every emptying: a screen drawn from an older record
  // ignores touches.
  std::uint64_t generation() const { return generation_; }

  // The record goes (with the shared activity state).
  void forget();

  Changes<XiangmoluChange> changes;

 private:
  Boss* bossAt(std::int64_t index);
  Client& client_;
  XiangmoluData data_;
  BossDescPtr pending_;
  std::uint64_t generation_ = 0;
};

// The stamina bar in percent: never past full, empty without a maximum.
float staminaPercent(std::int64_t stamina, std::int64_t maximum);

}  // namespace activity
}  // namespace pilgrim
