// The arena screen "jingji_01": the header (challenges left, the cooldown, honour and ingots) and
// its buttons, and the tab control of the challenge page "jingji_02" (rival rows
// "jingji_liebiao1"), the report page "jingji_03" (log lines "jingji_04") and the exchange page
// "jingji_05" (cells "jingji_06", two goods each). Over it: the ranking popup "jingji_07" (rows
// "jingji_08") and the quantity dialog "jingji_09". Everything is drawn from `PK_DATA`; a page
// whose push did not come draws empty.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "arena/pk_handle.h"
#include "framework/batch_tools.h"
#include "framework/effects/effects.h"
#include "framework/screen_base.h"
#include "kit/count_stepper.h"
#include "kit/timer.h"
#include "layouts/jingji_01.h"
#include "layouts/jingji_02.h"
#include "layouts/jingji_03.h"
#include "layouts/jingji_04.h"
#include "layouts/jingji_05.h"
#include "layouts/jingji_06.h"
#include "layouts/jingji_07.h"
#include "layouts/jingji_08.h"
#include "layouts/jingji_09.h"
#include "layouts/jingji_liebiao1.h"

namespace pilgrim::arena {

class ArenaScreen;

// How a page is drawn: its first build on this screen, its data come again, shown again from
// the state, or after an exchange.
enum class Build { First, Again, Shown, Exchanged };

class ChallengePage : public PageOf<ArenaScreen, layouts::jingji_02> {
 public:
  using PageOf::PageOf;
  using Row = layouts::jingji_liebiao1;
  static void bind(Binder<ChallengePage, Layout>& b);
  static void bindRow(Binder<ChallengePage, Row>& b);
  void build(Build mode);

  void onRowSelected(host::WidgetEvent ev);
  void onChallenge(host::WidgetEvent ev);
  void onNewRivals(host::WidgetEvent ev);
  void onStronger(host::WidgetEvent ev);

 private:
  void challengeNow(int rival);
  void animationDone(int rival);
  int selected_ = 0;          // `challenge_selected`
  bool challenging_ = false;  // `ischallenging`
  bool ringMade_ = false;
  std::array<std::weak_ptr<host::Widget>, 4> animations_;
  BatchSet batches_;
  host::WidgetPtr batch_;
};

class ReportPage : public PageOf<ArenaScreen, layouts::jingji_03> {
 public:
  using PageOf::PageOf;
  using Row = layouts::jingji_04;
  static constexpr int kLinesAStep = 5;
  static void bind(Binder<ReportPage, Layout>& b);
  void build(Build mode);

  void onLineSelected(host::WidgetEvent ev);
  void more(const ProxyPtr&, int);
  void onStronger(host::WidgetEvent ev);

 private:
  void showLines(std::size_t count);
  std::size_t shown_ = 0;
  bool effectsMade_ = false;
  bool pullBound_ = false;
};

class ExchangePage : public PageOf<ArenaScreen, layouts::jingji_05> {
 public:
  using PageOf::PageOf;
  using Cell = layouts::jingji_06;
  static void bind(Binder<ExchangePage, Layout>& b);
  static void bindCell(Binder<ExchangePage, Cell>& b);
  void build(Build mode);

  void onCellSelected(host::WidgetEvent ev);
  void onGoods(int half, host::WidgetEvent ev);  // the cell's half, 0 or 1
  void onListTouch(host::WidgetEvent ev);

 private:
  void fill(bool first);
  void arrows();
  void slidIn() { sliding_ = false; }
  int selected_ = 0;       // `exchange_listselected`
  bool sliding_ = false;   // `wiseAppear5`
  float farthest_ = 0;
  host::WidgetPtr back_, front_;
};

class ArenaScreen : public ScreenOf<ArenaScreen, layouts::jingji_01> {
 public:
  using ScreenOf::ScreenOf;
  // The guide sees the page shown: 0 challenge, 1 reports, 2 exchange; none before the first.
  ShownTabs shownTabs() const override { return {shown_ >= 0 ? std::optional<int>(static_cast<int>(shown_)) : std::nullopt, {}}; }
  static constexpr int kTabSound = 3;

  static void bind(Binder<ArenaScreen, Layout>& b);
  // `PK_mainface_Open(page)`: opens the arena on the page (0-2), every page built afresh.
  static void PK_mainface_Open(Client& client, std::int64_t page);

  void onOpen(std::int64_t page);
  void redraw(const ArenaChange& what);
  // `PK_init_by_pageindex` and `refresh_PK_by_pageindex`.
  void initPage(std::int64_t page, Build mode);
  void refreshPage(std::int64_t page, Build mode);
  void showHonorAndGold();
  // Leaves for a quick entry, closing the arena first.
  void jump(std::int64_t entry);
  // The cooldown from which the countdown last started (`PK_CD`).
  std::optional<std::int64_t> countdownFrom() const { return cooldown_; }
  PKHandle& pk() const;

  void onTab(host::WidgetEvent ev);
  void onBuy(host::WidgetEvent ev);
  void onClear(host::WidgetEvent ev);
  void onRanking(host::WidgetEvent ev);
  void onRecharge(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void drawHeader();
  void startCountdown();
  void tick(std::int64_t elapsed);
  void tabAnswered(std::int64_t page);
  void onClearConfirmed();
  void rankingCame();
  bool built(std::int64_t page) const { return page >= 0 && page < 3 && built_[static_cast<std::size_t>(page)]; }

  std::shared_ptr<ChallengePage> challenge_;
  std::shared_ptr<ReportPage> report_;
  std::shared_ptr<ExchangePage> exchange_;
  std::int64_t shown_ = -1;  // `pageindex`
  std::array<bool, 3> built_{};
  std::optional<std::int64_t> cooldown_;  // `PK_CD`
  kit::Timer cooldownTimer_{*this};
  bool rankingFetched_ = false;           // `isINITed_paihang`
};

class RankingPopup : public ScreenOf<RankingPopup, layouts::jingji_07> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::jingji_08;
  static void bind(Binder<RankingPopup, Layout>& b);
  static void bindRow(Binder<RankingPopup, Row>& b);
  // `PK_ranking_Open`.
  static void PK_ranking_Open(Client& client);
  void onOpen();

  void onRowSelected(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  int listSelected_ = 0;  // `ls_index_selected`
};

class ExchangeDialog : public ScreenOf<ExchangeDialog, layouts::jingji_09> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr std::int64_t kNoLimit = 999;
  static void bind(Binder<ExchangeDialog, Layout>& b);
  // `jingji_09_Open`: the dialog for goods `index` (from 0).
  void onOpen(std::int64_t index);

  void onMinus(host::WidgetEvent ev);
  void onPlus(host::WidgetEvent ev);
  void onRepeatMinus(host::WidgetEvent ev);
  void onRepeatPlus(host::WidgetEvent ev);
  void onStop(host::WidgetEvent ev);
  void onLargest(host::WidgetEvent ev);
  void onExchange(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void step(int dir);
  void counted(int count);
  void drawCount();
  void exchanged() { close(); }
  const Goods* goods() const;
  std::int64_t index_ = 0;   // `duihuan_index`
  std::int64_t count_ = 1;   // `Curnum`
  std::int64_t max_ = 1;     // `MAXnum`
  kit::CountStepper stepper_{*this};
};

}  // namespace pilgrim::arena
