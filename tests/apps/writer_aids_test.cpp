// What the runner tells a scenario's writer beyond pass and fail: what hides a widget and for how
// long, what each of the widgets one handler serves does, the values of host calls, the real
// limits of a push's fields, where a tap lands, rows missing at play, and a picture of a screen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "pilgrim-sim/scenario.h"
#include "sim/host_calls.h"

namespace pilgrim::scenario {
namespace {

struct Played {
  Outcome outcome;
  std::string out, err;
};

Played play(const std::string& text) {
  std::ostringstream out, err;
  Outcome o = scenario::play(text, "t.scn", out, err);
  return {o, out.str(), err.str()};
}

bool has(const std::string& hay, const std::string& needle) {
  return hay.find(needle) != std::string::npos;
}

// The activity hub with two rows: they slide in from the right one after another, row 1 hidden
// for its first 0.1 s.
const std::string kHub =
    "hero 6 30\n"
    "call huodong_Open\n"
    "push UI_TYPE_VIEW_ACTIVITY_LIST b:2 {b:5 h:11 h:12 b:1} {b:0 h:13 h:14 b:0}\n"
    "push UI_TYPE_VIEW_ACTIVITY s:\"大闹天宫\" b:5 w:\"齐天大圣\" s:\"每日一次\" h:40 b:0\n";

TEST(ScenarioWords, AWidgetHiddenOnlyWhileItsRowSlidesInIsNotHidden) {
  auto p = play(kHub +
                "expect hidden huodong_mian ListScroll255[1]/KXWidget844\n"
                "expect visible huodong_mian ListScroll255[1]/KXWidget844\n"
                "tap huodong_mian ListScroll255[1]/KXWidget844\n"
                // hidden by the layer itself inside the sliding row: hidden for good
                "expect hidden huodong_mian ListScroll255[1]/KXWidget929\n"
                "dump huodong_mian\n"
                "wait 1\n"
                "expect visible huodong_mian ListScroll255[1]/KXWidget844\n"
                "expect hidden huodong_mian ListScroll255[1]/KXWidget929\n");
  EXPECT_EQ(p.outcome, Outcome::Failed) << p.out << p.err;
  EXPECT_TRUE(has(p.err,
                  "t.scn:5: expected ListScroll255[1]/KXWidget844 hidden ; saw hidden: row 1 of "
                  "ListScroll255 sliding in, 0.45 s left (it shows when the effect is over: wait "
                  "it out, then expect)\n"))
      << p.err;
  EXPECT_TRUE(has(p.err,
                  "t.scn:6: expected ListScroll255[1]/KXWidget844 visible ; saw hidden: row 1 of "
                  "ListScroll255 sliding in, 0.45 s left\n"))
      << p.err;
  EXPECT_TRUE(has(p.out,
                  "tap huodong_mian ListScroll255[1]/KXWidget844: not touchable (hidden: row 1 of "
                  "ListScroll255 sliding in, 0.45 s left)\n"))
      << p.out;
  // the dump marks the row, and the widget the layer hid says only that it is hidden
  EXPECT_TRUE(has(p.out, "[1] row huodong_liebiao1 hidden (moving, 0.45 s left)\n")) << p.out;
  EXPECT_FALSE(has(p.err, "t.scn:8:")) << p.err;
  EXPECT_FALSE(has(p.err, "t.scn:11:")) << p.err;
  EXPECT_FALSE(has(p.err, "t.scn:12:")) << p.err;
  // exactly the two failures
  EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 2) << p.err;
}

TEST(ScenarioWords, APanelHeldOutWhileItsFormFadesInIsNotHidden) {
  auto p = play(
      "host fm_MainOpen\n"
      "server 102 \"水帘洞\" 1\n"
      "serverlist\n"
      "tap denglu2 KXWidget155\n"
      "expect hidden fuwuqi2 ListScroll74\n"
      "dump fuwuqi2\n"
      "wait 0.2\n"
      "expect visible fuwuqi2 ListScroll74\n"
      "wait 0.3\n"
      "expect visible fuwuqi2 ListScroll74\n");
  EXPECT_EQ(p.outcome, Outcome::Failed) << p.err;
  EXPECT_TRUE(has(p.err,
                  "t.scn:5: expected ListScroll74 hidden ; saw not on the screen yet: its panel "
                  "KXWidget74 held out while fuwuqi2 fades in, 0.3 s left (it shows when the "
                  "effect is over: wait it out, then expect)\n"))
      << p.err;
  EXPECT_TRUE(has(p.err,
                  "t.scn:8: expected ListScroll74 visible ; saw not on the screen yet: its panel "
                  "KXWidget74 held out while fuwuqi2 fades in, 0.1 s left\n"))
      << p.err;
  EXPECT_TRUE(has(p.out, "  KXWidget74 #3 Widget not on the screen yet: held out while "
                         "fuwuqi2 fades in, 0.3 s left\n"))
      << p.out;
  EXPECT_FALSE(has(p.err, "t.scn:10:")) << p.err;
}

// The tavern's box page: four buttons share one handler.
const std::string kTavern =
    "hero 5 100\n"
    "hero 4 123456\n"
    "call Tavern_Open\n"
    "push UI_TYPE_OPENTAVERN i:600 i:1800 i:3600 b:3 i:0 b:1 i:0 i:0 i:200 i:1800 i:100 b:0 b:1 "
    "s:\"\" s:\"\" b:1\n"
    "complete C_UI_OPEN_TAVERN\n"
    "wait 0.5\n";

TEST(ScenarioWords, TheWidgetsOfASharedHandlerSayWhatEachDoes) {
  std::ostringstream out, err;
  ASSERT_EQ(main({"--screens", "jiuguan_04"}, out, err), 0) << err.str();
  for (const char* line : {"  KXWidget110 #110 Button picture jiuguan 40 role \"free single\"\n",
                           "  KXWidget111 #111 Button picture jiuguan 41 role \"free ten\"\n",
                           "  KXWidget112 #112 Button picture jiuguan 42 role \"gold single\"\n",
                           "  KXWidget113 #113 Button picture jiuguan 43 role \"gold ten\"\n"}) {
    EXPECT_TRUE(has(out.str(), line)) << line << " in\n" << out.str();
  }
  // Open, the handlers are known: each line names the handler and what this widget does.
  auto p = play(kTavern + "dump jiuguan_01\n");
  EXPECT_EQ(p.outcome, Outcome::Passed) << p.err;
  EXPECT_TRUE(has(p.out, "KXWidget113 #113 Button openJewelsBox_Event_TouchUpInside(TouchUpInside) "
                         "picture jiuguan 43 role \"gold ten\" (one of 4 widgets of "
                         "openJewelsBox_Event_TouchUpInside: name it by its widget name)\n"))
      << p.out;
}

TEST(ScenarioWords, ATapByASharedHandlerSaysWhichWidgetItTouched) {
  auto p = play(kTavern + "tap jiuguan_01 openJewelsBox_Event_TouchUpInside\n");
  EXPECT_TRUE(has(p.out, "tap jiuguan_01 openJewelsBox_Event_TouchUpInside: "
                         "openJewelsBox_Event_TouchUpInside serves 4 widgets (KXWidget110, "
                         "KXWidget111, KXWidget112, KXWidget113); this touches KXWidget110 (free "
                         "single): name a widget to touch another\n"))
      << p.out;
  // A handler of one widget says nothing more.
  p = play(kTavern + "tap jiuguan_01 KXWidget113\n");
  EXPECT_FALSE(has(p.out, "serves")) << p.out;
}

TEST(ScenarioWords, HostCallsAreListedWithTheirValues) {
  std::ostringstream out, err;
  ASSERT_EQ(main({"--operations"}, out, err), 0) << err.str();
  for (const char* line : {"expect host SkeletonPlayer.setAction SKELETON ANIMATION LOOP\n",
                           "expect host ScriptLib.setInstGameSvr SERVERID ROLEID\n",
                           "expect host MainFaceIcon.setInstalPos ICON X Y YFROMBOTTOM\n",
                           "expect host uploadMgr.downfile [URL] NAME\n",
                           "expect host ServerList.refreshServerList\n"}) {
    EXPECT_TRUE(has(out.str(), line)) << line;
  }
  // Every call the host makes by itself has its values named.
  for (auto name : sim::hostCalls()) EXPECT_NE(sim::hostCallValues(name), "VALUE...") << name;
}

TEST(ScenarioWords, NoHostTakesTheFirstValuesOfTheCallItRulesOut) {
  const std::string open = "host fm_MainOpen\n";
  struct Case {
    const char* line;
    bool holds;
  };
  const Case cases[] = {
      {"expect nohost SkeletonPlayer.createInUI", false},
      {"expect nohost SkeletonPlayer.createInUI \"denglulogo\"", false},
      {"expect nohost SkeletonPlayer.createInUI \"dengluyun\" \"kai\"", false},
      {"expect nohost SkeletonPlayer.createInUI \"dengluyun\" \"guan\"", true},
      {"expect nohost SkeletonPlayer.createInUI \"xiangyan\"", true},
      {"expect nohost SkeletonPlayer.setAction \"denglulogo\"", true},
  };
  for (const auto& c : cases) {
    auto p = play(open + c.line + "\n");
    EXPECT_EQ(p.outcome, c.holds ? Outcome::Passed : Outcome::Failed) << c.line << p.err;
    if (!c.holds) {
      EXPECT_TRUE(has(p.err, "t.scn:2: expected no call of SkeletonPlayer.createInUI")) << p.err;
      EXPECT_TRUE(has(p.err, "; saw host SkeletonPlayer.createInUI \"")) << p.err;
    }
  }
}

}  // namespace
}  // namespace pilgrim::scenario
