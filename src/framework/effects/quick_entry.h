// Quick entries: a small number names a feature screen to open, with its parameters, so that any
// part of the layer (notice links, the confirm dialog, chat links, task rows, the server's jump
// push, operator posts) can jump to a feature without knowing how it opens.
//
// The openers belong to their features, which register them in the opener registry
// (framework/openers.h); a jump reaches a registered opener there, and one of a feature not built
// yet by its name (it stays unresolved). Values that reach an opener through a jump often come
// from the server; they are checked against what the opener takes before it is called.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "core/operations.h"
#include "host/value.h"

namespace pilgrim {

class Client;

struct QuickEntryRow {
  std::string_view label;    // only names the row
  std::string_view opener;   // "" opens nothing
  std::optional<int> fixed;  // given to the opener before the caller's values
  // What the opener takes of the caller's values, one letter each: n number, f function,
  // o screen proxy. Rows that take none get none.
  std::string_view takes;
};

inline constexpr int kQuickEntryCount = 52;

// A quick entry's id: 1-52 are the rows of the table below, a negative id asks the server's
// become-stronger advice, 0 and ids above 52 lead nowhere. Ids that come from the server or a
// table are any number (`QuickEntryId{n}`); the ones the layer's own C++ jumps to are named.
enum class QuickEntryId : std::int64_t {
  None = 0,
  RoleAttributes = 1,
  RoleBag = 2,
  ForgeStrengthen = 3,
  TaskList = 6,
  Spirit = 8,
  Lineup = 11,
  Tavern = 23,
  ActivityHub = 27,
  SystemMenu = 26,
  BecomeStronger = 36,
  ResourceSources = 37,
  RoleGodhood = 38,
  Recharge = 40,
  CoupleRoom = 48,
};

// Indexed by entry id 1-52 (index 0 unused).
extern const std::array<QuickEntryRow, kQuickEntryCount + 1> kQuickEntries;

class EntryManager {
 public:
  explicit EntryManager(Client& client) : client_(client) {}

  // Opens the row's feature: 1-52 call the opener with the fixed parameter and the caller's
  // values; a negative id asks the server's become-stronger advice (C_UI_CLICKBESTRONGBUTTON
  // "i" id); 0 and ids above 52 do nothing. A value the opener cannot take drops the jump.
  void quickEntry(QuickEntryId id, const typed::Rest& values = {});

 private:
  Client& client_;
};

// `QuickEnterGroup`: the become-stronger kinds of `quickEnterForm`.
namespace QuickEnterGroup {
inline constexpr int QuicK_Enter_qianghua = 0;   // strengthen
inline constexpr int QuicK_Enter_shengxing = 1;  // star-up
inline constexpr int QuicK_Enter_xiangqian = 2;  // inlay
inline constexpr int QuicK_Enter_qiling = 3;
}  // namespace QuickEnterGroup

// `QuickEnter.quickEnterForm(kind, callback)` (its module is not among those the game loads, and
// nothing calls it; it has no names): asks the server's advice for a become-stronger
// kind (C_UI_CLICKBESTRONGBUTTON "b" kind); when it answers, kinds 0-2 open the equipment forge
// on tab 0-2 (`Strength_Open`) and kind 3 runs the caller's callback.
void quickEnterForm(Client& client, int kind, std::function<void()> callback = {});

}  // namespace pilgrim
