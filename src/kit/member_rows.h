// The shared member rows: the lists of members that the bag page, the godhood panel, the forge,
// the skill screen and the other-player view show are made of two row forms, a normal row
// (`mingcheng_liebiao1`: background, name, in-lineup badge) and the selected row
// (`mingcheng_liebiao2`: frame, badge, the member's figure). A tap on a normal row goes to
// `AllFormTabPage`, which hands it to the screen the row was bound with, by that screen's name;
// each owner has learnt the tapped row from its own list's index-selected event before. An owner
// that asks for it gets the taps on its selected row too (the forge refreshes the chosen member).
//
//   auto& rows = client.get<kit::MemberRows>();
//   rows.setOwner("zhuangbeimain", &ForgeScreen::onMemberRow);      (at install)
//   rows.fill(*list, members, selected, screen);                     (one row per member)
//   rows.rebuild(*list, old, members[old], false, screen);           (a selection moved)
//   rows.rebuild(*list, now, members[now], true, screen);
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "core/task.h"
#include "framework/layout.h"
#include "framework/screen_binding.h"
#include "host/widget.h"
#include "layouts/mingcheng_liebiao1.h"
#include "layouts/mingcheng_liebiao2.h"

namespace pilgrim {
class Client;
}

namespace pilgrim::kit {

using NormalRow = layouts::mingcheng_liebiao1;
using SelectedRow = layouts::mingcheng_liebiao2;

// One member as the shared rows show it.
struct MemberRow {
  std::string name;
  int nameColour = 0xFFFFFF;  // 0xRRGGBB
  bool inLineup = false;      // the badge shows
  std::string actor;          // the figure of the selected row; "" none
};

class MemberRows {
 public:
  // The figure of the selected row: portrait kind 3 at 0.6.
  static constexpr int kFigureKind = 3;
  static constexpr float kFigureScale = 0.6f;

  // What an owner does with a tap on one of its normal rows (its screen, the touch).
  using Tap = std::function<Task(const ProxyPtr& owner, host::WidgetEvent ev)>;

  explicit MemberRows(Client& client);

  // Whether an owner's selected row takes a tap as its normal rows do.
  enum class SelectedRowTap { None, Taken };

  // The screen named `screen` answers the taps on its rows.
  void setOwner(const std::string& screen, Tap tap, SelectedRowTap selected = SelectedRowTap::None);
  // The same with a handler of the screen's class S (returning Task or nothing).
  template <class S, class R>
    requires std::is_base_of_v<Screen, S>
  void setOwner(const std::string& screen, R (S::*handler)(host::WidgetEvent),
                SelectedRowTap selected = SelectedRowTap::None) {
    setOwner(screen, [handler](const ProxyPtr& p, host::WidgetEvent ev) -> Task {
      auto s = std::dynamic_pointer_cast<S>(p);
      if (!s) return Task{};
      if constexpr (std::is_same_v<R, Task>) {
        return ((*s).*handler)(ev);
      } else {
        ((*s).*handler)(ev);
        return Task{};
      }
    }, selected);
  }
  bool hasOwner(const std::string& screen) const { return owners_.count(screen) != 0; }

  // A new normal row showing `m`, its tap bound to `owner`; null when the form cannot be made.
  FormOf<NormalRow> makeNormal(const MemberRow& m, const ProxyPtr& owner);
  // A new selected row showing `m`; it takes a tap only when `owner`'s screen asked for it.
  FormOf<SelectedRow> makeSelected(const MemberRow& m, const ProxyPtr& owner = nullptr);
  // Draws a member on a row of either form.
  void draw(const FormOf<NormalRow>& row, const MemberRow& m);
  void draw(const FormOf<SelectedRow>& row, const MemberRow& m);

  // Replaces the rows of `list` with one row per member: the row of `selected` a selected row,
  // the others normal rows bound to `owner`; then lays the list out.
  void fill(host::Widget& list, const std::vector<MemberRow>& members, int selected,
            const ProxyPtr& owner);
  // Replaces row `index` of `list` with a fresh row of the kind asked; nothing outside the list.
  host::WidgetPtr rebuild(host::Widget& list, int index, const MemberRow& m, bool selected,
                          const ProxyPtr& owner);
  // Whether row `index` of `list` is a selected row.
  static bool isSelectedRow(const host::Widget& list, int index);

  // A tap on a normal row, sent to the screen the row was bound with, by its name; a screen
  // that lists no owner gets nothing.
  Task AllFormTabPage(const ProxyPtr& owner, host::WidgetEvent ev);

 private:
  Client& client_;
  std::map<std::string, Tap, std::less<>> owners_;
  std::set<std::string, std::less<>> selectedTaps_;
};

}  // namespace pilgrim::kit
