/*
 * Runs the system menu and the settings screen it leads to, and sends their two requests. Opening
 * the settings reads the values from the host's store into two copies: the check boxes edit one,
 * and closing compares it with the other. Only a difference is saved to the store, and the packed
 * number that the save returns then goes to the server through `GamesetHandle`. Menu handlers
 * close their screen before opening the next one through `SystemMenus`.
 */
#include "sysmenu/sysmenu.h"

#include "layouts/gamesetting.h"
#include "layouts/xitongcaidan.h"
#include "network/request_catalogue.h"
#include "sysmenu/install.h"

#include <string>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screen_base.h"
#include "network/codes.h"
#include "network/response_service.h"
#include "sysmenu/requests.h"

namespace pilgrim::sysmenu {

namespace {

constexpr int kButtonSound = 3;
// How far the menu's two working buttons move when it is built, to close the gap the hidden
// buttons leave.
constexpr float kButtonShift = 50;

}  // namespace

// ---------------------------------------------------------------- the handler

void GamesetHandle::setsBeChange(std::int64_t value) {
  // The request field is 32 bits wide, so the packed settings must fit in it; higher bits would be
  // cut off here. No completion is passed, so the caller learns nothing of the outcome.
  client_.get<ResponseService>().send(
      requests::MySettings{.settings = static_cast<std::int32_t>(value)});
}

void GamesetHandle::sentMessageService(std::function<void()> callback, const std::string& text,
                                       std::int64_t kind) {
  // `kind` is narrowed to one byte, so a value outside 0-255 would wrap: 256 would go out as 0.
  // The callback is handed on with the request and is not called here.
  client_.get<ResponseService>().send(
      requests::MessageToGm{.text = {text}, .kind = static_cast<std::uint8_t>(kind)},
      std::move(callback));
}

// ============================================================================ xitongcaidan

class SystemMenuScreen : public ScreenOf<SystemMenuScreen, layouts::xitongcaidan> {
 public:
  using ScreenOf::ScreenOf;

  static void bind(Binder<SystemMenuScreen, Layout>& b) {
    b.touch(Layout::KXWidget504, TouchEvent::UpInside, "gameseting_Widget_Event_TouchUpInside",
            &SystemMenuScreen::onSettings);
    b.touch(Layout::KXWidget506, TouchEvent::UpInside, "connectSevers_Widget_Event_TouchUpInside",
            &SystemMenuScreen::onCustomerService);
    b.touch(Layout::KXWidget507, TouchEvent::UpInside, "backToland_Widget_Event_TouchUpInside",
            &SystemMenuScreen::onBackToLogin);
    b.touch(Layout::KXWidget499, TouchEvent::UpInside,
            "systemMenusClose_Widget_Event_TouchUpInside", &SystemMenuScreen::onClose);
  }

  void onOpen() {
    // The move is relative to where the button stands: a y of 200 becomes 150 with -50. Running it
    // twice on the same widgets would move them twice.
    auto shift = [this](const WidgetName<Layout>& name, float dy) {
      auto b = w(name);
      host::Point p = b->getPosition();
      b->setPosition({p.x, p.y + dy});
    };
    shift(Layout::KXWidget504, -kButtonShift);
    shift(Layout::KXWidget507, kButtonShift);
    for (const auto& name : {Layout::KXWidget506, Layout::KXWidget500, Layout::KXWidget503}) {
      w(name)->setVisible(false);
    }
  }

  void onSettings(host::WidgetEvent) {
    Client& c = client();
    // The client is fetched before this, so that nothing after `close()` has to go through the
    // closed screen.
    close();
    c.get<SystemMenus>().Setting_Main();
  }
  void onCustomerService(host::WidgetEvent) {
    Client& c = client();
    c.get<AudioPlayer>().playId(kButtonSound);
    close();
    c.get<SystemMenus>().contactServicerMain();
  }
  // The game is left at once: no question, and the menu stays as it is.
  void onBackToLogin(host::WidgetEvent) {
    FeatureHooks::run(client().get<FeatureHooks>().exitGameLand);
  }
  void onClose(host::WidgetEvent) { close(); }
};

void SystemMenus::systemMenus() { SystemMenuScreen::open(client_); }

// ============================================================================ gamesetting

class GameSettingScreen : public ScreenOf<GameSettingScreen, layouts::gamesetting> {
 public:
  using ScreenOf::ScreenOf;
  // Every opening reads the store again.
  static constexpr bool kFillOpenInstance = true;

