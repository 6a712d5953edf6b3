/*
 * Turns finger positions into drop targets and draws what a drag shows: a highlight on the cell
 * under the finger and a picture centred on it. The rectangles have to be measured or set before a
 * hit test, as a grid without them answers with no cell and no list. Cells count from 1 for
 * callers but are stored from 0. Highlight and picture are independent of each other, and reset()
 * takes both away while the rectangles stay.
 */
#include "lineup/slot_grid.h"

#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/widgets/richtext.h"

namespace pilgrim::lineup {

namespace {
constexpr int kFigurePicture = 2;
}

// World y grows upwards, so `below` comes off the bottom edge. Origin (100, 200), size 80x90,
// scale 1.5 and `below` 30 give left 100, right 220, bottom 170 and top 335.
HitRect hitRect(host::Point origin, host::Size size, float scaleX, float scaleY, float below) {
  return {origin.x, origin.x + size.width * scaleX, origin.y - below,
          origin.y + size.height * scaleY};
}

void FormationSlotGrid::measure(const std::vector<host::WidgetPtr>& frames,
                                const host::Widget* listArea, float scaleX, float scaleY) {
  cells_.clear();
  for (const auto& frame : frames) {
    cells_.push_back(hitRect(frame->convertToWorldSpace({0, 0}), frame->getContentSize(), scaleX,
                             scaleY, settings_.margin));
  }
  list_.reset();
  if (listArea && settings_.listArea) {
    list_ = hitRect(listArea->convertToWorldSpace({0, 0}), listArea->getContentSize(), scaleX,
                    scaleY, 0);
  }
}

void FormationSlotGrid::setRects(std::vector<HitRect> cells, std::optional<HitRect> list) {
  cells_ = std::move(cells);
  list_ = settings_.listArea ? list : std::nullopt;
}

std::optional<int> FormationSlotGrid::cellAt(host::Point p) const {
  for (std::size_t k = 0; k < cells_.size(); ++k) {
    const bool in = settings_.strictEdges ? cells_[k].holdsStrictly(p) : cells_[k].holds(p);
    if (in) return static_cast<int>(k) + 1;
  }
  return std::nullopt;
}

GridDrop FormationSlotGrid::dropAt(host::Point p) const {
  // The list keeps inclusive edges even when `strictEdges` is set; that setting reaches only the
  // cells.
  if (list_ && list_->holds(p)) return {GridDrop::Kind::List, 0};
  if (auto cell = cellAt(p)) return {GridDrop::Kind::Cell, *cell};
  return {};
}

void FormationSlotGrid::highlightAt(host::Point p, const std::vector<host::WidgetPtr>& holders) {
  highlightCell(cellAt(p), holders);
}

void FormationSlotGrid::highlightCell(std::optional<int> cell,
                                      const std::vector<host::WidgetPtr>& holders) {
  if (!cell) {
    removeHighlight();
    return;
  }
  // A finger moving inside one cell keeps the running highlight instead of restarting it.
  if (highlighted_ == cell) return;
  removeHighlight();
  const auto k = static_cast<std::size_t>(*cell - 1);
  if (k >= holders.size() || !holders[k]) return;
  highlightNode_ = client_.host().skeletonPlayer().createInUI(
      settings_.skeleton, settings_.highlight, settings_.highlightAt.x, settings_.highlightAt.y,
      true);
  if (highlightNode_) {
    highlightNode_->setScale(settings_.highlightScale);
    holders[k]->addChild(highlightNode_);
  }
  // Recorded even if no node was made, so the same cell is not tried again until the highlight is
  // removed or moves.
  highlighted_ = cell;
}

void FormationSlotGrid::removeHighlight() {
  // The node may have gone together with its holder, so it is detached only while live and
  // attached.
  if (highlightNode_ && highlightNode_->isLive() && highlightNode_->getParent()) {
    highlightNode_->removeFromParent();
  }
  highlightNode_.reset();
  highlighted_.reset();
}

void FormationSlotGrid::createPicture(host::Widget& parent, const std::string& actor,
                                      std::optional<HeroLook> heroLook) {
  removePicture();
  if (heroLook && settings_.dressedHero) {
    picture_ = richtext::Create_Pic(client_, kFigurePicture, actor);
    if (picture_) {
      auto& game = client_.host().game();
      game.call("initGameParticleSuitWithTable",
                {Value(picture_), Value(heroLook->school), Value(0)});
      game.call("changeEquipSystem", {Value(picture_), Value(heroLook->weapon), Value(0),
                                      Value(heroLook->wing), Value(heroLook->school), Value(true)});
    }
  } else {
    picture_ = client_.get<Effects>().Create_Pic_Dynamic(kFigurePicture, actor).node;
  }
  if (!picture_) return;
  pictureActor_ = actor;
  parent.addChild(picture_, 100);
}

void FormationSlotGrid::placePicture(host::Point p, float scaleX, float scaleY) {
  if (!picture_) return;
  const host::Size s = picture_->getContentSize();
  const float w = s.width * picture_->getScaleX(), h = s.height * picture_->getScaleY();
  // Dividing by the scale brings the touch point into the parent's units, then half the drawn size
  // comes off: x 600 at scale 1.5 with a drawn width of 100 gives 400 - 50 = 350.
  picture_->setPosition({p.x / scaleX - w / 2, p.y / scaleY - h / 2});
}

void FormationSlotGrid::removePicture() {
  if (picture_ && picture_->isLive() && picture_->getParent()) picture_->removeFromParent();
  picture_.reset();
  pictureActor_.clear();
}

void FormationSlotGrid::reset() {
  removeHighlight();
  removePicture();
}

}  // namespace pilgrim::lineup
