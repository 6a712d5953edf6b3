// The new-player guide: its start, waits and refusals, its stops, the highlight layer's geometry
// and the events the screens raise.
#include "guide/guide.h"

#include <gtest/gtest.h>

#include "framework/feature_hooks.h"
#include "framework/screen_binding.h"
#include "framework/ui_manager.h"
#include "guide/guide_layer.h"
#include "guide/guide_list.h"
#include "guide_tap.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::guide {
namespace {

using pilgrim::testing::Harness;

// Each test gets a fresh harness. The tests that loop over cases declare a local h which hides
// this one; inside them g(), layer() and start() would still reach the fixture's harness, so they
// fetch the guide from their own client.
struct GuideFixture : ::testing::Test {
  Guide& g() { return h.client.get<Guide>(); }
  GuideLayer& layer() { return h.client.get<GuideLayer>(); }
  // Goes through the entry the host calls, not through Guide directly, so the lookup of the name
  // is tested as well.
  void start(const std::string& name) { h.entry("script_beginExecByName", {Value(name)}); }
  // Brings up the main face, which gs_guide1 needs because its step points at an icon there. The
  // tests call it before start().
  void world() {
    h.host.gameCore().state = 2;
    h.entry("_initMainface", {Value(0), Value(1)});
    h.wait(1);  // the entrance has ended
  }
  Harness h;
};

TEST_F(GuideFixture, AResumeThatDoesNotMatchIsRefusedWithItsLineAndChangesNothing) {
  world();
  start("gs_guide1");
  // The step's real wait. From here the test overwrites pauseID by hand to meet the other kinds of
  // wait without leaving step 1.
  ASSERT_EQ(g().pauseID, PID_WAITCLICK);
  // Waiting on the bar's extension, a touch's resume is refused.
  g().pauseID = PID_WaitExpand;
  h.mark();
  // A refusal returns false. The line names the id given, 53, and then the one waited for, 54.
  EXPECT_FALSE(g().resumeUS(PID_WAITCLICK, true));
  EXPECT_TRUE(h.logged("WARNING!!! resumeES( 53 ) , but needed pauseID is 54 !!!"));
  EXPECT_EQ(g().pauseID, PID_WaitExpand);
  EXPECT_EQ(g().curExeID, 1);
  // Held by a popup, every resume is answered and nothing changes.
  g().pauseID = PID_PauseByPop;
  h.mark();
  // True although the guide did not move: the return value says that the resume was answered, not
  // that a step ran. That is why pauseID and curExeID are checked as well.
  EXPECT_TRUE(g().resumeUS(PID_WAITCLICK, true));
  EXPECT_TRUE(h.logged("WARNING!!! resumeES( 53 ) , but not need to resume!!!"));
  EXPECT_EQ(g().pauseID, PID_PauseByPop);
  EXPECT_EQ(g().curExeID, 1);
  EXPECT_TRUE(h.hostCalls("CGame.gameGuideFinish").empty());
  // A step held by anything is resumed by any id: the touch runs the next step (the end).
  g().pauseID = PID_JustPause;
  EXPECT_TRUE(g().resumeUS(PID_WAITCLICK, true));
  // In gs_guide1 the step after the touch is the end, so one finish call shows that the resume
  // went exactly one step on.
  EXPECT_EQ(h.hostCalls("CGame.gameGuideFinish").size(), 1u);
}

TEST_F(GuideFixture, AStartDropsTheFormerScriptsSegmentStepAndTimer) {
  world();
  // gs_guide2 waits a second on its delay step; gs_guide1 starts over it on the same screen.
  start("gs_guide2");
  // Makes sure the old timer is really running; without it the later checks would have nothing to
  // drop.
  ASSERT_EQ(g().pauseID, PID_Delay);
  h.mark();
  start("gs_guide1");
  // The sound is the trace of the icon step. One call straight after the start, with no time
  // passed, means that the new script did not inherit the old wait.
  EXPECT_EQ(h.hostCalls("AudioManage.playXYEffect").size(), 1u)
      << "the new script's icon step runs at once, not the old delay";
  EXPECT_EQ(g().pauseID, PID_WAITCLICK);
  h.mark();
  // Longer than the old delay of one second, so a timer left over from gs_guide2 would have fired
  // by now and run a step of the new script.
  h.wait(2);
  EXPECT_TRUE(h.hostCalls("AudioManage.playXYEffect").empty()) << "the old delay never fires";
  EXPECT_EQ(g().curGSName, "gs_guide1");
}

TEST_F(GuideFixture, AnUnknownNameChangesNothingAndARunningGuideGoesOn) {
  world();
  start("gs_guide1");
  h.mark();
  start("gs_none");
  // The name is logged before the script is known to exist, so this line does not mean that a
  // script was started.
  EXPECT_TRUE(h.logged("activeGuideScript: gs_none"));
  EXPECT_EQ(g().curGSName, "gs_guide1");
  EXPECT_EQ(g().pauseID, PID_WAITCLICK);
  EXPECT_TRUE(h.hostCalls("CGame.GameGuideExecute").empty());
}

TEST_F(GuideFixture, TimedWaitsHaveOneTimerAndTheLastOneFires) {
  world();
  start("gs_guide1");
  int runs = 0;
  h.mark();
  // Both waits are set by hand on the same step, with no time between them, so two timers would
  // run side by side if the second did not replace the first.
  g().pauseUS(PID_WaitAndRunAgainByLongLongTime);  // 0.8 s
  g().pauseUS(PID_WaitAndRunAgain);                // 0.1 s replaces it
  // Past the 0.1 s of the second wait and well short of the 0.8 s of the first.
  h.wait(0.15);
  // Counts exact lines by adding 0 or 1 for each. logged() would only tell that the step ran, not
  // that it ran once.
  for (const auto& l : h.logs()) runs += l == "Guide ScriptCMD  esType:5";
  EXPECT_EQ(runs, 1);
  h.mark();
  // At 1.15 s in all the replaced 0.8 s would be over. No command line of any kind may appear.
  h.wait(1);
  EXPECT_FALSE(h.logged("Guide ScriptCMD")) << "the replaced timer never fires";
}

TEST_F(GuideFixture, EveryStopEndsTheGuideAndTellsTheHost) {
  struct Case {
    const char* what;
    std::function<void(Harness&)> stop;
  };
  // Each way of stopping needs a guide that is running, so the loop builds a new harness and
  // starts gs_fight again for each one.
  const Case cases[] = {
      {"the network-failure dialog", [](Harness& h) { h.entry("logintip_main", {Value(1)}); }},
      {"the data wipe", [](Harness& h) { h.entry("ClearScriptDataTable"); }},
      {"leaving the game", [](Harness& h) { FeatureHooks::run(h.client.get<FeatureHooks>().exitGameLand); }},
      {"the host's stop", [](Harness& h) { h.entry("stopGuideScriptAnycase"); }},
      {"the host's stop in game", [](Harness& h) { h.entry("StopGuideScriptInGame"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    // State 3 is what gs_fight waits for. With state 2 its step would still be waiting, and the
    // stop in game would leave it alone, as the next test shows.
    h.host.gameCore().state = 3;
    h.entry("script_beginExecByName", {Value("gs_fight")});
    ASSERT_TRUE(h.client.get<Guide>().m_isValid);
    h.mark();
    c.stop(h);
    EXPECT_FALSE(h.client.get<Guide>().m_isValid);
    auto execute = h.hostCalls("CGame.GameGuideExecute");
    // back() on an empty list is undefined, so the test must end here if the host was told
    // nothing.
    ASSERT_FALSE(execute.empty());
    // The last call counts: whatever the host heard while the guide was stopping, it must end with
    // false.
    EXPECT_EQ(execute.back()->values, List{Value(false)});
    // Exactly one finish, so a stop that passes through several of the guide's methods must not
    // report the end twice.
    EXPECT_EQ(h.hostCalls("CGame.gameGuideFinish").size(), 1u);
  }
}

TEST_F(GuideFixture, TheStopInGameWaitsWhileTheStepWaitsForTheGameState) {
  // With state 2 the fight has not begun for the guide, so gs_fight stays on its first wait. In
  // state 3 the same entry ends it.
  h.host.gameCore().state = 2;
  start("gs_fight");
  ASSERT_EQ(g().pauseID, PID_WaitGameState);
  h.mark();
  h.entry("StopGuideScriptInGame");
  EXPECT_TRUE(g().m_isValid);
  EXPECT_TRUE(h.hostCalls("CGame.gameGuideFinish").empty());
}

TEST_F(GuideFixture, TheTaskEntrySendsTheTaskWithoutACallback) {
  h.mark();
  h.entry("script_taskDeal", {Value(3001)});
  auto sent = h.sent(messagecode::C_UI_QUEST_OPERATE);
  ASSERT_EQ(sent.size(), 1u);
  // The request holds the task id and nothing else, and it goes out although no guide was started.
  EXPECT_EQ(sent[0]->values, List{Value(3001)});
}

TEST_F(GuideFixture, CommandsWithoutBehaviourStopTheSegmentWithTheErrorLine) {
  // The two named commands are turned into int so that the list has one type together with 99, a
  // number tried as an unknown command.
  for (int command : {int{Script_TaskTrack}, int{Srript_Slither}, 99}) {
    SCOPED_TRACE(command);
    Step step;
    step.scriptID = command;
    Step quit;
    quit.scriptID = Script_QUIT;
    // The same name is added in each pass, so the later script must take the place of the former;
    // the error line below would otherwise name the old command. The quit step behind the command
    // must not be reached.
    h.client.get<GuideList>().add("ceshi_cmd", Script{Segment{.steps = {step, quit}}});
    h.mark();
    start("ceshi_cmd");
    EXPECT_TRUE(h.logged("ERROR!!!  Guide:mask() error. esType=" + std::to_string(command)));
    EXPECT_EQ(g().curUS, nullptr) << "the segment stopped";
    // Had the segment gone on to its quit step, the guide would have ended and this would be
    // false.
    EXPECT_TRUE(g().m_isValid) << "the guide waits for a binding";
    auto execute = h.hostCalls("CGame.GameGuideExecute");
    ASSERT_FALSE(execute.empty());
    EXPECT_EQ(execute.back()->values, List{Value(false)});
    // A reload by a bad index only logs.
    h.mark();
    // Steps count from 1, so 0 is outside. The length is 0 because the segment was dropped just
    // before.
    g().reloadES(0);
    EXPECT_TRUE(h.logged("  esID0 US Len 0"));
  }
}

TEST_F(GuideFixture, EventsWhileNoScriptIsLoadedAreIgnored) {
  h.mark();
  // A known and an unknown id are both sent with no script loaded: neither may leave even the
  // dispatch line.
  h.client.get<FeatureHooks>().guide.event(EventID_NewUI);
  h.client.get<FeatureHooks>().guide.event(99);
  EXPECT_FALSE(h.logged("Guide:dispatchPauseEvent"));
  EXPECT_TRUE(h.hostCalls("CGame.GameGuideExecute").empty());
  // With a script loaded, an unknown id does nothing beyond its line.
  world();
  start("gs_guide1");
  h.mark();
  h.client.get<FeatureHooks>().guide.event(99);
  EXPECT_TRUE(h.logged("Guide:dispatchPauseEvent ID[99]"));
  EXPECT_EQ(g().pauseID, PID_WAITCLICK);
  EXPECT_TRUE(h.hostCalls("UIBoardLayer.addGuideRect").empty());
}

TEST_F(GuideFixture, TheIconStepWaitsForTheFlyInAndRunsAgainWhenItEnds) {
  world();
  // The bag icon (42) is enabled and flies in; a step on the task trace waits for it.
  h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(42).b(1));
  // The order matters: the icon is enabled, then its move begins, and only then does the guide
  // start, so the step meets a fly-in that is still running.
  h.entry("_mfIconMove", {Value(42)});
  start("gs_guide1");
  ASSERT_EQ(g().pauseID, PID_WaitAddIcon);
  h.mark();
  // Long enough for the fly-in to end. Nothing else in the test wakes the step, so the change of
  // pauseID comes from that end.
  h.wait(1.5);
  EXPECT_EQ(g().pauseID, PID_WAITCLICK) << "the fly-in's end ran the step again";
  // Counted from the mark after the start, so it is the second run of the step that plays the
  // sound, once.
  EXPECT_EQ(h.hostCalls("AudioManage.playXYEffect").size(), 1u);
  // The same resume while the step waits for a touch is refused.
  h.mark();
  // The resume names the wait it is meant for. Id 65 was right before the fly-in ended; now the
  // step waits with 53 and must not be run again by a late event.
  h.client.get<FeatureHooks>().guide.event(EventID_UIResume, {.pauseId = PID_WaitAddIcon});
  EXPECT_TRUE(h.logged("WARNING!!! resumeES( 65 ) , but needed pauseID is 53 !!!"));
}

TEST_F(GuideFixture, TheBoardMovesAreNothingWhileTheBoardWasNeverFetched) {
  EXPECT_FALSE(h.entry("onGSLayerMoveClick", {Value(10), Value(10), Value(1)}).truthy());
  h.host.gameCore().state = 3;
  // Running gs_fight in state 3 brings the board in, and from then on the same move is answered
  // with true.
  start("gs_fight");
  EXPECT_TRUE(h.entry("onGSLayerMoveClick", {Value(10), Value(10), Value(1)}).truthy());
}

TEST_F(GuideFixture, AScreenOpeningOverTheMainFaceSegmentFollowsItsCloseRule) {
  struct Case {
    std::optional<int> rule;
    bool segmentKept;
    int tag;
  };
  // Each row gives the close rule, whether the segment goes on, and the tag afterwards. Rules 0
  // and 1 drop the segment but stay on tag 1; rule 2 drops it and moves to tag 2, without running
  // that segment yet; rule 3 and no rule keep it.
  const Case cases[] = {{0, false, 1}, {1, false, 1}, {2, false, 2}, {3, true, 1},
                        {std::nullopt, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule.value_or(-1));
    Harness h;
    Step delay;
    delay.scriptID = Script_Delay;
    // Ten seconds, far beyond anything the test waits for, so the first segment is still on its
    // delay when the screen opens.
    delay.delayTime = 10;
    Step quit;
    quit.scriptID = Script_QUIT;
    h.client.get<GuideList>().add(
        "ceshi_rule", Script{Segment{.scriptTag = 1, .pauseIsClose = c.rule, .steps = {delay, quit}},
                             Segment{.scriptTag = 2, .steps = {delay, quit}}});
    h.entry("script_beginExecByName", {Value("ceshi_rule")});
    auto& g = h.client.get<Guide>();
    ASSERT_EQ(g.pauseID, PID_Delay);
    auto screen = std::make_shared<Proxy>(1);
    screen->xmlName = "ceshi_main";
    // The screen is put on top before the event is raised, because the event carries no screen and
    // the guide has to find it there.
    h.client.get<UIManager>().addTopUI("ceshi_main", screen);
    h.mark();
    h.client.get<FeatureHooks>().guide.event(EventID_NewUI);
    EXPECT_EQ(g.curUS != nullptr, c.segmentKept);
    EXPECT_EQ(g.curScriptTag, c.tag);
    // Dropping a segment is not a stop: under each rule the guide itself stays alive.
    EXPECT_TRUE(g.m_isValid);
    // The check for an empty list comes first and shields front(). The first call since the mark
    // is taken, as the answer to the event.
    bool told = !h.hostCalls("CGame.GameGuideExecute").empty() &&
                h.hostCalls("CGame.GameGuideExecute").front()->values == List{Value(false)};
    EXPECT_TRUE(told) << "the host hears the guide is not executing";
  }
}

// A screen that shows the tabs it is told to.
struct TabbedScreen : Screen {
  using Screen::Screen;
  // Read again at each call of shownTabs(), so a test can change the tabs after the screen has
  // been added and the guide has started.
  ShownTabs tabs;
  ShownTabs shownTabs() const override { return tabs; }
};

TEST(GuideTabCheck, AStepOnAnotherTabThanTheScreenShowsWaitsForThePage) {
  // The step points at tab 1 and second index 0 of the bound screen; each index is compared only
  // where both the step and the screen give it.
  struct Case {
    ShownTabs shown;
    int pause;
  };
  // The step gives {1, 0}. {1, 1} fails on the second index although the first agrees; {none, 0}
  // is judged by the second alone and passes; with neither given there is nothing to compare and
  // the step goes on.
  const Case cases[] = {
      {{1, 0}, PID_Delay},            {{0, 0}, PID_WaitNet},
      {{1, 1}, PID_WaitNet},          {{0, std::nullopt}, PID_WaitNet},
      {{std::nullopt, 0}, PID_Delay}, {{std::nullopt, std::nullopt}, PID_Delay},
  };
  for (const auto& c : cases) {
    // -1 stands for an index the screen does not give, in the trace only.
    SCOPED_TRACE(::testing::PrintToString(c.shown.curTabIdx.value_or(-1)) + "," +
                 ::testing::PrintToString(c.shown.curTabIdx2.value_or(-1)));
    Harness h;
    auto screen = std::make_shared<TabbedScreen>(1, h.client);
    screen->xmlName = "ceshi_main";
    h.client.get<UIManager>().addTopUI("ceshi_main", screen);
    Step delay;
    delay.scriptID = Script_Delay;
    delay.delayTime = 10;
    delay.selectTabParam = SelectTabParam{.tabIdx = 1, .tabIdx2 = 0};
    Step quit;
    quit.scriptID = Script_QUIT;
    h.client.get<GuideList>().add(
        "ceshi_tab", Script{Segment{.bindUIName = "ceshi_main", .steps = {delay, quit}}});
    // The guide starts while the screen still has its default tabs and gets as far as the delay,
    // so a later PID_WaitNet can come from the tab check alone.
    h.entry("script_beginExecByName", {Value("ceshi_tab")});
    auto& g = h.client.get<Guide>();
    ASSERT_EQ(g.pauseID, PID_Delay);
    screen->tabs = c.shown;
    // Called by hand in place of a screen that reports its tabs; setting the field alone changes
    // nothing in the guide.
    h.client.get<FeatureHooks>().guide.tabChecked();
    EXPECT_EQ(g.pauseID, c.pause);
  }
}

TEST_F(GuideFixture, ADragStepIsDoneByAReleaseInsideItsTargetWhenItMustBe) {
  Step drag;
  drag.scriptID = Script_MASKXY;
  drag.rectMidX = 100, drag.rectMidY = 620, drag.rectW = 80, drag.rectH = 80;
  // Middle, size and, last, the 1 that asks for the release to be inside. Without that demand the
  // release outside would not be a failed drag.
  drag.slitherParam = SlitherParam{600, 300, 100, 100, 1};  // 550-650 x 250-350, y up
  Step quit;
  quit.scriptID = Script_QUIT;
  h.client.get<GuideList>().add("ceshi_drag", Script{Segment{.steps = {drag, quit}}});
  start("ceshi_drag");
  ASSERT_EQ(g().pauseID, PID_WaitSlither);
  EXPECT_TRUE(h.host.guideBoard().slither);
  // Released outside the target: the drag step runs again.
  h.entry("onGSLayerClick", {Value(100), Value(100), Value(0)});
  h.mark();
  // The third value is the phase of the touch: 0 pressed, 1 moved, 2 released. At x = 300 the
  // release is left of the target, which begins at 550.
  h.entry("onGSLayerClick", {Value(300), Value(300), Value(2)});
  // The move rectangle is sent again, which shows that the step ran anew. Its corner is the middle
  // less half the size: 600 - 50 = 550 and 300 - 50 = 250.
  ASSERT_EQ(h.hostCalls("UIBoardLayer.addGuideMoveRect").size(), 1u);
  EXPECT_EQ(h.hostCalls("UIBoardLayer.addGuideMoveRect")[0]->values,
            (List{Value(550), Value(250), Value(100), Value(100)}));
  EXPECT_EQ(g().pauseID, PID_WaitSlither);
  EXPECT_TRUE(h.hostCalls("CGame.gameGuideFinish").empty());
  // A move into the target shows it; released inside, the next step (the end) runs.
  h.entry("onGSLayerClick", {Value(100), Value(100), Value(0)});
  h.mark();
  // The middle of the target. The move shows the target with addGuideRect, while the start of the
  // drag used addGuideMoveRect.
  h.entry("onGSLayerMoveClick", {Value(600), Value(300), Value(1)});
  ASSERT_EQ(h.hostCalls("UIBoardLayer.addGuideRect").size(), 1u);
  EXPECT_EQ(h.hostCalls("UIBoardLayer.addGuideRect")[0]->values,
            (List{Value(550), Value(250), Value(100), Value(100)}));
  h.entry("onGSLayerClick", {Value(600), Value(300), Value(2)});
  EXPECT_EQ(h.hostCalls("CGame.gameGuideFinish").size(), 1u);
}

// ---------------------------------------------------------------- the highlight layer

TEST(GuideRectParam, TheTipSideIsTheOneWithTheMostRoom) {
  struct Case {
    float x, y, w, h;
    int pos;
  };
  // x and y are the lower left corner on a 1280 x 720 screen with y up: left is x, below is y,
  // right is 1280 - x - w and above is 720 - y - h. In the last row above is 720 - 600 - 50 = 70.
  const Case cases[] = {
      {1150, 310, 100, 100, TIP_LEFT},   // right 30, above 310 = below 310 = left 1150
      {590, 590, 100, 100, TIP_RIGHT},   // left and right tie at 590; below 590 ties too
      {590, 20, 100, 100, TIP_UP},       // above 600 beats right 590
      {600, 300, 10, 10, TIP_RIGHT},     // right 670 beats left 600, above 410, below 300
      {500, 600, 300, 50, TIP_DOWN},     // below 600 beats left 500 and above 70
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GuideRectParam::getTipPosWithRect(c.x, c.y, c.w, c.h), c.pos) << c.x << " " << c.y;
  }
}

TEST(GuideRectParam, AFrameTextIsLiftedByItsCharacters) {
  struct Case {
    int characters;
    int lift;
  };
  // The bands are 10 to 18 characters with a lift of 10 and 19 to 27 with 25; shorter and longer
  // texts get 0. The cases stand on both sides of each border.
  for (auto c : {Case{0, 0}, Case{9, 0}, Case{10, 10}, Case{15, 10}, Case{18, 10}, Case{19, 25},
                 Case{20, 25}, Case{27, 25}, Case{28, 0}, Case{30, 0}}) {
    std::string text;
    // One such character takes three bytes in UTF-8, so the test also tells characters from bytes:
    // nine of them are 27 bytes, and a count of bytes would lift them by 25 instead of 0.
    for (int i = 0; i < c.characters; ++i) text += "点";
    EXPECT_EQ(GuideRectParam::textLift(text), c.lift) << c.characters;
  }
}

TEST(GuideRectParam, TheFrameAndArrowSitByTheirTables) {
  auto f = GuideRectParam::frameOffset(GUIDE_TIP_DOWN, FRAME_TIP_LEFT);
  EXPECT_EQ(f.dx, -213);
  EXPECT_EQ(f.dy, 90);
  EXPECT_FALSE(f.mirrored);
  f = GuideRectParam::frameOffset(GUIDE_TIP_UP, FRAME_TIP_RIGHT);
  EXPECT_EQ(f.dx, 205);
  EXPECT_TRUE(f.mirrored);
  // A guide position given as the bare number 7 still gets an offset and is not mirrored.
  f = GuideRectParam::frameOffset(7, FRAME_TIP_UP);
  EXPECT_EQ(f.dx, 160);
  EXPECT_FALSE(f.mirrored);
  struct Case {
    int pos;
    float x, y, rotation;
  };
  // For a target of 40 x 20 the arrow sits half the size away, 20 and 10, with signs and rotation
  // by side. The position -1 is placed just as TIP_DOWN is.
  for (auto c : {Case{TIP_UP, -20, 10, 180}, Case{TIP_DOWN, 20, -10, 0}, Case{TIP_LEFT, -20, -10, 90},
                 Case{TIP_RIGHT, 20, 10, 270}, Case{-1, 20, -10, 0}}) {
    auto a = GuideRectParam::arrowPlace(c.pos, 40, 20);
    EXPECT_EQ(a.x, c.x) << c.pos;
    EXPECT_EQ(a.y, c.y) << c.pos;
    EXPECT_EQ(a.rotation, c.rotation) << c.pos;
  }
}

TEST(GuideRectParam, TheTipOffsetIs75ScaledUnitsBeyondTheTargetsEdge) {
  // Half the height plus 75 times the scale: 30 + 150 = 180. The scale does not touch the target's
  // own size. To the sides half the width is used: 50 + 75 = 125.
  EXPECT_EQ(GuideRectParam::getTipOffset(TIP_UP, 100, 60, 2), (host::Point{0, 180}));
  EXPECT_EQ(GuideRectParam::getTipOffset(TIP_DOWN, 100, 60, 1), (host::Point{0, -105}));
  EXPECT_EQ(GuideRectParam::getTipOffset(TIP_LEFT, 100, 60, 1), (host::Point{-125, 0}));
  EXPECT_EQ(GuideRectParam::getTipOffset(TIP_RIGHT, 100, 60, 1), (host::Point{125, 0}));
}

TEST_F(GuideFixture, TheBoardsSwitchAndLockAreForwardedOnceTheBoardIsFetched) {
  // Before the board was fetched: nothing forwarded, not locked.
  h.mark();
  layer().setGuideEnable(false);
  EXPECT_TRUE(h.hostCalls("UIBoardLayer.setGuideEnable").empty());
  EXPECT_FALSE(layer().isLockRect());
  // Fetches the board. The calls before it were dropped and not kept for later, so the forwarded
  // count below is one.
  layer().addGuideLayer();
  layer().setGuideEnable(false);
  ASSERT_EQ(h.hostCalls("UIBoardLayer.setGuideEnable").size(), 1u);
  EXPECT_EQ(h.hostCalls("UIBoardLayer.setGuideEnable")[0]->values, List{Value(false)});
  layer().setRectMask(true, true);
  EXPECT_TRUE(layer().isLockRect());
  // The lock is the second value; the mask stays on while the lock is lifted.
  layer().setRectMask(true, false);
  EXPECT_FALSE(layer().isLockRect());
}

TEST_F(GuideFixture, MaskModesFollowTheLockAndATiplessRectangleKeepsTheGuideNode) {
  struct Case {
    std::optional<int> isLocked;
    bool mask, lock;
  };
  // No value and 1 both mask and lock, 2 masks without locking, and 0 does neither.
  for (auto c : {Case{std::nullopt, true, true}, Case{1, true, true}, Case{2, true, false},
                 Case{0, false, false}}) {
    Step s;
    s.scriptID = Script_MASKXY;
    s.isLocked = c.isLocked;
    s.tipAnimID = -1;
    // The layer is the same in all passes, so the flag is cleared each time; otherwise a value
    // left from before would hide what this call does.
    layer().m_isGuideNode = false;
    h.mark();
    layer().addGuideRect(nullptr, Script_MASKXY, 640, 360, 100, 50, s, 1, 1);
    auto masks = h.hostCalls("UIBoardLayer.setRectMask");
    ASSERT_EQ(masks.size(), 1u);
    EXPECT_EQ(masks[0]->values, (List{Value(c.mask), Value(c.lock)}));
    ASSERT_EQ(h.hostCalls("UIBoardLayer.addGuideRect").size(), 1u);
    // The call takes the middle and the board gets the corner: 640 - 50 = 590 and 360 - 25 = 335.
    EXPECT_EQ(h.hostCalls("UIBoardLayer.addGuideRect")[0]->values,
              (List{Value(590), Value(335), Value(100), Value(50)}));
    EXPECT_FALSE(layer().m_isGuideNode) << "a rectangle without tip leaves the flag";
    EXPECT_TRUE(h.hostCalls("AudioManage.playXYEffect").empty());
  }
  // A direction without an animation shows arrow 7 and sets the flag.
  Step s;
  s.scriptID = Script_MASKXY;
  s.pos = TIP_DOWN;
  s.audioName = "a";
  layer().addGuideRect(nullptr, Script_MASKXY, 640, 360, 100, 50, s, 1, 1);
  EXPECT_TRUE(layer().m_isGuideNode);
  ASSERT_TRUE(layer().remainTipNode);
  // Two voiced steps in a row: the second stops the first.
  h.mark();
  layer().m_isGuideNode = false;
  layer().addGuideRect(nullptr, Script_MASKXY, 640, 360, 100, 50, s, 1, 1);
  // The mark lies after the first voiced step, so this one stop belongs to the second, which ends
  // the earlier sound.
  ASSERT_EQ(h.hostCalls("AudioManage.stopEffect").size(), 1u);
  EXPECT_EQ(h.hostCalls("AudioManage.stopEffect")[0]->values, List{Value(1)});
}

}  // namespace
}  // namespace pilgrim::guide
