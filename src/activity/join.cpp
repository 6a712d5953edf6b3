#include "activity/join.h"

#include <utility>

#include "activity/huodong_handle.h"
#include "activity/tournament.h"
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
    open(id, mode);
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
  open(id, mode);
  // The hub is hidden only through the record of the hub the player entered from.
  auto& data = client_.get<HuodongHandle>().activity_Data();
  if (auto hub = data.f.lock(); hub && !hub->wiped() && hub->form) hub->form->setVisible(false);
}

void JoinDispatch::open(std::int64_t id, std::optional<std::int64_t> mode) {
  auto& openers = client_.get<Openers>();
  if (id == kDecisiveBattle) {
    // The qualifier after a qualifier push, the bracket after a bracket push.
    const auto& picked = client_.get<HuodongHandle>().activity_Data().Bateselected;
    if (picked && *picked == 0) {
      openers.open(openers::decisBattleMain, id, mode);
    } else {
      openers.open(openers::decisBattle2Main, id);
    }
    return;
  }
  static const std::map<std::int64_t, openers::ActivityOpener> kScreens = {
      {0, openers::xiangmolu_Mian}, {3, openers::suoyao_Main},    {5, openers::tiangong_Main},
      {6, openers::finaceCar_Mian}, {7, openers::callMusterMain}, {8, openers::PepsCopy_Main},
      {9, openers::jh_01_Main},     {11, openers::CangBao_Main},
  };
  // 2, 4, 10 and 12 open nothing here: the server moves the player on.
  if (auto it = kScreens.find(id); it != kScreens.end()) openers.openIfBuilt(it->second, id, mode);
}

}  // namespace pilgrim::activity
