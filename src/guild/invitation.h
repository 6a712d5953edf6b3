// The guild invitation toast (`bangpai_yaoq`): another player's invitation to his guild slides in
// from the top edge as the duel's does, names the inviter in his realm's colour and the guild
// with its level, and answers through the notice handler. It is the notice handler's toast: the
// slide, the 15 s wait and the close that comes once are that handler's (`InviteToastOf`).
#pragma once

#include "layouts/bangpai_yaoq.h"
#include "login/notice_handle.h"

namespace pilgrim::guild {

class GuildInviteToast : public login::InviteToastOf<GuildInviteToast, layouts::bangpai_yaoq> {
 public:
  using InviteToastOf::InviteToastOf;

  static void bind(Binder<GuildInviteToast, Layout>& b);

  // Fills a new toast with its invitation and slides it in.
  void onOpen(const login::InvitePtr& record);

 private:
  void onAccept(host::WidgetEvent) { answer(0); }
  void onDecline(host::WidgetEvent) { answer(1); }
};

// Shows a guild invitation (`bangpai_yaoqing_Open`); null when its layout cannot be made.
std::shared_ptr<GuildInviteToast> bangpai_yaoqing_Open(Client& client, const login::InvitePtr& record);

// Installs the toast and the notice handler's hook that opens it.
void installGuildInvitation(Client& client);

}  // namespace pilgrim::guild
