/*
 * Lets the player choose a count of one goods and buys it in one of two ways. cz_08_Open turns
 * away sold-out goods and unknown flags, onOpen copies the goods and starts at a count of 1, and
 * every change of the count ends in showCount, which draws count and total. onBuy locks the button
 * and sends to the recharge handler or through the calling shop's own purchase; the completion
 * closes the dialog, and a failure unlocks the button.
 */
#include "recharge/quantity_dialog.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/feature_hooks.h"
#include "framework/widgets/lists.h"
#include "recharge/recharge_handle.h"
#include "recharge/recharge_screen.h"
#include "kit/hero.h"

namespace pilgrim::recharge {

namespace {

using D = layouts::cz_08;

constexpr int kGoldPicture = 26, kCopperPicture = 25;
constexpr int kShort = 0xFF0101, kEnough = 0x01FF01;
constexpr const char* kOnlyOne = "该物品最多只能购买一份";

}  // namespace

void QuantityDialog::bind(Binder<QuantityDialog, Layout>& b) {
  // Each step button has three events: a release inside steps by one, a long press asks for the
  // held step, and a release outside passes direction 0.
  b.touch(D::KXWidget488, TouchEvent::UpInside, "VipShop_BuyDown1", &QuantityDialog::onMinus);
  b.touch(D::KXWidget488, TouchEvent::UpOutside, "VipShop_BuyDown2",
          &QuantityDialog::onReleasedOutside);
  b.touch(D::KXWidget488, TouchEvent::LongTime, "VipShop_BuyDown3", &QuantityDialog::onMinusHeld);
  b.touch(D::KXWidget489, TouchEvent::UpInside, "VipShop_BuyUp1", &QuantityDialog::onPlus);
  b.touch(D::KXWidget489, TouchEvent::UpOutside, "VipShop_BuyUp2",
          &QuantityDialog::onReleasedOutside);
  b.touch(D::KXWidget489, TouchEvent::LongTime, "VipShop_BuyUp3", &QuantityDialog::onPlusHeld);
  b.touch(D::KXWidget490, TouchEvent::UpInside, "VipShop_BuyMax", &QuantityDialog::onLargest);
  b.touch(D::KXWidget476, TouchEvent::UpInside, "VipShop_BuyNow", &QuantityDialog::onBuy);
  b.touch(D::KXWidget492, TouchEvent::UpInside, "VipShop_BuyClose", &QuantityDialog::onClose);
}

std::shared_ptr<QuantityDialog> QuantityDialog::cz_08_Open(Client& client, const ProxyPtr& parent,
                                                           int flag, const Goods& goods,
                                                           OtherShopPurchase purchase) {
  // Callers get a null pointer when nothing opens; refusing here also keeps the upper limit set in
  // onOpen at 1 or more.
  if (goods.soldOut()) {
    client.log().line("recharge: goods " + std::to_string(goods.id) +
                      " have nothing left; no quantity dialog opens");
    return nullptr;
  }
  if (flag != kVipShop && flag != kOtherShop) {
    client.log().line("recharge: the quantity dialog has no flag " + std::to_string(flag));
    return nullptr;
  }
  return open(client, parent, flag, goods, std::move(purchase));
}

void QuantityDialog::onOpen(const ProxyPtr& parent, int flag, const Goods& goods,
                            OtherShopPurchase purchase) {
  widget = w(D::KXWidget469).ptr();
  // Held weakly, so the dialog does not keep its parent alive; the completions lock it again and
  // must expect it to be gone.
  parent_ = parent;
  flag_ = flag;
  goods_ = goods;
  purchase_ = std::move(purchase);
  // `VipShop_FillDialog`.
  auto icon = w(D::KXWidget478);
  lists::showPicture(*icon, goods_.icon);
  client().get<Effects>().Particle_effect(goods_.particle, icon.ptr());
  lists::showText(*w(D::KXLabel479), goods_.name, goods_.namecolor);
  lists::setPicture(w(D::KXWidget477).get(), "ui", goods_.frame);
  w(D::KXLabel38)->setString(goods_.desc);
  w(D::KXLabel482)->setString(goods_.pieces());
  const bool limited = goods_.leftCount.has_value();
  w(D::KXWidget481)->setVisible(limited);
  max_ = limited ? *goods_.leftCount : kNoLimit;  // sold-out goods never get here: at least 1
  count_ = 1;
  lists::showPicture(*w(D::KXWidget474), "ui", goods_.moneyType == 1 ? kGoldPicture : kCopperPicture);
  showCount();
}

// Other money types count as nothing held, so a price above 0 then shows as short.
std::int64_t QuantityDialog::held() const {
  switch (goods_.moneyType) {
    case 0:
      return kit::Hero(client()).copper();
    case 1:
      return kit::Hero(client()).gold();
    default:
      return 0;
  }
}

void QuantityDialog::showCount() {
  w(D::KXLabel487)->setString(std::to_string(count_) + "/" + std::to_string(max_));
  // In 64 bits: a 32-bit price times the count does not fit 32.
  const std::int64_t total = goods_.price * count_;
  lists::showText(*w(D::KXLabel473), std::to_string(total), held() < total ? kShort : kEnough);
}

void QuantityDialog::step(int dir) {
  stepper_.step(static_cast<int>(count_), static_cast<int>(max_), dir,
                whileOpen(&QuantityDialog::counted));
}

void QuantityDialog::counted(int count) {
  count_ = count;
  showCount();
}

void QuantityDialog::onMinus(host::WidgetEvent) { step(-1); }
void QuantityDialog::onMinusHeld(host::WidgetEvent) { step(-2); }
void QuantityDialog::onPlus(host::WidgetEvent) { step(1); }
void QuantityDialog::onPlusHeld(host::WidgetEvent) { step(2); }
void QuantityDialog::onReleasedOutside(host::WidgetEvent) { step(0); }

// With 1000 held and a price of 300 the count becomes 3, or 2 when only 2 are left. With 100 held
// the division gives 0 and the clamp raises it to 1, so a count that cannot be paid for is still
// possible.
void QuantityDialog::onLargest(host::WidgetEvent) {
  if (max_ == 1) {
    client().get<FeatureHooks>().showFloat(kOnlyOne);
    return;
  }
  // A price of nothing buys the largest count rather than dividing by it.
  count_ = goods_.price <= 0 ? max_ : std::clamp<std::int64_t>(held() / goods_.price, 1, max_);
  showCount();
}

// The flag makes onBuy return at once, and switching touch off keeps the button from taking
// further presses.
void QuantityDialog::lockBuy(bool locked) {
  buying_ = locked;
  w(D::KXWidget476)->setTouchEnabled(!locked);
}

void QuantityDialog::onBuy(host::WidgetEvent) {
  // One purchase at a time: its completion decides what the dialog does next.
  if (buying_) return;
  if (flag_ == kOtherShop) {
    if (!purchase_.buy) {
      client().log().line("recharge: the quantity dialog was given no purchase to make");
      return;
    }
    lockBuy(true);
    purchase_.buy(goods_, count_, whileOpen(&QuantityDialog::boughtElsewhere),
                  whileOpen(&QuantityDialog::unlockBuy));
    return;
  }
  lockBuy(true);
  // Decided before sending, as what the hero holds can differ by the time the completion runs. The
  // request goes out either way; only the step after it changes.
  const bool enough = goods_.price * count_ <= held();
  std::function<void()> done = enough ? std::function<void()>(whileOpen(&QuantityDialog::boughtWithGold))
                                      : std::function<void()>(whileOpen(&QuantityDialog::boughtShortOfGold));
  client().get<RechargeHandle>().buyVipGoods(goods_.id, count_, std::move(done),
                                             whileOpen(&QuantityDialog::unlockBuy));
}

void QuantityDialog::boughtWithGold() {
  client().get<RechargeHandle>().vipGoodsBought(goods_.id, count_);
  // The cast gives null when the parent is gone or is not the recharge window; there is then no
  // gold display to refresh.
  if (auto window = std::dynamic_pointer_cast<RechargeScreen>(parent_.lock()); window && window->isOpen()) {
    window->Init_Recharge_GoldAndMoney();
  }
  close();
}

void QuantityDialog::boughtShortOfGold() {
  // The parent is taken before close(), so nothing is read from the dialog after it has closed.
  auto window = std::dynamic_pointer_cast<RechargeScreen>(parent_.lock());
  close();
  if (window && window->isOpen()) window->VIPShopToRecharge();
}

void QuantityDialog::boughtElsewhere() {
  auto parent = parent_.lock();
  // Copied ahead of close() for the same reason as the parent; it runs only when the shop gave one
  // and the parent still exists and is not wiped.
  auto refresh = purchase_.refresh;
  close();
  if (refresh && parent && !parent->wiped()) refresh(parent);
}

void QuantityDialog::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::recharge
