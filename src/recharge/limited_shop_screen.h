// The limited-time shop "xssc_01" (goods rows "xssc_02"): the event text and its countdown, the
// hero's copper and gold, and the goods with their prices coloured by what the hero holds. A tap
// on a goods opens the quantity dialog, whose purchase goes through the shop's record; the shop
// redraws when the record changes.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/screen_base.h"
#include "kit/timer.h"
#include "layouts/xssc_01.h"
#include "layouts/xssc_02.h"
#include "recharge/limited_shop.h"

namespace pilgrim::recharge {

class LimitedShopScreen : public ScreenOf<LimitedShopScreen, layouts::xssc_01> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::xssc_02;
  static constexpr int kRefusedSound = 3;

  static void bind(Binder<LimitedShopScreen, Layout>& b);
  static void bindRow(Binder<LimitedShopScreen, Row>& b);
  // `xssc_01_Main`: opens the shop; an open one is not filled again.
  static void xssc_01_Main(Client& client);
  // "活动倒计时：" and the time left.
  static std::string countdownText(std::int64_t seconds);

  void onOpen();
  void redraw(LimitedShopChange what);
  // `set_xssc_01_list`: the currencies and the goods.
  void set_xssc_01_list();

  void onScroll(host::WidgetEvent ev);
  void onSelected(host::WidgetEvent ev) { selectedRow = ev.index; }
  void onGoods(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void tick(std::int64_t elapsed);
  void setArrows();
  int selectedRow = 0;
  kit::Timer countdown_{*this};

 public:
  // Whether the event's time is still counted down.
  bool counting() const { return countdown_.running(); }
};

}  // namespace pilgrim::recharge
