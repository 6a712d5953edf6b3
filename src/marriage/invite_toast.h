// The marriage invitation toast (`jh_06`): a proposal (invitation kind 2) or an invitation to
// the couple dungeon (kind 3) slides in from the top edge, names the inviter in his realm's
// colour and is accepted or refused. It is the notice handler's toast: the slide, the 15 s wait,
// the answer and the close that comes once are that handler's (`InviteToastOf`); accepting a
// couple-dungeon invitation sends no answer and jumps to the spouse's room.
#pragma once

#include <memory>

#include "layouts/jh_06.h"
#include "login/notice_handle.h"

namespace pilgrim::marriage {

class MarryInviteToast : public login::InviteToastOf<MarryInviteToast, layouts::jh_06> {
 public:
  using InviteToastOf::InviteToastOf;
  static constexpr int kCoupleDungeon = 3;

  static void bind(Binder<MarryInviteToast, Layout>& b);

  // Fills a new toast with its invitation and slides it in.
  void onOpen(const login::InvitePtr& record);

 private:
  void onAccept(host::WidgetEvent) { answer(0); }
  void onRefuse(host::WidgetEvent) { answer(1); }
};

// Shows a marriage invitation (`jh_06_Open`); null when its layout cannot be made.
std::shared_ptr<MarryInviteToast> jh_06_Open(Client& client, const login::InvitePtr& record);

}  // namespace pilgrim::marriage
