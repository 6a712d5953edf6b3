/*
 * Turns the touches of a family of cells into a drag and drop. A touch first asks the owner
 * whether it counts; a press or a first move asks for a figure, moves then drag its picture and
 * light the cell below, and a release reports the outcome. `source_`, `held_` and `picture_` carry
 * the gesture from touch to touch. Rectangles, scale, holders and the picture's parent must be set
 * before the first touch, since hit tests, placement and the nodes rest on them.
 */
#include "kit/swap_grid.h"

#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/widgets/richtext.h"

namespace pilgrim::kit {

namespace {
constexpr int kFigurePicture = 2;
}

HitRect hitRect(host::Point origin, host::Size size, float scaleX, float scaleY, float below) {
  // The origin is already in world space, so only the size is scaled: origin (100, 200), size 80
  // by 90, scale 0.5 and `below` 30 give x 100 to 140 and y 170 to 245.
  return {origin.x, origin.x + size.width * scaleX, origin.y - below,
          origin.y + size.height * scaleY};
}

// ----------------------------------------------------------------- the gesture

void SwapGrid::touched(Touch t, int cell, host::Point p) {
  if (!owner_.answers(t)) return;
  switch (t) {
    case Touch::Down: {
      const auto figure = owner_.lift(cell, true);
      // The source is kept even when the cell refuses, so that a later move can ask the same cell
      // again under `liftOnMove`.
      source_ = cell;
      held_ = figure.has_value();
      if (!figure) return;
      // A figure a move left under the finger stays the one that follows.
      if (!picture_) createPicture(*figure);
      follow(p, true);
      owner_.lifted(cell);
      return;
    }
    case Touch::DragInside:
    case Touch::DragOutside: {
      const bool inside = t == Touch::DragInside;
      if (!held_) {
        if (!settings_.liftOnMove) return;
        // With no press on record a drag may begin only inside a cell; after a refused press the
        // source is asked, wherever the finger is now.
        if (!source_) {
          if (!inside) return;
          source_ = cell;
        }
        const auto figure = owner_.lift(*source_, false);
        if (!figure) return;
        held_ = true;
        if (!picture_) createPicture(*figure);
      }
      follow(p, inside || owner_.lightsOutside());
      return;
    }
    case Touch::UpInside: {
      const int from = source_.value_or(cell);
      const bool held = held_;
      if (held) {
        removeHighlight();
        removePicture();
      }
      // State is cleared before the owner is called, so `source()` and `holding()` already read as
      // ended inside `putBack`.
      source_.reset();
      held_ = false;
      owner_.putBack(from, held);
      return;
    }
    case Touch::UpOutside: {
      const int from = source_.value_or(cell);
      // A held figure whose picture could not be made counts as not dragged, and ends in `missed`
      // with false.
      const bool dragged = held_ && picture_;
      owner_.dropping(from);
      const GridDrop drop = dragged ? dropAt(p) : GridDrop{};
      if (dragged && settings_.holdsWhileMoving && drop.kind == GridDrop::Kind::Cell &&
          drop.cell != from) {
        // The figure waits under the finger for the server's answer; the owner resets.
        owner_.moved(from, drop.cell);
        return;
      }
      removeHighlight();
      removePicture();
      source_.reset();
      held_ = false;
      if (!dragged) {
        owner_.missed(from, false);
        return;
      }
      switch (drop.kind) {
        case GridDrop::Kind::List: owner_.droppedOnList(from); return;
        case GridDrop::Kind::Cell:
          // With `holdsWhileMoving` a drop on another cell has returned above, so this is the
          // source; without it `moved` may get equal `from` and `to`.
          if (settings_.holdsWhileMoving) {
            owner_.missed(from, true);  // its own cell: home again
          } else {
            owner_.moved(from, drop.cell);
          }
          return;
        case GridDrop::Kind::Nowhere: owner_.missed(from, true); return;
      }
      return;
    }
  }
}

void SwapGrid::carry(int cell, const Figure& figure, host::Point p) {
  source_ = cell;
  held_ = true;
  if (!picture_) createPicture(figure);
  follow(p, true);
}

void SwapGrid::follow(host::Point p, bool lit) {
  placePicture(p);
  if (lit) light(p);
}

void SwapGrid::light(host::Point p) {
  if (settings_.markStaysOnSource && source_) {
    highlightCell(cellAt(p).value_or(*source_));
    return;
  }
  highlightAt(p);
}

void SwapGrid::reset() {
  removeHighlight();
  removePicture();
  source_.reset();
  held_ = false;
}

// Unlike `reset`, this leaves `source_` and `held_` alone: a release outside that follows finds no
// picture and reports `missed` with false.
bool SwapGrid::cancel() {
  removeHighlight();
  if (!picture_) return false;
  removePicture();
  return true;
}

// ----------------------------------------------------------------- the rectangles

void SwapGrid::measure(const std::vector<host::WidgetPtr>& frames, const host::Widget* listArea,
                       float scaleX, float scaleY) {
  setScale(scaleX, scaleY);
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

void SwapGrid::setRects(std::vector<HitRect> cells, std::optional<HitRect> list) {
  cells_ = std::move(cells);
  list_ = settings_.listArea ? list : std::nullopt;
}

std::optional<int> SwapGrid::cellAt(host::Point p) const {
  // The margin can make a cell overlap the one beneath: if cell 0 reaches down to y 70 and cell 1
  // up to 90, y 80 goes to cell 0.
  for (std::size_t k = 0; k < cells_.size(); ++k) {
    const bool in = settings_.strictEdges ? cells_[k].holdsStrictly(p) : cells_[k].holds(p);
    if (in) return static_cast<int>(k);
  }
  return std::nullopt;
}

GridDrop SwapGrid::dropAt(host::Point p) const {
  if (list_ && list_->holds(p)) return {GridDrop::Kind::List, 0};
  if (auto cell = cellAt(p)) return {GridDrop::Kind::Cell, *cell};
  return {};
}

// ----------------------------------------------------------------- the highlight

void SwapGrid::highlightAt(host::Point p) { highlightCell(cellAt(p)); }

void SwapGrid::highlightCell(std::optional<int> cell) {
  if (!cell) {
    removeHighlight();
    return;
  }
  if (highlighted_ == cell) return;
  removeHighlight();
  const auto k = static_cast<std::size_t>(*cell);
  if (*cell < 0 || k >= holders_.size() || !holders_[k]) return;
  highlightNode_ = client_.host().skeletonPlayer().createInUI(
      settings_.skeleton, settings_.highlight, settings_.highlightAt.x, settings_.highlightAt.y,
      true);
  if (highlightNode_) {
    highlightNode_->setScale(settings_.highlightScale);
    holders_[k]->addChild(highlightNode_);
  }
  // Set even if no node came back, so moves within the cell do not ask for one each time.
  highlighted_ = cell;
}

void SwapGrid::removeHighlight() {
  // The node may have gone with its holder already, so it is detached only while live and
  // parented.
  if (highlightNode_ && highlightNode_->isLive() && highlightNode_->getParent()) {
    highlightNode_->removeFromParent();
  }
  highlightNode_.reset();
  highlighted_.reset();
}

// ----------------------------------------------------------------- the picture

void SwapGrid::createPicture(const Figure& figure) {
  removePicture();
  if (!parent_) return;
  if (figure.heroLook && settings_.dressedHero) {
    picture_ = richtext::Create_Pic(client_, kFigurePicture, figure.actor);
    if (picture_) {
      const HeroLook& look = *figure.heroLook;
      auto& game = client_.host().game();
      game.call("initGameParticleSuitWithTable", {Value(picture_), Value(look.school), Value(0)});
      game.call("changeEquipSystem", {Value(picture_), Value(look.weapon), Value(0),
                                      Value(look.wing), Value(look.school), Value(true)});
    }
  } else {
    picture_ = client_.get<Effects>().Create_Pic_Dynamic(kFigurePicture, figure.actor).node;
  }
  if (!picture_) return;
  pictureActor_ = figure.actor;
  parent_->addChild(picture_, 100);
}

void SwapGrid::placePicture(host::Point p) {
  if (!picture_) return;
  const host::Size s = picture_->getContentSize();
  const float w = s.width * picture_->getScaleX(), h = s.height * picture_->getScaleY();
  // Dividing by the scale brings the touch into the parent's units before half the drawn size is
  // taken off: x 400 at scale 0.8 is 500, and a width of 100 puts the picture at 450.
  picture_->setPosition({p.x / scaleX_ - w / 2, p.y / scaleY_ - h / 2});
}

void SwapGrid::removePicture() {
  if (picture_ && picture_->isLive() && picture_->getParent()) picture_->removeFromParent();
  picture_.reset();
  pictureActor_.clear();
}

}  // namespace pilgrim::kit
