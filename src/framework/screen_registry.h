// The open-screen registry (`_Exist_Open_F`): screen name to the proxy of its open instance. At
// most one proxy per name; a push for a feature refreshes its open screen through it.
#pragma once

#include <map>
#include <string>

#include "core/client.h"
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

  using Entries = std::map<std::string, ProxyPtr, std::less<>>;

  // Takes every entry out, leaving the registry empty, without closing the screens (the host
  // tears their forms down itself). The caller keeps the proxies alive until its reset is done.
  Entries takeAll() {
    Entries all = std::move(open);
    open.clear();
    return all;
  }

  // As takeAll, and tells the observers that each screen is gone.
  Entries forgetAll(Client& client) {
    Entries all = takeAll();
    for (const auto& entry : all) client.observe("close", {Value(entry.first)});
    return all;
  }
};

}  // namespace pilgrim
