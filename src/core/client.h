// The root object of the layer. It owns the framework services and every feature; nothing of the
// layer is global, so each test makes its own host and Client.
//
// Features reach each other through the Client they belong to: `client.get<T>()` gives the one
// instance of feature T (made on first use with `T(Client&)`), and named operations go through
// `client.ops()`.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/log.h"
#include "core/operations.h"
#include "core/treller.h"
#include "host/services.h"

namespace pilgrim {

class Client;
class System;

// A module of the layer: what it defines when it is loaded. Modules register themselves under
// their load name (lower case); start-up loads them in the layer's fixed order.
struct ModuleDef {
  std::string name;
  std::function<void(Client&)> install;
};
// The modules of this build, in no order; filled while the program starts (before main).
std::vector<ModuleDef>& moduleDefinitions();
struct ModuleRegistration {
  ModuleRegistration(std::string name, std::function<void(Client&)> install);
};
#define PILGRIM_MODULE_CAT2(a, b) a##b
#define PILGRIM_MODULE_CAT(a, b) PILGRIM_MODULE_CAT2(a, b)
// PILGRIM_MODULE("treller") { ...installs with `client`... }
#define PILGRIM_MODULE(name)                                                          \
  static void PILGRIM_MODULE_CAT(pilgrimModule_, __LINE__)(::pilgrim::Client&);       \
  static const ::pilgrim::ModuleRegistration PILGRIM_MODULE_CAT(pilgrimModuleReg_,    \
                                                                __LINE__){            \
      name, &PILGRIM_MODULE_CAT(pilgrimModule_, __LINE__)};                           \
  static void PILGRIM_MODULE_CAT(pilgrimModule_, __LINE__)([[maybe_unused]] ::pilgrim::Client & client)

class Client {
 public:
  explicit Client(host::Host& host);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  host::Host& host() { return host_; }
  Logger& log() { return log_; }
  Operations& ops() { return ops_; }
  Treller& treller() { return treller_; }
  System& system() { return *system_; }

  // The one instance of feature T, made on first use.
  template <class T>
  T& get() {
    std::type_index key(typeid(T));
    for (auto& s : services_) {
      if (s.key == key) return *static_cast<T*>(s.ptr.get());
    }
    auto holder = std::shared_ptr<T>(new T(*this));
    T& ref = *holder;
    services_.push_back(Service{key, std::static_pointer_cast<void>(holder)});
    return ref;
  }
  template <class T>
  bool has() const {
    std::type_index key(typeid(T));
    for (auto& s : services_) {
      if (s.key == key) return true;
    }
    return false;
  }

  // Start-up: loads every module in the layer's order, then runs Mainregist.
  void boot();
  bool booted() const { return booted_; }
  // Modules in the order they were loaded (lower-case names).
  const std::vector<std::string>& loadedModules() const { return loaded_; }
  // Loads one module by name (lower-cased); a second load of the same name does nothing.
  void require(const std::string& name);
  // The module search path that start-up extends (empty on Android).
  const std::vector<std::string>& searchPath() const { return searchPath_; }

  // Tools that watch the layer (the scenario runner) hear of what it shows: "open"/"close" with
  // the screen name, "float" with a floating message's text.
  using Observer = std::function<void(std::string_view what, const List& values)>;
  void setObserver(Observer o) { observer_ = std::move(o); }
  void observe(std::string_view what, const List& values) {
    if (observer_) observer_(what, values);
  }

  // Design space to device (scriptScaleX / scriptScaleY).
  float scriptScaleX = 1, scriptScaleY = 1;

 private:
  struct Service {
    std::type_index key;
    std::shared_ptr<void> ptr;
  };
  host::Host& host_;
  Logger log_;
  Operations ops_;
  Treller treller_;
  std::unique_ptr<System> system_;
  std::vector<Service> services_;
  std::vector<std::string> loaded_;
  std::vector<std::string> searchPath_;
  bool booted_ = false;
  Observer observer_;
  friend struct Startup;
};

}  // namespace pilgrim
