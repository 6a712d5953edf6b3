// The gift-code dialog as the rest of the layer reaches it: its opener, and the sender the
// player info sets. The dialog's screen stays the recharge feature's own.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace pilgrim {
class Client;
}

namespace pilgrim::recharge {

// Sends a typed code to the server: the player info's `inputduihuan`, which sets itself here
// when it installs (it is built above this library). `done` runs at the completion.
class GiftCodeSender {
 public:
  using Send = std::function<void(std::function<void()> done, const std::string& code)>;
  explicit GiftCodeSender(Client&) {}
  void set(Send send) { send_ = std::move(send); }
  const Send& send() const { return send_; }

 private:
  Send send_;
};

// `duihuanma_Open`: opens the gift-code dialog; an open one stays as it is.
void openGiftCode(Client& client);

}  // namespace pilgrim::recharge
