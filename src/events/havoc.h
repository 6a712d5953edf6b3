// Havoc in Heaven (activity 5): the ranking and the player's details (`tigong_Data`), the buff
// offer between stations (`buffData`) and the run's requests: the join, the next battle, a
// buff drawn and the choice between the next station and giving up. The ranking push makes a
// new record, the details push completes it; the offer push opens the picker.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "framework/constants.h"

namespace pilgrim {

class Client;
class Proxy;

namespace events {

// A player of the ranking.
struct HavocRankRow {
  std::int64_t uid = 0;
  std::string avatar;  // a picture name, used only when plain
  std::int64_t vip = 0;
  std::string PlaName;
  std::int64_t level = 0;  // kept, not shown
  std::int64_t value = 0;  // the ranking value
};

// A reward of the details (icon h, name s, grade b, description w).
struct HavocReward {
  std::int64_t iconid = 0;
  std::string name;
  std::int64_t equipgrade = 1;  // a grade outside 0-7 counts as 1
  std::string desc;
  int namecolor = 0xFFFFFF;
  int smallFrame = -1;  // of "ui"
  std::optional<PictureSpec> icon;
};

struct HavocDetail {
  static constexpr int kRewards = 5;
  std::int64_t number = 0;  // shown as it comes
  std::int64_t left = 0, most = 0;
  std::vector<HavocReward> awards;  // at most five are shown
  std::string attempts() const { return std::to_string(left) + "/" + std::to_string(most); }
};

struct HavocRecord {
  std::vector<HavocRankRow> player;
  std::optional<HavocDetail> detail;
};

// A card of the buff offer: 0 attack, 1 defence, 2 regeneration, 3 the paid card.
struct BuffCard {
  std::int64_t id = 0;
  std::int64_t pro = 0;                    // cards 0-2
  std::int64_t pro1 = 0, pro2 = 0, pro3 = 0;  // the paid card's attack, defence, regeneration
  std::int64_t gold = 0;                   // the paid card's price
  int picture = -1;                        // of "huodong"
  std::array<std::string, 3> texts;        // what the card shows, in order; absent ones empty
  std::string price;                       // the paid card's price text
};

struct BuffOffer {
  std::int64_t attack = 0, defense = 0;  // the bonuses gained so far, in percent
  std::array<BuffCard, 3> cards;
};

enum class HavocChange { Ranking, Detail };

class HavocHandle {
 public:
  static constexpr std::int64_t kActivityId = 5;
  static constexpr std::int64_t kNextStation = 0;
  static constexpr std::int64_t kGiveUp = 1;

  explicit HavocHandle(Client& client) : client_(client) {}

  // UI_TYPE_VIEW_HAVOC_HEAVEN: a new record holding only the ranking.
  void getTiangongData();
  // UI_TYPE_VIEW_HEAVEN_PLAYER_INFO: the details of the record.
  void getTiangongDetailData();
  // UI_TYPE_VIEW_ATTRI_BUFF: the offer, then the picker (an open picker keeps the offer it
  // shows).
  void ActivitysBuff();

  const std::optional<HavocRecord>& tigong_Data() const { return record_; }
  const std::optional<BuffOffer>& buffData() const { return offer_; }

  // C_UI_ATTEND_HAVOC_HEAVEN: the run begins.
  void joininTiangongDetailData(std::function<void()> done);
  // C_UI_HAVOC_CONTINUE_BATTLE: the next battle of the run.
  void everyBatteleGoon(std::function<void()> done);
  // C_UI_DRAW_ATTRIBUTE "b" card id; the completion is skipped when `picker` has closed.
  void getActivitysBuff(std::function<void()> done, std::int64_t cardId,
                        const std::shared_ptr<Proxy>& picker);
  // C_UI_HAVOC_CONTINUE_BREAK_BATTLE "bb": next station (0) or give up (1), and the card drawn.
  void BatteleGoonOrnot(std::function<void()> done, std::int64_t choice, std::int64_t cardId);

  void forget();

  Changes<HavocChange> changes;

 private:
  Client& client_;
  std::optional<HavocRecord> record_;
  std::optional<BuffOffer> offer_;
};

}  // namespace events
}  // namespace pilgrim
