/*
 * Draws the event screen and the final reward popup from the `FsHandle` records, turns taps into
 * requests, and repaints on their completions or on a `GoalsChange`. Selections are kept from 0
 * while the records count days, groups and goals from 1, so lookups and requests add 1. A tap
 * inside a list row relies on the list's index event having stored that row first, in
 * `netSelected_` or `receiveSelect_`. Choosing a day resets the group, then redraws days, tabs and
 * goals in that order. The popup shares the reward and claim state helpers with the goal rows.
 */
#include "goals/goal_screens.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"

namespace pilgrim::goals {

namespace {

using L = layouts::fs_01;
using D = layouts::fs_02;
using G = layouts::fs_03;
using F = layouts::fs_04;

constexpr int kClaimSound = 27;
constexpr float kRowRewardScale = 0.6f;
constexpr const char* kSheet = "fangsong";
// Picture numbers within `kSheet` for a day row's button; `drawDays` swaps them to move the
// highlight.
constexpr int kDayNormal = 5, kDaySelected = 6;
// Picture numbers within `kSheet` for the group tabs; `drawTabPictures` gives the selected one to
// a single tab and the normal one to the rest.
constexpr int kTabSelected = 11, kTabNormal = 12;
constexpr const char* kMarkSkeleton = "gantanhao";
constexpr const char* kMarkAnimation = "animation";
constexpr const char* kCaption = "满足条件";
constexpr int kCaptionColour = 0x95D3E0;  // 149, 211, 224
constexpr int kVertical = 1;

// The widgets of one group tab. An entry's position in `kTabWidgets` is the group's index from 0,
// which `onGroup` stores as the selection, so the order of the entries must follow the groups.
struct Tab {
  WidgetName<L> button, title, mark;
};
constexpr std::array<Tab, EventScreen::kTabs> kTabWidgets{{
    {L::KXWidget16, L::KXLabel21, L::KXWidget26},
    {L::KXWidget20, L::KXLabel231, L::KXWidget28},
    {L::KXWidget19, L::KXLabel24, L::KXWidget29},
    {L::KXWidget18, L::KXLabel25, L::KXWidget30},
}};

// The widgets of one reward slot in a goal row. Entry k shows reward k of the goal, and the claim
// flies reward k from the same entry's frame, so the order ties drawing and flight together.
struct RowSlot {
  WidgetName<G> icon, count, frame;
};
constexpr std::array<RowSlot, EventScreen::kRewardSlots> kRowSlots{{
    {G::KXWidget143, G::KXLabel145, G::KXWidget142},
    {G::KXWidget161, G::KXLabel163, G::KXWidget160},
    {G::KXWidget157, G::KXLabel159, G::KXWidget156},
    {G::KXWidget153, G::KXLabel155, G::KXWidget152},
}};

// As `RowSlot`, for the popup, whose slots also show the reward's name.
struct FinalSlot {
  WidgetName<F> name, icon, count, frame;
};
constexpr std::array<FinalSlot, FinalRewardPopup::kSlots> kFinalSlots{{
    {F::KXLabel234, F::KXWidget235, F::KXLabel237, F::KXWidget232},
    {F::KXLabel258, F::KXWidget259, F::KXLabel261, F::KXWidget256},
    {F::KXLabel252, F::KXWidget253, F::KXLabel255, F::KXWidget250},
    {F::KXLabel246, F::KXWidget247, F::KXLabel249, F::KXWidget244},
}};

FsHandle& handle(Client& c) { return c.get<FsHandle>(); }

// A mark whose flag is 1 shows the looping exclamation skeleton; any other flag, or none, none.
void showMark(Client& c, host::Widget& mark, std::optional<std::int64_t> flag) {
  if (flag && *flag == 1) {
    actions::setBtnSkeletonAniState(c, mark, 0, kMarkSkeleton, kMarkAnimation, 0, 0, true);
  } else {
    // Needed for a flag of 0 as well: a widget that showed the skeleton before would otherwise
    // keep it.
    lists::showPicture(mark, std::nullopt);
  }
}

// Claimed: the mark and no button; claimable: the button in colour; else the button greyed,
// which still takes a tap (the server judges).
void showClaimState(host::Widget& button, host::Widget& claimedMark, std::int64_t state) {
  // A state other than 1 or 2 falls to the greyed button. The grey is set both ways, so a button
  // greyed at state 0 regains its colour when the state becomes 1.
  const bool claimed = state == kClaimed;
  claimedMark.setVisible(claimed);
  button.setVisible(!claimed);
  if (!claimed) lists::setBtnGray(&button, state != kClaimable);
}

// The slot's reward as the fly to the bag draws it.
Effects::RewardItem flyItem(const rewards::RewardRecord& r) {
  // The flight uses the reward's `frame`, while the slots draw `frame_small`. A missing icon or a
  // negative particle leaves that field of the item unset.
  Effects::RewardItem item;
  item.frame = host::Picture{"ui", r.frame};
  if (r.icon) item.icon = host::Picture{std::string(r.icon->actorname), r.icon->actionId};
  item.num = r.num;
  if (r.particle >= 0) item.particle = r.particle;
  return item;
}

// Fills one slot for both the goal rows and the popup. The frame is made visible first because the
// same slot may have been hidden for want of a reward. Without a scale the icon is given none and
// the particle is drawn at 1.0; goal rows pass 0.6 for both.
void showReward(Client& c, host::Widget& frame, host::Widget& icon, host::Widget& count,
                const rewards::RewardRecord& r, std::optional<float> scale) {
  frame.setVisible(true);
  lists::showPicture(frame, "ui", static_cast<int>(r.frame_small));
  lists::showPicture(icon, r.icon, scale);
  lists::showText(count, formats::ReturnNumStrByNum(static_cast<double>(r.num), 1, 1));
  const float s = scale.value_or(1.0f);
  // A negative particle number is passed on as no particle, but the call is still made, so the
  // slot's effect is decided anew with each reward drawn.
  c.get<Effects>().Particle_effect(r.particle >= 0 ? std::optional<int>(r.particle) : std::nullopt,
                                   icon.shared_from_this(),
                                   Effects::ParticleOptions{.scaleX = s, .scaleY = s});
}

}  // namespace

// ============================================================================ fs_01

void EventScreen::bind(Binder<EventScreen, Layout>& b) {
  b.touch(L::KXWidget5, TouchEvent::UpInside, "fs_01_Close", &EventScreen::onClose);
  b.touch(L::KXWidget8, TouchEvent::UpInside, "fs_01_FinalReward", &EventScreen::onFinalReward);
  // Keeps the touched day row for `onDay`, whose own event is not read for a row number; the goal
  // list below does the same for claims and tips.
  b.listIndex(L::ListScroll31, "fs_01_ListScroll31_Event_IndexSelected", &EventScreen::onDayIndex);
  b.touchEach(kTabWidgets, &Tab::button, TouchEvent::UpInside, "fs_01_Group_Event_TouchUpInside",
              &EventScreen::onGroup);
  b.listIndex(L::ListScroll40, "fs_01_ListScroll40_Event_IndexSelected",
              &EventScreen::onGoalIndex);
}

void EventScreen::bindDayRow(Binder<EventScreen, DayRow>& b) {
  b.touch(D::KXWidget33, TouchEvent::DownUpNoDrag, "fs_02_Day_Event_TouchDownUp",
          &EventScreen::onDay);
}

void EventScreen::bindGoalRow(Binder<EventScreen, GoalRow>& b) {
  b.touch(G::KXWidget146, TouchEvent::DownUpNoDrag, "fs_03_Claim_Event_TouchDownUp",
          &EventScreen::onClaim);
  kit::TipCells<GoalRow>::bind(b, "fs_03_Award_Event_TouchDown", kRowSlots, &RowSlot::icon);
  b.touch(G::KXWidget79, TouchEvent::DownUpNoDrag, "fs_03_Background_Event_TouchDownUp",
          &EventScreen::onGoalBackground);
}

void EventScreen::onOpen() {
  follow(handle(client()).changes);
  // The records give 0 when no detail has come since the opening; that would make -1, so it is
  // raised to the first day. A current day of 3 selects index 2.
  daySelected_ = static_cast<int>(std::max<std::int64_t>(handle(client()).curDay() - 1, 0));
  netSelected_ = 0;
  rewardSelect_ = 0;
  receiveSelect_ = 0;
  drawHeader();
  drawDays();
  drawGroups();
}

// Repaints just the widget a change names instead of refilling a list. The change says only what
// moved; the value is read back from the records. A change for a day or group not on show needs no
// drawing, since selecting it later draws from the same records.
void EventScreen::redraw(const GoalsChange& what) {
  Client& c = client();
  const FsHandle& h = handle(c);
  const std::int64_t shownDay = daySelected_ + 1;
  switch (what.kind) {
    case GoalsChange::FinalMark: {
      const auto& header = h.fsExtraData();
      showMark(c, *w(L::KXWidget92), header ? std::optional(header->postTarget) : std::nullopt);
      break;
    }
    case GoalsChange::DayMark:
      // The change counts days from 1 and the list from 0, so day 3 is node 2. Without such a row
      // there is nothing to repaint.
      if (auto node = lists::getNodeByIndex(*w(L::ListScroll31), static_cast<int>(what.day - 1))) {
        showMark(c, *FormOf<DayRow>(node).w(D::KXWidget34), h.dayMark(what.day));
      }
      break;
    case GoalsChange::GroupMark: {
      // The group must have a visible tab: on the shown day, within the four tabs and within the
      // groups the day holds. The lower bound matters too, as group 0 would turn into a huge index
      // after the subtraction and cast.
      const auto* groups = h.day(what.day);
      if (what.day != shownDay || !groups || what.group < 1 || what.group > kTabs ||
          what.group > static_cast<std::int64_t>(groups->size())) {
        break;
      }
      showMark(c, *w(kTabWidgets[static_cast<std::size_t>(what.group - 1)].mark),
               h.groupMark(what.day, what.group));
      break;
    }
    case GoalsChange::GoalState:
      if (what.day != shownDay || what.group != rewardSelect_ + 1) break;
      if (auto node = lists::getNodeByIndex(*w(L::ListScroll40), static_cast<int>(what.goal - 1))) {
        drawGoalState(FormOf<GoalRow>(node), what.goal);
      }
      break;
  }
}

void EventScreen::drawHeader() {
  Client& c = client();
  const auto& header = handle(c).fsExtraData();
  lists::showText(*w(L::KXLabel7), header ? header->desc : "");
  // Set before `tick`, which subtracts the elapsed count from it. The direct `tick(0)` shows the
  // time at once rather than after the first interval, and with no time left the countdown is
  // never started.
  startTime_ = header ? header->time : 0;
  tick(0);
  if (startTime_ > 0) {
    countdown_.startCounting(1.0, whileOpen(&EventScreen::tick));
  }
  showMark(c, *w(L::KXWidget92), header ? std::optional(header->postTarget) : std::nullopt);
}

void EventScreen::tick(std::int64_t elapsed) {
  // The time left is worked out from the start each time rather than counted down in a field: 90
  // at the start and 30 elapsed give 60. At 90 elapsed it shows 0 and stops; a larger count is
  // also shown as 0.
  const std::int64_t left = startTime_ - elapsed;
  lists::showText(*w(L::KXLabel22), formats::formatDayDateStr(std::max<std::int64_t>(left, 0)));
  if (left > 0) return;
  countdown_.stop();
}

// Refills the day list and moves the highlight to `daySelected_`, which must be set beforehand.
// The row callback reads the header unchecked; that holds because without a header the row count
// is 0.
void EventScreen::drawDays() {
  Client& c = client();
  const FsHandle& h = handle(c);
  const auto& header = h.fsExtraData();
  const int days = header ? static_cast<int>(header->days) : 0;
  auto list = w(L::ListScroll31);
  auto me = self();
  // The old row gets its normal picture back before the refill, as the callback below does not set
  // that picture. The reference is weak and the widget may be gone, so both are checked.
  if (auto old = highlighted_.lock(); old && old->isLive()) {
    lists::showPicture(*FormOf<DayRow>(old).w(D::KXWidget33), kSheet, kDayNormal);
  }
  highlighted_.reset();
  lists::fillRows<DayRow>(c, *list, days, [&](const FormOf<DayRow>& row, int i) {
    bindForm(c, row, me, &EventScreen::bindDayRow);
    const auto k = static_cast<std::size_t>(i);
    // The number of days and the list of titles are separate values, so a day beyond the titles
    // gets an empty text.
    lists::showText(*row.w(D::KXLabel406), k < header->titles.size() ? header->titles[k] : "");
    showMark(c, *row.w(D::KXWidget34), h.dayMark(i + 1));
  });
  // The selected day can lie beyond the rows, for instance when no header is stored; then no row
  // is highlighted and the list is not moved.
  if (list->getListNodeCount() <= daySelected_) return;
  auto node = lists::getNodeByIndex(*list, daySelected_);
  if (!node) return;
  lists::showPicture(*FormOf<DayRow>(node).w(D::KXWidget33), kSheet, kDaySelected);
  highlighted_ = node;
  c.get<Effects>().getMoveAction(kVertical, *list, daySelected_, 0.0);
}

// Expects `daySelected_` and `rewardSelect_` to be set already. Tabs beyond the day's groups are
// hidden: a day with two groups shows the first two tabs. Groups beyond the fourth have no tab.
void EventScreen::drawGroups() {
  Client& c = client();
  const FsHandle& h = handle(c);
  const std::int64_t dayNo = daySelected_ + 1;
  // A day whose detail is not here leaves the tabs and the goals as they were.
  if (const auto* groups = h.day(dayNo)) {
    for (std::size_t g = 0; g < kTabWidgets.size(); ++g) {
      const bool has = g < groups->size();
      w(kTabWidgets[g].button)->setVisible(has);
      if (!has) continue;
      lists::showText(*w(kTabWidgets[g].title), (*groups)[g].title);
      showMark(c, *w(kTabWidgets[g].mark), h.groupMark(dayNo, static_cast<std::int64_t>(g) + 1));
    }
  }
  drawTabPictures();
  drawGoals();
}

void EventScreen::drawTabPictures() {
  for (std::size_t g = 0; g < kTabWidgets.size(); ++g) {
    lists::showPicture(*w(kTabWidgets[g].button), kSheet,
                       static_cast<int>(g) == rewardSelect_ ? kTabSelected : kTabNormal);
  }
}

void EventScreen::drawGoals() {
  Client& c = client();
  const FsHandle& h = handle(c);
  const std::int64_t dayNo = daySelected_ + 1;
  const auto* groups = h.day(dayNo);
  // Guards the index below: the day may not be loaded, or it may hold fewer groups than the
  // selection. The list then keeps its rows.
  if (!groups || rewardSelect_ < 0 || rewardSelect_ >= static_cast<int>(groups->size())) return;
  const GoalGroup& group = (*groups)[static_cast<std::size_t>(rewardSelect_)];
  auto me = self();
  lists::fillRows<GoalRow>(
      c, *w(L::ListScroll40), static_cast<int>(group.goals.size()),
      [&](const FormOf<GoalRow>& row, int i) {
        bindForm(c, row, me, &EventScreen::bindGoalRow);
        const Goal& goal = group.goals[static_cast<std::size_t>(i)];
        lists::showText(*row.w(G::KXLabel164), goal.desc);
        lists::showText(*row.w(G::KXLabel59), kCaption, kCaptionColour);
        for (std::size_t k = 0; k < kRowSlots.size(); ++k) {
          auto frame = row.w(kRowSlots[k].frame);
          // Slots past the goal's last reward are hidden, which also clears what an earlier fill
          // left there. Rewards past the fourth are not drawn.
          if (k >= goal.rewards.size()) {
            frame->setVisible(false);
            continue;
          }
          showReward(c, *frame, *row.w(kRowSlots[k].icon), *row.w(kRowSlots[k].count),
                     goal.rewards[k], kRowRewardScale);
        }
        drawGoalState(row, i + 1);
      });
}

// Draws the parts of a goal row that depend on its claim state, both during a fill and for a
// single pushed change. An unknown state counts as not claimed for the progress text, so the
// progress is shown.
void EventScreen::drawGoalState(const FormOf<GoalRow>& row, std::int64_t goalNo) {
  const FsHandle& h = handle(client());
  const std::int64_t dayNo = daySelected_ + 1, groupNo = rewardSelect_ + 1;
  const auto state = h.goalState(dayNo, groupNo, goalNo);
  // A claimed goal shows no progress: what it reached no longer matters.
  const Goal* goal = h.goal(dayNo, groupNo, goalNo);
  lists::showText(*row.w(G::KXLabel147),
                  goal && state.value_or(0) != kClaimed ? goal->progress : "");
  // With no state stored the button and the mark stay as they are.
  if (state) showClaimState(*row.w(G::KXWidget146), *row.w(G::KXWidget124), *state);
}

// A loaded day is shown at once from the records. Otherwise its detail is asked for and
// `daySelected_` stays as it is until the answer, so the screen goes on showing the old day
// consistently.
void EventScreen::onDay(host::WidgetEvent) {
  FsHandle& h = handle(client());
  if (h.day(netSelected_ + 1)) {
    daySelected_ = netSelected_;
    daySelected();
    return;
  }
  h.sendBigGiftDayInfo(netSelected_ + 1, whileOpen(&EventScreen::dayLoaded), self());
}

void EventScreen::dayLoaded() {
  // The day is taken from the records, not from `netSelected_`, which another touch may have
  // changed while the request was under way.
  daySelected_ = static_cast<int>(std::max<std::int64_t>(handle(client()).curDay() - 1, 0));
  daySelected();
}

void EventScreen::daySelected() {
  // Reset before drawing, because the new day may have fewer groups than the index selected on the
  // old one.
  rewardSelect_ = 0;
  drawDays();
  drawGroups();
}

void EventScreen::onGroup(int group, host::WidgetEvent) {
  rewardSelect_ = group;
  drawTabPictures();
  drawGoals();
}

void EventScreen::onClaim(host::WidgetEvent) {
  // The three numbers are fixed here and handed to the completion, so touching another row before
  // the answer does not change which goal's rewards fly.
  const std::int64_t dayNo = daySelected_ + 1, groupNo = rewardSelect_ + 1,
                     goalNo = receiveSelect_ + 1;
  handle(client()).sendBigGiftReward(
      dayNo, groupNo, goalNo, whileOpen(&EventScreen::claimed, dayNo, groupNo, goalNo), self());
}

// Runs when the claim's request completes. The redraw and the sound come whatever is selected by
// then, but the rewards fly only if the claimed goal's day and group are still shown; otherwise
// the row at that index would belong to another goal.
void EventScreen::claimed(std::int64_t dayNo, std::int64_t groupNo, std::int64_t goalNo) {
  Client& c = client();
  drawTabPictures();
  drawGoals();
  c.get<AudioPlayer>().playId(kClaimSound);
  if (dayNo != daySelected_ + 1 || groupNo != rewardSelect_ + 1) return;
  const Goal* goal = handle(c).goal(dayNo, groupNo, goalNo);
  // Looked up after `drawGoals` has refilled the list, so the frames come from the rows now on
  // screen.
  auto node = lists::getNodeByIndex(*w(L::ListScroll40), static_cast<int>(goalNo - 1));
  if (!goal || !node) return;
  FormOf<GoalRow> row(node);
  std::vector<host::WidgetPtr> frames;
  std::vector<std::optional<Effects::RewardItem>> items;
  // Stops at the shorter of rewards and slots, and adds to both lists together, so frame k always
  // belongs to item k.
  for (std::size_t k = 0; k < goal->rewards.size() && k < kRowSlots.size(); ++k) {
    frames.push_back(row.w(kRowSlots[k].frame).ptr());
    items.push_back(flyItem(goal->rewards[k]));
  }
  if (!items.empty()) c.get<Effects>().nodefloatup2(frames, items);
}

std::optional<kit::Tip> EventScreen::tipOf(int cell) {
  // The goal comes from the row last touched, so the list's index event has to precede the press.
  // A slot with no reward behind it gives no tip.
  const Goal* goal =
      handle(client()).goal(daySelected_ + 1, rewardSelect_ + 1, receiveSelect_ + 1);
  if (!goal || cell >= static_cast<int>(goal->rewards.size())) return std::nullopt;
  const rewards::RewardRecord& r = goal->rewards[static_cast<std::size_t>(cell)];
  return kit::Tip{r.name, formats::ConvertRGB(r.namecolor), r.desc};
}

void EventScreen::onFinalReward(host::WidgetEvent) {
  handle(client()).sendBigGiftTotal(whileOpen(&EventScreen::finalLoaded), self());
}

// The popup opens only from this completion, because its `onOpen` draws the final reward once and
// later changes refresh nothing but the claim state.
void EventScreen::finalLoaded() { FinalRewardPopup::open(client()); }

void EventScreen::onClose(host::WidgetEvent) { close(); }

// ============================================================================ fs_04

void FinalRewardPopup::bind(Binder<FinalRewardPopup, Layout>& b) {
  b.touch(F::KXWidget264, TouchEvent::UpInside, "fs_04_Claim", &FinalRewardPopup::onClaim);
  kit::TipCells<Layout>::bind(b, "fs_04_Award_Event_TouchDown", kFinalSlots, &FinalSlot::icon);
  b.touch(F::KXWidget201, TouchEvent::UpInside, "fs_04_Close", &FinalRewardPopup::onClose);
}

void FinalRewardPopup::onOpen() {
  Client& c = client();
  follow(handle(c).changes);
  const auto& rec = handle(c).fsFinalItemData();
  // No record counts as zero rewards: every slot is hidden and the description is left empty.
  const std::size_t n = rec ? rec->rewards.size() : 0;
  for (std::size_t k = 0; k < kFinalSlots.size(); ++k) {
    const FinalSlot& slot = kFinalSlots[k];
    if (k >= n) {
      w(slot.frame)->setVisible(false);
      continue;
    }
    const rewards::RewardRecord& r = rec->rewards[k];
    lists::showText(*w(slot.name), r.name);
    showReward(c, *w(slot.frame), *w(slot.icon), *w(slot.count), r, std::nullopt);
  }
  lists::showText(*w(F::KXLabel267), rec ? rec->desc : "");
  drawState();
}

void FinalRewardPopup::redraw(const GoalsChange& what) {
  if (what.kind == GoalsChange::FinalMark) drawState();
}

void FinalRewardPopup::drawState() {
  const auto& header = handle(client()).fsExtraData();
  // The final reward's claim state is in the header, not in the final reward's record. Without a
  // header it is taken as 0, which shows the greyed button.
  showClaimState(*w(F::KXWidget264), *w(F::KXWidget332), header ? header->postTarget : 0);
}

void FinalRewardPopup::onClaim(host::WidgetEvent) {
  // Goals count from 1, so three zeros cannot be mistaken for one.
  handle(client()).sendBigGiftReward(0, 0, 0, whileOpen(&FinalRewardPopup::claimed), self());
}

void FinalRewardPopup::claimed() {
  Client& c = client();
  c.get<AudioPlayer>().playId(kClaimSound);
  const auto& rec = handle(c).fsFinalItemData();
  std::vector<host::WidgetPtr> frames;
  std::vector<std::optional<Effects::RewardItem>> items;
  // The record is tested in the loop condition, so a missing one leaves both lists empty and leads
  // to the immediate close below.
  for (std::size_t k = 0; rec && k < rec->rewards.size() && k < kFinalSlots.size(); ++k) {
    frames.push_back(w(kFinalSlots[k].frame).ptr());
    items.push_back(flyItem(rec->rewards[k]));
  }
  // The popup goes when its last reward has flown; with nothing to fly it goes at once.
  if (items.empty()) {
    close();
    return;
  }
  // Closing is left to the flight's completion, since the rewards start from this popup's own
  // frames.
  c.get<Effects>().nodefloatup2(frames, items, whileOpen(&FinalRewardPopup::flown));
}

void FinalRewardPopup::flown() { close(); }

std::optional<kit::Tip> FinalRewardPopup::tipOf(int cell) {
  const auto& rec = handle(client()).fsFinalItemData();
  // The record is checked at each press, and a cell past its last reward gives no tip.
  if (!rec || cell >= static_cast<int>(rec->rewards.size())) return std::nullopt;
  const rewards::RewardRecord& r = rec->rewards[static_cast<std::size_t>(cell)];
  return kit::Tip{r.name, formats::ConvertRGB(r.namecolor), r.desc};
}

void FinalRewardPopup::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::goals
