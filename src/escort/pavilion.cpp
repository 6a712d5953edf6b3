/*
 * Keeps the pavilion's last pushed tiers and sends the entry into one of them. A push is read
 * whole into a local record and only then replaces the stored one, after which listeners are told
 * and, with the hub closed, the screen is opened on it.
 */
#include "escort/pavilion.h"

#include <utility>

#include "activity/hub.h"
#include "activity/join.h"
#include "core/client.h"
#include "escort/pavilion_requests.h"
#include "network/push_reader.h"
#include "network/response_service.h"

namespace pilgrim::escort {

void PavilionHandle::getCangbaoData() {
  PushReader in(client_.host().network());
  PavilionRecord r;
  for (auto& tier : r.tiers) {
    tier.minl = in.h();
    tier.maxl = in.h();
    tier.canJoin = in.b();
  }
  r.pro = in.b();
  r.oppt = in.b();
  if (in.exhausted()) {
    client_.log().line("Treasure Pavilion: the push ended early; the tiers stay as they were");
    return;
  }
  record_ = r;
  changes.notify(PavilionChange::Record);
  // With the hub open the join's completion opens the pavilion; without it the server does.
  if (!activity::hub::isOpen(client_)) {
    client_.get<Openers>().openIfBuilt(openers::CangBao_Main, std::nullopt, kServerOpened);
  }
}

void PavilionHandle::JoinCangbao(std::function<void()> done, std::int64_t tier) {
  if (tier < 0 || tier >= PavilionRecord::kTiers) return;
  client_.get<ResponseService>().send(
      pavilion::requests::AttendTier{.tier = static_cast<std::uint8_t>(tier)}, std::move(done));
}

void PavilionHandle::forget() {
  // The activity emptying and the account resets both end here, so a call that finds no record
  // tells the listeners nothing.
  if (!record_) return;
  record_.reset();
  changes.notify(PavilionChange::Emptied);
}

}  // namespace pilgrim::escort
