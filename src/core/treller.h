// The event scheduler. It numbers proxies, turns widget handlers into task-starting callbacks and
// runs one first-in, first-out queue of events on the 0.1 s tick: a request event runs an
// operation for a proxy, a response event resumes the task that waits for it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/log.h"
#include "core/proxy.h"
#include "core/task.h"
#include "host/services.h"

namespace pilgrim {

class Operations;

// A request event: an operation to run for a proxy on the next tick, and the task that waits for
// its answer. The answer travels back in a response entry of the queue and is kept here.
struct TrellerEvent {
  enum class Action { Request, Response };
  Action action = Action::Request;
  std::weak_ptr<Proxy> sender;
  ProxyPtr target;
  std::string method;
  ArgsPtr args;
  std::coroutine_handle<> corout;
  std::uint64_t root = 0;  // the handler task the waiting coroutine belongs to
  Value answer;
};

namespace detail {
// A function whose parameters are all taken by value: a coroutine of it owns its arguments.
template <class F>
struct TakesValues : std::false_type {};
template <class R, class... A>
struct TakesValues<R(A...)> : std::bool_constant<(!std::is_reference_v<A> && ...)> {};

// Runs a member handler as a task that keeps its proxy alive while it runs or waits.
template <class S, class R>
Task runMember(std::shared_ptr<S> self, R (S::*member)(host::WidgetEvent), host::WidgetEvent ev) {
  if (!self) co_return;
  if constexpr (std::is_same_v<R, Task>) {
    Task inner = ((*self).*member)(ev);
    co_await inner;
  } else {
    ((*self).*member)(ev);
  }
}
}  // namespace detail

// What a widget event starts as a handler task: a plain function (or a lambda that captures
// nothing), a plain function with leading values bound (`TaskHandler::bind`), or a member
// function of the proxy's class. Never a lambda that captures: a coroutine lambda keeps its
// captures in the lambda, not in the task, so they are gone when the task resumes after a wait.
// The constructors refuse one at compile time; a plain function's parameters are copied into
// the task and live as long as it does.
class TaskHandler {
 public:
  using Plain = Task (*)(ProxyPtr, host::WidgetEvent);

  TaskHandler() = default;
  TaskHandler(std::nullptr_t) {}
  TaskHandler(Plain f) {
    if (f) call_ = f;
  }
  template <class L>
    requires(!std::is_same_v<std::decay_t<L>, TaskHandler> && std::is_convertible_v<L, Plain> &&
             !std::is_pointer_v<std::decay_t<L>>)
  TaskHandler(L lambda) : TaskHandler(static_cast<Plain>(lambda)) {}
  // A member function of the proxy's class S, returning Task or nothing: the task runs it on the
  // proxy (nothing happens when the proxy is not an S).
  template <class S, class R>
    requires std::is_base_of_v<Proxy, S> && (std::is_same_v<R, Task> || std::is_void_v<R>)
  TaskHandler(R (S::*member)(host::WidgetEvent)) {
    if (!member) return;
    call_ = [member](ProxyPtr p, host::WidgetEvent ev) -> Task {
      return detail::runMember<S, R>(std::dynamic_pointer_cast<S>(std::move(p)), member, ev);
    };
  }
  // f(values..., proxy, event): the values are copied into the task.
  template <class F, class... V>
    requires std::is_function_v<F> && detail::TakesValues<F>::value &&
             std::is_same_v<std::invoke_result_t<F*, std::decay_t<V>&..., ProxyPtr, host::WidgetEvent>,
                            Task>
  static TaskHandler bind(F* f, V&&... values) {
    TaskHandler h;
    h.call_ = [f, ... bound = std::forward<V>(values)](ProxyPtr p, host::WidgetEvent ev) -> Task {
      return f(bound..., std::move(p), ev);
    };
    return h;
  }

  explicit operator bool() const { return static_cast<bool>(call_); }
  Task operator()(ProxyPtr p, host::WidgetEvent ev) const { return call_(std::move(p), ev); }

 private:
  std::function<Task(ProxyPtr, host::WidgetEvent)> call_;
};

// A prepared start of a handler task f(values...), for `Treller::spawn`: f is a plain function,
// and each task it starts gets its own copies of the values.
class TaskStart {
 public:
  template <class F, class... V>
    requires std::is_function_v<F> && detail::TakesValues<F>::value &&
             std::is_same_v<std::invoke_result_t<F*, std::decay_t<V>&...>, Task>
  explicit TaskStart(F* f, V&&... values)
      : body_([f, ... bound = std::forward<V>(values)]() -> Task { return f(bound...); }) {}

 private:
  friend class Treller;
  std::function<Task()> body_;
};

class Treller {
 public:
  // A widget handler: runs with its proxy and the host's event values.
  using Handler = TaskHandler;

