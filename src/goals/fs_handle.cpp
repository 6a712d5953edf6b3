/*
 * Keeps the records of a multi-day goal event as the server pushes them: the header, the goals of
 * each day, the final reward, the day and group marks and the claim states. Each reader parses its
 * whole push into locals, gives up if it ended early, and only then stores. Data tied to a day is
 * accepted only within the day count of the header, so the header has to arrive first. Marks and
 * states are compared with the stored ones, and the differences are notified after storing.
 * Opening the event empties everything before asking the server, and the queries return null or
 * nothing for what has not come.
 */
#include "goals/fs_handle.h"

#include <utility>

#include "core/client.h"
#include "goals/requests.h"
#include "network/push_reader.h"
#include "network/response_service.h"

namespace pilgrim::goals {

namespace {

// How every drop of a day the header did not announce begins.
constexpr const char* kOutsideTheEvent = "multi-day goals: a day outside the event: ";

// Days, groups and goals count from 1, so the index is shifted here in one place. With 3 elements,
// 3 gives v[2], while 0 and 4 give null. The pointer leads into the vector and ends with it.
template <class T>
const T* at(const std::vector<T>& v, std::int64_t oneBased) {
  if (oneBased < 1 || oneBased > static_cast<std::int64_t>(v.size())) return nullptr;
  return &v[static_cast<std::size_t>(oneBased - 1)];
}

}  // namespace

// Must be asked after the last read and before the first store: a true result tells the reader to
// return with the records untouched.
bool FsHandle::ended(const PushReader& in, const char* what) {
  if (!in.exhausted()) return false;
  client_.log().line(std::string("multi-day goals: ") + what +
                     ": the push ended early; the records stay as they were");
  return true;
}

std::string FsHandle::eventDays() const {
  return header_ ? "the event has " + std::to_string(header_->days) + " days"
                 : "no header came since the opening";
}

bool FsHandle::dayKnown(std::int64_t day, const char* what) {
  // Without a header no day is known. With 7 days, 1 to 7 pass, while 0 and 8 are logged and
  // dropped.
  if (header_ && day >= 1 && day <= header_->days) return true;
  client_.log().line(std::string(kOutsideTheEvent) + what + " of day " + std::to_string(day) +
                     " dropped (" + eventDays() + ")");
  return false;
}

// Tells how many leading groups of a push to keep. For a day holding 3 groups, 5 incoming ones are
// cut to 3 and 2 are logged as dropped; while the day's detail has not come there is nothing to
// compare with, and n is returned unchanged.
std::size_t FsHandle::groupsKept(std::int64_t day, std::size_t n, const char* what) {
  // The parameter hides the method of the same name, hence this->.
  const auto* groups = this->day(day);
  if (!groups || n <= groups->size()) return n;
  client_.log().line("multi-day goals: groups outside the day: " + std::string(what) + " of " +
                     std::to_string(n - groups->size()) + " groups day " + std::to_string(day) +
                     " does not hold dropped");
  return groups->size();
}

// ---------------------------------------------------------------- pushes

void FsHandle::getBigGiftData() {
  PushReader in(client_.host().network());
  EventHeader next;
  next.postTarget = in.b();
  next.desc = in.w();
  next.time = in.i();
  next.days = PushReader::count(in.b());
  // The exhausted test ends the loop as soon as the data runs out, whatever count the push
  // announced; the other readers' loops do the same.
  for (std::int64_t k = 0; k < next.days && !in.exhausted(); ++k) next.titles.push_back(in.s());
  if (ended(in, "header")) return;
  // Compared before the move overwrites the old header. The first header notifies nothing, and a
  // later one does so only when postTarget differs.
  const bool redraw = header_ && header_->postTarget != next.postTarget;
  header_ = std::move(next);
  if (redraw) changes.notify({GoalsChange::FinalMark});
}

void FsHandle::getBigGiftListData() {
  PushReader in(client_.host().network());
  const std::int64_t dayNo = in.b();
  const std::int64_t n = PushReader::count(in.b());
  std::vector<GoalGroup> groups;
  for (std::int64_t g = 0; g < n && !in.exhausted(); ++g) {
    GoalGroup group;
    group.title = in.s();
    const std::int64_t m = PushReader::count(in.b());
    for (std::int64_t k = 0; k < m && !in.exhausted(); ++k) {
      Goal goal;
      goal.desc = in.s();
      goal.progress = in.s();
      goal.rewards = rewards::readRewards(in, in.b());
      group.goals.push_back(std::move(goal));
    }
    groups.push_back(std::move(group));
  }
  // The early end is tested first, so a day number from a cut push is not reported as a day
  // outside the event.
  if (ended(in, "day detail") || !dayKnown(dayNo, "the detail")) return;
  // The day's groups are replaced whole, not merged, and the day becomes the current one. Pointers
  // handed out earlier by day() or goal() for this day's contents must not be used after this.
  days_[dayNo] = std::move(groups);
  curDay_ = dayNo;
}

void FsHandle::getBigGiftFinalData() {
  PushReader in(client_.host().network());
  FinalReward next;
  next.rewards = rewards::readRewards(in, in.b());
  next.desc = in.w();
  if (ended(in, "final reward")) return;
  final_ = std::move(next);
}

void FsHandle::getGantanhao() {
  PushReader in(client_.host().network());
  const std::int64_t kind = in.b();
  std::vector<std::int64_t> dayFlags;
  // Only kind 0 carries the list of day marks. For other kinds the read goes straight on to the
  // single day and its group marks, and the stored day marks stay.
  if (kind == 0) {
    const std::int64_t n = PushReader::count(in.b());
    for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) dayFlags.push_back(in.b());
  }
  const std::int64_t dayNo = in.b();
  const std::int64_t n = PushReader::count(in.b());
  std::vector<std::int64_t> groupFlags;
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) groupFlags.push_back(in.b());
  if (ended(in, "marks")) return;

  // The first complete push since the opening stores its day marks silently, as there was nothing
  // to differ from. The flag is set after the early-end test, so a cut push does not use up that
  // first time.
  const bool first = !marksSeen_;
  marksSeen_ = true;
  std::vector<GoalsChange> changed;
  // Without a header this is 0 and all day marks are dropped. With 7 days and 9 marks, the log
  // names days 8 to 9 and the first 7 are kept.
  const std::int64_t days = header_ ? header_->days : 0;
  if (static_cast<std::int64_t>(dayFlags.size()) > days) {
    client_.log().line(std::string(kOutsideTheEvent) + "the marks of days " +
                       std::to_string(days + 1) + " to " + std::to_string(dayFlags.size()) +
                       " dropped (" + eventDays() + ")");
    dayFlags.resize(static_cast<std::size_t>(days));
  }
  for (std::size_t k = 0; k < dayFlags.size(); ++k) {
    const auto d = static_cast<std::int64_t>(k) + 1;
    auto it = dayMarks_.find(d);
    // A day without a stored mark counts as different. Days past the end of a shorter list are not
    // visited and keep their old marks.
    const bool differs = it == dayMarks_.end() || it->second != dayFlags[k];
    dayMarks_[d] = dayFlags[k];
    if (!first && differs) changed.push_back({GoalsChange::DayMark, d});
  }
  if (dayKnown(dayNo, "group marks")) {
    groupFlags.resize(groupsKept(dayNo, groupFlags.size(), "group marks"));
    auto it = groupMarks_.find(dayNo);
    // A day's first group marks are stored without notice. Later ones are compared by position:
    // {0, 1} followed by {0, 0, 1} reports groups 2 and 3, the third because it had no earlier
    // mark.
    if (it != groupMarks_.end()) {
      for (std::size_t g = 0; g < groupFlags.size(); ++g) {
        if (g >= it->second.size() || it->second[g] != groupFlags[g]) {
          changed.push_back({GoalsChange::GroupMark, dayNo, static_cast<std::int64_t>(g) + 1});
        }
      }
    }
    groupMarks_[dayNo] = std::move(groupFlags);
  }
  // Notified only once all marks are stored, so a listener that queries from its callback sees the
  // whole new state, not a mix.
  for (const auto& what : changed) changes.notify(what);
}

