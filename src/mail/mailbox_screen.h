// The mailbox "youjian": the inbox page "youjianliebiao" and the outbox page "youjianliebiao2"
// of its tab pages, both lists made of the mail row "youjianliebiao1".
//
// Each tab's box is fetched once an opening and afterwards only shown; a list shows 10 rows and
// 10 more each time it is pulled past its end. A box's answer shows its tab only while that tab
// is still the one chosen: shown over the other tab, the clear button would empty the box the
// player does not see.
#pragma once

#include <array>
#include <cstdint>

#include "framework/screen_base.h"
#include "layouts/youjian.h"
#include "layouts/youjianliebiao.h"
#include "layouts/youjianliebiao1.h"
#include "layouts/youjianliebiao2.h"
#include "mail/mail_handle.h"

namespace pilgrim::mail {

class MailboxScreen : public ScreenOf<MailboxScreen, layouts::youjian> {
 public:
  using ScreenOf::ScreenOf;
  // The guide sees the tab shown.
  ShownTabs shownTabs() const override { return {pageindex_, {}}; }
  using Row = layouts::youjianliebiao1;
  using InboxPage = layouts::youjianliebiao;
  using OutboxPage = layouts::youjianliebiao2;
  static constexpr int kPageRows = 10;
  static constexpr int kTabSound = 3;
  // Asked for while open (the mail icon again), the mailbox starts over from the new box.
  static constexpr bool kFillOpenInstance = true;

  static void bind(Binder<MailboxScreen, Layout>& b);
  static void bindInbox(Binder<MailboxScreen, InboxPage>& b);
  static void bindOutbox(Binder<MailboxScreen, OutboxPage>& b);
  static void bindRow(Binder<MailboxScreen, Row>& b);

  // `Mail_main`: opens the mailbox on tab `page` with that box filled.
  static void Mail_main(Client& client, int page);
  void onOpen(int page);
  void redraw(const MailChange& what);

  // Whether the outbox list is moving (a sent mail sliding in, a row sliding out): a send waits.
  static bool outboxMoving(Client& client);

  int pageindex() const { return pageindex_; }

  // handlers
  void onTab(host::WidgetEvent ev);
  void onClear(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onInboxIndex(host::WidgetEvent ev);
  void onOutboxIndex(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);
  void onWrite(host::WidgetEvent ev);

 private:
  host::WidgetPtr pageForm(int tab) const;
  host::WidgetPtr list(int tab) const;
  // Selects the tab, hides the badge and gives the clear button the tab's looks; then, unless
  // only the looks change, fills the tab's list as a first fill.
  void showTab(int tab, bool looksOnly);
  void fill(int tab, bool first);
  void moreRows(int tab, const ProxyPtr&, int);
  void drawRow(const FormOf<Row>& row, int tab, int index);
  void tabFetched(int tab);
  void cleared(int tab);
  void openInboxMail(int row);
  void viewed(std::int64_t id);
  void removeRow(int tab, int row);
  void rowRemoved(int tab);
  void sent();
  void sendSlidIn();
  void openWriter();

  int pageindex_ = kInbox;
  std::array<int, 2> selected_{0, 0};  // the row last opened in a reader
  std::array<int, 2> reported_{0, 0};  // the row the list reported last
  std::array<bool, 2> filled_{false, false};
  std::array<int, 2> shown_{0, 0};  // rows on each list
  std::array<bool, 2> dragBound_{false, false};
  bool pagesBound_ = false;
  bool inboxDeleting_ = false, outboxDeleting_ = false, mailSending_ = false;
};

}  // namespace pilgrim::mail
