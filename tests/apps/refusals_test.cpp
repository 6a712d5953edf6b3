// What the runner refuses before anything plays: each case is a file's text (or a file or folder
// given as the file), the exit code, and the FILE:LINE and words of the message on standard
// error. Nothing of a refused file plays: its transcript holds no command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pilgrim-sim/scenario.h"
#include "pilgrim-sim/script.h"

namespace pilgrim::scenario {
namespace {

namespace fs = std::filesystem;

struct Played {
  Outcome outcome;
  std::string out, err;
};

Played playText(const std::string& text, RunOptions opt = {}) {
  std::ostringstream out, err;
  Outcome o = play(text, "t.scn", out, err, opt);
  return {o, out.str(), err.str()};
}

// A folder of its own under the test's temporary folder.
fs::path scratch(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("pilgrim-refusals-" + std::to_string(::getpid())) / name;
  fs::create_directories(p);
  return p;
}

TEST(Refusals, EveryRefusalNamesItsLineAndPlaysNothing) {
  struct Case {
    std::string text;
    Outcome outcome;
    std::string where;  // "t.scn:LINE:"
    std::string words;
  };
  const Case cases[] = {
      {"", Outcome::Error, "t.scn:0:", "the file has no commands"},
      {"# a comment only\n\n", Outcome::Error, "t.scn:0:", "the file has no commands"},
      {"frobnicate", Outcome::Error, "t.scn:1:", "unknown command frobnicate"},
      {"scene 长安", Outcome::Error, "t.scn:1:", "a scene name is a quoted text"},
      {"pull zhouwei_main", Outcome::Error, "t.scn:1:", "too few words; usage: pull SCREEN LIST"},
      {"tick\nexpect open denglu2 extra\n", Outcome::Error, "t.scn:2:",
       "extra words after the command: extra"},
      {"serverlist now", Outcome::Error, "t.scn:1:", "extra words after the command: now"},
      {"account \"a\" \"b\" server=1 more=2", Outcome::Error, "t.scn:1:",
       "extra words after the command: more=2"},
      {"push UI_TYPE_RANDOM_NAME b:300", Outcome::Error, "t.scn:1:",
       "the value of b:300 does not fit b: (a byte, -128 to 255)"},
      {"push UI_TYPE_RANDOM_NAME h:70000", Outcome::Error, "t.scn:1:",
       "the value of h:70000 does not fit h: (16 bits"},
      {"push UI_TYPE_RANDOM_NAME i:-2147483649", Outcome::Error, "t.scn:1:",
       "the value of i:-2147483649 does not fit i: (32 bits"},
      {"push UI_TYPE_RANDOM_NAME l:9223372036854775808", Outcome::Error, "t.scn:1:",
       "the value of l:9223372036854775808 does not fit l: (64 bits)"},
      {"push UI_TYPE_RANDOM_NAME q:1", Outcome::Error, "t.scn:1:", "not a field"},
      {"push UI_TYPE_NO_SUCH b:1", Outcome::Error, "t.scn:1:", "unknown module UI_TYPE_NO_SUCH"},
      {"complete C_NO_SUCH_REQUEST", Outcome::Error, "t.scn:1:",
       "unknown request C_NO_SUCH_REQUEST"},
      {"tick -1", Outcome::Error, "t.scn:1:", "not a tick count: -1"},
      {"wait inf", Outcome::Error, "t.scn:1:", "not a duration: inf"},
      {"wait nan", Outcome::Error, "t.scn:1:", "not a duration: nan"},
      {"wait 1e9", Outcome::Error, "t.scn:1:", "not a duration: 1e9"},
      {"wait 86400.5", Outcome::Error, "t.scn:1:", "not a duration: 86400.5"},
      {"wait -0.1", Outcome::Error, "t.scn:1:", "not a duration: -0.1"},
      {"expect float \"\\q\"", Outcome::Error, "t.scn:1:", "unknown escape \\q"},
      {"expect float \"unterminated", Outcome::Error, "t.scn:1:", "unterminated text"},
      {"expect host ScriptLib.noSuchCall", Outcome::Error, "t.scn:1:",
       "the host has no call ScriptLib.noSuchCall"},
      {"expect nohost Nowhere.at", Outcome::Error, "t.scn:1:", "the host has no call Nowhere.at"},
      {"expect open no_such_screen", Outcome::Error, "t.scn:1:", "unknown screen no_such_screen"},
      {"host no_such_entry", Outcome::Error, "t.scn:1:", "unknown host entry no_such_entry"},
      {"call no_such_operation", Outcome::Error, "t.scn:1:", "unknown operation no_such_operation"},
      {"tap denglu2 KXWidget54 TouchSideways", Outcome::Error, "t.scn:1:",
       "unknown event TouchSideways"},
      {"tap denglu2 KXLabel157[0]/x", Outcome::Error, "t.scn:1:",
       "KXLabel157 is a Label, not a list, bag or page view"},
      {"expect colour denglu2 KXLabel157 0 0 256", Outcome::Error, "t.scn:1:",
       "not a colour part (0-255): 256"},
      {"rawpush 0A1", Outcome::Error, "t.scn:1:", "odd number of hex digits"},
      {"tick\nrawpush \"\"", Outcome::Error, "t.scn:2:", "an empty push: rawpush needs its bytes"},
      // A text field is quoted after its letter; braces pair up.
      {"push UI_TYPE_RANDOM_NAME s:abc", Outcome::Error, "t.scn:1:",
       "the text of s: must be quoted: s:\"abc\", not s:abc"},
      {"push UI_TYPE_RANDOM_NAME w:\"ab\"c", Outcome::Error, "t.scn:1:",
       "the text of w: must be quoted"},
      {"push UI_TYPE_RANDOM_NAME {b:1 {b:2}", Outcome::Error, "t.scn:1:", "a { without its }"},
      {"push UI_TYPE_RANDOM_NAME b:1} s:\"}\"", Outcome::Error, "t.scn:1:", "a } without its {"},
      {"tick\nexpect sent C_UI_ENTER_SERVER {i:1", Outcome::Error, "t.scn:2:", "a { without its }"},
      {"tick\nexpect nosound now", Outcome::Error, "t.scn:2:", "extra words after the command: now"},
      {"complete C_UI_ENTER_SERVER 3", Outcome::Error, "t.scn:1:",
       "not a status: 3 (0 success, 1 failed, 2 confirm asked)"},
      {"tick\ncomplete C_UI_ENTER_SERVER -1 reply=2", Outcome::Error, "t.scn:2:", "not a status: -1"},
      // A row that is not there when the line plays is a failed expectation: the layer made
      // fewer rows than the file expects.
      {"call tool.openForm \"ceshi_main\"\nselect ceshi_main ListScroll6 5\n", Outcome::Failed,
       "t.scn:2:", "expected row 5 of ListScroll6 ; saw no row 5 in ListScroll6 (it holds 0)"},
      // Files that are not UTF-8 text.
      {std::string("tick\n\x00\x01\x02\x03", 9), Outcome::Error, "t.scn:2:", "not a text file"},
      {"tick\ntick\nexpect float \"\xB3\xA4\xB0\xB2\"\n", Outcome::Error, "t.scn:3:",
       "not UTF-8 text"},
      // The smallest 64-bit value is read without overflowing; a byte-order mark is skipped.
      {"push UI_TYPE_RANDOM_NAME l:-9223372036854775808", Outcome::Passed, "", ""},
      {"\xEF\xBB\xBFhost fm_MainOpen\nexpect open denglu2\n", Outcome::Passed, "", ""},
      // A second mark, where two files were joined or inside a line, is said in words.
      {"\xEF\xBB\xBFtick\n\xEF\xBB\xBFtick\n", Outcome::Error, "t.scn:2:",
       "a second byte-order mark (U+FEFF"},
      {"\xEF\xBB\xBF\xEF\xBB\xBFtick\n", Outcome::Error, "t.scn:1:", "a second byte-order mark"},
      {"tick \xEF\xBB\xBF\n", Outcome::Error, "t.scn:1:", "a second byte-order mark"},
      // Braces inside a text are the text's own.
      {"push UI_TYPE_RANDOM_NAME s:\"{\" s:\"}}\"", Outcome::Passed, "", ""},
  };
  for (const auto& c : cases) {
    auto p = playText(c.text);
    EXPECT_EQ(p.outcome, c.outcome) << c.text << "\n" << p.err;
    if (c.outcome == Outcome::Passed) {
      EXPECT_EQ(p.err, "") << c.text;
      continue;
    }
    EXPECT_NE(p.err.find(c.where + " " + c.words), std::string::npos)
        << c.text << "\nprinted: " << p.err;
    EXPECT_EQ(p.out.find("t.scn:"), std::string::npos) << "an error went to the transcript";
    // Refused before play: no command of the file ran (the select case plays up to its line).
    if (c.where != "t.scn:2:" || c.words.find("no row") == std::string::npos) {
      EXPECT_EQ(p.out.find("> "), std::string::npos) << c.text << "\n" << p.out;
    }
    // Raw bytes never reach the terminal.
    EXPECT_EQ(p.err.find('\x01'), std::string::npos);
  }
}

// A file far larger than a scenario is refused before it is read whole, so a device that never
// ends comes back at once.
TEST(Refusals, AFileOverTheSizeLimitIsRefusedAtOnce) {
  constexpr std::size_t kFourMegabytes = 4 * 1024 * 1024;
  // One byte over: "tick\n" is 5 bytes.
  auto big = playText("tick\n" + std::string(kFourMegabytes - 4, '#'));
  EXPECT_EQ(big.outcome, Outcome::Error);
  EXPECT_NE(big.err.find("t.scn:0: the file is over 4 MB: not a scenario file"), std::string::npos)
      << big.err.substr(0, 200);
  EXPECT_EQ(big.out.find("> "), std::string::npos) << big.out;
  std::ostringstream out, err;
  EXPECT_EQ(playFile("/dev/zero", out, err), Outcome::Error);
  // A device is no regular file: refused before a byte of it is read.
  EXPECT_NE(err.str().find("/dev/zero:0: not a regular file"), std::string::npos) << err.str();
  std::ostringstream screenOut, screenErr;
  EXPECT_EQ(main({"--screens", "denglu2", "/dev/zero"}, screenOut, screenErr), 2);
  EXPECT_NE(screenErr.str().find("/dev/zero:0: not a regular file"), std::string::npos)
      << screenErr.str();
  // A file of exactly 4 MB is read.
  auto most = playText("tick\n" + std::string(kFourMegabytes - 5, '#'));
  EXPECT_EQ(most.outcome, Outcome::Passed) << most.err;
}

// The listings take their own words only; a word more is a usage line, not ignored.
TEST(Refusals, ListingsRefuseWordsTheyDoNotTake) {
  struct Case {
    std::vector<std::string> args;
    std::string words;
  };
  const Case cases[] = {
      {{"--unresolved", "x"}, "usage: pilgrim-sim --unresolved (x is one word too many)"},
      {{"--operations", "--quiet"}, "usage: pilgrim-sim --operations (--quiet is one word too many)"},
      {{"--codes", "PACKMOD", "more"},
       "usage: pilgrim-sim --codes [MODULE|REQUEST] (more is one word too many)"},
      {{"--codes", "NO_SUCH_MODULE"}, "unknown module or request NO_SUCH_MODULE"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(main(c.args, out, err), 2) << c.words;
    EXPECT_NE(err.str().find(c.words), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "") << c.words;
  }
}

TEST(Refusals, EveryErrorOfAFileIsReportedBeforeAnythingRuns) {
  auto p = playText("host fm_MainOpen\nfrobnicate\ntick -1\nexpect open denglu2 again\n");
  EXPECT_EQ(p.outcome, Outcome::Error);
  EXPECT_NE(p.err.find("t.scn:2: unknown command frobnicate"), std::string::npos) << p.err;
  EXPECT_NE(p.err.find("t.scn:3: not a tick count"), std::string::npos) << p.err;
  EXPECT_NE(p.err.find("t.scn:4: extra words"), std::string::npos) << p.err;
  EXPECT_EQ(p.out.find("> host fm_MainOpen"), std::string::npos) << p.out;
}

TEST(Refusals, FoldersMissingLayoutsAndMalformedLayouts) {
  std::ostringstream out, err;
  fs::path folder = scratch("folder");
  EXPECT_EQ(playFile(folder.string(), out, err), Outcome::Error);
  EXPECT_NE(err.str().find(folder.string() + ":0: a folder, not a scenario file"),
            std::string::npos)
      << err.str();

  RunOptions missing;
  missing.layoutDir = "/no/such/layouts";
  auto m = playText("tick\n", missing);
  EXPECT_EQ(m.outcome, Outcome::Error);
  EXPECT_NE(m.err.find("t.scn:0: the layouts folder /no/such/layouts does not exist"),
            std::string::npos)
      << m.err;

  fs::path layouts = scratch("layouts");
  std::ofstream(layouts / "ceshi_bad.xml") << "<form name=\"ceshi_bad\">\n"
                                              "  <widget class=\"Label\" name=\"a\" tag=\"2\">\n"
                                              "</form>\n";
  RunOptions bad;
  bad.layoutDir = layouts.string();
  auto b = playText("tick\nexpect open ceshi_bad\n", bad);
  EXPECT_EQ(b.outcome, Outcome::Error);
  EXPECT_NE(b.err.find("t.scn:2: the layout of ceshi_bad is malformed: " +
                       (layouts / "ceshi_bad.xml").string() + ":3:"),
            std::string::npos)
      << b.err;
  fs::remove_all(folder.parent_path());
}

}  // namespace
}  // namespace pilgrim::scenario
