// What the offer panels share: the reward state of a claim button, the head picture, the award
// cells of a row and their tips.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/proxy.h"
#include "host/widget.h"
#include "kit/tip_cells.h"
#include "network/push_reader.h"
#include "rewards/rewards.h"

namespace pilgrim {

class Client;

namespace welfare {

// `setFuLiLingQu(state, button, mark)`: 1 claimable (the button in normal colours, touchable), 2
// claimed (the button hidden, the claimed mark shown), anything else locked (the button greyed
// and untouchable).
void setFuLiLingQu(std::int64_t state, host::Widget& button, host::Widget& mark);

// `setHeadPic(widget, name)`: no name hides the widget; else it shows "img/" + name as a sprite.
// The name is the server's: only a plain file name is read, anything else shows the placeholder.
void setHeadPic(Client& client, host::Widget& widget, const std::string& name);

// An award cell of a row: its icon, its frame (the cell shows while the frame shows) and its
// count label.
struct AwardCell {
  host::WidgetPtr icon, frame, count;
};
// Cell k shows award k: the frame with the item's small frame, the icon at scale 0.6 with the
// item's particle, the count text; a cell without an award hides its frame.
void drawAwardCells(Client& client, const std::vector<AwardCell>& cells,
                    const std::vector<rewards::RewardRecord>& awards);
void drawAwardCell(Client& client, const AwardCell& cell, const rewards::RewardRecord* award);

// The award count byte and that many rewards.
std::vector<rewards::RewardRecord> readAwards(PushReader& in);

// The tip of an award: its name in its colour over its description.
kit::Tip awardTip(const rewards::RewardRecord& award);

}  // namespace welfare
}  // namespace pilgrim
