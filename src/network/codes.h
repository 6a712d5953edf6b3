// The request-code table (`messagecode`) and the module-code table (`modcode`): one place for
// each, name to number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace pilgrim {

namespace messagecode {
#define PILGRIM_MESSAGECODE(name, value, fixed) inline constexpr std::uint32_t name = value;
#include "network/messagecode.inc"
#undef PILGRIM_MESSAGECODE
}  // namespace messagecode

namespace modcode {
#define PILGRIM_MODCODE(name, value) inline constexpr std::uint16_t name = value;
#include "network/modcode.inc"
#undef PILGRIM_MODCODE
// Module codes the dispatch tests as bare numbers.
inline constexpr std::uint16_t SERVER_JUMP = 705;
inline constexpr std::uint16_t ARENA_RIVAL_REFRESH = 539;
}  // namespace modcode

struct CodeName {
  std::string_view name;
  std::uint32_t code;
  bool fixed;
};
// Every request name with its code, and every module name.
const std::vector<CodeName>& messageCodes();
const std::vector<CodeName>& moduleCodes();
std::optional<std::uint32_t> messageCodeOf(std::string_view name);
std::optional<std::uint16_t> moduleCodeOf(std::string_view name);
// The name of a code, or an empty view.
std::string_view messageNameOf(std::uint32_t code);
std::string_view moduleNameOf(std::uint16_t code);
}  // namespace pilgrim
