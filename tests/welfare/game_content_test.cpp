// The content records of the elite draw, the slot machine and the money cat: what each body
// carries by its mode, what a body leaves out keeps its value, and a body that ends early gives
// nothing at all.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/constants.h"
#include "harness.h"
#include "network/handle_base.h"
#include "welfare/type5_content.h"
#include "welfare/type6_content.h"
#include "welfare/type7_content.h"

namespace pilgrim::testing {
namespace {

using welfare::EliteDrawContent;
using welfare::MoneyCatContent;
using welfare::SlotMachineContent;

// Feeds hand-written bodies to the three content readers and checks the records they return.
// readBytes delivers the bytes as a push under this module code and runs the reader inside the
// hook, so it reads from the network layer as in the running client. A reader takes the record
// before the push and returns a new one, or nothing if the body ends early. Small writers build
// the bodies, and everyCutGivesNothing tries each shorter length of a body before the whole one.
constexpr std::uint16_t kProbe = 0x7F01;  // a module code no dispatch row reads

// Delivers `bytes` as a push of the probe module and runs `read` on it as a push reader would.
template <class R>
R readBytes(Harness& h, const std::vector<std::uint8_t>& bytes,
            const std::function<R(PushReader&)>& read) {
  // The value stays as made here if the hook never runs; for an optional that means empty, the
  // same as a failed read.
  R out{};
  // The hook refers to this call's locals, so a push of the probe module may be delivered only
  // while the call is running.
  h.client.get<ModuleHooks>().set(kProbe, [&] {
    PushReader in(h.host.network());
    out = read(in);
  });
  sim::PushWriter head;
  // The module code goes in front, as it selects the hook. The reader then starts at the first
  // byte of the body.
  head.h(kProbe);
  auto all = head.bytes();
  all.insert(all.end(), bytes.begin(), bytes.end());
  h.host.net().deliverPush(std::move(all));
  return out;
}

// Every cut of a whole body reads as nothing: the reader never gives a record made of missing
// fields.
template <class C>
void everyCutGivesNothing(const sim::PushWriter& body,
                          std::optional<C> (*read)(PushReader&, const C&), const C& before) {
  const auto& whole = body.bytes();
  Harness h;  // the readers keep nothing: one layer takes every cut
  // The cuts run from no bytes at all to one byte short of the whole, so a break inside a number
  // or a string is tried as well as one between fields.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    // The type is written out because it can't be deduced from a lambda passed as a std::function.
    auto got = readBytes<std::optional<C>>(
        h, cut, [&](PushReader& in) { return read(in, before); });
    EXPECT_FALSE(got.has_value()) << "cut at byte " << n << " of " << whole.size();
  }
  auto got = readBytes<std::optional<C>>(h, whole, [&](PushReader& in) { return read(in, before); });
  EXPECT_TRUE(got.has_value()) << "the whole body";
  // Without this check a reader that stopped too soon could pass: it would still return a record
  // and leave bytes behind.
  EXPECT_EQ(h.host.net().lastUnread(), 0u) << "the whole body is read to its end";
}

// Appends the block that ends the elite draw and slot machine bodies: score, rank, number of rows,
// then the rows. A row's score is 1000 minus its rank, so rank 2 must read back as 998.
sim::PushWriter& ranking(sim::PushWriter& w, std::int64_t score, std::int64_t rank,
                         const std::vector<std::pair<std::int64_t, std::string>>& rows) {
  w.i(score).h(rank).b(static_cast<std::int64_t>(rows.size()));
  for (const auto& [r, name] : rows) w.b(r).s(name).i(1000 - r);
  return w;
}

// A complete mode 0 body; the grade is a parameter because the reader stores it plus 1 and picks
// the name's colour by it.
sim::PushWriter eliteHeader(std::int64_t grade) {
  sim::PushWriter w;
  w.b(0).s("12月28日-12月31日").s("精英抽奖").h(50).h(450).s("jl_1001").s("紫霞").b(grade);
  return ranking(w, 320, 4, {{1, "悟空"}, {2, "八戒"}, {3, "沙僧"}});
}

// ----- type 5

TEST(EliteDrawContent, AHeaderBodyFillsEverythingAndALaterBodyOnlyTheRanking) {
  Harness h;
  auto first = readBytes<std::optional<EliteDrawContent>>(
      h, eliteHeader(3).bytes(), [](PushReader& in) { return welfare::readEliteDraw(in, {}); });
  ASSERT_TRUE(first);
  EXPECT_EQ(first->huodongTime, "12月28日-12月31日");
  EXPECT_EQ(first->title, "精英抽奖");
  EXPECT_EQ(first->oneTime, 50);
  EXPECT_EQ(first->tenTime, 450);
  EXPECT_EQ(first->jlactorname, "jl_1001");
  EXPECT_EQ(first->jlname, "紫霞");
  EXPECT_EQ(first->pinzhi, 4);  // the sent grade plus 1
  EXPECT_EQ(first->ringAnimation(), "3");
  EXPECT_EQ(first->namecolor, PET_QUALITY[4].nameColor);
  EXPECT_EQ(first->ranking.jifen, 320);
  EXPECT_EQ(first->ranking.paiming, 4);
  ASSERT_EQ(first->ranking.rows.size(), 3u);
  EXPECT_EQ(first->ranking.rows[1].name, "八戒");
  EXPECT_EQ(first->ranking.rows[1].jifen, 998);

  // a body of another mode: no header fields, a shorter ranking that replaces the old one
  sim::PushWriter later;
  later.b(1);
  ranking(later, 900, 1, {{1, "唐僧"}});
  Harness h2;
  auto next = readBytes<std::optional<EliteDrawContent>>(
      h2, later.bytes(), [&](PushReader& in) { return welfare::readEliteDraw(in, *first); });
  ASSERT_TRUE(next);
  EXPECT_EQ(next->title, "精英抽奖");
  EXPECT_EQ(next->tenTime, 450);
  EXPECT_EQ(next->pinzhi, 4);
  EXPECT_EQ(next->ranking.jifen, 900);
  EXPECT_EQ(next->ranking.paiming, 1);
  ASSERT_EQ(next->ranking.rows.size(), 1u);
  EXPECT_EQ(next->ranking.rows[0].name, "唐僧");
}

TEST(EliteDrawContent, AGradeWithoutARowTakesRowOnesColour) {
  // Stored plus 1, these become -1, 0, 7 and 101. The stored grade keeps such a number and only
  // the colour falls back to row 1; that holds for 0 too, so row 0 is not used.
  for (std::int64_t sent : {-2, -1, 6, 100}) {
    Harness h;
    auto c = readBytes<std::optional<EliteDrawContent>>(
        h, eliteHeader(sent).bytes(), [](PushReader& in) { return welfare::readEliteDraw(in, {}); });
    ASSERT_TRUE(c) << sent;
    EXPECT_EQ(c->pinzhi, sent + 1);
    EXPECT_EQ(c->namecolor, PET_QUALITY[1].nameColor) << sent;
  }
  // The loop starts at 1 because grade 0 belongs to the fallback above.
  for (std::int64_t grade = 1; grade < static_cast<std::int64_t>(PET_QUALITY.size()); ++grade) {
    EXPECT_EQ(welfare::eliteNameColor(grade), PET_QUALITY[static_cast<std::size_t>(grade)].nameColor);
  }
}

TEST(EliteDrawContent, AShortBodyGivesNothing) {
  everyCutGivesNothing<EliteDrawContent>(eliteHeader(2), &welfare::readEliteDraw, {});
}

TEST(EliteDrawContent, ANegativeRowCountReadsNoRow) {
  sim::PushWriter w;
  // The count is read as a signed byte, so -3 means no rows and not 253. The body is complete as
  // it stands, and the reader returns a record.
  w.b(1).i(5).h(7).b(-3);
  Harness h;
  auto c = readBytes<std::optional<EliteDrawContent>>(
      h, w.bytes(), [](PushReader& in) { return welfare::readEliteDraw(in, {}); });
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->ranking.rows.empty());
  EXPECT_EQ(c->ranking.paiming, 7);
}

