/*
 * Turns the server's task pushes into the list, the task view and the NPC dialog record, and sends
 * the requests the task screens ask for. Each push is read into a local object that replaces the
 * stored one only if the push was complete, so a short push changes nothing. For the list and the
 * views, the push stores the data first; the request's completion then ties a view to its row and
 * tells the screens. The dialog push opens its screen itself.
 */
#include "tasks/task_handle.h"

#include <algorithm>
#include <utility>

#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/formats.h"
#include "network/codes.h"
#include "network/response_service.h"
#include "tasks/requests.h"
#include "tasks/task_screens.h"
#include "kit/hero.h"

namespace pilgrim::tasks {

namespace {

constexpr host::Color3 kAboveLevel{255, 0, 0};

}  // namespace

std::string taskRewardCount(const rewards::RewardRecord& reward) {
  return formats::ReturnNumStrByNum(static_cast<double>(reward.num), 1, 0);
}

// Only state 3 sends the push's own request. An unknown state such as 0 looks the same (332/333)
// but plays sound 6 and sends QuestOperate with the record's id.
NpcButton npcButton(std::int64_t state) {
  switch (state) {
    case 1: return NpcButton{257, 258, 5, false};
    case 2: return NpcButton{313, 314, 6, false};
    case 3: return NpcButton{332, 333, 5, true};
    default: return NpcButton{332, 333, 6, false};
  }
}

// ---------------------------------------------------------------- the pushes

void TaskHandle::gettask() {
  PushReader in(client_.host().network());
  std::int64_t n = PushReader::count(in.b());
  std::vector<TaskEntry> entries;
  // The count comes from the push, so the loop also stops once the reader runs out: a count of 5
  // with data for two tasks ends in the third pass, and the list is not replaced.
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    TaskEntry e;
    e.id = in.i();
    e.name = in.s();
    e.level = in.h();
    e.flag = in.b();
    e.kind = in.b();
    entries.push_back(std::move(e));
  }
  if (in.exhausted()) {
    client_.log().line("task list: the push ended early, the list stays as it was");
    return;
  }
  // The new rows start without views, so those fetched for the former list go with it. No screen
  // is told here; TaskMian does that when the request completes.
  list_ = gettaskList(entries);
}

TaskList TaskHandle::gettaskList(const std::vector<TaskEntry>& entries) const {
  // The level is read once, so the colours stay as they are until the next list push. A task at
  // the hero's own level keeps its colour: at level 30, a task of 30 is plain and one of 31 is
  // red.
  const std::int64_t heroLevel =
      kit::Hero(client_).level();
  TaskList out;
  for (const auto& e : entries) {
    TaskRow row;
    row.id = e.id;
    row.name = e.name;
    row.level = e.level;
    row.flag = e.flag;
    row.kind = e.kind;
    row.kindMark = PictureSpec{e.kind == 0 ? 244 : 245, "buttontpz"};
    if (e.flag == 1) row.stateMark = PictureSpec{260, "ui"};
    if (e.level > heroLevel) row.color = kAboveLevel;
    out.rows.push_back(std::move(row));
  }
  return out;
}

void TaskHandle::gettaskView() {
  PushReader in(client_.host().network());
  // A new object for each push: rows and screens still holding the former view by pointer see no
  // change in it.
  auto view = std::make_shared<TaskView>();
  view->id = in.i();
  view->actor = in.s();
  view->_type = in.b();
  view->netId = in.h();
  view->name = in.s();
  view->text1 = in.w();
  view->text2 = in.w();
  view->awardnum = PushReader::count(in.b());
  // The shared reward reader: an unknown grade takes the shared fallback look.
  view->awards = rewards::readRewards(in, view->awardnum);
  if (in.exhausted()) {
    client_.log().line("task view: the push ended early, the view stays as it was");
    return;
  }
  taskdesc_ = std::move(view);
}

void TaskHandle::getNPCData() {
  auto& net = client_.host().network();
  PushReader in(net);
  auto r = std::make_shared<NpcDialog>();
  r->yinxiao = in.s();
  r->isTask = in.b();
  r->notclose = in.b();
  r->id = in.i();
  r->name = in.s();
  r->desc = in.w();
  r->state = in.b();
  // These fields are in the push only for state 3. Reading them for another state, or skipping
  // them here, would shift every field that follows.
  if (r->state == 3) {
    r->btnname = in.s();
    r->messagecode = in.i();
    r->canshustr = in.s();
    // The values are read by the letters that carry one; a letter that is none of them would
    // make the request's format mean something else (a "p" takes a value as the owning screen),
    // so such a request is never sent.
    r->formatSendable = std::all_of(r->canshustr.begin(), r->canshustr.end(),
                                    [](char c) { return PushReader::isFieldLetter(c); });
    if (!r->formatSendable) {
      client_.log().formatLog(
          "npc dialog: the request format \"%s\" holds a letter outside b h i l s w; its button "
          "sends nothing",
          r->canshustr);
    }
    // Read even when the format may not be sent, because the NPC names and rewards come after
    // these values.
    r->canshu = readByFormat(net, r->canshustr);
  }
  r->NPCname = in.s();
  r->NPCCname = in.s();
  std::int64_t n = in.b();
  r->awards = rewards::readRewards(in, n);
  if (in.exhausted()) {
    client_.log().line("npc dialog: the push ended early, the dialog stays as it was");
    return;
  }
  r->NPCactname = client_.host().extension().getSceneObjActorName(r->NPCname);
  // The pointer is replaced and the old record left untouched. The dialog compares pointers to
  // tell whether it still shows the record a request was sent for.
  npc_ = std::move(r);
  task_01_Main();
}