  Treller(Logger& log, Operations& ops, host::Scheduler& scheduler);
  ~Treller();
  Treller(const Treller&) = delete;
  Treller& operator=(const Treller&) = delete;

  // A new proxy numbered with `proxyid`, which then grows by 1.
  ProxyPtr create_proxy();
  template <class T, class... A>
  std::shared_ptr<T> create_proxy_as(A&&... a) {
    auto p = std::make_shared<T>(proxyid_++, std::forward<A>(a)...);
    return p;
  }
  int proxyid() const { return proxyid_; }

  // The callback a screen registers with a widget: each event starts a new task of the handler.
  // A missing handler gives a callback that does nothing.
  host::EventCallback create_reg_callback(ProxyPtr proxy, Handler handler);
  // Runs f(values...) as a new handler task owned by `owner`, at once. As for widget handlers,
  // f is a plain function: its parameters live in the task.
  void spawn(ProxyPtr owner, const TaskStart& prepared) { startTask(std::move(owner), prepared.body_); }
  template <class F, class... V>
    requires std::is_function_v<F> && detail::TakesValues<F>::value &&
             std::is_same_v<std::invoke_result_t<F*, std::decay_t<V>&...>, Task>
  void spawn(ProxyPtr owner, F* f, V&&... values) {
    spawn(std::move(owner), TaskStart(f, std::forward<V>(values)...));
  }

  // Awaitable result of wait_call.
  struct WaitCall {
    Treller* treller = nullptr;
    std::shared_ptr<TrellerEvent> event;
    bool await_ready() const noexcept { return !event; }
    void await_suspend(std::coroutine_handle<> h);
    Value await_resume() const { return event ? event->answer : Value{}; }
  };
  // Suspends the running task until `args` is answered (co_await it). Outside a handler task
  // there is nothing to suspend: the call is logged and answers nil at once.
  WaitCall wait_call(ProxyPtr sender, ProxyPtr target, std::string method, ArgsPtr args);
  // Forwarding of an operation through a proxy: task mode waits (co_await the result), local
  // mode runs the operation now with (proxy, sender, args).
  WaitCall call(ProxyPtr proxy, const std::string& method, ProxyPtr sender, ArgsPtr args) {
    return wait_call(std::move(sender), std::move(proxy), method, std::move(args));
  }
  Value call_local(ProxyPtr proxy, const std::string& method, ProxyPtr sender, ArgsPtr args);

  // Answers a waiting argument table once.
  void ret_back(const ArgsPtr& args, Value value);

  // One tick: empties the queue, including what it queues itself.
  void schedule(double dt);
  void start(double interval);
  void set_debug(bool on) { debug_ = on; }
  void set_use_corout(bool on) { use_corout_ = on; }
  bool use_corout() const { return use_corout_; }
  void dump_treller();

  // A proxy was wiped: its handler tasks, and tasks that wait on an answer from it, never
  // resume; their frames are freed (after they return control, when one is running now).
  void forget(const Proxy& proxy);

  std::size_t queue_length() const { return queue_.size(); }
  std::size_t suspended_tasks() const;

 private:
  // Runs `body` as a new handler task owned by `owner`, at once.
  void startTask(ProxyPtr owner, const std::function<Task()>& body);
  struct Root {
    std::uint64_t id = 0;
    Task task;
    std::weak_ptr<Proxy> owner;
    int ownerId = -1;
    int waitingOn = -1;
    bool dead = false;
  };
  // Trace lines are detail lines: formatted only when the trace is on and the log keeps them.
  template <class... A>
  void trace(fmt::format_string<A...> format, A&&... args) {
    if (debug_) log_.detail(format, std::forward<A>(args)...);
  }
  // A queue entry: a request, or the answer to one.
  struct Queued {
    TrellerEvent::Action action = TrellerEvent::Action::Request;
    std::shared_ptr<TrellerEvent> event;
    Value ret;
  };
  void enqueue(Queued q);
  // Tasks by id, oldest first (ids only grow, so the order is kept by appending).
  std::vector<Root>::iterator findRoot(std::uint64_t id);
  void resumeRoot(std::uint64_t root, std::coroutine_handle<> h);
  void settle(std::uint64_t root);
  bool running(std::uint64_t root) const;

  // The operation a request names: the last one found is kept (operations are redefined in
  // place and never removed, so what was found stays what the name means).
  const std::function<Value(const List&)>* requestOp(const std::string& method);

  Logger& log_;
  Operations& ops_;
  std::string lastMethod_;
  const std::function<Value(const List&)>* lastOp_ = nullptr;
  host::Scheduler& scheduler_;
  int proxyid_ = 0;
  bool use_corout_ = true;
  bool debug_ = true;
  int tickEntry_ = 0;
  std::deque<Queued> queue_;
  std::vector<Root> roots_;
  std::vector<std::uint64_t> running_;
  std::uint64_t nextRoot_ = 1;
};

}  // namespace pilgrim
