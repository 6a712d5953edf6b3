// The form player: loads a screen's form from its layout file, makes its proxy and delivers the
// answers of modal dialogs.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/proxy.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

class System {
 public:
  explicit System(Client& client) : client_(client) {}

  using MakeProxy = std::function<ProxyPtr()>;
  using Init = std::function<void(Proxy&)>;
  // The proxy of a newly loaded form, or null when the layout gives no form ("Open form by xml
  // %s failure!"). `make` builds the screen's proxy class (a plain proxy when empty); `init`
  // binds the screen's widget events.
  ProxyPtr openForm(const std::string& xmlPath, const MakeProxy& make = {},
                    const Init& init = {});
  // Closes the proxy's form; the proxy, registry and screen stack are left alone.
  void closeForm(Proxy* proxy);
  // Answers a modal dialog (the same as ret_back).
  void returnValue(const ArgsPtr& args, Value value);
  // The ancestor of `node` whose parent is the UI root.
  host::WidgetPtr getForm(host::Widget* node);
  // Sets the UI root, initialises the data-source settors and starts the tick.
  bool init(host::WidgetPtr uiRoot, std::optional<double> interval);

 private:
  Client& client_;
};

}  // namespace pilgrim
