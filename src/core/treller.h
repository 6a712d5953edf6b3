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

class Treller {
 public:
  // A widget handler: runs with its proxy and the host's event values.
  using Handler = std::function<Task(ProxyPtr, host::WidgetEvent)>;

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
  // Runs `body` as a new handler task owned by `owner`, at once.
  void spawn(ProxyPtr owner, const std::function<Task()>& body);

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
