// The install functions of the login road.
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
