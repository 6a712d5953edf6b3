// The open-screen registry (`_Exist_Open_F`): screen name to the proxy of its open instance. At
// most one proxy per name; a push for a feature refreshes its open screen through it.
#pragma once

#include <map>
#include <string>

#include "core/proxy.h"

namespace pilgrim {

class Client;

struct ScreenRegistry {
  explicit ScreenRegistry(Client&) {}
  std::map<std::string, ProxyPtr, std::less<>> open;

  ProxyPtr find(std::string_view name) const {
    auto it = open.find(name);
    return it == open.end() ? nullptr : it->second;
  }
};

}  // namespace pilgrim
