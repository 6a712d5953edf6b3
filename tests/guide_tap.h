// Records what the framework and the features tell the new-player guide through its hooks, and
// passes every call on to the guide, so that a test sees both the road and the guide's answer.
#pragma once

#include <cstdint>
#include <vector>

#include "core/client.h"
#include "framework/feature_hooks.h"
#include "guide/guide.h"

namespace pilgrim::testing {

struct GuideTap {
  explicit GuideTap(Client& client) : client_(client) {
    auto& hooks = client.get<FeatureHooks>().guide;
    hooks.dispatchPauseEvent = [this, real = hooks.dispatchPauseEvent](int id,
                                                                       const GuideEventArg& a) {
      events.push_back(id);
      args.push_back(a);
      real(id, a);
    };
    hooks.setScriptEffectWiatState = [this, real = hooks.setScriptEffectWiatState](bool on) {
      waitSets.push_back(on);
      real(on);
    };
    hooks.disScriptEffctWait = [this, real = hooks.disScriptEffctWait] {
      ++waitEnds;
      real();
    };
    hooks.changeTabPageByUIForm = [this, real = hooks.changeTabPageByUIForm] {
      ++tabChecks;
      real();
    };
    hooks.MainFaceExtendVoer = [this, real = hooks.MainFaceExtendVoer] {
      ++extendsOver;
      real();
    };
    hooks.stopGuideScript = [this, real = hooks.stopGuideScript] {
      ++stops;
      real();
    };
  }
  guide::Guide& guide() { return client_.get<guide::Guide>(); }
  bool waiting() { return guide().m_isScriptEffectWiat; }

  std::vector<std::int64_t> events;
  std::vector<GuideEventArg> args;
  std::vector<bool> waitSets;
  int waitEnds = 0, tabChecks = 0, extendsOver = 0, stops = 0;

 private:
  Client& client_;
};

}  // namespace pilgrim::testing
