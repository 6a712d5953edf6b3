// The framework's own host entries: whether a touch belongs to the screens or goes on to the
// world, the two resets the host calls when the player leaves the game or changes account, and
// the leave for the login screen.
#pragma once

#include <cstdint>

#include "host/value.h"

namespace pilgrim {

class Client;

class AppDelegate {
 public:
  explicit AppDelegate(Client& client) : client_(client) {}

  // The non-blocking screen counter: screens on the UI layer that let touches through to the
  // world (the loudspeaker banner).
  void retain() { ++counter_; }
  void subtract() {
    if (counter_ > 0) --counter_;
  }
  int counter() const { return counter_; }
  void resetCounter() { counter_ = 0; }

  // 1 when the touch at (x, y) belongs to the screens, -1 when it may go on to the world.
  int isTransmitEvent(float x, float y);
  // "isTransmitRollHintEvent": the roll hints never take a touch, so wherever the touch at
  // (x, y) falls it goes on.
  int isTransmitRollHintEvent(float /*x*/, float /*y*/) const { return -1; }
  // "clearSpecialChildCountToZero": every countdown ended, the registry emptied and its
  // proxies wiped, banners, floating messages, the rise, invitations, pending pictures and chat
  // lists cleared, world drawing on again.
  void clearSpecialChildCountToZero();
  // "ClearScriptDataTable": the feature data of the run forgotten; open forms stay.
  void clearAllScriptTable();
  // "changeGameAccount": back to the login screen.
  void changeGameAccount();

  // The server id the host reports through "getsvrID" (nothing reads it).
  void getSvrID(const Value& id) { serverId = id; }
  Value serverId;

 private:
  Client& client_;
  int counter_ = 0;
};

}  // namespace pilgrim
