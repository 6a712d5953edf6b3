// The decisive battle's qualifier "huodong_juezhan": the score ranking (rows "huodong_liebiao7",
// ten a pull), the own score, rank and countdown, the message log ("huodong_liebiao9"), join and
// cancel, the gold inspire, add gold, the rules, Back and Close. Drawn from the tournament's
// qualifier record; every action is one of its requests.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/screen_base.h"
#include "kit/timer.h"
#include "framework/widgets/ranking.h"
#include "layouts/huodong_juezhan.h"
#include "layouts/huodong_liebiao7.h"
#include "layouts/huodong_liebiao9.h"

namespace pilgrim::activity {
struct TournamentChange;
}

namespace pilgrim::arena {

class QualifierScreen : public ScreenOf<QualifierScreen, layouts::huodong_juezhan> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::huodong_liebiao7;
  using Line = layouts::huodong_liebiao9;
  static constexpr bool kFillOpenInstance = true;

  static void bind(Binder<QualifierScreen, Layout>& b);
  static void bindRow(Binder<QualifierScreen, Row>& b);
  // `decisBattleMain(activity, mode)`: opens the qualifier (or takes the open one) and draws it.
  static void decisBattleMain(Client& client, std::int64_t activity, std::optional<std::int64_t> mode);

  void onOpen(std::optional<std::int64_t> mode);
  // The whole screen from the qualifier record.
  void draw(std::optional<std::int64_t> mode);
  // A new qualifier record draws the whole screen.
  void redraw(const activity::TournamentChange& what);

  void onJoin(host::WidgetEvent ev);
  void onCancel(host::WidgetEvent ev);
  void onInspire(host::WidgetEvent ev);
  void onAddGold(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);
  void onBack(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onRowSelected(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);

 private:
  void rankRows(bool append);
  void more(const ProxyPtr&, int) { rankRows(true); }
  void inspirePanel();
  void tick(std::int64_t elapsed);
  void joined();
  void cancelled();
  void inspired() { inspirePanel(); }
  void backDone();
  void closeDone();
  bool matching_ = false;  // `matchIng`
  int last_ = 0;
  lists::RankingPages pages_;
  bool pullBound_ = false;
  std::int64_t countFrom_ = 0;
  kit::Timer countdown_{*this};
};

}  // namespace pilgrim::arena
