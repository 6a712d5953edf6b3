// Tasks beyond what the scenarios show: the story cut-in's timing and its names, and what the
// task and NPC readers keep when a push is odd.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "harness.h"
#include "network/codes.h"
#include "rewards/rewards.h"
#include "tasks/task_handle.h"
#include "tasks/task_screens.h"
#include "tasks/tip_popup.h"

namespace pilgrim::testing {
namespace {

using tasks::CutInScreen;
using L = layouts::renwuzhuanyong;

std::vector<List> callsOf(const Harness& h, const std::string& what) {
  std::vector<List> out;
  for (auto* e : h.hostCalls(what)) out.push_back(e->values);
  return out;
}

struct CutIn {
  Harness h;
  static constexpr double kBookLength = 2.0;
  explicit CutIn(const std::string& heroName = "玄奘") {
    h.host.gameCore().hero.name = heroName;
    h.host.animations().lengths["renwuzhuanyong/animation"] = kBookLength;
    h.mark();
    h.entry("renwuzhuanyongOpen");
  }
  std::shared_ptr<CutInScreen> screen() { return CutInScreen::find(h.client); }
  host::WidgetPtr w(const WidgetName<L>& name) { return screen() ? screen()->w(name) : nullptr; }
  void tap() { ASSERT_TRUE(h.tap("renwuzhuanyong", "KXWidget13")); }
  // The rich text a name was rendered into in its holder (beside the holder's label), or null.
  std::shared_ptr<sim::Node> rendered(const WidgetName<L>& holder) {
    auto node = w(holder);
    if (!node) return nullptr;
    for (const auto& child : node->getChildren()) {
      if (child->getClassName() != "Label") return std::static_pointer_cast<sim::Node>(child);
    }
    return nullptr;
  }
};

TEST(StoryCutIn, TapsAreIgnoredUntilTheBookStandsOpenAndTheBookClosesOnce) {
  CutIn cut;
  ASSERT_TRUE(cut.screen());
  auto finger = cut.w(L::KXWidget4);
  ASSERT_TRUE(finger);
  EXPECT_FALSE(finger->isVisible());

  // before 0.7 s the book is still opening: a tap does nothing
  cut.h.wait(0.6);
  cut.h.mark();
  cut.tap();
  EXPECT_TRUE(callsOf(cut.h, "SkeletonPlayer.setTime").empty());
  EXPECT_FALSE(finger->isVisible());

  // at 0.7 s the book is held open and the finger shows
  cut.h.wait(0.15);
  auto held = callsOf(cut.h, "SkeletonPlayer.setTime");
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0][1], Value(0.7));
  EXPECT_EQ(held[0][2], Value(0));
  EXPECT_TRUE(finger->isVisible());

  // the tap plays the book's rest at once, and a second tap during it does nothing
  cut.h.mark();
  cut.tap();
  cut.tap();
  auto played = callsOf(cut.h, "SkeletonPlayer.setTime");
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0][1], Value(0.7));
  EXPECT_EQ(played[0][2], Value(1));
  EXPECT_FALSE(finger->isVisible());

  // the host hears of the closed book after the rest of the animation: 2.0 - 0.7 s
  cut.h.wait(1.2);
  EXPECT_TRUE(callsOf(cut.h, "ExtensionLib.setActorLiftBookRun").empty());
  EXPECT_TRUE(cut.screen());
  cut.h.wait(0.15);
  auto told = callsOf(cut.h, "ExtensionLib.setActorLiftBookRun");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0][0], Value(false));
  EXPECT_FALSE(cut.screen());
}

TEST(StoryCutIn, ANameWithALetterOrDigitStandsInTheRotatedLabelAnyOtherIsRedRichText) {
  struct Case {
    const char* hero;
    bool inLabel;
  } cases[] = {{"悟空99", true}, {"Monkey", true}, {"齐天大圣", false},
               // quotes and brackets are no letters: rich text, and they show as themselves
               {"齐天'大圣\"<&>", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hero);
    CutIn cut(c.hero);
    cut.h.wait(0.75);
    auto label = cut.w(L::KXLabel6);
    ASSERT_TRUE(label);
    if (c.inLabel) {
      EXPECT_EQ(label->getString(), c.hero);
      EXPECT_EQ(label->getRotation(), 90);
      EXPECT_FALSE(cut.rendered(L::KXWidget5));
      continue;
    }
    EXPECT_EQ(label->getString(), "");
    auto text = cut.rendered(L::KXWidget5);
    ASSERT_TRUE(text);
    ASSERT_EQ(text->spans.size(), 1u);
    EXPECT_EQ(text->spans[0].text, c.hero);
    EXPECT_EQ(text->spans[0].size, 20);
    EXPECT_EQ(text->spans[0].color, (host::Color3{255, 1, 1}));
  }
  // the two fixed names: the second and third places
  CutIn cut;
  cut.h.wait(0.75);
  ASSERT_TRUE(cut.rendered(L::KXWidget7));
  EXPECT_EQ(cut.rendered(L::KXWidget7)->spans.at(0).text, "孙悟空");
  ASSERT_TRUE(cut.rendered(L::KXWidget9));
  EXPECT_EQ(cut.rendered(L::KXWidget9)->spans.at(0).text, "紫霞");
}

