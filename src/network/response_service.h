// Requests to the game server and their completions.
//
// `send` builds and sends a request at once and then parks a completion function in the slot of
// the request code + 1 (always; one that does nothing when there is no callback). `sendbytable`
// does the same with its values in a list and parks its callback only when it has one. When the
// network service reports the end of a request, `handlemessage` empties that slot and, by status,
// drops it (1, failed), hands it to the server-asked confirm (2) or runs it once (any other).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "host/services.h"
#include "host/value.h"

namespace pilgrim {

class Client;

class ResponseService {
 public:
  using Callback = std::function<void()>;

  // Reply codes a failed completion tells the host and the pet screen about.
  static constexpr std::int64_t kTalkToNpcFailReply = 17432608;   // 0x010A0020
  static constexpr std::int64_t kPetUsePropFailReply = 285868319;  // 0x110A011F

  explicit ResponseService(Client& client) : client_(client) {}

  // Format letters b h i l s w append value k (k = letter position); the first "p" takes value k
  // as the owning screen (held weakly, not sent): when that screen's form is gone by the time the
  // completion comes, the callback is skipped. Any other letter uses up its value position.
  void send(std::uint32_t code, Callback callback, std::string_view format = {},
            const List& values = {});
  // The same with the values in a list; no owner letter. `values` must be a list, else nothing
  // is sent ("param is not table !"). The callback replaces the slot only when given.
  void sendbytable(std::uint32_t code, std::string_view format, const Value& values,
                   Callback callback = {});

  // A finished request: (reply code, request code, status).
  void handlemessage(std::int64_t reply, std::int64_t code, std::int64_t status);

  // Completion slots (`_FUN_RESP_BACKCALL`), by request code. The login handler parks the
  // callback of a request the host sends itself here.
  void setCompletion(std::uint32_t code, Callback callback);
  bool hasCompletion(std::uint32_t code) const { return slots_.contains(key(code)); }
  // Takes the function out of the slot (empty when there is none).
  Callback takeCompletion(std::uint32_t code);
  std::size_t slotCount() const { return slots_.size(); }

  // Who asks the player to confirm a completion of status 2 before its callback runs (the
  // message boxes install it; the network service sits below them).
  using Confirm = std::function<void(Callback)>;
  void setConfirm(Confirm confirm) { confirm_ = std::move(confirm); }

 private:
  static std::uint64_t key(std::uint32_t code) { return std::uint64_t{code} + 1; }
  // Appends value `v` under `letter`; false when the letter appends nothing.
  static bool append(host::UiRequest& request, char letter, const Value& v);

  Client& client_;
  std::unordered_map<std::uint64_t, Callback> slots_;
  Confirm confirm_;
};

// A request code given as a value by a caller that goes by name.
std::uint32_t requestCodeOf(const Value& v);

}  // namespace pilgrim
