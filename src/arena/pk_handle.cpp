/*
 * Keeps the client's copy of the arena state, filled by pushes and asked for by requests. A push
 * handler reads its message into locals, checks that the message did not end early, then stores
 * the values and tells the listeners of `changes` which part is new. Views share one request code,
 * so they pass through a queue that lets one out at a time. The counter `generation_` ties a
 * completion to the opening it was asked under: once the state has been emptied, late completions
 * leave it alone.
 */
#include "arena/pk_handle.h"

#include <utility>

#include "arena/arena_screen.h"
#include "arena/requests.h"
#include "core/client.h"
#include "framework/constants.h"
#include "framework/formats.h"
#include "network/codes.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "kit/hero.h"

namespace pilgrim::arena {

namespace {

constexpr int kSchoolProp = 1;
constexpr int kPowerProp = 17;
constexpr int kWeaponProp = 18;
constexpr int kRealmProp = 23;
constexpr int kWingProp = 37;
// The ranking view, page 3, can be asked for through `PK_OpenForm_By_Type`, while `PK_Main_Open`
// stops at page 2.
constexpr std::int64_t kLastPage = 3;
// Travels in the same page byte as the views, so a request for new rivals takes its turn in the
// same queue. It lies above `kLastPage`, so callers cannot reach it through `PK_OpenForm_By_Type`.
constexpr std::int64_t kNewRivals = 4;

// Rows count from 1. A realm outside the table, such as 0 or one past its last row, takes the
// colour of row 1 instead of reading out of bounds.
host::Color3 realmColour(std::int64_t row) {
  const bool has = row >= 1 && row < static_cast<std::int64_t>(ROLE_REALM_T.size());
  return formats::ConvertRGB(ROLE_REALM_T[static_cast<std::size_t>(has ? row : 1)].nameColor);
}

const Quality& qualityOf(std::int64_t grade) {
  const bool has = grade >= 1 && grade < static_cast<std::int64_t>(EQUIP_QUALITY.size());
  return EQUIP_QUALITY[static_cast<std::size_t>(has ? grade : 1)];
}

// The order of the reads is the wire format: each call takes the next bytes, so swapping two lines
// shifts all the values after them.
ArenaHeader readHeader(PushReader& in) {
  ArenaHeader h;
  h.remaintimes = in.b();
  h.CD = in.i();
  h.CD_gold = in.h();
  h.zengjiatimes = in.b();
  h.reportwarning = in.b();
  return h;
}

Rival readRival(PushReader& in) {
  Rival r;
  r.id = in.i();
  // The wire counts schools from 0 and the state from 1, so a byte of 0 becomes school 1. The
  // realm below is shifted the same way, and it must be set before `realmColour` uses it.
  r.school = in.b() + 1;
  r.weapen = in.b();
  r.wing = in.b();
  r.level = in.h();
  r.jingjie = in.b() + 1;
  r.name = in.s();
  r.power = in.i();
  r.ranking = in.i();
  r.isenemy = in.b();
  r.challengegold = in.h();
  r.actname = in.s();
  r.namecolor = realmColour(r.jingjie);
  return r;
}

std::vector<Rival> readRivals(PushReader& in) {
  std::vector<Rival> out;
  // Stops at four rivals or when the message runs out. The last rival may then be half read, which
  // is why the callers test `exhausted()` before they store the list.
  for (std::int64_t k = 0; k < PKHandle::kRivals && !in.exhausted(); ++k) out.push_back(readRival(in));
  return out;
}

}  // namespace

std::string Goods::stackText() const {
  if (setNum == 1) return "";
  // Integer division drops the remainder: 125000 shows as "12万", while 99999 is still written out
  // in full.
  if (setNum >= 100000) return std::to_string(setNum / 10000) + "万";
  return std::to_string(setNum);
}
host::Color3 Goods::namecolor() const { return formats::ConvertRGB(qualityOf(equipgrade).nameColor); }
int Goods::frame() const { return qualityOf(equipgrade).frame; }
int Goods::particle() const { return qualityOf(equipgrade).particle; }

// Views still waiting are dropped without their callbacks being run. Bumping the generation also
// keeps requests already sent under the old account from changing the new state.
void PKHandle::forget() {
  data_ = {};
  waiting_.clear();
  ++generation_;
}

void PKHandle::PK_Main_Open(std::optional<std::int64_t> page) {
  const std::int64_t p = page.value_or(0);
  // The state is emptied and the generation bumped before the page is checked, so a page outside
  // 0-2 still clears the arena and disowns earlier openings.
  data_ = {};
  ++generation_;
  if (p < 0 || p > 2) return;
  Client* c = &client_;
  const std::uint64_t opening = generation_;
  send(
      [c, p, opening] {
        auto& pk = c->get<PKHandle>();
        // An opening after this one owns the state now.
        if (pk.generation_ != opening) return;
        // Must run here and not before the request: the opening wiped the report, and with it the
        // hero's card. The screen opened next finds the card filled in.
        pk.fitHeroProp();
        ArenaScreen::PK_mainface_Open(*c, p);
      },
      p);
}

// ---------------------------------------------------------------- pushes

void PKHandle::getchallengeData(std::int64_t) {
  PushReader in(client_.host().network());
  ArenaHeader header = readHeader(in);
  const std::int64_t ranking = in.i();
  const std::int64_t wintimes = in.i();
  std::vector<Rival> rivals = readRivals(in);
  // Tested once after all the reads, and before the first store, so header, ranks and rivals
  // change together or not at all.
  if (in.exhausted()) {
    client_.log().line("arena challenge push: it ended early; the arena stays as it was");
    return;
  }
  data_.header = header;
  data_.report.ranking = ranking;
  data_.report.wintimes = wintimes;
  data_.challenge = std::move(rivals);
  changes.notify(ArenaChange::Challenge);
}

void PKHandle::refreshchallengeData(std::int64_t) {
  PushReader in(client_.host().network());
  const std::int64_t ranking = in.i();
  std::vector<Rival> rivals = readRivals(in);
  if (in.exhausted()) {
    client_.log().line("arena rivals push: it ended early; the arena stays as it was");
    return;
  }
  // This push carries no header, so the attempts and the cooldown keep their values; the ranking
  // and the rivals are replaced.
  data_.report.ranking = ranking;
  data_.challenge = std::move(rivals);
  changes.notify(ArenaChange::Rivals);
}

void PKHandle::getreportData(std::int64_t) {
  PushReader in(client_.host().network());
  ArenaHeader header = readHeader(in);
  // Starts from a copy because the push does not bring `hero`; a fresh report would lose the card
  // that `fitHeroProp` filled in. The log lines are cleared, since the push lists them anew and
  // they would otherwise pile up.
  ArenaReport r = data_.report;
  r.ranking = in.i();
  r.wintimes = in.i();
  r.topranking = in.i();
  r.topwintimes = in.i();
  r.winsumtimes = in.i();
  r.awardGold = in.h();
  r.awardHonor = in.i();
  r.awordstime = in.s();
  r.listdata.clear();
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) r.listdata.push_back(in.w());
  if (in.exhausted()) {
    client_.log().line("arena report push: it ended early; the arena stays as it was");
    return;
  }
  data_.header = header;
  data_.report = std::move(r);
  changes.notify(ArenaChange::Report);
}

