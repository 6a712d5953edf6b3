// The pets' state and protocol: what each request sends, what the pushes store (and what they
// refuse), the caches a list push keeps, the pet a skill or training push belongs to, the shared
// embattle code, the opening and the quality rows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/constants.h"
#include "network/response_service.h"
#include "pet_fixture.h"

namespace pilgrim::testing {
namespace {

using pet::PetHandle;

TEST(PetRequests, EachSenderSendsItsCodeAndValues) {
  struct Case {
    std::uint32_t code;
    std::function<void(PetHandle&)> send;
    List want;
  };
  // C_UI_VIEW_PET_ZHENXING stands here twice: 0 asks for the embattle view, a pet id toggles that
  // pet's fight state. No list is pushed in this test, so the senders send the id they are given
  // whether or not the pet is listed.
  const std::vector<Case> cases = {
      {messagecode::C_UI_VIEW_THE_PET, [](PetHandle& p) { p.sendSelectListPet(12, 2, {}); },
       values(12, 2)},
      {messagecode::C_UI_CHANGE_PET_NAME,
       [](PetHandle& p) { p.sendPetModifyName(11, "阿福", {}); }, values(11, "阿福")},
      {messagecode::C_UI_VIEW_PET_LEVELUP, [](PetHandle& p) { p.sendPetAddExperience(11, {}); },
       values(11)},
      {messagecode::C_UI_PET_USE_PROP,
       [](PetHandle& p) { p.PetAddExperienceUseItem(11, 7001, 1, 3, {}); },
       values(11, 7001, 1, 3)},
      {messagecode::C_UI_VIEW_PET_SKILLS,
       [](PetHandle& p) { p.sendPetClickButtonChange(11, 1, {}); }, values(11)},
      {messagecode::C_UI_VIEW_PET_ATTRIS,
       [](PetHandle& p) { p.sendPetClickButtonChange(11, 2, {}); }, values(11)},
      {messagecode::C_UI_VIEW_PET_ZHENXING, [](PetHandle& p) { p.sendPetEmbattleRequest({}); },
       values(0)},
      {messagecode::C_UI_VIEW_PET_ZHENXING,
       [](PetHandle& p) { p.sendPetBattleStateRequest(11, {}); }, values(11)},
      {messagecode::C_UI_VIEW_PET_EVOLUTION, [](PetHandle& p) { p.sendPetEvolve(11, {}); },
       values(11)},
      {messagecode::C_UI_PET_EVOLUTION, [](PetHandle& p) { p.sendPetEvolveSure(11, {}); },
       values(11)},
      {messagecode::C_UI_VIEW_PET_GODHOOD, [](PetHandle& p) { p.sendPetWahPropertyForm(11, {}); },
       values(11)},
      {messagecode::C_UI_PET_UP_GODHOOD, [](PetHandle& p) { p.sendPetWahProperty(11, {}); },
       values(11)},
      {messagecode::C_UI_VIEW_PET_AWEKEN, [](PetHandle& p) { p.sendpetSkillWakeForm(11, {}); },
       values(11)},
      {messagecode::C_UI_PET_AWEKEN, [](PetHandle& p) { p.sendPetSkillAwakeSure(11, {}); },
       values(11)},
      {messagecode::C_UI_VIEW_PET_LEARN_SKILL,
       [](PetHandle& p) { p.sendpetSkillStudyForm(11, {}); }, values(11)},
      {messagecode::C_UI_PET_LEARN_SKILL,
       [](PetHandle& p) { p.sendpetSkillStudySure(11, 1, {}); }, values(11, 1)},
      {messagecode::C_UI_RELEASE_PET, [](PetHandle& p) { p.sendPetFree(12, {}); }, values(12)},
      {messagecode::C_UI_PET_MOVE_SEAT, [](PetHandle& p) { p.sendChangePetPosition(0, 3, {}); },
       values(0, 3)},
  };
  for (const auto& c : cases) {
    // Each case gets its own game, because an embattle view still out would have the fight toggle
    // refused.
    Pets g;
    g.h.mark();
    c.send(g.handle());
    const auto sent = g.h.sent(c.code);
    ASSERT_EQ(sent.size(), 1u) << c.code;
    EXPECT_EQ(sent[0]->values, c.want) << c.code;
  }
}

TEST(PetRequests, TheInformationTabSendsNothingAndItsCallbackNeverRuns) {
  Pets g;
  g.h.mark();
  bool ran = false;
  // Tab 0 is the information tab; 1 asks for the skills and 2 for the training. The lambda would
  // set ran if the callback were called, even at once.
  g.handle().sendPetClickButtonChange(11, 0, [&] { ran = true; });
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_VIEW_PET_SKILLS).empty());
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_VIEW_PET_ATTRIS).empty());
  EXPECT_FALSE(ran);
}

