/*
 * Fills the invitation toast with the inviter's name and one of two sentences, then slides it in.
 * Both buttons end in the base's `answer`, 0 to accept and 1 to refuse, and the opener leaves
 * making the toast to the notice handler.
 */
#include "marriage/invite_toast.h"

#include "core/client.h"
#include "framework/formats.h"
#include "framework/screen_binding.h"

namespace pilgrim::marriage {

void MarryInviteToast::bind(Binder<MarryInviteToast, Layout>& b) {
  b.touch(Layout::KXWidget155, TouchEvent::UpInside, "jh_06_KXWidget155_Event_TouchUpInside",
          &MarryInviteToast::onAccept);
  b.touch(Layout::KXWidget156, TouchEvent::UpInside, "jh_06_KXWidget156_Event_TouchUpInside",
          &MarryInviteToast::onRefuse);
}

void MarryInviteToast::onOpen(const login::InvitePtr& record) {
  place(record);
  WidgetRef name = w(Layout::KXLabel157);
  name->setString(record->name);
  name->setColor(formats::ConvertRGB(record->namecolor));
  // Only kind 3 gets the dungeon sentence; every other kind reads as a proposal.
  w(Layout::KXLabel158)->setString(record->types == kCoupleDungeon ? "邀请您参加夫妻副本"
                                                                   : "已向你求婚，是否同意？");
  slideIn();
}

std::shared_ptr<MarryInviteToast> jh_06_Open(Client& client, const login::InvitePtr& record) {
  return client.get<login::NoticeHandle>().openToast<MarryInviteToast>(record);
}

}  // namespace pilgrim::marriage
