/*
 * Runs operations by name from a map of callables, with a second map for the signatures of the
 * bound ones. A call that finds nothing to run is logged and answers nil instead of throwing.
 * Names that tables refer to are recorded apart from the definitions, so `refer` and `define` may
 * come in either order; `unresolved` compares the two at the time it is asked.
 */
#include "core/operations.h"

#include "core/log.h"

namespace pilgrim {

namespace typed {

std::string describe(const Value& v) {
  if (v.is_nil()) return "nil";
  if (v.is_bool()) return v.as_bool() ? "true" : "false";
  if (v.is_number()) return "the number " + v.to_display();
  if (v.is_text()) return "the text " + v.to_debug();
  if (v.is_list()) return "a list";
  if (v.is_table()) return "a table";
  if (v.is_function()) return "a function";
  return "an object";
}

void refuse(Logger& log, std::string_view op, std::size_t index, const Value* given,
            const std::string& wanted) {
  // The index counts from 0 and the log from 1: a bad first argument has index 0 and is reported
  // as value 1.
  log.line("operation " + std::string(op) + ": value " + std::to_string(index + 1) + " is " +
           (given ? describe(*given) : std::string("missing")) + ", not " + wanted +
           "; nothing done");
}

}  // namespace typed

void Operations::define(const std::string& name, Op op) {
  ops_[name] = std::move(op);
  // A bound operation records its signature right after; one defined on its values as they
  // come has none.
  signatures_.erase(name);
}

const typed::OpSignature* Operations::signature(std::string_view name) const {
  auto it = signatures_.find(name);
  return it == signatures_.end() ? nullptr : &it->second;
}

bool Operations::has(std::string_view name) const { return ops_.find(name) != ops_.end(); }

const Operations::Op* Operations::find(std::string_view name) const {
  // The pointer survives later definitions, since map nodes do not move; redefining the name
  // assigns into the same node, so a holder then calls the new function.
  auto it = ops_.find(name);
  return it == ops_.end() ? nullptr : &it->second;
}

Value Operations::call(std::string_view name, const List& args) const {
  auto it = ops_.find(name);
  // An entry holding an empty function is treated like a missing one, although `has` answers true
  // for it.
  if (it == ops_.end() || !it->second) {
    log_.line("unresolved operation " + std::string(name));
    if (!referred(name)) unreferredCalls_.emplace(name);
    return {};
  }
  return it->second(args);
}

void Operations::refer(const std::string& table, const std::string& name) {
  referred_.emplace(table, name);
  referredNames_.insert(name);
}

bool Operations::referred(std::string_view name) const {
  return referredNames_.find(name) != referredNames_.end();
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
