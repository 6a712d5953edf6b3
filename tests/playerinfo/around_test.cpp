// The nearby screen beyond what nearby.scn shows: the badge of each main scene and none for
// another, the marks of a page appended later, a page without players that ends the pulling, a
// later NPC block replacing the earlier one whole, and NPC names from the host kept to plain
// names.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "network/codes.h"
#include "playerinfo/around.h"
#include "playerinfo/around_screen.h"

namespace pilgrim::testing {
namespace {

sim::PushWriter page(const std::vector<std::int64_t>& marks, int npcs = -1) {
  sim::PushWriter w;
  w.b(npcs >= 0 ? 1 : 0).b(static_cast<std::int64_t>(marks.size()));
  for (std::size_t k = 0; k < marks.size(); ++k) {
    w.i(600 + static_cast<std::int64_t>(k)).s("head.png").b(0).h(30).s("邻" + std::to_string(k))
        .b(1).b(marks[k]);
  }
  if (npcs >= 0) {
    w.b(npcs);
    for (int k = 0; k < npcs; ++k) w.s("npc_" + std::to_string(k)).s("仙" + std::to_string(k)).b(0).i(k).i(k).s("");
  }
  return w;
}
void openAround(Harness& h, const sim::PushWriter& first) {
  h.client.get<playerinfo::AroundHandle>().Around_Open();
  h.push(modcode::UI_TYPE_AROUND_VIEW, first);
  h.complete(messagecode::C_UI_VIEW_AROUND);
  ASSERT_TRUE(h.screen("zhouwei_main"));
}
void pull(Harness& h) {
  auto node = h.widget("zhouwei_main", "ListScroll20");
  ASSERT_TRUE(node);
  node->setContentOffset({0, 30});
  host::WidgetEvent ev;
  node->fire(host::EventKind::Touch, 0, ev);
  node->fire(host::EventKind::Touch, 3, ev);
  node->setContentOffset({0, 0});
}

TEST(Nearby, EachMainSceneHasItsBadgeAndAnyOtherNone) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"傲来村", 322}, {"灵山", 323}, {"宝象国", 324}, {"女儿国", 325},
      {"车迟国", 326}, {"长安", 327}, {"长安城", std::nullopt}, {"", std::nullopt}};
  for (const auto& [scene, badge] : cases) {
    EXPECT_EQ(playerinfo::sceneBadge(scene), badge) << scene;
  }
  Harness h;
  h.host.face()->sceneName = "花果山";
  openAround(h, page({0}));
  auto shown = h.widget("zhouwei_main", "KXWidget13")->getWidgetState(0);
  EXPECT_TRUE(!shown || shown->id < 0 || (shown->atlas.empty() && shown->frame.empty()));
}

TEST(Nearby, MarksOfALaterPageFollowTheFirstPagesRule) {
  Harness h;
  openAround(h, page({0}));
  const int formPicture = h.widget("zhouwei_main", "ListScroll20[0]/KXWidget42")->getWidgetState(0)->id;
  pull(h);
  h.push(modcode::UI_TYPE_AROUND_VIEW, page({0, 1, 3, 2}));
  h.complete(messagecode::C_UI_VIEW_AROUND);
  ASSERT_EQ(h.widget("zhouwei_main", "ListScroll20")->getListNodeCount(), 5);
  auto mark = [&](int row) { return h.widget("zhouwei_main", "ListScroll20[" + std::to_string(row) + "]/KXWidget42"); };
  EXPECT_FALSE(mark(0)->isVisible());
  EXPECT_FALSE(mark(1)->isVisible());
  EXPECT_EQ(mark(2)->getWidgetState(0)->id, 338);
  EXPECT_EQ(mark(3)->getWidgetState(0)->id, 404);
  EXPECT_TRUE(mark(4)->isVisible());
  EXPECT_EQ(mark(4)->getWidgetState(0)->id, formPicture);
}

