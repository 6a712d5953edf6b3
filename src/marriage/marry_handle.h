// The marriage handler (`marryHandle`): the hall's state (`marry_data`, the wedding list
// `marry_marrylist`), the proposal candidates and the two spouses of the couple push, each read
// whole before it is stored, and the marriage requests. It notifies `MarryChange` to the screens
// that show it and never draws on them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "framework/changes.h"
#include "marriage/records.h"

namespace pilgrim {

class Client;

namespace marriage {

struct MarryChange {
  enum Kind {
    Hall,        // a hall push: everything the hall shows
    Row,         // row `row` has new data
    RowRemoved,  // row `row` left the list
    Candidates,  // the proposal candidates
    Couple,      // the two spouses of the couple push
    Forgotten,   // the account's records were emptied
    RoomEntered, // the couple room opened: the hall stays open under it, hidden
    RoomLeft,    // the couple room was left: the hall shows again
    RoomClosed,  // the couple room was closed for good: the hall closes with it
  };
  Kind kind = Hall;
  std::size_t row = 0;
};

class MarryHandle {
 public:
  static constexpr std::int64_t kActivityId = 9;

  explicit MarryHandle(Client& client) : client_(client) {}

  // ----- pushes
  // UI_TYPE_MARRYS_VIEW: the own marriage and the wedding list, replaced whole; it never opens
  // the hall.
  void getMarryData();
  // UI_TYPE_REFRESH_MARRY: the first row with the id gets the new fields (its name stays), or,
  // while the hall is open, leaves the list; an id in no row is read and dropped.
  void refreshData();
  // UI_TYPE_WANNA_MARRY_WITH: the proposal candidates, stored only.
  void getFriendData();
  // UI_TYPE_MARRY_COUPLES_INFO: the two spouses; then the couple overlay is shown (`jh_08_Open`).
  void getfuqiData();

  // ----- requests
  void createbwzq();
  // A join of the wedding or contest; an id or flag that does not fit its field sends nothing.
  void joinbwzq(std::int64_t id, std::int64_t contest);
  void openPropose(std::function<void()> callback);
  void divorce(std::function<void()> callback);
  void refreshmarry(std::int64_t id);
  void makePropose(std::function<void()> callback, std::int64_t playerId);

  // ----- the row countdown
  // The seconds row `row` has left at wall-clock second `now`: its countdown counts from the
  // second before its first tick. Below 0 once it ran out; nothing for a row not in the list.
  std::optional<std::int64_t> tick(std::size_t row, std::int64_t now);
  // What the row shows when drawn at `now`, without starting its count: never below 0.
  std::int64_t shownLeft(std::size_t row, std::int64_t now) const;

  // ----- the records
  const MarryData& marry_data() const { return data_; }
  const std::vector<MarryRow>& marry_marrylist() const { return rows_; }
  const std::vector<Candidate>& marry_friendlist() const { return candidates_; }
  // The first and the second spouse of the last couple push.
  const std::optional<SpouseRecord>& jh_08_xldata() const { return spouses_[0]; }
  const std::optional<SpouseRecord>& jh_08_xndata() const { return spouses_[1]; }

  // The hall is open (hidden under the couple room or not).
  bool hallOpen() const;

  // The change of account: nothing of one account's marriage shows to the next.
  void forgetAccount();

  Changes<MarryChange> changes;

 private:
  Client& client_;
  MarryData data_;
  std::vector<MarryRow> rows_;
  std::vector<Candidate> candidates_;
  std::array<std::optional<SpouseRecord>, 2> spouses_;
};

}  // namespace marriage
}  // namespace pilgrim
