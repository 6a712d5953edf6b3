// The main face: the logic behind the host's heads-up display. It builds the icons and labels
// from the fixed tables when the host first asks for the face, keeps per icon what the server
// pushes (enabled, badge), lays the enabled icons of each group out in the group's slots, folds
// the bar into its toggle and opens it again, flies newly opened icons in, plays the entrance at
// each initialisation, and draws the hero's properties, the task trace and the soon-to-gain
// button.
//
// It holds the face's state (the icons' records, the bar, the task trace, the soon-to-gain
// record) and says what changed through `changes`: a screen that shows any of it follows them and
// redraws from the state; nothing reads the state into a screen at any other time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "framework/guide_constant.h"
#include "framework/changes.h"
#include "host/mainface.h"
#include "mainface/mainface_tables.h"

namespace pilgrim {

class Client;

namespace mainface {

// The toggle's states (`mf_State_type`).
enum class MfState { MF_EXTEND_OVER, MF_CONTRACT_DING, MF_CONTRACT_OVER, MF_EXTEND_DING };

// What the server pushed for one icon (`mf_icon_flag`).
struct IconFlag {
  bool isable = false;
  bool isup = false;
  int net = -1;
  std::optional<bool> isScene;  // absent counts as shown
};

// `mf_ecmove_icon`: the groups' layout marks and the toggle.
struct IconGroups {
  std::array<bool, kGroupCount> tableflag{};
  int scaleIdx = 11;
  MfState scaleState = MfState::MF_CONTRACT_OVER;
};

// `mf_task_trace`.
struct TaskTrace {
  std::int64_t taskId = -1;
  std::optional<std::string> actor;  // [2] actor of the target's head
  std::optional<int> headId;         // [3]
  std::int64_t entryId = 0;          // [4] quick entry a tap follows
  std::string text;                  // [5]
  std::optional<bool> flag;          // absent before the first update; true while shown
};

// `mf_jjhd_table`: the soon-to-gain record.
struct SoonToGain {
  std::int64_t flag = 0;
  std::int64_t figureId = -1;       // [1]
  std::optional<std::string> actor; // [2] figure on the button
  std::string title;                // [3]
  std::string desc;                 // [4] rich text
  std::string popupActor;           // [5]
  std::int64_t action = 0;          // [6]
  std::int64_t kind = 0;            // [7]
  std::optional<std::int64_t> quality;  // [8], kind 3 only
};

// What changed in the main face's state, for the screens that show it.
enum class MainfaceChange {
  Icons,       // an icon's record (enabled, badge)
  Bar,         // the bar folded or opened
  TaskTrace,   // a new task trace
  SoonToGain,  // a new soon-to-gain record
};

// Guide events and pause ids the main face raises.
inline constexpr int EventID_UIResume = guide::EventID_UIResume;
inline constexpr int PID_WaitAddIcon = guide::PID_WaitAddIcon;

class Mainface {
 public:
  explicit Mainface(Client& client);

  // ----- host entries
  // "_initMainface": createKind 0 builds the face, any other refreshes it for the scene.
  void mainface_init_com(std::int64_t createKind, std::int64_t sceneType);
  // "_mfIconMove": the fly-in started by `setIconMoveStart` reached the bar.
  void mf_icon_move_fly(std::int64_t iconId);
  // "_noticeMainface": a hero property the face asked to hear of changed.
  void mainface_notice_update(std::int64_t propId, std::int64_t oldValue, std::int64_t newValue);
  // "_taskTrace": the current task trace; taskId -1 when there is none.
  void mf_task_trace_parse(std::int64_t taskId, std::int64_t entryId, const std::string& actor,
                           std::int64_t headId, const std::string& text);

  // ----- pushes
  void mf_net_icon_update();  // UI_TYPE_MF_ICON_VIS
  void mf_net_jjhd();         // UI_TYPE_BUTTON_WILL_GAIN

