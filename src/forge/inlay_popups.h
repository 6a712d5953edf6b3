// The two popups of the gem inlay tab: "xiangqian2", the gems at hand for an empty slot (a tap on
// one inlays it), and "xiangqiantankuang", the inlaid gem with its level and bonus now and next,
// its level-up and its removal. Both work on the forge screen that opened them.
#pragma once

#include <cstdint>
#include <functional>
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

  using Weak = std::weak_ptr<InlayKuangScreen>;
  using GemChanged = std::function<void(const Weak&, const std::weak_ptr<ForgeScreen>&, int)>;
  // JewelUP on the gem of this popup's slot (`mode` 1 levels it up, 0 takes it out) while the
  // forge screen is up; `done` gets this popup, the forge screen (both held weakly) and the slot.
  void changeGem(std::int64_t mode, GemChanged done);

  std::weak_ptr<ForgeScreen> parentf;
  int slot = 0;
};

// Open the popups for gem slot `slot` (from 0) of the forge screen's chosen piece.
void InlayNeedMain(const std::shared_ptr<ForgeScreen>& forge, int slot);
void InlayKuangMain(const std::shared_ptr<ForgeScreen>& forge, int slot);

}  // namespace pilgrim::forge
