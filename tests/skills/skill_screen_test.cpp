// The skill screen beyond what the scenario shows: lists kept under the member their push names,
// the lists forgotten at every close, a member without skills, the parameter boxes, failed
// requests.
#include <gtest/gtest.h>

#include "framework/effects/globle_manager.h"
#include "harness.h"
#include "layouts/jineng.h"
#include "network/codes.h"
#include "kit/exclamation.h"
#include "skills/skill_handle.h"
#include "skills/skill_screen.h"

namespace pilgrim::testing {
namespace {

using skills::SkillHandle;
using L = layouts::jineng;

// A skill as the list push carries it: its parameters, and what its next level needs unless at
// the top.
struct Skill {
  std::int32_t id;
  std::string name;
  std::vector<std::string> params;
  bool top = false;
  std::int64_t level = 1;
};

}  // namespace
sim::PushWriter listPush(std::optional<std::int32_t> partner, const std::vector<Skill>& skills) {
  sim::PushWriter w;
  if (partner) {
    w.b(0).i(*partner);
  } else {
    w.b(1);
  }
  w.b(static_cast<std::int64_t>(skills.size()));
  for (const auto& s : skills) {
    w.i(s.id).b(0).h(1).b(1).i(10).s(s.name).b(s.level).s("说明").b(s.top ? 1 : 0);
    w.b(static_cast<std::int64_t>(s.params.size()));
    for (const auto& p : s.params) w.s(p);
    if (!s.top) w.h(20).i(100);
  }
  return w;
}
namespace {

class SkillScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.host.gameCore().hero.props[6] = 30;
    h.host.gameCore().hero.props[4] = 1000;
    for (std::int64_t id : {202, 203}) h.host.gameCore().partners[{id, 22}] = 1;
    h.host.gameCore().partners[{202, 11}] = 900;
    h.host.gameCore().partners[{203, 11}] = 800;
  }
  // Opens the screen on the hero's list.
  void open(const std::vector<Skill>& heroSkills = {{1001, "火眼金睛", {"甲"}}}) {
    h.client.ops().call("Skill_Open");
    h.push(modcode::UI_TYPE_VIEW_MEMBER_SKILLS, listPush(std::nullopt, heroSkills));
    h.complete(messagecode::C_UI_VIEW_SKILL);
    ASSERT_TRUE(skills::SkillScreen::find(h.client));
  }
  // The player touches row `row` of a list: the list reports the index, then the row.
  void touchRow(const char* list, int row, const std::string& target, int event = 3) {
    auto node = h.widget("jineng", list);
    ASSERT_TRUE(node);
    host::WidgetEvent ev;
    ev.index = row;
    node->setSelectedIndex(row);
    node->fire(host::EventKind::ListIndex, 0, ev);
    h.tick();
    auto widget = h.widget("jineng", std::string(list) + "[" + std::to_string(row) + "]/" + target);
    ASSERT_TRUE(widget);
    h.tap(*widget, event);
    h.tick();
  }
  // A member row answers a touch down and up without a drag.
  void tapRole(int row) { touchRow("ListScroll40", row, "KXWidget21", 5); }
  std::string skillName() { return h.widget("jineng", "KXLabel93")->getString(); }
  int skillRows() { return h.widget("jineng", "ListScroll111")->getListNodeCount(); }
  // The plain text each parameter box shows ("" an empty box).
  std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const char* box : {"KXTextPic510", "KXTextPic512", "KXTextPic513", "KXTextPic514"}) {
      auto node = h.widget("jineng", box);
      std::string text;
      for (const auto& child : node->getChildren()) text += child->getString();
      out.push_back(text);
    }
    return out;
  }

  Harness h;
};

TEST_F(SkillScreenTest, AListIsKeptUnderTheMemberItsPushNames) {
  open();
  // Partner 202 (row 1) is asked for, then 203 (row 2) before 202's list came: the one waiting
  // completion is 203's, and 202's list arrives first.
  tapRole(1);
  tapRole(2);
  h.push(modcode::UI_TYPE_VIEW_MEMBER_SKILLS, listPush(202, {{7001, "定身法", {"一"}}}));
  h.complete(messagecode::C_UI_VIEW_SKILL);
  // 203 is chosen: 202's list is not drawn as his.
  EXPECT_EQ(skillName(), "火眼金睛");
  EXPECT_EQ(h.client.get<SkillHandle>().skillsOf(203), nullptr);
  // Back on 202, his list is there without asking.
  h.mark();
  tapRole(1);
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_SKILL).empty());
  EXPECT_EQ(skillName(), "定身法");
}

