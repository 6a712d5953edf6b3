// The install functions of the escort carts and the Treasure Pavilion: their records, readers,
// requests, screens and the join dispatch's openers of activities 6 and 11.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::escort {

void installPavilion(Client& client);  // module huodongHandle
void installEscort(Client& client);    // module huodongHandle

}  // namespace pilgrim::escort
