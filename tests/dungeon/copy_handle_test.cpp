// The dungeon's readers beyond what the scenarios show: what a chapter push keeps, updates and
// drops, the star boxes, the card answers it refuses, the card hint, the other pushes' fields and
// the change of account.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dungeon/copy_handle.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

using dungeon::CopyHandle;
using dungeon::DungeonPageRecord;

constexpr const char* kChapter = "第一章";

// A normal-page stage of a full page: open with its stars, or locked.
void stage(sim::PushWriter& w, std::int64_t id, std::int64_t lock, std::int64_t stars = 0,
           std::int64_t diff = 0, const std::string& figure = "hero_a") {
  // Some fields depend on earlier ones: stars are written only for an open stage (lock 0), and the
  // condition text and the closing byte, read as ismeet, only for diff 2. A field too many or too
  // few shifts everything after it in the push.
  w.h(id).b(lock);
  if (lock == 0) w.b(stars);
  w.s("关" + std::to_string(id)).b(diff);
  if (diff == 2) w.s("<b>条件</b>");
  w.s(figure).b(6).i(1000);
  // two rewards: an item with a count, and one without
  w.b(2).b(1).h(12).s("金疮药").b(1).i(100000).w("回血").b(0).h(13).s("铁剑").b(7).w("剑");
  if (diff == 2) w.b(0);
}
// Writes three star boxes, each as stars needed and state, with a reward list only when the state
// is 0. The caller sets the first; the second needs 9 and is already claimed; the third needs 99,
// out of reach of the pages used here, and lists no rewards.
void boxes(sim::PushWriter& w, std::int64_t need1, std::int64_t state1) {
  w.b(need1).b(state1);
  if (state1 == 0) w.b(1).h(310).s("铜钱").b(2).i(1).s("钱");
  w.b(9).b(1);
  w.b(99).b(0).b(0);
}

struct Dungeon {
  Harness h;
  CopyHandle& copy() { return h.client.get<CopyHandle>(); }
  // Gives null until the chapter has been met, then a pointer to the handle's own record: page 0
  // is the normal one, 1 the elite one. Fetch it again after a push, as the tests do.
  const DungeonPageRecord* page(std::size_t p = 0) {
    auto it = copy().GAME_COPY_DATA().find(kChapter);
    return it == copy().GAME_COPY_DATA().end() ? nullptr : &it->second.pages[p];
  }
  // A full normal page of three stages: 3 stars, 1 star (a condition stage), locked.
  void fullPage(std::int64_t need1 = 4, std::int64_t state1 = 0) {
    // The first byte is the kind of push: 0 a full page, 1 an update, 2 a header alone. Then come
    // hasJingying, the page, the chapter, task_id and current_id; a full page goes on with its
    // number of stages.
    sim::PushWriter w;
    w.b(0).b(1).b(0).s(kChapter).h(1002).h(1001).b(3);
    stage(w, 1001, 0, 3, 0, "-1");
    stage(w, 1002, 0, 1, 2);
    stage(w, 1003, 1);
    boxes(w, need1, state1);
    h.push(modcode::UI_TYPE_VIEW_ALL_DUNGEONS, w);
  }
};

