// The screen base: what every screen of a feature is made of, and the base of its pages.
//
//   class ForgeScreen : public ScreenOf<ForgeScreen, layouts::zhuangbeimain> {
//    public:
//     using ScreenOf::ScreenOf;
//     static void bind(Binder<ForgeScreen, Layout>& b);   // events, by the layout's constants
//     void onOpen();                                      // fills a newly opened instance
//     void redraw(const StrengthenChange& what);          // draws the feature's state again
//   };
//   client.get<ScreenCatalogue>().install<ForgeScreen>();   (in the feature's install function)
//
//   ForgeScreen::open(client);            // opens it (or gives the open instance)
//   w(Layout::KXWidget150)->setString(s); // its widgets, by the layout's constants: never null
//   forge().viewEquipData(whileOpen(&ForgeScreen::showChosenTab, tab), ...);
//                                         // a completion that runs only while the screen is open
//
// A screen keeps its own state as members. It draws what its feature holds; the feature tells it
// when that changed through `Changes` (the screen follows it in onOpen), so nothing outside the
// screen draws on its widgets. When it opens, its form is checked once for every constant of its
// layout: a form that lacks one is refused (not opened, a log line), so `w(X)` always finds X.
//
// A page (a tab page, a panel: a child form with a class of its own) is a `PageOf<Owner, Layout>`:
//
//   class StrengthenPage : public PageOf<ForgeScreen, layouts::qianghuamain> {
//    public:
//     using PageOf::PageOf;
//     static void bind(Binder<StrengthenPage, Layout>& b);  // its events, to its own members
//     void redraw();                                        // draws it from the feature's state
//     void onStrengthen(host::WidgetEvent ev);              // a handler, a member of the page
//     int selectedPiece = 0;                                // its own state
//   };
//   strengthen_ = addPage<StrengthenPage>(w(Layout::KXWidget90));   (in the owner)
//
// The owner makes it (`addPage`: the form made, checked for every constant, bound to the page and
// added under `parent`) and holds it; `owner()` is the owner, `w(Layout::X)` the page's widgets,
// `isOpen()` whether the owner is open. Its handlers are tasks of the owner, and its owner's close
// wipes it with the owner and frees those tasks. What must end with the screen (countdowns,
// render batches, timed actions) the page gives to its owner's proxy (`&owner()`).
#pragma once


#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/changes.h"
#include "framework/countdown.h"
#include "core/client.h"
#include "framework/layout.h"
#include "framework/screen_binding.h"
#include "framework/screens.h"
#include "framework/tag_allocator.h"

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
  // A widget of the screen's form by its layout's constant; the open checked that it is there.
  WidgetRef w(const WidgetName<L>& name) const { return {widgetIn(form, name), L::name, name}; }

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

  // A callable that runs `member(values..., rest...)` of this screen only while it is open (it
  // holds the screen weakly): for completions, timers and action ends.
  template <class C, class... P, class... V>
    requires std::is_base_of_v<C, Self>
  auto whileOpen(void (C::*member)(P...), V&&... values) {
    return [weak = std::weak_ptr<Self>(self()), member,
            ... bound = std::forward<V>(values)](auto&&... rest) {
      auto me = weak.lock();
      if (me && me->isOpen()) ((*me).*member)(bound..., std::forward<decltype(rest)>(rest)...);
    };
  }

  // Makes page P (a `PageOf<Self, ...>`) of this screen: its form made, checked for every
  // constant of its layout, bound to P's handlers and added under `parent` (default: this
  // screen's form) and, unless `ForGuide::No`, reported to the screen stack for the guide. The
  // screen holds it; it is wiped with the screen. Null (and a log line) when its form cannot be
  // made or lacks a widget.
  template <class P>
  std::shared_ptr<P> addPage(const host::WidgetPtr& parent = {},
                             Screens::ForGuide forGuide = Screens::ForGuide::Yes) {
    using PL = typename P::Layout;
    Client& c = client();
    auto page = c.treller().template create_proxy_as<P>(c);
    host::WidgetPtr made = c.get<Screens>().addChildForm(shared_from_this(), std::string(PL::name),
                                                         pageMaker(page), parent, PL::widgets,
                                                         forGuide);
    if (!made) return nullptr;
    pages_.push_back(page);
    return page;
  }
  // The same for page `index` of the tab control `tabs` of this screen's form: page P takes the
  // form the host made for it (the layout's own page; the tab shown stays as it is). Null (and
  // a log line) when the tab control has no such page, its page is of another layout or its
  // form lacks a widget.
  template <class P>
  std::shared_ptr<P> tabPage(const WidgetName<L>& tabs, int index,
                             Screens::ForGuide forGuide = Screens::ForGuide::Yes) {
    using PL = typename P::Layout;
    Client& c = client();
    auto& screens = c.get<Screens>();
    host::WidgetPtr pageForm = screens.tabPageForm(*w(tabs), index);
    if (!pageForm || pageForm->getXmlName() != PL::name) {
      c.log().formatLog("[screen] %s: the tab control %s has no page %d of layout %s",
                        std::string(L::name), std::string(tabs.name), index, std::string(PL::name));
      return nullptr;
    }
    auto page = c.treller().template create_proxy_as<P>(c);
    if (!screens.adoptChildForm(shared_from_this(), std::string(PL::name), pageForm,
                                pageMaker(page), PL::widgets, forGuide)) {
      return nullptr;
    }
    pages_.push_back(page);
    return page;
  }

  // The screen's pages are wiped with it.
  void wipe() override {
    for (const auto& page : std::exchange(pages_, {})) page->wipe();
    Screen::wipe();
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

 private:
  // Attaches page P to its form and binds its handlers.
  template <class P>
  Screens::RegisterFn pageMaker(const std::shared_ptr<P>& page) {
    using PL = typename P::Layout;
    return [this, page](const host::WidgetPtr& pageForm, const ProxyPtr& owner) {
      Client& c = client();
      const std::string layout(PL::name);
      page->attach(owner, pageForm, layout, c.get<TagAllocator>().sharedTagTable(layout, *pageForm));
      bindForm(c, FormOf<PL>(pageForm), page, &P::bind);
    };
  }

  std::vector<ProxyPtr> pages_;
};

