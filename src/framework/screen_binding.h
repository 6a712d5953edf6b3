// Screen bindings. Every layout has one: the screen class made for it (a proxy class with the
// screen's state and handlers) and the function that wires its widgets' events to handlers.
//
// A binding names each handler as the game names it (`Role_Close`,
// `juese_KXWidget12_Event_TouchUpInside`); the name travels with the callback into the widget, so
// tools and the new-player guide find a widget by what is bound to it.
//
//   class TaskListScreen : public ScreenOf<TaskListScreen, layouts::renwu_02> {
//    public:
//     using ScreenOf::ScreenOf;
//     static void bind(Binder<TaskListScreen, Layout>& b) {
//       b.listIndex(Layout::ListScroll3, "TaskListCuract_Event_IndexSelected",
//                   &TaskListScreen::onIndexSelected);
//       b.touch(Layout::KXWidget18, TouchEvent::UpInside, "Task_close", &TaskListScreen::onClose);
//     }
//     void onIndexSelected(host::WidgetEvent ev);
//     void onClose(host::WidgetEvent ev);
//   };
//   client.get<ScreenCatalogue>().install<TaskListScreen>();   (in the feature's install function)
//
// The task screens (src/tasks/task_screens.*) and the forge with its tab pages (src/forge/:
// `ForgeScreen`, and `StrengthenPage::bind` for a page's own binding) are the templates; the
// recipes "Adding a screen" and "Adding a page" in docs/architecture.md follow them line by line.
//
// `bind` only declares: it runs once without a form to list the widgets a binding uses, and again
// for each opened instance, where every widget is looked up by its name in the layout's tag table.
// Handlers run as tasks of the scheduler with the screen alive for as long as they run.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/client.h"
#include "core/proxy.h"
#include "framework/layout.h"
#include "framework/tag_allocator.h"
#include "core/task.h"
#include "core/treller.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

// Widget event ids.
enum class TouchEvent : int {
  Down = 0,
  DragInside = 1,
  DragOutside = 2,
  UpInside = 3,
  UpOutside = 4,
  DownUpNoDrag = 5,
  LongTime = 6,
};
enum class TextEvent : int { ReturnDetach = 0, DeleteBackward = 1, TextChanged = 2 };

// The event's name as handler names end: "TouchUpInside", "IndexSelected", "ReturnDetach" ...;
// "" for an id the kind does not have.
std::string_view eventSuffix(host::EventKind kind, int id);

// Which tab a screen with tabs shows, as the new-player guide compares it with the tab a step
// expects: `curTabIdx` the tab (or panel) shown, from 0; `curTabIdx2` a second index where the
// screen keeps one (the forge's chosen member, the treasure screen's inner panel). Each is empty
// where the screen has no such index, and the guide then checks nothing for it.
struct ShownTabs {
  std::optional<int> curTabIdx;
  std::optional<int> curTabIdx2;
  friend bool operator==(const ShownTabs&, const ShownTabs&) = default;
};

// A screen instance: a proxy that knows its Client. Screen classes derive from it.
class Screen : public Proxy {
 public:
  Screen(int id, Client& client) : Proxy(id), client_(&client) {}
  Client& client() const { return *client_; }
  ProxyPtr self() { return shared_from_this(); }
  // The tabs shown; a screen with tabs answers it (the guide reads it of the stack's entries).
  virtual ShownTabs shownTabs() const { return {}; }

 private:
  Client* client_;
};

// The tabs a screen-stack entry's screen shows; empty for a proxy that is no screen or is gone.
inline ShownTabs shownTabsOf(const ProxyPtr& proxy) {
  auto* screen = dynamic_cast<const Screen*>(proxy.get());
  return screen && !screen->wiped() ? screen->shownTabs() : ShownTabs{};
}

// A page: a child form of a screen (a tab page, a panel) with a class of its own, made and held by
// the screen that owns it (`ScreenOf::addPage`, `PageOf` in screen_base.h). Its widget events run
// its member handlers as tasks of its owner, so the owner's close frees them with its own.
class PageBase : public Screen {
 public:
  using Screen::Screen;
  // The owner's proxy (null once the owner is gone): what the page's tasks belong to.
  ProxyPtr ownerProxy() const { return owner_.lock(); }
  // By the owner's `addPage` only: the page's owner and form.
  void attach(const ProxyPtr& owner, host::WidgetPtr pageForm, const std::string& layout,
              std::shared_ptr<const TagTable> tags) {
    owner_ = owner;
    form = std::move(pageForm);
    xmlName = layout;
    TagList = pilgrim::TagList(std::move(tags));
  }

