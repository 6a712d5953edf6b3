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
      "expect nofloat\n");
  EXPECT_EQ(p.outcome, Outcome::Passed) << p.err << p.out;

  auto bad = run("select ceshi_settor KXBackpackNew14 9\n");
  EXPECT_EQ(bad.outcome, Outcome::Error);
  EXPECT_TRUE(has(bad.err, "t.scn:1: no cell 9 in KXBackpackNew14 (it holds 9)")) << bad.err;
  bad = run("select ceshi_settor KXTablepage15 2\n");
  EXPECT_TRUE(has(bad.err, "t.scn:1: no tab 2 in KXTablepage15 (it holds 2)")) << bad.err;
  bad = run("check ceshi_settor KXLabel3 on\n");
  EXPECT_TRUE(has(bad.err, "t.scn:1: KXLabel3 is a Label, not a check box")) << bad.err;
}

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
       "this step (host calls: host ScriptLib.getAllAcount; host SkeletonPlayer.createInUI"},
      {"host fm_MainOpen\nexpect sound 3\n", "t.scn:2: expected sound 3 ; saw sound 23; sound 1\n"},
      {"host fm_MainOpen\nexpect log \"no such line\"\n",
       "t.scn:2: expected a log line with \"no such line\" ; saw 6 log lines: \"unresolved "
       "operation activity_Data.clear\"; "},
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
  };
  for (const auto& c : cases) {
    auto p = run(c.text);
    EXPECT_EQ(p.outcome, Outcome::Failed) << c.text << p.err;
    EXPECT_TRUE(has(p.err, c.message)) << c.text << "\nprinted: " << p.err;
    EXPECT_FALSE(has(p.err, "typed9") || has(p.out, "typed9")) << p.err;
  }
  // The log's lines are cut to a readable few.
  auto p = run("host fm_MainOpen\nexpect log \"no such line\"\n");
  EXPECT_TRUE(has(p.err, "; and 1 more")) << p.err;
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
      "expect hidden fuwuqi2 ListScroll74\n"
      "tap fuwuqi2 ListScroll74[0]/KXWidget365\n"
      "expect open fuwuqi2\n"
      "wait 0.5\n"
      "expect visible fuwuqi2 ListScroll74\n"
      "tap fuwuqi2 ListScroll74[0]/KXWidget365\n"
      "expect closed fuwuqi2\n",
      false);
  EXPECT_EQ(p.outcome, Outcome::Passed) << p.err;
  EXPECT_TRUE(has(p.out, "tap fuwuqi2 ListScroll74[0]/KXWidget365: not touchable (not on the "
                         "screen yet)\n"))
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
  EXPECT_TRUE(has(codes.str(), "module UI_TYPE_MY_ACCOUNT_PLAYERS 1048 bibsbbhs\n"));
  EXPECT_TRUE(has(codes.str(), "module UI_TYPE_RANDOM_NAME 1064 bsbs\n"));

  std::ostringstream ops;
  EXPECT_EQ(main({"--operations"}, ops, err), 0);
  EXPECT_TRUE(has(ops.str(), "call tool.openForm\n"));
  EXPECT_TRUE(has(ops.str(), "host fm_MainOpen\n"));
  EXPECT_TRUE(has(ops.str(), "expect host ScriptLib.login\n"));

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
