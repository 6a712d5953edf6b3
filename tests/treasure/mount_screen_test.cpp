// The mount screen: what it shows of the ridden mount and the shapes, the follow switch, the
// level-up, the flights between its two views, the dots, and unlocking and riding a shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/openers.h"
#include "harness.h"
#include "network/codes.h"
#include "pilgrim-sim/inspect.h"
#include "treasure/mount_screen.h"
#include "treasure/ride_handle.h"
#include "treasure/install.h"

namespace pilgrim::testing {
namespace {

using treasure::MountScreen;
using treasure::RideHandle;

// A shape of the list push: (state, id, mark).
struct Shape {
  std::int64_t flag, id, mark;
};

struct Mounts {
  Harness h;

  RideHandle& ride() { return h.client.get<RideHandle>(); }

  // The ridden mount (shape `id`), below the highest level unless `top`.
  void mount(std::int64_t id, std::int64_t level, std::int64_t piece, bool top = false,
             std::int64_t follow = 0) {
    sim::PushWriter w;
    w.b(0).b(id).s("白龙马").s("zuoqi_bailong").h(3).b(follow).s("西海龙子").i(piece);
    levelPart(w, level, top);
    h.push(modcode::UI_TYPE_VIEW_HORSE, w);
  }
  static void levelPart(sim::PushWriter& w, std::int64_t level, bool top) {
    w.b(level).b(top ? 0 : 1);
    for (int k = 1; k <= 8; ++k) {
      w.i(level * 100 + k);
      if (!top) w.i(level * 100 + k + 50);
    }
    if (!top) w.i(500).i(50);
    w.b(1);
  }
  void shapes(const std::vector<Shape>& list) {
    sim::PushWriter w;
    w.b(static_cast<std::int64_t>(list.size()));
    for (const auto& s : list) {
      w.b(s.flag).b(s.id).s("马" + std::to_string(s.id)).s("zq_" + std::to_string(s.id)).h(1).b(s.mark);
    }
    h.push(modcode::UI_TYPE_VIEW_HORSETYPE_LIST, w);
  }
  void detail(std::int64_t id, std::int64_t kind, std::int64_t need = 0, std::int64_t owned = 0) {
    sim::PushWriter w;
    w.b(id).w("说明" + std::to_string(id)).b(kind);
    if (kind != 0) w.h(need);
    if (kind == 1) w.i(owned);
    for (int k = 1; k <= 8; ++k) w.i(id * 10 + k);
    h.push(modcode::UI_TYPE_VIEW_HORSETYPE, w);
  }
  // Opens the screen as the game does: the mount and the shapes pushed before the completion.
  void open(std::int64_t ridden, const std::vector<Shape>& list, bool top = false) {
    h.host.gameCore().hero.props[5] = 1000;
    h.host.gameCore().hero.props[27] = 300;
    h.client.get<Openers>().open(openers::Ride_Open);
    mount(ridden, 10, 12, top);
    shapes(list);
    h.complete(messagecode::C_UI_VIEW_HORSE);
    ASSERT_TRUE(MountScreen::find(h.client));
  }
  // The list button, the ridden mount's detail, and the flight to its end.
  void toShapes(std::int64_t riddenKind = 0) {
    h.tap("zuoqi", "ride_KXWidget127_Widget_Event_TouchUpInside");
    detail(ride().ride_data().id, riddenKind);
    h.complete(messagecode::C_UI_VIEW_HORSETYPE);
    h.wait(0.4);
  }
  // The player touches cell `cell` (from 0) of the page shown, then its button.
  void choose(int cell) {
    auto view = h.widget("zuoqi", "zuoqiLeft2/KXBackpackNew766");
    ASSERT_TRUE(view);
    host::WidgetEvent ev;
    ev.index = cell;
    ev.nodeId = 1;
    view->fire(host::EventKind::ListIndex, 0, ev);
    ASSERT_TRUE(h.tap("zuoqi", "zuoqiLeft2/KXBackpackNew766[" + std::to_string(cell) + "]/ride_SelectRide"));
  }
  std::string text(const std::string& target) {
    auto n = h.widget("zuoqi", target);
    return n ? n->getString() : "<none>";
  }
  int picture(const std::string& target) {
    auto n = h.widget("zuoqi", target);
    auto p = n ? scenario::inspect::shownPicture(*n) : std::nullopt;
    return p ? p->id : -1;
  }
  bool visible(const std::string& target) {
    auto n = h.widget("zuoqi", target);
    return n && scenario::inspect::checkTarget(h.host, h.client, "zuoqi", target).empty() &&
           n->isVisible();
  }
  bool shown(const std::string& target) {
    auto n = h.widget("zuoqi", target);
    for (auto* p = n.get(); p; p = static_cast<sim::Node*>(p->getParent())) {
      if (!p->isVisible()) return false;
    }
    return n != nullptr;
  }
};

class MountScreenTest : public ::testing::Test, protected Mounts {};

TEST_F(MountScreenTest, TheDotsInUseFollowThePageCountAndMoreThanFourPagesLightNone) {
  struct Case {
    int pages;
    std::vector<bool> visible;  // dots 1-4
    int lit;                    // the dot lit for page 1, 0 none
  };
  const Case cases[] = {
      {1, {false, true, false, false}, 2},
      {2, {false, true, true, false}, 2},
      {3, {true, true, true, false}, 1},
      {4, {true, true, true, true}, 1},
      // Past four pages the dots stay as the layout has them and none names a page.
      {5, {true, true, true, true}, 0},
  };
  const char* dots[] = {"zuoqiLeft2/KXWidget288", "zuoqiLeft2/KXWidget292",
                        "zuoqiLeft2/KXWidget293", "zuoqiLeft2/KXWidget440"};
  for (const Case& c : cases) {
    Mounts t;
    std::vector<Shape> list;
    for (int k = 1; k <= 6 * c.pages; ++k) list.push_back({k == 1 ? 3 : 0, k, 0});
    t.open(1, list);
    t.toShapes();
    for (int d = 0; d < 4; ++d) {
      EXPECT_EQ(t.shown(dots[d]), c.visible[static_cast<std::size_t>(d)])
          << c.pages << " pages, dot " << d + 1;
      EXPECT_EQ(t.picture(dots[d]), d + 1 == c.lit ? 55 : 54) << c.pages << " pages, dot " << d + 1;
    }
  }
  EXPECT_EQ(treasure::mountPageDots(0), std::vector<int>{});
}

TEST_F(MountScreenTest, ARiddenMountMissingFromTheListKeepsTheMountView) {
  open(9, {{3, 2, 0}, {0, 6, 0}});
  h.mark();
  h.tap("zuoqi", "ride_KXWidget127_Widget_Event_TouchUpInside");
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_HORSETYPE).empty());
  EXPECT_TRUE(h.logged("the ridden mount is not among the shapes"));
  h.wait(0.4);
  EXPECT_TRUE(shown("zuoqiRight1/KXLabel504"));
  EXPECT_FALSE(shown("zuoqiLeft2/KXBackpackNew766"));
  EXPECT_FALSE(shown("KXWidget696"));
}

