// Every module code of the dispatch table gets hundreds of bad bodies: empty, short, long,
// garbage, and counts of -1 and 127 with little or nothing after them. The layer must not crash
// (the sanitizers watch every read and write), must not read outside the push, and must still
// answer a good push afterwards.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "messages/msgbox_handle.h"
#include "network/push_dispatch.h"
#include "messages/roll_messages.h"
#include "network_fixture.h"
#include "test_requests.h"

namespace pilgrim::testing {
namespace {

std::vector<std::uint8_t> badBody(std::mt19937& rng, int k) {
  std::uniform_int_distribution<int> byte(0, 255);
  auto random = [&](std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (auto& b : v) b = static_cast<std::uint8_t>(byte(rng));
    return v;
  };
  switch (k % 6) {
    case 0: return {};
    case 1: return random(1 + k % 4);  // shorter than most first fields
    case 2: return random(200 + k % 1800);  // long garbage
    case 3: {  // a kind or flag, then a count of -1 and a little
      auto v = random(1 + k % 5);
      v.push_back(0xFF);
      auto tail = random(k % 7);
      v.insert(v.end(), tail.begin(), tail.end());
      return v;
    }
    case 4: {  // a count of 127 with a short body
      auto v = random(k % 6);
      v.push_back(127);
      auto tail = random(k % 9);
      v.insert(v.end(), tail.begin(), tail.end());
      return v;
    }
    default: {  // texts whose length runs past the end
      std::vector<std::uint8_t> v{static_cast<std::uint8_t>(k % 4), 0xFF, 0xF0, 'a', 'b'};
      return v;
    }
  }
}

TEST(PushRobustness, BadBodiesForEveryModuleCodeNeverBreakTheLayer) {
  Harness h;
  std::set<std::uint16_t> codes;
  for (const auto& r : dispatch::rows()) codes.insert(r.module);
  for (auto c : {modcode::AttACHMENT_MOD, modcode::UI_TYPE_ITEM_FILL,
                 modcode::UI_TYPE_NORMAL_QUESTION}) {
    codes.insert(c);
  }
  std::mt19937 rng(20261226);
  constexpr int kBodies = 300;
  for (std::uint16_t code : codes) {
    for (int k = 0; k < kBodies; ++k) {
      std::vector<std::uint8_t> push{static_cast<std::uint8_t>(code >> 8),
                                     static_cast<std::uint8_t>(code)};
      auto body = badBody(rng, k);
      push.insert(push.end(), body.begin(), body.end());
      h.host.net().deliverPush(std::move(push));
      if (k % 50 == 0) h.tick();
    }
  }
  // Then a flood of texts that float, in one frame: 80 plain texts and a hint of 80 lines.
  for (int k = 0; k < 80; ++k) {
    h.push(modcode::MSGBOX_MOD, sim::PushWriter().b(0).w("提示" + std::to_string(k)));
  }
  sim::PushWriter hint;
  hint.b(0).h(640).h(360).b(80);
  for (int k = 0; k < 80; ++k) hint.w("行" + std::to_string(k));
  h.push(modcode::UI_TYPE_ENCHANT_HINT, hint);
  h.host.journal().clear();

  // The floating queues stay within their cap of 50 waiting texts a channel whatever came.
  auto& roll = h.client.get<RollMessages>();
  EXPECT_EQ(roll.waiting(0), 50u);
  EXPECT_EQ(roll.waiting(1), 50u);

  // A good confirm record and its status-2 completion still work.
  h.push(modcode::MSGBOX_MOD, sim::PushWriter()
                                  .b(1).w("再来一次？").s("").b(1).i(messagecode::C_UI_BUY_SHOP)
                                  .b(1).b(2).i(77));
  auto& mb = h.client.get<MsgboxHandle>();
  ASSERT_TRUE(mb.confirmRecord());
  EXPECT_EQ(mb.confirmRecord()->param, (values(77)));
  int runs = 0;
  h.client.get<ResponseService>().send(requests::ViewShop{}, [&] { ++runs; });
  h.complete(messagecode::C_UI_VIEW_SHOP);
  EXPECT_EQ(runs, 1);
  std::vector<std::string> floats;
  h.client.setObserver([&](std::string_view what, const List& v) {
    if (what == "float") floats.push_back(v[0].as_text());
  });
  h.push(modcode::MSGBOX_MOD, sim::PushWriter().b(0).w("还在"));
  EXPECT_EQ(floats, std::vector<std::string>{"还在"});
}

}  // namespace
}  // namespace pilgrim::testing
