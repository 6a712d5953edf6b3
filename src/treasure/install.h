// The install functions of the magic treasures, the mounts and the divine weapons.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::treasure {

// The mounts: their records and pushes, the requests, the opener `Ride_Open` and the mount
// screen.
void installRideHandle(Client& client);

}  // namespace pilgrim::treasure
