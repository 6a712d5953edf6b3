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
#include "pet/pet_bars.h"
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

// What the evolution and wash dialogs share: the pet's four aptitudes (wild, sprite, agility,
// tenacity), each a label and a bar of its percentage of the common maximum. At opening the bars
// stand at once; after a completed request the labels change at once and the bars move (bars 1-4
// of `PetBars`, under the dialog's countdowns "scrollbar1"-"scrollbar4").
template <class Self, class L>
class AptitudeDialog : public ScreenOf<Self, L> {
 public:
  using ScreenOf<Self, L>::ScreenOf;
  static constexpr std::size_t kAptitudes = 4;
  struct Row {
    WidgetName<L> bar, label;
  };
  // Bar 1-4 drawn at `percent` (the bars' steps).
  void drawBar(std::size_t bar, float percent);

 protected:
  void standBars(const PetTrainRecord& t);
  void runBars(const PetTrainRecord& t);

  PetBars bars_;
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

  static const std::array<Row, kAptitudes> kRows;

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

  static const std::array<Row, kAptitudes> kRows;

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
