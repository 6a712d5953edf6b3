// The pet screen "cw_01": the pets in a horizontal list (rows "cw_02": portrait, quality frame,
// fight mark, highlight), the selected pet's figure, name, level and combat power in the middle,
// and three tabs, each a page made the first time it shows: information "cw_03"
// (`PetInfoPage`), skills "cw_04" (`PetSkillPage`) and training "cw_05" (`PetTrainPage`). From
// it the player renames a pet (the dialog "cw_gm", `PetRenameScreen`), releases it, sets it to
// fight or not, and opens the exp-item dialog, the embattle screen and the growth dialogs.
//
// The screen draws what the pet records hold. It never reads a push: its requests' pushes come
// before their completions, and it moves and redraws in those completions, so a request that
// fails leaves it as it was and can be tried again. A selection or a tab switch asks the server
// only for a tab record the pet has not cached. Dialogs over it redraw it through the pet
// records' `changes` (`RefreshCurPetListData` and the three tab refreshes below).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "layouts/cw_01.h"
#include "layouts/cw_02.h"
#include "layouts/cw_03.h"
#include "layouts/cw_04.h"
#include "layouts/cw_05.h"
#include "layouts/cw_gm.h"
#include "pet/pet_handle.h"

namespace pilgrim::pet {

class PetScreen;

// The look name of a pet's portrait: "hhzdj" has a portrait of its own ("hhzdjcw"); every other
// look is its own portrait.
std::string returnPetHeadActorName(const std::string& look);
// `part` of `whole` as a bar's percentage, 0 to 100; a whole of 0 (or less) draws an empty bar.
float barPercent(std::int64_t part, std::int64_t whole);

// What the pet screen's tabs share: each draws its page from the selected pet.
class PetTab {
 public:
  virtual ~PetTab() = default;
  virtual void draw(const PetEntry& pet) = 0;
  virtual void setShown(bool shown) = 0;
};

// The information tab: exp, texts, quality, the four fields with their tips, and the embattle,
// fight and exp-item buttons.
class PetInfoPage : public PageOf<PetScreen, layouts::cw_03>, public PetTab {
 public:
  using PageOf::PageOf;
  static void bind(Binder<PetInfoPage, Layout>& b);
  void draw(const PetEntry& pet) override;
  void setShown(bool shown) override { form->setVisible(shown); }

  void onEmbattle(host::WidgetEvent ev);
  void onFight(host::WidgetEvent ev);
  void onExpItems(host::WidgetEvent ev);
  void onFieldDown(int field, host::WidgetEvent ev);  // field from 0
  void onTipClose(host::WidgetEvent ev);
};

// The skill tab: the awakening skill, the eight slots, the awaken and learn-skill buttons.
class PetSkillPage : public PageOf<PetScreen, layouts::cw_04>, public PetTab {
 public:
  using PageOf::PageOf;
  static void bind(Binder<PetSkillPage, Layout>& b);
  void draw(const PetEntry& pet) override;
  void setShown(bool shown) override { form->setVisible(shown); }

  void onAwaken(host::WidgetEvent ev);
  void onLearn(host::WidgetEvent ev);
  // What cell `index` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int index);
};

// The training tab: the four aptitudes with their bars, the eight attributes, wash and evolve.
class PetTrainPage : public PageOf<PetScreen, layouts::cw_05>, public PetTab {
 public:
  using PageOf::PageOf;
  static void bind(Binder<PetTrainPage, Layout>& b);
  void draw(const PetEntry& pet) override;
  void setShown(bool shown) override { form->setVisible(shown); }

  void onWash(host::WidgetEvent ev);
  void onEvolve(host::WidgetEvent ev);
};

class PetScreen : public ScreenOf<PetScreen, layouts::cw_01> {
 public:
  using ScreenOf::ScreenOf;
  // The guide sees the tab shown: 0 information, 1 skills, 2 training.
  ShownTabs shownTabs() const override { return {currentpage_, {}}; }
  using Row = layouts::cw_02;
  static constexpr int kTabs = 3;

  static void bind(Binder<PetScreen, Layout>& b);
  static void bindRow(Binder<PetScreen, Row>& b);

  // `PetOpen`: opens the screen on the list the visit's first request fetched.
  static void PetOpen(Client& client);
  // Redraws of the open pet screen for the dialogs over it: the middle area and the rows, and
  // each tab from the records the dialog's request brought.
  static void RefreshCurPetListData(Client& client);
  static void RefreshPetFormData(Client& client);
  static void RefreshPetSkillFormData(Client& client);
  static void RefreshPetTrainFormData(Client& client);

  void onOpen();
  void redraw(PetChange what);

  // The selected pet (-1 for none) and the tab shown (0 information, 1 skills, 2 training).
  std::int64_t petId() const { return petId_; }
  int currentpage() const { return currentpage_; }
  // The selected pet's entry, or null when it is not in the list.
  const PetEntry* selected() const;
  PetHandle& handle() const;

  // What the tabs' buttons ask of the screen.
  void toggleFight();
  void openExpItems();
  void openEmbattle();
  void openGrowth(int which);  // evolve, wash, awaken, learn: see pet_screen.cpp

  // handlers
  void onRename(host::WidgetEvent ev);
  void onRelease(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onListIndex(host::WidgetEvent ev) { index_ = ev.index; }
  void onRowTouched(host::WidgetEvent ev);
  void onTab(int tab, host::WidgetEvent ev);  // tab from 0

 private:
  void drawRows(bool rebuild);
  void drawRow(const FormOf<Row>& row, std::size_t i);
  void drawMiddle();
  void drawTabs();
  void drawTab();
  PetTab& tab(int which);
  void refreshListAndMiddle();
  // Completions.
  void selectionDone(std::int64_t pet);
  void switchTab(int tab);
  void fightToggled();
  void releaseConfirmed(bool lastPet);
  void released(std::int64_t pet, bool lastPet);
  void shownAfterRelease();
  void expViewed(std::int64_t pet);

  std::int64_t petId_ = -1, lastPetId_ = -1;
  int index_ = 0;  // the row the list last reported (from 0)
  int currentpage_ = 0, lastpage_ = 0;
  bool isSelectList_ = false;  // a redraw from a selection does not scroll the list
  float petModelY_ = 0;
  std::shared_ptr<PetInfoPage> info_;
  std::shared_ptr<PetSkillPage> skill_;
  std::shared_ptr<PetTrainPage> train_;
};

// The rename dialog "cw_gm": the name typed, its cost, OK, cancel and close.
class PetRenameScreen : public ScreenOf<PetRenameScreen, layouts::cw_gm> {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<PetRenameScreen, Layout>& b);
  // `petModifyNameOpen`.
  static void petModifyNameOpen(Client& client, std::int64_t pet);
  void onOpen(std::int64_t pet);

  void onNameTyped(host::WidgetEvent ev);
  void onOk(host::WidgetEvent ev);
  void onCancel(host::WidgetEvent ev);

 private:
  void renamed();
  std::int64_t pet_ = -1;
  std::optional<std::string> name_;  // absent until the field's return event
};

}  // namespace pilgrim::pet