// ---------------------------------------------------------------- requests and openers

void TaskHandle::Task_Open() {
  Client* c = &client_;
  client_.get<ResponseService>().send(
      requests::QuestList{.mode = 0},
      [c] {
        auto& h = c->get<TaskHandle>();
        // The first row's view must be in place before the screen opens, because the list starts
        // on that row. With an empty list the range check returns and nothing opens.
        h.gettaskDesc(1);
        if (!h.cur_data().rows.empty()) h.TaskMian();
      });
}

void TaskHandle::gettaskDesc(std::size_t row) {
  // The check is needed at completion too: a list push may have shortened the list since the
  // request was sent.
  if (!taskdesc_ || row < 1 || row > list_.rows.size()) return;
  TaskRow& target = list_.rows[row - 1];
  if (target.id == taskdesc_->id) {
    target.desc = taskdesc_;
    return;
  }
  // The view read last is another task's (a late answer): it belongs to its own row only.
  client_.log().formatLog("task view: the view of task %d is not the view of task %d",
                          static_cast<long long>(taskdesc_->id),
                          static_cast<long long>(target.id));
  // If row 2 holds task 12 but the view is of task 7, the view goes to the row of task 7, or
  // nowhere when the list has no such task.
  for (auto& other : list_.rows) {
    if (other.id == taskdesc_->id) other.desc = taskdesc_;
  }
}

void TaskHandle::taskSelected(std::size_t row) {
  if (row < 1 || row > list_.rows.size()) return;
  Client* c = &client_;
  client_.get<ResponseService>().send(
      requests::QuestView{.taskId = static_cast<std::int32_t>(list_.rows[row - 1].id)},
      [c, row] {
        auto& h = c->get<TaskHandle>();
        h.gettaskDesc(row);
        // Sent even if the view went to another row; the screen compares what it shows and skips a
        // needless redraw.
        h.changes.notify(TaskChange::RowView);
      });
}

void TaskHandle::autoFindPath(std::size_t row) {
  if (row < 1 || row > list_.rows.size()) return;
  client_.get<ResponseService>().send(
      requests::QuestAutoPath{.taskId = static_cast<std::int32_t>(list_.rows[row - 1].id)});
}

// The open screen draws the change; a closed one opens and draws the state in its onOpen.
void TaskHandle::forgetAccount() {
  list_ = TaskList{};
  taskdesc_.reset();
  npc_ = std::make_shared<NpcDialog>();
}

void TaskHandle::TaskMian() {
  // Notifying comes before opening, since a screen that has just opened has already drawn and
  // would draw a second time.
  changes.notify(TaskChange::List);
  TaskListScreen::open(client_);
}

void TaskHandle::task_01_Main() {
  changes.notify(TaskChange::Dialog);
  if (!NpcDialogScreen::open(client_)) return;
  client_.get<FeatureHooks>().guide.event(guide::EventID_NewUI);
}

void TaskHandle::NPCTaskOperate(std::function<void()> done, const NpcDialogPtr& record) {
  if (!record) return;
  const NpcButton button = npcButton(record->state);
  // Checked before the sound: a refused press is silent, and `done` is dropped without being
  // called, so the dialog stays open.
  if (button.serverRequest && !record->formatSendable) {
    client_.log().formatLog("npc dialog: the request %d is not sent: its format \"%s\" holds a "
                            "letter outside b h i l s w",
                            static_cast<long long>(record->messagecode), record->canshustr);
    return;
  }
  client_.get<AudioPlayer>().playId(button.sound);
  auto& rs = client_.get<ResponseService>();
  if (button.serverRequest) {
    rs.sendFormatted(static_cast<std::uint32_t>(record->messagecode), record->canshustr,
                     record->canshu, std::move(done));
  } else {
    rs.send(requests::QuestOperate{.taskId = static_cast<std::int32_t>(record->id)},
            std::move(done));
  }
}

}  // namespace pilgrim::tasks
