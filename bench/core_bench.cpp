// The scheduler's own costs: a tick with nothing queued, a handler task that suspends on a modal
// call and resumes on the next tick, and the layer's start-up; and the cost of finding a feature.
// Each beside its floor: a bare coroutine suspended and resumed, a host and a client with no
// module, a pointer read from a plain struct.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <exception>
#include <vector>

#include "modules/modules.h"
#include "core/client.h"
#include "sim/sim_host.h"

namespace pilgrim {
namespace {

void BM_EmptyTick(benchmark::State& state) {
  sim::Host host;
  Client client(host, layerModules());
  client.boot();
  for (auto _ : state) client.treller().schedule(0.1);
}
BENCHMARK(BM_EmptyTick);

Task modal(Treller* t, ProxyPtr self, ProxyPtr dialog) {
  auto args = std::make_shared<Args>();
  Value v = co_await t->call(dialog, "show", self, args);
  benchmark::DoNotOptimize(v);
}

// One round trip: out of line, so that an instruction count can take it alone.
[[gnu::noinline]] void roundTripOnce(Treller& t, const ProxyPtr& self, const ProxyPtr& dialog,
                                     const TaskStart& body) {
  t.spawn(self, body);
  t.schedule(0.1);
  t.ret_back(dialog->args, Value(1));
  t.schedule(0.1);
}

// Start, suspend on `show`, the tick runs show, the answer, the tick resumes the task. Argument:
// 0 the scheduler's trace off, 1 on (as at load; the headless host keeps no detail lines, so none
// is formatted), 2 on and every trace line kept in the journal.
void BM_ModalTaskRoundTrip(benchmark::State& state) {
  sim::Host host;
  Client client(host, layerModules());
  client.boot();
  Treller& t = client.treller();
  t.set_debug(state.range(0) != 0);
  host.journal().keepDetail(state.range(0) == 2);
  auto self = t.create_proxy();
  auto dialog = t.create_proxy();
  Treller* tp = &t;
  TaskStart body(&modal, tp, self, dialog);
  for (auto _ : state) {
    roundTripOnce(t, self, dialog, body);
  }
}
BENCHMARK(BM_ModalTaskRoundTrip)->Arg(0)->Arg(1)->Arg(2);

// The floor: a plain coroutine (its frame from the allocator) that starts, suspends on a question
// whose answer is queued, and is resumed to its end with the answer.
struct PlainTask {
  struct promise_type {
    PlainTask get_return_object() {
      return PlainTask{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  std::coroutine_handle<promise_type> handle;
};
struct PlainQueue {
  std::vector<std::coroutine_handle<>> waiting;
  int answer = 0;
};
struct Ask {
  PlainQueue* queue;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) { queue->waiting.push_back(h); }
  int await_resume() const noexcept { return queue->answer; }
};
PlainTask plainModal(PlainQueue* queue) {
  int v = co_await Ask{queue};
  benchmark::DoNotOptimize(v);
}

[[gnu::noinline]] void plainRoundTripOnce(PlainQueue& queue) {
  PlainTask task = plainModal(&queue);
  queue.answer = 1;
  auto h = queue.waiting.back();
  queue.waiting.pop_back();
  h.resume();
  task.handle.destroy();
}

void BM_ModalTaskRoundTripFloor(benchmark::State& state) {
  PlainQueue queue;
  queue.waiting.reserve(1);
  for (auto _ : state) plainRoundTripOnce(queue);
}
BENCHMARK(BM_ModalTaskRoundTripFloor);

void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) {
    sim::Host host;
    Client client(host, layerModules());
    client.boot();
    benchmark::DoNotOptimize(client.loadedModules().size());
  }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMicrosecond);

// The floor: the headless host and a client whose module table is empty, started.
void BM_StartUpFloor(benchmark::State& state) {
  for (auto _ : state) {
    sim::Host host;
    Client client(host, ModuleTable{});
    client.boot();
    benchmark::DoNotOptimize(client.loadedModules().size());
  }
}
BENCHMARK(BM_StartUpFloor)->Unit(benchmark::kMicrosecond);

// Finding a feature must not grow dearer with the features installed before it: the first
// feature installed (before start-up) and the last one (after every module) cost the same.
struct FirstInstalled {
  explicit FirstInstalled(Client&) {}
  int value = 1;
};
struct LastInstalled {
  explicit LastInstalled(Client&) {}
  int value = 2;
};

// One look-up: out of line, so that an instruction count can take it alone.
template <class T>
[[gnu::noinline]] int getOnce(Client& client) {
  return client.get<T>().value;
}

// Argument: 0 the first feature installed, 1 the last.
void BM_GetFeature(benchmark::State& state) {
  sim::Host host;
  Client client(host, layerModules());
  client.install<FirstInstalled>();
  client.boot();
  client.install<LastInstalled>();
  const bool last = state.range(0) == 1;
  for (auto _ : state) {
    int v = last ? getOnce<LastInstalled>(client) : getOnce<FirstInstalled>(client);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_GetFeature)->Arg(0)->Arg(1);

// The floor: the feature's value read through a pointer that a plain struct holds.
struct PlainFeatures {
  FirstInstalled* first = nullptr;
};
[[gnu::noinline]] int plainGetOnce(const PlainFeatures& features) { return features.first->value; }

void BM_GetFeatureFloor(benchmark::State& state) {
  sim::Host host;
  Client client(host, ModuleTable{});
  PlainFeatures features{&client.install<FirstInstalled>()};
  for (auto _ : state) {
    int v = plainGetOnce(features);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_GetFeatureFloor);

}  // namespace
}  // namespace pilgrim
