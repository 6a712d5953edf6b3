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

// A form of layout L made by the layer (a list row, a child form, a page) with its lookup.
template <class L>
class FormOf {
 public:
  FormOf() = default;
  explicit FormOf(host::WidgetPtr form) : form_(std::move(form)) {}
  const host::WidgetPtr& form() const { return form_; }
  explicit operator bool() const { return form_ != nullptr; }
  host::WidgetPtr w(const WidgetName<L>& name) const { return widgetIn(form_, name); }

 private:
  host::WidgetPtr form_;
};

}  // namespace pilgrim
