/*
 * Runs the money cat from its first drawing to the result of a try. `build` gives each drum its
 * digit cells and starts the cat's loop; `onTry` sends the request, `tried` drops the coins and
 * rolls the drums to the digits in the content, and `afterTry` brings the texts up to date.
 * `tryOut_` covers the wait for the reply and `turning` the roll, so a second try cannot start
 * during either.
 */
#include "welfare/type7_money_cat.h"

#include "framework/effects/globle_manager.h"
#include "framework/effects/quick_entry.h"
#include "framework/screens.h"
#include "framework/widgets/actions.h"
#include "welfare/games.h"

namespace pilgrim::welfare {

namespace {
using P = layouts::fuli_15;
using D = layouts::fuli_16;
constexpr WidgetName<P> kDrums[] = {P::KXScrollView29, P::KXScrollView31, P::KXScrollView32,
                                    P::KXScrollView33, P::KXScrollView34, P::KXScrollView35};
constexpr host::Point kCatAt{230, -155};
constexpr int kFirstChannel = 0;
// The leftmost drum rolls longest: drum k (from 1) for 8 - k s.
constexpr double kLongestRoll = 7;
}  // namespace

void readMoneyCatOffer(Client&, PushReader& in, Offer& offer) {
  if (!readHeld<MoneyCatOffer>(in, offer, &readMoneyCat)) return;
  if (const auto* c = contentOf<MoneyCatOffer>(offer); c && c->desc) offer.desc = *c->desc;
}

void MoneyCatPanel::bind(Binder<MoneyCatPanel, Layout>& b) {
  b.touch(P::KXWidget16, TouchEvent::UpInside, "fuli_15_KXWidget16_Event_TouchUpInside",
          &MoneyCatPanel::onTry);
  b.touch(P::KXWidget657, TouchEvent::UpInside, "fuli_15_KXWidget657_Event_TouchUpInside",
          &MoneyCatPanel::onRecharge);
}

std::array<host::WidgetPtr, MoneyCatContent::kDrums> MoneyCatPanel::drums() const {
  std::array<host::WidgetPtr, MoneyCatContent::kDrums> out;
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = w(kDrums[k]).ptr();
  return out;
}

// Only actions on the drum widgets count. The cat's loop and the coin drop play on other widgets,
// so they do not hold back a try.
bool MoneyCatPanel::turning() const {
  for (const auto& drum : drums()) {
    if (drum->numberOfRunningActions() > 0) return true;
  }
  return false;
}

void MoneyCatPanel::build(int index) {
  index_ = index;
  Client& c = client();
  auto& cat = c.host().luckyCatReelAction();
  const auto drum = drums();
  for (std::size_t k = 0; k < drum.size(); ++k) {
    cells_[k].clear();
    for (int p = 0; p < kDigits; ++p) {
      auto cell = makeForm<Digit>(c);
      // Stops at the first failure instead of skipping it: a digit is used as a position in this
      // list, and a gap would make the later cells stand for the wrong digits.
      if (!cell) break;
      cell.w(D::KXBMPLabel74)->setString(std::to_string(p));
      cells_[k].push_back(cell.form());
    }
    // A roll of 0 s to position 0, so the drums start out on the digit 0 and leave no lasting
    // action that would block the first try.
    drum[k]->runAction(cat.create(0, cells_[k], 0));
    drum[k]->setTouchEnabled(false);
  }
  actions::setBtnSkeletonAniState(c, *w(P::KXWidget104), 0, kCatSkeleton, kCatLoop, kCatAt.x,
                                  kCatAt.y, true);
  fill();
}

void MoneyCatPanel::fill() {
  const MoneyCatOffer* c = content();
  if (!c) return;
  w(P::KXLabel494)->setString(c->huodongTime);
  w(P::KXLabel55)->setString(std::to_string(c->needYuanbao));
  w(P::KXLabel302)->setString(c->triesText());
}

void MoneyCatPanel::onTry(host::WidgetEvent) {
  if (!offer() || tryOut_ || turning()) return;
  // Set before sending, since `tried` and `letGo` both clear it and either may be the one that
  // ends the wait.
  tryOut_ = true;
  fuli().moneyCat(whileOpen(&MoneyCatPanel::tried), owner().self(),
                  whileOpen(&MoneyCatPanel::letGo));
}

void MoneyCatPanel::tried() {
  tryOut_ = false;
  const MoneyCatOffer* c = content();
  if (!c) return;
  Client& client = this->client();
  actions::setBtnSkeletonAniState(client, *w(P::KXWidget106), 0, kCatSkeleton, kCoinDrop, 0, 0,
                                  false);
  auto& cat = client.host().luckyCatReelAction();
  const auto drum = drums();
  for (std::size_t k = 0; k < drum.size(); ++k) {
    // The digit serves directly as the cell's position. For 1234 gold the two leftmost drums stop
    // on 0 after 7 and 6 s, and the rightmost on 4 after 2 s. A place without a digit also stops
    // on 0.
    drum[k]->runAction(cat.create(kLongestRoll - static_cast<double>(k), cells_[k],
                                  c->awardsIndex[k].value_or(0)));
  }
  // The delay equals the longest roll, so the gold label does not give away the amount while drums
  // are still moving.
  form->runAction(actions::sequence(
      {actions::delay(kRefreshAfter),
       actions::call(client.guard(), whileOpen(&MoneyCatPanel::afterTry))}));
}

void MoneyCatPanel::afterTry() {
  owner().refresh_fuli_jewel();
  fill();
  floatHints(client(), kFirstChannel);
}

void MoneyCatPanel::onRecharge(host::WidgetEvent) {
  client().get<GlobleManager>().quickentry(owner().self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId::Recharge);
}

void MoneyCatPanel::release() {
  for (auto& cells : cells_) cells.clear();
}

}  // namespace pilgrim::welfare
