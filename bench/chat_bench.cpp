// A chat push of 50 messages read whole, then filed by 50 pulls of the host's "popChatMsg".
// BM_ChatPushFiled is the reading, the whitelist and the filing into the queues with no window
// open; BM_ChatPushDrawn adds the open window's all tab, which draws each message's row (the
// list keeping its newest 20).
#include <benchmark/benchmark.h>

#include "chat/chat_handle.h"
#include "chat/chat_window.h"
#include "core/client.h"
#include "fixtures/screens/fixture_screens.h"
#include "network/codes.h"
#include "sim/sim_host.h"

namespace pilgrim {
namespace {

std::vector<std::uint8_t> chatPush(int messages) {
  sim::PushWriter w;
  w.h(modcode::CHAT_MOD).b(messages);
  for (int k = 0; k < messages; ++k) {
    w.b(0).b(k % 4).i(2000 + k).w("玩家" + std::to_string(k)).s("head_7").b(k % 10).h(40 + k);
    w.w("<P><S s='20' t='今天去打妖怪，一起吗" + std::to_string(k) +
        "' r='0' g='180' b='255' /><S i='3' /><S s='20' t='好' r='0' g='180' b='255' /></P>");
  }
  return w.bytes();
}

void chatPushFiled(benchmark::State& state, bool drawn) {
  sim::Host host;
  Client client(host, fixtures::testModules());
  client.boot();
  std::shared_ptr<chat::ChatScreen> window;
  if (drawn) window = chat::ChatScreen::Chat_MainOpen(client);
  const int n = static_cast<int>(state.range(0));
  const auto bytes = chatPush(n);
  auto& chat = client.get<chat::ChatHandle>();
  for (auto _ : state) {
    host.net().deliverPush(bytes);
    for (int k = 0; k < n; ++k) host.entries().call("popChatMsg", {});
  }
  if (chat.queue(chat::All).nodes.size() != chat::kQueueMax || chat.waiting() != 0) {
    state.SkipWithError("the messages were not filed");
  }
  if (drawn && (!window || window->list(chat::All)->getListNodeCount() !=
                               static_cast<int>(chat::kQueueMax))) {
    state.SkipWithError("the all tab was not drawn");
  }
}
void BM_ChatPushFiled(benchmark::State& state) { chatPushFiled(state, false); }
void BM_ChatPushDrawn(benchmark::State& state) { chatPushFiled(state, true); }
BENCHMARK(BM_ChatPushFiled)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatPushDrawn)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pilgrim