TEST(PetRequests, TheFightToggleAndTheEmbattleViewAreNeverOutTogether) {
  Pets g;
  g.h.mark();
  int embattle = 0;
  EXPECT_TRUE(g.handle().sendPetEmbattleRequest([&] { ++embattle; }));
  // The toggle would take the view's completion slot: it is refused while the view is out.
  EXPECT_FALSE(g.handle().sendPetBattleStateRequest(11, {}));
  // The count covers both calls, so 1 means that the refused toggle put nothing on the wire.
  EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_PET_ZHENXING).size(), 1u);
  g.h.complete(messagecode::C_UI_VIEW_PET_ZHENXING);
  EXPECT_EQ(embattle, 1);

  g.h.mark();
  EXPECT_TRUE(g.handle().sendPetBattleStateRequest(11, {}));
  // The rule holds the other way round too, and the callback given to a refused call is dropped:
  // embattle stays at 1 to the end.
  EXPECT_FALSE(g.handle().sendPetEmbattleRequest([&] { ++embattle; }));
  ASSERT_EQ(g.h.sent(messagecode::C_UI_VIEW_PET_ZHENXING).size(), 1u);
  EXPECT_EQ(g.h.sent(messagecode::C_UI_VIEW_PET_ZHENXING)[0]->values, values(11));
  // A failed toggle frees the code again.
  g.h.complete(messagecode::C_UI_VIEW_PET_ZHENXING, 1);
  EXPECT_TRUE(g.handle().sendPetEmbattleRequest({}));
  EXPECT_EQ(embattle, 1);
}

TEST(PetOpening, AFreshVisitAsksForTheListAndOpensOnCompletion) {
  Pets g;
  int opened = 0;
  g.h.client.get<Openers>().add(openers::PetOpen, [&] { ++opened; });
  // The list, the evolution texts, the selected pet and the failure mark are all given a value
  // first, so that the reset below can be seen.
  g.listPush({{11, "小白"}});
  g.h.push(modcode::UI_TYPE_PET_EVOLUTION, sim::PushWriter().b(0).w("1/3").w("3/3"));
  g.handle().setCurrectPetId(11);
  g.handle().petUsePropFail();
  g.h.mark();
  g.handle().pet_mainface_open();
  ASSERT_EQ(g.h.sent(messagecode::C_UI_VIEW_ALL_PETS).size(), 1u);
  EXPECT_TRUE(g.h.sent(messagecode::C_UI_VIEW_ALL_PETS)[0]->values.empty());
  // The old state is gone as soon as the request is out, before its answer. Without a selection
  // the pet id reads -1.
  EXPECT_TRUE(g.handle().petListShowData().empty());
  EXPECT_EQ(g.handle().petEvolutionData().curNumDesc, "");
  EXPECT_EQ(g.handle().currectPetId(), -1);
  EXPECT_FALSE(g.handle().isUsePropFail());
  EXPECT_EQ(opened, 0);
  g.h.complete(messagecode::C_UI_VIEW_ALL_PETS);
  // The completion alone opens the screen; no list was pushed since the reset.
  EXPECT_EQ(opened, 1);
}

