// The lineup model and its protocol: the model an opening builds, what the lineup and formation
// pushes store (and what they refuse), the requests, and the changes the screen's completions make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/openers.h"
#include "lineup/records.h"
#include "lineup_fixture.h"
#include "kit/openers.h"

namespace pilgrim::testing {
namespace {

using lineup::LineupModel;

// Who stands where, as text: "hero@1 101@2 ..." with "*" on the support member.
std::string standing(const LineupModel& m) {
  std::string out;
  // Members come out in the model's list order, not by cell, so a text such as "hero@3 101@2" is
  // normal.
  for (const auto& member : m.list_data) {
    if (!member.flag) continue;
    if (!out.empty()) out += ' ';
    // The hero is tested first because the id is optional and is dereferenced for partners alone.
    out += member.isHero() ? std::string("hero") : std::to_string(*member.id);
    out += '@' + std::to_string(member.position);
    if (member.supportFlag) out += '*';
  }
  return out;
}

TEST(LineupModel, AnOpeningBuildsTheHeroThenThePartnersInTheLineupOrder) {
  Lineup g;
  // Partners 101 to 103 get powers 1000, 990 and 980, and only 101 stands. Raising 103 to 2000
  // then makes power order differ from id order.
  g.partners(3, 1);
  // Partner 103 is stronger than 102, and 101 stands: 101 first, then 103, then 102.
  g.h.host.gameCore().partners[{103, 11}] = 2000;
  g.h.host.ext().petNames[103] = "哪吒";
  g.h.host.ext().petFightActors[103] = "nezha_b";
  // Properties 30, 1 and 18 are read back below as canjuan, school and weapen.
  g.h.host.gameCore().hero.props[30] = 120;
  g.h.host.gameCore().hero.props[1] = 2;
  g.h.host.gameCore().hero.props[18] = 4;
  g.h.client.get<Openers>().open(openers::Formation_Open, std::nullopt);

  const auto sent = g.h.sent(messagecode::C_VIEW_TEAM_ZHENXING);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0]->values.empty());
  // No answer has been pushed yet: the opening builds this model from the game's own data while
  // its request is still out.
  const LineupModel& m = g.model();
  ASSERT_EQ(m.list_data.size(), 4u);
  EXPECT_TRUE(m.list_data[0].isHero());
  EXPECT_EQ(m.list_data[0].actorname, "xuanzang");
  EXPECT_EQ(m.list_data[0].school, 2);
  EXPECT_EQ(m.list_data[0].weapen, 4);
  EXPECT_EQ(m.canjuan, 120);
  std::vector<std::int64_t> ids;
  // Starts at 1 to pass over the hero at the head of the list.
  for (std::size_t k = 1; k < m.list_data.size(); ++k) ids.push_back(*m.list_data[k].id);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{101, 103, 102}));
  const auto& nezha = m.list_data[2];
  EXPECT_EQ(nezha.name, "哪吒");
  EXPECT_EQ(nezha.actorname, "nezha_b");
  EXPECT_EQ(nezha.fight, 2000);
  // The fixture sets property 1 to k % 3, and 103 is k = 2.
  EXPECT_EQ(nezha.quality, 2);
  // 102 was given no fight actor, so its name is built from its id.
  EXPECT_EQ(m.list_data[3].actorname, "fight_102");
  EXPECT_FALSE(nezha.flag);
}

