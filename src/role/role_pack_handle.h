// The hero's 80-cell bag (`RolePackHandle`): the bag push refills the cell records in place,
// later pushes mark the cells they fill as new, and the bag requests (tidy, use, sell, the wing
// on and off) go out from here.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "framework/guide_constant.h"
#include "framework/changes.h"
#include "network/handle_base.h"
#include "role/records.h"

namespace pilgrim::role {

inline constexpr std::size_t kBagCells = 80;  // 5 pages of 16
inline constexpr std::int64_t kWingSlot = 6;

// Result codes of the guide's lookups.
inline constexpr std::int64_t RetCode_OK = guide::RetCode_OK;
inline constexpr std::int64_t RetCode_NoFound = guide::RetCode_NoFound;

// The record of one bag position changed through a finished request (a use, a sale, a wing put
// on or taken off): the screens that show the bag redraw that cell and the money.
struct BagChange {
  std::int64_t position = 0;  // 0-79
};

class RolePackHandle : public HandleBase {
 public:
  using Callback = std::function<void()>;
  using Cells = std::array<EquipPtr, kBagCells>;

  explicit RolePackHandle(Client& client) : HandleBase(client) {}

  // The bag push: the cells it names, by position.
  void getSvrData(std::int64_t code) override;
  // Stores the record of one position into `backpack_data`; without a position does nothing.
  void updateRolePack(std::optional<std::int64_t> position);
  // The first cell whose record stands at bag position `uid`: (RetCode_OK, cell from 1), else
  // (RetCode_NoFound, -1).
  std::optional<GuideLookup> getBagItemGuide(std::int64_t uid) override;

  // ----- requests
  void arrangeBag(Callback done);
  void useProp(std::int64_t position, std::int64_t count, Callback done);
  void sellStore(std::int64_t position, std::int64_t count, Callback done);
  void putOnWing(std::int64_t position, Callback done);
  void putOffWing(Callback done);
  // Older forms that nothing sends: the put-on with its member (hero: 1, -1; a partner: 0 and
  // its id) and the plain sell.
  void putonEquip(std::int64_t position, std::optional<std::int64_t> partnerId);
  void sellthings(std::int64_t position, std::int64_t count);

  // ----- state
  // Gives every position without a record an empty one.
  void fillPlaceholders();
  // No cell is marked new any more (the player leaves the bag, or tidied it).
  void clearNewMarks();
  bool holdsRecords() const;
  // Back to the state before the first push.
  void reset();

  const std::optional<Cells>& cells() const { return cells_; }
  // Cell k (0-79) holds the record of bag position k; null before any push or placeholder.
  const Cells& backpack_data() const { return backpack_data_; }
  bool UpdateFlag() const { return updateFlag_; }

  // Told by the flows that change a cell, once the cell holds the change.
  Changes<BagChange> changes;

 private:
  std::optional<Cells> cells_;
  Cells backpack_data_;
  bool updateFlag_ = false;
};

}  // namespace pilgrim::role
