// Resource hints: the hint buttons of seven feature screens (where more of a resource is got)
// play a hint animation when the server's tip-flag push names their row. Each of those screens
// attaches its button when it opens (`attach`).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "core/proxy.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

struct ZyhqRow {
  std::string_view skelestr;  // the skin word of the hint animations
  std::string_view xmlname;   // the screen
};

inline constexpr int kZyhqCount = 11;
// `zyhqConfig`, indexed by hint row 1-11 (index 0 unused).
extern const std::array<ZyhqRow, kZyhqCount + 1> zyhqConfig;

class ZyhqManager {
 public:
  // The resource-hint skeleton; its animations are the skin word followed by "1" (at rest), "2"
  // (pressed) and "3" (after a hint), and "1" is the hint itself.
  static constexpr std::string_view kSkeleton = "ziyuanhuoqu";

  explicit ZyhqManager(Client& client) : client_(client) {}

  // The screen's resource button: the one the rows of the screen's layout play on while this
  // instance of the screen is open.
  void attach(const Proxy& screen, const host::WidgetPtr& button);

  // The tip-flag push: one hint row (b).
  void getmode();
  // Plays the hint on the row's button when its screen is open and has the button.
  void zyhq_Skele(std::int64_t row);
  // The button's pictures at rest and pressed.
  void zyhq_qiehuan(std::int64_t row);

 private:
  // The hint button of the row's open screen, or null.
  host::WidgetPtr button(std::int64_t row) const;
  Client& client_;
  // The attached buttons by the screen's proxy id (an id is never reused).
  std::map<int, std::weak_ptr<host::Widget>> buttons_;
};

}  // namespace pilgrim
