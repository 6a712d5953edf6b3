// The opener registry: the openers that the quick-entry table, the main face's icon table and the
// handlers name. Each feature declares the names it registers in its own `install.h` (a name that
// features on separate branches call, in `kit/openers.h`; a name a lower handler calls, in that
// handler's header) and its install registers each once, with a typed function;
// the tables reach a registered opener through here (its values converted by the opener's
// parameter types), C++ callers through its typed name, and the name stays a named operation for
// `call` (the scenarios and the guide name it). A name no feature registered is called as a named
// operation: it stays listed as unresolved until its feature is built.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/client.h"
#include "core/operations.h"

namespace pilgrim {

// The table name of an opener and what a C++ caller gives it.
template <class... P>
struct OpenerName {
  std::string_view name;
};

class Openers {
 public:
  explicit Openers(Client& client) : client_(client) {}

  // Registers (or replaces) the opener of that name.
  template <class... P, class F>
  void add(OpenerName<P...> which, F open) {
    auto typed = std::make_shared<std::function<void(P...)>>(std::move(open));
    std::string name(which.name);
    // Bound with its parameter types, so `call` and the scenario checks see what it takes.
    client_.ops().bind(name, [typed](P... values) { (*typed)(std::move(values)...); });
    entries_[name] = Entry{typed, *client_.ops().find(name)};
  }

  // A C++ caller: the registered opener, or while none is the name with the values.
  template <class... P, class... A>
  void open(OpenerName<P...> which, A&&... values) const {
    if (auto it = entries_.find(which.name); it != entries_.end()) {
      (*static_cast<std::function<void(P...)>*>(it->second.typed.get()))(
          std::forward<A>(values)...);
      return;
    }
    client_.ops().call(which.name,
                       {typed::Conv<std::remove_cvref_t<P>>::give(std::forward<A>(values))...});
  }

  // A caller whose screen a build may leave out: the registered opener, else nothing (no named
  // operation, no log line). True when it ran.
  template <class... P, class... A>
  bool openIfBuilt(OpenerName<P...> which, A&&... values) const {
    auto it = entries_.find(which.name);
    if (it == entries_.end()) return false;
    (*static_cast<std::function<void(P...)>*>(it->second.typed.get()))(std::forward<A>(values)...);
    return true;
  }

  // A table row: the opener of that name with the row's values.
  void open(std::string_view name, const List& values) const {
    if (auto it = entries_.find(name); it != entries_.end()) {
      it->second.fromValues(values);
      return;
    }
    client_.ops().call(name, values);
  }

  bool registered(std::string_view name) const { return entries_.find(name) != entries_.end(); }

 private:
  struct Entry {
    std::shared_ptr<void> typed;  // the std::function<void(P...)> of its name
    Operations::Op fromValues;
  };
  Client& client_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace pilgrim
