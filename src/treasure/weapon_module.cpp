/*
 * Wires the divine weapons into a client: their requests, the record holder, the overview and
 * forge screens with the form sb_03, and the four pushes bound to the holder's readers. An opener
 * entry starts an overview visit.
 */
#include "core/client.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "treasure/install.h"
#include "treasure/weapon_forge.h"
#include "treasure/weapon_handle.h"
#include "treasure/weapon_overview.h"
#include "treasure/weapon_requests.h"

namespace pilgrim::treasure {

void installWeapons(Client& client) {
  client.install<RequestCatalogue>().add<weapon_requests::All>();
  client.install<SbHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<WeaponOverview>();
  screens.install<WeaponForge>();
  screens.form("sb_03");
  auto& ops = client.ops();
  ops.bind("sbHandle.getSbInitData", &SbHandle::getSbInitData);
  ops.bind("sbHandle.getEverySbData", &SbHandle::getEverySbData);
  ops.bind("sbHandle.getSbMaterial", &SbHandle::getSbMaterial);
  ops.bind("sbHandle.getSbIsMark", &SbHandle::getSbIsMark);
  // The opener captures this pointer and runs later, so the client must outlive its entry.
  Client* c = &client;
  client.get<Openers>().add(openers::sb_01_Open, [c] { WeaponOverview::sb_01_Open(*c); });
}

}  // namespace pilgrim::treasure
