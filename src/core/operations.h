// The layer's named operations. Only what something outside the layer's C++ names is an
// operation: the host's entry points, the push dispatch table, quick entries, main-face icons,
// handler names bound in layouts and forwarded through proxies, the scenario files, and calls
// into a feature that is not built yet. Everything else is a typed C++ call.
//
// A feature defines its operations when it is installed, one typed line each:
//
//   ops.bind("msgBoxRoll_battleSpeed", &RollMessages::msgBoxRoll_battleSpeed);  // a member
//   ops.bind("isTransmitRollHintEvent", [] { return -1; });                   // a small lambda
//   ops.bind(name, &function);                                                // a plain function
//
// The call's values are converted by the parameter types (see `typed::Conv`): a value of the
// wrong type, or a missing one, is logged and the call answers nil without running anything;
// values beyond the parameters are ignored; nil, or a value not given, is what `std::optional`,
// `Value`, object pointers and callbacks take, so a trailing parameter that may be left out is
// a `std::optional` and the callee applies its default; a last parameter `typed::Rest` takes the
// values from its place on as they come. The result is converted back to a Value (`void` gives
// nil).
//
// A name that nothing defines yet is logged when called and listed as unresolved: every table
// `refer`s the names it calls when its module installs.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/value.h"

namespace pilgrim {

class Client;
class Logger;

namespace typed {

// How a value is described in a log line: "nil", "the number 3", "the text \"a\"", "a list".
std::string describe(const Value& v);

// Conv<T>: what a parameter of type T takes (`take` gives false for a value of another type)
// and how a result of type T becomes a Value (`give`).
template <class T, class = void>
struct Conv;

template <>
struct Conv<Value> {
  static std::string wanted() { return "a value"; }
  static bool take(const Value& v, Value& out) {
    out = v;
    return true;
  }
  static Value give(Value v) { return v; }
};

template <>
struct Conv<bool> {
  static std::string wanted() { return "true or false"; }
  static bool take(const Value& v, bool& out) {
    if (!v.is_bool()) return false;
    out = v.as_bool();
    return true;
  }
  static Value give(bool b) { return Value(b); }
};

// Integers take any number (a fraction is cut toward zero, as `Value::as_int` does).
template <class T>
struct Conv<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string wanted() { return "a number"; }
  static bool take(const Value& v, T& out) {
    if (!v.is_number()) return false;
    out = static_cast<T>(v.as_int());
    return true;
  }
  static Value give(T i) { return Value(static_cast<std::int64_t>(i)); }
};

template <class T>
struct Conv<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string wanted() { return "a number"; }
  static bool take(const Value& v, T& out) {
    if (!v.is_number()) return false;
    out = static_cast<T>(v.as_number());
    return true;
  }
  static Value give(T d) { return Value(static_cast<double>(d)); }
};

// Texts take a text or a number (in its printed form, as the script layer joined them).
template <>
struct Conv<std::string> {
  static std::string wanted() { return "a text"; }
  static bool take(const Value& v, std::string& out) {
    if (v.is_text()) {
      out = v.as_text();
    } else if (v.is_number()) {
      out = v.to_display();
    } else {
      return false;
    }
    return true;
  }
  static Value give(std::string s) { return Value(std::move(s)); }
};

template <>
struct Conv<List> {
  static std::string wanted() { return "a list"; }
  static bool take(const Value& v, List& out) {
    if (!v.is_list()) return false;
    out = v.as_list();
    return true;
  }
  static Value give(List l) { return Value(std::move(l)); }
};

// nil (or nothing given) is std::nullopt.
template <class T>
struct Conv<std::optional<T>> {
  static std::string wanted() { return Conv<T>::wanted() + " or nil"; }
  static bool take(const Value& v, std::optional<T>& out) {
    if (v.is_nil()) {
      out.reset();
      return true;
    }
    T t{};
    if (!Conv<T>::take(v, t)) return false;
    out = std::move(t);
    return true;
  }
  static Value give(std::optional<T> o) { return o ? Conv<T>::give(std::move(*o)) : Value(); }
};

// A layer object (a screen's proxy, a widget): nil (or a null object) is a null pointer.
template <class T>
struct Conv<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static std::string wanted() { return "an object of its kind"; }
  static bool take(const Value& v, std::shared_ptr<T>& out) {
    if (v.is_nil() || (v.is_object() && !v.object<Object>())) {
      out.reset();
      return true;
    }
    out = v.object<T>();
    return out != nullptr;
  }
  static Value give(std::shared_ptr<T> p) { return p ? Value(std::move(p)) : Value(); }
};

