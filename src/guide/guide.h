// The guide interpreter (`Guide`): the one instance that runs a script's segments on the screen
// on top, its steps' commands and waits, and the pause events the screens raise.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "framework/feature_hooks.h"
#include "framework/guide_constant.h"
#include "host/value.h"
#include "host/widget.h"

namespace pilgrim {
class Client;
struct UiEntry;
}

namespace pilgrim::guide {

class GuideLayer;

// A first-in first-out list, kept for scripts that queue their events (nothing does today).
class GuideQueue {
 public:
  void pushItem(Value v) { items_.push_back(std::move(v)); }
  std::optional<Value> popItem() {
    if (items_.empty()) return std::nullopt;
    Value v = std::move(items_.front());
    items_.pop_front();
    return v;
  }

 private:
  std::deque<Value> items_;
};

class Guide {
 public:
  explicit Guide(Client& client);
  ~Guide();

  // ----- host entries and the push
  void activeGuideScript(const std::string& name);
  void activeScript(const std::string& name) { activeGuideScript(name); }
  void activeGuideScriptByServer();  // UI_ACTIVEGUIDE
  void onGSLayerClick(double x, double y, std::int64_t action);
  bool onGSLayerMoveClick(double x, double y, std::int64_t action);
  void isExecutionGuide();
  void StopGuideScriptInGame();
  void stopGuideScriptAnycase() { stopGuideScript(); }
  void clearAllRectAndGuieAnim() { isCurMainFaceIcon = false; }
  void script_taskDeal(std::int64_t taskId);

  // ----- the interpreter
  void runGS(bool newScreen);
  void loadGS(Script* script);
  const Segment* getUS(const Script& script, int tag, const UiEntry* entry) const;
  bool hasUS(const Script& script, int tag) const;
  void runUS();
  void initUS();
  void runES();
  std::optional<int> runOneES();
  void runNextES();
  void rollbackOneES();
  void reloadLastES();
  void reloadES(std::optional<int> index);
  void pauseUS(int pauseId);
  bool resumeUS(int pauseId, bool advance = false);
  void stopUS();
  void overUS();
  void dealOnClose(std::optional<int> rule);
  void stopGuideScript();
  bool isGuideByMainface() const;
  // Runs the current step's command: US_PAUSE, US_CONTINUE, GuideError or nothing.
  std::optional<int> mask(Step& step);

  // ----- pause events
  void dispatchPauseEvent(std::optional<int> id, const GuideEventArg& arg = {});
  void setScriptEffectWiatState(bool flag) { m_isScriptEffectWiat = flag; }
  void disScriptEffctWait();
  void MainFaceExtendVoer();
  void changeTabPageByUIForm();
  std::optional<std::string> isNextRecoveryES() const;

  // ----- members no caller reaches today
  bool isPause() const { return pauseID != PID_None; }
  void responeGS();
  void setGuideValid(bool flag) { m_isValid = flag; }
  void sendGuideEvent(int id, const GuideEventArg& arg = {}) { dispatchPauseEvent(id, arg); }
  // The state pause has no behaviour of its own: it does nothing.
  void dispatchStatePause() {}
  GuideQueue queue;

  // ----- state
  bool m_isValid = false;
  std::string curGSName;
  Script* curGS = nullptr;
  int curScriptTag = 1;
  Segment* curUS = nullptr;
  // The bound entry, held weakly: an entry the stack let go of reads as none.
  std::shared_ptr<UiEntry> bindUIObj() const { return bound_.lock(); }
  Step* curES = nullptr;
  int curExeID = 0;
  int rollbackESID = 1;
  int USState = US_OVER;
  int pauseID = PID_None;
  bool isCurMainFaceIcon = false;
  bool isWaitSlither = false;
  bool isWaitPopOpen = false, isCancelPop = false;
  int popFormTypeID = -1, popFormTypeID2 = -1;
  int popClickState = 0;
  int popRollbackESID = 0;
  bool m_isScriptEffectWiat = false;
  int pauseTimerID = -1;

 private:
  Step* stepAt(int index) const;
  void startTimer(double seconds, int pauseId, bool advance);
  void cancelTimer();
  void log(const std::string& line) const;
  void logState() const;
  void gameGuideExecute(bool flag) const;
  std::optional<int> waitOf(const Step& step, bool fromRect);
  std::optional<int> maskIcon(Step& step);
  std::optional<int> maskBattle(Step& step);
  std::optional<int> maskListItem(Step& step, const UiEntry* entry, const host::WidgetPtr& box);
  std::optional<std::string> pushedScriptName() const;
  std::optional<int> highlightIn(Step& step, const host::WidgetPtr& target, const UiEntry* entry);
  host::WidgetPtr container(const Step& step) const;
  host::WidgetPtr findTag(const host::WidgetPtr& root, const TagDesc& desc) const;
  void newScreen();
  void closedScreen(const std::shared_ptr<UiEntry>& removed);
  void tabChanged(const host::WidgetPtr& form);
  Client& client_;
  GuideLayer& layer_;
  std::weak_ptr<UiEntry> bound_;
};

}  // namespace pilgrim::guide
