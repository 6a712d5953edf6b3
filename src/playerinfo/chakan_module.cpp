/*
 * Wires the player view, the own profile and the share feature into the client when it is set up.
 * Each function installs its handle, binds the push readers by name, registers the screens and
 * hooks the clearing of account data into the resets. Other features reach this one through
 * openers and callbacks that look the handle up when they are called.
 */
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "playerinfo/chakan_handle.h"
#include "playerinfo/chakan_requests.h"
#include "playerinfo/chakan_screen.h"
#include "playerinfo/install.h"
#include "playerinfo/profile_screen.h"
#include "playerinfo/flowers_share.h"
#include "playerinfo/service_dialog.h"
#include "recharge/gift_code.h"
#include "sysmenu/sysmenu.h"
#include "core/startup.h"
#include "kit/member_rows.h"
#include "kit/openers.h"

namespace pilgrim::playerinfo {

void installPlayerView(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<ChakanHandle>();
  auto& ops = client.ops();
  // The bound names are plain strings, apart from the method names: renaming a method does not
  // change them, and callers that go by the string depend on that.
  ops.bind("ChakanHandle.getRolePetsData", &ChakanHandle::getRolePetsData);
  ops.bind("ChakanHandle.getEquipData", &ChakanHandle::getEquipData);
  ops.bind("ChakanHandle.getMyInfoData", &ChakanHandle::getMyInfoData);
  ops.bind("zialiaoshangchuan_getSvrData", &ChakanHandle::zialiaoshangchuan_getSvrData);
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<ViewScreen>();
  screens.install<ProfileScreen>();
  screens.install<CropScreen>();
  screens.install<QrScreen>();
  screens.install<FlowerDialog>();
  screens.install<ServiceDialog>();
  client.install<AvatarUpload>();
  auto& entries = client.get<HostEntries>();
  entries.bind("openPicFileDialog", &AvatarUpload::ziliao_shanchuan_openPicFileDialog);
  entries.bind("uploadSucessNotice", &AvatarUpload::ziliao_uploadSucessNotice);
  // The gift-code dialog sends its code through the player info's request.
  client.get<recharge::GiftCodeSender>().set([c = &client](std::function<void()> done,
                                                            const std::string& code) {
    c->get<ChakanHandle>().inputduihuan(std::move(done), code);
  });
  client.get<kit::MemberRows>().setOwner(std::string(ViewScreen::Layout::name),
                                                &ViewScreen::onRow);
  Client* c = &client;
  // This is the opener that ChakanHandle::ziliao_Open runs once its request has completed; the one
  // added further down under ziliao_Open starts that request.
  client.get<Openers>().add(openers::ziliao_Main, [c] { ViewScreen::ziliao_Main(*c); });
  // The system menu's contact button and the rules reader reach the customer service typed.
  client.get<Openers>().add(openers::contactServicerMain,
                            [c] { ServiceDialog::contactServicerMain(*c); });
  client.get<Openers>().add(openers::ziliao_main_Open, [c] { ProfileScreen::ziliao_main_Open(*c); });
  client.get<Openers>().add(openers::gerenziliao_Open,
                            [c] { c->get<ChakanHandle>().gerenziliao_Open(); });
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

// Installs the handle first, so that the bound push reader and the reset hooks have an object to
// work on.
void installShare(Client& client) {
  client.install<ShareHandle>();
  client.ops().bind("ShareHandle.getSvrData", &ShareHandle::getSvrData);
  client.get<ScreenCatalogue>().install<SharePrompt>();
  Client* c = &client;
  // Nothing of one account's share waits for the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<ShareHandle>().forget(); });
  }
}

}  // namespace pilgrim::playerinfo