TEST_F(MountScreenTest, ALevelUpRedrawsOnItsCompletionAndTheTopLevelTurnsTheButtonsOffForGood) {
  open(2, {{3, 2, 0}});
  EXPECT_EQ(text("zuoqiRight1/KXLabel504"), "10级");
  // A level push alone, while the screen is open, draws nothing: the completion does.
  sim::PushWriter up;
  up.b(1);
  levelPart(up, 11, false);
  h.push(modcode::UI_TYPE_VIEW_HORSE, up);
  EXPECT_EQ(text("zuoqiRight1/KXLabel504"), "10级");
  h.mark();
  ASSERT_TRUE(h.tap("zuoqi", "ride_LevelUp"));
  const auto sent = h.sent(messagecode::C_UI_HORSE_LVLUP);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values[0].as_int(), 0);
  sim::PushWriter top;
  top.b(1);
  levelPart(top, 12, true);
  h.push(modcode::UI_TYPE_VIEW_HORSE, top);
  h.complete(messagecode::C_UI_HORSE_LVLUP);
  EXPECT_EQ(text("zuoqiRight1/KXLabel504"), "12级");
  EXPECT_EQ(text("zuoqiRight1/KXLabel178"), "1201");
  EXPECT_EQ(text("zuoqiRight1/KXLabel575"), "已满级");
  EXPECT_EQ(h.hostCalls("SkeletonPlayer.createInUI").size(), 1u);
  const auto sounds = h.sounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "jiaorenwu"), sounds.end());
  for (const char* b : {"ride_LevelUp", "ride_LevelUpOneKey"}) {
    auto button = h.widget("zuoqi", b);
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isGray()) << b;
    EXPECT_FALSE(button->isTouchEnabled()) << b;
  }
}