TEST(LineupModel, TheLineupPushStoresCellsCountersAndOneSupportMember) {
  struct Case {
    const char* what;
    std::int64_t sum;
    // Pairs of partner id and wire cell. Wire cells count from 0 and the model's positions from 1,
    // so {101, 1} ends up as 101@2.
    std::vector<std::pair<std::int64_t, std::int64_t>> entries;
    std::string standing;
    // The hero counts too: four partners make 5.
    std::int64_t on;
  };
  // The support role follows the order of the entries, not the cell. In the second case 105 holds
  // the last cell but is listed second, while 104 is listed fifth and gets the star. In the last
  // case three entries give a count of 3, the hero and two known partners, because 999 is skipped.
  const Case cases[] = {
      {"four partners: five stand, nobody is support",
       6, {{101, 1}, {102, 2}, {103, 3}, {104, 4}}, "hero@1 101@2 102@3 103@4 104@5", 5},
      {"the fifth partner listed is the support member",
       6, {{101, 1}, {105, 5}, {102, 2}, {103, 3}, {104, 4}},
       "hero@1 101@2 102@3 103@4 104@5* 105@6", 6},
      {"a partner named nowhere is off the lineup",
       4, {{103, 2}}, "hero@1 103@3", 2},
      {"an id the hero does not have is skipped and not counted",
       6, {{101, 1}, {999, 2}, {102, 3}}, "hero@1 101@2 102@4", 3},
  };
  for (const Case& c : cases) {
    Lineup g;
    g.partners(5, 0);
    // The model has to be built before the push, which is otherwise logged and dropped.
    g.handle().Formation_Open(std::nullopt);
    g.lineupPush(c.sum, 0, c.entries, "需要鸿蒙圣仙");
    const LineupModel& m = g.model();
    EXPECT_EQ(standing(m), c.standing) << c.what;
    EXPECT_EQ(m.on_num, c.on) << c.what;
    EXPECT_EQ(m.sum_num, c.sum) << c.what;
    EXPECT_EQ(m.next_need, "需要鸿蒙圣仙") << c.what;
  }
}

TEST(LineupModel, ASecondLineupPushLeavesOneSupportMemberAndNoStaleCells) {
  Lineup g;
  g.partners(6, 0);
  g.handle().Formation_Open(std::nullopt);
  g.lineupPush(6, 0, {{101, 1}, {102, 2}, {103, 3}, {104, 4}, {105, 5}});
  // 104 is now the fifth entry and takes the star from 105, which is not named and leaves the
  // lineup. 106 takes cell 1, free because the hero's wire cell 2 puts him on position 3.
  g.lineupPush(6, 2, {{106, 0}, {101, 1}, {102, 3}, {103, 4}, {104, 5}});
  EXPECT_EQ(standing(g.model()), "hero@3 101@2 102@4 103@5 104@6* 106@1");
}

TEST(LineupModel, APushThatCannotBeStoredChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(Lineup&)> push;
    const char* log;
  };
  // Wire cells run from 0 to 5, so the hero's 6 is the first value refused.
  const Case cases[] = {
      {"a lineup push cut in its entries",
       [](Lineup& g) {
         // Announces two entries but carries one. Storing entries while reading would already have
         // moved 101 from position 4 to 2.
         g.h.push(modcode::UI_TYPE_VIEW_ZHENXING, sim::PushWriter().b(6).b(0).b(2).i(101).b(1));
       },
       "lineup push: the push ended early"},
      {"a cell outside the six",
       [](Lineup& g) { g.lineupPush(6, 0, {{101, 7}}); }, "a cell outside the six"},
      {"a hero cell outside the six", [](Lineup& g) { g.lineupPush(6, 6, {}); },
       "a cell outside the six"},
      {"a formation list cut after a locked state",
       [](Lineup& g) {
         // One formation with no eyes and state 0, after which the cost must follow but the push
         // ends.
         g.h.push(modcode::UI_TYPE_VIEW_ALL_ZHENXING,
                  sim::PushWriter().b(1).b(1).s("锋矢阵").h(5).b(0).b(0));
       },
       "formation list push: the push ended early"},
  };
  for (const Case& c : cases) {
    Lineup g;
    g.partners(2, 0);
    g.handle().Formation_Open(std::nullopt);
    // Puts 101 on position 4, a place none of the bad pushes names, so a partial store would show.
    g.lineupPush(5, 0, {{101, 3}});
    g.formationPush();
    // Taken as a text and a size because model() returns a reference to the live model, which
    // would change along with the push.
    const std::string before = standing(g.model());
    const auto formations = g.model().f_list.size();
    g.h.mark();
    c.push(g);
    EXPECT_TRUE(g.h.logged(c.log)) << c.what;
    EXPECT_EQ(standing(g.model()), before) << c.what;
    EXPECT_EQ(g.model().on_num, 2) << c.what;
    EXPECT_EQ(g.model().f_list.size(), formations) << c.what;
  }
}

