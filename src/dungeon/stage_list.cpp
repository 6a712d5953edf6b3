/*
 * Shows the chapter page held by CopyHandle as a scrolling list of stages and turns the player's
 * touches into calls on that handle. A page notice rebuilds the whole screen, while box and
 * attempt notices redraw their own part. After a rebuild a chain runs: selectionStep picks a stage
 * and scrolls to it, step selects it or starts its unlock, and lockOpen takes it off the queue and
 * calls selectionStep again until no unlock is left. The page is looked up anew at each use, so
 * the screen keeps stage indices between calls, not pointers to records.
 */
#include "dungeon/stage_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/quick_entry.h"
#include "framework/formats.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/richtext.h"
#include "framework/openers.h"
#include "kit/openers.h"
#include "dungeon/sweep_dialog.h"
#include "messages/roll_messages.h"

namespace pilgrim::dungeon {

namespace {

using L = layouts::fuben_02;
using C = layouts::fuben_03;

constexpr int kSelectSound = 3;
constexpr int kConditionSize = 20;
constexpr int kTipsSize = 22;
constexpr host::Color3 kWhite{255, 255, 255};
constexpr host::Color3 kShort{255, 1, 1};
constexpr host::Color3 kBoxTitle{0xFF, 0xFC, 0x69};  // 16776297
constexpr const char* kAtlas = "fuben";
constexpr const char* kChest = "baoxiang";
constexpr const char* kStageLock = "guanqiasuo";
constexpr const char* kButtonGlow = "anniuguang";
constexpr const char* kSparks = "xingguang";
constexpr host::Point kScreenCentre{640, 360};
constexpr float kRewardScale = 0.6f;

// The widgets of one star box. A row's position in kBoxes is also the index into star_prize and
// the box number given to receiveBox, so reordering the rows would show and claim the wrong box.
struct Box {
  WidgetName<L> button, need, needMark, claimedMark;
};
constexpr std::array<Box, 3> kBoxes{{
    {L::KXWidget239, L::KXLabel35, L::KXWidget36, L::KXWidget37},
    {L::KXWidget236, L::KXLabel39, L::KXWidget40, L::KXWidget41},
    {L::KXWidget251, L::KXLabel43, L::KXWidget44, L::KXWidget45},
}};
struct RewardSlot {
  WidgetName<L> frame, icon;
};
// Slot k shows reward k of the selected stage; rewards past the last slot are not drawn.
constexpr std::array<RewardSlot, StageListScreen::kRewardSlots> kRewards{{
    {L::KXWidget311, L::KXWidget312},
    {L::KXWidget317, L::KXWidget318},
    {L::KXWidget320, L::KXWidget321},
    {L::KXWidget323, L::KXWidget324},
    {L::KXWidget326, L::KXWidget327},
}};
constexpr std::array<WidgetName<C>, 3> kStars{C::KXWidget8, C::KXWidget9, C::KXWidget10};

CopyHandle& copy(Client& c) { return c.get<CopyHandle>(); }

// Asks the host at each call, so the labels show the current value. A property the hero has no
// value for counts as 0.
std::int64_t heroProp(Client& c, int id) {
  return c.host().game().getGameHero().getPropValue(id).value_or(0);
}

// Gives a bar's position from 0 to 100: 45 of 60 is 75, and 130 of 120 is held at 100. A whole of
// zero or less gives 0, which avoids the division.
float percent(std::int64_t part, std::int64_t whole) {
  if (whole <= 0) return 0;
  return std::clamp(static_cast<float>(part) * 100.0f / static_cast<float>(whole), 0.0f, 100.0f);
}

// Without a picture the widget is given an empty one, so that it does not keep what it showed
// before.
void showPicture(const host::WidgetPtr& w, const std::optional<PictureSpec>& p) {
  if (!w) return;
  if (p) {
    lists::setPicture(w.get(), std::string(p->actorname), p->actionId);
  } else {
    w->setWidgetState(0, host::Picture{});
  }
}

}  // namespace

// ---------------------------------------------------------------- opening and drawing

void StageListScreen::transcriptMain(Client& client) {
  // The open screen drew the page when it heard of it; a new one draws it as it opens.
  open(client);
}

void StageListScreen::bind(Binder<StageListScreen, Layout>& b) {
  b.listIndex(L::ListScroll99, "fuben_02_ListScroll99_Event_IndexSelected",
              &StageListScreen::onIndexSelected);
  b.touch(L::KXWidget91, TouchEvent::UpInside, "fuben_02_KXWidget91_Event_TouchUpInside",
          &StageListScreen::onEnter);
  b.touch(L::KXWidget11, TouchEvent::UpInside, "fuben_02_KXWidget11_Event_TouchUpInside",
          &StageListScreen::onSweep);
  b.touch(L::KXWidget14, TouchEvent::UpInside, "fuben_02_KXWidget14_Event_TouchUpInside",
          &StageListScreen::onBuyStamina);
  b.touch(L::KXWidget608, TouchEvent::UpInside, "fuben_02_KXWidget608_Event_TouchUpInside",
          &StageListScreen::onBuyAttempts);
  b.touch(L::KXWidget169, TouchEvent::UpInside, "fuben_02_KXWidget169_Event_TouchUpInside",
          &StageListScreen::onRaisePower);
  b.touch(L::KXWidget1, TouchEvent::UpInside, "fuben_02_KXWidget1_Event_TouchUpInside",
          &StageListScreen::onClose);
  b.touch(L::ListScroll99, TouchEvent::UpInside, "fuben_02_ListScroll99_Event_TouchUpInside",
          &StageListScreen::onListTouched);
  // The position in this array is the tab number that onTab compares with currentChapter: 0 for
  // the normal page, 1 for the elite page.
  b.touchEach(std::array{L::KXWidget166, L::KXWidget168}, TouchEvent::DownUpNoDrag,
              "fuben_02_tab_Event_TouchDownUp_NoDrag", &StageListScreen::onTab);
  // A touch on a box may claim it instead of showing a tip; boxTip decides which.
  kit::TipCells<Layout>::bindWith(b, "fuben_02_box_Event_TouchDown", kBoxes, &Box::button,
                                  &StageListScreen::boxTip);
  kit::TipCells<Layout>::bind(b, "fuben_02_reward_Event_TouchDown", kRewards, &RewardSlot::frame);
}

// A drag may have changed the scroll offset by the time the touch ends, and the arrows depend on
// it.
void StageListScreen::onListTouched(host::WidgetEvent) { drawArrows(); }

void StageListScreen::bindCell(Binder<StageListScreen, Cell>& b) {
  b.touch(C::KXWidget2, TouchEvent::DownUpNoDrag, "fuben_03_Event_TouchDownUp_NoDrag",
          &StageListScreen::onCell);
}

void StageListScreen::onOpen() {
  follow(copy(client()).changes);
  auto& skeletons = client().host().skeletonPlayer();
  auto enter = w(L::KXWidget91);
  const auto size = enter->getContentSize();
  // Placed from the button's own size, 4 and -23 off its centre: a button of 200 by 100 puts the
  // glow at (104, 27). When no skeleton comes back the button simply goes without.
  if (auto glow = skeletons.createInUI(kButtonGlow, "chongzhi", size.width / 2 + 4,
                                       size.height / 2 - 23, true)) {
    enter->addChild(glow);
  }
  if (auto sparks = skeletons.createInUI(kSparks, "animation", kScreenCentre.x, kScreenCentre.y,
                                         true)) {
    form->addChild(sparks);
  }
  batchFixed();
  drawPage();
}

// Called once, from onOpen, because these widgets stay while the screen is open. The list's rows
// are refilled with each page, so batchCells handles them apart.
void StageListScreen::batchFixed() {
  auto& batches = client().get<BatchTools>();
  auto background = w(L::KXWidget2).ptr();
  batches.addBatchByTags(batches.obtainNewBatch(this), form,
                         {L::KXWidget2.desc(), L::KXWidget431.desc(), L::KXWidget433.desc(),
                          L::KXWidget752.desc()},
                         background);
  batches.addBatchByTags(batches.obtainNewBatch(this), form,
                         {L::KXWidget1.desc(), L::KXWidget14.desc(), L::KXWidget169.desc(),
                          L::KXWidget11.desc(), L::KXWidget91.desc(), L::KXWidget608.desc()},
                         background);
  std::vector<TagDescriptor> frames;
  for (const auto& slot : kRewards) frames.push_back(slot.frame.desc());
  batches.addBatchByTags(batches.obtainNewBatch(this), form, frames, background);
}

// Collects the same seven widgets from each row now in the list, so it has to run after the rows
// are refilled. The former batch is passed along when the new one is obtained.
void StageListScreen::batchCells() {
  auto& batches = client().get<BatchTools>();
  cellBatch_ = batches.obtainNewBatch(this, cellBatch_);
  auto list = w(L::ListScroll99);
  std::vector<host::WidgetPtr> nodes;
  for (int k = 0; k < list->getListNodeCount(); ++k) {
    FormOf<Cell> cell(list->getNodeByIndex(k));
    for (auto name : {C::KXWidget2, C::KXWidget3, C::KXWidget8, C::KXWidget9, C::KXWidget10,
                      C::KXWidget82, C::KXWidget79}) {
      nodes.push_back(cell.w(name).ptr());
    }
  }
  batches.addBatchByNodes(cellBatch_, nodes, list.ptr());
}

void StageListScreen::redraw(CopyChange what) {
  switch (what) {
    case CopyChange::Page: drawPage(); break;
    case CopyChange::Boxes: drawBoxes(); break;
    // setphypower writes the attempts text together with the stamina and the cost.
    case CopyChange::Attempts: setphypower(selected_); break;
    default: break;
  }
}

DungeonPageRecord* StageListScreen::page() const { return copy(client()).Copy_Data(); }

ShownTabs StageListScreen::shownTabs() const {
  const DungeonPageRecord* p = page();
  if (!p) return {};
  return {static_cast<int>(p->currentChapter), {}};
}

// Null when there is no page, no selection or an index past the page's stages, so callers test one
// pointer. It points into the cached page: do not keep it across a call that may change the cache.
const DungeonStageRecord* StageListScreen::selectedStage() const {
  const auto* p = page();
  if (!p || !selected_ || *selected_ >= p->stages.size()) return nullptr;
  return &p->stages[*selected_];
}

// Rebuilds the screen, and the order matters. Old selection and running actions go first, then the
// rows are drawn while freshly opened stages still carry lock 2 and so appear locked, and after
// that the 2 becomes 0 and the unlocks are queued.
void StageListScreen::drawPage() {
  DungeonPageRecord* p = page();
  if (!p) return;
  taskIndex_.reset();
  startIndex_ = 0;
  bool startFound = false;
  // In both searches the first match wins. A task stage that is not on the page leaves no task
  // mark, while a start stage that is not found leaves the start at 0.
  for (std::size_t k = 0; k < p->stages.size(); ++k) {
    if (!taskIndex_ && p->stages[k].leveluid == p->task_id) taskIndex_ = k;
    if (!startFound && p->stages[k].leveluid == p->current_id) {
      startIndex_ = k;
      startFound = true;
    }
  }
  selected_.reset();
  playerChoice_.reset();
  // An unlock or a scroll under way ends here.
  auto list = w(L::ListScroll99);
  // Delays wait on the list (selectionStep) and on the row nodes (jieLockSkeleton_show). Left
  // running, they would go on with the old page's indices.
  list->stopAllActions();
  for (int k = 0; k < list->getListNodeCount(); ++k) list->getNodeByIndex(k)->stopAllActions();
  // The stages up to and including the first locked one.
  shownCount_ = p->stages.size();
  // Locks 0, 2, 1, 1 stop at position 2 and give three rows. A lock of 2 does not end the count.
  for (std::size_t k = 0; k < p->stages.size(); ++k) {
    if (p->stages[k].lock == 1) {
      shownCount_ = k + 1;
      break;
    }
  }
  // A start stage beyond the last row is pulled back to it: start 4 with three rows becomes 2.
  // With no rows the test keeps the unsigned 0 - 1 from wrapping.
  if (shownCount_ > 0 && startIndex_ >= shownCount_) startIndex_ = shownCount_ - 1;

  const bool tabs = p->hasJingying != 0;
  w(L::KXWidget166)->setVisible(tabs);
  w(L::KXWidget168)->setVisible(tabs);
  if (tabs) {
    const bool elite = p->currentChapter == 1;
    lists::setPicture(w(L::KXWidget166).get(), kAtlas, elite ? 73 : 74);
    lists::setPicture(w(L::KXWidget168).get(), kAtlas, elite ? 72 : 71);
    // Lets onTab try the cache for this page before it asks the server.
    pageDrawn_[elite ? 1 : 0] = true;
  }
  drawBoxes();

  auto me = self();
  // Sized before the refill, because drawCell stores a row's figure here and skips an index past
  // the end.
  figures_.assign(shownCount_, nullptr);
  lists::refillRows<Cell>(
      client(), *list, static_cast<int>(shownCount_),
      [&](const FormOf<Cell>& cell) { bindForm(client(), cell, me, &StageListScreen::bindCell); },
      [&](const FormOf<Cell>& cell, int i) { drawCell(cell, static_cast<std::size_t>(i)); });
  batchCells();
  // The stages the latest battle opened are open from now on; their cells unlock in page order.
  unlocking_.clear();
  lastUnlocked_ = 0;
  // This writes to the cached page itself, so drawing it again shows these stages open and does
  // not repeat the unlock. Locks 0, 2, 2, 1 give the queue 1, 2 and a lastUnlocked_ of 2.
  for (std::size_t k = 0; k < p->stages.size(); ++k) {
    if (p->stages[k].lock != 2) continue;
    p->stages[k].lock = 0;
    unlocking_.push_back(k);
    lastUnlocked_ = k;
  }
  if (shownCount_ > 0) {
    selectionStep(std::nullopt);
  } else {
    // With no rows the stamina and power are still written, while the cost is blanked and the
    // attempts and reward frames are hidden.
    setphypower(std::nullopt);
    for (const auto& slot : kRewards) w(slot.frame)->setVisible(false);
  }
}

// Draws one row, clearing first what an earlier draw may have left in the figure and the lock
// place. It uses the page and the index unchecked: the page must exist and the index must lie
// within its stages, as it does in drawPage's refill.
void StageListScreen::drawCell(const FormOf<Cell>& cell, std::size_t index) {
  const DungeonPageRecord& p = *page();
  const DungeonStageRecord& s = p.stages[index];
  cell.w(C::KXLabel5)->setString(s.levelname);
  cell.w(C::KXWidget275)->setVisible(p.currentChapter == 1);
  cell.w(C::KXWidget82)->setVisible(taskIndex_ && *taskIndex_ == index);
  cell.w(C::KXWidget14)->setVisible(false);
  auto frame = cell.w(C::KXWidget3);
  auto figure = cell.w(C::KXWidget4);
  auto border = cell.w(C::KXWidget2);
  const bool condition = s.diff == 2;
  lists::setPicture(frame.get(), kAtlas, condition ? 58 : (s.diff == 1 ? 3 : 2));
  lists::setBtnBackground(border.get(), s.diff == 0 ? 1 : 4, s.diff == 0 ? 1 : 4, kAtlas);
  cell.w(C::KXWidget79)->setVisible(condition);
  cell.w(C::KXLabel5)->setVisible(!condition);
  figure->removeAllChildren();
  figure->setGray(false);
  figure->setWidgetState(0, host::Picture{});
  host::WidgetPtr skeleton;
  if (condition) {
    lists::setPicture(figure.get(), kAtlas, 59);
  } else {
    skeleton = client().get<Effects>().SetRoleSkeletonPicture(figure, s.actname, 1, 1.0f,
                                                              s.diff == 1 ? 1.0f : 0.0f,
                                                              s.diff == 1 ? 3.0f : 0.0f);
  }
  auto lockPlace = cell.w(C::KXWidget6);
  lockPlace->removeAllChildren();
  auto& skeletons = client().host().skeletonPlayer();
  // Locks 1 and 2 both count as closed here: a stage the latest battle opened starts out locked so
  // that its unlock can be played.
  const bool open = s.lock == 0;
  frame->setGray(!open);
  cell.w(C::KXWidget7)->setVisible(open);
  // Stars fill from the first: a starnum of 2 shows k = 0 and 1. A closed stage, or one without a
  // star count, shows none.
  for (std::size_t k = 0; k < kStars.size(); ++k) {
    cell.w(kStars[k])->setVisible(open && static_cast<std::int64_t>(k) < s.starnum.value_or(0));
  }
  if (condition) figure->setGray(!open);
  if (skeleton) skeletons.setTime(*skeleton, 0, open ? 1 : 0);
  // Kept for lockHalfOpen, which needs the figure again during the unlock. It is null for a
  // condition stage, which has a picture instead.
  if (index < figures_.size()) figures_[index] = skeleton;
  if (!open) {
    // The lock has to be the first child of its place, since jieLockSkeleton_show takes the first
    // child as the lock to play.
    if (auto lock = skeletons.createInUI(kStageLock, s.diff == 1 ? "jiesuo1" : "jiesuo2", 0, 0,
                                         false)) {
      lockPlace->addChild(lock);
      skeletons.setTime(*lock, 0, 0);
    }
    // Stays hidden until lockHalfOpen shows it again.
    if (skeleton && s.diff == 1) skeleton->setVisible(false);
  }
}

void StageListScreen::drawBoxes() {
  const DungeonPageRecord* p = page();
  if (!p) return;
  w(L::KXLabel32)->setString(std::to_string(p->star_num) + "/" + std::to_string(p->star_sum));
  w(L::KXScrollBar33)->setPercentage(percent(p->star_num, p->star_sum));
  auto& skeletons = client().host().skeletonPlayer();
  for (std::size_t k = 0; k < kBoxes.size(); ++k) {
    const auto& box = kBoxes[k];
    auto button = w(box.button);
    // A page never read in full has no boxes to show.
    button->setVisible(p->readInFull);
    if (!p->readInFull) continue;
    const StarBoxRecord& record = p->star_prize[k];
    const bool claimed = record.isreceive == kBoxClaimed;
    w(box.need)->setString(claimed ? std::string() : std::to_string(record.num));
    w(box.needMark)->setVisible(!claimed);
    w(box.claimedMark)->setVisible(claimed);
    // The state picks the animation, so the chest is made anew at each draw. Without removing the
    // old one, chests would pile up on the button.
    if (chests_[k]) chests_[k]->removeFromParent();
    chests_[k].reset();
    // A closed box keeps this animation whatever its position. For the second box, k = 1, claimed
    // gives "2haoxiangzi-3" and claimable "2haoxiangzi-4".
    std::string animation = "huise";
    if (claimed) animation = std::to_string(k + 1) + "haoxiangzi-3";
    if (record.isreceive == kBoxClaimable) animation = std::to_string(k + 1) + "haoxiangzi-4";
    auto size = button->getContentSize();
    chests_[k] = skeletons.createInUI(kChest, animation, size.width / 2, size.height / 2, true);
    // Under the need label and marks.
    if (chests_[k]) button->addChild(chests_[k], -1);
  }
}

// Serves both the player's touch and the automatic steps, so it leaves playerChoice_ alone; onCell
// records the choice itself.
void StageListScreen::select(std::size_t index) {
  selected_ = index;
  auto list = w(L::ListScroll99);
  for (int k = 0; k < list->getListNodeCount(); ++k) {
    auto mark = FormOf<Cell>(list->getNodeByIndex(k)).w(C::KXWidget14);
    if (static_cast<std::size_t>(k) == index) lists::setPicture(mark.get(), "ui", 15);
    mark->setVisible(static_cast<std::size_t>(k) == index);
  }
  drawDetails(index);
}

// The comparison is strict: with lastUnlocked_ at 3, a choice of 2 counts and a choice of 3 does
// not. When nothing was unlocked lastUnlocked_ is 0, so the answer is false.
bool StageListScreen::playerChoseEarlier() const {
  return playerChoice_ && *playerChoice_ < lastUnlocked_;
}

// Picks the next stage to go to: the front of the unlock queue, else the player's earlier choice,
// else the start stage. drawPage calls it with no previous stage, lockOpen with the one just
// unlocked. A queue entry past the rows shown is not played, and since the queue is in page order
// those behind it are past them too.
void StageListScreen::selectionStep(std::optional<std::size_t> previous) {
  drawArrows();
  std::size_t target = 0;
  bool unlocking = false;
  if (!unlocking_.empty() && unlocking_.front() < shownCount_) {
    target = unlocking_.front();
    unlocking = true;
  } else if (playerChoseEarlier()) {
    target = *playerChoice_;
  } else {
    // Set before the scroll ends, so a touch on enter or sweep in the meantime already acts on the
    // start stage.
    selected_ = startIndex_;
    target = startIndex_;
  }
  // 0.1 s a cell from the previous stage; from none the list jumps.
  const std::size_t cells =
      previous ? (target > *previous ? target - *previous : *previous - target) : 0;
  // The larger index comes first in the subtraction above, because an unsigned 2 - 5 would wrap.
  // Going from 5 to 2 is thus 3 cells and takes 0.3 s.
  const double seconds = kScrollPerCell * static_cast<double>(cells);
  auto list = w(L::ListScroll99);
  // Rows that fit in the view are not scrolled, though the wait below still applies to them.
  if (list->getContainerSize().width > list->getContentSize().width) {
    client().get<Effects>().getMoveAction(0, *list, static_cast<int>(target), seconds);
  }
  if (seconds <= 0) {
    step(target, previous, unlocking);
    return;
  }
  // The wait is an action on the list, so drawPage can cancel it with stopAllActions.
  list->runAction(actions::sequence(
      {actions::delay(seconds),
       actions::call(client().guard(),
                     whileOpen(&StageListScreen::step, target, previous, unlocking))}));
}

// Runs once the scroll has had its time. For an unlock it selects the stage, unless the player
// chose an earlier one, and starts the lock, which leads back to selectionStep. Otherwise it makes
// the final selection and the chain ends.
void StageListScreen::step(std::size_t target, std::optional<std::size_t> previous,
                           bool unlocking) {
  if (unlocking) {
    if (!playerChoseEarlier()) select(target);
    jieLockSkeleton_show(target);
    return;
  }
  // An empty previous is unequal to any index, so the first step after a draw selects its target.
  if (previous != target) select(target);
}

// Plays the lock's opening and splits its duration in two: a lock of 1.2 s calls lockHalfOpen at
// 0.6 s and lockOpen at 1.2 s.
void StageListScreen::jieLockSkeleton_show(std::size_t index) {
  auto node = w(L::ListScroll99)->getNodeByIndex(static_cast<int>(index));
  host::WidgetPtr lock;
  if (node) {
    auto children = FormOf<Cell>(node).w(C::KXWidget6)->getChildren();
    if (!children.empty()) lock = children.front();
  }
  // With no lock to play the stage is finished at once; otherwise the chain would stop here and
  // the stages behind it would stay locked on screen.
  if (!lock) {
    lockOpen(index);
    return;
  }
  auto& skeletons = client().host().skeletonPlayer();
  skeletons.setTime(*lock, 0, 1);
  const double half = skeletons.getDuration(*lock) / 2;
  // The node is not null here, since the lock was found inside it.
  node->runAction(actions::sequence(
      {actions::delay(half),
       actions::call(client().guard(), whileOpen(&StageListScreen::lockHalfOpen, index)),
       actions::delay(half),
       actions::call(client().guard(), whileOpen(&StageListScreen::lockOpen, index))}));
}

// Undoes the closed look drawCell gave the row. A figure is shown and started; a row without one,
// such as a condition stage, has its picture's grey removed instead.
void StageListScreen::lockHalfOpen(std::size_t index) {
  auto node = w(L::ListScroll99)->getNodeByIndex(static_cast<int>(index));
  if (!node) return;
  FormOf<Cell> cell(node);
  if (index < figures_.size() && figures_[index]) {
    figures_[index]->setVisible(true);
    client().host().skeletonPlayer().setTime(*figures_[index], 0, 1);
  } else {
    cell.w(C::KXWidget4)->setGray(false);
  }
  cell.w(C::KXWidget3)->setGray(false);
}

void StageListScreen::lockOpen(std::size_t index) {
  if (auto node = w(L::ListScroll99)->getNodeByIndex(static_cast<int>(index))) {
    FormOf<Cell>(node).w(C::KXWidget6)->removeAllChildren();
  }
  // Has to come before selectionStep, which reads the front of the queue: the same stage would
  // otherwise unlock again and again.
  if (!unlocking_.empty()) unlocking_.pop_front();
  selectionStep(index);
}

// The offset is 0 at the start of the list and falls below it as the list scrolls. With a view of
// 900 and rows of 1500, end is -600: at -200 both arrows show, at -600 just the first. Rows
// narrower than the view make end positive, and at offset 0 neither shows.
void StageListScreen::drawArrows() {
  auto list = w(L::ListScroll99);
  const float offset = list->getContentOffset().x;
  const float end = list->getContentSize().width - list->getContainerSize().width;
  w(L::KXWidget334)->setVisible(offset < 0);
  w(L::KXWidget32)->setVisible(offset > end);
}

// Fills the panel for one stage. A condition stage shows its condition text, any other stage the
// power it asks for beside the hero's own.
void StageListScreen::drawDetails(std::size_t index) {
  const DungeonPageRecord* p = page();
  if (!p || index >= p->stages.size()) return;
  const DungeonStageRecord& s = p->stages[index];
  setphypower(index);
  const bool condition = s.diff == 2;
  w(L::KXWidget431)->setVisible(!condition);
  w(L::KXWidget433)->setVisible(!condition);
  auto holder = w(L::KXWidget18);
  holder->setVisible(condition);
  holder->removeAllChildren();
  if (condition) {
    // The condition is the server's text: it shows as itself, never as markup.
    richtext::Span span{s.desc, kConditionSize};
    if (s.ismeet == 0) span.colour = kShort;
    richtext::creatTextPicInNode(client(), *holder, richtext::paragraph({span}), std::nullopt,
                                 0.5f, 1.0f);
  } else {
    const std::int64_t power = heroProp(client(), CopyHandle::kPowerProp);
    w(L::KXLabel15)->setString(std::to_string(s.fightpower));
    auto own = w(L::KXLabel17);
    own->setString(std::to_string(power));
    // Equal power is enough: 500 against 500 is white, 499 is red.
    own->setColor(s.fightpower <= power ? kWhite : kShort);
  }
  auto& effects = client().get<Effects>();
  for (std::size_t k = 0; k < kRewards.size(); ++k) {
    auto frame = w(kRewards[k].frame);
    auto icon = w(kRewards[k].icon);
    // Empties the slots the stage has no reward for, so that no icon of the stage shown before is
    // left in them.
    if (k >= s.awards.size()) {
      frame->setVisible(false);
      icon->setWidgetState(0, host::Picture{});
      continue;
    }
    const DungeonItemRecord& reward = s.awards[k];
    frame->setVisible(true);
    // A negative number stands for none: the frame then keeps the picture it had, and the particle
    // call below gets an empty value.
    if (reward.look.frame_small >= 0) lists::setPicture(frame.get(), "ui", reward.look.frame_small);
    if (reward.icon) {
      host::Picture picture;
      picture.atlas = std::string(reward.icon->actorname);
      picture.id = reward.icon->actionId;
      effects.widgetreplace2(icon, picture, 30, 0.18, nullptr, kRewardScale, kRewardScale);
    } else {
      showPicture(icon, std::nullopt);
    }
    Effects::ParticleOptions particle;
    particle.scaleX = kRewardScale;
    particle.scaleY = kRewardScale;
    effects.Particle_effect(reward.look.particle >= 0 ? std::optional<int>(reward.look.particle)
                                                      : std::nullopt,
                            frame, particle);
  }
}

// Writes the stamina, the power and one stage's cost and attempts. Without a stage given it takes
// the selected one; if there is none either, or the index is past the page, the cost is blanked
// and the attempts are hidden.
void StageListScreen::setphypower(std::optional<std::size_t> stage) {
  DungeonPageRecord* p = page();
  const std::int64_t stamina = heroProp(client(), CopyHandle::kStaminaProp);
  const std::int64_t power = heroProp(client(), CopyHandle::kPowerProp);
  w(L::KXLabel4)->setString(std::to_string(stamina) + "/" + std::to_string(ROLE_STAMINA_MAX));
  w(L::KXScrollBar5)->setPercentage(percent(stamina, ROLE_STAMINA_MAX));
  w(L::KXLabel7)->setString(std::to_string(power));
  if (!stage) stage = selected_;
  auto cost = w(L::KXLabel13);
  auto attempts = w(L::KXWidget752);
  if (!p || !stage || *stage >= p->stages.size()) {
    cost->setString("");
    attempts->setVisible(false);
    return;
  }
  const DungeonStageRecord& s = p->stages[*stage];
  cost->setString(std::to_string(s.phypower));
  cost->setColor(s.phypower <= stamina ? kWhite : kShort);
  // Attempts show on the elite page alone, and not for its condition stages.
  const bool showAttempts = p->currentChapter == 1 && s.diff != 2;
  attempts->setVisible(showAttempts);
  if (showAttempts) {
    w(L::KXLabel20)->setString(std::to_string(s.remainTimes) + "/" + std::to_string(s.sumTimes));
  }
}

// ---------------------------------------------------------------- the player's touches

void StageListScreen::onIndexSelected(host::WidgetEvent ev) {
  // onCell is not told which row was touched and reads it from here, so it relies on this event
  // coming first. A negative index is taken as row 0.
  recorded_ = ev.index >= 0 ? static_cast<std::size_t>(ev.index) : 0;
}

// The first touch on a row selects it, and a touch on the row already selected enters the stage.
void StageListScreen::onCell(host::WidgetEvent) {
  const auto* p = page();
  // The recorded index may date from a longer page, so it is checked against the rows now shown.
  if (!p || recorded_ >= shownCount_) return;
  if (selected_ && *selected_ == recorded_) {
    onEnter({});
    return;
  }
  client().get<AudioPlayer>().playId(kSelectSound);
  // Remembered for selectionStep and step, which respect this choice while unlocks are still
  // running.
  playerChoice_ = recorded_;
  select(recorded_);
}

void StageListScreen::onEnter(host::WidgetEvent) {
  if (const auto* s = selectedStage()) copy(client()).enterCopy(s->leveluid);
}

void StageListScreen::onSweep(host::WidgetEvent) {
  const auto* s = selectedStage();
  if (!s) return;
  auto& roll = client().get<RollMessages>();
  // Tested before the stars, so a condition stage gets its own message whatever its star count.
  if (s->diff == 2) {
    roll.msgBoxRoll_main("该关卡无法扫荡");
    return;
  }
  // A stage without a star count is taken as 0 stars and refused.
  if (s->starnum.value_or(0) != 3) {
    roll.msgBoxRoll_main("3星通关后才可扫荡副本");
    return;
  }
  // page() and selected_ can be used unchecked here, because selectedStage() returned a stage.
  SweepScreen::fuben_sd_Open(client(), SweepStage{page()->currentChapter, s->leveluid,
                                                  s->levelname, s->phypower, *selected_});
}

void StageListScreen::onBuyStamina(host::WidgetEvent) {
  // The selection is bound at the touch, so the later redraw shows the cost of the stage selected
  // then. whileOpen is there because the screen may have closed before the callback runs.
  auto redraw = whileOpen(&StageListScreen::setphypower, selected_);
  client().get<GlobleManager>().plusEvent(0, Value(Function([redraw](const List&) {
    redraw();
    return Value();
  })));
}

void StageListScreen::onBuyAttempts(host::WidgetEvent) {
  const auto* s = selectedStage();
  if (!s) return;
  const std::int64_t id = s->leveluid;
  Client* c = &client();
  // The callback holds the client and the stage's id, not the screen or a stage pointer. It looks
  // the stage up in the page current at that time, and an id not found there changes nothing.
  // Attempts of 0/5 become 5/5 in the record, and the notice then has the screen redraw them.
  copy(client()).eliteEnter(
      [c, id] {
        auto& h = c->get<CopyHandle>();
        if (auto* p = h.Copy_Data()) {
          if (auto* stage = p->stageById(id)) stage->remainTimes = stage->sumTimes;
        }
        h.changes.notify(CopyChange::Attempts);
      },
      id);
}

void StageListScreen::onRaisePower(host::WidgetEvent) {
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId::BecomeStronger);
}

