/*
 * Draws the partner training and evolution panel and drives it from the records that RoleHandle
 * keeps. A partner's values are requested once for his position, then buttons, cards, pillars and
 * piece icons are painted from his record. A tap in the list arrives as two events: the list
 * stores the index in touchedPartner_, and the row's handler compares it with shownPartner_ to
 * decide on a switch. Training and evolving share one send helper that updates the record before
 * anything is drawn from it. Training then moves the pillars, while evolving runs a timed chain of
 * flying particles, a card pulse and a skeleton animation.
 */
#include "rolescreen/godhood_panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/client.h"
#include "framework/formats.h"
#include "framework/app.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/constants.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/feature_hooks.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "messages/roll_messages.h"
#include "network/response_service.h"
#include "role/role_handle.h"
#include "role/role_pack_handle.h"
#include "kit/member_rows.h"
#include "rolescreen/party.h"
#include "rolescreen/requests.h"

namespace pilgrim::rolescreen {

namespace {

using G = GodhoodPanel::Layout;

constexpr int kSoundSuccess = 8;
// The next-quality card is hidden once its quality would pass this value.
constexpr int kTopQuality = 7;
// How far a fill travels from empty to full: a value of 50 out of 200 raises it by 72.5.
constexpr float kPillarHeight = 290;
constexpr int kTavernIcon = 19;
constexpr int kFlyParticle = 602, kTopParticle = 722;
// The first counts ticks of a particle's own timer, the second ticks of evolveTimer_, which starts
// only after the flight and the card pulse.
constexpr int kFlySteps = 30, kCardsRedrawTick = 40;
constexpr float kFlyFromY = 315;
constexpr host::Color3 kYellow{255, 240, 0}, kRedNeed{255, 0, 0}, kGreenNeed{128, 255, 128};
constexpr host::Color3 kCostRed{255, 1, 1}, kCostGreen{1, 255, 1};


// Row 0 is refused like anything past the end, and the range test comes before the cast, so a
// negative quality never becomes a huge index. Callers have to test for null.
const PetQuality* petQuality(std::int64_t q) {
  if (q < 1 || q >= static_cast<std::int64_t>(PET_QUALITY.size())) return nullptr;
  return &PET_QUALITY[static_cast<std::size_t>(q)];
}

// One pillar's widgets. Only the fill moves; the clip has its touches turned off in build, and the
// label takes the value and maximum as text.
struct Pillar {
  const WidgetName<G>* clip;
  const WidgetName<G>* fill;
  const WidgetName<G>* label;
};
// The order must match sg.pillars and pillarBase_, which are read with the same index.
const Pillar kPillars[4] = {
    {&G::KXScrollView21, &G::KXWidget31, &G::KXLabel41},
    {&G::KXScrollView22, &G::KXWidget32, &G::KXLabel42},
    {&G::KXScrollView23, &G::KXWidget33, &G::KXLabel43},
    {&G::KXScrollView24, &G::KXWidget34, &G::KXLabel44},
};
struct Card {
  const WidgetName<G>* frame;
  const WidgetName<G>* portrait;
  const WidgetName<G>* badge;
  const WidgetName<G>* name;
};
// Index 0 is the card of the present quality, index 1 that of the next one; drawCard takes this
// index as its side.
const Card kCards[2] = {{&G::KXWidget60, &G::KXWidget61, &G::KXWidget62, &G::KXLabel63},
                        {&G::KXWidget65, &G::KXWidget66, &G::KXWidget67, &G::KXLabel68}};

// Gray changes just the look, so touch is switched along with it; otherwise a gray button would
// still send its request.
void setEnabled(host::Widget& b, bool on) {
  b.setGray(!on);
  b.setTouchEnabled(on);
}

// Takes the pointer by reference and clears it, so the caller's field is null afterwards. A null
// or already detached node is accepted.
void removeNode(host::WidgetPtr& node) {
  if (node && node->getParent()) node->removeFromParent();
  node.reset();
}

}  // namespace

void GodhoodPanel::bind(Binder<GodhoodPanel, Layout>& b) {
  // This event merely records which row was touched; the switch to that partner happens in
  // onMemberRow.
  b.listIndex(G::ListScroll10, "Role_Shenge_List_Selected", &GodhoodPanel::onPartnerTouched);
  b.scroll(G::ListScroll10.name, "Role_Shenge_List_Scroll", &GodhoodPanel::onListScroll);
  b.touch(G::KXWidget73, TouchEvent::UpInside, "Role_Shenge_Train", &GodhoodPanel::onTrain);
  b.touch(G::KXWidget76, TouchEvent::UpInside, "Role_Shenge_Evolve", &GodhoodPanel::onEvolve);
  b.checkState(G::KXCheckBox75.name, "Role_ShengePro_5_Selected", &GodhoodPanel::onFiveSteps);
  kit::TipCells<Layout>::bind(
      b, "ViewShengeDetails",
      std::array{G::KXWidget55, G::KXWidget56, G::KXWidget57, G::KXWidget58});
  b.touch(G::KXWidget79, TouchEvent::UpInside, "Role_shengeAddPiece", &GodhoodPanel::onAddPieces);
}

// The show is ended before the base class wipes the page, while its nodes and the touch blocker
// are still at hand. Dropping the figures keeps a later drawCard from trying to detach one that
// belonged to the wiped page.
void GodhoodPanel::wipe() {
  endShow();
  cardFigures_ = {};
  PageOf::wipe();
}

// Positions start at 0 and are checked here, so the draw methods can be given a stale or negative
// position and need only test for null.
role::PartnerPtr GodhoodPanel::partnerAt(Client& client, int k) {
  const auto& list = client.get<role::RoleHandle>().Back_Role_Data();
  if (k < 0 || k >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(k)];
}

// ---------------------------------------------------------------- showing

void GodhoodPanel::build(int k) {
  steps_ = 1;
  for (std::size_t p = 0; p < 4; ++p) {
    // The laid-out height is the empty mark that later moves are measured from, so it has to be
    // read before drawPillars first moves a fill.
    pillarBase_[p] = w(*kPillars[p].fill)->getPosition().y;
    w(*kPillars[p].clip)->setTouchEnabled(false);
  }
  for (const auto& card : kCards) w(*card.frame)->setTouchEnabled(false);
  touchedPartner_ = shownPartner_ = k;
  // The choice is also kept in RoleHandle, outside the panel; onPartnerTouched and showPartner
  // update the same field.
  client().get<role::RoleHandle>().role_mind.shengeIndex = k;
  fetchOnShowing(k);
  buildList(k);
}

void GodhoodPanel::showPartner(int k) {
  if (k == shownPartner_) return;
  const int from = shownPartner_;
  // switchRow copies touchedPartner_ into shownPartner_, so it has to hold the new position before
  // that call.
  touchedPartner_ = k;
  client().get<role::RoleHandle>().role_mind.shengeIndex = k;
  fetchOnShowing(k);
  switchRow(from, k);
}

void GodhoodPanel::batchPictures() {
  auto& batches = client().get<BatchTools>();
  auto batch = batches.obtainNewBatch(&owner());
  batches.addBatchByNodes(batch, {w(G::KXWidget2), w(G::KXWidget60), w(G::KXWidget65)});
  w(G::KXWidget2)->addChild(batch, -1);
}

// The flag stays up until fadedIn runs at the end of the sequence. Without it a second call would
// drop the opacity to 0 in the middle of the fade and run a second action beside the first.
void GodhoodPanel::fadeIn() {
  if (fadingIn_) return;
  fadingIn_ = true;
  form->setOpacity(0);
  form->runAction(actions::sequence(
      {actions::fadeTo(0.3, 255), actions::call(client().guard(), whileOpen(&GodhoodPanel::fadedIn))}));
}

void GodhoodPanel::fadedIn() { fadingIn_ = false; }

// Asks the server the first time a position is shown and draws straight from the record after
// that.
void GodhoodPanel::fetchOnShowing(int k) {
  auto p = partner(k);
  if (!p) return;
  if (fetched_[k]) {
    drawPartner(k);
    drawPieceIcons(k);
    return;
  }
  // Marked when the request leaves, not when it is answered, so showing the same partner again in
  // between sends no second request.
  fetched_[k] = true;
  client().get<ResponseService>().send(
      requests::ViewGodhood{.partnerId = static_cast<std::int32_t>(p->partnerId)},
      whileOpen(&GodhoodPanel::fetched, k));
}

// Drawing comes before the form is made visible, so a hidden form first appears with this
// partner's values on it.
void GodhoodPanel::fetched(int k) {
  drawPartner(k);
  drawPieceIcons(k);
  form->setVisible(true);
}

// ---------------------------------------------------------------- the partner list

void GodhoodPanel::buildList(int k) {
  auto& c = client();
  auto& role = c.get<role::RoleHandle>();
  const auto& list = role.Back_Role_Data();
  // getsgValue and memberRowOf count partners from 1 while the panel counts from 0: the partner at
  // index 0 is asked for as 1.
  for (std::size_t i = 0; i < list.size(); ++i) role.getsgValue(static_cast<std::int64_t>(i) + 1);
  auto view = w(G::ListScroll10);
  std::vector<kit::MemberRow> rows;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) rows.push_back(memberRowOf(role, i + 1));
  c.get<kit::MemberRows>().fill(*view, rows, k, self());
  lists::ListSlideControl(*view);
  touchedPartner_ = shownPartner_ = k;
  lists::isListInHeadOrEnd(1, w(G::KXWidget11).get(), w(G::KXWidget12).get(), *view);
  // The previous pair is passed in and the returned one kept, so that the next call, here or in
  // switchRow, continues from it.
  listBatch_ = c.get<BatchTools>().addRoleListBatch(&owner(), listBatch_.first, listBatch_.second,
                                                    view, k);
}

