// Item tooltips (goods, equipment, wing) and the count dialogs of selling and using: the only
// modal dialogs of the layer. The handler that asks for a count suspends until the dialog
// answers and resumes on the next tick:
//
//   ModalAnswer n = co_await client.get<Tooltips>().Sell_goods(self(), record, 0);
//   if (!n) co_return;   // closed
//
// Records are the bag and equipment records as values (tables with `name`, `num`, `price` ...).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/screen_binding.h"
#include "core/treller.h"
#include "host/value.h"

namespace pilgrim {

// A tooltip screen: the record it shows.
class TooltipScreen : public Screen {
 public:
  using Screen::Screen;
  Value data;
  int _type = 0;       // wing tooltip: 0 worn, 1 in the bag
  int _PID = -1, _EID = -1;
  std::weak_ptr<Proxy> _EXTForm;
  void wipe() override {
    data = Value();
    _EXTForm.reset();
    Screen::wipe();
  }
};

class GoodsTooltipScreen : public TooltipScreen {
 public:
  using TooltipScreen::TooltipScreen;
  static void bind(Binder<GoodsTooltipScreen>& b);
  Task sell(host::WidgetEvent ev);  // Wpck_KXWidget99_Widget_Event_TouchUpInside
  Task use(host::WidgetEvent ev);   // Wpck_KXWidget100_Widget_Event_TouchUpInside
};
class EquipTooltipScreen : public TooltipScreen {
 public:
  using TooltipScreen::TooltipScreen;
  static void bind(Binder<EquipTooltipScreen>& b);
};
class WingTooltipScreen : public TooltipScreen {
 public:
  using TooltipScreen::TooltipScreen;
  static void bind(Binder<WingTooltipScreen>& b);
};

// What a modal count dialog answers: the count chosen, or nothing when it was closed (or could
// not open).
using ModalAnswer = std::optional<int>;

// A count dialog: `num` of `held`, answered through its modal argument table.
class CountDialogScreen : public Screen {
 public:
  using Screen::Screen;
  Value data;
  int num = 1;
  int held = 1;
  std::int64_t price = 0;
  bool selling = true;

  void show();       // the count and, when selling, the total
  void step(int d);  // one step with wrap-around
  void answer(ModalAnswer a);
  void endRepeat();
  void startRepeat(int d, double interval);
  void wipe() override {
    data = Value();
    Screen::wipe();
  }
};
class SellCountScreen : public CountDialogScreen {
 public:
  using CountDialogScreen::CountDialogScreen;
  static void bind(Binder<SellCountScreen>& b);
};
class UseCountScreen : public CountDialogScreen {
 public:
  using CountDialogScreen::CountDialogScreen;
  static void bind(Binder<UseCountScreen>& b);
};

class Tooltips {
 public:
  explicit Tooltips(Client& client) : client_(client) {}

  void ViewGoodDetails(const Value& record);
  void ViewEquipDetails(const Value& record, bool noStrengthen, const ProxyPtr& owner);
  void ViewWingDetails(const Value& record, int mode, bool noButtons);

  // The answer of a count dialog, awaited in the asking handler: the count chosen (1 to held)
  // after OK, nothing after close or when the dialog could not open.
  struct CountAnswer {
    Treller::WaitCall wait;
    std::shared_ptr<CountDialogScreen> dialog;
    Client* client = nullptr;
    bool await_ready() const noexcept { return !dialog || wait.await_ready(); }
    void await_suspend(std::coroutine_handle<> h) { wait.await_suspend(h); }
    ModalAnswer await_resume() const;
  };
  // `Sell_goods`: mode 0 sells (`chushou`), any other uses (`shiyong`).
  CountAnswer Sell_goods(const ProxyPtr& caller, const Value& record, int mode = 0);

  // `Num_increase_or_decrease`: -1 / 1 one step (wrapping), -2 / 2 repeat every 0.1 s, 0 stop.
  // Every new count goes to onChange(proxy, count, max); single steps give its result.
  using OnChange = std::function<Value(Proxy&, int, int)>;
  Value Num_increase_or_decrease(Proxy& proxy, std::optional<int> count, std::optional<int> max,
                                 int dir, OnChange onChange);

 private:
  Client& client_;
};

}  // namespace pilgrim
