// send, sendFormatted, sendbytable and the completions of handlemessage.
#include <gtest/gtest.h>

#include "messages/msgbox_handle.h"
#include "network_fixture.h"
#include "test_requests.h"

namespace pilgrim::testing {
namespace {

using namespace messagecode;

// The letters follow from the field types and their order in the struct. The value 5000000000 does
// not fit in 32 bits, so it also shows that l carries 64.
TEST_F(NetworkTest, ATypedRequestSendsItsFieldsInOrderByType) {
  h.mark();
  rs().send(requests::EveryLetter{.b = 1, .h = -2, .i = 70000, .l = 5000000000LL, .s = "长安",
                                  .w = {"很长的文本"}});
  EXPECT_EQ(sentLetters(C_CHANGE_MY_INFO), "bhilsw");
  EXPECT_EQ(sentValues(C_CHANGE_MY_INFO), (values(1, -2, 70000, 5000000000LL, "长安", "很长的文本")));
  // An unsigned field is the same bits on the wire: the host reads them signed.
  h.mark();
  // The same bits read as signed give 200 - 256 = -56 for the byte, and -1 for the two fields with
  // all bits set.
  rs().send(requests::UnsignedFields{.b = 200, .h = 65535, .i = 4294967295u});
  EXPECT_EQ(sentLetters(C_CHANGE_MY_INFO), "bhi");
  EXPECT_EQ(sentValues(C_CHANGE_MY_INFO), (values(-56, -1, -1)));
  // A request without fields sends none.
  h.mark();
  rs().send(requests::ViewSkill{});
  // The helper returns "<0 requests>" when nothing was sent, so an empty string proves that one
  // request did go out, without fields.
  EXPECT_EQ(sentLetters(C_UI_VIEW_SKILL), "");
}

// A field is built from its own type only: a text, a wider number or a letter's number of
// another width is refused by the compiler.
template <class T>
concept PosTakes = requires(T v) { requests::SellStoreByte{.n = v}; };
// The braces are checked inside a requires expression, so a refused type makes the concept false
// and does not stop the build.
template <class T>
concept TextTakes = requires(T v) { requests::EveryLetter{.s = v}; };
static_assert(PosTakes<std::uint8_t>);
static_assert(!PosTakes<std::int64_t>);
static_assert(!PosTakes<int>);
static_assert(!PosTakes<std::string>);
static_assert(!PosTakes<double>);
static_assert(TextTakes<std::string>);
// Short and long texts are separate types because they go out under different letters, s and w;
// mixing them up is a compile error.
static_assert(!TextTakes<LongText>);
static_assert(!TextTakes<std::int32_t>);
// These types have no wire letter. A bool is refused although it is an integer type in C++, and a
// C string has to become one of the two text types first.
static_assert(!RequestField<bool>);
static_assert(!RequestField<double>);
static_assert(!RequestField<const char*>);

TEST_F(NetworkTest, TheFormattedSendAppendsEveryLetterAndSkipsThePositionsOfOthers) {
  struct Case {
    const char* format;
    List values;
    std::string letters;
    List sent;
  };
  // In "pbs" the p uses up "owner?", b takes 1 and s takes "x", so "bs" goes out with 1 and "x".
  // The empty format still sends a request but ignores the value given.
  const Case cases[] = {
      {"bhilsw", values(1, -2, 70000, 5000000000LL, "长安", "很长的文本"), "bhilsw",
       values(1, -2, 70000, 5000000000LL, "长安", "很长的文本")},
      // a letter outside b h i l s w uses up its position, not shifted onto the next letter
      {"pbs", values("owner?", 1, "x"), "bs", values(1, "x")},
      {"bzb", values(1, 2, 3), "bb", values(1, 3)},
      {"", values(1), "", {}},
      // numbers given for texts go as their decimal text
      {"s", values(42), "s", values("42")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    h.mark();
    rs().sendFormatted(C_CHANGE_MY_INFO, c.format, c.values, {});
    EXPECT_EQ(sentLetters(C_CHANGE_MY_INFO), c.letters);
    EXPECT_EQ(sentValues(C_CHANGE_MY_INFO), c.sent);
  }
}

TEST_F(NetworkTest, FormattedValuesOutOfRangeAreCutToTheFieldWidth) {
  // The low bits are kept: 300 - 256 = 44 in the byte and 70000 - 65536 = 4464 in the 16-bit
  // field. No error is raised, so the caller has to keep values in range.
  rs().sendFormatted(C_CHANGE_MY_INFO, "bh", values(300, 70000), {});
  EXPECT_EQ(sentValues(C_CHANGE_MY_INFO), (values(44, 4464)));
}

TEST_F(NetworkTest, TheFormattedSendParksItsCallbackLikeTheTypedOne) {
  int first = 0, second = 0;
  rs().sendFormatted(C_UI_VIEW_SKILL, "b", values(1), [&] { ++first; });
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(first, 1);
  // without a callback it still takes the slot
  rs().send(requests::ViewSkill{}, [&] { ++second; });
  // The empty callback overwrites the waiting one, so the completion below finds a taken slot with
  // nothing to run.
  rs().sendFormatted(C_UI_VIEW_SKILL, "b", values(1), {});
  EXPECT_TRUE(rs().hasCompletion(C_UI_VIEW_SKILL));
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(second, 0);
}

// There is one slot per message code, not per request. The first completion therefore runs the
// second send's callback, and the completion after that finds the slot empty.
TEST_F(NetworkTest, TheSecondSendBeforeTheCompletionOwnsTheSlot) {
  int first = 0, second = 0;
  rs().send(requests::ViewSkill{}, [&] { ++first; });
  rs().send(requests::ViewSkill{}, [&] { ++second; });
  h.complete(C_UI_VIEW_SKILL);
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(rs().hasCompletion(C_UI_VIEW_SKILL));
}

TEST_F(NetworkTest, ASendWithoutCallbackReplacesTheWaitingOne) {
  int runs = 0;
  rs().send(requests::ViewSkill{}, [&] { ++runs; });
  rs().send(requests::ViewSkill{}, {});
  // A taken slot means that an answer is awaited, not that there is a callback to run.
  EXPECT_TRUE(rs().hasCompletion(C_UI_VIEW_SKILL));
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(runs, 0);
}

TEST_F(NetworkTest, ACallbackMaySendItsOwnRequestAgain) {
  int runs = 0;
  std::function<void()> again = [&] {
    // The slot has to be emptied before the callback is called; emptying it afterwards would throw
    // away the callback parked here. The third run parks nothing, so completions 4 and 5 do
    // nothing.
    if (++runs < 3) rs().send(requests::ViewSkill{}, again);
  };
  rs().send(requests::ViewSkill{}, again);
  for (int k = 0; k < 5; ++k) h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(runs, 3);
}

// Closing the form and wiping the proxy are two separate ways for a screen to end, and either one
// is enough to skip the callback. A send without an owner has no such condition.
TEST_F(NetworkTest, TheOwnerSkipsTheCallbackOfAClosedScreen) {
  int runs = 0;
  ProxyPtr open = liveProxy(), closed = liveProxy();
  closed->form->close();
  ProxyPtr wiped = liveProxy();
  wiped->wipe();
  struct Case {
    const char* name;
    ProxyPtr owner;
    int runs;
  };
  const Case cases[] = {
      {"open screen", open, 1},
      {"closed form", closed, 0},
      {"wiped proxy", wiped, 0},
      {"no owner", nullptr, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runs = 0;
    h.mark();
    rs().send(requests::ViewSkillByte{.n = 7}, [&] { ++runs; }, c.owner);
    // the owner is not sent
    EXPECT_EQ(sentLetters(C_UI_VIEW_SKILL), "b");
    // A dead owner does not stop the send or keep the slot free. The answer still uses the slot
    // up, and just the callback is left out.
    EXPECT_TRUE(rs().hasCompletion(C_UI_VIEW_SKILL));
    h.complete(C_UI_VIEW_SKILL);
    EXPECT_FALSE(rs().hasCompletion(C_UI_VIEW_SKILL));
    EXPECT_EQ(runs, c.runs);
  }
}

TEST_F(NetworkTest, AnOwnerThatIsGoneAltogetherSkipsTheCallback) {
  int runs = 0;
  {
    // The proxy goes out of scope before the answer arrives. If the slot kept it alive, the form
    // would still count as open and the callback would run, as in the "open screen" case above.
    ProxyPtr p = liveProxy();
    rs().send(requests::ViewSkill{}, [&] { ++runs; }, p);
  }
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(runs, 0);
}

// Unlike send and sendFormatted, a table send without a callback leaves the waiting one in place,
// so its completion runs the callback of the earlier send.
TEST_F(NetworkTest, SendbytableTakesAListAndKeepsTheSlotWithoutCallback) {
  int waiting = 0;
  rs().send(requests::ViewSkill{}, [&] { ++waiting; });
  h.mark();
  rs().sendbytable(C_UI_VIEW_SKILL, "pbs", Value(values("owner?", 7, "t")));
  EXPECT_EQ(sentLetters(C_UI_VIEW_SKILL), "bs");
  EXPECT_EQ(sentValues(C_UI_VIEW_SKILL), (values(7, "t")));
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(waiting, 1);

  int mine = 0;
  // With a callback of its own, the table send takes the slot like the other sends.
  rs().sendbytable(C_UI_VIEW_SKILL, "i", Value(values(1)), [&] { ++mine; });
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(mine, 1);
}

TEST_F(NetworkTest, SendbytableWithoutAListSendsNothing) {
  int waiting = 0;
  rs().send(requests::ViewSkill{}, [&] { ++waiting; });
  h.mark();
  // A plain number is not a list, so the call stops before it touches the slot: the callback given
  // here is not parked and the earlier one still gets its answer.
  rs().sendbytable(C_UI_VIEW_SKILL, "b", Value(5), [] {});
  EXPECT_TRUE(h.logged("param is not table !"));
  EXPECT_TRUE(h.sent(C_UI_VIEW_SKILL).empty());
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(waiting, 1);
}

TEST_F(NetworkTest, CompletionsAreLoggedAndAFailureRunsNothing) {
  int runs = 0;
  rs().send(requests::ViewSkill{}, [&] { ++runs; });
  h.mark();
  h.complete(C_UI_VIEW_SKILL, 1, 99);
  // The trace line is built as reply, code, status: here 99, the view-skill code and 1.
  EXPECT_TRUE(h.logged("99___" + std::to_string(C_UI_VIEW_SKILL) + "______1"));
  EXPECT_EQ(runs, 0);
  // A failure empties the slot too, so a later success cannot run the callback of the failed
  // request.
  EXPECT_FALSE(rs().hasCompletion(C_UI_VIEW_SKILL));
  EXPECT_TRUE(h.hostCalls("ExtensionLib.TalkToNpcFail").empty());
}

// A send's failure step runs in place of its callback when the request fails, once, and not at
// all when it succeeds; it answers to the same owner and session as the callback.
TEST_F(NetworkTest, AFailureStepRunsOnlyWhenTheRequestFails) {
  ProxyPtr open = liveProxy(), closed = liveProxy();
  closed->form->close();
  struct Case {
    const char* name;
    int status;
    ProxyPtr owner;
    bool leave;  // the game is left before the answer
    int done, failed;
  };
  const Case cases[] = {
      {"success", 0, nullptr, false, 1, 0},
      {"failure", 1, nullptr, false, 0, 1},
      {"failure, owner open", 1, open, false, 0, 1},
      {"failure, owner closed", 1, closed, false, 0, 0},
      {"failure after leaving the game", 1, nullptr, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int done = 0, failed = 0;
    // The owner stands between the two steps and governs both: with a closed screen neither the
    // callback nor the failure step runs.
    rs().send(requests::ViewSkill{}, [&] { ++done; }, c.owner, [&] { ++failed; });
    if (c.leave) rs().endSession();
    h.complete(C_UI_VIEW_SKILL, c.status);
    // The same answer a second time shows that the slot was used up, since the counts must not
    // grow.
    h.complete(C_UI_VIEW_SKILL, c.status);
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(failed, c.failed);
  }
}

// No request is sent in this test, so the two fixed replies are acted on even when the slot of
// their code is empty.
TEST_F(NetworkTest, FailuresWithTheTwoFixedRepliesTellTheHostAndThePetScreen) {
  int petFails = 0;
  h.mark();
  rs().setPetUsePropFail({});
  h.complete(C_UI_PET_USE_PROP, 1, ResponseService::kPetUsePropFailReply);  // nobody listens
  rs().setPetUsePropFail([&] { ++petFails; });
  h.complete(C_UI_PET_USE_PROP, 1, ResponseService::kPetUsePropFailReply);
  EXPECT_EQ(petFails, 1);
  // another reply, or the same reply with success, tells nobody
  h.complete(C_UI_PET_USE_PROP, 1, 7);
  // Reply and status must both match; the right reply with status 0 is a success and leaves the
  // pet listener alone.
  h.complete(C_UI_PET_USE_PROP, 0, ResponseService::kPetUsePropFailReply);
  EXPECT_EQ(petFails, 1);

  h.complete(C_UI_QUEST_OPERATE, 1, ResponseService::kTalkToNpcFailReply);
  // The mark was set before the pet completions, so a count of one also shows that none of them
  // called the host.
  EXPECT_EQ(h.hostCalls("ExtensionLib.TalkToNpcFail").size(), 1u);
  // the same replies with success tell nobody
  h.mark();
  h.complete(C_UI_QUEST_OPERATE, 0, ResponseService::kTalkToNpcFailReply);
  EXPECT_TRUE(h.hostCalls("ExtensionLib.TalkToNpcFail").empty());
}

TEST_F(NetworkTest, ACompletionWithAnEmptySlotDoesNothing) {
  // A success and a failure: only the completion's own trace line, no failure logged, nothing
  // sent, no host call, no sound, no screen.
  const std::pair<int, const char*> cases[] = {{0, "0___657570______0"}, {1, "0___657570______1"}};
  for (const auto& [status, trace] : cases) {
    SCOPED_TRACE(status);
    h.mark();
    h.complete(C_UI_VIEW_SKILL, status);
    // The whole list is compared, so any extra log line fails the test.
    EXPECT_EQ(h.logs(), std::vector<std::string>{trace});
    // Counts journal entries of every kind, which rules out a send, a host call or a sound beside
    // the trace line.
    EXPECT_EQ(h.since().size(), 1u);
    // Looking up an empty slot must not create one.
    EXPECT_EQ(rs().slotCount(), 0u);
  }
}

TEST_F(NetworkTest, AFailingCallbackIsLoggedAndTheLayerGoesOn) {
  // The exception is caught where the completion is handled. The second request shows that the
  // slot is free again and callbacks still run.
  rs().send(requests::ViewSkill{}, [] { throw std::runtime_error("boom"); });
  h.mark();
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_TRUE(h.logged("boom"));
  int runs = 0;
  rs().send(requests::ViewSkill{}, [&] { ++runs; });
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(runs, 1);
}

// Each way of parking a callback is tried, along with the failure and confirm statuses. A request
// from the old session must have no effect when its answer comes late, yet must not block the same
// code in the next session.
TEST_F(NetworkTest, ACompletionOfARequestSentBeforeTheSessionEndedRunsNothing) {
  struct Case {
    const char* what;
    std::function<void(int&)> send;  // parks a callback that counts its runs
    int status;
  };
  const Case cases[] = {
      {"a typed send", [this](int& runs) { rs().send(requests::ViewSkill{}, [&runs] { ++runs; }); }, 0},
      {"a formatted send",
       [this](int& runs) { rs().sendFormatted(C_UI_VIEW_SKILL, "b", values(1), [&runs] { ++runs; }); }, 0},
      {"a table send", [this](int& runs) {
         rs().sendbytable(C_UI_VIEW_SKILL, "b", Value(values(1)), [&runs] { ++runs; });
       }, 0},
      {"a parked callback", [this](int& runs) { rs().setCompletion(C_UI_VIEW_SKILL, [&runs] { ++runs; }); }, 0},
      {"a failure", [this](int& runs) { rs().send(requests::ViewSkill{}, [&runs] { ++runs; }); }, 1},
      {"a confirm", [this](int& runs) { rs().send(requests::ViewSkill{}, [&runs] { ++runs; }); }, 2},
  };
  for (const Case& c : cases) {
    int runs = 0;
    std::function<void()> confirmed;
    // Keeps the function that would run on agreement without calling it, so the test can see
    // whether a question was asked and answer it later. The second function is ignored.
    rs().setConfirm([&confirmed](std::function<void()> fn, std::function<void()>) { confirmed = std::move(fn); });
    c.send(runs);
    ASSERT_TRUE(rs().hasCompletion(C_UI_VIEW_SKILL)) << c.what;
    // The old request is not simply forgotten: its late answer is still recognised below and
    // logged as dropped.
    rs().endSession();
    EXPECT_FALSE(rs().hasCompletion(C_UI_VIEW_SKILL)) << c.what << ": no request of this session";
    h.mark();
    // In a running session this reply with status 1 would call TalkToNpcFail, as shown above; for
    // an old request that step is skipped as well.
    h.complete(C_UI_VIEW_SKILL, c.status, ResponseService::kTalkToNpcFailReply);
    EXPECT_EQ(runs, 0) << c.what;
    EXPECT_FALSE(confirmed) << c.what << ": no confirm is asked for";
    EXPECT_TRUE(h.hostCalls("ExtensionLib.TalkToNpcFail").empty()) << c.what;
    EXPECT_EQ(h.logs(), (std::vector<std::string>{
                            std::to_string(ResponseService::kTalkToNpcFailReply) + "___" +
                                std::to_string(C_UI_VIEW_SKILL) + "______" + std::to_string(c.status),
                            "completion of " + std::to_string(C_UI_VIEW_SKILL) +
                                " (C_UI_VIEW_SKILL) dropped: its request was sent before leaving "
                                "the game (reply " +
                                std::to_string(ResponseService::kTalkToNpcFailReply) + ")"}))
        << c.what;
    // The slot is free: a second completion finds nothing, and a new request is answered.
    h.mark();
    // The first late answer used up what was remembered of the old request, so this one counts as
    // an ordinary completion with an empty slot.
    h.complete(C_UI_VIEW_SKILL);
    EXPECT_FALSE(h.logged("dropped")) << c.what;
    c.send(runs);
    h.complete(C_UI_VIEW_SKILL, c.status);
    // Status 2 does not run the callback itself but hands it to the confirm step, so the count
    // rises when confirmed is called.
    if (c.status == 2) {
      ASSERT_TRUE(confirmed) << c.what;
      confirmed();
    }
    // Status 1 ends in a failure and runs nothing; 0 runs the callback directly and 2 runs it
    // through the confirm, one time each.
    EXPECT_EQ(runs, c.status == 1 ? 0 : 1) << c.what << ": a request of the new session";
  }
}

TEST_F(NetworkTest, AConfirmAnsweredAfterTheSessionEndedRunsNothing) {
  std::function<void()> confirmed;
  rs().setConfirm([&confirmed](std::function<void()> fn, std::function<void()>) { confirmed = std::move(fn); });
  int runs = 0;
  rs().send(requests::ViewSkill{}, [&runs] { ++runs; });
  // The answer arrives within the session, so the question is asked and the slot no longer guards
  // the callback.
  h.complete(C_UI_VIEW_SKILL, 2);
  ASSERT_TRUE(confirmed);
  rs().endSession();  // the player leaves the game with the question on the screen
  h.mark();
  // The session is checked again at this point, because the stored function outlives both the
  // completion and the session it came from.
  confirmed();
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(h.logged("(C_UI_VIEW_SKILL) dropped: its request was sent before leaving the game"));
}

TEST_F(NetworkTest, TheLoginHandlerMayParkACallbackItself) {
  int runs = 0;
  // Parks a callback without sending a request, and the completion treats it like one parked by a
  // send.
  rs().setCompletion(C_UI_ENTER_SERVER, [&] { ++runs; });
  h.complete(C_UI_ENTER_SERVER);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace pilgrim::testing
