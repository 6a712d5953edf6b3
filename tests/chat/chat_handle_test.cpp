// The chat's records and protocol: what a push files and where, what it refuses, the sends and
// their refusals, and the resets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_fixture.h"
#include "framework/feature_hooks.h"

namespace pilgrim::testing {
namespace {

using chat::ChatHandle;

// The names come out front to back, oldest first, so one comparison checks both which records a
// queue holds and their order.
std::vector<std::string> names(const chat::ChatQueue& q) {
  std::vector<std::string> out;
  for (const auto& r : q.nodes) out.push_back(r->name);
  return out;
}

TEST(ChatPush, APushWaitsForTheHostAndEachPullFilesOne) {
  ChatGame g;
  // Channel 0 files under World and channel 2 under Guild, so the two messages share nothing but
  // the All queue.
  g.push({{.channel = 0, .name = "甲"}, {.channel = 2, .name = "乙"}});
  EXPECT_EQ(g.chat().waiting(), 2u);
  EXPECT_TRUE(g.chat().queue(chat::All).nodes.empty()) << "the push alone files nothing";
  g.h.entry("popChatMsg");
  EXPECT_EQ(names(g.chat().queue(chat::All)), std::vector<std::string>{"甲"});
  EXPECT_EQ(names(g.chat().queue(chat::World)), std::vector<std::string>{"甲"});
  g.h.entry("popChatMsg");
  EXPECT_EQ(names(g.chat().queue(chat::Guild)), std::vector<std::string>{"乙"});
  // Each message is filed twice, once in its channel's queue and once as a copy in All. The copy
  // has issyn set and chattype 0; the Guild record keeps 3, its channel 2 plus one.
  const auto& copy = *g.chat().queue(chat::All).nodes.back();
  EXPECT_TRUE(copy.issyn);
  EXPECT_EQ(copy.chattype, 0);
  EXPECT_EQ(g.chat().queue(chat::Guild).nodes.back()->chattype, 3);
  // Two messages have reached All by now and its value is still 1: newinfo is a mark, not a count.
  EXPECT_EQ(g.chat().newinfo(chat::All), 1);
  EXPECT_EQ(g.chat().newinfo(chat::Guild), 1);
  EXPECT_EQ(g.chat().newinfo(chat::World), 1);
  // A pull with nothing waiting files nothing.
  g.h.entry("popChatMsg");
  EXPECT_EQ(g.chat().queue(chat::All).nodes.size(), 2u);
}

TEST(ChatPush, TheSystemsMessagesGoToTheSystemTabWhateverTheirChannel) {
  ChatGame g;
  // The three lines reach the System tab by different ways: the sender -1 on the world channel, a
  // player on channel 4, and the sender -1 on channel 9, a number that would be refused from a
  // player.
  g.receive({{.channel = 0, .sender = -1, .name = "系统"},
             {.channel = 4, .sender = 2002, .name = "四"},
             {.channel = 9, .sender = -1, .name = "系统九"}});
  EXPECT_TRUE(g.chat().queue(chat::World).nodes.empty());
  EXPECT_EQ(names(g.chat().queue(chat::System)),
            (std::vector<std::string>{"系统", "四", "系统九"}));
  // The type follows the tab it was filed in, not the channel 0 it came with.
  EXPECT_EQ(g.chat().queue(chat::System).nodes[0]->chattype, 5);
  EXPECT_EQ(g.chat().queue(chat::All).nodes.size(), 3u);
}

TEST(ChatPush, APlayersChannelOutsideTheFiveIsDroppedAndTheNextPushFiles) {
  // The channels are 0 to 4, so these are the first number above, the first below, and a far one.
  for (std::int64_t channel : {5, -1, 127}) {
    ChatGame g;
    g.h.mark();
    g.receive({{.channel = channel, .name = "坏"}});
    EXPECT_TRUE(g.chat().queue(chat::All).nodes.empty()) << channel;
    EXPECT_TRUE(g.h.logged("is no chat channel")) << channel;
    // The second message shows that a dropped one is used up by its pull and does not block those
    // behind it.
    g.receive({{.channel = 1, .name = "好"}});
    EXPECT_EQ(names(g.chat().queue(chat::Scene)), std::vector<std::string>{"好"}) << channel;
    EXPECT_EQ(names(g.chat().queue(chat::All)), std::vector<std::string>{"好"}) << channel;
  }
}

TEST(ChatPush, ACutPushOrALinkFormatThatReadsNothingKeepsNothingOfThePush) {
  ChatGame g;
  // A link format letter the reader lacks: nothing after it can be read in step.
  g.h.mark();
  // The letter i takes the 7, then q stops the reading with the 8 still unread. The good message
  // before it goes too, because a push is kept whole or not at all.
  g.push({{.name = "前"}, {.kind = 2, .entry = 42, .format = "iq",
                          .values = [](sim::PushWriter& w) { w.i(7).i(8); }}});
  EXPECT_EQ(g.chat().waiting(), 0u);
  EXPECT_TRUE(g.h.logged("has the letter q, which reads nothing"));
  // A push that ends early.
  sim::PushWriter cut;
  // The count promises two messages. The first is complete; the second stops after its kind,
  // channel and sender, where the name should follow.
  cut.b(2);
  ChatLine{.name = "整"}.write(cut);
  cut.b(0).b(0).i(5);
  g.h.mark();
  g.h.push(modcode::CHAT_MOD, cut);
  EXPECT_EQ(g.chat().waiting(), 0u);
  EXPECT_TRUE(g.h.logged("the push is short"));
  // Upper-case letters and marks in a format read nothing and stop nothing.
  g.push({{.kind = 2, .entry = 42, .format = "I:i,s",
           .values = [](sim::PushWriter& w) { w.i(7).s("房"); }}});
  g.pullAll();
  // One record in World also shows that neither of the two earlier pushes left its good message
  // behind.
  ASSERT_EQ(g.chat().queue(chat::World).nodes.size(), 1u);
  const auto& links = g.chat().queue(chat::World).nodes[0]->attachment;
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].entryID, 42);
  // In the format "I:i,s" only the i and the s read a value, so the link has two parameters, 7 and
  // 房.
  EXPECT_EQ(links[0].param, (List{Value(7), Value("房")}));
}

