// The General's Stage beyond its scenario: the arena push opens the stage or redraws the open
// one, the re-join when holds run out goes one at a time and is not asked again by its own
// answer, an arena pushed twice or outside the three, the holder's figure and Back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/join.h"
#include "events/general_stage.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

struct Arena {
  std::int64_t id;
  std::string name;
  std::int64_t hold;
  std::int64_t school = 1;
  std::string actor = "wukong";
};

sim::PushWriter arenas(const std::vector<Arena>& list) {
  sim::PushWriter w;
  w.b(static_cast<std::int64_t>(list.size()));
  for (const auto& a : list) {
    w.b(a.id).s(a.actor).b(a.school).b(0).b(0).s(a.name).i(a.hold).i(1000).i(500).b(0);
  }
  return w;
}

std::string text(Harness& h, const char* widget) {
  auto n = h.widget("huodong_dianjiangtai", widget);
  return n ? n->getString() : "<none>";
}

std::size_t rejoins(Harness& h) { return h.sent(messagecode::C_UI_ATTEND_ACTIVITY).size(); }

TEST(GeneralStage, APushOpensTheClosedStageAndRedrawsTheOpenOne) {
  Harness h;
  ASSERT_FALSE(h.screen("huodong_dianjiangtai"));
  h.push(modcode::UI_TYPE_VIEW_GENERAL_ARENA, arenas({{1, "悟空", -1}}));
  ASSERT_TRUE(h.screen("huodong_dianjiangtai"));
  EXPECT_EQ(text(h, "KXLabel396"), "悟空");
  EXPECT_FALSE(h.widget("huodong_dianjiangtai", "KXLabel217")->isVisible());
  // A later push without arena 1 shows it vacant again.
  h.push(modcode::UI_TYPE_VIEW_GENERAL_ARENA, arenas({{0, "八戒", -1}}));
  EXPECT_EQ(text(h, "KXLabel371"), "八戒");
  EXPECT_TRUE(h.widget("huodong_dianjiangtai", "KXLabel217")->isVisible());
  EXPECT_FALSE(h.widget("huodong_dianjiangtai", "KXLabel396")->isVisible());
  EXPECT_FALSE(h.widget("huodong_dianjiangtai", "KXWidget393")->isVisible());
}

TEST(GeneralStage, ThroughTheHubEachPedestalHasOneAnimation) {
  Harness h;
  h.mark();
  h.client.get<activity::JoinDispatch>().Joinactivitys(7, std::nullopt, {});
  h.push(modcode::UI_TYPE_VIEW_GENERAL_ARENA, arenas({}));
  h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
  ASSERT_TRUE(h.screen("huodong_dianjiangtai"));
  EXPECT_EQ(h.hostCalls("SkeletonPlayer.createInUI").size(), 3u);
  // No arenas: all three vacant.
  for (const char* vacancy : {"KXLabel193", "KXLabel217", "KXLabel218"}) {
    EXPECT_TRUE(h.widget("huodong_dianjiangtai", vacancy)->isVisible()) << vacancy;
  }
}

TEST(GeneralStage, ThreeHoldsEndingInOneSecondSendOneRejoinAtATime) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_GENERAL_ARENA, arenas({{0, "甲", 2}, {1, "乙", 2}, {2, "丙", 2}}));
  h.mark();
  h.wait(3.5);
  EXPECT_EQ(rejoins(h), 1u);
  EXPECT_TRUE(h.client.get<events::GeneralStageHandle>().rejoinOnItsWay());
  // The answer holds every arena at 0: it asks for no re-join of its own, before and after the
  // join completes.
  h.push(modcode::UI_TYPE_VIEW_GENERAL_ARENA, arenas({{0, "甲", 0}, {1, "乙", 0}, {2, "丙", 0}}));
  EXPECT_EQ(text(h, "KXLabel378"), "守擂时间：00:00:00");
  h.mark();
  h.wait(3);
  h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
  h.wait(3);
  EXPECT_EQ(rejoins(h), 0u);
  EXPECT_EQ(text(h, "KXLabel397"), "守擂时间：00:00:00");
  // A push the stage did not ask for counts down and asks again.
  h.push(modcode::UI_TYPE_VIEW_GENERAL_ARENA, arenas({{0, "甲", 1}}));
  h.mark();
  h.wait(2.5);
  EXPECT_EQ(rejoins(h), 1u);
}

