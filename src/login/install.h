// The install functions of the login road.
//
// What the feature keeps and does: the login road: saved accounts, server list,
// account management, registration, role choice and creation, notices and invitations (every
// invitation toast is an `InviteToastOf`: the slide in from the top edge, the 15 s wait, the answer
// and the close that comes once are the notice handler's, which holds each toast until it has
// slid out, so emptying the invitation lists at the screen reset closes none and each still
// answers and leaves; the notice banners' queues the screen reset drops while a banner already on
// the layer plays its own sequence to the end and leaves it; the duel's toast is its own, the guild's
// (`bangpai_yaoq`, `src/guild/invitation.*`) and the marriage's (`jh_06`) open through their
// openers `bangpai_yaoqing_Open` and `jh_06_Open` (declared in `notice_handle.h`), each showing
// the invitation the handler holds as pending).
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::login {

void installLoginScreens(Client& client);   // the login and server-choice screens
void installAccountScreen(Client& client);  // saved accounts
void installRegistration(Client& client);   // registration
void installNotices(Client& client);        // notices, banners and invitations
void installRoleCreation(Client& client);   // role creation
void installRoleChoice(Client& client);     // role choice
void installLoginHandle(Client& client);    // the login road's state and requests

}  // namespace pilgrim::login
