// Item tooltips (goods `wupinchakan`, equipment `zhuangbeichakan`, wing `zhuangbeichakan2`) and
// the two modal count dialogs (sell `chushou`, use `shiyong`), over the role and bag records.
// The handler that asks for a count suspends until the dialog answers and resumes on the next
// tick:
//
//   ModalAnswer n = co_await client.get<ItemTooltips>().Sell_goods(self(), record, 0);
//   if (!n) co_return;   // closed
//
// A tooltip holds the very record it shows (the bag cell's or the worn slot's), so what its
// buttons send names that record's own position, taken when it was tapped.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/treller.h"
#include "framework/screen_base.h"
#include "kit/count_stepper.h"
#include "kit/timer.h"
#include "host/value.h"
#include "layouts/chushou.h"
#include "layouts/shiyong.h"
#include "layouts/wupinchakan.h"
#include "layouts/zhuangbeichakan.h"
#include "layouts/zhuangbeichakan2.h"
#include "role/records.h"

namespace pilgrim::rolescreen {

class GoodsTooltipScreen : public ScreenOf<GoodsTooltipScreen, layouts::wupinchakan> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static void bind(Binder<GoodsTooltipScreen, Layout>& b);
  void onOpen(role::EquipPtr record);
  Task onSell(host::WidgetEvent ev);
  Task onUse(host::WidgetEvent ev);
  // The use completed: the tooltip goes.
  void used();
  const role::EquipPtr& data() const { return data_; }
  void wipe() override {
    data_.reset();
    ScreenOf::wipe();
  }

 private:
  role::EquipPtr data_;
};

// The equipment tooltip's jump to the forge: the worn piece it opens the forge on, and what the
// screen under the tooltip does to make way for the forge.
struct ForgeJump {
  std::int64_t member = -1;  // -1 the hero, else a partner id
  std::int64_t piece = 0;    // the worn slot
  std::function<void()> leave;
};

class EquipTooltipScreen : public ScreenOf<EquipTooltipScreen, layouts::zhuangbeichakan> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static void bind(Binder<EquipTooltipScreen, Layout>& b);
  // Without a jump the strengthen button is hidden.
  void onOpen(role::EquipPtr record, std::optional<ForgeJump> jump);
  void onStrengthen(host::WidgetEvent ev);
  const role::EquipPtr& data() const { return data_; }
  void wipe() override {
    data_.reset();
    jump_.reset();
    decorationHome_.reset();
    ScreenOf::wipe();
  }

 private:
  static constexpr int kDecorationWithoutGems = 401;
  static constexpr float kDecorationShift = 97;
  role::EquipPtr data_;
  std::optional<ForgeJump> jump_;
  // Where the layout puts the decoration and its picture, kept at the first fill.
  std::optional<std::pair<host::Point, std::optional<host::Picture>>> decorationHome_;
};

class WingTooltipScreen : public ScreenOf<WingTooltipScreen, layouts::zhuangbeichakan2> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static void bind(Binder<WingTooltipScreen, Layout>& b);
  // Mode 0 the hero's worn wing, 1 a wing in the bag.
  void onOpen(role::EquipPtr record, int mode, bool viewOnly);
  void onPutOnOrOff(host::WidgetEvent ev);
  Task onSell(host::WidgetEvent ev);
  // The wing went on or off: the tooltip goes.
  void changed();
  int mode() const { return type_; }
  void wipe() override {
    data_.reset();
    ScreenOf::wipe();
  }

 private:
  role::EquipPtr data_;
  int type_ = 0;
};

// A count dialog's answer: the count chosen, or none when the dialog was closed.
using ModalAnswer = std::optional<int>;

// A count dialog: `num` of `held`, answered through its modal argument table.
class CountDialog {
 public:
  int num = 1;
  int held = 1;
  std::int64_t price = 0;
};

class SellCountScreen : public ScreenOf<SellCountScreen, layouts::chushou>, public CountDialog {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<SellCountScreen, Layout>& b);
  void fill(const role::EquipRecord& record);
  void show();
  // One step with wrap-around; a repeat that runs stops first.
  void step(int d);
  void startRepeat(int d);
  void endRepeat();
  void repeatTick(int d, double);
  void answer(ModalAnswer a);
  void onLess(host::WidgetEvent ev);
  void onMore(host::WidgetEvent ev);
  void onReleasedOutside(host::WidgetEvent ev);
  void onLessHeld(host::WidgetEvent ev);
  void onMoreHeld(host::WidgetEvent ev);
  void onAll(host::WidgetEvent ev);
  void onConfirm(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  // The held button's repeat: it ends with the dialog at the latest.
  kit::Timer repeat_{*this};
};

class UseCountScreen : public ScreenOf<UseCountScreen, layouts::shiyong>, public CountDialog {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<UseCountScreen, Layout>& b);
  void fill(const role::EquipRecord& record);
  void show();
  void answer(ModalAnswer a);
  void stepBy(int dir);
  void counted(int count);
  void onLess(host::WidgetEvent ev);
  void onMore(host::WidgetEvent ev);
  void onReleasedOutside(host::WidgetEvent ev);
  void onLessHeld(host::WidgetEvent ev);
  void onMoreHeld(host::WidgetEvent ev);
  void onAll(host::WidgetEvent ev);
  void onConfirm(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  // The less and more buttons: a held one repeats until its release.
  kit::CountStepper stepper_{*this};
};

class ItemTooltips {
 public:
  explicit ItemTooltips(Client& client) : client_(client) {}

  // The goods tooltip; nothing for equipment or an empty record.
  void ViewGoodDetails(const role::EquipPtr& record);
  // The equipment tooltip; nothing unless the record is equipment. Its strengthen button shows
  // only with a jump.
  void ViewEquipDetails(const role::EquipPtr& record, std::optional<ForgeJump> jump = {});
  // The wing tooltip; nothing unless the record is equipment.
  void ViewWingDetails(const role::EquipPtr& record, int mode, bool viewOnly);

  // The answer of a count dialog, awaited in the asking handler: the count chosen (1 to held)
  // after OK, none after close or when the dialog could not open.
  struct CountAnswer {
    Treller::WaitCall wait;
    ProxyPtr dialog;
    int held = 1;
    Client* client = nullptr;
    bool await_ready() const noexcept { return !dialog || wait.await_ready(); }
    void await_suspend(std::coroutine_handle<> h) { wait.await_suspend(h); }
    ModalAnswer await_resume() const;
  };
  // `Sell_goods`: mode 0 sells (`chushou`), any other uses (`shiyong`).
  CountAnswer Sell_goods(const ProxyPtr& caller, const role::EquipPtr& record, int mode = 0);

 private:
  Client& client_;
};

// The name colour, frame and particle of a record's quality grade.
struct RecordLook {
  host::Color3 name{255, 255, 255};
  std::optional<int> frame;
  std::optional<int> particle;
  std::string levelquality;
};
RecordLook lookOf(const role::EquipRecord& r);

}  // namespace pilgrim::rolescreen
