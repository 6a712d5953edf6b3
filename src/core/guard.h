// The guard of the host boundary. Every call from the host into the layer runs under it: the
// entry points (and so the push handler), the completion handler, scheduler entries and
// countdowns, the end callbacks of timed actions and particles, and widget events. An exception
// is logged with what was being called and the host gets the call's empty answer: the layer goes
// on, and the host's frame loop never sees it.
//
// The host interfaces take only a `host::Guarded` callable, and the guard is its only maker
// (`wrap`): a callback handed to the host without the guard does not build.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/log.h"
#include "host/guarded.h"

namespace pilgrim {

namespace detail {
template <class F>
struct SignatureOf;
template <class R, class... A>
struct SignatureOf<std::function<R(A...)>> {
  using type = R(A...);
};
// The call signature of a callable with one (a lambda that is not generic, a function, a
// std::function).
template <class F>
using SignatureOfT =
    typename SignatureOf<decltype(std::function{std::declval<std::decay_t<F>>()})>::type;

template <class Signature>
struct GuardedMaker;
}  // namespace detail

class Guard final {
 public:
  explicit Guard(Logger& log) : log_(&log) {}

  // Calls f(args...) under the guard; a failure gives R{} (nothing for void).
  template <class F, class... A>
  auto run(std::string_view what, F& f, A&&... args) const noexcept
      -> std::invoke_result_t<F&, A...> {
    using R = std::invoke_result_t<F&, A...>;
    try {
      return f(std::forward<A>(args)...);
    } catch (const std::exception& e) {
      fault(what, e.what());
    } catch (...) {
      fault(what, "an exception that is not a std::exception");
    }
    if constexpr (!std::is_void_v<R>) return R{};
  }

  // `fn` guarded, for handing to the host. `what` names the call in the log line; a literal is
  // kept as it is, other names are copied. The signature is the callable's own unless given
  // (`wrap<void(double)>(...)`); an empty std::function gives an empty guarded callable.
  template <class Signature = void, class F>
  auto wrap(const char* what, F&& fn) const {
    return make<Signature>(what, std::forward<F>(fn));
  }
  template <class Signature = void, class F>
  auto wrap(std::string what, F&& fn) const {
    return make<Signature>(std::move(what), std::forward<F>(fn));
  }

 private:
  template <class Signature>
  friend struct detail::GuardedMaker;

  template <class Signature, class What, class F>
  auto make(What what, F&& fn) const {
    using S = std::conditional_t<std::is_void_v<Signature>, detail::SignatureOfT<F>, Signature>;
    return detail::GuardedMaker<S>::make(*this, std::move(what), std::forward<F>(fn));
  }

  template <class Signature>
  static host::Guarded<Signature> made(std::function<Signature> fn) {
    return host::Guarded<Signature>(std::move(fn));
  }

  void fault(std::string_view what, std::string_view reason) const noexcept {
    try {
      log_->line("[guard] " + std::string(what) + " failed: " + std::string(reason));
    } catch (...) {
      // Nothing is left to tell it with.
    }
  }

  Logger* log_;
};

namespace detail {
template <class R, class... A>
struct GuardedMaker<R(A...)> {
  template <class What, class F>
  static host::Guarded<R(A...)> make(const Guard& g, What what, F&& fn) {
    using Fn = std::decay_t<F>;
    if constexpr (std::is_constructible_v<bool, const Fn&>) {
      if (!static_cast<bool>(fn)) return {};
    }
    return Guard::made<R(A...)>(
        [g, what = std::move(what), f = Fn(std::forward<F>(fn))](A... args) -> R {
          return g.run(what, f, std::forward<A>(args)...);
        });
  }
};
}  // namespace detail

}  // namespace pilgrim
