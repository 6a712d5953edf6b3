// The listings a writer works from, held to the layer: what `host` and `call` take, as the bound
// members' types say (the checking pass refuses a value the entry or operation cannot take, and
// `--operations` writes each one's parameters), what the pass-through objects are asked, and
// what each screen is for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/client.h"
#include "core/operations.h"
#include "core/startup.h"
#include "fixtures/screens/fixture_screens.h"
#include "pilgrim-sim/inspect.h"
#include "pilgrim-sim/purposes.h"
#include "pilgrim-sim/scenario.h"
#include "sim/host_calls.h"
#include "sim/sim_host.h"

namespace pilgrim::scenario {
namespace {

struct Played {
  Outcome outcome;
  std::string out, err;
};

Played playText(const std::string& text) {
  std::ostringstream out, err;
  RunOptions opt;
  opt.modules = fixtures::testModules();
  Outcome o = play(text, "t.scn", out, err, opt);
  return {o, out.str(), err.str()};
}

bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

TEST(ScenarioWords, ValuesAHostEntryOrOperationCannotTakeAreRefusedWithTheirLine) {
  struct Case {
    std::string text, where, words;
  };
  const Case cases[] = {
      {"host _noticeMainface 4 1", "t.scn:1:",
       "host _noticeMainface: too few values: it takes PROP OLD NEW (value 3, a number, is not given)"},
      {"host _noticeMainface 4 1 2 9", "t.scn:1:",
       "host _noticeMainface: 4 values where it takes at most 3 (PROP OLD NEW)"},
      {"tick\nhost _noticeMainface \"x\" 1 2", "t.scn:2:",
       "host _noticeMainface: value 1 is the text \"x\", not a number (PROP OLD NEW)"},
      {"host fmloading_Main 1", "t.scn:1:", "host fmloading_Main: 1 value where it takes none"},
      {"call tool.openForm 3 4", "t.scn:1:",
       "call tool.openForm: value 2 is the number 4, not a function (SCREEN [FUNCTION]"},
      {"call Role_main 1 2", "t.scn:1:", "call Role_main: 2 values where it takes at most 1 (PAGE)"},
      {"call Strength_Open \"tab\"", "t.scn:1:",
       "call Strength_Open: value 1 is the text \"tab\", not a number or nil"},
      {"call audioplayer.playId true", "t.scn:1:",
       "call audioplayer.playId: value 1 is true, not a number (SOUND)"},
      // Pass-through objects have only the methods the layer passes through.
      {"tick\nexpect host ExtensionLib.noSuchMethod", "t.scn:2:",
       "the host has no call ExtensionLib.noSuchMethod"},
      {"tick\nexpect nohost CGame.noSuchMethod", "t.scn:2:",
       "the host has no call CGame.noSuchMethod"},
  };
  for (const auto& c : cases) {
    auto p = playText(c.text);
    EXPECT_EQ(p.outcome, Outcome::Error) << c.text;
    EXPECT_TRUE(has(p.err, c.where + " " + c.words)) << c.text << "\nprinted: " << p.err;
    EXPECT_FALSE(has(p.out, "> ")) << "refused before play: " << p.out;
  }
  // What fits plays: a number for a text, an optional left out, nil for an optional.
  for (const char* text : {"call tool.openForm \"ceshi_main\"\n", "call Strength_Open\n",
                           "call Strength_Open nil 0\n", "host _noticeMainface 4 1 2\n",
                           "tick\nexpect nohost ExtensionLib.setRoleFlowers\n"}) {
    auto p = playText(text);
    EXPECT_NE(p.outcome, Outcome::Error) << text << p.err;
  }
}

TEST(ScenarioWords, OperationsListEachEntryAndCallWithItsParameters) {
  std::ostringstream out, err;
  EXPECT_EQ(main({"--operations"}, out, err), 0) << err.str();
  for (const char* line :
       {"host _noticeMainface PROP OLD NEW\n", "host fmloading_Main\n",
        "host isTransmitRollHintEvent X Y\n",
        "call Strength_Open [TAB] [MEMBER] [PIECE]\n", "call Role_main PAGE\n",
        "call tool.openForm SCREEN [FUNCTION] [NUMBER] [NUMBER] [VALUE]\n",
        "expect host ExtensionLib.setRoleFlowers VALUE... (passed through by name)\n"}) {
    EXPECT_TRUE(has(out.str(), line)) << line << "\n" << out.str().substr(0, 2000);
  }
  EXPECT_FALSE(has(out.str(), "any method")) << out.str();
}

// The names the listing gives parameters belong to operations that take at least that many.
TEST(ScenarioWords, ParameterNamesFitTheirOperations) {
  sim::Host host;
  Client client(host, fixtures::testModules());
  client.boot();
  for (const auto& [op, names] : inspect::parameterNameTable()) {
    const typed::OpSignature* sig = inspect::signatureOf(client, op);
    ASSERT_NE(sig, nullptr) << op << " is bound with its types";
    EXPECT_LE(names.size(), sig->params.size()) << op;
  }
  // Every host entry's operation is bound with its types, so every entry's values are checked.
  for (const auto& e : kEntryPoints) {
    std::string op(e.operation);
    if (!client.ops().has(op)) continue;
    EXPECT_NE(client.ops().signature(op), nullptr) << e.name << " runs " << op;
  }
}

// Every method the layer passes through ExtensionLib or CGame by name is one the headless host
// lists, so that `expect host` accepts what the layer really asks and refuses what it never does.
TEST(ScenarioWords, EveryPassThroughCallOfTheLayerIsListed) {
  namespace fs = std::filesystem;
  fs::path src = fs::path(PILGRIM_SCENARIO_DIR).parent_path().parent_path() / "src";
  const std::regex direct(R"re((extension\(\)|game\(\)|\bext|\bgame)\.call\("(\w+)")re");
  const std::regex prompt(R"re(answer\(client, "(\w+)"\))re");
  std::set<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    // The headless host's own sources, by their place under src (a checkout's folder may be
    // named "sim" too).
    if (e.path().extension() != ".cpp" || fs::relative(e.path(), src).begin()->string() == "sim")
      continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    for (std::sregex_iterator it(s.begin(), s.end(), direct), end; it != end; ++it) {
      std::string object = (*it)[1].str().find("ext") != std::string::npos ? "ExtensionLib" : "CGame";
      found.insert(object + "." + (*it)[2].str());
    }
    for (std::sregex_iterator it(s.begin(), s.end(), prompt), end; it != end; ++it) {
      found.insert("ExtensionLib." + (*it)[1].str());
    }
  }
  EXPECT_GE(found.size(), 10u);
  for (const auto& call : found) EXPECT_TRUE(sim::isHostCall(call)) << call << " is not listed";
}

// Every screen a feature binds says what it is for.
TEST(ScenarioWords, EveryScreenHasItsPurposeLine) {
  sim::Host host;
  Client client(host, layerModules());
  client.boot();
  auto all = inspect::screens(host, client);
  EXPECT_GT(all.size(), 50u);
  for (const auto& s : all) EXPECT_FALSE(purposes::screenPurpose(s.name).empty()) << s.name;
  std::ostringstream out, err;
  EXPECT_EQ(main({"--screens"}, out, err), 0);
  EXPECT_TRUE(has(out.str(), "juese xml/juese.xml 8 widgets, 4 bound  the role screen: members, "
                             "attributes, bag, godhood\n"))
      << out.str();
}

// Every icon a tap reaches is listed with its name, where it sits and what it opens.
TEST(ScenarioWords, IconsListWhatATapOpens) {
  std::ostringstream out, err;
  EXPECT_EQ(main({"--icons"}, out, err), 0) << err.str();
  for (const char* line :
       {"icon 32 role, bar, while the bar is not moving: the role screen juese on its attributes "
        "page (built)\n",
        "icon 30 skills, bar, while the bar stands open: Skill_Open (built)\n",
        "icon 28 magic treasures, bar, while the bar stands open: MagicKey_Open (built)\n",
        "icon 42 bag, bar, always: the role screen juese on its bag page (built)\n",
        "icon 11 the bar's toggle, fixed, while the bar is not moving: folds the bar, or opens it "
        "(built)\n",
        "icon 8 VIP privileges, fixed, always: Recharge_Main 1 (built)\n"}) {
    EXPECT_TRUE(has(out.str(), line)) << line << out.str();
  }
  EXPECT_FALSE(has(out.str(), "(unnamed)")) << out.str();
  EXPECT_FALSE(has(out.str(), ":  (built)")) << "a built opener without its words: " << out.str();
  // The closing count agrees with the rows: every row marked built is counted as built.
  const std::string text = out.str();
  std::size_t marked = 0;
  for (std::size_t at = text.find("(built)\n"); at != std::string::npos;
       at = text.find("(built)\n", at + 1)) {
    ++marked;
  }
  EXPECT_TRUE(has(text, " icons, " + std::to_string(marked) + " built (")) << text;
  std::ostringstream extra, extraErr;
  EXPECT_EQ(main({"--icons", "30"}, extra, extraErr), 2);
}

}  // namespace
}  // namespace pilgrim::scenario