TEST(TaskReaders, AShortListPushKeepsTheListAndAViewOfAnUnknownGradeTakesTheSharedFallback) {
  Harness h;
  auto& tasks = h.client.get<tasks::TaskHandle>();
  h.push(modcode::UI_TYPE_QUEST_GET_LIST, sim::PushWriter().b(1).i(101).s("取经").h(1).b(0).b(0));
  ASSERT_EQ(tasks.cur_data().rows.size(), 1u);
  // two rows announced, the second cut short
  h.mark();
  h.push(modcode::UI_TYPE_QUEST_GET_LIST,
         sim::PushWriter().b(2).i(201).s("甲").h(1).b(0).b(0).i(202).s("乙"));
  EXPECT_TRUE(h.logged("the list stays as it was"));
  ASSERT_EQ(tasks.cur_data().rows.size(), 1u);
  EXPECT_EQ(tasks.cur_data().rows[0].id, 101);

  // a reward grade past the quality table: row 1's look with row 2's label
  h.push(modcode::UI_TYPE_QUEST_VIEW, sim::PushWriter()
                                          .i(101).s("a").b(0).h(-1).s("取经").w("").w("")
                                          .b(1).h(5).s("宝").b(90).i(1).s("d"));
  ASSERT_TRUE(tasks.taskdesc());
  ASSERT_EQ(tasks.taskdesc()->awards.size(), 1u);
  const auto& reward = tasks.taskdesc()->awards[0];
  auto fallback = rewards::qualityColumns(0);
  EXPECT_EQ(reward.namecolor, fallback.namecolor);
  EXPECT_EQ(reward.frame_small, fallback.frame_small);
  EXPECT_EQ(reward.levelquality, EQUIP_QUALITY[2].label);
  // the detail's count text keeps a count of one
  EXPECT_EQ(tasks::taskRewardCount(reward), "1");
}

TEST(NpcDialog, TheNpcsFigureIsMirroredAndAShortPushKeepsTheDialog) {
  Harness h;
  h.host.ext().sceneActors["obj"] = "npc_tudi";
  auto push = [&h](std::int64_t id, bool cut) {
    sim::PushWriter w;
    w.s("").b(1).b(0).i(id).s("题").w("话").b(1).s("obj");
    if (!cut) w.s("土地公").b(0);
    h.push(modcode::UI_TYPE_TOUCH_NPC, w);
  };
  push(7, false);
  auto dialog = tasks::NpcDialogScreen::find(h.client);
  ASSERT_TRUE(dialog);
  auto figure = dialog->w(layouts::renwu_01::KXWidget3)->getWidgetStateNode(0);
  ASSERT_TRUE(figure);
  EXPECT_LT(figure->getScaleX(), 0);
  EXPECT_GT(figure->getScaleY(), 0);
  EXPECT_EQ(dialog->record()->NPCactname, "npc_tudi");

  h.mark();
  push(8, true);
  EXPECT_TRUE(h.logged("the dialog stays as it was"));
  EXPECT_EQ(dialog->record()->id, 7);
  EXPECT_EQ(h.client.get<tasks::TaskHandle>().TaskRewards_Data()->id, 7);
}

// ---------------------------------------------------------------- the screens follow the handler

