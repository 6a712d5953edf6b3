// What the new-player guide asks of the role screen: the bag cell of the first of the goods that
// the bag holds, as (RetCode_OK, cell), (RetCode_WaitSomeFrame, none) when the bag has just
// turned to its page, or (RetCode_NoFound, none), also while the role screen is not open.
#pragma once

#include <cstdint>
#include <utility>

#include "host/value.h"
#include "host/widget.h"

namespace pilgrim {
class Client;
}

namespace pilgrim::rolescreen {

std::pair<std::int64_t, host::WidgetPtr> GetBackNodeByGoodsId(Client& client, const List& goodsIds);

}  // namespace pilgrim::rolescreen
