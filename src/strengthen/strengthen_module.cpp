// The forge module: its push readers and the opener the quick entries and the main face name.
#include "core/client.h"
#include "network/request_catalogue.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "role/role_handle.h"
#include "strengthen/install.h"
#include "strengthen/requests.h"
#include "strengthen/strengthen_handle.h"

namespace pilgrim::strengthen {

void installStrengthenHandle(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<StrengthenHandle>();
  auto& ops = client.ops();
  Client* c = &client;
  auto forge = [c]() -> StrengthenHandle& { return c->get<StrengthenHandle>(); };
  using Reader = void (StrengthenHandle::*)(std::int64_t);
  const std::pair<const char*, Reader> readers[] = {
      {"StrengthenHandle.getStrengData", &StrengthenHandle::getStrengData},
      {"StrengthenHandle.getStarData", &StrengthenHandle::getStarData},
      {"StrengthenHandle.getStarMaterial", &StrengthenHandle::getStarMaterial},
      {"StrengthenHandle.getJewelData", &StrengthenHandle::getJewelData},
      {"StrengthenHandle.getInlayData", &StrengthenHandle::getInlayData},
      {"StrengthenHandle.getGantanhaoData", &StrengthenHandle::getGantanhaoData},
  };
  for (const auto& [name, reader] : readers) ops.bind(name, reader);
  // Strength_Open(tab, member, piece): every value defaults to 0.
  client.get<Openers>().add(openers::Strength_Open,
                            [c](std::optional<std::int64_t> kind, std::optional<std::int64_t> member,
                                std::optional<std::int64_t> piece) {
                              c->get<StrengthenHandle>().Strength_Open(kind, member, piece);
                            });
  // The forge's members follow the worn-equipment push.
  client.get<role::RoleHandle>().setWornListener(
      {[forge](const role::SlotMap& slots, std::optional<std::int64_t> uid,
               std::optional<std::int64_t> partnerId) {
         forge().updateRoleEquip(slots, uid, partnerId);
       }});
  // The change of account forgets the former account's forge, after the role records.
  auto& resets = client.get<Resets>();
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    resets.add(reset, 1, [forge] { forge().forgetAccount(); });
  }
}

}  // namespace pilgrim::strengthen
