// The cross-server tournament's hub "huodong_kuafumain": the three stages (qualification,
// knockout, final) with their texts and states, the own state, the way into each stage, the
// area's server list "huodong_kuafu02" (rows "huodong_kuafuliebiao1"), the rules and the close.
// Drawn from the tournament's stage record; every action is one of its requests. A stage screen
// entered from here hides the hub and keeps it as its parent until its Back shows it again.
#pragma once

#include <cstdint>

#include "framework/screen_base.h"
#include "layouts/huodong_kuafu02.h"
#include "layouts/huodong_kuafuliebiao1.h"
#include "layouts/huodong_kuafumain.h"

namespace pilgrim::activity {
struct TournamentChange;
}

namespace pilgrim::arena {

class KuafuHubScreen : public ScreenOf<KuafuHubScreen, layouts::huodong_kuafumain> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static constexpr int kStages = 3;

  static void bind(Binder<KuafuHubScreen, Layout>& b);
  // `BatteleCrossSeversMain`: opens the hub (or takes the open one) and fills it.
  static void BatteleCrossSeversMain(Client& client);

  void onOpen();
  // The stages and the own state from the stage record.
  void fill();
  // New stages fill it again.
  void redraw(const activity::TournamentChange& what);

  void onEnter(int stage);
  void onServers(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void entered(int stage);
  void serversCame();
};

class AreaScreen : public ScreenOf<AreaScreen, layouts::huodong_kuafu02> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::huodong_kuafuliebiao1;
  static constexpr bool kFillOpenInstance = true;

  static void bind(Binder<AreaScreen, Layout>& b);
  // `ViewAreaMain`: opens the server list and fills it (`refreshList`).
  static void ViewAreaMain(Client& client);

  void onOpen() { refreshList(); }
  void refreshList();

  void onRowSelected(host::WidgetEvent ev) { currentIndex_ = ev.index; }
  void onClose(host::WidgetEvent ev);

 private:
  int currentIndex_ = 0;
};

}  // namespace pilgrim::arena
