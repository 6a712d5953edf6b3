// The login gifts as the back key asks about them. The gift feature keeps the records and the
// login-gift screen; that feature is not built yet, so this reaches its records through the
// names it will answer (`GiftLoad`, `GiftAllLoad`, `KaifuGift_Open`) and is the one place that
// knows their fields. The back key asks typed questions and never reads a record itself.
#pragma once

#include <memory>

#include "host/value.h"

namespace pilgrim {

class Client;

namespace dispatch {

// The player's own login-gift record, read once per press of the back key.
class OwnLoginGift {
 public:
  OwnLoginGift() = default;
  explicit OwnLoginGift(Value record) : record_(std::move(record)) {}

  // Whether the gift feature keeps an own record at all.
  bool exists() const { return record_.table_ptr() != nullptr; }
  // The login-gift screen on show was opened by the back key.
  bool openedByBackKey() const;
  void setOpenedByBackKey(bool opened);
  // The gift still runs and has days left to claim: the back key offers it.
  bool due() const;

 private:
  Value record_;
};

class LoginGifts {
 public:
  explicit LoginGifts(Client& client) : client_(client) {}

  OwnLoginGift own();
  // Opens the login-gift screen on the own record and marks it as opened by the back key.
  void offerOwn(OwnLoginGift& own);

 private:
  Client& client_;
};

}  // namespace dispatch
}  // namespace pilgrim
