// The VIP shop, page 2 of the recharge window (`cz_06`, rows `cz_07`): goods bought with gold,
// some limited in number, some needing a VIP level (the server judges the level). A goods with
// nothing left shows its sold-out mark and opens no dialog; any other opens the buy-quantity
// dialog, whose completed purchase lowers what is left and redraws the goods' row.
#pragma once

#include "framework/batch_tools.h"
#include "framework/screen_base.h"
#include "layouts/cz_06.h"
#include "layouts/cz_07.h"
#include "recharge/vip_records.h"

namespace pilgrim::recharge {

class RechargeScreen;

class VipShopPage : public PageOf<RechargeScreen, layouts::cz_06> {
 public:
  using PageOf::PageOf;
  using Row = layouts::cz_07;
  static void bind(Binder<VipShopPage, Layout>& b);
  static void bindRow(Binder<VipShopPage, Row>& b);

  // The goods of `CZ_ShopData`, in push order, and their render batches.
  void fill();
  void redraw(const RechargeChange& what);
  // The rows come in one after another (on the owner's account) and the list slides.
  void rowsAppear();

  void onSelected(host::WidgetEvent ev) { shindex_ = ev.index; }
  void onGoods(host::WidgetEvent ev);

 private:
  void drawRow(const FormOf<Row>& row, const Goods& goods);
  void batchRows();

  int shindex_ = 0;  // `Shindex`: the row the list reported last
  BatchSet behind_, middle_, front_;
};

}  // namespace pilgrim::recharge
