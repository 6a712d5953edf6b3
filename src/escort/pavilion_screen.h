// The Treasure Pavilion "huodong_cangbaoge": the four tiers with their level ranges (a tier out
// of the hero's range greyed and untouchable, a flagged tier marked), the hero's copper and gold,
// the server's two numbers, the money jump, the rules, Back and Close. Drawn from the pavilion's
// record; a tier entered is its request.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "escort/pavilion.h"
#include "framework/screen_base.h"
#include "host/widget.h"
#include "layouts/huodong_cangbaoge.h"

namespace pilgrim::escort {

class PavilionScreen : public ScreenOf<PavilionScreen, layouts::huodong_cangbaoge> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static constexpr std::int64_t kRulesTopic = 14;
  static constexpr float kMarkInset = 15.0f;

  static void bind(Binder<PavilionScreen, Layout>& b);
  // `CangBao_Main(id, type)`: opens the pavilion (or takes the open one), keeps the id and the
  // type and draws it.
  static void CangBao_Main(Client& client, std::optional<std::int64_t> id,
                           std::optional<std::int64_t> type);
  void onOpen(std::optional<std::int64_t> id, std::optional<std::int64_t> type);

  void onTier(int tier, host::WidgetEvent ev);  // the wire tier, 0-3
  void onMoney(host::WidgetEvent ev);
  void onRules(host::WidgetEvent ev);
  void onBack(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  // `CangBaoGe_init`.
  void draw();
  void entered();
  void left();
  void closeWithHub();

  std::optional<std::int64_t> uid_;
  std::optional<std::int64_t> type_;  // `_type`
  // The mark each tier shows, kept so that a redraw adds none twice and takes an unflagged
  // tier's away.
  std::array<host::WidgetPtr, PavilionRecord::kTiers> marks_;
};

}  // namespace pilgrim::escort