// The open stages bring 3 + 1 = 4 stars and the locked one none, while three stages allow 3 x 3 =
// 9. The first box is sent with state 0 and a need of 4, which the 4 stars just meet, so it reads
// as 2.
TEST(DungeonChapter, AFullPageIsReadWithItsStarsBoxesAndRewards) {
  Dungeon d;
  d.fullPage();
  EXPECT_TRUE(d.h.logged("*************************************copyUpdate=0"));
  const auto* p = d.page();
  ASSERT_TRUE(p);
  ASSERT_EQ(p->stages.size(), 3u);
  EXPECT_EQ(d.copy().Copy_Data(), p);
  EXPECT_EQ(p->stages[0].actname, "bjjzd");
  // This stage was sent with the figure "-1", for which the reader puts in a name of its own.
  EXPECT_EQ(p->stages[1].desc, "<b>条件</b>");
  EXPECT_EQ(p->stages[1].ismeet, 0);
  EXPECT_FALSE(p->stages[2].starnum.has_value());
  // the normal page carries no attempts
  EXPECT_EQ(p->stages[0].remainTimes, 0);
  EXPECT_EQ(p->star_num, 4);
  EXPECT_EQ(p->star_sum, 9);
  // A box is 0 closed, 1 claimed, 2 claimable.
  // a closed box whose need is met is claimable at once; the claimed one stays claimed
  EXPECT_EQ(p->star_prize[0].isreceive, 2);
  EXPECT_EQ(p->star_prize[1].isreceive, 1);
  EXPECT_TRUE(p->star_prize[1].awards.empty());
  EXPECT_EQ(p->star_prize[2].isreceive, 0);
  // count texts: ten thousands with "万"; a reward without a count counts one and shows nothing;
  // an unknown grade looks like row 1
  const auto& rewards = p->stages[0].awards;
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(rewards[0].awardnumstr, "10万");
  EXPECT_EQ(rewards[1].awardnum, 1);
  EXPECT_EQ(rewards[1].awardnumstr, "");
  EXPECT_EQ(rewards[1].look.namecolor, rewards::qualityColumns(1).namecolor);
}

// The star total follows the stages as they now stand: 3 for 1001, nothing for 1002 once it is
// locked, and 2 for 1003 make 5. Locking a stage therefore takes its stars off again.
TEST(DungeonChapter, UpdatesApplyToTheStagesThePageHolds) {
  Dungeon d;
  d.fullPage();
  // stage 1003 opens with two stars; 1002 (a condition stage) is locked again and its condition
  // byte follows
  d.h.push(modcode::UI_TYPE_VIEW_ALL_DUNGEONS, sim::PushWriter()
                                                   .b(1).b(1).b(0).s(kChapter).h(1003).h(1003)
                                                   .b(2).h(1003).b(0).b(2).h(1002).b(1).b(1));
  const auto* p = d.page();
  EXPECT_EQ(p->stages[2].starnum, 2);
  EXPECT_FALSE(p->stages[1].starnum.has_value());
  EXPECT_EQ(p->stages[1].ismeet, 1);
  EXPECT_EQ(p->star_num, 5);
  EXPECT_EQ(p->task_id, 1003);
  // the box claimable before stays so
  EXPECT_EQ(p->star_prize[0].isreceive, 2);
}

// The valid change to stage 1003 comes before the unknown 9999 in the same push, so a reader that
// applied changes as it met them would leave 1003 open. The push counts as a whole or not at all,
// header included: task_id stays 1002 and does not become 7.
TEST(DungeonChapter, AnUpdateForAStageThePageLacksChangesNothing) {
  Dungeon d;
  d.fullPage();
  d.h.mark();
  d.h.push(modcode::UI_TYPE_VIEW_ALL_DUNGEONS, sim::PushWriter()
                                                   .b(1).b(1).b(0).s(kChapter).h(7).h(7)
                                                   .b(2).h(1003).b(0).b(2).h(9999).b(0).b(3));
  EXPECT_TRUE(d.h.logged("an update names stage 9999, which the page does not hold"));
  const auto* p = d.page();
  EXPECT_FALSE(p->stages[2].starnum.has_value());
  EXPECT_EQ(p->task_id, 1002);
  EXPECT_EQ(p->star_num, 4);
}

