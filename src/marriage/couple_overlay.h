// The couple overlay "jh_08" (`jh_08_F`): a panel on the main face that shows both spouses of
// the last couple push, each with the VIP mark and number, the avatar and the name in the
// realm's colour. It is no screen and takes no touches; it shows only while the host reports
// scene type 3 and the main face exists, each couple push replaces it, and the host removes it.
#pragma once

#include <optional>

#include "host/widget.h"
#include "marriage/records.h"

namespace pilgrim {
class Client;
}

namespace pilgrim::marriage {

class CoupleOverlay {
 public:
  static constexpr int kZOrder = -210;
  static constexpr std::int64_t kCoupleScene = 3;

  explicit CoupleOverlay(Client& client) : client_(client) {}

  // `jh_08_Open`: in scene type 3 on the main face, the overlay made anew from the spouses
  // stored (an overlay there is removed first); anywhere else nothing shows.
  void jh_08_Open();
  // `jh_08_Close`, the host's "marry_jh_08_Close": the overlay leaves the main face.
  void jh_08_Close();
  bool exists() const { return form_ != nullptr; }
  const host::WidgetPtr& form() const { return form_; }

 private:
  Client& client_;
  host::WidgetPtr form_;
};

}  // namespace pilgrim::marriage
