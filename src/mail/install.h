// The install function of the mail: its records and pushes, the opener and its screens.
//
// What the feature keeps and does: the mail (`MailHandle`): `Mail_data` (the inbox,
// whose records the view push completes with the sender, the body and a system mail's attachments;
// the outbox, a sent mail first; the receiver candidates), replaced by a fresh one at every
// `Mail_Open` (the opener of the main face's mail icon) and emptied by its account-reset step; its
// six requests, whose completions change the boxes (a mail deleted, a box cleared, attachments
// taken) and notify `MailChange`. Its screens: the mailbox `youjian` (`MailboxScreen`, its tab
// pages `youjianliebiao` and `youjianliebiao2` bound to it, rows `youjianliebiao1`: each tab
// fetched once an opening, 10 rows and 10 more a pull; a box's answer shows its tab only while that
// tab is still chosen), the player-mail reader `shoujiantankuang` and the system-mail reader
// `xitongyoujian` (`readers.h`: a player's body and every outbox body show as plain text, never
// read as markup; the take plays its sound, flies the attachments to the bag and closes the reader
// after the last), the writer `xiexintankuang` (`MailWriter`, modes 0-2; a new mail goes to the
// name its field shows when sent) and its picker `shoujianren` (`ReceiverPicker`, rows
// `youjianliebiao3`).
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// The mailbox on page 0 (the inbox, when left out) or 1 (the outbox), once its box is fetched.
inline constexpr OpenerName<std::optional<std::int64_t>> Mail_Open{"Mail_Open"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::mail {

void installMailHandle(Client& client);

}  // namespace pilgrim::mail
