/*
 * Draws the points, chests and tasks once from the vitality record, then redraws a single chest
 * when a claim is announced. A press on a claimable chest only sends the claim; the new look comes
 * later, through the handle's change notice and redraw. A task touch needs two events: the list's
 * index event stores the row, and the touch then looks up that row's task id and jumps there.
 */
#include "activity/vitality_screen.h"

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/formats.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"

namespace pilgrim::activity {

namespace {

using L = layouts::huoyuedu_main;
constexpr int kButtonSound = 3;
constexpr float kFigureAt = 45.0f;
constexpr int kFigureBelow = -1;  // under the claimed mark and the goal
constexpr int kTextSize = 20;

struct ChestWidgets {
  WidgetName<L> holder, claimed, goalGroup, goal, touch;
};
// In the order of the record's chests: the same index picks the widgets here, the chest in the
// record and the kept figure.
constexpr std::array<ChestWidgets, ActivityHandle::kChests> kChests{{
    {L::KXWidget127, L::KXWidget130, L::KXWidget128, L::KXLabel145, L::KXWidget126},
    {L::KXWidget132, L::KXWidget135, L::KXWidget133, L::KXLabel147, L::KXWidget131},
    {L::KXWidget110, L::KXWidget114, L::KXWidget111, L::KXLabel148, L::KXWidget109},
}};

ActivityHandle& handle(Client& c) { return c.get<ActivityHandle>(); }

}  // namespace

// Chest 2 gives "2haoxiangzi-3" closed and "2haoxiangzi-4" glowing; the name must match an
// animation of the chest skeleton.
std::string VitalityScreen::chestAnimation(std::int64_t n, bool glowing) {
  return std::to_string(n) + (glowing ? kGlowingChest : kClosedChest);
}

void VitalityScreen::bind(Binder<VitalityScreen, Layout>& b) {
  b.listIndex(Layout::ListScroll136, "huoyuedu_ListScroll136_Event_IndexSelected",
              &VitalityScreen::onIndexSelected);
  kit::TipCells<Layout>::bind(b, "huoyuedu_box_Event_TouchDown", kChests, &ChestWidgets::touch);
  b.touch(Layout::KXWidget2, TouchEvent::UpInside, "huoyuedu_close", &VitalityScreen::onClose);
}

void VitalityScreen::bindRow(Binder<VitalityScreen, Row>& b) {
  b.touch(Row::KXWidget221, TouchEvent::DownUpNoDrag, "huoyuedu_liebiao_Event_TouchDownUp",
          &VitalityScreen::onTaskTouched);
}

void VitalityScreen::onOpen() {
  follow(handle(client()).changes);
  const VitalityRecord& r = handle(client()).activity_data();
  w(L::KXScrollBar282)->setPercentage(pointsPercent(r.my_point, r.total_point));
  lists::showText(*w(L::KXLabel103),
                  std::to_string(r.my_point) + "/" + std::to_string(r.total_point));
  for (std::size_t k = 0; k < kChests.size(); ++k) drawChest(k, r.gift[k]);
  fillTasks();
}

void VitalityScreen::redraw(const VitalityChange& what) {
  if (what.kind != VitalityChange::Claimed) return;
  // The chest number counts from 1 and is checked before it becomes an array index: chest 3
  // redraws entry 2.
  if (what.chest < 1 || what.chest > ActivityHandle::kChests) return;
  const auto k = static_cast<std::size_t>(what.chest - 1);
  drawChest(k, handle(client()).activity_data().gift[k]);
}

void VitalityScreen::drawChest(std::size_t k, const VitalityChest& chest) {
  const ChestWidgets& cw = kChests[k];
  auto holder = w(cw.holder);
  // The old figure leaves its holder first, or a redraw would keep both in it.
  if (figures_[k]) figures_[k]->removeFromParent();
  const bool glowing = chest.flag == VitalityChest::kClaimable;
  figures_[k] = client().host().skeletonPlayer().createInUI(
      kChestSkeleton, chestAnimation(static_cast<std::int64_t>(k) + 1, glowing), kFigureAt,
      kFigureAt, true);
  // When no figure could be created the holder stays without one, and the claimed mark and the
  // goal are still set.
  if (figures_[k]) holder->addChild(figures_[k], kFigureBelow);
  w(cw.claimed)->setVisible(chest.flag == VitalityChest::kClaimed);
  const bool notMet = chest.flag == VitalityChest::kNotMet;
  w(cw.goalGroup)->setVisible(notMet);
  if (notMet) lists::showText(*w(cw.goal), std::to_string(chest.goal));
}

void VitalityScreen::fillTasks() {
  const auto& tasks = handle(client()).activity_data().list_data;
  auto list = w(L::ListScroll136);
  auto me = self();
  taskIds_.clear();
  lists::fillRows<Row>(client(), *list, static_cast<int>(tasks.size()),
                       [&](const FormOf<Row>& row, int i) {
                         bindForm(client(), row, me, &VitalityScreen::bindRow);
                         const VitalityTask& task = tasks[static_cast<std::size_t>(i)];
                         // Ids are kept in the order the rows are built, so that entry i belongs
                         // to row i. The copy keeps a touch on the task its row shows, even when a
                         // push replaces the record while the screen is open.
                         taskIds_.push_back(task.id);
                         auto title = row.w(Row::KXTextPic222);
                         title->removeAllChildren();
                         richtext::creatTextPicOrPlain(client(), *title, task.title, kTextSize,
                                                       std::nullopt, 0.0f, 0.5f);
                         lists::showText(*row.w(Row::KXLabel223), std::to_string(task.done) + "/" +
                                                                      std::to_string(task.all));
                         lists::showText(*row.w(Row::KXLabel225),
                                         std::to_string(task.activity_point));
                         row.w(Row::KXWidget43)->setVisible(task.if_unlock);
                         auto when = row.w(Row::KXLabel228);
                         when->setVisible(!task.if_unlock);
                         if (!task.if_unlock) lists::showText(*when, task.open_time);
                       });
  lists::ListSlideControl(*list);
  client().get<Effects>().ListStepwiseAppear(list);
}

void VitalityScreen::onIndexSelected(host::WidgetEvent ev) { index_ = ev.index; }

void VitalityScreen::onTaskTouched(host::WidgetEvent) {
  // With no tasks the ids are empty, so even the starting index 0 stops here.
  if (index_ < 0 || index_ >= static_cast<int>(taskIds_.size())) return;
  const std::int64_t id = taskIds_[static_cast<std::size_t>(index_)];
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId{id});
}

// Reads the record as it is at the press, not as it was drawn, so a push received since then
// already counts. Only a chest that is not met returns a tip; an already claimed one just plays
// the sound.
std::optional<kit::Tip> VitalityScreen::tipOf(int chestIndex) {
  client().get<AudioPlayer>().playId(kButtonSound);
  const VitalityChest& chest =
      handle(client()).activity_data().gift[static_cast<std::size_t>(chestIndex)];
  if (chest.flag == VitalityChest::kNotMet)
    return kit::Tip{chest.des1, formats::ConvertRGB(ActivityHandle::kTipsColour), chest.des2};
  // A chest that is ready is claimed by its press.
  if (chest.flag == VitalityChest::kClaimable)
    handle(client()).claimChest(static_cast<std::int64_t>(chestIndex) + 1, self());
  return std::nullopt;
}

void VitalityScreen::wipe() {
  figures_ = {};
  taskIds_.clear();
  ScreenOf::wipe();
}

void VitalityScreen::onClose(host::WidgetEvent) {
  // A touch that still arrives after this finds no ids and does nothing.
  taskIds_.clear();
  index_ = 0;
  close();
}

}  // namespace pilgrim::activity