TEST_F(MountScreenTest, ADetailIsFetchedOncePerVisitOfTheListAndAVipShapesMarkGoesWhenFirstSeen) {
  open(2, {{3, 2, 0}, {0, 5, 1}, {0, 6, 1}});
  toShapes();
  // The VIP shape: its detail is fetched, and its mark goes.
  h.mark();
  choose(1);
  ASSERT_EQ(h.sent(messagecode::C_UI_VIEW_HORSETYPE).size(), 1u);
  detail(5, 2, 5);
  h.complete(messagecode::C_UI_VIEW_HORSETYPE);
  EXPECT_EQ(text("zuoqiRight2/KXLabel659"), "需要VIP等级：5");
  EXPECT_FALSE(shown("zuoqiLeft2/KXBackpackNew766[1]/KXWidget19"));
  EXPECT_EQ(ride().shapeAt(2)->GT, 0);
  EXPECT_EQ(picture("zuoqiLeft2/KXBackpackNew766[1]/KXWidget753"), 139);
  EXPECT_EQ(picture("zuoqiLeft2/KXBackpackNew766[0]/KXWidget753"), 138);
  // The fragment shape keeps its mark when chosen.
  choose(2);
  detail(6, 1, 10, 3);
  h.complete(messagecode::C_UI_VIEW_HORSETYPE);
  EXPECT_TRUE(shown("zuoqiLeft2/KXBackpackNew766[2]/KXWidget19"));
  // Back to the VIP shape: its detail is not asked again; the shape shown sends nothing either.
  h.mark();
  choose(1);
  choose(1);
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_HORSETYPE).empty());
  EXPECT_EQ(text("zuoqiRight2/KXLabel659"), "需要VIP等级：5");
  // Leaving the list and coming back fetches every detail again.
  ASSERT_TRUE(h.tap("zuoqi", "ride_ReturnBack"));
  h.wait(0.4);
  toShapes();
  h.mark();
  choose(1);
  EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_HORSETYPE).size(), 1u);
}

TEST_F(MountScreenTest, AFragmentUnlockSpendsTheFragmentsAtOnceAndPlaysTheUnlockOnce) {
  open(2, {{3, 2, 0}, {0, 6, 1}});
  toShapes();
  choose(1);
  detail(6, 1, 10, 12);
  h.complete(messagecode::C_UI_VIEW_HORSETYPE);
  EXPECT_EQ(text("zuoqiRight2/KXLabel659"), "需要坐骑碎片：12/10");
  auto line = h.widget("zuoqi", "zuoqiRight2/KXLabel659");
  EXPECT_EQ(scenario::inspect::textColour(*line), (host::Color3{0, 255, 0}));
  h.mark();
  ASSERT_TRUE(h.tap("zuoqi", "ride_KXWidget658_Widget_Event_TouchUpInside"));
  const auto sent = h.sent(656965u);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values[0].as_int(), 6);
  h.push(modcode::UI_TYPE_REFRESH_HINT, sim::PushWriter().b(2).b(0).b(0));
  h.complete(656965u);
  EXPECT_EQ(ride().ride_data().piece, 2);
  EXPECT_EQ(text("KXLabel257"), "2");
  EXPECT_EQ(text("zuoqiRight2/KXLabel659"), "");
  EXPECT_EQ(text("zuoqiRight2/KXLabel240"), "已经解锁");
  EXPECT_EQ(picture("zuoqiRight2/KXWidget658"), 143);
  EXPECT_FALSE(shown("zuoqiLeft2/KXBackpackNew766[1]/KXWidget19"));
  EXPECT_FALSE(shown("zuoqiLeft1/KXWidget10"));
  const auto made = h.hostCalls("SkeletonPlayer.createInUI");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->values[1].as_text(), "zuoqi2-copy");
  // The watcher takes the animation away once it has played, and ends.
  auto screen = MountScreen::find(h.client);
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->left2().unlockWatched());
  auto player = h.widget("zuoqi", "zuoqiLeft2/KXBackpackNew766[1]/KXWidget753");
  ASSERT_TRUE(player);
  const auto children = player->getChildren().size();
  h.wait(5);
  EXPECT_FALSE(screen->left2().unlockWatched());
  EXPECT_EQ(player->getChildren().size(), children - 1);
  // Riding it now: the ride request, and back to the mount view with it ridden.
  h.mark();
  ASSERT_TRUE(h.tap("zuoqi", "ride_KXWidget658_Widget_Event_TouchUpInside"));
  ASSERT_EQ(h.sent(messagecode::C_UI_CHANGE_HORSETYPE).size(), 1u);
  mount(6, 1, 2);
  h.complete(messagecode::C_UI_CHANGE_HORSETYPE);
  EXPECT_EQ(ride().shapeAt(1)->flag, 1);  // owned
  EXPECT_EQ(ride().shapeAt(2)->flag, 3);  // ridden
  h.wait(0.4);
  EXPECT_TRUE(shown("zuoqiRight1/KXLabel504"));
  EXPECT_EQ(text("zuoqiRight1/KXLabel504"), "1级");
  EXPECT_FALSE(shown("KXWidget696"));
}

