/*
 * Runs a guide script, a list of segments that each have a tag, a screen name and steps, where
 * most of the work is to highlight something and wait for the player. runGS picks the segment for
 * the current tag and the screen on top, initUS puts it on step 1, and runES carries out steps
 * through mask until one pauses, fails or ends the segment. A wait ends when a touch, the timer or
 * a pause event calls resumeUS, which checks the id against pauseID and then goes on, repeats the
 * step or binds again. stopUS lets go of the segment but keeps the script, overUS moves on to the
 * next tag, and stopGuideScript drops the script. The current segment and step are pointers into
 * the script, so what mask writes to a step is still there on its next run.
 */
#include "guide/guide.h"

#include <algorithm>

#include "core/client.h"
#include "framework/app.h"
#include "framework/screen_binding.h"
#include "framework/ui_manager.h"
#include "guide/guide_layer.h"
#include "guide/guide_list.h"
#include "lineup/guide_access.h"
#include "mainface/mainface.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "rolescreen/guide_access.h"
#include "tasks/requests.h"

namespace pilgrim::guide {

using mainface::Mainface;
using mainface::MfState;


Guide::Guide(Client& client) : client_(client), layer_(client.get<GuideLayer>()) {
  // The layer reads the current step at the time of the call, so it gets no slide between
  // segments. The callback holds this, so it may be called only while the guide lives.
  layer_.currentSlither = [this]() -> std::optional<SlitherParam> {
    return curES ? curES->slitherParam : std::nullopt;
  };
}

// The timer's callback also holds this, so it must not outlast the guide.
Guide::~Guide() { cancelTimer(); }

void Guide::log(const std::string& line) const { client_.log().line(line); }

void Guide::gameGuideExecute(bool flag) const { client_.host().game().GameGuideExecute(flag); }

// Steps count from 1: index 1 is steps[0], and in a segment of three steps index 4 gives null.
// That null is how runES and runNextES notice the end, and index 0, left by rollbackOneES on the
// first step, gives null too.
Step* Guide::stepAt(int index) const {
  if (!curUS || index < 1 || index > static_cast<int>(curUS->steps.size())) return nullptr;
  return &curUS->steps[static_cast<std::size_t>(index - 1)];
}

// ---------------------------------------------------------------- start, bind, run

void Guide::activeGuideScript(const std::string& name) {
  log("activeGuideScript: " + name);
  Script* script = client_.get<GuideList>().find(name);
  // An unknown name returns before anything is changed, so a script that is running goes on.
  if (!script) return;
  // Both this and m_isGuideNode must be set before runGS below: runGS returns at once on an
  // invalid guide, and mask does nothing while m_isGuideNode is true.
  m_isValid = true;
  layer_.m_audioID = -1;
  layer_.m_isGuideNode = false;
  // A start drops what the former script left current (its segment, step and timer), so that
  // the new script never runs a step of the old one when its first segment binds the same name.
  cancelTimer();
  curUS = nullptr;
  curES = nullptr;
  curExeID = 0;
  bound_.reset();
  curGSName = name;
  loadGS(script);
  runGS(false);
}

// The script name a guide push carries; none, with a log line, when the push ends early.
std::optional<std::string> Guide::pushedScriptName() const {
  PushReader in(client_.host().network());
  std::string name = in.s();
  // Tested after the read, because only then is it known whether the push held the whole name.
  if (in.exhausted()) {
    log("guide start: the push ended early; ignored");
    return std::nullopt;
  }
  return name;
}

void Guide::activeGuideScriptByServer() {
  if (auto name = pushedScriptName()) activeGuideScript(*name);
}

void Guide::responeGS() {
  auto name = pushedScriptName();
  // The name is read before the stop, so a push that ends early leaves the running script alone.
  // Unlike activeGuideScriptByServer, a good push also ends the old script towards the host,
  // through gameGuideFinish.
  if (!name) return;
  stopGuideScript();
  activeGuideScript(*name);
}

void Guide::loadGS(Script* script) {
  curGS = script;
  curScriptTag = 1;
}

// Binds a segment and starts it at step 1. The first segment with the current tag only decides
// whether a screen is needed: an empty bindUIName means none, otherwise the top screen's name is
// searched for. With tag 2 segments for "bag" and "shop" and "shop" on top, the "shop" one is run
// although "bag" comes first.
void Guide::runGS(bool newScreen) {
  if (!m_isValid || !curGS) return;
  std::optional<std::string> name;
  for (const auto& seg : *curGS) {
    if (seg.scriptTag == curScriptTag) {
      name = seg.bindUIName;
      break;
    }
  }
  auto& stack = client_.get<UIManager>();
  std::shared_ptr<UiEntry> record;
  std::string bindName = name.value_or("");
  if (stack.m_uiCount() >= 1 && (!name || !name->empty())) {
    record = stack.topEntry();
    bindName = record->m_uiName;
  }
  // A segment already bound to this name is kept and just restarted. Only the name is compared,
  // not the tag, so whoever moves to another tag has to clear curUS first, as overUS does.
  if (!(curUS && curUS->bindUIName == bindName)) {
    const Segment* seg = getUS(*curGS, curScriptTag, record.get());
    if (!seg) {
      layer_.clearRemindTipNode();
      stopUS();
      return;
    }
    // The segment lies in the script that curGS holds as non-const; getUS only hands it out as
    // const. The steps must be writable because mask changes them.
    curUS = const_cast<Segment*>(seg);
  }
  bound_ = record;
  // The hooks run before the first step and only for a newly opened screen, so a retry or a rebind
  // through runGS(false) doesn't repeat them.
  if (newScreen) {
    for (const auto& hook : curUS->onopen) {
      if (hook) hook(record);
    }
  }
  runUS();
}

const Segment* Guide::getUS(const Script& script, int tag, const UiEntry* entry) const {
  // No entry is searched as the empty name, which matches the segments that need no screen.
  std::string name = entry ? entry->m_uiName : std::string();
  for (const auto& seg : script) {
    if (seg.scriptTag == tag && seg.bindUIName == name) return &seg;
  }
  return nullptr;
}

bool Guide::hasUS(const Script& script, int tag) const {
  return std::any_of(script.begin(), script.end(),
                     [tag](const Segment& s) { return s.scriptTag == tag; });
}

void Guide::runUS() {
  initUS();
  runES();
}

void Guide::initUS() {
  curExeID = 1;
  rollbackESID = 1;
  // A segment without steps leaves this null; runES then returns at once and the segment stays
  // bound.
  curES = stepAt(1);
  pauseID = PID_None;
}

void Guide::logState() const {
  auto bound = bindUIObj();
  log("Guide state: script[" + curGSName + "] tag[" + std::to_string(curScriptTag) + "] ui[" +
      (bound ? bound->m_uiName : std::string()) + "] es[" + std::to_string(curExeID) +
      "] state[" + std::to_string(USState) + "] pause[" + std::to_string(pauseID) + "]");
}

// Carries out steps until one doesn't continue. Say step 1 is a Script_RUNFUNC and step 2 a
// highlight: step 1 continues, curExeID becomes 2, and step 2 pauses the loop. rollbackESID is
// still 1, so reloadLastES would repeat both steps, the function call included.
void Guide::runES() {
  if (!curES) return;
  USState = US_CONTINUE;
  rollbackESID = curExeID;
  layer_.clearAllRect();
  isWaitPopOpen = false;
  while (USState == US_CONTINUE) {
    std::optional<int> r = runOneES();
    USState = r.value_or(0);
    if (USState == US_CONTINUE) {
      ++curExeID;
      curES = stepAt(curExeID);
      // Running off the end stops the segment, so the tag isn't raised; only a Script_QUIT step
      // leads to overUS.
      if (!curES) USState = US_STOP;
    }
    logState();
  }
  // Left until after the loop because both calls clear curES, and overUS may start the next
  // segment through a nested runES.
  if (USState == US_STOP) stopUS();
  else if (USState == US_OVER) overUS();
}

std::optional<int> Guide::runOneES() {
  if (!curES) return US_STOP;
  if (curES->scriptID == Script_QUIT) return US_OVER;
  std::optional<int> r = mask(*curES);
  // A step that fails ends its segment but not the script: a later screen event can bind the
  // segment again.
  if (r && *r == GuideError) return US_STOP;
  return r;
}

void Guide::runNextES() {
  if (!curUS) return;
  ++curExeID;
  curES = stepAt(curExeID);
  if (curES) runES();
  else stopUS();
}

// Prepares a wait whose resume calls runNextES, so that the same step is tried again. At step 3 it
// goes to 2 and the resume returns to 3; at step 1 it goes to 0, with no current step, and the
// resume returns to 1.
void Guide::rollbackOneES() {
  curExeID = std::max(0, curExeID - 1);
  curES = stepAt(curExeID);
}

void Guide::reloadLastES() {
  // stopUS leaves 0 here. With no segment bound the lookup below still gives null, so runES does
  // nothing.
  if (rollbackESID <= 0) rollbackESID = 1;
  curExeID = rollbackESID;
  curES = stepAt(curExeID);
  runES();
}

void Guide::reloadES(std::optional<int> index) {
  int len = curUS ? static_cast<int>(curUS->steps.size()) : 0;
  // Valid indexes are 1 to len. Anything else is only logged, and the current step and its wait
  // stay as they were.
  if (!index || *index <= 0 || *index > len) {
    log("  esID" + (index ? std::to_string(*index) : std::string("nil")) + " US Len " +
        std::to_string(len));
    return;
  }
  curExeID = *index;
  curES = stepAt(curExeID);
  runES();
}

// ---------------------------------------------------------------- waits

void Guide::cancelTimer() {
  // -1 stands for no timer, which makes repeated calls harmless.
  if (pauseTimerID == -1) return;
  client_.host().scheduler().unscheduleScriptEntry(pauseTimerID);
  pauseTimerID = -1;
}

void Guide::startTimer(double seconds, int pauseId, bool advance) {
  cancelTimer();
  pauseTimerID = client_.host().scheduler().scheduleScriptFunc(
      client_.guard().wrap("the guide's timer",
                           [this, pauseId, advance](double) {
                             // The timer is cancelled before the resume because the resumed step
                             // may pause and start a new one. Cancelling afterwards would kill
                             // that new timer and leave the step waiting.
                             cancelTimer();
                             resumeUS(pauseId, advance);
                           }),
      seconds, false);
}

// Records what the guide waits for. Ids below PID_MID_TAG take the highlight away, the others
// leave it on the screen. Ids without a timer here wait for a touch or an event, or for a timer
// that the caller starts, as Script_Delay does.
void Guide::pauseUS(int pauseId) {
  if (pauseId < PID_MID_TAG) layer_.clearAllRect();
  USState = US_PAUSE;
  pauseID = pauseId;
  switch (pauseId) {
    case PID_WaitAndNext: startTimer(PauseDelayTime, pauseId, true); break;
    case PID_WaitAndRunAgain:
    case PID_WaitAndRunGS: startTimer(PauseDelayTime, pauseId, false); break;
    case PID_WaitAndRunAgainByLongTime: startTimer(PauseDelayLongTime, pauseId, false); break;
    case PID_WaitAndRunAgainByLongLongTime:
      startTimer(PauseDelayLongLongTime, pauseId, false);
      break;
    default: break;
  }
}

// Ends a wait if the given id fits the one recorded. The branch below follows the id passed in,
// not the recorded one, and this matters for PID_JustPause, which accepts any id: a touch then
// goes to the next step, while the after-network event repeats the current one.
bool Guide::resumeUS(int pauseId, bool advance) {
  // A popup covering a click wait blocks every resume. The popup's close event gets out of this by
  // running the steps again instead of resuming.
  if (pauseID == PID_PauseByPop) {
    log("WARNING!!! resumeES( " + std::to_string(pauseId) + " ) , but not need to resume!!!");
    return true;
  }
  // This turns away touches, events and timers that belong to another wait, for instance a timer
  // still running from an earlier pause.
  if (pauseID != PID_JustPause && pauseID != pauseId) {
    log("WARNING!!! resumeES( " + std::to_string(pauseId) + " ) , but needed pauseID is " +
        std::to_string(pauseID) + " !!!");
    return false;
  }
  // Cleared before the branch because the steps run below may set a new wait, which must not be
  // overwritten.
  pauseID = PID_None;
  USState = US_CONTINUE;
  switch (pauseId) {
    case PID_WaitForPop:
      if (!curES) {
        log("ERROR!!! resumeES() with popForm , CurES should not nil!!!");
        return false;
      }
      // No popup manager gives a popup here: nothing to highlight.
      log("ERROR!!! resumeES() with popForm , no popForm found!!!");
      return false;
    // These go on whatever advance says. For the expand and add-icon waits maskIcon has already
    // stepped back by one, so the next step is the icon step itself.
    case PID_WAITCLICK:
    case PID_WaitExpand:
    case PID_WaitAddIcon: runNextES(); return true;
    // The screen on top may have changed during these waits, so the segment is chosen again and
    // starts from its first step.
    case PID_WaitGameState:
    case PID_WaitAndRunGS: runGS(false); return false;
    case PID_Delay: runNextES(); return false;
    default:
      // With advance the step counts as done; without it the same step is run again, as after
      // PID_WaitAndRunAgain.
      if (advance) {
        runNextES();
      } else {
        layer_.clearAllRect();
        runES();
      }
      return true;
  }
}

// ---------------------------------------------------------------- ends

void Guide::stopUS() {
  // tagIfPause says where the script resumes after an interruption: with a value of 3, a segment
  // of tag 5 that is stopped makes the next runGS look for tag 3. It has to be read before curUS
  // is cleared.
  if (curUS && curUS->tagIfPause > 0) curScriptTag = curUS->tagIfPause;
  curES = nullptr;
  curUS = nullptr;
  curExeID = 0;
  rollbackESID = 0;
  layer_.clearAllRect();
  bound_.reset();
  cancelTimer();
}

void Guide::overUS() {
  // Noted before curES is cleared. It tells a segment that ran to its quit step, or has no current
  // step, from one cut short while a step was waiting.
  bool quitStep = !curES || curES->scriptID == Script_QUIT;
  curScriptTag = curUS ? curUS->scriptTag + 1 : curScriptTag + 1;
  cancelTimer();
  // Tags must follow each other without gaps: after tag 2 the script ends unless some segment has
  // tag 3.
  if (!curGS || !hasUS(*curGS, curScriptTag)) {
    stopGuideScript();
    return;
  }
  curUS = nullptr;
  curES = nullptr;
  bound_.reset();
  layer_.clearAllRect();
  // After a quit step the next segment is bound at once. After a cut it waits for a later event,
  // such as a new screen, to call runGS.
  if (quitStep) runGS(false);
  else gameGuideExecute(false);
}

// Applies a segment's close rule. Without a rule only the host's flag is lowered, and the segment
// stays bound.
void Guide::dealOnClose(std::optional<int> rule) {
  gameGuideExecute(false);
  if (!rule) return;
  switch (*rule) {
    case 0: stopUS(); break;
    case 1:
    case 2: overUS(); break;
    case 3: stopGuideScript(); break;
    default: break;
  }
}

// Nothing here tests whether a script is running, so the host gets its finish call each time. With
// curGS null and m_isValid false, later runGS calls and pause events return without effect.
void Guide::stopGuideScript() {
  curGS = nullptr;
  curGSName.clear();
  curScriptTag = 1;
  curUS = nullptr;
  curES = nullptr;
  m_isValid = false;
  layer_.m_audioID = -1;
  layer_.m_isGuideNode = false;
  layer_.clearRemindTipNode();
  layer_.clearAllRect();
  cancelTimer();
  auto& game = client_.host().game();
  game.GameGuideExecute(false);
  game.gameGuideFinish();
}

void Guide::StopGuideScriptInGame() {
  // A script waiting for a change of game state is spared, since that change is what it needs to
  // go on.
  if (pauseID != PID_WaitGameState) stopGuideScript();
}

void Guide::isExecutionGuide() {
  // A script that is loaded but between segments doesn't count as live, so the host is then told
  // not to pause the battle.
  bool live = m_isValid && curGS && curUS && curES;
  client_.host().game().GameBattlePauseByGuide(live);
}

bool Guide::isGuideByMainface() const {
  return m_isValid && isCurMainFaceIcon && client_.host().extension().getGameGuideExecute();
}

void Guide::script_taskDeal(std::int64_t taskId) {
  client_.get<ResponseService>().send(
      tasks::requests::QuestOperate{.taskId = static_cast<std::int32_t>(taskId)});
}

// ---------------------------------------------------------------- commands

host::WidgetPtr Guide::findTag(const host::WidgetPtr& root, const TagDesc& desc) const {
  if (!root) return nullptr;
  return client_.get<App>().getChild2(*root, desc);
}

// Finds where a step's tags are searched. mask fills a missing xmlname with the segment's screen
// name, so such a step gets the whole form; another name asks the entry for that form.
host::WidgetPtr Guide::container(const Step& step) const {
  auto entry = bindUIObj();
  if (!entry) return nullptr;
  if (curUS && step.xmlname && *step.xmlname == curUS->bindUIName) {
    return entry->_f ? entry->_f->form : nullptr;
  }
  return entry->form(step.xmlname.value_or(""));
}

// Sets the wait of a step that has been highlighted. The step's own pauseID comes first, then a
// slide, then a plain click, so a slide on a step with its own pauseID is not armed here.
std::optional<int> Guide::waitOf(const Step& step, bool dragFromRect) {
  if (step.pauseID && *step.pauseID > PID_None) {
    pauseUS(*step.pauseID);
    return US_PAUSE;
  }
  if (step.slitherParam) {
    layer_.isSlitherDownEvent = true;
    layer_.isSlitherDownEventOK = false;
    if (layer_.GSLayerMgr) layer_.GSLayerMgr->setSlitherDownEvent(true);
    isWaitSlither = true;
    // -1 means no list row. maskListItem passes false instead and reports its row itself.
    if (dragFromRect) lineup::GuideScriptWaitSlitherIndex(client_, -1);
    pauseUS(PID_WaitSlither);
    return US_PAUSE;
  }
  pauseUS(PID_WAITCLICK);
  return US_PAUSE;
}

// Runs one step's command. It returns nothing when the guide isn't valid or a guide node is shown,
// and GuideError when the target can't be found. The step is changed in place, so xmlname and
// isLogic keep their new values in later runs.
std::optional<int> Guide::mask(Step& step) {
  if (!m_isValid) return std::nullopt;
  if (layer_.m_isGuideNode) return std::nullopt;
  log("Guide ScriptCMD  esType:" + std::to_string(step.scriptID));
  // These flags describe the step before this one. Without the reset, a click step after a slide
  // would still be handled as a slide in onGSLayerClick.
  layer_.isDownEvent = false;
  layer_.isSlitherDownEvent = false;
  isWaitSlither = false;
  isCurMainFaceIcon = false;
  if (auto* board = layer_.GSLayerMgr) {
    board->setTouchFocus(true);
    board->setSlitherDownEvent(false);
    board->setFloatGuideType(GUIDE_FLOATTYPE_NONE);
  }
  if (!step.xmlname && curUS) step.xmlname = curUS->bindUIName;
  int state = client_.host().game().getState();
  if (state == SCRIPT_GAME_GS_COVER) {
    stopGuideScript();
    return std::nullopt;
  }
  // Comes before the host's flag is raised and before any highlight. disScriptEffctWait later
  // resumes without advance, so this same step is then run.
  if (m_isScriptEffectWiat) {
    pauseUS(PID_WaitEffect);
    return US_PAUSE;
  }
  gameGuideExecute(true);
  const float sx = client_.host().game().getGameScreenScaleX();
  const float sy = client_.host().game().getGameScreenScaleY();
  std::optional<int> r;
  switch (step.scriptID) {
    case Script_MASKXY: {
      bool gate = true;
      if (step.selectTabParam && step.selectTabParam->tabTagName) {
        auto entry = bindUIObj();
        auto box = entry ? entry->form(step.xmlname.value_or("")) : nullptr;
        auto tab = findTag(box, *step.selectTabParam->tabTagName);
        // The highlight is meant for one tab page only; a missing tab, a missing index or another
        // page makes the step fail.
        gate = tab && step.selectTabParam->tabIdx &&
               tab->getCurrentIndex() == *step.selectTabParam->tabIdx;
      }
      // The first run only halts. The flag is cleared in the script itself, so the next run, from
      // a reload event for example, goes on to the highlight.
      if (step.isLogic == 1) {
        step.isLogic = 0;
        r = US_PAUSE;
        break;
      }
      if (!gate) {
        r = GuideError;
        break;
      }
      layer_.addGuideRect(nullptr, step.scriptID, step.rectMidX, step.rectMidY, step.rectW,
                          step.rectH, step, sx, sy);
      if (step.isTouchFocus == 1 && layer_.GSLayerMgr) layer_.GSLayerMgr->setTouchFocus(false);
      r = waitOf(step, true);
      break;
    }
    case Script_MASKTAG: {
      auto box = container(step);
      auto entry = bindUIObj();
      r = highlightIn(step, step.tagName ? findTag(box, *step.tagName) : nullptr, entry.get());
      break;
    }
    case Script_MASKNAME: {
      auto entry = bindUIObj();
      auto node = entry ? entry->form(step.viewName) : nullptr;
      auto root = entry && entry->_f ? entry->_f->form : nullptr;
      // A hidden or absent node pauses the step instead of failing it, so the segment survives and
      // a later event can try again.
      if (!node || !node->isVisible() || !root) {
        log("Warning: Guide unexpectePause, node unvisible type[" +
            std::to_string(step.scriptID) + "]");
        log("Warning: uiName[" + (entry ? entry->m_uiName : std::string()) + "] viweName[" +
            step.viewName + "]");
        pauseUS(PID_JustPause);
        r = US_PAUSE;
        break;
      }
      layer_.addGuideRectWithNode(step, *node, *root, step.offx.value_or(0),
                                  step.offy.value_or(0), sx, sy);
      r = waitOf(step, false);
      break;
    }
    case Script_MASKITEM: {
      auto top = client_.get<UIManager>().topEntry();
      if (!top) {
        log("Warning: Guide unexpectePause, BagItem NoFound type[" +
            std::to_string(step.scriptID) + "]");
        gameGuideExecute(false);
        pauseUS(PID_JustPause);
        r = US_PAUSE;
        break;
      }
      List ids;
      for (auto id : step.itemid) ids.push_back(Value(id));
      auto [code, cell] = rolescreen::GetBackNodeByGoodsId(client_, ids);
      auto root = top->_f ? top->_f->form : nullptr;
      if (code == RetCode_OK && cell && root) {
        layer_.addGuideRectWithNode(step, *cell, *root, 0, 0, sx, sy);
        r = waitOf(step, false);
      } else if (code == RetCode_WaitSomeFrame) {
        pauseUS(PID_WaitAndRunAgain);
        r = US_PAUSE;
      } else {
        r = GuideError;
      }
      break;
    }
    case Script_MASKICON: r = maskIcon(step); break;
    case Script_MASKPOPFORM:
      // No popup manager gives a current popup here: the step waits for one.
      popFormTypeID = step.popTypeID;
      popFormTypeID2 = step.popTypeID2;
      pauseUS(PID_WaitForPop);
      popRollbackESID = rollbackESID - 1;
      r = US_PAUSE;
      break;
    case Script_MASKListItem: {
      auto entry = bindUIObj();
      r = maskListItem(step, entry.get(), container(step));
      break;
    }
    case Script_MASKTabItem: {
      layer_.isDownEvent = true;
      auto entry = bindUIObj();
      auto box = entry ? entry->form(step.xmlname.value_or("")) : nullptr;
      auto tab = step.selectTabParam && step.selectTabParam->tabTagName
                     ? findTag(box, *step.selectTabParam->tabTagName)
                     : nullptr;
      auto item = tab && step.selectTabParam->tabIdx
                      ? tab->getPageItem(*step.selectTabParam->tabIdx)
                      : nullptr;
      r = highlightIn(step, item, entry.get());
      break;
    }
    case Script_MASKTabContent: {
      auto entry = bindUIObj();
      auto box = entry ? entry->form(step.xmlname.value_or("")) : nullptr;
      const auto& sel = step.selectParam;
      auto tab = sel && sel->tabTagName ? findTag(box, *sel->tabTagName) : nullptr;
      auto root = entry && entry->_f ? entry->_f->form : nullptr;
      // The order matters: tab is non-null only if sel is set, so sel->tabIdx is read only when
      // that holds.
      if (!tab || !root || !sel->tabIdx) {
        r = GuideError;
        break;
      }
      // The step points into a page that isn't shown. It pauses with an id any resume fits, so a
      // resume without advance checks the page again.
      if (tab->getCurrentIndex() != *sel->tabIdx) {
        log("Warning: Guide unexpectePause, TabIdx checkFail type[" +
            std::to_string(step.scriptID) + "]");
        log("Warning: uiName[" + entry->m_uiName + "] targetTabIdx[" +
            std::to_string(*sel->tabIdx) + "] curTabIdx[" +
            std::to_string(tab->getCurrentIndex()) + "]");
        pauseUS(PID_JustPause);
        r = US_PAUSE;
        break;
      }
      auto page = tab->getPageItem(*sel->tabIdx);
      r = highlightIn(step, page && sel->listName ? findTag(page, *sel->listName) : nullptr,
                      entry.get());
      break;
    }
    case Script_MASKBUI: r = maskBattle(step); break;
    case Script_CLOSEPOP:
      popClickState = 0;
      // runES clears this only before its loop, so it is still set when a later step of the same
      // run waits for a touch, and onGSLayerClick then counts that touch as the one for the popup.
      isWaitPopOpen = true;
      r = US_CONTINUE;
      break;
    case Script_RUNFUNC:
      // The function may be given null, as the bound entry is held weakly and a segment can have
      // no screen.
      if (step.callFunc) step.callFunc(bindUIObj());
      r = US_CONTINUE;
      break;
    case Script_ADDMAINFACEBTN: r = US_CONTINUE; break;
    case Script_Delay:
      cancelTimer();
      pauseUS(PID_Delay);
      // pauseUS starts no timer for PID_Delay, because the length comes from the step.
      startTimer(step.delayTime, PID_Delay, true);
      r = US_PAUSE;
      break;
    default: r = GuideError; break;  // the task track, the slide command and unknown ones
  }
  // The host's flag was raised before the command ran; a failed step shows nothing, so it is
  // lowered again.
  if (r && *r == GuideError) {
    gameGuideExecute(false);
    log("ERROR!!!  Guide:mask() error. esType=" + std::to_string(step.scriptID));
  }
  return r;
}

// Highlights an icon of the main face once a series of conditions holds. Each one that fails sets
// its own wait and the step is tried again from the top, so the highlight is drawn only when all
// of them hold in the same run.
std::optional<int> Guide::maskIcon(Step& step) {
  if (client_.host().game().getState() != SCRIPT_GAME_STATE_RUN) {
    pauseUS(PID_WaitGameState);
    return US_PAUSE;
  }
  auto& faceLayer = client_.host().mainface();
  faceLayer.clearFloatIcons();
  host::WidgetPtr copy = faceLayer.copyIcon(step.iconID);
  if (!copy) return US_PAUSE;  // halted until the segment runs again
  auto& mf = client_.get<Mainface>();
  if (mf.mf_addIcon_flag() >= 0) {
    // Resuming from this wait moves to the next step, so stepping back first brings the guide to
    // this one again.
    rollbackOneES();
    pauseUS(PID_WaitAddIcon);
    return US_PAUSE;
  }
  bool barIcon = (step.iconID >= SCRIPT_ICON_SYSTEM && step.iconID <= SCRIPT_ICON_STRENGTHEN) ||
                 step.iconID == SCRIPT_ICON_AROUND || step.iconID == SCRIPT_ICON_BAG;
  // These icons must wait until the bar is fully extended. The extension is started here and
  // MainFaceExtendVoer resumes the step.
  if (barIcon && mf.mf_ecmove_icon().scaleState != MfState::MF_EXTEND_OVER) {
    mf.mf_icon_extendIcons(false);
    rollbackOneES();
    pauseUS(PID_WaitExpand);
    return US_PAUSE;
  }
  if (!mf.mf_popOut_flag()) {
    // No step back here: this timer resumes without advance and so repeats the current step.
    pauseUS(PID_WaitAndRunAgainByLongLongTime);
    return US_PAUSE;
  }
  host::GuideRect rect = faceLayer.getIocnRect(step.iconID);
  if (rect.w == 0) return GuideError;
  const float sh = client_.host().constant().sh();
  const float sx = client_.host().game().getGameScreenScaleX();
  const float sy = client_.host().game().getGameScreenScaleY();
  host::WidgetPtr floatNode;
  // A missing isLocked counts as 1. The copied icons go under one scaled node, and the extra parts
  // of a composite icon get the tags after the first, so that each can be told apart.
  if (step.isLocked.value_or(1) == 1) {
    floatNode = client_.host().factory().createNode("Widget");
    floatNode->setScaleX(sx);
    floatNode->setScaleY(sy);
    floatNode->setTag(GUIDE_FLOAT_NODEID);
    copy->setTag(GUIDE_FLOAT_MFICONID);
    floatNode->addChild(copy);
    auto addCopy = [&](int icon, int tag) {
      if (auto c = faceLayer.copyIcon(icon)) {
        c->setTag(tag);
        floatNode->addChild(c);
      }
    };
    if (step.iconID == SCRIPT_ICON_TASKBACK) addCopy(SCRIPT_ICON_TASKOBJ, GUIDE_FLOAT_MFICONID + 1);
    if (step.iconID == SCRIPT_ICON_NUMBACK) {
      addCopy(SCRIPT_ICON_HEAD, GUIDE_FLOAT_MFICONID + 1);
      addCopy(SCRIPT_ICON_HEADSELECT, GUIDE_FLOAT_MFICONID + 2);
    }
  }
  // The change is made on a copy, so the script's step keeps its own animScale.
  Step tip = step;
  tip.animScale = 1;
  // The vertical position is turned round: with sh at 640 and a middle of 600, the highlight is
  // placed at 40.
  layer_.addGuideRect(floatNode, step.scriptID, rect.midX(), sh - rect.midY(), rect.w, rect.h,
                      tip, sx, sy);
  isCurMainFaceIcon = true;
  return waitOf(step, false);
}

std::optional<int> Guide::maskBattle(Step& step) {
  if (client_.host().game().getState() != SCRIPT_GAME_STATE_BATTLE) {
    pauseUS(PID_WaitGameState);
    return US_PAUSE;
  }
  auto& faceLayer = client_.host().mainface();
  host::WidgetPtr button = faceLayer.getBUIIconByIocnid(step.btnid);
  host::GuideRect rect = faceLayer.getBUIIconRect(step.btnid);
  // A battle button that isn't there skips the step rather than failing it, so the segment goes
  // on.
  if (!button) {
    gameGuideExecute(false);
    return US_CONTINUE;
  }
  const float gx = client_.host().game().getGameScreenScaleX();
  const float gy = client_.host().game().getGameScreenScaleY();
  // The offsets are scaled into a copy, so that a step run again is scaled once only.
  Step tip = step;
  tip.offsetTipX = step.offsetTipX.value_or(0) * gx;
  tip.offsetTipY = step.offsetTipY.value_or(0) * gy;
  host::WidgetPtr floatNode;
  if (step.isLocked.value_or(1) == 1) {
    floatNode = client_.host().factory().createNode("Widget");
    floatNode->setTag(GUIDE_FLOAT_BNODEID);
    floatNode->addChild(button);
  }
  // The rectangle is divided by the screen scale: at a scale of 2, a middle at 300 becomes 150.
  // The scale must not be zero.
  layer_.addGuideRect(floatNode, step.scriptID, rect.midX() / gx, rect.midY() / gy, rect.w / gx,
                      rect.h / gy, tip, gx, gy);
  gameGuideExecute(true);
  return waitOf(step, false);
}

std::optional<int> Guide::maskListItem(Step& step, const UiEntry* entry,
                                       const host::WidgetPtr& box) {
  if (!step.selectParam || !step.selectParam->listName) return GuideError;
  const auto& sel = *step.selectParam;
  host::WidgetPtr list;
  int current = 0;
  if (step.selectTabParam && step.selectTabParam->tabTagName) {
    const auto& tabParam = *step.selectTabParam;
    auto tab = findTag(box, *tabParam.tabTagName);
    auto page = tab ? tab->getPageItem(tabParam.tabIdx.value_or(0)) : nullptr;
    list = page ? findTag(page, *sel.listName) : nullptr;
    if (!list) return GuideError;
    current = tab->getCurrentIndex();
    const auto shown = entry ? shownTabsOf(entry->_f) : ShownTabs{};
    // If the wrong page is shown the step waits and looks again. A step for tab 2 while tab 0 is
    // open is repeated by the timer until tab 2 is chosen. The second tab level counts only if
    // both the step and the screen give one.
    if ((tabParam.tabIdx && *tabParam.tabIdx != current) ||
        (tabParam.tabIdx2 && shown.curTabIdx2 && *tabParam.tabIdx2 != *shown.curTabIdx2)) {
      pauseUS(PID_WaitAndRunAgainByLongTime);
      return US_PAUSE;
    }
  } else {
    list = findTag(box, *sel.listName);
    if (!list) return GuideError;
  }
  if (list->getListNodeCount() <= 0) return GuideError;
  auto row = list->getNodeByIndex(sel.listIdx);
  // Without listTagName the row itself is highlighted. A missing row passes on as null, which
  // highlightIn reports as an error.
  auto r = highlightIn(step, row && sel.listTagName ? findTag(row, *sel.listTagName) : row, entry);
  if (r && *r == GuideError) return r;
  // Sent after the highlight has succeeded, so a failed step never names a row to slide from.
  if (step.slitherParam) lineup::GuideScriptWaitSlitherIndex(client_, sel.listIdx);
  return r;
}

// Highlights a widget of the bound screen where the step's offsets put it, and waits for the
// step's touch; a target or a screen form that is not there is the step's error.
std::optional<int> Guide::highlightIn(Step& step, const host::WidgetPtr& target,
                                      const UiEntry* entry) {
  auto root = entry && entry->_f ? entry->_f->form : nullptr;
  if (!target || !root) return GuideError;
  layer_.addGuideRectWithNode(step, *target, *root, step.offx.value_or(0), step.offy.value_or(0),
                              client_.host().game().getGameScreenScaleX(),
                              client_.host().game().getGameScreenScaleY());
  return waitOf(step, false);
}

// ---------------------------------------------------------------- touches on the board

void Guide::onGSLayerClick(double x, double y, std::int64_t action) {
  isCancelPop = isWaitPopOpen;
  if (isWaitPopOpen) popClickState = 1;
  isWaitPopOpen = false;
  layer_.m_isGuideNode = false;
  if (popClickState == 2) popClickState = 3;
  if (isWaitSlither && curES && curES->slitherParam) {
    const auto& s = *curES->slitherParam;
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (action == SCRIPT_ACTIONDOWN && layer_.isSlitherDownEvent) {
      // Repeated press events reach the lineup once, and the return keeps a press from ending the
      // wait.
      if (!layer_.isSlitherDownEventOK) {
        lineup::GuideScriptWaitSlither(client_, fx, fy, 0, false);
        layer_.isSlitherDownEventOK = true;
      }
      return;
    }
    if (action == SCRIPT_ACTIONUP) {
      const float sx = client_.host().game().getGameScreenScaleX();
      const float sy = client_.host().game().getGameScreenScaleY();
      // The target is given by its middle and size in unscaled units. With midX 100, w 40 and a
      // scale of 2, it spans 160 to 240 on the screen.
      float x1 = (s.midX - s.w / 2) * sx, y1 = (s.midY - s.h / 2) * sy;
      float x2 = (s.midX + s.w / 2) * sx, y2 = (s.midY + s.h / 2) * sy;
      auto* board = layer_.GSLayerMgr;
      if (layer_.isSlitherDownEvent) {
        layer_.isSlitherDownEvent = false;
        if (board) board->addGuideMoveRect(x1, y1, x2 - x1, y2 - y1);
      }
      layer_.clearAllRect();
      if (board) board->setSlitherDownEvent(false);
      layer_.isSlitherDownEventOK = false;
      // With 0 a release anywhere completes the slide, with 1 it must be inside the target; other
      // values never complete it.
      bool done = s.compelete == 0 ||
                  (s.compelete == 1 && board && board->isPointInRectByGuide(fx, fy, x1, y1, x2, y2));
      // The slide flags are reset before the resume, because the step it runs may be a slide that
      // sets them again.
      isWaitSlither = false;
      lineup::GuideScriptWaitSlither(client_, fx, fy, 2, done);
      // A completed slide goes to the next step, while a failed one runs the same step again for
      // another try.
      resumeUS(PID_WaitSlither, done);
      return;
    }
  }
  // Other actions during a slide get here too, but resumeUS refuses the click id while it waits
  // for PID_WaitSlither.
  resumeUS(PID_WAITCLICK, true);
}

bool Guide::onGSLayerMoveClick(double x, double y, std::int64_t action) {
  // Nothing to move over while the board was never fetched.
  if (!layer_.GSLayerMgr) return false;
  if (action != SCRIPT_ACTIONMOVE) return true;
  float fx = static_cast<float>(x), fy = static_cast<float>(y);
  // Each move is passed on, even if no slide is waited for.
  lineup::GuideScriptWaitSlither(client_, fx, fy, 1, false);
  if (isWaitSlither && layer_.isSlitherDownEvent && curES && curES->slitherParam) {
    const auto& s = *curES->slitherParam;
    const float sx = client_.host().game().getGameScreenScaleX();
    const float sy = client_.host().game().getGameScreenScaleY();
    float x1 = (s.midX - s.w / 2) * sx, y1 = (s.midY - s.h / 2) * sy;
    float x2 = (s.midX + s.w / 2) * sx, y2 = (s.midY + s.h / 2) * sy;
    if (layer_.GSLayerMgr->isPointInRectByGuide(fx, fy, x1, y1, x2, y2)) {
      // Cleared on first entering the target, so the rectangle is added once per slide; mask and
      // waitOf arm it again for the next run.
      layer_.isSlitherDownEvent = false;
      layer_.GSLayerMgr->addGuideRect(x1, y1, x2 - x1, y2 - y1);
    }
  }
  return true;
}

// ---------------------------------------------------------------- pause events

void Guide::dispatchPauseEvent(std::optional<int> id, const GuideEventArg& arg) {
  if (!m_isValid) return;
  if (!id) {
    gameGuideExecute(false);
    return;
  }
  log("Guide:dispatchPauseEvent ID[" + std::to_string(*id) + "]");
  switch (*id) {
    case EventID_popForm_open:
      // Replaces the click wait, so that touches meant for the popup can't advance the step under
      // it.
      if (pauseID == PID_WAITCLICK) pauseUS(PID_PauseByPop);
      else if (pauseID == PID_WaitForPop) resumeUS(PID_WaitForPop, false);
      break;
    case EventID_popForm_close:
      if (popClickState == 3) {
        reloadLastES();
      } else if (popClickState == 2) {
        reloadES(popRollbackESID);
        popClickState = 0;
      } else {
        reloadLastES();
      }
      break;
    case EventID_NewUI: newScreen(); break;
    case EventID_CloseUI: closedScreen(arg.entry); break;
    case EventID_BagIndexChange:
    case EventID_PageIndexChange:
    case EventID_UIPosChange:
    case EventID_ReloadES:
    // These changes can move what is highlighted, so the steps are run again to find the target
    // anew.
    case EventID_reloadLastES: reloadLastES(); break;
    case EventID_UIResume: resumeUS(arg.pauseId.value_or(PID_None), true); break;
    case EventID_StateChange:
      // A step on a main face icon usually waits for a click, and resumeUS would refuse the state
      // change. Changing the id first makes it accept, and the segment is bound again.
      if (isGuideByMainface()) pauseID = PID_WaitGameState;
      resumeUS(PID_WaitGameState, true);
      break;
    case EventID_ReloadGS: runGS(false); break;
    case EventID_AfterNet: resumeUS(PID_WaitNet, false); break;
    case EventID_TabIndexChange: tabChanged(arg.form); break;
    case EventID_UIPause: pauseUS(arg.pauseId.value_or(PID_None)); break;
    default: break;
  }
}

void Guide::newScreen() {
  auto& stack = client_.get<UIManager>();
  // Only the first screen on the stack is checked against the bound segment; screens opened on top
  // of it go straight to runGS.
  if (curUS && stack.m_uiCount() == 1) {
    auto top = stack.topEntry();
    std::string name = top && top->_f ? top->_f->xmlName : top->m_uiName;
    if (name != curUS->bindUIName) {
      gameGuideExecute(false);
      std::optional<int> rule = curUS->pauseIsClose;
      // Rule 1 stops the segment here, whereas dealOnClose lets it move on to the next tag. Rule 3
      // or no rule falls through to runGS.
      if (rule && (*rule == 0 || *rule == 1)) {
        layer_.clearRemindTipNode();
        stopUS();
        return;
      }
      if (rule && *rule == 2) {
        overUS();
        return;
      }
    }
  }
  runGS(true);
}

void Guide::closedScreen(const std::shared_ptr<UiEntry>& removed) {
  if (curUS) {
    // Closing some other screen leaves the segment alone. The test for removed is needed because a
    // segment without a screen has a null entry, which would equal a null argument.
    if (removed && removed == bindUIObj()) dealOnClose(curUS->pauseIsClose);
    return;
  }
  if (curGS) {
    // The segment bound to the closed screen, never bound itself, has its close rule applied.
    if (const Segment* seg = getUS(*curGS, curScriptTag, removed.get())) {
      std::optional<int> rule = seg->pauseIsClose;
      if (rule && *rule >= 0 && *rule <= 3) {
        // Set for the rule's sake: stopUS takes tagIfPause from it and overUS its tag.
        curUS = const_cast<Segment*>(seg);
        dealOnClose(rule);
      } else {
        gameGuideExecute(false);
      }
    }
  }
  runGS(false);
}

// Makes the same choice of segment as runGS, but binds nothing, and returns the form name of its
// first step. Keep the two in line, or tabChanged will wait for a segment that runGS doesn't pick.
std::optional<std::string> Guide::isNextRecoveryES() const {
  if (!curGS) return std::nullopt;
  std::optional<std::string> name;
  for (const auto& seg : *curGS) {
    if (seg.scriptTag == curScriptTag) {
      name = seg.bindUIName;
      break;
    }
  }
  auto& stack = client_.get<UIManager>();
  std::shared_ptr<UiEntry> record;
  if (stack.m_uiCount() >= 1 && (!name || !name->empty())) record = stack.topEntry();
  const Segment* seg = getUS(*curGS, curScriptTag, record.get());
  if (!seg || seg->steps.empty()) return std::nullopt;
  return seg->steps.front().xmlname;
}

void Guide::tabChanged(const host::WidgetPtr& form) {
  auto& stack = client_.get<UIManager>();
  if (!form || stack.m_uiCount() == 0) return;
  auto top = stack.topEntry();
  if (!curUS) {
    auto name = isNextRecoveryES();
    // The opened page is where the waiting segment starts, so it is bound after a short timer
    // instead of at once.
    if (name && top->form(*name) == form) pauseUS(PID_WaitAndRunGS);
    return;
  }
  const Step* next = stepAt(curExeID + 1);
  if (next && next->scriptID == Script_QUIT) {
    // Looks up by place in the list, not by tag: with tag 1 it reads index 1, the second segment.
    // This fits scripts that hold one segment per tag, in order.
    std::size_t pos = static_cast<std::size_t>(curScriptTag);  // list position tag + 1, from 1
    next = curGS && pos < curGS->size() && !(*curGS)[pos].steps.empty()
               ? &(*curGS)[pos].steps.front()
               : nullptr;
  }
  // A change to the form the next step needs is the expected move and is left alone. Any other is
  // treated like closing the screen.
  if (next && next->bindUIName && top->form(next->xmlname.value_or("")) == form) return;
  dealOnClose(curUS->pauseIsClose);
}

void Guide::changeTabPageByUIForm() {
  if (!m_isValid || !curGS || !curUS || !curES) return;
  if (!curES->selectTabParam) return;
  const auto& want = *curES->selectTabParam;
  auto entry = bindUIObj();
  const auto shown = entry ? shownTabsOf(entry->_f) : ShownTabs{};
  // A level counts as different only if both sides give a number: a step for tab 1 differs from a
  // shown tab 0, but not from an unknown one.
  const bool first = want.tabIdx && shown.curTabIdx && *want.tabIdx != *shown.curTabIdx;
  const bool second = want.tabIdx2 && shown.curTabIdx2 && *want.tabIdx2 != *shown.curTabIdx2;
  // Another tab than the step's: the highlight goes and the step waits for the page's answer
  // (the after-network event), a binding or a reload.
  if (first || second) pauseUS(PID_WaitNet);
}

void Guide::disScriptEffctWait() {
  if (!m_isScriptEffectWiat) return;
  // Cleared before the resume, or mask would find it set and pause the step again.
  m_isScriptEffectWiat = false;
  if (m_isValid) resumeUS(PID_WaitEffect, false);
}

void Guide::MainFaceExtendVoer() {
  if (m_isValid) resumeUS(PID_WaitExpand, false);
}

}  // namespace pilgrim::guide
