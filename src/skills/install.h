// The install functions of the skills and the spirit: their records and pushes, the openers and
// their screens.
//
// What the feature keeps and does: the skills (`SkillHandle`): the members the skill screen lists
// (the hero, then the partners in lineup-and-power order, each with its mark), the skill lists
// fetched (each kept, when its request completes, under the member its push names, and all
// forgotten at every close of the screen), the last upgrade (applied on completion to the skill it
// names), the marks `MarkData`, the skills' requests and the opener `Skill_Open`; it notifies
// `SkillChange`, and its account-reset step empties every one of these records. The skill screen
// `jineng` (`SkillScreen`: the members on the shared member rows, whose taps the screen owns as a
// typed owner; the skill rows `jinengliebiao`; the detail with its parameter boxes, an empty detail
// for a member without skills; upgrade and one-key upgrade; the copper and resource jumps) follows
// it; its members with a skill to raise wear the kit's exclamation badge. The spirit
// (`SpiritHandle`: the spirit's state `spirit_data`, a push with fewer than eight totals counting
// the rest 0, and a previewed level's totals `spirit_viewData`; its requests and the opener
// `Spirit_Open`; it notifies `SpiritChange` when a press or a preview completes, and its
// account-reset step empties both records) and the spirit screen `yuanshen` (`SpiritScreen`: the
// nine nodes, the eight lotuses with the next gain, the totals, the essence and the press; a
// completed press blooms its lotuses one after another with their floating gains, a filled stage
// flies the lotuses in, a tribulation moves the current node; a press that does not fit the eight
// lotuses is drawn as it stands without blooms; a preview's answer for a node no longer chosen is
// dropped; every close empties the floating gains still waiting).
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// The skill screen: asks for the hero's skills and opens when they come.
inline constexpr OpenerName<> Skill_Open{"Skill_Open"};
// The spirit screen: asks for the spirit's state and opens when it comes.
inline constexpr OpenerName<> Spirit_Open{"Spirit_Open"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::skills {

void installSkillHandle(Client& client);
void installSpiritHandle(Client& client);

}  // namespace pilgrim::skills
