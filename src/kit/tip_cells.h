// `kit::TipCells<Layout>`: a family of cells whose press shows a tip and whose release closes it
// (the reward icons of a list, the materials of a forge, an attribute's info button).
//
//   class TaskListScreen : public ScreenOf<TaskListScreen, layouts::renwu_02> {
//     static void bind(Binder<TaskListScreen, Layout>& b) {
//       kit::TipCells<Layout>::bind(b, "getTaskAwarddesc_Event_TouchUpInside", kSlots,
//                                   &Slot::frame);
//     }
//     std::optional<kit::Tip> tipOf(int cell);  // what cell `cell` (from 0) shows, if anything
//   };
//
// Each cell's press runs the owner's query with the cell's index and shows what it gives near the
// touch; a release inside or outside the cell closes the popup. A page's tip shows on its owner's
// screen, as every popup of a page does. The press keeps the handler name the caller gives; the
// releases are the popup's own `Dialogs::kTipsClose`. The query may act as well (play the button
// sound, claim a chest that is ready) and give no tip.
#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <string>
#include <utility>

#include "framework/screen_binding.h"
#include "framework/widgets/dialogs.h"
#include "host/widget.h"

namespace pilgrim::kit {

// What a tip shows: a title (white without a colour) over a text (markup or plain).
struct Tip {
  std::string title;
  std::optional<host::Color3> colour;
  std::string text;
};

// Shows `tip` near (x, y) on the screen `holder` draws on (a page's: its owner's).
void showTip(Screen& holder, const Tip& tip, float x, float y);
// Closes the tip shown on that screen; none shown changes nothing.
void closeTip(Screen& holder);

template <class L>
class TipCells {
 public:
  // The cells `proj(cell)` of `cells`, their tip given by the owner's `tipOf(int)`.
  template <class S, class Cells, class Proj = std::identity>
  static void bind(Binder<S, L>& b, std::string pressName, const Cells& cells, Proj proj = {}) {
    bindWith(b, std::move(pressName), cells, proj, &S::tipOf);
  }
  // The same with another query of the owner (`std::optional<Tip> (S::*)(int)`, or a callable
  // taking S& and the index), for a screen with more than one family of cells. A query that also
  // takes the event learns the pressed widget (a cell of a list row finds its row by it).
  template <class S, class Cells, class Proj, class Query>
  static void bindWith(Binder<S, L>& b, std::string pressName, const Cells& cells, Proj proj,
                       Query query) {
    int index = 0;
    for (const auto& cell : cells) {
      const auto& widget = std::invoke(proj, cell);
      b.touch(widget, TouchEvent::Down, pressName,
              [query, index](S& s, host::WidgetEvent ev) {
                std::optional<Tip> tip;
                if constexpr (std::is_invocable_v<Query, S&, int, host::WidgetEvent>)
                  tip = std::invoke(query, s, index, ev);
                else
                  tip = std::invoke(query, s, index);
                if (tip) showTip(s, *tip, ev.x, ev.y);
              });
      for (TouchEvent up : {TouchEvent::UpInside, TouchEvent::UpOutside})
        b.touch(widget, up, std::string(Dialogs::kTipsClose),
                [](S& s, host::WidgetEvent) { closeTip(s); });
      ++index;
    }
  }
};

}  // namespace pilgrim::kit