TEST(LineupModel, PushesWithoutAModelAreLoggedAndDropped) {
  Lineup g;
  g.partners(2, 0);
  g.lineupPush(6, 0, {{101, 1}});
  EXPECT_TRUE(g.h.logged("lineup push: no lineup is built"));
  g.formationPush();
  EXPECT_TRUE(g.h.logged("formation list push: no lineup is built"));
  // Asks the handle directly, since the fixture's model() throws when there is no model.
  EXPECT_EQ(g.handle().formation_data(), nullptr);
}

TEST(LineupModel, TheFormationListReadsTheCostOnlyWhileLocked) {
  Lineup g;
  g.handle().Formation_Open(std::nullopt);
  g.formationPush();
  const auto& list = g.model().f_list;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "锋矢阵");
  EXPECT_EQ(list[0].cost, 50);
  EXPECT_EQ(list[0].f_eye, (std::vector<std::int64_t>{0, 2}));
  // the formation in use has no cost: its next field is the team count
  EXPECT_FALSE(list[1].cost.has_value());
  // A cost read by mistake here would shift the fields after it, so the right team and bonus
  // values also prove that reading stayed in step.
  ASSERT_EQ(list[1].team.size(), 1u);
  EXPECT_EQ(list[1].team[0].percent, 5);
  EXPECT_EQ(list[2].cost, 80);
  // An index into the list, not a formation id: the one in use has id 2.
  EXPECT_EQ(g.model().inUse(), 1u);
  EXPECT_EQ(lineup::bonusText(list[1].eye[0]), "防御:  +3%");

  // a list whose states are all 0 or 1 has nothing in use
  sim::PushWriter w;
  w.b(2);
  // State 1 is unlocked but not in use, and the fixture writes no cost for it.
  Lineup::formation(w, 1, "锋矢阵", {0}, 1);
  Lineup::formation(w, 2, "鱼鳞阵", {1}, 0, 10);
  g.h.push(modcode::UI_TYPE_VIEW_ALL_ZHENXING, w);
  EXPECT_FALSE(g.model().inUse().has_value());
}

TEST(LineupModel, MovesPlayTheFormationSoundAndCarryTheWireMemberAndCell) {
  Lineup g;
  // The hero travels as id 0. No lineup has been opened, so these requests need no model.
  g.handle().sendChangePosition({}, 0, 2);
  g.handle().sendChangePosition({}, 105, lineup::kOffCell);
  g.handle().sendChangeFormation({}, 3);
  g.handle().unLockFormation({}, 4);
  const auto moves = g.h.sent(messagecode::C_VIEW_TEAM_MOVE);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0]->letters, "ib");
  EXPECT_EQ(moves[0]->values, values(0, 2));
  // kOffCell goes out as 6, one past the last wire cell.
  EXPECT_EQ(moves[1]->values, values(105, 6));
  // One sound for each of the two moves; the formation change and the unlock play none.
  EXPECT_EQ(g.h.sounds(), (std::vector<std::string>{"zhenyan", "zhenyan"}));
  EXPECT_EQ(g.h.sent(messagecode::C_VIEW_TEAM_CHANGE_ZHENXING)[0]->values, values(3));
  EXPECT_EQ(g.h.sent(messagecode::C_VIEW_TEAM_UNLOCK)[0]->values, values(4));
}