// ----- type 6

sim::PushWriter& prize(sim::PushWriter& w, std::int64_t id, std::int64_t icon, std::int64_t count) {
  return w.i(id).h(icon).s("奖品" + std::to_string(id)).b(2).i(count).s("说明");
}

// The entries are chosen for the checks: a count of 1 shows no number, 200000 shows as 20万, and
// the id 502 comes twice.
sim::PushWriter slotPrizes() {
  sim::PushWriter w;
  w.b(0).s("活动时间").h(20).b(4);
  prize(w, 501, 1101, 1);
  prize(w, 502, 1102, 5);
  prize(w, 503, 1103, 200000);
  prize(w, 502, 1104, 9);  // the same id again: a result finds the first
  return ranking(w, 10, 2, {{1, "悟空"}, {2, "八戒"}});
}

// A mode 1 body has the three result ids and fanbei before the ranking, but no prizes, time or
// price.
sim::PushWriter slotSpin(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t fanbei) {
  sim::PushWriter w;
  w.b(1).i(a).i(b).i(c).b(fanbei);
  return ranking(w, 60, 1, {{1, "唐僧"}});
}

SlotMachineContent readSlot(const sim::PushWriter& body, const SlotMachineContent& before = {}) {
  Harness h;
  auto c = readBytes<std::optional<SlotMachineContent>>(
      h, body.bytes(), [&](PushReader& in) { return welfare::readSlotMachine(in, before); });
  // An ASSERT can't be used in a function that returns a value, so a failed read is reported here
  // and the caller goes on with an empty record.
  EXPECT_TRUE(c);
  return c.value_or(SlotMachineContent{});
}

