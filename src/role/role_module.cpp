// The role module: the hero and partner records, the bag and the titles and godhood, with the
// operations the push dispatch, the main face's icons and the host's reset name.
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/ui_manager.h"
#include "core/value_args.h"
#include "role/install.h"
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
  client.install<RoleHandle>();
  client.install<RolePackHandle>();
  auto& ops = client.ops();
  Client* c = &client;
  auto role = [c]() -> RoleHandle& { return c->get<RoleHandle>(); };
  auto pack = [c]() -> RolePackHandle& { return c->get<RolePackHandle>(); };
  auto code = [](const List& a) { return args::integer(a, 0).value_or(0); };
  ops.define("RoleHandle.getSvrData", [role, code](const List& a) -> Value {
    role().getSvrData(code(a));
    return {};
  });
  ops.define("RolePackHandle.getSvrData", [pack, code](const List& a) -> Value {
    pack().getSvrData(code(a));
    return {};
  });
  // The guide's lookup of a cell by the position its record stands at.
  ops.define("RolePackHandle.getBagItemGuide", [pack](const List& a) -> Value {
    auto found = pack().getBagItemGuide(args::integer(a, 0).value_or(-1));
    return List{found->retCode, Value(found->index)};
  });
  ops.define("RoleHandle.getTitleSvrData", [role, code](const List& a) -> Value {
    role().getTitleSvrData(code(a));
    return {};
  });
  ops.define("RoleHandle.getGodHoodData", [role](const List&) -> Value {
    role().getGodHoodData();
    return {};
  });
  ops.define("RoleHandle.getsgpyValue", [role](const List&) -> Value {
    role().getsgpyValue();
    return {};
  });
  // The host's reset of the script tables drops the bag and role data first.
  client.get<FeatureHooks>().clearRoleData = [role] { role().InitBackpackData(); };
  ops.define("Role_Open", [role](const List&) -> Value {
    role().Role_Open();
    return {};
  });
  ops.refer("RoleHandle", "Role_main");
  client.get<UIManager>().MgrAllHandle[std::string(UIManager::juesexml)] =
      Value(std::make_shared<PackHandleEntry>(pack()));
}

}  // namespace pilgrim::role
