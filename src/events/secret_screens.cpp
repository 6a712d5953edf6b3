/*
 * Draws the secret area and turns its touches into requests on SecretAreaHandle, which holds the
 * data. SecretAreaScreen makes two pages once, shows one at a time and follows the handler's
 * changes to decide which page to redraw. The pages, the buy dialog and the ranking popup look the
 * records up again when they draw or are pressed, because a push may have replaced them. Answers
 * come back through `whileOpen` callbacks. A press in a list relies on the list's index event
 * having stored the row before it.
 */
#include "events/secret_screens.h"

#include <string>

#include "activity/huodong_handle.h"
#include "activity/hub.h"
#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/effects/rules.h"
#include "framework/feature_hooks.h"
#include "framework/formats.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "kit/openers.h"

namespace pilgrim::events {

namespace {

using A = layouts::mj_01;
using F = layouts::mj_02;
using S = layouts::mj_03;
using SC = layouts::mj_04;
using D = layouts::mj_05;
using K = layouts::mj_06;
using KR = layouts::jingji_08;

constexpr const char* kAtlas = "mijing";
constexpr int kButtonSound = 3;
constexpr int kTipsSize = 20;
constexpr int kGreen = 0x00FF00, kRed = 0xFF0000, kWhite = 0xFFFFFF, kCapped = 0xFF0101;

SecretAreaHandle& area(Client& c) { return c.get<SecretAreaHandle>(); }

// ------------------------------------------------------------------ the floors page

struct CardW {
  WidgetName<F> card, emblem, name, cloud;
};
// Two sets of three cards, of which one set is shown at a time. The order matters: `bind` numbers
// the cards by walking this table, and card k of the shown set stands for `floors[k]`.
constexpr std::array<std::array<CardW, 3>, 2> kSets{{
    {{{F::KXWidget445, F::KXWidget460, F::KXLabel461, F::KXWidget802},
      {F::KXWidget450, F::KXWidget464, F::KXLabel465, F::KXWidget800},
      {F::KXWidget441, F::KXWidget456, F::KXLabel457, F::KXWidget796}}},
    {{{F::KXWidget451, F::KXWidget462, F::KXLabel463, F::KXWidget803},
      {F::KXWidget443, F::KXWidget458, F::KXLabel459, F::KXWidget801},
      {F::KXWidget449, F::KXWidget452, F::KXLabel453, F::KXWidget799}}},
}};
struct RewardW {
  WidgetName<F> frame, icon, count;
};
// Slot k shows award k. The tip cells are bound over this same table, so the index that reaches
// `tipOf` is an award index too.
constexpr std::array<RewardW, SecretAreaHandle::kShownSlots> kRewardSlots{{
    {F::KXWidget60, F::KXWidget61, F::KXLabel230},
    {F::KXWidget66, F::KXWidget67, F::KXLabel231},
    {F::KXWidget69, F::KXWidget70, F::KXLabel232},
    {F::KXWidget72, F::KXWidget73, F::KXLabel233},
    {F::KXWidget75, F::KXWidget76, F::KXLabel234},
    {F::KXWidget78, F::KXWidget79, F::KXLabel235},
}};
struct MonsterW {
  WidgetName<F> frame, figure;
};
constexpr std::array<MonsterW, SecretAreaHandle::kShownSlots> kMonsterSlots{{
    {F::KXWidget99, F::KXWidget100},
    {F::KXWidget102, F::KXWidget103},
    {F::KXWidget105, F::KXWidget106},
    {F::KXWidget108, F::KXWidget109},
    {F::KXWidget111, F::KXWidget112},
    {F::KXWidget114, F::KXWidget115},
}};
// The first pair, normal and selected, is for a floor in state 1; the second pair serves the other
// states.
constexpr int kReachedCard = 9, kReachedSelected = 26, kOtherCard = 8, kOtherSelected = 25;
constexpr int kEmblem = 16;
constexpr float kHeroDx = -20, kHeroDy = -60, kHeroScale = 0.7f;
constexpr float kRewardRise = 30, kRewardScale = 0.58f;
constexpr double kRewardFade = 0.18;
constexpr int kNoMonsterFrame = 71;  // of "ui"
constexpr int kNoMonsterFigure = 23;
constexpr float kNoMonsterScale = 0.6f, kMonsterScale = 0.4f;
constexpr int kMonsterKind = 3;

int normalPicture(const SecretFloor& f) { return f.state == 1 ? kReachedCard : kOtherCard; }
int selectedPicture(const SecretFloor& f) { return f.state == 1 ? kReachedSelected : kOtherSelected; }

// ------------------------------------------------------------------ the shop

struct GoodsW {
  WidgetName<SC> back, frame, icon, count, name, coin1, amount1, coin2, amount2, limit, bought;
};
// Entry 0 draws the goods at 2k of list cell k and entry 1 the goods at 2k + 1.
constexpr std::array<GoodsW, 2> kGoodsW{{
    {SC::KXWidget701, SC::KXWidget702, SC::KXWidget703, SC::KXLabel708, SC::KXLabel707,
     SC::KXWidget706, SC::KXLabel705, SC::KXWidget726, SC::KXLabel725, SC::KXWidget709,
     SC::KXWidget710},
    {SC::KXWidget711, SC::KXWidget712, SC::KXWidget713, SC::KXLabel719, SC::KXLabel717,
     SC::KXWidget716, SC::KXLabel715, SC::KXWidget732, SC::KXLabel731, SC::KXWidget718,
     SC::KXWidget720},
}};
// Indexed by coin kind. The last entry also serves a kind outside the table, such as -1 or 9.
constexpr std::array<int, 5> kCoinIcons{30, 29, 28, 22, 31};

int coinIcon(std::int64_t kind) {
  return kind >= 0 && kind < static_cast<std::int64_t>(kCoinIcons.size())
             ? kCoinIcons[static_cast<std::size_t>(kind)]
             : kCoinIcons.back();
}

}  // namespace

// The balances are indexed by coin kind, so they must stay in the order copper, gold, honour,
// secret coins. Having exactly the price is enough: a cost of 50 is green against 50 and red
// against 49. Kind 4 has no balance and is red whatever its amount.
int costColour(const SecretBalances& balances, const SecretCost& cost) {
  if (cost.coinid < 0 || cost.coinid >= static_cast<std::int64_t>(balances.size())) return kRed;
  return cost.num <= balances[static_cast<std::size_t>(cost.coinid)] ? kGreen : kRed;
}

// ============================================================================ mj_01

void SecretAreaScreen::bind(Binder<SecretAreaScreen, Layout>& b) {
  b.touch(A::KXWidget259, TouchEvent::UpInside, "mj_01_close", &SecretAreaScreen::onClose);
  b.touch(A::KXWidget260, TouchEvent::UpInside, "mj_01_floorsTab", &SecretAreaScreen::onFloorsTab);
  b.touch(A::KXWidget262, TouchEvent::UpInside, "mj_01_shopTab", &SecretAreaScreen::onShopTab);
  b.touch(A::KXWidget398, TouchEvent::UpInside, "mj_01_rules", &SecretAreaScreen::onRules);
}

void SecretAreaScreen::secretAreaMain(Client& client, std::int64_t activityId) {
  open(client, activityId);
}

SecretAreaHandle& SecretAreaScreen::area() const { return client().get<SecretAreaHandle>(); }

// The pages must exist before `showFloors`, which returns at once without them. The activity id
// stored here is what the floors page later hands to the sweep and to the purchase of chances.
void SecretAreaScreen::onOpen(std::int64_t activityId) {
  follow(area().changes);
  area().setUid(activityId);
  if (!floors_) {
    // The two pages are made once a screen; the guide sees them as parts of it.
    floors_ = addPage<FloorsPage>(w(A::KXWidget411).ptr());
    shop_ = addPage<ShopPage>(w(A::KXWidget411).ptr());
  }
  showFloors();
}

void SecretAreaScreen::redraw(SecretChange what) {
  switch (what) {
    case SecretChange::Floors:
      // A floors push brings the player back to the floors page even from the shop.
      showFloors();
      return;
    case SecretChange::Shop:
      // With the floors page up nothing is drawn here: `switchToShop` fills the shop page when it
      // is next shown.
      if (shop_ && area().page() == 1) shop_->refreshExchangeData(0, false);
      return;
    case SecretChange::Bought:
      // Mode 0 is needed for the bought mark to appear, because the other mode leaves the cells
      // already in the list untouched. The slide-in is left out, so the area stays touchable.
      if (shop_) shop_->refreshExchangeData(0, true);
      return;
    case SecretChange::ShopTime:
      return;
  }
}

// Marks the shop stale, so the next press on its tab asks the server instead of showing the stored
// goods. Setting `lastPage_` here makes a press on the floors tab do nothing while the floors are
// already up.
void SecretAreaScreen::showFloors() {
  if (!floors_ || !shop_) return;
  floors_->form->setVisible(true);
  shop_->form->setVisible(false);
  currentPage_ = lastPage_ = 0;
  area().setNeedRefresh(true);
  tabs(0);
  floors_->fill();
}

// The page is also written to the handler, because `redraw` tests it there to decide whether a
// shop push must be drawn.
void SecretAreaScreen::tabs(std::int64_t page) {
  area().setPage(page);
  lists::setPicture(w(A::KXWidget260).get(), kAtlas, page == 0 ? 11 : 10);
  lists::setPicture(w(A::KXWidget262).get(), kAtlas, page == 0 ? 12 : 13);
}

// Coming back by the tab swaps visibility and pictures without refilling, so the floors page keeps
// the selected card. It does not mark the shop stale either: unless something else does, the next
// press on the shop tab sends no request.
void SecretAreaScreen::onFloorsTab(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(kButtonSound);
  currentPage_ = 0;
  if (lastPage_ == 0) return;
  tabs(0);
  lastPage_ = 0;
  floors_->form->setVisible(true);
  shop_->form->setVisible(false);
}

void SecretAreaScreen::onShopTab(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(kButtonSound);
  // A stale shop is fetched first, and the page switches in the completion with mode 0, which
  // draws the goods from the top; until then the floors stay up. A fresh shop is shown at once
  // with mode 1, which keeps the cells in the list.
  if (area().needRefresh()) {
    area().viewSecretAreaShop(whileOpen(&SecretAreaScreen::switchToShop, 0), 0, self());
    return;
  }
  switchToShop(1);
}

// If the tab is pressed twice before the answer comes, the second completion ends at the
// `lastPage_` check and the list is not filled again. The stale mark is cleared once the page has
// been filled, and it stays clear until a floors push, a sweep or `forget` sets it.
void SecretAreaScreen::switchToShop(int mode) {
  currentPage_ = 1;
  if (lastPage_ == 1) return;
  tabs(1);
  lastPage_ = 1;
  floors_->form->setVisible(false);
  shop_->form->setVisible(true);
  shop_->fillExchangeData(mode);
  area().setNeedRefresh(false);
}

void SecretAreaScreen::onRules(host::WidgetEvent) {
  client().get<Rules>().getEventRule(currentPage_ == 0 ? kFloorsRules : kShopRules);
}

// The client is taken before `close()`, so closing the hub afterwards does not go through a screen
// that has already closed.
void SecretAreaScreen::onClose(host::WidgetEvent) {
  Client& c = client();
  close();
  activity::hub::close(c);
}

// ============================================================================ mj_02

void FloorsPage::bind(Binder<FloorsPage, Layout>& b) {
  // Card k of set s is cell 3s + k.
  int cell = 0;
  // Cells run on through both sets: card 2 of set 1 is cell 5, which `onCard` splits back into 5 /
  // 3 = 1 and 5 % 3 = 2.
  for (const auto& set : kSets) {
    for (const auto& card : set) {
      b.touchCell(card.card, cell++, TouchEvent::UpInside, "mj_02_floor_Event_TouchUpInside",
                  &FloorsPage::onCard);
    }
  }
  kit::TipCells<Layout>::bind(b, "mj_02_award_Event_TouchDown", kRewardSlots, &RewardW::frame);
  b.touch(F::KXWidget24, TouchEvent::UpInside, "mj_02_challenge", &FloorsPage::onChallenge);
  b.touch(F::KXWidget101, TouchEvent::UpInside, "mj_02_sweep", &FloorsPage::onSweep);
  b.touch(F::KXWidget558, TouchEvent::UpInside, "mj_02_buyChances", &FloorsPage::onBuyChances);
  b.touch(F::KXWidget120, TouchEvent::UpInside, "mj_02_ranking", &FloorsPage::onRanking);
}

// Null while no floors are stored. `fill` and `onCard` set `selected_` to a value from 0 to 2, an
// index into the three floors.
const SecretFloor* FloorsPage::selectedFloor() const {
  const auto& m = client().get<SecretAreaHandle>().mijing();
  return m ? &m->floors[static_cast<std::size_t>(selected_)] : nullptr;
}

// Draws the page anew from the record. `set_` must be chosen before `drawCards`, `placeHero` and
// `mark`, which find their widgets through it. `mark` must come after `drawCards`, which gives
// each shown card its unselected picture again.
void FloorsPage::fill() {
  const auto& m = client().get<SecretAreaHandle>().mijing();
  if (!m) return;
  lists::showText(*w(F::KXLabel39), std::to_string(m->currLevel));
  lists::showText(*w(F::KXLabel27), m->leftChanc());
  // The floor of the current id, else the first.
  selected_ = 0;
  // With floors 4, 5 and 6 and the current id 5, card 1 is selected. With the current id 9 no
  // floor matches and card 0 stays selected.
  for (std::size_t k = 0; k < m->floors.size(); ++k) {
    if (m->floors[k].id == m->currLevel) {
      selected_ = static_cast<int>(k);
      break;
    }
  }
  // The marked card belongs to the floors drawn before; without this `mark` would first restore
  // that card's picture.
  marked_.reset();
  details();
  // The parity of the first floor's id picks the set: 1 gives set 0 and 4 gives set 1, so moving
  // on by three floors changes the cards on show.
  set_ = m->floors[0].id % 2 != 0 ? 0 : 1;
  drawCards();
  placeHero();
  mark();
}

// Needs a stored floors record, which `fill` has checked. The clouds are widgets of their own, so
// those of the other set are hidden along with its cards.
void FloorsPage::drawCards() {
  const auto& m = *client().get<SecretAreaHandle>().mijing();
  for (int s = 0; s < static_cast<int>(kSets.size()); ++s) {
    for (std::size_t k = 0; k < 3; ++k) {
      const CardW& cw = kSets[static_cast<std::size_t>(s)][k];
      if (s != set_) {
        w(cw.card)->setVisible(false);
        w(cw.cloud)->setVisible(false);
        continue;
      }
      const SecretFloor& f = m.floors[k];
      auto card = w(cw.card);
      card->setVisible(true);
      lists::setBtnBackground(card.get(), normalPicture(f), selectedPicture(f), kAtlas);
      lists::setPicture(w(cw.emblem).get(), kAtlas, kEmblem);
      lists::showText(*w(cw.name), f.name);
      // Cloud and touch go together: a floor in state 0 is clouded and takes no press, one in
      // state 1 or above is clear and can be pressed.
      w(cw.cloud)->setVisible(f.state <= 0);
      card->setTouchEnabled(f.state > 0);
    }
  }
}

// Stands the hero figure by the card that `fill` selected: a card at (200, 300) puts it at (180,
// 240). `onCard` does not call this, so the figure stays where it is when another card is pressed.
void FloorsPage::placeHero() {
  auto card = w(kSets[static_cast<std::size_t>(set_)][static_cast<std::size_t>(selected_)].card);
  auto hero = w(F::KXWidget467);
  const host::Point at = card->getPosition();
  hero->setPosition({at.x + kHeroDx, at.y + kHeroDy});
  client().get<Effects>().changeEquip_effect(hero.ptr(), std::nullopt, 1, std::nullopt,
                                             std::nullopt, std::nullopt);
  hero->setAnchorPoint({0.5f, 0.5f});
  hero->setScaleX(kHeroScale);
  hero->setScaleY(kHeroScale);
}

// Gives the card marked before its normal look back, then marks the selected one. The marked card
// gets its selected picture for both button pictures, so it keeps that look whether it is held
// down or not. `marked_` is updated last, since until then it names the card to restore.
void FloorsPage::mark() {
  const auto& m = *client().get<SecretAreaHandle>().mijing();
  const auto& set = kSets[static_cast<std::size_t>(set_)];
  if (marked_) {
    const SecretFloor& before = m.floors[static_cast<std::size_t>(*marked_)];
    lists::setBtnBackground(w(set[static_cast<std::size_t>(*marked_)].card).get(),
                            normalPicture(before), selectedPicture(before), kAtlas);
  }
  const SecretFloor& f = m.floors[static_cast<std::size_t>(selected_)];
  lists::setBtnBackground(w(set[static_cast<std::size_t>(selected_)].card).get(),
                          selectedPicture(f), selectedPicture(f), kAtlas);
  w(F::KXWidget101)->setVisible(f.state != 1);
  marked_ = selected_;
}

// Fills the one details panel for the selected floor. Slots without content are hidden or cleared
// too, because the same widgets served the floor selected before.
void FloorsPage::details() {
  Client& c = client();
  const SecretFloor* f = selectedFloor();
  if (!f) return;
  lists::showText(*w(F::KXLabel39), std::to_string(f->id));
  // A locked floor comes without details: it shows none.
  const bool reached = f->state > 0;
  auto& effects = c.get<Effects>();
  for (std::size_t k = 0; k < kRewardSlots.size(); ++k) {
    const RewardW& slot = kRewardSlots[k];
    // With two awards, slots 0 and 1 are drawn and the other four hidden. Awards past the sixth
    // have no slot and are not shown.
    const bool has = reached && k < f->awards.size();
    w(slot.frame)->setVisible(has);
    if (!has) continue;
    const SecretReward& r = f->awards[k];
    lists::showPicture(*w(slot.frame), r.smallFrame >= 0 ? std::optional<PictureSpec>(PictureSpec{r.smallFrame, "ui"})
                                                         : std::nullopt);
    if (r.icon) {
      effects.widgetreplace2(w(slot.icon).ptr(),
                             host::Picture{.atlas = std::string(r.icon->actorname), .id = r.icon->actionId},
                             kRewardRise, kRewardFade, {}, kRewardScale, kRewardScale);
    } else {
      lists::showPicture(*w(slot.icon), std::nullopt);
    }
    lists::showText(*w(slot.count), r.count);
  }
  lists::showText(*w(F::KXLabel236), reached ? f->desc : "");
  for (std::size_t k = 0; k < kMonsterSlots.size(); ++k) {
    const MonsterW& slot = kMonsterSlots[k];
    auto frame = w(slot.frame);
    auto figure = w(slot.figure);
    if (!reached) {
      lists::showPicture(*frame, std::nullopt);
      lists::showPicture(*figure, std::nullopt);
      continue;
    }
    // A reached floor without monsters shows the placeholder in all six slots. That differs from a
    // floor with a few: with two monsters, slots 2 to 5 are cleared by the branch below.
    if (f->monster.empty()) {
      lists::showPicture(*frame, PictureSpec{kNoMonsterFrame, "ui"});
      lists::showPicture(*figure, PictureSpec{kNoMonsterFigure, kAtlas}, kNoMonsterScale);
      continue;
    }
    if (k >= f->monster.size()) {
      lists::showPicture(*frame, std::nullopt);
      lists::showPicture(*figure, std::nullopt);
      continue;
    }
    const SecretMonster& mon = f->monster[k];
    lists::showPicture(*frame, mon.smallFrame >= 0 ? std::optional<PictureSpec>(PictureSpec{mon.smallFrame, "ui"})
                                                   : std::nullopt);
    effects.SetRoleSkeletonPicture(figure.ptr(), mon.icon, kMonsterKind, kMonsterScale);
  }
  std::string best;
  // A best clear of 12 reads "12回合", and a reached floor with 0 shows the text for not cleared
  // yet. A locked floor leaves the label blank.
  if (reached) best = f->challenge > 0 ? std::to_string(f->challenge) + "回合" : "暂未通关";
  lists::showText(*w(F::KXLabel31), best);
}

void FloorsPage::onCard(int cell, host::WidgetEvent) {
  client().get<AudioPlayer>().playId(kButtonSound);
  const int perSet = static_cast<int>(kSets[0].size());
  // A card of the set not shown does nothing.
  if (cell / perSet != set_) return;
  const int k = cell % perSet;
  if (k == selected_) return;
  const SecretFloor* f = &client().get<SecretAreaHandle>().mijing()->floors[static_cast<std::size_t>(k)];
  // `drawCards` already turns off touches on a locked card; the test here keeps the rule that a
  // press does not select a locked floor, whatever the widget lets through.
  if (f->state <= 0) return;
  // Must change before the two calls: `mark` takes it as the new card while `marked_` still names
  // the old one, and `details` reads the floor through it.
  selected_ = k;
  mark();
  details();
}

// A slot without an award gives no tip: on a floor with three awards, index 3 returns nothing, and
// so does any index on a locked floor. The sound comes before the test and is played in those
// cases too.
std::optional<kit::Tip> FloorsPage::tipOf(int index) {
  client().get<AudioPlayer>().playId(kButtonSound);
  const SecretFloor* f = selectedFloor();
  if (!f || f->state <= 0 || index >= static_cast<int>(f->awards.size())) return std::nullopt;
  const SecretReward& r = f->awards[static_cast<std::size_t>(index)];
  return kit::Tip{r.name, formats::ConvertRGB(r.namecolor), richtext::plainSpan(r.desc, kTipsSize)};
}

void FloorsPage::onChallenge(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(kButtonSound);
  if (const SecretFloor* f = selectedFloor()) client().get<SecretAreaHandle>().joinSecretArea(f->id);
}

// The area's id goes to HuodongHandle before the request is sent, as in `onBuyChances`. Both
// completions end in `chancesShown`, which reads the chances back from that handler.
void FloorsPage::onSweep(host::WidgetEvent) {
  const SecretFloor* f = selectedFloor();
  if (!f) return;
  auto& a = client().get<SecretAreaHandle>();
  client().get<activity::HuodongHandle>().setAddUid(a.uid());
  a.secretMopUP(whileOpen(&FloorsPage::chancesShown), f->id);
}

void FloorsPage::onBuyChances(host::WidgetEvent) {
  auto& a = client().get<SecretAreaHandle>();
  client().get<activity::HuodongHandle>().setAddUid(a.uid());
  a.refreshSecretChance(whileOpen(&FloorsPage::chancesShown), a.uid());
}

// Takes the text from the shared activity data and not from `leftChanc()`, which `fill` uses on
// the same label. Without a value the label goes blank.
void FloorsPage::chancesShown() {
  const auto& addNum = client().get<activity::HuodongHandle>().activity_Data().addNum;
  lists::showText(*w(F::KXLabel27), addNum.value_or(""));
}

void FloorsPage::onRanking(host::WidgetEvent) { SecretRankPopup::secretRankMain(client()); }

// ============================================================================ mj_03

void ShopPage::bind(Binder<ShopPage, Layout>& b) {
  b.listIndex(S::ListScroll679, "mj_03_ListScroll679_IndexSelected", &ShopPage::onCellSelected);
  // The whole gesture is bound, from the press to the release inside or outside the list, because
  // `onListTouch` feeds each step to `swipe_` to recognise a pull.
  for (TouchEvent e : {TouchEvent::Down, TouchEvent::DragInside, TouchEvent::DragOutside,
                       TouchEvent::UpInside, TouchEvent::UpOutside}) {
    b.touch(S::ListScroll679, e, "mj_03_ListScroll679_Touch", &ShopPage::onListTouch);
  }
  b.touch(S::KXWidget639, TouchEvent::UpInside, "mj_03_refresh", &ShopPage::onRefresh);
}

void ShopPage::bindCell(Binder<ShopPage, Cell>& b) {
  // Each cell holds two goods, its halves 0 and 1.
  b.touchEach(kGoodsW, &GoodsW::back, TouchEvent::DownUpNoDrag, "mj_04_goods_TouchDownUpNoDrag",
              &ShopPage::onGoods);
}

// Hides both arrows before the list is drawn. `refreshExchangeData` shows the second one again
// when there are more goods than one step; the first stays hidden until a touch on the list runs
// `arrows`.
void ShopPage::fillExchangeData(int mode) {
  w(S::KXWidget678)->setVisible(false);
  w(S::KXWidget677)->setVisible(false);
  refreshExchangeData(mode, false);
}

// Mode 0 rebuilds the list from the first goods; any other mode keeps the cells and adds a step.
// With 23 goods and a step of ten, 10, then 20, then 23 goods are shown, in 5, 10 and 12 cells.
// `noEffect` matters in mode 0 alone, as the other mode has no slide-in. Without a shop record the
// list is drawn empty.
void ShopPage::refreshExchangeData(int mode, bool noEffect) {
  Client& c = client();
  const auto& shop = c.get<SecretAreaHandle>().exchange();
  const SecretShop empty;
  const SecretShop& s = shop ? *shop : empty;
  const int total = static_cast<int>(s.goods.size());
  w(S::KXWidget677)->setVisible(total > kGoodsAStep);
  const auto& hero = c.host().game().getGameHero();
  // Built in the order of the coin kinds, as `costColour` needs. The same array goes to the buy
  // dialog, so a price has the same colour there as in the list. A hero property without a value
  // counts as 0.
  balances_ = {hero.getPropValue(4).value_or(0), hero.getPropValue(5).value_or(0),
               hero.getPropValue(35).value_or(0), s.mjcoin};
  shownGoods_ = std::min(total, mode == 0 ? kGoodsAStep : shownGoods_ + kGoodsAStep);
  const int cells = (shownGoods_ + 1) / 2;
  auto list = w(S::ListScroll679);
  // Counted before the refill adds cells, so that the filler below can tell the cells already
  // drawn from the new ones.
  const int kept = mode == 0 ? 0 : list->getListNodeCount();
  if (mode == 0) list->removeListNodeAll();
  lists::refillRows<Cell>(
      c, *list, cells, [&](const FormOf<Cell>& cell) { bindTo(cell, &ShopPage::bindCell); },
      [&](const FormOf<Cell>& cell, int k) {
        if (k < kept) return;  // cells shown already stay as they are
        for (std::size_t half = 0; half < 2; ++half) {
          const GoodsW& gw = kGoodsW[half];
          const std::size_t index = static_cast<std::size_t>(k) * 2 + half;
          // An odd number of goods leaves half a cell over: with 23 goods, cell 11 holds goods 22
          // in its first half and hides the second.
          const bool has = static_cast<int>(index) < shownGoods_;
          cell.w(gw.back)->setVisible(has);
          if (!has) continue;
          const SecretGoods& g = s.goods[index];
          lists::showPicture(*cell.w(gw.frame),
                             g.frame >= 0 ? std::optional<PictureSpec>(PictureSpec{g.frame, "ui"}) : std::nullopt);
          lists::showPicture(*cell.w(gw.icon), g.icon);
          lists::showText(*cell.w(gw.count), g.num > 1 ? std::to_string(g.num) : "");
          lists::showText(*cell.w(gw.name), g.name, g.namecolor);
          // A goods has room for two costs: with one, the second icon and amount are hidden, and a
          // third would not be drawn.
          const std::array<std::pair<WidgetName<SC>, WidgetName<SC>>, 2> costs{
              {{gw.coin1, gw.amount1}, {gw.coin2, gw.amount2}}};
          for (std::size_t j = 0; j < costs.size(); ++j) {
            const bool cost = j < g.coin.size();
            cell.w(costs[j].first)->setVisible(cost);
            cell.w(costs[j].second)->setVisible(cost);
            if (!cost) continue;
            lists::setPicture(cell.w(costs[j].first).get(), kAtlas, coinIcon(g.coin[j].coinid));
            lists::showText(*cell.w(costs[j].second), std::to_string(g.coin[j].num),
                            costColour(balances_, g.coin[j]));
          }
          // The same test on 1 makes `onGoods` refuse the press, so the goods drawn grey are the
          // ones that cannot be bought again.
          const bool bought = g.hasBuy == 1;
          cell.w(gw.bought)->setVisible(bought);
          for (auto wn : {gw.back, gw.frame, gw.icon, gw.limit}) cell.w(wn)->setGray(bought);
        }
      });
  if (mode == 0 && !noEffect) {
    // The area takes no touches while the cells come in.
    owner().form->setTouchEnabled(false);
    c.get<Effects>().ListStepwiseAppear2(list.ptr(), whileOpen(&ShopPage::slidIn), owner().self());
  }
  // A balance equal to the cap already counts as capped: 1000 of 1000 shows the warning colour and
  // text, 999 does not.
  const bool capped = s.mjcoin >= s.maxCoin;
  lists::showText(*w(S::KXLabel632), std::to_string(s.mjcoin), capped ? kCapped : kWhite);
  lists::showText(*w(S::KXLabel138), capped ? "已达上限" : "");
  countFrom_ = s.refreshTime;
  // Draws the time at once instead of after the first second. When no time is left it also stops a
  // countdown still running from an earlier draw.
  tick(0);
  if (countFrom_ > 0) {
    countdown_.startCounting(1.0, whileOpen(&ShopPage::tick));
  }
}

// Undoes the touch lock that `refreshExchangeData` puts on the whole area before the slide-in;
// without this call the area would stay untouchable.
void ShopPage::slidIn() { owner().form->setTouchEnabled(true); }

// `elapsed` is measured from the start of the count: of 90 seconds, 30 elapsed leaves 60, and 95
// elapsed is held at 0. The rest is written back to the record because each redraw starts from it:
// after a purchase at that moment the count goes on from 60 and does not jump back to 90.
void ShopPage::tick(std::int64_t elapsed) {
  const std::int64_t left = std::max<std::int64_t>(countFrom_ - elapsed, 0);
  client().get<SecretAreaHandle>().setRefreshTime(left);
  lists::showText(*w(S::KXLabel640), "下次刷新时间" + formats::formatDateStr(left));
  if (left > 0) return;
  countdown_.stop();
}

void ShopPage::arrows() {
  auto list = w(S::ListScroll679);
  lists::isListInHeadOrEnd(0, w(S::KXWidget678).get(), w(S::KXWidget677).get(), *list);
}

// The arrows are brought up to date on each touch event, while goods are added only when `swipe_`
// reports a pull. Mode 1 keeps the cells above, so the player's place in the list is not rebuilt.
void ShopPage::onListTouch(host::WidgetEvent ev) {
  arrows();
  if (swipe_.follow(ev.id, ev.x, ev.y, 0, *w(S::ListScroll679))) refreshExchangeData(1, true);
}

// The touch on a goods tells which half was pressed but not which cell, so the cell is remembered
// here for `onGoods`.
void ShopPage::onCellSelected(host::WidgetEvent ev) { selected_ = ev.index; }

void ShopPage::onGoods(int half, host::WidgetEvent) {
  // Cell 3 and half 1 give goods 7. The range check below covers a press with no cell selected and
  // a list that a push has made shorter.
  const std::int64_t index = static_cast<std::int64_t>(selected_) * 2 + half;
  const auto& shop = client().get<SecretAreaHandle>().exchange();
  if (!shop || index < 0 || index >= static_cast<std::int64_t>(shop->goods.size())) return;
  if (shop->goods[static_cast<std::size_t>(index)].hasBuy == 1) {
    client().get<FeatureHooks>().showFloat("此物品每天只可以兑换一次");
    return;
  }
  SecretBuyDialog::mj_exchange_Open(client(), index, balances_);
}

// Asks with kind 1, a refresh, where the tab's fetch uses kind 0, a view.
void ShopPage::onRefresh(host::WidgetEvent) {
  client().get<SecretAreaHandle>().viewSecretAreaShop(whileOpen(&ShopPage::refreshed), 1);
}

// ============================================================================ mj_05

void SecretBuyDialog::bind(Binder<SecretBuyDialog, Layout>& b) {
  b.touch(D::KXWidget52, TouchEvent::UpInside, "mj_05_exchange", &SecretBuyDialog::onExchange);
  b.touch(D::KXWidget70, TouchEvent::UpInside, "mj_05_close", &SecretBuyDialog::onClose);
  b.touchOp(D::form, TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
}

void SecretBuyDialog::mj_exchange_Open(Client& client, std::int64_t index,
                                       const SecretBalances& balances) {
  open(client, index, balances);
}

// Works on the shop as it is at this moment. If the index no longer names a goods, it returns
// before anything is filled in.
void SecretBuyDialog::onOpen(std::int64_t index, const SecretBalances& balances) {
  Client& c = client();
  widget = w(D::KXWidget49);
  const auto& shop = c.get<SecretAreaHandle>().exchange();
  if (!shop || index < 0 || index >= static_cast<std::int64_t>(shop->goods.size())) return;
  const SecretGoods& g = shop->goods[static_cast<std::size_t>(index)];
  // The exchange is sent with this id and not with the index, so a list replaced while the dialog
  // is open does not change what is bought.
  goodsId_ = g.id;
  lists::showText(*w(D::KXLabel64), "1/1");
  lists::showPicture(*w(D::KXWidget56),
                     g.frame >= 0 ? std::optional<PictureSpec>(PictureSpec{g.frame, "ui"}) : std::nullopt);
  lists::showPicture(*w(D::KXWidget517), g.icon);
  lists::showText(*w(D::KXLabel61), g.num > 1 ? std::to_string(g.num) : "");
  // The description is placed inside a quoted markup attribute and is escaped for that reason: a
  // bare quote in the text would end the attribute early.
  richtext::creatTextPicInNode(
      c, *w(D::KXTextPic62),
      "<C><P><S s='20' t = '    " + richtext::escapeMarkup(g.desc) + "'/></P></C>", std::nullopt, 0, 0.5f);
  const std::array<std::pair<WidgetName<D>, WidgetName<D>>, 2> costs{
      {{D::KXWidget57, D::KXLabel56}, {D::KXWidget63, D::KXLabel62}}};
  for (std::size_t j = 0; j < costs.size(); ++j) {
    const bool cost = j < g.coin.size();
    w(costs[j].first)->setVisible(cost);
    w(costs[j].second)->setVisible(cost);
    if (!cost) continue;
    lists::setPicture(w(costs[j].first).get(), kAtlas, coinIcon(g.coin[j].coinid));
    lists::showText(*w(costs[j].second), std::to_string(g.coin[j].num),
                    costColour(balances, g.coin[j]));
  }
}

// The handler's part of the completion runs before the dialog's, so the balance and the bought
// mark have already changed when `bought` is called here.
void SecretBuyDialog::onExchange(host::WidgetEvent) {
  client().get<SecretAreaHandle>().buySecretShopGoods(whileOpen(&SecretBuyDialog::bought), goodsId_);
}

void SecretBuyDialog::onClose(host::WidgetEvent) { close(); }

// ============================================================================ mj_06

void SecretRankPopup::bind(Binder<SecretRankPopup, Layout>& b) {
  b.listIndex(K::ListScroll276, "mj_06_ListScroll276_IndexSelected", &SecretRankPopup::onRowSelected);
  b.touch(K::KXWidget277, TouchEvent::UpInside, "mj_06_close", &SecretRankPopup::onClose);
  b.touchOp(K::form, TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
}

void SecretRankPopup::bindRow(Binder<SecretRankPopup, Row>& b) {
  b.touch(KR::KXWidget216, TouchEvent::DownUpNoDrag,
          "PK_rankinglist_KXWidget216_Event_TouchDownUp_NoDrag", &SecretRankPopup::onRow);
}

// The popup opens when the server has answered, not at the press. It draws the stored ranking in
// `onOpen`, and the ranking push notifies nobody, so rows that came after the opening would not
// appear by themselves.
void SecretRankPopup::secretRankMain(Client& client) {
  Client* c = &client;
  client.get<SecretAreaHandle>().viewSecretRank([c] { open(*c); });
}

// Draws the first page; a pull at the list is hooked to `more` for the pages after it.
void SecretRankPopup::onOpen() {
  Client& c = client();
  widget = w(K::KXWidget273);
  auto list = w(K::ListScroll276);
  list->setScrollbar(w(K::KXScrollBar294).ptr());
  lists::reisitListDragEvent(c, self(), *list, whileOpen(&SecretRankPopup::more));
  fillRows(false);
}

// Without a ranking the total is 0, which leaves no row for the filler to draw; the filler itself
// uses `rank` without a check.
void SecretRankPopup::fillRows(bool more) {
  Client& c = client();
  const auto& rank = c.get<SecretAreaHandle>().rank();
  const int total = rank ? static_cast<int>(rank->rows.size()) : 0;
  const int shown = pages_.show(total, more);
  auto me = self();
  lists::refillRows<Row>(
      c, *w(K::ListScroll276), shown,
      [&](const FormOf<Row>& row) { bindForm(c, row, me, &SecretRankPopup::bindRow); },
      [&](const FormOf<Row>& row, int i) {
        const SecretRankRow& r = rank->rows[static_cast<std::size_t>(i)];
        // The player's own row is found by id and gets a colour of its own.
        lists::showText(*row.w(KR::KXLabel866), r.name,
                        r.id == rank->myId ? lists::kOwnRankColour : kWhite);
        lists::showText(*row.w(KR::KXLabel867), r.floorText());
        // The place is the row's position in the push: row 0 is place 1. `showMedal` takes the
        // position from 0.
        lists::showText(*row.w(KR::KXLabel863), std::to_string(i + 1));
        lists::showMedal(*row.w(KR::KXWidget864), i);
        c.get<UpLoadManager>().addNodePic(r.pnpath, row.w(KR::KXWidget357).ptr(), std::string(KR::name));
        // A VIP level of 0 gets the other picture and no number beside it.
        lists::setPicture(row.w(KR::KXWidget865).get(), "ui", r.VIP > 0 ? 433 : 434);
        lists::showText(*row.w(KR::KXBMPLabel270), r.VIP > 0 ? std::to_string(r.VIP) : "");
      });
}

void SecretRankPopup::onRowSelected(host::WidgetEvent ev) { selected_ = ev.index; }

// Uses the row stored by `onRowSelected`. The range is checked against the ranking held now, which
// may be shorter than the one the rows were drawn from.
void SecretRankPopup::onRow(host::WidgetEvent) {
  const auto& rank = client().get<SecretAreaHandle>().rank();
  if (!rank || selected_ < 0 || selected_ >= static_cast<int>(rank->rows.size())) return;
  client().get<Openers>().open(openers::ziliao_Open, rank->rows[static_cast<std::size_t>(selected_)].id,
                               std::optional<ProxyPtr>(), std::optional<std::int64_t>());
}

void SecretRankPopup::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::events
