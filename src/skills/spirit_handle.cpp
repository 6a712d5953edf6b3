/*
 * Turns the spirit's two pushes into records and sends the requests that ask for them. Each reader
 * fills a local record in the push's order and stores it only if the reader has not run out. The
 * raise and preview completions then tell followers what kind of change to draw from the stored
 * state.
 */
#include "skills/spirit_handle.h"

#include <utility>

#include "core/client.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "skills/requests.h"

namespace pilgrim::skills {

namespace {

// The totals in lotus order: those the push lacks count 0, those beyond the eighth are read
// and not shown.
std::array<std::int64_t, kLotuses> readTotals(PushReader& in) {
  std::array<std::int64_t, kLotuses> totals{};
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    const std::int64_t v = in.i();
    // Extra totals are still taken off the push, so the fields after them are read from the right
    // place.
    if (k < kLotuses) totals[static_cast<std::size_t>(k)] = v;
  }
  return totals;
}

}  // namespace

void SpiritHandle::getSvrData() {
  PushReader in(client_.host().network());
  SpiritRecord r;
  r.c_shuxing = readTotals(in);
  r.s_lv = in.b();
  r.zhenyuan = in.i();
  r.p_num = in.b();
  r.ifmax = in.b();
  r.present = in.b();
  const std::int64_t next = in.b();
  // The text is in the push only while a further unlock remains: with s_lv 3 and next 4 it is
  // read; with next 3 the fixed text is used and the following byte is already the stage.
  r.need = next > r.s_lv ? in.s() : std::string(kAllUnlocked);
  r.stage = in.b();
  r.cost = in.i();
  r.times = in.b();
  r.n_shuxing = in.i();
  r.dujie_flag = in.b();
  if (in.exhausted()) {
    client_.log().line("spirit: the push ended early; the spirit stays as it was");
    return;
  }
  data_ = std::move(r);
}

void SpiritHandle::ViewSpiritDec() {
  PushReader in(client_.host().network());
  SpiritPreview r;
  r.c_shuxing = readTotals(in);
  r.p_num = in.b();
  r.level = in.b();
  const std::int64_t next = in.b();
  r.need = r.level < next ? in.s() : std::string(kAllUnlocked);
  if (in.exhausted()) {
    client_.log().line("spirit preview: the push ended early; nothing is kept");
    return;
  }
  preview_ = std::move(r);
}

void SpiritHandle::sendSpiritData(std::function<void()> done) {
  client_.get<ResponseService>().send(requests::ViewSpirit{}, std::move(done));
}

void SpiritHandle::upLevelSpirit() {
  client_.get<ResponseService>().send(requests::RaiseSpirit{}, [this] {
    client_.host().audio().playEffect(kRaiseEffect);
    changes.notify({SpiritChange::Kind::Raised, 0});
  });
}

void SpiritHandle::previewLevel(std::int64_t level) {
  client_.get<ResponseService>().send(
      requests::PreviewSpiritLevel{.level = static_cast<std::uint8_t>(level)}, [this] {
        if (!preview_) return;
        // The level told is the one the push described, so the screen can drop an answer to an
        // older choice.
        changes.notify({SpiritChange::Kind::Preview, preview_->level});
      });
}

void SpiritHandle::resetAccount() {
  data_.reset();
  preview_.reset();
}

}  // namespace pilgrim::skills
