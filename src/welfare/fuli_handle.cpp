/*
 * Keeps the welfare offers, their content and their marks, filled by three pushes and changed by
 * completed claims and purchases. `askWindow` empties the state and requests the list,
 * `getLeftData` stores it, and `viewByIndex` requests an offer's content unless `getRightData` has
 * already read it. Each reader works on local copies and stores them only after the whole push was
 * read. Offers are addressed by id on the wire and by list index here, with `returnIndex`
 * translating between them.
 */
#include "welfare/fuli_handle.h"

#include <string>
#include <utility>

#include "core/client.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "welfare/requests.h"

namespace pilgrim::welfare {

namespace {

constexpr const char* kIconSheet = "fuli";

// Keeps the low eight bits only, so 256 would become 0: ids, rows and counts sent through it must
// lie within 0-255.
std::uint8_t byteOf(std::int64_t v) { return static_cast<std::uint8_t>(v); }

}  // namespace

void FuliHandle::getLeftData(std::int64_t) {
  PushReader in(client_.host().network());
  struct Listed {
    std::int64_t id, types, iconid;
    std::string name, desc;
  };
  // Entries are collected apart from `offers_`, so a push that breaks off halfway cannot leave a
  // half-updated list. The reads must follow the order of the fields on the wire.
  std::vector<Listed> listed;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    Listed l;
    l.id = in.b();
    l.types = in.b();
    l.iconid = in.h();
    l.name = in.s();
    l.desc = in.s();
    listed.push_back(std::move(l));
  }
  if (in.exhausted()) {
    client_.log().line("welfare: the offer list push ended early; the list stays as it was");
    return;
  }
  // Each position takes the listed fields; what an offer's content added stays, and offers past
  // the list stay too.
  if (offers_.size() < listed.size()) offers_.resize(listed.size());
  for (std::size_t k = 0; k < listed.size(); ++k) {
    Offer& o = offers_[k];
    o.id = listed[k].id;
    o.types = listed[k].types;
    o.iconid = listed[k].iconid;
    // A negative icon number means no picture; any other is looked up in the welfare sheet.
    o.icon = o.iconid >= 0 ? std::optional<PictureSpec>(PictureSpec{static_cast<int>(o.iconid), kIconSheet})
                           : std::nullopt;
    o.name = std::move(listed[k].name);
    o.desc = std::move(listed[k].desc);
  }
}

void FuliHandle::getRightData(std::int64_t) {
  PushReader in(client_.host().network());
  const std::int64_t id = in.b();
  if (in.exhausted()) {
    client_.log().line("welfare: the content push ended early; nothing changed");
    return;
  }
  // The push carries no type, only the id, so the offer must already be listed to know how the
  // rest is to be read.
  const int index = returnIndex(id);
  if (index < 0) {
    // Still the offer read last, so a window opened now shows nothing for it.
    curId_ = id;
    client_.log().line("welfare: content of offer " + std::to_string(id) +
                       ", which is not in the offer list; nothing is read");
    return;
  }
  const Offer& held = offers_[static_cast<std::size_t>(index)];
  const OfferType* type = client_.get<OfferTypes>().find(held.types);
  if (!type || !type->read) {
    curId_ = id;
    client_.log().line("welfare: offer " + std::to_string(id) + " has the type " +
                       std::to_string(held.types) + ", whose content the layer does not read");
    return;
  }
  // The type's reader fills a copy; the held offer is replaced only once the push proved complete.
  Offer next = held;
  type->read(client_, in, next);
  if (in.exhausted()) {
    client_.log().line("welfare: the content push of offer " + std::to_string(id) +
                       " ended early; the offer stays as it was");
    return;
  }
  // From now on `viewByIndex` answers for this offer without a request, until the list is emptied.
  next.isINITed = true;
  offers_[static_cast<std::size_t>(index)] = std::move(next);
  curId_ = id;
}

void FuliHandle::getGantanhao(std::int64_t) {
  PushReader in(client_.host().network());
  std::vector<std::pair<std::int64_t, std::int64_t>> entries;
  const std::int64_t n = PushReader::count(in.b());
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    const std::int64_t id = in.b();
    const std::int64_t flag = in.b();
    entries.emplace_back(id, flag);
  }
  if (in.exhausted()) {
    client_.log().line("welfare: the marks push ended early; no mark changed");
    return;
  }
  // An id listed twice is handled in order, so its last flag remains.
  for (const auto& [id, flag] : entries) {
    const int index = returnIndex(id);
    if (index < 0) {
      // Kept nowhere: an id outside the list has no row, and no later offer inherits its flag.
      client_.log().line("welfare: a mark for offer " + std::to_string(id) +
                         ", which is not in the offer list, is dropped");
      continue;
    }
    auto it = marks_.find(index);
    // Listeners hear only of real changes. A first flag of 0 still counts as one, since nothing
    // was stored, although `mark` returns 0 both before and after.
    if (it != marks_.end() && it->second == flag) continue;
    marks_[index] = flag;
    changes.notify({WelfareChange::What::Mark, index, -1});
  }
}

