// Every request the built features declare (network/request.h), for `pilgrim-sim --codes` and
// its tests. Each feature adds its list at install:
// `client.get<RequestCatalogue>().add<requests::All>()`. Nothing the layer sends depends on it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "network/request.h"
#include "network/response_service.h"

namespace pilgrim {

class Client;

struct RequestFieldInfo {
  std::string_view name;
  char letter;
};

// What a declaration says of its request.
struct RequestInfo {
  std::string_view name;      // the record's name
  std::string_view codeName;  // the request code's name
  std::uint32_t code = 0;
  std::vector<RequestFieldInfo> fields;
  // Sends the record with every field at its zero value and no callback.
  void (*sendSample)(ResponseService&) = nullptr;

  std::string letters() const;
  // "b pos, h count", or "(none)" for a request without fields.
  std::string describe() const;
};

template <Request R>
RequestInfo requestInfo() {
  RequestInfo info{R::kName, R::kCodeName, R::kCode, {}, nullptr};
  const R sample{};
  R::eachField(sample, [&info](std::string_view field, const auto& v) {
    info.fields.push_back({field, FieldLetter<std::remove_cvref_t<decltype(v)>>::value});
  });
  info.sendSample = [](ResponseService& rs) { rs.send(R{}); };
  return info;
}

class RequestCatalogue {
 public:
  explicit RequestCatalogue(Client&) {}

  template <class List>
  void add() {
    addAll(List{});
  }
  // In the order the features added them.
  const std::vector<RequestInfo>& entries() const { return entries_; }
  // The declarations of one request code (a code may go out in more than one shape).
  std::vector<const RequestInfo*> of(std::uint32_t code) const;

 private:
  template <Request... R>
  void addAll(RequestList<R...>) {
    (entries_.push_back(requestInfo<R>()), ...);
  }
  std::vector<RequestInfo> entries_;
};

}  // namespace pilgrim