// The task screens draw what the task handler holds: an answer or a push while a screen is open
// redraws that screen; one that comes while it is closed draws nothing.
struct TaskScreens {
  Harness h;
  tasks::TaskHandle& tasks() { return h.client.get<tasks::TaskHandle>(); }
  // The server's answer to Task_Open: the list, the first task's view, the completion.
  void listAnswer(std::initializer_list<std::pair<std::int64_t, const char*>> rows) {
    sim::PushWriter list;
    list.b(static_cast<std::int64_t>(rows.size()));
    for (const auto& [id, name] : rows) list.i(id).s(name).h(1).b(0).b(0);
    h.push(modcode::UI_TYPE_QUEST_GET_LIST, list);
    view(rows.begin()->first, "首任务", "第一段");
    h.complete(messagecode::C_UI_QUEST_GET_LIST);
  }
  void openList(std::initializer_list<std::pair<std::int64_t, const char*>> rows) {
    tasks().Task_Open();
    listAnswer(rows);
  }
  void view(std::int64_t id, const char* name, const char* text) {
    h.push(modcode::UI_TYPE_QUEST_VIEW,
           sim::PushWriter().i(id).s("npc").b(0).h(-1).s(name).w(text).w("").b(0));
  }
  void dialog(std::int64_t id, const char* title) {
    h.push(modcode::UI_TYPE_TOUCH_NPC,
           sim::PushWriter().s("").b(1).b(0).i(id).s(title).w("话").b(1).s("obj").s("土地公").b(0));
  }
  // The player touches row `i` of the open list: the list reports the index, then the row.
  void touchRow(int i) {
    auto list = h.widget("renwu_02", "ListScroll3");
    ASSERT_TRUE(list);
    host::WidgetEvent ev;
    ev.index = i;
    list->setSelectedIndex(i);
    list->fire(host::EventKind::ListIndex, 0, ev);
    h.tick();
    const std::string row = "ListScroll3[" + std::to_string(i) + "]/";
    ASSERT_TRUE(h.tap("renwu_02", row + "Task_Besselected_EventTouch_renwu_04"));
    h.tick();
  }
  bool shows(const std::string& screen, const std::string& text) {
    auto texts = h.shows(screen);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  std::size_t screenEvents() {
    std::size_t n = 0;
    for (auto* e : h.since()) n += e->kind == sim::JournalEntry::Kind::Screen;
    return n;
  }
};

TEST(TaskScreens, AListAnswerWhileTheListIsOpenRedrawsItsRowsAndTheFirstTask) {
  TaskScreens t;
  t.openList({{101, "取经"}, {102, "降妖"}});
  auto list = tasks::TaskListScreen::find(t.h.client);
  ASSERT_TRUE(list);
  EXPECT_TRUE(t.shows("renwu_02", "降妖"));

  t.h.mark();
  t.openList({{201, "寻宝"}});
  EXPECT_EQ(tasks::TaskListScreen::find(t.h.client), list) << "the open list, not a new one";
  EXPECT_EQ(t.screenEvents(), 0u);
  EXPECT_EQ(t.h.widget("renwu_02", "ListScroll3")->getListNodeCount(), 1);
  EXPECT_EQ(t.h.widget("renwu_02", "ListScroll3[0]/KXLabel4")->getString(), "寻宝");
  EXPECT_TRUE(t.shows("renwu_02", "首任务"));
}

TEST(TaskScreens, PushesWhileTheListIsClosedDrawNothing) {
  TaskScreens t;
  // a list and a view without an open request: held, nothing opens
  t.h.push(modcode::UI_TYPE_QUEST_GET_LIST, sim::PushWriter().b(1).i(101).s("取经").h(1).b(0).b(0));
  t.view(101, "取经", "西行");
  EXPECT_EQ(t.screenEvents(), 0u);
  EXPECT_FALSE(t.h.screen("renwu_02"));

  // a row's view that answers after the list closed draws nothing and opens nothing
  t.openList({{101, "取经"}, {102, "降妖"}});
  t.touchRow(1);
  ASSERT_EQ(t.h.sent(messagecode::C_UI_QUEST_VIEW).size(), 1u);
  ASSERT_TRUE(t.h.tap("renwu_02", "KXWidget18"));
  ASSERT_FALSE(t.h.screen("renwu_02"));
  t.h.mark();
  t.view(102, "降妖", "白骨精");
  t.h.complete(messagecode::C_UI_QUEST_VIEW);
  EXPECT_EQ(t.screenEvents(), 0u);
  EXPECT_FALSE(t.h.screen("renwu_02"));
  ASSERT_TRUE(t.tasks().cur_data().rows[1].desc) << "the view is kept in its row";
}

TEST(TaskScreens, ARowsViewRedrawsTheOpenDetailWhenItIsTheSelectedRow) {
  TaskScreens t;
  t.openList({{101, "取经"}, {102, "降妖"}});
  t.touchRow(1);
  EXPECT_FALSE(t.shows("renwu_02", "白骨精"));
  t.view(102, "降妖", "白骨精");
  t.h.complete(messagecode::C_UI_QUEST_VIEW);
  EXPECT_TRUE(t.shows("renwu_02", "白骨精"));
}

TEST(TaskScreens, ADialogPushWhileTheDialogIsOpenRedrawsTheOpenDialog) {
  TaskScreens t;
  t.dialog(7, "土地的请托");
  auto dialog = tasks::NpcDialogScreen::find(t.h.client);
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(t.shows("renwu_01", "土地的请托"));

  t.h.mark();
  t.dialog(8, "山神的请托");
  EXPECT_EQ(tasks::NpcDialogScreen::find(t.h.client), dialog);
  EXPECT_EQ(t.screenEvents(), 0u);
  EXPECT_TRUE(t.shows("renwu_01", "山神的请托"));
  EXPECT_FALSE(t.shows("renwu_01", "土地的请托"));
  EXPECT_EQ(dialog->record()->id, 8);

  // closed, the list's changes do not reach it
  ASSERT_TRUE(t.h.tap("renwu_01", "KXWidget112"));
  t.h.wait(0.3);  // the dialog pops out
  t.h.mark();
  t.openList({{101, "取经"}});
  EXPECT_FALSE(t.h.screen("renwu_01"));
}

}  // namespace
}  // namespace pilgrim::testing