void FsHandle::getRefreshBtnsData() {
  PushReader in(client_.host().network());
  const std::int64_t dayNo = in.b();
  const std::int64_t n = PushReader::count(in.b());
  std::vector<std::vector<std::int64_t>> groups;
  for (std::int64_t g = 0; g < n && !in.exhausted(); ++g) {
    const std::int64_t m = PushReader::count(in.b());
    std::vector<std::int64_t> goals;
    for (std::int64_t k = 0; k < m && !in.exhausted(); ++k) goals.push_back(in.b());
    groups.push_back(std::move(goals));
  }
  if (ended(in, "claim states") || !dayKnown(dayNo, "claim states")) return;
  // Cuts surplus groups before the comparison, so no change is reported for a group the day does
  // not hold.
  groups.resize(groupsKept(dayNo, groups.size(), "claim states"));
  std::vector<GoalsChange> changed;
  // As with group marks, the first states of a day notify nothing.
  if (auto it = states_.find(dayNo); it != states_.end()) {
    const auto& before = it->second;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      for (std::size_t k = 0; k < groups[g].size(); ++k) {
        // The earlier state may have fewer groups or goals, so both bounds are checked before it
        // is read. From {{1, 0}} to {{1, 1}, {0}}, goal 2 of group 1 and goal 1 of group 2 are
        // reported.
        const bool had = g < before.size() && k < before[g].size();
        if (!had || before[g][k] != groups[g][k]) {
          changed.push_back({GoalsChange::GoalState, dayNo, static_cast<std::int64_t>(g) + 1,
                             static_cast<std::int64_t>(k) + 1});
        }
      }
    }
  }
  // Stored after the comparison, because before refers to this very entry, and ahead of the
  // notices, so that listeners read the new states.
  states_[dayNo] = std::move(groups);
  for (const auto& what : changed) changes.notify(what);
}

