/*
 * Keeps the client's copy of the mail and runs the traffic that changes it. A push handler parses
 * its packet into locals and commits them to the shared data only if the packet was complete; a
 * request's completion then edits that data where needed, notifies the followers of the change and
 * calls the caller's callback last. Opening the mailbox starts from empty data and shows the
 * screen only once the chosen box has been answered. Completions capture the client and look the
 * handler up again when they run.
 */
#include "mail/mail_handle.h"

#include <algorithm>
#include <utility>

#include "core/client.h"
#include "framework/widgets/richtext.h"
#include "mail/mailbox_screen.h"
#include "mail/requests.h"
#include "network/push_reader.h"
#include "network/response_service.h"

namespace pilgrim::mail {

namespace {

// Shared by the outbox list and the sent-mail push, which carry the same record. The reads must
// stay in this order, since each one moves the reader on.
OutboxMail readOutboxMail(PushReader& in) {
  OutboxMail m;
  m.id = in.l();
  m.pnpath = in.s();
  m.vip = in.b();
  m.title = in.s();
  m.time = in.s();
  m.text = in.w();
  m.addressee = in.s();
  return m;
}

}  // namespace

// Without the server flag the span keeps its default colour; only the size is set.
std::string titleMarkup(const std::string& title, bool serverMail) {
  richtext::Span span{title, kTitleSize};
  if (serverMail) span.colour = kServerMailColour;
  return richtext::text(span);
}

bool MailHandle::mailboxOpen() const { return MailboxScreen::find(client_) != nullptr; }

// ---------------------------------------------------------------- the pushes

void MailHandle::getRecieveData() {
  PushReader in(client_.host().network());
  const std::int64_t n = PushReader::count(in.b());
  std::vector<InboxMailPtr> box;
  // The count comes from the packet itself, so the loop also stops once the reader has run out
  // instead of adding blank mails up to that count.
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    auto m = std::make_shared<InboxMail>();
    m->id = in.l();
    m->kind = in.b();
    // Only player mail carries a picture and a vip byte. Reading them for another kind would shift
    // every later field of the packet, so those mails get fixed values instead.
    if (m->kind == static_cast<std::int64_t>(MailKind::Player)) {
      m->pnpath = in.s();
      m->vip = in.b();
    } else {
      m->pnpath = kBuiltInSender;
      m->vip = 0;
    }
    m->time = in.s();
    m->title = in.s();
    m->isold = in.b();
    box.push_back(std::move(m));
  }
  if (in.exhausted()) {
    client_.log().line("mail inbox: the push ended early, the inbox stays as it was");
    return;
  }
  // The box is swapped as a whole. The new records hold no sender or body, so a mail viewed before
  // this push has to be viewed again.
  data_.Inbox = std::move(box);
}

void MailHandle::getSendData() {
  PushReader in(client_.host().network());
  // Must still be read, or the count after it would be taken from the wrong byte.
  in.b();  // a flag the client does not use
  const std::int64_t n = PushReader::count(in.b());
  std::vector<OutboxMailPtr> box;
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    box.push_back(std::make_shared<OutboxMail>(readOutboxMail(in)));
  }
  if (in.exhausted()) {
    client_.log().line("mail outbox: the push ended early, the outbox stays as it was");
    return;
  }
  data_.Outbox = std::move(box);
}

void MailHandle::viewRecieveBoxMail() {
  PushReader in(client_.host().network());
  const std::int64_t id = in.l();
  std::string sender = in.s();
  const std::int64_t kind = in.b();
  const std::int64_t isold = in.b();
  std::vector<rewards::RewardRecord> attachments;
  // The attachment block is in the packet only for a system mail whose attachments are not yet
  // taken. For example, kind 2 with isold 0 reads a count and the rewards; kind 2 with isold 1
  // goes straight on to the body.
  const bool withAttachments = kind == static_cast<std::int64_t>(MailKind::System) && isold == 0;
  if (withAttachments) {
    attachments = rewards::readRewards(in, PushReader::count(in.b()));
  }
  std::string body = in.w();
  if (in.exhausted()) {
    client_.log().line("mail view: the push ended early, the mail stays as it was");
    return;
  }
  auto it = std::find_if(data_.Inbox.begin(), data_.Inbox.end(),
                         [id](const InboxMailPtr& m) { return m->id == id; });
  if (it == data_.Inbox.end()) {
    client_.log().formatLog("mail view: mail %lld is not in the inbox; the view is dropped",
                            static_cast<long long>(id));
    return;
  }
  // The record is changed in place, so holders of the same shared pointer see the completed mail.
  // Setting the sender is what turns viewed() true.
  InboxMail& m = **it;
  m.addressor = std::move(sender);
  m.kind = kind;
  m.isold = isold;
  m.text = std::move(body);
  // A view without an attachment block leaves the stored attachments as they are.
  if (withAttachments) m.fujian = std::move(attachments);
}

void MailHandle::GetCreateMaileData() {
  PushReader in(client_.host().network());
  const std::int64_t n = PushReader::count(in.h());
  std::vector<std::string> names;
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) names.push_back(in.s());
  if (in.exhausted()) {
    client_.log().line("mail receivers: the push ended early, the candidates stay as they were");
    return;
  }
  // An empty list still counts as an answer: the optional then holds a value, which differs from
  // never having asked.
  data_.Addressee = std::move(names);
}

