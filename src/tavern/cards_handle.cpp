/*
 * Keeps the hero cards and fragment sources from the server's pushes and carries out the recruit
 * request. A complete push replaces its list as a whole, and card changes are announced through
 * `changes` after the data is in place.
 */
#include "tavern/cards_handle.h"

#include <utility>

#include "core/client.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "tavern/cards_requests.h"

namespace pilgrim::tavern {

void TavernCards::getTavernCard() {
  PushReader in(client_.host().network());
  auto next = readCards(in);
  if (in.exhausted()) {
    client_.log().line("tavern cards: the hero-card push ended early; the cards stay as they were");
    return;
  }
  cards_ = std::move(next);
  // The selected cell referred to the old list, so it is dropped with it.
  current_.reset();
  changes.notify({CardsChange::Pushed});
}

void TavernCards::getTavernCardDesc() {
  PushReader in(client_.host().network());
  auto next = readFragmentSources(in);
  if (in.exhausted()) {
    client_.log().line("tavern cards: the fragment-source push ended early; the sources stay as they were");
    return;
  }
  fuben_ = std::move(next);
}

// Returns null past the end. The pointer goes into the vector, so it must not be kept across a
// push or forgetAccount.
const TavernCard* TavernCards::card(std::size_t index) const {
  return index < cards_.size() ? &cards_[index] : nullptr;
}

void TavernCards::cardHeroRecruit(std::function<void()> done, std::int64_t uid, std::size_t index,
                                  const std::shared_ptr<Proxy>& owner) {
  client_.get<ResponseService>().send(
      cards::requests::RecruitCard{.uid = static_cast<std::int16_t>(uid)},
      [this, uid, index, done = std::move(done)] {
        // The card is updated before `done`, so the caller sees the new state. `done` runs even
        // when the card was no longer at its place and nothing changed.
        recruited(uid, index);
        if (done) done();
      },
      owner);
}

void TavernCards::recruited(std::int64_t uid, std::size_t index) {
  // A card push since the request may have put another card at the index: only the card of the
  // id sent is changed.
  if (index >= cards_.size() || cards_[index].uid != uid) {
    client_.log().line("tavern cards: recruited card " + std::to_string(uid) +
                       " is no longer at its place; the cards stay as they were");
    return;
  }
  cards_[index].recruitDone();
  changes.notify({CardsChange::Recruited, index});
}

// Followers are not notified here; card() returns null for every index until the next push.
void TavernCards::forgetAccount() {
  cards_.clear();
  current_.reset();
  fuben_.clear();
}

}  // namespace pilgrim::tavern
