// The layer's named operations. The host calls the layer by entry name, a proxy forwards a call
// by operation name, and the tables of the layer (entry points, push dispatch, quick entries,
// main-face icons) name the operations they call. A feature defines its operations when it is
// installed; a name that nothing defines yet is logged when called and listed as unresolved.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/value.h"

namespace pilgrim {

class Logger;

class Operations {
 public:
  using Op = std::function<Value(const List&)>;

  explicit Operations(Logger& log) : log_(log) {}

  // Defines (or redefines) an operation.
  void define(const std::string& name, Op op);
  bool has(std::string_view name) const;
  // Calls the operation; an undefined name writes "unresolved operation NAME" and gives nil.
  Value call(std::string_view name, const List& args = {}) const;
  // The operation itself, or an empty function.
  const Op* find(std::string_view name) const;

  // Records that table `table` names operation `name`, so that what is still unbuilt can be
  // listed.
  void refer(const std::string& table, const std::string& name);
  // (table, name) of every referred name that is not defined, in table then name order.
  std::vector<std::pair<std::string, std::string>> unresolved() const;
  std::vector<std::string> names() const;

 private:
  Logger& log_;
  std::map<std::string, Op, std::less<>> ops_;
  std::set<std::pair<std::string, std::string>> referred_;
};

}  // namespace pilgrim