 private:
  std::weak_ptr<Proxy> owner_;
};

// One event a binding wires.
struct EventBinding {
  std::string widget;
  host::EventKind kind = host::EventKind::Touch;
  int id = 0;
  std::string handlerName;
};

// What every open of a layout shares, made when the layout is first bound: each event with its
// widget's tag in the form (0: the layout lacks the widget), its handler name and its handler.
// An open only attaches it to the live widgets.
struct PreparedEvent {
  std::string widget;
  int tag = 0;
  host::EventKind kind = host::EventKind::Touch;
  int id = 0;
  std::string handlerName;
  Treller::Handler handler;
};
struct PreparedBinding {
  std::string screen;
  std::vector<PreparedEvent> events;
};
// Registers every prepared event on the widget of its tag in `form`, for `proxy`; gives the
// widgets the form lacks (each logged).
std::vector<std::string> attachBinding(Client& client, const PreparedBinding& binding,
                                       const host::WidgetPtr& form, const ProxyPtr& proxy);

class BinderBase {
 public:
  // Live: wires the events of `form`'s widgets to `proxy`. Without a form: only records.
  BinderBase(Client* client, std::string screen, host::WidgetPtr form, ProxyPtr proxy,
             const TagTable* tags);
  const std::string& screen() const { return screen_; }
  bool recording() const { return !form_; }
  const std::vector<EventBinding>& declared() const { return declared_; }
  // Widgets named in the binding that the form lacks (live mode).
  const std::vector<std::string>& missing() const { return missing_; }
  const host::WidgetPtr& form() const { return form_; }
  const ProxyPtr& proxy() const { return proxy_; }
  // The generated name `<screen>_<widget>_Event_<suffix>`.
  std::string generatedName(std::string_view widget, host::EventKind kind, int id) const;

  // Records into `out` instead of binding: the tags are read from the tag table once.
  void prepareInto(PreparedBinding& out) {
    prepare_ = &out;
    out.screen = screen_;
  }

  // Binds a global operation of the layer as the handler (`close`, `ClickOutSide_CloseForm`);
  // it gets (proxy, x, y, widget) for widget events, (proxy, index) for the others.
  void operation(std::string_view widget, host::EventKind kind, int id, std::string opName,
                 std::string handlerName = {});

 protected:
  void add(std::string_view widget, host::EventKind kind, int id, std::string handlerName,
           Treller::Handler handler);

 private:
  Client* client_;
  std::string screen_;
  host::WidgetPtr form_;
  ProxyPtr proxy_;
  const TagTable* tags_;
  std::vector<EventBinding> declared_;
  std::vector<std::string> missing_;
  PreparedBinding* prepare_ = nullptr;
};

namespace detail {

// Runs a member handler as a task that keeps its screen alive while it runs or waits.
template <class S, class Fn>
Task runHandler(std::shared_ptr<S> self, Fn fn, host::WidgetEvent ev) {
  if (!self) co_return;
  if constexpr (std::is_same_v<std::invoke_result_t<Fn, S&, host::WidgetEvent>, Task>) {
    Task inner = std::invoke(fn, *self, ev);
    co_await inner;
  } else {
    std::invoke(fn, *self, ev);
  }
}

template <class S, class Fn>
Task runBound(Fn fn, ProxyPtr p, host::WidgetEvent ev) {
  return runHandler<S, Fn>(std::static_pointer_cast<S>(std::move(p)), std::move(fn), ev);
}

// A page's handler: a task of the page's owner (`owner` is kept in the task) that runs the
// member on the page while the page is not wiped.
template <class S, class Fn>
Task runPage(std::weak_ptr<S> page, Fn fn, ProxyPtr owner, host::WidgetEvent ev) {
  std::shared_ptr<S> self = page.lock();
  if (!self || self->wiped()) co_return;
  Task inner = runHandler<S, Fn>(std::move(self), std::move(fn), ev);
  co_await inner;
}

}  // namespace detail

