// The install functions of the magic treasures, the mounts and the divine weapons: their records
// and pushes, the openers and their screens.
//
// What the feature keeps and does: the magic treasures (`FabaoHandle`,
// `fabaoHandle` in the tables): `magic_data` (the treasures in list order with the one in use,
// `cindex`: a list that names none in use keeps the one held while it still lists it, else the
// first, and that one counts as in use; the pooled fragments; the hero's gold, qiling and divine
// power as last shown), the last detail and current-treasure records, which the readers only store
// and the requests' completions merge into the entry they concern (a record without its identity
// part keeps the entry's name and look); the treasure requests and the opener `MagicKey_Open` (icon
// 28, quick entry 9). Its screen `fabao2` (`FabaoScreen`, its panels `fabaomain`, `fabaomain1`,
// `fabaomain2` with the page view of cells `fabaoliebiao2`, and `fabaomain3`, each a page of its
// own) takes turns between the upgrade view and the grid, with the picture of the treasure in use
// flying between them (its animation held on frame 0); it redraws in the completions of its own
// requests (the readers only store) and when the marks change; the divine-power bar steps 1 every
// 0.05 s to the value bought, up or down, on a timer the screen owns, and the 1 s countdown jumps
// it; the grid's pages past its three dots light none. The mounts (`RideHandle`): the ridden mount
// `ride_data` (its name, figure, follow state, description and fragments change only with a full
// record), the shapes `ride_list` (rebuilt by each list push, which drops the details and unlock
// lines gathered; a detail for a shape the list lacks is dropped), the exclamation flags
// `Refresh_GT` of one push that the treasures (`ExcalmatoryMark`) and the shapes
// (`SetList_GT_ByRefresh`) take when a screen applies them, the mount requests (one follow toggle
// out at a time; its answer sets the state asked for, since the request only toggles) and the
// opener `Ride_Open`. The mount screen `zuoqi` (`MountScreen`, opened by `Ride_Main` when
// `Ride_Open`'s request completes) holds its four panels as pages: the ridden mount `zuoqiLeft1`
// (`MountPanel`: the figure, the follow switch, the list button), the level-up panel `zuoqiRight1`
// (`LevelPanel`: once at the highest level its buttons stay off while the screen is open), the
// shapes `zuoqiLeft2` (`ShapesPanel`: the page view of cells `zuoqi2`, the dots of up to four
// pages, none lit past four, the lock chains and the unlock's watcher) and the detail `zuoqiRight2`
// (`ShapePanel`: unlock or ride); it draws in the completions of its own requests, follows the
// follow answer and the marks, fetches a shape's detail once a visit of the list, and keeps the
// mount view when the ridden mount is not among the shapes. The divine weapons (`SbHandle`,
// `sbHandle` in the tables): the weapon list `sbMagical` (replaced whole by each list push; a
// detail push fills the weapons it names, one the list lacks read to its end and dropped, a
// counts-only detail changing only the needed counts of the materials held), the owned material
// counts and the eight hint flags (a hint push tells the screens only the positions that changed);
// `sb_01_Open` empties all three for a new visit; the forge-or-refine request. Its overview `sb_01`
// (`WeaponOverview`) follows it: the eight slots with the stage's grade and stars
// (`returnEquipgradeAndStar`, `starPicture`), the hint marks, the figure the check box dresses; a
// slot, also an empty one, opens the forge screen on its position, the details asked for once an
// opening. The forge and refine screen `sb_02` (`WeaponForge`, rows `sb_03`) follows it too: the
// weapon rows with their stages, stars and marks, the chosen weapon's figure (drawn only under a
// plain skeleton name; its particles by list position), its name as escaped rich text, stats, the
// material slots as the record counts them (the ordinary refine materials it has in slots 1 and 2,
// its extra one in slot 3, or its forge materials) with owned and needed counts, the extra-material
// check box and the action button, which a weapon at its top stage and a position without a weapon
// leave off; the counts push redraws the detail (a weapon just forged takes its forged look), a
// completed forge or refine the weapon's row. The library's one account-reset step (`reset.cpp`)
// empties the records of all its features.
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// The magic treasures: asks for the treasure in use and opens their screen when it comes.
inline constexpr OpenerName<> MagicKey_Open{"MagicKey_Open"};
// The mount screen: asks for the ridden mount and opens when it comes.
inline constexpr OpenerName<> Ride_Open{"Ride_Open"};
// The divine weapons: a new visit, the overview opening when the list comes.
inline constexpr OpenerName<> sb_01_Open{"sb_01_Open"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::treasure {

void installFabaoHandle(Client& client);
// The one account-reset step of the whole library (reset.cpp).
void installAccountReset(Client& client);
// The mounts: their records and pushes, the requests, the opener `Ride_Open` and the mount
// screen.
void installRideHandle(Client& client);
// The divine weapons (weapon_module.cpp).
void installWeapons(Client& client);

}  // namespace pilgrim::treasure
