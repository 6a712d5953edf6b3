/*
 * Draws the task list with its detail pane and the NPC dialog from what TaskHandle holds, and
 * turns touches into its requests. Both screens start following the handler's changes when they
 * open and draw once at that point; later notices make them draw again. A touched row is drawn
 * from its stored view, or the view is requested and the row drawn when the notice comes back. The
 * list reads the handler's live rows, while the dialog keeps the record it drew, so its button and
 * tips match what is on show.
 */
#include "tasks/task_screens.h"

#include <array>

#include "framework/formats.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/effects/quick_entry.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"

namespace pilgrim::tasks {

namespace {

constexpr int kButtonSound = 3;
constexpr float kRewardIconScale = 0.6f;
constexpr float kPortraitScale = 0.73f;
constexpr int kTextSize = 20;

TaskHandle& handle(Client& c) { return c.get<TaskHandle>(); }

// Widgets are reused from one task to the next, so a missing picture has to overwrite the old one
// with an empty one.
void showPicture(const host::WidgetPtr& w, const std::optional<PictureSpec>& p) {
  if (!w) return;
  if (p) {
    lists::setPicture(w.get(), std::string(p->actorname), p->actionId);
  } else {
    w->setWidgetState(0, host::Picture{});
  }
}
// A portrait may have been set as a node or as a picture, so both are cleared; otherwise the
// former one could remain under the next.
void clearFigure(const host::WidgetPtr& w) {
  if (!w) return;
  w->setWidgetStateNode(0, nullptr);
  w->setWidgetState(0, host::Picture{});
}
void setText(const host::WidgetPtr& w, const std::string& text) {
  if (w) w->setString(text);
}

}  // namespace

// The old children go first, even for empty markup, or the new text would be added on top of the
// former text.
void showMarkup(Client& client, const host::WidgetPtr& box, const std::string& markup) {
  if (!box) return;
  box->removeAllChildren();
  if (markup.empty()) return;
  richtext::creatTextPicOrPlain(client, *box, markup, kTextSize, std::nullopt, 0.0f, 1.0f);
}

// ============================================================================ renwu_02

namespace {

using L02 = layouts::renwu_02;
struct Slot {
  WidgetName<L02> icon, count, frame;
};
// The position in this table is the reward's index in the view and also the index tipOf looks up,
// so the order matters.
constexpr std::array<Slot, TaskListScreen::kSlots> kSlotWidgets{{
    {L02::KXWidget8, L02::KXLabel9, L02::KXWidget10},
    {L02::KXWidget11, L02::KXLabel12, L02::KXWidget13},
    {L02::KXWidget14, L02::KXLabel15, L02::KXWidget16},
}};

}  // namespace

void TaskListScreen::bind(Binder<TaskListScreen, Layout>& b) {
  // A row touch arrives as two events: this one only records the index, and onRowTouched then acts
  // on it. The row handler relies on the index having been recorded first.
  b.listIndex(Layout::ListScroll3, "TaskListCuract_Event_IndexSelected",
              &TaskListScreen::onIndexSelected);
  kit::TipCells<Layout>::bind(b, "getTaskAwarddesc_Event_TouchUpInside", kSlotWidgets,
                              &Slot::frame);
  b.touch(Layout::KXWidget17, TouchEvent::UpInside, "searchRoadAuto_Event_TouchUpInside",
          &TaskListScreen::onGo);
  b.touch(Layout::KXWidget18, TouchEvent::UpInside, "Task_close", &TaskListScreen::onClose);
}

void TaskListScreen::bindRow(Binder<TaskListScreen, Row>& b) {
  b.touch(Row::KXWidget2, TouchEvent::DownUpNoDrag, "Task_Besselected_EventTouch_renwu_04",
          &TaskListScreen::onRowTouched);
}

void TaskListScreen::onOpen() {
  follow(handle(client()).changes);
  drawList();
}

void TaskListScreen::redraw(TaskChange what) {
  switch (what) {
    case TaskChange::List: drawList(); break;
    case TaskChange::RowView: refresh(); break;
    case TaskChange::Dialog: break;
  }
}

// Starts again on the first row. With previous_ at -1 and current_ at 0 the two differ, so refresh
// draws even if the row has no view and shown_ is empty as well. The rows must be filled first,
// because refresh marks one of them.
void TaskListScreen::drawList() {
  fillRows();
  recorded_ = 0;
  current_ = 0;
  previous_ = -1;
  shown_.reset();
  refresh();
}

void TaskListScreen::fillRows() {
  auto list = w(Layout::ListScroll3);
  const auto& rows = handle(client()).cur_data().rows;
  // The index belonged to the former rows; none of the new ones is marked until markRow runs.
  marked_ = -1;
  auto me = self();
  lists::fillRows<Row>(client(), *list, static_cast<int>(rows.size()),
                       [&](const FormOf<Row>& row, int i) {
                         bindForm(client(), row, me, &TaskListScreen::bindRow);
                         const TaskRow& task = rows[static_cast<std::size_t>(i)];
                         showPicture(row.w(Row::KXWidget3), task.kindMark);
                         auto name = row.w(Row::KXLabel4);
                         name->setString(task.name);
                         // Set only for a task above the hero's level; the other rows keep the
                         // colour the layout gives them.
                         if (task.color) name->setColor(*task.color);
                         auto mark = row.w(Row::KXWidget5);
                         showPicture(mark, task.stateMark);
                         mark->setVisible(task.stateMark.has_value());
                         row.w(Row::KXWidget6)->setVisible(false);
                       });
}

// Checked against the live list on each call, since a push may have replaced it with a shorter
// one. The pointer is good only until the next replacement, so it must not be stored.
const TaskRow* TaskListScreen::currentRow() const {
  const auto& rows = handle(client()).cur_data().rows;
  if (current_ < 0 || current_ >= static_cast<int>(rows.size())) return nullptr;
  return &rows[static_cast<std::size_t>(current_)];
}

void TaskListScreen::refresh() {
  const TaskRow* row = currentRow();
  TaskViewPtr view = row ? row->desc : nullptr;
  // A row shown while its view had not come draws again once it has.
  if (current_ == previous_ && view == shown_) return;
  markRow(current_);
  fillDetail(view);
  previous_ = current_;
  // Holding the view by shared pointer keeps it alive, so a later view cannot take its address and
  // pass for the one already drawn.
  shown_ = view;
}

void TaskListScreen::markRow(int index) {
  auto list = w(Layout::ListScroll3);
  // A row that is not there (an index past the list) has nothing to mark.
  if (marked_ != index) {
    if (auto old = lists::getNodeByIndex(*list, marked_)) {
      FormOf<Row>(old).w(Row::KXWidget6)->setVisible(false);
    }
  }
  if (auto node = lists::getNodeByIndex(*list, index)) {
    auto mark = FormOf<Row>(node).w(Row::KXWidget6);
    lists::setPicture(mark.get(), "ui", 253);
    mark->setVisible(true);
    marked_ = index;
  }
}

void TaskListScreen::fillDetail(const TaskViewPtr& view) {
  // Every widget is cleared first; a row whose view has not come shows the empty detail.
  auto portrait = w(Layout::KXWidget4);
  clearFigure(portrait);
  setText(w(Layout::KXLabel5), view ? view->name : std::string());
  showMarkup(client(), w(Layout::KXTextPic6), view ? view->text1 : std::string());
  showMarkup(client(), w(Layout::KXTextPic7), view ? view->text2 : std::string());
  auto& effects = client().get<Effects>();
  for (std::size_t k = 0; k < kSlotWidgets.size(); ++k) {
    auto icon = w(kSlotWidgets[k].icon);
    auto count = w(kSlotWidgets[k].count);
    auto frame = w(kSlotWidgets[k].frame);
    // A view with two rewards fills the first two slots and the third is emptied. Rewards beyond
    // the last slot are not drawn.
    const rewards::RewardRecord* reward =
        view && k < view->awards.size() ? &view->awards[k] : nullptr;
    if (!reward) {
      showPicture(icon, std::nullopt);
      setText(count, "");
      showPicture(frame, std::nullopt);
      frame->setVisible(false);
      continue;
    }
    showPicture(icon, reward->icon);
    icon->setScale(kRewardIconScale);
    count->setString(taskRewardCount(*reward));
    // Set on each fill, because the slot may have hidden its label for the former reward: a count
    // of 1 hides it, 2 or more shows it.
    count->setVisible(reward->num >= 2);
    if (reward->frame_small >= 0) {
      lists::setPicture(frame.get(), "ui", reward->frame_small);
    } else {
      showPicture(frame, std::nullopt);
    }
    // The frame widget stays visible even without a frame picture, since it takes the touch for
    // the tip and is handed to the particle effect.
    frame->setVisible(true);
    effects.Particle_effect(reward->particle >= 0 ? std::optional<int>(reward->particle)
                                                  : std::nullopt,
                            frame);
  }
  if (!view) return;
  // The offsets depend on the kind of portrait: a skeletal figure (netId -1) is placed at 0, -3
  // and a picture at 60, 60.
  const float dx = view->netId == -1 ? 0.0f : 60.0f;
  const float dy = view->netId == -1 ? -3.0f : 60.0f;
  effects.SetRoleSkeletonPicture(portrait, view->actor, 1, kPortraitScale, dx, dy, view->netId);
}

void TaskListScreen::onIndexSelected(host::WidgetEvent ev) { recorded_ = ev.index; }

void TaskListScreen::onRowTouched(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(kButtonSound);
  // Set before the view is looked for, so that the notice for a fetched view draws the row touched
  // last. If two rows are touched quickly, the first answer is stored in its own row and does not
  // bring the selection back.
  current_ = recorded_;
  const TaskRow* row = currentRow();
  if (!row) return;
  if (row->desc) {
    refresh();
    return;
  }
  // The stored view comes back as TaskChange::RowView.
  handle(client()).taskSelected(static_cast<std::size_t>(current_) + 1);
}

std::optional<kit::Tip> TaskListScreen::tipOf(int index) {
  client().get<AudioPlayer>().playId(kButtonSound);
  // The cast turns a negative index into a very large one, so the single bounds check below covers
  // both ends.
  const auto slot = static_cast<std::size_t>(index);
  const TaskRow* row = currentRow();
  if (!row || !row->desc || slot >= row->desc->awards.size()) return std::nullopt;
  const auto& reward = row->desc->awards[slot];
  return kit::Tip{reward.name, formats::ConvertRGB(reward.namecolor), reward.desc};
}

void TaskListScreen::onGo(host::WidgetEvent) {
  const TaskRow* row = currentRow();
  // The entry of the view the detail shows: a row whose view has not come leads nowhere.
  std::int64_t entry = row && row->desc ? row->desc->_type : 0;
  // The entry is read before closing, and the callback captures only the client and that number,
  // so it needs nothing from the closed screen.
  Client* c = &client();
  close([c, entry] { c->get<EntryManager>().quickEntry(QuickEntryId{entry}); });
}

void TaskListScreen::onClose(host::WidgetEvent) { close(); }

// ============================================================================ renwu_01

namespace {

using L01 = layouts::renwu_01;
struct Cell {
  WidgetName<L01> frame, icon, count;
};
constexpr std::array<Cell, NpcDialogScreen::kCells> kCellWidgets{{
    {L01::KXWidget123, L01::KXWidget133, L01::KXLabel143},
    {L01::KXWidget124, L01::KXWidget134, L01::KXLabel144},
    {L01::KXWidget125, L01::KXWidget135, L01::KXLabel145},
    {L01::KXWidget126, L01::KXWidget136, L01::KXLabel146},
    {L01::KXWidget127, L01::KXWidget137, L01::KXLabel147},
}};

}  // namespace

void NpcDialogScreen::bind(Binder<NpcDialogScreen, Layout>& b) {
  b.touch(Layout::KXWidget110, TouchEvent::UpInside, "renwu_01_KXWidget110_Event_TouchUpInside",
          &NpcDialogScreen::onButton);
  // Here the icon takes the touch for the tip, not the frame as in the task list.
  kit::TipCells<Layout>::bind(b, "renwu_01_KXWidget133_Event_TouchUpInside", kCellWidgets,
                              &Cell::icon);
  b.touch(Layout::KXWidget112, TouchEvent::UpInside, "close", &NpcDialogScreen::onClose);
}

void NpcDialogScreen::onOpen() {
  follow(handle(client()).changes);
  drawRecord();
}

// Changes of the list or of a row's view do not concern the dialog; only a new record is drawn.
void NpcDialogScreen::redraw(TaskChange what) {
  if (what == TaskChange::Dialog) drawRecord();
}

void NpcDialogScreen::drawRecord() {
  // The record is kept by pointer. A later push gives the handler another record, and this one
  // stays as drawn until the dialog draws again.
  record_ = handle(client()).TaskRewards_Data();
  if (!record_) return;
  const NpcDialog& r = *record_;
  w(Layout::KXWidget7)->setVisible(!r.awards.empty());
  for (std::size_t k = 0; k < kCellWidgets.size(); ++k) {
    auto frame = w(kCellWidgets[k].frame);
    if (k >= r.awards.size()) {
      frame->setVisible(false);
      continue;
    }
    const auto& reward = r.awards[k];
    frame->setVisible(true);
    if (reward.frame_small >= 0) lists::setPicture(frame.get(), "ui", reward.frame_small);
    auto icon = w(kCellWidgets[k].icon);
    showPicture(icon, reward.icon);
    icon->setScaleX(kRewardIconScale);
    icon->setScaleY(kRewardIconScale);
    setText(w(kCellWidgets[k].count), reward.numstr);
  }
  setText(w(Layout::KXLabel5), r.name);
  setText(w(Layout::KXLabel4), r.NPCCname);
  showMarkup(client(), w(Layout::KXTextPic6), r.desc);
  auto holder = w(Layout::KXWidget3);
  // The former figure is removed before the next is set, as a refilled dialog may show another
  // NPC.
  clearFigure(holder);
  if (auto figure = client().get<Effects>().SetRoleSkeletonPicture(holder, r.NPCactname, 3, 1.0f,
                                                                    0, -3)) {
    // Changing the sign mirrors the figure and keeps its size: a scale of 1 becomes -1.
    figure->setScaleX(-figure->getScaleX());
  }
  const NpcButton button = npcButton(r.state);
  lists::setBtnBackground(w(Layout::KXWidget110).get(), button.normal, button.pressed,
                          "buttontpz");
  // Cleared for the other states, or a dialog refilled from state 3 to state 1 would keep the
  // former request's label.
  setText(w(Layout::KXLabel111), button.serverRequest ? r.btnname : std::string());
}

void NpcDialogScreen::onButton(host::WidgetEvent) {
  NpcDialogPtr sentFor = record_;
  // Without a record the button only closes the dialog.
  if (!sentFor) {
    close();
    return;
  }
  std::function<void()> done;
  // With notclose 1 `done` stays empty and the completion closes nothing. Otherwise it carries the
  // record, which stays alive until then, so its address cannot be reused by a newer one.
  if (sentFor->notclose != 1) done = whileOpen(&NpcDialogScreen::closeIfShowing, sentFor);
  handle(client()).NPCTaskOperate(std::move(done), sentFor);
}

// A push that refilled the dialog meanwhile made it another dialog: that one stays.
void NpcDialogScreen::closeIfShowing(NpcDialogPtr sentFor) {
  // Compares the records themselves, not their ids: two pushes for the same task id 7 are still
  // two dialogs, and the answer to the first leaves the second open.
  if (record_ == sentFor) close();
}

std::optional<kit::Tip> NpcDialogScreen::tipOf(int index) {
  // Looks in the record that was drawn, not in the handler's newest. With two rewards, index 2
  // gives no tip.
  if (!record_) return std::nullopt;
  const auto cell = static_cast<std::size_t>(index);
  if (cell >= record_->awards.size()) return std::nullopt;
  const auto& reward = record_->awards[cell];
  return kit::Tip{reward.name, formats::ConvertRGB(reward.namecolor), reward.desc};
}

void NpcDialogScreen::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::tasks
