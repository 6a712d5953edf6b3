#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "playerinfo/chakan_handle.h"
#include "playerinfo/chakan_requests.h"
#include "playerinfo/chakan_screen.h"
#include "playerinfo/install.h"
#include "rolescreen/member_rows.h"

namespace pilgrim::playerinfo {

void installPlayerView(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<ChakanHandle>();
  auto& ops = client.ops();
  ops.bind("ChakanHandle.getRolePetsData", &ChakanHandle::getRolePetsData);
  ops.bind("ChakanHandle.getEquipData", &ChakanHandle::getEquipData);
  client.get<ScreenCatalogue>().install<ViewScreen>();
  client.get<rolescreen::MemberRows>().setOwner(std::string(ViewScreen::Layout::name),
                                                &ViewScreen::onRow);
  Client* c = &client;
  client.get<ChakanHandle>().setScreenOpener([c] { ViewScreen::ziliao_Main(*c); });
  client.get<Openers>().add(openers::ziliao_Open,
                            [c](std::int64_t id, std::optional<ProxyPtr> toClose,
                                std::optional<std::int64_t> cross) {
                              c->get<ChakanHandle>().ziliao_Open(id, std::move(toClose), cross);
                            });
  // Nothing of one account's view shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<ChakanHandle>().forget(); });
  }
}

}  // namespace pilgrim::playerinfo