TEST(ChatPush, WhatAnotherPlayerTypedIsFilteredTheSystemsTheOwnAndLinksAreNot) {
  ChatGame g;
  // The markup mixes what is kept with what is not: a size of 99, a font file, and the pictures 3
  // and 99, of which 3 stays.
  const std::string hostile =
      "<P><S s='99' t='大' r='0' g='0' b='0' f='x.ttf' /><S i='3' /><S i='99' /></P>";
  const std::string link = "<P><S t=\"组队\" s=\"22\" u=\"1\" /></P>";
  // The order matters for the indices below: another player's text, the same as a voice message,
  // the own text, the system's text, and another player's link.
  g.receive({{.sender = 2002, .content = hostile},
             {.sender = 2002, .content = hostile, .kind = 1, .file = "1022002", .seconds = 3},
             {.sender = kOwnId, .content = hostile},
             {.sender = -1, .content = hostile},
             {.sender = 2002, .content = link, .kind = 2, .entry = 42, .format = "i",
              .values = [](sim::PushWriter& w) { w.i(77); }}});
  const auto& all = g.chat().queue(chat::All).nodes;
  ASSERT_EQ(all.size(), 5u);
  // The words stay without the size no input writes; the font and the picture go.
  EXPECT_EQ(all[0]->content, "<P><S t='大' r='0' g='0' b='0' /><S i='3' /></P>");
  // A voice message has its text filtered exactly as a plain one.
  EXPECT_EQ(all[1]->content, all[0]->content);
  EXPECT_EQ(all[2]->content, hostile);
  EXPECT_EQ(all[3]->content, hostile);
  // The server writes a link message: it comes as it is, from whoever it names.
  EXPECT_EQ(all[4]->content, link);
  ASSERT_EQ(all[4]->attachment.size(), 1u);
  EXPECT_EQ(all[4]->attachment[0].entryID, 42);
}

TEST(ChatPush, AQueueKeepsTheNewestTwentyAndTheDroppedRecordIsEmptied) {
  ChatGame g;
  std::vector<ChatLine> lines;
  // The channels alternate, so the even numbers 0 to 20 give World 11 records and the odd ones
  // give Scene 10, while All receives all 21 and drops "0".
  for (int k = 0; k < 21; ++k) lines.push_back({.channel = k % 2, .name = std::to_string(k)});
  g.push(lines);
  g.h.entry("popChatMsg");
  // The oldest World record is held here, after the first pull, so that it can still be looked at
  // once the queue has dropped it.
  auto first = g.chat().queue(chat::World).nodes.front();
  g.pullAll();
  EXPECT_EQ(g.chat().queue(chat::All).nodes.size(), 20u);
  EXPECT_EQ(g.chat().queue(chat::All).nodes.front()->name, "1");
  EXPECT_EQ(g.chat().queue(chat::World).nodes.size(), 11u);
  // 21 on one channel
  for (int k = 0; k < 10; ++k) g.receive({{.channel = 0, .name = "w" + std::to_string(k)}});
  // World had 11 records, and ten more make 21, so "0" falls out. That is the record held in
  // first, and the checks below find it marked gone and its name emptied.
  EXPECT_EQ(g.chat().queue(chat::World).nodes.size(), 20u);
  EXPECT_EQ(g.chat().queue(chat::World).nodes.back()->name, "w9");
  EXPECT_TRUE(first->gone);
  EXPECT_EQ(first->name, "");
}

