// The install functions of the network service's modules (the module table in
// src/modules/modules.cpp runs them in the layer's load order).
#pragma once

namespace pilgrim {

class Client;

void installPushDispatch(Client& client);     // the push dispatch and its module hooks
void installResponseService(Client& client);  // requests, completions and their slots
void installHandle(Client& client);           // the handler base's operations

}  // namespace pilgrim
