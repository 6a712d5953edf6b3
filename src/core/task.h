// Handler tasks. Every widget event handler runs as a task: it starts at once, inside the host's
// event call, and runs until it ends or suspends on a proxy call (`co_await treller.wait_call(...)`),
// after which the scheduler's queue resumes it on a later tick.
//
// Rules this compiler makes necessary:
// - a task is resumed only from the scheduler's tick, never inline from a press or a completion;
// - never write a capturing lambda inside a co_await expression: name it first, then await;
// - coroutine parameters by value (ids, small structs, std::string), no references or views;
// - after each resume, check again that the screen and the data read before are still there.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace pilgrim {

class [[nodiscard]] Task {
 public:
  struct promise_type {
    std::exception_ptr error;
    std::coroutine_handle<> continuation;

    Task get_return_object() {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct Final {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
          auto next = h.promise().continuation;
          return next ? next : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
      };
      return Final{};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };

  Task() = default;
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { destroy(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  // The error the task ended with, if any.
  std::exception_ptr error() const { return h_ ? h_.promise().error : nullptr; }

  // Awaiting a task from another task: the inner one already ran up to its first suspension;
  // when it ends it hands control back to the awaiting one.
  bool await_ready() const noexcept { return done(); }
  void await_suspend(std::coroutine_handle<> awaiting) noexcept {
    h_.promise().continuation = awaiting;
  }
  void await_resume() const {
    if (auto e = error()) std::rethrow_exception(e);
  }

 private:
  explicit Task(std::coroutine_handle<promise_type> h) : h_(h) {}
  void destroy() {
    if (h_) {
      h_.destroy();
      h_ = {};
    }
  }
  std::coroutine_handle<promise_type> h_;
};

}  // namespace pilgrim