void StageListScreen::onTab(int tab, host::WidgetEvent) {
  const auto* p = page();
  if (!p) return;
  const std::int64_t target = tab;
  if (target == p->currentChapter) return;
  // Copied, so the name no longer depends on the record p points to once the calls below change
  // the page.
  const std::string chapter = p->chaptername;
  // A page not drawn yet skips the cache. If showCached fails, control falls through to viewCopy
  // and the server is asked.
  if (pageDrawn_[static_cast<std::size_t>(target)] &&
      copy(client()).showCached(chapter, target)) {
    return;
  }
  copy(client()).viewCopy(chapter);
}

// Answers a touch on a star box by its state: a claimed box does nothing, a claimable one is
// claimed without a tip, and a closed one lists its rewards. The index is a position in kBoxes, so
// it fits star_prize.
std::optional<kit::Tip> StageListScreen::boxTip(int index) {
  const auto* p = page();
  if (!p || !p->readInFull) return std::nullopt;
  const auto k = static_cast<std::size_t>(index);
  const StarBoxRecord& box = p->star_prize[k];
  if (box.isreceive == kBoxClaimed) return std::nullopt;
  if (box.isreceive == kBoxClaimable) {
    copy(client()).receiveBox(whileOpen(&StageListScreen::boxClaimed, k), p->chaptername,
                              p->currentChapter, static_cast<std::int64_t>(k));
    return std::nullopt;
  }
  // One line a reward; the rewards' names are the server's texts: each shows as itself.
  std::vector<std::string> lines;
  for (const auto& reward : box.awards) {
    richtext::Span name{reward.name, kTipsSize, formats::ConvertRGB(reward.namecolor)};
    // An empty numstr stands for one and is written out as 1, so the line reads as the name, the
    // sign and the number.
    lines.push_back(richtext::paragraph(
        {name, {" × ", kTipsSize}, {reward.numstr.empty() ? "1" : reward.numstr, kTipsSize}}));
  }
  const std::string text = lines.empty() ? std::string() : richtext::container(lines);
  return kit::Tip{"奖励", kBoxTitle, text};
}

// Opens the award window after a claim. The rewards are read from the page at this moment, not
// kept from the touch, so the record must still hold them.
void StageListScreen::boxClaimed(std::size_t box) {
  const auto* p = page();
  if (!p) return;
  List rewards;
  for (const auto& reward : p->star_prize[box].awards) rewards.push_back(rewards::toValue(reward));
  // Counted before the list is moved into the call; afterwards its size could no longer be relied
  // on.
  const auto count = static_cast<std::int64_t>(rewards.size());
  client().get<Openers>().open(openers::boxAwardsMain, std::move(rewards), count,
                               static_cast<std::int64_t>(box), 0);
}

std::optional<kit::Tip> StageListScreen::tipOf(int index) {
  const auto* s = selectedStage();
  if (!s) return std::nullopt;
  const auto k = static_cast<std::size_t>(index);
  // A slot can lie past the stage's rewards, since the number of slots is fixed and the number of
  // rewards is not.
  if (k >= s->awards.size()) return std::nullopt;
  const auto& reward = s->awards[k];
  return kit::Tip{reward.name, formats::ConvertRGB(reward.look.namecolor), reward.desc};
}

void StageListScreen::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::dungeon