TEST(LineupModel, TheScreensChangesMoveTheSupportRoleAsTheLineupChanges) {
  struct Case {
    const char* what;
    std::int64_t sum;
    std::vector<std::pair<std::int64_t, std::int64_t>> entries;
    // Cells given to these calls count from 1 like the model's positions, unlike the wire cells in
    // the entries.
    std::function<void(lineup::FormationHandle&)> change;
    std::string standing;
    std::int64_t on;
  };
  // Four partners, with the hero as the fifth standing member.
  const std::vector<std::pair<std::int64_t, std::int64_t>> five = {
      {101, 1}, {102, 2}, {103, 3}, {104, 4}};
  // Placing 106 on cell 2 removes 101 and moves the star from 105 to 106, with the count still 6.
  // Taking 101 off instead leaves 105 standing without the star and the count at 5. moveInLineup
  // takes no partner id: 0 moves the hero and 1 moves 101.
  const Case cases[] = {
      {"a partner placed on the sixth cell becomes support", 6, five,
       [](auto& f) { f.placed(105, 6); }, "hero@1 101@2 102@3 103@4 104@5 105@6*", 6},
      {"replacing a partner while six stand moves the support role to the newcomer", 6,
       {{101, 1}, {102, 2}, {103, 3}, {104, 4}, {105, 5}},
       [](auto& f) { f.placed(106, 2); }, "hero@1 102@3 103@4 104@5 105@6 106@2*", 6},
      {"taking any partner off while six stand ends the support role", 6,
       {{101, 1}, {102, 2}, {103, 3}, {104, 4}, {105, 5}},
       [](auto& f) { f.takenOff(101); }, "hero@1 102@3 103@4 104@5 105@6", 5},
      {"a drop on the hero's cell changes nothing", 6, five,
       [](auto& f) { f.placed(105, 1); }, "hero@1 101@2 102@3 103@4 104@5", 5},
      {"without the support slot nobody is support", 5, {{101, 1}, {102, 2}, {103, 3}},
       [](auto& f) { f.placed(104, 5); }, "hero@1 101@2 102@3 103@4 104@5", 5},
      {"a cell move swaps with the member standing there", 4, {{101, 1}, {102, 2}},
       [](auto& f) { f.moveInLineup(0, 3); }, "hero@3 101@2 102@1", 3},
      {"a cell move to an empty cell leaves the old one empty", 4, {{101, 1}},
       [](auto& f) { f.moveInLineup(1, 6); }, "hero@1 101@6", 2},
      {"taking off a partner who does not stand changes nothing", 4, {{101, 1}},
       [](auto& f) { f.takenOff(103); }, "hero@1 101@2", 2},
  };
  for (const Case& c : cases) {
    Lineup g;
    g.partners(6, 0);
    g.handle().Formation_Open(std::nullopt);
    g.lineupPush(c.sum, 0, c.entries);
    // No push follows, so the result comes from the handle's own change to the model.
    c.change(g.handle());
    EXPECT_EQ(standing(g.model()), c.standing) << c.what;
    EXPECT_EQ(g.model().on_num, c.on) << c.what;
  }
}

TEST(LineupModel, UnlockAndUseMoveTheFormationStates) {
  Lineup g;
  g.handle().Formation_Open(std::nullopt);
  g.formationPush();
  // Changed after the opening, so the 7 found below shows that unlocking reads the property again.
  g.h.host.gameCore().hero.props[30] = 7;
  g.handle().unlocked(1);
  // A formation's flag: 0 locked, 1 unlocked, 2 in use.
  EXPECT_EQ(g.model().f_list[0].flag, 1);
  EXPECT_FALSE(g.model().f_list[0].cost.has_value());
  EXPECT_EQ(g.model().canjuan, 7);
  // The argument 1 reaches the first entry, whose id is 1. Only one formation is in use at a time,
  // so the second entry falls back from 2 to 1.
  g.handle().putInUse(1);
  EXPECT_EQ(g.model().f_list[0].flag, 2);
  EXPECT_EQ(g.model().f_list[1].flag, 1);
  EXPECT_EQ(g.model().inUse(), 0u);
}

TEST(LineupModel, TheQuickEntryOfTheLineupReachesItsOpener) {
  Lineup g;
  // This road goes through an operation called by name. The request, the absent log line and the
  // built model together show that the name led to the real opener.
  g.h.client.ops().call("EntryManager.quickEntry", values(11));
  EXPECT_EQ(g.h.sent(messagecode::C_VIEW_TEAM_ZHENXING).size(), 1u);
  EXPECT_FALSE(g.h.logged("unresolved operation Formation_Open"));
  EXPECT_NE(g.handle().formation_data(), nullptr);
}

}  // namespace
}  // namespace pilgrim::testing
