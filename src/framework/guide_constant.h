// The new-player guide's constants and the record format of its scripts. The framework and the
// screens raise the guide's events by these numbers and the guide (src/guide/) runs the scripts,
// so both read them from here, defined once.
//
// A script is a list of segments; a segment is bound to one screen by its layout name ("" = the
// main face in the world, or the battle) and holds its steps. Positions are design units of the
// 1280 x 720 space: a step's rectangle is its centre and size with y measured down from the top
// edge; a drag target (`slitherParam`) is its centre and size with y measured up from the bottom.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/proxy.h"

namespace pilgrim {

struct UiEntry;

namespace guide {

// Step commands.
enum Command : int {
  Script_MASKXY = 1,
  Script_MASKTAG = 2,
  Script_MASKNAME = 3,
  Script_MASKITEM = 4,
  Script_MASKICON = 5,
  Script_MASKPOPFORM = 6,
  Script_MASKListItem = 7,
  Script_MASKTabItem = 8,
  Script_MASKTabContent = 9,
  Script_MASKBUI = 10,
  Script_QUIT = 11,
  Script_CLOSEPOP = 12,
  Script_RUNFUNC = 13,
  Script_ADDMAINFACEBTN = 14,
  Script_TaskTrack = 15,
  Script_Delay = 16,
  Srript_Slither = 17,
};

// Touch actions the board reports.
inline constexpr int SCRIPT_ACTIONDOWN = 0, SCRIPT_ACTIONMOVE = 1, SCRIPT_ACTIONUP = 2;

// Arrow tip directions and animations.
inline constexpr int TIP_UP = 0, TIP_DOWN = 1, TIP_LEFT = 2, TIP_RIGHT = 3;
inline constexpr std::array<int, 4> TIP_ANIM_DIR{7, 7, 7, 7};
inline constexpr int TIP_ANIM_UP = 1, TIP_ANIM_DOWN = 0, TIP_ANIM_LEFT = 3, TIP_ANIM_RIGHT = 2;
// The guide figure (its corners, animations and frames).
inline constexpr int TIP_LEFTUP = 0, TIP_LEFTDOWN = 1, TIP_RIGHTUP = 2, TIP_RIGHTDOWN = 3,
                     TIP_MOVE = 4;
inline constexpr std::array<const char*, 5> TIP_FAIRY_ANIM_DIR{
    "animation", "animation-copy", "animation-copy2", "animation-copy3", "animation-copy4"};
inline constexpr int TIP_FAIRY_DOWN = 0, TIP_FAIRY_DOWN_FLIP = 1, TIP_FAIRY_LEFT = 2,
                     TIP_FAIRY_LEFT_FLIP = 3;
inline constexpr std::array<int, 4> TIP_FAIRY_FRAME_DIR{3, 3, 4, 4};
inline constexpr int TIP_FAIRY_ANIM_W = 150, TIP_FAIRY_ANIM_H = 150;
// Ring directions and their animations; speech frame sides.
inline constexpr int GUIDE_TIP_UP = 0, GUIDE_TIP_DOWN = 1, GUIDE_TIP_LEFT = 2, GUIDE_TIP_RIGHT = 3;
inline constexpr std::array<const char*, 4> GUIDE_TIP_ANIM_DIR{"shang", "xia", "you", "zuo"};
inline constexpr int FRAME_TIP_UP = 0, FRAME_TIP_DOWN = 1, FRAME_TIP_LEFT = 2, FRAME_TIP_RIGHT = 3;
// Texts: wrap width, height (read by nothing), characters per frame row.
inline constexpr int TIP_RECT_W = 180, TIP_RECT_H = 100, TIP_GUIDE_ROW_NUM = 9;

// Pause events.
enum EventID : int {
  EventID_popForm_open = 1,
  EventID_popForm_close = 2,
  EventID_NewUI = 3,
  EventID_CloseUI = 4,
  EventID_BagIndexChange = 5,
  EventID_PageIndexChange = 6,
  EventID_UIPosChange = 7,
  EventID_UIResume = 8,
  EventID_StateChange = 9,
  EventID_ReloadGS = 10,
  EventID_AfterNet = 11,
  EventID_TabIndexChange = 12,
  EventID_ReloadES = 13,
  EventID_reloadLastES = 14,
  EventID_UIPause = 15,
};

// Pause ids: what a waiting step waits for.
enum PauseID : int {
  PID_None = -1,
  PID_JustPause = 0,
  PID_PauseByPop = 1,
  PID_WaitGameState = 2,
  PID_WaitNet = 3,
  PID_MID_TAG = 50,  // not a wait: pauses below it remove the highlight
  PID_WaitForPop = 51,
  PID_WAITCLICK = 53,
  PID_WaitExpand = 54,
  PID_BUI_DIR = 55,
  PID_BUI_SP = 56,
  PID_BUI_SKILL1 = 57,
  PID_BUI_SKILL2 = 58,
  PID_BUI_SKILL3 = 59,
  PID_BUI_ATK = 60,
  PID_BUI_AUTOATK = 61,
  PID_BUI_HELPATK = 62,
  PID_WaitAndNext = 63,
  PID_WaitAndRunAgain = 64,
  PID_WaitAddIcon = 65,
  PID_WaitAndRunGS = 66,
  PID_Delay = 67,
  PID_WaitEffect = 68,
  PID_WaitSlither = 69,
  PID_WaitAndRunAgainByLongTime = 70,
  PID_WaitAndRunAgainByLongLongTime = 71,
};

// Delays of the timed waits, seconds.
inline constexpr double PauseDelayTime = 0.1, PauseDelayLongTime = 0.2,
                        PauseDelayLongLongTime = 0.8;

// Segment states; a failed command.
inline constexpr int US_PAUSE = 2, US_OVER = 3, US_STOP = 4, US_CONTINUE = 5, GuideError = -2;

// Answers of the list and bag lookups.
enum RetCode : int {
  RetCode_OK = 1,
  RetCode_NoFound = 2,
  RetCode_WaitNet = 3,
  RetCode_WaitSomeFrame = 4,
  RetCode_WaitLongSomeFrame = 5,
};

// Main-face icon ids (the main face's own ids); no icon has 21.
enum ScriptIcon : int {
  SCRIPT_ICON_NUMBACK = 0,
  SCRIPT_ICON_HEAD = 1,
  SCRIPT_ICON_RECHARGE = 2,
  SCRIPT_ICON_HEADBAR = 3,
  SCRIPT_ICON_HEADADD = 4,
  SCRIPT_ICON_COMBAT = 5,
  SCRIPT_ICON_COMBATSCORE = 6,
  SCRIPT_ICON_NUMADD = 7,
  SCRIPT_ICON_VIP = 8,
  SCRIPT_ICON_VIPTEXT = 9,
  SCRIPT_ICON_MAIL = 10,
  SCRIPT_ICON_SCALE = 11,
  SCRIPT_ICON_EXPBAREMPTY = 12,
  SCRIPT_ICON_EXPBAR = 13,
  SCRIPT_ICON_CHAT = 14,
  SCRIPT_ICON_TASKBACK = 15,
  SCRIPT_ICON_TASKTEXT = 16,
  SCRIPT_ICON_ACTIVE = 17,
  SCRIPT_ICON_SPORT = 18,
  SCRIPT_ICON_LIVENESS = 19,
  SCRIPT_ICON_FIRSTBUG = 20,
  SCRIPT_ICON_SYSTEM = 22,
  SCRIPT_ICON_RANK = 23,
  SCRIPT_ICON_FRIEND = 24,
  SCRIPT_ICON_FACTION = 25,
  SCRIPT_ICON_ARRAY = 26,
  SCRIPT_ICON_RIDE = 27,
  SCRIPT_ICON_MAGIC = 28,
  SCRIPT_ICON_GOD = 29,
  SCRIPT_ICON_SKILL = 30,
  SCRIPT_ICON_TASK = 31,
  SCRIPT_ICON_ROLE = 32,
  SCRIPT_ICON_STRENGTHEN = 33,
  SCRIPT_ICON_EXITCOPY = 34,
  SCRIPT_ICON_AUTOMOVE = 35,
  SCRIPT_ICON_HEADSELECT = 36,
  SCRIPT_ICON_MARK = 37,
  SCRIPT_ICON_TASKOBJ = 38,
  SCRIPT_ICON_TASKDEC = 39,
  SCRIPT_ICON_AROUND = 40,
  SCRIPT_ICON_MALL = 41,
  SCRIPT_ICON_BAG = 42,
  SCRIPT_ICON_LENGTH = 43,
};

// Icon bar states (the main face keeps the same).
inline constexpr int MF_EXTEND_NONE = 0, MF_EXTEND_OVER = 1, MF_CONTRACT_DOING = 2,
                     MF_CONTRACT_OVER = 3, MF_EXTEND_DOING = 4;

// Battle buttons, and a second set read by nothing.
inline constexpr int BATTLE_ID_AUTO = 0, BATTLE_ID_MAGIC = 1, BATTLE_ID_BOSS = 2,
                     BATTLE_ID_ROUND = 3, BATTLE_ID_EXIT = 4, BATTLE_ID_HEAD1 = 5,
                     BATTLE_ID_HEAD2 = 6, BATTLE_ID_HEAD3 = 7, BATTLE_ID_HEAD4 = 8,
                     BATTLE_ID_HEAD5 = 9, BATTLE_NODE_LEN = 10;
inline constexpr int BUI_DIR = -2, BUI_NONE = -1, BUI_SPE_SKILL = 0, BUI_SKILL_1 = 1,
                     BUI_SKILL_2 = 2, BUI_SKILL_3 = 3, BUI_ATK = 4, BUI_AUTOATK = 5,
                     BUI_FIREND = 6, BUI_EXIT = 7, BUI_BUY_WINE = 8, BUI_BUY_ARM = 9;

// Float handling: the board's float types and the tags of the float nodes and copies.
inline constexpr int GUIDE_FLOATTYPE_NONE = 0, GUIDE_FLOATTYPE_MAINFACE = 1,
                     GUIDE_FLOATTYPE_BATTLE = 2;
inline constexpr int GUIDE_FLOAT_NODEID = 50000, GUIDE_FLOAT_MFICONID = 51000,
                     GUIDE_FLOAT_BNODEID = 52000, GUIDE_FLOAT_BICONID = 53000;

// Game states the guide asks about.
inline constexpr int SCRIPT_GAME_STATE_RUN = 2, SCRIPT_GAME_STATE_BATTLE = 3,
                     SCRIPT_GAME_GS_COVER = 13;

// ---------------------------------------------------------------- the script format

// A widget of a screen's tag table: its tag and class.
using TagDesc = TagDescriptor;

struct SlitherParam {
  float midX = 0, midY = 0, w = 0, h = 0;
  int compelete = 0;  // 0: any release completes the drag; 1: only one inside the target
};

struct SelectTabParam {
  std::optional<TagDesc> tabTagName;
  std::optional<int> tabIdx, tabIdx2;
};

struct SelectParam {
  // A list row: the list, the row (from 0) and a widget in it.
  std::optional<TagDesc> listName;
  int listIdx = 0;
  std::optional<TagDesc> listTagName;
  // Tab content: the tab widget, the page and the widget on it (`listName`).
  std::optional<TagDesc> tabTagName;
  std::optional<int> tabIdx;
};

using Hook = std::function<void(const std::shared_ptr<UiEntry>&)>;

struct Step {
  int scriptID = 0;
  // What every highlighting step hands the highlight layer.
  std::optional<std::string> strTip, audioName;
  std::optional<int> isLocked, pos, tipAnimID, fairyPos, isFlipFairy, rectAnimID, pauseID;
  std::optional<float> offsetTipX, offsetTipY, offx, offy, animScale;
  std::optional<SlitherParam> slitherParam;
  std::optional<std::string> xmlname, bindUIName;
  // The fields of the commands.
  float rectMidX = 0, rectMidY = 0, rectW = 0, rectH = 0;
  std::optional<SelectTabParam> selectTabParam;
  std::optional<SelectParam> selectParam;
  int isTouchFocus = 0, isLogic = 0;
  std::optional<TagDesc> tagName;
  std::string viewName, viewName2;
  std::vector<std::int64_t> itemid;
  int iconID = 0, btnid = 0, btnID = 0, popTypeID = -1, popTypeID2 = -1;
  Hook callFunc;
  double delayTime = 0;
};

struct Segment {
  int scriptTag = 1;
  std::string bindUIName;
  std::optional<int> pauseIsClose;
  int tagIfPause = 0;
  std::vector<Hook> onopen;
  // The NPC the segment was meant for; takes no part in the choice of a segment.
  std::optional<std::string> conditionNpc;
  std::vector<Step> steps;
};

using Script = std::vector<Segment>;

}  // namespace guide
}  // namespace pilgrim
