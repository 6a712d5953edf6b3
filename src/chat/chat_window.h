// The chat window `liaotianmain` (`ChatScreen`): six tabs of message rows built from the chat's
// queues, the input with its send, the emote panel, the channel picker `pindaoxuanze`
// (`ChannelPicker`), and the openers `Chat_MainOpen` and `chatprivateMain`.
//
// The window follows the chat (`ChatHandle::changes`): a filed message adds its row to a tab
// already built, the channel and the unread marks are drawn again from the chat's state. A tab is
// built from its queue the first time it shows in an opening; the all tab whenever the window
// opens, whatever its enter effect.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "chat/chat_handle.h"
#include "framework/screen_base.h"
#include "layouts/biaoqianliebiao.h"
#include "layouts/biaoqianliebiao2.h"
#include "layouts/biaoqingliebiao.h"
#include "layouts/liaotianmain.h"
#include "layouts/liaotianneirong.h"
#include "layouts/pindaoxuanze.h"
#include "layouts/yuyin.h"

namespace pilgrim::chat {

// The emote list's nine cells, each the three emotes of its buttons.
inline constexpr std::array<std::array<int, 3>, 9> kFaceData{{
    {0, 6, 12}, {1, 7, 13}, {2, 8, 14}, {3, 9, 15}, {4, 10, 16}, {5, 11, 17},
    {40, 41, 42}, {43, 44, 45}, {46, 47, 48},
}};

class ChatScreen : public ScreenOf<ChatScreen, layouts::liaotianmain> {
 public:
  using ScreenOf::ScreenOf;
  // The guide sees the tab shown, from 0 (the all tab).
  ShownTabs shownTabs() const override;
  using Row = layouts::liaotianneirong;
  using TabForm = layouts::biaoqianliebiao;
  using Cell = layouts::biaoqingliebiao;
  using OwnVoice = layouts::yuyin;
  using OtherVoice = layouts::biaoqianliebiao2;
  static constexpr int kWrap = 670;
  static constexpr int kMaxInput = 70;
  // The actions of the player action menu a sender's head offers.
  static constexpr std::array<int, 7> kHeadActions{1, 2, 3, 4, 5, 10, 15};

  static void bind(Binder<ChatScreen, Layout>& b);
  static void bindRow(Binder<ChatScreen, Row>& b);
  static void bindCell(Binder<ChatScreen, Cell>& b);
  static void bindOwnVoice(Binder<ChatScreen, OwnVoice>& b);
  static void bindOtherVoice(Binder<ChatScreen, OtherVoice>& b);

  // "Chat_MainOpen": opens the window; nothing when it is open already.
  static std::shared_ptr<ChatScreen> Chat_MainOpen(Client& client);
  // "chatprivateMain": the window on the private tab with that player as the partner.
  static void chatprivateMain(Client& client, std::int64_t playerId, const std::string& name);

  void onOpen();
  void redraw(const ChatChange& what);

  // The list of a tab (1-6) and the rows it shows, oldest first.
  host::WidgetPtr list(int tab) const;
  bool built(int tab) const { return built_[static_cast<std::size_t>(tab - 1)]; }
  bool emotesShown() const { return emotesShown_; }

  // handlers
  void onWindowTap(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onChannelButton(host::WidgetEvent ev);
  void onInputReturn(host::WidgetEvent ev);
  void onTab(host::WidgetEvent ev);
  void onSend(host::WidgetEvent ev);
  void onHorn(host::WidgetEvent ev);
  void onEmoteButton(host::WidgetEvent ev);
  void onEmoteScroll(host::WidgetEvent ev);
  void onEmoteCell(host::WidgetEvent ev);
  void onEmote1(host::WidgetEvent ev) { pickEmote(0); }
  void onEmote2(host::WidgetEvent ev) { pickEmote(1); }
  void onEmote3(host::WidgetEvent ev) { pickEmote(2); }
  void onClear(host::WidgetEvent) {}
  void onHead(host::WidgetEvent ev);
  void onVoiceDown(host::WidgetEvent ev);
  void onVoiceUp(host::WidgetEvent ev);
  void onVoiceBubble(host::WidgetEvent ev);
  void onLink(RecordPtr record, int span);
  void pickerClosed();

 private:
  ChatHandle& chat() const;
  host::WidgetPtr tabForm(int tab) const;
  void buildTab(int tab);
  void batchPictures();
  void addRow(int tab, const RecordPtr& record, bool slide);
  void drawChannel();
  void drawDots();
  void showEmotes(bool shown);
  void pickEmote(int slot);
  void emptyLists();
  // The record of the row holding `widget`, on whichever tab.
  RecordPtr recordAt(const host::Widget* widget) const;
  void addVoiceButton(const RecordPtr& record, host::Widget& area, float x);

  std::array<bool, kTabs> built_{};
  std::array<std::deque<RecordPtr>, kTabs> rows_;
  bool emotesShown_ = false;
  int facelistindex_ = 0;
  std::string desc_;
};

class ChannelPicker : public ScreenOf<ChannelPicker, layouts::pindaoxuanze> {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<ChannelPicker, Layout>& b);
  void onOpen();
  void onWorld(host::WidgetEvent) { choose(World); }
  void onScene(host::WidgetEvent) { choose(Scene); }
  void onGuild(host::WidgetEvent) { choose(Guild); }
  void onPrivate(host::WidgetEvent) { choose(Private); }
  void onOutside(host::WidgetEvent ev);

 private:
  void choose(int tab);
};

}  // namespace pilgrim::chat
