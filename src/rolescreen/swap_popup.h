// The one-key equipment swap: a popup over the bag page listing the members the shown member can
// exchange all worn equipment with.
#pragma once

#include <memory>
#include <vector>

#include "framework/screen_base.h"
#include "layouts/juese_huanzhuangliebiao.h"
#include "layouts/juesehuanzhuang.h"

namespace pilgrim::rolescreen {

class SwapScreen : public ScreenOf<SwapScreen, layouts::juesehuanzhuang> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::juese_huanzhuangliebiao;
  static void bind(Binder<SwapScreen, Layout>& b);
  static void bindRow(Binder<SwapScreen, Row>& b);
  // `shown` and the candidates are bag-page members (0 the hero, k entry k of
  // `Back_Role_Data`): the member the bag page shows swaps with the candidate chosen.
  void onOpen(int shown, std::vector<int> candidates);

  const std::vector<int>& candidates() const { return candidates_; }

 private:
  void onCandidateTouched(host::WidgetEvent ev);
  void onCandidate(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void swapped();

  int shown_ = 0;
  std::vector<int> candidates_;  // `role_exchange_data`
  int touchedCandidate_ = 0;
};

}  // namespace pilgrim::rolescreen
