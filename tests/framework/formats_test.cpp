// The value formats, with the examples the screens rely on, and the message reader.
#include <gtest/gtest.h>

#include "framework/formats.h"
#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;
using namespace formats;

// Table-driven checks of the value formats, then of reading push bodies by format letters, then of
// the stopwatch. The format tests call plain functions and need no harness. The reading tests
// share a fixture: a test sets the format, delivers a push, and the handler leaves the values read
// in a list that the test compares afterwards. The format must therefore be set before the
// delivery.
TEST(Formats, DurationsAsHoursMinutesSeconds) {
  struct Case {
    std::int64_t t;
    const char* hms;
    const char* days;
  } cases[] = {
      {0, "00:00:00", "00:00:00"},
      {59, "00:00:59", "00:00:59"},
      {3661, "01:01:01", "01:01:01"},
      {86399, "23:59:59", "23:59:59"},
      {86400, " 1天", " 1天"},
      {2 * 86400 - 1, "47:59:59", " 1天"},
      {25 * 3600 + 61, "25:01:01", " 1天"},
      {100 * 3600, "100:00:00", " 4天"},
      {-1, "00:00:00", "00:00:00"},
      {-59, "00:00:00", "00:00:00"},
      {-60, "00:00:00", "00:00:00"},
      {-3600, "00:00:00", "00:00:00"},
      {-86400, "00:00:00", "00:00:00"},
  };
  for (const auto& c : cases) {
    // The hms column of the 86400 row holds the day text, so that row is left out here and its
    // clock text, 24:00:00, is checked after the loop.
    if (c.t != 86400) {
      EXPECT_EQ(formatDateStr(c.t), c.hms) << c.t;
    }
    // Whole days are cut, not rounded: 172799 seconds is one short of two days and gives 1, and
    // 100 hours (4.17 days) gives 4.
    EXPECT_EQ(formatDayDateStr(c.t), c.days) << c.t;
  }
  EXPECT_EQ(formatDateStr(86400), "24:00:00");
}

TEST(Formats, LargeNumbersInTenThousands) {
  struct Case {
    std::optional<double> n;
    int mode, hideOne;
    const char* text;
  } cases[] = {
      {99999999, 0, 0, "99999999"}, {100000000, 0, 0, "10000万"}, {100000000, 1, 0, "10000万"},
      {99999, 1, 0, "99999"},       {100000, 1, 0, "10万"},       {1000000, 1, 0, "100万"},
      {123456789, 0, 0, "12345万"},  {1, 1, 1, ""},               {1, 1, 0, "1"},
      {2, 1, 1, "2"},               {-5, 0, 0, ""},              {std::nullopt, 0, 0, ""},
      {0, 0, 0, "0"},               {12.5, 0, 0, "12.5"},
  };
  for (const auto& c : cases) {
    // Mode 0 shortens from 100000000 and mode 1 from 100000, so 99999 stays whole while 100000 /
    // 10000 gives 10万. The quotient is cut: 12345.6789 shows as 12345万.
    EXPECT_EQ(ReturnNumStrByNum(c.n, c.mode, c.hideOne), c.text)
        << (c.n ? *c.n : -1) << " mode " << c.mode << " hideOne " << c.hideOne;
  }
}

TEST(Formats, TextsCutByDisplayWidth) {
  struct Case {
    std::optional<std::string_view> text;
    int width;
    std::optional<std::string> cut;
  } cases[] = {
      {"悟空", 3, "悟"},    {"ab", 1, "a"},     {"ab", 5, "ab"},   {"a悟b", 3, "a悟"},
      {"悟空", 1, std::nullopt}, {"", 4, std::nullopt}, {std::nullopt, 4, std::nullopt},
      {"\x80\x80z", 1, "z"},  // stray continuation bytes are skipped
  };
  for (const auto& c : cases) {
    // A Chinese character takes two columns: in "a悟b" the first two fill 1 + 2 = 3. When not even
    // the first character fits, the answer is nullopt, not an empty text.
    EXPECT_EQ(limitString(c.text, c.width), c.cut) << (c.text ? *c.text : "nil") << " " << c.width;
  }
}

TEST(Formats, LatinLettersAndDigits) {
  EXPECT_TRUE(hasEnglish("孙悟空a"));
  EXPECT_TRUE(hasEnglish("7号"));
  EXPECT_FALSE(hasEnglish("孙悟空"));
  EXPECT_FALSE(hasEnglish("_-!"));
}

