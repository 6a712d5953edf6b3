/*
 * Holds what the server pushes about the escort and sends the player's requests. Each push is read
 * into a local record first and replaces the held state only when it was complete, so a broken
 * push leaves the old state whole. Screens learn of most changes through `changes`. `mind_` keeps
 * the player's side, such as the cart picked and whether the screen was opened, and is reset on
 * entering through `finaceCar_Mian`.
 */
#include "escort/escort.h"

#include <utility>

#include "activity/hub.h"
#include "activity/huodong_handle.h"
#include "core/client.h"
#include "escort/escort_requests.h"
#include "framework/constants.h"
#include "framework/screens.h"
#include "network/push_reader.h"
#include "network/response_service.h"

namespace pilgrim::escort {

namespace {

constexpr std::int64_t kOpenRoad = 0;
constexpr std::int64_t kOtherCarts = 1;
constexpr std::int64_t kShortOffer = 1;  // the roll's answer: the flag alone

// Column 1 of row realm + 1 of the realm table; a realm without a row is drawn as a mortal's.
int realmColour(std::int64_t realm) {
  // Realm 0 reads row 1 and realm 3 reads row 4. A realm of -1 gives row 0, which is refused, and
  // row 1 is used instead.
  const std::int64_t row = realm + 1;
  const bool has = row >= 1 && row < static_cast<std::int64_t>(ROLE_REALM_T.size());
  return ROLE_REALM_T[static_cast<std::size_t>(has ? row : 1)].nameColor;
}

std::int32_t wireId(std::int64_t id) { return static_cast<std::int32_t>(id); }

}  // namespace

void EscortHandle::getfinaceCarData() {
  PushReader in(client_.host().network());
  EscortOverview r;
  // The own cart's fields are in the push only when this byte is 1. Reading them without it would
  // shift every field that follows.
  if (in.b() == 1) {
    OwnCart own;
    own.remineTime = in.i();
    own.berobed = in.b();
    own.award = in.i();
    r.own = own;
  }
  r.times = in.b();
  r.robtimes = in.b();
  r.total = in.b();
  r.robtotal = in.b();
  const std::int64_t n = PushReader::count(in.b());
  // The loop also stops when the data runs out, so a large count can't keep adding carts. A
  // half-read cart may be in the list by then, but the check further down drops the whole record.
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    EscortCart cart;
    cart.id = in.i();
    cart.name = in.s();
    cart.enemy = in.b();
    cart.namecolor = realmColour(in.b());
    cart.level = in.h();
    cart.finish = in.b();
    cart.quality = in.b();
    r.carts.push_back(std::move(cart));
  }
  std::vector<std::string> lines;
  const std::int64_t m = PushReader::count(in.b());
  for (std::int64_t k = 0; k < m && !in.exhausted(); ++k) lines.push_back(in.w());
  if (in.exhausted()) {
    client_.log().line("escort: the road's push ended early; the road stays as it was");
    return;
  }
  // Road and battle lines are replaced together and before the screen is opened or told, so it
  // draws from one and the same push.
  overview_ = std::move(r);
  fighting_ = std::move(lines);
  // The first road since the escort was entered opens its screen; every later one lays out the
  // screen that is open, and one that came after it closed is only kept.
  if (!mind_.opened) {
    mind_.opened = true;
    client_.get<Openers>().openIfBuilt(openers::finaceCar_Open);
    return;
  }
  changes.notify(EscortChange::Overview);
}

void EscortHandle::getOnefinaceCarData() {
  PushReader in(client_.host().network());
  CartDetail r;
  r.zhanli = in.i();
  r.remain = in.i();
  r.robedtimes = in.b();
  r.totaltimes = in.b();
  r.award = in.i();
  if (in.exhausted()) {
    client_.log().line("escort: the cart's push ended early; nothing is kept of it");
    return;
  }
  detail_ = r;
}

