// The reward and full item readers: what they read, what they add, and that the caller's next
// field is read from just behind the record.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "tavern/chest_reward.h"
#include "harness.h"
#include "network/handle_base.h"
#include "rewards/rewards.h"

namespace pilgrim::testing {
namespace {

using tavern::ChestReward;

constexpr std::uint16_t kProbe = 0x7F00;  // a module code no dispatch row reads

// Delivers `body` and runs `read` on it as a push reader would.
void readPush(Harness& h, const sim::PushWriter& body, const std::function<void(PushReader&)>& read) {
  h.client.get<ModuleHooks>().set(kProbe, [&] {
    PushReader in(h.host.network());
    read(in);
  });
  h.push(kProbe, body);
}

TEST(RewardCountText, CountsAsTheCellsShowThem) {
  struct Case {
    std::optional<std::int64_t> count;
    const char* text;
  } cases[] = {{1, ""},           {0, "0"},         {2, "2"},  {99999, "99999"},
               {100000, "10万"}, {123456, "12万"}, {-5, ""},  {std::nullopt, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(rewards::numstr(c.count), c.text) << (c.count ? *c.count : -999);
  }
}

TEST(RewardQuality, AKnownGradeTakesItsRowAndAnUnknownOneTheFallback) {
  const auto& q = EQUIP_QUALITY;
  // a row of the table: all five columns of that row
  for (std::int64_t grade = 1; grade < static_cast<std::int64_t>(q.size()); ++grade) {
    auto look = rewards::qualityColumns(grade);
    const auto& row = q[static_cast<std::size_t>(grade)];
    EXPECT_EQ(look.namecolor, row.nameColor) << grade;
    EXPECT_EQ(look.levelquality, row.label) << grade;
    EXPECT_EQ(look.frame_small, row.smallFrame) << grade;
    EXPECT_EQ(look.frame, row.frame) << grade;
    EXPECT_EQ(look.particle, row.particle) << grade;
  }
  // a wire grade of -1 (grade 0) and one past the last row: row 1's colour, frames and
  // particle, but row 2's label
  for (std::int64_t grade : {std::int64_t{0}, static_cast<std::int64_t>(q.size()), std::int64_t{120}}) {
    auto look = rewards::qualityColumns(grade);
    EXPECT_EQ(look.namecolor, q[1].nameColor) << grade;
    EXPECT_EQ(look.frame_small, q[1].smallFrame) << grade;
    EXPECT_EQ(look.frame, q[1].frame) << grade;
    EXPECT_EQ(look.particle, q[1].particle) << grade;
    EXPECT_EQ(look.levelquality, q[2].label) << grade;
    EXPECT_NE(q[1].label, q[2].label);
  }
}

TEST(RewardReader, ReadsTheFiveFieldsAddsTheCellValuesAndLeavesTheNextFieldToTheCaller) {
  Harness h;
  struct Case {
    std::int64_t iconid, grade, count;
    std::optional<PictureSpec> icon;
    const char* numstr;
  } cases[] = {{299, 0, 1, PictureSpec{299, "icon"}, ""},
               {300, 3, 100000, PictureSpec{0, "icon2"}, "10万"},
               {500, 6, 2, PictureSpec{0, "icon3"}, "2"},
               {-1, -1, 7, std::nullopt, "7"}};
  for (const auto& c : cases) {
    rewards::RewardRecord r;
    std::int64_t after = 0;
    readPush(h, sim::PushWriter().h(c.iconid).s("金疮药").b(c.grade).i(c.count).s("<C>回血</C>").i(4242),
             [&](PushReader& in) {
               rewards::awards_get_Desc_Data(in, r);
               after = in.i();
             });
    SCOPED_TRACE(c.iconid);
    EXPECT_EQ(r.name, "金疮药");
    EXPECT_EQ(r.equipgrade, c.grade + 1);
    EXPECT_EQ(r.num, c.count);
    EXPECT_EQ(r.desc, "<C>回血</C>");
    EXPECT_EQ(r.numstr, c.numstr);
    EXPECT_EQ(r.icon.has_value(), c.icon.has_value());
    if (r.icon && c.icon) {
      EXPECT_EQ(r.icon->actorname, c.icon->actorname);
      EXPECT_EQ(r.icon->actionId, c.icon->actionId);
    }
    auto look = rewards::qualityColumns(c.grade + 1);
    EXPECT_EQ(r.namecolor, look.namecolor);
    EXPECT_EQ(r.frame_small, look.frame_small);
    EXPECT_EQ(after, 4242);
  }
}

TEST(RewardReader, AShortListGivesOnlyTheWholeRecords) {
  Harness h;
  std::vector<rewards::RewardRecord> got;
  // two records announced, one and a half sent
  readPush(h, sim::PushWriter().h(1).s("甲").b(1).i(3).s("a").h(2).s("乙"),
           [&](PushReader& in) { got = rewards::readRewards(in, 2); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].name, "甲");
  readPush(h, sim::PushWriter().i(9), [&](PushReader& in) { got = rewards::readRewards(in, -3); });
  EXPECT_TRUE(got.empty());
}

TEST(FullItemReader, EachKindReadsItsOwnBodyAndTheNextFieldIsTheCallers) {
  Harness h;
  auto head = [](sim::PushWriter w) { return w.h(12).s("物品").b(2).i(800).h(30); };
  rewards::FullItemRecord goods, hero, equip;
  std::int64_t after1 = 0, after2 = 0, after3 = 0;

  // goods: a 32-bit count and a 16-bit-form description
  readPush(h, head(sim::PushWriter()).i(70000).w("药").i(1), [&](PushReader& in) {
    rewards::tgetawardsAllData(in, goods, 1);
    after1 = in.i();
  });
  EXPECT_EQ(goods.types, 1);
  EXPECT_EQ(goods.price, 800);
  EXPECT_EQ(goods.equiplevel, 30);
  EXPECT_EQ(goods.equipgrade, 3);
  EXPECT_EQ(goods.num, 70000);
  EXPECT_EQ(goods.desc, "药");
  EXPECT_FALSE(goods.body);
  EXPECT_EQ(after1, 1);

  // a hero card: its quality as it comes, no plus one
  readPush(h, head(sim::PushWriter()).b(4).w("武将").i(2), [&](PushReader& in) {
    rewards::tgetawardsAllData(in, hero, -1);
    after2 = in.i();
  });
  EXPECT_EQ(hero.quality, 4);
  EXPECT_FALSE(hero.num);
  EXPECT_EQ(hero.desc, "武将");
  EXPECT_EQ(after2, 2);

  // equipment with no stat lines: still exactly three gem slots, an inlaid one with its icon by
  // the icon-id rule, an empty one with its state only, a locked one with its opening level
  readPush(h,
           head(sim::PushWriter())
               .b(3).h(12).i(5000).b(1).w("剑").b(111).b(0)
               .b(-1).h(320).b(2).b(0).i(15)
               .b(-2)
               .b(-3)
               .i(3),
           [&](PushReader& in) {
             rewards::tgetawardsAllData(in, equip, 0);
             after3 = in.i();
           });
  ASSERT_TRUE(equip.body);
  EXPECT_EQ(equip.body->starlevel, 3);
  EXPECT_EQ(equip.body->enchantlvl, 12);
  EXPECT_EQ(equip.body->fighting, 5000);
  EXPECT_EQ(equip.desc, "剑");
  EXPECT_FALSE(equip.body->isintens);  // the flags byte is read and dropped
  EXPECT_TRUE(equip.body->basestats.empty());
  const auto& gems = equip.body->embedstones;
  EXPECT_EQ(gems[0].state, -1);
  ASSERT_TRUE(gems[0].icon);
  EXPECT_EQ(gems[0].icon->actorname, "icon2");
  EXPECT_EQ(gems[0].icon->actionId, 20);
  EXPECT_EQ(gems[0].statstype, 1);
  EXPECT_TRUE(gems[0].statsicon);
  EXPECT_FALSE(gems[0].statsname);
  EXPECT_EQ(gems[1].state, -2);
  EXPECT_FALSE(gems[1].icon);
  EXPECT_FALSE(gems[1].openlevel);
  EXPECT_EQ(gems[2].state, -3);
  EXPECT_EQ(gems[2].openlevel, XIANGQIAN_OPEN_LEVEL[3]);
  EXPECT_EQ(after3, 3);
  ASSERT_TRUE(equip.icon);
  EXPECT_EQ(equip.icon->actorname, "icon");
}

TEST(RewardRecordValue, TheChestPopupReadsARewardAsItWasRead) {
  Harness h;
  rewards::RewardRecord r;
  readPush(h, sim::PushWriter().h(7).s("仙桃").b(3).i(5).s("吃了长生"),
           [&](PushReader& in) { rewards::awards_get_Desc_Data(in, r); });
  ChestReward shown = ChestReward::from(rewards::toValue(r));
  EXPECT_EQ(shown.name, "仙桃");
  EXPECT_EQ(shown.iconid, 7);
  EXPECT_EQ(shown.num, 5);
  EXPECT_EQ(shown.desc, "吃了长生");
  EXPECT_EQ(shown.namecolor, r.namecolor);
  EXPECT_EQ(shown.particle, r.particle);
  EXPECT_EQ(shown.frame.field("actionId"), Value(r.frame));
}

}  // namespace
}  // namespace pilgrim::testing
