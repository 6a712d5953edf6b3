// The two popups of the gem inlay tab: "xiangqian2", the gems at hand for an empty slot (a tap on
// one inlays it), and "xiangqiantankuang", the inlaid gem with its level and bonus now and next,
// its level-up and its removal. Both work on the forge screen that opened them.
#pragma once

#include <memory>
#include <optional>

#include "framework/screen_base.h"
#include "layouts/xiangqian2.h"
#include "layouts/xiangqian2liebiao.h"
#include "layouts/xiangqiantankuang.h"

namespace pilgrim::forge {

class ForgeScreen;

class InlayNeedScreen : public ScreenOf<InlayNeedScreen, layouts::xiangqian2> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::xiangqian2liebiao;
  static void bind(Binder<InlayNeedScreen, Layout>& b);
  static void bindRow(Binder<InlayNeedScreen, Row>& b);

  void fill();
  void onIndex(host::WidgetEvent ev) { ls_index_selected = ev.index; }
  void onRow(host::WidgetEvent ev);
  void onClose(host::WidgetEvent) { close(); }

  std::weak_ptr<ForgeScreen> parentf;
  int slot = 0;  // the gem slot, from 0
  int ls_index_selected = -1;
  std::optional<int> index_selected;
};

class InlayKuangScreen : public ScreenOf<InlayKuangScreen, layouts::xiangqiantankuang> {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<InlayKuangScreen, Layout>& b);

  void fillGemPopup();
  void showGemLevelPart();
  void onLevelUp(host::WidgetEvent ev);
  void onRemove(host::WidgetEvent ev);
  void onClose(host::WidgetEvent) { close(); }

  std::weak_ptr<ForgeScreen> parentf;
  int slot = 0;
};

// Open the popups for gem slot `slot` (from 0) of the forge screen's chosen piece.
void InlayNeedMain(const std::shared_ptr<ForgeScreen>& forge, int slot);
void InlayKuangMain(const std::shared_ptr<ForgeScreen>& forge, int slot);

}  // namespace pilgrim::forge