TEST(GeneralStage, AHoldAtZeroInAPushOfItsOwnJoinsAfterTheNextSecond) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_GENERAL_ARENA, arenas({{2, "丙", 0}}));
  EXPECT_EQ(text(h, "KXLabel406"), "守擂时间：00:00:00");
  h.mark();
  h.wait(0.5);
  EXPECT_EQ(rejoins(h), 0u);
  h.wait(1);
  EXPECT_EQ(rejoins(h), 1u);
}

TEST(GeneralStage, AnArenaPushedTwiceDrawsItsColumnOnceAndOneOutsideTheThreeEndsTheDrawing) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_GENERAL_ARENA,
         arenas({{1, "甲", 5}, {1, "乙", 1}, {3, "丁", -1}, {0, "戊", -1}}));
  EXPECT_EQ(text(h, "KXLabel396"), "甲");
  EXPECT_EQ(text(h, "KXLabel397"), "守擂时间：00:00:05");
  EXPECT_TRUE(h.widget("huodong_dianjiangtai", "KXLabel193")->isVisible());
  // The second record's hold of 1 s drives no countdown of the column.
  h.mark();
  h.wait(2.5);
  EXPECT_EQ(rejoins(h), 0u);
  EXPECT_EQ(text(h, "KXLabel397"), "守擂时间：00:00:03");
}

TEST(GeneralStage, AHolderWhoIsNoPlayerIsAPictureAndAPlayerTheHeroLook) {
  struct Case {
    std::int64_t school;
    std::string actor;
    std::size_t looks;  // hero looks dressed
  };
  const Case cases[] = {{-1, "shouwei", 0}, {2, "wukong", 1}, {2, "../x", 0}};
  for (const auto& c : cases) {
    Harness h;
    h.mark();
    h.push(modcode::UI_TYPE_VIEW_GENERAL_ARENA, arenas({{0, "甲", -1, c.school, c.actor}}));
    EXPECT_EQ(h.hostCalls("CGame.changeEquipSystem").size(), c.looks) << c.actor;
    auto figure = h.widget("huodong_dianjiangtai", "KXWidget317");
    auto look = figure->getWidgetState(0);
    ASSERT_TRUE(look.has_value());
    if (c.school == -1) {
      EXPECT_EQ(look->atlas, c.actor);
      EXPECT_EQ(look->id, 1);
    }
    if (c.actor == "../x") EXPECT_TRUE(h.logged("general's stage figure refused"));
  }
}

TEST(GeneralStage, BackShowsTheHubOnceTheServerTookIt) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_GENERAL_ARENA, arenas({}));
  h.mark();
  ASSERT_TRUE(h.tap("huodong_dianjiangtai", "KXWidget289"));
  EXPECT_EQ(h.sent(messagecode::C_UI_STOP_MOD_HANDLE_WAIT).size(), 1u);
  EXPECT_TRUE(h.screen("huodong_dianjiangtai"));
  // A refused stop keeps the stage.
  h.complete(messagecode::C_UI_STOP_MOD_HANDLE_WAIT, 1);
  EXPECT_TRUE(h.screen("huodong_dianjiangtai"));
  ASSERT_TRUE(h.tap("huodong_dianjiangtai", "KXWidget289"));
  h.complete(messagecode::C_UI_STOP_MOD_HANDLE_WAIT);
  h.wait(1);
  EXPECT_FALSE(h.screen("huodong_dianjiangtai"));
  // No hub was open: it is asked for.
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_ACTIVITY).size(), 1u);
}

}  // namespace
}  // namespace pilgrim::testing
