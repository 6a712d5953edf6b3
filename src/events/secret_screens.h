// The secret area's screen "mj_01" with its two pages, the floors "mj_02" and the shop "mj_03"
// (cells "mj_04"), the shop's buy dialog "mj_05" and the ranking popup "mj_06" (rows
// "jingji_08", the arena's ranking row).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "events/secret_area.h"
#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "kit/timer.h"
#include "framework/widgets/ranking.h"
#include "host/widget.h"
#include "layouts/jingji_08.h"
#include "layouts/mj_01.h"
#include "layouts/mj_02.h"
#include "layouts/mj_03.h"
#include "layouts/mj_04.h"
#include "layouts/mj_05.h"
#include "layouts/mj_06.h"

namespace pilgrim::events {

class SecretAreaScreen;

// The four balances a cost is held against: copper, gold, honour and the secret coins.
using SecretBalances = std::array<std::int64_t, 4>;
// (0, 255, 0) for an amount the balance of its kind covers, else (255, 0, 0); a kind without a
// balance is never covered.
int costColour(const SecretBalances& balances, const SecretCost& cost);

class FloorsPage : public PageOf<SecretAreaScreen, layouts::mj_02> {
 public:
  using PageOf::PageOf;
  static void bind(Binder<FloorsPage, Layout>& b);
  // The floors from the record, the selection on the current floor.
  void fill();

  void onCard(int cell, host::WidgetEvent ev);  // card k of set s is cell 3s + k
  // What cell `index` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int index);
  void onChallenge(host::WidgetEvent ev);
  void onSweep(host::WidgetEvent ev);
  void onBuyChances(host::WidgetEvent ev);
  void onRanking(host::WidgetEvent ev);

 private:
  const SecretFloor* selectedFloor() const;
  void drawCards();
  void placeHero();
  void mark();
  void details();
  void chancesShown();
  int set_ = 0;       // the card set in use
  int selected_ = 0;  // the floor selected, 0-2
  std::optional<int> marked_;
};

class ShopPage : public PageOf<SecretAreaScreen, layouts::mj_03> {
 public:
  using PageOf::PageOf;
  using Cell = layouts::mj_04;
  static constexpr int kGoodsAStep = 10;
  static void bind(Binder<ShopPage, Layout>& b);
  static void bindCell(Binder<ShopPage, Cell>& b);
  // `fillExchangeData`: mode 0 from the first cell with the slide-in, 1 the next ten goods.
  void fillExchangeData(int mode);
  // `refreshExchangeData`.
  void refreshExchangeData(int mode, bool noEffect);
  const SecretBalances& balances() const { return balances_; }

  void onCellSelected(host::WidgetEvent ev);
  void onListTouch(host::WidgetEvent ev);
  void onGoods(int half, host::WidgetEvent ev);  // the cell's half, 0 or 1
  void onRefresh(host::WidgetEvent ev);

 private:
  void arrows();
  void tick(std::int64_t elapsed);
  void refreshed() { refreshExchangeData(0, false); }
  void slidIn();
  SecretBalances balances_{};
  int selected_ = 0;
  int shownGoods_ = 0;
  std::int64_t countFrom_ = 0;
  lists::ListEndSwipe swipe_;
  kit::Timer countdown_{*this};  // to the shop's next refresh
};

class SecretAreaScreen : public ScreenOf<SecretAreaScreen, layouts::mj_01> {
 public:
  using ScreenOf::ScreenOf;
  // The guide sees the tab shown: 0 the floors, 1 the shop.
  ShownTabs shownTabs() const override { return {static_cast<int>(currentPage_), {}}; }
  static constexpr bool kFillOpenInstance = true;
  static constexpr int kFloorsRules = 21, kShopRules = 22;

  static void bind(Binder<SecretAreaScreen, Layout>& b);
  // `secretAreaMain(activity)`: opens the area (or takes the open one) on its floors page.
  static void secretAreaMain(Client& client, std::int64_t activityId);
  void onOpen(std::int64_t activityId);
  void redraw(SecretChange what);

  SecretAreaHandle& area() const;
  ShopPage* shop() const { return shop_.get(); }
  std::int64_t currentPage() const { return currentPage_; }

  void onFloorsTab(host::WidgetEvent ev);
  void onShopTab(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void showFloors();
  void tabs(std::int64_t page);
  void switchToShop(int mode);
  std::shared_ptr<FloorsPage> floors_;
  std::shared_ptr<ShopPage> shop_;
  std::int64_t currentPage_ = 0, lastPage_ = 0;
};

class SecretBuyDialog : public ScreenOf<SecretBuyDialog, layouts::mj_05> {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<SecretBuyDialog, Layout>& b);
  // `mj_exchange_Open`: the dialog for goods `index` (from 0) of the shop record, its costs held
  // against the balances the shop showed.
  static void mj_exchange_Open(Client& client, std::int64_t index, const SecretBalances& balances);
  void onOpen(std::int64_t index, const SecretBalances& balances);

  void onExchange(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void bought() { close(); }
  std::int64_t goodsId_ = 0;
};

class SecretRankPopup : public ScreenOf<SecretRankPopup, layouts::mj_06> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::jingji_08;
  static void bind(Binder<SecretRankPopup, Layout>& b);
  static void bindRow(Binder<SecretRankPopup, Row>& b);
  // `secretRankMain`: asks for the ranking; the popup opens when it has come.
  static void secretRankMain(Client& client);
  void onOpen();

  void onRowSelected(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  // `FillSecretRankList`: the first ten rows, or ten more.
  void fillRows(bool more);
  void more(const ProxyPtr&, int) { fillRows(true); }
  lists::RankingPages pages_;
  int selected_ = -1;  // `ls_index_selected`
};

}  // namespace pilgrim::events