// A full page replaces the stage list and does not merge into it. With 1001 alone left, the
// possible stars fall from 9 to 3 and the earned ones from 4 to 3.
TEST(DungeonChapter, AFullPageDropsTheStagesItNoLongerNames) {
  Dungeon d;
  d.fullPage();
  sim::PushWriter w;
  w.b(0).b(1).b(0).s(kChapter).h(1001).h(1001).b(1);
  stage(w, 1001, 0, 3);
  boxes(w, 4, 0);
  d.h.push(modcode::UI_TYPE_VIEW_ALL_DUNGEONS, w);
  const auto* p = d.page();
  ASSERT_EQ(p->stages.size(), 1u);
  EXPECT_EQ(p->star_sum, 3);
  EXPECT_EQ(p->star_num, 3);
}

TEST(DungeonChapter, APageNeverReadInFullHasNoStagesOrBoxes) {
  Dungeon d;
  // a header for the elite page of a chapter met only now
  d.h.push(modcode::UI_TYPE_VIEW_ALL_DUNGEONS,
           sim::PushWriter().b(2).b(1).b(1).s(kChapter).h(1).h(1));
  const auto* p = d.page(1);
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->stages.empty());
  EXPECT_EQ(p->star_sum, 0);
  // its boxes need nothing, and are still nobody's to claim
  for (const auto& box : p->star_prize) EXPECT_EQ(box.isreceive, 0);
  // an update for it names a stage it lacks
  d.h.push(modcode::UI_TYPE_VIEW_ALL_DUNGEONS, sim::PushWriter()
                                                   .b(1).b(1).b(1).s(kChapter).h(1).h(1)
                                                   .b(1).h(1001).b(3).b(3).b(0).b(3));
  EXPECT_TRUE(d.page(1)->stages.empty());
}

TEST(DungeonChapter, AHeaderKeepsTheStagesAndBoxes) {
  Dungeon d;
  d.fullPage();
  d.h.push(modcode::UI_TYPE_VIEW_ALL_DUNGEONS,
           sim::PushWriter().b(2).b(0).b(0).s(kChapter).h(5).h(6));
  const auto* p = d.page();
  EXPECT_EQ(p->stages.size(), 3u);
  EXPECT_EQ(p->hasJingying, 0);
  EXPECT_EQ(p->current_id, 6);
  EXPECT_EQ(p->star_prize[1].isreceive, 1);
}

TEST(DungeonChapter, ACutOrOddPushChangesNothing) {
  Dungeon d;
  d.fullPage();
  // The first push promises three stages and ends after one id, the second names page 7 and the
  // third is of kind 5. All reach the same handle in turn, and task_id 1002 shows that the 1 in
  // their headers was not kept.
  for (sim::PushWriter w : {sim::PushWriter().b(0).b(1).b(0).s(kChapter).h(1).h(1).b(3).h(1001),
                            sim::PushWriter().b(2).b(1).b(7).s(kChapter).h(1).h(1),
                            sim::PushWriter().b(5).b(1).b(0).s(kChapter).h(1).h(1)}) {
    d.h.push(modcode::UI_TYPE_VIEW_ALL_DUNGEONS, w);
    const auto* p = d.page();
    EXPECT_EQ(p->stages.size(), 3u);
    EXPECT_EQ(p->task_id, 1002);
  }
}

TEST(DungeonChapter, AClaimMarksTheBoxOnlyWhenItCompletes) {
  Dungeon d;
  d.fullPage();
  d.h.mark();
  // A chapter that was never pushed and box index 3, one past the last box, are both turned away
  // before a request goes out.
  d.copy().receiveBox(nullptr, "第九章", 0, 0);
  d.copy().receiveBox(nullptr, kChapter, 0, 3);
  EXPECT_TRUE(d.h.sent(messagecode::C_UI_GAIN_DUNGEON_GATE).empty());
  bool done = false;
  d.copy().receiveBox([&] { done = true; }, kChapter, 0, 0);
  ASSERT_EQ(d.h.sent(messagecode::C_UI_GAIN_DUNGEON_GATE).size(), 1u);
  EXPECT_EQ(d.page()->star_prize[0].isreceive, 2);
  // Completing with 1 stands for a failed claim: the box stays claimable and the same claim can be
  // sent again. Only the plain completion further down moves it to 1 and runs the callback.
  d.h.complete(messagecode::C_UI_GAIN_DUNGEON_GATE, 1);
  EXPECT_EQ(d.page()->star_prize[0].isreceive, 2);
  d.copy().receiveBox([&] { done = true; }, kChapter, 0, 0);
  d.h.complete(messagecode::C_UI_GAIN_DUNGEON_GATE);
  EXPECT_TRUE(done);
  EXPECT_EQ(d.page()->star_prize[0].isreceive, 1);
}

