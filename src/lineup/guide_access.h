// What the new-player guide asks of the lineup: the drag replay of a guide drag step (the source
// cell, then the touch's phases). Nothing while the lineup is not open.
#pragma once

#include <cstdint>

namespace pilgrim {
class Client;
}

namespace pilgrim::lineup {

void GuideScriptWaitSlitherIndex(Client& client, std::int64_t source);
void GuideScriptWaitSlither(Client& client, float x, float y, std::int64_t phase, bool drop);

}  // namespace pilgrim::lineup
