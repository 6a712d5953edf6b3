#include "activity/join.h"
#include "core/client.h"
#include "core/startup.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "login/notice_handle.h"
#include "marriage/certificate_screen.h"
#include "marriage/couple_overlay.h"
#include "marriage/couple_room.h"
#include "marriage/couple_room_screen.h"
#include "marriage/hall_screen.h"
#include "marriage/install.h"
#include "marriage/invite_toast.h"
#include "marriage/marry_handle.h"
#include "marriage/proposal_screen.h"
#include "marriage/requests.h"
#include "network/request_catalogue.h"

namespace pilgrim::marriage {

void installMarriage(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<MarryHandle>();
  client.install<CoupleOverlay>();
  auto& ops = client.ops();
  ops.bind("marryHandle.getMarryData", &MarryHandle::getMarryData);
  ops.bind("marryHandle.refreshData", &MarryHandle::refreshData);
  ops.bind("marryHandle.getFriendData", &MarryHandle::getFriendData);
  ops.bind("marryHandle.getfuqiData", &MarryHandle::getfuqiData);
  // The couple room's records are its own; its push keeps the handler's table name.
  client.install<CoupleRoom>();
  ops.bind("marryHandle.InitMarryCopyRoom", &CoupleRoom::InitMarryCopyRoom);
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<HallScreen>();
  screens.form("jh_02");
  screens.install<ProposalScreen>();
  screens.form("jh_05");
  screens.install<MarryInviteToast>();
  screens.install<CertificateScreen>();
  screens.form("jh_08");
  screens.install<CoupleRoomScreen>();
  screens.install<CoupleDungeonPicker>();
  screens.form("jh_tongxin2");
  Client* c = &client;
  // The join of activity 9 opens the hall on what the hall push stored before its completion.
  client.get<Openers>().add(openers::jh_01_Main,
                            [c](std::optional<std::int64_t>, std::optional<std::int64_t>) {
                              HallScreen::jh_01_Main(*c);
                            });
  // Proposals and couple-dungeon invitations come as the notice handler's invitations.
  client.get<Openers>().add(openers::jh_06_Open, [c] {
    const login::InvitePtr& record = c->get<login::NoticeHandle>().pendingInvite();
    if (!record) {
      c->log().line("jh_06_Open: no invitation is pending; nothing shown");
      return;
    }
    jh_06_Open(*c, record);
  });
  auto& entries = client.get<HostEntries>();
  entries.bind("marry_jh_07_Open", [c](std::string first, std::string second) {
    CertificateScreen::jh_07_Open(*c, first, second);
  });
  entries.bind("marry_jh_08_Close", [c] { c->get<CoupleOverlay>().jh_08_Close(); });
  // Quick entry 45: a link's wedding or contest joined without opening the hall.
  client.get<Openers>().add(openers::marry_joinbwzq, [c](std::optional<std::int64_t> id,
                                                         std::optional<std::int64_t> contest) {
    if (!id || !contest) {
      c->log().line("marry_joinbwzq: the link gives no wedding id or contest flag; nothing sent");
      return;
    }
    c->get<MarryHandle>().joinbwzq(*id, *contest);
  });
  // Quick entries 47 and 48 (an accepted couple-dungeon invitation jumps to 48).
  client.get<Openers>().add(openers::EnterMarryCopy, [c] { CoupleRoomScreen::EnterMarryCopy(*c); });
  client.get<Openers>().add(openers::EnterMarryCopyForChat,
                            [c] { CoupleRoomScreen::EnterMarryCopyForChat(*c); });
  // Nothing of one account's marriage, weddings, candidates or spouses shows to the next: the
  // records go, and so does the overlay that shows the spouses.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] {
      c->get<CoupleOverlay>().jh_08_Close();
      c->get<MarryHandle>().forgetAccount();
    });
    client.get<Resets>().add(reset, 1, [c] { c->get<CoupleRoom>().forgetAccount(); });
  }
}

}  // namespace pilgrim::marriage
