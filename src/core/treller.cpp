/*
 * Runs widget handlers as tasks and carries their requests and answers through one queue. A
 * callback starts a task at once; awaiting wait_call suspends it and queues a request, schedule
 * runs the named operation, ret_back queues the answer, and schedule then resumes the task. roots_
 * owns the task frames, while running_ is the stack of tasks executing now. A handler can start
 * other tasks or have its proxy forgotten while it runs, so a task is looked up again by id
 * afterwards.
 */
#include "core/treller.h"

#include <algorithm>
#include <exception>

#include "core/guard.h"
#include "core/log.h"
#include "core/operations.h"

namespace pilgrim {

namespace {
// The pointer must not be null, because rethrowing a null exception_ptr is undefined; callers pass
// a caught exception or test the error first.
std::string errorText(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown error";
  }
}
// -1 stands for no proxy. Numbers handed out here start at 0, so it matches none of them in
// forget.
int proxyNumber(const std::shared_ptr<Proxy>& p) { return p ? p->id() : -1; }
}  // namespace

Treller::Treller(Logger& log, Operations& ops, host::Scheduler& scheduler)
    : log_(log), ops_(ops), scheduler_(scheduler) {}

Treller::~Treller() {
  // The tick callback captures this, so it is removed before the members it uses go away.
  if (tickEntry_) scheduler_.unscheduleScriptEntry(tickEntry_);
  // Suspended frames are owned here; queued events only refer to them.
  queue_.clear();
  roots_.clear();
}

ProxyPtr Treller::create_proxy() { return std::make_shared<Proxy>(proxyid_++); }

host::EventCallback Treller::create_reg_callback(ProxyPtr proxy, Handler handler) {
  Guard guard(log_);
  if (!handler) return guard.wrap("a widget event", [](const host::WidgetEvent&) {});
  // These tasks enter neither roots_ nor running_, and the local Task frees its frame when the
  // callback returns. A member handler ends at once here, since runMember gets a null proxy.
  if (!use_corout_) {
    // Without task mode the handler is called directly, without its proxy.
    return guard.wrap(
        "a widget event", [this, handler = std::move(handler)](const host::WidgetEvent& ev) {
          try {
            Task t = handler(nullptr, ev);
            if (auto e = t.error()) std::rethrow_exception(e);
          } catch (...) {
            log_.line("[treller] handler failed: " + errorText(std::current_exception()));
          }
        });
  }
  // Held weakly, so that a registered callback does not keep its proxy alive. Once the proxy is
  // gone the handler still starts, with a null proxy: a member handler then does nothing, and a
  // plain function has to check.
  std::weak_ptr<Proxy> weak = proxy;
  return guard.wrap("a widget event", [this, weak = std::move(weak),
                                       handler = std::move(handler)](const host::WidgetEvent& ev) {
    ProxyPtr p = weak.lock();
    auto body = [handler, p, ev]() { return handler(p, ev); };
    startTask(p, body);
  });
}

std::vector<Treller::Root>::iterator Treller::findRoot(std::uint64_t id) {
  // The search needs ids in ascending order, which appending and erasing both keep. With ids 3, 5
  // and 9, a search for 6 stops at 9, and the id test turns that into end().
  auto it = std::lower_bound(roots_.begin(), roots_.end(), id,
                             [](const Root& r, std::uint64_t v) { return r.id < v; });
  return it != roots_.end() && it->id == id ? it : roots_.end();
}

