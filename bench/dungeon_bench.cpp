// The dungeon's chapter push read whole: a full page of 40 stages of 5 rewards each, with its
// three star boxes, from the host's delivery through dispatch to the stored page record and the
// open stage list's redraw. BM_ChapterRead is the reading and storing alone (a host without
// layouts, where no screen opens): under 50 µs a page. BM_ChapterPage adds the open list's
// redraw of one cell (the first stage locked), BM_ChapterPageShown of all 40.
#include <benchmark/benchmark.h>

#include "core/client.h"
#include "dungeon/copy_handle.h"
#include "fixtures/screens/fixture_screens.h"
#include "network/codes.h"
#include "sim/sim_host.h"

namespace pilgrim {
namespace {

std::vector<std::uint8_t> chapterPush(int stages, int rewards, bool firstLocked) {
  sim::PushWriter w;
  w.h(modcode::UI_TYPE_VIEW_ALL_DUNGEONS).b(0).b(1).b(0).s("第一章").h(1001).h(1001).b(stages);
  for (int k = 0; k < stages; ++k) {
    w.h(1001 + k);
    if (firstLocked && k == 0) {
      w.b(1);
    } else {
      w.b(0).b(3);
    }
    w.s("关卡" + std::to_string(k)).b(k % 2).s("hero_" + std::to_string(k % 4))
        .b(6).i(1000 + k).b(rewards);
    for (int r = 0; r < rewards; ++r) {
      w.b(1).h(10 + r).s("金疮药").b(r % 5).i(100 * (r + 1)).w("回血");
    }
  }
  for (int b = 0; b < 3; ++b) w.b(10 * (b + 1)).b(0).b(1).h(310).s("铜钱").b(2).i(500).s("钱");
  return w.bytes();
}

void chapterPage(benchmark::State& state, bool firstLocked, bool layouts = true) {
  sim::HostOptions options;
  // Without layouts no screen can open: what is left is the reading and storing.
  if (!layouts) options.layoutDir = "/nonexistent";
  sim::Host host(options);
  Client client(host, fixtures::testModules());
  client.boot();
  const auto bytes = chapterPush(static_cast<int>(state.range(0)), 5, firstLocked);
  auto& copy = client.get<dungeon::CopyHandle>();
  for (auto _ : state) {
    host.net().deliverPush(bytes);
    benchmark::DoNotOptimize(copy.Copy_Data());
  }
  if (!copy.Copy_Data() || copy.Copy_Data()->stages.size() != static_cast<std::size_t>(state.range(0))) {
    state.SkipWithError("the page was not read whole");
  }
}
void BM_ChapterRead(benchmark::State& state) { chapterPage(state, false, false); }
void BM_ChapterPage(benchmark::State& state) { chapterPage(state, true); }
void BM_ChapterPageShown(benchmark::State& state) { chapterPage(state, false); }
BENCHMARK(BM_ChapterRead)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChapterPage)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChapterPageShown)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pilgrim