// A callback without values: a function value, or nil for none.
template <>
struct Conv<std::function<void()>> {
  static std::string wanted() { return "a function"; }
  static bool take(const Value& v, std::function<void()>& out) {
    if (v.is_nil()) {
      out = nullptr;
      return true;
    }
    if (!v.is_function()) return false;
    out = [v] { v.call(); };
    return true;
  }
};

template <class T>
struct Conv<std::vector<T>, std::enable_if_t<!std::is_same_v<T, Value>>> {
  static Value give(std::vector<T> items) {
    List out;
    out.reserve(items.size());
    for (auto& i : items) out.push_back(Conv<T>::give(std::move(i)));
    return Value(std::move(out));
  }
};

// A pair of results is a list of the two.
template <class A, class B>
struct Conv<std::pair<A, B>> {
  static Value give(std::pair<A, B> p) {
    return Value(List{Conv<A>::give(std::move(p.first)), Conv<B>::give(std::move(p.second))});
  }
};

// Parameter P as it is held between conversion and the call: by value, except that a reference
// to a layer object (`Proxy&`) is held as its pointer and must not be nil.
template <class P>
struct Param {
  using Held = std::remove_cvref_t<P>;
  static_assert(!std::is_lvalue_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>,
                "a named operation's parameter is a value, a const reference or an object "
                "reference");
  static std::string wanted() { return Conv<Held>::wanted(); }
  static bool take(const Value& v, Held& out) { return Conv<Held>::take(v, out); }
  static Held&& pass(Held& h) { return std::move(h); }
};
template <class T>
requires std::is_base_of_v<Object, T>
struct Param<T&> {
  using Held = std::shared_ptr<T>;
  static std::string wanted() { return "an object of its kind"; }
  static bool take(const Value& v, Held& out) {
    out = v.object<T>();
    return out != nullptr;
  }
  static T& pass(Held& h) { return *h; }
};

// A text parameter taken as a view is held as a text for the call.
template <>
struct Param<std::string_view> {
  using Held = std::string;
  static std::string wanted() { return Conv<std::string>::wanted(); }
  static bool take(const Value& v, Held& out) { return Conv<std::string>::take(v, out); }
  static std::string_view pass(const Held& h) { return h; }
};

// A last parameter that takes every value from its place on, as they come (the values a quick
// entry passes on to its opener).
struct Rest {
  Rest() = default;
  Rest(List v) : values(std::move(v)) {}  // NOLINT: a C++ caller passes its list as it is
  Rest(std::initializer_list<Value> v) : values(v) {}
  List values;
};
template <>
struct Param<Rest> {
  using Held = Rest;
  static std::string wanted() { return "values"; }
  static Rest&& pass(Rest& r) { return std::move(r); }
};
template <>
struct Param<const Rest&> : Param<Rest> {};

// Logs a value that a parameter cannot take.
void refuse(Logger& log, std::string_view op, std::size_t index, const Value* given,
            const std::string& wanted);

// Takes value I for parameter P; a Rest takes every value from I on.
template <class P, std::size_t I>
bool takeOne(Logger& log, std::string_view op, const List& a, typename Param<P>::Held& held) {
  if constexpr (std::is_same_v<typename Param<P>::Held, Rest>) {
    held.values.assign(a.begin() + static_cast<std::ptrdiff_t>(std::min(I, a.size())), a.end());
    return true;
  } else {
    static const Value nil;
    if (Param<P>::take(I < a.size() ? a[I] : nil, held)) return true;
    refuse(log, op, I, I < a.size() ? &a[I] : nullptr, Param<P>::wanted());
    return false;
  }
}

template <class... P, std::size_t... I>
bool takeAll([[maybe_unused]] Logger& log, [[maybe_unused]] std::string_view op,
             [[maybe_unused]] const List& a,
             [[maybe_unused]] std::tuple<typename Param<P>::Held...>& held,
             std::index_sequence<I...>) {
  bool ok = true;
  // Stops at the first value that does not fit.
  ((ok = ok && takeOne<P, I>(log, op, a, std::get<I>(held))), ...);
  return ok;
}

// The operation that converts a call's values for `call`, a callable taking P... and giving R.
template <class R, class... P, class F>
std::function<Value(const List&)> adapt(Logger& log, std::string name, F call) {
  return [&log, name = std::move(name), call = std::move(call)](const List& a) -> Value {
    std::tuple<typename Param<P>::Held...> held;
    if (!takeAll<P...>(log, name, a, held, std::index_sequence_for<P...>{})) return {};
    auto run = [&call](auto&... h) -> R { return call(Param<P>::pass(h)...); };
    if constexpr (std::is_void_v<R>) {
      std::apply(run, held);
      return {};
    } else {
      return Conv<std::remove_cvref_t<R>>::give(std::apply(run, held));
    }
  };
}

