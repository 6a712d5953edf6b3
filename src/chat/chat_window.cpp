/*
 * Shows the chat window from ChatHandle's state and turns touches into calls on ChatHandle, on
 * DudiHandle for voice, and on the emote panel. onOpen follows ChatHandle's changes, and redraw
 * answers each kind with a new row, the dots, the channel line or emptied lists. Tabs are filled
 * on demand: buildTab reads a tab's queue when it is first needed, and later messages are added
 * singly by addRow. rows_ must stay in step with each list's nodes, since a tapped widget is
 * traced to its record by row number. The channel picker at the end only changes ChatHandle's
 * channel and leaves the drawing to the notification.
 */
#include "chat/chat_window.h"

#include <algorithm>

#include "core/client.h"
#include "chat/markup.h"
#include "chat/mini_chat.h"
#include "chat/voice.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/picture_service.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "kit/menu_target.h"
#include "mainface/mainface.h"
#include "messages/roll_messages.h"

namespace pilgrim::chat {

namespace {

using L = layouts::liaotianmain;
constexpr int kButtonSound = 3;
constexpr float kSlideTime = 0.15f;
// A chat log keeps its rows at the bottom of the view until they fill it.
constexpr int kLogDirection = 3;
constexpr host::Color3 kPlaceholderGrey{127, 127, 127};
constexpr host::Color3 kPartnerPink{255, 125, 195};
constexpr int kVipBadge = 433, kNoVipBadge = 434;
constexpr int kPickerOpen = 170, kPickerClosed = 169;
constexpr const char* kBubble = "img/qipao.png";
constexpr const char* kArrow = "img/xiaojiantou.png";
constexpr float kBubbleInset = 10;

// The unread dot of each tab.
constexpr std::array<WidgetName<L>, kTabs> kDots{L::KXWidget4, L::KXWidget5, L::KXWidget6,
                                                 L::KXWidget7, L::KXWidget8, L::KXWidget9};

// Only the size is scaled, not the origin, and the edges count as inside. With an origin at x 100,
// a width of 50 and a scale of 2, x from 100 to 200 is a hit.
bool inside(const host::Widget& w, float x, float y, float scale) {
  const host::Point o = w.convertToWorldSpace({0, 0});
  const host::Size s = w.getContentSize();
  return x >= o.x && x <= o.x + s.width * scale && y >= o.y && y <= o.y + s.height * scale;
}

}  // namespace

ChatHandle& ChatScreen::chat() const { return client().get<ChatHandle>(); }

void ChatScreen::bind(Binder<ChatScreen, Layout>& b) {
  b.touch(Layout::form, TouchEvent::UpInside, "liaotianmain_Widget_Event_TouchUpInside",
          &ChatScreen::onWindowTap);
  b.touch(Layout::KXWidget10, TouchEvent::UpInside, "chat_CloseForm", &ChatScreen::onClose);
  b.touch(Layout::KXWidget11, TouchEvent::UpInside, "chat_Putout_Channel",
          &ChatScreen::onChannelButton);
  b.textField(Layout::ChatInput14, TextEvent::ReturnDetach, "chat_Content_Input",
              &ChatScreen::onInputReturn);
  b.tabIndex(Layout::KXTablepage3.name, "chat_ChannelLtpage_Selected", &ChatScreen::onTab);
  b.touch(Layout::KXWidget16, TouchEvent::UpInside, "chat_Send_Ok", &ChatScreen::onSend);
  b.touch(Layout::KXWidget18, TouchEvent::UpInside, "chat_Putout_Redio", &ChatScreen::onHorn);
  b.touch(Layout::KXWidget15, TouchEvent::UpInside, "chat_Putout_Expression",
          &ChatScreen::onEmoteButton);
  b.scroll(Layout::ListScroll190.name, "liaotianmain_ListScroll190_ScrollBegin",
           &ChatScreen::onEmoteScroll);
  b.listIndex(Layout::ListScroll190, "chat_ExpressionList_selected", &ChatScreen::onEmoteCell);
  b.touch(Layout::KXWidget19, TouchEvent::UpInside, "chat_Clear", &ChatScreen::onClear);
  b.touch(Layout::KXWidget247, TouchEvent::Down, "chat_VoiceTouchdown", &ChatScreen::onVoiceDown);
  // Sliding off the button ends the recording just as lifting the finger on it does; otherwise it
  // would run on after the finger left.
  b.touch(Layout::KXWidget247, TouchEvent::DragOutside, "chat_VoiceTouchup",
          &ChatScreen::onVoiceUp);
  b.touch(Layout::KXWidget247, TouchEvent::UpInside, "chat_VoiceTouchup", &ChatScreen::onVoiceUp);
}

// Own and other voice bubbles come from different layouts but share one handler, which finds the
// record from the tapped widget's row.
void ChatScreen::bindOwnVoice(Binder<ChatScreen, OwnVoice>& b) {
  b.touch(OwnVoice::KXWidget118, TouchEvent::UpInside, "chat_Voice_TouchUpInside",
          &ChatScreen::onVoiceBubble);
}

void ChatScreen::bindOtherVoice(Binder<ChatScreen, OtherVoice>& b) {
  b.touch(OtherVoice::KXWidget827, TouchEvent::UpInside, "chat_Voice_TouchUpInside",
          &ChatScreen::onVoiceBubble);
}

void ChatScreen::bindRow(Binder<ChatScreen, Row>& b) {
  b.touch(Row::KXWidget2, TouchEvent::UpInside, "chat_Head_TouchUpInside", &ChatScreen::onHead);
}

// The list's own event tells only which cell was touched, so each of the three pictures needs a
// binding of its own to tell the slot.
void ChatScreen::bindCell(Binder<ChatScreen, Cell>& b) {
  b.touch(Cell::KXWidget2, TouchEvent::DownUpNoDrag, "chat_Expression_TouchDownUp_NoDrag",
          &ChatScreen::onEmote1);
  b.touch(Cell::KXWidget3, TouchEvent::DownUpNoDrag, "chat_Expression_TouchDownUp_NoDrag",
          &ChatScreen::onEmote2);
  b.touch(Cell::KXWidget4, TouchEvent::DownUpNoDrag, "chat_Expression_TouchDownUp_NoDrag",
          &ChatScreen::onEmote3);
}

// ---------------------------------------------------------------- openers

std::shared_ptr<ChatScreen> ChatScreen::Chat_MainOpen(Client& client) {
  // Null also means that the window was already open, so a caller that needs to know about failure
  // has to try find first, as chatprivateMain does.
  if (find(client)) return nullptr;
  Screens::OpenOptions options;
  Client* c = &client;
  // Captures the client and not the screen, which is going away when this runs.
  options.onClose = [c] {
    // A recording still under way ends with the window.
    if (c->get<DudiHandle>().recording()) c->get<DudiHandle>().stopRec();
    // Comes after the recording is stopped, because clear() also runs DudiHandle::Init.
    c->get<ChatHandle>().clear();
  };
  return openWith(client, std::move(options));
}

void ChatScreen::chatprivateMain(Client& client, std::int64_t playerId, const std::string& name) {
  auto& chat = client.get<ChatHandle>();
  if (playerId == chat.ownId()) {
    client.get<RollMessages>().msgBoxRoll_main("嘘~~不能和自己聊天喔！", 0);
    return;
  }
  // The window has to open before the partner is set: onOpen calls windowOpened, which goes back
  // to the all tab with world as the sending channel and would undo the two calls below.
  if (!find(client) && !Chat_MainOpen(client)) return;
  chat.setPrivateTarget(playerId, name);
  chat.setChatChannel(Private);
}

// ---------------------------------------------------------------- opening

void ChatScreen::onOpen() {
  follow(chat().changes);
  for (const auto& dot : kDots) w(dot)->setVisible(false);
  showEmotes(false);
  auto me = self();
  // One cell for each entry of kFaceData, with three emotes to a cell. Cell i shows kFaceData[i],
  // and pickEmote relies on the same order.
  lists::fillRows<Cell>(client(), *w(Layout::ListScroll190), static_cast<int>(kFaceData.size()),
                        [&](const FormOf<Cell>& cell, int i) {
                          bindForm(client(), cell, me, &ChatScreen::bindCell);
                          const auto& emotes = kFaceData[static_cast<std::size_t>(i)];
                          lists::setPicture(cell.w(Cell::KXWidget5).get(), kEmoteSheet, emotes[0]);
                          lists::setPicture(cell.w(Cell::KXWidget6).get(), kEmoteSheet, emotes[1]);
                          lists::setPicture(cell.w(Cell::KXWidget7).get(), kEmoteSheet, emotes[2]);
                        });
  auto input = w(Layout::ChatInput14);
  input->setFontSize(20);
  input->setMaxCharCount(kMaxInput);
  for (int tab = 1; tab <= kTabs; ++tab) {
    auto tabs = tabForm(tab);
    // A page without its form is passed over; the other methods that walk the tabs allow for a
    // missing list too.
    if (!tabs) continue;
    FormOf<TabForm> page(tabs);
    page.w(TabForm::ListScroll2)->setScrollbar(page.w(TabForm::KXScrollBar3));
  }
  // This notifies at once, and redraw may then use the lists and the input, so the setup above has
  // to be finished first.
  chat().windowOpened();
  client().get<DudiHandle>().Init();
  // The all tab is built at every opening: no enter effect's after-shown step is waited for.
  buildTab(All);
  // Drawn directly as well, so the opening does not depend on the notifications of windowOpened; a
  // second pass is cheap because buildTab skips a tab that is already built.
  drawChannel();
  drawDots();
  client().get<mainface::Mainface>().mf_icon_UIset(-1);
  // Stays behind fillRows, because the emote batch is collected from the cells that exist at this
  // moment.
  batchPictures();
}

// The window's fixed backgrounds and its buttons in two batches behind the window's children,
// the emote pictures of every cell in one behind the emote list's rows.
void ChatScreen::batchPictures() {
  auto& batches = client().get<BatchTools>();
  auto window = w(Layout::KXWidget2).ptr();
  batches.addBatchByTags(batches.obtainNewBatch(this), form,
                         {Layout::KXWidget2.desc(), Layout::KXWidget13.desc()}, window);
  batches.addBatchByTags(
      batches.obtainNewBatch(this), form,
      {Layout::KXWidget10.desc(), Layout::KXWidget11.desc(), Layout::KXWidget15.desc(),
       Layout::KXWidget16.desc(), Layout::KXWidget247.desc(), Layout::KXWidget18.desc(),
       Layout::KXWidget19.desc()},
      window);
  auto emotes = w(Layout::ListScroll190).ptr();
  std::vector<host::WidgetPtr> pictures;
  // Walks the list's real cells, so the batch holds three pictures for each of them.
  batches.visitList(emotes, [&](const host::WidgetPtr& cell, int, int) {
    FormOf<Cell> c(cell);
    pictures.push_back(c.w(Cell::KXWidget5));
    pictures.push_back(c.w(Cell::KXWidget6));
    pictures.push_back(c.w(Cell::KXWidget7));
  });
  batches.addBatchByNodes(batches.obtainNewBatch(this), pictures, emotes);
}

// Tabs count from 1 and page items from 0. The form is the page item's child with tag 1; null
// comes back when either is missing.
host::WidgetPtr ChatScreen::tabForm(int tab) const {
  auto item = w(Layout::KXTablepage3)->getPageItem(tab - 1);
  if (!item) return nullptr;
  for (const auto& c : item->getChildren()) {
    if (c->getTag() == 1) return c;
  }
  return nullptr;
}

host::WidgetPtr ChatScreen::list(int tab) const {
  auto form = tabForm(tab);
  return form ? FormOf<TabForm>(form).w(TabForm::ListScroll2).ptr() : nullptr;
}

// ---------------------------------------------------------------- drawing

void ChatScreen::redraw(const ChatChange& what) {
  switch (what.kind) {
    case ChatChange::Filed:
      // A tab that is not built needs no row now: the record is already in its queue, and buildTab
      // draws it when the tab is shown.
      if (built(what.tab)) addRow(what.tab, what.record, true);
      break;
    case ChatChange::Unread: drawDots(); break;
    case ChatChange::Channel: drawChannel(); break;
    case ChatChange::Cleared: emptyLists(); break;
    case ChatChange::Reset:
      emptyLists();
      // The queues are empty at this point, but building the shown tab marks it as built, so the
      // next filed message gets its row straight away.
      buildTab(chat().curchannel());
      drawChannel();
      drawDots();
      break;
  }
}

void ChatScreen::emptyLists() {
  for (int tab = 1; tab <= kTabs; ++tab) {
    if (auto l = list(tab)) {
      // A slide may still be moving the list, so it is stopped before the nodes go.
      l->stopAllActions();
      l->removeListNodeAll();
    }
    rows_[static_cast<std::size_t>(tab - 1)].clear();
    // Makes the next buildTab read the queue afresh.
    built_[static_cast<std::size_t>(tab - 1)] = false;
  }
}

void ChatScreen::buildTab(int tab) {
  // A built tab returns here, so drawing code may call this freely without losing or repeating
  // rows.
  if (tab < 1 || tab > kTabs || built(tab)) return;
  auto l = list(tab);
  if (!l) return;
  l->removeListNodeAll();
  l->setDirection(kLogDirection);
  rows_[static_cast<std::size_t>(tab - 1)].clear();
  // Rows are added without the slide, and the layout is refreshed once after the loop instead of
  // once a row.
  for (const auto& r : chat().queue(tab).nodes) addRow(tab, r, false);
  l->RefreshLayout();
  built_[static_cast<std::size_t>(tab - 1)] = true;
}

// Builds one message row and adds it to the list and to rows_ together. The text is made first, as
// its size decides the bubble, the own-side position and the row's height. `slide` is true for a
// newly filed message and false while a whole tab is built.
void ChatScreen::addRow(int tab, const RecordPtr& record, bool slide) {
  auto l = list(tab);
  if (!l || !record) return;
  l->setDirection(kLogDirection);
  auto row = makeForm<Row>(client());
  if (!row) return;
  // The content first: a message the creator cannot draw gets no row.
  auto area = row.w(Row::KXWidget6);
  auto& factory = client().host().factory();
  const bool voice = record->rectype == Voice;
  // Where the voice button starts: the measured width of the message's text, or 0 when it has
  // none.
  float gap = 0;
  std::string content = record->content;
  if (voice) {
    auto made = handleXmlhead(content);
    // For a voice message the row draws the rewritten markup, while the text spans taken from it
    // serve only to measure the gap.
    content = made.markup;
    if (!made.textSpans.empty()) {
      if (auto measured = factory.CreateUtf8Text(made.textSpans, true, 300)) {
        gap = measured->getContentSize().width;
      }
    }
  }
  auto text = factory.CreateUtf8Text(content, true, kWrap);
  // A voice without text still gets its row, for its button.
  if (!text && voice) text = factory.CreateUtf8Text(richtext::text({" ", 20}), true, kWrap);
  if (!text) {
    client().log().line("聊天内容为空");
    return;
  }
  // Bound only now, after the last early return, so a message that cannot be drawn leaves no
  // handlers behind.
  bindForm(client(), row, self(), &ChatScreen::bindRow);
  const bool own = record->roleID == chat().ownId();
  const host::Size rowSize = row.form()->getContentSize();
  const host::Size textSize = text->getContentSize();
  auto head = row.w(Row::KXWidget2);
  client().get<UpLoadManager>().addNodePic(record->picname, head, ChatHandle::kWindow);
  auto badge = row.w(Row::KXWidget3);
  lists::setPicture(badge.get(), "ui", record->vip > 0 ? kVipBadge : kNoVipBadge);
  row.w(Row::KXBMPLabel4)->setString(record->vip > 0 ? std::to_string(record->vip) : "");
  text->setAnchorPoint({0, 0});
  text->setPosition({0, 0});
  area->addChild(text, 1);
  // The area takes the text's exact size; the bubble and the own-side position are worked out from
  // it.
  area->setContentSize(textSize);
  // The bubble: a nine-slice frame 10 larger than the text each way, turned for the own side.
  auto& host = client().host();
  if (auto bubble = host.factory().createScale9Sprite(host.extension().getFilePath(kBubble),
                                                      kBubbleInset)) {
    // Anchored at its centre, so the half turn for the own side leaves it over the text. A text of
    // 100 by 30 gets a frame of 120 by 50 centred at 50, 15. Order 0 keeps it behind the text,
    // which has 1.
    bubble->setAnchorPoint({0.5f, 0.5f});
    bubble->setContentSize({textSize.width + 20, textSize.height + 20});
    bubble->setPosition({textSize.width / 2, textSize.height / 2});
    if (own) bubble->setRotation(180);
    area->addChild(bubble, 0);
  }
  if (auto arrow = host.factory().createSprite(host.extension().getFilePath(kArrow))) {
    arrow->setContentSize({12, 13});
    if (own) arrow->setRotation(180);
    row.w(Row::KXWidget5)->addChild(arrow, 0);
  }
  if (voice) addVoiceButton(record, *area, gap);
  // The player's own messages stand at the right, mirrored.
  if (own) {
    head->setPosition({rowSize.width - 90, head->getPosition().y});
    badge->setPosition({rowSize.width - 90, badge->getPosition().y});
    // The area's right edge lands 112 from the row's right side whatever the text's width: in a
    // row 480 wide, a text of 200 starts at 168 and ends at 368.
    area->setPosition({rowSize.width - 112 - textSize.width, area->getPosition().y});
    row.w(Row::KXWidget5)->setPosition({rowSize.width - 112, row.w(Row::KXWidget5)->getPosition().y});
  }
  // A text taller than the row stretches it. In a row 80 high, a text of 130 gives a height of
  // 150, and starting the area at 10 leaves 10 above and below for the bubble's border.
  if (textSize.height > rowSize.height) {
    row.form()->setContentSize({rowSize.width, textSize.height + 20});
    area->setPosition({area->getPosition().x, 10});
  }
  // The handler keeps the record itself, so onLink can still tell that the message has been
  // blanked since.
  if (record->rectype == Links) {
    text->registerUnderLineSelectScriptHandler(client().guard().wrap(
        "a chat link", std::function<void(int)>(whileOpen(&ChatScreen::onLink, record))));
  }
  auto& rows = rows_[static_cast<std::size_t>(tab - 1)];
  l->addNode(row.form());
  rows.push_back(record);
  // The same limit as the queue's. The node and its record leave together; dropping only one would
  // make every later tap find the wrong message.
  while (l->getListNodeCount() > static_cast<int>(kQueueMax)) {
    l->removeNode(0);
    rows.pop_front();
  }
  if (!slide) return;
  // The offsets below need the layout with the new row in it.
  l->RefreshLayout();
  const float h = row.form()->getContentSize().height;
  // An own message brings the list to offset 0 wherever it stood. Another player's slides in and
  // ends at the offset the list already had: at -200 with a row 60 high, it starts from -260 and
  // returns to -200.
  if (own) {
    l->setContentOffset({0, -h});
    l->setContentOffsetInDuration({0, 0}, kSlideTime);
  } else {
    const host::Point at = l->getContentOffset();
    l->setContentOffset({at.x, at.y - h});
    l->setContentOffsetInDuration(at, kSlideTime);
  }
}

void ChatScreen::drawChannel() {
  auto& c = chat();
  auto input = w(Layout::ChatInput14);
  // The general hint is set first each time, so that a private partner's hint does not stay after
  // the channel changes.
  input->setPlaceHolder("每条信息最多输入70个字符");
  input->setColorSpaceHolder(kPlaceholderGrey);
  if (auto channel = sendChannel(c.reqchannel())) {
    input->setColor(channel->colour);
    w(Layout::KXLabel12)->setString(std::string(channel->name));
  }
  // Without a partner the general hint remains, and reqChat asks for one when the player sends.
  if (c.reqchannel() == Private && c.otherRoleID() && !c.otherRoleName().empty()) {
    input->setPlaceHolder("对【" + c.otherRoleName() + "】说:");
    input->setColorSpaceHolder(kPartnerPink);
  }
  w(Layout::KXTablepage3)->setCurrentSelectedIndex(c.curchannel() - 1);
  // A tab can be chosen without a touch on it, as chatprivateMain does, so its rows are built here
  // as well as in onTab.
  buildTab(c.curchannel());
}

// setChatChannel does not lower a tab's mark, so the shown tab is left out here even while its
// mark is still 1.
void ChatScreen::drawDots() {
  auto& c = chat();
  for (int tab = 1; tab <= kTabs; ++tab) {
    w(kDots[static_cast<std::size_t>(tab - 1)])
        ->setVisible(c.newinfo(tab) == 1 && tab != c.curchannel());
  }
}

// ---------------------------------------------------------------- handlers

void ChatScreen::onWindowTap(host::WidgetEvent ev) {
  if (!emotesShown_) return;
  const float scale = client().host().game().getGameScreenScaleX();
  // A tap on the panel keeps it open. A tap on the emote button is left to onEmoteButton, whose
  // toggle could otherwise reopen what was closed here.
  if (inside(*w(Layout::KXWidget20), ev.x, ev.y, scale) ||
      inside(*w(Layout::KXWidget15), ev.x, ev.y, scale)) {
    return;
  }
  showEmotes(false);
}

void ChatScreen::onClose(host::WidgetEvent) { close(); }

void ChatScreen::onChannelButton(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(kButtonSound);
  lists::setPicture(w(Layout::KXWidget11).get(), "buttontpz", kPickerOpen);
  Screens::OpenOptions options;
  // Wrapped in whileOpen because the picker may close after this window has gone.
  options.onClose = whileOpen(&ChatScreen::pickerClosed);
  ChannelPicker::openWith(client(), std::move(options));
}

void ChatScreen::pickerClosed() {
  lists::setPicture(w(Layout::KXWidget11).get(), "buttontpz", kPickerClosed);
}

void ChatScreen::onInputReturn(host::WidgetEvent) { desc_ = w(Layout::ChatInput14)->getString(); }

void ChatScreen::onTab(host::WidgetEvent ev) {
  client().get<AudioPlayer>().playId(kButtonSound);
  // The event counts tabs from 0, ChatHandle from 1.
  const int tab = ev.index + 1;
  if (tab < 1 || tab > kTabs) return;
  chat().setChatChannel(tab);
  // Lowers the mark after the switch; its notification redraws the dots, now with the new tab as
  // the one on show.
  chat().setNewInfo(tab, 0);
  buildTab(tab);
}

void ChatScreen::onSend(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(kButtonSound);
  // The field is not emptied here: reqChat does that once the send completes or the world pause
  // refuses it, so a message that lacks a partner stays for another try.
  chat().reqChat(*w(Layout::ChatInput14));
}

void ChatScreen::onHorn(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(kButtonSound);
  HornPopup::open(client());
}

void ChatScreen::onEmoteButton(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(kButtonSound);
  showEmotes(!emotesShown_);
}

void ChatScreen::onEmoteScroll(host::WidgetEvent) {
  auto l = w(Layout::ListScroll190);
  const float offset = l->getContentOffset().x;
  // The offset runs from 0 down to this negative limit. A view 400 wide over a container of 1000
  // gives -600: at 0 only KXWidget23 shows, at -600 only KXWidget22, and in between both.
  const float most = l->getContentSize().width - l->getContainerSize().width;
  w(Layout::KXWidget22)->setVisible(offset < 0);
  w(Layout::KXWidget23)->setVisible(offset > most);
}

void ChatScreen::onEmoteCell(host::WidgetEvent ev) { facelistindex_ = ev.index; }

// Joins the slot with the cell number that onEmoteCell stored, so that event has to arrive first.
// Cell 2 with slot 1 gives kFaceData[2][1]; a cell number out of range adds nothing.
void ChatScreen::pickEmote(int slot) {
  if (facelistindex_ < 0 || facelistindex_ >= static_cast<int>(kFaceData.size())) return;
  w(Layout::ChatInput14)
      ->appendString(kFaceData[static_cast<std::size_t>(facelistindex_)]
                              [static_cast<std::size_t>(slot)]);
  showEmotes(false);
}

void ChatScreen::showEmotes(bool shown) {
  emotesShown_ = shown;
  w(Layout::KXWidget20)->setVisible(shown);
  // While the panel shows, the messages take no touches.
  for (int tab = 1; tab <= kTabs; ++tab) {
    if (auto l = list(tab)) l->setTouchEnabled(!shown);
  }
  // Called with an empty event, which the handler ignores, so both scroll marks are right before
  // the first scroll.
  if (shown) onEmoteScroll({});
}

// A widget does not know its tab, so every list is tried in turn. The row number is valid for
// rows_ only because addRow and emptyLists change both together.
RecordPtr ChatScreen::recordAt(const host::Widget* widget) const {
  if (!widget) return nullptr;
  for (int tab = 1; tab <= kTabs; ++tab) {
    auto l = list(tab);
    if (!l) continue;
    const int index = lists::rowOf(*l, widget);
    const auto& rows = rows_[static_cast<std::size_t>(tab - 1)];
    if (index >= 0 && index < static_cast<int>(rows.size())) {
      return rows[static_cast<std::size_t>(index)];
    }
  }
  return nullptr;
}

void ChatScreen::onHead(host::WidgetEvent ev) {
  if (emotesShown_) return;
  // On the all tab the copy's type is 0, so the system is recognised there by its sender id. A
  // blanked record no longer names its sender and is refused too.
  const RecordPtr r = recordAt(ev.widget);
  // The system's messages have no sender to act on, on the all tab as on their own.
  if (!r || r->gone || r->roleID == kSystemSender || r->chattype == 5 ||
      r->roleID == chat().ownId() || r->level <= 0) {
    return;
  }
  const std::vector<int> actions(kHeadActions.begin(), kHeadActions.end());
  client().get<kit::ActionMenu>().popMenuForm(
      nullptr,
      kit::MenuTarget{.id = r->roleID, .name = r->name, .level = std::to_string(r->level)},
      actions, ev.x, ev.y);
}

// Adds the button at x, just past the text. If its form cannot be made, the row stays without a
// button.
void ChatScreen::addVoiceButton(const RecordPtr& record, host::Widget& area, float x) {
  auto& dudi = client().get<DudiHandle>();
  const bool own = record->roleID == chat().ownId();
  host::WidgetPtr form, button;
  if (own) {
    auto made = makeForm<OwnVoice>(client());
    if (!made) return;
    bindForm(client(), made, self(), &ChatScreen::bindOwnVoice);
    made.w(OwnVoice::KXLabel119)->setString(std::to_string(record->rectim));
    form = made.form();
    button = made.w(OwnVoice::KXWidget118).ptr();
  } else {
    auto made = makeForm<OtherVoice>(client());
    if (!made) return;
    bindForm(client(), made, self(), &ChatScreen::bindOtherVoice);
    made.w(OtherVoice::KXLabel828)->setString(std::to_string(record->rectim));
    form = made.form();
    button = made.w(OtherVoice::KXWidget827).ptr();
  }
  // The played mark lives in the record, so a row built again later still shows the message as
  // heard.
  if (record->isplayed) {
    const int heard = own ? DudiHandle::kOwnStopped : DudiHandle::kOtherStopped;
    lists::setBtnBackground(button.get(), heard, heard);
  }
  form->setPosition({x, 0});
  area.addChild(form, 1);
  // A rebuilt row has a new button, so each build registers its own for the record.
  dudi.registerBubble(record, button);
}

void ChatScreen::onVoiceDown(host::WidgetEvent) { client().get<DudiHandle>().startRec(); }

void ChatScreen::onVoiceUp(host::WidgetEvent) { client().get<DudiHandle>().stopRec(); }

void ChatScreen::onVoiceBubble(host::WidgetEvent ev) {
  const RecordPtr r = recordAt(ev.widget);
  if (!r || !ev.widget) return;
  client().get<DudiHandle>().bubbleTapped(r, ev.widget->shared_from_this());
}

// The span number is the index into the record's links: span 0 opens the first, and a number
// beyond them does nothing. The record is taken by value, which keeps `link` valid even if the
// jump closes this window and drops its rows.
void ChatScreen::onLink(RecordPtr record, int span) {
  if (emotesShown_ || !record || record->gone) return;
  if (span < 0 || span >= static_cast<int>(record->attachment.size())) return;
  const QuickEntryLink& link = record->attachment[static_cast<std::size_t>(span)];
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId{link.entryID}, typed::Rest(link.param));
}

