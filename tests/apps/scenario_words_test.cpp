// The runner's moves and expectations as a player and a scenario's writer meet them: taps that
// reach nothing say so, cells of bags and page views, tab pages and check boxes, the state
// expectations, and failure messages that say what was expected and seen without a secret.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures/screens/fixture_screens.h"
#include "core/client.h"
#include "pilgrim-sim/scenario.h"
#include "pilgrim-sim/script.h"
#include "sim/host_calls.h"
#include "sim/sim_host.h"

namespace pilgrim::scenario {
namespace {

struct Played {
  Outcome outcome;
  std::string out, err;
};

// The fixture form with one widget of every kind (ceshi_settor), opened on the UI layer with
// handlers that write what reached them to the log.
void openKinds(sim::Host& host, Client& client) {
  auto form = std::static_pointer_cast<sim::Node>(host.layouts().CreateLightUI("xml/ceshi_settor.xml"));
  host.windowManager().getLayer(host::LayerId::Ui)->addChild(form);
  auto byName = [&](const std::string& name) {
    sim::NodePtr found;
    form->walk([&](sim::Node& n) {
      if (!found && n.getName() == name) found = std::static_pointer_cast<sim::Node>(n.shared_from_this());
    });
    return found;
  };
  auto logTo = [&host, &client](std::string what) {
    return client.guard().wrap(what, [&host, what](const host::WidgetEvent& ev) {
      host.journal().log(what + " index=" + std::to_string(ev.index) + " node=" +
                         std::to_string(ev.nodeId) + " checked=" + (ev.checked ? "1" : "0"));
    });
  };
  byName("KXCheckBox8")->registerEventHandler(host::EventKind::CheckState, 0, "kinds_box",
                                              logTo("box"));
  byName("KXBackpackNew14")->registerEventHandler(host::EventKind::ListIndex, 0, "kinds_cell",
                                                  logTo("cell"));
  byName("KXTablepage15")->registerEventHandler(host::EventKind::TabIndex, 0, "kinds_tab",
                                                logTo("tab"));
  auto label = byName("KXLabel3");
  label->setColor({200, 30, 40});
  label->registerEventHandler(host::EventKind::Touch, 5, "kinds_label", logTo("label"));
  auto hidden = byName("KXWidget10");
  hidden->setVisible(false);
  hidden->registerEventHandler(host::EventKind::Touch, 3, "kinds_hidden", logTo("hidden"));
  byName("KXBMPLabel5")->setGray(true);
  auto field = byName("ChatInput6");
  field->setEnabled(false);
  field->registerEventHandler(host::EventKind::TextField, 0, "kinds_field", logTo("field"));
  // A cell of the page shown gets a touch handler of its own.
  auto view = byName("KXBackpackNew14");
  auto cell = view->bags()[1]->getChildren()[2]->getChildren()[0];
  cell->registerEventHandler(host::EventKind::Touch, 3, "kinds_cell_tap", logTo("celltap"));
}

Played run(const std::string& text, bool kinds = true) {
  std::ostringstream out, err;
  RunOptions opt;
  opt.modules = fixtures::testModules();
  if (kinds) opt.setup = openKinds;
  Outcome o = play(text, "t.scn", out, err, opt);
  return {o, out.str(), err.str()};
}

bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

TEST(ScenarioWords, MovesAPlayerCannotMakeChangeNothingAndSaySo) {
  auto p = run(
      "tap ceshi_settor KXWidget10\n"
      "expect untouchable ceshi_settor KXWidget10\n"
      "tap ceshi_settor kinds_hidden\n"
      "input ceshi_settor ChatInput6 \"新\"\n"
      "expect text ceshi_settor ChatInput6 \"旧文\"\n"
      "expect untouchable ceshi_settor ChatInput6\n"
      "tap ceshi_settor KXBMPLabel4\n"
      "tap ceshi_settor KXLabel3\n"
      "expect log \"label index=-1\"\n");
  EXPECT_EQ(p.outcome, Outcome::Passed) << p.err;
  EXPECT_TRUE(has(p.out, "tap ceshi_settor KXWidget10: not touchable (hidden)\n")) << p.out;
  EXPECT_TRUE(has(p.out, "tap ceshi_settor kinds_hidden: not touchable (hidden)\n")) << p.out;
  EXPECT_TRUE(has(p.out, "input ceshi_settor ChatInput6: not editable (disabled)\n")) << p.out;
  EXPECT_TRUE(has(p.out, "tap ceshi_settor KXBMPLabel4: reaches no handler (TouchUpInside is bound "
                         "to nothing)\n"))
      << p.out;
  EXPECT_FALSE(has(p.out, "log hidden")) << p.out;
  EXPECT_FALSE(has(p.out, "log field")) << p.out;
}

// Steps that change nothing a player or the server could see say so: a call whose feature
// does nothing, a push whose reader leaves bytes unread. Typing into a widget that takes no
// typed text is an error of the line.
TEST(ScenarioWords, StepsThatChangeNothingSaySo) {
  auto p = run(
      "call audioplayer.playId 30\n"
      "call audioplayer.playId 3\n"
      "expect sound 3\n"
      "push UI_TYPE_RANDOM_NAME b:1 s:\"甲\" b:1 s:\"乙\" b:9\n"
      "push UI_TYPE_RANDOM_NAME b:1 s:\"甲\" b:1 s:\"乙\"\n",
      false);
  EXPECT_EQ(p.outcome, Outcome::Passed) << p.err;
  EXPECT_TRUE(has(p.out, "> call audioplayer.playId 30\ncall audioplayer.playId 30: changed nothing\n"))
      << p.out;
  EXPECT_FALSE(has(p.out, "call audioplayer.playId 3: changed nothing")) << p.out;
  EXPECT_TRUE(has(p.out, "push UI_TYPE_RANDOM_NAME: 1 byte of 11 left unread by its reader\n"))
      << p.out;
  EXPECT_EQ(p.out.find("left unread"), p.out.rfind("left unread")) << p.out;

  auto typed = run("input ceshi_settor KXLabel3 \"字\"\n");
  EXPECT_EQ(typed.outcome, Outcome::Error);
  EXPECT_TRUE(has(typed.err, "t.scn:1: KXLabel3 is a Label: it takes no typed text")) << typed.err;

  // A touch on a main-face icon that opens nothing says why.
  std::ostringstream out, err;
  RunOptions opt;
  Outcome o = playFile(std::string(PILGRIM_SCENARIO_DIR) + "/icon-dispatch.scn", out, err, opt);
  EXPECT_EQ(o, Outcome::Passed) << err.str();
  for (const char* line : {"host _touchMainface 22: changed nothing (icon 22 is on the folded bar)\n",
                           "host _touchMainface 15: changed nothing (there is no task trace)\n",
                           "host _touchMainface 21: changed nothing (no row of the icon dispatch "
                           "has icon 21)\n"}) {
    EXPECT_TRUE(has(out.str(), line)) << line;
  }
}

// A touch begun inside a cell that is not the selected one reaches the view first, as the
// engine's list views report the cell before the widget under the finger hears of it.
TEST(ScenarioWords, ATouchInsideACellSelectsItFirst) {
  auto p = run(
      "select ceshi_settor KXBackpackNew14 4\n"
      "tap ceshi_settor KXBackpackNew14[2]\n"
      "expect log \"cell index=2 node=1\"\n"
      "expect log \"celltap\"\n"
      "tap ceshi_settor KXBackpackNew14[2]\n"
      "expect nolog \"cell index\"\n"
      "expect log \"celltap\"\n");
  EXPECT_EQ(p.outcome, Outcome::Passed) << p.err << p.out;
  const std::string said =
      "select ceshi_settor KXBackpackNew14 2 (cell 2 is not the selected one: the touch begins "
      "inside it)\n";
  auto at = p.out.find(said);
  ASSERT_NE(at, std::string::npos) << p.out;
  EXPECT_EQ(at, p.out.rfind(said)) << "said once: the second touch is on the selected cell";
  EXPECT_LT(p.out.find("log cell index=2"), p.out.find("log celltap")) << p.out;

  // A list row the same way: the server list's row is selected before its cell's tap.
  std::ostringstream out, err;
  Outcome o = playFile(std::string(PILGRIM_SCENARIO_DIR) + "/road_server_choice.scn", out, err);
  EXPECT_EQ(o, Outcome::Passed) << err.str();
  EXPECT_TRUE(has(out.str(), "select fuwuqi2 ListScroll74 0 (row 0 is not the selected one: the "
                             "touch begins inside it)\n"))
      << out.str();
}

// `dump` prints a screen as it stands into the transcript and opens no step.
TEST(ScenarioWords, ADumpShowsTheScreenAsItStands) {
  auto p = run(
      "host fm_MainOpen\n"
      "server 102 \"水帘洞\" 1\n"
      "serverlist\n"
      "dump denglu2\n"
      "expect text denglu2 KXLabel157 \"水帘洞\"\n"
      "dump xzjs\n",
      false);
  EXPECT_EQ(p.outcome, Outcome::Passed) << p.err;
  EXPECT_TRUE(has(p.out, "> dump denglu2\ndenglu2 (open) WidgetForm")) << p.out;
  EXPECT_TRUE(has(p.out, "KXLabel157 #5 Label text \"水帘洞\" colour ")) << p.out;
  EXPECT_TRUE(has(p.out, "KXWidget54 #12 Widget landInGame_Widget_Event_TouchUpInside(TouchUpInside)"))
      << p.out;
  EXPECT_TRUE(has(p.out, "> dump xzjs\ndump xzjs: not open\n")) << p.out;
  // A dump is no action: the step before it is still the one expectations look at.
  auto sound = run("host fm_MainOpen\ndump denglu2\nexpect sound 23\n", false);
  EXPECT_EQ(sound.outcome, Outcome::Passed) << sound.err;

  auto bad = run("tick\ndump no_such_screen\n", false);
  EXPECT_EQ(bad.outcome, Outcome::Error);
  EXPECT_TRUE(has(bad.err, "t.scn:2: unknown screen no_such_screen")) << bad.err;

  // The main face: its icons and labels as the host draws them (the demo leaves the copper at
  // 52000).
  auto face = run(demoScenario() + "\ndump mainface\n", false);
  EXPECT_EQ(face.outcome, Outcome::Passed) << face.err;
  EXPECT_TRUE(has(face.out, "> dump mainface\nmainface (open)\n")) << face.out;
  EXPECT_TRUE(has(face.out, "  label 2 text \"52000\" colour ")) << face.out;
  EXPECT_TRUE(has(face.out, "  icon 30 ")) << face.out;
  std::ostringstream listed, err;
  std::string file = std::string(PILGRIM_SCENARIO_DIR) + "/demo_login_road.scn";
  EXPECT_EQ(main({"--screens", "mainface", file}, listed, err), 0) << err.str();
  EXPECT_TRUE(has(listed.str(), "  label 2 text \"52000\"")) << listed.str();
  auto early = run("dump mainface\n", false);
  EXPECT_TRUE(has(early.out, "dump mainface: the main face is not built yet (host _initMainface "
                             "builds it)\n"))
      << early.out;
}

// `--no-detail` leaves the layer's own debug lines out of the transcript, and only those.
TEST(ScenarioWords, NoDetailLeavesTheLayersDebugLinesOut) {
  for (const char* line : {"TimerCount Last:[    1ms] Cur:[    2ms] openForm", "addBatchByNodes",
                           "===Timer Count Start=== NowTime[5]", "obtainNewBatch oldBatch= 3",
                           "list count= 4", "datamodcode:1006", "0___656642______0",
                           "add roleList batch curSelect= 1", "_________3"}) {
    EXPECT_TRUE(isDetailLine(line)) << line;
  }
  for (const char* line : {"unresolved operation Skill_Open", "push short: read past the end of the push",
                           "bag: position -1 is outside the bag (1-200); its entry is dropped",
                           "mainface touch in: 30", "a___b______c"}) {
    EXPECT_FALSE(isDetailLine(line)) << line;
  }
  std::string file = std::string(PILGRIM_SCENARIO_DIR) + "/bag-use.scn";
  std::ostringstream full, fullErr, brief, briefErr;
  EXPECT_EQ(main({file}, full, fullErr), 0) << fullErr.str();
  EXPECT_EQ(main({"--no-detail", file}, brief, briefErr), 0) << briefErr.str();
  EXPECT_TRUE(has(full.str(), "log addBatchByNodes\n"));
  EXPECT_FALSE(has(brief.str(), "log addBatchByNodes")) << brief.str();
  EXPECT_FALSE(has(brief.str(), "log TimerCount")) << brief.str();
  EXPECT_TRUE(has(brief.str(), "> ")) << brief.str();
}

TEST(ScenarioWords, CellsTabsAndCheckBoxes) {
  auto p = run(
      "select ceshi_settor KXBackpackNew14 4\n"
      "expect log \"cell index=4 node=1\"\n"
      "expect rows ceshi_settor KXBackpackNew14 9\n"
      "tap ceshi_settor KXBackpackNew14[2]\n"
      "expect log \"celltap\"\n"
      "select ceshi_settor KXTablepage15 1\n"
      "expect log \"tab index=1\"\n"
      "check ceshi_settor KXCheckBox8 on\n"
      "expect log \"box index=-1 node=-1 checked=1\"\n"
      "expect checked ceshi_settor KXCheckBox8\n"
      "tap ceshi_settor KXCheckBox8\n"
      "expect unchecked ceshi_settor kinds_box\n"
      "expect log \"checked=0\"\n"
      "expect colour ceshi_settor KXLabel3 200 30 40\n"
      "expect grey ceshi_settor KXBMPLabel5\n"
      "expect notgrey ceshi_settor KXLabel3\n"
      "expect touchable ceshi_settor KXBMPLabel5\n"
      "expect showing ceshi_settor\n"
      "expect gone querenjiemian\n"
      "expect nofloat\n"
      "expect nosound\n");
  EXPECT_EQ(p.outcome, Outcome::Passed) << p.err << p.out;

  // A cell the page does not hold is what the layer shows, not a fault of the file.
  auto bad = run("select ceshi_settor KXBackpackNew14 9\n");
  EXPECT_EQ(bad.outcome, Outcome::Failed);
  EXPECT_TRUE(has(bad.err, "t.scn:1: expected cell 9 of KXBackpackNew14 ; saw no cell 9 in "
                           "KXBackpackNew14 (it holds 9)"))
      << bad.err;
  bad = run("select ceshi_settor KXTablepage15 2\n");
  EXPECT_TRUE(has(bad.err, "t.scn:1: no tab 2 in KXTablepage15 (it holds 2)")) << bad.err;
  bad = run("check ceshi_settor KXLabel3 on\n");
  EXPECT_TRUE(has(bad.err, "t.scn:1: KXLabel3 is a Label, not a check box")) << bad.err;
}

// A step that logs six lines: a chat push of five messages on a channel that does not exist.
const std::string kManyLogLines = [] {
  std::string line = "push CHAT_MOD b:5";
  for (int k = 0; k < 5; ++k) line += " {b:0 b:9 i:7 w:\"甲\" s:\"\" b:0 h:1 w:\"\"}";
  return line + "\n";
}();

TEST(ScenarioWords, FailuresSayWhatWasExpectedAndSeenInTheTranscriptsTerms) {
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {"host fm_MainOpen\nexpect host ServerList.refreshServerList 7\n",
       "t.scn:2: expected host ServerList.refreshServerList 7 ; saw host "
       "ServerList.refreshServerList\n"},
      {"host fm_MainOpen\nexpect host ScriptLib.doStartgame\n",
       "t.scn:2: expected host ScriptLib.doStartgame ; saw no call of ScriptLib.doStartgame in "
       "this step (host calls: host CGame.GameGuideExecute false; host CGame.gameGuideFinish; "
       "host ScriptLib.getAllAcount; host SkeletonPlayer.createInUI"},
      {"host fm_MainOpen\nexpect sound 3\n", "t.scn:2: expected sound 3 ; saw sound 23; sound 1\n"},
      {kManyLogLines + "expect log \"no such line\"\n",
       "t.scn:2: expected a log line with \"no such line\" ; saw 6 log lines: "
       "\"datamodcode:1002\"; \"chat push: channel 9 of player 7 is no chat channel"},
      {"host fm_MainOpen\nexpect nofloat\nexpect float \"x\"\n",
       "t.scn:3: expected float \"x\" ; saw no floating message in this step\n"},
      {"select ceshi_settor KXTablepage15 0\nexpect colour ceshi_settor KXLabel3 1 2 3\n",
       "t.scn:2: expected colour 1 2 3 ; saw colour 200 30 40\n"},
      {"tick\nexpect touchable ceshi_settor KXWidget10\n",
       "t.scn:2: expected KXWidget10 touchable ; saw untouchable (hidden)\n"},
      // The password given to the host is masked; that it differs is said.
      {"account \"aaaaaa\" \"pw1111\"\nhost fm_MainOpen\nserver 1 \"s\" 2\nserverlist\n"
       "tap denglu2 KXWidget55\ninput guanli ChatInput55 \"typed9\"\ntap guanli KXWidget37\n"
       "expect host ScriptLib.login \"aaaaaa\" \"other7\" 0\n",
       "t.scn:8: expected host ScriptLib.login \"aaaaaa\" \"other7\" 0 ; saw host "
       "ScriptLib.login \"aaaaaa\" *** (not the expected text) 0\n"},
      {"tick\nexpect showing querenjiemian\n",
       "t.scn:2: expected querenjiemian showing ; saw no form of it\n"},
      {"host fm_MainOpen\nexpect nosound\n", "t.scn:2: expected no sound ; saw sound 23; sound 1\n"},
      // A long text is cut where a message shows it, with the length it had.
      {"tick\nexpect float \"" + std::string(300, 'x') + "\"\n",
       "t.scn:2: expected float \"" + std::string(120, 'x') +
           "\"... (300 bytes) ; saw no floating message in this step\n"},
      {"tick\nexpect text ceshi_settor KXLabel3 \"" + std::string(100, 'y') + "长安" +
           std::string(100, 'z') + "\"\n",
       "t.scn:2: expected text \"" + std::string(100, 'y') + "长安" + std::string(14, 'z') +
           "\"... (206 bytes) ; saw "},
  };
  for (const auto& c : cases) {
    auto p = run(c.text);
    EXPECT_EQ(p.outcome, Outcome::Failed) << c.text << p.err;
    EXPECT_TRUE(has(p.err, c.message)) << c.text << "\nprinted: " << p.err;
    EXPECT_FALSE(has(p.err, "typed9") || has(p.out, "typed9")) << p.err;
  }
  // What was seen is cut to a readable few: five, then how many more.
  auto p = run("host _initMainface 0 2\nexpect host ScriptLib.doStartgame\n");
  EXPECT_TRUE(has(p.err, "; and ") && has(p.err, " more)")) << p.err;
}

// The fixture form with what the layer lays into widgets: rich text into its text list (as a mail
// title is laid), a frame animation as the look of a widget that has a picture of its own (as a
// pet's figure is shown), and one as the look of a plain widget.
void openLaidIn(sim::Host& host, Client&) {
  auto form = std::static_pointer_cast<sim::Node>(host.layouts().CreateLightUI("xml/ceshi_settor.xml"));
  host.windowManager().getLayer(host::LayerId::Ui)->addChild(form);
  auto byName = [&](const std::string& name) {
    sim::NodePtr found;
    form->walk([&](sim::Node& n) {
      if (!found && n.getName() == name) found = std::static_pointer_cast<sim::Node>(n.shared_from_this());
    });
    return found;
  };
  byName("KXTextPic11")->addChild(host.layouts().CreateUtf8Text(
      "<P><S t='系统奖励' r='255' g='240' b='1' /></P>", true, 300));
  byName("KXWidget10")->setWidgetStateNode(0, host.aniBridger().create(3, "fb_ling"));
  byName("KXScrollView16")->setWidgetStateNode(0, host.aniBridger().create(2, "baihu"));
}

TEST(ScenarioWords, TextAndPictureExpectationsReadWhatWasLaidIntoAWidget) {
  auto runLaid = [](const std::string& text) {
    std::ostringstream out, err;
    RunOptions opt;
    opt.modules = fixtures::testModules();
    opt.setup = openLaidIn;
    Outcome o = play(text, "t.scn", out, err, opt);
    return Played{o, out.str(), err.str()};
  };
  auto held = runLaid(
      "tick\n"
      "expect text ceshi_settor KXTextPic11 \"系统奖励\"\n"
      "expect colour ceshi_settor KXTextPic11 255 240 1\n"
      "expect picture ceshi_settor KXWidget10 fb_ling 3\n"
      "expect picture ceshi_settor KXWidget10 ui 3\n"
      "expect picture ceshi_settor KXScrollView16 baihu 2\n"
      "dump ceshi_settor\n");
  EXPECT_EQ(held.outcome, Outcome::Passed) << held.err;
  EXPECT_TRUE(has(held.out, "KXWidget10 #10 Widget picture fb_ling 3 picture ui 3\n")) << held.out;
  EXPECT_TRUE(has(held.out, "KXScrollView16 #16 KXScrollView picture baihu 2\n")) << held.out;

  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"tick\nexpect text ceshi_settor KXTextPic11 \"\"\n",
       "t.scn:2: expected text \"\" ; saw \"系统奖励\"\n"},
      {"tick\nexpect picture ceshi_settor KXWidget10 fb_ling 4\n",
       "t.scn:2: expected picture fb_ling 4 ; saw picture fb_ling 3; picture ui 3\n"},
      {"tick\nexpect picture ceshi_settor KXLabel3 ui 3\n",
       "t.scn:2: expected picture ui 3 ; saw no picture\n"},
  };
  for (const auto& c : cases) {
    auto p = runLaid(c.text);
    EXPECT_EQ(p.outcome, Outcome::Failed) << c.text << p.err;
    EXPECT_TRUE(has(p.err, c.message)) << c.text << "\nprinted: " << p.err;
  }
}

