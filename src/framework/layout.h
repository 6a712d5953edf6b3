// The widgets of a layout as constants. At build time pilgrim-layoutgen turns every layout
// "layouts/xml/<name>.xml" into a header "layouts/<name>.h" with a struct
// `pilgrim::layouts::<name>` that holds one `WidgetName` per named widget of the form:
//
//   #include "layouts/denglu2.h"
//   using L = layouts::denglu2;
//   screen.w(L::KXWidget155)        // the server area of the login screen
//
// A constant carries its layout in its type, so a screen or a row form cannot look up a widget
// of another layout, and a widget its layout lacks is a build error. Tests reach widgets through
// the same constants.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/proxy.h"
#include "host/widget.h"

namespace pilgrim {

// What every constant says of its widget.
struct WidgetInfo {
  std::string_view name;       // the widget's name in the layout (what handler names use)
  int tag = 0;                 // its tag in its form; the form itself is 1
  std::string_view className;  // the widget class the layout gives

  TagDescriptor desc() const { return TagDescriptor{tag, std::string(className)}; }
};

// A widget of layout L.
template <class L>
struct WidgetName : WidgetInfo {
  using Layout = L;
  constexpr WidgetName(std::string_view n, int t, std::string_view c) : WidgetInfo{n, t, c} {}
};

// One layout of the catalogue: its name and every constant of its form.
struct LayoutInfo {
  std::string_view name;
  std::span<const WidgetInfo> widgets;
};

// The widget a constant names in `form` (a form of that layout: a screen's form, a row, a page),
// or null when the form lacks it.
inline host::WidgetPtr widgetIn(const host::WidgetPtr& form, const WidgetInfo& w) {
  if (!form) return nullptr;
  if (w.tag == 1) return form;
  return form->getNodeByTag(w.tag);
}

// The first constant of `widgets` that `form` lacks, or null: what the open of a screen, a page
// and the make of a row check once, so that every lookup of an open form finds its widget.
inline const WidgetInfo* firstMissing(const host::Widget& form,
                                      std::span<const WidgetInfo> widgets) {
  for (const WidgetInfo& w : widgets) {
    if (w.tag != 1 && !form.getNodeByTag(w.tag)) return &w;
  }
  return nullptr;
}

// What `w(Layout::X)` gives: the widget itself, never null while its form is open (the form was
// checked for every constant of its layout when it opened), so `w(X)->setString(...)` needs no
// test. It is a `host::WidgetPtr` for every call that keeps or passes the widget, and `*w(X)` is
// the `host::Widget&` that the null-free setters take. A form that is gone (its screen closed, a
// row never made) has no widgets: using one through `->` or `*` throws, and the guard around the
// host's call logs it.
class WidgetRef : public host::WidgetPtr {
 public:
  WidgetRef(host::WidgetPtr widget, std::string_view layout, const WidgetInfo& name)
      : host::WidgetPtr(std::move(widget)), layout_(layout), name_(name.name) {}
  // No widget (what `cond ? w(X) : nullptr` gives on its other side).
  WidgetRef(std::nullptr_t) {}

  host::Widget& operator*() const {
    if (!get()) missing();
    return *get();
  }
  host::Widget* operator->() const { return &**this; }
  const host::WidgetPtr& ptr() const { return *this; }

 private:
  [[noreturn]] void missing() const {
    throw std::logic_error(name_.empty() ? std::string("a widget of no form was used")
                                         : "widget " + std::string(name_) + " of " +
                                               std::string(layout_) + " used after its form is gone");
  }
  // Both are the generated constants' texts, which live as long as the program.
  std::string_view layout_;
  std::string_view name_;
};

// A form of layout L made by the layer (a list row, a child form, a page) with its lookup.
template <class L>
class FormOf {
 public:
  FormOf() = default;
  explicit FormOf(host::WidgetPtr form) : form_(std::move(form)) {}
  const host::WidgetPtr& form() const { return form_; }
  explicit operator bool() const { return form_ != nullptr; }
  // The widget of a row made by `makeForm<L>` (checked then for every constant) or of a page.
  WidgetRef w(const WidgetName<L>& name) const { return {widgetIn(form_, name), L::name, name}; }

 private:
  host::WidgetPtr form_;
};

}  // namespace pilgrim
