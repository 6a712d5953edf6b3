/*
 * Builds the request-code and module-code tables from their .inc lists and searches them by name
 * or by number. Each table is filled once, on first use, and stays for the life of the program, so
 * the returned references and name views remain valid.
 */
#include "network/codes.h"

#include <algorithm>

namespace pilgrim {

const std::vector<CodeName>& messageCodes() {
  static const std::vector<CodeName> table{
#define PILGRIM_MESSAGECODE(name, value, fixed) {#name, value, fixed},
#include "network/messagecode.inc"
#undef PILGRIM_MESSAGECODE
  };
  return table;
}

// SERVER_JUMP and ARENA_RIVAL_REFRESH are declared outside the list, so looking up either name
// here finds nothing.
const std::vector<CodeName>& moduleCodes() {
  static const std::vector<CodeName> table{
#define PILGRIM_MODCODE(name, value) {#name, value, false},
#include "network/modcode.inc"
#undef PILGRIM_MODCODE
  };
  return table;
}

namespace {
std::optional<std::uint32_t> find(const std::vector<CodeName>& t, std::string_view name) {
  for (const auto& c : t) {
    if (c.name == name) return c.code;
  }
  return std::nullopt;
}
// The scan stops at the first match: of two names sharing a number, the one listed earlier is
// returned.
std::string_view nameOf(const std::vector<CodeName>& t, std::uint32_t code) {
  for (const auto& c : t) {
    if (c.code == code) return c.name;
  }
  return {};
}
}  // namespace

std::optional<std::uint32_t> messageCodeOf(std::string_view name) {
  return find(messageCodes(), name);
}
std::optional<std::uint16_t> moduleCodeOf(std::string_view name) {
  auto c = find(moduleCodes(), name);
  if (!c) return std::nullopt;
  return static_cast<std::uint16_t>(*c);
}
std::string_view messageNameOf(std::uint32_t code) { return nameOf(messageCodes(), code); }
std::string_view moduleNameOf(std::uint16_t code) { return nameOf(moduleCodes(), code); }

}  // namespace pilgrim