TEST_F(MountScreenTest, AVipUnlockLeavesForTheVipPageAndRidingTheRiddenShapeSendsNothing) {
  open(2, {{3, 2, 0}, {0, 5, 0}});
  toShapes();
  // The ridden shape: back at once, nothing asked.
  h.mark();
  ASSERT_TRUE(h.tap("zuoqi", "ride_KXWidget658_Widget_Event_TouchUpInside"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_CHANGE_HORSETYPE).empty());
  h.wait(0.4);
  EXPECT_TRUE(shown("zuoqiRight1/KXLabel504"));
  toShapes();
  choose(1);
  detail(5, 2, 5);
  h.complete(messagecode::C_UI_VIEW_HORSETYPE);
  EXPECT_EQ(scenario::inspect::textColour(*h.widget("zuoqi", "zuoqiRight2/KXLabel659")),
            (host::Color3{255, 1, 1}));
  ASSERT_TRUE(h.tap("zuoqi", "ride_KXWidget658_Widget_Event_TouchUpInside"));
  h.mark();
  h.complete(656965u);
  h.wait(1);
  EXPECT_FALSE(MountScreen::find(h.client));
  EXPECT_EQ(h.sent(messagecode::C_VIEW_VIP_UI).size(), 1u) << "the VIP page is asked for";
}

TEST_F(MountScreenTest, TheWaysOutDropTheShapes) {
  struct Case {
    const char* what;
    const char* button;
    bool inList;
    std::string logged;
    bool sources;  // the become-stronger screen asks for the resource sources
    bool tavern;   // the tavern asks for its box page
  };
  const Case cases[] = {
      {"close", "ride_KXWidget296_Widget_Event_TouchUpInside", false, "", false, false},
      {"fruit sources", "Ride_getFruit", false, "", true, false},
      {"the tavern", "Ride_getFruit", true, "", false, true},
  };
  for (const Case& c : cases) {
    Mounts t;
    t.open(2, {{3, 2, 0}});
    if (c.inList) t.toShapes();
    t.h.mark();
    ASSERT_TRUE(t.h.tap("zuoqi", c.button)) << c.what;
    t.h.wait(1);
    EXPECT_FALSE(MountScreen::find(t.h.client)) << c.what;
    EXPECT_FALSE(t.ride().ride_list().has_value()) << c.what;
    if (!c.logged.empty()) EXPECT_TRUE(t.h.logged(c.logged)) << c.what;
    const auto asked = t.h.sent(messagecode::C_UI_BESTRONGER);
    EXPECT_EQ(asked.size(), c.sources ? 1u : 0u) << c.what;
    if (c.sources && !asked.empty()) EXPECT_EQ(asked[0]->values[0].as_int(), 1) << c.what;
    EXPECT_EQ(t.h.sent(messagecode::C_UI_OPEN_TAVERN).size(), c.tavern ? 1u : 0u) << c.what;
  }
}

}  // namespace
}  // namespace pilgrim::testing