// The layout a screen class names (`using Layout = layouts::<name>`), or void.
template <class S, class = void>
struct LayoutOfT {
  using type = void;
};
template <class S>
struct LayoutOfT<S, std::void_t<typename S::Layout>> {
  using type = typename S::Layout;
};
template <class S>
using LayoutOf = typename LayoutOfT<S>::type;

// Binds the widgets of one form of layout L (void: any) to handlers of S. The widgets are named
// by the layout's generated constants, so a widget the layout lacks does not build.
template <class S, class L = void>
class Binder : public BinderBase {
  template <class W>
  static constexpr bool ofLayout = std::is_void_v<L> || std::is_same_v<W, L>;

 public:
  using BinderBase::BinderBase;

  template <class W, class Fn>
    requires ofLayout<W>
  Binder& touch(const WidgetName<W>& widget, TouchEvent ev, std::string handlerName, Fn fn) {
    return touch(widget.name, ev, std::move(handlerName), fn);
  }
  template <class W, class Fn>
    requires ofLayout<W>
  Binder& touch(const WidgetName<W>& widget, TouchEvent ev, Fn fn) {
    return touch(widget.name, ev, fn);
  }
  template <class W, class Fn>
    requires ofLayout<W>
  Binder& listIndex(const WidgetName<W>& list, std::string handlerName, Fn fn) {
    return listIndex(list.name, std::move(handlerName), fn);
  }
  template <class W, class Fn>
    requires ofLayout<W>
  Binder& tabIndex(const WidgetName<W>& tabs, std::string handlerName, Fn fn) {
    return tabIndex(tabs.name, std::move(handlerName), fn);
  }
  template <class W, class Fn>
    requires ofLayout<W>
  Binder& textField(const WidgetName<W>& field, TextEvent ev, std::string handlerName, Fn fn) {
    return textField(field.name, ev, std::move(handlerName), fn);
  }
  template <class W>
    requires ofLayout<W>
  Binder& touchOp(const WidgetName<W>& widget, TouchEvent ev, std::string opName) {
    return touchOp(widget.name, ev, std::move(opName));
  }

  // Any event with an explicit handler name. `fn` is a member function (or a callable taking
  // S& and the event) that returns Task or nothing.
  template <class Fn>
  Binder& on(std::string_view widget, host::EventKind kind, int id, std::string handlerName,
             Fn fn) {
    Treller::Handler h;
    if (!recording()) {
      if constexpr (std::is_base_of_v<PageBase, S>) {
        h = TaskHandler::bind(&detail::runPage<S, Fn>,
                              std::weak_ptr<S>(std::static_pointer_cast<S>(proxy())), fn);
      } else if constexpr (std::is_constructible_v<TaskHandler, Fn>) {
        h = TaskHandler(fn);  // a member function
      } else {
        h = TaskHandler::bind(&detail::runBound<S, Fn>, fn);
      }
    }
    add(widget, kind, id, std::move(handlerName), std::move(h));
    return *this;
  }

