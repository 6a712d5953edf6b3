// The layer's visual transitions (`effect`): how a screen enters and leaves, the backdrop tween
// and plain fades they use, list-row animations, the reward fly to the bag, picture swaps and
// the actor, skeletal and particle pictures on widgets.
//
// A screen's enter and exit kind comes from its row of EFFECTS_FORM_DATA: 0 drop, 1 pop, 2 fall,
// 3 fade, 4 rise. Kinds 0-2 push the screen on the screen stack when the enter animation ends;
// every exit ends in the screen's teardown. Everything runs as actions of the screen's nodes and
// as every-frame countdowns the screen owns, so the teardown (which ends the screen's countdowns
// and stops its form's actions) leaves nothing running.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/proxy.h"
#include "host/value.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

class Effects {
 public:
  static constexpr int kBlinkTag = -1111;
  static constexpr int EventID_NewUI = 3;

  explicit Effects(Client& client) : client_(client) {}

  // ----- screens entering and leaving
  // Runs the screen's enter kind; nothing for a screen without an effect row.
  void formSlightComeIn(const ProxyPtr& proxy, const std::string& name, const Function& afterShown);
  // Runs the screen's exit kind, which ends in the teardown APPCloseForm(proxy, 0, after).
  void formSlightComeOut(const ProxyPtr& proxy, const std::string& name,
                         std::function<void()> after);
  // Kind 0: every child of the form drops 10 into place; afterShown(proxy) 0.01 s after the start.
  void BigFormAppear(const ProxyPtr& proxy, const std::string& name, const Function& afterShown);
  // Kind 1: the panel pops from 0.4; with neither proxy nor name only the panel pops.
  void SmallFormAppear(const ProxyPtr& proxy, const std::string& name,
                       const host::WidgetPtr& panel, int opacity);
  // Kind 2: the panel falls from 600 above and bounces into place.
  void formInFromUpside(const ProxyPtr& proxy, const std::string& name,
                        const host::WidgetPtr& panel, int opacity);
  // Exit kind 1.
  void SmallFormDisappear(const ProxyPtr& proxy, const host::WidgetPtr& panel, int opacity,
                          std::function<void()> after);
  // Exit kind 2: up 30, then down by `distance` and away; `unregister` 1 also drops the registry
  // entry in the teardown.
  void formOutFromUpside(const ProxyPtr& proxy, const host::WidgetPtr& panel, float distance,
                         int unregister, int opacity, std::function<void()> after);
  // Spins the panel away and closes the screen.
  void rotateBeforeRemove(const ProxyPtr& proxy, const host::WidgetPtr& panel, float angle,
                          host::Point target, std::function<void()> after);

  // ----- fades
  // The backdrop tween: the form's opacity from `from` to `to` in seconds x 30 steps, one a
  // frame, under `key` of the screen's countdowns; `done` after the last step.
  void tweenFormOpacity(const ProxyPtr& proxy, const std::string& key, std::optional<int> from,
                        std::optional<int> to, std::optional<double> seconds,
                        std::function<void()> done = {});
  // The host's fade node through the fractions (0-1) over the duration.
  void fadeInorOut(host::Widget& node, std::vector<float> fractions, double seconds = 0.15);
  // Fades the node in over 0.5 s unless it runs an action.
  void TabTransition(host::Widget& node);
  // An endless pulse (action tag -1111); nothing when the node pulses already.
  void blink(host::Widget& node, double seconds = 0.5, float from = 0, float to = 1);

 private:
  void pushOnStack(const ProxyPtr& proxy, const std::string& name, bool newScreenEvent);
  void teardown(const ProxyPtr& proxy, bool unregister, std::function<void()> after);
  host::WidgetPtr panelOf(const ProxyPtr& proxy, const TagDescriptor& desc) const;
  void riseIn(const ProxyPtr& proxy, const host::WidgetPtr& panel, int opacity);
  void exitKind0(const ProxyPtr& proxy, std::function<void()> after);
  void exitSlide(const ProxyPtr& proxy, const host::WidgetPtr& panel, float first, float then,
                 int unregister, int opacity, std::function<void()> after);

  Client& client_;
};

}  // namespace pilgrim
