/*
 * Holds the arenas of the last push and the state of one re-join. `callMaster` parses a push into
 * a new list, swaps it in, notifies and opens the stage if none is open. When a countdown ends the
 * screen calls `rejoin`, whose join completes in `rejoined`; a push that arrives between the two
 * is marked as its answer, which the screen reads when it draws.
 */
#include "events/general_stage.h"

#include <utility>

#include "activity/huodong_handle.h"
#include "activity/join.h"
#include "core/client.h"
#include "events/general_stage_screen.h"
#include "events/requests.h"
#include "framework/formats.h"
#include "framework/openers.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "rewards/rewards.h"

namespace pilgrim::events {

namespace {

// The reads follow the wire order and must not be rearranged. A pushed grade of 3 is kept as 4,
// and it is the 4 that the name colour and frame are looked up with.
StageReward readReward(PushReader& in) {
  StageReward r;
  r.iconid = in.h();
  r.name = in.s();
  r.equipgrade = in.b() + 1;
  r.num = in.i();
  r.desc = in.w();
  const auto look = rewards::qualityColumns(r.equipgrade);
  r.namecolor = look.namecolor;
  r.smallFrame = look.frame_small;
  r.icon = formats::retuniconactor(r.iconid);
  r.count = rewards::numstr(r.num);
  return r;
}

}  // namespace

std::string holdTimeText(std::int64_t seconds) {
  return "守擂时间：" + formats::formatDateStr(seconds);
}

// Only a negative timer gives the dashes: 90 reads 00:01:30, and 0 is still a time, 00:00:00.
std::string StageArena::holdText() const {
  return timer < 0 ? std::string("守擂时间：--") : holdTimeText(timer);
}

std::string StageArena::costText() const {
  return "攻擂消耗：" + std::to_string(cost) + "  铜钱";
}

void GeneralStageHandle::callMaster() {
  PushReader in(client_.host().network());
  std::vector<StageArena> arenas;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    StageArena a;
    a.id = in.b();
    a.actor = in.s();
    a.school = in.b();
    a.weapen = in.b();
    a.wing = in.b();
    a.name = in.s();
    a.timer = in.i();
    a.fight = in.i();
    a.cost = in.i();
    const std::int64_t rewards = PushReader::count(in.b());
    for (std::int64_t j = 0; j < rewards && !in.exhausted(); ++j) a.awards.push_back(readReward(in));
    arenas.push_back(std::move(a));
  }
  if (in.exhausted()) {
    client_.log().line("general's stage: the push ended early; the arenas stay as they were");
    return;
  }
  arenas_ = std::move(arenas);
  // Set before the notice, because the redraw it causes reads this flag to decide whether a hold
  // of 0 may ask again.
  answersRejoin_ = rejoinOut_;
  changes.notify(StageChange::Arenas);
  // An open stage draws the change; a closed one opens on it.
  if (!GeneralStageScreen::find(client_)) {
    client_.get<Openers>().openIfBuilt(openers::callMusterMain, std::optional<std::int64_t>(),
                                       std::optional<std::int64_t>(0));
  }
}

void GeneralStageHandle::ChallengeToMaster(std::function<void()> done, std::int64_t arenaId) {
  if (arenaId < 0 || arenaId >= kArenas) return;
  client_.get<ResponseService>().send(
      requests::ChallengeHolder{.arena = static_cast<std::uint8_t>(arenaId)}, std::move(done));
}

void GeneralStageHandle::CloseMaster(std::function<void()> done) {
  // Leaving the stage: a re-join refused on the way out keeps no later one waiting.
  rejoinOut_ = false;
  client_.get<ResponseService>().send(requests::StopWatching{}, std::move(done));
}

void GeneralStageHandle::rejoin() {
  if (rejoinOut_) {
    client_.log().line("general's stage: a hold ran out while a re-join is on its way; it waits for that answer");
    return;
  }
  // Raised before the join goes out, so that an arena push arriving ahead of the completion
  // already counts as its answer.
  rejoinOut_ = true;
  Client* c = &client_;
  client_.get<activity::HuodongHandle>().JoinActivitys(
      [c] { c->get<GeneralStageHandle>().rejoined(); }, kActivityId);
}

void GeneralStageHandle::rejoined() {
  rejoinOut_ = false;
  changes.notify(StageChange::Arenas);
}

void GeneralStageHandle::forget() {
  arenas_.clear();
  answersRejoin_ = false;
  rejoinOut_ = false;
}

}  // namespace pilgrim::events