  static void bind(Binder<GameSettingScreen, Layout>& b) {
    // One handler is instantiated per box, numbered from 0, so that each knows which setting it
    // edits.
    bindBoxes(b, std::make_index_sequence<kSettingCount>{});
    b.touch(Layout::KXWidget527, TouchEvent::UpInside, "gameSeting_Close",
            &GameSettingScreen::onClose);
    for (const auto& name : {Layout::KXWidget44, Layout::KXWidget46, Layout::KXWidget47,
                             Layout::KXWidget48, Layout::KXWidget51, Layout::KXWidget52,
                             Layout::KXWidget53, Layout::KXWidget54, Layout::KXWidget55}) {
      b.touch(name, TouchEvent::UpInside, "gameSet_Widget_Event_TouchUpInside",
              &GameSettingScreen::onCaption);
    }
  }

  void onOpen() {
    auto& store = client().host().getSystemSet();
    // The store numbers settings from 1, the arrays and boxes from 0: setting 1 is `working_[0]`
    // and `KXCheckBox1`.
    for (int i = 1; i <= kSettingCount; ++i) {
      const int v = store.getOneset(i);
      // Both copies take the raw value, even one that is neither 0 nor 1. An untouched 2 therefore
      // compares equal at closing, and is saved as 2 if another box has changed.
      gamesetting_[i - 1] = v;
      working_[i - 1] = v;
      client().log().line("_________" + std::to_string(i) + "..." + std::to_string(v));
      // Any other value leaves the box as the layout has it.
      if (v != 0 && v != 1) continue;
      w(boxName(i - 1))->setChecked(v == 1);
    }
  }

  // Saves and sends only when a box ends other than it started, then closes.
  void onClose(host::WidgetEvent) {
    Client& c = client();
    // Values are compared, not taps: a box going 1, 0, 1 counts as unchanged.
    const bool changed = working_ != gamesetting_;
    for (int v : working_) c.log().line("_________" + std::to_string(v));
    if (changed) {
      // The whole array is saved, not just the changed entries. The save comes first because its
      // result is what the server is sent.
      const std::int64_t packed = c.host().getSystemSet().SaveSysset(working_);
      c.get<GamesetHandle>().setsBeChange(packed);
    }
    close();
  }
  // A tap on a caption leaves its box and `working_` as they are.
  void onCaption(host::WidgetEvent) {
    client().get<AudioPlayer>().playId(kButtonSound);
    client().log().line("32t42h");
  }
  template <int I>
  void onBox(host::WidgetEvent ev) {
    // Only the working copy changes here; the store keeps its old value until `onClose`.
    working_[I] = ev.checked ? 1 : 0;
  }

 private:
  static const WidgetName<Layout>& boxName(int i) {
    // The order ties each box to its setting, so swapping two entries would show and save each
    // under the other's number. `kSettingCount` must not exceed the nine entries, as the index is
    // not checked.
    static const WidgetName<Layout> boxes[] = {
        Layout::KXCheckBox1, Layout::KXCheckBox2, Layout::KXCheckBox3,
        Layout::KXCheckBox4, Layout::KXCheckBox5, Layout::KXCheckBox6,
        Layout::KXCheckBox7, Layout::KXCheckBox8, Layout::KXCheckBox9};
    return boxes[i];
  }
  template <std::size_t... I>
  static void bindBoxes(Binder<GameSettingScreen, Layout>& b, std::index_sequence<I...>) {
    (b.checkState(boxName(I).name, b.generatedName(boxName(I).name, host::EventKind::CheckState, 0),
                  &GameSettingScreen::onBox<static_cast<int>(I)>),
     ...);
  }

  // The settings as the store gave them at the opening, and the copy the boxes edit.
  SettingValues gamesetting_{};
  SettingValues working_{};
};

void SystemMenus::Setting_Main() { GameSettingScreen::open(client_); }

// ============================================================================ module

void installGameset(Client& client) {
  // This adds the requests of both screens, the message to customer service included;
  // `installSystemMenu` adds none.
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<GamesetHandle>();
  client.get<ScreenCatalogue>().install<GameSettingScreen>();
}

// The menu's settings button opens a screen that `installGameset` registers, so the menu needs
// both installs.
void installSystemMenu(Client& client) {
  client.install<SystemMenus>();
  client.get<ScreenCatalogue>().install<SystemMenuScreen>();
  auto& ops = client.ops();
  // Quick entry 26 and the main face's menu icon name the menu's opener.
  Client* c = &client;
  // `SystemMenus` is looked up at each call; the captured pointer requires the client to outlive
  // the opener.
  client.get<Openers>().add(openers::systemMenus, [c] { c->get<SystemMenus>().systemMenus(); });
}

}  // namespace pilgrim::sysmenu
