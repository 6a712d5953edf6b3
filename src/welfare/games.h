// What the welfare games (offer types 5-7) share: their content held by the offer, read by the
// type's plain reader, and the welfare hint texts that float after a spin or a try.
#pragma once

#include <memory>
#include <optional>

#include "network/push_reader.h"
#include "welfare/offer_types.h"

namespace pilgrim::welfare {

// The content record `Held` (an `OfferContent` that is also a `Content`) read by `read` from the
// one the offer holds: fields the body leaves out keep their values. A body that ended early
// leaves the offer as it was.
template <class Held, class Content>
bool readHeld(PushReader& in, Offer& offer,
              std::optional<Content> (*read)(PushReader&, const Content&)) {
  const Held* held = contentOf<Held>(offer);
  auto got = read(in, held ? static_cast<const Content&>(*held) : Content{});
  if (!got) return false;
  auto next = std::make_shared<Held>();
  static_cast<Content&>(*next) = std::move(*got);
  offer.content = std::move(next);
  return true;
}

// The texts of the last welfare hint push (`MESSAGEBOX`) as floating messages of `style`; none
// before the first push.
void floatHints(Client& client, int style);

// The install function of the three games: their `OfferTypes` entries and forms. It runs after
// the welfare window's, which makes the registry.
void installWelfareGames(Client& client);  // module fuliHandle

}  // namespace pilgrim::welfare
