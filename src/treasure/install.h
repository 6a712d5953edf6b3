// The install functions of the magic treasures, the mounts and the divine weapons: their records
// and pushes, the openers and their screens.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::treasure {

void installFabaoHandle(Client& client);
// The one account-reset step of the whole library (reset.cpp).
void installAccountReset(Client& client);
// The mounts: their records and pushes, the requests, the opener `Ride_Open` and the mount
// screen.
void installRideHandle(Client& client);
// The divine weapons (weapon_module.cpp).
void installWeapons(Client& client);

}  // namespace pilgrim::treasure
