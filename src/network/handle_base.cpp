/*
 * Keeps at most one hook per module code and runs it on demand; handlers register theirs through
 * the client's shared ModuleHooks.
 */
#include "network/handle_base.h"
#include "network/install.h"

#include "core/client.h"

namespace pilgrim {

void ModuleHooks::set(std::uint16_t code, Hook hook, std::optional<bool> flag) {
  hooks_[code] = Entry{std::move(hook), flag.has_value() && !*flag};
}

void ModuleHooks::run(std::uint16_t code) {
  auto it = hooks_.find(code);
  if (it == hooks_.end()) return;
  // A copy, because the erase below, or a hook that replaces itself, would destroy the function
  // while it is needed.
  Hook hook = it->second.hook;
  if (!it->second.keep) hooks_.erase(it);
  if (hook) hook();
}

void HandleBase::regsitModuleResp(std::uint16_t code, ModuleHooks::Hook hook,
                                  std::optional<bool> flag) {
  client_.get<ModuleHooks>().set(code, std::move(hook), flag);
}

void installHandle(Client& client) {
  // The login handler exists as soon as the handler base does.
  client.require("loginhandle");
}

}  // namespace pilgrim
