// The guard of the host boundary. Every call from the host into the layer runs under it: the
// entry points (and so the push handler), the completion handler, scheduler entries and
// countdowns, the end callbacks of timed actions and widget events. An exception is logged with
// what was being called and the host gets the call's empty answer: the layer goes on, and the
// host's frame loop never sees it.
//
// The layer never hands the host a callback of its own making unguarded: it wraps it here.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/log.h"

namespace pilgrim {

class Guard {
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
  // kept as it is, other names are copied.
  template <class R, class... A>
  std::function<R(A...)> wrap(const char* what, std::function<R(A...)> fn) const {
    if (!fn) return fn;
    return [g = *this, what, fn = std::move(fn)](A... args) -> R {
      return g.run(what, fn, std::forward<A>(args)...);
    };
  }
  template <class R, class... A>
  std::function<R(A...)> wrap(std::string what, std::function<R(A...)> fn) const {
    if (!fn) return fn;
    return [g = *this, what = std::move(what), fn = std::move(fn)](A... args) -> R {
      return g.run(what, fn, std::forward<A>(args)...);
    };
  }

 private:
  void fault(std::string_view what, std::string_view reason) const noexcept {
    try {
      log_->line("[guard] " + std::string(what) + " failed: " + std::string(reason));
    } catch (...) {
      // Nothing is left to tell it with.
    }
  }

  Logger* log_;
};

}  // namespace pilgrim
