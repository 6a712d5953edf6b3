// The gift centre "libao_01" (rows "libao_02"): the player's recurring gifts, each drawn by its
// type and state, the online gift's countdown, and the claims with their refusals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "framework/screen_base.h"
#include "kit/timer.h"
#include "gift/gift_handle.h"
#include "layouts/libao_01.h"
#include "layouts/libao_02.h"

namespace pilgrim::gift {

class GiftCentreScreen : public ScreenOf<GiftCentreScreen, layouts::libao_01> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::libao_02;
  // Asked for while open, the centre draws its rows afresh (never twice over).
  static constexpr bool kFillOpenInstance = true;

  static void bind(Binder<GiftCentreScreen, Layout>& b);
  static void bindRow(Binder<GiftCentreScreen, Row>& b);

  // `Gift_Open`: asks for the list; its completion opens the centre.
  static void Gift_Open(Client& client);
  // `Gift_Main`: the centre from the stored list.
  static std::shared_ptr<GiftCentreScreen> Gift_Main(Client& client);

  void onOpen();
  void redraw(const GiftChange& what);

  void onSelected(host::WidgetEvent ev);
  void onRowTap(host::WidgetEvent ev);
  void onRecharge(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

  // The row the login-gift screen was opened from (a login pack), while it is open over this.
  std::optional<std::size_t> loginPackRow() const { return loginPackRow_; }

 private:
  void fill();
  void showCurrencies();
  void drawRow(std::size_t k);
  void showRing(std::size_t k, bool shown);
  void startCountdown(std::size_t k);
  void endCountdown();
  void onlineTick(std::size_t k, std::int64_t elapsed);
  // Claim completions, each for the row that was tapped.
  void claimedWithFly(std::size_t k, std::optional<GiftAward> award);
  void levelClaimed(std::size_t k);
  void loginPackClaimed(std::size_t k);
  void cardNotBoughtClaimed();
  void refuse(const char* text, bool sound);

  int selected_ = 0;  // the 0-based row of the list's last index event
  std::optional<std::size_t> loginPackRow_;
  std::map<std::size_t, std::weak_ptr<host::Widget>> rings_;  // by row
  kit::Timer onlineCountdown_{*this};  // the online gift's one countdown
};

}  // namespace pilgrim::gift
