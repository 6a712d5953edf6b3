// The weapon-glow preview "guangwu": the player pages through the glow levels and sees, for each,
// the stars every piece the hero wears needs for it and the hero's model wearing that glow. It
// sends nothing and changes nothing.
#pragma once

#include <cstdint>

#include "framework/screen_base.h"
#include "layouts/guangwu.h"

namespace pilgrim::forge {

class GlowScreen : public ScreenOf<GlowScreen, layouts::guangwu> {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<GlowScreen, Layout>& b);

  void onOpen();
  // Moves the previewed level by the step (-1, +1, or 0 for none) and shows it.
  void showLevel(int step);

  void onPrevious(host::WidgetEvent) { showLevel(-1); }
  void onNext(host::WidgetEvent) { showLevel(1); }
  void onClose(host::WidgetEvent) { close(); }

  std::int64_t weapen = 1;      // the previewed level
  std::int64_t cur_weapen = 0;  // the hero's level when the preview opened
  std::int64_t school = 0;
  std::int64_t wing = -1;
};

// Opens the preview.
void guangwu_Main(Client& client);

}  // namespace pilgrim::forge
