// The skill screen "jineng": the members down one side (the shared member rows), the chosen
// member's skills in a second list ("jinengliebiao"), and the chosen skill's details with the
// upgrade and one-key upgrade buttons, the copper and gold owned and the jumps to more copper.
//
// The screen draws the skill records (`SkillHandle`) and follows their changes: a list kept for
// the member it shows fills the skill list, an upgrade of its skill redraws the details and the
// row and plays the success. A push alone draws nothing: the records keep a list or an upgrade
// only when the request that asked for it completes. Every close forgets the fetched lists, so
// the next opening asks again for what it shows.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/effects/effects.h"
#include "framework/screen_base.h"
#include "layouts/jineng.h"
#include "layouts/jinengliebiao.h"
#include "skills/skill_handle.h"

namespace pilgrim::skills {

namespace skill_look {
inline constexpr int kSelectedSkill = 136;  // "ui"
inline constexpr int kBadgeX = 125, kBadgeY = 46;
inline constexpr int kWhite = 0xFFFFFF, kRed = 0xFF0101, kGreen = 0x01FF01;
inline constexpr int kCopperShort = 0xFF0000;
inline constexpr int kTapSound = 3;
inline constexpr int kArrowRows = 6;  // fewer roles than this: the list shows them all
inline constexpr int kParamSize = 20;
inline constexpr const char* kSuccessSkeleton = "shengjitexiao";
inline constexpr const char* kSuccessAnimation = "shengjichenggong";
inline constexpr float kSuccessX = 640, kSuccessY = 400;
inline constexpr std::int64_t kMoneyTreeEntry = 32;
inline constexpr std::int64_t kCopperResource = 4;
inline constexpr std::int64_t kHintRow = 6;
}  // namespace skill_look

class SkillScreen : public ScreenOf<SkillScreen, layouts::jineng> {
 public:
  using ScreenOf::ScreenOf;
  using Row = layouts::jinengliebiao;
  // `Skill_Open` while the screen is open draws it again on the members built anew.
  static constexpr bool kFillOpenInstance = true;

  static void bind(Binder<SkillScreen, Layout>& b);
  static void bindRow(Binder<SkillScreen, Row>& b);

  // Asks for the hero's skills and opens the screen when they come.
  static void Skill_Open(Client& client);

  void onOpen();
  void redraw(const SkillChange& what);

  // ----- state
  int currentRole = 0;
  int currentSkill = 0;

  // ----- handlers
  void onRoleIndex(host::WidgetEvent ev) { pendingRole_ = ev.index; }
  void onRoleScroll(host::WidgetEvent ev);
  // A tap on a member's normal row (the shared rows hand it over by this screen's name).
  void onRoleRow(host::WidgetEvent ev);
  void onSkillIndex(host::WidgetEvent ev) { pendingSkill_ = ev.index; }
  void onSkillRow(host::WidgetEvent ev);
  void onUpgrade(host::WidgetEvent) { upgrade(0); }
  void onUpgradeAll(host::WidgetEvent) { upgrade(1); }
  void onCopper(host::WidgetEvent ev);
  void onResource(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  SkillHandle& skills() const;
  const SkillRole* role() const;
  const std::vector<SkillRecord>* shownSkills() const;
  void showMoney();
  // The member rows: the previous choice back to a normal row, the current one selected.
  void swapSelection();
  void badge(const host::WidgetPtr& normalRow, const SkillRole& r);
  void fillSkills();
  void moveSkillFrame();
  void showDetails(int index);
  void skillBatch();
  void batchBackground();
  void upgrade(std::int64_t oneKey);

  int pendingRole_ = 0;
  int pendingSkill_ = 0;
  std::optional<int> shownRole_;      // the row drawn as selected
  std::optional<int> previousSkill_;  // the row whose frame is lit
  SkeletonSlot success_;
  host::WidgetPtr roleBackground_, roleBadges_, skillBatch_;
};

}  // namespace pilgrim::skills
