// The install function of the arena: its handler, its opener and its screens.
//
// What the feature keeps and does: the arena (`PKHandle`): `PK_DATA` (the header of
// challenges left, cooldown and its price, the own record, the four rivals, the exchange goods, the
// ranking), emptied at each `PK_Main_Open` (the opener of quick entries 17-19 and icon 18) and by
// its account-reset step; its pushes store, and only the completion of the page's request opens the
// arena; a page view asked while another is out waits its turn, so no completion is lost, and
// goes, with its own page, the moment the one out completes or fails.
// The arena screen `jingji_01` (`ArenaScreen`: the header, the countdown `jjcCD` in red while the
// cooldown runs, the tabs with their pages `jingji_02` (`ChallengePage`, rivals `jingji_liebiao1`,
// the challenge animation before the challenge goes), `jingji_03` (`ReportPage`, log lines
// `jingji_04`, five more a pull) and `jingji_05` (`ExchangePage`, cells `jingji_06` of two goods);
// the report asks on every visit, the others once a screen), the ranking popup `jingji_07`
// (`RankingPopup`, rows `jingji_08`, fetched once a screen; a row opens its player by
// `ziliao_Open`, by name until player info is built) and the quantity dialog `jingji_09`
// (`ExchangeDialog`: the largest count by honour within the limit, a missing price giving the
// limit); the tournaments' screens, installed after the tournaments' records and set as their typed
// hooks: the decisive battle's qualifier `huodong_juezhan` (`QualifierScreen`, rows
// `huodong_liebiao7` ten a pull and `huodong_liebiao9`; opened by the activity join while
// `Bateselected` is 0 and by an opening record; the matching flag survives redraws; a ranking row
// opens its player on a tap without drag; Back shows an open hub again, else asks for one, and
// Back of a qualifier its record opened asks for the hub anew, open or not), the bracket
// `huodong_juezhan2` (`BracketScreen`: fifteen cells `huodong_juezhan3` made once into their
// slots, a decided match lighting the branch of its winner, no branch ever put out again, the
// buttons' rules applied in order so a decided match shows its view look, bet mode held by the
// screen across redraws; opened by the join once `Bateselected` is not 0 and by an opening bracket
// record; Back of a push-opened bracket sends nothing and asks for the hub anew, open or not) and
// its champion
// guess `huodong_gjcx` (`ChampionGuessPopup`, columns up to the first seed without a name; a placed
// bet names the seed in the bracket record); the cross-server knockout `huodong_kuafu04`
// (`KnockoutScreen`, `kuafu_knockout_screen.*`: fifteen cells `huodong_kuafu05` made once under
// their places and kept while it lives, every match's two lines drawn at each redraw so a corrected
// result puts out what it no longer lights, progress rows `huodong_kuafuliebiao4` with the current
// game's countdown; opened by a progress record after an opening bracket record and by the
// cross-server hub, which becomes the parent that Back shows again, else Back asks for the hub),
// its replay picker `huodong_gzxz` (`ReplayPicker`, at the touch, no lower than 5 pixels before the
// screen's scale) and champion guess `huodong_kuafucx` (`CrossGuessPopup`, the own pick marked on
// the player of that seed id); the cross-server hub `huodong_kuafumain` (`KuafuHubScreen`,
// `kuafu_hub_screen.*`: opened by `CrossSeverBattleOpen`'s completion and filled again by each
// stage record while open, hidden or not; a stage in state 0 cannot be entered; an enter's
// completion hides the hub and opens the stage's screen with the hub as its parent, the knockout
// and the final through the opener `openers::WeedoutMain`; its close takes the activity hub with it at once),
// its server list `huodong_kuafu02` (`AreaScreen`, rows `huodong_kuafuliebiao1` of three, the last
// row's empty cells hidden) and the qualification `huodong_kuafu03` (`QualificationScreen`,
// `kuafu_qualification_screen.*`: ranking rows `huodong_kuafuliebiao2` ten and ten more a pull, a
// refill keeping the rows loaded, log rows `huodong_kuafuliebiao3`, the countdown `battleCD` of a
// match window of at most 1800 s, the submitted lineup; every opening starts out of matching; Back
// shows its parent hub again, else asks for the hub anew; Close and Change lineup take the hub with
// them).
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// The arena on page 0 (challenge, the default), 1 (report) or 2 (exchange): asks the server,
// whose completion opens it.
inline constexpr OpenerName<std::optional<std::int64_t>> PK_Main_Open{"PK_Main_Open"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::arena {

void installArena(Client& client);  // module PKHandle
// The tournaments' screens, after the tournaments' records (module huodongHandle).
void installTournamentScreens(Client& client);

}  // namespace pilgrim::arena
