// send, sendbytable and the completions of handlemessage.
#include <gtest/gtest.h>

#include "messages/msgbox_handle.h"
#include "network_fixture.h"

namespace pilgrim::testing {
namespace {

using namespace messagecode;

TEST_F(NetworkTest, SendAppendsEveryLetterAndSkipsThePositionsOfOthers) {
  struct Case {
    const char* format;
    List values;
    std::string letters;
    List sent;
  };
  ProxyPtr owner = liveProxy();
  const Case cases[] = {
      {"bhilsw", {1, -2, 70000, 5000000000LL, "长安", "很长的文本"}, "bhilsw",
       {1, -2, 70000, 5000000000LL, "长安", "很长的文本"}},
      // the owner's position is skipped, not shifted onto the next letter
      {"pbs", {Value(owner), 1, "x"}, "bs", {1, "x"}},
      {"bzb", {1, 2, 3}, "bb", {1, 3}},
      {"", {1}, "", {}},
      // numbers given for texts go as their decimal text
      {"s", {42}, "s", {"42"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    h.mark();
    rs().send(C_CHANGE_MY_INFO, {}, c.format, c.values);
    EXPECT_EQ(sentLetters(C_CHANGE_MY_INFO), c.letters);
    EXPECT_EQ(sentValues(C_CHANGE_MY_INFO), c.sent);
  }
}

TEST_F(NetworkTest, ValuesOutOfRangeAreCutToTheFieldWidth) {
  rs().send(C_CHANGE_MY_INFO, {}, "bh", {300, 70000});
  EXPECT_EQ(sentValues(C_CHANGE_MY_INFO), (List{44, 4464}));
}

TEST_F(NetworkTest, TheSecondSendBeforeTheCompletionOwnsTheSlot) {
  int first = 0, second = 0;
  rs().send(C_UI_VIEW_SKILL, [&] { ++first; });
  rs().send(C_UI_VIEW_SKILL, [&] { ++second; });
  h.complete(C_UI_VIEW_SKILL);
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(rs().hasCompletion(C_UI_VIEW_SKILL));
}

TEST_F(NetworkTest, ASendWithoutCallbackReplacesTheWaitingOne) {
  int runs = 0;
  rs().send(C_UI_VIEW_SKILL, [&] { ++runs; });
  rs().send(C_UI_VIEW_SKILL, {});
  EXPECT_TRUE(rs().hasCompletion(C_UI_VIEW_SKILL));
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(runs, 0);
}

TEST_F(NetworkTest, ACallbackMaySendItsOwnRequestAgain) {
  int runs = 0;
  std::function<void()> again = [&] {
    if (++runs < 3) rs().send(C_UI_VIEW_SKILL, again);
  };
  rs().send(C_UI_VIEW_SKILL, again);
  for (int k = 0; k < 5; ++k) h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(runs, 3);
}

TEST_F(NetworkTest, TheOwnerLetterSkipsTheCallbackOfAClosedScreen) {
  int runs = 0;
  ProxyPtr open = liveProxy(), closed = liveProxy();
  closed->form->close();
  ProxyPtr wiped = liveProxy();
  wiped->wipe();
  struct Case {
    const char* name;
    List values;
    int runs;
  };
  const Case cases[] = {
      {"open screen", {Value(open)}, 1},
      {"closed form", {Value(closed)}, 0},
      {"wiped proxy", {Value(wiped)}, 0},
      {"no value under p", {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runs = 0;
    h.mark();
    rs().send(C_UI_VIEW_SKILL, [&] { ++runs; }, "pb", c.values);
    EXPECT_EQ(h.sent(C_UI_VIEW_SKILL).size(), 1u);
    EXPECT_TRUE(rs().hasCompletion(C_UI_VIEW_SKILL));
    h.complete(C_UI_VIEW_SKILL);
    EXPECT_FALSE(rs().hasCompletion(C_UI_VIEW_SKILL));
    EXPECT_EQ(runs, c.runs);
  }
}

TEST_F(NetworkTest, AnOwnerThatIsGoneAltogetherSkipsTheCallback) {
  int runs = 0;
  {
    ProxyPtr p = liveProxy();
    rs().send(C_UI_VIEW_SKILL, [&] { ++runs; }, "p", {Value(p)});
  }
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(runs, 0);
}

TEST_F(NetworkTest, SendbytableTakesAListAndKeepsTheSlotWithoutCallback) {
  int waiting = 0;
  rs().send(C_UI_VIEW_SKILL, [&] { ++waiting; });
  h.mark();
  rs().sendbytable(C_UI_VIEW_SKILL, "pbs", Value(List{"owner?", 7, "t"}));
  EXPECT_EQ(sentLetters(C_UI_VIEW_SKILL), "bs");
  EXPECT_EQ(sentValues(C_UI_VIEW_SKILL), (List{7, "t"}));
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(waiting, 1);

  int mine = 0;
  rs().sendbytable(C_UI_VIEW_SKILL, "i", Value(List{1}), [&] { ++mine; });
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(mine, 1);
}

TEST_F(NetworkTest, SendbytableWithoutAListSendsNothing) {
  int waiting = 0;
  rs().send(C_UI_VIEW_SKILL, [&] { ++waiting; });
  h.mark();
  rs().sendbytable(C_UI_VIEW_SKILL, "b", Value(5), [] {});
  EXPECT_TRUE(h.logged("param is not table !"));
  EXPECT_TRUE(h.sent(C_UI_VIEW_SKILL).empty());
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(waiting, 1);
}

TEST_F(NetworkTest, CompletionsAreLoggedAndAFailureRunsNothing) {
  int runs = 0;
  rs().send(C_UI_VIEW_SKILL, [&] { ++runs; });
  h.mark();
  h.complete(C_UI_VIEW_SKILL, 1, 99);
  EXPECT_TRUE(h.logged("99___" + std::to_string(C_UI_VIEW_SKILL) + "______1"));
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(rs().hasCompletion(C_UI_VIEW_SKILL));
  EXPECT_TRUE(h.hostCalls("ExtensionLib.TalkToNpcFail").empty());
}

TEST_F(NetworkTest, FailuresWithTheTwoFixedRepliesTellTheHostAndThePetScreen) {
  int petFails = 0;
  h.mark();
  h.complete(C_UI_PET_USE_PROP, 1, ResponseService::kPetUsePropFailReply);  // no pet handler
  h.client.ops().define("petHandle.petUsePropFail", [&](const List&) -> Value {
    ++petFails;
    return {};
  });
  h.complete(C_UI_PET_USE_PROP, 1, ResponseService::kPetUsePropFailReply);
  EXPECT_EQ(petFails, 1);
  EXPECT_FALSE(h.logged("unresolved operation petHandle.petUsePropFail"));

  h.complete(C_UI_QUEST_OPERATE, 1, ResponseService::kTalkToNpcFailReply);
  EXPECT_EQ(h.hostCalls("ExtensionLib.TalkToNpcFail").size(), 1u);
  // the same replies with success tell nobody
  h.mark();
  h.complete(C_UI_QUEST_OPERATE, 0, ResponseService::kTalkToNpcFailReply);
  EXPECT_TRUE(h.hostCalls("ExtensionLib.TalkToNpcFail").empty());
}

TEST_F(NetworkTest, ACompletionWithAnEmptySlotDoesNothing) {
  h.mark();
  h.complete(C_UI_VIEW_SKILL, 0);
  EXPECT_EQ(rs().slotCount(), 0u);
}

TEST_F(NetworkTest, AFailingCallbackIsLoggedAndTheLayerGoesOn) {
  rs().send(C_UI_VIEW_SKILL, [] { throw std::runtime_error("boom"); });
  h.mark();
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_TRUE(h.logged("boom"));
  int runs = 0;
  rs().send(C_UI_VIEW_SKILL, [&] { ++runs; });
  h.complete(C_UI_VIEW_SKILL);
  EXPECT_EQ(runs, 1);
}

TEST_F(NetworkTest, TheLoginHandlerMayParkACallbackItself) {
  int runs = 0;
  rs().setCompletion(C_UI_ENTER_SERVER, [&] { ++runs; });
  h.complete(C_UI_ENTER_SERVER);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace pilgrim::testing
