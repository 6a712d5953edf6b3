// The install functions of the small activities: the vitality points, the operator posts, the
// upcoming-reward popup, the demon-subduing record, the lock-demon tower and the money tree, and
// the tournaments' records.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::activity {

void installVitality(Client& client);        // module ActivityHandle
void installPosts(Client& client);           // module yyHandle
void installUpcomingReward(Client& client);  // module jjhd_01_data
// Both after the activity handler and its join dispatch (module huodongHandle).
void installDemonRecord(Client& client);
void installTowerAndTree(Client& client);
// The two tournaments' records and requests (module huodongHandle).
void installTournaments(Client& client);

}  // namespace pilgrim::activity
