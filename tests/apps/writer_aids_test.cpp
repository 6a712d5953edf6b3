// What the runner tells a scenario's writer beyond pass and fail: what hides a widget and for how
// long, what each of the widgets one handler serves does, the values of host calls, the real
// limits of a push's fields, where a tap lands, rows missing at play, and a picture of a screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <string>

#include "core/client.h"
#include "fixtures/screens/fixture_screens.h"
#include "pilgrim-sim/scenario.h"
#include "sim/sim_host.h"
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

TEST(ScenarioWords, CodesListTheModulesReadByTheirBareNumbersAndSayWhatARangeIs) {
  std::ostringstream out, err;
  ASSERT_EQ(main({"--codes"}, out, err), 0) << err.str();
  EXPECT_TRUE(has(out.str(), "\nmodule (no name) 539 ii")) << out.str().substr(0, 500);
  EXPECT_TRUE(has(out.str(), "(PKHandle.refreshchallengeData)\n"));
  EXPECT_TRUE(has(out.str(), "\nmodule (no name) 705 b (letters only, every count 1) (get705Mode)\n"));
  EXPECT_TRUE(has(out.str(), "# NAME(LO..HI): the values the layout describes, what the server "
                             "sends; not a limit the reader holds to"));
  std::ostringstream one, oneErr;
  ASSERT_EQ(main({"--codes", "539"}, one, oneErr), 0) << oneErr.str();
  EXPECT_TRUE(has(one.str(), "module (no name) 539 ")) << one.str();
}

// Each bad input has its own message, with its line, in the checking pass: nothing plays.
TEST(ScenarioWords, BadInputsAreRefusedWithTheirOwnMessage) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"push 9999 b:1", "t.scn:2: no module 9999: the layer has no module of that number"},
      {"push PACKMOD b:--1", "t.scn:2: not a number in the field b:--1 (a decimal or 0x hex "
                             "number, with at most one sign: b:-1)"},
      {"expect text denglu2 #abc \"x\"",
       "t.scn:2: not a tag: #abc (a tag is # and a number, #12; a comment starts with # and a "
       "blank)"},
      {"select denglu2 KXWidget155 0",
       "t.scn:2: KXWidget155 is a Widget, not a list, tab page, bag or page view: select chooses "
       "their rows, tabs and cells (tap touches a widget)"},
      {"expect\xC2\xA0open denglu2",
       "t.scn:2: a no-break space (U+00A0) between words: words are split on plain blanks (type "
       "a space)"},
      {"expect open\xE3\x80\x80" "denglu2", "t.scn:2: a full-width space (U+3000) between words"},
      {"expect rows fuwuqi2 ListScroll74 -1", "t.scn:2: not a row count (0, 1, 2 ...): -1"},
  };
  for (const auto& c : cases) {
    auto p = play(std::string("host fm_MainOpen\n") + c.line + "\n");
    EXPECT_EQ(p.outcome, Outcome::Error) << c.line;
    EXPECT_TRUE(has(p.err, c.message)) << c.line << " printed " << p.err;
    // refused before anything played
    EXPECT_FALSE(has(p.out, "> host fm_MainOpen")) << c.line;
  }
  // A bare number the layer reads is a module like any other.
  EXPECT_EQ(play("push 539 b:1\n").outcome, Outcome::Passed);
  // A comment may follow a command, and a line may be a comment without a blank.
  EXPECT_EQ(play("host fm_MainOpen # the login screen\n#note\n").outcome, Outcome::Passed);
}

TEST(ScenarioWords, AFileThatIsNoRegularFileIsRefusedBeforeItIsRead) {
  const std::string fifo = ::testing::TempDir() + "pilgrim-sim-fifo";
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ostringstream out, err;
  // No writer ever opens the pipe: a read would wait for ever.
  EXPECT_EQ(playFile(fifo, out, err), Outcome::Error);
  EXPECT_TRUE(has(err.str(), fifo + ":0: not a regular file (a device, a pipe or a socket): a "
                                    "scenario is a text file\n"))
      << err.str();
  std::ostringstream screenOut, screenErr;
  EXPECT_EQ(main({"--screens", "denglu2", fifo}, screenOut, screenErr), 2);
  EXPECT_TRUE(has(screenErr.str(), "not a regular file")) << screenErr.str();
  std::filesystem::remove(fifo);
}

