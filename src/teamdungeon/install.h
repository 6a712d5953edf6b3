// The install function of the team dungeon: its records and pushes, the room, the partner
// picker, the lobby and the create screen, the activity join's id 8 and quick entry 42.
#pragma once

namespace pilgrim {
class Client;
}

namespace pilgrim::teamdungeon {

void installTeamDungeon(Client& client);

}  // namespace pilgrim::teamdungeon
