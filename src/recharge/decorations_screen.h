// The VIP decorations `zs_01` (rows `zs_02`): the effects around the hero a VIP player chooses
// from, asked for at every opening. The hero's figure with the preview of the decoration
// selected, its description and a use button by the decoration's state (2: may not be used).
// A use sent holds the button until its completion closes the screen; a failed use lets it go.
#pragma once

#include <memory>

#include "framework/screen_base.h"
#include "layouts/zs_01.h"
#include "layouts/zs_02.h"

namespace pilgrim::recharge {

class DecorationsScreen : public ScreenOf<DecorationsScreen, layouts::zs_01> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::zs_02;
  static constexpr int kScrollFrom = 5;  // a decoration from here on is scrolled into view
  static void bind(Binder<DecorationsScreen, Layout>& b);
  static void bindRow(Binder<DecorationsScreen, Row>& b);

  // `To_Decorate`: asks for the decorations; the completion opens the screen.
  static void To_Decorate(Client& client);
  // `DecorateOpen`: the screen from `DecorateData`.
  static std::shared_ptr<DecorationsScreen> DecorateOpen(Client& client);
  void onOpen();

  int shown() const { return lastindex_; }

  void onSelected(host::WidgetEvent ev) { index_ = ev.index; }
  void onRow(host::WidgetEvent ev);
  void onUse(host::WidgetEvent ev);

 private:
  // `Decorate_ShowPreview`.
  void showPreview(int index);
  void markRow(int index, bool selected);
  void used() { close(); }
  void useFailed();

  int index_ = 0;      // the row the list reported last
  int lastindex_ = 0;  // the decoration shown
  host::WidgetPtr effect_;
  bool using_ = false;
};

}  // namespace pilgrim::recharge
