// The nearby screen "zhouwei_main": the players near the hero (rows "zhouwei_liebiao1"), a page
// more each time the list is pulled past its end, at most once in 5 s; the scene's NPCs (rows
// "zhouwei_liebiao2"), a tap on one walks the hero there and closes the screen; the badge of the
// main scene the hero is in.
#pragma once

#include <cstdint>

#include "framework/batch_tools.h"
#include "framework/screen_base.h"
#include "kit/timer.h"
#include "layouts/zhouwei_liebiao1.h"
#include "layouts/zhouwei_liebiao2.h"
#include "layouts/zhouwei_main.h"
#include "playerinfo/around.h"

namespace pilgrim::playerinfo {

// The badge picture ("ui") of a main scene, or none.
std::optional<int> sceneBadge(const std::string& scene);

class AroundScreen : public ScreenOf<AroundScreen, layouts::zhouwei_main> {
 public:
  using ScreenOf::ScreenOf;
  using PlayerRow = layouts::zhouwei_liebiao1;
  using NpcRow = layouts::zhouwei_liebiao2;
  static constexpr int kPullLockTicks = 5;  // one a second
  // Each opening starts again at page 1 with pulling unlocked.
  static constexpr bool kFillOpenInstance = true;

  static void bind(Binder<AroundScreen, Layout>& b);
  static void bindPlayerRow(Binder<AroundScreen, PlayerRow>& b);
  static void bindNpcRow(Binder<AroundScreen, NpcRow>& b);

  // `Around_main`: opens the screen on what page 1 brought.
  static void Around_main(Client& client);
  void onOpen();

  void onPlayersTouched(host::WidgetEvent ev);
  void onPlayerSelected(host::WidgetEvent ev);
  void onNpcSelected(host::WidgetEvent ev);
  void onPlayer(host::WidgetEvent ev);
  void onNpc(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void batchRows();
  BatchSet playerBatches_;
  void drawPlayer(const FormOf<PlayerRow>& row, int index);
  void drawNpc(const FormOf<NpcRow>& row, int index);
  void pageArrived(int before);
  void pullTick(std::int64_t);

  int p_index_ = 0, n_index_ = 0;
  std::int64_t count_ = 1;    // the page asked for last
  bool ifRefresh_ = false;    // pulling is locked
  int lockTicks_ = 0;
  kit::Timer pullLock_{*this};  // holds the pulls off for a while after a page is asked for
};

}  // namespace pilgrim::playerinfo
