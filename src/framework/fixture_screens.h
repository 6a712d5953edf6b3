// Fixture screens: small layouts (ceshi_*) that the framework's tests, scenario files and
// benchmark open. They are not game screens; they show the binding conventions at work.
#pragma once

#include <string>

#include "framework/countdown.h"
#include "framework/screen_binding.h"
#include "framework/screens.h"

namespace pilgrim::fixtures {

// A screen with a button that starts a five-second countdown into its label, a close button
// with a hand-named handler, one bound straight to `close`, a list and a tab control.
class CeshiMain : public Screen {
 public:
  using Screen::Screen;
  static void bind(Binder<CeshiMain>& b) {
    b.touch("KXWidget4", TouchEvent::UpInside, &CeshiMain::onStart);
    b.touch("KXWidget5", TouchEvent::UpInside, "ceshi_main_close", &CeshiMain::onClose);
    b.touchOp("KXWidget7", TouchEvent::UpInside, "close");
    b.listIndex("ListScroll6", "ceshi_main_list_select", &CeshiMain::onSelect);
    b.touchOp("ceshi_main", TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
  }

  int taps = 0;
  int selected = -1;

  void wipe() override {
    Screen::wipe();
    taps = 0;
    selected = -1;
  }

 private:
  void onStart(host::WidgetEvent) {
    ++taps;
    std::weak_ptr<Proxy> weak = self();
    client().get<Countdowns>().count_down_by_CDtime(
        self(), "timer",
        [this, weak](std::int64_t elapsed) {
          auto me = weak.lock();
          if (!me || !me->form) return;
          std::int64_t left = 5 - elapsed;
          if (auto label = me->form->getNodeByTag(3)) {
            label->setString("剩余" + std::to_string(left < 0 ? 0 : left) + "秒");
          }
          if (left < 0) {
            auto it = countdownIds.find("timer");
            if (it != countdownIds.end()) {
              client().get<Countdowns>().countDownEnd(static_cast<int>(it->second));
              countdownIds.erase(it);
            }
          }
        });
  }
  void onClose(host::WidgetEvent) { client().get<Screens>().close(self()); }
  void onSelect(host::WidgetEvent ev) { selected = ev.index; }
};

// A popup with an enter and exit effect that hides the world.
class CeshiPopup : public Screen {
 public:
  using Screen::Screen;
  static void bind(Binder<CeshiPopup>& b) {
    b.touch("KXWidget3", TouchEvent::UpInside, "ceshi_popup_close", &CeshiPopup::onClose);
  }

 private:
  void onClose(host::WidgetEvent) { client().get<Screens>().close(self()); }
};

class CeshiFull : public Screen {
 public:
  using Screen::Screen;
  static void bind(Binder<CeshiFull>& b) { b.touchOp("KXWidget3", TouchEvent::UpInside, "close"); }
};

// 200 buttons with bound handlers, for the open-and-close benchmark.
class CeshiBench : public Screen {
 public:
  using Screen::Screen;
  static constexpr int kButtons = 200;
  static constexpr int kFirstTag = 10;
  static void bind(Binder<CeshiBench>& b) {
    for (int i = 0; i < kButtons; ++i) {
      b.touch("KXWidget" + std::to_string(kFirstTag + i), TouchEvent::UpInside,
              &CeshiBench::onTap);
    }
    b.listIndex("ListScroll3", "ceshi_bench_list_select", &CeshiBench::onTap);
  }
  int taps = 0;

 private:
  void onTap(host::WidgetEvent) { ++taps; }
};

}  // namespace pilgrim::fixtures
