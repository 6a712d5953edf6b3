// Havoc in Heaven's entry screen "huodong_danaotiangong" (ranking rows "huodong_liebiao3") and
// the buff picker "huodong_buff" between the stations of a run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "events/havoc.h"
#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "kit/timer.h"
#include "framework/widgets/ranking.h"
#include "host/widget.h"
#include "layouts/huodong_buff.h"
#include "layouts/huodong_danaotiangong.h"
#include "layouts/huodong_liebiao3.h"

namespace pilgrim::events {

class HavocScreen : public ScreenOf<HavocScreen, layouts::huodong_danaotiangong> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::huodong_liebiao3;
  static constexpr bool kFillOpenInstance = true;
  static constexpr int kRulesTopic = 2;

  static void bind(Binder<HavocScreen, Layout>& b);
  static void bindRow(Binder<HavocScreen, Row>& b);
  // `tiangong_Main(activity, mode)`: opens the entry screen and draws it; mode 1 hides Back.
  static void tiangong_Main(Client& client, std::int64_t activityId,
                            std::optional<std::int64_t> mode);
  void onOpen(std::int64_t activityId, std::optional<std::int64_t> mode);
  void redraw(HavocChange what);

  void onRowSelected(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);
  void onBuyAttempts(host::WidgetEvent ev);
  // What cell `index` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int index);
  void onJoin(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);
  void onBack(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  // `fillTiangongList`: the first page of the ranking, or a page more.
  void rankRows(bool more);
  void more(const ProxyPtr&, int) { rankRows(true); }
  void drawDetail();
  void attemptsBought();
  void closeWithHub();

  std::int64_t uid_ = HavocHandle::kActivityId;
  int last_ = -1;  // the ranking row last selected
  lists::RankingPages pages_;
  bool built_ = false;  // the figures and the pull are made once a screen
};

class BuffPicker : public ScreenOf<BuffPicker, layouts::huodong_buff> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kNoCard = -1;

  static void bind(Binder<BuffPicker, Layout>& b);
  // `ActivitysBuff_Main`: opens the picker from the offer; an open picker keeps the offer it
  // shows.
  static void ActivitysBuff_Main(Client& client);
  void onOpen();

  // The card drawn (its id), none while `kNoCard`; the bonuses as the labels show them.
  std::int64_t drawn() const { return uid_; }
  std::int64_t shownAttack() const { return shownAttack_; }
  std::int64_t shownDefense() const { return shownDefense_; }

  void onCard(int card, host::WidgetEvent ev);  // card from 0
  void onGiveUp(host::WidgetEvent ev);
  void onNextStation(host::WidgetEvent ev);

 private:
  void slideIn(int card);
  void cardDrawn(int slot, std::int64_t id);
  void flown(std::int64_t id);
  void countUp(std::int64_t elapsed);
  void endCounting();
  void showTotals();
  void left();

  BuffOffer shown_;  // the offer this picker shows: a later offer does not change it
  std::array<host::Point, 3> homes_{};
  std::int64_t uid_ = kNoCard;
  bool cardTaken_ = false;  // a card was drawn: no other may be
  std::int64_t attackTotal_ = 0, defenseTotal_ = 0;
  std::int64_t shownAttack_ = 0, shownDefense_ = 0;
  kit::Timer counting_{*this};  // the totals counting up
};

}  // namespace pilgrim::events