  // Touch events 0-6 of a widget (or of the form, by the screen's own name).
  template <class Fn>
  Binder& touch(std::string_view widget, TouchEvent ev, std::string handlerName, Fn fn) {
    return on(widget, host::EventKind::Touch, static_cast<int>(ev), std::move(handlerName), fn);
  }
  // The same with the generated handler name `<screen>_<widget>_Event_<suffix>`.
  template <class Fn>
  Binder& touch(std::string_view widget, TouchEvent ev, Fn fn) {
    int id = static_cast<int>(ev);
    return on(widget, host::EventKind::Touch, id,
              generatedName(widget, host::EventKind::Touch, id), fn);
  }
  // A list's index-selected event (the row index from 0 is in `ev.index`).
  template <class Fn>
  Binder& listIndex(std::string_view list, std::string handlerName, Fn fn) {
    return on(list, host::EventKind::ListIndex, 0, std::move(handlerName), fn);
  }
  // Scroll touches of a list (handlers named `..._ScrollBegin`).
  template <class Fn>
  Binder& scroll(std::string_view list, std::string handlerName, Fn fn) {
    return on(list, host::EventKind::Touch, 0, std::move(handlerName), fn);
  }
  // A text field's return (0) or delete-backward (1).
  template <class Fn>
  Binder& textField(std::string_view field, TextEvent ev, std::string handlerName, Fn fn) {
    return on(field, host::EventKind::TextField, static_cast<int>(ev), std::move(handlerName), fn);
  }
  template <class Fn>
  Binder& checkState(std::string_view box, std::string handlerName, Fn fn) {
    return on(box, host::EventKind::CheckState, 0, std::move(handlerName), fn);
  }
  template <class Fn>
  Binder& tabIndex(std::string_view tabs, std::string handlerName, Fn fn) {
    return on(tabs, host::EventKind::TabIndex, 0, std::move(handlerName), fn);
  }
  template <class Fn>
  Binder& pageExchange(std::string_view view, std::string handlerName, Fn fn) {
    return on(view, host::EventKind::PageExchange, 0, std::move(handlerName), fn);
  }
  // The same event of each cell of a family (`cells`, each `proj(cell)` a widget of the layout)
  // under one handler name; the handler gets the touched cell's index in the family from 0:
  // `fn(S&, int index, host::WidgetEvent)` or a member `void onCell(int, host::WidgetEvent)`.
  template <class Cells, class Proj, class Fn>
  Binder& touchEach(const Cells& cells, Proj proj, TouchEvent ev, std::string handlerName,
                    Fn fn) {
    int index = 0;
    for (const auto& cell : cells) touchCell(std::invoke(proj, cell), index++, ev, handlerName, fn);
    return *this;
  }
  // One cell of a family whose cells are forms of their own (a child form per cell, each bound
  // by itself): its handler gets `index` as `touchEach` gives it.
  template <class Widget, class Fn>
  Binder& touchCell(const Widget& widget, int index, TouchEvent ev, std::string handlerName,
                    Fn fn) {
    return touch(widget, ev, std::move(handlerName),
                 [fn, index](S& s, host::WidgetEvent e) -> decltype(auto) {
                   return std::invoke(fn, s, index, e);
                 });
  }
  // The same for a family given as the widgets themselves.
  template <class Cells, class Fn>
  Binder& touchEach(const Cells& cells, TouchEvent ev, std::string handlerName, Fn fn) {
    return touchEach(cells, std::identity{}, ev, std::move(handlerName), fn);
  }
  // A touch event bound straight to a global operation (`close`, `ClickOutSide_CloseForm`); the
  // handler name is the operation's.
  Binder& touchOp(std::string_view widget, TouchEvent ev, std::string opName) {
    operation(widget, host::EventKind::Touch, static_cast<int>(ev), std::move(opName));
    return *this;
  }
};

// What the catalogue knows of a layout's binding.
struct ScreenBinding {
  std::string name;                   // the layout name, "xml/<name>.xml"
  std::vector<std::string> widgets;   // the widgets its binding uses, in binding order
  std::vector<EventBinding> events;   // what it binds
  // Makes the screen's proxy; null for layouts that are only rows, pages or child forms.
  std::function<ProxyPtr(Client&)> make;
  // `<screen>_registerScript(form, proxy)`: wires the widgets of `form` to `proxy`; gives the
  // widgets the form lacks. Null when the layout binds nothing.
  std::function<std::vector<std::string>(Client&, const host::WidgetPtr&, const ProxyPtr&)>
      registerScript;
  // Every constant of the screen class's layout: an opened form that lacks one is refused.
  // Empty for a class that names no layout.
  std::span<const WidgetInfo> layoutWidgets;
};

// Binds the widgets of a form that is not a screen of its own (a child form, a tab page, a list
// row) to `owner`'s handlers: `bindFn(Binder<S>&)` as for a screen. Gives the widgets missing.
template <class S, class BindFn>
std::vector<std::string> bindForm(Client& client, const std::string& layout,
                                  const host::WidgetPtr& form, const std::shared_ptr<S>& owner,
                                  BindFn bindFn) {
  if (!form) return {};
  auto& tags = client.get<TagAllocator>().tagTable(layout, *form);
  Binder<S> live(&client, layout, form, owner, &tags);
  bindFn(live);
  return live.missing();
}

