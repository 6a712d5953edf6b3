/*
 * Drives the world map on a simulated client: region pushes go in, taps follow, and the tests
 * check the widgets, the figure's place and the requests sent. A push names the current region, a
 * target and the open regions; the handle stores it and the screen draws from it. With target 0
 * the figure stands until an open region is tapped, walks there and only then sends its request.
 * Time passes only through the harness's waits, so each check depends on the waits before it.
 */
#include "map/world_map.h"

#include <gtest/gtest.h>

#include "framework/screens.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::worldmap {
namespace {

using testing::Harness;
using L = layouts::ditu_main;

struct Map {
  Harness h;
  // current, target, open regions
  Map(int current, int target, std::vector<int> open) { push(current, target, open); }
  // The count goes ahead of the regions: current 2, target 0 and open {1, 2, 4} are written as 2,
  // 0, 3, 1, 2, 4. Each push also moves the clock on by 1.5 seconds.
  void push(int current, int target, std::vector<int> open) {
    sim::PushWriter w;
    w.b(current).b(target).b(static_cast<std::int64_t>(open.size()));
    for (int r : open) w.b(r);
    h.push(modcode::UI_TYPE_VIEW_WORLD_MAP, w);
    h.wait(1.5);  // behind the clouds
  }
  // Looked up anew on each call and empty once the map has closed; node() uses the result
  // unchecked, so assert the screen before asking for widgets.
  std::shared_ptr<DituMainScreen> screen() {
    return h.client.get<Screens>().getselfAs<DituMainScreen>("ditu_main");
  }
  sim::NodePtr node(const L::W& name) {
    return std::static_pointer_cast<sim::Node>(screen()->w(name));
  }
  sim::NodePtr region(int r) { return node(regionButton(r)); }
  void tapRegion(int r) { h.tap(*region(r)); }
};

TEST(WorldMap, TheFigureStandsOnTheCurrentRegionAndClosedRegionsAreGreyAndUntouchable) {
  Map m(2, 0, {1, 2, 4});
  ASSERT_TRUE(m.screen());
  auto avatar = m.node(L::KXWidget9);
  host::Point b = m.region(2)->getPosition();
  EXPECT_EQ(avatar->getPosition(), (host::Point{b.x + 20, b.y + 20}));
  for (int r = 1; r <= kRegionCount; ++r) {
    const bool open = r == 1 || r == 2 || r == 4;
    EXPECT_EQ(m.region(r)->isGray(), !open) << r;
    EXPECT_EQ(m.region(r)->isTouchEnabled(), open) << r;
  }
  // the figure wears the hero's look, standing (action 1)
  auto look = avatar->getWidgetStateNode(0);
  ASSERT_TRUE(look);
  EXPECT_EQ(look->getWidgetState(0)->id, 1);
  EXPECT_EQ(m.h.client.get<WorldmapHandle>().worldMap_data().state, (std::vector<int>{1, 2, 4}));
}

TEST(WorldMap, APushWhileTheMapIsOpenDrawsTheNewMapOnTheSameScreen) {
  Map m(2, 0, {1, 2});
  auto first = m.screen();
  ASSERT_TRUE(first);
  // Regions 1 and 2 were open and are missing here, so they have to turn grey again.
  m.push(4, 0, {4, 5});
  ASSERT_EQ(m.screen(), first);
  host::Point b = m.region(4)->getPosition();
  EXPECT_EQ(m.node(L::KXWidget9)->getPosition(), (host::Point{b.x + 20, b.y + 20}));
  for (int r = 1; r <= kRegionCount; ++r) {
    const bool open = r == 4 || r == 5;
    EXPECT_EQ(m.region(r)->isGray(), !open) << r;
  }
  EXPECT_EQ(m.region(4)->getWidgetState(0)->id, highlightPicture(4));
  EXPECT_EQ(m.screen()->last_index(), 4);
}

TEST(WorldMap, AWalkTakesItsDistanceOver120PointsASecondWithTheActionOfItsDirection) {
  Map m(2, 0, {1, 2, 4});
  auto avatar = m.node(L::KXWidget9);
  host::Point from = avatar->getPosition();
  host::Point b = m.region(1)->getPosition();
  // A walk ends 50 points from the button on both axes, while a figure placed by a push stands at
  // 20.
  host::Point to{b.x + 50, b.y + 50};
  const double seconds = std::hypot(to.x - from.x, to.y - from.y) / 120;
  m.h.mark();
  m.tapRegion(1);
  // up and to the left: a mirrored walk, the action moved on by 5
  auto look = avatar->getWidgetStateNode(0);
  // The destination is passed before the start. The bound of 4 makes sure this is the mirrored
  // case: 3 would show as action 8.
  const double a = std::floor(m.h.host.xhero().getBigMapActionID(to.x, to.y, from.x, from.y));
  ASSERT_LE(a, 4);
  EXPECT_EQ(look->getWidgetState(0)->id, static_cast<int>(a) + 5);
  EXPECT_LT(look->getScaleX(), 0);
  // The two waits bracket the arrival: a walk of 240 points takes 2 seconds and is checked at 1.9
  // and 2.1.
  m.h.wait(seconds - 0.1);
  EXPECT_TRUE(m.h.sent(messagecode::C_UI_WORLD_MAP_OPERATE).empty());
  m.h.wait(0.2);
  auto sent = m.h.sent(messagecode::C_UI_WORLD_MAP_OPERATE);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(1), Value(0)}));
  EXPECT_EQ(avatar->getPosition(), to);
  EXPECT_EQ(m.screen()->last_index(), 1);
}