// ---------------------------------------------------------------- requests

void FsHandle::open(std::function<void()> done) {
  // Emptied before the request goes out, so what the server pushes in reply is kept; clearing
  // afterwards could wipe it.
  forgetAccount();
  client_.get<ResponseService>().send(requests::AttendEvent{}, std::move(done));
}

void FsHandle::sendBigGiftDayInfo(std::int64_t day, std::function<void()> done,
                                  const std::shared_ptr<Proxy>& owner) {
  client_.get<ResponseService>().send(requests::ViewDay{.day = static_cast<std::uint8_t>(day)},
                                      std::move(done), owner);
}

void FsHandle::sendBigGiftTotal(std::function<void()> done, const std::shared_ptr<Proxy>& owner) {
  client_.get<ResponseService>().send(requests::ViewFinalReward{}, std::move(done), owner);
}

void FsHandle::sendBigGiftReward(std::int64_t day, std::int64_t group, std::int64_t goal,
                                 std::function<void()> done, const std::shared_ptr<Proxy>& owner) {
  // Each number travels as one byte, so callers must stay within 0 to 255; 256 would be sent as 0.
  // Nothing is checked against the stored days here.
  client_.get<ResponseService>().send(
      requests::ClaimGoal{.day = static_cast<std::uint8_t>(day),
                          .group = static_cast<std::uint8_t>(group),
                          .goal = static_cast<std::uint8_t>(goal)},
      std::move(done), owner);
}

// ---------------------------------------------------------------- queries

const std::vector<GoalGroup>* FsHandle::day(std::int64_t day) const {
  // Null means that the day's detail has not come, which differs from a day that came with no
  // groups.
  auto it = days_.find(day);
  return it == days_.end() ? nullptr : &it->second;
}

const Goal* FsHandle::goal(std::int64_t dayNo, std::int64_t group, std::int64_t goalNo) const {
  const auto* groups = day(dayNo);
  const GoalGroup* g = groups ? at(*groups, group) : nullptr;
  return g ? at(g->goals, goalNo) : nullptr;
}

std::optional<std::int64_t> FsHandle::dayMark(std::int64_t day) const {
  auto it = dayMarks_.find(day);
  // A stored 0 is returned as 0; an empty result means no mark is held for the day.
  return it == dayMarks_.end() ? std::nullopt : std::optional(it->second);
}

std::optional<std::int64_t> FsHandle::groupMark(std::int64_t day, std::int64_t group) const {
  auto it = groupMarks_.find(day);
  const std::int64_t* flag = it == groupMarks_.end() ? nullptr : at(it->second, group);
  return flag ? std::optional(*flag) : std::nullopt;
}

std::optional<std::int64_t> FsHandle::goalState(std::int64_t day, std::int64_t group,
                                                std::int64_t goalNo) const {
  auto it = states_.find(day);
  // Each level is looked up only if the one above was found, so an unknown day, group or goal ends
  // in an empty result.
  const auto* goals = it == states_.end() ? nullptr : at(it->second, group);
  const std::int64_t* state = goals ? at(*goals, goalNo) : nullptr;
  return state ? std::optional(*state) : std::nullopt;
}

void FsHandle::forgetAccount() {
  // Nothing is notified here. Day 0 stands for no current day, since days count from 1, and
  // resetting marksSeen_ makes the next day marks arrive silently again.
  header_.reset();
  curDay_ = 0;
  days_.clear();
  final_.reset();
  marksSeen_ = false;
  dayMarks_.clear();
  groupMarks_.clear();
  states_.clear();
}

}  // namespace pilgrim::goals
