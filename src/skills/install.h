// The install functions of the skills and the spirit: their records and pushes, the openers and
// their screens.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::skills {

void installSkillHandle(Client& client);
void installSpiritHandle(Client& client);

}  // namespace pilgrim::skills
