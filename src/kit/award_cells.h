// The award panel pieces: a claim button's three states, a panel's head picture and the award
// cells of a row (an offer's tiers, a day's gifts). The look of an award comes from its record
// (`rewards::awardLook`), so the cells draw whatever gives one.
//
//   kit::drawAwardCells(client(), {{w(R::icon1), w(R::frame1), w(R::count1)}, ...},
//                       rewards::awardLooks(tier.awards));
//   kit::setFuLiLingQu(tier.isLingQu, *w(R::claim), *w(R::claimed));
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/constants.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

namespace kit {

// `setFuLiLingQu(state, button, mark)`: 1 claimable (the button in normal colours, touchable), 2
// claimed (the button hidden, the claimed mark shown), anything else locked (the button greyed
// and untouchable).
void setFuLiLingQu(std::int64_t state, host::Widget& button, host::Widget& mark);

// `setHeadPic(widget, name)`: no name hides the widget; else it shows "img/" + name as a sprite.
// The name is the server's: only a plain file name is read, anything else shows the placeholder
// and is logged as `what`'s.
void setHeadPic(Client& client, host::Widget& widget, const std::string& name,
                std::string_view what);

// What an award cell shows: the small frame (an index of the "ui" atlas, none below 0), the icon,
// the count text ("" for one) and the particle (none below 0).
struct AwardLook {
  int frame = -1;
  std::optional<PictureSpec> icon;
  std::string count;
  int particle = -1;
};

// An award cell of a row: its icon, its frame (the cell shows while the frame shows) and its
// count label.
struct AwardCell {
  host::WidgetPtr icon, frame, count;
};
// Cell k shows award k: the frame with the award's small frame, the icon at scale 0.6 with the
// award's particle, the count text; a cell without an award hides its frame.
void drawAwardCells(Client& client, const std::vector<AwardCell>& cells,
                    const std::vector<AwardLook>& awards);
void drawAwardCell(Client& client, const AwardCell& cell, const AwardLook* award);

}  // namespace kit
}  // namespace pilgrim