// Rebuilds just the two rows concerned, `from` as a normal row and `to` as the selected one,
// instead of filling the whole list again.
void GodhoodPanel::switchRow(int from, int to) {
  auto view = w(G::ListScroll10);
  auto& role = client().get<role::RoleHandle>();
  auto& rows = client().get<kit::MemberRows>();
  auto me = self();
  rows.rebuild(*view, from, memberRowOf(role, from + 1), false, me);
  if (auto selected = rows.rebuild(*view, to, memberRowOf(role, to + 1), true, me)) {
    auto frame = FormOf<kit::SelectedRow>(selected).w(kit::SelectedRow::KXWidget36);
    // The selected row's frame unfolds from zero height to full height in 0.1 seconds.
    frame->setScaleY(0);
    frame->runAction(actions::scaleTo(0.1, 1, 1));
  }
  // From now on a tap on this row switches at once, without a request.
  chosenBefore_[to] = true;
  shownPartner_ = touchedPartner_;
  listBatch_ = client().get<BatchTools>().addRoleListBatch(&owner(), listBatch_.first,
                                                           listBatch_.second, view, to);
}

// Stores the index for onMemberRow, which does not read its own event. A negative index leaves the
// earlier choice in place.
void GodhoodPanel::onPartnerTouched(host::WidgetEvent ev) {
  if (ev.index < 0) return;
  touchedPartner_ = ev.index;
  client().get<role::RoleHandle>().role_mind.shengeIndex = ev.index;
}

