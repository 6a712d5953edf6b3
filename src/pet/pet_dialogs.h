// The dialogs the pet screen opens over itself, and their openers: evolution "cw_jinhua", marrow
// wash "cw_xisui", awakening "cw_py" and skill learning "cw_jnxz" (the embattle is
// `EmbattleScreen`). Each opener asks the server for the dialog's record and opens the dialog
// when that request completes, so the dialog shows what the server pushed for it.
//
// A dialog belongs to the pet it was opened for: its fills and its requests use that pet's id,
// whatever the pet screen selects meanwhile. Each shows what the server sent, sends its request
// when its button is pressed and, when the request completes, redraws itself and tells the pet
// screen what changed (or closes); a refused request changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/screen_base.h"
#include "layouts/cw_jinhua.h"
#include "layouts/cw_jnxz.h"
#include "layouts/cw_py.h"
#include "layouts/cw_xisui.h"
#include "pet/records.h"

namespace pilgrim {
class Client;
}

namespace pilgrim::pet {

class PetHandle;

class PetDialogs {
 public:
  explicit PetDialogs(Client& client) : client_(client) {}

  // The embattle button: the embattle record, then the embattle screen. False, with nothing
  // sent, while a fight toggle is still out (the two share one request code).
  bool openEmbattle();
  // The training tab's buttons and the skill tab's, for the pet in view.
  void openEvolution(std::int64_t pet);
  void openWash(std::int64_t pet);
  void openAwakening(std::int64_t pet);
  void openSkillLearning(std::int64_t pet);

 private:
  Client& client_;
};

// The four aptitude bars of the evolution and wash dialogs: each shows its aptitude as a
// percentage of the common maximum. At opening they stand at once; after a completed request
// the labels change at once and each bar runs to its new percentage in 0.5 s of 0.03 s steps (a
// full bar whose target is lower starts again from 0), under the dialog's countdown
// "scrollbar" followed by the bar's number, which ends with the dialog.
class AptitudeBars {
 public:
  static constexpr double kFrameTime = 0.03;
  static constexpr double kScrollBarTime = 0.5;
  static constexpr int kBars = 4;

  // The values in the order wild, sprite, agility, tenacity, and their maximum.
  static std::array<std::int64_t, kBars> valuesOf(const PetTrainRecord& t);
  // The percentage a bar shows at opening.
  void standAt(int bar, double percent, std::int64_t value) {
    shown_[static_cast<std::size_t>(bar)] = percent;
    value_[static_cast<std::size_t>(bar)] = value;
  }
  // A bar's new target: true when its animation is to be started (none runs for it); a bar that
  // still runs keeps its target and only takes the new change.
  bool aim(int bar, double target, bool running);
  // One step of the bar; true when it has reached its target (the animation ends).
  bool step(int bar);
  double shown(int bar) const { return shown_[static_cast<std::size_t>(bar)]; }

 private:
  std::array<double, kBars> shown_{};   // lastScrollBar
  std::array<double, kBars> change_{};  // changeScrollBar
  std::array<double, kBars> target_{};
  std::array<std::int64_t, kBars> value_{};  // lastCurrectValue
};

// What the evolution and wash dialogs share: the pet's aptitude rows and their bars.
template <class Self, class L>
class AptitudeDialog : public ScreenOf<Self, L> {
 public:
  using ScreenOf<Self, L>::ScreenOf;
  struct Row {
    WidgetName<L> bar, label;
  };

 protected:
  // At opening: every bar at its percentage at once, every label its value.
  void standBars(const std::array<Row, AptitudeBars::kBars>& rows, const PetTrainRecord& t);
  // After a completed request: the labels at once, the bars animated.
  void runBars(const std::array<Row, AptitudeBars::kBars>& rows, const PetTrainRecord& t);
  // One step of bar `bar` (the countdown's).
  void barStep(const std::array<Row, AptitudeBars::kBars>& rows, int bar);

  AptitudeBars bars_;
};

class EvolutionDialog : public AptitudeDialog<EvolutionDialog, layouts::cw_jinhua> {
 public:
  using AptitudeDialog::AptitudeDialog;
  static void bind(Binder<EvolutionDialog, Layout>& b);

  // `petEvolveFormOpen(petId)`: opens the dialog on the preview the server pushed.
  static void petEvolveFormOpen(Client& client, std::int64_t pet);
  void onOpen(std::int64_t pet);

  void onEvolve(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void tick(int bar, double) { barStep(kRows, bar); }

  static const std::array<Row, AptitudeBars::kBars> kRows;

 private:
  void fill();
  void drawLooks(const PetEntry& pet);
  void evolved();

  std::int64_t petId_ = -1;
};

class WashDialog : public AptitudeDialog<WashDialog, layouts::cw_xisui> {
 public:
  using AptitudeDialog::AptitudeDialog;
  static void bind(Binder<WashDialog, Layout>& b);

  // `PetWashPropertyFormOpen(petId)`: opens the dialog on the record the server pushed.
  static void PetWashPropertyFormOpen(Client& client, std::int64_t pet);
  void onOpen(std::int64_t pet);

  void onWash(host::WidgetEvent ev);
  void onConfirm(host::WidgetEvent ev);
  void onCancel(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void tick(int bar, double) { barStep(kRows, bar); }

  static const std::array<Row, AptitudeBars::kBars> kRows;

 private:
  void fill();
  void showPrompt(bool shown);
  void washed();
  void confirmed();

  std::int64_t petId_ = -1;
  bool promptShown_ = false;  // `flag`: nothing shows the save prompt
};

class AwakeningDialog : public ScreenOf<AwakeningDialog, layouts::cw_py> {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<AwakeningDialog, Layout>& b);

  // `petSkillAwakeOpen(petId)`: opens the dialog on the record the server pushed.
  static void petSkillAwakeOpen(Client& client, std::int64_t pet);
  void onOpen(std::int64_t pet);

  void onAwaken(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void fill();
  void awakened();

  std::int64_t petId_ = -1;
};

class LearningDialog : public ScreenOf<LearningDialog, layouts::cw_jnxz> {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<LearningDialog, Layout>& b);

  // `petSkillStudyOpen(petId)`: opens the dialog on the record the server pushed, at choice 0.
  static void petSkillStudyOpen(Client& client, std::int64_t pet);
  void onOpen(std::int64_t pet);

  void onRight(host::WidgetEvent ev) { choose(0); }
  void onLeft(host::WidgetEvent ev) { choose(1); }
  void onLearn(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

  // The way chosen: 0 (the right button, the first way) or 1 (the left button).
  int choice() const { return choice_; }

 private:
  void choose(int choice);
  void learned();

  std::int64_t petId_ = -1;
  int choice_ = 0;
};

}  // namespace pilgrim::pet
