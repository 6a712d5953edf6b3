// The install functions of the player info: the friends, the rankings and the nearby players,
// another player's view, the own profile and the flowers, and the share prompt.
//
// What the feature keeps and does: the player info, above the system menu in the
// chain (it links `sysmenu`: the customer service still to come here sends through
// `GamesetHandle::sentMessageService`; and `recharge`: the profile's gift-code button opens the
// gift-code dialog, whose code it sends): the friends (`GoodFriendHandle`: `goodfriend_data`, the
// friend list and the requests, each replaced whole by its push; the friend count, which an
// accepted request raises until the next friend list; the seven requests, whose accept and refuse
// completions take the request out and notify `FriendChange`; a deleted friend leaves the list and
// the count through `friendDeleted`, which the player action menu asks for only when it came from
// the friends screen; the openers `GoodFriend_Open` and `GoodFriend_Main`; its account-reset step
// empties both lists) and the friends screen `haoyou_main` (`FriendsScreen`, its tab pages
// `haoyou_haoyouliebiao` and `haoyou_haoyoushenqing` on `PageOf`, filed for the guide under the
// screen; rows `haoyou_liebiao1`/`2`, 10 and 10 more a pull; an accept refused at 50 friends with
// nothing sent; an answered request, and a deleted friend to the left, slides out while its list
// takes no touches; the friend list asked for again at the switch back after an accept) with the
// add-friend popup `haoyou_tianjia`; the rankings (`RankHandle`: `rank_data`, exactly the classes
// of the last class-list push, each with its ranking once fetched; `detail_data`, the ranking read
// last, its own row marked by the hero's id or guild; one class ranking on its way at a time, a
// class chosen meanwhile asked for when it has come, so each class caches its own; the opener
// `Rank_Open`; it notifies `RankChange`) and their screen `paihang_main` (`RankScreen`, class rows
// `paihangbang_liebiao1`, ranking rows `paihangbang_liebiao2`, 10 and 10 more a pull; the own row
// yellow and refused; the player action menu on a row with the actions of its ranking; a guild
// applied to, or withdrawn from, through the menu marks its row and the cached ranking
// (`RankHandle::markApplied`)); the nearby players (`AroundHandle`: `around_data`, the players of
// every page since the opening and the scene's NPCs, a later NPC block replacing them whole; the
// page request, the opener `Around_Open` and the host entry "Around_Open", the menu on a player
// tapped in the world) and their screen `zhouwei_main` (`AroundScreen`, rows `zhouwei_liebiao1` and
// `zhouwei_liebiao2`: the scene badge by `MainFace.getSceneName`, a page more a pull, locked 5 s by
// a countdown of the screen; an NPC tap walks the hero there with `ExtensionLib.setHeroToMove` and
// closes the screen). Each handler's account-reset step empties its records.
#pragma once

#include "framework/openers.h"

// The openers this feature registers, by the names the tables give.
namespace pilgrim::openers {
// The own profile: asks for it, whose completion opens it.
inline constexpr OpenerName<> gerenziliao_Open{"gerenziliao_Open"};
// The friends screen: forgets what was read and opens on the friend list once it comes.
inline constexpr OpenerName<> GoodFriend_Open{"GoodFriend_Open"};
// The friends screen on tab 0 (friends) or 1 (requests), once that list comes.
inline constexpr OpenerName<std::int64_t> GoodFriend_Main{"GoodFriend_Main"};
// The rankings: the classes and the first class asked anew; the screen opens when they come.
inline constexpr OpenerName<> Rank_Open{"Rank_Open"};
// The nearby players: page 1 asked for; the screen opens when it comes.
inline constexpr OpenerName<> Around_Open{"Around_Open"};
}  // namespace pilgrim::openers

namespace pilgrim {
class Client;
}

namespace pilgrim::playerinfo {

void installFriends(Client& client);
void installPlayerView(Client& client);  // module ChakanHandle
void installShare(Client& client);       // module fx_01_data
void installRank(Client& client);
void installAround(Client& client);

}  // namespace pilgrim::playerinfo