void GodhoodPanel::onListScroll(host::WidgetEvent) {
  lists::isListInHeadOrEnd(1, w(G::KXWidget11).get(), w(G::KXWidget12).get(),
                           *w(G::ListScroll10));
}

// Both ways out of onMemberRow end here: directly for a partner chosen before, or through the
// server's answer for a new one.
void GodhoodPanel::switchTo(int k) {
  client().get<RollMessages>().Close_RollMsg();
  switchRow(shownPartner_, k);
  drawPartner(k);
  drawPieceIcons(k);
}

// The first time a partner is chosen, rows and drawings wait for the server's answer. Until then
// shownPartner_ still names the old partner, and training and evolution act on him.
void GodhoodPanel::onMemberRow(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(kSoundButton);
  const int k = touchedPartner_;
  if (k == shownPartner_) return;
  auto p = partner(k);
  if (!p) return;
  if (chosenBefore_[k]) {
    switchTo(k);
    return;
  }
  client().get<ResponseService>().send(
      requests::ViewGodhood{.partnerId = static_cast<std::int32_t>(p->partnerId)},
      whileOpen(&GodhoodPanel::switchTo, k));
}

// ---------------------------------------------------------------- drawing

void GodhoodPanel::drawPartner(int k) {
  // Both flags are false for a full redraw: condition texts and figures are replaced too. After
  // training and during the evolution show they are partly kept.
  drawButtons(k, false);
  drawCards(k, false);
  drawPillars(k);
}

