// The recharge centre's window "cz_01" with its recharge list page "cz_03" (rows "cz_02"): the
// VIP progress header, the products and the hand-over of the chosen one to the host's payment;
// and today's recharge ranking "czb_01" (rows "czb_02"), which its push opens.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/screen_base.h"
#include "layouts/cz_01.h"
#include "layouts/cz_02.h"
#include "layouts/cz_03.h"
#include "layouts/czb_01.h"
#include "layouts/czb_02.h"

namespace pilgrim::recharge {

class RechargeScreen;
class VipShopPage;
class VipPage;

// The recharge list page: made once a window, then shown and hidden.
class ListPage : public PageOf<RechargeScreen, layouts::cz_03> {
 public:
  using PageOf::PageOf;
  using Row = layouts::cz_02;
  static void bind(Binder<ListPage, Layout>& b);
  static void bindRow(Binder<ListPage, Row>& b);

  void fill();
  // The rows come in one after another and the list slides.
  void rowsAppear();
  void onSelected(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);

 private:
  int reindex_ = 0;  // `Reindex`
};

class RechargeScreen : public ScreenOf<RechargeScreen, layouts::cz_01> {
 public:
  using ScreenOf::ScreenOf;
  // The guide sees the page shown; none before the first shows.
  ShownTabs shownTabs() const override { return {pageindex_, {}}; }
  static constexpr double kLockSeconds = 0.3;
  static constexpr double kFadeSeconds = 0.3;
  static constexpr int kDefaultSound = 1;

  static void bind(Binder<RechargeScreen, Layout>& b);
  // `Recharge_OpenFrame(sound)`: the window, the open one when there is one.
  static std::shared_ptr<RechargeScreen> Recharge_OpenFrame(Client& client,
                                                            std::optional<int> sound = {});
  // `Recharge_ShowListPage(window, player)`: asks for the player's list; its completion builds
  // page 0 in the window (opening one when none is given or open).
  static void Recharge_ShowListPage(Client& client, std::shared_ptr<RechargeScreen> window,
                                    std::int64_t player);

  void onOpen();
  // `Recharge_ShowShopPage(window)`: asks for the VIP shop; its completion builds page 2 in the
  // window (opening one, with the shop's sound, when none is given or open).
  static void Recharge_ShowShopPage(Client& client, std::shared_ptr<RechargeScreen> window);

  // `Recharge_ShowVipPage(window)`: asks for the VIP levels; its completion builds page 1 in the
  // window (opening one when none is given or open).
  static void Recharge_ShowVipPage(Client& client, std::shared_ptr<RechargeScreen> window);
  // `ViewSpecial`: page 1 from page 0.
  void ViewSpecial();

  // `Init_Recharge_GoldAndMoney`.
  void Init_Recharge_GoldAndMoney();
  // `Recharge_ShowVipProgress`: the header from the progress record, once a window: later page
  // builds leave it as it is, except a list built for another player than the one the header
  // was filled for (`listFor`: the player the list was asked for), which fills it again.
  void Recharge_ShowVipProgress(std::optional<std::int64_t> listFor = std::nullopt);
  // `Recharge_SetTabLook`.
  void Recharge_SetTabLook();
  // `Recharge_LockButton`: the button takes no touches for 0.3 s.
  void Recharge_LockButton(host::Widget& button);
  // `VIPShopToRecharge`: from the VIP shop back to page 0.
  void VIPShopToRecharge() { toRechargeList(); }

  // The payment went to the host: the list takes no more touches while the window goes.
  void paid() { paid_ = true; }
  bool hasPaid() const { return paid_; }
  std::optional<int> pageindex() const { return pageindex_; }

  void onToggle(host::WidgetEvent ev);
  // `Recharge_ToVipShop`: page 2 from page 0 or 1.
  void onToVipShop(host::WidgetEvent ev);
  // `To_Decorate`: the decorations.
  void onDecorate(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void buildListPage(std::int64_t player);
  void toRechargeList();
  void lockPageButtons();
  void buildShopPage();
  void buildVipPage();
  // Hides the contents of the pages other than `shown`.
  void hidePagesBut(const Proxy* shown);

  std::shared_ptr<ListPage> list_;  // `_RechargeNode`
  std::shared_ptr<VipShopPage> shop_;  // `_ShopNode`
  std::shared_ptr<VipPage> vip_;       // `_VIPNode`
  std::optional<int> pageindex_;
  bool paid_ = false;
  // The player whose progress the header shows (`firstTime`: set once it is filled), and whether
  // that is another player's.
  std::optional<std::int64_t> headerFor_;
  bool headerForOther_ = false;
};

// Today's recharge ranking.
class RankScreen : public ScreenOf<RankScreen, layouts::czb_01> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::czb_02;
  static constexpr bool kFillOpenInstance = true;
  static void bind(Binder<RankScreen, Layout>& b);
  static void bindRow(Binder<RankScreen, Row>& b);
  // `Recharge_TodayList_Main`: opens (or takes) the screen and draws the ranking record.
  static void Recharge_TodayList_Main(Client& client);

  void onOpen() { draw(); }
  void draw();

  void onFigure(int place, host::WidgetEvent ev);  // place from 0
  void onSelected(host::WidgetEvent ev) { selected_ = ev.index; }
  void onRechargeNow(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onRow(host::WidgetEvent) {}

 private:
  int selected_ = 0;
};

}  // namespace pilgrim::recharge
