// The install function of the marriage feature: its handler and readers, the hall, the proposal,
// the invitation toast, the certificate, the couple overlay, the activity join's id 9 and the
// quick entries that lead into it.
//
// What the feature keeps and does: the marriage (activity 9, above the activity
// hub, the guild and the team dungeon): `MarryHandle` (`marryHandle` in the tables): the own
// marriage `marry_data` (the spouse, anniversary and intimacy written only by a hall push that says
// there is a spouse), the weddings and contests `marry_marrylist` (replaced whole by each hall
// push; a row push changes the first row with its id, its name kept, or takes the row out only
// while the hall is open, and an id in no row is dropped), the proposal candidates
// `marry_friendlist`, the two spouses of the couple push; each push read whole before it is stored;
// the marriage requests; it notifies `MarryChange`, and its account-reset step empties every one of
// these records. The hall `jh_01` (`HallScreen`, rows `jh_02`; the join dispatch's typed opener of
// id 9, `jh_01_Main`): the own name, power and figure, the spouse or "无", "无", "--" with the
// married and unmarried groups, the rows with their kind, state, join pictures and gender icon, the
// countdown "jh01" whose rows count from a tick base kept by the handler in wall-clock seconds (so
// a redraw that restarts the tick never makes a row jump up) and ask for their row every second
// once run out; the join by the row the list reported, the highlight, no confirm for the divorce,
// the rules of topic 11, Back through `Activitys_Back1` and Close with the hub; quick entry 45
// (`marry_joinbwzq`) joins without the hall. The proposal `jh_04` (`ProposalScreen`, rows `jh_05`,
// opened by the completion of the candidates' request: the first candidate chosen at every fill, a
// row touched chosen, propose sending its id and closing at the answer, "请选择一个求婚对象" with none); the
// invitation toast `jh_06` (`MarryInviteToast`, an `InviteToastOf` opened through the opener
// `jh_06_Open` on the notice handler's pending invitation: kind 3 accepted jumps to quick entry 48 with no answer);
// the certificate `jh_07` (`CertificateScreen`, the host's "marry_jh_07_Open": the names by
// `fillAnimationName`, closable once unrolled, a skeleton without a length counting as none, so it
// can always be closed); the couple overlay `jh_08` (`CoupleOverlay`, no screen: made anew on the
// main face at each couple push while `ExtensionLib.getSceneType` answers 3, removed by the host's
// "marry_jh_08_Close" and by the account reset). The couple room: `CoupleRoom` (its push keeps the
// table's name `marryHandle.InitMarryCopyRoom`): `MarryCopy_Data` (the dungeon shown, the header
// number, two seats and six cells, on the rooms' shared `RoomSeats`) and `MarryCopy_List`,
// outliving the room; its snapshot, the shared member changes (`applyRoomOp`, which here also
// refuses an exchange out of an empty cell) and its own dungeon change; its requests; notifies
// `RoomChange`; an account-reset step of its own. The room `jh_tongxin` (`CoupleRoomScreen`;
// `EnterMarryCopy`, `EnterMarryCopyForChat` typed for the hall and quick entries 47, 48): the hall
// hidden at the completion, a room entered while it shows drawn whole again on the records'
// `Entered` (its drag and `ChangeFlag` ended, a member's button by his own ready state), seats and
// cells drawn by the kit's room seats, the captain's drag (a `kit::SwapGrid` on the
// rooms' `roomCells` settings; a figure a refused move left goes at the
// next touch down), `ChangeFlag` kept by the screen, the dungeon picker `jh_tongxin1`
// (`CoupleDungeonPicker`, rows `jh_tongxin2`), the team's partner picker in couple mode; every
// close sends the exit once, Exit shows the hall again and joins activity 9 anew, Close also closes
// the hall and the hub.
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// A wedding or marriage contest joined from a link: its id and contest flag.
inline constexpr OpenerName<std::optional<std::int64_t>, std::optional<std::int64_t>>
    marry_joinbwzq{"marry_joinbwzq"};
// The couple dungeon room, created (quick entry 47) or the spouse's entered (48); the room opens
// when the server answers.
inline constexpr OpenerName<> EnterMarryCopy{"EnterMarryCopy"};
inline constexpr OpenerName<> EnterMarryCopyForChat{"EnterMarryCopyForChat"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::marriage {

void installMarriage(Client& client);  // module marryHandle

}  // namespace pilgrim::marriage
