// The login gift "libao_05" (day rows "libao_06"): the record `GiftAllLoad` selects, its
// showcased partner, its days with their rewards and claims, and the close that leads back to
// the screen it was opened over, or on to the host's exit dialog when the back key opened it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "gift/gift_handle.h"
#include "layouts/libao_05.h"
#include "layouts/libao_06.h"

namespace pilgrim::gift {

class LoginGiftScreen : public ScreenOf<LoginGiftScreen, layouts::libao_05> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::libao_06;
  static constexpr double kScrollSeconds = 0.6;
  static constexpr double kMarkSeconds = 0.3;
  static constexpr double kParentFadeSeconds = 0.4;
  static constexpr int kScrollFromDay = 3;  // a first claimable day from here is scrolled to

  static void bind(Binder<LoginGiftScreen, Layout>& b);
  static void bindRow(Binder<LoginGiftScreen, Row>& b);

  // `KaifuGift_Open(parent)`: the screen over the stored record shown; a parent's form is hidden
  // meanwhile. Nothing opens without a record to show.
  static std::shared_ptr<LoginGiftScreen> KaifuGift_Open(Client& client,
                                                          std::optional<ProxyPtr> parent);

  void onOpen(ProxyPtr parent);
  void redraw(const GiftChange& what);

  void onSelected(host::WidgetEvent ev);
  void onClaim(host::WidgetEvent ev);
  // What reward cell `cell` (from 0) of the pressed day's row shows; what the partner shows.
  std::optional<kit::Tip> tipOf(int cell, host::WidgetEvent ev);
  std::optional<kit::Tip> partnerTip(int);
  void onClose(host::WidgetEvent ev);

 private:
  void drawPartner(const LoginGiftRecord& rec);
  void drawDay(std::size_t k);
  void scrollToClaimable(const LoginGiftRecord& rec);
  void claimed(std::int64_t day);

  std::weak_ptr<Proxy> parent_;
  int selected_ = 0;  // the 0-based day of the list's last index event
};

}  // namespace pilgrim::gift
