// Tasks: the server owns the hero's tasks; the layer keeps the last task list, the task views it
// has fetched for the list's rows and the last NPC dialog the server pushed.
//
// The list is fetched when it opens (`Task_Open`): the server answers with the list push and the
// view of the first task, then completes the request. A row's view is fetched the first time the
// row is selected and kept in the row until the next list push. A view carries the id of its
// task and is only ever stored under that task's row.
//
// The handler holds the data and says what changed (`changes`); the open task screens follow it
// and draw from it. The handler never draws on a screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "framework/constants.h"
#include "host/services.h"
#include "host/value.h"
#include "network/push_reader.h"
#include "rewards/rewards.h"

namespace pilgrim {

class Client;

namespace tasks {

// A task view: the detail of one task.
struct TaskView {
  std::int64_t id = 0;
  std::string actor;       // the portrait's actor
  std::int64_t _type = 0;  // the quick entry the "go" button opens
  std::int64_t netId = -1;  // the portrait's picture; -1: the actor's skeletal figure
  std::string name;
  std::string text1, text2;  // markup
  std::int64_t awardnum = 0;
  std::vector<rewards::RewardRecord> awards;
};
using TaskViewPtr = std::shared_ptr<TaskView>;

// The count text of a reward in the task detail: a count of one still shows "1".
std::string taskRewardCount(const rewards::RewardRecord& reward);

// One task of the list.
struct TaskRow {
  std::int64_t id = 0;
  std::string name;
  std::int64_t level = 0;
  std::int64_t flag = 0;
  std::int64_t kind = 0;
  PictureSpec kindMark;                  // "buttontpz" 244 for kind 0, else 245
  std::optional<PictureSpec> stateMark;  // "ui" 260 for flag 1
  std::optional<host::Color3> color;     // red when the task is above the hero's level
  TaskViewPtr desc;                      // the row's view, once fetched
};

// `Task_Data.cur_data`: the last list read.
struct TaskList {
  std::vector<TaskRow> rows;
};

// What a row is built from (the list push's fields).
struct TaskEntry {
  std::int64_t id = 0;
  std::string name;
  std::int64_t level = 0;
  std::int64_t flag = 0;
  std::int64_t kind = 0;
};

// The NPC dialog's record (`TaskRewards_Data`), one per dialog push.
struct NpcDialog {
  std::string yinxiao;
  std::int64_t isTask = 0;
  std::int64_t notclose = 0;  // 1: the dialog stays open when its request completes
  std::int64_t id = 0;
  std::string name;
  std::string desc;  // markup
  std::int64_t state = 0;  // 1 accept, 2 hand in, 3 the server's own request, else hand in
  // state 3: the button's label and the request it sends
  std::string btnname;
  std::int64_t messagecode = 0;
  std::string canshustr;
  List canshu;
  bool formatSendable = true;  // the format holds only the letters b h i l s w
  std::string NPCname, NPCCname, NPCactname;
  std::vector<rewards::RewardRecord> awards;
};
using NpcDialogPtr = std::shared_ptr<NpcDialog>;

// How the dialog's button looks and what it sends, by state.
struct NpcButton {
  int normal = 332, pressed = 333;  // atlas "buttontpz"
  int sound = 6;
  bool serverRequest = false;  // state 3: the push's own request and label
};
NpcButton npcButton(std::int64_t state);

// What changed in the tasks, for the screens that show them.
enum class TaskChange {
  List,     // a new list came with its answer: the list draws its rows again
  RowView,  // a row's view was stored: the detail draws again when it shows that row
  Dialog,   // a new NPC dialog record
};

// `taskHandle`.
class TaskHandle {
 public:

  explicit TaskHandle(Client& client) : client_(client) {}

  // UI_TYPE_QUEST_GET_LIST: b count, then per task i id, s name, h level, b flag, b kind.
  void gettask();
  // UI_TYPE_QUEST_VIEW: i id, s actor, b entry, h picture, s name, w text, w text, b count and
  // that many rewards.
  void gettaskView();
  // UI_TYPE_TOUCH_NPC: the NPC dialog push; opens or refills the dialog.
  void getNPCData();

  // Fetches the list (C_UI_QUEST_GET_LIST "b" 0) and opens it when it has a row.
  void Task_Open();
  // Builds the rows of a list.
  TaskList gettaskList(const std::vector<TaskEntry>& entries) const;
  // Stores the view read last as `desc` of row `row` (1-based) when it is that row's task's view;
  // a view of another task goes to its own row.
  void gettaskDesc(std::size_t row);
  // Fetches row `row`'s view (C_UI_QUEST_VIEW "i" id); on completion stores it and tells the
  // screens (TaskChange::RowView).
  void taskSelected(std::size_t row);
  // C_UI_QUEST_AUTOPATH "i" with the row's task id (nothing calls it).
  void autoFindPath(std::size_t row);
  // Opens the task list; the open one draws the new list.
  void TaskMian();
  // Opens the NPC dialog, or the open one draws the new record; then tells the guide.
  void task_01_Main();
  // The dialog's button: plays the state's sound and sends the state's request with `done` as
  // its completion. Without a record nothing is sent; a server format with a letter outside
  // b h i l s w is logged and nothing is sent.
  void NPCTaskOperate(std::function<void()> done, const NpcDialogPtr& record);

  // At a change of account: the list, the views and the NPC dialog of the former account go.
  void forgetAccount();

  const TaskList& cur_data() const { return list_; }
  TaskList& cur_data() { return list_; }
  const TaskViewPtr& taskdesc() const { return taskdesc_; }
  const NpcDialogPtr& TaskRewards_Data() const { return npc_; }

  // The screens that show this state follow it.
  Changes<TaskChange> changes;

 private:
  Client& client_;
  TaskList list_;
  TaskViewPtr taskdesc_;
  NpcDialogPtr npc_ = std::make_shared<NpcDialog>();
};

}  // namespace tasks
}  // namespace pilgrim