TEST(PetOpening, AFailedItemUseWithItsReplyCodeMarksTheFailure) {
  Pets g;
  g.handle().PetAddExperienceUseItem(11, 7001, 1, 1, {});
  // A failure alone is not enough: with reply code 7 the mark stays off, and with
  // kPetUsePropFailReply it is set.
  g.h.complete(messagecode::C_UI_PET_USE_PROP, 1, 7);
  EXPECT_FALSE(g.handle().isUsePropFail());
  g.handle().PetAddExperienceUseItem(11, 7001, 1, 2, {});
  g.h.complete(messagecode::C_UI_PET_USE_PROP, 1, ResponseService::kPetUsePropFailReply);
  EXPECT_TRUE(g.handle().isUsePropFail());
}

TEST(PetList, AListPushKeepsTheCachesOfPetsThatStayAndDropsTheRest) {
  Pets g;
  g.listPush({{11, "小白"}, {12, "小黑"}}, 20);
  g.infoPush(11);
  g.infoPush(12);
  // The selection names pet 11 and its tab, so the skill push that follows, which has no pet id,
  // has an owner. The same goes for tab 2 and the training record.
  g.handle().sendSelectListPet(11, 1, {});
  g.skillPush(3);
  g.handle().sendSelectListPet(11, 2, {});
  g.h.push(modcode::UI_TYPE_PET_ATTRIBUTES, Pets::trainBody(10));

  // 11 stays with a new quality; 12 leaves; 13 is new.
  g.listPush({{11, "小白", 4}, {13, "小花"}}, 30);
  const auto& list = g.handle().petListShowData();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, 11);
  EXPECT_EQ(list[1].id, 13);
  const auto& kept = g.entry(11);
  ASSERT_TRUE(kept.info && kept.skill && kept.train);
  EXPECT_EQ(kept.info->level, 12);
  // The new list's quality 4 overwrites the cached one as well as the entry's, while level 12
  // stays from the information push. Without this the entry and its information would disagree on
  // the quality.
  EXPECT_EQ(kept.info->quality, 4);
  EXPECT_EQ(kept.quality, 4);
  EXPECT_EQ(kept.skill->unlockNum, 3);
  EXPECT_EQ(kept.train->wild, 10);
  EXPECT_FALSE(g.entry(13).info || g.entry(13).skill || g.entry(13).train);
  EXPECT_EQ(g.handle().consume(), 30);

  // 12 comes back with nothing cached.
  g.listPush({{11, "小白", 4}, {12, "小黑"}});
  EXPECT_FALSE(g.entry(12).info.has_value());
}

TEST(PetList, AnInformationPushSetsTheQualityOfItsPetAndOneForAnUnknownPetIsDropped) {
  Pets g;
  g.listPush({{11, "小白", 1}});
  g.infoPush(11, 12, 3);
  EXPECT_EQ(g.entry(11).quality, 3);
  ASSERT_TRUE(g.entry(11).info);
  const auto& info = *g.entry(11).info;
  EXPECT_EQ(info.fight, 5000);
  EXPECT_EQ(info._exp, 350);
  EXPECT_EQ(info.nextExp, 1000);
  EXPECT_EQ(info.area, 2);
  EXPECT_EQ(info.areaDesc[3], "火之域");

  g.h.mark();
  // Level 40 differs from pet 11's 12, so a record written to the wrong pet would show in the last
  // check.
  g.infoPush(99, 40);
  EXPECT_TRUE(g.h.logged("pet 99 is not in the list"));
  ASSERT_EQ(g.handle().petListShowData().size(), 1u);
  EXPECT_EQ(g.entry(11).info->level, 12);
}

