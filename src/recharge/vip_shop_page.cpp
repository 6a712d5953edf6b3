/*
 * Lists the VIP shop's goods and leads a tapped one to the quantity dialog, or to a sold-out
 * message. fill() draws a row for each record and then groups the rows' pictures into batches;
 * when goods change, redraw() runs the same drawRow() on that row alone. Row number and position
 * in the goods record are the same index throughout, so rows must keep the record's order.
 */
#include "recharge/vip_shop_page.h"

#include <string>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/widgets/lists.h"
#include "messages/roll_messages.h"
#include "recharge/quantity_dialog.h"
#include "recharge/recharge_handle.h"
#include "recharge/recharge_screen.h"

namespace pilgrim::recharge {

namespace {

using P = layouts::cz_06;
using R = layouts::cz_07;

constexpr int kTapSound = 3;
constexpr int kAboveLevel = 0xFF0000;
constexpr int kWithinLevel = 0xFFFFFF;
// The three batch layers of the rows, with the nodes each counts a row: the row backgrounds
// behind the rows, the frames and two pictures, and the marks in front.
constexpr int kBehindNodes = 5, kMiddleNodes = 6, kFrontNodes = 2;
// Order among the list's children: the backgrounds lowest, the middle layer just above them, the
// marks over the rows.
constexpr int kBehindZ = -2, kMiddleZ = -1, kFrontZ = 999;

RechargeHandle& handle(Client& c) { return c.get<RechargeHandle>(); }

}  // namespace

void VipShopPage::bind(Binder<VipShopPage, Layout>& b) {
  b.listIndex(P::ListScroll97, "VIPShopList_Selected", &VipShopPage::onSelected);
}

void VipShopPage::bindRow(Binder<VipShopPage, Row>& b) {
  b.touch(R::KXWidget511, TouchEvent::DownUpNoDrag, "VipShop_ViewGoods", &VipShopPage::onGoods);
}

// Animates the rows already in the list, so fill() has to come first.
void VipShopPage::rowsAppear() {
  auto rows = w(layouts::cz_06::ListScroll97);
  client().get<Effects>().ListStepwiseAppear2(rows.ptr(), {}, owner().self());
  lists::ListSlideControl(*rows);
}

void VipShopPage::fill() {
  Client& c = client();
  follow(handle(c).changes, &VipShopPage::redraw);
  const auto& goods = handle(c).CZ_ShopData();
  auto list = w(P::ListScroll97);
  lists::refillRows<Row>(
      c, *list, static_cast<int>(goods.size()),
      [&](const FormOf<Row>& row) { bindTo(row, &VipShopPage::bindRow); },
      [&](const FormOf<Row>& row, int i) { drawRow(row, goods[static_cast<std::size_t>(i)]); });
  list->RefreshLayout();
  // Comes after the refill because it collects the widgets of the finished rows.
  batchRows();
}

// Sets every changing part both ways, shown or hidden, grey or not, because redraw() runs it again
// on a row that still carries its former state.
void VipShopPage::drawRow(const FormOf<Row>& row, const Goods& g) {
  Client& c = client();
  auto icon = row.w(R::KXWidget513);
  lists::showPicture(*icon, g.icon);
  c.get<Effects>().Particle_effect(g.particle, icon.ptr());
  lists::setPicture(row.w(R::KXWidget512).get(), "ui", g.frame);
  lists::showText(*row.w(R::KXLabel517), g.name, g.namecolor);
  row.w(R::KXLabel518)->setString(g.pieces());
  row.w(R::KXLabel518)->setVisible(g.num > 1);
  row.w(R::KXLabel515)->setString(std::to_string(g.price));
  const auto& my = handle(c).CZ_MyData();
  const std::int64_t own = my ? my->vip : 0;
  // A player of VIP 2 sees a needed level of 3 in red and one of 2 in white. Without a player
  // record the own level counts as 0.
  lists::showText(*row.w(R::KXLabel34), std::to_string(g.vip), g.vip > own ? kAboveLevel : kWithinLevel);
  row.w(R::KXWidget519)->setVisible(g.limit != 0);
  // Goods without a purchase count are never sold out; with one, 0 or less shows the mark and
  // greys the icon.
  row.w(R::KXWidget520)->setVisible(g.soldOut());
  icon->setGray(g.soldOut());
}

void VipShopPage::redraw(const RechargeChange& what) {
  if (what.kind != RechargeChange::Kind::ShopGoods) return;
  const auto& goods = handle(client()).CZ_ShopData();
  auto list = w(P::ListScroll97);
  // The record and the list can differ in length until the next fill(), so the index must fit
  // both.
  if (what.index >= goods.size() || static_cast<int>(what.index) >= list->getListNodeCount()) return;
  drawRow(FormOf<Row>(list->getNodeByIndex(static_cast<int>(what.index))), goods[what.index]);
}

void VipShopPage::batchRows() {
  auto& batches = client().get<BatchTools>();
  auto list = w(P::ListScroll97).ptr();
  // Makes the callback that puts a batch into the list at a given depth. The depth is captured by
  // value, as the parameter is gone once this returns; the list by reference, as it lives to the
  // end of the method.
  auto under = [&list](int z) {
    return [&list, z](const host::WidgetPtr& batch) { list->addChild(batch, z); };
  };
  batches.visitList(list, [&](const host::WidgetPtr& node, int i, int) {
    FormOf<Row> row(node);
    batches.addBatchByNodes(batches.obtainPartBatch(i, kBehindNodes, owner(), behind_, under(kBehindZ)),
                            {row.w(R::KXWidget511).ptr()});
    batches.addBatchByNodes(batches.obtainPartBatch(i, kMiddleNodes, owner(), middle_, under(kMiddleZ)),
                            {row.w(R::KXWidget512).ptr(), row.w(R::KXWidget514).ptr(),
                             row.w(R::KXWidget516).ptr()});
    batches.addBatchByNodes(batches.obtainPartBatch(i, kFrontNodes, owner(), front_, under(kFrontZ)),
                            {row.w(R::KXWidget519).ptr(), row.w(R::KXWidget520).ptr()});
  });
}

void VipShopPage::onGoods(host::WidgetEvent) {
  Client& c = client();
  const auto& goods = handle(c).CZ_ShopData();
  // The index may match no goods, as when the record is empty; the tap then does nothing.
  if (shindex_ < 0 || shindex_ >= static_cast<int>(goods.size())) return;
  const Goods& g = goods[static_cast<std::size_t>(shindex_)];
  // Checked against the record at the time of the tap, not against what the row shows. Sold-out
  // goods end here with a sound and a message, and the dialog stays shut.
  if (g.soldOut()) {
    c.get<AudioPlayer>().playId(kTapSound);
    c.get<RollMessages>().msgBoxRoll_main("您选择的物品已售罄 ", 0);
    return;
  }
  // The dialog opens whatever level the goods need: the server judges the purchase.
  QuantityDialog::cz_08_Open(c, owner().self(), QuantityDialog::kVipShop, g);
}

}  // namespace pilgrim::recharge
