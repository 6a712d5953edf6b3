#include "arena/arena_screen.h"
#include "arena/install.h"
#include "arena/pk_handle.h"
#include "arena/requests.h"
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"

namespace pilgrim::arena {

void installArena(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<PKHandle>();
  auto& ops = client.ops();
  ops.bind("PKHandle.getchallengeData", &PKHandle::getchallengeData);
  ops.bind("PKHandle.refreshchallengeData", &PKHandle::refreshchallengeData);
  ops.bind("PKHandle.getreportData", &PKHandle::getreportData);
  ops.bind("PKHandle.getexchangeData", &PKHandle::getexchangeData);
  ops.bind("PKHandle.getranking_listData", &PKHandle::getranking_listData);
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<ArenaScreen>();
  screens.install<RankingPopup>();
  screens.install<ExchangeDialog>();
  for (const char* form : {"jingji_02", "jingji_03", "jingji_04", "jingji_05", "jingji_06",
                           "jingji_08", "jingji_liebiao1"}) {
    screens.form(form);
  }
  Client* c = &client;
  client.get<Openers>().add(openers::PK_Main_Open, [c](std::optional<std::int64_t> page) {
    c->get<PKHandle>().PK_Main_Open(page);
  });
  // Nothing of one account's arena shows to the next.
  for (Reset reset : {Reset::ScriptTables, Reset::GameExit}) {
    client.get<Resets>().add(reset, 1, [c] { c->get<PKHandle>().forget(); });
  }
}

}  // namespace pilgrim::arena
