// What the mailbox, the readers and the writer ask of the server (network/request.h).
#pragma once

#include <cstdint>
#include <string>

#include "network/request.h"

namespace pilgrim::mail::requests {

PILGRIM_REQUESTS(
    (ShowBox, C_UI_MAIL_SHOW_BOX_LIST, (std::uint8_t, box)),
    (ViewMail, C_UI_MAIL_VIEW, (std::int64_t, mailId)),
    (NewMail, C_UI_MAIL_NEWCREATE),
    (DeleteMail, C_UI_MAIL_DLEETE, (std::uint8_t, box), (std::int64_t, mailId)),
    (SendMail, C_UI_MAIL_SEND, (std::string, receiver), (LongText, body)),
    (TakeAttachments, C_UI_MAIL_RECEIVE, (std::int64_t, mailId)));

}  // namespace pilgrim::mail::requests
