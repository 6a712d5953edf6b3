// The General's Stage (activity 7): three arenas, each perhaps held by a holder. The last arena
// push (`MusterData`), the challenge, the stop of watching and the re-join asked when a hold
// runs out. The push replaces the record whole and opens the stage when it is not open.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "framework/constants.h"

namespace pilgrim {

class Client;

namespace events {

// One reward of an arena (icon h, name s, grade b, count i, description w).
struct StageReward {
  std::int64_t iconid = 0;
  std::string name;
  std::int64_t equipgrade = 0;  // the pushed grade plus 1
  std::int64_t num = 0;
  std::string desc;
  int namecolor = 0xFFFFFF;
  int smallFrame = -1;              // of "ui"
  std::optional<PictureSpec> icon;  // none for a negative icon id
  std::string count;                // the count text
};

// One held arena.
struct StageArena {
  std::int64_t id = 0;  // 0-2; its column is id + 1
  std::string actor;
  std::int64_t school = 0;  // -1: the holder is not a player, `actor` is a picture
  std::int64_t weapen = 0;
  std::int64_t wing = 0;
  std::string name;
  std::int64_t timer = -1;  // seconds the hold still runs; negative: none
  std::int64_t fight = 0;
  std::int64_t cost = 0;
  std::vector<StageReward> awards;
  // The column's texts.
  std::string holdText() const;
  std::string costText() const;
};

// "守擂时间：" and the time as HH:MM:SS.
std::string holdTimeText(std::int64_t seconds);

enum class StageChange { Arenas };

class GeneralStageHandle {
 public:
  static constexpr std::int64_t kActivityId = 7;
  static constexpr int kArenas = 3;

  explicit GeneralStageHandle(Client& client) : client_(client) {}

  // UI_TYPE_VIEW_GENERAL_ARENA: the held arenas in push order; opens the stage when it is not
  // open (activity 7, mode 0), else the open stage redraws.
  void callMaster();
  const std::vector<StageArena>& MusterData() const { return arenas_; }
  // The arenas were pushed in answer to a re-join: a hold already at 0 in them asks for none
  // again, or a server that keeps answering 0 would be asked every second.
  bool answersRejoin() const { return answersRejoin_; }

  // C_UI_ATTEND_GENERAL_ARENA "b" arena 0-2; the server starts the battle.
  void ChallengeToMaster(std::function<void()> done, std::int64_t arenaId);
  // C_UI_STOP_MOD_HANDLE_WAIT: the player no longer watches the stage.
  void CloseMaster(std::function<void()> done);
  // A hold ran out: joins activity 7 again, whose answer redraws the stage. One re-join is on
  // its way at a time: holds that run out meanwhile wait for its answer.
  void rejoin();
  bool rejoinOnItsWay() const { return rejoinOut_; }

  void forget();

  Changes<StageChange> changes;

 private:
  void rejoined();
  Client& client_;
  std::vector<StageArena> arenas_;
  bool answersRejoin_ = false;
  bool rejoinOut_ = false;
};

}  // namespace events
}  // namespace pilgrim
