// The Treasure Pavilion (activity 11): the four level tiers the server pushes (`Cangbao_data`)
// and the tier entry. The record goes with every emptying of the shared activity state and with
// the Back of a screen the server opened; a push that ends early changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "framework/changes.h"

namespace pilgrim {

class Client;

namespace escort {

struct PavilionTier {
  std::int64_t minl = 0;
  std::int64_t maxl = 0;
  std::int64_t canJoin = 0;  // 1 marks the tier
  bool holds(std::int64_t level) const { return minl <= level && level <= maxl; }
};

// `Cangbao_data`.
struct PavilionRecord {
  static constexpr int kTiers = 4;
  std::array<PavilionTier, kTiers> tiers;
  std::int64_t pro = 0;
  std::int64_t oppt = 0;
};

enum class PavilionChange { Record, Emptied };

class PavilionHandle {
 public:
  static constexpr std::int64_t kPavilionId = 11;
  // The type of a screen the server opened: its Back tells the server first.
  static constexpr std::int64_t kServerOpened = 1;

  explicit PavilionHandle(Client& client) : client_(client) {}

  // UI_TYPE_VIEW_CANGBAOGE: stores the record; with the hub closed the server opens the
  // pavilion (type 1), with the hub open nothing is drawn.
  void getCangbaoData();
  // C_UI_ATTEND_CANGBAO "b" tier 0-3; a tier outside them sends nothing.
  void JoinCangbao(std::function<void()> done, std::int64_t tier);

  const std::optional<PavilionRecord>& Cangbao_data() const { return record_; }
  void forget();

  Changes<PavilionChange> changes;

 private:
  Client& client_;
  std::optional<PavilionRecord> record_;
};

}  // namespace escort
}  // namespace pilgrim
