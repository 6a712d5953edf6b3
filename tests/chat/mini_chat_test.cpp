// Chat outside the window: the mini chat on the main face, the loudspeaker banner's timing, its
// waiting messages and its overlay count, and the loudspeaker popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/chat_window.h"
#include "chat/mini_chat.h"
#include "chat_fixture.h"
#include "framework/effects/app_delegate.h"
#include "mainface/mainface.h"

namespace pilgrim::testing {
namespace {

using chat::HornBanner;
using chat::HornHandle;
using chat::MiniChat;

// The text goes between single quotes unescaped, so it must hold no apostrophe or angle bracket,
// which would break the span.
std::string span(const std::string& text) {
  return "<P><S s='20' t='" + text + "' r='255' g='255' b='255' /></P>";
}

// The main face is built in game state 2, the state in which the loudspeaker tests let the banner
// open. The state is set before the entry call, so the face starts in it.
struct Face : ChatGame {
  Face() {
    h.host.gameCore().state = 2;
    h.entry("_initMainface", values(0, 1));
  }
  MiniChat& mini() { return h.client.get<MiniChat>(); }
  HornHandle& horn() { return h.client.get<HornHandle>(); }
  // Pushes one loudspeaker message, title first and then content, each wrapped as a span. The
  // overload without arguments gives the handle that keeps the waiting messages.
  void horn(const std::string& title, const std::string& content) {
    h.push(modcode::CHAT_TIP, sim::PushWriter().w(span(title)).w(span(content)));
  }
  std::vector<std::string> bannerShows() { return h.shows("laba"); }
  bool shows(const std::string& text) {
    auto s = bannerShows();
    // Whole texts are compared, so "一" is not found inside a longer text.
    return std::find(s.begin(), s.end(), text) != s.end();
  }
};

TEST(MiniChat, EveryFiledMessageJoinsTheOverlayWhichKeepsOnlyWhatFits) {
  Face g;
  g.receive({{.content = span("一")}});
  ASSERT_TRUE(g.mini().overlay());
  EXPECT_EQ(g.h.hostCalls("MainFace.addChild").size(), 1u);
  EXPECT_EQ(g.mini().overlay()->getPosition(), (host::Point{13, 12}));
  for (int k = 0; k < 30; ++k) g.receive({{.content = span("消息" + std::to_string(k))}});
  EXPECT_EQ(g.h.hostCalls("MainFace.addChild").size(), 1u) << "one overlay";
  const auto height = g.mini().overlay()->getContentSize().height;
  auto list = g.mini().overlay()->getNodeByTag(3);
  // The overlay's limit is a height, not a number of rows, so the heights of the rows left are
  // added up and compared with it.
  float total = 0;
  for (int i = 0; i < list->getListNodeCount(); ++i) {
    total += list->getNodeByIndex(i)->getContentSize().height;
  }
  EXPECT_LE(total, height);
  // 31 messages were filed, the first one and 30 from the loop. Fewer rows prove that old ones
  // were dropped to fit.
  EXPECT_LT(g.mini().rows(), 31);
  EXPECT_EQ(list->getDirection(), 3) << "the rows gather at the overlay's bottom";
  // One message taller than the overlay stays alone, laid out from its top; the next message
  // brings the bottom back.
  std::string tall;
  // Forty times five characters make 200 in one span. Trimming stops at the newest row, even
  // though that row alone exceeds the height.
  for (int k = 0; k < 40; ++k) tall += "很长的消息";
  g.receive({{.content = span(tall)}});
  EXPECT_EQ(g.mini().rows(), 1);
  EXPECT_EQ(list->getDirection(), 1);
  g.receive({{.content = span("短")}});
  EXPECT_EQ(list->getDirection(), 3);
}

TEST(MiniChat, SettingFourOffAddsNothingAndThePullRemovesTheOverlay) {
  Face g;
  g.receive({{.content = span("一")}});
  ASSERT_TRUE(g.mini().overlay());
  // Setting four is at index 3, since the values count from 0.
  g.h.host.settings().values[3] = 0;
  g.h.mark();
  // The message is only pushed here, and the entry call that follows pulls it, so the two steps
  // can be driven apart.
  g.push({{.content = span("二")}});
  g.h.entry("popChatMsg");
  EXPECT_EQ(g.h.hostCalls("MainFace.removeChild").size(), 1u);
  EXPECT_FALSE(g.mini().overlay());
  // The pull removes it even with nothing waiting, and nothing brings it back while off.
  g.h.entry("popChatMsg");
  // Asking for the overlay to be shown or hidden must not create one while the setting is off.
  g.mini().setminiChatVisible(0);
  EXPECT_FALSE(g.mini().overlay());
  g.h.host.settings().values[3] = 1;
  g.receive({{.content = span("三")}});
  EXPECT_TRUE(g.mini().overlay());
}

TEST(MiniChat, APrivateMessageWhileTheBarIsOutMarksTheChatIconUnlessItIsOwn) {
  Face g;
  auto& face = g.h.client.get<mainface::Mainface>();
  face.mf_icon_extendIcons(true);
  // The bar needs time to finish its move. The assertion below makes sure it is fully out, since
  // the mark depends on that state.
  g.h.wait(1);
  ASSERT_EQ(face.mf_ecmove_icon().scaleState, mainface::MfState::MF_EXTEND_OVER);
  g.receive({{.channel = 3, .sender = kOwnId}});
  // The flag may not exist before the first mark, so a null flag also counts as unmarked.
  EXPECT_FALSE(face.flag(14) && face.flag(14)->isup) << "an own private message marks nothing";
  g.receive({{.channel = 3, .sender = 2002}});
  ASSERT_TRUE(face.flag(14));
  EXPECT_TRUE(face.flag(14)->isup);
  // Folding the bar in slides the overlay back and clears the mark.
  face.mf_icon_contractIcons(true);
  g.h.wait(1);
  EXPECT_FALSE(face.flag(14)->isup);
  EXPECT_EQ(g.mini().overlay()->getPosition(), (host::Point{13, 12}));
}

TEST(MiniChat, AVoiceSaysItIsOneAndEmotesComeFromTheSecondRange) {
  Face g;
  g.receive({{.content = "<P><S s='20' t='你好' r='0' g='0' b='0' /><S i='3' /></P>", .kind = 1,
              .file = "1021001", .seconds = 4}});
  auto list = g.mini().overlay()->getNodeByTag(3);
  ASSERT_EQ(list->getListNodeCount(), 1);
  auto text = std::static_pointer_cast<sim::Node>(list->getNodeByIndex(0));
  EXPECT_EQ(text->getString(), "你好发送了一个语音");
  // The three spans are the spoken text, the emote and the added words that tell of a voice
  // message. The emote adds nothing to the string above.
  ASSERT_EQ(text->spans.size(), 3u);
  // Emote ids from 0 to 17 move up by 21 in the mini chat, so 3 becomes 24.
  EXPECT_EQ(text->spans[1].picture, 24);
}

TEST(Loudspeaker, ThreeMessagesShowAtOneFiveAndNineSecondsThenTheBannerCloses) {
  Face g;
  g.h.host.animations().lengths["laba/animation"] = 12;
  const int count = g.h.client.get<AppDelegate>().counter();
  g.horn("甲", "一");
  g.horn("乙", "二");
  g.horn("丙", "三");
  ASSERT_TRUE(HornBanner::find(g.h.client));
  // The count rises by one for the banner, not once for each of the three messages.
  EXPECT_EQ(g.h.client.get<AppDelegate>().counter(), count + 1);
  struct At {
    double at;
    const char* shown;
  };
  // The times sit on both sides of each change. A message holds for four seconds, so the first
  // still shows at 4.9 and the second from 5.0.
  const At steps[] = {{0.9, nullptr}, {1.0, "一"}, {4.9, "一"}, {5.0, "二"}, {8.9, "二"}, {9.0, "三"}};
  double now = 0;
  for (const auto& s : steps) {
    // Waiting is relative, so only the difference to the previous step is spent: from 4.9 to 5.0
    // that is 0.1 seconds.
    g.h.wait(s.at - now);
    now = s.at;
    if (s.shown) {
      EXPECT_TRUE(g.shows(s.shown)) << "at " << s.at;
    } else {
      EXPECT_TRUE(g.bannerShows().empty() || !g.shows("一")) << "at " << s.at;
    }
  }
  // Nine seconds after the last message the banner closes, and its count goes.
  g.h.wait(8.9);
  EXPECT_TRUE(HornBanner::find(g.h.client));
  g.h.wait(0.2);
  EXPECT_FALSE(HornBanner::find(g.h.client));
  EXPECT_EQ(g.h.client.get<AppDelegate>().counter(), count);
}

TEST(Loudspeaker, HeldBackInBattleAndScriptedScenesTheMessagesWaitForTheNextPush) {
  Face g;
  g.h.host.animations().lengths["laba/animation"] = 12;
  for (int state : {3, 13, 5}) {
    g.h.host.gameCore().state = state;
    g.horn("甲", "held");
    EXPECT_FALSE(HornBanner::find(g.h.client)) << state;
  }
  // The state goes back to 2 first, so that the scripted scene alone can be what holds the next
  // message back.
  g.h.host.gameCore().state = 2;
  g.h.host.ext().scripted = true;
  g.horn("乙", "scripted");
  EXPECT_FALSE(HornBanner::find(g.h.client));
  g.h.host.ext().scripted = false;
  // This is the fifth message waiting. The push opens the banner, but the queue is served from its
  // front, where a "held" message stands.
  g.horn("丙", "free");
  ASSERT_TRUE(HornBanner::find(g.h.client));
  g.h.wait(1);
  EXPECT_TRUE(g.shows("held")) << "the oldest waiting message shows first";
  // A battle begins: the banner closes at its next tick, its count with it.
  const int count = g.h.client.get<AppDelegate>().counter();
  g.h.host.gameCore().state = 3;
  g.h.wait(1);
  EXPECT_FALSE(HornBanner::find(g.h.client));
  EXPECT_EQ(g.h.client.get<AppDelegate>().counter(), count - 1);
}

TEST(Loudspeaker, TheWaitingMessagesKeepTheNewestFiftyAndAPushRestartsAStoppedTick) {
  Face g;
  // In this state no banner opens, so nothing leaves the queue while it fills.
  g.h.host.gameCore().state = 3;
  for (int k = 0; k < 60; ++k) g.horn("t", std::to_string(k));
  EXPECT_EQ(g.horn().waiting().size(), 50u);
  // Messages 0 to 59 were pushed and the newest fifty are 10 to 59, so 10 is at the front. The
  // quotes are part of the search, so only the span's complete text matches.
  EXPECT_NE(g.horn().waiting().front().second.find("'10'"), std::string::npos);
  g.h.host.gameCore().state = 2;
  g.horn("t", "open");
  auto banner = HornBanner::find(g.h.client);
  ASSERT_TRUE(banner);
  // The host's reset ends every countdown: the banner stays without its tick until the next
  // push starts it again.
  g.h.client.get<Countdowns>().endAll();
  g.horn("t", "again");
  // The pointer was taken before the reset, so this shows that the push revived the existing
  // banner and did not merely open another.
  EXPECT_TRUE(banner->ticking());
}

TEST(Loudspeaker, TheServersMarkupShowsAsItComesInEveryValidForm) {
  struct Case {
    const char* what;
    const char* title;
    const char* content;
  };
  const Case cases[] = {
      {"no colour", "<P><S s='22' t='喇叭' /></P>", "<P><S t='全服广播' s='20' /></P>"},
      {"another order, double quotes and bare numbers",
       "<P><S r=255 g=255 b=0 t=\"喇叭\" s=22 /></P>",
       "<P><S  b = '255' t = '全服广播' r='255' g='255' s='20' /></P>"},
      {"a size of 40 and a container", "<C><P><S s='40' t='喇叭' r='255' g='0' b='0' /></P></C>",
       "<P><S s='40' t='全服广播' r='255' g='0' b='0' /></P>"},
  };
  for (const auto& c : cases) {
    Face g;
    g.h.push(modcode::CHAT_TIP, sim::PushWriter().w(c.title).w(c.content));
    // Checked before any time passes, while the message is still waiting. The stored pair must
    // equal the pushed strings exactly: the server's markup is not rewritten on its way in.
    EXPECT_EQ(g.horn().waiting().back(), (std::pair<std::string, std::string>{c.title, c.content}))
        << c.what;
    ASSERT_TRUE(HornBanner::find(g.h.client)) << c.what;
    g.h.wait(1);
    EXPECT_TRUE(g.shows("喇叭")) << c.what;
    EXPECT_TRUE(g.shows("全服广播")) << c.what;
  }
}

TEST(Loudspeaker, ThePopupSendsTheTextAndClosesOnlyWhenTheRequestCompletes) {
  Face g;
  g.h.host.gameCore().hero.props[0] = kOwnId;
  auto window = chat::ChatScreen::Chat_MainOpen(g.h.client);
  ASSERT_TRUE(g.h.tap("liaotianmain", "chat_Putout_Redio"));
  auto popup = chat::HornPopup::find(g.h.client);
  ASSERT_TRUE(popup && popup->input());
  EXPECT_EQ(popup->input()->getCharLimit(), 50);
  popup->input()->setString("大家好");
  g.h.mark();
  ASSERT_TRUE(g.h.tap("tanchuang", "chat_Redio_Send"));
  auto sent = g.h.sent(messagecode::C_UI_CHAT_TIP_REQ);
  ASSERT_EQ(sent.size(), 1u);
  // The request carries the plain text as its only value, without the span markup that chat
  // messages are sent in.
  EXPECT_EQ(sent[0]->values, List{Value("大家好")});
  EXPECT_TRUE(g.h.logged("requestHore[1] s大家好"));
  EXPECT_TRUE(chat::HornPopup::find(g.h.client)) << "the popup waits for the completion";
  // The second argument makes the completion a refusal; the call without it further down is a
  // success. Closing on any completion would lose the player's text.
  g.h.complete(messagecode::C_UI_CHAT_TIP_REQ, 1);
  EXPECT_TRUE(chat::HornPopup::find(g.h.client)) << "a refusal leaves it open with its text";
  EXPECT_EQ(popup->input()->getString(), "大家好");
  g.h.tap("tanchuang", "chat_Redio_Send");
  g.h.complete(messagecode::C_UI_CHAT_TIP_REQ);
  EXPECT_FALSE(chat::HornPopup::find(g.h.client));
}

}  // namespace
}  // namespace pilgrim::testing