TEST(PetTabs, ASkillOrTrainingPushGoesToThePetItsRequestWasFor) {
  Pets g;
  g.listPush({{11, "小白"}, {12, "小黑"}});
  g.handle().setCurrectPetId(11);
  // Both requests stay unanswered while the selection moves. The push bodies carry no pet id, so
  // only the requests tell whose they are.
  g.handle().sendPetClickButtonChange(11, 1, {});
  g.handle().sendPetClickButtonChange(11, 2, {});
  // The player picks pet 12 before the answers land.
  g.handle().setCurrectPetId(12);
  g.skillPush(5);
  g.h.push(modcode::UI_TYPE_PET_ATTRIBUTES, Pets::trainBody(77));
  ASSERT_TRUE(g.entry(11).skill);
  EXPECT_EQ(g.entry(11).skill->unlockNum, 5);
  // Two skills are listed: the one with id 900 stands before the count and is not among them.
  ASSERT_EQ(g.entry(11).skill->skills.size(), 2u);
  EXPECT_EQ(g.entry(11).skill->skills[1].name, "冲撞");
  ASSERT_TRUE(g.entry(11).train);
  EXPECT_EQ(g.entry(11).train->wild, 77);
  EXPECT_EQ(g.entry(11).train->prop[7], 70);
  EXPECT_FALSE(g.entry(12).skill || g.entry(12).train);
}

TEST(PetTabs, ASkillPushWithNoPetInViewIsDropped) {
  Pets g;
  g.listPush({{11, "小白"}});
  g.h.mark();
  // Pet 11 is listed but neither selected nor asked about, so the push has no owner; it is logged
  // and dropped, not given to the only pet there is.
  g.skillPush(3);
  EXPECT_TRUE(g.h.logged("pet skill push: no pet is in view"));
  EXPECT_FALSE(g.entry(11).skill.has_value());
}

