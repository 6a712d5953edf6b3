// The popups over the mailbox: the player-mail reader "shoujiantankuang" (notice and player mail
// of the inbox, every outbox mail), the system-mail reader "xitongyoujian" (up to five
// attachments and the take button), the writer "xiexintankuang" and its receiver picker
// "shoujianren" (rows "youjianliebiao3").
//
// Player mail and outbox bodies are another player's text: they show as plain text, never read
// as markup. Notice and system bodies are the server's and may be markup.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "layouts/shoujiantankuang.h"
#include "layouts/shoujianren.h"
#include "layouts/xiexintankuang.h"
#include "layouts/xitongyoujian.h"
#include "layouts/youjianliebiao3.h"
#include "mail/mail_handle.h"

namespace pilgrim::mail {

// `addTextInEmail`: the body in the list, wrapped to the list's width less 26; the list scrolls
// only when the text is taller than it. Server mail (`markup`) is read as markup and shows as
// one yellow span when it is not; other mail shows as one plain span.
void addTextInEmail(Client& client, bool markup, host::Widget& list, const std::string& text);

class PlayerMailReader : public ScreenOf<PlayerMailReader, layouts::shoujiantankuang> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static constexpr float kLoneDeleteX = 190;

  static void bind(Binder<PlayerMailReader, Layout>& b);
  // `ReceiveMail_open`: mail `row` of box `box`.
  static void ReceiveMail_open(Client& client, int box, std::size_t row);
  void onOpen(int box, std::size_t row);

  void onReply(host::WidgetEvent ev);
  void onDelete(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void deleted();
  int box_ = kInbox;
  std::int64_t id_ = 0;
  std::optional<std::string> sender_;  // the inbox mail's sender, for a reply
};

class SystemMailReader : public ScreenOf<SystemMailReader, layouts::xitongyoujian> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static constexpr int kSlots = 5;
  static constexpr int kTakeSound = 27;
  static constexpr float kSlotScale = 0.8f;

  static void bind(Binder<SystemMailReader, Layout>& b);
  // `ReceiveSystemMail_open`: inbox mail `row`.
  static void ReceiveSystemMail_open(Client& client, std::size_t row);
  void onOpen(std::size_t row);

  // What cell `index` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int index);
  void onTake(host::WidgetEvent ev);
  void onDelete(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void drawSlots();
  void taken(std::vector<rewards::RewardRecord> kept);
  void flown();
  void deleted();
  InboxMailPtr mail_;
};

class MailWriter : public ScreenOf<MailWriter, layouts::xiexintankuang> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static constexpr int kNameChars = 6;
  static constexpr int kBodyChars = 100;
  static constexpr int kBodyInputTag = 100;
  static constexpr float kFlyDistance = 720;

  static void bind(Binder<MailWriter, Layout>& b);
  // `NewMail_open`: mode 0 (or none) a new mail with the picker, 1 a reply to `name`, 2 a mail
  // to `name`; `fromMailbox` when the mailbox opened it.
  static void NewMail_open(Client& client, bool fromMailbox, std::optional<std::int64_t> mode,
                           std::optional<std::string> name);
  void onOpen(bool fromMailbox, std::optional<std::int64_t> mode, std::optional<std::string> name);

  const std::string& receiver() const { return name_; }
  // The picker chose a receiver: it shows in the field and is sent.
  void chooseReceiver(const std::string& name);
  void pickerClosed();

  void onSend(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onReceiverTyped(host::WidgetEvent ev);
  void onPicker(host::WidgetEvent ev);

 private:
  void sentMail();
  bool fromMailbox_ = false;
  std::int64_t mode_ = 0;
  std::string name_;
  host::WidgetPtr body_;
};

class ReceiverPicker : public ScreenOf<ReceiverPicker, layouts::shoujianren> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::youjianliebiao3;

  static void bind(Binder<ReceiverPicker, Layout>& b);
  static void bindRow(Binder<ReceiverPicker, Row>& b);
  // `chosen` hears the name of the row tapped, `closed` the picker's close.
  void onOpen(std::function<void(const std::string&)> chosen, std::function<void()> closed);

  void onBackground(host::WidgetEvent ev);
  void onIndex(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);

 private:
  void closePicker();
  int reported_ = 0;
  std::function<void(const std::string&)> chosen_;
  std::function<void()> closed_;
};

}  // namespace pilgrim::mail
