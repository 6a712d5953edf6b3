/*
 * Decodes three server pushes into a ranking record and a buff offer, and sends the run's four
 * requests through ResponseService. A push is read into a local value and stored only if the
 * reader did not run out, so a reader of the handle finds either the previous data or the complete
 * new data. Ranking and details share one record: a ranking push replaces it whole, and a details
 * push then fills in the rest. Listeners hear of record changes through the change list, while a
 * new offer is announced by opening the picker.
 */
#include "events/havoc.h"

#include <utility>

#include "core/client.h"
#include "events/install.h"
#include "events/requests.h"
#include "framework/formats.h"
#include "framework/openers.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "rewards/rewards.h"

namespace pilgrim::events {

namespace {

constexpr int kAttackPicture = 229, kDefencePicture = 230, kPaidPicture = 231,
              kRegenerationPicture = 232;

std::string bonusText(const char* what, std::int64_t value) {
  return what + std::to_string(value) + "%";
}

// Cards 0-2 carry one value; the paid card three and its price.
void describe(BuffCard& card) {
  switch (card.id) {
    case 0:
      card.picture = kAttackPicture;
      card.texts[0] = bonusText("攻+", card.pro);
      return;
    case 1:
      card.picture = kDefencePicture;
      card.texts[0] = bonusText("防+", card.pro);
      return;
    case 2:
      card.picture = kRegenerationPicture;
      card.texts[0] = bonusText("生命回复", card.pro);
      return;
    default: {
      card.picture = kPaidPicture;
      // Bonuses of zero or less are left out and the rest close up: pro1 10, pro2 0, pro3 5 give
      // "攻+10%" in texts[0], "生命回复5%" in texts[1] and an empty texts[2].
      std::size_t k = 0;
      if (card.pro1 > 0) card.texts[k++] = bonusText("攻+", card.pro1);
      if (card.pro2 > 0) card.texts[k++] = bonusText("防+", card.pro2);
      if (card.pro3 > 0) card.texts[k++] = bonusText("生命回复", card.pro3);
      card.price = std::to_string(card.gold) + "元宝";
      return;
    }
  }
}

}  // namespace

void HavocHandle::getTiangongData() {
  PushReader in(client_.host().network());
  HavocRecord r;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    HavocRankRow row;
    row.uid = in.i();
    row.avatar = in.s();
    row.vip = in.b();
    row.PlaName = in.s();
    row.level = in.h();
    row.value = in.h();
    r.player.push_back(std::move(row));
  }
  // Tested once after the loop, which covers the rows as well as the count; a partly read ranking
  // is dropped with r.
  if (in.exhausted()) {
    client_.log().line("havoc in heaven: the ranking push ended early; the record stays as it was");
    return;
  }
  // Store before notifying, because listeners read the record back through tigong_Data().
  record_ = std::move(r);
  changes.notify(HavocChange::Ranking);
}

void HavocHandle::getTiangongDetailData() {
  PushReader in(client_.host().network());
  HavocDetail d;
  d.number = in.b();
  d.left = in.b();
  d.most = in.b();
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    HavocReward r;
    r.iconid = in.h();
    r.name = in.s();
    const std::int64_t grade = in.b();
    // Grades 0-7 pass and others become 1, so 9 turns into 1 and the argument of qualityColumns
    // below stays within 1-8.
    r.equipgrade = grade < 0 || grade > 7 ? 1 : grade;
    r.desc = in.w();
    const auto look = rewards::qualityColumns(r.equipgrade + 1);
    r.namecolor = look.namecolor;
    r.smallFrame = look.frame_small;
    r.icon = formats::retuniconactor(r.iconid);
    d.awards.push_back(std::move(r));
  }
  if (in.exhausted()) {
    client_.log().line("havoc in heaven: the details push ended early; the record stays as it was");
    return;
  }
  // Details come after their ranking; details without one stand alone.
  if (!record_) record_.emplace();
  record_->detail = std::move(d);
  changes.notify(HavocChange::Detail);
}

void HavocHandle::ActivitysBuff() {
  PushReader in(client_.host().network());
  BuffOffer o;
  o.attack = in.h();
  o.defense = in.h();
  for (std::size_t k = 0; k < 2; ++k) {
    BuffCard& card = o.cards[k];
    card.id = in.b();
    // The id decides how many bytes follow, four for card 3 and one otherwise; taking the wrong
    // branch would shift the reads after it.
    if (card.id == 3) {
      card.pro1 = in.b();
      card.pro2 = in.b();
      card.pro3 = in.b();
      card.gold = in.b();
    } else {
      card.pro = in.b();
    }
  }
  BuffCard& paid = o.cards[2];
  // The third card arrives without an id, so it is set here for describe() and for the later draw
  // request.
  paid.id = 3;
  paid.pro1 = in.b();
  paid.pro2 = in.b();
  paid.pro3 = in.b();
  paid.gold = in.b();
  if (in.exhausted()) {
    client_.log().line("havoc in heaven: the buff offer ended early; the offer stays as it was");
    return;
  }
  for (auto& card : o.cards) describe(card);
  offer_ = o;
  // The offer has to be stored by now, since the picker copies it from buffData() while opening.
  client_.get<Openers>().openIfBuilt(openers::ActivitysBuff_Main);
}

void HavocHandle::joininTiangongDetailData(std::function<void()> done) {
  client_.get<ResponseService>().send(requests::JoinHavoc{}, std::move(done));
}

void HavocHandle::everyBatteleGoon(std::function<void()> done) {
  client_.get<ResponseService>().send(requests::NextBattle{}, std::move(done));
}

void HavocHandle::getActivitysBuff(std::function<void()> done, std::int64_t cardId,
                                   const std::shared_ptr<Proxy>& picker) {
  // An id outside 0-3 sends nothing, and `done` is then not called.
  if (cardId < 0 || cardId > 3) return;
  client_.get<ResponseService>().send(
      requests::DrawBuff{.card = static_cast<std::int8_t>(cardId)}, std::move(done), picker);
}

void HavocHandle::BatteleGoonOrnot(std::function<void()> done, std::int64_t choice,
                                   std::int64_t cardId) {
  client_.get<ResponseService>().send(
      requests::LeaveStation{.choice = static_cast<std::int8_t>(choice),
                             .card = static_cast<std::int8_t>(cardId)},
      std::move(done));
}

void HavocHandle::forget() {
  // No change is notified, so an open screen keeps what it drew until its next redraw.
  record_.reset();
  offer_.reset();
}

}  // namespace pilgrim::events
