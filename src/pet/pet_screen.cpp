/*
 * Draws the pet screen with its list, middle figure and three tab pages, and the rename dialog.
 * The screen keeps the selected pet's id and the tab number; names, levels and records are looked
 * up in PetHandle when they are drawn. A touch on a row or tab whose record is cached redraws at
 * once, otherwise a request is sent and the selection or tab moves in its completion. Changes made
 * elsewhere arrive through redraw(). The tab pages are created on first use and pass their button
 * presses back to the owning screen, which sends the requests or opens the dialogs.
 */
#include "pet/pet_screen.h"

#include <algorithm>
#include <utility>

#include "framework/constants.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/formats.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "messages/roll_messages.h"
#include "pet/pet_dialogs.h"
#include "pet/pet_exp.h"

namespace pilgrim::pet {

namespace {

using L = layouts::cw_01;
using R = layouts::cw_02;
using I = layouts::cw_03;
using K = layouts::cw_04;
using T = layouts::cw_05;
using G = layouts::cw_gm;

constexpr const char* kAtlas = "chongwu";
constexpr int kTabNormal = 5, kTabShown = 6;  // + 2 a tab
constexpr int kHighlight = 65;                // "ui"
constexpr float kRowScale = 0.9f;
constexpr float kFigureScale = 1.5f;
constexpr float kFigureDrop = 24;
constexpr int kFigureAction = 1;
constexpr float kIconScale = 0.65f;
constexpr int kQualityLabel = 48;  // + quality
constexpr int kFightOn = 15, kFightOnPressed = 16, kFightOff = 13, kFightOffPressed = 14;
constexpr int kLock = 12;
constexpr int kWhite = 0xFFFFFF;
constexpr int kRenameFont = 18;
constexpr const char* kArrowSkeleton = "jiantou";
constexpr const char* kReleaseAsk = "<S s='25' t='放生后宠物将无法找回，是否确认放生？'/>";
constexpr const char* kNotAwake = "(未开启)";
constexpr const char* kNoName = "名字不能为空";
constexpr std::array<const char*, 4> kFieldNames{"风", "土", "水", "火"};

// The position in these arrays is the tab number: 0 information, 1 skills, 2 training. cached(),
// tab() and the request methods use the same numbers.
constexpr std::array<WidgetName<L>, PetScreen::kTabs> kTabButtons{L::KXWidget712, L::KXWidget713,
                                                                   L::KXWidget715};
constexpr std::array<WidgetName<L>, PetScreen::kTabs> kTabMarks{L::KXWidget718, L::KXWidget714,
                                                                 L::KXWidget716};
// Field k (0 wind, 1 earth, 2 water, 3 fire): its touch area and its picture.
struct Field {
  WidgetName<I> area, picture;
};
// The position here is compared with the pet's `area` and also indexes kFieldNames and `areaDesc`,
// so the orders must match.
constexpr std::array<Field, 4> kFields{{{I::KXWidget500, I::KXWidget499},
                                        {I::KXWidget504, I::KXWidget503},
                                        {I::KXWidget506, I::KXWidget505},
                                        {I::KXWidget508, I::KXWidget507}}};
struct SkillSlot {
  WidgetName<K> frame, icon, lock;
};
constexpr std::array<SkillSlot, kSkillSlots> kSkillSlotsW{{
    {K::KXWidget13, K::KXWidget28, K::KXWidget127},
    {K::KXWidget16, K::KXWidget29, K::KXWidget130},
    {K::KXWidget17, K::KXWidget30, K::KXWidget132},
    {K::KXWidget18, K::KXWidget31, K::KXWidget134},
    {K::KXWidget23, K::KXWidget35, K::KXWidget136},
    {K::KXWidget24, K::KXWidget34, K::KXWidget138},
    {K::KXWidget25, K::KXWidget33, K::KXWidget140},
    {K::KXWidget26, K::KXWidget32, K::KXWidget142},
}};
struct Aptitude {
  WidgetName<T> value, bar;
  std::int64_t PetTrainRecord::*field;
};
const std::array<Aptitude, 4> kAptitudes{{
    {T::KXLabel387, T::KXScrollBar442, &PetTrainRecord::wild},
    {T::KXLabel388, T::KXScrollBar445, &PetTrainRecord::sprite},
    {T::KXLabel389, T::KXScrollBar448, &PetTrainRecord::agility},
    {T::KXLabel390, T::KXScrollBar451, &PetTrainRecord::tenacity},
}};
constexpr std::array<WidgetName<T>, kProps> kPropLabels{T::KXLabel486, T::KXLabel487, T::KXLabel488,
                                                        T::KXLabel489, T::KXLabel490, T::KXLabel491,
                                                        T::KXLabel492, T::KXLabel493};

// The growth dialogs the training and skill tabs open.
enum Growth { kEvolve, kWash, kAwaken, kLearn };

// Tells whether the pet's record for a tab is already held, so the tab can be drawn without a
// request. An unknown tab counts as not held.
bool cached(const PetEntry& e, int tab) {
  switch (tab) {
    case 0: return e.info.has_value();
    case 1: return e.skill.has_value();
    case 2: return e.train.has_value();
  }
  return false;
}

const Quality& qualityRow(std::int64_t quality) { return EQUIP_QUALITY[petQualityRow(quality)]; }

}  // namespace

// One look gets a different head name: "hhzdj" becomes "hhzdjcw"; any other passes through
// unchanged.
std::string returnPetHeadActorName(const std::string& look) {
  return look == "hhzdj" ? look + "cw" : look;
}

// 45 of 150 gives 30. A part above the whole is held at 100 (200 of 150 would be 133), a negative
// one at 0, and a whole of 0 or less gives an empty bar instead of a division by zero.
float barPercent(std::int64_t part, std::int64_t whole) {
  if (whole <= 0) return 0;
  return std::clamp(static_cast<float>(part) * 100.0f / static_cast<float>(whole), 0.0f, 100.0f);
}

// ============================================================================ cw_01

void PetScreen::bind(Binder<PetScreen, Layout>& b) {
  b.touch(L::KXWidget150, TouchEvent::UpInside, "petModifyName_TouchUpInside",
          &PetScreen::onRename);
  b.touch(L::KXWidget354, TouchEvent::UpInside, "petFree_TouchUpInside", &PetScreen::onRelease);
  b.touch(L::KXWidget511, TouchEvent::UpInside, "petClose_ClickButton", &PetScreen::onClose);
  b.listIndex(L::ListScroll153, "petListViewIndexSelected", &PetScreen::onListIndex);
  b.touchEach(kTabButtons, TouchEvent::UpInside, "petClickButtonChange_TabPage", &PetScreen::onTab);
}

void PetScreen::bindRow(Binder<PetScreen, Row>& b) {
  b.touch(R::KXWidget226, TouchEvent::DownUpNoDrag, "petSelectedFromListView_NoDrag",
          &PetScreen::onRowTouched);
}

PetHandle& PetScreen::handle() const { return client().get<PetHandle>(); }

// Null when the list has no pet with petId_, as after a release. It is looked up anew because a
// list push replaces the entries that a kept pointer would lead to.
const PetEntry* PetScreen::selected() const { return handle().entry(petId_); }

void PetScreen::PetOpen(Client& client) { open(client); }

// This and the three below take a client, not a screen: they pass through PetHandle's `changes`,
// so a caller need not know whether the pet screen is open.
void PetScreen::RefreshCurPetListData(Client& client) {
  client.get<PetHandle>().shown(PetChange::Pets);
}
void PetScreen::RefreshPetFormData(Client& client) { client.get<PetHandle>().shown(PetChange::Info); }
void PetScreen::RefreshPetSkillFormData(Client& client) {
  client.get<PetHandle>().shown(PetChange::Skill);
}
void PetScreen::RefreshPetTrainFormData(Client& client) {
  client.get<PetHandle>().shown(PetChange::Train);
}

void PetScreen::onOpen() {
  isSelectList_ = false;
  index_ = 0;
  currentpage_ = lastpage_ = 0;
  // Read before drawMiddle() first moves the figure. Later drawings subtract kFigureDrop from this
  // stored height; with 200 the figure is set to 176 each time instead of sinking 24 further.
  petModelY_ = w(L::KXWidget152)->getPosition().y;
  const auto& pets = handle().petListShowData();
  // The first pet is selected, or -1 with an empty list. This comes before drawRows(), which
  // highlights the row whose id is petId_.
  petId_ = lastPetId_ = pets.empty() ? -1 : pets.front().id;
  handle().setCurrectPetId(petId_);
  drawRows(true);
  drawMiddle();
  drawTabs();
  auto& skeletons = client().host().skeletonPlayer();
  for (auto [holder, animation] : {std::pair{L::KXWidget154, "zuo"}, std::pair{L::KXWidget156, "you"}}) {
    auto host = w(holder);
    const host::Size size = host->getContentSize();
    if (auto arrow = skeletons.createInUI(kArrowSkeleton, animation, size.width / 2,
                                          size.height / 2, true)) {
      host->addChild(arrow);
    }
  }
  if (petId_ != -1) {
    for (const auto& mark : kTabMarks) w(mark)->setVisible(false);
  }
  // Last, so the selection and the first drawing are in place before a change can reach redraw().
  follow(handle().changes);
}

// A page that was not created yet is skipped; drawTab() draws it from the current records when it
// is first shown. An exp-item change touches several places: the rows, the level in the middle and
// the exp bar on the information page.
void PetScreen::redraw(PetChange what) {
  switch (what) {
    case PetChange::Pets: refreshListAndMiddle(); break;
    case PetChange::ExpItems:
      refreshListAndMiddle();
      if (info_ && selected()) info_->draw(*selected());
      break;
    case PetChange::Info:
      if (info_ && selected()) info_->draw(*selected());
      break;
    case PetChange::Skill:
      if (skill_ && selected()) skill_->draw(*selected());
      break;
    case PetChange::Train:
      if (train_ && selected()) train_->draw(*selected());
      break;
  }
}

// ----- drawing

void PetScreen::drawRows(bool rebuild) {
  auto list = w(L::ListScroll153);
  const auto& pets = handle().petListShowData();
  // A rebuild creates and binds the rows again and is needed when the number of pets changes.
  // Without it the existing rows are repainted in place.
  if (rebuild) {
    lists::fillRows<Row>(client(), *list, static_cast<int>(pets.size()),
                         [&](const FormOf<Row>& row, int i) {
                           bindForm(client(), row, self(), &PetScreen::bindRow);
                           drawRow(row, static_cast<std::size_t>(i));
                         });
    return;
  }
  // The rows and the pets can differ in number when a push has replaced the pets since the rows
  // were built: with 5 rows and 4 pets, rows 0 to 3 are drawn.
  const int n = std::min(list->getListNodeCount(), static_cast<int>(pets.size()));
  for (int i = 0; i < n; ++i) drawRow(FormOf<Row>(list->getNodeByIndex(i)), static_cast<std::size_t>(i));
  list->RefreshLayout();
}

void PetScreen::drawRow(const FormOf<Row>& row, std::size_t i) {
  const auto& pets = handle().petListShowData();
  if (i >= pets.size()) return;
  const PetEntry& pet = pets[i];
  auto portrait = row.w(R::KXWidget224);
  client().get<Effects>().SetRoleSkeletonPicture(portrait.ptr(),
                                                 returnPetHeadActorName(pet.actorName), 3, 1.0f, 0,
                                                 portrait->getContentSize().height / 2);
  row.w(R::KXWidget292)->setVisible(pet.fightmark == 1);
  lists::showPicture(*row.w(R::KXWidget158), "ui", qualityRow(pet.quality).frame, kRowScale);
  // KXWidget226 also takes the row's touches (see bindRow()), so an unselected row gives it an
  // empty picture and leaves it in place.
  if (pet.id == petId_) {
    lists::showPicture(*row.w(R::KXWidget226), "ui", kHighlight, kRowScale);
  } else {
    lists::showPicture(*row.w(R::KXWidget226), "empty", 0, kRowScale);
  }
}

void PetScreen::drawMiddle() {
  const PetEntry* pet = selected();
  if (!pet) return;
  // Name and quality come from the list entry and are there at once; level and fight value belong
  // to the information record and stay blank until that has come.
  lists::showText(*w(L::KXLabel147), pet->name, qualityRow(pet->quality).nameColor);
  lists::showText(*w(L::KXLabel149), pet->info ? std::to_string(pet->info->level) + "级" : "");
  lists::showText(*w(L::KXLabel357), pet->info ? std::to_string(pet->info->fight) : "");
  auto figure = w(L::KXWidget152);
  if (acceptPlainName(client(), "pet figure", pet->actorName)) {
    lists::showPicture(*figure, PictureSpec{kFigureAction, pet->actorName}, kFigureScale);
  } else {
    lists::showPicture(*figure, std::nullopt);
  }
  const host::Point at = figure->getPosition();
  figure->setPosition({at.x, petModelY_ - kFigureDrop});
}

// Redraws what the list push can change and moves the list to the selected pet's row. After a
// touch on a row that move is left out, since the touched row is already in view; selectionDone()
// sets isSelectList_ for this, and the flag holds for one call.
void PetScreen::refreshListAndMiddle() {
  drawMiddle();
  drawRows(false);
  if (!isSelectList_) {
    const auto& pets = handle().petListShowData();
    auto it = std::find_if(pets.begin(), pets.end(),
                           [this](const PetEntry& e) { return e.id == petId_; });
    if (it != pets.end()) {
      client().get<Effects>().getMoveAction(0, *w(L::ListScroll153),
                                            static_cast<int>(it - pets.begin()), 0.0);
    }
  }
  isSelectList_ = false;
}

void PetScreen::drawTabs() {
  for (int i = 0; i < kTabs; ++i) {
    // Tab i has pictures 5 + 2i and 6 + 2i. With tab 1 shown the buttons get 5, 8 and 9.
    lists::setPicture(w(kTabButtons[static_cast<std::size_t>(i)]).get(), kAtlas,
                      (i == currentpage_ ? kTabShown : kTabNormal) + i * 2);
  }
  drawTab();
}

// Creates a page on its first use and keeps it for later switches. A number other than 1 or 2
// gives the information page.
PetTab& PetScreen::tab(int which) {
  auto area = w(L::KXWidget782).ptr();
  switch (which) {
    case 1:
      if (!skill_) skill_ = addPage<PetSkillPage>(area);
      return *skill_;
    case 2:
      if (!train_) train_ = addPage<PetTrainPage>(area);
      return *train_;
    default:
      if (!info_) info_ = addPage<PetInfoPage>(area);
      return *info_;
  }
}

void PetScreen::drawTab() {
  PetTab& shown = tab(currentpage_);
  shown.setShown(true);
  const std::array<PetTab*, kTabs> made{info_.get(), skill_.get(), train_.get()};
  for (PetTab* t : made) {
    if (t && t != &shown) t->setShown(false);
  }
  if (const PetEntry* pet = selected()) shown.draw(*pet);
}

// ----- selection and tabs

void PetScreen::onRowTouched(host::WidgetEvent) {
  const auto& pets = handle().petListShowData();
  if (index_ < 0 || static_cast<std::size_t>(index_) >= pets.size()) return;
  const std::int64_t touched = pets[static_cast<std::size_t>(index_)].id;
  if (touched == petId_) return;
  const PetEntry* pet = handle().entry(touched);
  if (!pet) return;
  // The test is for the tab now shown, the one that will be drawn; the pet's other tabs may still
  // be missing.
  if (cached(*pet, currentpage_)) {
    selectionDone(touched);
    return;
  }
  // The selection moves when the answer is in, so a failed request leaves the pet shown before
  // selected and a second touch asks again.
  handle().sendSelectListPet(touched, currentpage_, whileOpen(&PetScreen::selectionDone, touched));
}

// Runs directly for a cached pet or as a request's completion. In the second case the list may
// have been replaced meanwhile, hence the first test. PetHandle's copy of the id is kept equal to
// petId_ because skill and training pushes with no noted pet go to it.
void PetScreen::selectionDone(std::int64_t pet) {
  if (!handle().entry(pet)) return;
  lastPetId_ = petId_;
  petId_ = pet;
  handle().setCurrectPetId(pet);
  lastpage_ = currentpage_;
  isSelectList_ = true;
  refreshListAndMiddle();
  drawTabs();
}

// The page stays as it is until the record is there: a cached one switches at once, another after
// its request completes.
void PetScreen::onTab(int which, host::WidgetEvent) {
  if (which == currentpage_) return;
  const PetEntry* pet = selected();
  if (!pet) return;
  if (cached(*pet, which)) {
    switchTab(which);
    return;
  }
  handle().sendPetClickButtonChange(petId_, which, whileOpen(&PetScreen::switchTab, which));
}

void PetScreen::switchTab(int which) {
  lastpage_ = currentpage_;
  currentpage_ = which;
  drawTabs();
}

// ----- the buttons

void PetScreen::toggleFight() {
  if (!selected()) return;
  // Nothing is sent while the embattle view is out; fightToggled() is then not called and the
  // button keeps its look.
  handle().sendPetBattleStateRequest(petId_, whileOpen(&PetScreen::fightToggled));
}

void PetScreen::fightToggled() {
  isSelectList_ = false;
  refreshListAndMiddle();
  if (info_ && selected()) info_->draw(*selected());
}

void PetScreen::openExpItems() {
  if (!selected()) return;
  // petId_ is bound when the request goes out, so the dialog opens for the pet it was asked for
  // even if the selection moves meanwhile.
  handle().sendPetAddExperience(petId_, whileOpen(&PetScreen::expViewed, petId_));
}

void PetScreen::expViewed(std::int64_t pet) { PetExpScreen::PetAddExperienceOpen(client(), pet); }

void PetScreen::openEmbattle() { client().get<PetDialogs>().openEmbattle(); }

void PetScreen::openGrowth(int which) {
  if (petId_ == -1) return;
  auto& dialogs = client().get<PetDialogs>();
  switch (which) {
    case kEvolve: dialogs.openEvolution(petId_); break;
    case kWash: dialogs.openWash(petId_); break;
    case kAwaken: dialogs.openAwakening(petId_); break;
    case kLearn: dialogs.openSkillLearning(petId_); break;
  }
}

void PetScreen::onRename(host::WidgetEvent) {
  // Without a pet there is nothing to rename.
  if (!selected()) return;
  PetRenameScreen::petModifyNameOpen(client(), petId_);
}

void PetScreen::onRelease(host::WidgetEvent) {
  // Without a pet there is nothing to release.
  if (!selected()) return;
  // Decided before the question is shown and carried through both callbacks, because after the
  // release the list may already be one pet shorter.
  const bool lastPet = handle().petListShowData().size() <= 1;
  client().get<Dialogs>().popMakeSureForm(kReleaseAsk,
                                          whileOpen(&PetScreen::releaseConfirmed, lastPet));
}

void PetScreen::releaseConfirmed(bool lastPet) {
  if (!selected()) return;
  handle().sendPetFree(petId_, whileOpen(&PetScreen::released, petId_, lastPet));
}

void PetScreen::released(std::int64_t pet, bool lastPet) {
  // With no pet left there is nothing to show, so the screen closes without touching the list; the
  // next visit clears it in pet_mainface_open().
  if (lastPet) {
    close();
    return;
  }
  // From here until petId_ is set again it names a pet that has left the list, so selected() is
  // null and a redraw in between skips the middle and the pages.
  handle().released(pet);
  const auto& pets = handle().petListShowData();
  petId_ = pets.empty() ? -1 : pets.front().id;
  handle().setCurrectPetId(petId_);
  currentpage_ = lastpage_ = 0;
  drawRows(true);
  drawMiddle();
  drawTabs();
  // A pet not viewed during this visit has no information yet: it is fetched, and shown when it
  // comes.
  if (const PetEntry* first = selected(); first && !first->info) {
    handle().sendSelectListPet(petId_, 0, whileOpen(&PetScreen::shownAfterRelease));
  }
}

void PetScreen::shownAfterRelease() {
  drawMiddle();
  drawRows(false);
  drawTab();
}

void PetScreen::onClose(host::WidgetEvent) { close(); }

// ============================================================================ cw_03

void PetInfoPage::bind(Binder<PetInfoPage, Layout>& b) {
  b.touch(I::KXWidget348, TouchEvent::UpInside, "petEmbattleRequest_TouchUpInside",
          &PetInfoPage::onEmbattle);
  b.touch(I::KXWidget349, TouchEvent::UpInside, "petModifyFightMark_TouchUpInside",
          &PetInfoPage::onFight);
  b.touch(I::KXWidget362, TouchEvent::UpInside, "petAddExperience_TouchUpInside",
          &PetInfoPage::onExpItems);
  int cell = 0;
  for (const auto& field : kFields) {
    b.touchCell(field.area, cell++, TouchEvent::Down, "petFieldInformation_TouchDown",
                &PetInfoPage::onFieldDown);
    b.touch(field.area, TouchEvent::UpInside, "petFieldInformation_Inside", &PetInfoPage::onTipClose);
    b.touch(field.area, TouchEvent::UpOutside, "petFieldInformation_Outside",
            &PetInfoPage::onTipClose);
  }
}

// The fight button depends on the list entry's mark, so it is drawn even before the information
// record has come; the rest waits for that record.
void PetInfoPage::draw(const PetEntry& pet) {
  if (pet.info) {
    const PetInfoRecord& r = *pet.info;
    w(I::KXScrollBar371)->setPercentage(barPercent(r._exp, r.nextExp));
    lists::showText(*w(I::KXLabel364), std::to_string(r._exp) + "/" + std::to_string(r.nextExp));
    lists::showText(*w(I::KXLabel542), r.intro);
    lists::showText(*w(I::KXLabel544), r.desc);
    lists::showPicture(*w(I::KXWidget540), kAtlas, kQualityLabel + static_cast<int>(r.quality));
    // The pet's own field stays coloured: with area 2, picture 2 (water) is not grey and 0, 1 and
    // 3 are.
    for (std::size_t k = 0; k < kFields.size(); ++k) {
      lists::setBtnGray(w(kFields[k].picture).get(), static_cast<std::int64_t>(k) != r.area);
    }
  }
  const bool fights = pet.fightmark == 1;
  lists::setBtnBackground(w(I::KXWidget349).get(), fights ? kFightOn : kFightOff,
                          fights ? kFightOnPressed : kFightOffPressed, kAtlas);
}

void PetInfoPage::onEmbattle(host::WidgetEvent) { owner().openEmbattle(); }
void PetInfoPage::onFight(host::WidgetEvent) { owner().toggleFight(); }
void PetInfoPage::onExpItems(host::WidgetEvent) { owner().openExpItems(); }

void PetInfoPage::onFieldDown(int k, host::WidgetEvent ev) {
  const PetEntry* pet = owner().selected();
  if (!pet || !pet->info) return;
  client().get<Dialogs>().popTipsForm(owner().self(),
                                      std::string(kFieldNames[static_cast<std::size_t>(k)]) + "领域属性",
                                      formats::ConvertRGB(kWhite),
                                      pet->info->areaDesc[static_cast<std::size_t>(k)], ev.x, ev.y);
}

void PetInfoPage::onTipClose(host::WidgetEvent) { client().get<Dialogs>().tips_close(owner()); }

// ============================================================================ cw_04

void PetSkillPage::bind(Binder<PetSkillPage, Layout>& b) {
  b.touch(K::KXWidget293, TouchEvent::UpInside, "petSkillWakeClick_TouchUpInside",
          &PetSkillPage::onAwaken);
  b.touch(K::KXWidget36, TouchEvent::UpInside, "petSkillStudyClick_TouchUpInside",
          &PetSkillPage::onLearn);
  kit::TipCells<Layout>::bind(b, "petSkillLookupClick_TouchDown", kSkillSlotsW, &SkillSlot::icon);
}

void PetSkillPage::draw(const PetEntry& pet) {
  if (!pet.skill) return;
  const PetSkillRecord& r = *pet.skill;
  auto icon = w(K::KXWidget14);
  lists::showPicture(*icon, formats::retuniconactor(r.iconId), kIconScale);
  lists::showText(*w(K::KXLabel300), r.iconDesc);
  // An awakened pet (1) hides the awaken button; otherwise the icon is grey and the name gets the
  // kNotAwake suffix.
  const bool awake = r.awake == 1;
  w(K::KXWidget293)->setVisible(!awake);
  lists::showText(*w(K::KXLabel299), awake ? r.iconName : r.iconName + kNotAwake);
  lists::setBtnGray(icon.get(), !awake);
  // With 2 skills and unlockNum 4, slots 0 and 1 show skills, 2 and 3 show neither icon nor lock,
  // and 4 to 7 show the lock, since i + 1 is above 4 from i = 4 on.
  for (std::size_t i = 0; i < kSkillSlotsW.size(); ++i) {
    auto slotIcon = w(kSkillSlotsW[i].icon);
    auto lock = w(kSkillSlotsW[i].lock);
    if (i < r.skills.size()) {
      slotIcon->setVisible(true);
      lists::showPicture(*slotIcon, formats::retuniconactor(r.skills[i].iconId), kIconScale);
      lock->setVisible(false);
    } else {
      slotIcon->setVisible(false);
      lists::showPicture(*lock, kAtlas, kLock, kRowScale);
      // An open slot without a skill shows neither; a slot above the open ones is locked.
      lock->setVisible(static_cast<std::int64_t>(i) + 1 > r.unlockNum);
    }
  }
}

void PetSkillPage::onAwaken(host::WidgetEvent) { owner().openGrowth(kAwaken); }
void PetSkillPage::onLearn(host::WidgetEvent) { owner().openGrowth(kLearn); }

// `index` is a slot, and there can be more slots than skills: a slot past the last skill has no
// tip, which covers locked slots and open but empty ones.
std::optional<kit::Tip> PetSkillPage::tipOf(int index) {
  const PetEntry* pet = owner().selected();
  if (!pet || !pet->skill || index >= static_cast<int>(pet->skill->skills.size()))
    return std::nullopt;
  const PetSkill& s = pet->skill->skills[static_cast<std::size_t>(index)];
  return kit::Tip{s.name, formats::ConvertRGB(kWhite), s.desc};
}

// ============================================================================ cw_05

void PetTrainPage::bind(Binder<PetTrainPage, Layout>& b) {
  b.touch(T::KXWidget194, TouchEvent::UpInside, "Pet_WashProperty_TouchUpInside",
          &PetTrainPage::onWash);
  b.touch(T::KXWidget579, TouchEvent::UpInside, "Pet_Evolve_TouchUpInside", &PetTrainPage::onEvolve);
}

void PetTrainPage::draw(const PetEntry& pet) {
  if (!pet.train) return;
  const PetTrainRecord& r = *pet.train;
  // The four bars share one ceiling, maxValue: a value of 300 with a ceiling of 1200 fills 25
  // percent, and a ceiling of 0 leaves the bars empty.
  for (const auto& a : kAptitudes) {
    const std::int64_t value = r.*(a.field);
    lists::showText(*w(a.value), std::to_string(value));
    w(a.bar)->setPercentage(barPercent(value, r.maxValue));
  }
  for (std::size_t k = 0; k < kPropLabels.size(); ++k) {
    lists::showText(*w(kPropLabels[k]), std::to_string(r.prop[k]));
  }
}

void PetTrainPage::onWash(host::WidgetEvent) { owner().openGrowth(kWash); }
void PetTrainPage::onEvolve(host::WidgetEvent) { owner().openGrowth(kEvolve); }

// ============================================================================ cw_gm

void PetRenameScreen::bind(Binder<PetRenameScreen, Layout>& b) {
  b.touch(G::KXWidget1030, TouchEvent::UpInside, "petModfiyNameSure", &PetRenameScreen::onOk);
  b.touch(G::KXWidget1031, TouchEvent::UpInside, "petModfiyNameCancel", &PetRenameScreen::onCancel);
  b.touch(G::KXWidget1033, TouchEvent::UpInside, "PetModify_Close_TouchUpInside",
          &PetRenameScreen::onCancel);
  b.textField(G::ChatInput1102, TextEvent::ReturnDetach,
              "petModfiyNameSure_TextField_IME_Event_ReturnDetach", &PetRenameScreen::onNameTyped);
}

void PetRenameScreen::petModifyNameOpen(Client& client, std::int64_t pet) { open(client, pet); }

void PetRenameScreen::onOpen(std::int64_t pet) {
  pet_ = pet;
  // Emptied, so OK without typing is refused rather than sending a name from before.
  name_.reset();
  w(G::ChatInput1102)->setFontSize(kRenameFont);
  lists::showText(*w(G::KXLabel47),
                  "(改名需要消耗" + std::to_string(client().get<PetHandle>().consume()) + "元宝)");
}

// name_ is filled by this event; onOk() does not read the text field itself.
void PetRenameScreen::onNameTyped(host::WidgetEvent) { name_ = w(G::ChatInput1102)->getString(); }

void PetRenameScreen::onOk(host::WidgetEvent) {
  // Length, characters and a name in use are the server's to judge.
  if (!name_ || name_->empty()) {
    client().get<RollMessages>().msgBoxRoll_main(kNoName);
    return;
  }
  // pet_ was fixed at opening, so a later change of selection does not rename another pet.
  client().get<PetHandle>().sendPetModifyName(pet_, *name_, whileOpen(&PetRenameScreen::renamed));
}

// The redraw is asked for before the dialog closes, so the pet screen shows the name PetHandle
// holds by then.
void PetRenameScreen::renamed() {
  PetScreen::RefreshCurPetListData(client());
  close();
}

void PetRenameScreen::onCancel(host::WidgetEvent) { close(); }

}  // namespace pilgrim::pet
