// A request to the game server as a typed record: its code and its fields, each with a C++ type
// that fixes how it goes out on the wire.
//
// A feature declares the requests it sends in its own folder (`requests.h`), all of them in one
// `PILGRIM_REQUESTS` list, one entry a request: the record's name, the request code's name, then
// each field as (C++ type, name) in the order the request carries them:
//
//   namespace pilgrim::role::requests {
//   PILGRIM_REQUESTS(
//       (UseProp, C_UI_USE_PROP, (std::uint8_t, pos), (std::int16_t, count)),
//       (ArrangeBag, C_UI_ARRANGE_BAG));
//   }
//
// and registers the list once, at its install:
// `client.get<RequestCatalogue>().add<requests::All>()` (what `pilgrim-sim --codes` lists). A
// sender then builds the record with its field names, `send(requests::UseProp{.pos = 3, .count =
// 1}, done)`; a field given a value of another type, or a wider number, does not build.
//
// The field types and their format letters:
//   std::int8_t / std::uint8_t     b  (a byte; either reading of its bits)
//   std::int16_t / std::uint16_t   h
//   std::int32_t / std::uint32_t   i
//   std::int64_t                   l
//   std::string                    s  (a text with a one-byte length)
//   LongText                       w  (a text with a two-byte length)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/services.h"
#include "network/codes.h"

namespace pilgrim {

// The text of a `w` field: one that may be longer than the 255 bytes of an `s`.
struct LongText {
  std::string text;
  bool operator==(const LongText&) const = default;
};

// The format letter of a field type; a type without one is no field.
template <class T>
struct FieldLetter;
template <>
struct FieldLetter<std::int8_t> : std::integral_constant<char, 'b'> {};
template <>
struct FieldLetter<std::uint8_t> : std::integral_constant<char, 'b'> {};
template <>
struct FieldLetter<std::int16_t> : std::integral_constant<char, 'h'> {};
template <>
struct FieldLetter<std::uint16_t> : std::integral_constant<char, 'h'> {};
template <>
struct FieldLetter<std::int32_t> : std::integral_constant<char, 'i'> {};
template <>
struct FieldLetter<std::uint32_t> : std::integral_constant<char, 'i'> {};
template <>
struct FieldLetter<std::int64_t> : std::integral_constant<char, 'l'> {};
template <>
struct FieldLetter<std::string> : std::integral_constant<char, 's'> {};
template <>
struct FieldLetter<LongText> : std::integral_constant<char, 'w'> {};

template <class T>
concept RequestField = requires {
  FieldLetter<T>::value;
};

// A declared request (what PILGRIM_REQUESTS makes).
template <class R>
concept Request = requires(const R& r) {
  { R::kCode } -> std::convertible_to<std::uint32_t>;
  { R::kCodeName } -> std::convertible_to<std::string_view>;
  { R::kName } -> std::convertible_to<std::string_view>;
  R::eachField(r, [](std::string_view, const auto&) {});
};

// Appends one field to a request by its type.
template <RequestField T>
void appendField(host::UiRequest& request, const T& v) {
  constexpr char letter = FieldLetter<T>::value;
  if constexpr (letter == 'b') {
    request.append_byte(v);
  } else if constexpr (letter == 'h') {
    request.append_short(v);
  } else if constexpr (letter == 'i') {
    request.append_integer(v);
  } else if constexpr (letter == 'l') {
    request.append_long(v);
  } else if constexpr (letter == 's') {
    request.append_string8(v);
  } else {
    request.append_string16(v.text);
  }
}

template <Request R>
void appendFields(host::UiRequest& request, const R& r) {
  R::eachField(r, [&request](std::string_view, const auto& v) { appendField(request, v); });
}

// The requests of one feature, in its order (PILGRIM_REQUESTS names it `All`).
template <Request... R>
struct RequestList {};

}  // namespace pilgrim

// ---------------------------------------------------------------- the declaration macro

// A FOR_EACH over a macro's arguments, twice (a list of requests, each a list of fields: the
// preprocessor does not let one such loop run inside itself).
#define PILGRIM_RQ_PARENS ()
#define PILGRIM_RQ_EXPAND(...) \
  PILGRIM_RQ_EXPAND4(PILGRIM_RQ_EXPAND4(PILGRIM_RQ_EXPAND4(__VA_ARGS__)))
#define PILGRIM_RQ_EXPAND4(...) \
  PILGRIM_RQ_EXPAND3(PILGRIM_RQ_EXPAND3(PILGRIM_RQ_EXPAND3(__VA_ARGS__)))
#define PILGRIM_RQ_EXPAND3(...) \
  PILGRIM_RQ_EXPAND2(PILGRIM_RQ_EXPAND2(PILGRIM_RQ_EXPAND2(__VA_ARGS__)))