TEST(Nearby, APageWithoutPlayersEndsThePullingUntilTheScreenOpensAgain) {
  Harness h;
  openAround(h, page({0, 0}));
  pull(h);
  h.push(modcode::UI_TYPE_AROUND_VIEW, page({}));
  h.complete(messagecode::C_UI_VIEW_AROUND);
  h.wait(6);
  h.mark();
  pull(h);
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_AROUND).empty());
  ASSERT_TRUE(h.tap("zhouwei_main", "Around_Close"));
  h.wait(1);
  h.mark();
  openAround(h, page({0}));
  auto sent = h.sent(messagecode::C_UI_VIEW_AROUND);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(1)}));
  h.mark();
  pull(h);
  sent = h.sent(messagecode::C_UI_VIEW_AROUND);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(2)}));
}

// A later page's NPC block replaces the NPCs whole: a shorter one leaves none of the earlier.
TEST(Nearby, ALaterShorterNpcBlockReplacesTheEarlierOne) {
  Harness h;
  openAround(h, page({0}, 3));
  auto& around = h.client.get<playerinfo::AroundHandle>();
  ASSERT_EQ(around.around_data().npc.size(), 3u);
  pull(h);
  h.push(modcode::UI_TYPE_AROUND_VIEW, page({0}, 1));
  h.complete(messagecode::C_UI_VIEW_AROUND);
  ASSERT_EQ(around.around_data().npc.size(), 1u);
  EXPECT_EQ(around.around_data().npc[0].name, "仙0");
  // A page without an NPC block keeps them.
  h.wait(6);
  pull(h);
  h.push(modcode::UI_TYPE_AROUND_VIEW, page({0}));
  h.complete(messagecode::C_UI_VIEW_AROUND);
  EXPECT_EQ(around.around_data().npc.size(), 1u);
  EXPECT_EQ(around.around_data().player.size(), 3u);
}

TEST(Nearby, AnNpcFigureIsDrawnOnlyForAPlainActorName) {
  Harness h;
  h.host.ext().sceneActors["npc_0"] = "../evil";
  h.host.ext().sceneActors["npc_1"] = "npc_tang";
  h.mark();
  openAround(h, page({}, 2));
  std::vector<std::string> figures;
  for (auto* e : h.hostCalls("ExtensionLib.getHeadNode")) {
    if (!e->values.empty()) figures.push_back(e->values[0].to_display());
  }
  EXPECT_EQ(figures, (std::vector<std::string>{"npc_tang"}));
}

// A page that comes after the screen closed is kept and draws nothing; the next opening starts
// over from page 1 without it.
TEST(Nearby, APageArrivingAfterTheScreenClosedDrawsNothing) {
  Harness h;
  openAround(h, page({0}));
  pull(h);
  ASSERT_TRUE(h.tap("zhouwei_main", "Around_Close"));
  h.wait(1);
  h.push(modcode::UI_TYPE_AROUND_VIEW, page({0, 0}));
  h.mark();
  h.complete(messagecode::C_UI_VIEW_AROUND);
  EXPECT_EQ(h.happened(), std::vector<std::string>{});
  EXPECT_FALSE(h.screen("zhouwei_main"));
  EXPECT_EQ(h.client.get<playerinfo::AroundHandle>().around_data().player.size(), 3u);
  openAround(h, page({0}));
  EXPECT_EQ(h.widget("zhouwei_main", "ListScroll20")->getListNodeCount(), 1);
}

// At opening the player rows' buttons and marks go in batches of 24 rows, the NPC rows' pictures
// in one batch, each under its list's rows.
TEST(Nearby, TheRowsAreDrawnInBatchesAtOpening) {
  Harness h;
  openAround(h, page(std::vector<std::int64_t>(30, 0), 2));
  auto counts = [&](const char* list) {
    std::vector<int> out;
    for (const auto& child : h.widget("zhouwei_main", list)->getChildren()) {
      if (child->getBatchNodeCount() > 0) out.push_back(child->getBatchNodeCount());
    }
    return out;
  };
  EXPECT_EQ(counts("ListScroll20"), (std::vector<int>{48, 12}));
  EXPECT_EQ(counts("ListScroll43"), (std::vector<int>{6}));
}

}  // namespace
}  // namespace pilgrim::testing
