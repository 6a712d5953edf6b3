// The task list "renwu_02" (rows "renwu_04") and the NPC dialog "renwu_01".
#pragma once

#include <memory>
#include <vector>

#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "layouts/renwu_01.h"
#include "layouts/renwu_02.h"
#include "layouts/renwu_04.h"
#include "tasks/task_handle.h"

namespace pilgrim::tasks {

// A server text in a text box: its markup rendered from the box's top left (a text that is not
// markup shows as itself); what the box showed before goes.
void showMarkup(Client& client, const host::WidgetPtr& box, const std::string& markup);

class TaskListScreen : public ScreenOf<TaskListScreen, layouts::renwu_02> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::renwu_04;
  static constexpr int kSlots = 3;

  static void bind(Binder<TaskListScreen, Layout>& b);
  static void bindRow(Binder<TaskListScreen, Row>& b);

  // Follows the task handler and draws its list.
  void onOpen();
  // A new list fills the rows again and selects the first; a stored view draws the detail again
  // when it is the selected row's.
  void redraw(TaskChange what);

  // The current selection, 0-based; the one the detail shows (-1 before the first refresh).
  int selection() const { return current_; }
  int shownSelection() const { return previous_; }

  // Moves the selection mark and refills the detail for the current selection, unless the
  // detail shows it already.
  void refresh();

  // handlers
  void onIndexSelected(host::WidgetEvent ev);
  void onRowTouched(host::WidgetEvent ev);
  // What cell `index` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int index);
  void onGo(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void drawList();
  void fillRows();
  void fillDetail(const TaskViewPtr& view);
  void markRow(int index);
  const TaskRow* currentRow() const;

  int recorded_ = 0;   // the index the list reported last
  int current_ = 0;
  int previous_ = -1;
  int marked_ = -1;
  TaskViewPtr shown_;  // the view the detail shows (null: the empty detail)
};

class NpcDialogScreen : public ScreenOf<NpcDialogScreen, layouts::renwu_01> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kCells = 5;

  static void bind(Binder<NpcDialogScreen, Layout>& b);
  // Follows the task handler and draws its dialog record.
  void onOpen();
  // A new dialog record (a dialog push) draws the dialog again.
  void redraw(TaskChange what);

  // The record the dialog shows now.
  const NpcDialogPtr& record() const { return record_; }

  void onButton(host::WidgetEvent ev);
  // What cell `index` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int index);
  void onClose(host::WidgetEvent ev);

 private:
  void drawRecord();
  // The button's request completed: the dialog closes when it still shows what it was sent for.
  void closeIfShowing(NpcDialogPtr sentFor);

  NpcDialogPtr record_;
};

}  // namespace pilgrim::tasks