// A form of row layout L bound to `owner`'s handlers (see above).
template <class S, class L, class BindFn>
std::vector<std::string> bindForm(Client& client, const FormOf<L>& form,
                                  const std::shared_ptr<S>& owner, BindFn bindFn) {
  if (!form) return {};
  const std::string layout(L::name);
  auto& tags = client.get<TagAllocator>().tagTable(layout, *form.form());
  Binder<S, L> live(&client, layout, form.form(), owner, &tags);
  bindFn(live);
  return live.missing();
}

// The binding of screen class S: `S::bind(Binder<S, S::Layout>&)` wires its events.
template <class S>
ScreenBinding makeScreenBinding(std::string name) {
  using B = Binder<S, LayoutOf<S>>;
  ScreenBinding b;
  b.name = name;
  B dry(nullptr, name, nullptr, nullptr, nullptr);
  S::bind(dry);
  b.events = dry.declared();
  for (const auto& e : b.events) {
    if (std::find(b.widgets.begin(), b.widgets.end(), e.widget) == b.widgets.end())
      b.widgets.push_back(e.widget);
  }
  b.make = [](Client& c) -> ProxyPtr { return c.treller().create_proxy_as<S>(c); };
  if constexpr (!std::is_void_v<LayoutOf<S>>) b.layoutWidgets = LayoutOf<S>::widgets;
  b.registerScript = [name, widgets = b.widgets](Client& c, const host::WidgetPtr& form,
                                                 const ProxyPtr& proxy) {
    // Handlers are members of S: a proxy of another class gets nothing bound.
    auto screen = std::dynamic_pointer_cast<S>(proxy);
    if (!screen) {
      c.log().formatLog("[binding] %s: the proxy is not of the screen's class", name);
      return widgets;
    }
    if (!form) return std::vector<std::string>{};
    // Prepared once per layout and client; each open attaches it.
    static const char kind = 0;
    auto& tags = c.get<TagAllocator>();
    const auto& prepared = tags.prepared<PreparedBinding>(&kind, name, [&] {
      PreparedBinding out;
      B prep(&c, name, form, nullptr, &tags.tagTable(name, *form));
      prep.prepareInto(out);
      S::bind(prep);
      return out;
    });
    return attachBinding(c, prepared, form, screen);
  };
  return b;
}
// The binding of a screen class that names its layout.
template <class S>
ScreenBinding makeScreenBinding() {
  return makeScreenBinding<S>(std::string(S::Layout::name));
}

// `<screen>_init(form)`: a proxy of the layout's screen class for a form the layer did not open
// itself (a tab page of another screen), with its tag table and events bound. Null when the
// layout has no binding or no form is given.
ProxyPtr initScreenForm(Client& client, const std::string& layout, const host::WidgetPtr& form);

// The catalogue of the layer's layouts: for each, the screen class made for it and what its
// binding wires. Each feature's install function installs its screens and forms here; `pilgrim-sim
// --screens` lists it and a test opens every entry against its layout.
class ScreenCatalogue {
 public:
  explicit ScreenCatalogue(Client&) {}

  // The screen class S of `layout`.
  template <class S>
  void install(const std::string& layout) {
    // What a class binds is the same for every layer: it is declared once per program.
    static const auto declared = std::make_shared<const ScreenBinding>(makeScreenBinding<S>(layout));
    add(declared->name == layout ? declared
                                 : std::make_shared<const ScreenBinding>(makeScreenBinding<S>(layout)));
  }
  // The screen class S of the layout it names (`using Layout = layouts::<name>`).
  template <class S>
  void install() {
    install<S>(std::string(S::Layout::name));
  }
  // A layout with no screen class of its own (list rows, tab pages, child forms bound by their
  // owner, screens that bind nothing).
  void form(std::string layout) {
    add(std::make_shared<const ScreenBinding>(ScreenBinding{std::move(layout), {}, {}, nullptr, nullptr, {}}));
  }
  // A binding made by hand (a row form whose handlers are not members of a screen class).
  void add(std::shared_ptr<const ScreenBinding> binding);

  // Every binding, by name.
  const std::vector<std::shared_ptr<const ScreenBinding>>& all() const { return bindings_; }
  const ScreenBinding* find(std::string_view layout) const;
  // Layouts installed more than once (the first stands).
  const std::vector<std::string>& duplicates() const { return duplicates_; }

 private:
  std::vector<std::shared_ptr<const ScreenBinding>> bindings_;
  std::vector<std::string> duplicates_;
};

}  // namespace pilgrim
