// The lineup's model and protocol (`FormationHandle`): the model `formation_data` built afresh at
// each opening from the host's hero and partners, the lineup and formation-list pushes, the four
// requests and the opener `Formation_Open`.
//
// The server sends the pushes a request causes before it completes the request. The readers only
// store: each reads its whole push into local records first, and a push that ends early, names a
// cell outside the six, or comes while no model exists (the lineup is not in use), is logged and
// changes nothing. The lineup screen draws from the model when it is built, and changes it
// through the members below when its own requests complete, so a failed request changes nothing;
// those members notify `changes`, which the open screen follows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "lineup/records.h"
#include "framework/openers.h"

namespace pilgrim::openers {
// The lineup screen, once its model has been built and the server has answered; flag 1: its close
// goes back to the cross-server qualification.
inline constexpr OpenerName<std::optional<std::int64_t>> Formation_Main{"Formation_Main"};
}  // namespace pilgrim::openers

namespace pilgrim {

class Client;

namespace lineup {

enum class LineupChange {
  Members,     // who stands where, the counters and the support member
  Formations,  // a formation unlocked or put in use
};

class FormationHandle {
 public:
  using Callback = std::function<void()>;
  static constexpr int kScrollsProp = 30;  // hero property: formation scrolls
  static constexpr int kSchoolProp = 1;
  static constexpr int kWeaponGlowProp = 18;
  static constexpr int kQualityProp = 1;   // partner properties
  static constexpr int kPowerProp = 11;

  explicit FormationHandle(Client& client) : client_(client) {}

  // ----- pushes
  void getSvrData();       // UI_TYPE_VIEW_ZHENXING
  void getAllFormation();  // UI_TYPE_VIEW_ALL_ZHENXING

  // ----- the model
  // A fresh model from the host: the hero, then the partners in `petsOrdered` order.
  void getFirstData();
  // The hero's formation scrolls, read anew from the host.
  std::int64_t getCanjuan() const;
  // The model, or null while there is none (before the first opening, after a way out).
  const LineupModel* formation_data() const { return model_ ? &*model_ : nullptr; }
  // The screen's ways out drop the model.
  void dropModel() { model_.reset(); }

  // ----- requests
  void sendViewFormation(Callback done);
  void sendChangeFormation(Callback done, std::int64_t formation);
  void unLockFormation(Callback done, std::int64_t formation);
  // The formation sound, then the move: member 0 for the hero, cell 0-5 or 6 off the lineup.
  void sendChangePosition(Callback done, std::int64_t member, std::int64_t cell);
  // Builds the model, asks for the lineup and, when that completes, opens the lineup screen
  // with the flag (1: its close goes back to the cross-server qualification).
  void Formation_Open(std::optional<std::int64_t> flag);
  // The screen's opener, which the lineup screen installs.

  // ----- what the screen's requests changed (each notifies `changes`)
  // Entry `entry` moves to cell 1-6; a member standing there takes the mover's old cell.
  void moveInLineup(std::size_t entry, int cell);
  // The partner left the lineup (a take-off completed); the support role ends with it.
  void takenOff(std::int64_t partner);
  // The partner stands in cell 1-6 (a drop from the list completed): it replaces a partner
  // there; on the hero's cell nothing changes. With the support slot open and six standing, the
  // partner just placed is the support member.
  void placed(std::int64_t partner, int cell);
  // The formation's unlock completed: it is unlocked and the scrolls are read anew.
  void unlocked(std::int64_t formation);
  // The formation is in use, and the one in use before is not.
  void putInUse(std::int64_t formation);

  // The account changes: nothing of one account's lineup shows to the next.
  void resetAccount() { model_.reset(); }

  Changes<LineupChange> changes;

 private:
  FormationRecord* formation(std::int64_t id);
  Client& client_;
  std::optional<LineupModel> model_;
};

}  // namespace lineup
}  // namespace pilgrim
