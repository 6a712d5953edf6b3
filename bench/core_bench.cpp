// The scheduler's own costs: a tick with nothing queued, a handler task that suspends on a modal
// call and resumes on the next tick, and the layer's start-up; and the cost of finding a feature.
#include <benchmark/benchmark.h>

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

void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) {
    sim::Host host;
    Client client(host, layerModules());
    client.boot();
    benchmark::DoNotOptimize(client.loadedModules().size());
  }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMicrosecond);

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

}  // namespace
}  // namespace pilgrim
