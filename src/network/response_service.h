// Requests to the game server and their completions.
//
// `send` takes a declared request (network/request.h), builds and sends it at once and then parks
// a completion function in the slot of the request code + 1 (always; one that does nothing when
// there is no callback). Two ways remain for a request the layer does not declare, whose format
// the server gives at run time: `sendFormatted` (the NPC dialog's button; parks like `send`) and
// `sendbytable` (a server-asked message box's request, and callers that go by name; parks its
// callback only when it has one). When the network service reports the end of a request,
// `handlemessage` empties that slot and, by status, drops it (1, failed: the request's failure
// step runs instead, when `send` was given one), hands it to the server-asked confirm (2) or runs
// it once (any other). A confirm the player cancels runs the failure step too, and the request a
// confirmed box sends carries it on: whatever a caller held back while its request was out is let
// go on every road that ends without the completion.
//
// Every parked completion belongs to the session it was sent in. Leaving the game ends the
// session (`endSession`): a completion of a request sent before it, arriving later, runs nothing
// and is logged, so the former account's answers never open its screens over the login road.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "host/services.h"
#include "host/value.h"
#include "network/request.h"

namespace pilgrim {

class Client;
class Proxy;

class ResponseService {
 public:
  using Callback = std::function<void()>;

  // Reply codes a failed completion tells the host and the pet screen about.
  static constexpr std::int64_t kTalkToNpcFailReply = 17432608;   // 0x010A0020
  static constexpr std::int64_t kPetUsePropFailReply = 285868319;  // 0x110A011F

  explicit ResponseService(Client& client) : client_(client) {}

  // The request's fields go out in their declared order. With an `owner` (the screen that asks,
  // held weakly), the callback is skipped when that screen's form is gone by the time the
  // completion comes. `failed` (optional) runs in its place when the request fails (status 1),
  // under the same owner and session, and when the server asks for a confirm that the player
  // cancels: a caller that holds something back while its request is out lets go of it there.
  template <Request R>
  void send(const R& request, Callback callback = {},
            const std::shared_ptr<Proxy>& owner = nullptr, Callback failed = {}) {
    auto made = produce(R::kCode);
    if (made) appendFields(*made, request);
    flushAndPark(R::kCode, std::move(made), std::move(callback), owner, std::move(failed));
  }
  // A request whose format the server gives at run time: letters b h i l s w append value k
  // (k = letter position); any other letter uses up its value position. Parks like `send`.
  void sendFormatted(std::uint32_t code, std::string_view format, const List& values,
                     Callback callback);
  // The same with the values in a list, for a server-given request that names its values as a
  // table. `values` must be a list, else nothing is sent ("param is not table !"). The callback
  // (with its failure step) replaces the slot only when given.
  void sendbytable(std::uint32_t code, std::string_view format, const Value& values,
                   Callback callback = {}, Callback failed = {});

  // A finished request: (reply code, request code, status).
  void handlemessage(std::int64_t reply, std::int64_t code, std::int64_t status);

  // Completion slots (`_FUN_RESP_BACKCALL`), by request code. The login handler parks the
  // callback of a request the host sends itself here.
  void setCompletion(std::uint32_t code, Callback callback);
  // Whether a request of this session waits for its completion under `code`.
  bool hasCompletion(std::uint32_t code) const;
  // Takes the function out of the slot (empty when there is none, or when it was parked before
  // the session ended).
  Callback takeCompletion(std::uint32_t code);
  std::size_t slotCount() const { return slots_.size(); }

  // Leaving the game: every request out so far belongs to the session that ends; their
  // completions, when they come, are dropped.
  void endSession() { ++session_; }
  std::uint64_t session() const { return session_; }

  // Who asks the player to confirm a completion of status 2 before its callback runs (the
  // message boxes install it; the network service sits below them). It is handed the callback and
  // the request's failure step: the step runs when the player cancels, or when the confirmed
  // request fails in its turn.
  using Confirm = std::function<void(Callback callback, Callback failed)>;
  void setConfirm(Confirm confirm) { confirm_ = std::move(confirm); }
  // Who hears that an exp-item use of the pets failed (reply kPetUsePropFailReply); the pets
  // install it.
  void setPetUsePropFail(Callback hook) { petUsePropFail_ = std::move(hook); }

 private:
  static std::uint64_t key(std::uint32_t code) { return std::uint64_t{code} + 1; }
  // Appends value `v` under `letter`; false when the letter appends nothing.
  static bool append(host::UiRequest& request, char letter, const Value& v);
  std::unique_ptr<host::UiRequest> produce(std::uint32_t code);
  // Flushes the request (when the host made one) and parks the completion.
  void flushAndPark(std::uint32_t code, std::unique_ptr<host::UiRequest> request,
                    Callback callback, const std::shared_ptr<Proxy>& owner, Callback failed = {});

  struct Slot {
    Callback callback;
    std::uint64_t session = 0;  // the session the request was sent in
    Callback failed;            // runs instead when the request fails
  };
  // Parks `callback` in the slot of `code` for the running session.
  void park(std::uint32_t code, Callback callback, Callback failed = {});
  // Logs that the completion of `code` came after its session ended.
  void logDropped(std::int64_t code, std::int64_t reply);

  Client& client_;
  std::unordered_map<std::uint64_t, Slot> slots_;
  std::uint64_t session_ = 0;
  Confirm confirm_;
  Callback petUsePropFail_;
};

// A request code given as a value by a caller that goes by name.
std::uint32_t requestCodeOf(const Value& v);

}  // namespace pilgrim