// ---------------------------------------------------------------- cards

void clearWithTurns(Harness& h, std::int64_t turns) {
  // Writes the number of turns and then one position for each, counted from 0; the reader stores
  // them from 1, so two turns give 1 and 2. Five cards follow whatever the number of turns.
  sim::PushWriter w;
  w.b(0).b(turns);
  for (std::int64_t k = 0; k < turns; ++k) w.b(k);
  for (int k = 0; k < 5; ++k) {
    w.b(0).h(20 + k).s("牌" + std::to_string(k)).b(1).i(k == 0 ? 100000 : 1).s("");
  }
  h.push(modcode::UI_TYPE_DUNGEON_PASSED_RESULT, w);
}

TEST(DungeonCards, AClearIsReadWithItsFiveCards) {
  Dungeon d;
  clearWithTurns(d.h, 2);
  const auto& c = d.copy().copy_clear();
  EXPECT_EQ(c.canDropTimes, 2);
  EXPECT_EQ(c.xindexs, (std::vector<std::int64_t>{1, 2}));
  ASSERT_EQ(c.awards.size(), 5u);
  // a card's count never takes the "万" form
  EXPECT_EQ(c.awards[0].numstr, "100000");
  EXPECT_EQ(c.awards[1].numstr, "");
}

TEST(DungeonCards, AnAnswerOutsideTheCardsOrForATurnedSlotOrWonCardIsIgnored) {
  Dungeon d;
  clearWithTurns(d.h, 3);
  // The answer counts slots from 1 but cards from 0, while lastTurn keeps both from 1: slot 3 with
  // card 1 is stored as slot 3, card 2. Of three turns two are left, so this is not the last.
  d.h.push(modcode::UI_TYPE_DUNGEON_DROP_CARDS, sim::PushWriter().b(3).b(1));
  ASSERT_TRUE(d.copy().lastTurn());
  EXPECT_EQ(d.copy().lastTurn()->slot, 3);
  EXPECT_EQ(d.copy().lastTurn()->card, 2);
  EXPECT_FALSE(d.copy().lastTurn()->last);
  // Slots run from 1 to 5 and cards from 0 to 4, so the cases try the values just outside. Slot 3
  // and card 1 were used by the turn above; each is tried again with an unused partner, so that
  // only one reason applies.
  struct Case {
    std::int64_t slot, card;
    const char* why;
  } cases[] = {
      {0, 2, "names no slot of the five"},   {6, 2, "names no slot of the five"},
      {2, 5, "names no card of the clear"},  {2, -1, "names no card of the clear"},
      {3, 4, "names a slot already turned"}, {4, 1, "names a card already won"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    d.h.mark();
    d.h.push(modcode::UI_TYPE_DUNGEON_DROP_CARDS, sim::PushWriter().b(c.slot).b(c.card));
    EXPECT_TRUE(d.h.logged(c.why));
    EXPECT_EQ(d.copy().copy_clear().canDropTimes, 2);
    EXPECT_EQ(d.copy().lastTurn()->slot, 3);
  }
  // before any clear, every answer is outside the cards
  Dungeon fresh;
  // Slot 1 and card 0 would be valid after a clear; with no cards read, the card check refuses
  // them.
  fresh.h.push(modcode::UI_TYPE_DUNGEON_DROP_CARDS, sim::PushWriter().b(1).b(0));
  EXPECT_TRUE(fresh.h.logged("names no card of the clear"));
  EXPECT_FALSE(fresh.copy().lastTurn());
}

// The flag follows the turns left: of two, the first turn leaves 1 and the second 0. A won card
// keeps its slot in windex, so card 4, turned at slot 2, holds 2.
TEST(DungeonCards, TheLastTurnSaysSo) {
  Dungeon d;
  clearWithTurns(d.h, 2);
  d.h.push(modcode::UI_TYPE_DUNGEON_DROP_CARDS, sim::PushWriter().b(1).b(0));
  EXPECT_FALSE(d.copy().lastTurn()->last);
  d.h.push(modcode::UI_TYPE_DUNGEON_DROP_CARDS, sim::PushWriter().b(2).b(4));
  EXPECT_TRUE(d.copy().lastTurn()->last);
  EXPECT_EQ(d.copy().copy_clear().awards[4].windex, 2);
}

// Each table entry is the VIP level from which one turn more is had: {0, 5} gives one turn from
// VIP 0 and two from VIP 5. The hint names the first entry above the player's level, so VIP 3
// hears of VIP 5 and VIP 7 of nothing. The leading 2 is the second argument and does not come from
// the table.
TEST(DungeonCards, TheHintNamesTheVipLevelOfOneTurnMore) {
  struct Case {
    std::vector<std::int64_t> table;
    std::int64_t vip;
    std::string hint;
  } cases[] = {
      {{}, 0, "您还有2次翻牌机会"},
      {{}, 3, "您还有2次翻牌机会"},
      {{}, 7, "您还有2次翻牌机会"},
      {{0, 5}, 0, "您还有2次翻牌机会（达到VIP5可以翻牌2次）"},
      {{0, 5}, 3, "您还有2次翻牌机会（达到VIP5可以翻牌2次）"},
      {{0, 5}, 7, "您还有2次翻牌机会"},
      // below the first entry no count is reached yet: the hint names the first entry
      {{1, 5}, 0, "您还有2次翻牌机会（达到VIP1可以翻牌1次）"},
      {{1, 5}, 3, "您还有2次翻牌机会（达到VIP5可以翻牌2次）"},
      {{1, 5}, 7, "您还有2次翻牌机会"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.table) + " at VIP " + std::to_string(c.vip));
    EXPECT_EQ(dungeon::cardHintText(dungeon::cardTurns(c.table, c.vip), 2), c.hint);
  }
  auto spans = dungeon::cardHint(dungeon::cardTurns({0, 5}, 0), 2);
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[1].text, "2");
  EXPECT_EQ(spans[1].color, 0xFFF000);
}