void Treller::startTask(ProxyPtr owner, const std::function<Task()>& body) {
  std::uint64_t id = nextRoot_++;
  trace("[treller] task {} starts for proxy {}", id, proxyNumber(owner));
  Root& r = roots_.emplace_back();
  r.id = id;
  r.owner = owner;
  r.ownerId = proxyNumber(owner);
  // Marked as running before the body starts, so wait_call can name this task and forget will not
  // erase its entry.
  running_.push_back(id);
  Task t;
  try {
    t = body();
  } catch (...) {
    // A handler that is a plain function (not a coroutine) fails here.
    running_.pop_back();
    log_.line("[treller] task " + std::to_string(id) +
              " failed: " + errorText(std::current_exception()));
    if (auto it = findRoot(id); it != roots_.end()) roots_.erase(it);
    return;
  }
  running_.pop_back();
  // The body may have started further tasks, and growing roots_ invalidates the reference taken
  // above, so the entry is searched for again.
  auto it = findRoot(id);
  if (it == roots_.end()) return;
  it->task = std::move(t);
  settle(id);
}

bool Treller::running(std::uint64_t root) const {
  return std::find(running_.begin(), running_.end(), root) != running_.end();
}

// After a task ran: report its end or failure and free it, or keep it while it waits.
void Treller::settle(std::uint64_t root) {
  auto it = findRoot(root);
  if (it == roots_.end()) return;
  Root& r = *it;
  // A dead task that is still suspended is dropped here, now that it has returned control. An
  // empty Task also counts as done.
  if (r.task.done() || r.dead) {
    if (!r.task.done()) {
      trace("[treller] task {} dropped: its screen is gone", root);
    } else if (auto e = r.task.error()) {
      log_.line("[treller] task " + std::to_string(root) + " failed: " + errorText(e));
    } else {
      trace("[treller] task {} is dead", root);
    }
    Task freed = std::move(r.task);  // freed after the table is whole again
    roots_.erase(it);
    return;
  }
  trace("[treller] task {} is suspended", root);
}

Treller::WaitCall Treller::wait_call(ProxyPtr sender, ProxyPtr target, std::string method,
                                     ArgsPtr args) {
  if (running_.empty()) {
    log_.line("[treller] wait_call of " + method + " outside a handler task: nothing to suspend");
    return WaitCall{this, nullptr};
  }
  // The answer is matched through the mark in the argument table, so a table is needed even when
  // the caller has none.
  if (!args) args = std::make_shared<Args>();
  auto ev = std::make_shared<TrellerEvent>();
  ev->action = TrellerEvent::Action::Request;
  ev->sender = sender;
  ev->target = std::move(target);
  ev->method = std::move(method);
  ev->args = args;
  ev->root = running_.back();
  args->mark = ev;
  return WaitCall{this, std::move(ev)};
}

void Treller::WaitCall::await_suspend(std::coroutine_handle<> h) {
  // The handle is that of the coroutine awaiting directly, which may be nested inside the handler,
  // while root names the outermost task. The request is queued only here, so a WaitCall that is
  // not awaited sends nothing.
  event->corout = h;
  auto it = treller->findRoot(event->root);
  if (it != treller->roots_.end()) it->waitingOn = proxyNumber(event->target);
  treller->enqueue({TrellerEvent::Action::Request, event, {}});
}

void Treller::enqueue(Queued q) {
  queue_.push_back(std::move(q));
  trace("[treller] event queued, queue length {}", queue_.size());
}

Value Treller::call_local(ProxyPtr proxy, const std::string& method, ProxyPtr sender,
                          ArgsPtr args) {
  trace("[treller] local call of {}", method);
  return ops_.call(method, {Value(proxy), Value(sender), Value(args)});
}

void Treller::ret_back(const ArgsPtr& args, Value value) {
  auto mark = args ? args->mark.lock() : nullptr;
  if (!mark) {
    log_.line(
        "args is nil or its __treller__event__ has been reset to nil(you have returned more than "
        "once)!");
    return;
  }
  // Cleared before queueing, so a second answer to the same table finds no mark and is refused.
  // The task itself is resumed later by schedule, not inside this call.
  args->mark.reset();
  enqueue({TrellerEvent::Action::Response, std::move(mark), std::move(value)});
}

