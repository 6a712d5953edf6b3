/*
 * Drives two dialogs over the tavern's cards, one that recruits a card and one that leads to the
 * places where fragments come from. The recruit dialog remembers the card's id and index, sends
 * both through TavernCards and, on completion, closes and starts the hero reveal. The fragment
 * dialog holds the card page weakly and steers it only while it is still open.
 */
#include "tavern/cards_dialogs.h"

#include <optional>

#include "activity/join.h"
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "tavern/chest_reward.h"
#include "framework/widgets/lists.h"
#include "tavern/cards_handle.h"
#include "tavern/cards_page.h"
#include "tavern/tavern_screen.h"

namespace pilgrim::tavern {

namespace {

using R = layouts::jiuguan_05;
using S = layouts::jiuguan_06;

constexpr int kConfirmSound = 3;
constexpr int kFigureKind = 3;
constexpr std::int64_t kDemonRecord = 0;  // the demon-subduing record's activity
constexpr std::int64_t kNoBackButton = 1;

// Without a picture number the widget is still drawn, with no picture, so an earlier one does not
// stay.
void showAtlas(host::Widget& w, std::optional<int> picture) {
  if (picture) {
    lists::showPicture(w, TavernCard::kAtlas, *picture);
  } else {
    lists::showPicture(w, std::nullopt);
  }
}

}  // namespace

// ============================================================================ jiuguan_05

void RecruitDialog::bind(Binder<RecruitDialog, Layout>& b) {
  b.touchOp(R::KXWidget501.name, TouchEvent::UpInside, "ClickOutSide_CloseForm");
  b.touch(R::KXWidget512, TouchEvent::UpInside, "recruit_Sure_Widget_Event_TouchUpInside",
          &RecruitDialog::onConfirm);
  b.touch(R::KXWidget513, TouchEvent::UpInside, "recruit_Colse_Event_TouchUpInside",
          &RecruitDialog::onClose);
  b.touch(R::KXWidget514, TouchEvent::UpInside, "recruit_Colse_Event_TouchUpInside",
          &RecruitDialog::onClose);
}

void RecruitDialog::onOpen(std::size_t index) {
  Client& c = client();
  const TavernCard* card = c.get<TavernCards>().card(index);
  // Index and id are kept together because a card push can change the list while the dialog
  // stands. The index finds the place and the id tells whether the same card is still there;
  // without a card the id is 0.
  index_ = index;
  uid_ = card ? card->uid : 0;
  if (card) {
    showAtlas(*w(R::KXWidget507), card->professionPicture());
    lists::showText(*w(R::KXLabel510), card->countText());
    lists::showText(*w(R::KXLabel508), card->name, card->color());
    showAtlas(*w(R::KXWidget503), card->borderPicture());
    showAtlas(*w(R::KXWidget506), card->framePicture());
    // The figure is loaded only when acceptPlainName takes the actor's name; otherwise the rest of
    // the card is still filled in.
    if (acceptPlainName(c, "tavern card figure", card->actor)) {
      c.get<Effects>().SetRoleSkeletonPicture(w(R::KXWidget505).ptr(), card->actor, kFigureKind, 1.0f);
    }
    w(R::KXScrollBar509)->setPercentage(static_cast<float>(card->per()));
  }
  w(R::KXScrollView504)->setBounceable(false);
  // The guide hears of the new screen once it is open.
  c.get<FeatureHooks>().guide.event(guide::EventID_NewUI);
}

void RecruitDialog::onConfirm(host::WidgetEvent) {
  Client& c = client();
  c.get<AudioPlayer>().playId(kConfirmSound);
  c.get<TavernCards>().cardHeroRecruit(whileOpen(&RecruitDialog::recruited), uid_, index_, self());
}

// Runs after TavernCards has marked the card as recruited. The card is looked up again instead of
// keeping a pointer from onOpen, since a push replaces the whole list. When another card has taken
// the place, the reveal plays with the default HeroCard.
void RecruitDialog::recruited() {
  Client& c = client();
  const TavernCard* card = c.get<TavernCards>().card(index_);
  HeroCard reveal;
  if (card && card->uid == uid_) {
    reveal.figure = card->skeletonactor;
    reveal.name = card->name;
    reveal.color = card->color();
  }
  // The reveal holds what it needs and the client was fetched beforehand, so nothing below depends
  // on the dialog being open.
  close();
  c.get<ChestRewards>().cardSkeletonAnimation(reveal, false);
}

void RecruitDialog::onClose(host::WidgetEvent) { close(); }

// ============================================================================ jiuguan_06

void FragmentDialog::bind(Binder<FragmentDialog, Layout>& b) {
  b.touch(S::KXWidget604, TouchEvent::UpInside, "getFromTavern_Widget_Event_TouchUpInside",
          &FragmentDialog::onFromTavern);
  b.touch(S::KXWidget606, TouchEvent::UpInside, "getFromMolu_Widget_Event_TouchUpInside",
          &FragmentDialog::onFromMolu);
  b.touch(S::KXWidget607, TouchEvent::UpInside, "tavernBarrierClose_Widget_Event_TouchUpInside",
          &FragmentDialog::onClose);
}

// The weak pointer lets the tavern page go away under the dialog; each use locks it and checks
// isOpen first.
void FragmentDialog::onOpen(std::weak_ptr<CardsPage> page) { page_ = std::move(page); }

void FragmentDialog::onFromTavern(host::WidgetEvent) {
  // The tavern's own tab change: the box page is asked for when it was not drawn.
  if (auto page = page_.lock(); page && page->isOpen()) page->toBoxPage();
  close();
}

// The dialog stays until the join reports back; only then does joined() leave the tavern and
// close.
void FragmentDialog::onFromMolu(host::WidgetEvent) {
  client().get<activity::JoinDispatch>().Joinactivitys(kDemonRecord, kNoBackButton,
                                                       whileOpen(&FragmentDialog::joined));
}

void FragmentDialog::joined() {
  if (auto page = page_.lock(); page && page->isOpen()) page->leaveTavern();
  close();
}

void FragmentDialog::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::tavern
