// The first-recharge reward (`firstPay`): the four rewards a first recharge brings and whether
// they may be claimed now. The server pushes the record in answer to `sc_Open`; each push replaces
// it whole and opens the screen `sc` (or redraws the open one).
#pragma once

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

namespace recharge {

// One reward of the first recharge, in slot order.
struct FirstRechargeReward {
  std::int64_t types = 0;      // 1: a partner card
  std::int64_t changenum = 0;  // a partner card's fragments it turns into (0: none)
  std::string actorname;       // a partner card's figure, for the reveal
  rewards::RewardRecord reward;
  bool partner() const { return types == 1; }
  // What the reveal says a partner card turned into: "已转化成" + name + "碎片" + n + "个", or
  // nothing when it turns into no fragments.
  std::string hint() const;
};

struct FirstRecharge {
  static constexpr int kRewards = 4;
  std::int64_t lqflag = 0;  // 1: the rewards may be claimed now
  std::vector<FirstRechargeReward> rewards;
  bool claimable() const { return lqflag == 1; }
  // The first reward in slot order that is a partner card, or null.
  const FirstRechargeReward* firstPartner() const;
};

enum class FirstRechargeChange { Record };

class FirstRechargeHandle {
 public:
  explicit FirstRechargeHandle(Client& client) : client_(client) {}

  // `sc_Open`: asks for the record; its push opens the screen.
  void sc_Open();
  // UI_TYPE_VIEW_FIRST_CHARGE (`RechargeHandle.getScData`): the flag and exactly four rewards,
  // read whole before the record is replaced, so a push that ends early changes nothing. The
  // open screen redraws; a closed one opens.
  void getScData();
  // C_GAIN_ACT_CHARGE: `done` at its completion, `failed` when the server refuses it.
  void claim(std::function<void()> done, const std::shared_ptr<Proxy>& owner,
             std::function<void()> failed);

  const std::optional<FirstRecharge>& firstPay() const { return record_; }
  // The change of account.
  void forget() { record_.reset(); }

  Changes<FirstRechargeChange> changes;

 private:
  Client& client_;
  std::optional<FirstRecharge> record_;
};

}  // namespace recharge
}  // namespace pilgrim