namespace pilgrim::testing {
namespace {

// The follow answer reaches the open screen through the records; after the screen closed it only
// sets the state, and the next opening shows it.
TEST_F(MountScreenTest, AFollowAnswerAfterTheScreenClosedDrawsNothingAndTheNextOpeningShowsIt) {
  open(2, {{3, 2, 0}});
  ASSERT_TRUE(h.tap("zuoqi", "ride_ChangeFollow_upnodrag"));
  ASSERT_TRUE(h.tap("zuoqi", "ride_KXWidget296_Widget_Event_TouchUpInside"));
  h.wait(1);
  ASSERT_FALSE(MountScreen::find(h.client));
  h.mark();
  h.complete(messagecode::C_UI_CHANG_HORSE_STAUS);
  EXPECT_EQ(ride().ride_data().follow_flag, 1);
  EXPECT_TRUE(h.hostCalls("SkeletonPlayer.createInUI").empty());
  h.client.get<Openers>().open(openers::Ride_Open);
  shapes({{3, 2, 0}});
  h.complete(messagecode::C_UI_VIEW_HORSE);
  EXPECT_EQ(picture("zuoqiLeft1/KXWidget261"), 155);
  EXPECT_TRUE(shown("zuoqiLeft1/KXWidget419"));
}

}  // namespace
}  // namespace pilgrim::testing

namespace pilgrim::testing {
namespace {

// The mount's follow switch is the role screen's gesture: a press on the knob's grip holds it
// (and sounds), a release past the middle asks for that side, a release on the side it holds
// slides back without a request.
TEST_F(MountScreenTest, AKnobDraggedPastTheMiddleAsksToFollowAndOneLetGoOnItsSideSnapsBack) {
  open(2, {{3, 2, 0}});
  auto track = h.widget("zuoqi", "zuoqiLeft1/KXWidget259");
  auto knob = h.widget("zuoqi", "zuoqiLeft1/KXWidget261");
  ASSERT_TRUE(track && knob);
  const host::Point origin = track->convertToWorldSpace({0, 0});
  auto touch = [&](int id, float x) {
    host::WidgetEvent ev;
    ev.x = origin.x + x;
    ev.y = origin.y + 10;
    track->fire(host::EventKind::Touch, id, ev);
  };
  // A press past the grip takes nothing and sounds nothing.
  h.mark();
  touch(0, 70);
  touch(1, 90);
  touch(3, 90);
  EXPECT_TRUE(h.sounds().empty());
  EXPECT_FLOAT_EQ(knob->getPosition().x, 0);
  EXPECT_TRUE(h.sent(messagecode::C_UI_CHANG_HORSE_STAUS).empty());
  // Held, dragged, let go left of the middle: back to the left, nothing sent.
  h.mark();
  touch(0, 10);
  EXPECT_EQ(h.sounds().size(), 1u);
  touch(1, 35);
  EXPECT_FLOAT_EQ(knob->getPosition().x, 15);
  touch(3, 35);
  h.wait(0.3);
  EXPECT_FLOAT_EQ(knob->getPosition().x, 0);
  EXPECT_TRUE(h.sent(messagecode::C_UI_CHANG_HORSE_STAUS).empty());
  // Held and let go past the middle: the request; the answer puts the knob at the right end.
  touch(0, 10);
  touch(1, 500);
  EXPECT_FLOAT_EQ(knob->getPosition().x, 60);
  touch(4, 500);
  EXPECT_EQ(h.sent(messagecode::C_UI_CHANG_HORSE_STAUS).size(), 1u);
  h.complete(messagecode::C_UI_CHANG_HORSE_STAUS);
  h.wait(0.3);
  EXPECT_FLOAT_EQ(knob->getPosition().x, 60);
  EXPECT_EQ(picture("zuoqiLeft1/KXWidget261"), 155);
}

// The main form's background and each right panel's pictures are drawn in batches behind them.
TEST_F(MountScreenTest, StaticPicturesAreDrawnInBatches) {
  open(3, {{1, 3, 0}});
  auto counts = [&](const std::string& target) {
    std::vector<int> out;
    for (const auto& child : h.widget("zuoqi", target)->getChildren()) {
      if (child->getBatchNodeCount() > 0) out.push_back(child->getBatchNodeCount());
    }
    return out;
  };
  EXPECT_EQ(counts("KXWidget2"), (std::vector<int>{2}));
  EXPECT_EQ(counts("zuoqiRight1/KXWidget170"), (std::vector<int>{4}));
  EXPECT_EQ(counts("zuoqiRight2/KXWidget230"), (std::vector<int>{2}));
}

}  // namespace
}  // namespace pilgrim::testing
