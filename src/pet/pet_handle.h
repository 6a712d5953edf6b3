// The pets' protocol and state (`petHandle`): the player's pets with their cached tab records,
// the records of the pet dialogs, every pet request and the ten pushes' readers.
//
// The server sends the pushes a request causes before it completes the request. The readers only
// store: each reads its whole push into local records first, and a push that ends early is
// logged and changes nothing. Screens draw in the completions of their own requests.
//
// A skill or training push goes to the pet its request was sent for, so a selection made while
// the push is on its way cannot put one pet's skills on another. The embattle view and the fight
// toggle share one request code, whose completion slot holds one callback: neither is sent while
// the other is out.
//
// What the screens' completed requests and the exp-item dialog's ticks change is changed through
// the members below, which notify `changes`; the open pet screen and exp-item dialog follow it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "pet/records.h"
#include "framework/openers.h"

namespace pilgrim::openers {
// The pet screen, once the pets have been fetched.
inline constexpr OpenerName<> PetOpen{"PetOpen"};
}  // namespace pilgrim::openers

namespace pilgrim {

class Client;

namespace pet {

enum class PetChange {
  Pets,      // the list: names, looks, fight marks, qualities (the middle area and the rows)
  Info,      // the selected pet's information record
  Skill,     // its skill record
  Train,     // its training record
  ExpItems,  // the exp-item record shown (and with it the pet's level and exp)
};

class PetHandle {
 public:
  using Callback = std::function<void()>;

  explicit PetHandle(Client& client) : client_(client) {}

  // ----- pushes
  void getLeftListData();         // UI_TYPE_VIEW_PET_LIST
  void getTabPagePetData();       // UI_TYPE_VIEW_PET
  void getTabPagePetSkillData();  // UI_TYPE_PET_SKILLS
  void getTabPagePetTrainData();  // UI_TYPE_PET_ATTRIBUTES
  void getPetAddExperienceData(); // UI_TYPE_PET_LEVEL_UP
  void getEvolutionData();        // UI_TYPE_PET_EVOLUTION
  void getPetMarrowData();        // UI_TYPE_PET_UPGODHOOD
  void getPetSkillAwakeData();    // UI_TYPE_PET_AWAKEN
  void getPetSkillStudyData();    // UI_TYPE_PET_LEARN_SKILLS
  void getPetFormationData();     // UI_TYPE_PET_ZHENXING
  // An exp-item use failed: the dialog's repeated use stops.
  void petUsePropFail() { isUsePropFail_ = true; }

  // ----- requests (the callback runs when the request completes)
  void sendSelectListPet(std::int64_t pet, std::int64_t tab, Callback done);
  void sendPetModifyName(std::int64_t pet, const std::string& name, Callback done);
  void sendPetAddExperience(std::int64_t pet, Callback done);
  void PetAddExperienceUseItem(std::int64_t pet, std::int64_t item, std::int64_t count,
                               std::int64_t counter, Callback done);
  // Tab 1 asks for the skills, tab 2 for the training; tab 0 sends nothing.
  void sendPetClickButtonChange(std::int64_t pet, std::int64_t tab, Callback done);
  // Both false (nothing sent) while the other's request is out.
  bool sendPetEmbattleRequest(Callback done);
  bool sendPetBattleStateRequest(std::int64_t pet, Callback done);
  void sendPetEvolve(std::int64_t pet, Callback done);
  void sendPetEvolveSure(std::int64_t pet, Callback done);
  void sendPetWahPropertyForm(std::int64_t pet, Callback done);
  void sendPetWahProperty(std::int64_t pet, Callback done);
  void sendpetSkillWakeForm(std::int64_t pet, Callback done);
  void sendPetSkillAwakeSure(std::int64_t pet, Callback done);
  void sendpetSkillStudyForm(std::int64_t pet, Callback done);
  void sendpetSkillStudySure(std::int64_t pet, std::int64_t choice, Callback done);
  void sendPetFree(std::int64_t pet, Callback done);
  // Seats counted from 0.
  void sendChangePetPosition(std::int64_t from, std::int64_t to, Callback done);

  // The pet screen's entry: a fresh visit, the list asked for, the screen opened on completion.
  void pet_mainface_open();

  // ----- state
  const std::vector<PetEntry>& petListShowData() const { return list_; }
  const PetEntry* entry(std::int64_t id) const;
  std::int64_t currectPetId() const { return currectPetId_; }
  void setCurrectPetId(std::int64_t id) { currectPetId_ = id; }
  std::int64_t consume() const { return consume_; }
  bool isUsePropFail() const { return isUsePropFail_; }
  void clearUsePropFail() { isUsePropFail_ = false; }
  const std::optional<PetExpItemRecord>& petAddExperienceData() const { return expData_; }
  std::deque<PetExpItemRecord>& petAddExpDataCache() { return expQueue_; }
  const PetEvolutionRecord& petEvolutionData() const { return evolution_; }
  const PetMarrowRecord& petMarrowData() const { return marrow_; }
  const PetSkillAwakeRecord& petSkillAwakeData() const { return awake_; }
  const PetSkillStudyRecord& petSkillStudyData() const { return study_; }
  const std::optional<PetFormationRecord>& petFormationData() const { return formation_; }
  // The embattle's pet on seat `from` (1-6) now stands on `to`, and the one there, if any, on
  // `from`: a move drawn at once, before the server's record comes.
  void movePetSeat(std::int64_t from, std::int64_t to);
  // An awakening completed: the pet's list entry and its cached information take the look after
  // awakening at once, before any push, so the pet screen's next redraw shows it.
  void takeAwakenedLook(std::int64_t pet);

  // ----- what the screens' completed requests and ticks change (each notifies `changes`)
  // The front of the exp-item queue becomes the record shown; false when the queue is empty.
  bool applyQueuedExp();
  // A release completed: the pet leaves the list when the list push has not dropped it yet.
  void released(std::int64_t pet);
  // A dialog's request changed what the pet screen shows of the records it already holds.
  void shown(PetChange what) { changes.notify(what); }

  // The account changes: nothing of one account's pets shows to the next.
  void resetAccount();

  Changes<PetChange> changes;

 private:
  PetEntry* find(std::int64_t id);
  // The pet a skill or training push is for: the one its request was sent for, else the pet in
  // view.
  std::int64_t pushTarget(const std::optional<std::int64_t>& askedFor) const;
  void sendZhenxing(std::int64_t value, Callback done);

  Client& client_;
  std::vector<PetEntry> list_;
  std::int64_t currectPetId_ = -1;
  std::int64_t consume_ = 0;
  bool isUsePropFail_ = false;
  std::optional<std::int64_t> skillFor_;
  std::optional<std::int64_t> trainFor_;
  std::optional<PetExpItemRecord> expData_;
  std::deque<PetExpItemRecord> expQueue_;
  PetEvolutionRecord evolution_;
  PetMarrowRecord marrow_;
  PetSkillAwakeRecord awake_;
  PetSkillStudyRecord study_;
  std::optional<PetFormationRecord> formation_;
};

}  // namespace pet
}  // namespace pilgrim
