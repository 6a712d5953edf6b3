/*
 * Keeps the boss list and the boss descriptions, which arrive in separate pushes, and sends the
 * requests that concern them. A description is parked in pending_ and attached to a boss later: at
 * once when the push itself asks for the screen, otherwise when the view request completes. Bosses
 * are addressed by their place in the list, counted from 1, so each new list raises generation_,
 * and replies to requests sent under an older one leave its bosses alone.
 */
#include "activity/xiangmolu.h"

#include <algorithm>
#include <utility>

#include "activity/huodong_handle.h"
#include "activity/xiangmolu_requests.h"
#include "activity/xiangmolu_screen.h"
#include "core/client.h"
#include "framework/effects/requests.h"
#include "framework/formats.h"
#include "framework/widgets/richtext.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "rewards/rewards.h"

namespace pilgrim::activity {

namespace {

constexpr host::Color3 kShort{255, 0, 0};
constexpr host::Color3 kMet{0, 255, 0};
constexpr int kOpensTheScreen = 1;

std::uint8_t idByte(std::int64_t id) { return static_cast<std::uint8_t>(id); }


}  // namespace

// 60 of 240 gives 25; a stamina above the maximum is held at 100, and a maximum of 0 gives an
// empty bar instead of a division by zero.
float staminaPercent(std::int64_t stamina, std::int64_t maximum) {
  if (maximum <= 0 || stamina <= 0) return 0.0f;
  return std::min(100.0f, static_cast<float>(stamina) / static_cast<float>(maximum) * 100.0f);
}

// ---------------------------------------------------------------- the pushes

void XiangmoluHandle::getXiangmoList() {
  PushReader in(client_.host().network());
  std::vector<Boss> list;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    Boss b;
    b.id = in.b();
    b.name = in.s();
    b.actor = in.s();
    list.push_back(std::move(b));
  }
  if (in.exhausted()) {
    client_.log().line("demon-subduing bosses: the push ended early; the list stays as it was");
    return;
  }
  // The rest of the record goes back to its defaults, since a chosen index or a description
  // belongs to the old list.
  data_ = XiangmoluData{};
  data_.molu = std::move(list);
  ++generation_;
  changes.notify(XiangmoluChange::Record);
}

void XiangmoluHandle::getXiangmoLuDesc() {
  PushReader in(client_.host().network());
  auto d = std::make_shared<BossDesc>();
  d->text = "<C><P><S s='20' t='" + richtext::escapeMarkup(in.w()) + "'/></P></C>";
  d->powerNeeded = in.i();
  d->staminaNeeded = in.h();
  d->attempts = in.s();
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) d->awards.push_back(readHubReward(in));
  const std::int64_t open = in.b();
  // The boss id is in the push only when it asks for the screen, so it is read only then.
  const std::int64_t bossId = open == kOpensTheScreen ? in.b() : 0;
  if (in.exhausted()) {
    client_.log().line("demon-subduing description: the push ended early; it is dropped");
    return;
  }
  auto& hero = client_.host().game().getGameHero();
  d->ownPower = hero.getPropValue(kPowerProp).value_or(0);
  // Having exactly what is needed counts as met: 500 needed and 500 owned gives kMet, 499 owned
  // gives kShort. A property without a value counts as 0.
  d->color = d->powerNeeded > d->ownPower ? kShort : kMet;
  d->phycolor = hero.getPropValue(kStaminaProp).value_or(0) < d->staminaNeeded ? kShort : kMet;
  pending_ = std::move(d);
  if (open != kOpensTheScreen) {
    data_.currindex.reset();
    return;
  }
  data_.Opentype = 1;
  data_.currindex.reset();
  // With ids 4, 7, 9 and boss 7 the match is at k = 1 and currindex becomes 2. The loop runs to
  // the end, so of two equal ids the later one wins.
  for (std::size_t k = 0; k < data_.molu.size(); ++k) {
    if (data_.molu[k].id == bossId) data_.currindex = static_cast<std::int64_t>(k) + 1;
  }
  if (data_.currindex) {
    FitXiangmoLuDesc(*data_.currindex);
  } else {
    client_.log().formatLog(
        "demon-subduing description: boss %d is not in the list; the record opens on no boss",
        static_cast<long long>(bossId));
  }
  XiangmoluScreen::xiangmolu_Mian(client_, 0, 0);
}

