// The end of a battle and the overlay on it: the battle result "fuben_06" (only in battle
// state), the failure advice "fuben_10" (rows "fuben_11") and the battle overlay "guanzhan"
// that the host asks for through "openBattlePlay".
#pragma once

#include <cstdint>
#include <string>

#include "dungeon/copy_handle.h"
#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "layouts/fuben_06.h"
#include "layouts/fuben_10.h"
#include "layouts/fuben_11.h"
#include "layouts/guanzhan.h"

namespace pilgrim::dungeon {

class BattleResultScreen : public ScreenOf<BattleResultScreen, layouts::fuben_06> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kSlots = 5;
  static constexpr int kLeaveTag = -1001;
  static constexpr double kLeaveAfter = 5.0;
  static constexpr int kVictorySound = 10;
  static constexpr int kDefeatSound = 26;

  static void bind(Binder<BattleResultScreen, Layout>& b);

  // `fuben_06_Open`: in battle state, the result the dungeon holds now; outside it, nothing.
  static void fuben_06_Open(Client& client);
  void onOpen();

  bool canMove() const { return canMove_; }

  void onTap(host::WidgetEvent ev);
  // What cell `index` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int index);

 private:
  const BattleResultRecord* result() const;
  void fill();
  void drawRewards();
  void header();
  void rewardChain();
  void ready();
  void leave();
  void goneOn();

  bool canMove_ = false;
  bool leaving_ = false;  // closing: the battle is left, nothing more is asked
};

class FailAdviceScreen : public ScreenOf<FailAdviceScreen, layouts::fuben_10> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::fuben_11;
  static constexpr int kHaloTag = -300;
  static constexpr bool kFillOpenInstance = true;

  static void bind(Binder<FailAdviceScreen, Layout>& b);
  static void bindRow(Binder<FailAdviceScreen, Row>& b);

  // `fuben_10_Main`.
  static void fuben_10_Main(Client& client);
  void onOpen();

  void onIndexSelected(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void fill();
  bool figured_ = false;
  std::size_t recorded_ = 0;
};

// "openBattlePlay": both fighters' names, portraits and VIP levels over the battle, one
// overlay per battle node (a new call replaces the one the node holds).
class BattleOverlay {
 public:
  static constexpr int kOverlayZ = 200;
  static constexpr int kOverlayTag = -2001;

  explicit BattleOverlay(Client& client) : client_(client) {}

  void guanzhang_Battle_Ui_Show(const std::string& name1, const std::string& name2,
                                const std::string& picture1, const std::string& picture2,
                                std::int64_t vip1, std::int64_t vip2);

 private:
  Client& client_;
};

}  // namespace pilgrim::dungeon