// ---------------------------------------------------------------- the other pushes

TEST(DungeonPushes, ResultSweepAndFailureAreReadField_by_field) {
  Dungeon d;
  // The sweep push further down does not carry the 40 expected as cur_phypower; it comes from this
  // hero property, which must be set first.
  d.h.host.gameCore().hero.props[22] = 40;
  d.h.host.gameCore().state = 3;
  d.h.push(modcode::UI_TYPE_VIEW_DUNGEON_PASSED,
           sim::PushWriter().b(1).b(0).b(1).b(1).b(1).h(12).s("金疮药").b(1).i(3).w("回血"));
  ASSERT_TRUE(d.copy().battleResult());
  EXPECT_EQ(d.copy().battleResult()->actorschool, 1);
  EXPECT_EQ(d.copy().battleResult()->actorName, "yunxiao");
  EXPECT_EQ(d.copy().battleResult()->awards.at(0).awardnumstr, "3");

  d.h.push(modcode::UI_TYPE_CLEAR_DUNGEON_REWARD,
           sim::PushWriter().b(2).s("铜钱").h(310).b(0).s("钱").s("仙桃").h(20).b(2).s("桃")
               .b(2).i(5).i(6).b(1).b(1).i(2).i(7).i(8).b(0));
  const auto& sd = d.copy().copy_sd();
  ASSERT_EQ(sd.battles.size(), 2u);
  EXPECT_EQ(sd.battles[0].title, "第1次战斗");
  EXPECT_EQ(sd.battles[1].title, "第2次战斗");
  EXPECT_EQ(sd.awards[1].itemid, 1);
  EXPECT_EQ(sd.cur_phypower, 40);

  d.h.push(modcode::UI_TYPE_DUNGEON_FAILED,
           sim::PushWriter().i(5000).b(1).b(36).h(101).h(102).s("变强").s("去变强").b(1));
  EXPECT_EQ(d.copy().FailUpgrade().fightpower, 5000);
  ASSERT_EQ(d.copy().FailUpgrade().rows.size(), 1u);
  EXPECT_EQ(d.copy().FailUpgrade().rows[0].bicon, 102);
}