// Both costs are compared with the same stock, each on its own: with 30 pieces owned, a cost of 20
// is green and one of 40 is red.
void GodhoodPanel::drawCosts(int k) {
  auto p = partner(k);
  if (!p || !p->sg) return;
  const auto& sg = *p->sg;
  const std::int64_t owned = sg.sumnum.value_or(0);
  auto cost = [&](const WidgetName<G>& label, bool atEnd, std::int64_t n) {
    auto w = this->w(label);
    if (atEnd) {
      w->setString("已满级");
      w->setColor(kYellow);
      return;
    }
    w->setString(std::to_string(n));
    w->setColor(n > owned ? kCostRed : kCostGreen);
  };
  // Only the training cost grows with steps_: a cost1 of 12 reads 60 when five steps are chosen. A
  // missing iMark means training can go on, whereas a missing eMark means evolution is at its end;
  // drawButtons uses the same defaults.
  cost(G::KXLabel74, sg.iMark.value_or(1) == 0, sg.cost1 * steps_);
  cost(G::KXLabel77, sg.eMark.value_or(0) == 0, sg.cost2);
  w(G::KXLabel78)->setString(std::to_string(owned));
}

// With keepTexts the condition texts stay and only their colours, the buttons, the costs and the
// ready marker are renewed.
void GodhoodPanel::drawButtons(int k, bool keepTexts) {
  auto p = partner(k);
  if (!p || !p->sg) return;
  const auto& sg = *p->sg;
  setEnabled(*w(G::KXWidget76), sg.eMark.value_or(0) != 0);
  setEnabled(*w(G::KXWidget73), sg.iMark.value_or(1) != 0);
  auto need = [&](const WidgetName<G>& label, std::int64_t flag, const std::string& t, bool first) {
    auto w = this->w(label);
    if (flag == -1) {
      if (!keepTexts) w->setString(first ? "当前已进阶为最高品质" : "");
      if (first) w->setColor(kYellow);
      return;
    }
    if (!keepTexts) w->setString(t);
    w->setColor(flag == 0 ? kRedNeed : kGreenNeed);
  };
  // A missing flag becomes -1, which means there is no such condition; 0 is unmet and draws red,
  // and other values draw green. Without a first condition the top-quality text appears in yellow,
  // without a second one its label is just blank.
  const std::int64_t f1 = sg.flag1.value_or(-1), f2 = sg.flag2.value_or(-1);
  need(G::KXLabel71, f1, sg.need1.value_or(""), true);
  drawCosts(k);
  need(G::KXLabel72, f2, sg.need2.value_or(""), false);
  // The first condition must be met outright, while the second may also be absent: flags 1 and -1
  // are ready, -1 and 1 are not.
  const bool ready = f1 == 1 && (f2 == 1 || f2 == -1);
  // The marker is created the first time a partner is ready and afterwards only shown or hidden.
  // Creation may give null, so the pointer is tested again before each use.
  if (ready && !readyMarker_) {
    readyMarker_ = client().host().skeletonPlayer().createInUI("jinhua", "2", 30, 30, true);
    if (readyMarker_) w(G::KXWidget70)->addChild(readyMarker_);
  }
  if (readyMarker_) readyMarker_->setVisible(ready);
}