void PKHandle::getexchangeData(std::int64_t) {
  PushReader in(client_.host().network());
  ArenaHeader header = readHeader(in);
  std::vector<Goods> goods;
  const std::int64_t n = PushReader::count(in.b());
  // The second condition ends the loop when the count promises more goods than the message holds;
  // the partial list is then thrown away below.
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    Goods g;
    g.id = in.i();
    g.types = in.b();
    g.actionId = in.h();
    g.name = in.s();
    g.price = in.i();
    g.setNum = in.i();
    g.xianliang = in.b();
    g.needgrade = in.i();
    g.enchantlvl = in.h();
    g.desc = in.w();
    g.equipgrade = in.b() + 1;
    goods.push_back(std::move(g));
  }
  if (in.exhausted()) {
    client_.log().line("arena exchange push: it ended early; the arena stays as it was");
    return;
  }
  data_.header = header;
  data_.exchange = std::move(goods);
  changes.notify(ArenaChange::Exchange);
}

void PKHandle::getranking_listData(std::int64_t) {
  PushReader in(client_.host().network());
  std::vector<RankRow> rows;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    RankRow r;
    r.id = in.i();
    r.school = in.b() + 1;
    r.name = in.s();
    r.pnpath = in.s();
    r.VIP = in.b();
    r.level = in.h();
    rows.push_back(std::move(r));
  }
  if (in.exhausted()) {
    client_.log().line("arena ranking push: it ended early; the ranking stays as it was");
    return;
  }
  data_.ranking_list = std::move(rows);
  changes.notify(ArenaChange::Ranking);
}

