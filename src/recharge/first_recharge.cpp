/*
 * Keeps the first-recharge record and carries its requests. sc_Open only asks; the answer arrives
 * as a push in getScData, which parses it into a local record, swaps that in, notifies followers
 * and opens the screen if none is there. Claiming leaves the record alone, so the claim flag
 * changes with the next push.
 */
#include "recharge/first_recharge.h"

#include <utility>

#include "core/client.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "recharge/first_recharge_screen.h"
#include "recharge/promo_requests.h"

namespace pilgrim::recharge {

std::string FirstRechargeReward::hint() const {
  if (changenum <= 0) return "";
  return "已转化成" + reward.name + "碎片" + std::to_string(changenum) + "个";
}

const FirstRechargeReward* FirstRecharge::firstPartner() const {
  for (const auto& r : rewards) {
    if (r.partner()) return &r;
  }
  return nullptr;
}

void FirstRechargeHandle::sc_Open() {
  client_.get<ResponseService>().send(promo_requests::ViewFirstRecharge{});
}

void FirstRechargeHandle::getScData() {
  PushReader in(client_.host().network());
  FirstRecharge rec;
  rec.lqflag = in.b();
  for (int k = 0; k < FirstRecharge::kRewards && !in.exhausted(); ++k) {
    FirstRechargeReward r;
    // The type must be read first: only type 1 is followed by the fragment count and figure name,
    // and a wrong branch would shift every later read.
    r.types = in.b();
    if (r.partner()) {
      r.changenum = in.b();
      r.actorname = in.s();
    }
    rewards::awards_get_Desc_Data(in, r.reward);
    rec.rewards.push_back(std::move(r));
  }
  if (in.exhausted()) {
    client_.log().line("first recharge: the push ended early; the record stays as it was");
    return;
  }
  record_ = std::move(rec);
  // Notified after the swap, because followers read the record back through firstPay.
  changes.notify(FirstRechargeChange::Record);
  if (!FirstRechargeScreen::find(client_)) FirstRechargeScreen::sc_Main(client_);
}

void FirstRechargeHandle::claim(std::function<void()> done, const std::shared_ptr<Proxy>& owner,
                                std::function<void()> failed) {
  client_.get<ResponseService>().send(promo_requests::ClaimFirstRecharge{}, std::move(done), owner,
                                      std::move(failed));
}

}  // namespace pilgrim::recharge
