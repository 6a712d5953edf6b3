/*
 * Reads, prints and compares the variant behind a Value. The case numbers and std::get<5> to
 * std::get<8> are positions in Storage, so reordering its alternatives means changing them here
 * and in the is_ tests together. A reader asked for the wrong kind answers with a fallback, an
 * empty object or nil instead of throwing.
 */
#include "host/value.h"

#include <cmath>
#include <cstdio>

namespace pilgrim {

std::int64_t Value::as_int(std::int64_t fallback) const {
  if (is_int()) return std::get<std::int64_t>(v_);
  if (is_double()) {
    double d = std::get<double>(v_);
    // Casting NaN or infinity to an integer is undefined. A finite value is cut toward zero: -2.7
    // gives -2.
    if (!std::isfinite(d)) return fallback;
    return static_cast<std::int64_t>(d);
  }
  // Booleans convert here but not in as_number, where true yields the fallback.
  if (is_bool()) return std::get<bool>(v_) ? 1 : 0;
  return fallback;
}

double Value::as_number(double fallback) const {
  if (is_int()) return static_cast<double>(std::get<std::int64_t>(v_));
  if (is_double()) return std::get<double>(v_);
  return fallback;
}

const std::string& Value::as_text() const {
  // Static, so the returned reference outlives the call.
  static const std::string empty;
  return is_text() ? std::get<std::string>(v_) : empty;
}

const List& Value::as_list() const {
  static const List empty;
  return is_list() ? *std::get<5>(v_) : empty;
}

Value Value::field(std::string_view name) const {
  if (!is_table()) return {};
  const auto& f = std::get<6>(v_)->fields;
  auto it = f.find(name);
  return it == f.end() ? Value{} : it->second;
}

Value Value::call(const List& args) const {
  if (!is_function()) return {};
  const auto& fn = std::get<7>(v_);
  // Tests the pointer, then the std::function, since calling an empty one throws
  // std::bad_function_call.
  return fn && *fn ? (*fn)(args) : Value{};
}

std::string Value::to_display() const {
  switch (v_.index()) {
    case 0: return "nil";
    case 1: return std::get<bool>(v_) ? "true" : "false";
    case 2: return std::to_string(std::get<std::int64_t>(v_));
    case 3: {
      double d = std::get<double>(v_);
      // Keeps whole numbers out of exponent form: 1e14 prints as 100000000000000, where %.14g
      // would give 1e+14.
      if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
        return std::to_string(static_cast<std::int64_t>(d));
      }
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.14g", d);
      return buf;
    }
    case 4: return std::get<std::string>(v_);
    case 5: return "list";
    case 6: return "table";
    case 7: return "function";
    default: return "object";
  }
}

std::string Value::to_debug() const {
  if (is_text()) {
    std::string out = "\"";
    for (char c : std::get<std::string>(v_)) {
      if (c == '"' || c == '\\') out += '\\';
      if (c == '\n') {
        out += "\\n";
        continue;
      }
      out += c;
    }
    return out + "\"";
  }
  if (is_list()) {
    std::string out = "{";
    bool first = true;
    for (const auto& v : as_list()) {
      if (!first) out += ", ";
      first = false;
      out += v.to_debug();
    }
    return out + "}";
  }
  return to_display();
}

bool operator==(const Value& a, const Value& b) {
  // Runs before the index test so that int 2 equals double 2.0. Two ints skip the conversion to
  // double, which would merge neighbours above 2^53.
  if (a.is_number() && b.is_number()) {
    if (a.is_int() && b.is_int()) return a.as_int() == b.as_int();
    return a.as_number() == b.as_number();
  }
  if (a.v_.index() != b.v_.index()) return false;
  switch (a.v_.index()) {
    case 0: return true;
    case 1: return std::get<bool>(a.v_) == std::get<bool>(b.v_);
    case 4: return std::get<std::string>(a.v_) == std::get<std::string>(b.v_);
    // Lists compare element by element; tables, functions and objects compare by pointer, so two
    // separate tables with the same fields differ.
    case 5: return *std::get<5>(a.v_) == *std::get<5>(b.v_);
    case 6: return std::get<6>(a.v_) == std::get<6>(b.v_);
    case 7: return std::get<7>(a.v_) == std::get<7>(b.v_);
    default: return std::get<8>(a.v_) == std::get<8>(b.v_);
  }
}

Value Value::table(std::initializer_list<std::pair<const std::string, Value>> fields) {
  auto t = std::make_shared<Table>();
  // With a repeated key, emplace keeps the first value.
  for (const auto& [k, v] : fields) t->fields.emplace(k, v);
  return Value(std::move(t));
}

}  // namespace pilgrim
