// The install function of the forge module.
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// The equipment forge: tab kind (0-2), member and piece, each the forge's default when left out.
inline constexpr OpenerName<std::optional<std::int64_t>, std::optional<std::int64_t>,
                            std::optional<std::int64_t>>
    Strength_Open{"Strength_Open"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::strengthen {

void installStrengthenHandle(Client& client);

}  // namespace pilgrim::strengthen
