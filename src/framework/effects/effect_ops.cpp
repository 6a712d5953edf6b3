// The effects' install function: the effects have no names of their own.
#include "core/client.h"
#include "framework/install.h"
#include "framework/effects/effects.h"

namespace pilgrim {

void installEffectOps(Client& client) {
  client.install<Effects>();
}

}  // namespace pilgrim
