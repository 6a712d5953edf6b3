/*
 * Connects the dialog's widgets to their handlers and passes what was typed to the registered
 * GiftCodeSender. A press on OK goes through three checks, for empty text, length and a missing
 * sender, and only then sends; the completion closes the dialog, as cancel does at once.
 */
#include "recharge/gift_code_screen.h"

#include <string>

#include "core/client.h"
#include "messages/roll_messages.h"

namespace pilgrim::recharge {

namespace {
using L = layouts::duihuan;
}  // namespace

void GiftCodeDialog::bind(Binder<GiftCodeDialog, Layout>& b) {
  b.touchOp(L::form, TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
  b.touch(L::KXWidget15, TouchEvent::UpInside, "duihuan_KXWidget15_Event_TouchUpInside",
          &GiftCodeDialog::onOk);
  b.touch(L::KXWidget16, TouchEvent::UpInside, "duihuan_KXWidget16_Event_TouchUpInside",
          &GiftCodeDialog::onCancel);
  b.touchOp(L::KXWidget18, TouchEvent::UpInside, "close");
}

void GiftCodeDialog::duihuanma_Open(Client& client) { open(client); }

void GiftCodeDialog::onOpen() {
  widget = w(L::KXWidget14);
  w(L::ChatInput52)->setFontSize(kInputSize);
}

void GiftCodeDialog::onOk(host::WidgetEvent) {
  Client& c = client();
  // Taken as typed: blanks are part of a code.
  const std::string code = w(L::ChatInput52)->getString();
  if (code.empty()) {
    c.get<RollMessages>().msgBoxRoll_main("兑换码不能为空", 0);
    return;
  }
  // size() counts bytes, not characters: 255 bytes go out, while 256 are logged and dropped and
  // the dialog stays open for another try.
  if (code.size() > kLongestCode) {
    c.log().line("gift code: " + std::to_string(code.size()) +
                 " bytes are more than a request carries; nothing is sent");
    return;
  }
  const auto& send = c.get<GiftCodeSender>().send();
  // An empty std::function throws when called, so an unset sender is logged instead.
  if (!send) {
    c.log().line("gift code: nothing sends codes; nothing is sent");
    return;
  }
  send(whileOpen(&GiftCodeDialog::accepted), code);
}

void GiftCodeDialog::accepted() { close(); }

void GiftCodeDialog::onCancel(host::WidgetEvent) { close(); }

void openGiftCode(Client& client) { GiftCodeDialog::duihuanma_Open(client); }

}  // namespace pilgrim::recharge