// The fixture form of every widget kind, its label logging where a touch landed.
void openLabel(sim::Host& host, Client& client) {
  auto form = std::static_pointer_cast<sim::Node>(
      host.layouts().CreateLightUI("xml/ceshi_settor.xml"));
  host.windowManager().getLayer(host::LayerId::Ui)->addChild(form);
  form->walk([&](sim::Node& n) {
    if (n.getName() != "KXLabel3") return;
    n.registerEventHandler(host::EventKind::Touch, 3, "kinds_label",
                           client.guard().wrap("label", [&host](const host::WidgetEvent& ev) {
                             host.journal().log("touched at " + std::to_string(int(ev.x)) + " " +
                                                std::to_string(int(ev.y)));
                           }));
  });
}

Played playLabel(const std::string& text) {
  std::ostringstream out, err;
  RunOptions opt;
  opt.modules = fixtures::testModules();
  opt.setup = openLabel;
  Outcome o = scenario::play(text, "t.scn", out, err, opt);
  return {o, out.str(), err.str()};
}

TEST(ScenarioWords, ATapLandsOnTheWidgetsCentreOrThePointItNames) {
  auto p = playLabel(
      "tap ceshi_settor KXLabel3\n"
      "expect log \"touched at 110 25\"\n"
      "tap ceshi_settor KXLabel3 at 20 22\n"
      "expect log \"touched at 20 22\"\n"
      "tap ceshi_settor KXLabel3 TouchUpInside at 200.5 38\n"
      "expect log \"touched at 200 38\"\n");
  EXPECT_EQ(p.outcome, Outcome::Passed) << p.out << p.err;
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"tap ceshi_settor KXLabel3 at 300 22",
       "t.scn:1: the point 300 22 is not inside KXLabel3 (its box runs from 10 10 to 210 40)"},
      {"tap ceshi_settor KXLabel3 at x 22", "t.scn:1: not a point: x 22"},
      {"tap ceshi_settor KXLabel3 at 22", "t.scn:1: too few or too many words"},
  };
  for (const auto& c : cases) {
    auto bad = playLabel(std::string(c.line) + "\n");
    EXPECT_EQ(bad.outcome, Outcome::Error) << c.line;
    EXPECT_TRUE(has(bad.err, c.message)) << c.line << " printed " << bad.err;
  }
}

// The role choice with two roles: a file that names a third has its expectation fail, and the
// file plays on.
TEST(ScenarioWords, ARowMissingAtPlayIsAFailedExpectation) {
  const std::string road =
      "host fm_MainOpen\n"
      "server 102 \"水帘洞\" 1\n"
      "account \"wukong\" \"jgb2468\" server=102\n"
      "serverlist\n"
      "tap denglu2 setAcount\n"
      "tap guanli loadInTheGame\n"
      "push UI_TYPE_MY_ACCOUNT_PLAYERS b:2 {i:1001 b:3 s:\"悟空\" b:4 b:2 h:62 s:\"head_1.png\"} "
      "{i:1002 b:1 s:\"玉兔\" b:1 b:0 h:18 s:\"head_2.png\"}\n";
  auto p = play(road +
                "expect text xzjs ListScroll322[2]/KXLabel327 \"猪八戒\"\n"
                "tap xzjs ListScroll322[2]/xzjs_KXWidget321_Event_TouchDownUp_NoDrag\n"
                "select xzjs ListScroll322 2\n"
                "expect rows xzjs ListScroll322 2\n"
                "expect rows xzjs ListScroll322 3\n");
  EXPECT_EQ(p.outcome, Outcome::Failed) << p.err;
  EXPECT_TRUE(has(p.err, "t.scn:8: expected ListScroll322[2]/KXLabel327 there ; saw no row 2 in "
                         "ListScroll322 (it holds 2)\n"))
      << p.err;
  EXPECT_TRUE(has(p.err, "t.scn:9: expected ListScroll322[2]/xzjs_KXWidget321_Event_TouchDownUp_"
                         "NoDrag there ; saw no row 2 in ListScroll322 (it holds 2)\n"))
      << p.err;
  EXPECT_TRUE(has(p.err, "t.scn:10: expected row 2 of ListScroll322 ; saw no row 2 in "
                         "ListScroll322 (it holds 2)\n"))
      << p.err;
  // the lines after them play: one holds, one fails
  EXPECT_FALSE(has(p.err, "t.scn:11:")) << p.err;
  EXPECT_TRUE(has(p.err, "t.scn:12: expected 3 rows ; saw 2 rows\n")) << p.err;
}

