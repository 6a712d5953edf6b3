// The bag push at its largest: all 80 cells in one push, half of them equipment with three
// attribute lines and three gem slots, read and stored into the shared cell records.
#include <benchmark/benchmark.h>

#include "core/client.h"
#include "modules/modules.h"
#include "network/codes.h"
#include "role/role_pack_handle.h"
#include "sim/sim_host.h"

namespace pilgrim {
namespace {

std::vector<std::uint8_t> fullBagPush() {
  sim::PushWriter w;
  w.h(modcode::PACKMOD).b(80);
  for (int pos = 0; pos < 80; ++pos) {
    if (pos % 2 == 0) {
      w.b(pos).b(0).h(100 + pos).s("金箍棒").b(pos % 7).i(500).h(20);
      w.b(3).h(12).i(1500).b(1).w("如意金箍棒，重一万三千五百斤").b(110);
      w.b(3).b(0).i(120).b(10).b(2).i(80).b(5).b(3).i(900).b(0);
      w.b(-1).h(40).b(2).b(0).i(5).b(-1).h(41).b(1).b(4).i(3).b(-3);
    } else {
      w.b(pos).b(pos % 4 == 1 ? 1 : 2);
      if (pos % 4 == 1) w.i(7000 + pos);
      w.h(60).s("蟠桃").b(1).i(20).h(1).h(5).b(1).b(1).w("吃了长生不老");
    }
  }
  return w.bytes();
}

void BM_FullBagPush(benchmark::State& state) {
  sim::Host host;
  Client client(host, layerModules());
  client.boot();
  const auto bytes = fullBagPush();
  host.net().deliverPush(bytes);  // the first push after loading fills the bag
  auto& bag = client.get<role::RolePackHandle>();
  std::size_t n = 0;
  for (auto _ : state) {
    host.net().deliverPush(bytes);
    if (++n % 4096 == 0) host.journal().clear();  // one log line a push
  }
  const auto& cells = bag.backpack_data();
  if (!cells[79] || !cells[78] || !cells[78]->body || cells[78]->body->basestats.size() != 3) {
    state.SkipWithError("the push was not read to its end");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_FullBagPush);

}  // namespace
}  // namespace pilgrim
