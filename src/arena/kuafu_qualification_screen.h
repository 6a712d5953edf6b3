// The cross-server qualification "huodong_kuafu03": the score ranking (rows
// "huodong_kuafuliebiao2", ten and ten more a pull, a refill keeping the rows loaded), the own
// time, score, rank and attempts, the message log ("huodong_kuafuliebiao3"), the match
// countdown, the submitted lineup, Match and Cancel, Submit and Change lineup, Back, Close and the
// rules. Drawn from the tournament's qualification record; every action is one of its requests.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/screen_base.h"
#include "kit/timer.h"
#include "layouts/huodong_kuafu03.h"
#include "layouts/huodong_kuafuliebiao2.h"
#include "layouts/huodong_kuafuliebiao3.h"

namespace pilgrim::activity {
struct TournamentChange;
}

namespace pilgrim::arena {

class QualificationScreen : public ScreenOf<QualificationScreen, layouts::huodong_kuafu03> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::huodong_kuafuliebiao2;
  using Line = layouts::huodong_kuafuliebiao3;
  static constexpr bool kFillOpenInstance = true;
  static constexpr int kRowsAPull = 10;
  static constexpr int kCells = 5;

  static void bind(Binder<QualificationScreen, Layout>& b);
  static void bindRow(Binder<QualificationScreen, Row>& b);
  // `QualificationMain(parentForm)`: opens the qualification (or takes the open one), shows Match,
  // fills it and draws a lineup that came while it was closed. A parent (the hub that entered
  // it) replaces the one it had; without one an open screen keeps its parent.
  static void QualificationMain(Client& client, const ProxyPtr& parent = nullptr);

  void onOpen(const ProxyPtr& parent);
  // Ranking, own values, log and countdown.
  void initQualificationData();
  // Shows or counts down the match time.
  void deciseBattle_setTime();
  // The submitted lineup.
  void RefreshMyBattlePeople();
  // A new record redraws those, a new match time the countdown, a new lineup its cells.
  void redraw(const activity::TournamentChange& what);

  void onMatch(host::WidgetEvent ev);
  void onCancel(host::WidgetEvent ev);
  void onSubmit(host::WidgetEvent ev);
  void onChangeLineup(host::WidgetEvent ev);
  void onBack(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);
  void onRowSelected(host::WidgetEvent ev) { lastindex_ = ev.index; }
  void onRow(host::WidgetEvent ev);

 private:
  void rankRows(int count);
  void more(const ProxyPtr&, int);
  void tick(std::int64_t elapsed);
  void endCountdown();
  void showMatching(bool matching);
  void matched() { showMatching(true); }
  void cancelled() { showMatching(false); }
  void backDone();
  // The hub goes at once with the screen, without its exit effect.
  static void closeHub(Client& c);

  bool matching_ = false;            // the match state: 0 at every opening, Back and Close
  std::weak_ptr<Proxy> parentForm_;  // the hub that entered the screen
  int lastindex_ = 0;
  int shownRows_ = 0;
  bool pullBound_ = false;
  std::int64_t battleTime_ = 0;
  kit::Timer countdown_{*this};
};

}  // namespace pilgrim::arena
