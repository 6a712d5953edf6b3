// The effects' install function: the effects have no names of their own.
#include "core/client.h"
#include "framework/install.h"
#include "framework/effects/effects.h"

namespace pilgrim {

void installEffectOps(Client& client) {
  client.install<Effects>();
  // What the effects call in features built elsewhere: the guide hears of a new screen and waits
  // for an effect to end.
  for (const char* name :
       {"Guide.dispatchPauseEvent", "setScriptEffectWiatState", "disScriptEffctWait"}) {
    client.ops().refer("effect", name);
  }
}

}  // namespace pilgrim
