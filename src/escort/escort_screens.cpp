/*
 * Draws the escort road, the cart offer and the cart popup from the records that `EscortHandle`
 * keeps, and turns touches into its requests. A touch on the road goes through `pickCart` to
 * `viewCart`, and the popup opens from that request's completion once the detail and the picked
 * cart are both there. The offer panel likewise opens from a completion, and its light runs to the
 * grade the server rolled. On the road, `layOut` fades the old markers and `place` sets the new
 * ones; between the two `unable_` holds touches back. `pos_` and `markers_` share one index, which
 * is the cart's index in the road's list.
 */
#include "escort/escort_screens.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "activity/hub.h"
#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/rules.h"
#include "framework/feature_hooks.h"
#include "framework/formats.h"
#include "framework/screens.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"

namespace pilgrim::escort {

namespace {

using B = layouts::huodong_biaoche;
using X = layouts::huodong_xiaobiaoche;
using G = layouts::huodong_huoqubiaoche;
using J = layouts::huodong_jiequbiaoche;
using R = layouts::huodong_liebiao4;

constexpr int kButtonSound = 3;
constexpr int kOwnBadge = 257;
constexpr int kOtherBadge = 263;
constexpr int kStripTag = 0x0E5C;
constexpr int kRelayoutTag = 0x0E5D;
constexpr const char* kCartAtlas = "yabiaoche";
constexpr const char* kActivityAtlas = "huodong";
constexpr const char* kSettling = "结算中...";
constexpr const char* kOwnSettling = "你的镖车正在结算,请稍后";
constexpr const char* kOtherSettling = "该镖车正在结算中,请稍后";
constexpr const char* kRefreshed = "刷新成功";

EscortHandle& escorts(Client& c) { return c.get<EscortHandle>(); }
std::string timeText(std::int64_t seconds) { return formats::formatDateStr(seconds); }

// The widgets that show one grade on the offer panel; `frame` is the one the running light
// switches on and off.
struct Grade {
  WidgetName<G> picture, transport, award, frame;
};
// The order is the grade number: entry k shows `grades[k]` of the offer and picture k of the cart
// atlas, and a rolled flag of k lights its frame. Reordering the entries would light the wrong
// grade.
constexpr std::array<Grade, 3> kGrades{{
    {G::KXWidget3139, G::KXLabel3190, G::KXLabel3195, G::KXWidget3065},
    {G::KXWidget3137, G::KXLabel3203, G::KXLabel3205, G::KXWidget3067},
    {G::KXWidget3141, G::KXLabel3208, G::KXLabel3210, G::KXWidget3068},
}};

}  // namespace

// Two passes: the first only asks whether any marker holds the point, the second ranks all of them
// by centre. With scale factors of 1, one marker from x 0 to 200 and another of the same height
// from 150 to 170, a touch at 140 lies only on the first. The centres are 40 and 20 away, so the
// second is picked.
std::optional<std::size_t> pickCart(const std::vector<MarkerHit>& hits, float x, float y,
                                    float scale, float sx, float sy) {
  bool hit = false;
  for (const auto& p : hits) {
    if (p.x <= x && x <= p.x + p.width * scale * sx && p.y <= y &&
        y <= p.y + p.height * scale * sy) {
      hit = true;
      break;
    }
  }
  if (!hit) return std::nullopt;
  std::optional<std::size_t> best;
  double bestDistance = 0;
  for (std::size_t k = 0; k < hits.size(); ++k) {
    const auto& p = hits[k];
    const double cx = p.x + p.width * scale / 2 * sx;
    const double cy = p.y + p.height * scale / 2 * sy;
    // The squared distance ranks the same as the distance, so no root is taken. The strict
    // comparison below keeps the earlier of two equal markers.
    const double d = (cx - x) * (cx - x) + (cy - y) * (cy - y);
    if (!best || d < bestDistance) {
      best = k;
      bestDistance = d;
    }
  }
  return best;
}

// ============================================================================ the road

void EscortScreen::bind(Binder<EscortScreen, Layout>& b) {
  // The markers take no touches of their own, so this one widget receives them for the whole road
  // and `onRoad` works out the cart.
  b.touch(B::KXWidget122, TouchEvent::UpInside, "finaceCar_ViewDetail", &EscortScreen::onRoad);
  b.touch(B::KXWidget3034, TouchEvent::UpInside, "getMy_financeCar_Widget_Event_TouchUpInside",
          &EscortScreen::onGetCart);
  b.touch(B::KXWidget73, TouchEvent::UpInside, "finaceCar_ChangeOtherTeam",
          &EscortScreen::onOtherCarts);
  b.touch(B::KXWidget353, TouchEvent::UpInside, "BiaocheBack_Widget_Event_TouchUpInside",
          &EscortScreen::onBack);
  b.touch(B::KXWidget2950, TouchEvent::UpInside, "finaceCar_Close", &EscortScreen::onClose);
  b.touch(B::KXWidget3031, TouchEvent::UpInside, "View_financeCarRules_Widget_Event_TouchUpInside",
          &EscortScreen::onRules);
}

void EscortScreen::onOpen() {
  Client& c = client();
  // The hub stays open under the escort, hidden.
  activity::hub::hideUnder(c);
  cannotClick_ = false;
  auto& e = escorts(c);
  // The counters are written once here; only a started cart writes the escort counter again.
  if (const auto& road = e.finaceCar_Data()) {
    w(B::KXLabel3038)->setString(road->escortCount());
    w(B::KXLabel3049)->setString(road->robCount());
  }
  w(B::KXScrollView131)->setTouchEnabled(false);
  w(B::KXScrollView77)->setTouchEnabled(false);
  // The opening's completion may have come before this screen opened, so the kept state is read
  // here; a later completion arrives as `BackHidden` in `redraw`.
  if (e.finaceCar_mind().backHidden) w(B::KXWidget353)->setVisible(false);
  follow(e.changes);
  layOut();
  fillLog();
}

void EscortScreen::redraw(const EscortChange& what) {
  Client& c = client();
  switch (what) {
    case EscortChange::Overview:
      layOut();
      fillLog();
      break;
    case EscortChange::Emptied:
      // The carts the markers stand for are gone: the road takes no touches until the next one.
      pos_.clear();
      break;
    case EscortChange::BackHidden:
      w(B::KXWidget353)->setVisible(false);
      break;
    case EscortChange::Started:
      if (const auto& road = escorts(c).finaceCar_Data()) {
        w(B::KXLabel3038)->setString(road->escortCount());
      }
      break;
  }
}

// Called at opening and for each new road. It sets the usable length first, because `place` scales
// every cart's progress by it: a road 970 wide leaves 970 - 170 = 800.
void EscortScreen::layOut() {
  Client& c = client();
  auto road = w(B::KXWidget80);
  distance_ = road->getContentSize().width - kRoadEnd;
  const auto& data = escorts(c).finaceCar_Data();
  const bool carts = data && !data->carts.empty();
  // The strips are touched only when carts appear or run out. Starting them again on each push
  // would take a position in mid-scroll as the new start.
  if (carts && !runflag_) strips(true);
  if (!carts && runflag_) strips(false);
  // No marker is recorded at the first layout, after an emptying or after a road without carts, so
  // there is nothing to fade and the carts are placed at once.
  if (pos_.empty()) {
    place();
    return;
  }
  // The markers placed before fade to half, then all are placed anew.
  unable_ = true;
  for (const auto& m : markers_) {
    if (m.form()->isVisible()) c.get<Effects>().fadeInorOut(*m.form(), {1.0f, 0.5f}, kFadeSeconds);
  }
  // A second road pushed during the fade replaces the pending placement: the wait starts again and
  // one placement follows, with the newest data.
  road->stopActionByTag(kRelayoutTag);
  road->runAction(actions::tagged(
      actions::sequence({actions::delay(kFadeSeconds),
                         actions::call(c.guard(), whileOpen(&EscortScreen::placeAfterFade))}),
      kRelayoutTag));
}

void EscortScreen::placeAfterFade() {
  for (const auto& m : markers_) m.form()->setVisible(false);
  place();
}

void EscortScreen::strips(bool run) {
  runflag_ = run;
  // The width of this one strip is the travel of all three, so they stay in step.
  const float width = w(B::KXWidget82)->getContentSize().width;
  for (auto name : {B::KXWidget82, B::KXWidget84, B::KXWidget25}) {
    auto strip = w(name);
    strip->stopActionByTag(kStripTag);
    if (!run) continue;
    // Each lap slides the strip left by one width, then puts it back here in no time. The absolute
    // `moveTo` keeps rounding from adding up over the laps.
    const host::Point start = strip->getPosition();
    strip->runAction(actions::tagged(
        actions::repeatForever(actions::sequence(
            {actions::moveBy(kStripSeconds, {-width, 0}), actions::moveTo(0, start)})),
        kStripTag));
  }
}

// Rebuilds everything from the current road, and also copes with no road at all: n is then 0,
// every marker is hidden and the button for getting a cart is shown.
void EscortScreen::place() {
  Client& c = client();
  auto& e = escorts(c);
  pos_.clear();
  unable_ = false;
  const auto& data = e.finaceCar_Data();
  const std::size_t n = data ? data->carts.size() : 0;
  // The carts stand on the n lanes in an order drawn afresh at every placement.
  std::vector<std::size_t> free(n);
  std::iota(free.begin(), free.end(), 0);
  std::vector<std::size_t> lanes;
  auto& random = c.host().random();
  while (!free.empty()) {
    // The draw counts from 1 and the clamp keeps the index inside `free` whatever comes back. With
    // lanes {0, 1, 2} free, a draw of 2 takes lane 1 and leaves {0, 2}, so no two carts share a
    // lane.
    const auto drawn = random.next(1, static_cast<std::int64_t>(free.size()));
    const auto at = static_cast<std::size_t>(
        std::clamp<std::int64_t>(drawn, 1, static_cast<std::int64_t>(free.size())) - 1);
    lanes.push_back(free[at]);
    free.erase(free.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // An open popup shows a cart picked before this placement, so it goes before the new carts
  // appear.
  if (auto popup = CartPopup::find(c)) popup->close();
  auto road = w(B::KXWidget80);
  const std::int64_t own = e.ownId();
  for (std::size_t k = 0; k < n; ++k) {
    const EscortCart& cart = data->carts[k];
    // Markers are made only when a road has more carts than any before it, and are reused
    // afterwards. If one can't be made, the loop ends and the carts already placed still work,
    // since the code below counts by `pos_`.
    if (markers_.size() <= k) {
      // A marker is a plain child form of the road: it goes with the screen, takes no touches
      // of its own, and the guide never points into it.
      auto made = c.get<Screens>().addChildForm(self(), std::string(Marker::name), {}, road.ptr(),
                                                Marker::widgets, Screens::ForGuide::No);
      if (!made) break;
      markers_.emplace_back(std::move(made));
    }
    const auto& marker = markers_[k];
    auto form = marker.form();
    // With a usable length of 800, a cart at 50 percent stands at x 400. Four carts lie 400 / 4 =
    // 100 apart, at y -10, 90, 190 and 290. The division is sound because n is at least 1 inside
    // this loop.
    const float x = std::floor(static_cast<float>(cart.finish) / 100.0f * distance_);
    const float y = kLaneBase + kLanesHeight / static_cast<float>(n) * static_cast<float>(lanes[k]);
    form->setVisible(true);
    form->setScale(kMarkerScale);
    // The position must mean the bottom-left corner, since `pickCart` measures the marker's box
    // from there.
    form->setAnchorPoint({0, 0});
    form->setPosition({x, y});
    // Touches are compared in world points, so the position on the road is converted. The size is
    // kept unscaled because `pickCart` applies the marker scale itself; scaling here too would
    // shrink the box twice.
    const host::Point world = road->convertToWorldSpace({x, y});
    const host::Size size = form->getContentSize();
    pos_.push_back({world.x, world.y, k, size.width, size.height});
    auto name = marker.w(X::KXLabel415);
    lists::showText(*name, cart.name, cart.namecolor);
    name->setOpacity(255);
    lists::setPicture(marker.w(X::KXWidget414).get(), kCartAtlas, static_cast<int>(cart.quality));
    marker.w(X::KXWidget39)->setVisible(cart.enemy != 0);
    c.get<Effects>().fadeInorOut(*form, {0.1f, 1.0f}, kFadeSeconds);
    const bool mine = cart.id == own;
    lists::setPicture(marker.w(X::KXWidget5).get(), kActivityAtlas, mine ? kOwnBadge : kOtherBadge);
    // The own countdown runs from the time the road gives; without one it is not started.
    if (mine && data->own) {
      ownFrom_ = data->own->remineTime;
      ownCountdown_.startCounting(1.0, whileOpen(&EscortScreen::ownTick));
    }
  }
  // Markers left over from a longer road are hidden, not destroyed, and wait for the next road
  // that needs them.
  for (std::size_t k = n; k < markers_.size(); ++k) markers_[k].form()->setVisible(false);
  // A cart lower on the screen is drawn over the carts above it.
  std::vector<std::size_t> order(pos_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [this](std::size_t a, std::size_t b) { return pos_[a].y > pos_[b].y; });
  // The rank becomes the child order. Carts at y 90, 290 and -10 sort as 1, 0, 2, so the one at
  // 290 gets order 0 and the one at -10 gets 2, on top.
  for (std::size_t i = 0; i < order.size(); ++i) {
    road->reorderChild(*markers_[order[i]].form(), static_cast<int>(i));
  }
  // The own cart's time and the button for getting a cart exclude each other.
  const bool on = data && data->own;
  w(B::KXWidget91)->setVisible(on);
  w(B::KXWidget3034)->setVisible(!on);
  if (on) {
    const std::int64_t left = data->own->remineTime;
    w(B::KXLabel109)->setString(left > 0 ? timeText(left) : kSettling);
  }
}

// The time left is worked out from the starting value at each tick, not counted down: 90 seconds
// at the start and 30 elapsed give 60.
void EscortScreen::ownTick(std::int64_t elapsed) {
  const std::int64_t left = ownFrom_ - elapsed;
  if (left > 0) {
    w(B::KXLabel109)->setString(timeText(left));
    return;
  }
  // At zero the cart has arrived, so a fresh road is asked for. Stopping the countdown below keeps
  // the request from going out again every second.
  escorts(client()).otherCarts();
  w(B::KXLabel109)->setString(kSettling);
  ownCountdown_.stop();
}

void EscortScreen::fillLog() {
  Client& c = client();
  const auto& lines = escorts(c).finaceCar_Fighting();
  // An empty log keeps the rows of the last one.
  if (lines.empty()) return;
  auto list = w(B::ListScroll3051);
  lists::fillRows<LogRow>(c, *list, static_cast<int>(lines.size()),
                          [&](const FormOf<LogRow>& row, int i) {
                            row.w(R::KXLabel3057)->setString(lines[static_cast<std::size_t>(i)]);
                          });
  lists::ListSlideControl(*list);
}

void EscortScreen::onRoad(host::WidgetEvent ev) {
  // Touches are dropped once Back or Close was pressed, while a new layout is pending, and while
  // no marker is recorded.
  if (cannotClick_ || unable_ || pos_.empty()) return;
  Client& c = client();
  auto& game = c.host().game();
  const auto picked = pickCart(pos_, ev.x, ev.y, kMarkerScale, game.getGameScreenScaleX(),
                               game.getGameScreenScaleY());
  if (!picked) return;
  escorts(c).viewCart(pos_[*picked].index, whileOpen(&EscortScreen::detailShown));
}

// Runs when the look at a cart completes. The detail or the cart may have gone by then, so both
// are checked; a cart with no time left gets only a short notice instead of the popup.
void EscortScreen::detailShown() {
  Client& c = client();
  auto& e = escorts(c);
  const auto& detail = e.finaceCar_One();
  const EscortCart* cart = e.pickedCart();
  if (!detail || !cart) {
    c.log().line("escort: the cart looked at is no longer on the road; nothing is shown");
    return;
  }
  if (detail->remain <= 0) {
    c.get<FeatureHooks>().showFloat(cart->id == e.ownId() ? kOwnSettling : kOtherSettling);
    return;
  }
  CartPopup::open(c);
}

void EscortScreen::onGetCart(host::WidgetEvent) {
  escorts(client()).wannaEscort(0, whileOpen(&EscortScreen::offerShown));
}

void EscortScreen::offerShown() {
  Client& c = client();
  if (!escorts(c).newfinaceCar_Data()) {
    c.log().line("escort: no cart offer came; the offer is not shown");
    return;
  }
  OfferPanel::open(c);
}

void EscortScreen::onOtherCarts(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(kButtonSound);
  if (unable_) return;
  escorts(client()).otherCarts();
}

// Goes back to the hub that `onOpen` hid, whereas `onClose` closes the hub as well.
void EscortScreen::onBack(host::WidgetEvent) {
  cannotClick_ = true;
  activity::hub::back(client(), std::nullopt);
  close();
}

void EscortScreen::onClose(host::WidgetEvent) {
  // Taken before `close()`, so the hub call afterwards reads nothing from the closed screen.
  Client& c = client();
  cannotClick_ = true;
  close();
  activity::hub::close(c);
}

void EscortScreen::onRules(host::WidgetEvent) { client().get<Rules>().getEventRule(kRulesTopic); }

// ============================================================================ the offer

void OfferPanel::bind(Binder<OfferPanel, Layout>& b) {
  b.touch(G::KXWidget57, TouchEvent::UpInside, "GainFinaCar", &OfferPanel::onRoll);
  b.touch(G::KXWidget3063, TouchEvent::UpInside, "getFinanceCar_Widget_Event_TouchUpInside",
          &OfferPanel::onStart);
  b.touch(G::KXWidget3064, TouchEvent::UpInside, "refresh_FinanceCar_Widget_Event_TouchUpInside",
          &OfferPanel::onRefresh);
  b.touch(G::KXWidget332, TouchEvent::UpInside, "getFinanceCarclose_Widget_Event_TouchUpInside",
          &OfferPanel::onClose);
}

void OfferPanel::onOpen() {
  const auto& offer = escorts(client()).newfinaceCar_Data();
  // Without an offer the defaults stand in: zero times and awards, and a flag of -1, which leads
  // to the state before a roll.
  const CartOffer o = offer.value_or(CartOffer{});
  for (std::size_t k = 0; k < kGrades.size(); ++k) {
    w(kGrades[k].transport)->setString(timeText(o.grades[k].transport));
    w(kGrades[k].award)->setString(std::to_string(o.grades[k].award));
    lists::setPicture(w(kGrades[k].picture).get(), kCartAtlas, static_cast<int>(k));
  }
  unlightAll();
  // A grade rolled earlier is lit at once, without the running light, and the roll button goes.
  // Otherwise the start and re-roll controls stay hidden until `rolled` shows them.
  if (o.flag >= 0) {
    w(G::KXLabel3133)->setString(std::to_string(o.refreshcost));
    light(static_cast<int>(o.flag), true);
    w(G::KXWidget57)->setVisible(false);
  } else {
    showStartControls(false);
  }
}

void OfferPanel::showStartControls(bool shown) {
  for (auto name : {G::KXWidget3063, G::KXWidget3064, G::KXWidget246, G::KXWidget244,
                    G::KXWidget243}) {
    w(name)->setVisible(shown);
  }
}

void OfferPanel::light(int frame, bool lit) {
  // The frame can come straight from the server's flag, so a number outside the three grades
  // lights nothing instead of reading past the table.
  if (frame < 0 || frame >= static_cast<int>(kGrades.size())) return;
  lists::setPicture(w(kGrades[static_cast<std::size_t>(frame)].frame).get(), kActivityAtlas,
                    lit ? kLit : kUnlit);
}

void OfferPanel::unlightAll() {
  for (int k = 0; k < static_cast<int>(kGrades.size()); ++k) light(k, false);
}

void OfferPanel::onRoll(host::WidgetEvent) {
  Client& c = client();
  c.get<AudioPlayer>().playId(kButtonSound);
  // Roll, re-roll and start all wait until the light has stopped, so no request goes out before
  // the player has seen the grade.
  if (marqueeRuns()) return;
  escorts(c).wannaEscort(1, whileOpen(&OfferPanel::rolled));
}

void OfferPanel::rolled() {
  const auto& offer = escorts(client()).newfinaceCar_Data();
  w(G::KXWidget57)->setVisible(false);
  showStartControls(true);
  w(G::KXLabel3133)->setString(std::to_string(offer ? offer->refreshcost : 0));
  unlightAll();
  // Nine steps are three full rounds and end on frame 0, so adding the flag ends on the rolled
  // grade: flag 2 gives 11 steps, and 11 mod 3 is 2.
  if (offer) marquee(kBaseSteps + offer->flag);
}

void OfferPanel::onRefresh(host::WidgetEvent) {
  Client& c = client();
  c.get<AudioPlayer>().playId(kButtonSound);
  if (marqueeRuns()) return;
  escorts(c).wannaEscort(2, whileOpen(&OfferPanel::refreshed));
}

void OfferPanel::refreshed() {
  Client& c = client();
  c.get<FeatureHooks>().showFloat(kRefreshed);
  // The marquee puts out only the frame of the step before. Without this, an earlier grade 2 would
  // stay lit beside frame 1 during the first step.
  unlightAll();
  if (const auto& offer = escorts(c).newfinaceCar_Data()) marquee(kBaseSteps + offer->flag);
}

void OfferPanel::onStart(host::WidgetEvent) {
  Client& c = client();
  c.get<AudioPlayer>().playId(kButtonSound);
  if (marqueeRuns()) return;
  escorts(c).startEscort(whileOpen(&OfferPanel::started));
}

void OfferPanel::started() { close(); }

void OfferPanel::onClose(host::WidgetEvent) { close(); }

// Resets all three counters, since a run left at a later step would begin slow and end on another
// frame.
void OfferPanel::marquee(std::int64_t steps) {
  endMarquee();
  stepsLeft_ = steps;
  ticks_ = 0;
  step_ = 1;
  marquee_.start(kMarqueeTick, whileOpen(&OfferPanel::marqueeTick));
}

void OfferPanel::marqueeTick(double) {
  if (stepsLeft_ <= 0) {
    endMarquee();
    return;
  }
  // Step k waits k ticks, which is what slows the light down. Nine steps take 1 + 2 + ... + 9 = 45
  // ticks, about 0.45 seconds at 0.01 each; the tick after the last step stops the timer.
  if (++ticks_ != step_) return;
  --stepsLeft_;
  // Step k lights frame k mod 3 and puts out the one step k - 1 lit.
  light(step_ % 3, true);
  light((step_ - 1) % 3, false);
  ++step_;
  ticks_ = 0;
}

void OfferPanel::endMarquee() { marquee_.stop(); }

// ============================================================================ the cart popup

void CartPopup::bind(Binder<CartPopup, Layout>& b) {
  b.touch(J::KXWidget204, TouchEvent::UpInside, "Rob_FinaceCar", &CartPopup::onRob);
  b.touchOp(J::form, TouchEvent::UpInside, "ClickOutSide_CloseForm");
}

void CartPopup::onOpen() {
  Client& c = client();
  widget = w(J::KXWidget201).ptr();
  auto& e = escorts(c);
  const CartDetail detail = e.finaceCar_One().value_or(CartDetail{});
  const EscortCart* cart = e.pickedCart();
  const EscortCart shown = cart ? *cart : EscortCart{};
  lists::showText(*w(J::KXLabel203), shown.name, shown.namecolor);
  w(J::KXLabel209)->setString(std::to_string(detail.zhanli));
  w(J::KXLabel213)->setString(timeText(detail.remain));
  w(J::KXLabel212)->setString(std::to_string(detail.robedtimes) + "/" +
                              std::to_string(detail.totaltimes));
  w(J::KXLabel211)->setString(std::to_string(detail.award));
  auto rob = w(J::KXWidget204);
  const bool mine = cart && cart->id == e.ownId();
  // The player's own cart is never counted as spent because its rob button is hidden anyway. For
  // another's cart, 3 robberies out of 3 grey the button and take its touches away, while 2 out of
  // 3 leave it usable.
  const bool spent = !mine && detail.robedtimes >= detail.totaltimes;
  rob->setVisible(!mine);
  lists::setBtnGray(rob.get(), spent);
  rob->setTouchEnabled(!spent);
  if (mine) lists::setPicture(w(J::KXWidget208).get(), kActivityAtlas, kOwnPicture);
  remainFrom_ = detail.remain;
  countdown_.startCounting(1.0, whileOpen(&CartPopup::tick));
}

// Works like the road's `ownTick`, but at zero it only changes the text and stops; no request is
// sent.
void CartPopup::tick(std::int64_t elapsed) {
  const std::int64_t left = remainFrom_ - elapsed;
  if (left > 0) {
    w(J::KXLabel213)->setString(timeText(left));
    return;
  }
  w(J::KXLabel213)->setString(kSettling);
  countdown_.stop();
}

void CartPopup::onRob(host::WidgetEvent) {
  Client& c = client();
  c.get<AudioPlayer>().playId(kButtonSound);
  // No cart is passed: the handle robs the one `viewCart` kept as picked.
  escorts(c).Rob_FinaceCar();
}

}  // namespace pilgrim::escort
