// The library's one account-reset step: every record the magic treasures, the mounts and the
// divine weapons keep for the account goes at the change of account, so that nothing of one
// account shows to the next.
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "treasure/fabao_handle.h"
#include "treasure/install.h"
#include "treasure/ride_handle.h"
#include "treasure/weapon_handle.h"

namespace pilgrim::treasure {

namespace {

void forgetAccount(Client& client) {
  client.get<FabaoHandle>().resetAccount();
  client.get<RideHandle>().resetAccount();
  client.get<SbHandle>().resetAccount();
}

}  // namespace

void installAccountReset(Client& client) {
  Client* c = &client;
  auto& resets = client.get<Resets>();
  for (Reset r : {Reset::ScriptTables, Reset::GameExit}) {
    resets.add(r, 1, [c] { forgetAccount(*c); });
  }
}

}  // namespace pilgrim::treasure