// ---------------------------------------------------------------- sending

struct Sending : ChatGame {
  // The initializer uses h, which belongs to the base ChatGame and is therefore built before this
  // field.
  host::WidgetPtr field = h.host.layouts().createNode("KXTextFieldExtra");
  void type(const std::string& text) { field->setString(text); }
  void send(std::function<void()> done = {}) { chat().reqChat(*field, std::move(done)); }
  std::vector<const sim::JournalEntry*> sent() { return h.sent(messagecode::C_UI_CHAT_REQ); }
};

TEST(ChatSend, TheMarkupCarriesTheEmotesAndTheChannelsFields) {
  Sending s;
  // The input's colour and size go into the markup: 0, 180, 255 become r, g and b, and 20 becomes
  // s.
  s.field->setColor({0, 180, 255});
  s.field->setFontSize(20);
  s.type("#3#hello#99#");
  s.h.mark();
  s.send();
  auto out = s.sent();
  ASSERT_EQ(out.size(), 1u);
  // "#3#" turns into a picture element, while "#99#" is no emote and stays in the text. The third
  // value is the partner's id, -1 when there is none.
  EXPECT_EQ(out[0]->values,
            (List{Value(0),
                  Value("<P><S i='3' /><S s='20' t='hello#99#' r='0' g='180' b='255' /></P>"),
                  Value(-1), Value("-1,-1,-1,-1,-1,-1")}));
  EXPECT_EQ(s.field->getString(), "#3#hello#99#") << "the input keeps its text until completion";
  s.h.complete(messagecode::C_UI_CHAT_REQ);
  EXPECT_EQ(s.field->getString(), "");
}

TEST(ChatSend, RefusalsFloatAndSendNothing) {
  // The private case has text typed, so the partner is the one thing it lacks. Both refusals leave
  // the input as it was, unlike the refusal for sending too often.
  struct Case {
    const char* what;
    int tab;
    std::string typed;
    const char* floated;
  };
  const Case cases[] = {
      {"nothing typed", chat::World, "", "发送消息不能为空"},
      {"private without a partner", chat::Private, "hi", "请选择一个聊天对象"},
  };
  for (const auto& c : cases) {
    Sending s;
    s.chat().setChatChannel(c.tab);
    s.type(c.typed);
    s.h.mark();
    s.send();
    EXPECT_TRUE(s.sent().empty()) << c.what;
    EXPECT_TRUE(s.floats == std::vector<std::string>{c.floated}) << c.what;
    EXPECT_EQ(s.field->getString(), c.typed) << c.what << ": the input keeps its text";
  }
}

TEST(ChatSend, AWorldMessageWaitsNineWholeSecondsAfterAnyCompletedSend) {
  Sending s;
  int done = 0;
  // A scene message completed: the world channel pauses too.
  s.chat().setChatChannel(chat::Scene);
  s.type("a");
  s.send([&] { ++done; });
  // The pause starts at this completion. A wait of 8 seconds is still refused, and one more second
  // reaches the 9 that let the message out.
  s.h.complete(messagecode::C_UI_CHAT_REQ);
  EXPECT_EQ(done, 1);
  s.chat().setChatChannel(chat::World);
  s.h.wait(8);
  s.type("b");
  s.h.mark();
  s.send([&] { ++done; });
  EXPECT_TRUE(s.sent().empty());
  EXPECT_EQ(s.floats, std::vector<std::string>{"您发言太频繁了！"});
  EXPECT_EQ(s.field->getString(), "") << "the refusal empties the input";
  EXPECT_EQ(done, 2) << "the refusal runs done";
  s.h.wait(1);
  s.type("c");
  s.h.mark();
  s.send();
  EXPECT_EQ(s.sent().size(), 1u);
  // A refused completion keeps the text and starts no pause.
  s.h.complete(messagecode::C_UI_CHAT_REQ, 1);
  EXPECT_EQ(s.field->getString(), "c");
  s.h.mark();
  // No time has passed since the refused completion, so a pause started by it would stop this
  // send.
  s.send();
  EXPECT_EQ(s.sent().size(), 1u);
}

TEST(ChatSend, ThePauseRunsOnTheFrameClockNotTheWallClock) {
  Sending s;
  s.type("a");
  s.send();
  s.h.complete(messagecode::C_UI_CHAT_REQ);
  // The device's clock is set back an hour: nine seconds of play still end the pause.
  s.h.host.clock().setEpoch(sim::Clock::kEpoch - 3600);
  // Measured by the wall clock, the time since the send would be 9 - 3600 = -3591 seconds, and the
  // message would still be refused.
  s.h.wait(9);
  s.type("b");
  s.h.mark();
  s.send();
  EXPECT_EQ(s.sent().size(), 1u);
}

