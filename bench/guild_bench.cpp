// A members push of 200 members read into the guild's records (BM_GuildMembersRead), and the
// same push read with the guild window open on its members tab, whose page is then drawn again
// (its first ten rows, their render batches) as an entry of the tab draws it, the rows then
// dropping into place outside the timing (BM_GuildMembersPageDrawn).
#include <benchmark/benchmark.h>

#include "core/client.h"
#include "fixtures/screens/fixture_screens.h"
#include "guild/faction_handle.h"
#include "guild/guild_window.h"
#include "guild/members.h"
#include "network/codes.h"
#include "sim/sim_host.h"

namespace pilgrim {
namespace {

std::vector<std::uint8_t> membersPush(int members) {
  sim::PushWriter w;
  w.h(modcode::UI_TYPE_VIEW_MYALLY).b(1).i(members);
  for (int k = 0; k < members; ++k) {
    w.i(1000 + k).b(k == 0 ? 0 : 1 + k % 3).b(k % 4).s("成员" + std::to_string(k)).s("head_7.png");
    w.b(k % 10).h(30 + k % 60).i(500 + k).i(k).b(k % 2).b(k % 3 == 0 ? 0 : 1);
  }
  return w.bytes();
}

void BM_GuildMembersRead(benchmark::State& state) {
  sim::Host host;
  Client client(host, fixtures::testModules());
  client.boot();
  const int n = static_cast<int>(state.range(0));
  const auto bytes = membersPush(n);
  for (auto _ : state) {
    host.net().deliverPush(bytes);
    host.journal().letGo(host.journal().size());
  }
  const auto& list = client.get<guild::FactionHandle>().Faction_data().memberlist;
  if (!list || static_cast<int>(list->rows.size()) != n) state.SkipWithError("the members were not read");
}
BENCHMARK(BM_GuildMembersRead)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_GuildMembersPageDrawn(benchmark::State& state) {
  sim::Host host;
  Client client(host, fixtures::testModules());
  client.boot();
  host.gameCore().hero.props[31] = 7;
  const int n = static_cast<int>(state.range(0));
  const auto bytes = membersPush(n);
  client.get<guild::FactionHandle>().Faction_main_Open(3);
  host.net().deliverPush(bytes);
  host.net().complete(messagecode::C_UI_VIEW_MYALLY, 0);
  auto window = guild::GuildWindow::find(client);
  if (!window || !window->membersPage()) {
    state.SkipWithError("the members tab did not open");
    return;
  }
  for (auto _ : state) {
    host.net().deliverPush(bytes);
    window->entryForm(3);
    // The rows drop into place and what the host was asked is let go, outside the timing.
    state.PauseTiming();
    host.wait(1);
    host.journal().letGo(host.journal().size());
    state.ResumeTiming();
  }
  if (window->currentView() != 3) state.SkipWithError("the members page was not drawn");
}
BENCHMARK(BM_GuildMembersPageDrawn)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pilgrim
