/*
 * Turns chat records into rows of an overlay on the main face, and shows queued loudspeaker
 * messages one after another in a banner. Each new row goes to the end of the list and old rows
 * are dropped until the summed heights fit, so the height deque, the sum and the row count have to
 * change together with the list. Loudspeaker pushes enter the queue of HornHandle; the banner's
 * one-second tick takes them out and closes the banner when the game state holds it back or its
 * time has run out. The popup gives its text to HornHandle and closes when that request reports
 * done.
 */
#include "chat/mini_chat.h"

#include <algorithm>

#include "chat/chat_handle.h"
#include "chat/markup.h"
#include "chat/requests.h"
#include "core/client.h"
#include "framework/countdown.h"
#include "framework/effects/app_delegate.h"
#include "framework/screens.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/richtext.h"
#include "host/mainface.h"
#include "mainface/mainface.h"
#include "network/push_reader.h"
#include "network/response_service.h"

namespace pilgrim::chat {

namespace {
constexpr double kSlide = 0.2;
constexpr int kChatIcon = 14;
// List directions of the overlay: 3 keeps the rows at the bottom, 1 lays them out from the top.
constexpr int kBottomUp = 3, kTopDown = 1;
// The game states that hold the loudspeaker back: battle, the loading cover, the game opening.
constexpr int kHeldStates[] = {3, 13, 5};

// Keeps just the tags that begin with "<S", each up to the next "/>", so the paragraph that held
// them is dropped and the note can follow them in a single new one. An unfinished tag ends the
// scan; content without such tags gives the note alone.
std::string voiceLine(const std::string& content) {
  // The voice's text and the note that it is a voice, in one paragraph.
  std::string spans;
  for (std::size_t at = content.find("<S"); at != std::string::npos;
       at = content.find("<S", at + 1)) {
    const std::size_t end = content.find("/>", at);
    if (end == std::string::npos) break;
    spans += content.substr(at, end + 2 - at);
  }
  return "<P>" + spans + richtext::text({"发送了一个语音", 20}) + "</P>";
}
}  // namespace

// ---------------------------------------------------------------- the mini chat

bool MiniChat::settingOn() const {
  return client_.host().getSystemSet().getOneset(kSetting) != 0;
}

// The result is null when there is no main face or the form cannot be made, so a caller has to
// test it.
host::WidgetPtr MiniChat::get() {
  auto& face = client_.get<mainface::Mainface>();
  host::MainFace* lib = face.mf_share_lib();
  if (!lib) return nullptr;
  if (form_ && form_->isLive()) return form_;
  auto made = makeForm<Layout>(client_);
  if (!made) return nullptr;
  form_ = made.form();
  // A new form has an empty list. Heights counted for an earlier form that is no longer live would
  // make the trimming start too soon.
  heights_.clear();
  total_ = 0;
  rows_ = 0;
  lib->addChild(form_);
  lib->reorderChild(*form_, kZOrder);
  // An overlay made while the bar is extended starts one full width to the left, out of view,
  // until setminiChatVisible slides it in.
  const bool away = face.mf_ecmove_icon().scaleState == mainface::MfState::MF_EXTEND_OVER;
  form_->setPosition({away ? -form_->getContentSize().width : kX, kY});
  made.w(Layout::ListScroll3)->setTouchEnabled(false);
  return form_;
}

void MiniChat::xiaoliaotianpopminichat(const ChatRecord& record) {
  if (!settingOn()) return;
  auto& face = client_.get<mainface::Mainface>();
  const auto& chat = client_.get<ChatHandle>();
  // A private message while the bar hides the mini chat marks the chat icon.
  if (face.mf_ecmove_icon().scaleState == mainface::MfState::MF_EXTEND_OVER &&
      record.chattype == 4 && record.roleID != chat.ownId()) {
    const bool open = client_.get<Screens>().getselfByxml(ChatHandle::kWindow) != nullptr;
    face.mf_icon_UIset(open ? -1 : 1);
  }
  auto form = get();
  if (!form) return;
  std::string markup = record.rectype == Voice ? voiceLine(record.content) : record.content;
  auto text = client_.host().factory().CreateUtf8Text(handleXmlFace(markup), true, kWrap);
  if (!text) return;
  auto list = FormOf<Layout>(form).w(Layout::ListScroll3);
  const host::Size size = text->getContentSize();
  // The row gets the overlay's full width but keeps the height measured at the wrap width, and
  // that same height is what the trimming counts.
  text->setContentSize({form->getContentSize().width, size.height});
  list->addNode(text);
  heights_.push_back(size.height);
  total_ += size.height;
  ++rows_;
  const float room = form->getContentSize().height;
  // The front of heights_ belongs to list node 0, so both go together. With room for 100 and three
  // rows of 40, the sum of 120 drops the first row and leaves 80. The last row stays even when it
  // alone is too tall.
  while (total_ > room && rows_ > 1) {
    list->removeNode(0);
    total_ -= heights_.front();
    heights_.pop_front();
    --rows_;
  }
  // Rows gather at the overlay's bottom; a single row taller than the overlay is laid out from
  // its top instead, so its start stays in view.
  list->setDirection(total_ > room ? kTopDown : kBottomUp);
  list->RefreshLayout();
}

// Does nothing while the setting is on. The pointer and the counts are cleared even when the form
// is no longer live, so the next message starts with a fresh overlay.
void MiniChat::mini_chatclose() {
  if (!form_ || settingOn()) return;
  if (form_->isLive()) {
    if (host::MainFace* lib = client_.get<mainface::Mainface>().mf_share_lib()) {
      lib->removeChild(*form_, true);
    }
  }
  form_.reset();
  heights_.clear();
  total_ = 0;
  rows_ = 0;
}

void MiniChat::setminiChatVisible(std::int64_t mode) {
  // A slide moves the overlay the messages made; the first message makes it.
  if (!settingOn() || !form_ || !form_->isLive()) return;
  auto form = form_;
  if (mode == 1) {
    // The way out is relative and the way back goes to a fixed place, so the overlay returns to
    // kX, kY both from a slide and from the off-screen place that get() gives it.
    form->runAction(actions::moveBy(kSlide, {-form->getContentSize().width, 0}));
  } else {
    form->runAction(actions::moveTo(kSlide, {kX, kY}));
    client_.get<mainface::Mainface>().mf_icon_UIset(-1);
  }
}

// The overlay itself stays for the next account; only its rows go, and the counts with them.
void MiniChat::forgetAccount() {
  if (form_ && form_->isLive()) {
    FormOf<Layout>(form_).w(Layout::ListScroll3)->removeListNodeAll();
  }
  heights_.clear();
  total_ = 0;
  rows_ = 0;
}

// ---------------------------------------------------------------- the loudspeaker

void HornHandle::getSvrData() {
  PushReader in(client_.host().network());
  std::string title = in.w();
  std::string content = in.w();
  if (in.exhausted()) {
    client_.log().line("loudspeaker push: the push is short; nothing of it is kept");
    return;
  }
  // Both texts are the server's markup (the player's own loudspeaker request is plain text):
  // the banner draws them as they come.
  client_.log().line("LabaContentList[1]" + content);
  waiting_.emplace_back(std::move(title), std::move(content));
  while (waiting_.size() > kMaxWaiting) waiting_.pop_front();
  // An open banner reads the queue itself and needs only a running tick. Without one a banner is
  // opened, and if the game state forbids that, the message stays queued for a later banner.
  if (auto banner = HornBanner::find(client_)) {
    banner->ensureTick();
    return;
  }
  openTrumpetForm();
}

bool HornHandle::held() const {
  const int state = client_.host().game().getState();
  return std::find(std::begin(kHeldStates), std::end(kHeldStates), state) !=
             std::end(kHeldStates) ||
         client_.host().extension().isScriptEnable();
}

void HornHandle::openTrumpetForm() {
  if (held()) return;
  Screens::OpenOptions options;
  Client* c = &client_;
  // Every close of the banner, whoever closes it, lowers the overlay count it raised.
  options.onClose = [c] { c->get<AppDelegate>().subtract(); };
  HornBanner::openWith(client_, std::move(options));
}

void HornHandle::requestHore(std::function<void()> done, const std::string& text) {
  client_.log().line("requestHore[1] s" + text);
  client_.get<ResponseService>().send(requests::HornText{.text = text}, std::move(done));
}

void HornBanner::onOpen() {
  using L = Layout;
  content_ = w(L::KXWidget5);
  title_ = w(L::KXWidget4);
  form->setPosition({form->getPosition().x, kHeight});
  if (auto* parent = form->getParent()) parent->reorderChild(*form, -200);
  // This count is taken back by the onClose that openTrumpetForm sets, so the banner has to be
  // opened through that method.
  client().get<AppDelegate>().retain();
  auto holder = w(L::KXWidget3);
  const host::Size hs = holder->getContentSize();
  auto& skeletons = client().host().skeletonPlayer();
  skeleton_ = skeletons.createInUI(kSkeleton, "animation", hs.width / 2, hs.height / 2, false);
  if (skeleton_) {
    holder->addChild(skeleton_, 0);
    times_ = skeletons.getDuration(*skeleton_);
  }
  // Starting at 3 lets the first tick reach 4 and take a message at once, instead of waiting out
  // the time of a message that was never shown.
  curtimes_ = 3;
  ensureTick();
}

// A positive id means a countdown is running, so repeated calls never start a second one, which
// would make the seconds count double.
void HornBanner::ensureTick() {
  if (countdown_ > 0) return;
  countdown_ = client().get<Countdowns>().countDownStart(whileOpen(&HornBanner::tick), 1.0);
}

void HornBanner::endTick() {
  if (countdown_ > 0) client().get<Countdowns>().countDownEnd(countdown_);
  countdown_ = 0;
}

void HornBanner::tick(double) {
  auto& horn = client().get<HornHandle>();
  // Closing here leaves the queue untouched, so messages not yet shown wait for the next banner.
  if (horn.held()) {
    endTick();
    close();
    return;
  }
  // A shown message sets the count to 0, and ticks 1 to 3 return here; the fourth is the first
  // that may replace it.
  if (++curtimes_ <= 3) return;
  auto& waiting = horn.waiting();
  if (!waiting.empty()) {
    // The strings are moved into locals first, because pop_front destroys the entry they came
    // from.
    auto [title, content] = std::move(waiting.front());
    waiting.pop_front();
    // The old children are noted before the new texts are added to the same nodes, so that the
    // removal below takes only the old ones.
    auto oldContent = content_->getChildren();
    auto oldTitle = title_->getChildren();
    auto shownContent = richtext::creatTextPicInNode(client(), *content_, content, 400.0f, 0, 0.5f);
    auto shownTitle = richtext::creatTextPicInNode(client(), *title_, title, 209.0f, 0, 0.5f);
    if (skeleton_) client().host().skeletonPlayer().setTime(*skeleton_, 2, 1);
    curtimes_ = 0;
    ++shown_;
    // Only a message that replaces another fades in; the first appears at once. A text that could
    // not be made is skipped, and the old ones are still removed.
    if (!oldContent.empty() || !oldTitle.empty()) {
      for (auto* shown : {shownContent ? shownContent->node.get() : nullptr,
                          shownTitle ? shownTitle->node.get() : nullptr}) {
        if (!shown) continue;
        shown->setOpacity(0);
        shown->runAction(actions::fadeTo(0.6, 255));
      }
      for (auto& old : oldContent) content_->removeChild(*old);
      for (auto& old : oldTitle) title_->removeChild(*old);
    }
  }
  // With a skeleton of 10 seconds and nothing more waiting, the banner closes when the count
  // reaches 7. Until then a new push is still picked up by the tick.
  if (curtimes_ >= times_ - 3) {
    endTick();
    close();
  }
}

// ---------------------------------------------------------------- the popup

void HornPopup::bind(Binder<HornPopup, Layout>& b) {
  b.touch(Layout::KXWidget6, TouchEvent::UpInside, "chat_Redio_Send", &HornPopup::onSend);
  b.touch(Layout::KXWidget7, TouchEvent::UpInside, "chat_Redio_Close", &HornPopup::onClose);
}

void HornPopup::onOpen() {
  w(Layout::KXLabel4)->setString("20");
  auto area = w(Layout::KXWidget5);
  const host::Size s = area->getContentSize();
  input_ = client().host().factory().createMultiLineTextInput("", "Arial", 26);
  if (!input_) return;
  // The input is 20 narrower and 40 lower than its area, and its position of 10, 20 centres it: an
  // area of 400 by 200 gives 380 by 160.
  input_->setInputArea({s.width - 20, s.height - 40});
  input_->setContentSize({s.width - 20, s.height - 40});
  input_->setCharLimit(kMaxChars);
  input_->setPosition({10, 20});
  area->addChild(input_, 0);
}

// The popup stays open with its text until the request calls sent(), which empties the field and
// closes it.
void HornPopup::onSend(host::WidgetEvent) {
  const std::string text = input_ ? input_->getString() : std::string();
  client().get<HornHandle>().requestHore(whileOpen(&HornPopup::sent), text);
}

void HornPopup::sent() {
  if (input_) input_->setString("");
  close();
}

void HornPopup::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::chat
