/*
 * Plays the reward sequence after a dungeon is cleared: a record panel with stars and sliding
 * rows, then a table of reward cards. The panel counts down and, by button or by time, closes into
 * the card screen. There the rewards are dealt face up and turned down, and each pick is sent
 * through CopyHandle, whose card change comes back to redraw and turns the card. The last turn
 * reveals the leftover rewards in grey and starts the countdown for leaving. Both screens read
 * copy_clear, and the card screen numbers slots and cards from 1 while its arrays start at 0.
 */
#include "dungeon/card_screens.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "framework/audio_player.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "kit/hero.h"

namespace pilgrim::dungeon {

namespace {

using L = layouts::fuben_04;

constexpr int kHintSize = 35;
constexpr host::Color3 kTurnsColour{255, 240, 0};
constexpr int kWaitTag = 4101;
constexpr float kOffScreen = 1500;
// An index into faceX_, so it is one less than the slot number.
constexpr int kGatherSlot = 2;  // the backs gather on slot 3
constexpr int kParticleTag = -11112;

struct Slot {
  WidgetName<L> back, face, frame, icon, name, count;
};
// Row k belongs to slot k + 1; touchEach, fill and the turning steps all use this order, so the
// widgets of one slot must stay on one line.
constexpr std::array<Slot, CardScreen::kSlots> kSlotW{{
    {L::KXWidget305, L::KXWidget312, L::KXWidget313, L::KXWidget314, L::KXLabel316, L::KXLabel238},
    {L::KXWidget307, L::KXWidget322, L::KXWidget323, L::KXWidget324, L::KXLabel326, L::KXLabel240},
    {L::KXWidget308, L::KXWidget327, L::KXWidget328, L::KXWidget329, L::KXLabel331, L::KXLabel241},
    {L::KXWidget309, L::KXWidget332, L::KXWidget333, L::KXWidget334, L::KXLabel336, L::KXLabel242},
    {L::KXWidget310, L::KXWidget337, L::KXWidget338, L::KXWidget339, L::KXLabel341, L::KXLabel243},
}};

CopyHandle& copy(Client& c) { return c.get<CopyHandle>(); }

using FC = layouts::fuben_05;

constexpr const char* kStarSkeleton = "zaxing";
constexpr std::array<WidgetName<FC>, FirstClearScreen::kRows> kRowW{
    FC::KXWidget194, FC::KXWidget202, FC::KXWidget210, FC::KXWidget217};
constexpr std::array<double, FirstClearScreen::kRows> kRowStart{0, 0.15, 0.3, 0.55};
constexpr int kMostStars = 3;
constexpr double kFirstStar = 0.75;
constexpr double kNextStar = 0.35;
// Offsets from the panel's resting height; the final 0 brings the panel back to where the shake
// began.
constexpr std::array<float, 6> kShake{-15, 15, -8, 5, -3, 0};

}  // namespace

// ============================================================================ fuben_05

void FirstClearScreen::bind(Binder<FirstClearScreen, Layout>& b) {
  b.touch(FC::KXWidget221, TouchEvent::UpInside, "fuben_05_KXWidget221_Event_TouchUpInside",
          &FirstClearScreen::onContinue);
}

void FirstClearScreen::fuben_05_Open(Client& client) { open(client); }

// Sets up the hidden start state and launches two chains side by side: the header, which leads on
// to the stars, rows and countdown, and the shakes, which run on their own timer.
void FirstClearScreen::onOpen() {
  const CopyClearRecord& clear = copy(client()).copy_clear();
  for (std::size_t k = 0; k < kRowW.size(); ++k) {
    auto row = w(kRowW[k]);
    // The layout position has to be saved before the row is moved out, because slideRows later
    // brings it back to exactly this point.
    rowPlace_[k] = row->getPosition();
    row->setPosition({kOffScreen, rowPlace_[k].y});
  }
  w(FC::KXLabel196)->setString(std::to_string(clear.amount1));
  w(FC::KXLabel204)->setString(std::to_string(clear.amount2));
  w(FC::KXLabel212)->setString(CopyClearRecord::rounds(clear.myrecord));
  w(FC::KXLabel220)->setString(clear.recordText);
  w(FC::KXLabel218)->setString(CopyClearRecord::rounds(clear.maxrecord));
  // Stays hidden until rowsIn, when the countdown that deal() checks is running.
  w(FC::KXWidget221)->setVisible(false);
  auto base = w(FC::KXWidget186);
  base->setVisible(false);
  base->setOpacity(0);
  base->runAction(actions::sequence({actions::delay(0.3), actions::show(), actions::fadeTo(0.6, 255)}));
  header();
  // Each star won shakes the panel, from the open on.
  std::vector<host::ActionPtr> stars;
  // The delays add up: three stars shake at 0.75, 1.10 and 1.45 seconds after opening. More than
  // three count as three, and none leaves the list empty, so no action is run.
  for (std::int64_t k = 1; k <= std::min<std::int64_t>(clear.starNum, kMostStars); ++k) {
    stars.push_back(actions::delay(k == 1 ? kFirstStar : kNextStar));
    stars.push_back(actions::call(client().guard(), whileOpen(&FirstClearScreen::shake)));
  }
  if (!stars.empty()) form->runAction(actions::sequence(std::move(stars)));
}

// Drops the header in from 50 above its place while it grows from nothing to 1.5 and settles at 1.
// Both tracks take 0.5 seconds, so the stars start when the header is at rest.
void FirstClearScreen::header() {
  auto head = w(FC::KXWidget187);
  // The anchor is centred before the position is read, so the growth spreads from the middle and
  // `home` belongs to the new anchor.
  lists::setNodeAnchorPoint(*head, 0.5f, 0.5f);
  head->setScale(0);
  const host::Point home = head->getPosition();
  head->setPosition({home.x, home.y + 50});
  head->runAction(actions::spawn(
      {actions::sequence({actions::scaleTo(0.3, 1.5f), actions::scaleTo(0.2, 1.0f),
                          actions::call(client().guard(), whileOpen(&FirstClearScreen::showStars))}),
       actions::sequence({actions::moveTo(0.3, {home.x, home.y - 20}),
                          actions::moveTo(0.1, {home.x, home.y + 10}), actions::moveTo(0.1, home)})}));
}

void FirstClearScreen::showStars() {
  const std::int64_t stars = copy(client()).copy_clear().starNum;
  auto head = w(FC::KXWidget187);
  auto& skeletons = client().host().skeletonPlayer();
  const auto size = head->getContentSize();
  host::WidgetPtr smash;
  if (stars >= 1 && stars <= kMostStars) {
    smash = skeletons.createInUI(kStarSkeleton, std::to_string(stars), size.width / 2,
                                 size.height / 2 + 50, false);
  }
  // Covers both a star number outside 1 to 3 and a skeleton that could not be created. The rows
  // must still slide in, or the screen would never reach its button and countdown.
  if (!smash) {
    slideRows();
    return;
  }
  head->addChild(smash);
  // The rows start after 80 percent of the star animation, so a 2 second animation lets them in at
  // 1.6 seconds.
  head->runAction(actions::sequence(
      {actions::delay(0.8 * skeletons.getDuration(*smash)),
       actions::call(client().guard(), whileOpen(&FirstClearScreen::slideRows))}));
}

// Six moves of 0.05 seconds take 0.3, less than the 0.35 between stars. The panel is thus home
// again before the next shake reads its position; a longer shake would make it drift.
void FirstClearScreen::shake() {
  auto panel = w(FC::KXWidget235);
  const host::Point home = panel->getPosition();
  std::vector<host::ActionPtr> moves;
  for (float dy : kShake) moves.push_back(actions::moveTo(0.05, {home.x, home.y + dy}));
  panel->runAction(actions::sequence(std::move(moves)));
  client().get<AudioPlayer>().playId(kStarSound);
}

void FirstClearScreen::slideRows() {
  for (std::size_t k = 0; k < kRowW.size(); ++k) {
    const bool last = k + 1 == kRowW.size();
    const host::Point p = rowPlace_[k];
    // Each row overshoots by 20, comes back 10 past its place, then settles. The last row does
    // this in 0.15 seconds instead of 0.25 and alone calls rowsIn, so the button appears once,
    // after all rows are in.
    std::vector<host::ActionPtr> steps{
        actions::delay(kRowStart[k]), actions::moveTo(last ? 0.09 : 0.15, {p.x - 20, p.y}),
        actions::moveTo(last ? 0.03 : 0.05, {p.x + 10, p.y}), actions::moveTo(last ? 0.03 : 0.05, p)};
    if (last) steps.push_back(actions::call(client().guard(), whileOpen(&FirstClearScreen::rowsIn)));
    w(kRowW[k])->runAction(actions::sequence(std::move(steps)));
  }
}

void FirstClearScreen::rowsIn() {
  w(FC::KXWidget221)->setVisible(true);
  w(FC::KXLabel222)->setString(std::to_string(kDealAfter));
  counting_ = true;
  countdown_.startCounting(1.0, whileOpen(&FirstClearScreen::tick));
}

void FirstClearScreen::tick(std::int64_t elapsed) {
  w(FC::KXLabel222)->setString(std::to_string(std::max<std::int64_t>(0, kDealAfter - elapsed)));
  // The comparison is strict, so the label shows 0 for one tick before the cards are dealt.
  if (elapsed > kDealAfter) deal();
}

void FirstClearScreen::onContinue(host::WidgetEvent) { deal(); }

// Reached from both the button and the countdown; counting_ lets only the first through, so the
// card screen opens once.
void FirstClearScreen::deal() {
  if (!counting_) return;
  counting_ = false;
  countdown_.stop();
  // The callback runs as this screen closes, so it holds the client and not the screen.
  Client* c = &client();
  close([c] { CardScreen::fuben_04_Open(*c, std::nullopt); });
}

// ============================================================================ fuben_04

void CardScreen::bind(Binder<CardScreen, Layout>& b) {
  b.touch(L::form, TouchEvent::UpInside, "fuben_04_Widget_Event_TouchUpInside",
          &CardScreen::onScreen);
  b.touch(L::KXWidget302, TouchEvent::UpInside, "fuben_04_KXWidget302_Event_TouchUpInside",
          &CardScreen::onReturn);
  b.touchEach(kSlotW, &Slot::back, TouchEvent::UpInside, "fuben_04_KXWidget305_Event_TouchUpInside",
              &CardScreen::onBack);
}

void CardScreen::fuben_04_Open(Client& client, std::optional<std::int64_t> mode) {
  open(client, mode);
}

// Mode 1 lays out a table on which cards may already be turned; any other mode, or none, deals a
// new one.
void CardScreen::onOpen(std::optional<std::int64_t> mode) {
  follow(copy(client()).changes);
  const auto& vips = client().get<GlobleManager>().equipColors().CardVIPnum;
  // The table keeps slot 0 unused once the equipment-colour push has filled it.
  std::vector<std::int64_t> table(vips.size() > 1 ? vips.begin() + 1 : vips.end(), vips.end());
  const std::int64_t vip =
      kit::Hero(client()).vip();
  turns_ = cardTurns(table, vip);
  // Recorded before deal() moves the faces off screen; dealing, gathering and laying out all take
  // a slot's x from here.
  for (int k = 0; k < kSlots; ++k) faceX_[static_cast<std::size_t>(k)] = w(kSlotW[k].face)->getPosition().x;
  w(L::KXWidget302)->setVisible(false);
  if (mode == 1) {
    layOut();
  } else {
    deal();
  }
}

// The counterpart of onBack: the card change brings the slot and card of the latest turn, and
// nothing happens when no turn is held.
void CardScreen::redraw(CopyChange what) {
  if (what != CopyChange::Card) return;
  const auto& turn = copy(client()).lastTurn();
  if (turn) MovepaiTurnover(static_cast<int>(turn->slot), static_cast<std::size_t>(turn->card), turn->last);
}

void CardScreen::hintText(const std::string& markup) {
  // The former text is removed first, so repeated calls replace the hint and do not stack. If no
  // new text can be made, hint_ stays empty.
  if (hint_) hint_->removeFromParent();
  hint_.reset();
  if (auto shown = richtext::creatTextPicInNode(client(), *form, markup, 1280.0f, 0.5f, 0.8f)) {
    hint_ = shown->node;
  }
}

void CardScreen::hint() {
  std::vector<richtext::Span> spans;
  for (const auto& span : cardHint(turns_, copy(client()).copy_clear().canDropTimes)) {
    richtext::Span s{span.text, kHintSize};
    // Only white is told apart: a span of any other colour is drawn in kTurnsColour, whatever its
    // own value.
    if (span.color != 0xFFFFFF) s.colour = kTurnsColour;
    spans.push_back(std::move(s));
  }
  hintText(richtext::paragraph(spans));
}

// Puts reward `card` on slot `slot`, both from 1. The two differ as soon as the player picks out
// of order, and a number out of range leaves the slot as it was.
void CardScreen::fill(int slot, std::size_t card) {
  const auto& awards = copy(client()).copy_clear().awards;
  if (slot < 1 || slot > kSlots || card < 1 || card > awards.size()) return;
  const DungeonCardRecord& r = awards[card - 1];
  const Slot& s = kSlotW[static_cast<std::size_t>(slot - 1)];
  if (r.look.frame >= 0) lists::setPicture(w(s.frame).get(), "ui", r.look.frame);
  auto icon = w(s.icon);
  if (r.icon) lists::setPicture(icon.get(), std::string(r.icon->actorname), r.icon->actionId);
  w(s.name)->setString(r.name);
  w(s.count)->setString(r.numstr);
  // A negative particle number is passed on as no particle, not skipped, so the call is made for
  // each filled slot.
  client().get<Effects>().Particle_effect(
      r.look.particle >= 0 ? std::optional<int>(r.look.particle) : std::nullopt, icon.ptr());
}

// Shows reward k on slot k, slides all faces in together within 0.25 seconds, and leaves them up
// for kFaceUpWait before turnDown. The backs stay hidden and untouchable until then, so no card
// can be picked during the preview.
void CardScreen::deal() {
  turned_.fill(false);
  hintText(richtext::paragraph({{"请点击翻牌，获得奖励", kHintSize}}));
  for (int k = 1; k <= kSlots; ++k) {
    const Slot& s = kSlotW[static_cast<std::size_t>(k - 1)];
    auto back = w(s.back);
    auto face = w(s.face);
    back->setVisible(false);
    back->setTouchEnabled(false);
    face->setTouchEnabled(false);
    fill(k, static_cast<std::size_t>(k));
    face->setVisible(true);
    const float x = faceX_[static_cast<std::size_t>(k - 1)];
    const float y = face->getPosition().y;
    face->setPosition({kOffScreen, y});
    auto down = whileOpen(&CardScreen::turnDown, k);
    face->runAction(actions::sequence(
        {actions::moveTo(0.15, {x - 20, y}), actions::moveTo(0.05, {x + 10, y}),
         actions::moveTo(0.05, {x, y}),
         actions::call(client().guard(), whileOpen(&CardScreen::markWaiting, k)),
         actions::tagged(actions::sequence({actions::delay(kFaceUpWait),
                                            actions::call(client().guard(), down)}),
                         kWaitTag)}));
  }
}

// Set only once the face has arrived, so a tap during the slide cannot turn the slot down.
void CardScreen::markWaiting(int slot) { waiting_[static_cast<std::size_t>(slot - 1)] = true; }

void CardScreen::startTurn(int slot) {
  client().host().animationPlayer().setXYZRoate(*w(kSlotW[static_cast<std::size_t>(slot - 1)].back),
                                                0, 12, 0, 1, 0, false);
}

// Swaps face for back, then gathers the back on the middle slot and returns it: 0.5 + 0.1 + 0.3 =
// 0.9 seconds. Reached by the end of the wait or by a tap on the screen.
void CardScreen::turnDown(int slot) {
  const auto k = static_cast<std::size_t>(slot - 1);
  waiting_[k] = false;
  const Slot& s = kSlotW[k];
  auto back = w(s.back);
  auto face = w(s.face);
  face->stopActionByTag(kWaitTag);
  face->setVisible(false);
  back->setVisible(true);
  const float x = faceX_[k];
  const float y = back->getPosition().y;
  back->setPosition({x, y});
  auto ready = whileOpen(&CardScreen::hint);
  // Touch is enabled after the back has returned, so a card cannot be picked while the cards are
  // gathered.
  auto touchable = [back = back.ptr()] { back->setTouchEnabled(true); };
  back->runAction(actions::sequence(
      {actions::moveTo(0.5, {faceX_[kGatherSlot], y}), actions::delay(0.1),
       actions::moveTo(0.3, {x, y}), actions::call(client().guard(), touchable),
       actions::call(client().guard(), ready)}));
}

// Restores the table without animation. Rewards with a slot go face up there: the first reward
// with windex 4 fills slot 4 as card 1. The other slots show their backs while turns remain, and
// otherwise their faces, which reveal then fills.
void CardScreen::layOut() {
  turned_.fill(false);
  hint();
  const auto& clear = copy(client()).copy_clear();
  for (int k = 1; k <= kSlots; ++k) {
    auto face = w(kSlotW[static_cast<std::size_t>(k - 1)].face);
    face->setPosition({faceX_[static_cast<std::size_t>(k - 1)], face->getPosition().y});
  }
  for (std::size_t card = 0; card < clear.awards.size(); ++card) {
    const auto& r = clear.awards[card];
    // Rewards that were not drawn have no slot, and a number outside the table would index past
    // the arrays.
    if (!r.windex || *r.windex < 1 || *r.windex > kSlots) continue;
    const int slot = static_cast<int>(*r.windex);
    const Slot& s = kSlotW[static_cast<std::size_t>(slot - 1)];
    w(s.back)->setVisible(false);
    w(s.face)->setVisible(true);
    fill(slot, card + 1);
    turned_[static_cast<std::size_t>(slot - 1)] = true;
  }
  const bool noneLeft = clear.canDropTimes <= 0;
  for (int k = 1; k <= kSlots; ++k) {
    if (turned_[static_cast<std::size_t>(k - 1)]) continue;
    const Slot& s = kSlotW[static_cast<std::size_t>(k - 1)];
    w(s.back)->setVisible(!noneLeft);
    w(s.face)->setVisible(noneLeft);
  }
  // Must follow the loops above, since reveal takes every slot not marked in turned_ as one to
  // fill.
  if (noneLeft) reveal(false);
}

void CardScreen::onScreen(host::WidgetEvent) {
  // The face-up wait of the deal may be cut short, slot after slot.
  for (int k = 1; k <= kSlots; ++k) {
    // Stops at the first slot not waiting, so a tap after the cards have been turned down does
    // nothing.
    if (!waiting_[static_cast<std::size_t>(k - 1)]) break;
    turnDown(k);
  }
}

// Only sends the request, with the card number raised from 0-based to 1-based. The card itself
// turns when the change reaches redraw, because the reward is not known here.
void CardScreen::onBack(int card, host::WidgetEvent) {
  if (copy(client()).copy_clear().canDropTimes <= 0) return;
  copy(client()).fanpai(static_cast<std::int64_t>(card) + 1);
}

// Turns one picked card in two halves: the back spins, halfTurned swaps in the face, and faceUp
// ends the spin. A slot already turned is ignored, so a repeated change does not play twice.
void CardScreen::MovepaiTurnover(int slot, std::size_t card, bool last) {
  if (slot < 1 || slot > kSlots || turned_[static_cast<std::size_t>(slot - 1)]) return;
  const Slot& s = kSlotW[static_cast<std::size_t>(slot - 1)];
  // Filled while the face is still hidden, so the right reward is in place when halfTurned shows
  // it.
  fill(slot, card);
  hint();
  turned_[static_cast<std::size_t>(slot - 1)] = true;
  auto back = w(s.back);
  back->setVisible(true);
  back->setTouchEnabled(false);
  w(s.face)->setTouchEnabled(false);
  client().host().animationPlayer().setXYZRoate(*back, 0, 12, 0, 1, 0, false);
  std::vector<host::ActionPtr> steps{
      actions::delay(kHalfTurn),
      actions::call(client().guard(), whileOpen(&CardScreen::halfTurned, slot)),
      actions::delay(kHalfTurn),
      actions::call(client().guard(), whileOpen(&CardScreen::faceUp, slot))};
  // The leftovers wait until this card is fully up, plus 0.1 seconds.
  if (last) {
    steps.push_back(actions::delay(0.1));
    steps.push_back(actions::call(client().guard(), whileOpen(&CardScreen::revealNow)));
  }
  back->runAction(actions::sequence(std::move(steps)));
}

// Swaps the widgets in the middle of the turn. The face and its frame start from 90 where the back
// started from 0, so the motion reads as one turn; icon and name stay hidden until faceUp.
void CardScreen::halfTurned(int slot) {
  const Slot& s = kSlotW[static_cast<std::size_t>(slot - 1)];
  auto& player = client().host().animationPlayer();
  auto back = w(s.back);
  back->setVisible(false);
  w(s.face)->setVisible(true);
  w(s.icon)->setVisible(false);
  w(s.name)->setVisible(false);
  player.wipeXYZRoate(*back);
  player.setXYZRoate(*w(s.face), 90, 12, 0, 1, 0, false);
  player.setXYZRoate(*w(s.frame), 90, 12, 0, 1, 0, false);
}

void CardScreen::faceUp(int slot) {
  const Slot& s = kSlotW[static_cast<std::size_t>(slot - 1)];
  auto& player = client().host().animationPlayer();
  player.wipeXYZRoate(*w(s.face));
  player.wipeXYZRoate(*w(s.frame));
  w(s.icon)->setVisible(true);
  w(s.name)->setVisible(true);
  w(s.face)->setTouchEnabled(true);
}

void CardScreen::revealNow() { reveal(true); }

// Gives each slot still unturned one of the rewards not won, then offers the way out. It runs once
// per screen, since a second run would shuffle again and restart the countdown.
void CardScreen::reveal(bool animated) {
  if (revealed_) return;
  revealed_ = true;
  auto& clear = copy(client()).copy_clear();
  // The leftover rewards in a drawn order: equal draws keep their positions' order.
  std::vector<std::int64_t> draws;
  for (std::size_t p = 0; p < clear.awards.size(); ++p) draws.push_back(client().host().random().next(1, 5));
  std::vector<std::size_t> order(clear.awards.size());
  std::iota(order.begin(), order.end(), 0);
  // Draws of 3, 1, 3, 2, 5 give the order 1, 3, 0, 2, 4: positions 0 and 2 tie and keep their
  // order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return draws[a] < draws[b]; });
  for (int k = 1; k <= kSlots; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    if (turned_[i]) continue;
    turned_[i] = true;
    // Searches from the start for each slot, so a reward just placed is passed over only if its
    // flag has become 1 by then.
    auto it = std::find_if(order.begin(), order.end(),
                           [&](std::size_t p) { return clear.awards[p].flag != 1; });
    if (it == order.end()) continue;
    // placeCard takes the position from 0, while fill on the next line takes the card from 1.
    copy(client()).placeCard(*it, k);
    fill(k, *it + 1);
    const Slot& s = kSlotW[i];
    // Grey sets the leftovers apart from the rewards won, and the particle that fill may have
    // added is hidden for the same reason.
    for (auto name : {s.frame, s.icon, s.back, s.face}) w(name)->setGray(true);
    if (auto particle = w(s.icon)->getNodeByTag(kParticleTag)) particle->setVisible(false);
    // Without animation nothing needs turning, as layOut has already made these faces visible.
    if (animated) {
      auto back = w(s.back);
      back->runAction(actions::sequence(
          {actions::delay(0.3), actions::call(client().guard(), whileOpen(&CardScreen::startTurn, k)),
           actions::delay(kHalfTurn),
           actions::call(client().guard(), whileOpen(&CardScreen::halfTurned, k)),
           actions::delay(kHalfTurn),
           actions::call(client().guard(), whileOpen(&CardScreen::faceUp, k))}));
    }
  }
  w(L::KXWidget302)->setVisible(true);
  startExitCountdown();
}

void CardScreen::startExitCountdown() {
  auto label = w(L::KXLabel303);
  label->setString(std::to_string(kExitAfter));
  // The countdown holds the screen weakly, so it does not keep a closed screen alive, and each
  // tick checks that the screen is still open before touching its widgets.
  auto weak = std::weak_ptr<CardScreen>(self());
  exitCountdown_.startCounting(
      1.0, [weak](std::int64_t elapsed) {
        auto me = weak.lock();
        if (!me || !me->isOpen()) return;
        me->w(L::KXLabel303)->setString(std::to_string(std::max<std::int64_t>(0, kExitAfter - elapsed)));
        // The label reaches 0 one tick before the exit is sent, and exitSent_ keeps later ticks
        // from sending it again.
        if (elapsed <= kExitAfter || me->exitSent_) return;
        me->exitSent_ = true;
        me->exitCountdown_.stop();
        copy(me->client()).exitFuben();
      });
}

void CardScreen::onReturn(host::WidgetEvent) { copy(client()).exitFuben(); }

}  // namespace pilgrim::dungeon
