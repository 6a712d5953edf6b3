/*
 * Holds the state of the lucky wheel between its pushes and its screen. Requests go out through
 * ResponseService with a callback, while their data arrives separately in getgetInitData and
 * getHuojiangData, so a callback carries no values and has to read the record. For a draw,
 * returnIndexByLevel picks a sector for the reported prize level and angleIn picks a point inside
 * it.
 */
#include "recharge/wheel.h"

#include <array>
#include <utility>

#include "core/client.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "recharge/promo_requests.h"
#include "recharge/wheel_screen.h"

namespace pilgrim::recharge {

namespace {
constexpr int kOpening = 0, kMoreDraws = 1;
constexpr int kAngleSlack = 10;
}  // namespace

WheelHandle::WheelHandle(Client& client)
    : client_(client), winners_(std::make_shared<List>()) {}

void WheelHandle::clear() {
  draw_ = WheelRecord{};
  // Emptied in place: a ticker still running on the list finds it empty and ends.
  if (List* q = winners_.list_ptr()) q->clear();
}

void WheelHandle::choujiang_01_Open(std::optional<std::int64_t> id) {
  clear();
  Client* c = &client_;
  client_.get<ResponseService>().send(
      promo_requests::ViewWheel{.id = static_cast<std::int32_t>(id.value_or(kNoDrawId))},
      [c] { WheelScreen::choujiang_01_Main(*c); });
}

void WheelHandle::getgetInitData(std::int64_t) {
  PushReader in(client_.host().network());
  // The fields go into a copy because a push carries only part of the record: kind 1 replaces
  // times and leaves desc, level and result as they were. The copy also lets a short push be
  // dropped whole.
  WheelRecord rec = draw_;
  const std::int64_t kind = in.b();
  if (kind == kOpening) {
    rec.desc = in.w();
    rec.times = in.h();
    rec.ishidden = in.b();
  } else if (kind == kMoreDraws) {
    rec.times = in.h();
  } else {
    rec.times = in.h();
    rec.level = in.b();
    rec.result = in.s();
  }
  // Tested after the last field, so it tells of a read beyond the end, not of a push used up
  // exactly.
  if (in.exhausted()) {
    client_.log().line("lucky wheel: the push ended early; the record stays as it was");
    return;
  }
  draw_ = std::move(rec);
}

void WheelHandle::getHuojiangData(std::int64_t) {
  PushReader in(client_.host().network());
  std::vector<std::string> lines;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) lines.push_back(in.w());
  if (in.exhausted()) {
    client_.log().line("lucky wheel: the winners report ended early; the queue stays as it was");
    return;
  }
  List* q = winners_.list_ptr();
  // The lines are appended to the shared list itself, so a ticker already running on it reaches
  // them too.
  for (auto& line : lines) q->push_back(Value(std::move(line)));
  if (!lines.empty()) changes.notify(WheelChange::Winners);
}

void WheelHandle::choujiangStart(std::function<void()> done, const std::shared_ptr<Proxy>& owner,
                                 std::function<void()> failed) {
  client_.get<ResponseService>().send(promo_requests::Draw{}, std::move(done), owner,
                                      std::move(failed));
}

void WheelHandle::addTimes(std::function<void()> done, const std::shared_ptr<Proxy>& owner) {
  client_.get<ResponseService>().send(promo_requests::AddDraws{}, std::move(done), owner);
}

void WheelHandle::askWinners() { client_.get<ResponseService>().send(promo_requests::ViewWinners{}); }

const std::vector<int>& WheelHandle::sectorsOf(std::int64_t level) {
  // The nine rows share out sectors 0 to 11 with none repeated, so a stop stands for one prize
  // level only.
  static const std::array<std::vector<int>, 9> kByLevel{{
      {2, 6, 10}, {0}, {8}, {4}, {9}, {7}, {5}, {3}, {1, 11},
  }};
  const bool known = level >= 0 && level < static_cast<std::int64_t>(kByLevel.size());
  return kByLevel[static_cast<std::size_t>(known ? level : 0)];
}

int WheelHandle::returnIndexByLevel(std::int64_t level) {
  const auto& sectors = sectorsOf(level);
  const auto pick = client_.host().random().next(1, static_cast<std::int64_t>(sectors.size()));
  // The pick counts from 1 and the vector from 0: level 0 has three sectors, so a pick of 3 gives
  // index 2, sector 10.
  return sectors[static_cast<std::size_t>(pick - 1)];
}

std::int64_t WheelHandle::angleIn(int sector) {
  // Sector 2 has its centre at 60 and gives 50 to 70, while its borders lie at 45 and 75. Sector 0
  // gives -10 to 10, so the result can be negative.
  const std::int64_t centre = static_cast<std::int64_t>(sector) * kSectorDegrees;
  return client_.host().random().next(centre - kAngleSlack, centre + kAngleSlack);
}

std::vector<std::string> WheelHandle::winners() const {
  std::vector<std::string> out;
  for (const Value& v : winners_.as_list()) out.push_back(v.as_text());
  return out;
}

void WheelHandle::forget() { clear(); }

}  // namespace pilgrim::recharge
