// The spirit screen "yuanshen": nine nodes (the spirit's levels), eight lotuses with the next
// lotus's gain, the eight attribute totals, the lineup count with the next unlock, the essence
// owned and the cost of one step, the level-up (or tribulation) button and the essence sources.
//
// It draws the spirit's records (`SpiritHandle`) and follows them: a completed press blooms
// the lotuses the press bought one after another (each floating its gain and raising its total),
// and when a stage fills the lotuses fly into the figure and come back as buds; a completed
// preview shows another level's totals under its node. Everything runs as actions of the
// screen's own widgets, so it ends with the screen; every close also empties the floating gains
// still waiting.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "framework/screen_base.h"
#include "layouts/yuanshen.h"
#include "skills/spirit_handle.h"

namespace pilgrim::skills {

namespace spirit_look {
inline constexpr const char* kSpiritSkeleton = "yuanshenlianhua";
inline constexpr const char* kResultSkeleton = "jingjietexiao";
inline constexpr int kCurrentNode = 109, kPassedNode = 114, kPreviewedNode = 124;  // "ui"
inline constexpr int kNodeParticle = 688;
inline constexpr int kCaptionCurrent = 60, kCaptionOther = 99;                      // "buttontpz"
inline constexpr int kRaiseNormal = 33, kRaisePressed = 34;
inline constexpr int kTribulationNormal = 77, kTribulationPressed = 78;
inline constexpr int kLevelTitle[9] = {43, 45, 46, 47, 48, 49, 50, 51, 52};
inline constexpr double kBloomStep = 0.2, kSettle = 2.5, kLastSettle = 1.0, kFly = 0.6;
inline constexpr float kFloatX = 890, kFloatY = 360;
inline constexpr int kFloatSize = 35;
inline constexpr float kResultX = 900, kResultY = 500;
inline constexpr int kSettleTag = 5106;
inline constexpr int kTapSound = 3, kRaiseSound = 6;
inline constexpr std::int64_t kEssenceResource = 5;
inline constexpr std::int64_t kHintRow = 4;
}  // namespace spirit_look

// The attribute each lotus raises, lotus 1 first.
inline constexpr const char* kLotusNames[kLotuses] = {"攻击", "防御", "生命", "速度",
                                                      "精准", "化解", "暴击", "韧性"};

class SpiritScreen : public ScreenOf<SpiritScreen, layouts::yuanshen> {
 public:
  using ScreenOf::ScreenOf;

  static void bind(Binder<SpiritScreen, Layout>& b);

  // Asks for the spirit's state and opens the screen when it comes.
  static void Spirit_Open(Client& client);

  void onOpen();
  void redraw(const SpiritChange& what);

  // ----- handlers
  void onNode(int node, host::WidgetEvent ev);  // node from 0
  void onRaise(host::WidgetEvent ev);
  void onEssence(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

  // Whether node taps are ignored (an animation runs).
  bool inputOff() const { return inputOff_; }

 private:
  const SpiritRecord& data() const;
  // ----- drawing steps
  void essenceLabels(std::int64_t owned, std::int64_t cost);
  void setLotus(std::int64_t count);
  void lotusGain(int lotus, std::int64_t gain);  // lotus 1-8
  void panel(const std::array<std::int64_t, kLotuses>& totals, std::int64_t pNum,
             const std::string& need);
  void changeValue(int lotus);
  void nodes(std::int64_t current);
  void stageName();
  void buttonLook(std::int64_t flag);
  void input(bool on);
  void essenceGroup();
  void redrawWhole();
  void batchPictures();
  // ----- the animation
  void raised();
  void previewed(std::int64_t level);
  void bloom(int lotus, int left);
  void settle(int lotus, int left);
  void flyIn(int left, std::int64_t gain, bool tribulation);
  void putBack(int holder, host::Point home, int left, std::int64_t gain, bool tribulation);
  void playResult(const char* animation);
  host::WidgetPtr holder(int lotus) const;  // 1-8
  host::WidgetPtr node(int n) const;        // 1-9

  // What the screen shows and the press it animates.
  std::optional<std::int64_t> shownNode_, shownStage_;
  std::optional<int> lastViewed_, viewing_;
  bool inputOff_ = false;
  bool pressed_ = false;
  std::int64_t flag_ = 1, cost_ = 0, zhenyuan_ = 0, ifmax_ = 0, times_ = 0, oldFlag_ = 1;
  std::array<std::int64_t, kLotuses> oldTotals_{};
  std::array<host::WidgetPtr, kLotuses> lotus_;
  std::map<int, host::WidgetPtr> particles_;
  std::map<std::string, host::WidgetPtr> results_;
};

}  // namespace pilgrim::skills
