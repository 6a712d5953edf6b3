// The handler base every feature handler is made from, and the module hooks through which one
// caller reads a single push of a module code before (or instead of) its dispatch row.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include "core/operations.h"
#include "host/value.h"

namespace pilgrim {

class Client;

// `HandleModouleResp`: one hook per module code, for all handlers together.
class ModuleHooks {
 public:
  using Hook = std::function<void()>;
  explicit ModuleHooks(Client&) {}

  // Replaces the hook of `code`. A flag of false keeps the hook after it ran; no flag or true
  // makes it run once.
  void set(std::uint16_t code, Hook hook, std::optional<bool> flag = std::nullopt);
  // Runs the hook of `code` if there is one (it reads the push itself). A once-only hook is
  // taken out before it runs, so that it may register a new one for the next push.
  void run(std::uint16_t code);
  bool has(std::uint16_t code) const { return hooks_.contains(code); }
  std::size_t size() const { return hooks_.size(); }

 private:
  struct Entry {
    Hook hook;
    bool keep = false;
  };
  std::unordered_map<std::uint16_t, Entry> hooks_;
};

// What a bag lookup of the new-player guide answers: the guide's result code and a cell index.
struct GuideLookup {
  Value retCode;
  std::int64_t index = -1;
};
// As a named operation answers it: (retCode, index).
template <>
struct typed::Conv<GuideLookup> {
  static Value give(GuideLookup g) { return Value(List{std::move(g.retCode), Value(g.index)}); }
};

// `HandleBase`. A feature handler derives from it, keeps its typed state as members, and defines
// the push readers and request senders its rows and screens name.
class HandleBase {
 public:
  explicit HandleBase(Client& client) : client_(client) {}
  virtual ~HandleBase() = default;
  HandleBase(const HandleBase&) = delete;
  HandleBase& operator=(const HandleBase&) = delete;

  // The push reader; the base reads nothing.
  virtual void getSvrData(std::int64_t code) {}
  void init_data() {}
  // `_data`: the handler's loose fields (typed handlers keep their state as members instead).
  Table& get_data() { return data_; }
  // Looks up a bag item for the guide; the base has no answer.
  virtual std::optional<GuideLookup> getBagItemGuide(std::int64_t uid) { return std::nullopt; }
  // Stores (hook, flag) for the module code in the one hook table of all handlers.
  void regsitModuleResp(std::uint16_t code, ModuleHooks::Hook hook,
                        std::optional<bool> flag = std::nullopt);

 protected:
  Client& client_;
  Table data_;
};

}  // namespace pilgrim