TEST(ScenarioWords, NamesResolveWhileAScreenIsStillEntering) {
  // ceshi_popup pops in over 0.4 s: its widgets are there by name and handler from the start.
  auto p = run(
      "call tool.openForm \"ceshi_popup\"\n"
      "expect visible ceshi_popup KXWidget3\n"
      "tap ceshi_popup ceshi_popup_close\n"
      "expect closed ceshi_popup\n",
      false);
  EXPECT_EQ(p.outcome, Outcome::Passed) << p.err;

  // The server select takes its panel out of the form while the form fades in: its widgets are
  // found by name at once, and a tap on them waits until the panel is back on the screen.
  p = run(
      "host fm_MainOpen\n"
      "server 101 \"花果山\" 2\n"
      "server 102 \"水帘洞\" 1\n"
      "serverlist\n"
      "tap denglu2 KXWidget155\n"
      "expect rows fuwuqi2 ListScroll74 1\n"
      "expect text fuwuqi2 ListScroll74[0]/KXLabel367 \"水帘洞\"\n"
      "expect untouchable fuwuqi2 ListScroll74[0]/KXWidget365\n"
      "tap fuwuqi2 ListScroll74[0]/KXWidget365\n"
      "expect open fuwuqi2\n"
      "wait 0.5\n"
      "expect visible fuwuqi2 ListScroll74\n"
      "tap fuwuqi2 ListScroll74[0]/KXWidget365\n"
      "expect closed fuwuqi2\n",
      false);
  EXPECT_EQ(p.outcome, Outcome::Passed) << p.err;
  EXPECT_TRUE(has(p.out, "tap fuwuqi2 ListScroll74[0]/KXWidget365: not touchable (not on the "
                         "screen yet: its panel KXWidget74 held out while fuwuqi2 fades in, "
                         "0.3 s left)\n"))
      << p.out;
}