TEST(Formats, ColoursAndIcons) {
  // 16773120 is 0xFFF000, hence 255, 240, 0.
  EXPECT_EQ(ConvertRGB(16773120), (host::Color3{255, 240, 0}));
  EXPECT_EQ(ConvertRGB(0), (host::Color3{0, 0, 0}));
  EXPECT_EQ(ConvertRGB(-1), (host::Color3{255, 255, 255}));
  EXPECT_EQ(ConvertRGB(std::nullopt), (host::Color3{255, 255, 255}));
  EXPECT_EQ(ConvertRGB(0x2FD24B), (host::Color3{0x2F, 0xD2, 0x4B}));
  EXPECT_EQ(ConvertRGB(0x12345678), (host::Color3{0x34, 0x56, 0x78})) << "each part is one byte";

  struct Case {
    std::optional<std::int64_t> id;
    std::optional<std::pair<std::string_view, int>> picture;
  } cases[] = {
      {119, std::pair{"icon", 119}}, {299, std::pair{"icon", 299}}, {300, std::pair{"icon2", 0}},
      {305, std::pair{"icon2", 5}},  {499, std::pair{"icon2", 199}}, {500, std::pair{"icon3", 0}},
      {512, std::pair{"icon3", 12}}, {-1, std::nullopt},             {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    auto p = retuniconactor(c.id);
    // Must stop the test on a mismatch, since the picture is dereferenced below. An absent id
    // prints as -99 because -1 is a case of its own.
    ASSERT_EQ(p.has_value(), c.picture.has_value()) << (c.id ? *c.id : -99);
    if (p) {
      // Ids from 300 and from 500 count anew in their own set: 499 - 300 = 199, 512 - 500 = 12.
      EXPECT_EQ(p->actorname, c.picture->first);
      EXPECT_EQ(p->actionId, c.picture->second);
    }
  }
}

// A push handler that reads by format while the push is delivered.
struct ReadingTest : ::testing::Test {
  Harness h;
  List got;
  std::string format;
  void SetUp() override {
    // The format is read when the push arrives, not when the operation is defined, so one
    // definition serves every case.
    h.client.ops().define("test.readAll", [this](const List&) -> Value {
      got = readByFormat(h.host.network(), format);
      return {};
    });
  }
  void deliver(const sim::PushWriter& w) {
    h.host.entries().registHandles("handlemoudle",
                                   h.client.guard().wrap("entry handlemoudle", [this](const List&) {
                                     // Calling by name lets a test put its own reader in place by
                                     // defining the name again.
                                     return h.client.ops().call("test.readAll");
                                   }));
    h.host.net().deliverPush(w.bytes());
  }
};

TEST_F(ReadingTest, ReadsOneFieldPerLetterInOrder) {
  struct Case {
    std::string format;
    sim::PushWriter body;
    List expected;
  } cases[] = {
      {"sb", sim::PushWriter().s("长安").b(-3), {Value("长安"), Value(-3)}},
      {"bzb", sim::PushWriter().b(1).b(2), {Value(1), Value(2)}},
      {"bi", sim::PushWriter().b(7).i(70000), {Value(7), Value(70000)}},
      {"hlw", sim::PushWriter().h(-2).l(1234567890123).w("长文本"),
       {Value(-2), Value(1234567890123), Value("长文本")}},
      {"", sim::PushWriter().b(1), {}},
      {"BIS 12-", sim::PushWriter().b(1), {}},
      {"b,i s", sim::PushWriter().b(1).i(2).s("x"), {Value(1), Value(2), Value("x")}},
  };
  for (auto& c : cases) {
    format = c.format;
    // Without this, a case whose handler never ran would be compared with the previous case's
    // values.
    got.clear();
    deliver(c.body);
    // A letter that is no field type takes no bytes: "bzb" reads 1 and 2 from two adjacent bytes.
    EXPECT_EQ(got, c.expected) << "format \"" << c.format << "\"";
  }
}

TEST_F(ReadingTest, AShortPushGivesZerosAndEmptyTexts) {
  format = "bis";
  deliver(sim::PushWriter().b(5));
  EXPECT_EQ(got, (List{Value(5), Value(0), Value("")}));
  EXPECT_TRUE(h.logged("push short"));
}

TEST_F(ReadingTest, EveryReaderTakesTheNextFieldWhicheverReaderCalls) {
  h.client.ops().define("test.readAll", [this](const List&) -> Value {
    Reader r1(h.host.network());
    Reader r2(h.host.network());
    // Braces evaluate left to right, which fixes the order of the reads. Both readers share the
    // network's position; one starting afresh would meet the byte 9 where the text is expected.
    got = {r1.field('b'), r2.field('s'), r1.field('h')};
    return {};
  });
  deliver(sim::PushWriter().b(9).s("悟空").h(300));
  EXPECT_EQ(got, (List{Value(9), Value("悟空"), Value(300)}));
}

TEST(Stopwatch, LogsTheDelayOfAnOpenMeasurementOnce) {
  Harness h;
  auto& sw = h.client.get<Stopwatch>();
  sw.startPrintTime();
  h.wait(1.5);
  sw.printCountTime("done");
  EXPECT_TRUE(h.logged("done"));
  EXPECT_TRUE(h.logged("delay time is 1.5"));
  // Leaves the first measurement's lines out of the next check, which would otherwise find its
  // delay line.
  h.mark();
  sw.printCountTime();
  EXPECT_FALSE(h.logged("delay time is"));
}

}  // namespace
}  // namespace pilgrim
