// The hero's titles: a popup over the role screen listing every title the server reports
// (locked, owned, worn) with the chosen title's picture, name, bonuses and condition, and one
// button that wears an owned title or takes off the worn one.
#pragma once

#include <optional>

#include "framework/screen_base.h"
#include "layouts/juesechenghao.h"
#include "layouts/juesechenghaoliebiao.h"

namespace pilgrim::rolescreen {

class TitlesScreen : public ScreenOf<TitlesScreen, layouts::juesechenghao> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::juesechenghaoliebiao;
  static void bind(Binder<TitlesScreen, Layout>& b);
  static void bindRow(Binder<TitlesScreen, Row>& b);
  void onOpen();

  // Shows title `index` (from 0) in the detail pane and marks its row.
  void showTitle(int index);
  std::optional<int> shown() const { return shownTitle_; }

 private:
  void onTitleTouched(host::WidgetEvent ev);
  void onTitleRow(host::WidgetEvent ev);
  void onWearOrTakeOff(host::WidgetEvent ev);
  void titleChanged();

  std::optional<int> touchedTitle_, shownTitle_;
  float position_ = 0;  // the stat group's x as laid out
};

}  // namespace pilgrim::rolescreen
