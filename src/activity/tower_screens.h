// The lock-demon tower "huodong_suoyaota" and the money tree "huodong_yaoqianshu".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "activity/tower.h"
#include "framework/screen_base.h"
#include "kit/timer.h"
#include "host/widget.h"
#include "layouts/huodong_suoyaota.h"
#include "layouts/huodong_yaoqianshu.h"

namespace pilgrim::activity {

class TowerScreen : public ScreenOf<TowerScreen, layouts::huodong_suoyaota> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static constexpr int kRulesTopic = 1;

  static void bind(Binder<TowerScreen, Layout>& b);
  // `suoyao_Main(uid, mode)`: opens and builds the tower (an open one again); mode 1 hides Back.
  static void suoyao_Main(Client& client, std::int64_t uid, std::optional<std::int64_t> mode);
  void onOpen(std::int64_t uid, std::optional<std::int64_t> mode);

  void onFloor(int floor, host::WidgetEvent ev);
  void onBuyAttempts(host::WidgetEvent ev);
  void onGold(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);
  void onBack(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  bool recordGone() const;
  void attemptsBought();
  void closeWithHub();

  std::int64_t uid_ = TowerHandle::kTowerId;
  std::uint64_t drawnAt_ = 0;
};

class MoneyTreeScreen : public ScreenOf<MoneyTreeScreen, layouts::huodong_yaoqianshu> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static constexpr int kShakeSound = 17;
  static constexpr float kHintDrop = 20.0f;
  static constexpr const char* kTreeSkeleton = "yaoqianshu";
  static constexpr const char* kCoinSkeleton = "yaoqianshujinbi";
  static constexpr const char* kBurstSkeleton = "yaoqianshubaozha";

  static void bind(Binder<MoneyTreeScreen, Layout>& b);
  // `MoneyTree_Main(uid, mode)`: opens and builds the tree (an open one again) for one shake;
  // mode 1 hides Back.
  static void MoneyTree_Main(Client& client, std::int64_t uid, std::optional<std::int64_t> mode);
  void onOpen(std::int64_t uid, std::optional<std::int64_t> mode);

  // The screen's own: a new tree is never kept busy by one that was torn down mid-shake.
  bool busy() const { return busy_; }
  bool batch() const { return batch_; }

  void wipe() override;

  void onShake(host::WidgetEvent ev);
  void onBatch(host::WidgetEvent ev);
  void onAddGold(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onBack(host::WidgetEvent ev);

 private:
  bool recordGone() const;
  void drawValues();
  void drawWallet();
  void shaken();
  void showCoins(std::int64_t elapsed);
  void watchShake(std::int64_t elapsed);
  void endShake();
  host::WidgetPtr figure(const char* skeleton, const char* animation, float x, float y, bool loop);

  std::int64_t mode_ = 0;  // _type
  bool batch_ = false;
  bool busy_ = false;
  std::int64_t cost_ = 0;  // the cost shown, as a number
  std::uint64_t drawnAt_ = 0;
  host::WidgetPtr idle_, shake_, drop_, drop2_, heap_, burst_;
  kit::Timer coinsTimer_{*this};  // the coins show after the shake began
  kit::Timer shakeTimer_{*this};  // watches the shake to its end
};

}  // namespace pilgrim::activity
