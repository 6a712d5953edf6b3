// Reading the arguments of operations called by name: proxies, widgets, tag descriptors and
// callbacks travel as Values.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/proxy.h"
#include "host/value.h"
#include "host/widget.h"

namespace pilgrim::args {

inline const Value& at(const List& a, std::size_t i) {
  static const Value nil;
  return i < a.size() ? a[i] : nil;
}
inline ProxyPtr proxy(const List& a, std::size_t i) { return at(a, i).object<Proxy>(); }
inline host::WidgetPtr widget(const List& a, std::size_t i) { return at(a, i).object<host::Widget>(); }
inline std::string text(const List& a, std::size_t i) {
  const Value& v = at(a, i);
  return v.is_text() ? v.as_text() : v.is_nil() ? std::string() : v.to_display();
}
inline std::optional<std::int64_t> integer(const List& a, std::size_t i) {
  const Value& v = at(a, i);
  if (!v.is_number()) return std::nullopt;
  return v.as_int();
}
inline std::optional<double> number(const List& a, std::size_t i) {
  const Value& v = at(a, i);
  if (!v.is_number()) return std::nullopt;
  return v.as_number();
}
// A tag descriptor {tag, class}: a list of a number and a text.
inline std::optional<TagDescriptor> descriptor(const Value& v) {
  const List& l = v.as_list();
  if (l.empty() || !l[0].is_number()) return std::nullopt;
  return TagDescriptor{static_cast<int>(l[0].as_int()), l.size() > 1 ? l[1].as_text() : std::string()};
}
inline Value descriptorValue(const TagDescriptor& d) { return Value(List{Value(d.tag), Value(d.className)}); }
// A callback without arguments (nil when none was given).
inline std::function<void()> callback(const List& a, std::size_t i) {
  const Value& v = at(a, i);
  if (!v.is_function()) return {};
  return [v] { v.call({}); };
}

}  // namespace pilgrim::args
