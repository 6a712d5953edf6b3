// What the host receives whenever it is to call the layer back: a guarded callable. The layer's
// guard (`pilgrim::Guard`) is the only maker of one, so every callback that reaches a host
// interface (a scheduler entry, a widget event handler, the end of a timed action or a particle,
// the completion handler, an entry point) runs under it: a failure in the layer is logged there
// and the host gets the call's empty answer, never an exception.
//
// A host keeps, copies and calls it like any function. A default-made one is empty (false):
// calling it does nothing and answers the empty value.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace pilgrim {
class Guard;
}

namespace pilgrim::host {

template <class Signature>
class Guarded;

template <class R, class... A>
class Guarded<R(A...)> {
 public:
  Guarded() = default;

  explicit operator bool() const noexcept { return static_cast<bool>(fn_); }

  R operator()(A... args) const {
    if (!fn_) {
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        return R{};
      }
    }
    return fn_(std::forward<A>(args)...);
  }

 private:
  friend class ::pilgrim::Guard;
  // `fn` is already the guarded call; only the guard wraps a callable into one.
  explicit Guarded(std::function<R(A...)> fn) : fn_(std::move(fn)) {}

  std::function<R(A...)> fn_;
};

}  // namespace pilgrim::host
