// The two popups of the gem inlay page: "xiangqian2", the gems at hand for an empty slot (a tap on
// one inlays it), and "xiangqiantankuang", the inlaid gem with its level and bonus now and next,
// its level-up and its removal. Both work on the slot of the member's piece they were opened for;
// what their requests change the forge's records tell the open forge screen, which redraws it.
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

class InlayNeedScreen : public ScreenOf<InlayNeedScreen, layouts::xiangqian2> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::xiangqian2liebiao;
  static void bind(Binder<InlayNeedScreen, Layout>& b);
  static void bindRow(Binder<InlayNeedScreen, Row>& b);

  // Opens the popup (afresh) for gem slot `slot` (from 0) of member `member`'s piece `piece`.
  static void openFor(Client& client, int member, int piece, int slot);
  void fill();
  void onIndex(host::WidgetEvent ev) { pendingRow = ev.index; }
  void onRow(host::WidgetEvent ev);
  void onClose(host::WidgetEvent) { close(); }

  int member = 0, piece = 0;
  int slot = 0;         // the gem slot, from 0
  int pendingRow = -1;  // the row the list last selected
  std::optional<int> inlaidRow;

 private:
  void inlaid(int row);
};

class InlayKuangScreen : public ScreenOf<InlayKuangScreen, layouts::xiangqiantankuang> {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<InlayKuangScreen, Layout>& b);

  static void openFor(Client& client, int member, int piece, int slot);
  void fill();
  void showLevel();
  void onLevelUp(host::WidgetEvent ev);
  void onRemove(host::WidgetEvent ev);
  void onClose(host::WidgetEvent) { close(); }

  int member = 0, piece = 0;
  int slot = 0;

 private:
  // JewelUP on the gem of this popup's slot (`mode` 1 levels it up, 0 takes it out) while the
  // forge screen is up; `done` is the popup's own step after it.
  void changeGem(std::int64_t mode, std::function<void()> done);
  void closeRemoved() { close(); }
};

}  // namespace pilgrim::forge
