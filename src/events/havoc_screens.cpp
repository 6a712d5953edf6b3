/*
 * Runs the two screens of the event: the entry screen with ranking, details and join button, and
 * the picker that deals three buff cards between stations. The entry screen reads the handle's
 * live record whenever it draws, and redraws the ranking or the details when the handle reports
 * that part changed. The picker copies the offer once on opening and works from the copy. Its
 * steps are a chain of completions: the cards slide in one after another, the answer to a draw
 * starts a flight, and the landing starts the count of the totals. Leaving waits for the server's
 * answer to the chosen way on.
 */
#include "events/havoc_screens.h"

#include <string>

#include "activity/huodong_handle.h"
#include "activity/hub.h"
#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/effects/rules.h"
#include "framework/formats.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "kit/openers.h"

namespace pilgrim::events {

namespace {

using T = layouts::huodong_danaotiangong;
using TR = layouts::huodong_liebiao3;
using B = layouts::huodong_buff;

constexpr int kJoinParticle = 620;
constexpr int kButtonSound = 3;
constexpr float kRewardScale = 0.6f;
constexpr int kTipsSize = 20;
constexpr int kVipPicture = 433;  // of "ui"

struct Reward {
  WidgetName<T> icon, frame, touch;
};
// The position here is the position in the awards, so the order decides which reward a slot draws.
// The last two entries do not follow the widget numbers: the fourth reward uses 2373-2375 and the
// fifth 2370-2372.
constexpr std::array<Reward, HavocDetail::kRewards> kRewards{{
    {T::KXWidget2362, T::KXWidget2361, T::KXWidget2363},
    {T::KXWidget2365, T::KXWidget2364, T::KXWidget2366},
    {T::KXWidget2368, T::KXWidget2367, T::KXWidget2369},
    {T::KXWidget2374, T::KXWidget2373, T::KXWidget2375},
    {T::KXWidget2371, T::KXWidget2370, T::KXWidget2372},
}};

// The four figures of the entry screen, each looping in its holder.
struct Figure {
  WidgetName<T> holder;
  const char* skeleton;
  // x and y place the skeleton inside its holder, while scale is applied to the holder itself.
  float x, y, scale;
};
constexpr const char* kFigureAnimation = "animation-copy2";
constexpr std::array<Figure, 4> kFigures{{
    {T::KXWidget218, "jiutianxuannv", 50, -10, 1.0f},
    {T::KXWidget217, "erlangshen", 90, -10, 1.0f},
    {T::KXWidget219, "tianbing", 48, -5, 1.0f},
    {T::KXWidget220, "nezha", 55, 0, 0.8f},
}};

// The picker's cards.
struct Card {
  WidgetName<B> button;
  host::Point place;  // where the fly picture starts
};
// Slot k shows card k of the offer. BuffPicker::onOpen names the same three buttons again when it
// sets their pictures, so a change of order has to be made in both places.
constexpr std::array<Card, 3> kCards{{
    {B::KXWidget9, {326, 300}},
    {B::KXWidget77, {575, 300}},
    {B::KXWidget76, {824, 300}},
}};
constexpr std::array<WidgetName<B>, 3> kMarks{B::KXWidget97, B::KXWidget99, B::KXWidget100};
constexpr float kOffScreenX = 1280;
// One card takes 0.1 + 0.15 + 0.05 + 0.05 = 0.35, so the two ways on appear about 1.05 after the
// first slide starts.
constexpr double kSlideWait = 0.1, kSlideIn = 0.15, kSlideBack = 0.05;
constexpr int kDrawParticle = 716;
constexpr int kDimmed = 100;
constexpr double kFlight = 0.5;
constexpr float kFlownScale = 0.58f;
constexpr host::Point kAttackIcon{1047, 541}, kDefenceIcon{1143, 541}, kBothIcons{1092, 541};
constexpr const char* kGainSkeleton = "4";
constexpr const char* kGainAnimation = "animation";
constexpr double kCountStep = 0.1;
constexpr std::int64_t kAttack = 0, kDefence = 1, kRegeneration = 2, kPaid = 3;
// Sent as the card when going on with none drawn; it lies just past the card ids 0-3, so it cannot
// be taken for one of them.
constexpr std::int64_t kNoCardNext = 4;

HavocHandle& havoc(Client& c) { return c.get<HavocHandle>(); }

std::string totalText(const char* what, std::int64_t value) {
  return what + std::to_string(value) + "%";
}

}  // namespace

// ============================================================================ the entry screen

void HavocScreen::bind(Binder<HavocScreen, Layout>& b) {
  b.listIndex(T::ListScroll2514, "TiangongSelected_KXListView_Event_IndexSelected",
              &HavocScreen::onRowSelected);
  b.touch(T::KXWidget2499, TouchEvent::UpInside, "Tiangong_Addoppr_Widget_Event_TouchUpInside",
          &HavocScreen::onBuyAttempts);
  kit::TipCells<Layout>::bind(b, "Tiangong_AwardDesc_Widget_Event_TouchUpInside", kRewards,
                              &Reward::touch);
  b.touch(T::KXWidget2384, TouchEvent::UpInside, "tiangong_JoinBattle_Widget_Event_TouchUpInside",
          &HavocScreen::onJoin);
  b.touch(T::KXWidget2741, TouchEvent::UpInside, "TiangongRules_Widget_Event_TouchUpInside",
          &HavocScreen::onRules);
  b.touch(T::KXWidget726, TouchEvent::UpInside, "TiangongBack_Widget_Event_TouchUpInside",
          &HavocScreen::onBack);
  b.touch(T::KXWidget2358, TouchEvent::UpInside, "tiangong_close_Widget_Event_TouchUpInside",
          &HavocScreen::onClose);
}

void HavocScreen::bindRow(Binder<HavocScreen, Row>& b) {
  b.touch(TR::KXWidget2535, TouchEvent::DownUpNoDrag, "TiangongSelected_Widget_Event_TouchUpInside",
          &HavocScreen::onRow);
}

void HavocScreen::tiangong_Main(Client& client, std::int64_t activityId,
                                std::optional<std::int64_t> mode) {
  open(client, activityId, mode);
}

void HavocScreen::onOpen(std::int64_t activityId, std::optional<std::int64_t> mode) {
  Client& c = client();
  // Pushes from here on arrive through redraw(); the drawing further down covers what the record
  // holds already.
  follow(havoc(c).changes);
  c.get<Effects>().Particle_effect(kJoinParticle, w(T::KXWidget2384).ptr(),
                                   {.scaleX = 1, .scaleY = 1, .x = 80, .y = 120});
  auto still = w(T::KXScrollView221);
  still->setBounceable(false);
  still->setTouchEnabled(false);
  // The drag handler and the figures belong to the instance, so they are added once. Adding them
  // at a second opening of the same instance would put another figure into each holder.
  if (!built_) {
    built_ = true;
    lists::reisitListDragEvent(c, self(), *w(T::ListScroll2514), whileOpen(&HavocScreen::more));
    auto& skeletons = c.host().skeletonPlayer();
    for (const auto& f : kFigures) {
      auto holder = w(f.holder);
      if (auto player = skeletons.createInUI(f.skeleton, kFigureAnimation, f.x, f.y, true)) {
        holder->addChild(player);
      }
      holder->setScaleX(f.scale);
      holder->setScaleY(f.scale);
    }
  }
  // The record may still be absent here; both calls then draw an empty state, which the pushes
  // fill in later.
  rankRows(false);
  drawDetail();
  uid_ = activityId;
  // A missing mode counts as 0 and leaves Back as it is.
  if (mode.value_or(0) == 1) w(T::KXWidget726)->setVisible(false);
}

void HavocScreen::redraw(HavocChange what) {
  switch (what) {
    case HavocChange::Ranking:
      // A ranking push also empties the record's details, but the details already drawn stay on
      // screen until their own push redraws them.
      rankRows(false);
      return;
    case HavocChange::Detail:
      drawDetail();
      return;
  }
}

void HavocScreen::rankRows(bool more) {
  Client& c = client();
  const auto& rec = havoc(c).tigong_Data();
  // No record counts as 0 players. The fill below dereferences rec without a test, which relies on
  // `shown` staying within this total.
  const int total = rec ? static_cast<int>(rec->player.size()) : 0;
  const int shown = pages_.show(total, more);
  // The fallback -1 keeps rows from being coloured as the player's own when the property is
  // absent, given that uids are not negative.
  const std::int64_t ownId = c.host().game().getGameHero().getPropValue(0).value_or(-1);
  auto me = self();
  lists::refillRows<Row>(
      c, *w(T::ListScroll2514), shown,
      [&](const FormOf<Row>& row) { bindForm(c, row, me, &HavocScreen::bindRow); },
      [&](const FormOf<Row>& row, int i) {
        const HavocRankRow& r = rec->player[static_cast<std::size_t>(i)];
        // The rank is the position in the push plus one, so row 0 shows "1"; nothing is sorted
        // here.
        lists::showText(*row.w(TR::KXLabel2536), std::to_string(i + 1));
        lists::showText(*row.w(TR::KXLabel2540), r.PlaName,
                        r.uid == ownId ? lists::kOwnRankColour : 0xFFFFFF);
        lists::showText(*row.w(TR::KXLabel2541), std::to_string(r.value));
        lists::showText(*row.w(TR::KXBMPLabel393), r.vip > 0 ? std::to_string(r.vip) : "");
        auto vip = row.w(TR::KXWidget2539);
        // Visibility is set both ways, so a row filled again for a player without VIP loses the
        // badge.
        vip->setVisible(r.vip > 0);
        if (r.vip > 0) lists::setPicture(vip.get(), "ui", kVipPicture);
        lists::showMedal(*row.w(TR::KXWidget2537), i);
        auto avatar = row.w(TR::KXWidget2538);
        c.get<UpLoadManager>().addNodePic(r.avatar, avatar.ptr(), std::string(T::name));
        avatar->setAnchorPoint({0.5f, 0.5f});
      });
}

void HavocScreen::drawDetail() {
  const auto& rec = havoc(client()).tigong_Data();
  // Null when there is no record or its details have not come; both labels then go blank and the
  // reward slots are cleared.
  const HavocDetail* d = rec && rec->detail ? &*rec->detail : nullptr;
  lists::showText(*w(T::KXLabel2504), d ? std::to_string(d->number) : "");
  lists::showText(*w(T::KXLabel2498), d ? d->attempts() : "");
  for (std::size_t k = 0; k < kRewards.size(); ++k) {
    const Reward& slot = kRewards[k];
    // Slots past the end of the awards are emptied: with three awards, slots 3 and 4 lose icon,
    // frame and touch. A sixth award would not be drawn.
    const HavocReward* r = d && k < d->awards.size() ? &d->awards[k] : nullptr;
    w(slot.touch)->setTouchEnabled(r != nullptr);
    lists::showPicture(*w(slot.icon), r ? r->icon : std::nullopt, kRewardScale);
    // A negative frame number means none, and the slot's frame is cleared.
    if (r && r->smallFrame >= 0) {
      lists::showPicture(*w(slot.frame), PictureSpec{r->smallFrame, "ui"});
    } else {
      lists::showPicture(*w(slot.frame), std::nullopt);
    }
  }
}

// Remembered for onRow, which takes no index from its own event and opens the row reported last.
void HavocScreen::onRowSelected(host::WidgetEvent ev) { last_ = ev.index; }

void HavocScreen::onRow(host::WidgetEvent) {
  const auto& rec = havoc(client()).tigong_Data();
  // The ranking may have been replaced by a shorter one since the row was selected, so the kept
  // index is checked against the current record.
  if (!rec || last_ < 0 || last_ >= static_cast<int>(rec->player.size())) return;
  client().get<Openers>().open(openers::ziliao_Open,
                               rec->player[static_cast<std::size_t>(last_)].uid,
                               std::optional<ProxyPtr>(), std::optional<std::int64_t>());
}

void HavocScreen::onBuyAttempts(host::WidgetEvent) {
  auto& a = client().get<activity::HuodongHandle>();
  // The activity is set on the shared handle before the purchase is asked for, and the answer is
  // read back from that same handle.
  a.setAddUid(uid_);
  a.PurChaseChall(whileOpen(&HavocScreen::attemptsBought), uid_);
}

void HavocScreen::attemptsBought() {
  const auto& a = client().get<activity::HuodongHandle>().activity_Data();
  // This text comes from the activity handle and the record is not touched, so the next details
  // redraw writes the record's own attempts over it. Without a number the label goes blank.
  lists::showText(*w(T::KXLabel2498), a.addNum.value_or(""));
}

std::optional<kit::Tip> HavocScreen::tipOf(int index) {
  Client& c = client();
  // Played before the checks, so a press that yields no tip still sounds.
  c.get<AudioPlayer>().playId(kButtonSound);
  const auto& rec = havoc(c).tigong_Data();
  // A slot can still be touchable after a ranking push has emptied the details it was drawn from,
  // hence the test at press time.
  if (!rec || !rec->detail || index >= static_cast<int>(rec->detail->awards.size()))
    return std::nullopt;
  const HavocReward& r = rec->detail->awards[static_cast<std::size_t>(index)];
  return kit::Tip{r.name, formats::ConvertRGB(r.namecolor), richtext::plainSpan(r.desc, kTipsSize)};
}

void HavocScreen::onJoin(host::WidgetEvent) {
  // Both screens stay open until the join is answered; the completion closes them.
  havoc(client()).joininTiangongDetailData(whileOpen(&HavocScreen::closeWithHub));
}

void HavocScreen::closeWithHub() {
  // Taken before close(), because the hub still needs the client once this screen has been closed.
  Client& c = client();
  close();
  activity::hub::close(c);
}

void HavocScreen::onRules(host::WidgetEvent) { client().get<Rules>().getEventRule(kRulesTopic); }

void HavocScreen::onBack(host::WidgetEvent) {
  // Here the hub is brought back first and this screen closed afterwards; closeWithHub() closes
  // both.
  activity::hub::back(client(), std::nullopt);
  close();
}

void HavocScreen::onClose(host::WidgetEvent) { closeWithHub(); }

// ============================================================================ the buff picker

void BuffPicker::bind(Binder<BuffPicker, Layout>& b) {
  b.touchEach(kCards, &Card::button, TouchEvent::UpInside, "activitys_BuffSelected",
              &BuffPicker::onCard);
  b.touch(B::KXWidget93, TouchEvent::UpInside, "activitys_GiveupChallenge", &BuffPicker::onGiveUp);
  b.touch(B::KXWidget95, TouchEvent::UpInside, "Activitys_NextStation", &BuffPicker::onNextStation);
}

void BuffPicker::ActivitysBuff_Main(Client& client) {
  // The offer is stored; an open picker goes on with the one it shows.
  if (find(client)) return;
  open(client);
}

void BuffPicker::onOpen() {
  // With no offer stored, a default one stands in, with totals of 0 and empty texts.
  shown_ = havoc(client()).buffData().value_or(BuffOffer{});
  // Hidden until slideIn() has brought in the last card, so the player cannot leave while the
  // cards are still being dealt.
  w(B::KXWidget93)->setVisible(false);
  w(B::KXWidget95)->setVisible(false);
  for (std::size_t k = 0; k < kCards.size(); ++k) {
    auto button = w(kCards[k].button);
    // The layout's own position has to be read before the button is moved off screen, since
    // slideIn() brings it back to this point.
    homes_[k] = button->getPosition();
    button->setPosition({kOffScreenX, homes_[k].y});
  }
  uid_ = kNoCard;
  cardTaken_ = false;
  // Target and shown value start equal, so the totals stand still until a drawn card raises a
  // target.
  attackTotal_ = shownAttack_ = shown_.attack;
  defenseTotal_ = shownDefense_ = shown_.defense;
  showTotals();
  const auto& cards = shown_.cards;
  lists::showPicture(*w(B::KXWidget9), PictureSpec{cards[0].picture, "huodong"});
  lists::showText(*w(B::KXLabel86), cards[0].texts[0]);
  lists::showPicture(*w(B::KXWidget77), PictureSpec{cards[1].picture, "huodong"});
  lists::showText(*w(B::KXLabel88), cards[1].texts[0]);
  lists::showPicture(*w(B::KXWidget76), PictureSpec{cards[2].picture, "huodong"});
  lists::showText(*w(B::KXLabel89), cards[2].texts[0]);
  // The further labels exist for the third card alone; bonuses it lacks are empty strings and
  // leave their labels blank.
  lists::showText(*w(B::KXLabel92), cards[2].texts[1]);
  lists::showText(*w(B::KXLabel91), cards[2].texts[2]);
  lists::showText(*w(B::KXLabel81), cards[2].price);
  slideIn(0);
}

void BuffPicker::showTotals() {
  lists::showText(*w(B::KXLabel105), totalText("攻+", shownAttack_));
  lists::showText(*w(B::KXLabel108), totalText("防+", shownDefense_));
}

// Card k slides in from the right, overshoots and settles; then the next one, and after the
// third the two ways on.
void BuffPicker::slideIn(int card) {
  // Index 3 ends the chain that starts with slideIn(0) in onOpen().
  if (card >= static_cast<int>(kCards.size())) {
    w(B::KXWidget93)->setVisible(true);
    w(B::KXWidget95)->setVisible(true);
    return;
  }
  // A home at x 500 is approached from 1280 to 480, then 510, then 500. The last step calls
  // slideIn() for the next card, so the cards never slide together.
  const host::Point home = homes_[static_cast<std::size_t>(card)];
  w(kCards[static_cast<std::size_t>(card)].button)
      ->runAction(actions::sequence({
          actions::delay(kSlideWait),
          actions::moveTo(kSlideIn, {home.x - 20, home.y}),
          actions::moveTo(kSlideBack, {home.x + 10, home.y}),
          actions::moveTo(kSlideBack, home),
          actions::call(client().guard(), whileOpen(&BuffPicker::slideIn, card + 1)),
      }));
}

void BuffPicker::onCard(int card, host::WidgetEvent) {
  // The flag is set by the answer, in cardDrawn(), and not by the press; a press whose request
  // brings no answer leaves the cards open to another.
  if (cardTaken_) return;
  // The card shown is the card drawn, whatever offer came since.
  const std::int64_t id = shown_.cards[static_cast<std::size_t>(card)].id;
  havoc(client()).getActivitysBuff(whileOpen(&BuffPicker::cardDrawn, card, id), id, self());
}

// Slot and id are separate: the slot gives the place and the values, the id says which total
// grows. Slot 0 may well hold card 2.
void BuffPicker::cardDrawn(int slot, std::int64_t id) {
  Client& c = client();
  cardTaken_ = true;
  uid_ = id;
  const BuffCard& card = shown_.cards[static_cast<std::size_t>(slot)];
  // The targets start from the offer's totals: with 20 attack so far and an attack card of 5, the
  // target is 25 while the label still shows 20.
  if (id == kAttack) attackTotal_ = shown_.attack + card.pro;
  if (id == kDefence) defenseTotal_ = shown_.defense + card.pro;
  if (id == kPaid) {
    attackTotal_ = shown_.attack + card.pro1;
    defenseTotal_ = shown_.defense + card.pro2;
  }
  auto fly = w(B::KXWidget459);
  fly->setPosition(kCards[static_cast<std::size_t>(slot)].place);
  c.get<Effects>().Particle_effect(kDrawParticle, w(kCards[static_cast<std::size_t>(slot)].button).ptr(),
                                   {.scaleX = 1, .scaleY = 1, .x = 60, .y = 40});
  for (const auto& mark : kMarks) w(mark)->setVisible(false);
  // The drawn card is dimmed along with the other two.
  for (const auto& other : kCards) w(other.button)->setOpacity(kDimmed);
  // Regeneration has no total on this screen, so there is nothing to fly to or count. The id is
  // already kept in uid_ for the request that leaves the station.
  if (id == kRegeneration) return;
  lists::showPicture(*fly, PictureSpec{card.picture, "huodong"});
  fly->setScaleX(1);
  fly->setScaleY(1);
  fly->setVisible(true);
  // With regeneration gone, what is neither attack nor defence is the paid card, which flies to x
  // 1092, between the icons at 1047 and 1143.
  const host::Point to = id == kAttack ? kAttackIcon : id == kDefence ? kDefenceIcon : kBothIcons;
  fly->runAction(actions::sequence({
      actions::spawn({actions::moveTo(kFlight, to), actions::scaleTo(kFlight, kFlownScale)}),
      actions::call(c.guard(), whileOpen(&BuffPicker::flown, id)),
  }));
}

void BuffPicker::flown(std::int64_t id) {
  Client& c = client();
  w(B::KXWidget459)->setVisible(false);
  auto& skeletons = c.host().skeletonPlayer();
  auto gain = [&](const WidgetName<B>& icon) {
    // The last argument is false where the entry screen's looping figures pass true, so the gain
    // effect plays through once.
    if (auto player = skeletons.createInUI(kGainSkeleton, kGainAnimation, 37, 37, false)) {
      w(icon)->addChild(player);
    }
  };
  if (id == kAttack || id == kPaid) gain(B::KXWidget101);
  if (id == kDefence || id == kPaid) gain(B::KXWidget103);
  // The count belongs to the picker: it ends with it, and the offer keeps its own values.
  counting_.startCounting(kCountStep, whileOpen(&BuffPicker::countUp));
}

void BuffPicker::countUp(std::int64_t) {
  // A tick adds at most one to each total. For gains of 10 and 3, defence stops after three ticks
  // and the count ends on the tenth; with nothing to gain it ends on the first.
  if (shownAttack_ < attackTotal_) ++shownAttack_;
  if (shownDefense_ < defenseTotal_) ++shownDefense_;
  showTotals();
  if (shownAttack_ >= attackTotal_ && shownDefense_ >= defenseTotal_) endCounting();
}

void BuffPicker::endCounting() {
  counting_.stop();
}

void BuffPicker::onGiveUp(host::WidgetEvent) {
  // The card goes out as it stands in uid_, even when none was drawn; onNextStation() replaces
  // that case with 4.
  havoc(client()).BatteleGoonOrnot(whileOpen(&BuffPicker::left), HavocHandle::kGiveUp, uid_);
}

void BuffPicker::onNextStation(host::WidgetEvent) {
  havoc(client()).BatteleGoonOrnot(whileOpen(&BuffPicker::left), HavocHandle::kNextStation,
                                   uid_ == kNoCard ? kNoCardNext : uid_);
}

void BuffPicker::left() {
  // The answer can come while the totals are still counting, so the timer is stopped before the
  // picker closes.
  endCounting();
  close();
}

}  // namespace pilgrim::events
