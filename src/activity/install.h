// The install function of the activities: the activity handler and its state, the join
// dispatch, the hub and its screens.
//
// What the feature keeps and does: the activities: the activity handler
// `HuodongHandle` (`huodongHandle`: the hub's pushes and requests, the shared activity state
// `activity_Data`, emptied whole by each list push and the account resets; every activity keeping
// records of its own binds its readers under `huodongHandle.` names with `bindReader` and empties
// them when it hears of an emptying through `onEmptied`), the join dispatch `JoinDispatch`
// (`Joinactivitys`; each activity registers the opener of its id under the name `join.h` gives it), the hub
// `huodong_mian` (`HubScreen`, with `Activitys_Back1`, and `backToHub`/`closeHub`, the Back and
// Close the activity screens end with: an open hub shows again, else it is asked for and the walk
// stops (`askForHub`, which a screen the server opened uses alone); a hub whose list an emptying
// took ignores touches), the settlement `huodong_jiesuan` (`SettlementScreen`) and the
// demon-king overlay `huodong_mowangsl` on the main face
// (`DemonOverlay`, no screen; closed by the activities' step of the host's screen reset and
// the main face's hook `Mainface::demonSceneLeft`); the small activities: the daily vitality (`ActivityHandle`: the last whole
// vitality push, the chest claim that opens the chest-reward popup and marks the chest claimed, the
// opener `Activity_Open`; the screen `huoyuedu_main` with its task rows `huoyuedu_liebiao` shows
// the record as it was when it opened and redraws only a claimed chest), the operator posts
// (`PostsHandle`, the push reader `yyHandle.getNoticeData`, the opener `yunying_Open` and the
// take-part button's jump or join; the screen `yy_main` with its rows `yy_liebiao1`, filled again
// by every posts push; a post picture is read only under a plain file name) the upcoming-reward
// popup `jjhd_01` (opener `jjhd_open`, over the main face's record; a tap outside its panel closes
// it), the demon-subduing record (`XiangmoluHandle`: the bosses, the description pushed before it
// is fitted to a boss, the record's requests; the screen `huodong_xiangmolu` with its boss rows
// `huodong_liebiao2`, opened by the join of activity 0 or by a description that names a boss; a
// fetched description shows only while its boss is selected, and a boss the list lacks selects
// none), and the lock-demon tower and money tree (`TowerHandle`: their last pushes and requests,
// the opener `MoneyTreeOpen`; the tower `huodong_suoyaota` with its floors opened by the hero's
// level, and the tree `huodong_yaoqianshu`, whose busy flag and shake countdowns are the screen's
// own, so a tree torn down mid-shake leaves the next one free), and the two tournaments' records
// (`TournamentHandle`, `tournament.h`: the decisive qualifier and bracket, the gold inspire, the
// champion guesses, the cross-server stages, servers, qualification and knockout groups, all read
// whole before they are stored, a bracket with more than eight seeds, more results than its rounds
// or a group outside 0-8 refused; the bracket model both brackets share, `buildBracket`, the result
// codes and the progress rows; the thirteen requests, the opener `CrossSeverBattleOpen`; the
// tournament screens follow its `changes` (each push names what it changed) and are opened through
// the opener registry by the names `tournament.h` declares, which the arena registers (a build
// without them calls the openers by name); the gold inspire and the
// guesses outlive an emptying of `activity_Data` and go at the change of account). Each of these
// records goes with every emptying of `activity_Data` (`onEmptied`) and at the change of account,
// and a screen drawn from a record that went ignores touches.
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// The activity hub: asks the server, whose description push opens it.
inline constexpr OpenerName<> huodong_Open{"huodong_Open"};
// The join of an activity by its id, with the mode (1 hides the activity screen's Back button)
// and what runs in the join's completion before the activity screen opens.
inline constexpr OpenerName<std::int64_t, std::optional<std::int64_t>, std::function<void()>>
    Joinactivitys{"Joinactivitys"};
// The daily vitality: asks the server, whose completion opens the screen.
inline constexpr OpenerName<> Activity_Open{"Activity_Open"};
// The operator posts: asks the server, whose posts push opens the screen.
inline constexpr OpenerName<> yunying_Open{"yunying_Open"};
// The upcoming-reward popup over the main face's record.
inline constexpr OpenerName<> jjhd_open{"jjhd_open"};
// The money tree: asks for its view, whose completion opens it.
inline constexpr OpenerName<> MoneyTreeOpen{"MoneyTreeOpen"};
// The cross-server tournament: asks for its stages, whose completion opens its hub.
inline constexpr OpenerName<> CrossSeverBattleOpen{"CrossSeverBattleOpen"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::activity {

void installActivity(Client& client);

}  // namespace pilgrim::activity
