/*
 * Plays short scenario scripts through the runner and checks the outcome together with the exact
 * text it prints. Scripts held in strings go through `play`, those in the fixture directory
 * through `playFile`, and the command-line cases through `main`; all three write to string streams
 * that the tests then search. Screens a script needs are put up by the `setup` hook in
 * `RunOptions`, which receives the host and client. The checks match wording, line numbers and
 * masking literally, so rewording a runner message means updating the strings here.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "apps/fixture_screens.h"
#include "fixtures/screens/fixture_screens.h"
#include "pilgrim-sim/scenario.h"
#include "sim/sim_host.h"
#include "../sim/test_guard.h"

namespace pilgrim::scenario {
namespace {

struct Run {
  Outcome outcome;
  std::string out;
};

// Plays `text` under the file name t.scn, which is why expected messages begin with `t.scn:` and a
// line number. Transcript and failures share one stream here, so `Run::out` holds both. Scripts
// that name ceshi_opener or ceshi_dialog need `fixtures` set to true.
Run run(const std::string& text, bool fixtures = false, bool quiet = false) {
  std::ostringstream out;
  RunOptions opt;
  opt.modules = fixtures::testModules();
  opt.quiet = quiet;
  if (fixtures) opt.setup = [](sim::Host& h, Client& c) { testing::openFixtureScreens(h, c); };
  Outcome o = play(text, "t.scn", out, opt);
  return {o, out.str()};
}

TEST(Scenario, AModalHandlerResumesOnTheNextTickWithTheAnswer) {
  std::ostringstream out;
  RunOptions opt;
  opt.modules = fixtures::testModules();
  opt.setup = [](sim::Host& h, Client& c) { testing::openFixtureScreens(h, c); };
  // `PILGRIM_FIXTURE_DIR` is joined to the next literal by `std::string`, so it must be a string
  // without a trailing slash of its own.
  Outcome o = playFile(std::string(PILGRIM_FIXTURE_DIR) + "/modal_round_trip.scn",
                       out, opt);
  EXPECT_EQ(o, Outcome::Passed) << out.str();
  EXPECT_NE(out.str().find("sent C_SELL_STORE i:5"), std::string::npos) << out.str();
}

TEST(Scenario, SyntaxErrorsAndUnknownNamesExitWithTwo) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"frobnicate", "unknown command frobnicate"},
      {"complete C_NO_SUCH_REQUEST", "unknown request C_NO_SUCH_REQUEST"},
      {"push UI_TYPE_NO_SUCH 1", "unknown module UI_TYPE_NO_SUCH"},
      {"push UI_TYPE_CREATE_ROLE q:1", "not a field"},
      {"expect open no_such_screen", "unknown screen no_such_screen"},
      {"host no_such_entry", "unknown host entry no_such_entry"},
      {"call no_such_operation", "unknown operation no_such_operation"},
      {"expect float \"unterminated", "unterminated text"},
      {"rawpush 0A1", "odd number of hex digits"},
  };
  for (const auto& c : cases) {
    auto r = run(c.text);
    EXPECT_EQ(r.outcome, Outcome::Error) << c.text;
    EXPECT_NE(r.out.find(std::string("t.scn:1: ") + c.message), std::string::npos)
        << c.text << " printed " << r.out;
  }
}

TEST(Scenario, AFailedExpectationNamesItsLineAndWhatWasSeen) {
  auto r = run("# comment\n\ntap ceshi_opener KXWidget3\ntick\nexpect sent C_SELL_STORE i:6\n",
               true);
  EXPECT_EQ(r.outcome, Outcome::Failed);
  EXPECT_NE(r.out.find("t.scn:5: expected sent C_SELL_STORE i:6 ; saw no request"),
            std::string::npos)
      << r.out;
}

TEST(Scenario, TargetsByHandlerNameLayoutNameAndTag) {
  // The first two lines reach a label by tag (`#5`) and by layout name, and expect the same text
  // from both; the third finds a widget through the name of its handler.
  auto r = run(
      "expect text ceshi_opener #5 \"数量\"\n"
      "expect text ceshi_opener KXLabel5 \"数量\"\n"
      "expect visible ceshi_opener ceshi_opener_KXWidget3_Event_TouchUpInside\n"
      "expect shows ceshi_dialog \"确定\"\n",
      true);
  EXPECT_EQ(r.outcome, Outcome::Passed) << r.out;
}

TEST(Scenario, PasswordsTypedIntoMaskedFieldsAndGivenToTheHostAreMasked) {
  auto r = run(
      "account \"wukong\" \"s3cretPW\" server=7\n"
      "input ceshi_opener KXTextField4 \"typedPW1\"\n"
      "expect nowhere \"s3cretPW\"\n"
      "expect nowhere \"typedPW1\"\n",
      true);
  EXPECT_EQ(r.outcome, Outcome::Passed) << r.out;
  // The script's own `expect nowhere` line contains the typed password, so this also requires that
  // the runner not echo that line in clear.
  EXPECT_EQ(r.out.find("typedPW1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("input ceshi_opener KXTextField4 ***"), std::string::npos) << r.out;
}

// `expect nowhere` covers everything since the file began, though the journal lets each step go:
// a text is caught however many steps ago it passed, and only what passed before the line counts.
TEST(Scenario, ExpectNowhereCoversTheWholeFileWhileTheJournalLetsStepsGo) {
  std::string ticks;
  for (int k = 0; k < 300; ++k) ticks += "tick\n";
  struct Case {
    std::string text;
    Outcome outcome;
    const char* message;
  };
  const Case cases[] = {
      {"push UI_TYPE_RANDOM_NAME s:\"密语\"\n" + ticks + "expect nowhere \"密语\"\n", Outcome::Failed,
       "t.scn:302: expected nowhere \"密语\" ; saw transcript: > push UI_TYPE_RANDOM_NAME s:\"密语\""},
      {"push UI_TYPE_RANDOM_NAME\n" + ticks + "expect nowhere \"datamodcode:1064\"\n", Outcome::Failed,
       "saw transcript: log datamodcode:1064"},
      {"expect nowhere \"密语\"\n" + ticks + "push UI_TYPE_RANDOM_NAME s:\"密语\"\n", Outcome::Passed, ""},
      {ticks + "expect nowhere \"密语\"\n", Outcome::Passed, ""},
  };
  for (const auto& c : cases) {
    // Quiet mode drops the step echo from the output, yet the failure still quotes the push from
    // the transcript, so the search cannot depend on what was printed.
    auto r = run(c.text, false, true);
    EXPECT_EQ(r.outcome, c.outcome) << r.out;
    // Passing cases have an empty message, which `find` locates at position 0, so for them only
    // the outcome is really tested.
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

TEST(Scenario, PushFieldsMayBeGroupedAndShortPushesAreLogged) {
  // Braces and commas group fields for the eye; a push of a module code no reader takes (only
  // rawpush can send one) reaches the layer, and its body is never read past the end.
  auto r = run("push UI_TYPE_RANDOM_NAME {b:1, s:\"长安\"} w:\"长文本\"\nrawpush 2710\n");
  EXPECT_EQ(r.outcome, Outcome::Passed) << r.out;
  EXPECT_NE(r.out.find("> push UI_TYPE_RANDOM_NAME {b:1, s:\"长安\"} w:\"长文本\""),
            std::string::npos)
      << r.out;
}

TEST(Scenario, QuietPrintsOnlyFailures) {
  auto r = run("tick\nexpect sound 3\n", false, true);
  EXPECT_EQ(r.outcome, Outcome::Failed);
  EXPECT_EQ(r.out.find("> tick"), std::string::npos);
  EXPECT_NE(r.out.find("expected sound 3 ; saw no sound"), std::string::npos) << r.out;
}

TEST(Scenario, CommandLineCountsFilesAndExitsWithTheWorstOutcome) {
  std::ostringstream out;
  // With no file named, `main` still plays one scenario and counts it.
  EXPECT_EQ(main({"--quiet"}, out), 0);
  EXPECT_NE(out.str().find("1 passed, 0 failed"), std::string::npos) << out.str();
  std::ostringstream u;
  EXPECT_EQ(main({"--unresolved"}, u), 0);
  EXPECT_NE(u.str().find(" unresolved\n"), std::string::npos);
  std::ostringstream bad;
  // A file that cannot be opened is tallied as failed, but the exit status is 2, the one used for
  // errors.
  EXPECT_EQ(main({"/no/such/file.scn"}, bad), 2);
  EXPECT_NE(bad.str().find("0 passed, 1 failed"), std::string::npos) << bad.str();
}

TEST(Scenario, AFailedExpectTextOnAPasswordFieldShowsStarsOnly) {
  std::ostringstream out, err;
  // Transcript and failures go to separate streams here, so each can be searched for a leak by
  // itself.
  Outcome o = playFile(std::string(PILGRIM_FIXTURE_DIR) + "/password_mismatch.scn", out, err);
  EXPECT_EQ(o, Outcome::Failed) << err.str();
  EXPECT_NE(err.str().find("password_mismatch.scn:6: expected text *** (the password field "
                           "ChatInput55) ; saw *** (another text)"),
            std::string::npos)
      << err.str();
  // Line 7 holds: expectations match the real text.
  EXPECT_EQ(err.str().find("password_mismatch.scn:7:"), std::string::npos) << err.str();
  for (const char* secret : {"Sesame4711", "Sesame9999"}) {
    EXPECT_EQ(out.str().find(secret), std::string::npos) << out.str();
    EXPECT_EQ(err.str().find(secret), std::string::npos) << err.str();
  }
  EXPECT_NE(out.str().find("> input guanli ChatInput55 ***"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace pilgrim::scenario

namespace pilgrim::scenario {
namespace {

// A multi-line input tells of its new text before its return; a text it holds already changes
// nothing, so only the return comes.
TEST(Scenario, TypingIntoAMultiLineInputFiresItsChangeBeforeItsReturn) {
  // Declared before `play` runs because the handlers hold a reference to it and append to it
  // during the play.
  std::vector<std::string> heard;
  std::ostringstream out;
  RunOptions opt;
  opt.modules = fixtures::testModules();
  opt.setup = [&heard](sim::Host& h, Client& c) {
    auto screens = testing::openFixtureScreens(h, c);
    auto input = h.factory().createMultiLineTextInput("", "Arial", 26);
    input->setTag(99);
    screens.opener->form->addChild(input);
    // The script addresses the input as `#99`, so the tag set on the widget and the key in the
    // form's map must agree.
    screens.opener->form->updateTagMap(99, input);
    for (int id : {2, 0}) {
      // Id 2 is recorded as the change and id 0 as the return. The handler captures a raw pointer,
      // since a shared one stored in the widget's own handler would keep the widget alive through
      // itself.
      input->registerEventHandler(host::EventKind::TextField, id, "typed",
                                  sim::guarded([&heard, id, raw = input.get()](const host::WidgetEvent&) {
                                    heard.push_back((id == 2 ? "change " : "return ") + raw->getString());
                                  }));
    }
  };
  Outcome o = play("input ceshi_opener #99 \"新公告\"\ninput ceshi_opener #99 \"新公告\"\n", "t.scn", out, opt);
  EXPECT_EQ(o, Outcome::Passed) << out.str();
  // The first input gives a change and a return, the repeated one only a return, hence three
  // entries. As the handler reads the text from the widget, the first entry also shows that the
  // new text is already in place when the change is reported.
  EXPECT_EQ(heard, (std::vector<std::string>{"change 新公告", "return 新公告", "return 新公告"}));
}

}  // namespace
}  // namespace pilgrim::scenario
