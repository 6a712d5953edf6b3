#include "core/treller.h"

#include <algorithm>
#include <exception>

#include "core/guard.h"
#include "core/log.h"
#include "core/operations.h"

namespace pilgrim {

namespace {
std::string errorText(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown error";
  }
}
int proxyNumber(const std::shared_ptr<Proxy>& p) { return p ? p->id() : -1; }
}  // namespace

Treller::Treller(Logger& log, Operations& ops, host::Scheduler& scheduler)
    : log_(log), ops_(ops), scheduler_(scheduler) {}

Treller::~Treller() {
  if (tickEntry_) scheduler_.unscheduleScriptEntry(tickEntry_);
  // Suspended frames are owned here; queued events only refer to them.
  queue_.clear();
  roots_.clear();
}

ProxyPtr Treller::create_proxy() { return std::make_shared<Proxy>(proxyid_++); }

host::EventCallback Treller::create_reg_callback(ProxyPtr proxy, Handler handler) {
  if (!handler) return [](const host::WidgetEvent&) {};
  if (!use_corout_) {
    // Without task mode the handler is called directly, without its proxy.
    return [this, handler](const host::WidgetEvent& ev) {
      try {
        Task t = handler(nullptr, ev);
        if (auto e = t.error()) std::rethrow_exception(e);
      } catch (...) {
        log_.line("[treller] handler failed: " + errorText(std::current_exception()));
      }
    };
  }
  std::weak_ptr<Proxy> weak = proxy;
  return [this, weak, handler](const host::WidgetEvent& ev) {
    auto deliver = [&] {
      ProxyPtr p = weak.lock();
      auto body = [handler, p, ev]() { return handler(p, ev); };
      spawn(p, body);
    };
    Guard(log_).run("a widget event", deliver);
  };
}

void Treller::spawn(ProxyPtr owner, std::function<Task()> body) {
  std::uint64_t id = nextRoot_++;
  trace("[treller] task {} starts for proxy {}", id, proxyNumber(owner));
  Root& r = roots_[id];
  r.owner = owner;
  r.ownerId = proxyNumber(owner);
  running_.push_back(id);
  Task t;
  try {
    t = body();
  } catch (...) {
    // A handler that is a plain function (not a coroutine) fails here.
    running_.pop_back();
    log_.line("[treller] task " + std::to_string(id) +
              " failed: " + errorText(std::current_exception()));
    roots_.erase(id);
    return;
  }
  running_.pop_back();
  auto it = roots_.find(id);
  if (it == roots_.end()) return;
  it->second.task = std::move(t);
  settle(id);
}

bool Treller::running(std::uint64_t root) const {
  return std::find(running_.begin(), running_.end(), root) != running_.end();
}

// After a task ran: report its end or failure and free it, or keep it while it waits.
void Treller::settle(std::uint64_t root) {
  auto it = roots_.find(root);
  if (it == roots_.end()) return;
  Root& r = it->second;
  if (r.task.done()) {
    if (auto e = r.task.error()) {
      log_.line("[treller] task " + std::to_string(root) + " failed: " + errorText(e));
    } else {
      trace("[treller] task {} is dead", root);
    }
    roots_.erase(it);
    return;
  }
  if (r.dead) {
    trace("[treller] task {} dropped: its screen is gone", root);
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
  event->corout = h;
  auto it = treller->roots_.find(event->root);
  if (it != treller->roots_.end()) it->second.waitingOn = proxyNumber(event->target);
  treller->enqueue(event);
}

void Treller::enqueue(std::shared_ptr<TrellerEvent> ev) {
  queue_.push_back(std::move(ev));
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
  auto ev = std::make_shared<TrellerEvent>();
  ev->action = TrellerEvent::Action::Response;
  ev->evt_back = std::move(mark);
  ev->ret = std::move(value);
  args->mark.reset();
  enqueue(std::move(ev));
}

void Treller::resumeRoot(std::uint64_t root, std::coroutine_handle<> h) {
  running_.push_back(root);
  h.resume();
  running_.pop_back();
  settle(root);
}

void Treller::schedule(double) {
  while (!queue_.empty()) {
    auto ev = std::move(queue_.front());
    queue_.pop_front();
    if (ev->action == TrellerEvent::Action::Request) {
      trace("[treller] event taken: request {}, {} left", ev->method, queue_.size());
      try {
        ops_.call(ev->method, {Value(ev->target), Value(ev->sender.lock()), Value(ev->args)});
      } catch (...) {
        log_.line("[treller] request " + ev->method +
                  " failed: " + errorText(std::current_exception()));
      }
      continue;
    }
    trace("[treller] event taken: response, {} left", queue_.size());
    const auto& req = ev->evt_back;
    if (!req || !req->corout) continue;
    auto it = roots_.find(req->root);
    if (it == roots_.end() || it->second.dead) {
      trace("[treller] response skipped: its task is gone");
      continue;
    }
    it->second.waitingOn = -1;
    req->answer = ev->ret;
    trace("[treller] resume task {}", req->root);
    resumeRoot(req->root, req->corout);
  }
}

void Treller::start(double interval) {
  if (tickEntry_) scheduler_.unscheduleScriptEntry(tickEntry_);
  tickEntry_ = scheduler_.scheduleScriptFunc(
      Guard(log_).wrap("the scheduler's tick", std::function<void(double)>([this](double dt) { schedule(dt); })),
      interval, false);
}

void Treller::dump_treller() {
  log_.line("#### event queue #### =>");
  int pos = 1;
  for (const auto& ev : queue_) {
    const TrellerEvent& r = ev->action == TrellerEvent::Action::Request ? *ev : *ev->evt_back;
    log_.line(fmt::sprintf("#### event %d ####", pos++));
    log_.line(fmt::sprintf("action %s, sender %d, target %d, rpc method %s\n",
                           ev->action == TrellerEvent::Action::Request ? "request" : "response",
                           proxyNumber(r.sender.lock()), proxyNumber(r.target), r.method));
  }
}

void Treller::forget(const Proxy& proxy) {
  for (auto it = roots_.begin(); it != roots_.end();) {
    Root& r = it->second;
    if (r.ownerId == proxy.id() || r.waitingOn == proxy.id()) {
      if (running(it->first)) {
        r.dead = true;
        ++it;
      } else {
        trace("[treller] task {} dropped with proxy {}", it->first, proxy.id());
        it = roots_.erase(it);
      }
    } else {
      ++it;
    }
  }
}

std::size_t Treller::suspended_tasks() const { return roots_.size(); }

}  // namespace pilgrim
