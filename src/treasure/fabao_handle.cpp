/*
 * Stores the treasure pushes and merges them into the treasure list. The list push rebuilds
 * `data_`'s entries, while the detail and current-treasure pushes are parked in `detail_` and
 * `current_` without a position. A request's completion knows the position, so it calls
 * `fitfabaoDesc` or `fitCurrentData` to copy the parked record into that entry before calling the
 * asker back. Positions count from 1 and are looked up anew on each use, and `data_.cindex` is the
 * one in use.
 */
#include "treasure/fabao_handle.h"

#include <array>
#include <utility>

#include "core/client.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "treasure/fabao_requests.h"

namespace pilgrim::treasure {

namespace {

constexpr std::array<std::string_view, 10> kStageTexts = {
    "一阶", "二阶", "三阶", "四阶", "五阶", "六阶", "七阶", "八阶", "九阶", "十阶"};

Attributes readAttributes(PushReader& in) {
  Attributes a{};
  for (auto& v : a) v = in.i();
  return a;
}

}  // namespace

// Stages count from 1: stage 1 gives the first text and 10 the last, while 0 or 11 gives an empty
// view.
std::string_view stageText(std::int64_t stage) {
  if (stage < 1 || stage > static_cast<std::int64_t>(kStageTexts.size())) return {};
  return kStageTexts[static_cast<std::size_t>(stage - 1)];
}

// Every position lookup goes through here, so a missing, zero, negative or too large position
// gives null, which callers treat as nothing to do.
const TreasureEntry* FabaoHandle::entry(std::optional<std::int64_t> position) const {
  if (!position || *position < 1 || *position > static_cast<std::int64_t>(data_.fabao.size()) ||
      *position > data_.num)
    return nullptr;
  return &data_.fabao[static_cast<std::size_t>(*position - 1)];
}

TreasureEntry* FabaoHandle::entryAt(std::optional<std::int64_t> position) {
  return const_cast<TreasureEntry*>(std::as_const(*this).entry(position));
}

void FabaoHandle::getallfabao() {
  PushReader in(client_.host().network());
  const std::int64_t n = PushReader::count(in.b());
  std::vector<TreasureEntry> list;
  std::optional<std::int64_t> inUse;
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    TreasureEntry e;
    e.state = in.b();
    e.uid = in.b();
    e.name = in.s();
    e.actname = in.s();
    e.mark = in.b();
    // If several entries claim to be in use, the last one sets the position.
    if (e.inUse()) inUse = k + 1;
    list.push_back(std::move(e));
  }
  const std::int64_t fragments = in.i();
  if (in.exhausted()) {
    client_.log().line("magic treasures: the list push ended early; the list stays as it was");
    return;
  }
  const auto count = static_cast<std::int64_t>(list.size());
  if (!inUse && count > 0) {
    // The screen needs one treasure in use to show: the one held before while the list still
    // has it, else the first.
    inUse = data_.cindex && *data_.cindex >= 1 && *data_.cindex <= count ? *data_.cindex : 1;
    list[static_cast<std::size_t>(*inUse - 1)].state =
        static_cast<std::int64_t>(TreasureState::InUse);
  }
  // The new entries carry only the five fields read above; details and stage data merged into the
  // old ones are gone until merged again.
  data_.fabao = std::move(list);
  data_.num = count;
  data_.cindex = inUse;
  data_.deris = fragments;
}

void FabaoHandle::getfabaoDesc() {
  PushReader in(client_.host().network());
  TreasureDetail d;
  d.description = in.w();
  d.kind = in.b();
  d.color = kConditionGreen;
  // The kind decides which fields follow in the push: a positive kind has a need, and the fragment
  // kind also the amount held. Reading one too many or too few would shift the attributes after
  // them.
  if (d.kind > 0) {
    d.need = in.h();
    if (d.kind == static_cast<std::int64_t>(UnlockKind::Fragments)) d.have = in.i();
  } else if (d.kind == 0) {
    d.line1 = kInitialTreasure;
  }
  d.attributes = readAttributes(in);
  if (in.exhausted()) {
    client_.log().line("magic treasures: the detail push ended early; nothing is kept");
    return;
  }
  detail_ = std::move(d);
}

void FabaoHandle::getCurrentData() {
  PushReader in(client_.host().network());
  CurrentTreasure c;
  // Name and look are sent only when this byte is 0. `left` stays empty otherwise, which tells
  // `fitCurrentData` to keep the entry's name and look.
  if (in.b() == 0) {
    c.id = in.b();
    c.fore.name = in.s();
    TreasureLook look;
    look.caption = in.s();
    look.actname = in.s();
    c.left = std::move(look);
  }
  c.desc = in.w();
  c.fore.stage = in.b();
  c.fore.stageText = std::string(stageText(c.fore.stage));
  c.starnum = in.b();
  c.fore.attributes = readAttributes(in);
  c.ISNMAX = in.b();
  if (c.ISNMAX == 1) {
    c.fore.next = in.i();
    c.fore.need = in.i();
    c.fore.needText = std::to_string(*c.fore.need);
  } else {
    c.fore.needText = kAtTop;
  }
  c.active = in.b();
  if (in.exhausted()) {
    client_.log().line("magic treasures: the current-treasure push ended early; nothing is kept");
    return;
  }
  current_ = std::move(c);
}

void FabaoHandle::fitfabaoDesc(std::int64_t position) {
  TreasureEntry* e = entryAt(position);
  if (!e || !detail_) return;
  e->desc = *detail_;
  e->desc->name = e->name;
}

