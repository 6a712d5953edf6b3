/*
 * Puts award data onto widgets the caller already holds. Nothing is remembered between calls: what
 * shows depends on the arguments alone, so a panel redraws by calling again. A row is drawn cell
 * by cell, and a cell's frame decides whether it shows.
 */
#include "kit/award_cells.h"

#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/widgets/lists.h"

namespace pilgrim::kit {

namespace {

constexpr float kIconScale = 0.6f;
constexpr const char* kHeadFolder = "img/";

}  // namespace

void setFuLiLingQu(std::int64_t state, host::Widget& button, host::Widget& mark) {
  // Touch and grey stay as they were under the hidden button; the next call with another state
  // sets both again.
  if (state == 2) {
    button.setVisible(false);
    mark.setVisible(true);
    return;
  }
  const bool claimable = state == 1;
  button.setVisible(true);
  lists::setBtnGray(&button, !claimable);
  button.setTouchEnabled(claimable);
  mark.setVisible(false);
}

void setHeadPic(Client& client, host::Widget& widget, const std::string& name,
                std::string_view what) {
  if (name.empty()) {
    widget.setVisible(false);
    return;
  }
  widget.setVisible(true);
  // The name is checked before the folder is prepended, so a refused name never becomes part of a
  // path.
  const std::string path = acceptPlainName(client, what, name)
                               ? kHeadFolder + name
                               : std::string(UpLoadManager::kPlaceholder);
  widget.setWidgetStateNode(
      0, client.host().factory().createSprite(client.host().extension().getFilePath(path)));
}

void drawAwardCell(Client& client, const AwardCell& cell, const AwardLook* award) {
  // All three widgets are dereferenced below, so a cell lacking one is left untouched, even when
  // it has no award.
  if (!cell.frame || !cell.icon || !cell.count) return;
  if (!award) {
    cell.frame->setVisible(false);
    return;
  }
  cell.frame->setVisible(true);
  if (award->frame >= 0) {
    lists::setPicture(cell.frame.get(), "ui", award->frame);
  } else {
    // Clears the frame's picture while the frame stays visible, because hiding it would hide the
    // cell.
    lists::showPicture(*cell.frame, std::nullopt);
  }
  lists::showPicture(*cell.icon, award->icon, kIconScale);
  cell.count->setString(award->count);
  Effects::ParticleOptions particle;
  particle.scaleX = kIconScale;
  particle.scaleY = kIconScale;
  client.get<Effects>().Particle_effect(
      award->particle >= 0 ? std::optional<int>(award->particle) : std::nullopt, cell.icon,
      particle);
}

void drawAwardCells(Client& client, const std::vector<AwardCell>& cells,
                    const std::vector<AwardLook>& awards) {
  for (std::size_t k = 0; k < cells.size(); ++k) {
    // With 5 cells and 3 awards, cells 3 and 4 get null and hide; awards beyond the last cell are
    // not drawn.
    drawAwardCell(client, cells[k], k < awards.size() ? &awards[k] : nullptr);
  }
}

}  // namespace pilgrim::kit
