/*
 * Holds shortcuts that other features call: jumping to an entry after closing screens, sorting
 * partners, buying energy and asking about icons. A jump from a script operation or from the
 * server's push ends in quickentry(), which hands over to EntryManager once the closing is dealt
 * with. The pushes are read straight from the network buffer in a fixed order and dropped as a
 * whole when they end early. The equipment table filled by entryGamemddcode is the one piece of
 * state kept here; icon answers come from FeatureHooks on each query.
 */
#include "framework/effects/globle_manager.h"
#include "framework/install.h"

#include <algorithm>

#include "core/client.h"
#include "framework/constants.h"
#include "framework/effects/requests.h"
#include "framework/feature_hooks.h"
#include "framework/effects/quick_entry.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "core/value_args.h"
#include "network/codes.h"
#include "network/push_reader.h"
#include "network/request_catalogue.h"
#include "network/response_service.h"

namespace pilgrim {

namespace {

constexpr int kPartnerPower = 11;     // PartnerPropertyId: combat power
constexpr int kPartnerInLineup = 22;  // PartnerPropertyId: 1 = in the lineup

}  // namespace

// With CloseOthers the given screen is spared in the loop but still closed at the end, as the last
// one, because its close carries the jump.
void GlobleManager::quickentry(const ProxyPtr& proxy, JumpMode mode, QuickEntryId id,
                               const typed::Rest& rest) {
  if (mode == JumpMode::CloseOthers) {
    // Closing changes the registry: take the screens to close first.
    std::vector<ProxyPtr> closing;
    for (const auto& [name, open] : client_.get<ScreenRegistry>().open) {
      if (open && open != proxy && !NOSKIP_XML().contains(name)) closing.push_back(open);
    }
    for (const auto& p : closing) client_.get<Screens>().close(p);
  }
  Client* c = &client_;
  // Copies the id and values, since the jump may run after this call has returned, when the
  // screen's close has finished.
  auto jump = [c, id, values = rest]() { c->get<EntryManager>().quickEntry(id, values); };
  if (!proxy) {
    jump();
    return;
  }
  client_.get<Screens>().close(proxy, jump);
}

// The id is checked after the read, so a push without one cannot close screens or jump to a
// made-up entry.
void GlobleManager::get705Mode() {
  PushReader in(client_.host().network());
  std::int64_t id = in.b();
  if (in.exhausted()) {
    client_.log().line("quick entry push: the push ended early; nothing is opened");
    return;
  }
  quickentry(nullptr, JumpMode::CloseOthers, QuickEntryId{id});
}

std::vector<std::int64_t> GlobleManager::petsOrdered() const {
  auto& game = client_.host().game();
  struct Placed {
    std::int64_t id, power;
  };
  std::vector<Placed> lineup, others;
  auto& ext = client_.host().extension();
  const host::GameHero& hero = game.getGameHero();
  const int count = hero.getPetNum();
  for (int i = 0; i < count; ++i) {
    const std::int64_t id = hero.getPetByID(i);
    Placed p{id, ext.getHeroPetProp(id, kPartnerPower)};
    auto& group = ext.getHeroPetProp(id, kPartnerInLineup) == 1 ? lineup : others;
    // Inserts before the first strictly weaker partner, which keeps equal ones in the hero's
    // order: powers 50, 80, 50 come out as 80, first 50, second 50.
    auto at = std::find_if(group.begin(), group.end(),
                           [&](const Placed& q) { return q.power < p.power; });
    group.insert(at, p);
  }
  std::vector<std::int64_t> ids;
  for (const auto& p : lineup) ids.push_back(p.id);
  for (const auto& p : others) ids.push_back(p.id);
  return ids;
}

void GlobleManager::plusEvent(std::int64_t kind, const Value& callback) {
  if (kind != 0) return;
  ResponseService::Callback done;
  // Without a callable callback `done` stays empty and the request is still sent.
  if (callback.is_function()) done = [callback] { callback.call(); };
  client_.get<ResponseService>().send(requests::AddEnergy{}, std::move(done));
}

void GlobleManager::entryGamemddcode(std::int64_t moduleCode) {
  if (moduleCode != modcode::UI_TYPE_EQUIP_COLOR) return;
  PushReader in(client_.host().network());
  // Each list is counted by one byte; a count the push does not hold stops at its end.
  auto readList = [&in]() {
    std::vector<std::int64_t> out;
    std::int64_t n = PushReader::count(in.b());
    for (std::int64_t i = 0; i < n && !in.exhausted(); ++i) {
      std::int64_t v = in.b();
      if (!in.exhausted()) out.push_back(v);
    }
    return out;
  };
  // The three lists follow each other in the push, so this order is fixed. All are read before the
  // table is touched, which keeps a short push from leaving it half updated.
  std::vector<std::int64_t> levels = readList();
  std::vector<std::int64_t> stars = readList();
  std::vector<std::int64_t> vips = readList();
  if (in.exhausted()) {
    // A push that ends early is not the server's table: keep the one we have.
    client_.log().line("equipment colours: the push ended early, nothing changed");
    return;
  }
  // Position 0 belongs to grade 2: levels {10, 20} set grade 2 to 10 and grade 3 to 20.
  for (std::size_t i = 0; i < levels.size(); ++i) {
    equipColors_.autoRiseLevel[static_cast<int>(i) + 2] = levels[i];
  }
  // The leading zero fills the unused slot 0, so stars {3, 5} become {0, 3, 5} and level 1 reads
  // 3. The old list is replaced, unlike the grades above.
  equipColors_.guangwu_star.assign(1, 0);
  equipColors_.guangwu_star.insert(equipColors_.guangwu_star.end(), stars.begin(), stars.end());
  equipColors_.CardVIPnum.assign(1, 0);
  equipColors_.CardVIPnum.insert(equipColors_.CardVIPnum.end(), vips.begin(), vips.end());
}

CurState GlobleManager::getCurState(std::optional<std::int64_t> iconId) const {
  CurState s;
  s.state = client_.host().game().getState();
  if (!iconId) return s;
  // The main face answers about its icons.
  const auto& hooks = client_.get<FeatureHooks>();
  // Without this hook `enabled` stays empty, whereas `iconVisible` becomes false when its hook is
  // missing.
  if (hooks.iconEnabled) s.enabled = hooks.iconEnabled(*iconId);
  s.iconVisible = hooks.iconVisible && hooks.iconVisible(*iconId);
  return s;
}

bool GlobleManager::featureOpen(std::int64_t iconId) {
  // An icon with no state record counts as closed.
  if (getCurState(iconId).enabled.value_or(false)) return true;
  client_.get<FeatureHooks>().showFloat(kNotOpen);
  return false;
}

void installGlobleManager(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<GlobleManager>();
  auto& ops = client.ops();
  // quickentry(screen, mode, id, values...): a mode other than 0 (or nil) and 1 does nothing.
  ops.bind("globleManager.quickentry", [c = &client](const ProxyPtr& proxy, const Value& mode,
                                                     const Value& id, const typed::Rest& values) {
    // The fallback of -1 sends a mode that cannot be read as an integer to the ignored ones.
    const std::int64_t m = mode.is_nil() ? 0 : mode.as_int(-1);
    if (m != 0 && m != 1) return;
    if (!id.is_number()) {
      c->log().line("quickEntry: entry id is not a number: " + id.to_debug());
      return;
    }
    c->get<GlobleManager>().quickentry(proxy, static_cast<GlobleManager::JumpMode>(m), QuickEntryId{id.as_int()},
                                       values);
  });
  ops.bind("get705Mode", &GlobleManager::get705Mode);
  ops.bind("globleManager.entryGamemddcode", &GlobleManager::entryGamemddcode);
}

}  // namespace pilgrim
