// The guild's shop, view 7 of the guild window (`bangpai_shangdian`): the goods a member
// exchanges for contribution, two to an entry (`bangpai_liebiao2`), and the exchange popup
// (`bangpai_duihuan`), where the member chooses how many to take. A good with nothing left
// today is greyed and cannot be opened.
#pragma once

#include <cstdint>

#include "framework/screen_base.h"
#include "guild/guild_window.h"
#include "guild/records.h"
#include "kit/count_stepper.h"
#include "layouts/bangpai_duihuan.h"
#include "layouts/bangpai_liebiao2.h"
#include "layouts/bangpai_shangdian.h"

namespace pilgrim::guild {

class GuildShopView : public PageOf<GuildWindow, layouts::bangpai_shangdian>, public GuildView {
 public:
  using PageOf::PageOf;
  using Row = layouts::bangpai_liebiao2;

  static void bind(Binder<GuildShopView, Layout>& b);
  static void bindRow(Binder<GuildShopView, Row>& b);
  // Every entry draws the shop and lets its entries slide in.
  void enter(int view) override;
  void redraw(const FactionChange& what);
  // `Faction_shangdian_init`: the player's values and the goods.
  void Faction_shangdian_init();

  void onIndex(host::WidgetEvent ev) { selected_ = ev.index; }
  void onScroll(host::WidgetEvent ev);
  void onGood(int half, host::WidgetEvent ev);  // the row's first good 0, second 1
  void onRecharge(host::WidgetEvent ev);

 private:
  void build();
  void arrows();

  bool built_ = false;
  int selected_ = 0;  // the entry the list reported last
  host::WidgetPtr behind_, front_;  // the entries' render batches
};

class ExchangePopup : public ScreenOf<ExchangePopup, layouts::bangpai_duihuan> {
 public:
  using ScreenOf::ScreenOf;
  // The largest count of a good without a daily limit.
  static constexpr std::int64_t kNoLimit = 999;

  static void bind(Binder<ExchangePopup, Layout>& b);
  // `bangpai_duihuan_Open`: the popup for the good, a count of 1.
  void onOpen(const ShopItem& good);

  std::int64_t count() const { return count_; }
  std::int64_t largest() const { return max_; }

  void onMinus(host::WidgetEvent ev);
  void onPlus(host::WidgetEvent ev);
  void onMinusHeld(host::WidgetEvent ev);
  void onPlusHeld(host::WidgetEvent ev);
  void onReleasedOutside(host::WidgetEvent ev);
  void onLargest(host::WidgetEvent ev);
  void onExchange(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void step(int dir);
  void counted(int count);
  void showCount();
  void exchanged();

  ShopItem good_;            // `shangdianData`
  std::int64_t count_ = 1;   // `Curnum`
  std::int64_t max_ = 1;     // `MAXnum`
  kit::CountStepper stepper_{*this};
};

}  // namespace pilgrim::guild
