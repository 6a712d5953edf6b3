/*
 * Decodes the vitality push into a fresh record, swaps it in once the whole push could be read,
 * and then tells the listeners. A chest claim checks the record, sends the request and, when that
 * completes, reads the chest again to open the reward popup, mark the chest claimed and announce
 * it. Callers count chests from 1, while the record's array and the request count from 0.
 */
#include "activity/vitality.h"

#include <algorithm>
#include <utility>

#include "activity/vitality_requests.h"
#include "core/client.h"
#include "framework/widgets/richtext.h"
#include "framework/openers.h"
#include "kit/openers.h"
#include "network/push_reader.h"
#include "network/response_service.h"

namespace pilgrim::activity {

namespace {

constexpr int kTextSize = 20;
constexpr const char* kGoalTitle = "活跃度达到";
constexpr const char* kRewardsLead = "奖励：";
constexpr const char* kLineIndent = "          ";  // ten blanks under "奖励："

// Each line is a server text: it shows as itself, followed by one blank.
std::string rewardLines(const std::vector<std::string>& lines) {
  // The lead goes before the first line and the blanks before later ones, so two rewards give two
  // paragraphs; without rewards only the empty outer element is returned.
  std::string out = "<C>";
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string lead = k == 0 ? kRewardsLead : kLineIndent;
    out += "<P><S s='" + std::to_string(kTextSize) + "' t='" + lead +
           richtext::escapeMarkup(lines[k]) + " '/></P>";
  }
  return out + "</C>";
}

// What follows the goal depends on the flag: not met brings text lines, claimable brings items,
// claimed brings nothing more. The chests lie back to back in the push, so reading a field too
// many or too few here would shift those after it.
VitalityChest readChest(PushReader& in) {
  VitalityChest chest;
  chest.id = in.h();
  chest.flag = in.b();
  chest.goal = in.h();
  if (chest.flag == VitalityChest::kNotMet) {
    const std::int64_t n = PushReader::count(in.b());
    std::vector<std::string> lines;
    for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) lines.push_back(in.s());
    chest.des1 = kGoalTitle + std::to_string(chest.goal);
    chest.des2 = rewardLines(lines);
  } else if (chest.flag == VitalityChest::kClaimable) {
    const std::int64_t n = PushReader::count(in.b());
    for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
      const std::int64_t kind = in.b();
      rewards::FullItemRecord item;
      rewards::tgetawardsAllData(in, item, kind);
      chest.items.push_back(std::move(item));
    }
  }
  return chest;
}

}  // namespace

// 30 of 120 points give 25; 150 of 100 would give 150 and is cut to 100. The check on the total
// also keeps the division away from zero.
float pointsPercent(std::int64_t mine, std::int64_t total) {
  if (total <= 0 || mine <= 0) return 0.0f;
  return std::min(100.0f, static_cast<float>(mine) / static_cast<float>(total) * 100.0f);
}

void ActivityHandle::getSvrData() {
  PushReader in(client_.host().network());
  VitalityRecord next;
  // The task count is 32 bits wide.
  const std::int64_t n = PushReader::count(in.i());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    VitalityTask task;
    task.id = in.i();
    task.title = richtext::plainSpan(in.s(), kTextSize);
    task.done = in.b();
    task.all = in.b();
    task.get = in.h();
    task.activity_point = in.h();
    task.if_unlock = in.b() != 0;
    // The opening text is in the push for locked tasks only; reading it for an unlocked one would
    // eat into the next task.
    if (!task.if_unlock) task.open_time = in.s();
    next.list_data.push_back(std::move(task));
  }
  next.my_point = in.h();
  next.total_point = in.h();
  for (auto& chest : next.gift) chest = readChest(in);
  if (in.exhausted()) {
    client_.log().line("vitality: the push ended early; the points stay as they were");
    return;
  }
  data_ = std::move(next);
  changes.notify({VitalityChange::Pushed});
}

void ActivityHandle::sendViewActivity(std::function<void()> done) {
  client_.get<ResponseService>().send(vitality::requests::ViewVitality{}, std::move(done));
}

void ActivityHandle::enterActivity(std::function<void()> done, std::int64_t id) {
  client_.get<ResponseService>().send(
      vitality::requests::EnterVitalityTask{.id = static_cast<std::int32_t>(id)}, std::move(done));
}

void ActivityHandle::claimChest(std::int64_t n, const std::shared_ptr<Proxy>& owner) {
  if (n < 1 || n > kChests) return;
  if (data_.gift[static_cast<std::size_t>(n - 1)].flag != VitalityChest::kClaimable) return;
  client_.get<ResponseService>().send(
      vitality::requests::ClaimChest{.chest = static_cast<std::uint8_t>(n - 1)},
      [this, n] { claimed(n); }, owner);
}

void ActivityHandle::claimed(std::int64_t n) {
  auto& chest = data_.gift[static_cast<std::size_t>(n - 1)];
  // What the record holds for the chest now, a push since the claim included.
  List items;
  for (const auto& item : chest.items) items.push_back(rewards::toValue(item));
  const auto count = static_cast<std::int64_t>(items.size());
  client_.get<Openers>().open(openers::boxAwardsMain, std::move(items), count, n - 1, 0);
  // The flag changes before the notice because a listener reads it back from the record to redraw.
  chest.flag = VitalityChest::kClaimed;
  changes.notify({VitalityChange::Claimed, n});
}

void ActivityHandle::forgetAccount() { data_ = VitalityRecord{}; }

}  // namespace pilgrim::activity
