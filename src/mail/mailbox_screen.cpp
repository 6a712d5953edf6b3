/*
 * Shows the inbox and outbox as two tabs of growing lists and keeps the rows in step with the mail
 * data. Each tab is drawn from the shared data once its box has been fetched in this opening;
 * later visits only switch the looks. Taps go out as requests, and their completions come back
 * through callbacks tied to the screen being open. Changes made by the readers and the writer
 * arrive through the followed change feed and are shown as row removals, insertions or redraws.
 * Flags set while a row animation runs block taps that would act on shifting rows.
 */
#include "mail/mailbox_screen.h"

#include <algorithm>

#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "mail/readers.h"

namespace pilgrim::mail {

namespace {

using L = layouts::youjian;
using R = layouts::youjianliebiao1;
using IP = layouts::youjianliebiao;
using OP = layouts::youjianliebiao2;

constexpr const char* kEmpty = "暂无邮件";
// Row backgrounds in the "ui" atlas, for a read and an unread mail.
constexpr int kReadPicture = 213, kUnreadPicture = 210;
constexpr int kVipBadge = 125, kNoVipBadge = 126;
// The clear button's looks on each tab (normal, pressed) in "buttontpz".
constexpr int kClearLooks[2][2] = {{198, 199}, {319, 320}};

MailHandle& mails(Client& c) { return c.get<MailHandle>(); }

}  // namespace

void MailboxScreen::bind(Binder<MailboxScreen, Layout>& b) {
  b.tabIndex(L::KXTablepage7.name, "youjian_KXTablepage7_Event_IndexChanged",
             &MailboxScreen::onTab);
  b.touch(L::KXWidget162, TouchEvent::UpInside, "EmptyMail_Widget_Event_TouchUpInside",
          &MailboxScreen::onClear);
  b.touch(L::KXWidget2, TouchEvent::UpInside, "youjian_KXWidget2_Event_TouchUpInside",
          &MailboxScreen::onClose);
}

void MailboxScreen::bindInbox(Binder<MailboxScreen, InboxPage>& b) {
  b.listIndex(IP::ListScroll21, "Inbox_KXListView_Event_IndexSelected",
              &MailboxScreen::onInboxIndex);
}

void MailboxScreen::bindOutbox(Binder<MailboxScreen, OutboxPage>& b) {
  b.listIndex(OP::ListScroll76, "Outbox_KXListView_Event_IndexSelected",
              &MailboxScreen::onOutboxIndex);
  b.touch(OP::KXWidget94, TouchEvent::UpInside, "NewMail_Widget_Event_TouchUpInside",
          &MailboxScreen::onWrite);
}

void MailboxScreen::bindRow(Binder<MailboxScreen, Row>& b) {
  b.touch(R::KXWidget23, TouchEvent::DownUpNoDrag, "Mail_Widget_Event_TouchDownUp_NoDrag",
          &MailboxScreen::onRow);
}

void MailboxScreen::Mail_main(Client& client, int page) { open(client, page); }

// Lets code outside the screen ask whether an outbox row is sliding in or out; false when no
// mailbox is open.
bool MailboxScreen::outboxMoving(Client& client) {
  auto box = find(client);
  return box && (box->mailSending_ || box->outboxDeleting_);
}

void MailboxScreen::onOpen(int page) {
  // The two pages are forms of their own inside the tab widget, so they are bound separately from
  // the main form, and only once per screen object to keep handlers from being attached twice.
  if (!pagesBound_) {
    pagesBound_ = true;
    bindForm(client(), FormOf<InboxPage>(pageForm(kInbox)), self(), &MailboxScreen::bindInbox);
    bindForm(client(), FormOf<OutboxPage>(pageForm(kOutbox)), self(),
             &MailboxScreen::bindOutbox);
  }
  pageindex_ = page;
  selected_ = {0, 0};
  reported_ = {0, 0};
  filled_ = {false, false};
  follow(mails(client()).changes);
  // The opener fetched this box before opening the screen, so it is marked as filled and drawn at
  // once. The other tab stays unfilled and is requested when first chosen.
  filled_[static_cast<std::size_t>(page)] = true;
  showTab(page, false);
}

// The page's form is the first child of the tab item. Null when the item is absent or has no
// children yet.
host::WidgetPtr MailboxScreen::pageForm(int tab) const {
  host::WidgetPtr item = w(L::KXTablepage7)->getPageItem(tab);
  if (!item) return nullptr;
  auto children = item->getChildren();
  return children.empty() ? nullptr : children.front();
}

host::WidgetPtr MailboxScreen::list(int tab) const {
  if (tab == kInbox) return FormOf<InboxPage>(pageForm(kInbox)).w(IP::ListScroll21).ptr();
  return FormOf<OutboxPage>(pageForm(kOutbox)).w(OP::ListScroll76).ptr();
}

// Selects the tab and dresses the clear button for it; the rows are rebuilt only when looksOnly is
// false. The outbox, for instance, gets pictures 319 and 320.
void MailboxScreen::showTab(int tab, bool looksOnly) {
  w(L::KXTablepage7)->setCurrentSelectedIndex(tab);
  w(L::KXWidget18)->setVisible(false);
  const auto& looks = kClearLooks[tab == kOutbox ? 1 : 0];
  lists::setBtnBackground(w(L::KXWidget162).get(), looks[0], looks[1], "buttontpz");
  if (!looksOnly) fill(tab, true);
}

void MailboxScreen::fill(int tab, bool first) {
  const auto& data = mails(client()).Mail_data();
  const int total = static_cast<int>(tab == kInbox ? data.Inbox.size() : data.Outbox.size());
  auto rows = list(tab);
  const auto t = static_cast<std::size_t>(tab);
  if (tab == kInbox) {
    // Set on each fill, so the empty notice also disappears when mails have arrived. Only the
    // inbox page has this label.
    FormOf<InboxPage>(pageForm(kInbox)).w(IP::KXLabel427)->setString(total == 0 ? kEmpty : "");
  }
  // A first fill starts again at one page; a later one adds a page, capped at the box size. With
  // pages of 10 and 23 mails the list shows 10, then 20, then 23 rows.
  shown_[t] = std::min(total, first ? kPageRows : shown_[t] + kPageRows);
  // Rebuilds the rows from index 0 rather than appending, so row i shows mail i. Each new row
  // needs its touch handler bound again.
  lists::refillRows<Row>(
      client(), *rows, shown_[t],
      [this](const FormOf<Row>& row) { bindForm(client(), row, self(), &MailboxScreen::bindRow); },
      [this, tab](const FormOf<Row>& row, int i) { drawRow(row, tab, i); });
  // The pull handler and the stepwise appearance are set up once per tab; refilling after a clear
  // must not add a second handler.
  if (first && !dragBound_[t]) {
    dragBound_[t] = true;
    lists::reisitListDragEvent(client(), self(), *rows, whileOpen(&MailboxScreen::moreRows, tab));
    client().get<Effects>().ListStepwiseAppear(rows);
  }
}

void MailboxScreen::moreRows(int tab, const ProxyPtr&, int) {
  const auto& data = mails(client()).Mail_data();
  const int total = static_cast<int>(tab == kInbox ? data.Inbox.size() : data.Outbox.size());
  // With everything already shown, a pull does nothing, which avoids rebuilding the same rows.
  if (shown_[static_cast<std::size_t>(tab)] >= total) return;
  fill(tab, false);
}

void MailboxScreen::drawRow(const FormOf<Row>& row, int tab, int index) {
  auto& h = mails(client());
  std::string time, title, picture;
  std::int64_t vip = 0;
  // Outbox mails keep these defaults: they are drawn as read and with an uncoloured title.
  bool read = true, serverMail = false;
  if (tab == kInbox) {
    auto m = h.inboxMail(static_cast<std::size_t>(index));
    // The mail may have left the box since the row was made; the row is then left as it is.
    if (!m) return;
    time = m->time;
    title = m->title;
    picture = m->pnpath;
    vip = m->vip;
    read = m->isold == 1;
    serverMail = m->serverMail();
  } else {
    auto m = h.outboxMail(static_cast<std::size_t>(index));
    if (!m) return;
    time = m->time;
    title = m->title;
    picture = m->pnpath;
    vip = m->vip;
  }
  row.w(R::KXLabel28)->setString(time);
  auto titleBox = row.w(R::KXTextPic301);
  // Rows are also redrawn in place, so the old title must go first or the new one would be laid
  // over it.
  titleBox->removeAllChildren();
  richtext::creatTextPicInNode(client(), *titleBox, titleMarkup(title, serverMail), std::nullopt,
                               0.0f, 0.5f);
  client().get<UpLoadManager>().addNodePic(picture, row.w(R::KXWidget221).ptr(),
                                           std::string(R::name));
  lists::setPicture(row.w(R::KXWidget223).get(), "ui", vip > 0 ? kVipBadge : kNoVipBadge);
  // The number is blanked for a vip of 0, so a redraw cannot leave an old one standing.
  row.w(R::KXBMPLabel224)->setString(vip > 0 ? std::to_string(vip) : "");
  lists::setPicture(row.w(R::KXWidget23).get(), "ui", read ? kReadPicture : kUnreadPicture);
}

// ---------------------------------------------------------------- tabs

void MailboxScreen::onTab(host::WidgetEvent ev) {
  const int tab = ev.index == kOutbox ? kOutbox : kInbox;
  // Choosing the current tab again neither requests nor plays anything.
  if (tab == pageindex_) return;
  // Set before the request is sent, because the completion compares its tab with this to see
  // whether it is still wanted.
  pageindex_ = tab;
  if (!filled_[static_cast<std::size_t>(tab)]) {
    mails(client()).sendtoGetBoxData(whileOpen(&MailboxScreen::tabFetched, tab), tab);
  } else {
    // The fetched case plays this sound in tabFetched instead, when the rows are ready.
    client().get<AudioPlayer>().playId(kTabSound);
    showTab(tab, true);
  }
  if (auto page = pageForm(tab)) client().get<Effects>().TabTransition(*page);
}

void MailboxScreen::tabFetched(int tab) {
  // The player may have gone back to the other tab meanwhile: that one stays shown, and this
  // tab is asked for again when it is next chosen.
  if (tab != pageindex_) return;
  filled_[static_cast<std::size_t>(tab)] = true;
  client().get<AudioPlayer>().playId(kTabSound);
  showTab(tab, false);
}

// ---------------------------------------------------------------- the clear button

void MailboxScreen::onClear(host::WidgetEvent) {
  // A clear during a removal animation would rebuild the list under the moving row.
  if (inboxDeleting_ || outboxDeleting_) return;
  // The tab is bound into the callback now, so the completion refills the list that was cleared
  // even if the player has switched tabs since. The id -1 asks for the whole box.
  mails(client()).DeleteMail(whileOpen(&MailboxScreen::cleared, pageindex_), pageindex_, -1);
}

void MailboxScreen::cleared(int tab) { fill(tab, true); }

void MailboxScreen::onClose(host::WidgetEvent) { close(); }

// ---------------------------------------------------------------- rows

void MailboxScreen::onInboxIndex(host::WidgetEvent ev) { reported_[kInbox] = ev.index; }
void MailboxScreen::onOutboxIndex(host::WidgetEvent ev) { reported_[kOutbox] = ev.index; }

void MailboxScreen::onRow(host::WidgetEvent) {
  if (pageindex_ == kInbox) {
    if (inboxDeleting_) return;
    // The touch event carries no row here, so the last one the list reported is used. This relies
    // on the index event coming before the touch event.
    selected_[kInbox] = reported_[kInbox];
    auto m = mails(client()).inboxMail(static_cast<std::size_t>(selected_[kInbox]));
    if (!m) return;
    // A mail already viewed in this data has its body and sender and opens without a request;
    // otherwise they are asked for first.
    if (m->viewed()) {
      openInboxMail(selected_[kInbox]);
    } else {
      mails(client()).sendViewMail(whileOpen(&MailboxScreen::viewed, m->id), m->id);
    }
    return;
  }
  // While a row slides in or out, list rows and outbox records may not line up, so a tap could
  // open the wrong mail.
  if (mailSending_ || outboxDeleting_) return;
  selected_[kOutbox] = reported_[kOutbox];
  // Outbox mails arrive complete with their text, so the reader opens at once; only the record's
  // presence is checked.
  if (!mails(client()).outboxMail(static_cast<std::size_t>(selected_[kOutbox]))) return;
  PlayerMailReader::ReceiveMail_open(client(), kOutbox,
                                     static_cast<std::size_t>(selected_[kOutbox]));
}

void MailboxScreen::viewed(std::int64_t id) {
  // The row must still hold the mail the view was asked for.
  auto m = mails(client()).inboxMail(static_cast<std::size_t>(selected_[kInbox]));
  // A removal or a tap on another row while waiting puts a different mail at the selected row. If
  // row 2 held mail 8 and now holds mail 9, the late answer for 8 opens nothing.
  if (!m || m->id != id) return;
  openInboxMail(selected_[kInbox]);
}

void MailboxScreen::openInboxMail(int row) {
  auto m = mails(client()).inboxMail(static_cast<std::size_t>(row));
  if (!m) return;
  if (m->kind == static_cast<std::int64_t>(MailKind::System)) {
    SystemMailReader::ReceiveSystemMail_open(client(), static_cast<std::size_t>(row));
  } else {
    PlayerMailReader::ReceiveMail_open(client(), kInbox, static_cast<std::size_t>(row));
  }
  // The view push may have changed the read state, so the row is drawn again; the bound check
  // covers a row the list does not hold.
  if (row < list(kInbox)->getListNodeCount()) {
    drawRow(FormOf<Row>(list(kInbox)->getNodeByIndex(row)), kInbox, row);
  }
}

// ---------------------------------------------------------------- what the popups changed

void MailboxScreen::redraw(const MailChange& what) {
  switch (what.kind) {
    case MailChange::Kind::Deleted:
      removeRow(what.box, what.row);
      break;
    case MailChange::Kind::Cleared:
      break;  // the clear button's own completion fills the list
    case MailChange::Kind::Sent:
      sent();
      break;
    case MailChange::Kind::Taken: {
      const auto& inbox = mails(client()).Mail_data().Inbox;
      auto rows = list(kInbox);
      // Bounded by both sizes: the list may show only the first rows of a longer inbox.
      for (int i = 0; i < rows->getListNodeCount() && i < static_cast<int>(inbox.size()); ++i) {
        if (inbox[static_cast<std::size_t>(i)]->id == what.id) {
          drawRow(FormOf<Row>(rows->getNodeByIndex(i)), kInbox, i);
        }
      }
      break;
    }
  }
}

void MailboxScreen::removeRow(int tab, int row) {
  auto rows = list(tab);
  const auto t = static_cast<std::size_t>(tab);
  // Covers a mail that was never drawn, such as row 14 while 10 are shown, and the -1 of an unset
  // row. Nothing is animated and the shown count stays.
  if (row < 0 || row >= rows->getListNodeCount()) return;
  (tab == kInbox ? inboxDeleting_ : outboxDeleting_) = true;
  rows->setTouchEnabled(false);
  // The record has already left the data, so the shown count drops with it. Otherwise the next
  // pull would count one row too many: with 10 shown, a removal leaves 9 and the pull goes to 19.
  shown_[t] = std::max(0, shown_[t] - 1);
  client().get<Effects>().list_remove_effects(
      0, rows, row, [done = whileOpen(&MailboxScreen::rowRemoved, tab)](int) { done(); });
}

void MailboxScreen::rowRemoved(int tab) {
  // Checked after the animation, so the notice does not appear beside the row still leaving.
  if (tab == kInbox && mails(client()).Mail_data().Inbox.empty()) {
    FormOf<InboxPage>(pageForm(kInbox)).w(IP::KXLabel427)->setString(kEmpty);
  }
  (tab == kInbox ? inboxDeleting_ : outboxDeleting_) = false;
  list(tab)->setTouchEnabled(true);
}

void MailboxScreen::sent() {
  // With the inbox in front there is nothing to animate: a filled outbox is rebuilt out of sight,
  // and an unfilled one gets the new mail when it is fetched.
  if (pageindex_ == kInbox) {
    if (filled_[kOutbox]) fill(kOutbox, true);
    return;
  }
  if (mails(client()).Mail_data().Outbox.empty()) return;
  mailSending_ = true;
  auto rows = list(kOutbox);
  // Counts the row about to be inserted, so later pulls continue from the right number.
  ++shown_[kOutbox];
  // The effect outlives this call, so it holds the screen weakly and does not keep it alive; the
  // callback gives up if the screen is gone or closed.
  std::weak_ptr<MailboxScreen> weak = self();
  client().get<Effects>().insertAnimotionAppear(
      self(), std::string(R::name), rows, 0,
      [weak](int index) {
        auto me = weak.lock();
        if (!me || !me->isOpen()) return;
        FormOf<Row> row(me->list(kOutbox)->getNodeByIndex(index));
        bindForm(me->client(), row, me, &MailboxScreen::bindRow);
        // Always mail 0, as the sent mail stands first in the outbox; the index given by the
        // effect only locates the row's widget.
        me->drawRow(row, kOutbox, 0);
      },
      whileOpen(&MailboxScreen::sendSlidIn));
}

void MailboxScreen::sendSlidIn() { mailSending_ = false; }

// ---------------------------------------------------------------- writing

void MailboxScreen::onWrite(host::WidgetEvent) {
  // Tests whether the candidates were answered, not whether there are any, so an empty list also
  // opens the writer without a new request. Opening the mailbox afresh drops them.
  if (mails(client()).Mail_data().Addressee) {
    openWriter();
    return;
  }
  mails(client()).createNewMail(whileOpen(&MailboxScreen::openWriter));
}

void MailboxScreen::openWriter() { MailWriter::NewMail_open(client(), true, 0, std::nullopt); }

}  // namespace pilgrim::mail