void GodhoodPanel::drawCard(int side, int k, bool keepFigures) {
  auto p = partner(k);
  if (!p) return;
  const auto& card = kCards[side];
  auto frame = w(*card.frame);
  // Side 1 looks one quality ahead. A partner of quality 6 draws cards 6 and 7; for one of quality
  // 7 the second would be 8, so it is hidden together with KXWidget69.
  const std::int64_t q = p->quality + side;
  if (side == 0) {
    auto caption = w(G::KXLabel64);
    const auto* row = petQuality(q);
    // A quality without a row leaves only the fixed part of the caption, in whatever colour it
    // had.
    caption->setString(std::string(row ? row->word : "") + "色武将");
    if (row) caption->setColor(formats::ConvertRGB(row->nameColor));
  } else {
    const bool beyond = q > kTopQuality;
    frame->setVisible(!beyond);
    w(G::KXWidget69)->setVisible(!beyond);
    if (beyond) return;
  }
  auto& fx = client().get<Effects>();
  // The old figure has to come off the portrait first, or two would lie on top of each other. The
  // evolution show keeps figure and name and changes only the quality art.
  if (!keepFigures) {
    if (cardFigures_[side] && cardFigures_[side]->getParent()) cardFigures_[side]->removeFromParent();
    cardFigures_[side] = fx.SetRoleSkeletonPicture(w(*card.portrait), p->actorname, 3, 1.0f, 0, 20);
    w(*card.name)->setString(p->name);
  }
  const auto* row = petQuality(q);
  if (row) lists::setPicture(w(*card.badge).get(), "ui", row->cardOverlay);
  lists::setNodeAnchorPoint(*frame, 0.5f, 0.5f);
  auto& skeletons = client().host().skeletonPlayer();
  // Quality 6 carries a skeleton animation and the top quality a particle effect. Each is created
  // at most once for a side while creation succeeds, then toggled, because the same card widgets
  // serve one partner after another and must lose the effect when the quality differs.
  if (q == 6) {
    if (!goldCards_[side]) {
      goldCards_[side] = skeletons.createInUI("jinka", "animation", 100, 140, true);
      if (goldCards_[side]) frame->addChild(goldCards_[side]);
    }
    if (goldCards_[side]) goldCards_[side]->setVisible(true);
  } else if (goldCards_[side]) {
    goldCards_[side]->setVisible(false);
  }
  if (q == kTopQuality) {
    if (!cardParticles_[side]) cardParticles_[side] = fx.Particle_effect(kTopParticle, frame, {.scaleX = 1.0f, .scaleY = 1.0f});
    if (cardParticles_[side]) cardParticles_[side]->setVisible(true);
  } else if (cardParticles_[side]) {
    cardParticles_[side]->setVisible(false);
  }
  if (row) {
    lists::setPicture(frame.get(), "ui", row->card);
    w(*card.name)->setColor(formats::ConvertRGB(row->nameColor));
  }
}

void GodhoodPanel::drawCards(int k, bool keepFigures) {
  drawCard(0, k, keepFigures);
  drawCard(1, k, keepFigures);
}

void GodhoodPanel::drawPillars(int k) {
  auto p = partner(k);
  if (!p || !p->sg) return;
  const auto& sg = *p->sg;
  for (std::size_t i = 0; i < 4; ++i) {
    auto fill = w(*kPillars[i].fill);
    const auto [value, max] = sg.pillars[i];
    w(*kPillars[i].label)->setString(std::to_string(value) + "/" + std::to_string(max));
    // A maximum of 0 has no height to fill: the pillar stays empty.
    const float rise = max > 0 ? static_cast<float>(value) / static_cast<float>(max) * kPillarHeight : 0;
    // A fill rises towards 0, where it is full: from a base of -290, a value of 50 out of 200 goes
    // to -217.5. The minimum stops a value above its maximum from pushing the fill past the top.
    const float y = std::min(pillarBase_[i] + rise, 0.0f);
    // A redraw can come during the half-second move, and two moves must not pull on one fill.
    // Stopping also drops a pending pillarsSettled call, which the new sequence of the fourth
    // pillar brings back.
    fill->stopAllActions();
    std::vector<host::ActionPtr> steps{actions::moveTo(0.5, {fill->getPosition().x, y})};
    // The four moves start together and last equally long, so the last pillar can report the end
    // for all of them.
    if (i == 3) {
      steps.push_back(actions::call(client().guard(), whileOpen(&GodhoodPanel::pillarsSettled)));
    }
    fill->runAction(actions::sequence(std::move(steps)));
  }
}

// Lets onTrain accept taps again.
void GodhoodPanel::pillarsSettled() { pillarsMoving_ = false; }

void GodhoodPanel::drawPieceIcons(int k) {
  auto p = partner(k);
  if (!p || !p->sg) return;
  const std::pair<const WidgetName<G>*, const WidgetName<G>*> pieces[] = {
      {&G::KXWidget80, &G::KXWidget81}, {&G::KXWidget82, &G::KXWidget83}, {&G::KXWidget84, &G::KXWidget85}};
  auto& looks = client().host().aniBridger();
  for (const auto& [frame, icon] : pieces) {
    auto f = w(*frame);
    looks.resetQuorelAnimate(*f, "ui", 63);
    f->setScale(0.2f);
    // The three places show the same piece. Without a piece_actor only the frames are reset, and
    // the icons keep the picture they had.
    if (p->sg->piece_actor) {
      auto i = w(*icon);
      looks.resetQuorelAnimate(*i, std::string(p->sg->piece_actor->actorname),
                               p->sg->piece_actor->actionId);
      i->setScale(0.2f);
    }
  }
}

// ---------------------------------------------------------------- training and evolution