void MailHandle::SendMailData() {
  PushReader in(client_.host().network());
  OutboxMail m = readOutboxMail(in);
  if (in.exhausted()) {
    client_.log().line("mail sent: the push ended early, the outbox stays as it was");
    return;
  }
  // Newest first: the new mail takes row 0 and the others move down by one, which the mailbox
  // relies on when it draws the inserted row.
  data_.Outbox.insert(data_.Outbox.begin(), std::make_shared<OutboxMail>(std::move(m)));
}

// ---------------------------------------------------------------- the requests

void MailHandle::sendtoGetBoxData(std::function<void()> done, int box) {
  client_.get<ResponseService>().send(requests::ShowBox{.box = static_cast<std::uint8_t>(box)},
                                      std::move(done));
}

void MailHandle::sendViewMail(std::function<void()> done, std::int64_t id) {
  client_.get<ResponseService>().send(requests::ViewMail{.mailId = id}, std::move(done));
}

void MailHandle::createNewMail(std::function<void()> done) {
  client_.get<ResponseService>().send(requests::NewMail{}, std::move(done));
}

void MailHandle::DeleteMail(std::function<void()> done, int box, std::int64_t id) {
  // The completion may run much later, so it captures the client and fetches the handler then,
  // rather than holding on to this.
  Client* c = &client_;
  client_.get<ResponseService>().send(
      requests::DeleteMail{.box = static_cast<std::uint8_t>(box), .mailId = id},
      [c, done = std::move(done), box, id] {
        auto& h = c->get<MailHandle>();
        if (id == -1) {
          // The inbox left is what the server pushed before completing; the outbox is empty.
          if (box == kOutbox) h.data_.Outbox.clear();
          h.changes.notify(MailChange{MailChange::Kind::Cleared, box, id});
        } else {
          // Taken before the erase, because afterwards the position can no longer be found. With
          // ids 7, 8, 9, deleting 8 reports row 1. It stays -1 when the mail is already gone, and
          // then no change is told, though the callback still runs.
          int row = -1;
          auto drop = [&](auto& list) {
            auto it = std::find_if(list.begin(), list.end(),
                                   [id](const auto& m) { return m->id == id; });
            if (it == list.end()) return;
            row = static_cast<int>(it - list.begin());
            list.erase(it);
          };
          if (box == kOutbox) {
            drop(h.data_.Outbox);
          } else {
            drop(h.data_.Inbox);
          }
          if (row >= 0) h.changes.notify(MailChange{MailChange::Kind::Deleted, box, id, row});
        }
        // Runs after the notification, so the caller finds the followers already told.
        if (done) done();
      });
}

void MailHandle::SendMail(std::function<void()> done, const std::string& name,
                          const std::string& body) {
  Client* c = &client_;
  client_.get<ResponseService>().send(
      requests::SendMail{.receiver = name, .body = LongText{body}},
      [c, done = std::move(done)] {
        // Nothing is inserted here; the sent-mail push has already done that by the time the
        // followers hear of it.
        c->get<MailHandle>().changes.notify(MailChange{MailChange::Kind::Sent, kOutbox});
        if (done) done();
      });
}

void MailHandle::GetFujian(std::function<void(std::vector<rewards::RewardRecord>)> done,
                           std::int64_t id) {
  Client* c = &client_;
  client_.get<ResponseService>().send(
      requests::TakeAttachments{.mailId = id}, [c, done = std::move(done), id] {
        auto& h = c->get<MailHandle>();
        std::vector<rewards::RewardRecord> kept;
        for (const auto& m : h.data_.Inbox) {
          if (m->id != id) continue;
          // Moves the attachments out and leaves an empty list, so the record holds none when
          // followers redraw, while the callback still receives what was there.
          kept = std::exchange(m->fujian, {});
          m->isold = 1;
        }
        h.changes.notify(MailChange{MailChange::Kind::Taken, kInbox, id});
        if (done) done(std::move(kept));
      });
}

void MailHandle::Mail_Open(std::optional<std::int64_t> page) {
  // Anything but 1 becomes the inbox, so a page of 7 opens page 0. The screen uses this value as
  // an index into two-element arrays.
  const int box = page.value_or(kInbox) == kOutbox ? kOutbox : kInbox;
  // Cleared before the request goes out, since its push fills the new data; clearing later would
  // lose the list.
  data_ = MailData{};
  Client* c = &client_;
  sendtoGetBoxData([c, box] { MailboxScreen::Mail_main(*c, box); }, box);
}

// ---------------------------------------------------------------- state

InboxMailPtr MailHandle::inboxMail(std::size_t row) const {
  // A row past the end gives null, which callers use to notice that a mail has gone. A negative
  // row cast to size_t is huge and gives null too.
  return row < data_.Inbox.size() ? data_.Inbox[row] : nullptr;
}

OutboxMailPtr MailHandle::outboxMail(std::size_t row) const {
  return row < data_.Outbox.size() ? data_.Outbox[row] : nullptr;
}

void MailHandle::resetAccount() { data_ = MailData{}; }

}  // namespace pilgrim::mail
