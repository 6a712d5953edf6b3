// The openers that features on separate branches of the layers call: each name is registered by
// one feature (named beside it) and called by features that do not link it, so it sits below them
// all. A feature's other openers are declared in its own `install.h`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/proxy.h"
#include "host/value.h"

#include "framework/openers.h"

namespace pilgrim::openers {
// The recharge centre (the recharge registers it) on page 0 (the recharge list, the default), 1 (VIP privileges) or 2 (VIP
// shop), for a player (the own by default).
inline constexpr OpenerName<std::optional<std::int64_t>, std::optional<std::int64_t>> Recharge_Main{
    "Recharge_Main"};
// Another player's view (player info registers it): asks for it, and its completion opens the view and closes the screen
// given (the action menu that asked); the cross-server flag goes with the view's requests.
inline constexpr OpenerName<std::int64_t, std::optional<ProxyPtr>, std::optional<std::int64_t>>
    ziliao_Open{"ziliao_Open"};
// The lineup (the lineup registers it): builds its model and asks the server; the screen opens on the answer. Flag 1: its
// close goes back to the cross-server qualification.
inline constexpr OpenerName<std::optional<std::int64_t>> Formation_Open{"Formation_Open"};
// The chest-reward popup (the tavern registers it): the rewards, a list of reward records (tables
// as `rewards::toValue` gives them, with `debris`, `aniactor` and `hint` for a hero), the cells to
// show (all when nil), the chest kind 0-2, and 1 to offer another opening (the tavern's chests).
inline constexpr OpenerName<List, std::optional<std::int64_t>, std::int64_t, std::int64_t>
    boxAwardsMain{"boxAwardsMain"};
// The hero reveal (the tavern registers it) of a hero won outside a chest: the figure, the name,
// the name's colour (0xRRGGBB, white when nil) and the text under the name.
inline constexpr OpenerName<std::string, std::string, std::optional<std::int64_t>, std::string>
    cardSkeletonAnimation{"cardSkeletonAnimation"};
}  // namespace pilgrim::openers
