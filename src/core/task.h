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

#include <array>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <new>
#include <utility>
#include <vector>

namespace pilgrim {

namespace detail {

// Task frames come and go with every handler and every modal round trip; their memory is kept
// for the next frame of the same size class instead of going back to the allocator each time.
class FramePool {
 public:
  static constexpr std::size_t kGrain = 64, kClasses = 32, kKeep = 64;

  static void* take(std::size_t n) {
#if defined(__SANITIZE_ADDRESS__)
    return ::operator new(n);  // every frame its own, so that a use after its end is caught
#endif
    FramePool* pool = get();
    std::size_t c = (n + kGrain - 1) / kGrain;
    if (!pool || c >= kClasses) return ::operator new(n);
    auto& free = pool->free_[c];
    if (free.empty()) return ::operator new(c * kGrain);
    void* p = free.back();
    free.pop_back();
    return p;
  }
  static void give(void* p, std::size_t n) noexcept {
#if defined(__SANITIZE_ADDRESS__)
    return ::operator delete(p);
#endif
    FramePool* pool = get();
    std::size_t c = (n + kGrain - 1) / kGrain;
    if (!pool || c >= kClasses || pool->free_[c].size() >= kKeep) return ::operator delete(p);
    pool->free_[c].push_back(p);  // room was reserved: this never allocates
  }

  FramePool() {
    for (auto& f : free_) f.reserve(kKeep);
  }
  ~FramePool() {
    alive() = false;
    for (auto& f : free_) {
      for (void* p : f) ::operator delete(p);
    }
  }

 private:
  static bool& alive() {
    thread_local bool on = true;
    return on;
  }
  // Null once the thread's pool is gone (a frame freed during the thread's exit).
  static FramePool* get() {
    if (!alive()) return nullptr;
    thread_local FramePool pool;
    return &pool;
  }
  std::array<std::vector<void*>, kClasses> free_;
};

}  // namespace detail

class [[nodiscard]] Task {
 public:
  struct promise_type {
    std::exception_ptr error;
    std::coroutine_handle<> continuation;

    static void* operator new(std::size_t n) { return detail::FramePool::take(n); }
    static void operator delete(void* p, std::size_t n) noexcept { detail::FramePool::give(p, n); }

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
