#include "core/operations.h"

#include "core/log.h"

namespace pilgrim {

void Operations::define(const std::string& name, Op op) { ops_[name] = std::move(op); }

bool Operations::has(std::string_view name) const { return ops_.find(name) != ops_.end(); }

const Operations::Op* Operations::find(std::string_view name) const {
  auto it = ops_.find(name);
  return it == ops_.end() ? nullptr : &it->second;
}

Value Operations::call(std::string_view name, const List& args) const {
  auto it = ops_.find(name);
  if (it == ops_.end() || !it->second) {
    log_.line("unresolved operation " + std::string(name));
    return {};
  }
  return it->second(args);
}

void Operations::refer(const std::string& table, const std::string& name) {
  referred_.emplace(table, name);
}

std::vector<std::pair<std::string, std::string>> Operations::unresolved() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& r : referred_) {
    if (!has(r.second)) out.push_back(r);
  }
  return out;
}

std::vector<std::string> Operations::names() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : ops_) out.push_back(k);
  return out;
}

}  // namespace pilgrim