void FabaoHandle::fitCurrentData(std::optional<std::int64_t> position,
                                 std::optional<std::int64_t> flag) {
  // Moves the position even if no current-treasure record has been read yet. Entry states are not
  // touched here; `putInUse` changes those.
  if (flag && *flag != 0 && entry(position)) data_.cindex = position;
  TreasureEntry* e = entryAt(position);
  if (!e || !current_) return;
  data_.ISNMAX = current_->ISNMAX;
  data_.curdesc = current_->desc;
  data_.active = current_->active;
  e->fore = current_->fore;
  e->starnum = current_->starnum;
  if (current_->left) {
    e->left = current_->left;
    if (current_->fore.name) e->name = *current_->fore.name;
  }
}

void FabaoHandle::sendViewFabao(Callback done) {
  client_.get<ResponseService>().send(fabao_requests::ViewTreasure{}, std::move(done));
}

void FabaoHandle::viewDescOfFabao(Callback done, std::int64_t position) {
  const TreasureEntry* e = entry(position);
  if (!e) return;
  // The callback keeps the position and not `e`, because a list push arriving before completion
  // replaces the vector and would leave the pointer dangling. For an unknown position nothing is
  // sent and `done` never runs.
  client_.get<ResponseService>().send(
      fabao_requests::ViewTreasureList{.which = static_cast<std::uint8_t>(e->uid)},
      [this, position, done = std::move(done)] {
        fitfabaoDesc(position);
        if (done) done();
      });
}

// Unlike the single-treasure request, this one is sent without checking the position, which need
// only exist once the list has been refreshed.
void FabaoHandle::MagicKeyStateChange1(Callback done, std::int64_t position) {
  client_.get<ResponseService>().send(
      fabao_requests::ViewTreasureList{.which = fabao_requests::kWholeList},
      [this, position, done = std::move(done)] {
        fitfabaoDesc(position);
        if (done) done();
      });
}

void FabaoHandle::MagicKeyStateChange2(Callback done, std::int64_t position, std::int64_t state) {
  const TreasureEntry* e = entry(position);
  if (!e) return;
  client_.get<ResponseService>().send(
      fabao_requests::ChangeTreasure{.uid = static_cast<std::uint8_t>(e->uid)},
      [this, position, state, done = std::move(done)] {
        // The state at sending doubles as the flag: 0 leaves `cindex` where it was, any other
        // value moves it to `position`.
        fitCurrentData(position, state);
        if (done) done();
      });
}

void FabaoHandle::MagicKeyupLevel(Callback done, std::int64_t mode) {
  client_.get<ResponseService>().send(
      fabao_requests::UpgradeTreasure{.atOnce = static_cast<std::uint8_t>(mode)},
      [this, done = std::move(done)] {
        // `cindex` is read on completion, so the merge goes to the treasure in use at that moment
        // and not when the request was sent.
        fitCurrentData(data_.cindex);
        if (done) done();
      });
}

void FabaoHandle::addShentong(Callback done) {
  client_.get<ResponseService>().send(fabao_requests::BuyDivinePower{}, std::move(done));
}

void FabaoHandle::MagicKey_Open() {
  sendViewFabao([this] {
    fitCurrentData(data_.cindex);
    // This request brings no list, so the position in use must already be known from an earlier
    // list push or merge.
    if (!inUse()) {
      client_.log().line("magic treasures: no treasure in use is known; the screen stays closed");
      return;
    }
    client_.get<Openers>().openIfBuilt(openers::MagicKeyMain);
  });
}

// A property the hero lacks counts as 0.
TreasureWallet FabaoHandle::getGoldAndStong() {
  auto& hero = client_.host().game().getGameHero();
  data_.gold = hero.getPropValue(treasure_prop::Gold).value_or(0);
  data_.qiling = hero.getPropValue(treasure_prop::Qiling).value_or(0);
  data_.shentong = hero.getPropValue(treasure_prop::DivinePower).value_or(0);
  return {data_.gold, data_.qiling, data_.shentong};
}

void FabaoHandle::unlockedWithFragments(std::int64_t position) {
  TreasureEntry* e = entryAt(position);
  if (!e) return;
  e->state = static_cast<std::int64_t>(TreasureState::Owned);
  // The balance comes from the detail, so it is worked out before the loop drops that detail too:
  // 30 held and 20 needed leave 10. The other details go because their held amounts are now out of
  // date.
  if (e->desc && e->desc->have && e->desc->need) {
    data_.deris = *e->desc->have - *e->desc->need;
  }
  for (auto& other : data_.fabao) other.desc.reset();
}

void FabaoHandle::putInUse(std::int64_t formerPosition, std::int64_t position) {
  TreasureEntry* chosen = entryAt(position);
  if (!chosen) return;
  // The former entry is changed first, so if both positions are the same the treasure still ends
  // up in use.
  if (TreasureEntry* former = entryAt(formerPosition)) {
    former->state = static_cast<std::int64_t>(TreasureState::Owned);
  }
  chosen->state = static_cast<std::int64_t>(TreasureState::InUse);
  data_.cindex = position;
}

void FabaoHandle::markSeen(std::int64_t position) {
  if (TreasureEntry* e = entryAt(position)) e->mark = 0;
}

// Flags {0, 1} clear the mark of entry 1 and set that of entry 2. Flags beyond the list are
// ignored, entries beyond the flags keep their marks, and listeners are told even if nothing
// changed.
void FabaoHandle::applyMarks(const std::vector<std::int64_t>& flags) {
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (TreasureEntry* e = entryAt(static_cast<std::int64_t>(i) + 1)) e->mark = flags[i];
  }
  changes.notify({TreasureChange::Kind::Marks});
}

void FabaoHandle::resetAccount() {
  data_ = MagicData{};
  detail_.reset();
  current_.reset();
}

}  // namespace pilgrim::treasure