TEST(WorldMap, ATargetOnTheCurrentRegionClosesTheMapOnArrival) {
  // The figure stands on region 3 and is sent to region 3 itself: it arrives at once and the
  // map closes behind the clouds without a travel request.
  Map m(3, 3, {3});
  m.h.wait(4);
  EXPECT_FALSE(m.h.client.get<Screens>().getselfByxml("ditu_main"));
  EXPECT_TRUE(m.h.sent(messagecode::C_UI_WORLD_MAP_OPERATE).empty());
}

TEST(WorldMap, AShortPushKeepsTheMapItHadAndWorldMapOpenAsksForIt) {
  Harness h;
  // The count promises three regions but one follows, so current 2 must not be stored either.
  h.push(modcode::UI_TYPE_VIEW_WORLD_MAP, sim::PushWriter().b(2).b(0).b(3).b(1));
  EXPECT_TRUE(h.logged("the push ended early"));
  EXPECT_EQ(h.client.get<WorldmapHandle>().worldMap_data().current, 1);
  h.wait(2);
  EXPECT_FALSE(h.client.get<Screens>().getselfByxml("ditu_main"));
  h.client.get<WorldmapHandle>().WorldMap_Open();
  auto sent = h.sent(messagecode::C_UI_WORLD_MAP_OPERATE);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(-1)}));
}

TEST(WorldMap, APushAfterTheMapClosedDrawsOnlyTheNewMap) {
  Map m(2, 0, {1, 2});
  // Holding the old screen keeps its address from being reused, so the comparison of pointers
  // below means something.
  auto closed = m.screen();
  ASSERT_TRUE(closed);
  // Region 5 is closed in the first map and open in the second, so it shows which screen a push
  // draws.
  auto oldRegion = m.region(5);
  ASSERT_TRUE(oldRegion->isGray());
  ASSERT_TRUE(m.h.tap("ditu_main", "KXWidget11"));
  m.h.wait(2);  // closes behind the clouds
  ASSERT_FALSE(m.screen());

  m.push(4, 0, {4, 5});
  ASSERT_TRUE(m.screen());
  EXPECT_NE(m.screen(), closed);
  EXPECT_TRUE(oldRegion->isGray()) << "the closed map is not drawn";
  EXPECT_FALSE(m.region(5)->isGray());
  // A second follower would mean the closed screen still listens for changes.
  EXPECT_EQ(m.h.client.get<WorldmapHandle>().changes.followers(), 1u);
}

}  // namespace
}  // namespace pilgrim::worldmap
