/*
 * Draws the player's gifts as list rows and answers taps on them, choosing both the look and the
 * answer by the gift's type and flag. Rows are numbered like the list in GiftHandle, so one index
 * finds the record, the row node, its ring and its claim completion. The list's index event sets
 * selected_, which onRowTap then reads to claim or refuse. Row changes notified by GiftHandle end
 * in drawRow, which reads the stored record again, so a record has to be changed before its row is
 * drawn.
 */
#include "gift/gift_centre.h"

#include <string>
#include <utility>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/quick_entry.h"
#include "framework/formats.h"
#include "framework/openers.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "gift/login_gift.h"
#include "messages/roll_messages.h"
#include "kit/hero.h"

namespace pilgrim::gift {

namespace {

using L = layouts::libao_01;
using R = layouts::libao_02;

constexpr int kRefuseSound = 3;
constexpr int kClaimSound = 27;
// 0xFF0101 is 255, 1, 1, the same red that daysParagraph builds from components; level rows use
// the pure shades below instead.
constexpr int kRed = 0xFF0101, kGreen = 0x01FF01;
constexpr int kLevelRed = 0xFF0000, kLevelGreen = 0x00FF00;
constexpr int kDaysTextSize = 20;
constexpr int kFewDays = 5;  // up to this many days left show in red
constexpr float kFlyScale = 0.8f;
constexpr float kRingX = 90, kRingY = 92;
constexpr const char* kAtlas = "libao";
constexpr const char* kRingSkeleton = "yuanquan";
constexpr const char* kRingAnimation = "da";

GiftHandle& handle(Client& c) { return c.get<GiftHandle>(); }

// A negative frame or a missing icon leaves that picture of the item unset; the count is carried
// over in either case.
std::optional<Effects::RewardItem> flyItem(const GiftAward& a) {
  Effects::RewardItem item;
  if (a.frame >= 0) item.frame = host::Picture{"ui", a.frame};
  if (a.icon) item.icon = host::Picture{std::string(a.icon->actorname), a.icon->actionId};
  item.num = a.num;
  return item;
}

// "剩余天数:" n "天", n red when few are left.
std::string daysParagraph(std::int64_t days) {
  // The limit itself is still red: 5 days show in red, 6 in green.
  const host::Color3 colour = days <= kFewDays ? host::Color3{255, 1, 1} : host::Color3{1, 255, 1};
  return richtext::paragraph({{"剩余天数:", kDaysTextSize},
                              {std::to_string(days), kDaysTextSize, colour},
                              {"天", kDaysTextSize}});
}

}  // namespace

void GiftCentreScreen::bind(Binder<GiftCentreScreen, Layout>& b) {
  b.listIndex(L::ListScroll284, "GiftList_Selected", &GiftCentreScreen::onSelected);
  b.touch(L::KXWidget282, TouchEvent::UpInside, "Gift_Addgold", &GiftCentreScreen::onRecharge);
  b.touch(L::KXWidget75, TouchEvent::UpInside, "Gift_Close", &GiftCentreScreen::onClose);
}

void GiftCentreScreen::bindRow(Binder<GiftCentreScreen, Row>& b) {
  b.touch(R::KXWidget289, TouchEvent::DownUpNoDrag, "EnterGiftNextForm", &GiftCentreScreen::onRowTap);
}

void GiftCentreScreen::Gift_Open(Client& client) {
  // The completion may run after this call has returned, so it keeps a pointer to the client
  // rather than the parameter.
  Client* c = &client;
  handle(client).askGifts([c] { Gift_Main(*c); });
}

std::shared_ptr<GiftCentreScreen> GiftCentreScreen::Gift_Main(Client& client) { return open(client); }

void GiftCentreScreen::onOpen() {
  follow(handle(client()).changes);
  w(L::KXLabel127)->setString("");
  showCurrencies();
  fill();
}

// Both amounts are read from the hero at each call and are not followed, so whatever changes them
// has to call this again, as the claim completions do.
void GiftCentreScreen::showCurrencies() {
  w(L::KXLabel274)->setString(
      formats::ReturnNumStrByNum(static_cast<double>(kit::Hero(client()).copper())));
  w(L::KXLabel276)->setString(
      formats::ReturnNumStrByNum(static_cast<double>(kit::Hero(client()).gold())));
}

void GiftCentreScreen::fill() {
  Client& c = client();
  const auto& gifts = handle(c).GiftData();
  auto list = w(L::ListScroll284);
  // Everything kept by row index is dropped before the rows are replaced. A countdown left running
  // would go on writing its time into whichever new row has the old index.
  endCountdown();
  rings_.clear();
  loginPackRow_.reset();
  selected_ = 0;
  // The rows are made afresh: a centre asked for while open shows each gift once.
  auto me = self();
  // Each row's touch is bound to this one screen, so the handler learns the row from selected_ and
  // not from the form.
  lists::fillRows<Row>(c, *list, static_cast<int>(gifts.size()),
                       [&](const FormOf<Row>& row, int) { bindForm(c, row, me, &GiftCentreScreen::bindRow); });
  if (gifts.empty()) return;
  // Drawing waits until all rows exist, because drawRow finds its node by index in the list.
  for (std::size_t k = 0; k < gifts.size(); ++k) drawRow(k);
  list->RefreshLayout();
  c.get<Effects>().ListStepwiseAppear2(list.ptr(), {}, me);
  lists::ListSlideControl(*list);
}

void GiftCentreScreen::redraw(const GiftChange& what) {
  // Only the row named by the change is redrawn; the other rows keep their nodes, rings and
  // countdown.
  if (what.kind == GiftChange::Kind::Row) {
    drawRow(what.index);
    return;
  }
  if (what.kind == GiftChange::Kind::Day) {
    // A day of the login gift over the centre was claimed.
    showCurrencies();
    return;
  }
  // The login pack tapped shows that it has nothing more, until the server says otherwise.
  if (!loginPackRow_) return;
  auto node = lists::getNodeByIndex(*w(L::ListScroll284), static_cast<int>(*loginPackRow_));
  if (!node) return;
  lists::showText(*FormOf<Row>(node).w(R::KXLabel6), "无可领取礼包", kRed);
  showRing(*loginPackRow_, false);
}

// Safe to call with an index that has no record or no node: it then draws nothing. Each branch
// sets ring, status and award text anew, since the row may still show its former state.
void GiftCentreScreen::drawRow(std::size_t k) {
  const auto& gifts = handle(client()).GiftData();
  if (k >= gifts.size()) return;
  auto node = lists::getNodeByIndex(*w(L::ListScroll284), static_cast<int>(k));
  if (!node) return;
  const GiftRow& gift = gifts[k];
  FormOf<Row> row(node);
  row.w(R::KXLabel20)->setString(gift.name);
  lists::showPicture(*row.w(R::KXWidget289), kAtlas, static_cast<int>(gift.iconid));
  auto status = row.w(R::KXLabel6);
  auto award = row.w(R::KXLabel31);
  auto days = row.w(R::KXTextPic8);
  // The days text is added as a child, so without this a second drawing would lay a new paragraph
  // over the old one.
  days->removeAllChildren();
  switch (gift.type()) {
    case GiftType::Online:
      // Online flags: 0 is still waiting, 1 is claimable and -1 means nothing is left today. Only
      // the waiting state shows a time in place of the description, and only it starts the
      // countdown.
      if (gift.flag == 0) {
        showRing(k, false);
        award->setString(gift.awardText);
        lists::showText(*status, formats::formatDateStr(gift._time), kRed);
        startCountdown(k);
      } else if (gift.flag == 1) {
        lists::showText(*status, gift.desc, kGreen);
        award->setString(gift.awardText);
        showRing(k, true);
      } else {
        lists::showText(*status, gift.desc, kRed);
        award->setString("");
        showRing(k, false);
      }
      return;
    case GiftType::Level:
      // Level gifts count the other way round: flag 0 is claimable, where the remaining types use
      // 1.
      showRing(k, gift.flag == 0);
      lists::showText(*status, gift.desc, gift.flag == 0 ? kLevelGreen : kLevelRed);
      award->setString(gift.awardText);
      return;
    default:
      showRing(k, gift.flag == 1);
      lists::showText(*status, gift.desc, gift.flag == 1 ? kGreen : kRed);
      award->setString(gift.loginPack() ? "" : gift.awardText);
      // The days are absent for a card that was not bought, and such a row keeps its days field
      // empty.
      if (gift.type() == GiftType::MonthCard && gift.daysLeft) {
        richtext::creatTextPicInNode(client(), *days, daysParagraph(*gift.daysLeft), std::nullopt, 0, 0.5f);
      }
      return;
  }
}

// The ring is made the first time it has to be shown and afterwards only switched on or off.
// Hiding a ring that was never made does nothing.
void GiftCentreScreen::showRing(std::size_t k, bool shown) {
  auto it = rings_.find(k);
  auto ring = it == rings_.end() ? nullptr : it->second.lock();
  // The map holds weak pointers, as the row's picture holds the ring. One that went away with its
  // row fails this test and is made again if needed.
  if (ring && ring->isLive()) {
    ring->setVisible(shown);
    return;
  }
  if (!shown) return;
  auto node = lists::getNodeByIndex(*w(L::ListScroll284), static_cast<int>(k));
  if (!node) return;
  auto picture = FormOf<Row>(node).w(R::KXWidget289);
  ring = client().host().skeletonPlayer().createInUI(kRingSkeleton, kRingAnimation, kRingX, kRingY, true);
  if (!ring) return;
  picture->addChild(ring);
  rings_[k] = ring;
}

void GiftCentreScreen::startCountdown(std::size_t k) {
  // The row index travels with the tick. There is a single timer, so this is meant for one waiting
  // online gift at a time.
  onlineCountdown_.startCounting(1.0, whileOpen(&GiftCentreScreen::onlineTick, k));
}

void GiftCentreScreen::endCountdown() {
  onlineCountdown_.stop();
}

void GiftCentreScreen::onlineTick(std::size_t k, std::int64_t elapsed) {
  const auto& gifts = handle(client()).GiftData();
  // The list can have become shorter since the countdown began; the timer then stops instead of
  // reading past the end.
  if (k >= gifts.size()) {
    endCountdown();
    return;
  }
  // The stored _time stays as the server sent it and the rest is worked out at each tick: with
  // _time 90 and 30 elapsed, 60 is shown. At exactly 0 the gift is ready.
  const std::int64_t left = gifts[k]._time - elapsed;
  if (left > 0) {
    auto node = lists::getNodeByIndex(*w(L::ListScroll284), static_cast<int>(k));
    if (node) lists::showText(*FormOf<Row>(node).w(R::KXLabel6), formats::formatDateStr(left), kRed);
    return;
  }
  // The timer stops before the gift is marked, because marking notifies and the row is then drawn
  // as claimable; a later tick would mark it again.
  endCountdown();
  handle(client()).onlineGiftReady(k);
}

void GiftCentreScreen::onSelected(host::WidgetEvent ev) { selected_ = ev.index; }

void GiftCentreScreen::refuse(const char* text, bool sound) {
  if (sound) client().get<AudioPlayer>().playId(kRefuseSound);
  client().get<RollMessages>().msgBoxRoll_main(text, 0);
}

void GiftCentreScreen::onRowTap(host::WidgetEvent) {
  Client& c = client();
  auto& gifts = handle(c);
  const auto& list = gifts.GiftData();
  // An index event may name no row, and the list may have changed since, so the selection is
  // checked before it is used.
  if (selected_ < 0 || selected_ >= static_cast<int>(list.size())) return;
  const std::size_t k = static_cast<std::size_t>(selected_);
  const GiftRow& gift = list[k];
  const std::int64_t flag = gift.flag;
  switch (gift.type()) {
    case GiftType::LoginPack:
    case GiftType::OtherLoginPack:
      // Never refused here: the server pushes the record shown before it completes.
      gifts.claimGift(gift.id, whileOpen(&GiftCentreScreen::loginPackClaimed, k));
      return;
    case GiftType::MonthCard:
      if (flag == 1) {
        // The award is handed over at the tap. By the time the claim completes, the stored row may
        // already have been replaced by a server update.
        gifts.claimGift(gift.id, whileOpen(&GiftCentreScreen::claimedWithFly, k, gift.award));
      } else if (flag == 2) {
        // A card that was not bought is still claimed, not refused; its completion closes the
        // centre instead of marking the row.
        gifts.claimGift(gift.id, whileOpen(&GiftCentreScreen::cardNotBoughtClaimed));
      } else if (flag == 0) {
        refuse("今日月卡奖励已领取", true);
      }
      return;
    case GiftType::Level:
      // Here 0 claims and 1 refuses for too low a level, so the flag test of the other types must
      // not be reused.
      if (flag == 0) {
        gifts.claimGift(gift.id, whileOpen(&GiftCentreScreen::levelClaimed, k));
      } else if (flag == 1) {
        refuse("等级不足，无法领取", false);
      } else if (flag == 2) {
        refuse("奖励全部领取完毕", false);
      }
      return;
    case GiftType::Online:
    case GiftType::Daily:
    case GiftType::SignIn:
      // For these three types only flag 1 can be claimed. The refusal depends on the type: -1 ends
      // the day for an online gift, 3 for a sign-in, and a daily gift has just one message.
      if (flag == 1) {
        gifts.claimGift(gift.id, whileOpen(&GiftCentreScreen::claimedWithFly, k, gift.award));
        return;
      }
      if (gift.type() == GiftType::Online) {
        refuse(flag == -1 ? "今日奖励已全部领取" : "未达到领取条件", true);
      } else if (gift.type() == GiftType::SignIn) {
        refuse(flag == 3 ? "今日奖励已全部领取" : "未达到领取条件", true);
      } else {
        refuse("今日奖励已领取", true);
      }
      return;
  }
}

void GiftCentreScreen::claimedWithFly(std::size_t k, std::optional<GiftAward> award) {
  Client& c = client();
  auto& gifts = handle(c);
  // The list may have been replaced while the claim was under way, so the row is checked again
  // before it is touched.
  if (k >= gifts.GiftData().size()) return;
  c.get<AudioPlayer>().playId(kClaimSound);
  switch (gifts.GiftData()[k].type()) {
    case GiftType::Online:
      drawRow(k);  // the server's single-row update brings the next gift or the end
      break;
    case GiftType::Daily:
      gifts.markClaimed(k, "今日已领取");
      break;
    default:
      // Month card and sign-in rows get here; markClaimed notifies, which redraws the row without
      // its ring.
      gifts.markClaimed(k, "已领取");
      break;
  }
  showCurrencies();
  auto node = lists::getNodeByIndex(*w(L::ListScroll284), static_cast<int>(k));
  // Without a node or an award only the flying reward is skipped; the sound, the row and the
  // currencies are already done.
  if (!node || !award) return;
  c.get<Effects>().nodefloatup({FormOf<Row>(node).w(R::KXWidget289).ptr()}, {flyItem(*award)},
                               kFlyScale, kFlyScale);
}

void GiftCentreScreen::levelClaimed(std::size_t k) {
  // The record is not marked here, since flag 0 would mean claimable for a level gift. The row
  // shows whatever the stored list holds by now.
  drawRow(k);
  showCurrencies();
}

void GiftCentreScreen::loginPackClaimed(std::size_t k) {
  // The row is remembered before the other screen opens, because redraw needs it to show the pack
  // as empty when a change of the remaining kind arrives.
  loginPackRow_ = k;
  LoginGiftScreen::KaifuGift_Open(client(), self());
}

void GiftCentreScreen::cardNotBoughtClaimed() { close(); }

void GiftCentreScreen::onRecharge(host::WidgetEvent) {
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId::Recharge);
}

void GiftCentreScreen::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::gift