void EscortHandle::getNewfinaceCar() {
  PushReader in(client_.host().network());
  const std::int64_t kind = in.b();
  const std::int64_t flag = in.b();
  CartOffer full;
  // A roll's answer carries only kind and flag, a full offer also the grades and the refresh cost.
  // The kind must be known before reading on, and both forms pass the same completeness check
  // before `offer_` is touched.
  if (kind != kShortOffer) {
    for (auto& g : full.grades) {
      g.transport = in.i();
      g.award = in.i();
    }
    full.refreshcost = in.h();
  }
  if (in.exhausted()) {
    client_.log().line("escort: the offer's push ended early; the offer stays as it was");
    return;
  }
  if (kind != kShortOffer) {
    full.flag = flag;
    offer_ = full;
    return;
  }
  // A roll's answer changes the offer held; before any offer there is nothing to change.
  if (!offer_) {
    client_.log().line("escort: a roll came before any offer; nothing is kept of it");
    return;
  }
  offer_->flag = flag;
}

void EscortHandle::finaceCar_Mian(std::int64_t id, std::optional<std::int64_t> mode) {
  // The reset comes before the request, so that the road pushed afterwards counts as the first one
  // and opens the screen.
  mind_ = EscortMind{};
  mind_.gzuid = id;
  Client* c = &client_;
  client_.get<ResponseService>().send(
      requests::ViewEscorts{.kind = static_cast<std::uint8_t>(kOpenRoad)},
      [c, mode] { c->get<EscortHandle>().opened(mode); });
}

void EscortHandle::opened(std::optional<std::int64_t> mode) {
  if (mode != 1) return;
  mind_.backHidden = true;
  changes.notify(EscortChange::BackHidden);
}

void EscortHandle::otherCarts() {
  client_.get<ResponseService>().send(
      requests::ViewEscorts{.kind = static_cast<std::uint8_t>(kOtherCarts)});
}

void EscortHandle::wannaEscort(std::int64_t kind, std::function<void()> done) {
  client_.get<ResponseService>().send(
      requests::WannaEscort{.kind = static_cast<std::uint8_t>(kind)}, std::move(done));
}

void EscortHandle::startEscort(std::function<void()> done) {
  Client* c = &client_;
  client_.get<ResponseService>().send(requests::StartEscort{}, [c, done = std::move(done)] {
    c->get<EscortHandle>().started(done);
  });
}

void EscortHandle::started(const std::function<void()>& done) {
  // The offer is dropped before the notify, so listeners already find none; the caller's `done`,
  // which may be empty, runs last.
  offer_.reset();
  changes.notify(EscortChange::Started);
  if (done) done();
}

void EscortHandle::viewCart(std::size_t index, std::function<void()> done) {
  // An index outside the road sends nothing, and `done` is then never called.
  if (!overview_ || index >= overview_->carts.size()) return;
  mind_.count = index;
  client_.get<ResponseService>().send(requests::ViewTheEscort{.id = wireId(overview_->carts[index].id)},
                                      std::move(done));
}

const EscortCart* EscortHandle::pickedCart() const {
  // The pick is an index into the current road, so it is checked at each use: pick 4 against a
  // later road of 3 carts gives null. The pointer aims into `overview_` and must not be kept past
  // the next road.
  if (!overview_ || !mind_.count || *mind_.count >= overview_->carts.size()) return nullptr;
  return &overview_->carts[*mind_.count];
}

std::int64_t EscortHandle::ownId() const {
  return client_.host().game().getGameHero().getPropValue(kOwnIdProp).value_or(0);
}

void EscortHandle::Rob_FinaceCar() {
  const EscortCart* cart = pickedCart();
  if (!cart) {
    client_.log().line("escort: no cart of the road is picked; nothing is robbed");
    return;
  }
  Client* c = &client_;
  client_.get<ResponseService>().send(requests::RobEscort{.id = wireId(cart->id)},
                                      [c] { c->get<EscortHandle>().robbed(); });
}

void EscortHandle::robbed() {
  activity::hub::close(client_);
  client_.get<activity::HuodongHandle>().empty(activity::Emptying::EscortRob);
}

void EscortHandle::forgetPushed() {
  // Taken before the resets, since afterwards everything is empty. Listeners are told only if
  // something was really dropped; `mind_` is left alone and has its own reset in
  // `clearEscortData`.
  const bool held = overview_ || detail_ || offer_ || !fighting_.empty();
  overview_.reset();
  fighting_.clear();
  detail_.reset();
  offer_.reset();
  if (held) changes.notify(EscortChange::Emptied);
}

void EscortHandle::clearEscortData() { mind_ = EscortMind{}; }

}  // namespace pilgrim::escort
