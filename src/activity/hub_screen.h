// The activity hub "huodong_mian" (rows "huodong_liebiao1"): today's activities, the selected
// one's description and rewards, and the way into each activity through the join dispatch. It
// follows the activity handler; a push of a new list leaves an open hub as it is, and its
// touches are then ignored, since the rows it shows are no longer the list's.
#pragma once

#include <memory>
#include <optional>

#include "activity/huodong_handle.h"
#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "layouts/huodong_liebiao1.h"
#include "layouts/huodong_mian.h"

namespace pilgrim::activity {

class HubScreen : public ScreenOf<HubScreen, layouts::huodong_mian> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::huodong_liebiao1;
  static constexpr int kRewardCells = 5;

  static void bind(Binder<HubScreen, Layout>& b);
  static void bindRow(Binder<HubScreen, Row>& b);

  // `activity_Main`: opens the hub on row `curIndex` (row 0 when there is none).
  static void activity_Main(Client& client);
  // `Activitys_Back1(flag)`: an activity screen goes back to the hub (flag 0 first hides the
  // can-join mark of the row the player entered from); with no hub open the hub is asked for.
  static void Activitys_Back1(Client& client, std::optional<std::int64_t> flag);
  // An activity screen that has closed goes back: an open hub (hidden by the join) shows again,
  // since asking for a hub that is open would only store its list and leave it hidden; with none
  // the hub is asked for and the hero's walk stops.
  static void backToHub(Client& client);
  // Asks for the hub anew and stops the hero's walk, whether a hub is open or not: the Back of
  // an activity screen the server opened, which no hub led to.
  static void askForHub(Client& client);
  // An activity screen's Close takes an open hub with it.
  static void closeHub(Client& client);

  void onOpen();
  void redraw(ActivityChange what);

  // The selected row (from 0).
  std::size_t selectedRow() const { return selected_; }

  // handlers
  void onIndexSelected(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);
  void onEnter(host::WidgetEvent ev);
  // What reward cell `cell` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int cell);
  void onScroll(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  bool stale() const;
  void drawSelection(std::size_t row);
  void showRow(std::size_t row);
  void fillPanel(const ActivityDesc& desc);
  void join(std::size_t row);
  void back(std::optional<std::int64_t> flag);

  std::size_t selected_ = 0;        // `curr_indexselected`
  std::size_t lastSelected_ = 0;    // `last_selected`
  std::size_t reported_ = 0;        // the row the list reported last
  std::weak_ptr<host::Widget> keptRow_;  // the row form `Activitys_Back1` marks
  std::uint64_t drawnAt_ = 0;       // the handler's emptyings when the rows were drawn
  std::optional<ActivityDesc> shown_;  // `ACTdesc`
};

}  // namespace pilgrim::activity
