/*
 * Reads the hero's numbered properties from the host at each call and caches none of them; the
 * named getters share one lookup that turns a missing property into 0.
 */
#include "kit/hero.h"

#include "core/client.h"
#include "host/services.h"

namespace pilgrim::kit {

namespace {
// The hero's numbered properties.
constexpr int kCopper = 4, kGold = 5, kLevel = 6, kVip = 20;
}  // namespace

// Holds the host's hero by reference, so this object must not outlive it.
Hero::Hero(Client& client) : hero_(client.host().game().getGameHero()) {}

std::int64_t Hero::value(int id) const { return hero_.getPropValue(id).value_or(0); }
std::int64_t Hero::copper() const { return value(kCopper); }
std::int64_t Hero::gold() const { return value(kGold); }
std::int64_t Hero::level() const { return value(kLevel); }
std::int64_t Hero::vip() const { return value(kVip); }

}  // namespace pilgrim::kit