// What a bound operation takes, for tools that check a call before it is made: each
// parameter's kind in words, whether it may be left out (it takes nil), whether it takes every
// value from its place on, and whether a value fits it (the very conversion the call makes).
struct ParamInfo {
  std::string kind;
  bool optional = false;
  bool rest = false;
  bool (*accepts)(const Value&) = nullptr;
};
struct OpSignature {
  std::vector<ParamInfo> params;
  bool answers = false;  // it gives a result (it is not `void`)
};

template <class P>
ParamInfo paramInfo() {
  ParamInfo info;
  info.kind = Param<P>::wanted();
  if constexpr (std::is_same_v<typename Param<P>::Held, Rest>) {
    info.rest = true;
    info.optional = true;
    info.accepts = [](const Value&) { return true; };
  } else {
    info.accepts = [](const Value& v) {
      typename Param<P>::Held held{};
      return Param<P>::take(v, held);
    };
    info.optional = info.accepts(Value());
  }
  return info;
}

template <class R, class... P>
OpSignature signatureOf() {
  return OpSignature{{paramInfo<P>()...}, !std::is_void_v<R>};
}

template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class C, class R, class... P>
struct Signature<R (C::*)(P...) const> {
  template <class G>
  static std::function<Value(const List&)> adapt(Logger& log, std::string name, G g) {
    return typed::adapt<R, P...>(log, std::move(name), std::move(g));
  }
  static OpSignature signature() { return signatureOf<R, P...>(); }
};
template <class C, class R, class... P>
struct Signature<R (C::*)(P...)> : Signature<R (C::*)(P...) const> {};

}  // namespace typed

class Operations {
 public:
  using Op = std::function<Value(const List&)>;

  explicit Operations(Logger& log, Client* client = nullptr) : log_(log), client_(client) {}

  // Defines (or redefines) an operation on the call's values as they come. Use it only where
  // the values really are dynamic (a forwarded argument table, a variable count); `bind`
  // everywhere else.
  void define(const std::string& name, Op op);

  // A plain function.
  template <class R, class... P>
  void bind(const std::string& name, R (*fn)(P...)) {
    define(name, typed::adapt<R, P...>(log_, name, fn));
    signatures_[name] = typed::signatureOf<R, P...>();
  }
  // A member of feature T, reached through the Client at each call (`client.get<T>()`).
  template <class T, class R, class... P>
  void bind(const std::string& name, R (T::*fn)(P...)) {
    bindMember<T, R, P...>(name, fn);
  }
  template <class T, class R, class... P>
  void bind(const std::string& name, R (T::*fn)(P...) const) {
    bindMember<T, R, P...>(name, fn);
  }
  // A small callable with typed parameters (no `auto` parameters).
  template <class F>
  requires std::is_class_v<F>
  void bind(const std::string& name, F fn) {
    define(name, typed::Signature<F>::adapt(log_, name, std::move(fn)));
    signatures_[name] = typed::Signature<F>::signature();
  }

  bool has(std::string_view name) const;
  // Calls the operation; an undefined name writes "unresolved operation NAME" and gives nil.
  Value call(std::string_view name, const List& args = {}) const;
  // The operation itself, or an empty function.
  const Op* find(std::string_view name) const;

  // Records that table `table` names operation `name`, so that what is still unbuilt can be
  // listed.
  void refer(const std::string& table, const std::string& name);
  bool referred(std::string_view name) const;
  // (table, name) of every referred name that is not defined, in table then name order.
  std::vector<std::pair<std::string, std::string>> unresolved() const;
  std::vector<std::string> names() const;
  // What a bound operation takes; null for one defined on its values as they come (`define`).
  const typed::OpSignature* signature(std::string_view name) const;
  // Names that were called while nothing defined them and no table referred them: a call by a
  // name that `--unresolved` cannot list.
  const std::set<std::string, std::less<>>& unreferredCalls() const { return unreferredCalls_; }

 private:
  template <class T>
  T& feature();  // client.h: the Client's instance of T
  template <class T, class R, class... P, class M>
  void bindMember(const std::string& name, M fn) {
    define(name, typed::adapt<R, P...>(log_, name, [this, fn](P... p) -> R {
             return (feature<T>().*fn)(std::forward<P>(p)...);
           }));
    signatures_[name] = typed::signatureOf<R, P...>();
  }

  Logger& log_;
  Client* client_;
  std::map<std::string, Op, std::less<>> ops_;
  std::map<std::string, typed::OpSignature, std::less<>> signatures_;
  std::set<std::pair<std::string, std::string>> referred_;
  std::set<std::string, std::less<>> referredNames_;
  mutable std::set<std::string, std::less<>> unreferredCalls_;
};

}  // namespace pilgrim
