// The mail (`MailHandle`): the inbox, the outbox and the receiver candidates the server pushed
// (`Mail_data`), and the requests of the mailbox, the readers and the writer.
//
// The server sends a request's pushes before it completes the request, so no reader draws: each
// reads its whole push into local records first, drops a push that ends early (logged, nothing
// changed) and stores the rest; the completion of the request that asked shows what was stored.
// What one screen's request changes that another shows (a mail deleted, read, sent) is told to
// the screens that follow `changes`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "host/widget.h"
#include "rewards/rewards.h"

namespace pilgrim {

class Client;

namespace mail {

// The kind byte of a mail.
enum class MailKind : std::int64_t { Notice = 0, Player = 1, System = 2 };

inline constexpr int kInbox = 0, kOutbox = 1;
inline constexpr int kTitleSize = 26;
// Notice and system mail show their title, and a body that is not markup, in this colour.
inline constexpr host::Color3 kServerMailColour{255, 240, 1};
// The sender picture of notice and system mail.
inline constexpr const char* kBuiltInSender = "-5.png";

// One mail of the inbox; the view push completes it.
struct InboxMail {
  std::int64_t id = 0;
  std::int64_t kind = 0;  // `_type`
  std::string pnpath;     // the sender's picture
  std::int64_t vip = 0;
  std::string time;   // as the server wrote it
  std::string title;  // the title's text
  std::int64_t isold = 0;  // 0 unread (system mail: attachments not taken), 1 read
  // From the view push: the sender (its presence marks the mail as viewed) and the body.
  std::optional<std::string> addressor;
  std::string text;
  std::vector<rewards::RewardRecord> fujian;  // system mail viewed unread: its attachments

  bool viewed() const { return addressor.has_value(); }
  bool serverMail() const { return kind != static_cast<std::int64_t>(MailKind::Player); }
};
using InboxMailPtr = std::shared_ptr<InboxMail>;

// One mail of the outbox: always a player mail, always read.
struct OutboxMail {
  std::int64_t id = 0;
  std::string pnpath;
  std::int64_t vip = 0;
  std::string title;
  std::string time;
  std::string text;
  std::string addressee;
};
using OutboxMailPtr = std::shared_ptr<OutboxMail>;

// `Mail_data`.
struct MailData {
  std::vector<InboxMailPtr> Inbox;
  std::vector<OutboxMailPtr> Outbox;
  // The receiver candidates; none until a new-mail request of this opening was answered.
  std::optional<std::vector<std::string>> Addressee;
};

// The title of a mail as its row shows it: one span of size 26, coloured for server mail.
std::string titleMarkup(const std::string& title, bool serverMail);

// What changed, for the screens that show the mail.
struct MailChange {
  enum class Kind {
    Deleted,  // one mail left its box (`row` is where it stood)
    Cleared,  // a box-wide delete completed
    Sent,     // a mail was sent; the sent-mail push put it first in the outbox
    Taken,    // a system mail's attachments were taken: it is read and holds none
  };
  Kind kind = Kind::Deleted;
  int box = kInbox;
  std::int64_t id = 0;
  int row = -1;
};

class MailHandle {
 public:
  explicit MailHandle(Client& client) : client_(client) {}

  // The mailbox is open (the writer opened from it goes with it).
  bool mailboxOpen() const;

  // ----- pushes
  void getRecieveData();       // UI_TYPE_MAIL_SHOW_RECEIVEBOX_LIST
  void getSendData();          // UI_TYPE_MAIL_SHOW_SENDBOX_LIST
  void viewRecieveBoxMail();   // UI_TYPE_MAIL_VIEW
  void GetCreateMaileData();   // UI_TYPE_MAIL_SHOW_CREATENEWMAIL
  void SendMailData();         // UI_TYPE_MAIL_SHOW_SENDINGMAIL

  // ----- requests; `done` runs on completion (a failed request drops it)
  void sendtoGetBoxData(std::function<void()> done, int box);
  void sendViewMail(std::function<void()> done, std::int64_t id);
  void createNewMail(std::function<void()> done);
  // One mail of the box, or every mail of it (-1). On completion the mail leaves its box (a
  // box-wide delete empties the outbox; the inbox is what the server pushed before), the
  // screens are told, then `done` runs.
  void DeleteMail(std::function<void()> done, int box, std::int64_t id);
  void SendMail(std::function<void()> done, const std::string& name, const std::string& body);
  // On completion the mail is read and holds no attachments, whoever asked is still there;
  // `done` gets the attachments it held.
  void GetFujian(std::function<void(std::vector<rewards::RewardRecord>)> done, std::int64_t id);

  // `Mail_Open`: a fresh `Mail_data`, then the box's list; the mailbox opens on page `page`
  // when the request completes.
  void Mail_Open(std::optional<std::int64_t> page);

  // ----- state
  const MailData& Mail_data() const { return data_; }
  InboxMailPtr inboxMail(std::size_t row) const;
  OutboxMailPtr outboxMail(std::size_t row) const;

  // The account changes: nothing of one account's mail shows to the next.
  void resetAccount();

  Changes<MailChange> changes;

 private:
  Client& client_;
  MailData data_;
};

}  // namespace mail
}  // namespace pilgrim