TEST(ChatSend, APrivateMessageGoesToThePartnerAndTheAllAndSystemTabsKeepTheChannel) {
  Sending s;
  s.chat().setChatChannel(chat::Private);
  s.chat().setPrivateTarget(3003, "王五");
  // All and System are tabs to read, not channels to send on. Choosing them leaves the request's
  // channel at the last one that can be sent on.
  s.chat().setChatChannel(chat::All);
  s.chat().setChatChannel(chat::System);
  EXPECT_EQ(s.chat().reqchannel(), chat::Private);
  s.type("hi");
  s.h.mark();
  s.send();
  auto out = s.sent();
  ASSERT_EQ(out.size(), 1u);
  // Private goes out as channel 3, and the partner's id takes the third place, where other
  // messages carry -1.
  EXPECT_EQ(out[0]->values[0], Value(3));
  EXPECT_EQ(out[0]->values[2], Value(3003));
}

TEST(ChatAttachment, TheAnswerIsReadOnceAndKeptWhenTheRequestCompletes) {
  ChatGame g;
  g.h.mark();
  g.chat().viewAttachment("key-7");
  auto sent = g.h.sent(messagecode::C_UI_VIEW_ACCESSORY);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, List{Value("key-7")});
  // The answer comes in two steps: the push is read first, and the completion then makes it the
  // current attachment.
  g.h.push(modcode::AttACHMENT_MOD, sim::PushWriter().w("宝物").b(2));
  EXPECT_FALSE(g.chat().attachment()) << "kept only when the request completes";
  g.h.complete(messagecode::C_UI_VIEW_ACCESSORY);
  EXPECT_EQ(g.chat().attachment(), (chat::Attachment{"宝物", 2}));
  // The hook ran once: a later push reaches nothing of the chat's.
  g.h.push(modcode::AttACHMENT_MOD, sim::PushWriter().w("别的").b(3));
  EXPECT_EQ(g.chat().attachment(), (chat::Attachment{"宝物", 2}));
  // A cut answer keeps nothing.
  g.chat().viewAttachment("key-8");
  g.h.mark();
  // The name is there but the byte after it is not. The completion still arrives, and the
  // attachment from key-7 must survive it.
  g.h.push(modcode::AttACHMENT_MOD, sim::PushWriter().w("半"));
  g.h.complete(messagecode::C_UI_VIEW_ACCESSORY);
  EXPECT_TRUE(g.h.logged("attachment push: the push is short"));
  EXPECT_EQ(g.chat().attachment(), (chat::Attachment{"宝物", 2}));
}

// ---------------------------------------------------------------- resets

TEST(ChatReset, TheDataWipeEmptiesTheQueuesTheMarksAndTheWaitingMessages) {
  ChatGame g;
  g.receive({{.name = "甲"}});
  // This message is pushed but not pulled, so the wipe meets one filed message and one still
  // waiting.
  g.push({{.name = "乙"}});
  g.chat().setChatChannel(chat::Private);
  g.chat().setPrivateTarget(3003, "王五");
  g.h.entry("ClearScriptDataTable");
  EXPECT_TRUE(g.chat().queue(chat::All).nodes.empty());
  EXPECT_TRUE(g.chat().queue(chat::World).nodes.empty());
  EXPECT_EQ(g.chat().newinfo(chat::All), 0);
  EXPECT_EQ(g.chat().curchannel(), chat::All);
  EXPECT_FALSE(g.chat().otherRoleID());
  EXPECT_EQ(g.chat().otherRoleName(), "");
  // The message read for the account left is not filed for the next.
  EXPECT_EQ(g.chat().waiting(), 0u);
  // A pull after the wipe must find nothing, or the old account's message would appear in the new
  // account's chat.
  g.h.entry("popChatMsg");
  EXPECT_TRUE(g.chat().queue(chat::All).nodes.empty());
}

TEST(ChatReset, TheHostsResetsForgetThePrivatePartnerButKeepTheQueues) {
  // Both host entries are held to the same result: the partner goes, while the queues and the
  // chosen channel stay.
  for (const char* entry : {"clearSpecialChildCountToZero", "ExitGameRunSetParamforScript"}) {
    ChatGame g;
    g.receive({{.name = "甲"}});
    g.chat().setChatChannel(chat::Private);
    g.chat().setPrivateTarget(3003, "王五");
    g.h.entry(entry);
    EXPECT_FALSE(g.chat().otherRoleID()) << entry;
    EXPECT_EQ(g.chat().queue(chat::All).nodes.size(), 1u) << entry;
    // The channel stays Private with no partner set, the state in which a send is refused until a
    // partner is chosen.
    EXPECT_EQ(g.chat().reqchannel(), chat::Private) << entry;
  }
}

}  // namespace
}  // namespace pilgrim::testing