void Treller::resumeRoot(std::uint64_t root, std::coroutine_handle<> h) {
  running_.push_back(root);
  // The handle may belong to a nested task; when that ends, it passes control to the task awaiting
  // it. On return the root task has therefore either ended or suspended again, which settle then
  // tells apart.
  h.resume();
  running_.pop_back();
  settle(root);
}

void Treller::schedule(double) {
  while (!queue_.empty()) {
    // Taken out of the queue before it runs, because the operation may append entries. An answer
    // given during a request is thus handled later in this same loop.
    Queued q = std::move(queue_.front());
    queue_.pop_front();
    if (q.action == TrellerEvent::Action::Request) {
      const auto& ev = q.event;
      trace("[treller] event taken: request {}, {} left", ev->method, queue_.size());
      try {
        List args{Value(ev->target), Value(ev->sender.lock()), Value(ev->args)};
        const auto* op = requestOp(ev->method);
        if (op && *op) {
          (*op)(args);
        } else {
          ops_.call(ev->method, args);  // logged as unresolved
        }
      } catch (...) {
        log_.line("[treller] request " + ev->method +
                  " failed: " + errorText(std::current_exception()));
      }
      continue;
    }
    trace("[treller] event taken: response, {} left", queue_.size());
    const auto& req = q.event;
    if (!req || !req->corout) continue;
    auto it = findRoot(req->root);
    if (it == roots_.end() || it->dead) {
      trace("[treller] response skipped: its task is gone");
      continue;
    }
    it->waitingOn = -1;
    req->answer = std::move(q.ret);
    trace("[treller] resume task {}", req->root);
    resumeRoot(req->root, req->corout);
  }
}

const std::function<Value(const List&)>* Treller::requestOp(const std::string& method) {
  // A failed lookup leaves the remembered pair untouched, so an operation defined later is still
  // found on its next request.
  if (!lastOp_ || method != lastMethod_) {
    const auto* op = ops_.find(method);
    if (!op || !*op) return nullptr;
    lastOp_ = op;
    lastMethod_ = method;
  }
  return lastOp_;
}

void Treller::start(double interval) {
  // Starting again replaces the earlier tick, so that two entries do not both drain the queue.
  if (tickEntry_) scheduler_.unscheduleScriptEntry(tickEntry_);
  tickEntry_ = scheduler_.scheduleScriptFunc(
      Guard(log_).wrap("the scheduler's tick", [this](double dt) { schedule(dt); }), interval,
      false);
}

void Treller::dump_treller() {
  log_.line("#### event queue #### =>");
  int pos = 1;
  for (const auto& q : queue_) {
    const TrellerEvent& r = *q.event;
    log_.line(fmt::sprintf("#### event %d ####", pos++));
    log_.line(fmt::sprintf("action %s, sender %d, target %d, rpc method %s\n",
                           q.action == TrellerEvent::Action::Request ? "request" : "response",
                           proxyNumber(r.sender.lock()), proxyNumber(r.target), r.method));
  }
}

void Treller::forget(const Proxy& proxy) {
  // Frames are freed once the table is whole again: freeing one may let go of the last owner of
  // a proxy, and nothing may see the table half-edited.
  std::vector<Task> freed;
  for (auto it = roots_.begin(); it != roots_.end();) {
    Root& r = *it;
    // Compares numbers, so it does not depend on the weak owner still being alive. A task owned by
    // proxy 3 and waiting on proxy 5 is dropped when either one is forgotten.
    if (r.ownerId == proxy.id() || r.waitingOn == proxy.id()) {
      if (running(r.id)) {
        // A frame cannot be destroyed while it executes, so it is only marked; settle frees it
        // once control returns.
        r.dead = true;
        ++it;
      } else {
        trace("[treller] task {} dropped with proxy {}", r.id, proxy.id());
        freed.push_back(std::move(r.task));
        it = roots_.erase(it);
      }
    } else {
      ++it;
    }
  }
}

// Counts table entries, so a handler that calls this is included itself.
std::size_t Treller::suspended_tasks() const { return roots_.size(); }

}  // namespace pilgrim
