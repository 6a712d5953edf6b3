// The dynamic value that crosses the seams of the layer that really are dynamic: the arguments of
// host entry points, request values, what a format string reads, quick-entry parameters, action
// specs and calls of an operation by name. Everything else in the layer is typed. Every converting
// constructor is explicit, so each place a typed value becomes a Value is written `Value(x)`.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pilgrim {

// Base of every layer object a Value can carry (screen proxies, argument tables, widgets).
struct Object {
  virtual ~Object() = default;
};

class Value;
using List = std::vector<Value>;
using Function = std::function<Value(const List&)>;

// A string-keyed record; the only dynamic map the layer uses.
struct Table {
  std::map<std::string, Value, std::less<>> fields;
};

class Value {
 public:
  using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string,
                               std::shared_ptr<List>, std::shared_ptr<Table>,
                               std::shared_ptr<const Function>, std::shared_ptr<Object>>;

  Value() = default;
  explicit Value(std::nullptr_t) {}
  explicit Value(bool b) : v_(b) {}
  explicit Value(int i) : v_(static_cast<std::int64_t>(i)) {}
  explicit Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
  explicit Value(long i) : v_(static_cast<std::int64_t>(i)) {}
  explicit Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
  explicit Value(unsigned long i) : v_(static_cast<std::int64_t>(i)) {}
  explicit Value(unsigned long long i) : v_(static_cast<std::int64_t>(i)) {}
  explicit Value(double d) : v_(d) {}
  explicit Value(const char* s) : v_(std::string(s)) {}
  explicit Value(std::string s) : v_(std::move(s)) {}
  explicit Value(std::string_view s) : v_(std::string(s)) {}
  explicit Value(List l) : v_(std::make_shared<List>(std::move(l))) {}
  explicit Value(std::shared_ptr<List> l) : v_(std::move(l)) {}
  explicit Value(std::shared_ptr<Table> t) : v_(std::move(t)) {}
  explicit Value(Function f) : v_(std::make_shared<const Function>(std::move(f))) {}
  template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
  explicit Value(std::shared_ptr<T> o) : v_(std::static_pointer_cast<Object>(std::move(o))) {}

  bool is_nil() const { return v_.index() == 0; }
  bool is_bool() const { return v_.index() == 1; }
  bool is_int() const { return v_.index() == 2; }
  bool is_double() const { return v_.index() == 3; }
  bool is_number() const { return is_int() || is_double(); }
  bool is_text() const { return v_.index() == 4; }
  bool is_list() const { return v_.index() == 5; }
  bool is_table() const { return v_.index() == 6; }
  bool is_function() const { return v_.index() == 7; }
  bool is_object() const { return v_.index() == 8; }

  // Truth as the script layer saw it: only nil and false are false.
  bool truthy() const { return !is_nil() && !(is_bool() && !std::get<bool>(v_)); }
  bool as_bool() const { return is_bool() ? std::get<bool>(v_) : truthy(); }
  // A number, or `fallback` for anything that is not one (texts are not parsed).
  std::int64_t as_int(std::int64_t fallback = 0) const;
  double as_number(double fallback = 0) const;
  // The text, or an empty text for anything else.
  const std::string& as_text() const;
  // The list (never null: an empty list for a non-list).
  const List& as_list() const;
  List* list_ptr() { return is_list() ? std::get<5>(v_).get() : nullptr; }
  Table* table_ptr() const { return is_table() ? std::get<6>(v_).get() : nullptr; }
  // A field of a table value, nil when absent or not a table.
  Value field(std::string_view name) const;
  // Calls a function value; nil for anything else.
  Value call(const List& args = {}) const;
  template <class T>
  std::shared_ptr<T> object() const {
    return is_object() ? std::dynamic_pointer_cast<T>(std::get<8>(v_)) : nullptr;
  }
  const Storage& storage() const { return v_; }

  // The text form of `print`: integers in decimal, numbers as %.14g, booleans as true/false,
  // nil as "nil", texts unquoted.
  std::string to_display() const;
  // A form for transcripts and logs: texts quoted, lists in braces.
  std::string to_debug() const;

  friend bool operator==(const Value& a, const Value& b);

  static Value table(std::initializer_list<std::pair<const std::string, Value>> fields);

 private:
  Storage v_;
};

}  // namespace pilgrim
