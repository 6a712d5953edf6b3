// The spirit's records and protocol (`SpiritHandle`): the spirit's state (`spirit_data`) and the
// totals of a previewed level (`spirit_viewData`).
//
// The readers only store what a push carries, whole (a push that ends early is logged and
// changes nothing). The server pushes before it completes the request that asked; the
// completion tells the open spirit screen (`changes`), which draws or animates from the state
// it kept at the press. A failed request tells nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "framework/changes.h"
#include "skills/records.h"

namespace pilgrim {

class Client;

namespace skills {

struct SpiritChange {
  enum class Kind {
    Raised,   // a level-up press completed
    Preview,  // a preview completed; `level` is the level its push described
  };
  Kind kind = Kind::Raised;
  std::int64_t level = 0;
};

class SpiritHandle {
 public:
  static constexpr const char* kRaiseEffect = "jiaorenwu";

  explicit SpiritHandle(Client& client) : client_(client) {}

  // ----- pushes
  void getSvrData();    // UI_TYPE_VIEW_YUANSHEN
  void ViewSpiritDec();  // UI_TYPE_VIEW_YUANSHENATT

  // ----- requests
  // The spirit's state; `done` on completion.
  void sendSpiritData(std::function<void()> done);
  // A level-up press: on completion the raise effect sounds and the screen is told.
  void upLevelSpirit();
  // The totals of another level (from 0): on completion the screen is told.
  void previewLevel(std::int64_t level);

  // ----- state
  const std::optional<SpiritRecord>& spirit_data() const { return data_; }
  const std::optional<SpiritPreview>& spirit_viewData() const { return preview_; }

  // The account changes: nothing of one account shows to the next.
  void resetAccount();

  Changes<SpiritChange> changes;

 private:
  Client& client_;
  std::optional<SpiritRecord> data_;
  std::optional<SpiritPreview> preview_;
};

}  // namespace skills
}  // namespace pilgrim
