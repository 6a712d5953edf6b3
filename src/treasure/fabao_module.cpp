#include "core/client.h"
#include "core/startup.h"
#include "network/request_catalogue.h"
#include "treasure/fabao_handle.h"
#include "treasure/fabao_requests.h"
#include "treasure/install.h"

namespace pilgrim::treasure {

void installFabaoHandle(Client& client) {
  client.install<RequestCatalogue>().add<fabao_requests::All>();
  client.install<FabaoHandle>();
  auto& ops = client.ops();
  ops.bind("fabaoHandle.getallfabao", &FabaoHandle::getallfabao);
  ops.bind("fabaoHandle.getfabaoDesc", &FabaoHandle::getfabaoDesc);
  ops.bind("fabaoHandle.getCurrentData", &FabaoHandle::getCurrentData);
}

}  // namespace pilgrim::treasure