void PKHandle::getremaintimes() {
  PushReader in(client_.host().network());
  const std::int64_t left = in.b();
  if (in.exhausted()) return;
  // The push may come when no page has filled the header. One is then made with its other fields
  // at 0, so that the count has a place to go.
  if (!data_.header) data_.header.emplace();
  data_.header->remaintimes = left;
  changes.notify(ArenaChange::Header);
}

// ---------------------------------------------------------------- requests

// The completion slot of a request is its code's: a second view asked while one is out would
// take the first one's completion. So a view waits while one is out (or others wait before it),
// and the next waiting one goes as soon as the one out ends: completed, failed, or its server
// confirm cancelled. Each goes with its own page and callback.
void PKHandle::send(std::function<void()> done, std::int64_t page) {
  // If `done` of a finished view asks for another while some wait, the new one joins the back of
  // the queue instead of overtaking them.
  if (client_.get<ResponseService>().hasCompletion(messagecode::C_UI_VIEW_ARENA) ||
      !waiting_.empty()) {
    waiting_.push_back({std::move(done), page});
    return;
  }
  go({std::move(done), page});
}

void PKHandle::go(View view) {
  PKHandle* self = this;
  // The last callback moves the queue on without running `done`. Both ways of ending must call
  // `sendWaiting`, or the views behind this one would stay in the queue.
  client_.get<ResponseService>().send(
      requests::ViewArena{.page = static_cast<std::int8_t>(view.page)},
      [self, done = std::move(view.done)] {
        // Runs before the queue moves on, so the caller sees the state its own page brought. If
        // `done` sends a view itself, `sendWaiting` finds that one out and leaves the rest
        // waiting.
        if (done) done();
        self->sendWaiting();
      },
      nullptr, [self] { self->sendWaiting(); });
}

void PKHandle::sendWaiting() {
  if (waiting_.empty() || client_.get<ResponseService>().hasCompletion(messagecode::C_UI_VIEW_ARENA))
    return;
  View next = std::move(waiting_.front());
  // Taken off the queue before it is sent, so that a later call cannot send the same view twice.
  waiting_.pop_front();
  go(std::move(next));
}

void PKHandle::PK_OpenForm_By_Type(std::function<void()> done, std::int64_t page) {
  if (page < 0 || page > kLastPage) return;
  send(std::move(done), page);
}

void PKHandle::refresh_challenge() { send({}, kNewRivals); }

void PKHandle::PKchallenge(std::int64_t index) {
  if (index < 0 || index >= static_cast<std::int64_t>(data_.challenge.size())) return;
  const Rival& r = data_.challenge[static_cast<std::size_t>(index)];
  // An id of 0 marks a place without a rival, so no challenge is sent for it.
  if (r.id == 0) return;
  client_.get<ResponseService>().send(
      requests::Challenge{.id = static_cast<std::int32_t>(r.id),
                          .ranking = static_cast<std::int32_t>(r.ranking)});
}

