// The escort carts (activity 6): the road the server pushes (`finaceCar_Data` with its fight
// log), one cart looked at (`finaceCar_One`), the cart offer (`newfinaceCar_Data`) and the
// escort's own state (`finaceCar_mind`); the escort's requests. The pushed records are a part of
// the shared activity state and go with each of its emptyings (the rob's completion among
// them); the escort's state goes with the data reset and leaving the game. A push that ends
// early changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "framework/openers.h"

namespace pilgrim::openers {
// The escort's road, opened by the first road pushed since it was entered.
inline constexpr OpenerName<> finaceCar_Open{"finaceCar_Open"};
}  // namespace pilgrim::openers

namespace pilgrim {

class Client;

namespace escort {

// A cart on the road.
struct EscortCart {
  std::int64_t id = 0;  // the owner's player id
  std::string name;
  std::int64_t enemy = 0;  // not 0: the owner is the player's enemy
  int namecolor = 0xFFFFFF;
  std::int64_t level = 0;
  std::int64_t finish = 0;  // `_finish`: the share of the road covered, in percent
  std::int64_t quality = 0;  // picture of the atlas "yabiaoche"
};

// The own cart's running values, present while it is on the road.
struct OwnCart {
  std::int64_t remineTime = 0;  // seconds until it arrives
  std::int64_t berobed = 0;
  std::int64_t award = 0;
};

// `finaceCar_Data`.
struct EscortOverview {
  std::optional<OwnCart> own;  // `if_on` 1
  std::int64_t times = 0, robtimes = 0, total = 0, robtotal = 0;
  std::vector<EscortCart> carts;
  std::string escortCount() const { return std::to_string(times) + "/" + std::to_string(total); }
  std::string robCount() const { return std::to_string(robtimes) + "/" + std::to_string(robtotal); }
};

// `finaceCar_One`.
struct CartDetail {
  std::int64_t zhanli = 0;
  std::int64_t remain = 0;  // 0 or less: the cart is being settled
  std::int64_t robedtimes = 0;
  std::int64_t totaltimes = 0;
  std::int64_t award = 0;
};

// `newfinaceCar_Data`.
struct CartOffer {
  struct Grade {
    std::int64_t transport = 0;  // seconds
    std::int64_t award = 0;
  };
  std::array<Grade, 3> grades;
  std::int64_t refreshcost = 0;
  std::int64_t flag = -1;  // the grade rolled, 0-2; below 0 none yet
};

// `finaceCar_mind`: what the escort keeps between its screens, for one opening.
struct EscortMind {
  std::optional<std::int64_t> gzuid;  // the activity given to `finaceCar_Mian`
  bool opened = false;     // the first overview since opened the escort screen (`self`)
  bool backHidden = false; // mode 1: the opening's completion hides Back
  std::optional<std::size_t> count;  // the cart last picked on the road (from 0)
};

enum class EscortChange {
  Overview,   // a new road and log
  Emptied,    // the pushed records went with the shared activity state
  BackHidden, // the opening's completion in mode 1
  Started,    // a cart was started: the escort counter
};

class EscortHandle {
 public:
  static constexpr std::int64_t kEscortId = 6;
  static constexpr int kOwnIdProp = 0;

  explicit EscortHandle(Client& client) : client_(client) {}

  // ----- pushes
  void getfinaceCarData();     // UI_TYPE_RUNNING_ESCORTS_VIEW: the road; opens the screen first
  void getOnefinaceCarData();  // UI_TYPE_VIEW_THE_ESCORT: one cart; stores only
  void getNewfinaceCar();      // UI_TYPE_VIEW_WANNA_ESCORTS: the offer; stores only

  // ----- the way in and the requests
  // `finaceCar_Mian(id, mode)`: the escort's state afresh, then the road asked for; mode 1
  // hides Back when it is answered.
  void finaceCar_Mian(std::int64_t id, std::optional<std::int64_t> mode);
  // C_UI_VIEW_ESCORTS "b" 1: another set of carts (no completion).
  void otherCarts();
  // C_UI_WANNA_ESCORT "b" 0 look, 1 roll, 2 re-roll.
  void wannaEscort(std::int64_t kind, std::function<void()> done);
  // C_UI_START_ESCORT; its completion also drops the offer and tells the escort screen.
  void startEscort(std::function<void()> done);
  // C_UI_VIEW_THE_ESCORT "i" for cart `index` of the road, kept as the cart picked.
  void viewCart(std::size_t index, std::function<void()> done);
  // C_UI_BE_ESCORT_BANDIT "i" for the cart picked; its completion closes the hub and empties the
  // shared activity state.
  void Rob_FinaceCar();

  // `clearEscortData`: the escort's state afresh (the data reset, leaving the game).
  void clearEscortData();
  // The pushed records go (an emptying of the shared activity state).
  void forgetPushed();

  const std::optional<EscortOverview>& finaceCar_Data() const { return overview_; }
  const std::vector<std::string>& finaceCar_Fighting() const { return fighting_; }
  const std::optional<CartDetail>& finaceCar_One() const { return detail_; }
  const std::optional<CartOffer>& newfinaceCar_Data() const { return offer_; }
  const EscortMind& finaceCar_mind() const { return mind_; }
  // The picked cart while the road still lists it.
  const EscortCart* pickedCart() const;
  // The hero's own player id.
  std::int64_t ownId() const;

  // What the first overview opens: the escort screen (its module sets it).

  Changes<EscortChange> changes;

 private:
  void opened(std::optional<std::int64_t> mode);
  void robbed();
  void started(const std::function<void()>& done);

  Client& client_;
  std::optional<EscortOverview> overview_;
  std::vector<std::string> fighting_;
  std::optional<CartDetail> detail_;
  std::optional<CartOffer> offer_;
  EscortMind mind_;
};

}  // namespace escort
}  // namespace pilgrim
