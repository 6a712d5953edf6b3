// The role module: the hero and partner records, the bag and the titles and godhood, with the
// operations the push dispatch names and the host reset's typed step.
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/ui_manager.h"
#include "network/request_catalogue.h"
#include "role/install.h"
#include "role/requests.h"
#include "role/role_handle.h"
#include "role/role_pack_handle.h"

namespace pilgrim::role {

namespace {

// The bag handler as the UI manager's handler map holds it.
struct PackHandleEntry : Object {
  explicit PackHandleEntry(RolePackHandle& h) : handle(&h) {}
  RolePackHandle* handle;
};

}  // namespace

void installRoleHandle(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<RoleHandle>();
  client.install<RolePackHandle>();
  auto& ops = client.ops();
  Client* c = &client;
  ops.bind("RoleHandle.getSvrData", &RoleHandle::getSvrData);
  ops.bind("RolePackHandle.getSvrData", &RolePackHandle::getSvrData);
  // The guide's lookup of a cell by the position its record stands at: (retCode, index).
  ops.bind("RolePackHandle.getBagItemGuide", &RolePackHandle::getBagItemGuide);
  ops.bind("RoleHandle.getTitleSvrData", &RoleHandle::getTitleSvrData);
  ops.bind("RoleHandle.getGodHoodData", &RoleHandle::getGodHoodData);
  ops.bind("RoleHandle.getsgpyValue", &RoleHandle::getsgpyValue);
  // The host's reset of the script tables and the game exit drop the bag and role data first.
  auto& resets = client.get<Resets>();
  resets.add(Reset::ScriptTables, 1, [c] { c->get<RoleHandle>().InitBackpackData(); });
  resets.add(Reset::GameExit, 1, [c] { c->get<RoleHandle>().InitBackpackData(); });
  client.get<UIManager>().MgrAllHandle[std::string(UIManager::juesexml)] =
      Value(std::make_shared<PackHandleEntry>(client.get<RolePackHandle>()));
}

}  // namespace pilgrim::role
