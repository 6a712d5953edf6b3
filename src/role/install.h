// The install function of the role module: the hero and partner records, the bag, titles and
// godhood.
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// The role screen on page 0 (attributes), 1 (bag) or 2 (godhood).
inline constexpr OpenerName<std::int64_t> Role_main{"Role_main"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::role {

void installRoleHandle(Client& client);

}  // namespace pilgrim::role
