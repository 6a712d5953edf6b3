/*
 * Opens the pet growth dialogs and runs them from the server's records. An opener sends a view
 * request whose completion opens the dialog with the pet's id; `onOpen` keeps that id and draws
 * from `PetHandle`, which holds both the pet entries and the pushed records. The action button
 * sends a second request, whose completion reports the changes through `shown` and either redraws
 * or closes the dialog. Evolution and wash share a template that pairs aptitude k with `kRows[k]`
 * and bar k + 1, so these orders must stay in step.
 */
#include "pet/pet_dialogs.h"

#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/screen_binding.h"
#include "framework/widgets/lists.h"
#include "pet/embattle.h"
#include "pet/install.h"
#include "pet/pet_handle.h"
#include "pet/pet_screen.h"

namespace pilgrim::pet {

namespace {

constexpr float kFrameScale = 0.9f;
constexpr int kPortraitKind = 3;
constexpr const char* kAtlas = "chongwu";
constexpr const char* kFrameAtlas = "ui";
constexpr const char* kSaveQuestion = "是否保存当前属性？";
constexpr const char* kAwakeningOpens = "1.觉醒后可开启觉醒技能\n2.觉醒后普通技能栏全部解锁";
// The learning buttons' pictures: the left's and the right's, for choice 0 and choice 1.
constexpr int kLeftPicture[2] = {82, 84};
constexpr int kRightPicture[2] = {85, 83};

PetHandle& pets(Client& c) { return c.get<PetHandle>(); }

// A portrait of the pet's look on its holder, standing on the holder's middle.
void portrait(Client& c, const host::WidgetPtr& holder, const std::string& look) {
  c.get<Effects>().SetRoleSkeletonPicture(holder, returnPetHeadActorName(look), kPortraitKind, 1.0f,
                                          0, holder->getContentSize().height / 2);
}

// Takes a row of `EQUIP_QUALITY`, not a raw quality: callers convert first with `petQualityRow` or
// `nextQualityRow`. The index is not checked here.
void frame(host::Widget& widget, std::size_t row) {
  lists::showPicture(widget, kFrameAtlas, EQUIP_QUALITY[row].frame, kFrameScale);
}

}  // namespace

// ================================================================ the openers

bool PetDialogs::openEmbattle() {
  // The completion runs later, so it captures the client pointer and not this object; the other
  // openers do the same.
  Client* c = &client_;
  return pets(client_).sendPetEmbattleRequest([c] { EmbattleScreen::petFormationOpen(*c); });
}

void PetDialogs::openEvolution(std::int64_t pet) {
  // The id is captured by value, so the dialog opens for the pet the request was sent for even if
  // the selection has moved on by then.
  Client* c = &client_;
  pets(client_).sendPetEvolve(pet, [c, pet] { EvolutionDialog::petEvolveFormOpen(*c, pet); });
}

void PetDialogs::openWash(std::int64_t pet) {
  Client* c = &client_;
  pets(client_).sendPetWahPropertyForm(
      pet, [c, pet] { WashDialog::PetWashPropertyFormOpen(*c, pet); });
}

void PetDialogs::openAwakening(std::int64_t pet) {
  Client* c = &client_;
  pets(client_).sendpetSkillWakeForm(pet,
                                     [c, pet] { AwakeningDialog::petSkillAwakeOpen(*c, pet); });
}

void PetDialogs::openSkillLearning(std::int64_t pet) {
  Client* c = &client_;
  pets(client_).sendpetSkillStudyForm(pet,
                                      [c, pet] { LearningDialog::petSkillStudyOpen(*c, pet); });
}

// ================================================================ the aptitude rows

namespace {
// The order here decides which row shows which aptitude: wild goes to `kRows[0]`, tenacity to
// `kRows[3]`. Reordering it means reordering both `kRows` tables.
std::array<std::int64_t, 4> aptitudes(const PetTrainRecord& t) {
  return {t.wild, t.sprite, t.agility, t.tenacity};
}
}  // namespace

// Bars are numbered from 1 while the rows count from 0, so bar 1 draws on `kRows[0]` and bar 4 on
// `kRows[3]`. Bar 0 or 5 is ignored, which keeps the index inside the table.
template <class Self, class L>
void AptitudeDialog<Self, L>::drawBar(std::size_t bar, float percent) {
  if (bar < 1 || bar > kAptitudes) return;
  this->w(Self::kRows[bar - 1].bar)->setPercentage(percent);
}

// Gives the bars their starting places, all measured against the one `maxValue`: 30 of 120 stands
// at 25 percent. A later `runBars` climbs from these places; without this call it would start from
// 0.
template <class Self, class L>
void AptitudeDialog<Self, L>::standBars(const PetTrainRecord& t) {
  const auto values = aptitudes(t);
  for (std::size_t k = 0; k < kAptitudes; ++k) {
    // `set` comes first because `drawBar` is handed what `shown` then returns.
    bars_.set(k + 1, values[k], t.maxValue);
    drawBar(k + 1, bars_.shown(k + 1));
    lists::showText(*this->w(Self::kRows[k].label), std::to_string(values[k]));
  }
}

// Counterpart of `standBars` for a completed request. The label takes the final number straight
// away, while the bar gets there through `drawBar` calls from the countdown; an aptitude whose
// percentage did not change starts no countdown.
template <class Self, class L>
void AptitudeDialog<Self, L>::runBars(const PetTrainRecord& t) {
  const auto values = aptitudes(t);
  for (std::size_t k = 0; k < kAptitudes; ++k) {
    bars_.change(this->client(), this->self(), k + 1, values[k], t.maxValue,
                 this->self()->whileOpen(&Self::drawBar));
    lists::showText(*this->w(Self::kRows[k].label), std::to_string(values[k]));
  }
}

// ================================================================ evolution

using J = layouts::cw_jinhua;

// Rows stand in the order `aptitudes` returns: wild, sprite, agility, tenacity.
const std::array<EvolutionDialog::Row, EvolutionDialog::kAptitudes> EvolutionDialog::kRows{{
    {J::KXScrollBar611, J::KXLabel470},
    {J::KXScrollBar615, J::KXLabel471},
    {J::KXScrollBar618, J::KXLabel472},
    {J::KXScrollBar621, J::KXLabel473},
}};

void EvolutionDialog::bind(Binder<EvolutionDialog, Layout>& b) {
  b.touch(J::KXWidget311, TouchEvent::UpInside, "petEvolveSure_TouchUpInside",
          &EvolutionDialog::onEvolve);
  b.touch(J::KXWidget204, TouchEvent::UpInside, "petEvolveClose_TouchUpInside",
          &EvolutionDialog::onClose);
}

void EvolutionDialog::petEvolveFormOpen(Client& client, std::int64_t pet) { open(client, pet); }

void EvolutionDialog::onOpen(std::int64_t pet) {
  // The id must be stored before `fill`, which looks the pet up by it.
  petId_ = pet;
  fill();
}

// Both sides show the same look; only the frames differ, the first for the present quality and the
// second for the next one. After an evolution the same call moves both on, since it reads the
// quality from the entry.
void EvolutionDialog::drawLooks(const PetEntry& pet) {
  frame(*w(J::KXWidget256), petQualityRow(pet.quality));
  frame(*w(J::KXWidget258), nextQualityRow(pet.quality));
  portrait(client(), w(J::KXWidget257), pet.actorName);
  portrait(client(), w(J::KXWidget259), pet.actorName);
}

void EvolutionDialog::fill() {
  // The entry is looked up anew on each fill and not kept, as the list may have changed since. If
  // the pet is gone, the dialog keeps its layout's contents.
  const PetEntry* pet = pets(client()).entry(petId_);
  if (!pet) return;
  drawLooks(*pet);
  // Training data is optional in an entry; without it the bars and their labels are left as they
  // are, but the texts below are still drawn.
  if (pet->train) standBars(*pet->train);
  const PetEvolutionRecord& r = pets(client()).petEvolutionData();
  lists::showText(*w(J::KXLabel303), r.curNumDesc);
  lists::showText(*w(J::KXLabel304), r.maxNumDesc);
}

void EvolutionDialog::onEvolve(host::WidgetEvent) {
  pets(client()).sendPetEvolveSure(petId_, whileOpen(&EvolutionDialog::evolved));
}

// Runs when the evolution request completes. The pet screen is told first, so it also learns of
// the change on the path that closes at the highest grade and on the one that returns because the
// pet has left the list.
void EvolutionDialog::evolved() {
  PetHandle& handle = pets(client());
  handle.shown(PetChange::Pets);
  handle.shown(PetChange::Train);
  if (handle.petEvolutionData().isHighest == 1) {
    close();
    return;
  }
  // Fetched after the notifications, so no entry pointer is held across whatever the listeners do.
  const PetEntry* pet = handle.entry(petId_);
  if (!pet) return;
  drawLooks(*pet);
  if (pet->train) runBars(*pet->train);
  lists::showText(*w(J::KXLabel303), handle.petEvolutionData().curNumDesc);
  lists::showText(*w(J::KXLabel304), handle.petEvolutionData().maxNumDesc);
}

void EvolutionDialog::onClose(host::WidgetEvent) { close(); }

// ================================================================ marrow wash

using X = layouts::cw_xisui;

const std::array<WashDialog::Row, WashDialog::kAptitudes> WashDialog::kRows{{
    {X::KXScrollBar624, X::KXLabel564},
    {X::KXScrollBar627, X::KXLabel566},
    {X::KXScrollBar630, X::KXLabel568},
    {X::KXScrollBar633, X::KXLabel570},
}};

void WashDialog::bind(Binder<WashDialog, Layout>& b) {
  b.touch(X::KXWidget714, TouchEvent::UpInside, "Pet_WahProperty", &WashDialog::onWash);
  b.touch(X::KXWidget725, TouchEvent::UpInside, "Pet_Wash_Confirm", &WashDialog::onConfirm);
  b.touch(X::KXWidget726, TouchEvent::UpInside, "Pet_Wash_Cancel", &WashDialog::onCancel);
  b.touch(X::KXWidget572, TouchEvent::UpInside, "PetWahProperty_Close", &WashDialog::onClose);
}

void WashDialog::PetWashPropertyFormOpen(Client& client, std::int64_t pet) { open(client, pet); }

void WashDialog::onOpen(std::int64_t pet) {
  petId_ = pet;
  // Reset here as well as in `showPrompt`, because `fill` returns before reaching that call when
  // the pet is not in the list.
  promptShown_ = false;
  fill();
}

void WashDialog::fill() {
  const PetEntry* pet = pets(client()).entry(petId_);
  if (!pet) return;
  if (pet->train) standBars(*pet->train);
  const PetMarrowRecord& r = pets(client()).petMarrowData();
  lists::showText(*w(X::KXLabel446), r.curNumDesc);
  lists::showText(*w(X::KXLabel447), r.maxNumDesc);
  // The question is written while its group is hidden, so `showPrompt` has only visibility to
  // switch.
  lists::showText(*w(X::KXLabel267), kSaveQuestion);
  showPrompt(false);
}

// The save prompt and the wash group take turns; no step of the dialog shows the prompt.
void WashDialog::showPrompt(bool shown) {
  promptShown_ = shown;
  w(X::KXWidget715)->setVisible(shown);
  w(X::KXWidget702)->setVisible(!shown);
}

void WashDialog::onWash(host::WidgetEvent) {
  pets(client()).sendPetWahProperty(petId_, whileOpen(&WashDialog::washed));
}

// Shared end of a wash and a confirmation. The two texts are refreshed even when the pet or its
// training data is missing, because they come from the marrow record and not from the entry; the
// pet screen is told in that case too.
void WashDialog::washed() {
  PetHandle& handle = pets(client());
  if (const PetEntry* pet = handle.entry(petId_); pet && pet->train) runBars(*pet->train);
  lists::showText(*w(X::KXLabel446), handle.petMarrowData().curNumDesc);
  lists::showText(*w(X::KXLabel447), handle.petMarrowData().maxNumDesc);
  handle.shown(PetChange::Pets);
  handle.shown(PetChange::Train);
}

void WashDialog::onConfirm(host::WidgetEvent) {
  pets(client()).sendPetWahProperty(petId_, whileOpen(&WashDialog::confirmed));
}

void WashDialog::confirmed() {
  // The wash group comes back before the common redraw.
  showPrompt(false);
  washed();
}

// Cancelling is local: nothing is sent and the record stays as it was.
void WashDialog::onCancel(host::WidgetEvent) { showPrompt(false); }

void WashDialog::onClose(host::WidgetEvent) { close(); }

// ================================================================ awakening

using P = layouts::cw_py;

namespace {
struct PropRow {
  WidgetName<P> value, gain;
};
// Row k shows `prop[k]` of the awakening record, so the order of this table is the order of the
// record's properties. The size `kProps` ties it to the count the record uses.
constexpr std::array<PropRow, kProps> kPropRows{{
    {P::KXLabel614, P::KXLabel625},
    {P::KXLabel615, P::KXLabel627},
    {P::KXLabel616, P::KXLabel628},
    {P::KXLabel617, P::KXLabel629},
    {P::KXLabel618, P::KXLabel630},
    {P::KXLabel619, P::KXLabel631},
    {P::KXLabel620, P::KXLabel632},
    {P::KXLabel621, P::KXLabel633},
}};
}  // namespace

void AwakeningDialog::bind(Binder<AwakeningDialog, Layout>& b) {
  b.touch(P::KXWidget462, TouchEvent::UpInside, "petSkillAwakeSure_TouchUpInside",
          &AwakeningDialog::onAwaken);
  b.touch(P::KXWidget484, TouchEvent::UpInside, "PetSkillAwakeClose_TouchUpInside",
          &AwakeningDialog::onClose);
}

void AwakeningDialog::petSkillAwakeOpen(Client& client, std::int64_t pet) { open(client, pet); }

void AwakeningDialog::onOpen(std::int64_t pet) {
  petId_ = pet;
  // Fixed text, set outside `fill` so that it stands even if the pet is not found, and is not
  // rewritten on later fills.
  lists::showText(*w(P::KXLabel634), kAwakeningOpens);
  fill();
}

// Compares before and after: the first portrait takes its look from the pet's entry, the second
// from the awakening record. Both frames use the same quality, since awakening changes the look
// and not the grade drawn here. A property with value 120 and gain 15 reads "120" and "+15"; a
// gain of 0 reads "+0".
void AwakeningDialog::fill() {
  const PetEntry* pet = pets(client()).entry(petId_);
  if (!pet) return;
  const PetSkillAwakeRecord& r = pets(client()).petSkillAwakeData();
  portrait(client(), w(P::KXWidget73), pet->actorName);
  portrait(client(), w(P::KXWidget75), r.actorname);
  frame(*w(P::KXWidget481), petQualityRow(pet->quality));
  frame(*w(P::KXWidget483), petQualityRow(pet->quality));
  lists::showText(*w(P::KXLabel38), r.curNumDesc);
  lists::showText(*w(P::KXLabel40), r.maxNumDesc);
  for (std::size_t k = 0; k < kPropRows.size(); ++k) {
    lists::showText(*w(kPropRows[k].value), std::to_string(r.prop[k].value));
    lists::showText(*w(kPropRows[k].gain), "+" + std::to_string(r.prop[k].gain));
  }
}

void AwakeningDialog::onAwaken(host::WidgetEvent) {
  pets(client()).sendPetSkillAwakeSure(petId_, whileOpen(&AwakeningDialog::awakened));
}

void AwakeningDialog::awakened() {
  PetHandle& handle = pets(client());
  // The look must be taken over before `shown` is called, so that screens redrawing on the notice
  // read the awakened one from the entry and the cached information.
  handle.takeAwakenedLook(petId_);
  fill();
  handle.shown(PetChange::Pets);
  handle.shown(PetChange::Skill);
  close();
}

void AwakeningDialog::onClose(host::WidgetEvent) { close(); }

// ================================================================ skill learning

using N = layouts::cw_jnxz;

void LearningDialog::bind(Binder<LearningDialog, Layout>& b) {
  b.touch(N::KXWidget259, TouchEvent::UpInside, "petSkillResidual_TouchUpInside",
          &LearningDialog::onRight);
  b.touch(N::KXWidget147, TouchEvent::UpInside, "petSkillTreasury_TouchUpInside",
          &LearningDialog::onLeft);
  b.touch(N::KXWidget261, TouchEvent::UpInside, "petSkillStudy_TouchUpInside",
          &LearningDialog::onLearn);
  b.touch(N::KXWidget55, TouchEvent::UpInside, "petSkillClose_TouchUpInside",
          &LearningDialog::onClose);
}

void LearningDialog::petSkillStudyOpen(Client& client, std::int64_t pet) { open(client, pet); }

void LearningDialog::onOpen(std::int64_t pet) {
  petId_ = pet;
  // Goes through `choose` and not just the field, so opening also draws the texts and button
  // pictures for choice 0.
  choose(0);
}

// Sets the way and redraws everything that depends on it. `choice` indexes `ways` and both picture
// tables unchecked, so it must be 0 or 1, as in the three calls there are. Only the description
// and the pictures follow the choice; the item counts of both ways are always shown.
void LearningDialog::choose(int choice) {
  choice_ = choice;
  const PetSkillStudyRecord& r = pets(client()).petSkillStudyData();
  const auto& way = r.ways[static_cast<std::size_t>(choice)];
  lists::showText(*w(N::KXLabel275), way.propDesc + "\n" + r.tips);
  lists::showText(*w(N::KXLabel274), std::to_string(r.ways[0].propNums));
  lists::showText(*w(N::KXLabel272), std::to_string(r.ways[1].propNums));
  lists::showPicture(*w(N::KXWidget147), kAtlas, kLeftPicture[choice]);
  lists::showPicture(*w(N::KXWidget259), kAtlas, kRightPicture[choice]);
}

void LearningDialog::onLearn(host::WidgetEvent) {
  // Sends the choice as it stands at the press; tapping another way afterwards does not alter the
  // request already sent.
  pets(client()).sendpetSkillStudySure(petId_, choice_, whileOpen(&LearningDialog::learned));
}

// Nothing is redrawn here, as the dialog closes; the new skill shows on the pet screen through the
// two notices.
void LearningDialog::learned() {
  PetHandle& handle = pets(client());
  handle.shown(PetChange::Pets);
  handle.shown(PetChange::Skill);
  close();
}

void LearningDialog::onClose(host::WidgetEvent) { close(); }

// ================================================================ install

void installPetDialogs(Client& client) {
  client.install<PetDialogs>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<EmbattleScreen>();
  // Registered by name alone, as this layout has no screen class of its own here.
  screens.form("cw_bzliebiao");
  screens.install<EvolutionDialog>();
  screens.install<WashDialog>();
  screens.install<AwakeningDialog>();
  screens.install<LearningDialog>();
}

}  // namespace pilgrim::pet
