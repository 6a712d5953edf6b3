/*
 * Wires the mail feature into the client at start-up: its requests, data handler, screens, push
 * operations, opener and account resets. After that, pushes reach the handler through the
 * operations bound by name, and other features reach the mailbox through the opener.
 */
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "mail/install.h"
#include "mail/mail_handle.h"
#include "mail/mailbox_screen.h"
#include "mail/readers.h"
#include "mail/requests.h"
#include "network/request_catalogue.h"

namespace pilgrim::mail {

void installMailHandle(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<MailHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<MailboxScreen>();
  // Page and row layouts are registered as bare forms because they have no screen class here; the
  // mailbox binds their widgets itself.
  screens.form("youjianliebiao");
  screens.form("youjianliebiao2");
  screens.form("youjianliebiao1");
  screens.install<PlayerMailReader>();
  screens.install<SystemMailReader>();
  screens.install<MailWriter>();
  screens.install<ReceiverPicker>();
  screens.form("youjianliebiao3");
  auto& ops = client.ops();
  // Operations are looked up by these strings, so they must keep their exact spelling, odd letters
  // included.
  ops.bind("MailHandle.getRecieveData", &MailHandle::getRecieveData);
  ops.bind("MailHandle.getSendData", &MailHandle::getSendData);
  ops.bind("MailHandle.viewRecieveBoxMail", &MailHandle::viewRecieveBoxMail);
  ops.bind("MailHandle.GetCreateMaileData", &MailHandle::GetCreateMaileData);
  ops.bind("MailHandle.SendMailData", &MailHandle::SendMailData);
  Client* c = &client;
  client.get<Openers>().add(openers::Mail_Open, [c](std::optional<std::int64_t> page) {
    c->get<MailHandle>().Mail_Open(page);
  });
  // Nothing of one account's mail shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    // Both resets run the same clearing step.
    client.get<Resets>().add(reset, 1, [c] { c->get<MailHandle>().resetAccount(); });
  }
}

}  // namespace pilgrim::mail