// The picture of the fixture form: each shown widget's box where it stands (y counted down from
// the top of the 1280 x 720 screen), its text escaped in its colour, its picture by sheet and
// id; a hidden widget and what it holds are left out.
TEST(ScenarioWords, APictureDrawsTheShownWidgetsWhereTheyStand) {
  const std::string svg = ::testing::TempDir() + "pilgrim-sim-picture.svg";
  std::filesystem::remove(svg);
  std::ostringstream out, err;
  RunOptions opt;
  opt.modules = fixtures::testModules();
  opt.setup = [](sim::Host& host, Client& client) {
    openLabel(host, client);
    auto form = host.layouts().newestForm("ceshi_settor");
    form->walk([](sim::Node& n) {
      if (n.getName() == "KXLabel3") {
        n.setString("<b>悟空&\"八戒\"");
        n.setColor({200, 30, 40});
      }
      if (n.getName() == "KXBMPLabel4") n.setVisible(false);
    });
  };
  Outcome o = scenario::play("picture ceshi_settor " + svg + "\n", "t.scn", out, err, opt);
  ASSERT_EQ(o, Outcome::Passed) << err.str();
  EXPECT_TRUE(has(out.str(), "picture ceshi_settor " + svg + ": ")) << out.str();
  std::ifstream in(svg);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(has(text, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1280\" height=\"720\""))
      << text.substr(0, 300);
  // KXLabel3: 200 x 30 at 10 10 from the bottom left, so 680 from the top
  EXPECT_TRUE(has(text, "<g data-widget=\"KXLabel3\"><title>KXLabel3 Label</title><rect x=\"10\" "
                        "y=\"680\" width=\"200\" height=\"30\""))
      << text;
  EXPECT_TRUE(has(text, "fill=\"rgb(200,30,40)\""));
  EXPECT_TRUE(has(text, ">&lt;b&gt;悟空&amp;&quot;八戒&quot;</tspan>")) << text;
  EXPECT_FALSE(has(text, "<b>悟空"));
  // the hidden label is not drawn; the box that holds the others is
  EXPECT_FALSE(has(text, "data-widget=\"KXBMPLabel4\"")) << text;
  EXPECT_TRUE(has(text, "<g data-widget=\"KXWidget2\"><title>KXWidget2 Widget</title><rect x=\"0\" "
                        "y=\"0\" width=\"1280\" height=\"720\""))
      << text;
  std::filesystem::remove(svg);
  // A screen that is not open is said, and nothing is written.
  std::ostringstream none, noneErr;
  scenario::play("picture denglu2 " + svg + "\n", "t.scn", none, noneErr, opt);
  EXPECT_TRUE(has(none.str(), "picture denglu2: not open\n")) << none.str();
  EXPECT_FALSE(std::filesystem::exists(svg));
  // Only an .svg file.
  std::ostringstream bad, badErr;
  EXPECT_EQ(scenario::play("picture ceshi_settor out.png\n", "t.scn", bad, badErr, opt),
            Outcome::Error);
  EXPECT_TRUE(has(badErr.str(), "t.scn:1: a picture is an .svg file, not out.png")) << badErr.str();
}

// Markup the headless text creator does not take is a transcript line; what it takes, and plain
// text, say nothing.
TEST(ScenarioWords, MarkupTheTextCreatorRefusesIsATranscriptLine) {
  auto tavern = [](const std::string& promise) {
    return "hero 5 100\nhero 4 123456\ncall Tavern_Open\n"
           "push UI_TYPE_OPENTAVERN i:600 i:1800 i:3600 b:3 i:0 b:1 i:0 i:0 i:200 i:1800 i:100 b:0 "
           "b:1 s:\"" + promise + "\" s:\"\" b:1\ncomplete C_UI_OPEN_TAVERN\n";
  };
  auto bad = play(tavern("<S s='20' t='单抽必得'"));
  EXPECT_TRUE(has(bad.out, "log UiTrellFactory.CreateUtf8Text refused markup it does not take: "
                           "<S s='20' t='单抽必得'\n"))
      << bad.out;
  for (const char* fine : {"<S s='20' t='单抽必得'/>", "单抽必得"}) {
    auto p = play(tavern(fine));
    EXPECT_FALSE(has(p.out, "refused markup")) << fine << "\n" << p.out;
  }
}

}  // namespace
}  // namespace pilgrim::scenario
