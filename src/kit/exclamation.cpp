/*
 * Has the host's skeleton player make the badge and attaches it to the node only when one came
 * back.
 */
#include "kit/exclamation.h"

#include "core/client.h"

namespace pilgrim::kit {

host::WidgetPtr addExcalmatoryMark(Client& client, host::Widget& node, float x, float y) {
  host::WidgetPtr badge =
      client.host().skeletonPlayer().createInUI(kExclamationSkeleton, "animation", x, y, true);
  if (badge) node.addChild(badge);
  return badge;
}

}  // namespace pilgrim::kit