void FuliHandle::emptyState() {
  offers_.clear();
  // Marks are keyed by list index, so they must go with the list; otherwise a flag of index 2
  // would show on whichever offer takes that place next.
  marks_.clear();
}

void FuliHandle::askWindow(std::optional<std::int64_t> id, Callback done) {
  // Emptied before sending, so the answer fills a fresh list. Without an id, `first` is sent as
  // -1.
  emptyState();
  client_.get<ResponseService>().send(
      requests::ViewWelfare{.mode = 0, .offer = 0, .first = static_cast<std::int32_t>(id.value_or(-1))},
      std::move(done));
}

void FuliHandle::viewByIndex(int index, Callback done, const ProxyPtr& owner) {
  const Offer* o = offer(index);
  // For an index without an offer nothing is sent and `done` is not called.
  if (!o) return;
  // Content already read is reused: `done` runs at once, before this method returns, so callers
  // must be ready for that.
  if (o->isINITed) {
    if (done) done();
    return;
  }
  client_.get<ResponseService>().send(
      requests::ViewWelfare{.mode = 1, .offer = byteOf(o->id), .first = -1}, std::move(done), owner);
}

void FuliHandle::receive(std::int64_t offerId, int row, Callback done, const ProxyPtr& owner,
                         Callback failed) {
  // The completion runs later and holds this pointer, so the handle must outlive the request.
  FuliHandle* self = this;
  client_.get<ResponseService>().send(
      requests::PostWelfareReward{.offer = byteOf(offerId), .row = byteOf(row)},
      [self, offerId, row, done = std::move(done)] {
        // The offer the claim was sent for, wherever the window stands now.
        const int index = self->returnIndex(offerId);
        if (index >= 0) {
          Offer& o = self->offers_[static_cast<std::size_t>(index)];
          // Listeners are told only if the content accepts the claim; `done` runs in either case,
          // after them.
          if (o.content && o.content->claim(row)) {
            self->changes.notify({WelfareChange::What::Claimed, index, row});
          }
        }
        if (done) done();
      },
      owner, std::move(failed));
}

void FuliHandle::buyGrowPlan(std::int64_t offerId, Callback done, const ProxyPtr& owner,
                             Callback failed) {
  FuliHandle* self = this;
  client_.get<ResponseService>().send(
      requests::BuyGrowPlan{},
      [self, offerId, done = std::move(done)] {
        const int index = self->returnIndex(offerId);
        if (index >= 0) {
          Offer& o = self->offers_[static_cast<std::size_t>(index)];
          // The whole offer is announced, with -1 for the row, because a purchase is not tied to a
          // single row.
          if (o.content && o.content->buy()) self->changes.notify({WelfareChange::What::Offer, index, -1});
        }
        if (done) done();
      },
      owner, std::move(failed));
}

void FuliHandle::limitCampaing(int row, Callback done, const ProxyPtr& owner, Callback failed) {
  // This request and the three draws below change nothing here on completion; they only hand on
  // the callbacks.
  client_.get<ResponseService>().send(requests::ComeLimitCampaign{.row = byteOf(row)},
                                      std::move(done), owner, std::move(failed));
}

void FuliHandle::eliteDraw(std::int64_t offerId, int count, Callback done, const ProxyPtr& owner,
                           Callback failed) {
  client_.get<ResponseService>().send(
      requests::EliteDraw{.offer = byteOf(offerId), .count = byteOf(count)}, std::move(done), owner,
      std::move(failed));
}

void FuliHandle::crazyDrawbar(std::int64_t offerId, Callback done, const ProxyPtr& owner,
                              Callback failed) {
  client_.get<ResponseService>().send(requests::CrazyDrawbar{.offer = byteOf(offerId)},
                                      std::move(done), owner, std::move(failed));
}

void FuliHandle::moneyCat(Callback done, const ProxyPtr& owner, Callback failed) {
  client_.get<ResponseService>().send(requests::MoneyCat{}, std::move(done), owner, std::move(failed));
}

const Offer* FuliHandle::offer(int index) const {
  // The pointer returned below refers into the list, so it must not be kept across a push or a new
  // `askWindow`.
  if (index < 0 || index >= static_cast<int>(offers_.size())) return nullptr;
  return &offers_[static_cast<std::size_t>(index)];
}

int FuliHandle::returnIndex(std::int64_t id) const {
  // The first match wins if an id occurs twice; -1 means the id is not listed.
  for (std::size_t k = 0; k < offers_.size(); ++k) {
    if (offers_[k].id == id) return static_cast<int>(k);
  }
  return -1;
}

std::int64_t FuliHandle::returnTypes(int index) const {
  const Offer* o = offer(index);
  return o ? o->types : -1;
}

std::int64_t FuliHandle::mark(int index) const {
  auto it = marks_.find(index);
  // A position no push has marked reads as 0.
  return it == marks_.end() ? 0 : it->second;
}

void FuliHandle::forgetAccount() {
  emptyState();
  // `askWindow` leaves the last read offer's id in place; only a change of account resets it too.
  curId_ = 0;
}

}  // namespace pilgrim::welfare