// The two levels send the same pair in opposite order: the outer entry gives the name and then the
// number, the inner one the number and then the name. Both are checked because one shared reading
// order would misread one of them.
TEST(DungeonPushes, BecomeStrongerPicturesAreReadInTheOrderTheyCome) {
  Dungeon d;
  d.h.push(modcode::UI_TYPE_GETRESOURCE, sim::PushWriter()
                                             .b(1).b(3).s("竞技场").s("icon_a").i(70000).i(23)
                                             .b(1).b(4).h(55).s("icon_b").s("铜钱").b(3));
  const auto& src = d.copy().bq_NetData().data2;
  ASSERT_EQ(src.size(), 1u);
  EXPECT_EQ(src[0].actor.actorname, "icon_a");
  EXPECT_EQ(src[0].actor.actionId, 70000);
  ASSERT_EQ(src[0].resources.size(), 1u);
  EXPECT_EQ(src[0].resources[0].actor.actionId, 55);
  EXPECT_EQ(src[0].resources[0].actor.actorname, "icon_b");
  // a second push replaces the whole list
  d.h.push(modcode::UI_TYPE_GETRESOURCE, sim::PushWriter().b(0));
  EXPECT_TRUE(d.copy().bq_NetData().data2.empty());

  d.h.push(modcode::UI_TYPE_BESTRONGER, sim::PushWriter()
                                            .b(1).s("ui").h(1).s("ui").h(2).b(3).i(900)
                                            .b(1).i(36).s("btn").h(5).s("btn2").h(6).b(0));
  ASSERT_EQ(d.copy().bq_NetData().data1.size(), 1u);
  // A button sends two names, each with a number; actionId1 is the second number, hence 6 and not
  // 5.
  EXPECT_EQ(d.copy().bq_NetData().data1[0].buttons.at(0).actionId1, 6);
  d.h.push(modcode::UI_TYPE_VIEWWAYGETRESOURCE, sim::PushWriter().b(1).i(7).s("路").b(1));
  EXPECT_EQ(d.copy().bq_zyChild_Data().at(0).text, "路");
}

// Chapters, sources and cards are filled first, so the empty results come from the change of
// account. Copy_Data must turn null with them, since it points at a page inside the chapters
// dropped here.
TEST(DungeonPushes, TheChangeOfAccountEmptiesTheDungeonAndBecomeStrongerData) {
  Dungeon d;
  d.fullPage();
  d.h.push(modcode::UI_TYPE_GETRESOURCE,
           sim::PushWriter().b(1).b(3).s("竞技场").s("icon_a").i(7).i(23).b(0));
  clearWithTurns(d.h, 1);
  d.h.entry("changeGameAccount", {Value(1)});
  EXPECT_TRUE(d.copy().GAME_COPY_DATA().empty());
  EXPECT_EQ(d.copy().Copy_Data(), nullptr);
  EXPECT_TRUE(d.copy().bq_NetData().data2.empty());
  EXPECT_TRUE(d.copy().copy_clear().awards.empty());
}

}  // namespace
}  // namespace pilgrim::testing
