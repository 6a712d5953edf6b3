// The install function of the role module: the hero and partner records, the bag, titles and
// godhood.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::role {

void installRoleHandle(Client& client);

}  // namespace pilgrim::role