// ---------------------------------------------------------------- the channel picker

void ChannelPicker::bind(Binder<ChannelPicker, Layout>& b) {
  b.touch(Layout::form, TouchEvent::UpInside, "pindaoxuanze_Widget_Event_TouchUpInside",
          &ChannelPicker::onOutside);
  b.touch(Layout::KXWidget3, TouchEvent::UpInside, "chat_miniChannel_Selected",
          &ChannelPicker::onWorld);
  b.touch(Layout::KXWidget5, TouchEvent::UpInside, "chat_miniChannel_Selected",
          &ChannelPicker::onScene);
  b.touch(Layout::KXWidget7, TouchEvent::UpInside, "chat_miniChannel_Selected",
          &ChannelPicker::onGuild);
  b.touch(Layout::KXWidget9, TouchEvent::UpInside, "chat_miniChannel_Selected",
          &ChannelPicker::onPrivate);
}

// The same names as in sendChannel, which drawChannel writes to the window after a choice; change
// them together.
void ChannelPicker::onOpen() {
  w(Layout::KXLabel4)->setString("世界");
  w(Layout::KXLabel6)->setString("场景");
  w(Layout::KXLabel8)->setString("帮派");
  w(Layout::KXLabel10)->setString("私聊");
}

// Besides the sending channel this switches the shown tab, and the chat window redraws from the
// notification.
void ChannelPicker::choose(int tab) { client().get<ChatHandle>().setChatChannel(tab); }

void ChannelPicker::onOutside(host::WidgetEvent ev) {
  const host::Widget& panel = *w(Layout::KXWidget2);
  const float scale = client().host().game().getGameScreenScaleX();
  // A tap within the panel but beside its buttons keeps the picker open.
  if (inside(panel, ev.x, ev.y, scale)) return;
  close();
}

}  // namespace pilgrim::chat
