// Voice messages: the file name, the recording's end sent on the sending channel, the bubbles'
// play looks, the music around them, and what a server-given name or a closed window changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "chat/chat_window.h"
#include "chat/voice.h"
#include "chat_fixture.h"

namespace pilgrim::testing {
namespace {

using chat::ChatScreen;
using chat::DudiHandle;

// A game with a known server, hero and time zone, so that a recording's file name can be predicted
// in full.
struct Voice : ChatGame {
  Voice() {
    // The expected date is written in UTC. Setting the zone, and applying it with tzset, keeps a
    // name formatted in local time the same on every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    h.entry("fm_MainOpen");
    h.host.servers().servers = {{102, "水帘洞", 1, 0, {}}};
    h.entry("callbackServerList");
    // Hero id 9 after server 102 gives the "1029" that the expected file names start with.
    h.host.gameCore().hero.props[0] = 9;
  }
  DudiHandle& dudi() { return h.client.get<DudiHandle>(); }
  // Stands in for the host's report on a recording or a playback; one entry serves both, and the
  // state tells them apart.
  void report(const std::string& file, int state, int seconds = 0, const std::string& text = "") {
    h.entry("onRecStateChange", values(file, state, seconds, text));
  }
  std::string date() {
    // The simulated clock is read, not the real one. The helper must be called before that clock
    // moves on, or its seconds would differ from those in the name.
    const std::time_t now = static_cast<std::time_t>(h.host.clock().time());
    char out[32] = {};
    std::strftime(out, sizeof out, "%Y%m%d%H%M%S", std::gmtime(&now));
    return out;
  }
};

TEST(VoiceMessages, ARecordingIsNamedAndItsEndSentOnTheSendingChannel) {
  Voice v;
  ChatScreen::Chat_MainOpen(v.h.client);
  v.h.mark();
  ASSERT_TRUE(v.h.tap("liaotianmain", "chat_VoiceTouchdown"));
  const std::string name = "1029" + v.date();
  auto rec = v.h.hostCalls("ExtensionLib.startRec");
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec[0]->values, List{Value(name)});
  // The date is 14 digits, four for the year and two each for month, day, hour, minute and second,
  // so the name has 18 characters.
  EXPECT_EQ(name.size(), 4u + 14u);
  EXPECT_EQ(v.h.hostCalls("AudioManage.pauseMusic").size(), 1u);
  EXPECT_TRUE(v.dudi().recording());
  v.h.mark();
  v.report(name, DudiHandle::recEnd, 5, "秘密的话");
  EXPECT_FALSE(v.dudi().recording());
  auto sent = v.h.sent(messagecode::C_UI_CHAT_REQ);
  ASSERT_EQ(sent.size(), 1u);
  // The leading 0 is the world channel, on which the window opens. The last three values mark a
  // voice message and give its file and its five seconds.
  EXPECT_EQ(sent[0]->values,
            (List{Value(0),
                  Value("<P><S s='20' t='秘密的话' r='0' g='180' b='255' /></P>"),
                  Value(-1), Value("-1,-1,-1,-1,-1,-1"), Value(1), Value(name), Value(5)}));
  EXPECT_FALSE(v.h.logged("秘密的话")) << "what the player said stays out of the log";
  EXPECT_TRUE(v.h.logged("DUDI_onRecEnd: isending name " + name));
  // A failed recording, or no text, on a private tab without a partner: nothing, or one blank.
  v.h.mark();
  // A negative length means failure and stops the sending even though a text came with it.
  v.report(name, DudiHandle::recEnd, -1, "x");
  EXPECT_TRUE(v.h.sent(messagecode::C_UI_CHAT_REQ).empty());
  v.h.client.get<chat::ChatHandle>().setChatChannel(chat::Private);
  v.report(name, DudiHandle::recEnd, 3, "");
  EXPECT_TRUE(v.h.sent(messagecode::C_UI_CHAT_REQ).empty());
  v.h.client.get<chat::ChatHandle>().setChatChannel(chat::Scene);
  v.report(name, DudiHandle::recEnd, 3, "");
  sent = v.h.sent(messagecode::C_UI_CHAT_REQ);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values[0], Value(1));
  // With no text recognised, the voice is still sent with a single blank as its content, not
  // wrapped in a span.
  EXPECT_EQ(sent[0]->values[1], Value(" "));
}

