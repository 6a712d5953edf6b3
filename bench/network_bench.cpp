// The road to and from the server: building and sending a request of every letter, and reading
// and dispatching a push of 200 records into a feature's state, beside its floor (the same records
// read into the same state directly).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <span>

#include "modules/modules.h"
#include "core/client.h"
#include "network/codes.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "sim/sim_host.h"

#include "floor.h"

namespace pilgrim {
namespace {

namespace requests {
PILGRIM_REQUESTS((EveryLetter, C_UI_BUY_SHOP, (std::int8_t, b), (std::int16_t, h),
                  (std::int32_t, i), (std::int64_t, l), (std::string, s), (LongText, w)));
}  // namespace requests

void BM_SendAllLetters(benchmark::State& state) {
  sim::Host host;
  Client client(host, layerModules());
  client.boot();
  auto& rs = client.get<ResponseService>();
  const requests::EveryLetter request{.b = 1, .h = -2, .i = 70000, .l = 5000000000LL,
                                       .s = "长安", .w = {"一段较长的描述文本"}};
  int runs = 0;
  for (auto _ : state) {
    rs.send(request, [&runs] { ++runs; });
  }
  benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_SendAllLetters);

struct BagItem {
  std::int64_t icon = 0;
  std::string name;
  std::int64_t quality = 0;
  std::int64_t count = 0;
  std::string description;
};

// A feature handler of the usual shape: a count, then that many records, into typed state.
struct BagState {
  std::vector<BagItem> items;
};

std::vector<std::uint8_t> bagPush() {
  sim::PushWriter w;
  w.h(modcode::PACKMOD).h(200);
  for (int k = 0; k < 200; ++k) {
    w.h(100 + k).s("金箍棒" + std::to_string(k)).b(k % 6).i(k * 3).s("可大可小，随心变化的如意兵器");
  }
  return w.bytes();
}

void BM_DispatchPushOf200Records(benchmark::State& state) {
  sim::Host host;
  Client client(host, layerModules());
  client.boot();
  BagState bag;
  PushReader r(host.network());
  client.ops().define("RolePackHandle.getSvrData", [&](const List&) -> Value {
    bag.items.clear();
    std::int64_t n = PushReader::count(r.h());
    bag.items.reserve(static_cast<std::size_t>(std::min<std::int64_t>(n, 4096)));
    for (std::int64_t k = 0; k < n && !r.exhausted(); ++k) {
      BagItem it;
      it.icon = r.h();
      it.name = r.s();
      it.quality = r.b();
      it.count = r.i();
      it.description = r.s();
      if (r.exhausted()) break;
      bag.items.push_back(std::move(it));
    }
    return {};
  });
  const auto bytes = bagPush();
  for (auto _ : state) {
    host.net().deliverPush(bytes);
  }
  if (bag.items.size() != 200) state.SkipWithError("the push was not read to its end");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DispatchPushOf200Records);

// The floor: the module code checked and the records read into the same state.
[[gnu::noinline]] bool readBagOnce(BagState& bag, std::span<const std::uint8_t> bytes) {
  bench::FloorReader r{bytes};
  if (r.num(2) != modcode::PACKMOD) return false;
  bag.items.clear();
  std::int64_t n = std::max<std::int64_t>(r.num(2), 0);
  bag.items.reserve(static_cast<std::size_t>(std::min<std::int64_t>(n, 4096)));
  for (std::int64_t k = 0; k < n && !r.shortRead; ++k) {
    BagItem it;
    it.icon = r.num(2);
    it.name = r.text();
    it.quality = r.num(1);
    it.count = r.num(4);
    it.description = r.text();
    if (r.shortRead) break;
    bag.items.push_back(std::move(it));
  }
  return true;
}

void BM_DispatchPushOf200RecordsFloor(benchmark::State& state) {
  BagState bag;
  const auto bytes = bagPush();
  for (auto _ : state) {
    if (!readBagOnce(bag, bytes)) break;
    benchmark::DoNotOptimize(bag.items.data());
    benchmark::ClobberMemory();
  }
  if (bag.items.size() != 200) state.SkipWithError("the push was not read to its end");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DispatchPushOf200RecordsFloor);

}  // namespace
}  // namespace pilgrim
