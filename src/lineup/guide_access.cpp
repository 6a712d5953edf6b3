/*
 * Forwards the guide's two replay calls to the lineup screen's static functions, so callers need
 * only the small header.
 */
#include "lineup/guide_access.h"

#include "lineup/lineup_screen.h"

namespace pilgrim::lineup {

void GuideScriptWaitSlitherIndex(Client& client, std::int64_t source) {
  LineupScreen::GuideScriptWaitSlitherIndex(client, source);
}

void GuideScriptWaitSlither(Client& client, float x, float y, std::int64_t phase, bool drop) {
  LineupScreen::GuideScriptWaitSlither(client, x, y, phase, drop);
}

}  // namespace pilgrim::lineup
