#include "framework/effects/frame_tools.h"

#include "framework/screens.h"
#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;

// A screen with an animated widget (tag 10, a picture) and a panel that shakes (tag 2).
struct FrameFixture {
  Harness h;
  ProxyPtr screen = h.client.get<Screens>().openForm("ceshi_main").proxy;
  FrameTool& tool = h.client.get<FrameTool>();
  host::WidgetPtr anim, panel;
  // What the animation's frames carry, frame by frame from the registration.
  std::vector<sim::Animations::FrameInfo> frames;
  std::size_t frameNo = 0;

  FrameFixture() {
    panel = screen->form->getNodeByTag(2);
    anim = h.host.factory().createNode("Widget");
    host::Picture p;
    p.atlas = "effect";
    p.id = 3;
    anim->setWidgetState(0, p);
    anim->setTag(90);
    anim->setContentSize({100, 100});
    panel->addChild(anim);
    screen->form->updateTagMap(90, anim);
    h.host.animations().frameOf = [this](const host::Widget&) {
      return frameNo < frames.size() ? frames[frameNo] : sim::Animations::FrameInfo{};
    };
  }
  void frame() {
    h.host.clock().advanceFrames(1);
    ++frameNo;
  }
};

TEST(FrameEffects, TheTableHoldsItsTwentyOneRowsInOrder) {
  EXPECT_EQ(frameEffectGroup.front().name, "黑屏");
  EXPECT_EQ(frameEffectGroup.back().id, 13);
  EXPECT_EQ(frameEffectRow(12)->addition, "255,0,0");
  EXPECT_EQ(frameEffectRow(2)->shakevar1, 30);
  EXPECT_EQ(frameEffectRow(4)->shadowtime, 8);
  EXPECT_EQ(frameEffectRow(55), nullptr);
}

TEST(FrameEffects, KeyFramesQueueSoundsAndApplyEffectsUntilThePlaysRunOut) {
  FrameFixture f;
  int overs = 0;
  f.frames = {{true, false, 7, {2, 4}}, {true, false, 8, {-1}}, {false, false, -1, {}},
              {true, true, -1, {102, 103}}, {false, true, -1, {}}};
  host::Point rest = f.panel->getPosition();
  f.tool.setScheduleAnimPlay(f.screen, {90, "Widget"}, {2, "Widget"}, [&] { ++overs; }, 2);
  EXPECT_NE(f.tool.frameEffectScheduleID(), -1);
  f.h.mark();
  f.frame();  // key frame: sound 7, the shake and the afterimage start
  auto sounds = f.h.hostCalls("AudioManage.playSceneEffect");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]->values, List{Value(7)});
  EXPECT_NE(f.panel->getPosition(), rest) << "the panel shakes";
  auto moved = f.panel->getPosition();
  float manhattan = std::abs(moved.x - rest.x) + std::abs(moved.y - rest.y);
  EXPECT_LE(manhattan, 20.0f + 1e-3f) << "at most shakevar2 a frame";
  EXPECT_EQ(f.h.hostCalls("AnimGhost.create").size(), 1u);
  f.frame();  // sound 8; -1 is no effect
  f.frame();
  EXPECT_EQ(f.h.hostCalls("AudioManage.playSceneEffect").size(), 2u);
  f.frame();  // the end of a play: the shake and the afterimage stop, one play left
  EXPECT_EQ(f.panel->getPosition(), rest);
  EXPECT_EQ(overs, 1);
  ASSERT_EQ(f.tool.frameEffectOnloop().size(), 1u);
  EXPECT_EQ(f.tool.frameEffectOnloop()[0].isRepeat, 1);
  f.frame();  // the last play ends: the entry goes and so does the tick
  EXPECT_EQ(overs, 2);
  EXPECT_TRUE(f.tool.frameEffectOnloop().empty());
  EXPECT_EQ(f.tool.frameEffectScheduleID(), -1);
}

TEST(FrameEffects, AZoomGrowsHoldsAndShrinksBackAndTheRippleEnds) {
  FrameFixture f;
  f.frames = {{true, false, -1, {13}}};
  f.tool.setScheduleAnimPlay(f.screen, {90, "Widget"}, {2, "Widget"}, {}, 5);
  f.frame();  // 1.2 over 1 frame, hold 1, shrink over 1
  EXPECT_FLOAT_EQ(f.anim->getScaleX(), 1.2f);
  f.frame();
  EXPECT_FLOAT_EQ(f.anim->getScaleX(), 1.2f);
  f.frame();
  EXPECT_FLOAT_EQ(f.anim->getScaleX(), 1.0f);
  f.tool.setFrameEffect(0, 7);
  auto layer = f.h.host.windows().getLayer(host::LayerId::Ui);
  EXPECT_TRUE(layer->hasActionByTag(10)) << "the UI layer ripples";
  f.tool.setFrameEffect(0, 106);
  EXPECT_FALSE(layer->hasActionByTag(10));
  f.tool.unScheduleAnimPlay(f.screen, {90, "Widget"});
  EXPECT_TRUE(f.tool.frameEffectOnloop().empty());
}

}  // namespace
}  // namespace pilgrim