void GodhoodPanel::onFiveSteps(host::WidgetEvent ev) {
  // Nothing is sent here; the count goes out with the next training request, and only the shown
  // cost changes now.
  steps_ = ev.checked ? 5 : 1;
  drawCosts(touchedPartner_);
}

void GodhoodPanel::onTrain(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(kSoundButton);
  // Taps are ignored while the fills are still moving after the last answer.
  if (pillarsMoving_) return;
  // The partner shown is the one trained.
  sendForShownPartner(requests::TrainGodhood{.steps = static_cast<std::uint8_t>(steps_)}, false,
                      &GodhoodPanel::trained);
}

// Runs after the record has taken the training, so these draws read the new numbers. The condition
// texts are kept and only recoloured.
void GodhoodPanel::trained(int k, std::int64_t) {
  drawButtons(k, true);
  // Set before the pillars are drawn, since the fourth pillar's sequence is what clears it.
  pillarsMoving_ = true;
  drawPillars(k);
  // The partner's new attributes and power on the page and its list, under the panel.
  client().get<role::RoleHandle>().changes.notify(role::RoleChange{role::RoleChange::Kind::Attributes});
}

void GodhoodPanel::onEvolve(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(kSoundButton);
  sendForShownPartner(requests::EvolvePartner{}, true, &GodhoodPanel::evolved);
}

// Listeners outside the panel hear of the evolution at once, while the panel's own pillars, cards
// and buttons wait for later steps of the show.
void GodhoodPanel::evolved(int k, std::int64_t partnerId) {
  auto& changes = client().get<role::RoleHandle>().changes;
  changes.notify(role::RoleChange{role::RoleChange::Kind::Attributes});
  changes.notify(role::RoleChange{role::RoleChange::Kind::PartnerEvolved, partnerId});
  startShow(k);
}

template <class Request>
void GodhoodPanel::sendForShownPartner(Request request, bool evolved,
                                       void (GodhoodPanel::*done)(int, std::int64_t)) {
  auto p = partner(shownPartner_);
  if (!p) return;
  // Position and id are fixed now, because another partner may be shown by the time the answer
  // comes.
  const int k = shownPartner_;
  const std::int64_t id = p->partnerId;
  Client* cp = &client();
  request.partnerId = static_cast<std::int32_t>(id);
  // The lambda holds the client and not the panel, so the record takes the change even when the
  // screen has closed meanwhile. The record comes before `answered`, whose handler draws from it.
  cp->get<ResponseService>().send(request, [cp, id, evolved, answered = whileOpen(done, k, id)] {
    cp->get<role::RoleHandle>().ChangePartenerDeta(id, evolved);
    answered();
  });
}

void GodhoodPanel::startShow(int k) {
  auto& c = client();
  // A show still in progress gives back its blocker and particles here, before the new ones
  // overwrite the pointers.
  endShow();
  touchBlocker_ = c.get<App>().disableUI();
  auto layer = w(G::KXWidget86);
  for (int i = 1; i <= 4; ++i) {
    const auto n = static_cast<std::size_t>(i - 1);
    // The particles start 123 points apart, at 97, 220, 343 and 466.
    const float x0 = 97.0f + 123.0f * static_cast<float>(i - 1);
    flying_[n] = c.host().particleUtils().playParticleWithId(kFlyParticle, layer.get(), x0, kFlyFromY);
    flySteps_[n] = 0;
    flyY_[n] = kFlyFromY;
    // try_emplace reuses the timer left from an earlier show. Particle numbers run from 1 as map
    // keys and tick arguments, but from 0 in the arrays.
    flyTimers_.try_emplace(i, *this).first->second.start(0, whileOpen(&GodhoodPanel::flyTick, i, k, x0));
  }
}