TEST(ScenarioWords, ListingsNameEveryWidgetCodeAndOperation) {
  std::ostringstream out, err;
  EXPECT_EQ(main({"--screens", "xzjs"}, out, err), 0) << err.str();
  EXPECT_TRUE(has(out.str(), "xzjs (as laid out) WidgetForm xzjs_close(TouchDownUp_NoDrag)"))
      << out.str();
  EXPECT_TRUE(has(out.str(),
                  "    ListScroll322 #4 KXListViewScroll "
                  "xzjs_ListScroll322_Event_IndexSelected(IndexSelected) rows=xzjs_liebiao\n"))
      << out.str();
  EXPECT_TRUE(has(out.str(), "          KXLabel575 #8 Label\n")) << out.str();

  std::ostringstream codes;
  EXPECT_EQ(main({"--codes"}, codes, err), 0);
  EXPECT_TRUE(has(codes.str(),
                  "request C_UI_CREATE_ROLE 0x000A0812 s name, b flag, b school, s imei, "
                  "s androidId, s channelId, i memory placeholder\n"))
      << codes.str();
  EXPECT_TRUE(has(codes.str(), "request C_EXIT_GAME_SERVER 0x10100001 h x, h y\n"));
  EXPECT_TRUE(has(codes.str(), "module UI_TYPE_MY_ACCOUNT_PLAYERS 1048 b roles × {i id, b "
                               "school(0..2), s name, b realm(0..5), b vip(0..12), h level(1..120), "
                               "s picture(file)}\n"))
      << codes.str();
  EXPECT_TRUE(has(codes.str(), "module UI_TYPE_RANDOM_NAME 1064 b male × {s name}, b female × "
                               "{s name}\n"));
  EXPECT_TRUE(has(codes.str(), "record socket = b state(-3..-1) [state -1: "));
  // One module: its layout and the records it names, those records' records too.
  std::ostringstream bag;
  EXPECT_EQ(main({"--codes", "PACKMOD"}, bag, err), 0);
  EXPECT_TRUE(has(bag.str(), "module PACKMOD 1006 b cells × {b pos(0..79), b kind(-2..3) ["))
      << bag.str();
  EXPECT_TRUE(has(bag.str(), "record body = b stars, ")) << bag.str();
  EXPECT_TRUE(has(bag.str(), "record socket = ")) << bag.str();
  EXPECT_FALSE(has(bag.str(), "record reward")) << bag.str();
  EXPECT_FALSE(has(bag.str(), "request ")) << bag.str();

  std::ostringstream ops;
  EXPECT_EQ(main({"--operations"}, ops, err), 0);
  EXPECT_TRUE(has(ops.str(), "call tool.openForm SCREEN "));
  EXPECT_TRUE(has(ops.str(), "host fm_MainOpen [BOOL]\n"));
  EXPECT_TRUE(has(ops.str(), "expect host ScriptLib.login NAME PWD KIND\n"));

  std::ostringstream bad, badErr;
  EXPECT_EQ(main({"--screens", "no_such_screen"}, bad, badErr), 2);
  EXPECT_TRUE(has(badErr.str(), "unknown screen no_such_screen")) << badErr.str();
}

