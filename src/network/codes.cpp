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

std::optional<std::string_view> requestFields(std::uint32_t code) {
  // What each sender of the layer writes (`ResponseService::send`'s format without its `p`).
  static const std::pair<std::uint32_t, std::string_view> fields[] = {
      {messagecode::C_SELL_STORE, "bh"},
      {messagecode::C_UI_ADD_ENERGY, ""},
      {messagecode::C_UI_ALLY_INVITE, "ib"},
      {messagecode::C_UI_Ally_PK_DEAL_INVITATION, "sbb"},
      {messagecode::C_UI_CLICKBESTRONGBUTTON, "i"},
      {messagecode::C_UI_CREATE_ROLE, "sbbsssi"},
      {messagecode::C_UI_ENTER_SERVER, ""},
      {messagecode::C_UI_QUEST_AUTOPATH, "i"},
      {messagecode::C_UI_QUEST_GET_LIST, "b"},
      {messagecode::C_UI_QUEST_OPERATE, "i"},
      {messagecode::C_UI_QUEST_VIEW, "i"},
      {messagecode::C_UI_RANDOM_NAME, ""},
      {messagecode::C_UI_SEND_FLOWER, "ih"},
      {messagecode::C_UI_USE_PROP, "bh"},
      {messagecode::C_UI_VIEW_ACTIVITY_RULE, "b"},
      {messagecode::C_UI_WAKEY_EXECUTE, "i"},
  };
  for (const auto& [c, f] : fields) {
    if (c == code) return f;
  }
  return std::nullopt;
}

}  // namespace pilgrim
