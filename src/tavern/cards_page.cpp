/*
 * Fills a horizontal list with hero cards, twelve at a time, and turns a tap on a card into a text
 * box or one of two dialogs. cardsListShow starts over from the first card, while a pull past the
 * end appends; both go through fill and drawCard. A tap needs two events: onCell stores the cell's
 * index in TavernCards, and onCard combines it with the half that was touched. After a recruit,
 * redraw repaints that one card in place. shown_ ties these together: the next append starts
 * there, and redraw ignores cards from there on.
 */
#include "tavern/cards_page.h"

#include <array>
#include <string>

#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/screens.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "messages/roll_messages.h"
#include "tavern/cards_dialogs.h"
#include "tavern/tavern_handle.h"
#include "tavern/tavern_screen.h"

namespace pilgrim::tavern {

namespace {

using P = layouts::jiuguan_02;
using C = layouts::jiuguan_03;

constexpr const char* kGlowSkeleton = "jinkaguang";    // the gold card's glow
constexpr const char* kRecruitSkeleton = "kezhaomu";   // the can-recruit loop
constexpr const char* kLoop = "animation";
constexpr const char* kRecruitLoop = "kezhaomu";
constexpr int kRedParticle = 722;
constexpr std::int64_t kGoldGrade = 5, kRedGrade = 6;
constexpr float kEffectX = 71, kEffectY = 97;
constexpr float kParticleX = 60, kParticleY = 40;
constexpr int kFigureKind = 3;

// The widgets of one card of a cell.
struct CardWidgets {
  // The order of these fields matters, because kCard fills them by position.
  WidgetName<C> border, view, figure, frame, profession, name, bar, count, marker, effects;
};
// Entry 0 is the upper card and entry 1 the lower; touchEach hands the same number to onCard as
// half.
constexpr std::array<CardWidgets, 2> kCard{{
    {C::KXWidget914, C::KXScrollView901, C::KXWidget902, C::KXWidget903, C::KXWidget904,
     C::KXLabel905, C::KXScrollBar906, C::KXLabel907, C::KXWidget908, C::KXWidget909},
    {C::KXWidget934, C::KXScrollView921, C::KXWidget922, C::KXWidget923, C::KXWidget924,
     C::KXLabel925, C::KXScrollBar926, C::KXLabel927, C::KXWidget928, C::KXWidget929},
}};

void showAtlas(host::Widget& w, std::optional<int> picture) {
  if (picture) {
    lists::showPicture(w, TavernCard::kAtlas, *picture);
  } else {
    lists::showPicture(w, std::nullopt);
  }
}

}  // namespace

void CardsPage::bind(Binder<CardsPage, Layout>& b) {
  b.listIndex(P::ListScroll202, "cards_GetSelected_Event_IndexSelected", &CardsPage::onCell);
}

void CardsPage::bindCell(Binder<CardsPage, Cell>& b) {
  b.touchEach(kCard, &CardWidgets::border, TouchEvent::DownUpNoDrag,
              "zhaomuCard_KXWidget914_Event_TouchDownUp_NoDrag", &CardsPage::onCard);
}

bool CardsPage::hasCards() const { return !client().get<TavernCards>().cards().empty(); }

void CardsPage::cardsListShow() {
  Client& c = client();
  follow(c.get<TavernCards>().changes, &CardsPage::redraw);
  // cardsListShow can run again on the same page, so the flag keeps the drag event to one
  // registration; a second could append twice for one pull.
  if (!pullHooked_) {
    pullHooked_ = true;
    lists::reisitListDragEvent(c, owner().self(), *w(P::ListScroll202),
                               [weak = std::weak_ptr<CardsPage>(
                                    std::static_pointer_cast<CardsPage>(shared_from_this()))](
                                   const ProxyPtr&, int) {
                                 if (auto me = weak.lock(); me && me->isOpen()) me->pulled();
                               });
  }
  fill(false);
  c.get<TavernHandle>().addTavernMoneyAndGold();
}

void CardsPage::pulled() { fill(true); }

// With 30 cards the first fill draws 0-11, the next pulls draw 12-23 and 24-29, and a further pull
// returns early because from has reached total. kFill is a multiple of kPerCell, so an append
// starts with a new cell and index / kPerCell finds a card's cell.
void CardsPage::fill(bool append) {
  Client& c = client();
  const auto& cards = c.get<TavernCards>().cards();
  const int total = static_cast<int>(cards.size());
  auto list = w(P::ListScroll202);
  w(P::KXWidget203)->setVisible(false);
  if (total <= kFill) w(P::KXWidget204)->setVisible(false);
  const int from = append ? shown_ : 0;
  if (append && from >= total) return;
  const int upTo = std::min(total, from + kFill);
  if (!append) list->removeListNodeAll();
  auto me = std::static_pointer_cast<CardsPage>(shared_from_this());
  for (int k = from; k < upTo; k += kPerCell) {
    auto cell = makeForm<Cell>(c);
    if (!cell) break;
    bindForm(c, cell, me, &CardsPage::bindCell);
    drawCard(cell, static_cast<std::size_t>(k), true);
    // An odd total leaves the last cell half empty: with 13 cards, k is 12, k + 1 is not below 13,
    // and the lower border is hidden.
    if (k + 1 < upTo) {
      drawCard(cell, static_cast<std::size_t>(k + 1), false);
    } else {
      cell.w(kCard[1].border)->setVisible(false);
    }
    list->addNode(cell.form());
  }
  list->RefreshLayout();
  shown_ = upTo;
  if (append) return;
  // The tavern takes no touches while the cells come in; the entrance also ends the guide's wait.
  auto& tavern = owner();
  // Without cells no entrance runs, so nothing else here would end the guide's wait; touches also
  // stay enabled.
  if (shown_ == 0) {
    c.get<FeatureHooks>().guide.endEffectWait();
    return;
  }
  tavern.form->setTouchEnabled(false);
  c.get<Effects>().ListStepwiseAppear2(list.ptr(), whileOpen(&CardsPage::entranceEnded),
                                       owner().self());
}

void CardsPage::entranceEnded() { owner().form->setTouchEnabled(true); }

// index counts over all cards and upper picks the widget set. The cell may be new or already on
// screen, so whatever depends on the card is set again on each call.
void CardsPage::drawCard(const FormOf<Cell>& cell, std::size_t index, bool upper) {
  Client& c = client();
  const TavernCard* card = c.get<TavernCards>().card(index);
  const CardWidgets& w = kCard[upper ? 0 : 1];
  cell.w(w.border)->setVisible(card != nullptr);
  if (!card) return;
  showAtlas(*cell.w(w.profession), card->professionPicture());
  lists::showText(*cell.w(w.count), card->countText());
  lists::showText(*cell.w(w.name), card->name, card->color());
  showAtlas(*cell.w(w.border), card->borderPicture());
  showAtlas(*cell.w(w.frame), card->framePicture());
  showAtlas(*cell.w(w.marker), card->markerPicture());
  cell.w(w.bar)->setPercentage(static_cast<float>(card->per()));
  // The figure is the server's name: only a plain file name is shown.
  if (acceptPlainName(c, "tavern card figure", card->actor)) {
    c.get<Effects>().SetRoleSkeletonPicture(cell.w(w.figure).ptr(), card->actor, kFigureKind, 1.0f);
  }
  cell.w(w.view)->setBounceable(false);
  // The holder shows the effects of this card only.
  auto holder = cell.w(w.effects);
  // On a redraw the holder still has the earlier effects. Left in place they would pile up, and a
  // card just recruited would keep its can-recruit loop.
  holder->removeAllChildren();
  if (card->qualitytype == kGoldGrade) {
    if (auto glow = c.host().skeletonPlayer().createInUI(kGlowSkeleton, kLoop, kEffectX, kEffectY, true)) {
      holder->addChild(glow);
    }
  } else if (card->qualitytype == kRedGrade) {
    c.get<Effects>().Particle_effect(kRedParticle, holder.ptr(),
                                     Effects::ParticleOptions{.scaleX = 1, .scaleY = 1,
                                                              .x = kParticleX, .y = kParticleY});
  }
  // Independent of the grade: a gold card that can be recruited carries both its glow and this
  // loop.
  if (card->canRec()) {
    if (auto loop = c.host().skeletonPlayer().createInUI(kRecruitSkeleton, kRecruitLoop, kEffectX,
                                                         kEffectY, true)) {
      holder->addChild(loop);
    }
  }
}

void CardsPage::onCell(host::WidgetEvent ev) {
  client().get<TavernCards>().setCurrentIndex(ev.index);
}

void CardsPage::onCard(int half, host::WidgetEvent) {
  Client& c = client();
  auto& records = c.get<TavernCards>();
  const auto cellIndex = records.currentIndex();
  if (!cellIndex || *cellIndex < 0) return;
  // A tap on the lower half of cell 3 gives 3 * 2 + 1 = 7, the eighth card.
  const std::size_t index = static_cast<std::size_t>(*cellIndex) * kPerCell + static_cast<std::size_t>(half);
  const TavernCard* card = records.card(index);
  if (!card) return;
  // Tested before the progress, so a closed card with complete fragments still answers with its
  // text and opens no dialog.
  if (card->showsText()) {
    if (!card->desc.empty()) c.get<RollMessages>().msgBoxRoll_main(card->desc, 0);
    return;
  }
  // A recruited card leads to the fragment sources even when its count is full again;
  // RecruitDialog is left for complete cards in an open state.
  if (card->per() < 100 || card->recruit == TavernCard::kRecruited) {
    FragmentDialog::open(c, std::weak_ptr<CardsPage>(std::static_pointer_cast<CardsPage>(shared_from_this())));
    return;
  }
  RecruitDialog::open(c, index);
}

void CardsPage::redraw(const CardsChange& what) {
  // A card not drawn yet needs no repaint, since its fill will read the current record. Card 7 is
  // in cell 3, and 7 % 2 = 1 makes it the lower one.
  if (what.kind != CardsChange::Recruited || static_cast<int>(what.index) >= shown_) return;
  auto node = lists::getNodeByIndex(*w(P::ListScroll202), static_cast<int>(what.index / kPerCell));
  if (!node) return;
  drawCard(FormOf<Cell>(node), what.index, what.index % kPerCell == 0);
}

void CardsPage::toBoxPage() {
  auto& tavern = owner();
  // The tab control is set first and the frame's handler then runs with the same index, so the
  // control and the page shown agree.
  tavern.w(layouts::jiuguan_01::tabs)->setCurrentSelectedIndex(0);
  host::WidgetEvent ev;
  ev.index = 0;
  tavern.onTab(ev);
}

void CardsPage::leaveTavern() { owner().onClose({}); }

}  // namespace pilgrim::tavern