TEST_F(SkillScreenTest, EveryCloseForgetsTheFetchedLists) {
  open();
  tapRole(1);
  h.push(modcode::UI_TYPE_VIEW_MEMBER_SKILLS, listPush(202, {{7001, "定身法", {"一"}}}));
  h.complete(messagecode::C_UI_VIEW_SKILL);
  ASSERT_EQ(skillName(), "定身法");
  // Another feature's jump closes every open screen; the partner order may differ next time.
  h.client.get<GlobleManager>().quickentry(nullptr, GlobleManager::JumpMode::CloseOthers,
                                           QuickEntryId::TaskList);
  h.wait(1);
  ASSERT_FALSE(skills::SkillScreen::find(h.client));
  EXPECT_EQ(h.client.get<SkillHandle>().skillsOf(202), nullptr);
  open();
  h.mark();
  tapRole(1);
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_SKILL).size(), 1u);
}

TEST_F(SkillScreenTest, AMemberWithoutSkillsShowsAnEmptyDetail) {
  open();
  tapRole(1);
  h.push(modcode::UI_TYPE_VIEW_MEMBER_SKILLS, listPush(202, {}));
  h.complete(messagecode::C_UI_VIEW_SKILL);
  EXPECT_EQ(skillRows(), 0);
  EXPECT_EQ(skillName(), "");
  EXPECT_EQ(boxes(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_FALSE(h.widget("jineng", "#6")->isTouchEnabled());
  // Nothing is there to raise.
  h.mark();
  h.client.get<SkillHandle>().updateSkillValue(0, 1, 0);
  EXPECT_TRUE(h.sent(messagecode::C_UI_UPLEVEL_SKILL).empty());
}

TEST_F(SkillScreenTest, FewerThanThreeParametersStandInTheMiddleBoxes) {
  const struct {
    std::vector<std::string> params;
    std::vector<std::string> boxes;
  } cases[] = {
      {{}, {"", "", "", ""}},
      {{"一"}, {"", "一", "", ""}},
      {{"一", "二"}, {"", "一", "二", ""}},
      {{"一", "二", "三"}, {"一", "二", "三", ""}},
      {{"一", "二", "三", "四", "五"}, {"一", "二", "三", "四"}},
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params.size());
    tapRole(1);
    h.push(modcode::UI_TYPE_VIEW_MEMBER_SKILLS, listPush(202, {{7001, "定身法", c.params}}));
    h.complete(messagecode::C_UI_VIEW_SKILL);
    EXPECT_EQ(boxes(), c.boxes);
    // Back to the hero, and the partner's list forgotten so that the next round asks again.
    tapRole(0);
    h.client.get<SkillHandle>().forgetLists();
  }
}

TEST_F(SkillScreenTest, FailedRequestsChangeNothing) {
  open({{1001, "火眼金睛", {"甲"}}});
  // A failed list: the partner is chosen, the hero's skills still show, and the next tap asks.
  tapRole(1);
  h.complete(messagecode::C_UI_VIEW_SKILL, 1);
  EXPECT_EQ(skillName(), "火眼金睛");
  tapRole(0);
  h.mark();
  tapRole(1);
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_SKILL).size(), 1u);
  // A failed upgrade: the update pushed is not applied.
  tapRole(0);
  ASSERT_TRUE(h.tap("jineng", "skillUp_Widget_Event_TouchUpInside"));
  h.push(modcode::UI_TYPE_UPDATE_MEMBER_SKILLS,
         sim::PushWriter().b(1).i(1001).b(5).b(0).b(0).b(0).h(40).i(200).b(0));
  h.complete(messagecode::C_UI_UPLEVEL_SKILL, 1);
  EXPECT_EQ(h.widget("jineng", "ListScroll111[0]/KXLabel130")->getString(), "等级1");
  EXPECT_EQ(h.client.get<SkillHandle>().skillsOf(skills::kHeroId)->at(0).level, 1);
}

TEST_F(SkillScreenTest, AnUpgradeGoesOnTheSkillItNames) {
  open({{1001, "火眼金睛", {"甲"}}, {1002, "筋斗云", {"乙"}}});
  ASSERT_TRUE(h.tap("jineng", "upOnce_Widget_Event_TouchUpInside"));
  // The server answers with the other skill's upgrade: it is raised, the shown one is not.
  h.push(modcode::UI_TYPE_UPDATE_MEMBER_SKILLS,
         sim::PushWriter().b(1).i(1002).b(5).b(0).b(0).b(0).h(40).i(200).b(0));
  h.mark();
  h.complete(messagecode::C_UI_UPLEVEL_SKILL);
  const auto& kept = *h.client.get<SkillHandle>().skillsOf(skills::kHeroId);
  EXPECT_EQ(kept[0].level, 1);
  EXPECT_EQ(kept[1].level, 5);
  EXPECT_EQ(kept[1].desc.name, "筋斗云");
  EXPECT_EQ(h.widget("jineng", "ListScroll111[0]/KXLabel130")->getString(), "等级1");
  EXPECT_TRUE(h.hostCalls("SkeletonPlayer.createInUI").empty());
  // One naming a skill the member lacks changes nothing and says so.
  ASSERT_TRUE(h.tap("jineng", "upOnce_Widget_Event_TouchUpInside"));
  h.push(modcode::UI_TYPE_UPDATE_MEMBER_SKILLS,
         sim::PushWriter().b(1).i(4444).b(5).b(0).b(0).b(0).h(40).i(200).b(0));
  h.mark();
  h.complete(messagecode::C_UI_UPLEVEL_SKILL);
  EXPECT_TRUE(h.logged("skill upgrade: member -1 has no skill 4444"));
}

