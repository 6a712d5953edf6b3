// The drag-and-drop placement grid (`FormationSlotGrid`): the hit rectangles of a row of cells and
// of a list area, the picture that follows the finger and the drop-target highlight. The lineup
// screen's six cells use it, and so can any seat grid that drags members between cells and a list:
// the margin below each cell, whether there is a list area, the highlight's scale and whether the
// hero's dragged picture wears the hero's look are its settings.
//
// Rectangles are measured when the grid is laid out (at opening) and kept while the screen stays
// open: a cell's rectangle runs from its frame's world origin to the origin plus the frame's size
// times the screen scale, and `margin` further down (not scaled); the list area has no margin.
// Every bound is inclusive, unless the grid's settings ask for strict edges (a point on an edge
// then lies in no cell). Cells are tested in order and the first that holds the point wins; a
// drop tests the list area before the cells.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/widget.h"

namespace pilgrim {

class Client;

namespace lineup {

struct HitRect {
  float left = 0, right = 0, bottom = 0, top = 0;
  bool holds(host::Point p) const {
    return left <= p.x && p.x <= right && bottom <= p.y && p.y <= top;
  }
  bool holdsStrictly(host::Point p) const {
    return left < p.x && p.x < right && bottom < p.y && p.y < top;
  }
};

// A rectangle from a frame's world origin and size at the screen scale, `below` further down.
HitRect hitRect(host::Point origin, host::Size size, float scaleX, float scaleY, float below);

struct SlotGridSettings {
  float margin = 30;               // below each cell's frame
  bool listArea = true;            // drops can take a member off onto a list area
  float highlightScale = 1;        // the drop highlight's scale
  bool dressedHero = true;         // the hero's dragged picture wears the hero's look
  std::string skeleton = "zhenxingtexiao";  // the markers' skeleton file
  std::string highlight = "zhenxing";       // the drop highlight's animation
  host::Point highlightAt{74, 45};
  bool strictEdges = false;        // a point on a rectangle's edge lies in no cell
};

// Where a release lands.
struct GridDrop {
  enum class Kind { Nowhere, List, Cell };
  Kind kind = Kind::Nowhere;
  int cell = 0;  // 1-n for Kind::Cell
};

class FormationSlotGrid {
 public:
  FormationSlotGrid(Client& client, SlotGridSettings settings)
      : client_(client), settings_(std::move(settings)) {}

  const SlotGridSettings& settings() const { return settings_; }

  // ----- the rectangles
  // Measures the cells from their frames (in cell order) and the list area.
  void measure(const std::vector<host::WidgetPtr>& frames, const host::Widget* listArea,
               float scaleX, float scaleY);
  // The rectangles as measured, for a grid laid out by hand.
  void setRects(std::vector<HitRect> cells, std::optional<HitRect> list);
  // The first cell (from 1) whose rectangle holds the point.
  std::optional<int> cellAt(host::Point p) const;
  // A release: the list area first, then the cells.
  GridDrop dropAt(host::Point p) const;

  // ----- the drop highlight, on the marker holder of the cell under the finger
  // `holders` are the cells' marker holders in cell order.
  void highlightAt(host::Point p, const std::vector<host::WidgetPtr>& holders);
  // The highlight on cell `cell` (from 1); none when the cell is none.
  void highlightCell(std::optional<int> cell, const std::vector<host::WidgetPtr>& holders);
  void removeHighlight();
  std::optional<int> highlighted() const { return highlighted_; }

  // ----- the dragged picture, at most one, on `parent`
  // A member's picture (picture 2 of its actor); with `heroLook` the hero's dressed look.
  struct HeroLook {
    std::int64_t school = 0, weapon = 0, wing = -1;
  };
  void createPicture(host::Widget& parent, const std::string& actor,
                     std::optional<HeroLook> heroLook);
  bool hasPicture() const { return picture_ != nullptr; }
  // Centres the picture under the finger (a touch point in screen space).
  void placePicture(host::Point p, float scaleX, float scaleY);
  void removePicture();
  // The picture's actor, for the guide's replay.
  const std::string& pictureActor() const { return pictureActor_; }

  // Everything the grid drew goes (a close mid-gesture leaves no target behind).
  void reset();

 private:
  Client& client_;
  SlotGridSettings settings_;
  std::vector<HitRect> cells_;
  std::optional<HitRect> list_;
  std::optional<int> highlighted_;
  host::WidgetPtr highlightNode_;
  host::WidgetPtr picture_;
  std::string pictureActor_;
};

}  // namespace lineup
}  // namespace pilgrim
