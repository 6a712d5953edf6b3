// The screen base: what every screen of a feature is made of.
//
//   class LoginScreen : public ScreenOf<LoginScreen, layouts::denglu2> {
//    public:
//     using ScreenOf::ScreenOf;
//     static void bind(Binder<LoginScreen, Layout>& b);   // events, by the layout's constants
//     void onOpen(bool keep);                             // fills a newly opened instance
//     void redraw(const LoginChange& what);               // draws the feature's state again
//   };
//   client.get<ScreenCatalogue>().install<LoginScreen>();   (in the feature's install function)
//
//   LoginScreen::open(client, keep);     // opens it (or gives the open instance)
//   screen->w(Layout::KXWidget155);      // its widgets, by the layout's constants
//
// A screen keeps its own state as members. It draws what its feature holds; the feature tells it
// when that changed through `Changes` (the screen follows it in onOpen), so nothing outside the
// screen draws on its widgets.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/changes.h"
#include "core/client.h"
#include "framework/layout.h"
#include "framework/screen_binding.h"
#include "framework/screens.h"

namespace pilgrim {

// The base of a screen class `Self` of layout `L`.
template <class Self, class L>
class ScreenOf : public Screen {
 public:
  using Layout = L;
  using Screen::Screen;

  // Whether `open` fills the instance that is open already again (default: only a new one).
  static constexpr bool kFillOpenInstance = false;

  std::shared_ptr<Self> self() { return std::static_pointer_cast<Self>(shared_from_this()); }
  // A widget of the screen's form by its layout's constant; null when the form lacks it.
  host::WidgetPtr w(const WidgetName<L>& name) const { return widgetIn(form, name); }

  // Opens the screen: the open instance when there is one, else a new one that
  // `onOpen(args...)` fills. Null when the layout cannot be loaded.
  template <class... A>
  static std::shared_ptr<Self> open(Client& client, A&&... args) {
    return openWith(client, Screens::OpenOptions{}, std::forward<A>(args)...);
  }
  template <class... A>
  static std::shared_ptr<Self> openWith(Client& client, Screens::OpenOptions options,
                                        A&&... args) {
    auto opened = client.get<Screens>().openForm(std::string(L::name), std::move(options));
    auto screen = std::dynamic_pointer_cast<Self>(opened.proxy);
    if (!screen) return nullptr;
    if (opened.created || Self::kFillOpenInstance) screen->onOpen(std::forward<A>(args)...);
    return screen;
  }
  // The open instance, while it can be drawn on; else null.
  static std::shared_ptr<Self> find(Client& client) {
    auto screen = client.get<Screens>().getselfAs<Self>(L::name);
    return screen && !screen->wiped() && screen->alive() ? screen : nullptr;
  }
  // Whether this is the open instance of its screen and its form is live: what a redraw needs.
  bool isOpen() const {
    return !wiped() && alive() && client().template get<Screens>().getselfByxml(L::name).get() == this;
  }
  // Closes this screen.
  void close(std::function<void()> after = {}) {
    client().template get<Screens>().close(shared_from_this(), std::move(after));
  }

 protected:
  // From onOpen: `redraw(what)` runs whenever the feature's state changes, while open.
  template <class T>
  void follow(Changes<T>& changes) {
    changes.follow(shared_from_this(), [](Proxy& p, const T& what) {
      auto& screen = static_cast<Self&>(p);
      if (screen.isOpen()) screen.redraw(what);
    });
  }
  void onOpen() {}
};

}  // namespace pilgrim
