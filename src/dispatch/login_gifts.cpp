#include "dispatch/login_gifts.h"

#include "core/client.h"

namespace pilgrim::dispatch {

namespace {

// The record's fields, as the gift feature names them.
constexpr const char* kOpenedByBackKey = "_OpenByExit";
constexpr const char* kFinished = "_ifMax";    // 0 while the gift runs
constexpr const char* kDaysLeft = "_leftDays";
constexpr const char* kShownRecord = "_type";  // of the record read last: 0 shows the own one

const Value& field(const Table& t, const char* name) {
  static const Value none;
  auto it = t.fields.find(name);
  return it == t.fields.end() ? none : it->second;
}

}  // namespace

bool OwnLoginGift::openedByBackKey() const {
  const Table* t = record_.table_ptr();
  return t && field(*t, kOpenedByBackKey).truthy();
}

void OwnLoginGift::setOpenedByBackKey(bool opened) {
  if (Table* t = record_.table_ptr()) t->fields[kOpenedByBackKey] = Value(opened);
}

bool OwnLoginGift::due() const {
  const Table* t = record_.table_ptr();
  return t && field(*t, kFinished).as_int(-1) == 0 && field(*t, kDaysLeft).as_int(0) > 0;
}

OwnLoginGift LoginGifts::own() { return OwnLoginGift(client_.ops().call("GiftLoad")); }

void LoginGifts::offerOwn(OwnLoginGift& own) {
  auto& ops = client_.ops();
  if (Table* last = ops.call("GiftAllLoad").table_ptr()) last->fields[kShownRecord] = Value(0);
  ops.call("KaifuGift_Open");
  own.setOpenedByBackKey(true);
}

}  // namespace pilgrim::dispatch
