// The dialogs over the tavern's hero cards: the recruit dialog `jiuguan_05` (one card, its
// confirm sends the recruit; the reply closes it, plays the hero reveal and the card changes in
// place) and the fragment-source dialog `jiuguan_06` (the tavern's boxes or the demon-subduing
// record).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/screen_base.h"
#include "layouts/jiuguan_05.h"
#include "layouts/jiuguan_06.h"

namespace pilgrim::tavern {

class CardsPage;

class RecruitDialog : public ScreenOf<RecruitDialog, layouts::jiuguan_05> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  static void bind(Binder<RecruitDialog, Layout>& b);

  // `recruitMain(screen, k)`: card `index` (from 0) of the cards.
  void onOpen(std::size_t index);

  void onConfirm(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void recruited();
  std::int64_t uid_ = 0;
  std::size_t index_ = 0;  // `cards_index`
};

class FragmentDialog : public ScreenOf<FragmentDialog, layouts::jiuguan_06> {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<FragmentDialog, Layout>& b);

  // `getCardWayMain(screen)`, over the card page of the tavern.
  void onOpen(std::weak_ptr<CardsPage> page);

  void onFromTavern(host::WidgetEvent ev);
  void onFromMolu(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void joined();
  std::weak_ptr<CardsPage> page_;
};

}  // namespace pilgrim::tavern
