/*
 * Runs the flower dialog and the share prompt. In the flower dialog taps, a held button or the
 * maximum button move one count between 1 and `kMaxRoses`, `refresh` redraws it, and sending hands
 * player and count to `NoticeHandle`, whose completion runs the caller's callback and closes. For
 * a share, `ShareHandle` stores the server's push and opens the prompt when the game state allows.
 * The prompt keeps no data of its own: it reads the stored text and passes both buttons back to
 * the handle, which answers the server 0 for sharing and 1 for declining.
 */
#include "playerinfo/flowers_share.h"

#include <algorithm>
#include <utility>

#include "core/client.h"
#include "framework/countdown.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "login/notice_handle.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "playerinfo/chakan_requests.h"
#include "kit/hero.h"

namespace pilgrim::playerinfo {

namespace {

using F = layouts::xianhuazengsong;
using S = layouts::fx_01;

constexpr int kRoseIcon = 81;
constexpr int kTextSize = 20;
constexpr float kShareWrap = 528;
constexpr int kWhite = 0xFFFFFF;
constexpr int kRed = 0xFF0101;
constexpr double kRepeat = 0.1;
constexpr const char* kBlurb =
    "     予人鲜花，手留余香。多么美妙的感觉！一起来让云海仙踪芬芳起来吧!";
// The game states that hold a share back: battle, the loading cover, the game opening.
constexpr int kHeldStates[] = {3, 13, 5};

}  // namespace

// ============================================================================ the flowers

void FlowerDialog::bind(Binder<FlowerDialog, Layout>& b) {
  // Minus and plus each listen for a lift inside, a lift outside and a long press. A hold can end
  // either way, and both endings have to stop the repeat.
  b.touch(F::KXWidget227, TouchEvent::UpInside, "Flowers_Cutnum_Widget_Event_TouchUpInside",
          &FlowerDialog::onMinus);
  b.touch(F::KXWidget227, TouchEvent::UpOutside, "Flowers_Cutnum_Widget_Event_TouchUpOutside",
          &FlowerDialog::onReleasedOutside);
  b.touch(F::KXWidget227, TouchEvent::LongTime, "Flowers_Cutnum_Widget_Widget_Event_TouchLongTime",
          &FlowerDialog::onMinusHeld);
  b.touch(F::KXWidget228, TouchEvent::UpInside, "Flowers_Addnum_Widget_Event_TouchUpInside",
          &FlowerDialog::onPlus);
  b.touch(F::KXWidget228, TouchEvent::UpOutside, "Flowers_Addnum_Widget_Event_TouchUpOutside",
          &FlowerDialog::onReleasedOutside);
  b.touch(F::KXWidget228, TouchEvent::LongTime, "Flowers_Addnum_Widget_Widget_Event_TouchLongTime",
          &FlowerDialog::onPlusHeld);
  b.touch(F::KXWidget229, TouchEvent::UpInside, "Flowers_Maxnum_Widget_Event_TouchUpInside",
          &FlowerDialog::onMaximum);
  b.touch(F::KXWidget215, TouchEvent::UpInside, "PayForFlowers_Event_TouchUpInside",
          &FlowerDialog::onSend);
  b.touch(F::KXWidget231, TouchEvent::UpInside, "Flowers_Close_Widget_Event_TouchUpInside",
          &FlowerDialog::onClose);
}

void FlowerDialog::FlowersMain(Client& client, std::int64_t player, std::function<void()> done) {
  open(client, player, std::move(done));
}

void FlowerDialog::onOpen(std::int64_t player, std::function<void()> done) {
  // A repeat still running from an earlier fill would go on changing the new count.
  stopRepeat();
  player_ = player;
  done_ = std::move(done);
  num_ = 1;
  lists::setPicture(w(F::KXWidget217).get(), "icon", kRoseIcon);
  w(F::KXLabel218)->setString("玫瑰");
  auto text = w(F::KXTextPic230);
  text->removeAllChildren();
  richtext::creatTextPicInNode(client(), *text, richtext::text({kBlurb, kTextSize}), std::nullopt,
                               0, 1);
  refresh();
}

// The price follows the count: 5 roses cost 100 gold, shown red to a hero with 80 and white to one
// with exactly 100. The colour is all that a shortage changes here.
void FlowerDialog::refresh() {
  const std::int64_t gold = num_ * kUnitPrice;
  w(F::KXLabel226)->setString(std::to_string(num_));
  const std::int64_t have =
      kit::Hero(client()).gold();
  lists::showText(*w(F::KXLabel212), std::to_string(gold), have < gold ? kRed : kWhite);
}

// Tells the caller whether a repeat was running, which is how a lift that ends a hold is told from
// a plain tap.
bool FlowerDialog::stopRepeat() {
  if (!repeat_.running()) return false;
  repeat_.stop();
  return true;
}

void FlowerDialog::onMinus(host::WidgetEvent) {
  // The lift that ends a long press only stops the repeat.
  if (stopRepeat()) return;
  if (num_ > 1) --num_;
  refresh();
}

void FlowerDialog::onPlus(host::WidgetEvent) {
  if (stopRepeat()) return;
  if (num_ < kMaxRoses) ++num_;
  refresh();
}

void FlowerDialog::onReleasedOutside(host::WidgetEvent) { stopRepeat(); }

// At the limit no repeat starts, so the lift counts as a tap, which the bound in `onMinus` turns
// into a mere redraw.
void FlowerDialog::onMinusHeld(host::WidgetEvent) {
  if (num_ > 1) startRepeat(-1);
}

void FlowerDialog::onPlusHeld(host::WidgetEvent) {
  if (num_ < kMaxRoses) startRepeat(1);
}

void FlowerDialog::startRepeat(int dir) {
  repeat_.start(kRepeat, whileOpen(&FlowerDialog::repeatStep, dir));
}

// Holding plus from 97 gives 98, then 99, and stops there by itself. The lift that follows finds
// no repeat and acts as a tap, which the bounds in `onMinus` and `onPlus` keep from passing the
// limit.
void FlowerDialog::repeatStep(int dir, double) {
  // The explicit type is needed because the literal 1 and `kMaxRoses` differ in type.
  num_ = std::clamp<std::int64_t>(num_ + dir, 1, kMaxRoses);
  refresh();
  if (num_ == 1 || num_ == kMaxRoses) stopRepeat();
}

void FlowerDialog::onMaximum(host::WidgetEvent) {
  num_ = kMaxRoses;
  refresh();
}

void FlowerDialog::onSend(host::WidgetEvent) {
  client().get<login::NoticeHandle>().sendFlowers(whileOpen(&FlowerDialog::sent), player_, num_);
}

// Runs when the send completes. The callback moves to a local first, so it stays alive through its
// own run even if that run gives `done_` a new value.
void FlowerDialog::sent() {
  auto done = std::move(done_);
  if (done) done();
  close();
}

void FlowerDialog::onClose(host::WidgetEvent) { close(); }

// ============================================================================ the share

void ShareHandle::getSvrData(std::int64_t) {
  // The reads must follow the push: id, four texts, number. They go into a local, so a push that
  // ends early leaves the earlier share in place.
  PushReader in(client_.host().network());
  ShareData d;
  d.id = in.b();
  for (auto& t : d.texts) t = in.w();
  d.number = in.i();
  if (in.exhausted()) {
    client_.log().line("share push: it ended early; ignored");
    return;
  }
  // Stored before the prompt opens, because `SharePrompt::onOpen` takes its text from here. A held
  // share is stored as well and replaces the one before it.
  data_ = std::move(d);
  const int state = client_.host().game().getState();
  const bool held = std::find(std::begin(kHeldStates), std::end(kHeldStates), state) !=
                        std::end(kHeldStates) ||
                    client_.host().extension().isScriptEnable();
  if (held) return;
  SharePrompt::open(client_);
}

void ShareHandle::share() {
  if (!data_) return;
  // A copy, so the texts passed to the host do not depend on what the send or the closing prompt
  // does to `data_`.
  const ShareData d = *data_;
  client_.get<ResponseService>().send(
      requests::ShareAnswer{.id = static_cast<std::int8_t>(d.id), .answer = 0});
  if (auto prompt = SharePrompt::find(client_)) prompt->close();
  client_.host().extension().shareToWX(d.texts[0], d.texts[1], d.texts[2], d.texts[3], d.number);
}

void ShareHandle::cancle() {
  // Comes before the data check, so the prompt closes even when no share is stored.
  if (auto prompt = SharePrompt::find(client_)) prompt->close();
  if (!data_) return;
  client_.get<ResponseService>().send(
      requests::ShareAnswer{.id = static_cast<std::int8_t>(data_->id), .answer = 1});
}

void SharePrompt::bind(Binder<SharePrompt, Layout>& b) {
  b.touch(S::KXWidget7, TouchEvent::UpInside, "fx_01_KXWidget7_Widget_Event_TouchUpInside",
          &SharePrompt::onShare);
  b.touch(S::KXWidget4, TouchEvent::UpInside, "fx_01_KXWidget4_Widget_Event_TouchUpInside",
          &SharePrompt::onCancel);
}

void SharePrompt::onOpen() {
  const auto& d = client().get<ShareHandle>().data();
  auto area = w(S::KXWidget5);
  // Emptied before the data check: without a stored share the area stays blank instead of showing
  // an earlier text.
  area->removeAllChildren();
  if (!d) return;
  // The server's text shows as itself, one span.
  richtext::creatTextPicInNode(client(), *area, richtext::text({d->texts[3], kTextSize}),
                               kShareWrap, 0, 1);
}

void SharePrompt::onShare(host::WidgetEvent) { client().get<ShareHandle>().share(); }

void SharePrompt::onCancel(host::WidgetEvent) { client().get<ShareHandle>().cancle(); }

}  // namespace pilgrim::playerinfo
