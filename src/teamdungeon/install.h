// The install function of the team dungeon: its records and pushes, the room, the partner
// picker, the lobby and the create screen, the activity join's id 8 and quick entry 42.
//
// What the feature keeps and does: the team dungeon (activity 8), and what every
// dungeon room shares (`room_ops.h`: `RoomSeats<N>`, the seat record's reader, the member changes
// of ops 1-6 read whole and refused with a log line; the cells and seats are drawn by the kit's
// room seats, `kit/room_seats.h`): `TeamDungeonHandle`, its three readers
// (the room push with its seven operations into the room record: a push is read whole, and one that
// ends early, names a seat outside 0-2 or a cell outside 0-5, or changes a room before its snapshot
// is logged and changes nothing; the lobby's list push, appended to the full list or replacing the
// search results; the dungeons a team can be made for), the team requests (the lobby's page request
// with a failure step that frees the paging), the cancel of the captain's drag by a room change
// (`ChangeFlag`); it notifies `RoomChange`; its account-reset step empties every team record. The
// room `huodong_drfb2` (`RoomScreen`: seats and cells redrawn one at a time from the record; a
// create or join that completes while it shows (a chat link into another team) has the handler
// notify `Entered`, and the room draws itself whole again, its drag ended and a member's button by
// his own ready state; every close sending the exit request once; the captain's drag on the kit's `kit::SwapGrid` with
// strict edges, a release on another cell sending the move and anywhere else putting the figure
// back), the partner picker `huodong_drfb3` (`PartnerPicker`, rows `huodong_liebiao12`;
// `openForCouple` for the couple room, which sends the couple's change and clears the couple room's
// own flag), the lobby `huodong_drfb` (`LobbyScreen`, rows `huodong_liebiao10` of two teams: pages
// appended at the list's end, one request out at a time and a 4 s pause, a search by number, joins
// by the team a row shows, quick join cooling down 10 s, hidden while the room shows and reloaded
// from page 1 after it) and the create screen `huodong_chuangjianfuben` (`CreateScreen`, rows
// `huodong_liebiao14`: locked dungeons grey and chained). The activity join's id 8 (its records
// emptied before the join, the lobby on its completion) and the opener `PepCopy_EnterFromChat`
// (quick entry 42) are typed.
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// A chat link's team: joins that team-dungeon team; the room opens when the server answers.
inline constexpr OpenerName<std::int64_t> PepCopy_EnterFromChat{"PepCopy_EnterFromChat"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::teamdungeon {

void installTeamDungeon(Client& client);

}  // namespace pilgrim::teamdungeon
