// The divine weapons' records and protocol (`sbHandle` in the tables): the weapon list
// `sbMagical` with the details of each weapon, the owned material counts `sbMaterials` and the
// hint flags `sbIsMark`; the view, detail and forge-or-refine requests.
//
// The list and detail readers only store what a push carries, whole (a push that ends early is
// logged and changes nothing); the screen that asked draws in its request's completion. The
// material and hint pushes may come at any time: they store and tell the open screens
// (`changes`), the hint push naming only the positions whose flag changed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "framework/changes.h"
#include "treasure/weapon_records.h"

namespace pilgrim {

class Client;

namespace treasure {

struct WeaponChange {
  enum class Kind {
    Materials,  // the owned material counts changed
    Marks,      // the hint flags of `positions` changed
    Raised,     // a forge or refine of weapon `id` completed
  };
  Kind kind = Kind::Materials;
  std::vector<int> positions;  // 1-8
  std::int64_t id = 0;
};

// The quality grade and lit stars of a stage: each grade spans four stages with 0 to 3 lit stars;
// stage 0 (and anything not above it) is grade 2 with none.
struct GradeAndStar {
  std::int64_t grade = 2;
  std::int64_t star = 0;
  bool operator==(const GradeAndStar&) const = default;
};
GradeAndStar returnEquipgradeAndStar(std::int64_t stage);

// The picture of star place `k` (1-3) of a weapon of that grade and star count in the
// "shenbing" atlas: the grade's picture while k is at most the star count, else the unlit star;
// nothing for a lit place of a grade above 6.
std::optional<int> starPicture(std::int64_t grade, std::int64_t star, int k);

class SbHandle {
 public:
  explicit SbHandle(Client& client) : client_(client) {}

  // ----- pushes
  void getSbInitData();   // UI_TYPE_VIEW_SHENBING
  void getEverySbData();  // UI_TYPE_VIEW_SHENBING_DETAIL
  void getSbMaterial();   // UI_TYPE_VIEW_METERIAL_SUM
  void getSbIsMark();     // UI_TYPE_VIEW_SHENBING_HINT

  // ----- requests
  // A new visit: empties the list, the counts and the flags and asks for the list; `done` on
  // completion.
  void viewWeapons(std::function<void()> done);
  // The details of every weapon; `done` on completion.
  void viewDetails(std::function<void()> done);
  // Forges (kind 1) or refines (kind 2, `extra` 1 with the extra material) weapon `id`; on
  // completion `done`, then the screens hear of it.
  void forgeOrRefine(std::function<void()> done, std::int64_t id, std::int64_t kind,
                     std::int64_t extra);

  // ----- state
  const WeaponList& sbMagical() const { return list_; }
  // The weapon at list position `position` (1-based), or null.
  const WeaponRecord* weaponAt(std::int64_t position) const;
  // The owned count of an item, when the server told it.
  std::optional<std::int64_t> owned(std::int64_t itemId) const;
  const std::map<std::int64_t, std::int64_t>& sbMaterials() const { return materials_; }
  // Flag of position 1-8; none until a hint push told it.
  std::optional<std::int64_t> mark(int position) const;
  bool marked(int position) const { return mark(position).value_or(0) == 1; }

  // The account changes: nothing of one account's weapons shows to the next.
  void resetAccount();

  Changes<WeaponChange> changes;

 private:
  void emptyVisit();
  Client& client_;
  WeaponList list_;
  std::map<std::int64_t, std::int64_t> materials_;
  std::array<std::optional<std::int64_t>, kWeaponSlots> marks_{};
};

}  // namespace treasure
}  // namespace pilgrim