// The base of a page of screen class `Owner`, of layout `L` (see the top of this file).
template <class Owner, class L>
class PageOf : public PageBase {
 public:
  using Layout = L;
  using PageBase::PageBase;

  // The screen that made the page; it outlives every call of the page's handlers.
  Owner& owner() const { return static_cast<Owner&>(*ownerProxy()); }
  // A widget of the page's form by its layout's constant; the page's make checked it is there.
  WidgetRef w(const WidgetName<L>& name) const { return {widgetIn(form, name), L::name, name}; }
  // Whether the page can be drawn on: not wiped, and its owner open.
  bool isOpen() const {
    if (wiped() || !alive()) return false;
    auto owner = ownerProxy();
    return owner && static_cast<const Owner&>(*owner).isOpen();
  }

  // What the page's own timers run ends with it.
  void wipe() override {
    client().template get<Countdowns>().endOwned(*this);
    PageBase::wipe();
  }

  // A callable that runs `member(values..., rest...)` of this page only while it is open (it
  // holds the page weakly).
  template <class C, class... P, class... V>
    requires std::is_base_of_v<PageOf, C>
  auto whileOpen(void (C::*member)(P...), V&&... values) {
    return [weak = std::weak_ptr<C>(std::static_pointer_cast<C>(shared_from_this())), member,
            ... bound = std::forward<V>(values)](auto&&... rest) {
      auto me = weak.lock();
      if (me && me->isOpen()) ((*me).*member)(bound..., std::forward<decltype(rest)>(rest)...);
    };
  }

 protected:
  // Binds a row form of the page to the page's handlers: `bindTo(row, &XPage::bindRow)`.
  template <class C, class Row>
    requires std::is_base_of_v<PageOf, C>
  void bindTo(const FormOf<Row>& row, void (*bindFn)(Binder<C, Row>&)) {
    bindForm(client(), row, std::static_pointer_cast<C>(shared_from_this()), bindFn);
  }
  // `redraw(what)` of this page runs whenever the feature's state changes, while it is open.
  template <class T, class C>
    requires std::is_base_of_v<PageOf, C>
  void follow(Changes<T>& changes, void (C::*redraw)(const T&)) {
    changes.follow(shared_from_this(), [redraw](Proxy& p, const T& what) {
      auto& page = static_cast<C&>(p);
      if (page.isOpen()) (page.*redraw)(what);
    });
  }
};

}  // namespace pilgrim
