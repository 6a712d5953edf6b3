// What the framework's own helpers ask of the server (network/request.h).
#pragma once

#include "network/request.h"

namespace pilgrim::requests {

PILGRIM_REQUESTS(
    (AddEnergy, C_UI_ADD_ENERGY),
    // A quick entry with a negative id: the server answers it.
    (BeStrongerEntry, C_UI_CLICKBESTRONGBUTTON, (std::int32_t, id)),
    // quickEnterForm's kind (0 strengthen, 1 star-up, 2 inlay, 3 the server's own).
    (BeStrongerKind, C_UI_CLICKBESTRONGBUTTON, (std::uint8_t, kind)),
    (ActivityRule, C_UI_VIEW_ACTIVITY_RULE, (std::uint8_t, topic)));

}  // namespace pilgrim::requests
