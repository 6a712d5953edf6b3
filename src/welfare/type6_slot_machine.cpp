/*
 * Runs the slot machine from its first drawing to the result of a spin. `build` fills the reels
 * and starts the idle animation; `onSpin` sends the request, `spun` starts the animation and the
 * reels from the content the server sent, and `afterSpin` redraws the texts later. `spinOut_`
 * covers the wait for the reply and `turning` the time the reels run, so together they keep spins
 * from overlapping. Each step fetches the content again and does without it when there is none.
 */
#include "welfare/type6_slot_machine.h"

#include "framework/constants.h"
#include "framework/effects/actions.h"
#include "framework/effects/effects.h"
#include "framework/effects/rules.h"
#include "framework/screens.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "kit/award_cells.h"
#include "rewards/rewards.h"
#include "welfare/games.h"
#include "welfare/ranking.h"

namespace pilgrim::welfare {

namespace {
using P = layouts::fuli_11;
using C = layouts::fuli_12;
constexpr WidgetName<P> kReels[] = {P::KXScrollView68, P::KXScrollView70, P::KXScrollView72};
constexpr host::Point kMachineAt{0, -95};
constexpr int kSecondChannel = -2;  // the second channel, without background
}  // namespace

void readSlotMachineOffer(Client&, PushReader& in, Offer& offer) {
  readHeld<SlotMachineOffer>(in, offer, &readSlotMachine);
}

void SlotMachinePanel::bind(Binder<SlotMachinePanel, Layout>& b) {
  b.touch(P::KXWidget46, TouchEvent::UpInside, "fuli_11_KXWidget46_Event_TouchUpInside",
          &SlotMachinePanel::onSpin);
  b.touch(P::KXWidget39, TouchEvent::UpInside, "fuli_11_KXWidget39_Event_TouchUpInside",
          &SlotMachinePanel::onRules);
}

void SlotMachinePanel::bindCell(Binder<SlotMachinePanel, Cell>& b) {
  kit::TipCells<Cell>::bind(b, "fuli_12_KXWidget38_Event_TouchDown", std::array{C::KXWidget38});
}

std::array<host::WidgetPtr, SlotMachineContent::kReels> SlotMachinePanel::reels() const {
  std::array<host::WidgetPtr, SlotMachineContent::kReels> out;
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = w(kReels[k]).ptr();
  return out;
}

// Judged by the actions running on the reel widgets, which `build` and `spun` start. The machine's
// animation and the delayed refresh run on other widgets, so the endless idle loop does not block
// a spin.
bool SlotMachinePanel::turning() const {
  for (const auto& reel : reels()) {
    if (reel->numberOfRunningActions() > 0) return true;
  }
  return false;
}

void SlotMachinePanel::build(int index) {
  index_ = index;
  const SlotMachineOffer* c = content();
  auto& picker = client().host().reelPickerAction();
  const auto reel = reels();
  for (std::size_t k = 0; k < reel.size(); ++k) {
    reel[k]->setTouchEnabled(false);
    cells_[k].clear();
    if (c) {
      for (const SlotPrize& prize : c->awards) {
        // A cell that cannot be made is left out, so a reel may hold fewer cells than the list has
        // prizes.
        if (auto cell = makeCell(&prize, true)) cells_[k].push_back(std::move(cell));
      }
    }
    auto placeholder = makePlaceholder();
    // The run takes 0 s, so building the panel does not hold up the first spin for the seconds a
    // real one lasts.
    reel[k]->runAction(picker.create(0, cells_[k], placeholder, placeholder));
  }
  playIdle();
  fill();
}

host::WidgetPtr SlotMachinePanel::makeCell(const SlotPrize* prize, bool tips) {
  auto cell = makeForm<Cell>(client());
  if (!cell) return nullptr;
  if (tips) bindTo(cell, &SlotMachinePanel::bindCell);
  auto icon = cell.w(C::KXWidget38).ptr();
  if (!prize) {
    // The map is keyed by the widget's address and keeps entries of cells that are gone. A new
    // icon may get an old address, and without this an empty cell would show the earlier prize's
    // tip.
    prizes_.erase(icon.get());
    lists::showPicture(*icon, std::nullopt);
    cell.w(C::KXLabel63)->setString("");
    return cell.form();
  }
  const rewards::RewardRecord& r = prize->reward;
  // A copy, so the tip still fits the picture after a later push has replaced the prize list.
  prizes_[icon.get()] = *prize;
  lists::showPicture(*icon, r.icon);
  // A negative frame number means none, and the form's own picture stays. The particle below
  // follows the same rule.
  if (r.frame >= 0) lists::setPicture(cell.w(C::KXWidget37).ptr().get(), "ui", r.frame);
  cell.w(C::KXLabel63)->setString(r.numstr);
  client().get<Effects>().Particle_effect(
      r.particle >= 0 ? std::optional<int>(r.particle) : std::nullopt, icon);
  return cell.form();
}

host::WidgetPtr SlotMachinePanel::makePlaceholder() {
  auto cell = makeForm<Cell>(client());
  if (!cell) return nullptr;
  lists::showPicture(*cell.w(C::KXWidget38), "icon", kPlaceholderIcon);
  lists::setPicture(cell.w(C::KXWidget37).ptr().get(), "ui", EQUIP_QUALITY[1].frame);
  cell.w(C::KXLabel63)->setString("");
  return cell.form();
}

void SlotMachinePanel::play(const char* animation, bool loop) {
  Client& c = client();
  auto machine = w(P::KXWidget236).ptr();
  // Drops the return to idle that an earlier pull may still have waiting; it would otherwise cut
  // into the animation started here.
  machine->stopAllActions();
  auto player = actions::setBtnSkeletonAniState(c, *machine, 0, kMachineSkeleton, animation,
                                                kMachineAt.x, kMachineAt.y, loop);
  // A loop has no end to wait for, and without a player there is no length to ask for.
  if (loop || !player) return;
  // A pull plays once, then the machine idles again.
  const double length = c.host().skeletonPlayer().getDuration(*player);
  machine->runAction(actions::sequence(
      {actions::delay(length), actions::call(client().guard(), whileOpen(&SlotMachinePanel::playIdle))}));
}

void SlotMachinePanel::fill() {
  const SlotMachineOffer* c = content();
  if (!c) return;
  w(P::KXLabel41)->setString(c->huodongTime);
  w(P::KXLabel42)->setString(std::to_string(c->needYuanbao));
  welfare::drawRanking(client(), *w(P::ListScroll102), c->ranking);
  drawScore();
}

void SlotMachinePanel::drawScore() {
  const SlotMachineOffer* c = content();
  if (!c) return;
  w(P::KXLabel100)->setString(std::to_string(c->ranking.jifen));
  w(P::KXLabel101)->setString(std::to_string(c->ranking.paiming));
}

void SlotMachinePanel::onSpin(host::WidgetEvent) {
  const Offer* o = offer();
  // The request needs the offer's id and the reply is drawn from its content, so both must be
  // there before a spin goes out.
  if (!o || !content() || spinOut_ || turning()) return;
  // Set before the request goes out, because both callbacks clear it: set afterwards, it could
  // undo a callback that had already run and block further spins.
  spinOut_ = true;
  fuli().crazyDrawbar(o->id, whileOpen(&SlotMachinePanel::spun), owner().self(),
                      whileOpen(&SlotMachinePanel::letGo));
}

void SlotMachinePanel::spun() {
  // Cleared before the content is looked at, so that the early return below cannot leave the panel
  // locked.
  spinOut_ = false;
  const SlotMachineOffer* c = content();
  if (!c) return;
  play(c->fanbei == 2 ? kDouble : c->fanbei == 3 ? kTriple : kPull, false);
  auto& picker = client().host().reelPickerAction();
  const auto reel = reels();
  for (std::size_t k = 0; k < reel.size(); ++k) {
    // `result` gives null for a prize id that was not in the list, and `makeCell` turns that into
    // an empty cell, so the reel still has something to stop on.
    auto end = makeCell(c->result(static_cast<int>(k)), true);
    reel[k]->runAction(picker.create(4.0 + static_cast<double>(k), cells_[k], nullptr, end));
  }
  // Runs on the form, not on a reel. At 5 s the third reel still has one second to go, so the
  // texts change while `turning` holds and a new spin is still refused.
  form->runAction(actions::sequence(
      {actions::delay(kRefreshAfter), actions::call(client().guard(), whileOpen(&SlotMachinePanel::afterSpin))}));
}

void SlotMachinePanel::afterSpin() {
  owner().refresh_fuli_jewel();
  fill();
  floatHints(client(), kSecondChannel);
}

void SlotMachinePanel::onRules(host::WidgetEvent) {
  client().get<Rules>().getEventRule(kRulesTopic);
}

std::optional<kit::Tip> SlotMachinePanel::tipOf(int, host::WidgetEvent ev) {
  // While the reels move, the cell under the finger is changing, so a press then shows no tip.
  if (turning() || !ev.widget) return std::nullopt;
  auto it = prizes_.find(ev.widget);
  if (it == prizes_.end()) return std::nullopt;
  return rewards::awardTip(it->second.reward);
}

void SlotMachinePanel::release() {
  for (auto& cells : cells_) cells.clear();
  // The keys are bare addresses that keep no widget alive, so they go together with the cells.
  prizes_.clear();
}

}  // namespace pilgrim::welfare
