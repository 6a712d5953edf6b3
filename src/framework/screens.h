// The life of a screen: `openForm` of `tool` opens it by its layout name and `close` closes it.
// Between the two the screen is in the open-screen registry (so pushes can refresh it), may sit
// on the screen stack, owns its countdowns and render batches and may host child forms.
//
// Opening, in order: the hero's combat power is recorded; an open instance is returned as it is;
// otherwise the form is loaded and its events bound, world drawing is switched, the screen is
// registered, the top banner and the world map are kept above it, the close callback is kept,
// sound 1 plays and the enter effect starts (it pushes the screen on the stack when it ends).
//
// Closing: a screen with an enter/exit effect leaves the registry at once and animates out; its
// teardown (`APPCloseForm`) follows when the animation ends (the exit holds the screen until
// then), at once otherwise. The teardown lets go of every child form the screen added.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/proxy.h"
#include "framework/layout.h"
#include "host/value.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

// `makeForm`: a form of "xml/<layout>.xml" made for the layer's own use (a list row, a child form,
// a popup's panel), not opened as a screen; null, and a log line, when it cannot be made.
host::WidgetPtr makeForm(Client& client, std::string_view layout);
// Whether `form` has every widget of `widgets`; the first it lacks is logged as
// "[screen] LAYOUT: the form lacks widget NAME (tag N); WHAT". Checked on the first form of the
// layout (all are made from the one file); the answer stands for the forms made after it.
bool formHasAll(Client& client, std::string_view layout, const host::Widget& form,
                std::span<const WidgetInfo> widgets, std::string_view what);
// A form of layout L, checked for every constant of L (so each `w(L::X)` of it finds its
// widget); empty, and a log line, when it cannot be made or lacks one.
template <class L>
FormOf<L> makeForm(Client& client) {
  host::WidgetPtr form = makeForm(client, L::name);
  if (!form || !formHasAll(client, L::name, *form, L::widgets, "the form is not made")) return {};
  return FormOf<L>(std::move(form));
}

class Screens {
 public:
  explicit Screens(Client& client) : client_(client) {}

  struct OpenOptions {
    std::function<void()> onClose;  // run once when the screen's form closes
    bool reopen = false;            // a new instance even when one is open
    int soundId = 1;
    Function afterShown;            // given to the enter effect, called with the proxy
  };
  struct Opened {
    ProxyPtr proxy;
    bool created = false;  // false: the instance that was open already
    explicit operator bool() const { return proxy != nullptr; }
  };

  // Opens the screen `name` ("xml/<name>.xml"); nothing when the layout cannot be loaded.
  Opened openForm(const std::string& name, OpenOptions options);
  Opened openForm(const std::string& name) { return openForm(name, OpenOptions{}); }
  // "tool.openForm"(name, onClose, reopen, soundId, afterShown) as the scenario files call it:
  // reopen 1 a new instance, the sound 1 unless given; the proxy (new or open), or null.
  ProxyPtr openFormNamed(const std::string& name, std::function<void()> onClose,
                         std::optional<int> reopen, std::optional<int> soundId,
                         const Value& afterShown);
  // The same, as the screen's class (null when it is not of that class).
  template <class S>
  std::shared_ptr<S> openAs(const std::string& name, OpenOptions options) {
    return std::dynamic_pointer_cast<S>(openForm(name, std::move(options)).proxy);
  }
  // (An overload, not a default argument: the options' member defaults are not usable before
  // the class is complete.)
  template <class S>
  std::shared_ptr<S> openAs(const std::string& name) {
    return openAs<S>(name, OpenOptions{});
  }
  // The open instance of a screen, or null.
  ProxyPtr getselfByxml(std::string_view name) const;
  template <class S>
  std::shared_ptr<S> getselfAs(std::string_view name) const {
    return std::dynamic_pointer_cast<S>(getselfByxml(name));
  }

  // A child form "xml/<childName>.xml" hosted in the owner's screen: made (not registered),
  // bound to the owner by `registerFn(child, owner)`, added to `parent` (default the owner's
  // form) and reported to the screen stack, which keeps it no longer than the owner (the
  // owner's teardown lets go of it). Null when the layout cannot be loaded.
  // Given the constants of its layout, a child form that lacks one is not made (null, a log line).
  // A child form the guide never points into stays out of the screen stack (`ForGuide::No`).
  using RegisterFn = std::function<void(const host::WidgetPtr&, const ProxyPtr&)>;
  enum class ForGuide { Yes, No };
  host::WidgetPtr addChildForm(const ProxyPtr& owner, const std::string& childName,
                               const RegisterFn& registerFn = {},
                               const host::WidgetPtr& parent = {},
                               std::span<const WidgetInfo> widgets = {},
                               ForGuide forGuide = ForGuide::Yes);
  // A form the host made already (a tab page of the owner's form) taken as a child form: checked
  // for the constants of its layout, bound to the owner by `registerFn` and reported to the
  // screen stack as `addChildForm` does. False (and a log line) when it lacks a constant.
  bool adoptChildForm(const ProxyPtr& owner, const std::string& childName,
                      const host::WidgetPtr& child, const RegisterFn& registerFn,
                      std::span<const WidgetInfo> widgets, ForGuide forGuide = ForGuide::Yes);
  // The form of page `index` of the tab control of `tabs` in the proxy's form, which it selects.
  host::WidgetPtr getRelateForm(const Proxy& proxy, const TagDescriptor& tabs, int index);
  host::WidgetPtr getRelateForm1(const host::WidgetPtr& form, const TagDescriptor& tabs,
                                 int index);
  // The form of page `index` of the tab control `tabs`, leaving its selection as it is.
  host::WidgetPtr tabPageForm(const host::Widget& tabs, int index) const;
  // Keeps the first top notice banner and then the world map above every screen.
  void formToTop();

  // Closes a screen; `after` runs once it is fully closed.
  void close(const ProxyPtr& proxy, std::function<void()> after = {});
  // "close"(proxy, x, y, widget, after): the handler layouts bind to a close button.
  void closeTapped(const ProxyPtr& proxy, const Value& x, const Value& y, const Value& widget,
                   std::function<void()> after) {
    close(proxy, std::move(after));
  }
  // The teardown; `unregister` also drops the registry entry.
  void APPCloseForm(const ProxyPtr& proxy, bool unregister, std::function<void()> after = {});
  // A tap on a popup's full-screen root: closes it when (x, y) is outside its panel.
  void ClickOutSide_CloseForm(const ProxyPtr& proxy, float x, float y);
  // Switches world drawing for full-screen screens as one opens or closes.
  void checkUi2GameBg(std::string_view name, bool opening);
  // True when (x, y) is not strictly inside the node's world rectangle.
  bool isOutArea(const host::Widget& node, float x, float y) const;
  // Removes every field of the proxy; its waiting tasks never resume.
  void releaseProsy(Proxy& proxy);
  // Empties the open-screen registry, wiping each proxy it listed (`releaseProsy`) and letting go
  // of what was filed for it (buffered child forms, its tips popup): nothing a screen held or
  // waited for outlives the reset. Closes nothing: the forms are the host's.
  void releaseAll();

 private:
  void unregister(const ProxyPtr& proxy);
  bool isFullScreen(std::string_view name) const;
  Client& client_;
};

}  // namespace pilgrim
