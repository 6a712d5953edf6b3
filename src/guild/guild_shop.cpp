/*
 * Lays the guild shop's goods out two to a list entry and runs the popup that exchanges
 * contribution for them. A tap is turned back into a good's index from the entry and the half
 * touched, and the popup works on its own copy of that good. It keeps a count between 1 and a
 * largest value, sends it through the handler and announces the exchange once it went through. The
 * shop page redraws when the handler reports a change of the shop.
 */
#include "guild/guild_shop.h"

#include <algorithm>

#include "core/client.h"
#include "framework/batch_tools.h"
#include "framework/effects/effects.h"
#include "framework/feature_hooks.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"

namespace pilgrim::guild {

namespace {

using S = layouts::bangpai_shangdian;
using E = layouts::bangpai_liebiao2;
using D = layouts::bangpai_duihuan;

// Packed as 0xRRGGBB: 0xFF0101 is red 255, green 1, blue 1.
constexpr int kRed = 0xFF0101, kGreen = 0x01FF01;
constexpr int kDescSize = 20;

// The widgets of the first and the second good of an entry.
struct GoodWidgets {
  WidgetName<E> area, icon, name, price, frame, stack, limit, soldOut;
};
// The position in this table is the `half` that `onGood` receives and that the drawing adds to
// twice the entry number, so swapping the two rows would swap the goods. The names in a row follow
// the field order of `GoodWidgets`.
const std::array<GoodWidgets, 2> kGoods{{
    {E::KXWidget158, E::KXWidget892, E::KXLabel166, E::KXLabel164, E::KXWidget159, E::KXLabel135,
     E::KXWidget439, E::KXWidget44},
    {E::KXWidget173, E::KXWidget894, E::KXLabel178, E::KXLabel176, E::KXWidget174, E::KXLabel138,
     E::KXWidget440, E::KXWidget52},
}};

FactionHandle& faction(Client& c) { return c.get<FactionHandle>(); }

// The player's contribution as the host holds it; none when it was never given.
std::optional<std::int64_t> contribution(Client& c) {
  // Absent and 0 are kept apart: `onLargest` gives the largest count for an absent value but works
  // from the number when there is one.
  return c.host().game().getGameHero().getPropValue(hero_prop::Contribution);
}

}  // namespace

// ============================================================================ the shop

void GuildShopView::bind(Binder<GuildShopView, Layout>& b) {
  b.listIndex(S::ListScroll90, "bangpai_shangdian_ListScroll90_KXListView_Event_IndexSelected",
              &GuildShopView::onIndex);
  b.scroll(S::ListScroll90.name, "bangpai_shangdian_ListScroll90_ScrollBegin",
           &GuildShopView::onScroll);
  b.touch(S::KXWidget832, TouchEvent::UpInside, "Faction_To_Recharge", &GuildShopView::onRecharge);
}

void GuildShopView::bindRow(Binder<GuildShopView, Row>& b) {
  // One handler serves both touch areas; the area's place in `kGoods` tells it which good was
  // touched.
  b.touchEach(kGoods, &GoodWidgets::area, TouchEvent::DownUpNoDrag,
              "bangpai_liebiao2_KXWidget158_Event_TouchDownUp_NoDrag", &GuildShopView::onGood);
}

// Setup runs on the first entry, the goods are drawn on each one, and the appearing effect comes
// last because it works on the entries just filled.
void GuildShopView::enter(int) {
  if (!built_) build();
  Faction_shangdian_init();
  client().get<Effects>().ListStepwiseAppear2(w(S::ListScroll90).ptr(), {}, owner().self());
}

// Does the one-time part: it batches four fixed widgets under their holder and subscribes to the
// handler's changes. `built_` keeps a second entry from subscribing again.
void GuildShopView::build() {
  built_ = true;
  auto& batches = client().get<BatchTools>();
  batches.addBatchByTags(batches.obtainNewBatch(&owner()), form,
                         {S::KXWidget342.desc(), S::KXWidget828.desc(), S::KXWidget830.desc(),
                          S::KXWidget832.desc()},
                         w(S::KXWidget341).ptr());
  follow(faction(client()).changes, &GuildShopView::redraw);
}

// Reacts to a shop push or a lowered limit. Other kinds, `Exchanged` among them, are left to the
// views they concern.
void GuildShopView::redraw(const FactionChange& what) {
  if (what.kind == FactionChange::Kind::Shop) Faction_shangdian_init();
}

// Redraws the whole shop: the hero's figures, the entries, the arrows and the picture batches, in
// that order, as the later steps depend on the filled list.
void GuildShopView::Faction_shangdian_init() {
  Client& c = client();
  auto& h = faction(c);
  // The hero's values are read again before anything is drawn, because the contribution shown and
  // the colour of each price come from them.
  h.readHeroValues();
  const FactionData& d = h.Faction_data();
  w(S::KXLabel829)->setString(std::to_string(d.mycontribution));
  w(S::KXLabel831)->setString(std::to_string(d.gold));
  const auto& goods = h.Faction_shangdian().items;
  // Rounds up so an odd last good gets an entry: 5 goods give (5 + 1) / 2 = 3 entries, and no
  // goods give 0.
  const int entries = static_cast<int>((goods.size() + 1) / 2);
  auto list = w(S::ListScroll90);
  auto& effects = c.get<Effects>();
  lists::refillRows<Row>(
      c, *list, entries, [this](const FormOf<Row>& row) { bindTo(row, &GuildShopView::bindRow); },
      [&](const FormOf<Row>& row, int k) {
        for (std::size_t half = 0; half < kGoods.size(); ++half) {
          const GoodWidgets& gw = kGoods[half];
          // Entry 2 holds goods 4 and 5. With 5 goods its second index, 5, is past the end, so
          // that area is hidden and its widgets are left alone.
          const std::size_t index = static_cast<std::size_t>(k) * 2 + half;
          auto area = row.w(gw.area);
          area->setVisible(index < goods.size());
          if (index >= goods.size()) continue;
          const ShopItem& g = goods[index];
          lists::showPicture(*row.w(gw.icon), g.icon);
          lists::showText(*row.w(gw.name), g.name, g.namecolor);
          // A contribution equal to the price is enough and shows green; red means it falls short.
          lists::showText(*row.w(gw.price), std::to_string(g.price),
                          d.mycontribution < g.price ? kRed : kGreen);
          lists::setPicture(row.w(gw.frame).get(), "ui", g.frame);
          row.w(gw.stack)->setString(g.countText);
          // `xianliang` is the number left: -1 means no limit and hides the limit mark, 0 means
          // sold out, and a positive number is still open for exchange.
          row.w(gw.limit)->setVisible(g.xianliang != -1);
          // Sold out for today: the mark, no particle, and the good's pictures grey. A cell that
          // showed a sold-out good before is drawn afresh either way.
          const bool soldOut = g.xianliang == 0;
          row.w(gw.soldOut)->setVisible(soldOut);
          for (const auto& grey : {gw.limit, gw.area, gw.icon, gw.frame}) row.w(grey)->setGray(soldOut);
          effects.Particle_effect(soldOut ? std::nullopt : std::optional<int>(g.particle),
                                  row.w(gw.icon).ptr());
        }
      });
  arrows();
  // The entries' pictures in two batches, the touch areas and frames behind the contents and
  // the marks in front; the last entry, which may hold one good, stays out of them.
  auto& batches = c.get<BatchTools>();
  std::vector<host::WidgetPtr> behind, front;
  // The bound `k + 1` leaves the last entry out: with 3 entries, entries 0 and 1 are batched; with
  // one entry or none, both batches get no nodes.
  for (int k = 0; k + 1 < list->getListNodeCount(); ++k) {
    FormOf<Row> row(list->getNodeByIndex(k));
    for (const auto& gw : kGoods) {
      behind.push_back(row.w(gw.area));
      behind.push_back(row.w(gw.frame));
      front.push_back(row.w(gw.limit));
      front.push_back(row.w(gw.soldOut));
    }
  }
  // The batch of the last drawing is handed in when a new one is asked for, and the member then
  // holds the new one for the next redraw.
  behind_ = batches.obtainNewBatch(&owner(), behind_);
  batches.addBatchByNodes(behind_, behind, list.ptr());
  front_ = batches.obtainNewBatch(&owner(), front_);
  batches.addBatchByNodes(front_, front);
}

// Shows where the list stands between its ends. It runs after a refill and on scrolling, as either
// can change that.
void GuildShopView::arrows() {
  lists::isListInHeadOrEnd(0, w(S::KXWidget89).get(), w(S::KXWidget88).get(), *w(S::ListScroll90));
}

void GuildShopView::onScroll(host::WidgetEvent) { arrows(); }

// Finds the good from the selected entry and the half touched: entry 3, half 1 gives 7. The index
// is checked against the shop as it is now, since a push may have shortened it after the entries
// were drawn.
void GuildShopView::onGood(int half, host::WidgetEvent) {
  const std::int64_t index = static_cast<std::int64_t>(selected_) * 2 + half;
  const auto& goods = faction(client()).Faction_shangdian().items;
  if (index < 0 || index >= static_cast<std::int64_t>(goods.size())) return;
  const ShopItem& good = goods[static_cast<std::size_t>(index)];
  // A sold-out good is answered with a message and opens no popup, which is why the popup can
  // start its count at 1.
  if (good.xianliang == 0) {
    client().get<FeatureHooks>().showFloat("此物品每天只可以兑换一次");
    return;
  }
  ExchangePopup::open(client(), good);
}

void GuildShopView::onRecharge(host::WidgetEvent) { owner().toRecharge(); }

// ============================================================================ the popup

void ExchangePopup::bind(Binder<ExchangePopup, Layout>& b) {
  b.touchOp(D::form, TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
  b.touch(D::KXWidget56, TouchEvent::UpInside, "bangpai_duihuan_KXWidget56_Event_TouchUpInside",
          &ExchangePopup::onMinus);
  b.touch(D::KXWidget56, TouchEvent::LongTime,
          "bangpai_duihuan_KXWidget56_Widget_Event_TouchLongTime", &ExchangePopup::onMinusHeld);
  b.touch(D::KXWidget57, TouchEvent::UpInside, "bangpai_duihuan_KXWidget57_Event_TouchUpInside",
          &ExchangePopup::onPlus);
  b.touch(D::KXWidget57, TouchEvent::LongTime,
          "bangpai_duihuan_KXWidget57_Widget_Event_TouchLongTime", &ExchangePopup::onPlusHeld);
  // The minus and plus buttons share one handler for a release outside them, as it passes the same
  // step, 0, for both.
  for (const auto& button : {D::KXWidget56, D::KXWidget57}) {
    b.touch(button, TouchEvent::UpOutside, "bangpai_duihuan_KXWidget57_Event_TouchUpOutside",
            &ExchangePopup::onReleasedOutside);
  }
  b.touch(D::KXWidget58, TouchEvent::UpInside, "bangpai_duihuan_KXWidget58_Event_TouchUpInside",
          &ExchangePopup::onLargest);
  b.touch(D::KXWidget1166, TouchEvent::UpInside,
          "bangpai_duihuan_KXWidget1166_Event_TouchUpInside", &ExchangePopup::onExchange);
  b.touch(D::KXWidget1155, TouchEvent::UpInside,
          "bangpai_duihuan_KXWidget1155_Event_TouchUpInside", &ExchangePopup::onClose);
}

void ExchangePopup::onOpen(const ShopItem& good) {
  // A tap outside this panel closes the popup.
  widget = w(D::KXWidget1154).ptr();
  // The popup keeps a copy, so a shop push that replaces the items while it is open does not
  // change the good being exchanged.
  good_ = good;
  Client& c = client();
  lists::showPicture(*w(D::KXWidget427), good_.icon);
  c.get<Effects>().Particle_effect(good_.particle, w(D::KXWidget427).ptr());
  lists::showText(*w(D::KXLabel429), good_.name, good_.namecolor);
  lists::setPicture(w(D::KXWidget426).get(), "ui", good_.frame);
  w(D::KXLabel454)->setString(good_.countText);
  // The server writes the description in markup; one that is not markup shows as itself.
  auto desc = w(D::KXTextPic237);
  // Whatever the holder contained is removed first, so an empty description leaves it blank.
  desc->removeAllChildren();
  if (!good_.desc.empty()) {
    richtext::creatTextPicOrPlain(c, *desc, good_.desc, kDescSize, std::nullopt, 0, 1);
  }
  // A limit of 0 or more counts as limited: 3 left gives a largest count of 3, while -1 hides the
  // mark and uses `kNoLimit`.
  const bool limited = good_.xianliang >= 0;
  w(D::KXWidget360)->setVisible(limited);
  // At least one: a good with nothing left never opens, and the count stays within 1..largest.
  max_ = limited ? std::max<std::int64_t>(good_.xianliang, 1) : kNoLimit;
  count_ = 1;
  showCount();
}

// Writes the count and the total together, so a change of `count_` has to be followed by this
// call. At price 30 and count 4 the total is 120: red with a contribution of 100, green with 120.
// The colour informs; it does not block the exchange button.
void ExchangePopup::showCount() {
  w(D::KXLabel54)->setString(std::to_string(count_) + "/" + std::to_string(max_));
  const std::int64_t total = good_.price * count_;
  const std::int64_t has = faction(client()).Faction_data().mycontribution;
  lists::showText(*w(D::KXLabel1163), std::to_string(total), has < total ? kRed : kGreen);
}

// Passes the present count and its largest value to the stepper, which reports through `counted`.
// The direction is -1 or 1 for a tap, -2 or 2 for a held button and 0 for a release outside.
void ExchangePopup::step(int dir) {
  stepper_.step(static_cast<int>(count_), static_cast<int>(max_), dir,
                whileOpen(&ExchangePopup::counted));
}

void ExchangePopup::counted(int count) {
  count_ = count;
  showCount();
}

void ExchangePopup::onMinus(host::WidgetEvent) { step(-1); }
void ExchangePopup::onPlus(host::WidgetEvent) { step(1); }
void ExchangePopup::onMinusHeld(host::WidgetEvent) { step(-2); }
void ExchangePopup::onPlusHeld(host::WidgetEvent) { step(2); }
void ExchangePopup::onReleasedOutside(host::WidgetEvent) { step(0); }

void ExchangePopup::onLargest(host::WidgetEvent) {
  // With a largest count of 1 there is nothing to raise, so a message explains it instead.
  if (max_ == 1) {
    client().get<FeatureHooks>().showFloat("该物品最多只能购买一份");
    return;
  }
  // Takes what the contribution can pay for, kept within 1 and `max_`: 250 at price 40 gives 6, or
  // 5 if 5 are left. With 30 the division gives 0, which is raised to 1, and the total then shows
  // red.
  const auto has = contribution(client());
  // A price of 0 counts as missing: the largest count, never a division by zero.
  count_ = !has || good_.price <= 0 ? max_ : std::clamp<std::int64_t>(*has / good_.price, 1, max_);
  showCount();
}

// Sends the popup's own copy with the chosen count. The popup stays open until the completion; a
// press while an exchange still waits sends nothing, by the handler's rule.
void ExchangePopup::onExchange(host::WidgetEvent) {
  faction(client()).Faction_EXCHANGE(whileOpen(&ExchangePopup::exchanged), &good_, count_);
}

// Runs on a good completion. The hero's values are read before the notice goes out, so its
// listeners find the new contribution. The client reference is taken before `close()`, because the
// notice is sent after the popup has closed.
void ExchangePopup::exchanged() {
  Client& c = client();
  faction(c).readHeroValues();
  close();
  // The guild's figures and the members' contributions changed: both pages are asked for again.
  faction(c).changes.notify({.kind = FactionChange::Kind::Exchanged});
}

void ExchangePopup::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::guild
