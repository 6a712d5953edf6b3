// The magic treasures' records and protocol (`fabaoHandle`): `magic_data`, the last detail and
// current-treasure records, the treasure requests and the opener `MagicKey_Open`.
//
// The readers only store what a push carries, whole (a push that ends early is logged and
// changes nothing); the server pushes before it completes the request that asked, and the
// completion merges the stored record into the entry it concerns and then calls the asker back.
// A failed request merges nothing and calls nobody.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "framework/changes.h"
#include "treasure/fabao_records.h"
#include "framework/openers.h"

namespace pilgrim::openers {
// The magic treasures' screen, once the treasure in use has been fetched.
inline constexpr OpenerName<> MagicKeyMain{"MagicKeyMain"};
}  // namespace pilgrim::openers

namespace pilgrim {

class Client;

namespace treasure {

struct TreasureChange {
  enum class Kind {
    Marks,  // the entries' exclamation flags changed
  };
  Kind kind = Kind::Marks;
};

// The hero's values the treasure screen shows.
struct TreasureWallet {
  std::int64_t gold = 0, qiling = 0, shentong = 0;
};

class FabaoHandle {
 public:
  using Callback = std::function<void()>;

  explicit FabaoHandle(Client& client) : client_(client) {}

  // ----- pushes
  void getallfabao();     // UI_TYPE_VIEW_FABAOPATTERNLIST
  void getfabaoDesc();    // UI_TYPE_VIEW_FABAOPATTERN
  void getCurrentData();  // UI_TYPE_VIEW_FABAO

  // ----- merges
  // The entry at `position` takes the last detail record (nothing before one was read).
  void fitfabaoDesc(std::int64_t position);
  // Merges the last current-treasure record into the entry at `position`; a flag that is given
  // and not 0 makes that position the one in use.
  void fitCurrentData(std::optional<std::int64_t> position,
                      std::optional<std::int64_t> flag = std::nullopt);

  // ----- requests (each calls back on completion, after its merge)
  void sendViewFabao(Callback done);
  // One treasure's detail, attached to its position on completion.
  void viewDescOfFabao(Callback done, std::int64_t position);
  // The whole list, then the detail of the treasure in use attached to `position`.
  void MagicKeyStateChange1(Callback done, std::int64_t position);
  // Unlock or put in use the treasure at `position`; `state` is its state when sent.
  void MagicKeyStateChange2(Callback done, std::int64_t position, std::int64_t state);
  // Upgrade the treasure in use: 1 at once, 0 one step.
  void MagicKeyupLevel(Callback done, std::int64_t mode);
  void addShentong(Callback done);

  // The opener: asks for the treasure in use and, on completion, merges it and opens the screen.
  void MagicKey_Open();

  // ----- state
  const MagicData& magic_data() const { return data_; }
  const std::optional<TreasureDetail>& descData() const { return detail_; }
  const std::optional<CurrentTreasure>& currentData() const { return current_; }
  // The entry at a position from 1, or null.
  const TreasureEntry* entry(std::optional<std::int64_t> position) const;
  // The treasure in use (at `cindex`), or null.
  const TreasureEntry* inUse() const { return entry(data_.cindex); }

  // The hero's gold, qiling and divine power, copied into `magic_data` (`getGoldAndStong`).
  TreasureWallet getGoldAndStong();
  // The divine power the countdown read.
  void setDivinePower(std::int64_t value) { data_.shentong = value; }

  // ----- what the screen changes in place after a completed request
  // A fragment unlock: the entry is owned, the fragments it cost are spent and every detail is
  // dropped (each is fetched again when next shown).
  void unlockedWithFragments(std::int64_t position);
  // "Use": the former one in use is owned and `position` is in use.
  void putInUse(std::int64_t formerPosition, std::int64_t position);
  // A VIP treasure's badge was seen: its mark goes.
  void markSeen(std::int64_t position);
  // Flag i of the latest hint push becomes `mark` of the entry at position i.
  void applyMarks(const std::vector<std::int64_t>& flags);

  // The account changes: nothing of one account shows to the next.
  void resetAccount();

  Changes<TreasureChange> changes;

 private:
  TreasureEntry* entryAt(std::optional<std::int64_t> position);

  Client& client_;
  MagicData data_;
  std::optional<TreasureDetail> detail_;
  std::optional<CurrentTreasure> current_;
};

}  // namespace treasure
}  // namespace pilgrim