TEST(PetDialogs, ExpItemPushesOfCountZeroAreTheListAndOthersQueueInOrder) {
  Pets g;
  g.h.push(modcode::UI_TYPE_PET_LEVEL_UP, Pets::expBody(0, 9));
  // Push k has count k and k pieces of the first item, so a wrong order or an overwritten list
  // would show.
  for (int k = 1; k <= 3; ++k) g.h.push(modcode::UI_TYPE_PET_LEVEL_UP, Pets::expBody(k, k));
  ASSERT_TRUE(g.handle().petAddExperienceData());
  // Still 9 from the push with count 0: the three later ones went to the queue and left the list
  // alone.
  EXPECT_EQ(g.handle().petAddExperienceData()->items[0].propNums, 9);
  EXPECT_EQ(g.handle().petAddExperienceData()->items[2].iconIdx, 42);
  auto& queue = g.handle().petAddExpDataCache();
  ASSERT_EQ(queue.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(queue[static_cast<std::size_t>(k)].dataCount, k + 1);
}

TEST(PetDialogs, AnEvolutionPushAtTheHighestGradeKeepsTheTexts) {
  Pets g;
  g.h.push(modcode::UI_TYPE_PET_EVOLUTION, sim::PushWriter().b(0).w("1/3").w("3/3"));
  g.h.push(modcode::UI_TYPE_PET_EVOLUTION, sim::PushWriter().b(1));
  const auto& r = g.handle().petEvolutionData();
  EXPECT_EQ(r.isHighest, 1);
  EXPECT_EQ(r.curNumDesc, "1/3");
  EXPECT_EQ(r.maxNumDesc, "3/3");
}

TEST(PetDialogs, TheWashAwakeningAndLearningPushesFillTheirRecords) {
  Pets g;
  g.h.push(modcode::UI_TYPE_PET_UPGODHOOD, sim::PushWriter().w("2/5").w("5/5"));
  sim::PushWriter awake;
  awake.s("look_11_awake");
  // Pair k is the value 100 + k with gain k, so index 7 below holds 107 and 7.
  for (int k = 0; k < 8; ++k) awake.i(100 + k).i(k);
  awake.w("1/1").w("1/1");
  g.h.push(modcode::UI_TYPE_PET_AWAKEN, awake);
  g.h.push(modcode::UI_TYPE_PET_LEARN_SKILLS,
           sim::PushWriter().i(3).w("技能书").i(0).w("元宝").w("提示"));
  EXPECT_EQ(g.handle().petMarrowData().curNumDesc, "2/5");
  EXPECT_EQ(g.handle().petSkillAwakeData().actorname, "look_11_awake");
  EXPECT_EQ(g.handle().petSkillAwakeData().prop[7].value, 107);
  EXPECT_EQ(g.handle().petSkillAwakeData().prop[7].gain, 7);
  EXPECT_EQ(g.handle().petSkillStudyData().ways[0].propNums, 3);
  EXPECT_EQ(g.handle().petSkillStudyData().ways[1].propDesc, "元宝");
  EXPECT_EQ(g.handle().petSkillStudyData().tips, "提示");
}

TEST(PetEmbattle, SeatsAreRebuiltAndTheFieldListIsRewrittenOnlyForFlagZero) {
  Pets g;
  g.h.push(modcode::UI_TYPE_PET_ZHENXING, Pets::formationBody(0, {"风域", "土域", "水域"}));
  const auto& r = *g.handle().petFormationData();
  // Seats count from 1 and the arrays from 0: seat 1 is index 0, and the hero on seat 2 is index
  // 1.
  EXPECT_TRUE(r.pets[0].isHave);
  EXPECT_EQ(r.pets[0].seat, 1);
  EXPECT_EQ(r.pets[0].name, "A");
  // Quality 0 takes row 2 of the quality table.
  EXPECT_EQ(r.pets[0].equipColor, EQUIP_QUALITY[2].nameColor);
  EXPECT_FALSE(r.pets[1].isHave);
  EXPECT_EQ(r.objs[1].isHero, 1);
  EXPECT_EQ(r.activeFieldName, "火域");
  ASSERT_EQ(r.fields.size(), 3u);

  struct Case {
    const char* what;
    sim::PushWriter body;
  };
  // The first body has no field list at all, the second has one with a count of 0. Either way the
  // three stored fields stay.
  const std::vector<Case> keeps = {
      {"flag 1", Pets::formationBody(1)},
      {"flag 0 with no entries", Pets::formationBody(0, {})},
  };
  for (const auto& c : keeps) {
    g.h.push(modcode::UI_TYPE_PET_ZHENXING, c.body);
    const auto& fields = g.handle().petFormationData()->fields;
    ASSERT_EQ(fields.size(), 3u) << c.what;
    EXPECT_EQ(fields[2].name, "水域") << c.what;
  }
  // A shorter list overwrites its own entries only.
  g.h.push(modcode::UI_TYPE_PET_ZHENXING, Pets::formationBody(0, {"金域"}));
  const auto& fields = g.handle().petFormationData()->fields;
  // The size is still 3: the one entry that came in replaced index 0, and the list was not
  // shortened to fit.
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].name, "金域");
  EXPECT_EQ(fields[1].name, "土域");
}