TEST(VoiceMessages, AVoiceMessageLeavesTheTypedDraftInTheInput) {
  Voice v;
  ChatScreen::Chat_MainOpen(v.h.client);
  auto input = v.h.widget("liaotianmain", "ChatInput14");
  ASSERT_TRUE(input);
  // The draft is in the input before the recording starts and stays there until its end, so any
  // use of the input by the voice message would show.
  input->setString("还没发的话");
  ASSERT_TRUE(v.h.tap("liaotianmain", "chat_VoiceTouchdown"));
  const std::string name = "1029" + v.date();
  v.h.mark();
  v.report(name, DudiHandle::recEnd, 4, "说出来的话");
  auto sent = v.h.sent(messagecode::C_UI_CHAT_REQ);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values[1], Value("<P><S s='20' t='说出来的话' r='0' g='180' b='255' /></P>"))
      << "the voice carries what was said, not the draft";
  EXPECT_EQ(input->getString(), "还没发的话");
  // The draft is sent as it was typed when the player sends it.
  v.h.mark();
  // Sending by hand afterwards proves that the draft itself survived, and that the spoken text did
  // not take its place in what is sent.
  ASSERT_TRUE(v.h.tap("liaotianmain", "chat_Send_Ok"));
  sent = v.h.sent(messagecode::C_UI_CHAT_REQ);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values[1], Value("<P><S s='20' t='还没发的话' r='0' g='180' b='255' /></P>"));
}

TEST(VoiceMessages, ClosingTheWindowEndsTheRecordingAndItsEndStillClearsTheFlag) {
  Voice v;
  auto window = ChatScreen::Chat_MainOpen(v.h.client);
  v.h.tap("liaotianmain", "chat_VoiceTouchdown");
  ASSERT_TRUE(v.dudi().recording());
  v.h.mark();
  window->close();
  EXPECT_EQ(v.h.hostCalls("ExtensionLib.stopRec").size(), 1u);
  v.h.mark();
  // The report comes after the window has gone and its name lacks the date, yet it must clear the
  // flag. Its text is not sent.
  v.report("1029", DudiHandle::recEnd, 4, "晚了");
  EXPECT_FALSE(v.dudi().recording()) << "the recording has ended, window or not";
  EXPECT_TRUE(v.h.sent(messagecode::C_UI_CHAT_REQ).empty());
  // The music was paused when the recording began. Without this call it would stay silent after
  // the window closed.
  EXPECT_EQ(v.h.hostCalls("AudioManage.resumeMusic").size(), 1u);
}

TEST(VoiceMessages, BothBubblesOfAFileShowItsPlayLookAndOnlyDigitNamesPlay) {
  Voice v;
  ChatScreen::Chat_MainOpen(v.h.client);
  v.receive({{.channel = 1, .sender = 2002, .content = "<P><S s='20' t='听' r='0' g='0' b='0' /></P>",
              .kind = 1, .file = "10220021", .seconds = 7},
             {.channel = 1, .sender = 2002, .kind = 1, .file = "../a", .seconds = 2}});
  // Finds a bubble by tab and row afresh each time; it is null while that tab has not been built.
  auto bubble = [&](int tab, int row) {
    return v.h.widget("liaotianmain", "tab" + std::to_string(tab) + "/ListScroll2[" +
                                          std::to_string(row) + "]/KXWidget827");
  };
  ASSERT_TRUE(bubble(1, 0));
  EXPECT_EQ(v.h.widget("liaotianmain", "tab1/ListScroll2[0]/KXLabel828")->getString(), "7");
  v.h.mark();
  // The second row's file name holds dots and a slash. It must be turned down before it reaches
  // the host's player, and the refusal logged.
  v.h.tap("liaotianmain", "tab1/ListScroll2[1]/KXWidget827");
  EXPECT_TRUE(v.h.hostCalls("ExtensionLib.playRec").empty());
  EXPECT_TRUE(v.h.logged("is no voice file's name"));
  v.h.tap("liaotianmain", "tab1/ListScroll2[0]/KXWidget827");
  ASSERT_EQ(v.h.hostCalls("ExtensionLib.playRec").size(), 1u);
  // The scene tab shown: its bubble of the same file joins the file's looks.
  v.h.client.get<chat::ChatHandle>().setChatChannel(chat::Scene);
  ASSERT_TRUE(bubble(3, 0));
  // The looks follow the host's report, not the tap. The report names only the file, so both
  // bubbles of that file must change, though they are in different tabs.
  v.report("10220021", DudiHandle::PlayBegin);
  // Another player's bubble: picture 195 while it plays, 196 once stopped.
  EXPECT_EQ(bubble(1, 0)->getWidgetState(0)->id, 195);
  EXPECT_EQ(bubble(3, 0)->getWidgetState(0)->id, 195);
  // Marked after playback began, so the music call counted below belongs to the end of playback.
  v.h.mark();
  v.report("10220021", DudiHandle::PlayEnd);
  EXPECT_EQ(bubble(1, 0)->getWidgetState(0)->id, 196);
  EXPECT_EQ(bubble(3, 0)->getWidgetState(0)->id, 196);
  EXPECT_EQ(v.h.hostCalls("AudioManage.resumeMusic").size(), 1u);
  // The played mark is kept on the queued message, so it does not depend on the bubble that was
  // tapped.
  EXPECT_TRUE(v.h.client.get<chat::ChatHandle>().queue(chat::Scene).nodes[0]->isplayed);
}

}  // namespace
}  // namespace pilgrim::testing
