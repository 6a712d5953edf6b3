/*
 * Shows the limited-time shop from its record and turns a tap on a row into a quantity dialog.
 * onOpen subscribes to the record's changes, writes the event text, starts the countdown and fills
 * the list; a later notification fills the list again. The list's index event stores the selected
 * row, which onGoods then reads to find the goods. A purchase goes back through the shop's
 * handler, so the rows are redrawn from the record rather than changed here.
 */
#include "recharge/limited_shop_screen.h"

#include <functional>
#include <string>
#include <utility>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/formats.h"
#include "framework/widgets/lists.h"
#include "messages/roll_messages.h"
#include "recharge/quantity_dialog.h"
#include "kit/hero.h"

namespace pilgrim::recharge {

namespace {

using L = layouts::xssc_01;
using R = layouts::xssc_02;
constexpr int kShort = 0xFF0101, kEnough = 0x01FF01;
constexpr int kGoldPicture = 26, kCopperPicture = 25;

LimitedShopHandle& shop(Client& c) { return c.get<LimitedShopHandle>(); }

// A property the hero has no value for counts as 0, so goods with a price above 0 then show as
// unaffordable.
std::int64_t heroProp(Client& c, int prop) {
  return c.host().game().getGameHero().getPropValue(prop).value_or(0);
}

}  // namespace

std::string LimitedShopScreen::countdownText(std::int64_t seconds) {
  return "活动倒计时：" + formats::formatDayDateStr(seconds);
}

void LimitedShopScreen::bind(Binder<LimitedShopScreen, Layout>& b) {
  b.scroll(L::ListScroll352.name, "xssc_01_ListScroll352_ScrollBegin", &LimitedShopScreen::onScroll);
  b.listIndex(L::ListScroll352, "xssc_01_ListScroll352_Event_IndexSelected",
              &LimitedShopScreen::onSelected);
  b.touch(L::KXWidget237, TouchEvent::UpInside, "xssc_01_KXWidget237_Event_TouchUpInside",
          &LimitedShopScreen::onClose);
}

void LimitedShopScreen::bindRow(Binder<LimitedShopScreen, Row>& b) {
  b.touch(R::KXWidget402, TouchEvent::DownUpNoDrag, "xssc_02_KXWidget402_Event_TouchDownUp_NoDrag",
          &LimitedShopScreen::onGoods);
}

void LimitedShopScreen::xssc_01_Main(Client& client) { open(client); }

void LimitedShopScreen::onOpen() {
  Client& c = client();
  follow(shop(c).changes);
  selectedRow = 0;
  const auto& rec = shop(c).Xssc_data();
  w(L::KXLabel416)->setString(rec ? rec->desc : std::string());
  // Without a record the screen still opens, with no event text, a time of 0 and an empty list.
  const std::int64_t time = rec ? rec->time : 0;
  w(L::KXLabel420)->setString(countdownText(time));
  countdown_.startCounting(1.0, whileOpen(&LimitedShopScreen::tick));
  set_xssc_01_list();
  c.get<Effects>().ListStepwiseAppear2(w(L::ListScroll352).ptr(), {}, self());
}

// elapsed is the whole time since the start, not one step, as it is taken from the record's
// unchanged time: with 90 seconds in the record, 30 gives 60, and 90 shows 0 and stops the timer.
// A missing record counts as 0 and stops it too.
void LimitedShopScreen::tick(std::int64_t elapsed) {
  const auto& rec = shop(client()).Xssc_data();
  const std::int64_t left = (rec ? rec->time : 0) - elapsed;
  w(L::KXLabel420)->setString(countdownText(left > 0 ? left : 0));
  if (left > 0) return;
  countdown_.stop();
}

void LimitedShopScreen::redraw(LimitedShopChange) { set_xssc_01_list(); }

void LimitedShopScreen::set_xssc_01_list() {
  Client& c = client();
  w(L::KXLabel276)->setString(std::to_string(kit::Hero(c).copper()));
  w(L::KXLabel278)->setString(std::to_string(kit::Hero(c).gold()));
  const auto& rec = shop(c).Xssc_data();
  // Zero rows without a record keep the row function below from running, so it can read rec
  // unchecked.
  const int count = rec ? static_cast<int>(rec->goods.size()) : 0;
  auto list = w(L::ListScroll352);
  auto& effects = c.get<Effects>();
  lists::fillRows<Row>(c, *list, count, [&](const FormOf<Row>& row, int i) {
    bindForm(c, row, self(), &LimitedShopScreen::bindRow);
    const LimitedGoods& g = rec->goods[static_cast<std::size_t>(i)];
    auto icon = row.w(R::KXWidget404);
    auto frame = row.w(R::KXWidget403);
    lists::showPicture(*icon, g.actor);
    if (g.frame >= 0) lists::showPicture(*frame, "ui", g.frame);
    lists::showText(*row.w(R::KXLabel409), g.name, g.namecolor);
    // Only the colour depends on this; a tap on goods the hero cannot pay for still opens the
    // dialog.
    const bool canPay = heroProp(c, g.moneyProp()) >= g.price;
    lists::showText(*row.w(R::KXLabel407), std::to_string(g.price), canPay ? kEnough : kShort);
    row.w(R::KXLabel410)->setString(g.num <= 1 ? std::string() : std::to_string(g.num));
    auto limitMark = row.w(R::KXWidget411);
    limitMark->setVisible(g.limited());
    lists::showPicture(*row.w(R::KXWidget408), "ui", g.gold() ? kGoldPicture : kCopperPicture);
    row.w(R::KXWidget415)->setVisible(g.soldOut());
    if (g.soldOut()) {
      effects.Particle_effect(std::nullopt, icon.ptr());
      for (const auto& grey : {limitMark, row.w(R::KXWidget402), icon, frame}) {
        lists::setBtnGray(grey.get(), true);
      }
    } else {
      effects.Particle_effect(g.particle >= 0 ? std::optional<int>(g.particle) : std::nullopt,
                              icon.ptr());
    }
  });
  list->RefreshLayout();
  setArrows();
}

void LimitedShopScreen::onScroll(host::WidgetEvent) { setArrows(); }

void LimitedShopScreen::setArrows() {
  auto list = w(L::ListScroll352);
  const float y = list->getContentOffset().y;
  // With a content height of 400 and a container height of 1000, lowest is -600: at y = -600 only
  // KXWidget260 shows, at 0 only KXWidget258, and in between both do.
  const float lowest = list->getContentSize().height - list->getContainerSize().height;
  w(L::KXWidget258)->setVisible(y > lowest);
  w(L::KXWidget260)->setVisible(y < 0);
}

void LimitedShopScreen::onGoods(host::WidgetEvent) {
  Client& c = client();
  const auto& rec = shop(c).Xssc_data();
  // The record can have been emptied or shortened since the rows were drawn, so the stored row is
  // checked before it is used.
  if (!rec || selectedRow < 0 || selectedRow >= static_cast<int>(rec->goods.size())) return;
  const LimitedGoods& g = rec->goods[static_cast<std::size_t>(selectedRow)];
  // A goods shown sold out is refused here too, whatever its count says below nothing.
  if (g.soldOut()) {
    c.get<AudioPlayer>().playId(kRefusedSound);
    c.get<RollMessages>().msgBoxRoll_main("您选择的物品已售罄 ", 0);
    return;
  }
  // The dialog buys through the shop's record, whose completion lowers the units left and
  // redraws this shop; the dialog then closes itself.
  OtherShopPurchase purchase;
  // The purchase holds the client and not the screen, so it does not depend on this screen while
  // the dialog is open.
  Client* shopClient = &c;
  purchase.buy = [shopClient](const Goods& goods, std::int64_t count, std::function<void()> done,
                              std::function<void()> failed) {
    shopClient->get<LimitedShopHandle>().buy(std::move(done), goods.id, count, std::move(failed));
  };
  QuantityDialog::cz_08_Open(c, self(), QuantityDialog::kOtherShop, g.asGoods(), std::move(purchase));
}

void LimitedShopScreen::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::recharge
