// What the role screen's godhood panel asks of the server (network/request.h).
#pragma once

#include "network/request.h"

namespace pilgrim::rolescreen::requests {

PILGRIM_REQUESTS(
    (ViewGodhood, C_UI_VIEW_MERGODHOOD, (std::int32_t, partnerId)),
    // steps: the number of trainings, 1 or 5.
    (TrainGodhood, C_UI_TRAIN_MERGODHOOD, (std::int32_t, partnerId), (std::uint8_t, steps)),
    (EvolvePartner, C_UI_MER_EVOLUTION, (std::int32_t, partnerId)));

}  // namespace pilgrim::rolescreen::requests