  // ----- offered to other features
  void mf_icon_extendIcons(bool immediate);
  void mf_icon_contractIcons(bool immediate);
  template <class F>
  void forEachFoldingIcon(F&& f);
  // The mini chat slides with the icon bar: 1 out of view, 0 back (set by the chat).
  std::function<void(std::int64_t)> miniChatVisible;
  // The face set up again after the demon king's scene (scene type 2): the activities' hook,
  // which ends the fight's record and closes its overlay.
  std::function<void()> demonSceneLeft;
  // The chat icon's badge: 1 sets it, -1 clears it, other modes do nothing.
  void mf_icon_UIset(std::int64_t mode);
  void mf_action_FormOpen() {}
  void mf_action_FormColse() {}
  void _SEND_VOICE_TEXT(const std::string& text);
  // One operation (0 disable, 1 enable, 2 badge on, 3 badge off) on an icon's record, drawn
  // when the face exists.
  void applyOperation(int id, std::int64_t op);

  // At a change of account: the former account's icon records, task trace, shown levels and
  // soon-to-gain record go, and the groups are laid out afresh at the next initialisation.
  void forgetAccount() { reset(); }

  // ----- state others read
  host::MainFace* mf_share_lib() const { return face_; }
  const std::map<int, IconFlag>& mf_icon_flag() const { return flags_; }
  const IconFlag* flag(int id) const;
  int mf_addIcon_flag() const { return addIcon_; }
  bool mf_popOut_flag() const { return popOut_; }
  const IconGroups& mf_ecmove_icon() const { return groups_; }
  std::int64_t mf_sceneType() const { return sceneType_; }
  const std::array<std::int64_t, 2>& mf_hero_curLevel() const { return curLevel_; }
  const TaskTrace& mf_task_trace() const { return trace_; }
  // Whether a trace record exists: every "_taskTrace" writes one, the reset drops it.
  bool hasTaskTrace() const { return trace_.actor.has_value(); }
  const SoonToGain& mf_jjhd_table() const { return jjhd_; }

  // The screens that show this state follow it.
  Changes<MainfaceChange> changes;

  // The group layout: the k-th enabled icon with a record takes slot k and shows, a disabled
  // one hides, one without a record is skipped; badges on request.
  void layoutGroup(Group g, bool badges);

 private:
  host::MainFaceIconPtr icon(int id) const;
  host::MainFaceLabelPtr label(int id) const;
  std::optional<Group> groupOf(int id) const;
  static bool folding(Group g) { return g == Group::Rows || g == Group::Cols; }
  void reset();
  void setBarState(MfState state);
  void layoutMarked(bool badges);
  void relayoutOne(int id, std::optional<bool> show);
  void finishFlying();
  void flightEnded();
  void slideArrived(int id, Group g);
  void addBadge(int id);
  void removeBadge(int id);
  void buildIcons();
  void applySceneVisibility(std::int64_t sceneType);
  void entrance();
  // the hero's icons and the labels (when the face is built)
  void setupHeroAndLabels();
  void showExperience(std::int64_t cur, std::int64_t max, double speed, int wraps);
  void showRealmColour(std::int64_t realm);
  void slideTrace(bool hide, bool animated);
  // The trace's label, the target's head (from the one shown before) and the slide in or out.
  void drawTrace(const std::string& prevActor, int prevId);

  Client& client_;
  host::MainFace* face_ = nullptr;
  std::map<int, IconFlag> flags_;
  int addIcon_ = -1;
  bool popOut_ = true;
  IconGroups groups_;
  std::int64_t sceneType_ = -1;
  std::array<std::int64_t, 2> curLevel_{0, 0};
  TaskTrace trace_;
  SoonToGain jjhd_;
  // The head icon 48 was last told to draw (actor, figure id): a refused name leaves it as it is.
  std::optional<std::pair<std::string, int>> jjhdHead_;
  // Per trace item (icon id, or -1 - label id), whether its home stands at the hidden place.
  std::map<int, bool> traceShifted_;
};

// Money as the labels show it: "" for a negative value, ten-thousands with "万" from 100000.
std::string moneyText(std::optional<std::int64_t> value);

}  // namespace mainface
}  // namespace pilgrim
