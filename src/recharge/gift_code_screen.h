// The gift-code dialog "duihuan": the player types a code and OK sends it as typed through the
// player info's `inputduihuan`; the server judges it, and its completion closes the dialog.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "framework/screen_base.h"
#include "recharge/gift_code.h"
#include "layouts/duihuan.h"

namespace pilgrim::recharge {

class GiftCodeDialog : public ScreenOf<GiftCodeDialog, layouts::duihuan> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kInputSize = 20;
  // The longest code a request's text field carries: a longer one is refused, never cut.
  static constexpr std::size_t kLongestCode = 255;

  static void bind(Binder<GiftCodeDialog, Layout>& b);
  // `duihuanma_Open`: opens the dialog; an open one stays as it is.
  static void duihuanma_Open(Client& client);

  void onOpen();
  void onOk(host::WidgetEvent ev);
  void onCancel(host::WidgetEvent ev);

 private:
  void accepted();
};

}  // namespace pilgrim::recharge
