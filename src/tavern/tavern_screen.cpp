/*
 * Draws the tavern and turns its taps into requests. The screen opens only on the reply to a box
 * page request, so the record is already in the handler when `onOpen` draws from it. After that
 * the handler's change notices arrive in `redraw`, while replies to the screen's own requests
 * arrive in callbacks wrapped by `whileOpen`. An opening runs from `openBox` through the handler
 * to `opened`, which updates the page and shows the popup. `lastPage_`, the page's `drawn` flag
 * and the card list's `InList` decide whether a tab change asks the server again.
 */
#include "tavern/tavern_screen.h"

#include <string>
#include <utility>

#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/quick_entry.h"
#include "framework/formats.h"
#include "tavern/chest_reward.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "kit/exclamation.h"

namespace pilgrim::tavern {

namespace {

using M = layouts::jiuguan_01;
using B = layouts::jiuguan_04;

constexpr int kBoxPage = 0;
constexpr int kCardPage = 1;
constexpr int kTextSize = 20;
// Each value text stands a few spaces in, which centres it in its field.
constexpr const char* kIndent = "    ";
constexpr const char* kAtlas = "jiuguan";
// 60 goes up when a box page record has `tensActor` set, 61 when the local update after an opening
// asks for it.
constexpr int kTenBadge = 60;
constexpr int kTenBadgeOpened = 61;

// The box page's skeletons and where their loops stand in their holders.
constexpr const char* kBoxSkeleton = "jiuguanxiangzi";
constexpr const char* kDecorationSkeleton = "jiuguanzhuangshi";
constexpr host::Point kBoxAnimAt{190, 120};
constexpr host::Point kDecorationAt{100, 0};


// The old children go first, so a redraw replaces the text instead of stacking a second one, and
// empty markup leaves the box bare.
void showMarkup(Client& c, host::Widget& box, const std::string& markup) {
  box.removeAllChildren();
  if (markup.empty()) return;
  richtext::creatTextPicOrPlain(c, box, markup, kTextSize, std::nullopt, 0.0f, 0.5f);
}

// The empty case is decided before the indent is added; four spaces alone would no longer count as
// empty and would be drawn as a text.
void showValue(Client& c, host::Widget& box, const std::string& plain) {
  showMarkup(c, box, plain.empty() ? std::string() : richtext::text({kIndent + plain, kTextSize}));
}

}  // namespace

// ---------------------------------------------------------------- the box page

void BoxPage::bind(Binder<BoxPage, Layout>& b) {
  constexpr const char* kOpen = "openJewelsBox_Event_TouchUpInside";
  b.touch(B::freeSingle, TouchEvent::UpInside, kOpen, &BoxPage::onFreeSingle);
  b.touch(B::freeTen, TouchEvent::UpInside, kOpen, &BoxPage::onFreeTen);
  b.touch(B::goldSingle, TouchEvent::UpInside, kOpen, &BoxPage::onGoldSingle);
  b.touch(B::goldTen, TouchEvent::UpInside, kOpen, &BoxPage::onGoldTen);
}

void BoxPage::showPositions(const TreasureBox& box) {
  Client& c = client();
  const auto& p = box.positions;
  showValue(c, *w(B::freeSingleStatus), p[1]);
  showValue(c, *w(B::freeOpensLeft), p[2]);
  showValue(c, *w(B::freeTenStatus), p[3]);
  showValue(c, *w(B::goldSingleStatus), p[4]);
  showValue(c, *w(B::goldTenNote), p[5]);
  lists::showText(*w(B::goldSinglePrice), p[6]);
  lists::showText(*w(B::goldTenPrice), p[7]);
}

void BoxPage::treasureBoxs() {
  Client& c = client();
  TavernHandle& handle = owner().handle();
  const auto& record = handle.treasureBox();
  if (!record) {
    c.log().line("tavern: no box page record to draw");
    return;
  }
  const TreasureBox& box = *record;
  if (box.tensActor) lists::showPicture(*w(B::tenBadge), kAtlas, kTenBadge);
  showPositions(box);
  showMarkup(c, *w(B::singleText), box.oneGetDesc);
  showMarkup(c, *w(B::tenText), box.tenGetDesc);

  // Every countdown stops before the record's are started, because a new record may hold 0 for a
  // timer that is still running. With `goldtime` 0 and `time1` 300, only the free single counts
  // on, from 300.
  endTimers();
  if (box.goldtime > 0) startTimer(BoxTimer::GoldSingle, box.goldtime);
  if (box.time1 > 0) startTimer(BoxTimer::FreeSingle, box.time1);
  if (box.time2 > 0) startTimer(BoxTimer::FreeTen, box.time2);

  // The page is redrawn at each box page push, but the skeletons and the render batch stay in
  // place once added; without the flag each push would add another set.
  if (!animated_) {
    animated_ = true;
    auto& anim = c.host().skeletonPlayer();
    auto place = [](host::WidgetPtr player, const host::WidgetPtr& holder, host::Point at) {
      if (!player) return;
      player->setPosition(at);
      holder->addChild(player);
    };
    place(anim.createInUI(kBoxSkeleton, "1haoxiangzi-1", 0, 0, true), w(B::freeBoxHolder).ptr(),
          kBoxAnimAt);
    place(anim.createInUI(kBoxSkeleton, "3haoxiangzi-1", 0, 0, true), w(B::goldBoxHolder).ptr(),
          kBoxAnimAt);
    place(anim.createInUI(kDecorationSkeleton, "animation", 0, 0, true),
          w(B::decorationHolder).ptr(), kDecorationAt);
    // The page's static widgets in one render batch.
    auto& batches = c.get<BatchTools>();
    batches.addBatchByTags(batches.obtainNewBatch(&owner()), form,
                           {B::KXWidget102.desc(), B::KXWidget103.desc(), B::KXWidget104.desc(),
                            B::freeSingle.desc(), B::freeTen.desc(), B::goldSingle.desc(),
                            B::goldTen.desc(), B::KXWidget129.desc(), B::KXWidget130.desc()},
                           form);
  }

  // Both calls below notify the handler's followers, so drawing the box page also refreshes the
  // mark and the money through the screen's `redraw`.
  drawn = true;
  handle.cardsMarkOrnot();
  handle.addTavernMoneyAndGold();
}

// The free ten's status shares its place with a countdown, so it also shows without the promises
// while `time2` runs: with `IsShow` 0 and `time2` 120, the badge and the gold note hide and the
// status stays. A later push redraws the texts but does not come through here.
void BoxPage::showPromises() {
  const auto& record = owner().handle().treasureBox();
  if (!record) return;
  const bool promised = record->IsShow == 1;
  w(B::tenBadge)->setVisible(promised);
  w(B::goldTenNote)->setVisible(promised);
  w(B::freeTenStatus)->setVisible(promised || record->time2 > 0);
}

void BoxPage::endTimers() {
  for (auto& [box, timer] : timers_) timer.stop();
}

// The timer is made on first use and reused afterwards. `t` and `seconds` are bound now, and the
// elapsed time is what each tick adds as the last argument of `timerTick`.
void BoxPage::startTimer(BoxTimer t, std::int64_t seconds) {
  timers_.try_emplace(t, *this).first->second.startCounting(
      1.0, whileOpen(&BoxPage::timerTick, t, seconds));
}

void BoxPage::timerTick(BoxTimer t, std::int64_t start, std::int64_t elapsed) {
  // The rest is worked out from the starting value, not counted down in the record: a start of 65
  // with 5 elapsed leaves 60. The record's own field changes only at the end, through
  // `timerEnded`.
  const std::int64_t left = start - elapsed;
  const int position = TreasureBox::statusPosition(t);
  host::Widget& status = position == 1   ? *w(B::freeSingleStatus)
                         : position == 3 ? *w(B::freeTenStatus)
                                         : *w(B::goldSingleStatus);
  if (left > 0) {
    showValue(client(), status, TreasureBox::runningText(t, left));
    return;
  }
  // The timer stops first, then the handler sets the field to 0 and the status to its end text,
  // and only then are the positions drawn. All value texts are rewritten, so another running
  // countdown shows the record's text until its next tick.
  if (auto it = timers_.find(t); it != timers_.end()) it->second.stop();
  TavernHandle& handle = owner().handle();
  handle.timerEnded(t);
  if (const auto& box = handle.treasureBox()) showPositions(*box);
}

void BoxPage::openBox(int box, int count) {
  TavernHandle& handle = owner().handle();
  // Checked here although the handler refuses a second opening too, so that a tap without effect
  // leaves the price text below alone.
  if (handle.openingOut()) {
    client().log().line("tavern: an opening is still waiting for its reply; the tap does nothing");
    return;
  }
  if (box == kGoldBox && count == kSingle) {
    if (const auto& record = handle.treasureBox()) {
      lists::showText(*w(B::goldSinglePrice), std::to_string(record->one_gold));
    }
  }
  // The bound arguments follow `opened` (box, count), while the handler takes count before box.
  // The returned value is not read: a shortage of gold comes back as the `GoldShort` change, which
  // closes the screen.
  handle.openBoxDiffButton(whileOpen(&BoxPage::opened, box, count), count, box);
}

void BoxPage::opened(int box, int count) {
  Client& c = client();
  TavernHandle& handle = owner().handle();
  handle.cardsMarkOrnot();
  // The local update must come before the drawing, since it changes the record that
  // `showPositions` and `left` read. The restarted timer then overwrites its status text at its
  // ticks.
  const TavernHandle::LocalUpdate u = handle.refreshFreeNum(box, count);
  if (const auto& record = handle.treasureBox()) {
    showPositions(*record);
    if (u.restarted) startTimer(*u.restarted, record->left(*u.restarted));
  }
  if (u.tenBadge) lists::showPicture(*w(B::tenBadge), kAtlas, kTenBadgeOpened);
  c.get<ChestRewards>().boxAwardsMain(handle.chestResult(), count, box, u.again);
}

// ---------------------------------------------------------------- the tavern screen

void TavernScreen::bind(Binder<TavernScreen, Layout>& b) {
  b.tabIndex(M::tabs, "tavernSelected_KXTablePage_IndexChange", &TavernScreen::onTab);
  b.touch(M::closeButton, TouchEvent::UpInside, "tavernClose_Event_TouchUpInside",
          &TavernScreen::onClose);
  b.touch(M::topUp, TouchEvent::UpInside, "purcharse_Gold_Event_TouchUpInside",
          &TavernScreen::onTopUp);
}

TavernHandle& TavernScreen::handle() const { return client().get<TavernHandle>(); }

void TavernScreen::Tavern_Open(Client& client) {
  Client* c = &client;
  // No failure step is passed, and the screen is opened only from the reply.
  client.get<TavernHandle>().tablePageChange([c] { tavernMain(*c); }, kBoxPage);
}

void TavernScreen::tavernMain(Client& client) { open(client); }

void TavernScreen::onOpen() {
  Client& c = client();
  // The pages and the batch are made once; when `onOpen` runs again over an open screen, only the
  // steps below repeat.
  if (!boxes_) {
    // Both pages are filed for the guide under the screen.
    boxes_ = tabPage<BoxPage>(M::tabs, kBoxPage);
    cards_ = tabPage<CardsPage>(M::tabs, kCardPage);
    auto& batches = c.get<BatchTools>();
    batches.addBatchByTags(batches.obtainNewBatch(this), form,
                           {M::KXWidget3.desc(), M::KXWidget4.desc(), M::KXWidget7.desc(),
                            M::KXWidget9.desc(), M::topUp.desc(), M::closeButton.desc()},
                           w(M::KXWidget2).ptr());
  }
  // Followed before the first draw, so that the mark and money notices raised by `treasureBoxs`
  // reach `redraw`.
  follow(handle().changes);
  // The first visit of the card page always asks for the cards.
  handle().setInList(1);
  w(M::tabs)->setCurrentSelectedIndex(kBoxPage);
  // This must match the tab just selected. If it still held the card page, `onTab` would take a
  // tap on the card tab for no change and drop it.
  lastPage_ = kBoxPage;
  if (!boxes_) return;
  boxes_->treasureBoxs();
  boxes_->showPromises();
}

void TavernScreen::redraw(const TavernChange& what) {
  switch (what) {
    case TavernChange::Boxes:
      if (boxes_) boxes_->treasureBoxs();
      break;
    case TavernChange::Money: showMoney(); break;
    case TavernChange::Mark: showMark(); break;
    case TavernChange::GoldShort: close(); break;
  }
}

void TavernScreen::showMoney() {
  const TavernHandle& h = handle();
  w(M::copper)->setString(formats::ReturnNumStrByNum(static_cast<double>(h.money()), 0));
  w(M::gold)->setString(std::to_string(h.gold()));
}

void TavernScreen::removeMark() {
  if (mark_) mark_->removeFromParent();
  mark_.reset();
}

// The old mark goes first, so two notices in a row leave one mark, and a notice after the last
// recruitable hero leaves none.
void TavernScreen::showMark() {
  removeMark();
  if (handle().canRecruit()) mark_ = kit::addExcalmatoryMark(client(), *w(M::cardMark), 0, 0);
}

void TavernScreen::onTab(host::WidgetEvent ev) {
  Client& c = client();
  c.get<AudioPlayer>().playId(kTabSound);
  // Any index other than the card page's counts as the box page.
  const int page = ev.index == kCardPage ? kCardPage : kBoxPage;
  if (page == lastPage_) return;
  const std::shared_ptr<Proxy> shown = page == kCardPage ? std::static_pointer_cast<Proxy>(cards_)
                                                         : std::static_pointer_cast<Proxy>(boxes_);
  if (shown && shown->form) c.get<Effects>().TabTransition(*shown->form);
  if (page == kCardPage) {
    // The cards are asked for when they are stale or absent. After opening, the first visit sends
    // a request and its reply sets `InList` to 0; going to the boxes and back then sends nothing
    // unless `InList` is 1 again or the page has no cards.
    if (handle().box_awards_data().InList == 1 || !cards_ || !cards_->hasCards()) {
      handle().tablePageChange(whileOpen(&TavernScreen::cardsArrived), kCardPage);
    }
  } else if (!boxes_ || !boxes_->drawn) {
    handle().tablePageChange(whileOpen(&TavernScreen::boxesArrived), kBoxPage);
  }
  // Set without waiting for a reply. If the cards never arrive, `InList` stays 1 and the next
  // change to that tab asks again.
  lastPage_ = page;
}

void TavernScreen::cardsArrived() {
  handle().setInList(0);
  removeMark();
  client().get<FeatureHooks>().guide.setEffectWait(true);
  if (cards_) cards_->cardsListShow();
}

// The request's push comes before this reply and has drawn the page through `redraw`; this draws
// the record once more and restarts the timers from its seconds.
void TavernScreen::boxesArrived() {
  if (boxes_) boxes_->treasureBoxs();
}

void TavernScreen::onClose(host::WidgetEvent) {
  if (boxes_) boxes_->drawn = false;
  close();
}

void TavernScreen::onTopUp(host::WidgetEvent) {
  // The jump closes this screen, so the page counts as undrawn, as with the close button; left
  // set, the flag would keep `onTab` from asking for the box page.
  if (boxes_) boxes_->drawn = false;
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId::Recharge);
}

}  // namespace pilgrim::tavern
