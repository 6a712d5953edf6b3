// The tavern's hero cards (`tavern_Data.cards` and `cards_fuben` of `tavernHandle`): the cards of
// the last hero-card push, the list cell the player touched last, the fragment sources, and the
// recruit request with its local update. Each reader reads its whole push first; a push that ends
// early changes nothing. The card page follows `changes`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/changes.h"
#include "tavern/cards_records.h"

namespace pilgrim {

class Client;
class Proxy;

namespace tavern {

struct CardsChange {
  enum Kind {
    Pushed,     // a new card list (the page fills on the card request's reply)
    Recruited,  // card `index` (from 0) was recruited
  } kind = Pushed;
  std::size_t index = 0;
};

class TavernCards {
 public:
  explicit TavernCards(Client& client) : client_(client) {}

  // ----- pushes
  void getTavernCard();      // UI_TYPE_VIEWALLPETS: replaces the cards
  void getTavernCardDesc();  // UI_TYPE_HIREMERCENARY: replaces the fragment sources

  // `cardHeroRecruit`: C_UI_HIREMERCENARYSUCCESS "h" with the card's id; on the reply the card
  // at `index` is recruited when it still is the card of that id, then `done` runs. The reply is
  // skipped when `owner` is gone.
  void cardHeroRecruit(std::function<void()> done, std::int64_t uid, std::size_t index,
                       const std::shared_ptr<Proxy>& owner);

  const std::vector<TavernCard>& cards() const { return cards_; }
  const TavernCard* card(std::size_t index) const;
  // `current_index`: the list cell of the last index-selected event; gone with every push.
  std::optional<int> currentIndex() const { return current_; }
  void setCurrentIndex(int cell) { current_ = cell; }
  const std::vector<FragmentSource>& cards_fuben() const { return fuben_; }

  // The change of account: the cards, the cell and the sources.
  void forgetAccount();

  Changes<CardsChange> changes;

 private:
  void recruited(std::int64_t uid, std::size_t index);

  Client& client_;
  std::vector<TavernCard> cards_;
  std::optional<int> current_;
  std::vector<FragmentSource> fuben_;
};

}  // namespace tavern
}  // namespace pilgrim