void PKHandle::remaintimes_Add(std::function<void()> done) {
  // Without a header the request reports 0 challenges left.
  const std::int64_t left = data_.header ? data_.header->remaintimes : 0;
  PKHandle* self = this;
  const std::uint64_t opening = generation_;
  client_.get<ResponseService>().send(
      requests::AddChallenges{.left = static_cast<std::int8_t>(left)},
      [self, opening, done = std::move(done)] {
        // With 2 left and 5 per purchase the count becomes 7. If the arena was reopened meanwhile
        // the sum is skipped, since the state is no longer the one the purchase was made under;
        // `done` runs either way.
        if (self->generation_ == opening && self->data_.header) {
          self->data_.header->remaintimes += self->data_.header->zengjiatimes;
          self->changes.notify(ArenaChange::Bought);
        }
        if (done) done();
      });
}

void PKHandle::CD_Reduced(std::function<void()> done) {
  PKHandle* self = this;
  const std::uint64_t opening = generation_;
  client_.get<ResponseService>().send(requests::ClearCooldown{}, [self, opening,
                                                                  done = std::move(done)] {
    if (self->generation_ == opening) {
      // The header can be absent if no page push has arrived since the opening; one is made so
      // that the cooldown of 0 can be stored.
      if (!self->data_.header) self->data_.header.emplace();
      self->data_.header->CD = 0;
      self->changes.notify(ArenaChange::Cleared);
    }
    if (done) done();
  });
}

void PKHandle::exchangegoods(std::function<void()> done, std::int64_t index, std::int64_t count) {
  if (index < 0 || index >= static_cast<std::int64_t>(data_.exchange.size())) return;
  const std::int64_t id = data_.exchange[static_cast<std::size_t>(index)].id;
  PKHandle* self = this;
  const std::uint64_t opening = generation_;
  client_.get<ResponseService>().send(
      requests::Exchange{.id = static_cast<std::int32_t>(id),
                         .count = static_cast<std::int32_t>(count)},
      [self, opening, index, done = std::move(done)] {
        // The index is checked again because an exchange push can replace the list with a shorter
        // one without bumping the generation.
        const bool same = self->generation_ == opening &&
                          index < static_cast<std::int64_t>(self->data_.exchange.size());
        if (same) {
          auto& g = self->data_.exchange[static_cast<std::size_t>(index)];
          // One completed exchange takes one off whatever `count` was: 3 becomes 2. The test
          // leaves 0 and the -1 of unlimited goods as they are.
          if (g.xianliang > 0) --g.xianliang;
        }
        if (done) done();
        // Sent after `done`, so the caller's own follow-up has run before the listeners redraw.
        if (same) self->changes.notify(ArenaChange::Exchanged);
      });
}

// The stored log lines are not touched here; a later report push replaces them.
void PKHandle::emptyreport(std::function<void()> done) {
  client_.get<ResponseService>().send(requests::ClearLog{}, std::move(done));
}

// Uses the same shifts as `readRival`, so the own card and the rivals' cards can be drawn alike:
// school property 0 becomes 1, realm property 0 takes colour row 1. A missing property counts as
// 0, except the wing, which becomes -1.
void PKHandle::fitHeroProp() {
  auto& hero = client_.host().game().getGameHero();
  auto prop = [&](int id) { return hero.getPropValue(id).value_or(0); };
  OwnLook me;
  me.actname = hero.getActorName();
  me.name = hero.chName();
  me.level = kit::Hero(client_).level();
  me.fighting = prop(kPowerProp);
  me.school = prop(kSchoolProp) + 1;
  me.weapen = prop(kWeaponProp);
  me.wing = hero.getPropValue(kWingProp).value_or(-1);
  me.namecolor = realmColour(prop(kRealmProp) + 1);
  data_.report.hero = std::move(me);
}

// Opening the arena resets both values to 0 and no push here fills them, so they must be read
// again after an opening. Listeners are not notified.
void PKHandle::readHonorAndGold() {
  auto& hero = client_.host().game().getGameHero();
  data_.honor = hero.getPropValue(kHonorProp).value_or(0);
  data_.gold = kit::Hero(client_).gold();
}

}  // namespace pilgrim::arena
