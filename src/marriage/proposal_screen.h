// The proposal screen "jh_04" (rows "jh_05"): the candidates the server offered, each with its
// figure and name, the first one marked at every fill; a row touched becomes the one chosen, and
// propose sends the chosen candidate's id, closing the screen when the server answers.
#pragma once

#include <cstddef>
#include <memory>

#include "framework/screen_base.h"
#include "host/widget.h"
#include "layouts/jh_04.h"
#include "layouts/jh_05.h"

namespace pilgrim::marriage {

class ProposalScreen : public ScreenOf<ProposalScreen, layouts::jh_04> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::jh_05;
  static constexpr bool kFillOpenInstance = true;

  static void bind(Binder<ProposalScreen, Layout>& b);
  static void bindRow(Binder<ProposalScreen, Row>& b);

  // `jh_04_Main`: opens the screen, or takes the open one, and fills it from the candidates
  // stored, the first one chosen.
  static void jh_04_Main(Client& client);
  void onOpen();

  // The chosen row (`friendlist_selected`), from 0.
  std::size_t selectedRow() const { return selected_; }

  void onIndexSelected(host::WidgetEvent ev);
  void onScroll(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);
  void onPropose(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void fill();
  void mark(std::size_t row);
  void arrows();
  void proposed();

  std::size_t selected_ = 0;  // `friendlist_selected`
  std::size_t reported_ = 0;  // `ls_friendlist_selected`
  std::weak_ptr<host::Widget> marked_;
};

}  // namespace pilgrim::marriage