void GodhoodPanel::flyTick(int particle, int k, float x0, double) {
  const auto n = static_cast<std::size_t>(particle - 1);
  auto& node = flying_[n];
  const int s = ++flySteps_[n];
  // The climb shrinks by half a point a tick: step 1 adds 9.5, step 20 adds nothing and step 30
  // takes off 5. This bends the path into an arc that starts at 315 and ends at 382.5.
  flyY_[n] += static_cast<float>(20 - s) * 0.5f;
  // The horizontal place is worked out from the start point on every tick, so all four particles
  // end at 646: the one from 97 is at 371.5 after 15 steps.
  if (node) node->setPosition({x0 + static_cast<float>(s) * (646 - x0) / kFlySteps, flyY_[n]});
  if (s < kFlySteps) return;
  // It stops emitting where it ended; what it emitted fades out on the layer. The node goes with
  // the next show or the screen.
  if (node) client().host().particleUtils().stopSystem(*node);
  if (auto it = flyTimers_.find(particle); it != flyTimers_.end()) it->second.stop();
  // The four flights have the same number of steps, so the last particle alone carries the show on
  // to the card pulse.
  if (particle != 4) return;
  auto frame = w(G::KXWidget60);
  // Scaling works around the anchor, so a centred one makes the card pulse in place.
  lists::setNodeAnchorPoint(*frame, 0.5f, 0.5f);
  frame->runAction(actions::sequence({actions::scaleTo(0.2, 0.9f), actions::scaleTo(0.1, 1.1f),
                                      actions::scaleTo(0.1, 1.0f),
                                      actions::call(client().guard(), whileOpen(&GodhoodPanel::cardPulsed, k))}));
}

void GodhoodPanel::cardPulsed(int k) {
  auto& c = client();
  evolveAnim_ = c.host().skeletonPlayer().createInUI("jinhua", "jinhua", 590, 320, false);
  if (evolveAnim_) w(G::KXWidget86)->addChild(evolveAnim_);
  drawPillars(k);
  // evolveTick compares the count for equality, so a count left over from an earlier show would
  // miss the redraw.
  evolveTicks_ = 0;
  evolveTimer_.start(0.01, whileOpen(&GodhoodPanel::evolveTick, k));
}

void GodhoodPanel::evolveTick(int k, double) {
  auto& c = client();
  // Equality makes the redraw happen once in a show, while the timer keeps ticking until the
  // animation ends. The figures stay; quality art, texts and buttons change.
  if (++evolveTicks_ == kCardsRedrawTick) {
    drawCards(k, true);
    drawButtons(k, false);
  }
  auto& skeletons = c.host().skeletonPlayer();
  // A null animation counts as finished, so a failed creation does not leave touches blocked.
  if (evolveAnim_ && !skeletons.isOver(*evolveAnim_)) return;
  removeNode(evolveAnim_);
  evolveTimer_.stop();
  // Touches come back before the success animation plays, so the player need not wait for it.
  if (touchBlocker_) {
    c.get<App>().enableUI(touchBlocker_);
    touchBlocker_.reset();
  }
  // Unlike evolveAnim_, which is removed after each show, this one stays on the form and is
  // restarted for later evolutions.
  if (!successAnim_) {
    successAnim_ = skeletons.createInUI("shengji", "jinhuachenggong", 590, 320, false);
    if (successAnim_) form->addChild(successAnim_);
  } else {
    skeletons.setRestart(*successAnim_);
  }
  c.get<AudioPlayer>().playId(kSoundSuccess);
}

// Works at any stage and also when no show is running: each pointer is tested and then cleared, so
// a second call finds nothing to do and enableUI is not repeated for the same blocker.
void GodhoodPanel::endShow() {
  // The show belongs to the screen: a close in the middle of it leaves no touch blocker and no
  // flying particle behind.
  if (touchBlocker_) {
    client().get<App>().enableUI(touchBlocker_);
    touchBlocker_.reset();
  }
  for (auto& node : flying_) removeNode(node);
  removeNode(evolveAnim_);
}

// ---------------------------------------------------------------- the other buttons

std::optional<kit::Tip> GodhoodPanel::tipOf(int pillar) {
  // Pillars 0-3 are the detail rows 1-4.
  const auto& d = GOD_DETAIL[static_cast<std::size_t>(pillar) + 1];
  return kit::Tip{std::string(d.name), formats::ConvertRGB(d.nameColor), std::string(d.desc)};
}

// Leads to the tavern when its icon's state says it is enabled. A state without that value counts
// as not open and gives only the floating text.
void GodhoodPanel::onAddPieces(host::WidgetEvent) {
  auto& gm = client().get<GlobleManager>();
  if (!gm.getCurState(kTavernIcon).enabled.value_or(false)) {
    client().get<FeatureHooks>().showFloat(GlobleManager::kNotOpen);
    return;
  }
  gm.quickentry(owner().self(), GlobleManager::JumpMode::CloseCaller, QuickEntryId::Tavern);
  client().get<role::RolePackHandle>().clearNewMarks();
}

}  // namespace pilgrim::rolescreen
