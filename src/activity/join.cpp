#include "activity/join.h"

#include <utility>

#include "activity/huodong_handle.h"
#include "core/client.h"
#include "core/proxy.h"

namespace pilgrim::activity {

namespace {
constexpr std::int64_t kEscort = 6;
constexpr std::int64_t kDecisiveBattle = 1;

}  // namespace

const char* const JoinDispatch::kByName[] = {
    nullptr,
};

void JoinDispatch::Joinactivitys(std::int64_t id, std::optional<std::int64_t> mode,
                                 std::function<void()> callback) {
  if (id == kEscort) {
    // The escort screen hides the hub itself; nothing is sent and the callback does not run.
    if (auto it = openers_.find(id); it != openers_.end()) it->second(mode);
    return;
  }
  if (auto it = before_.find(id); it != before_.end()) {
    if (it->second) it->second();
  }
  Client* c = &client_;
  client_.get<HuodongHandle>().JoinActivitys(
      [c, id, mode, callback = std::move(callback)] {
        c->get<JoinDispatch>().joined(id, mode, callback);
      },
      id);
}

void JoinDispatch::joined(std::int64_t id, std::optional<std::int64_t> mode,
                          const std::function<void()>& callback) {
  if (callback) callback();
  if (auto it = openers_.find(id); it != openers_.end()) {
    it->second(mode);
  } else {
    openByName(id, mode);
  }
  // The hub is hidden only through the record of the hub the player entered from.
  auto& data = client_.get<HuodongHandle>().activity_Data();
  if (auto hub = data.f.lock(); hub && !hub->wiped() && hub->form) hub->form->setVisible(false);
}

void JoinDispatch::openByName(std::int64_t id, std::optional<std::int64_t> mode) {
  auto& ops = client_.ops();
  const Value m = mode ? Value(*mode) : Value();
  if (id == kDecisiveBattle) {
    const auto& picked = client_.get<HuodongHandle>().activity_Data().Bateselected;
    ops.call(picked && *picked == 0 ? "decisBattleMain" : "decisBattle2Main", {Value(id), m});
    return;
  }
  // 2, 4, 10 and 12 open nothing here: the server moves the player on.
}

}  // namespace pilgrim::activity
