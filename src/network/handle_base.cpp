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
  Hook hook = it->second.hook;
  if (!it->second.keep) hooks_.erase(it);
  if (hook) hook();
}

void HandleBase::regsitModuleResp(std::uint16_t code, ModuleHooks::Hook hook,
                                  std::optional<bool> flag) {
  client_.get<ModuleHooks>().set(code, std::move(hook), flag);
}

void installHandle(Client& client) {
  Client* c = &client;
  // regsitModuleResp(code, hook, flag): called on any handler table; the hook table is shared.
  client.ops().define("HandleBase.regsitModuleResp", [c](const List& a) -> Value {
    if (a.empty()) return {};
    auto code = static_cast<std::uint16_t>(a[0].as_int());
    ModuleHooks::Hook hook;
    if (a.size() > 1 && a[1].is_function()) {
      Value fn = a[1];
      hook = [fn]() { fn.call(); };
    }
    std::optional<bool> flag;
    if (a.size() > 2 && !a[2].is_nil()) flag = a[2].truthy();
    c->get<ModuleHooks>().set(code, std::move(hook), flag);
    return {};
  });
  // The login handler exists as soon as the handler base does.
  client.require("loginhandle");
}

}  // namespace pilgrim
