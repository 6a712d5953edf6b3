/*
 * Registers the pet feature with the client: the request catalogue and PetHandle first, then the
 * push readers under their string names, the screens, the openers and the account resets. The
 * callbacks hold a plain client pointer and look PetHandle up when they run, so the client must
 * outlive these registries.
 */
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "network/request_catalogue.h"
#include "network/response_service.h"
#include "pet/install.h"
#include "pet/pet_exp.h"
#include "pet/pet_handle.h"
#include "pet/pet_screen.h"
#include "pet/requests.h"

namespace pilgrim::pet {

void installPets(Client& client) {
  client.install<RequestCatalogue>().add<requests::All>();
  client.install<PetHandle>();
  auto& ops = client.ops();
  ops.bind("petHandle.getLeftListData", &PetHandle::getLeftListData);
  ops.bind("petHandle.getTabPagePetData", &PetHandle::getTabPagePetData);
  ops.bind("petHandle.getTabPagePetSkillData", &PetHandle::getTabPagePetSkillData);
  ops.bind("petHandle.getTabPagePetTrainData", &PetHandle::getTabPagePetTrainData);
  ops.bind("petHandle.getPetAddExperienceData", &PetHandle::getPetAddExperienceData);
  ops.bind("petHandle.getEvolutionData", &PetHandle::getEvolutionData);
  ops.bind("petHandle.getPetMarrowData", &PetHandle::getPetMarrowData);
  ops.bind("petHandle.getPetSkillAwakeData", &PetHandle::getPetSkillAwakeData);
  ops.bind("petHandle.getPetSkillStudyData", &PetHandle::getPetSkillStudyData);
  ops.bind("petHandle.getPetFormationData", &PetHandle::getPetFormationData);
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<PetScreen>();
  // These are the layouts of the pet list's row and the three tab pages. They are parts of
  // PetScreen and no screens of their own, so they are registered as plain forms.
  for (const char* form : {"cw_02", "cw_03", "cw_04", "cw_05"}) screens.form(form);
  screens.install<PetRenameScreen>();
  screens.install<PetExpScreen>();
  Client* c = &client;
  client.get<Openers>().add(openers::PetOpen, [c] { PetScreen::PetOpen(*c); });
  // The entry for a new visit: it clears the old one and asks for the list, and the completion of
  // that request then triggers PetOpen above.
  client.get<Openers>().add(openers::pet_mainface_open,
                            [c] { c->get<PetHandle>().pet_mainface_open(); });
  client.get<ResponseService>().setPetUsePropFail([c] { c->get<PetHandle>().petUsePropFail(); });
  // Nothing of one account's pets shows to the next.
  auto& resets = client.get<Resets>();
  resets.add(Reset::ScriptTables, 1, [c] { c->get<PetHandle>().resetAccount(); });
  resets.add(Reset::GameExit, 1, [c] { c->get<PetHandle>().resetAccount(); });
}

}  // namespace pilgrim::pet