TEST(PetPushes, APushThatEndsEarlyChangesNothing) {
  // Drops the last byte of a finished body and copies the rest byte by byte. The body must not be
  // empty, or size() - 1 would wrap round.
  const auto cut = [](const sim::PushWriter& whole) {
    sim::PushWriter w;
    auto bytes = whole.bytes();
    bytes.resize(bytes.size() - 1);
    for (auto b : bytes) w.b(b);
    return w;
  };
  Pets g;
  g.listPush({{11, "小白"}}, 20);
  g.infoPush(11);
  // Selecting pet 11 gives the skill and training pushes below an owner, so it is the missing byte
  // and not a missing pet that stops them.
  g.handle().setCurrectPetId(11);
  g.h.push(modcode::UI_TYPE_PET_LEVEL_UP, Pets::expBody(0, 9));
  g.h.push(modcode::UI_TYPE_PET_ZHENXING, Pets::formationBody(0, {"风域"}));
  sim::PushWriter list;
  // The cut falls into the trailing consume value, after the entry for pet 12 is complete; even so
  // neither that entry nor the 99 may be kept.
  list.b(1).i(12).s("小黑").s("look_12").b(0).b(1).h(99);
  struct Case {
    std::uint16_t code;
    sim::PushWriter body;
  };
  // The bodies carry values unlike the stored ones, such as level 50 against 12 and 1 piece
  // against 9. The item push appears twice because count 0 and count 2 are stored in different
  // places, the list and the queue.
  const std::vector<Case> cases = {
      {modcode::UI_TYPE_VIEW_PET_LIST, cut(list)},
      {modcode::UI_TYPE_VIEW_PET, cut(Pets::infoBody(11, 50, 5))},
      {modcode::UI_TYPE_PET_SKILLS, cut(Pets::skillBody(4))},
      {modcode::UI_TYPE_PET_ATTRIBUTES, cut(Pets::trainBody(5))},
      {modcode::UI_TYPE_PET_LEVEL_UP, cut(Pets::expBody(0, 1))},
      {modcode::UI_TYPE_PET_LEVEL_UP, cut(Pets::expBody(2, 1))},
      {modcode::UI_TYPE_PET_EVOLUTION, cut(sim::PushWriter().b(0).w("1/3").w("3/3"))},
      {modcode::UI_TYPE_PET_UPGODHOOD, cut(sim::PushWriter().w("2/5").w("5/5"))},
      {modcode::UI_TYPE_PET_LEARN_SKILLS, cut(sim::PushWriter().i(3).w("书").i(0).w("宝").w("提"))},
      {modcode::UI_TYPE_PET_ZHENXING, cut(Pets::formationBody(0, {"金域"}))},
  };
  // One game serves all the cases, so a change left behind by one would also fail the checks of
  // those after it.
  for (const auto& c : cases) {
    g.h.mark();
    g.h.push(c.code, c.body);
    EXPECT_TRUE(g.h.logged("ended early")) << c.code;
    const auto& e = g.entry(11);
    EXPECT_EQ(g.handle().petListShowData().size(), 1u) << c.code;
    EXPECT_EQ(g.handle().consume(), 20) << c.code;
    EXPECT_EQ(e.info->level, 12) << c.code;
    EXPECT_FALSE(e.skill || e.train) << c.code;
    EXPECT_EQ(g.handle().petAddExperienceData()->items[0].propNums, 9) << c.code;
    EXPECT_TRUE(g.handle().petAddExpDataCache().empty()) << c.code;
    EXPECT_EQ(g.handle().petEvolutionData().curNumDesc, "") << c.code;
    EXPECT_EQ(g.handle().petMarrowData().curNumDesc, "") << c.code;
    EXPECT_EQ(g.handle().petSkillStudyData().tips, "") << c.code;
    EXPECT_EQ(g.handle().petFormationData()->fields[0].name, "风域") << c.code;
  }
}

TEST(PetQualityRows, PicturesTakeTheirRowsWithTheFallbacks) {
  struct Case {
    std::int64_t quality;
    std::size_t pet, item, next;
  };
  // Rows 1-7; a pet of grade q takes q + 2, an item q + 1, the next frame q + 3 short of row 7.
  const std::vector<Case> cases = {
      {0, 2, 1, 3}, {3, 5, 4, 6}, {4, 6, 5, 6}, {5, 7, 6, 7}, {6, 1, 7, 1}, {-3, 1, 1, 1},
  };
  // Traced at the edges: grade 4 would give a next row of 7, so it stays on its own row 6, and
  // grade 5 likewise on 7. Grade 6 takes item row 7, but 6 + 2 = 8 is past the last row, so its
  // pet and next rows fall back to 1, as all three do for -3.
  for (const auto& c : cases) {
    EXPECT_EQ(pet::petQualityRow(c.quality), c.pet) << c.quality;
    EXPECT_EQ(pet::itemQualityRow(c.quality), c.item) << c.quality;
    EXPECT_EQ(pet::nextQualityRow(c.quality), c.next) << c.quality;
  }
}

}  // namespace
}  // namespace pilgrim::testing
