// The screen kit's follow switch: what a press, a drag and a release of the knob give, on a
// 200 px track at x 100 whose knob is 60 px wide (its ends 0 and 140, the middle 100).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "harness.h"
#include "kit/follow_switch.h"

namespace pilgrim::kit {
namespace {

using testing::Harness;

host::WidgetEvent at(float x) {
  host::WidgetEvent ev;
  ev.x = x;
  return ev;
}

TEST(FollowSwitch, EachPressDragAndRelease) {
  struct Case {
    std::string road;
    float knobAt;              // the knob's left edge on the track
    float press;               // in the world
    std::vector<float> drags;  // in the world
    float release;             // in the world
    bool held;
    float knobAfter;           // the knob's left edge after the drags
    std::optional<int> state;  // what the release asks for
  };
  const std::vector<Case> cases{
      {"a press on the grip holds; let go past the middle asks 1", 0, 120, {250}, 250, true, 130, 1},
      {"let go before the middle asks 0", 0, 110, {180}, 180, true, 60, 0},
      {"the middle itself asks 1", 0, 110, {}, 200, true, 0, 1},
      {"the drag stays within the track", 0, 110, {20, 400}, 400, true, 140, 1},
      {"the grip's far edge still holds", 140, 280, {}, 120, true, 140, 0},
      {"a press on the knob past its grip holds nothing", 0, 145, {250}, 250, false, 0, std::nullopt},
      {"a press beside the knob holds nothing", 140, 150, {120}, 120, false, 140, std::nullopt},
  };
  for (const auto& c : cases) {
    Harness h;
    auto track = h.host.factory().createNode("Widget");
    auto knob = h.host.factory().createNode("Widget");
    track->setPosition({100, 0});
    track->setContentSize({200, 30});
    knob->setContentSize({60, 30});
    track->addChild(knob);
    knob->setPosition({c.knobAt, 0});
    FollowSwitch sw;
    sw.measure(*track, *knob);
    EXPECT_EQ(sw.left(), 0) << c.road;
    EXPECT_EQ(sw.right(), 140) << c.road;
    EXPECT_EQ(sw.press(*track, *knob, at(c.press)), c.held) << c.road;
    for (float x : c.drags) sw.drag(*track, *knob, at(x));
    EXPECT_EQ(knob->getPosition().x, c.knobAfter) << c.road;
    EXPECT_EQ(sw.release(*track, at(c.release)), c.state) << c.road;
    EXPECT_EQ(sw.release(*track, at(c.release)), std::nullopt) << c.road << ": a second release";
  }
}

TEST(FollowSwitch, TheEndsAreMeasuredOnceAndEachStateHasItsPlace) {
  Harness h;
  auto track = h.host.factory().createNode("Widget");
  auto knob = h.host.factory().createNode("Widget");
  track->setContentSize({200, 30});
  knob->setContentSize({60, 30});
  FollowSwitch sw;
  sw.measure(*track, *knob);
  track->setContentSize({500, 30});
  sw.measure(*track, *knob);
  EXPECT_EQ(sw.right(), 140);
  EXPECT_EQ(sw.placeOf(0), 0);
  EXPECT_EQ(sw.placeOf(1), 140);
  EXPECT_EQ(sw.placeOf(2), 140);
}

}  // namespace
}  // namespace pilgrim::kit