TEST_F(SkillScreenTest, PushesAloneDrawNothing) {
  open({{1001, "火眼金睛", {"甲"}}});
  // While open: a list of the hero without its completion is not drawn, nor a marks push.
  h.push(modcode::UI_TYPE_VIEW_MEMBER_SKILLS, listPush(std::nullopt, {{1009, "七十二变", {}}}));
  h.push(modcode::UI_TYPE_MEMBER_HAS_CAN_LEARN, sim::PushWriter().b(1).i(202).b(1));
  EXPECT_EQ(skillName(), "火眼金睛");
  EXPECT_EQ(h.client.get<SkillHandle>().matchMarkById(202), 1);
  // While closed, a completion keeps the list and draws nothing, and opens nothing.
  ASSERT_TRUE(h.tap("jineng", "Skill_Close"));
  h.wait(1);
  h.client.get<SkillHandle>().viewSkillValue({}, 202);
  h.push(modcode::UI_TYPE_VIEW_MEMBER_SKILLS, listPush(202, {{7001, "定身法", {}}}));
  h.complete(messagecode::C_UI_VIEW_SKILL);
  EXPECT_FALSE(skills::SkillScreen::find(h.client));
  EXPECT_NE(h.client.get<SkillHandle>().skillsOf(202), nullptr);
}

TEST_F(SkillScreenTest, ListsOfPartnersTheHeroLacksAreDropped) {
  h.push(modcode::UI_TYPE_VIEW_MEMBER_SKILLS, listPush(999, {{7001, "定身法", {}}}));
  EXPECT_TRUE(h.logged("skill list: partner 999 is not the hero's"));
  EXPECT_FALSE(h.client.get<SkillHandle>().skill_data());
}

TEST_F(SkillScreenTest, TheRowTapIsTheScreensOwnAndTheMarkedRowsWearTheBadge) {
  h.push(modcode::UI_TYPE_MEMBER_HAS_CAN_LEARN,
         sim::PushWriter().b(2).i(skills::kHeroId).b(1).i(203).b(1));
  h.mark();
  open();
  for (const auto& [table, name] : h.client.ops().unresolved()) {
    EXPECT_NE(name, "skillLabel_Event_TouchDownUp_NoDrag") << table;
  }
  // The hero's row is the selected one, which shows no badge; 203's normal row wears it, 202's
  // not.
  auto badgeOf = [&](int row) {
    auto tap = h.widget("jineng", "ListScroll40[" + std::to_string(row) + "]/KXWidget21");
    return tap && !tap->getChildren().empty() &&
           tap->getChildren().back()->getClassName() == "SkeletonPlayer";
  };
  EXPECT_FALSE(badgeOf(1));
  EXPECT_TRUE(badgeOf(2));
  // The hero's row, rebuilt as a normal row when another is chosen, now wears his.
  h.mark();
  tapRole(2);
  EXPECT_FALSE(h.logged("unresolved operation"));
  EXPECT_TRUE(badgeOf(0));
}

// How many widgets each render batch under a widget of the screen draws, in the order added.
std::vector<int> batchesUnder(Harness& h, const std::string& target) {
  std::vector<int> out;
  auto node = h.widget("jineng", target);
  if (!node) return {-1};
  for (const auto& child : node->getChildren()) {
    if (child->getBatchNodeCount() > 0) out.push_back(child->getBatchNodeCount());
  }
  return out;
}

// The panel's fixed pictures go in two batches; the skill rows' backgrounds and badges in one
// batch that an upgrade makes again rather than adding a second.
TEST_F(SkillScreenTest, StaticPicturesAndSkillRowsAreDrawnInBatches) {
  open({{1001, "火眼金睛", {"甲"}}, {1002, "筋斗云", {"乙"}}});
  EXPECT_EQ(batchesUnder(h, "KXWidget3"), (std::vector<int>{16, 4}));
  EXPECT_EQ(batchesUnder(h, "ListScroll111"), (std::vector<int>{4}));
  ASSERT_TRUE(h.tap("jineng", "upOnce_Widget_Event_TouchUpInside"));
  h.push(modcode::UI_TYPE_UPDATE_MEMBER_SKILLS,
         sim::PushWriter().b(1).i(1001).b(2).b(0).b(0).b(0).h(40).i(200).b(1));
  h.complete(messagecode::C_UI_UPLEVEL_SKILL);
  EXPECT_EQ(h.widget("jineng", "ListScroll111[0]/KXLabel130")->getString(), "等级2");
  EXPECT_EQ(batchesUnder(h, "ListScroll111"), (std::vector<int>{4}));
  EXPECT_EQ(batchesUnder(h, "KXWidget3"), (std::vector<int>{16, 4}));
}

}  // namespace
}  // namespace pilgrim::testing
