// `msgboxHandle`: the server's own messages that no feature owns (floating texts, boxes with an
// OK button, boxes whose OK jumps to a feature, hints placed at a point, the welfare hint list),
// and the confirm record a status-2 completion asks the player about.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "layouts/querenjiemian.h"
#include "core/proxy.h"
#include "network/handle_base.h"

namespace pilgrim {

class Client;
class PushReader;

// The request the server asks the player to confirm. Values are typed 0-5 = b h i l s w.
struct ConfirmRecord {
  std::string desc;     // text to show: markup or plain text
  std::string butstr;   // a button text, read and never shown
  std::int64_t ismsgid = -1;  // 1 when the record carries a request
  std::int64_t msgid = -1;    // the request to send on OK
  std::int64_t num = 0;       // the number of values the server announced
  std::string fmt;            // one letter per value
  List param;                 // the values, in letter order
  bool hasRequest() const { return ismsgid == 1; }
  // The record as the table `getData` gives.
  Value toValue() const;
};

// The proxy of an open confirm box. It draws itself from its record.
class ConfirmBoxProxy : public Proxy {
 public:
  using Proxy::Proxy;
  ConfirmRecord record;
  std::function<void()> callback;
  // The asking request's failure step: runs when the player cancels or nothing is sent, and goes
  // with the confirmed request otherwise.
  std::function<void()> failed;
  bool answered = false;
  // Binds the buttons to `c`'s answers and draws the record's text and the OK button's look.
  void draw(Client& c);
  void wipe() override {
    record = {};
    callback = nullptr;
    failed = nullptr;
    answered = true;
    Proxy::wipe();
  }
};

class MsgboxHandle : public HandleBase {
 public:
  // The request of the on-the-spot question (UI_TYPE_NORMAL_QUESTION).
  static constexpr std::uint32_t kNormalQuestionRequest = 655652;  // 0x000A0124
  // Layout of the confirm box and the widgets it uses.
  using Box = layouts::querenjiemian;
  static constexpr const char* kBoxLayout = "querenjiemian";
  static constexpr int kOkTag = Box::KXWidget3.tag, kCancelTag = Box::KXWidget5.tag,
                       kTextTag = Box::KXWidget351.tag, kCloseTag = Box::KXWidget324.tag;

  explicit MsgboxHandle(Client& client) : HandleBase(client) {}

  // Reads the push of `code` (MSGBOX_MOD, UI_TYPE_ENCHANT_HINT, UI_TYPE_WELFARE_HINT, and the
  // item-fill and question pushes that have no dispatch row).
  void getSvrData(std::int64_t code) override;
  // Opens the confirm box for the last confirm record; OK sends its request with `callback` (and
  // `failed` as that request's failure step); a cancel, a close, or a box that cannot be shown
  // runs `failed`.
  void DisPoseMsgBox(std::function<void()> callback, std::function<void()> failed = {});
  // `_data`: {data = the last confirm record} (no field before the first one).
  Value getData() const;

  const std::optional<ConfirmRecord>& confirmRecord() const { return record_; }
  // `MESSAGEBOX`: the welfare hint texts of the last UI_TYPE_WELFARE_HINT push.
  const std::vector<std::string>& messageBox() const { return messageBox_; }
  // Confirm boxes still on the screen.
  std::size_t openBoxes();
  // At a change of account the former account's confirm record and hint texts go (the boxes on
  // the screen go with the screens).
  void forgetAccount() {
    record_.reset();
    messageBox_.clear();
  }

  // The handler names of the box's buttons.
  static constexpr const char* kOkHandler = "DisPoseMsgBox_Ok";
  static constexpr const char* kCancelHandler = "DisPoseMsgBox_Cancel";
  static constexpr const char* kCloseHandler = "DisPoseMsgBox_Close";

 private:
  void readMsgbox(PushReader& r);
  // A confirm record, or nothing when it cannot be read to its end.
  std::optional<ConfirmRecord> readConfirm(PushReader& r);
  void readEnchantHint(PushReader& r);
  void readWelfareHint(PushReader& r);
  void openBox(const ConfirmRecord& record, std::function<void()> callback,
               std::function<void()> failed);
  void jumpBox(const std::string& text, int kind, std::optional<std::int64_t> entryId);

  std::optional<ConfirmRecord> record_;
  std::vector<std::string> messageBox_;
  // The open boxes: nothing else holds their proxies (they are not registered screens).
  std::vector<std::shared_ptr<ConfirmBoxProxy>> boxes_;
};

}  // namespace pilgrim
