// What the framework asks of the features built on it. The framework includes no feature: each
// feature's install function sets the hooks it answers, typed, and adds its steps to the resets.
// A hook that nothing answers does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/client.h"
#include "framework/guide_constant.h"
#include "host/widget.h"

namespace pilgrim {

struct UiEntry;

// What the framework and the features ask of the new-player guide (src/guide/, which sets them
// when it installs). The argument of a pause event: none, a pause id, the screen-stack entry
// that was removed, or the page form now shown.
struct GuideEventArg {
  std::optional<int> pauseId;
  std::shared_ptr<UiEntry> entry;
  host::WidgetPtr form;
};
struct GuideHooks {
  // Delivers a pause event (`dispatchPauseEvent`); the guide's whole reaction is done on return.
  std::function<void(int id, const GuideEventArg& arg)> dispatchPauseEvent;
  // The effect-wait flag: set while a list or reward animation plays, cleared when it ends
  // (`disScriptEffctWait` runs a step that waited for it again).
  std::function<void(bool)> setScriptEffectWiatState;
  std::function<void()> disScriptEffctWait;
  // Whether a main-face icon step is up (the main face keeps its bar open meanwhile).
  std::function<bool()> isGuideByMainface;
  // The icon bar has finished an animated extension.
  std::function<void()> MainFaceExtendVoer;
  // The equipment screen changed its tab.
  std::function<void()> changeTabPageByUIForm;
  // Stops the guide (the network-failure dialog, the data wipe, leaving the game).
  std::function<void()> stopGuideScript;
  // What the screen stack reads: the loaded script, the tag to run, the bound entry, and the
  // segment a tag and an entry choose (none without an entry: the main face's).
  std::function<const guide::Script*()> curGS;
  std::function<int()> curScriptTag;
  std::function<std::shared_ptr<UiEntry>()> bindUIObj;
  std::function<const guide::Segment*(const guide::Script&, int tag, const UiEntry* entry)> getUS;

  void event(int id, GuideEventArg arg = {}) const {
    if (dispatchPauseEvent) dispatchPauseEvent(id, arg);
  }
  void setEffectWait(bool on) const {
    if (setScriptEffectWiatState) setScriptEffectWiatState(on);
  }
  void endEffectWait() const {
    if (disScriptEffctWait) disScriptEffctWait();
  }
  bool byMainface() const { return isGuideByMainface && isGuideByMainface(); }
  void extendOver() const {
    if (MainFaceExtendVoer) MainFaceExtendVoer();
  }
  void tabChecked() const {
    if (changeTabPageByUIForm) changeTabPageByUIForm();
  }
  void stop() const {
    if (stopGuideScript) stopGuideScript();
  }
};

// The hooks that have one owner each.
struct FeatureHooks {
  using Step = std::function<void()>;

  explicit FeatureHooks(Client&) {}

  // Floats a text over the screens (the floating messages).
  std::function<void(const std::string&)> floatText;
  // The forms above the screens that take touches, in the order they are tested: invitation
  // popups, then top banners, then centre banners (the notices).
  std::function<std::vector<host::WidgetPtr>()> touchForms;
  // What the main face answers about its icons, for the game-state query: an icon's enabled flag
  // (nothing when it has no state record), and whether its object exists and shows.
  std::function<std::optional<bool>(std::int64_t)> iconEnabled;
  std::function<bool(std::int64_t)> iconVisible;

  // What the screen lifecycle asks: the floating messages end when the role, equipment or gift
  // screen closes; the main face's close hook when a main-face screen closes; the first top
  // notice banner's form (kept above a new screen), or null.
  Step closeRollMessages;
  Step closeMainFace;
  std::function<host::WidgetPtr()> topBanner;

  // Leaves the game for the login road (the system menu, the change of account, the OK of the
  // server-closed or connection-lost tip).
  Step exitGameLand;

  // The new-player guide.
  GuideHooks guide;

  static void run(const Step& step) {
    if (step) step();
  }
  void showFloat(const std::string& text) const {
    if (floatText) floatText(text);
  }
};

// The host's resets and the game exit, each an ordered list of steps. The framework and each
// feature add their steps when they install, at the step's place in the game's order; a step of
// a feature that is not built yet calls that feature's operation by name (and logs it as
// unresolved) and is added by the part of the layer that runs the list.
enum class Reset {
  // "clearSpecialChildCountToZero": 1 every countdown ends; 2 the registry's screens are wiped;
  // 4 the notice banners; 5 the combat-power rise; 6 the floating messages; 7 the countdowns a
  // step above started end; 8 the invitations and notice lists; 9 the waiting picture
  // downloads; 10 the main face's close hook; 11 the blocking-screen counter; 12 the chat lists;
  // 13 the demon-king overlay, when it is open; 14 the world is drawn again.
  Screens,
  // "ExitGameRunSetParamforScript", the running game left: 1 the chat lists.
  GameRunLeft,
  // "ClearScriptDataTable": 1 the bag and role records and every other record a built feature
  // keeps per account (each feature's own step, in install order: the server's message boxes,
  // the role records, the forge, the main face, the world map, the tasks, the tips); 2 the
  // activity data; 3 the registry is forgotten (the forms stay); 4 the escort carts; 5 the
  // guild; 6 the gifts; 7 the guide stops; 8 the chat queues start again.
  ScriptTables,
  // Leaving for the login road (`exitGameLand`): 0 the requests out are forgotten (their late
  // completions run nothing); 1 the bag and role records and every other record a built feature
  // keeps per account, as in ScriptTables 1; 2 the activity data; 3 the server is told;
  // 4 the registry is forgotten; 5 the escort carts; 6 the guild; 7 the guide stops; 8 the host
  // goes back to the login road.
  GameExit,
};

class Resets {
 public:
  using Step = std::function<void()>;

  explicit Resets(Client& client) : client_(client) {}

  // Adds a step at its place; steps of one place run in the order they were added.
  void add(Reset reset, int place, Step step) { steps_.emplace(Key{reset, place}, std::move(step)); }
  // A step of a feature not built yet: its operation, by name.
  void addByName(Reset reset, int place, std::string operation) {
    Client* c = &client_;
    add(reset, place, [c, operation = std::move(operation)] { c->ops().call(operation); });
  }
  // Runs the reset's steps by place.
  void run(Reset reset) const {
    for (auto it = steps_.lower_bound(Key{reset, std::numeric_limits<int>::min()});
         it != steps_.end() && it->first.first == reset; ++it) {
      if (it->second) it->second();
    }
  }

 private:
  using Key = std::pair<Reset, int>;
  Client& client_;
  std::multimap<Key, Step> steps_;
};

}  // namespace pilgrim
