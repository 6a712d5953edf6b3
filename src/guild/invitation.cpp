/*
 * Shows a received guild invitation as a toast. The install step registers the toast's screen and
 * an opener hook. When the hook runs, it reads the invitation pending at that moment; with none it
 * logs a line and stops, otherwise the toast is opened and filled from the record.
 */
#include "guild/invitation.h"

#include "core/client.h"
#include "framework/formats.h"
#include "framework/openers.h"
#include "framework/screen_binding.h"

namespace pilgrim::guild {

void GuildInviteToast::bind(Binder<GuildInviteToast, Layout>& b) {
  b.touch(Layout::KXWidget5, TouchEvent::UpInside, "bangpai_yaoq_KXWidget5_Event_TouchUpInside",
          &GuildInviteToast::onAccept);
  b.touch(Layout::KXWidget11, TouchEvent::UpInside, "bangpai_yaoq_KXWidget11_Event_TouchUpInside",
          &GuildInviteToast::onDecline);
}

void GuildInviteToast::onOpen(const login::InvitePtr& record) {
  place(record);
  WidgetRef name = w(Layout::KXLabel12);
  // The texts and the colour are set before slideIn(), so the toast is complete when it starts to
  // move.
  name->setString(record->name);
  name->setColor(formats::ConvertRGB(record->namecolor));
  w(Layout::KXLabel16)->setString("邀请您加入");
  // Guild "Lotus" at level 5 reads "Lotus 5级".
  w(Layout::KXLabel19)->setString(record->faction + " " + std::to_string(record->level) + "级");
  slideIn();
}

std::shared_ptr<GuildInviteToast> bangpai_yaoqing_Open(Client& client,
                                                       const login::InvitePtr& record) {
  return client.get<login::NoticeHandle>().openToast<GuildInviteToast>(record);
}

void installGuildInvitation(Client& client) {
  client.get<ScreenCatalogue>().install<GuildInviteToast>();
  Client* c = &client;
  // The hook runs after this function has returned, so it keeps the client's pointer by value; the
  // client must stay at that address while the hook is registered.
  client.get<Openers>().add(openers::bangpai_yaoqing_Open, [c] {
    const login::InvitePtr& record = c->get<login::NoticeHandle>().pendingInvite();
    if (!record) {
      c->log().line("bangpai_yaoqing_Open: no invitation is pending; nothing shown");
      return;
    }
    bangpai_yaoqing_Open(*c, record);
  });
}

}  // namespace pilgrim::guild
