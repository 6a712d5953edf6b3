#include "sim/utf8_check.h"

#include <gtest/gtest.h>
#include <utf8.h>

#include <random>
#include <string>

#include "sim/sim_host.h"
#include "test_guard.h"

namespace pilgrim::sim {
namespace {

TEST(Utf8Check, RefusesWhatIsNotUtf8) {
  struct Case {
    const char* what;
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"empty", "", true},
      {"ASCII", "abc", true},
      {"ASCII longer than a word", "abcdefghijklmnopq", true},
      {"Chinese", "长安城里的悟空", true},
      {"ASCII run then Chinese", "abcdefghij长安", true},
      {"four bytes", "\xF0\x9F\x98\x80", true},
      {"highest code point", "\xF4\x8F\xBF\xBF", true},
      {"lone continuation", "\x80", false},
      {"overlong two bytes", "\xC0\xAF", false},
      {"overlong three bytes", "\xE0\x80\xAF", false},
      {"overlong four bytes", "\xF0\x80\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"not a lead byte", "\xF8\x88\x80\x80\x80", false},
      {"cut at the end", "长\xE5\xAE", false},
      {"cut by ASCII", "\xE5\xAE" "a", false},
      {"bad byte after an ASCII run", "abcdefgh\xFF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8::valid(c.bytes), c.valid) << c.what;
}

// The check says what utfcpp says, on texts made mostly of the bytes where the rules lie.
TEST(Utf8Check, AgreesWithUtfcppOnRandomTexts) {
  const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
                                 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0,
                                 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
  std::mt19937 rng(12);
  for (int n = 0; n < 50000; ++n) {
    std::string s(rng() % 20, '\0');
    for (auto& ch : s) {
      ch = static_cast<char>(rng() % 4 ? edges[rng() % std::size(edges)] : rng() % 256);
    }
    ASSERT_EQ(utf8::valid(s), ::utf8::is_valid(s.begin(), s.end())) << ::testing::PrintToString(s);
  }
}

// A text of a push that is not UTF-8 is logged and its bad bytes replaced; the fields after it
// are read where they are.
TEST(Utf8Check, APushTextThatIsNotUtf8IsReplacedAndTheReadGoesOn) {
  Host host;
  std::string text, after;
  std::int64_t last = 0;
  host.entries().registHandles("handlemoudle", guarded([&](const List&) -> Value {
                                 host.network().read_short();
                                 text = host.network().read_string8();
                                 after = host.network().read_string8();
                                 last = host.network().read_byte();
                                 return {};
                               }));
  PushWriter w;
  w.h(1).s("长\xE5\xAE").s("安").b(7);
  host.net().deliverPush(w.bytes());
  EXPECT_EQ(text, "长\xEF\xBF\xBD");
  EXPECT_EQ(after, "安");
  EXPECT_EQ(last, 7);
  EXPECT_FALSE(host.net().pushWasShort());
  ASSERT_FALSE(host.journal().entries().empty());
  EXPECT_EQ(host.journal().entries().back().what, "push text is not UTF-8; invalid bytes replaced");
}

}  // namespace
}  // namespace pilgrim::sim

namespace pilgrim::sim {
namespace {

// The text helper counts characters, not bytes: what the notice editor shows as "n/50".
TEST(TrellUtil, CountsTheCharactersOfAText) {
  TrellUtil util;
  const std::pair<const char*, int> cases[] = {
      {"", 0}, {"abc", 3}, {"新公告", 3}, {"a新b", 3}, {"悟空<>&", 5}};
  for (auto [text, n] : cases) EXPECT_EQ(util.utf8CharCount(text), n) << text;
}

}  // namespace
}  // namespace pilgrim::sim
