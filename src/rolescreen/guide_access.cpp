/*
 * Forwards the guide's lookup to the client's RoleScreens, so callers can use it without including
 * the role screen's header.
 */
#include "rolescreen/guide_access.h"

#include "core/client.h"
#include "rolescreen/role_screen.h"

namespace pilgrim::rolescreen {

std::pair<std::int64_t, host::WidgetPtr> GetBackNodeByGoodsId(Client& client, const List& goodsIds) {
  return client.get<RoleScreens>().GetBackNodeByGoodsId(goodsIds);
}

}  // namespace pilgrim::rolescreen