TEST(ScenarioWords, ARowOfAScreenAsAFileLeftIt) {
  // The roles of a push, listed with the handlers bound to each row.
  std::string file = std::string(PILGRIM_SCENARIO_DIR) + "/road_roles.scn";
  std::ostringstream out, err;
  EXPECT_EQ(main({"--screens", "xzjs", file}, out, err), 0) << err.str();
  EXPECT_TRUE(has(out.str(), "xzjs (open)")) << out.str();
  EXPECT_TRUE(has(out.str(), "[1] row xzjs_liebiao\n")) << out.str();
  EXPECT_TRUE(has(out.str(), "KXWidget321 #2 Widget xzjs_KXWidget321_Event_TouchDownUp_NoDrag("
                             "TouchDownUp_NoDrag)"))
      << out.str();
  EXPECT_TRUE(has(out.str(), "KXLabel575 #8 Label text \"八戒\"")) << out.str();
}

TEST(ScenarioWords, TheScreenAsAFileLeftItListsTheAnimationPicturesItsWidgetsShow) {
  // The treasures' pictures are frame animations of their sheets, laid in as the widgets' looks.
  std::string file = std::string(PILGRIM_SCENARIO_DIR) + "/treasure.scn";
  std::ostringstream out, err;
  EXPECT_EQ(main({"--screens", "fabao2", file}, out, err), 0) << err.str();
  EXPECT_TRUE(has(out.str(), "KXWidget295 #3 Widget picture fb_ling 3\n")) << out.str();
  EXPECT_TRUE(has(out.str(), "KXWidget454 #4 Widget picture fb_sheng 3 grey\n")) << out.str();
}

TEST(ScenarioWords, EveryHostCallOfTheScenariosIsOneAnExpectationMayName) {
  // What `expect host` accepts and `--operations` lists is the host's whole set of calls: every
  // call the scenarios make the layer perform is among them.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(PILGRIM_SCENARIO_DIR)) {
    if (e.path().extension() != ".scn") continue;
    ++files;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    std::ostringstream out, err;
    RunOptions opt;
    opt.modules = fixtures::testModules();
    opt.quiet = true;
    opt.finish = [&](sim::Host& host, Client&) {
      for (const auto& entry : host.journal().entries()) {
        if (entry.kind == sim::JournalEntry::Kind::Host) {
          EXPECT_TRUE(sim::isHostCall(entry.what)) << entry.what << " in " << e.path();
        }
      }
    };
    play(text.str(), e.path().string(), out, err, opt);
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace pilgrim::scenario