#define PILGRIM_RQ_EXPAND2(...) \
  PILGRIM_RQ_EXPAND1(PILGRIM_RQ_EXPAND1(PILGRIM_RQ_EXPAND1(__VA_ARGS__)))
#define PILGRIM_RQ_EXPAND1(...) __VA_ARGS__

#define PILGRIM_RQ_EACH(macro, ...) \
  __VA_OPT__(PILGRIM_RQ_EXPAND(PILGRIM_RQ_EACH_STEP(macro, __VA_ARGS__)))
#define PILGRIM_RQ_EACH_STEP(macro, first, ...) \
  macro first __VA_OPT__(PILGRIM_RQ_EACH_AGAIN PILGRIM_RQ_PARENS(macro, __VA_ARGS__))
#define PILGRIM_RQ_EACH_AGAIN() PILGRIM_RQ_EACH_STEP

#define PILGRIM_RQ_EXPANDF(...) \
  PILGRIM_RQ_EXPANDF4(PILGRIM_RQ_EXPANDF4(PILGRIM_RQ_EXPANDF4(__VA_ARGS__)))
#define PILGRIM_RQ_EXPANDF4(...) \
  PILGRIM_RQ_EXPANDF3(PILGRIM_RQ_EXPANDF3(PILGRIM_RQ_EXPANDF3(__VA_ARGS__)))
#define PILGRIM_RQ_EXPANDF3(...) \
  PILGRIM_RQ_EXPANDF2(PILGRIM_RQ_EXPANDF2(PILGRIM_RQ_EXPANDF2(__VA_ARGS__)))
#define PILGRIM_RQ_EXPANDF2(...) \
  PILGRIM_RQ_EXPANDF1(PILGRIM_RQ_EXPANDF1(PILGRIM_RQ_EXPANDF1(__VA_ARGS__)))
#define PILGRIM_RQ_EXPANDF1(...) __VA_ARGS__

#define PILGRIM_RQ_FIELDS(macro, ...) \
  __VA_OPT__(PILGRIM_RQ_EXPANDF(PILGRIM_RQ_FIELDS_STEP(macro, __VA_ARGS__)))
#define PILGRIM_RQ_FIELDS_STEP(macro, first, ...) \
  macro first __VA_OPT__(PILGRIM_RQ_FIELDS_AGAIN PILGRIM_RQ_PARENS(macro, __VA_ARGS__))
#define PILGRIM_RQ_FIELDS_AGAIN() PILGRIM_RQ_FIELDS_STEP

#define PILGRIM_RQ_MEMBER(type, field)                                              \
  static_assert(::pilgrim::RequestField<type>, "not a request field type: " #type); \
  type field{};
#define PILGRIM_RQ_VISIT(type, field) f(std::string_view(#field), self.field);

#define PILGRIM_RQ_STRUCT(Name, Code, ...)                                       \
  struct Name {                                                                  \
    static constexpr std::uint32_t kCode = ::pilgrim::messagecode::Code;         \
    static constexpr std::string_view kCodeName = #Code;                         \
    static constexpr std::string_view kName = #Name;                             \
    PILGRIM_RQ_FIELDS(PILGRIM_RQ_MEMBER, __VA_ARGS__)                            \
    template <class Self, class F>                                               \
    static void eachField([[maybe_unused]] Self& self, [[maybe_unused]] F&& f) { \
      PILGRIM_RQ_FIELDS(PILGRIM_RQ_VISIT, __VA_ARGS__)                           \
    }                                                                            \
  };
#define PILGRIM_RQ_NAME(Name, ...) Name,

// The requests of a feature (see the top of this file), and their list `All`.
#define PILGRIM_REQUESTS(...)                     \
  PILGRIM_RQ_EACH(PILGRIM_RQ_STRUCT, __VA_ARGS__) \
  using All = ::pilgrim::RequestsWithoutLast<PILGRIM_RQ_EACH(PILGRIM_RQ_NAME, __VA_ARGS__) void>

namespace pilgrim {

// RequestList<A, B> from <A, B, void> (the macro's list ends in a comma).
template <class... R>
struct RequestsWithoutLastOf;
template <class... Done>
struct RequestsWithoutLastOf<RequestList<Done...>, void> {
  using type = RequestList<Done...>;
};
template <class... Done, class Next, class... Rest>
struct RequestsWithoutLastOf<RequestList<Done...>, Next, Rest...> {
  using type = typename RequestsWithoutLastOf<RequestList<Done..., Next>, Rest...>::type;
};
template <class... R>
using RequestsWithoutLast = typename RequestsWithoutLastOf<RequestList<>, R...>::type;

}  // namespace pilgrim
