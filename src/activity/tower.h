// The lock-demon tower (activity 3) and the money tree (activity 4): the last tower push and
// money-tree push, and their requests. Both records go with every emptying of the shared
// activity state; a push that ends early changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "framework/changes.h"

namespace pilgrim {

class Client;

namespace activity {

// `suoyaota_Data`.
struct TowerFloor {
  std::string name;
  std::string number;  // shown beside the floor, coloured by the level gate
};
struct TowerRecord {
  static constexpr int kFloors = 4;
  std::array<TowerFloor, kFloors> floors;  // floors the push did not carry stay empty
  std::string text;
  std::int64_t ChallNum = 0;  // attempts left
};

// `MoneyTree_Data`.
struct MoneyTreeRecord {
  std::int64_t leftOpp = 0;
  std::int64_t maxOpp = 0;
  std::int64_t MAXVip = 0;  // 1: the VIP cap is reached
  std::int64_t oneCost = 0;
  std::int64_t oneYield = 0;
  std::int64_t batchCost = 0;
  std::int64_t batchYield = 0;
  std::int64_t nextFree = 0;
  std::string uses() const { return std::to_string(leftOpp) + "/" + std::to_string(maxOpp); }
};

enum class TowerChange { Tower, MoneyTree };

// The number of tower floors a hero of `level` may challenge.
int openFloors(std::int64_t level);

class TowerHandle {
 public:
  static constexpr std::int64_t kTowerId = 3;
  static constexpr std::int64_t kMoneyTreeId = 4;
  static constexpr int kShakeView = 2;

  explicit TowerHandle(Client& client) : client_(client) {}

  // UI_TYPE_VIEW_LOCK_DEMON_TOWER and UI_TYPE_VIEW_SHAKE_MONEY_TREE: store only.
  void getSuoyaotaData();
  void getMoneyTreeData();

  // C_UI_ATTEND_LOCK_DEMON_TOWER "b" floor 0-3.
  void joinSuoyaotaData(std::function<void()> done, std::int64_t floor);
  // C_UI_OPERATE_SHAKE_MONEY_TREE "b" kind: 0 one shake, 1 a batch, 2 the view.
  void shakeMoneyTreeData(std::function<void()> done, std::int64_t kind);
  // `MoneyTreeOpen`: the view; its completion opens the money tree without Back.
  void MoneyTreeOpen();

  const std::optional<TowerRecord>& suoyaota_Data() const { return tower_; }
  const std::optional<MoneyTreeRecord>& MoneyTree_Data() const { return tree_; }
  // Bumped by every emptying: a screen drawn before ignores touches.
  std::uint64_t generation() const { return generation_; }
  void forget();

  Changes<TowerChange> changes;

 private:
  Client& client_;
  std::optional<TowerRecord> tower_;
  std::optional<MoneyTreeRecord> tree_;
  std::uint64_t generation_ = 0;
};

}  // namespace activity
}  // namespace pilgrim
