// The root object of the layer. It owns the framework services and every feature; nothing of the
// layer is global, so each test makes its own host and Client.
//
// Features reach each other through the Client they belong to: `client.get<T>()` gives the one
// instance of feature T that a module installed, and named operations go through `client.ops()`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/guard.h"
#include "core/log.h"
#include "core/operations.h"
#include "core/treller.h"
#include "host/services.h"

namespace pilgrim {

class Client;
class System;

// A module of the layer: its load name and its install function, which installs the module's
// features (`client.install<T>()`), named operations and screens. The layer's modules are one
// table in their load order (src/modules/modules.cpp); a name may have several rows, run in order.
struct ModuleDef {
  std::string_view name;
  void (*install)(Client&);
};
using ModuleTable = std::span<const ModuleDef>;

// What `Client::get<T>()` throws for a feature no module installed.
struct NotInstalled : std::logic_error {
  using std::logic_error::logic_error;
};

class Client {
 public:
  // `modules` is the table start-up loads from (`layerModules()`, or a test build's table).
  Client(host::Host& host, ModuleTable modules);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  host::Host& host() { return host_; }
  Logger& log() { return log_; }
  // What every callback the layer hands the host runs under.
  const Guard& guard() const { return guard_; }
  Operations& ops() { return ops_; }
  Treller& treller() { return treller_; }
  System& system() { return *system_; }

  // Makes the one instance of feature T (`T(Client&)`); installing it again gives the same one.
  template <class T>
  T& install() {
    if (T* found = find<T>()) return *found;
    auto holder = std::shared_ptr<T>(new T(*this));
    T& ref = *holder;
    // The constructor may have installed what T is built on, so the table is sized after it.
    const std::size_t slot = featureSlot<T>();
    if (slots_.size() <= slot) slots_.resize(slot + 1, nullptr);
    slots_[slot] = &ref;
    services_.push_back(Service{slot, std::static_pointer_cast<void>(std::move(holder))});
    return ref;
  }
  // The one instance of feature T. A feature that no module installed is a fault of the module
  // table: it is logged and thrown (NotInstalled), never made on the spot.
  template <class T>
  T& get() {
    if (T* found = find<T>()) return *found;
    notInstalled(typeid(T));
  }
  template <class T>
  bool has() const {
    return find<T>() != nullptr;
  }

  // Start-up: loads every module in the layer's order, then runs Mainregist.
  void boot();
  bool booted() const { return booted_; }
  // Modules in the order they were loaded (lower-case names).
  const std::vector<std::string>& loadedModules() const { return loaded_; }
  // Loads one module by name (lower-cased); a second load of the same name does nothing.
  void require(const std::string& name);
  // Forgets a loaded module (by its lower-case name) and loads it again.
  void reload(const std::string& name);
  // The module search path that start-up extends (empty on Android).
  const std::vector<std::string>& searchPath() const { return searchPath_; }

  // Tools that watch the layer (the scenario runner) hear of what it shows: "open"/"close" with
  // the screen name, "float" with a floating message's text.
  using Observer = std::function<void(std::string_view what, const List& values)>;
  void setObserver(Observer o) { observer_ = std::move(o); }
  void observe(std::string_view what, const List& values) {
    if (observer_) observer_(what, values);
  }

  // What start-up asks of the layers above the core, each set by the install function of the
  // layer that answers it: the settors' tables filled (the framework) and the handler of the
  // host's request completions (the network service).
  struct LaunchHooks {
    std::function<void()> initSettors;
    std::function<void(std::int64_t reply, std::int64_t code, std::int64_t status)> completion;
  };
  LaunchHooks launch;

  // Design space to device (scriptScaleX / scriptScaleY).
  float scriptScaleX = 1, scriptScaleY = 1;

 private:
  // Every feature type has one slot, numbered the first time the process meets the type, the
  // same in every Client; a Client's table holds its instance there, so that finding a feature
  // costs the same however many were installed before it.
  static std::size_t newFeatureSlot();
  template <class T>
  static std::size_t featureSlot() {
    static const std::size_t slot = newFeatureSlot();
    return slot;
  }
  template <class T>
  T* find() const {
    const std::size_t slot = featureSlot<T>();
    return slot < slots_.size() ? static_cast<T*>(slots_[slot]) : nullptr;
  }
  [[noreturn]] void notInstalled(const std::type_info& type);

  // An installed feature, owned in the order of installing so that it can be destroyed in reverse.
  struct Service {
    std::size_t slot;
    std::shared_ptr<void> ptr;
  };
  host::Host& host_;
  ModuleTable modules_;
  std::vector<std::string> moduleNames_;  // the table's names, lower-cased
  Logger log_;
  Guard guard_;
  Operations ops_;
  Treller treller_;
  std::unique_ptr<System> system_;
  std::vector<Service> services_;
  std::vector<void*> slots_;  // by feature slot; null where nothing is installed
  std::vector<std::string> loaded_;
  std::vector<std::string> searchPath_;
  bool booted_ = false;
  Observer observer_;
  friend struct Startup;
};

template <class T>
T& Operations::feature() {
  return client_->get<T>();
}

}  // namespace pilgrim