TEST(SlotMachineContent, ThePrizeListComesInReelOrderWithWhatItsCellsShow) {
  auto c = readSlot(slotPrizes());
  EXPECT_EQ(c.huodongTime, "活动时间");
  EXPECT_EQ(c.needYuanbao, 20);
  ASSERT_EQ(c.awards.size(), 4u);
  EXPECT_EQ(c.awards[0].id, 501);
  EXPECT_EQ(c.awards[2].reward.iconid, 1103);
  EXPECT_EQ(c.awards[2].reward.numstr, "20万");
  EXPECT_EQ(c.awards[0].reward.numstr, "");
  EXPECT_EQ(c.ranking.rows.size(), 2u);
  // No spin has come yet, so every reel must answer with null and not with the first prize.
  for (int k = 0; k < SlotMachineContent::kReels; ++k) EXPECT_EQ(c.result(k), nullptr);
}

TEST(SlotMachineContent, ASpinFindsEachResultInThePrizeListAsItStands) {
  // The prize list is read once and handed to each spin as the record before, so no case sees the
  // results of another.
  const auto prizes = readSlot(slotPrizes());
  struct Case {
    std::int64_t ids[3];
    std::int64_t fanbei;
    // With the ids 503, 999 and 501 the reels stand at 3, nowhere and 1: 503 is the third prize,
    // 999 isn't in the list and 501 is the first.
    std::optional<int> at[3];  // positions from 1
  } cases[] = {
      {{501, 502, 503}, 3, {1, 2, 3}},
      {{502, 502, 502}, 2, {2, 2, 2}},  // a repeated id is the first entry with it
      {{503, 999, 501}, 1, {3, std::nullopt, 1}},
      {{-1, 0, 999}, 0, {std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& k : cases) {
    auto c = readSlot(slotSpin(k.ids[0], k.ids[1], k.ids[2], k.fanbei), prizes);
    EXPECT_EQ(c.fanbei, k.fanbei);
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(c.awardsIndex[static_cast<std::size_t>(r)], k.at[r]) << k.ids[r];
      EXPECT_EQ(c.result(r) == nullptr, !k.at[r].has_value());
    }
    // a spin body keeps the prize list, the time and the price, and replaces the ranking
    EXPECT_EQ(c.awards.size(), 4u);
    EXPECT_EQ(c.needYuanbao, 20);
    EXPECT_EQ(c.ranking.jifen, 60);
    ASSERT_EQ(c.ranking.rows.size(), 1u);
  }
}

TEST(SlotMachineContent, AnotherModeCarriesOnlyTheRanking) {
  auto spun = readSlot(slotSpin(501, 502, 503, 3), readSlot(slotPrizes()));
  sim::PushWriter w;
  // Mode 7 is neither the prize list nor a spin. The reader goes straight to the ranking, and the
  // last spin's fanbei and positions stay.
  w.b(7);
  ranking(w, 77, 9, {});
  auto c = readSlot(w, spun);
  EXPECT_EQ(c.awards.size(), 4u);
  EXPECT_EQ(c.fanbei, 3);
  EXPECT_EQ(c.awardsIndex[2], std::optional<int>(3));
  EXPECT_EQ(c.ranking.jifen, 77);
  EXPECT_TRUE(c.ranking.rows.empty());
}

TEST(SlotMachineContent, AShortBodyGivesNothing) {
  everyCutGivesNothing<SlotMachineContent>(slotPrizes(), &welfare::readSlotMachine, {});
  // The record before already holds a prize list, yet a cut spin must give nothing, not that older
  // record.
  everyCutGivesNothing<SlotMachineContent>(slotSpin(501, 502, 503, 2), &welfare::readSlotMachine,
                                           readSlot(slotPrizes()));
}

// ----- type 7

MoneyCatContent readCat(const sim::PushWriter& body, const MoneyCatContent& before = {}) {
  Harness h;
  auto c = readBytes<std::optional<MoneyCatContent>>(
      h, body.bytes(), [&](PushReader& in) { return welfare::readMoneyCat(in, before); });
  EXPECT_TRUE(c);
  return c.value_or(MoneyCatContent{});
}

sim::PushWriter catHeader() {
  sim::PushWriter w;
  // The order is mode, tries left, price, time, tries in all and description. The two numbers of
  // tries are apart on the wire but shown together as 5/10.
  w.b(0).b(5).h(100).s("活动时间").b(10).s("招财猫来了");
  return w;
}

TEST(MoneyCatContent, AHeaderThenATryResult) {
  MoneyCatContent none;
  EXPECT_EQ(none.triesText(), "0/0");
  auto header = readCat(catHeader());
  EXPECT_EQ(header.triesText(), "5/10");
  EXPECT_EQ(header.needYuanbao, 100);
  EXPECT_EQ(header.huodongTime, "活动时间");
  EXPECT_EQ(header.desc, std::optional<std::string>("招财猫来了"));

  sim::PushWriter tryBody;
  // A try result sends the tries left, the next price and the gold won. It has no total, so 4/10
  // takes its 10 from the header.
  tryBody.b(1).b(4).h(120).i(1234);
  auto tried = readCat(tryBody, header);
  EXPECT_EQ(tried.triesText(), "4/10");  // tries in all stay from the header
  EXPECT_EQ(tried.needYuanbao, 120);
  EXPECT_EQ(tried.huodongTime, "活动时间");
  EXPECT_EQ(tried.awardGold, 1234);
  // 1234 fills the six drums as 0, 0, 1, 2, 3, 4.
  EXPECT_EQ(tried.awardsIndex, welfare::drumDigits(1234));
}

TEST(MoneyCatContent, TheDrumsTakeTheFirstSixCharactersOfTheGoldWithZerosInFront) {
  using D = std::array<std::optional<int>, 6>;
  constexpr std::nullopt_t none = std::nullopt;
  struct Case {
    std::int64_t gold;
    D digits;
  } cases[] = {
      {1234, D{0, 0, 1, 2, 3, 4}},
      {0, D{0, 0, 0, 0, 0, 0}},
      {999999, D{9, 9, 9, 9, 9, 9}},
      {1000000, D{1, 0, 0, 0, 0, 0}},
      {1234567, D{1, 2, 3, 4, 5, 6}},
      {-42, D{none, 0, 0, 0, 4, 2}},  // a minus sign is no digit
  };
  for (const Case& c : cases) EXPECT_EQ(welfare::drumDigits(c.gold), c.digits) << c.gold;
}

TEST(MoneyCatContent, AShortBodyGivesNothing) {
  everyCutGivesNothing<MoneyCatContent>(catHeader(), &welfare::readMoneyCat, {});
  sim::PushWriter tryBody;
  tryBody.b(1).b(4).h(120).i(1234);
  // The try body is cut against a filled header record, so values kept from before can't hide a
  // missing field.
  everyCutGivesNothing<MoneyCatContent>(tryBody, &welfare::readMoneyCat, readCat(catHeader()));
}

}  // namespace
}  // namespace pilgrim::testing
