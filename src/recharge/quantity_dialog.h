// The buy-quantity dialog `cz_08`, shared by the VIP shop (flag 0) and any other shop that hands
// in its own purchase (flag 1, the limited-time shop): the goods, the count from 1 to what is
// left (999 for goods without a limit) on the shared stepper, the total in the goods' currency,
// red when more than is held. The buy button takes no touch while its purchase is out; the
// purchase's failure lets it go again and leaves the dialog open.
//
// Flag 0 always sends the VIP shop's purchase, the server judging it: with the gold for it, its
// completion lowers what is left of the goods and closes; short of gold, the window goes to the
// recharge list and the dialog closes. Flag 1 calls the caller's purchase and, at its
// completion, closes and lets the caller redraw its list.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/screen_base.h"
#include "kit/count_stepper.h"
#include "layouts/cz_08.h"
#include "recharge/vip_records.h"

namespace pilgrim::recharge {

// What a shop other than the VIP shop hands the dialog (flag 1).
struct OtherShopPurchase {
  // Sends the purchase of `count` of the goods; runs `done` at its completion (after the shop
  // lowered what is left of the goods) or `failed` when it fails.
  std::function<void(const Goods& goods, std::int64_t count, std::function<void()> done,
                     std::function<void()> failed)>
      buy;
  // The shop's list drawn again after a completed purchase, given the screen that opened the
  // dialog while it is still there.
  std::function<void(const ProxyPtr& parent)> refresh;
};

class QuantityDialog : public ScreenOf<QuantityDialog, layouts::cz_08> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kVipShop = 0, kOtherShop = 1;
  static constexpr std::int64_t kNoLimit = 999;

  static void bind(Binder<QuantityDialog, Layout>& b);
  // `cz_08_Open(parent, flag, goods)`: the dialog over the screen `parent` at a count of 1; flag
  // 0 buys in the VIP shop of the recharge window `parent`, flag 1 through `purchase`. Goods
  // with nothing left open no dialog.
  static std::shared_ptr<QuantityDialog> cz_08_Open(Client& client, const ProxyPtr& parent,
                                                    int flag, const Goods& goods,
                                                    OtherShopPurchase purchase = {});
  void onOpen(const ProxyPtr& parent, int flag, const Goods& goods, OtherShopPurchase purchase);

  std::int64_t count() const { return count_; }    // `Curnum`
  std::int64_t largest() const { return max_; }     // `MAXnum`
  bool buying() const { return buying_; }

  void onMinus(host::WidgetEvent ev);
  void onMinusHeld(host::WidgetEvent ev);
  void onPlus(host::WidgetEvent ev);
  void onPlusHeld(host::WidgetEvent ev);
  void onReleasedOutside(host::WidgetEvent ev);
  void onLargest(host::WidgetEvent ev);
  void onBuy(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  // `VipShop_RefreshTotal`.
  void showCount();
  void step(int dir);
  void counted(int count);
  // The currency of the goods' kind the hero holds.
  std::int64_t held() const;
  void lockBuy(bool locked);
  void unlockBuy() { lockBuy(false); }
  // Flag 0's completions: with the gold for it, and short of it.
  void boughtWithGold();
  void boughtShortOfGold();
  // Flag 1's completion.
  void boughtElsewhere();

  std::weak_ptr<Proxy> parent_;  // `parentf`
  int flag_ = kVipShop;          // `shangdianFlag`
  Goods goods_;                  // `shangdianData`
  OtherShopPurchase purchase_;
  std::int64_t count_ = 1;
  std::int64_t max_ = kNoLimit;
  bool buying_ = false;
  kit::CountStepper stepper_{*this};
};

}  // namespace pilgrim::recharge
