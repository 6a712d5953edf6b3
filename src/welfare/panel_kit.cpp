/*
 * Draws the parts that offer panels have in common: claim state, head picture and award cells.
 * Each draw function sets widgets straight from the values it is given and keeps no state, so a
 * panel can call it again after a change. Rewards come in through the push reader as a count and
 * records, which then feed both the cells and the tips.
 */
#include "welfare/panel_kit.h"

#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/formats.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"

namespace pilgrim::welfare {

namespace {

constexpr float kIconScale = 0.6f;
constexpr int kTipsSize = 20;
constexpr const char* kHeadFolder = "img/";

}  // namespace

void setFuLiLingQu(std::int64_t state, host::Widget& button, host::Widget& mark) {
  if (state == 2) {
    button.setVisible(false);
    mark.setVisible(true);
    return;
  }
  const bool claimable = state == 1;
  button.setVisible(true);
  // Grey and touch are set both ways, so a button locked at state 0 comes back fully when its
  // state becomes 1.
  lists::setBtnGray(&button, !claimable);
  button.setTouchEnabled(claimable);
  mark.setVisible(false);
}

void setHeadPic(Client& client, host::Widget& widget, const std::string& name) {
  if (name.empty()) {
    widget.setVisible(false);
    return;
  }
  widget.setVisible(true);
  // The name is checked before it becomes part of a path; a refused one never reaches the folder
  // prefix.
  const std::string path = acceptPlainName(client, "welfare head picture", name)
                               ? kHeadFolder + name
                               : std::string(UpLoadManager::kPlaceholder);
  widget.setWidgetStateNode(
      0, client.host().factory().createSprite(client.host().extension().getFilePath(path)));
}

void drawAwardCell(Client& client, const AwardCell& cell, const rewards::RewardRecord* award) {
  // A cell lacking one of its three widgets is skipped whole, before anything in it changes.
  if (!cell.frame || !cell.icon || !cell.count) return;
  if (!award) {
    cell.frame->setVisible(false);
    return;
  }
  cell.frame->setVisible(true);
  // Picture 0 counts as a frame; only a negative number means none.
  if (award->frame_small >= 0) {
    lists::setPicture(cell.frame.get(), "ui", award->frame_small);
  } else {
    lists::showPicture(*cell.frame, std::nullopt);
  }
  lists::showPicture(*cell.icon, award->icon, kIconScale);
  cell.count->setString(award->numstr);
  Effects::ParticleOptions particle;
  particle.scaleX = kIconScale;
  particle.scaleY = kIconScale;
  client.get<Effects>().Particle_effect(
      award->particle >= 0 ? std::optional<int>(award->particle) : std::nullopt, cell.icon,
      particle);
}

void drawAwardCells(Client& client, const std::vector<AwardCell>& cells,
                    const std::vector<rewards::RewardRecord>& awards) {
  for (std::size_t k = 0; k < cells.size(); ++k) {
    // With four cells and two awards, cells 2 and 3 get null and hide; awards beyond the last cell
    // are not drawn.
    drawAwardCell(client, cells[k], k < awards.size() ? &awards[k] : nullptr);
  }
}

std::vector<rewards::RewardRecord> readAwards(PushReader& in) {
  return rewards::readRewards(in, in.b());
}

kit::Tip awardTip(const rewards::RewardRecord& award) {
  // The description is the server's text: it shows as itself.
  return kit::Tip{award.name, formats::ConvertRGB(award.namecolor),
                  richtext::paragraph({{award.desc, kTipsSize}})};
}

}  // namespace pilgrim::welfare
