// The install function of the pets: their state and protocol.
//
// What the feature keeps and does: the pets' protocol and state (`PetHandle`,
// `petHandle` in the tables): the player's pets `petListShowData` with their cached information,
// skill and training records (a list push keeps the caches of pets that stay and takes the list's
// quality into a kept information record; an information push for a pet not in the list is read and
// dropped; a skill or training push goes to the pet its request was sent for, else the pet in view
// `currectPetId`), the exp-item list and its queue (count 0 is the list, others queue in order),
// the evolution, wash, awakening, learning and embattle records (an evolution at the highest grade
// keeps its texts; the embattle's field list is rewritten only for flag 0, entry by entry); every
// pet request, typed, where the embattle view and the fight toggle, which share one code, are never
// out together; `pet_mainface_open` starts a visit; the failed exp-item use reaches it by
// `ResponseService::setPetUsePropFail`; the quality rows of its pictures (`petQualityRow`,
// `itemQualityRow`, `nextQualityRow`); its account-reset step empties every pet record; the openers
// of the pet screen's dialogs (`PetDialogs`, each sending its view request and opening its dialog
// on the completion: `openEmbattle`, `openEvolution`, `openWash`, `openAwakening`,
// `openSkillLearning`); the growth dialogs (`pet_dialogs.*`), each for the pet it was opened for,
// whose fills and requests use that pet whatever the pet screen selects meanwhile: the evolution
// `cw_jinhua` and the marrow wash `cw_xisui` (`AptitudeDialog`: four aptitude bars standing at
// opening, then moved by `PetBars`; evolution closes at the highest grade; the wash's save prompt
// is never shown), the awakening `cw_py` (its completion writes the awakened look into the pet's
// entry and cached information, `PetHandle::takeAwakenedLook`, and closes) and the skill learning
// `cw_jnxz` (two ways, choice 0 at opening; closes on completion); each tells the pet screen what
// changed through `PetHandle::shown`; and the embattle `cw_bz` (`EmbattleScreen`, field rows
// `cw_bzliebiao`): the six seats on the kit's drag grid `kit::SwapGrid` with its settings
// for seats (the pet figures' rectangles with no margin, no list area, the highlight at half size,
// no dressed picture), each seat's touch area its own widget; a drop on a seat moves or swaps at
// once on the screen and in the record (`PetHandle::movePetSeat`) and sends the move, whose
// completion draws every seat from the record the server pushed; a moved name shows also on a seat
// that an earlier move emptied; a release elsewhere puts the pet back and sends nothing; what the
// screens' completed requests and the exp-item dialog's ticks change goes through its typed members
// (`applyQueuedExp`, `released`, `shown`), which notify `PetChange`. Its screens follow it: the pet
// screen `cw_01` (`PetScreen`, rows `cw_02`; its tabs are pages made on their first show,
// `PetInfoPage` `cw_03`, `PetSkillPage` `cw_04`, `PetTrainPage` `cw_05`): a selection or a tab
// switch asks only for a tab record the pet has not cached and moves when the answer is in, so a
// failed one can be tried again; rename (`PetRenameScreen` `cw_gm`) and release do nothing without
// a pet, and a pet shown after a release is fetched when it has no information; a bar of a zero
// maximum is empty; the dialogs over it redraw it through `PetScreen::RefreshCurPetListData` and
// the tab refreshes, which notify; the exp-item dialog `cw_ys` (`PetExpScreen`): one use a tap, one
// at once and one every 0.5 s a long press until a refusal, the queued answers applied one every
// 0.03 s; its repetition is the dialog's own and ends with it, and the items' texts go into the
// markup escaped. The pet screen's buttons open the dialogs through `PetDialogs`; the growth
// dialogs' bars are a `PetBars` each dialog holds (`pet_bars.h`: 0.5 s in 0.03 s steps on the
// dialog's countdowns, a bar going down starting again from 0, a zero maximum empty). Icon 53
// reaches `pet_mainface_open` through the opener registry.
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// The pet screen: a fresh visit asks for the pets and opens when they come.
inline constexpr OpenerName<> pet_mainface_open{"pet_mainface_open"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::pet {

void installPets(Client& client);
// The pet screen's dialogs and the embattle screen, with their openers.
void installPetDialogs(Client& client);

}  // namespace pilgrim::pet