// ---------------------------------------------------------------- the operations

Boss* XiangmoluHandle::bossAt(std::int64_t index) {
  if (index < 1 || index > static_cast<std::int64_t>(data_.molu.size())) return nullptr;
  return &data_.molu[static_cast<std::size_t>(index - 1)];
}

const Boss* XiangmoluHandle::boss(std::int64_t index) const {
  return const_cast<XiangmoluHandle*>(this)->bossAt(index);
}

void XiangmoluHandle::FitXiangmoLuDesc(std::int64_t index) {
  Boss* b = bossAt(index);
  if (!b || !pending_) return;
  // The boss shares the parked object, so the name written next is seen through both. The next
  // push parks a new object and leaves this one unchanged.
  b->desc = pending_;
  b->desc->name = b->name;
  changes.notify(XiangmoluChange::Desc);
}

void XiangmoluHandle::_FitXiangmoLuDesc(std::function<void()> done, std::int64_t index) {
  const Boss* b = bossAt(index);
  if (!b) return;
  // Compared again on completion, because the index alone would point at whichever boss stands
  // there by then. The completion receives no description itself and attaches what pending_ holds,
  // so the description push has to come first.
  const std::uint64_t sentFor = generation_;
  client_.get<ResponseService>().send(
      xiangmolu::requests::ViewBoss{.id = idByte(b->id)},
      [this, index, sentFor, done = std::move(done)] {
        // A list that came meanwhile holds other bosses.
        if (sentFor != generation_) return;
        FitXiangmoLuDesc(index);
        if (done) done();
      });
}

void XiangmoluHandle::joinXiangmo(std::function<void()> done, std::int64_t index) {
  const Boss* b = bossAt(index);
  if (!b) return;
  client_.get<ResponseService>().send(xiangmolu::requests::ChallengeBoss{.id = idByte(b->id)},
                                      std::move(done));
}

void XiangmoluHandle::refreshMoluActiviys(std::function<void()> done, std::int64_t index) {
  const Boss* b = bossAt(index);
  if (!b) return;
  client_.get<HuodongHandle>().setAddUid(kActivityId);
  const std::uint64_t sentFor = generation_;
  client_.get<ResponseService>().send(
      xiangmolu::requests::BuyBossAttempts{.id = idByte(b->id)},
      [this, index, sentFor, done = std::move(done)] {
        // A changed list only skips the new count; done still runs, unlike in the view request.
        Boss* bought = sentFor == generation_ ? bossAt(index) : nullptr;
        const auto& addNum = client_.get<HuodongHandle>().activity_Data().addNum;
        if (bought && bought->desc && addNum) {
          bought->desc->attempts = *addNum;
          changes.notify(XiangmoluChange::Attempts);
        }
        if (done) done();
      });
}

void XiangmoluHandle::purChaseTili(std::function<void()> done, std::optional<std::int64_t> shown) {
  const std::uint64_t sentFor = generation_;
  client_.get<ResponseService>().send(
      pilgrim::requests::AddEnergy{}, [this, shown, sentFor, done = std::move(done)] {
        client_.get<HuodongHandle>().materialSupply();
        // Without a shown boss, or after a new list, no mark is recoloured, but the stamina notice
        // and done still follow.
        if (Boss* b = shown && sentFor == generation_ ? bossAt(*shown) : nullptr; b && b->desc) {
          b->desc->phycolor = kMet;
        }
        changes.notify(XiangmoluChange::Stamina);
        if (done) done();
      });
}

void XiangmoluHandle::forget() {
  data_ = XiangmoluData{};
  pending_.reset();
  // Raised here too, so that a reply still on its way cannot write into a list that comes later.
  ++generation_;
  changes.notify(XiangmoluChange::Record);
}

}  // namespace pilgrim::activity
