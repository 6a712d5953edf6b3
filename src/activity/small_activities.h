// The install functions of the small activities: the vitality points, the operator posts and
// the upcoming-reward popup.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::activity {

void installVitality(Client& client);        // module ActivityHandle
void installPosts(Client& client);           // module yyHandle
void installUpcomingReward(Client& client);  // module jjhd_01_data

}  // namespace pilgrim::activity
