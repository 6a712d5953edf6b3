/*
 * Sets a client up for the mounts: the requests and `RideHandle` are installed first, then the
 * push readers are bound by name, and the screen, its forms and the two openers follow. Opening
 * takes two steps, as `Ride_Open` fetches the ridden mount before the screen of `Ride_Main` is
 * shown.
 */
#include "core/client.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "treasure/install.h"
#include "treasure/mount_screen.h"
#include "treasure/ride_handle.h"
#include "treasure/ride_requests.h"

namespace pilgrim::treasure {

void installRideHandle(Client& client) {
  client.install<RequestCatalogue>().add<mount_requests::All>();
  client.install<RideHandle>();
  auto& ops = client.ops();
  ops.bind("RideHandle.getSvrData", &RideHandle::getSvrData);
  ops.bind("RideHandle.getListDataLeft", &RideHandle::getListDataLeft);
  ops.bind("RideHandle.getListDataRight", &RideHandle::getListDataRight);
  ops.bind("RideOrMagickey_Gantan_Control", &RideHandle::readFlags);
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<MountScreen>();
  for (const char* form : {"zuoqiLeft1", "zuoqiRight1", "zuoqiLeft2", "zuoqiRight2", "zuoqi2"}) {
    screens.form(form);
  }
  // Both openers keep this pointer, so the client must outlive them.
  Client* c = &client;
  client.get<Openers>().add(openers::Ride_Main, [c] { MountScreen::Ride_Main(*c); });
  client.get<Openers>().add(openers::Ride_Open, [c] { c->get<RideHandle>().Ride_Open(); });
}

}  // namespace pilgrim::treasure
