/*
 * Shows the friends screen with its two tab pages and the popup that adds a friend by name. A page
 * is filled when the server's answer arrives, reads its records from `GoodFriendHandle` and shows
 * them in batches as the list is dragged. Row buttons act on the index the list reported last, so
 * that event has to come before the button's. Accepting, refusing or deleting does not touch the
 * rows directly: the handle notifies, `redraw` updates the counts and the page plays the removal.
 * The friend page is then read again at the next switch to it if a request was accepted.
 */
#include "playerinfo/friends_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/constants.h"
#include "framework/data_source_settor.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "kit/menu_target.h"
#include "messages/roll_messages.h"

namespace pilgrim::playerinfo {

namespace {

using M = layouts::haoyou_main;
using FP = layouts::haoyou_haoyouliebiao;
using RP = layouts::haoyou_haoyoushenqing;
using FR = layouts::haoyou_liebiao1;
using RR = layouts::haoyou_liebiao2;
using A = layouts::haoyou_tianjia;

constexpr const char* kOffline = "离线";
constexpr const char* kOnline = "在线";
constexpr const char* kCapReached = "好友人数已达上限";
constexpr const char* kNamePrompt = "请输入好友名称：";
constexpr float kNamePromptSize = 20;
constexpr host::Color3 kGrey{128, 128, 128};
constexpr int kNoVipPicture = 434;            // "ui"
constexpr int kStaminaTakenPicture = 23;      // "libao"
constexpr int kFrameNormal = 19, kFrameChosen = 20;  // "haoyou"
constexpr float kMenuButtonStretch = 1.8f, kStaminaFrameStretch = 1.2f;
constexpr double kStaminaPop = 0.3;
// The actions the player action menu offers on a friend and on a requester.
const std::vector<int> kFriendActions{1, 2, 3, 5, 10, 15, 12};
const std::vector<int> kRequestActions{1, 2, 3, 4, 5, 10};

GoodFriendHandle& friends(Client& c) { return c.get<GoodFriendHandle>(); }

// Friend count against the cap: 12 friends read "12/50".
std::string counted(std::int64_t n) { return std::to_string(n) + "/" + std::to_string(kFriendCap); }

// Without VIP the badge takes its own picture and the number hides; otherwise only the number is
// set and the badge picture is left as it is.
void showVip(host::Widget& badge, host::Widget& number, std::int64_t vip) {
  if (vip <= 0) {
    lists::showPicture(badge, "ui", kNoVipPicture);
    number.setVisible(false);
    return;
  }
  number.setVisible(true);
  number.setString(std::to_string(vip));
}

lists::StatePair frameLooks() {
  return {pictureValue("haoyou", kFrameNormal), pictureValue("haoyou", kFrameChosen)};
}

// The target of the action menu opened on `row` of one of the screen's lists, whose `frame` shows
// the selected look meanwhile.
kit::MenuTarget menuTarget(const std::string& name, std::int64_t lv, std::int64_t id,
                           kit::MenuFrom from, int row, const host::WidgetPtr& frame) {
  return {.id = id,
          .name = name,
          .level = std::to_string(lv),
          .from = from,
          .row = row,
          .button = frame,
          .normalLook = frameLooks().normal_state};
}

}  // namespace

// ============================================================================ the frame

void FriendsScreen::bind(Binder<FriendsScreen, Layout>& b) {
  b.tabIndex(M::KXTablepage6, "GoodFriend_LtpageExchange", &FriendsScreen::onTab);
  b.touch(M::KXWidget195, TouchEvent::UpInside, "GoodFrind_close", &FriendsScreen::onClose);
}

// With a screen the answer fills that one; without, the screen opens only once the answer has
// arrived, so it never waits empty. `tab` also decides the animation: 0 lets the rows drop in,
// while the -1 sent by a tab switch fills them at once.
void FriendsScreen::FriendList_open(Client& client, const std::shared_ptr<FriendsScreen>& screen,
                                    int tab) {
  Client* c = &client;
  if (screen) {
    friends(client).viewFriendList(screen->whileOpen(&FriendsScreen::friendsArrived, tab == 0));
    return;
  }
  friends(client).viewFriendList([c, tab] {
    // Opening may give no screen, and then the answer is not drawn. The order matters: `onOpen`
    // creates the pages that `friendsArrived` fills.
    if (auto s = open(*c, tab)) s->friendsArrived(tab == 0);
  });
}

// The counterpart for the requests, where tab 1 brings the drop-in.
void FriendsScreen::FriendApply_open(Client& client, const std::shared_ptr<FriendsScreen>& screen,
                                     int tab) {
  Client* c = &client;
  if (screen) {
    friends(client).viewApplyList(screen->whileOpen(&FriendsScreen::requestsArrived, tab == 1));
    return;
  }
  friends(client).viewApplyList([c, tab] {
    if (auto s = open(*c, tab)) s->requestsArrived(tab == 1);
  });
}

void FriendsScreen::onOpen(int tab) {
  // Pages and batches are made once. Opening again finds `friends_` set and only resets the state
  // below.
  if (!friends_) {
    // Both pages are filed for the guide under the screen.
    friends_ = tabPage<FriendPage>(M::KXTablepage6, kTabFriends);
    requests_ = tabPage<RequestPage>(M::KXTablepage6, kTabRequests);
    auto& batches = client().get<BatchTools>();
    batches.addBatchByTags(batches.obtainNewBatch(this), form,
                           {M::KXWidget64.desc(), M::KXWidget1528.desc(), M::KXWidget195.desc()},
                           w(M::KXWidget64).ptr());
  }
  // Any value other than the request tab opens the friends.
  ltindex_ = tab == kTabRequests ? kTabRequests : kTabFriends;
  // Opened on the requests, the friends are asked for at the first switch to them.
  refresh_ = ltindex_ == kTabRequests;
  // Despite its name, true means the requests have been read since the screen opened.
  // `requestsArrived` sets it, and `onTab` then stops asking.
  first_time_ = false;
  w(M::KXTablepage6)->setCurrentSelectedIndex(ltindex_);
  showFriendMark(false);
  follow(friends(client()).changes);
}

// Fills the page and hides the widget when `New` is 0; a nonzero value leaves it as it is.
void FriendsScreen::friendsArrived(bool dropIn) {
  if (friends_) friends_->fill(dropIn);
  if (friends(client()).goodfriend_data().friend_data.New == 0) {
    w(M::KXWidget185)->setVisible(false);
  }
}

void FriendsScreen::requestsArrived(bool dropIn) {
  if (requests_) requests_->fill(dropIn);
  first_time_ = true;
}

void FriendsScreen::showFriendMark(bool shown) { w(M::KXWidget183)->setVisible(shown); }

// Brings the pages in line after the handle has changed its data; before `onOpen` has made the
// pages there is nothing to do. A row of -1 updates the counts only. After an acceptance the new
// friend has no record yet, so the friend page is left alone and only marked for reading again.
void FriendsScreen::redraw(const FriendChange& what) {
  if (!requests_) return;
  if (what.kind == FriendChange::Kind::Deleted) {
    // Both tabs count the friends.
    if (friends_) {
      friends_->showCount(friends(client()).friendCount());
      if (what.row >= 0) friends_->removeRow(what.row);
    }
    requests_->showCount();
    return;
  }
  const bool accepted = what.kind == FriendChange::Kind::Accepted;
  if (accepted) {
    refresh_ = true;
    showFriendMark(true);
  }
  requests_->showCount();
  if (what.row >= 0) requests_->removeRow(what.row, accepted);
}

// Loads each page no more than needed: the requests until their first answer has come, the friends
// only while `refresh_` is set.
void FriendsScreen::onTab(host::WidgetEvent ev) {
  client().get<AudioPlayer>().playId(kSound);
  ltindex_ = ev.index == kTabRequests ? kTabRequests : kTabFriends;
  if (ltindex_ == kTabRequests) {
    if (!first_time_) FriendApply_open(client(), self(), -1);
    w(M::KXWidget185)->setVisible(false);
  } else {
    if (refresh_) {
      // Lowered before the request goes out, so switching back and forth asks once. The next
      // accepted request raises it again.
      refresh_ = false;
      FriendList_open(client(), self(), -1);
    }
    showFriendMark(false);
  }
}

void FriendsScreen::onClose(host::WidgetEvent) { close(); }

void FriendsScreen::openAddPopup() { AddFriendPopup::open(client()); }

// ============================================================================ the friend page

void FriendPage::bind(Binder<FriendPage, Layout>& b) {
  b.listIndex(FP::ListScroll323, "GoodFrind_FrindList_Selected", &FriendPage::onSelected);
  b.touch(FP::KXWidget297, TouchEvent::UpInside, "GoodFriend_AddFriend", &FriendPage::onAdd);
}

// The row buttons do not say which row they belong to; their handlers take it from `flistindex_`,
// which `onSelected` keeps.
void FriendPage::bindRow(Binder<FriendPage, Row>& b) {
  b.touch(FR::KXWidget346, TouchEvent::DownUpNoDrag, "GoodFrinde_GetStrength",
          &FriendPage::onStamina);
  b.touch(FR::KXWidget68, TouchEvent::DownUpNoDrag, "GoodFriend_FriendMessage",
          &FriendPage::onMenu);
}

// Takes the count as an argument because this page shows that of the list it was filled from,
// which an acceptance elsewhere leaves unchanged until the list is read again.
void FriendPage::showCount(std::int64_t count) { w(FP::KXLabel39)->setString(counted(count)); }

void FriendPage::fill(bool dropIn) {
  const FriendList& list = friends(client()).goodfriend_data().friend_data;
  auto rows = w(FP::ListScroll323);
  // Either sign of an empty list is enough: the rows go, the count reads 0 and the label for no
  // friends appears.
  if (list.rows.empty() || list.num == 0) {
    rows->removeListNodeAll();
    shown_ = 0;
    showCount(0);
    w(FP::KXLabel615)->setVisible(true);
    return;
  }
  w(FP::KXLabel615)->setVisible(false);
  // The drag handler is registered once and serves all later fills.
  if (!dragBound_) {
    dragBound_ = true;
    lists::reisitListDragEvent(client(), owner().self(), *rows, whileOpen(&FriendPage::moreRows));
  }
  showCount(list.num);
  rows->removeListNodeAll();
  // Must be 0 before `moreRows`, which adds a page to it. Left at the old value, it could already
  // equal the total, and the emptied list would stay empty.
  shown_ = 0;
  moreRows(nullptr, 0);
  if (dropIn) client().get<Effects>().ListStepwiseAppear(rows.ptr());
}

// Serves both the drag event and `fill`, and uses neither argument. `shown_` grows by a page up to
// the total: if a page held 10, 25 friends would show as 10, then 20, then 25, and after that a
// drag does nothing.
void FriendPage::moreRows(const ProxyPtr&, int) {
  const auto& all = friends(client()).goodfriend_data().friend_data.rows;
  const int total = static_cast<int>(all.size());
  if (shown_ >= total) return;
  shown_ = std::min(total, shown_ + FriendsScreen::kPageRows);
  // Gets the whole number of rows wanted, not the number to add.
  lists::refillRows<Row>(
      client(), *w(FP::ListScroll323), shown_,
      [this](const FormOf<Row>& row) { bindTo(row, &FriendPage::bindRow); },
      [this](const FormOf<Row>& row, int i) { drawRow(row, i); });
}

// Fills one row from the record at the same index; an index past the list leaves the node as the
// layout made it.
void FriendPage::drawRow(const FormOf<Row>& row, int index) {
  const FriendRecord* f = friends(client()).friendAt(static_cast<std::size_t>(index));
  if (!f) return;
  client().get<UpLoadManager>().addNodePic(f->actor, row.w(FR::KXWidget11).ptr(),
                                           std::string(FR::name));
  row.w(FR::KXLabel337)->setString(f->name);
  row.w(FR::KXLabel339)->setString(std::to_string(f->lv));
  row.w(FR::KXLabel341)->setString(f->home);
  if (f->online == 0) {
    row.w(FR::KXLabel343)->setString(kOffline);
    // An offline friend's text greys as a whole, the stamina progress included.
    for (auto label : {FR::KXLabel337, FR::KXLabel339, FR::KXLabel341, FR::KXLabel343,
                       FR::KXLabel345}) {
      row.w(label)->setColor(kGrey);
    }
  } else {
    row.w(FR::KXLabel343)->setString(kOnline);
  }
  showVip(*row.w(FR::KXWidget116), *row.w(FR::KXBMPLabel117), f->vip);
  if (f->ifMarry == 0) row.w(FR::KXWidget105)->setVisible(false);
  auto progress = row.w(FR::KXLabel345);
  auto stamina = row.w(FR::KXWidget346);
  // The stamina state picks which of the progress text and the button shows: the text in state 0,
  // the button in 1 and 2. Another value leaves the layout as it is.
  switch (f->flag) {
    case 0: {
      progress->setString(std::to_string(f->finish) + "/120");
      auto menu = row.w(FR::KXWidget68);
      // With the stamina button hidden, the menu button widens. The factor multiplies the current
      // scale, so drawing the same node twice would widen it twice.
      menu->setScaleX(menu->getScaleX() * kMenuButtonStretch);
      row.w(FR::KXWidget109)->setVisible(false);
      stamina->setVisible(false);
      break;
    }
    case 1: {
      progress->setVisible(false);
      auto frame = row.w(FR::KXWidget109);
      frame->setScaleX(frame->getScaleX() * kStaminaFrameStretch);
      break;
    }
    case 2:
      // Already taken: the button stays visible with its taken picture but no longer reacts.
      progress->setVisible(false);
      stamina->setTouchEnabled(false);
      lists::showPicture(*stamina, "libao", kStaminaTakenPicture);
      break;
    default:
      break;
  }
}

// Keeps the index from going negative when the list reports no row; the lookups then use row 0.
void FriendPage::onSelected(host::WidgetEvent ev) { flistindex_ = std::max(0, ev.index); }

void FriendPage::onAdd(host::WidgetEvent) { owner().openAddPopup(); }

// The row travels with the completion, because the selection may have moved by the time the answer
// comes.
void FriendPage::onStamina(host::WidgetEvent) {
  const FriendRecord* f = friends(client()).friendAt(static_cast<std::size_t>(flistindex_));
  client().get<AudioPlayer>().playId(FriendsScreen::kSound);
  if (!f) return;
  friends(client()).getStrength(whileOpen(&FriendPage::staminaTaken, flistindex_), f->id);
}

void FriendPage::staminaTaken(int row) {
  // The list may have been emptied or shortened since the request, so the row can be missing.
  auto node = lists::getNodeByIndex(*w(FP::ListScroll323), row);
  if (!node) return;
  auto button = FormOf<Row>(node).w(FR::KXWidget346);
  lists::showPicture(*button, "libao", kStaminaTakenPicture);
  button->setTouchEnabled(false);
  // The button pops where it stands: its anchor moves to its centre without moving it.
  const host::Size size = button->getContentSize();
  const host::Point anchor = button->getAnchorPoint();
  const host::Point at = button->getPosition();
  // With anchor 0, x 100, width 40 and scale 1, the anchor becomes 0.5 and x becomes 120, so the
  // picture stays in place.
  button->setAnchorPoint({0.5f, 0.5f});
  button->setPosition({at.x + (0.5f - anchor.x) * size.width * button->getScaleX(),
                       at.y + (0.5f - anchor.y) * size.height * button->getScaleY()});
  // Set only after the position, whose formula needs the scale the button was drawn with. It
  // starts at double size and shrinks to 1.
  button->setScale(2);
  button->runAction(actions::scaleTo(kStaminaPop, 1));
}

// Runs after the record has left the handle's list. A row not yet paged in has no node, so nothing
// is removed and `shown_` stays right. Otherwise `shown_` drops with the node, which keeps the
// next `moreRows` in step with the records.
void FriendPage::removeRow(int row) {
  auto rows = w(FP::ListScroll323);
  if (row >= rows->getListNodeCount()) return;
  // Off until the effect ends: meanwhile the nodes still include a row whose record is gone, so a
  // tapped index could belong to another friend.
  rows->setTouchEnabled(false);
  shown_ = std::max(0, shown_ - 1);
  client().get<Effects>().list_remove_effects(
      0, rows.ptr(), row, [done = whileOpen(&FriendPage::rowRemoved)](int) { done(); });
}

void FriendPage::rowRemoved() { w(FP::ListScroll323)->setTouchEnabled(true); }

// Opens the action menu on the selected friend, but only while the friend tab is the current one.
// It needs both the record and its node, since the node's frame shows the selected look.
void FriendPage::onMenu(host::WidgetEvent ev) {
  if (owner().ltindex_ != FriendsScreen::kTabFriends) return;
  const FriendRecord* f = friends(client()).friendAt(static_cast<std::size_t>(flistindex_));
  if (!f) return;
  auto node = lists::getNodeByIndex(*w(FP::ListScroll323), flistindex_);
  if (!node) return;
  auto frame = FormOf<Row>(node).w(FR::KXWidget336);
  lists::setBtnAniState(client(), *frame, frameLooks(), 2);
  client().get<kit::ActionMenu>().popMenuForm(
      owner().self(),
      menuTarget(f->name, f->lv, f->id, kit::MenuFrom::Friends, flistindex_, frame.ptr()),
      kFriendActions, ev.x, ev.y);
}

// ============================================================================ the request page

void RequestPage::bind(Binder<RequestPage, Layout>& b) {
  b.listIndex(RP::ListScroll352, "GoodFriend_ApplyList_Selected", &RequestPage::onSelected);
  b.touch(RP::KXWidget235, TouchEvent::UpInside, "GoodFriend_AddFriend", &RequestPage::onAdd);
}

void RequestPage::bindRow(Binder<RequestPage, Row>& b) {
  b.touch(RR::KXWidget114, TouchEvent::DownUpNoDrag, "GoodFriend_FriendMessage",
          &RequestPage::onMenu);
  b.touch(RR::KXWidget409, TouchEvent::DownUpNoDrag, "GoodFriend_Reject", &RequestPage::onRefuse);
  b.touch(RR::KXWidget410, TouchEvent::DownUpNoDrag, "GoodFriend_Accept", &RequestPage::onAccept);
}

void RequestPage::showCount() {
  // Reads the handle's count, so each accepted request shows here at once, before any new friend
  // list.
  w(RP::KXLabel238)->setString(counted(friends(client()).friendCount()));
}

// The list is emptied first, so no requests simply leaves it blank. The count shown is that of the
// friends, not of the requests.
void RequestPage::fill(bool dropIn) {
  auto rows = w(RP::ListScroll352);
  rows->removeListNodeAll();
  shown_ = 0;
  if (!friends(client()).goodfriend_data().apply.empty()) {
    if (!dragBound_) {
      dragBound_ = true;
      lists::reisitListDragEvent(client(), owner().self(), *rows,
                                 whileOpen(&RequestPage::moreRows));
    }
    moreRows(nullptr, 0);
  }
  if (dropIn) client().get<Effects>().ListStepwiseAppear(rows.ptr());
  showCount();
}

// Pages the requests in the same way as `FriendPage::moreRows`.
void RequestPage::moreRows(const ProxyPtr&, int) {
  const int total = static_cast<int>(friends(client()).goodfriend_data().apply.size());
  if (shown_ >= total) return;
  shown_ = std::min(total, shown_ + FriendsScreen::kPageRows);
  lists::refillRows<Row>(
      client(), *w(RP::ListScroll352), shown_,
      [this](const FormOf<Row>& row) { bindTo(row, &RequestPage::bindRow); },
      [this](const FormOf<Row>& row, int i) { drawRow(row, i); });
}

void RequestPage::drawRow(const FormOf<Row>& row, int index) {
  const FriendRequestRecord* r = friends(client()).requestAt(static_cast<std::size_t>(index));
  if (!r) return;
  client().get<UpLoadManager>().addNodePic(r->actor, row.w(RR::KXWidget621).ptr(),
                                           std::string(RR::name));
  row.w(RR::KXLabel402)->setString(r->name);
  row.w(RR::KXLabel404)->setString(std::to_string(r->lv));
  // The school table is read one entry further on: home 0 takes entry 1 and home 3 takes entry 4.
  // The range is checked before the cast, and a value outside it shows an empty text.
  const bool known = r->home >= 0 && r->home + 1 < static_cast<std::int64_t>(ROLE_SCHOOL_T.size());
  row.w(RR::KXLabel406)->setString(
      known ? std::string(ROLE_SCHOOL_T[static_cast<std::size_t>(r->home + 1)].name) : "");
  row.w(RR::KXLabel408)->setString(r->faction);
  showVip(*row.w(RR::KXWidget132), *row.w(RR::KXBMPLabel133), r->vip);
}

void RequestPage::onSelected(host::WidgetEvent ev) { alistindex_ = std::max(0, ev.index); }

void RequestPage::onAdd(host::WidgetEvent) { owner().openAddPopup(); }

void RequestPage::onAccept(host::WidgetEvent) {
  // At 50 friends the message shows and nothing is sent; at 49 the request still goes out.
  // Refusing has no such check, so a full list does not block it.
  if (friends(client()).friendCount() >= kFriendCap) {
    client().get<RollMessages>().msgBoxRoll_main(kCapReached, 0);
    return;
  }
  // Despite its name, the flag is true while touches are blocked, from the start of a row's
  // removal to its end.
  if (cantouch1_) return;
  const FriendRequestRecord* r = friends(client()).requestAt(static_cast<std::size_t>(alistindex_));
  if (!r) return;
  // No callback is needed: the handle's notification reaches `redraw`, which removes the row.
  friends(client()).acceptApply({}, r->id);
}

void RequestPage::onRefuse(host::WidgetEvent) {
  if (cantouch1_) return;
  const FriendRequestRecord* r = friends(client()).requestAt(static_cast<std::size_t>(alistindex_));
  if (!r) return;
  friends(client()).rejectApply({}, r->id);
}

// Like the friend page's removal, with a second lock for the row buttons. During the effect the
// record is gone but its node is not, so `alistindex_` could pick the request after the one
// tapped.
void RequestPage::removeRow(int row, bool accepted) {
  auto rows = w(RP::ListScroll352);
  if (row >= rows->getListNodeCount()) return;
  cantouch1_ = true;
  rows->setTouchEnabled(false);
  client().get<AudioPlayer>().playId(FriendsScreen::kSound);
  shown_ = std::max(0, shown_ - 1);
  client().get<Effects>().list_remove_effects(
      accepted ? 1 : 0, rows.ptr(), row,
      [done = whileOpen(&RequestPage::rowRemoved)](int) { done(); });
}

// Both locks are released here and nowhere else in the page's handlers, so the effect has to call
// back for the buttons to work again.
void RequestPage::rowRemoved() {
  cantouch1_ = false;
  w(RP::ListScroll352)->setTouchEnabled(true);
}

void RequestPage::onMenu(host::WidgetEvent ev) {
  // A menu opened during a removal could pair one request's record with another's row.
  if (owner().ltindex_ != FriendsScreen::kTabRequests || cantouch1_) return;
  const FriendRequestRecord* r = friends(client()).requestAt(static_cast<std::size_t>(alistindex_));
  if (!r) return;
  auto node = lists::getNodeByIndex(*w(RP::ListScroll352), alistindex_);
  if (!node) return;
  auto frame = FormOf<Row>(node).w(RR::KXWidget391);
  lists::setBtnAniState(client(), *frame, frameLooks(), 2);
  client().get<kit::ActionMenu>().popMenuForm(
      owner().self(),
      menuTarget(r->name, r->lv, r->id, kit::MenuFrom::FriendRequests, alistindex_, frame.ptr()),
      kRequestActions, ev.x, ev.y);
}

// ============================================================================ the add popup

void AddFriendPopup::bind(Binder<AddFriendPopup, Layout>& b) {
  b.touchOp(A::KXWidget2.name, TouchEvent::UpInside, "ClickOutSide_CloseForm");
  b.touch(A::KXWidget28, TouchEvent::UpInside, "GoodFriend_MakeSure", &AddFriendPopup::onConfirm);
  b.textField(A::ChatInput32, TextEvent::ReturnDetach, "GoodFriend_AddputIn",
              &AddFriendPopup::onTyped);
  b.touch(A::KXWidget552, TouchEvent::UpInside, "GoodFriend_Add_Close", &AddFriendPopup::onClose);
}

void AddFriendPopup::onOpen() {
  // A tap outside the frame closes the popup.
  widget = w(A::KXWidget23).ptr();
  auto field = w(A::ChatInput32);
  field->setPlaceHolder(kNamePrompt);
  field->setFontSize(kNamePromptSize);
  // Forgets the name typed when the popup was last open.
  desc_.clear();
}

void AddFriendPopup::onTyped(host::WidgetEvent) { desc_ = w(A::ChatInput32)->getString(); }

void AddFriendPopup::onConfirm(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(FriendsScreen::kSound);
  // Takes the text from the field itself rather than from `desc_`, so a name counts even if the
  // field has not yet reported the end of typing.
  friends(client()).addGoodFriend(whileOpen(&AddFriendPopup::sent), w(A::ChatInput32)->getString());
}

// Runs only on completion, so after a failed request the popup stays open with the name still in
// the field.
void AddFriendPopup::sent() { close(); }

void AddFriendPopup::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::playerinfo
