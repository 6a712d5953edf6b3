// A harness for the messaging tests: a booted layer plus what those tests read back.
#pragma once

#include <string>

#include "core/client.h"
#include "core/system.h"
#include "harness.h"
#include "network/codes.h"
#include "network/response_service.h"

namespace pilgrim::testing {

class NetworkTest : public ::testing::Test {
 protected:
  Harness h;
  ResponseService& rs() { return h.client.get<ResponseService>(); }

  // The letters and values of the single request of `code` sent since the mark.
  std::string sentLetters(std::uint32_t code) {
    auto s = h.sent(code);
    return s.size() == 1 ? s[0]->letters : "<" + std::to_string(s.size()) + " requests>";
  }
  List sentValues(std::uint32_t code) {
    auto s = h.sent(code);
    return s.size() == 1 ? s[0]->values : List{};
  }
  // A proxy on a live form of a layout that is always there.
  ProxyPtr liveProxy() {
    return h.client.system().openForm("xml/fudongtishi.xml");
  }
};

}  // namespace pilgrim::testing
