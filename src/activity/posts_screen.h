// The operator posts screen "yy_main" (rows "yy_liebiao1") and the upcoming-reward popup
// "jjhd_01".
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "activity/posts.h"
#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "host/widget.h"
#include "layouts/jjhd_01.h"
#include "layouts/yy_liebiao1.h"
#include "layouts/yy_main.h"

namespace pilgrim::activity {

class PostsScreen : public ScreenOf<PostsScreen, layouts::yy_main> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::yy_liebiao1;
  static constexpr int kRewardCells = 4;
  static constexpr int kSelectedRow = 38;  // of "libao"
  static constexpr int kNormalRow = 37;

  static void bind(Binder<PostsScreen, Layout>& b);
  static void bindRow(Binder<PostsScreen, Row>& b);

  // `yunying_Main`: the list, post 1 shown.
  void onOpen();
  // Each new list fills the screen again and shows post 1.
  void redraw(PostsChange what);

  int shownPost() const { return shown_; }

  void onIndexSelected(host::WidgetEvent ev);
  void onScroll(host::WidgetEvent ev);
  void onRowTouched(host::WidgetEvent ev);
  // What reward cell `cell` (from 0) of the shown post shows when pressed.
  std::optional<kit::Tip> tipOf(int cell);
  void onTakePart(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void fill();
  void showPost(int i);
  void highlight(int row);
  void closeScreen();

  int shown_ = 0;     // index_selected: the post shown, from 0
  int recorded_ = 0;  // ls_index_selected: the row of the list's last index event
  std::weak_ptr<host::Widget> highlighted_;
};

class UpcomingRewardPopup : public ScreenOf<UpcomingRewardPopup, layouts::jjhd_01> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr const char* kMountBase = "zuoqidizuo";
  static constexpr const char* kQualityRing = "pinzhiguanghuan";
  static constexpr const char* kLightEffect = "tongyongguangxiao";

  static void bind(Binder<UpcomingRewardPopup, Layout>& b);
  // `jjhd_open`: the main face's upcoming-reward record, drawn by its kind.
  void onOpen();

  void onClose(host::WidgetEvent ev);
};

}  // namespace pilgrim::activity
