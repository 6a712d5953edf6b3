// `kit::SwapGrid`: the drag grid a screen or page holds as a member. A family of cells (the
// lineup's six, a room's six, the pet seats) takes the five touches of a drag: down, drag inside,
// drag outside, up inside and up outside, each bound by the owner's handler names, so the owner
// never looks for the touched cell. The grid keeps the gesture (the source cell, whether a figure
// is held), the picture that follows the finger and the drop highlight, and reports to its owner:
// what a cell lifts (none: the cell refuses), the lift, the release at home and the drop, which is
// `moved(from, to)` on a cell.
//
//   class EmbattleScreen : public ScreenOf<EmbattleScreen, layouts::cw_bz>, kit::SwapGrid::Owner {
//     static void bind(Binder<EmbattleScreen, Layout>& b) {
//       kit::SwapGrid::bind(b, kSeatW, &SeatWidgets::touch, {"PetFormation_TouchDown", ...},
//                           &EmbattleScreen::grid_);
//     }
//     void onOpen() {  // laid out once the form is there
//       grid_ = std::make_unique<kit::SwapGrid>(client(), static_cast<Owner&>(*this), settings);
//       grid_->measure(figures, nullptr, scaleX, scaleY);
//       grid_->setHolders(holders());
//       grid_->setPictureParent(form.get());
//     }
//     std::optional<kit::SwapGrid::Figure> lift(int cell, bool press) override;
//     void putBack(int cell, bool held) override;
//     void missed(int from, bool held) override;
//     void moved(int from, int to) override;
//     std::unique_ptr<kit::SwapGrid> grid_;
//   };
//
// Cells count from 0 in cell order. Rectangles are measured when the grid is laid out (at
// opening) and kept while the screen stays open: a cell's rectangle runs from its frame's world
// origin to the origin plus the frame's size times the screen scale, and `margin` further down
// (not scaled); the list area has no margin. Every bound is inclusive, unless the settings ask
// for strict edges (a point on an edge then lies in no cell). Cells are tested in order and the
// first that holds the point wins; a drop tests the list area before the cells.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/layout.h"
#include "framework/screen_binding.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

namespace kit {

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

struct SwapGridSettings {
  float margin = 30;               // below each cell's frame
  bool listArea = true;            // drops can take a member off onto a list area
  float highlightScale = 1;        // the drop highlight's scale
  bool dressedHero = true;         // the hero's dragged picture wears the hero's look
  std::string skeleton = "zhenxingtexiao";  // the markers' skeleton file
  std::string highlight = "zhenxing";       // the drop highlight's animation
  host::Point highlightAt{74, 45};
  bool strictEdges = false;        // a point on a rectangle's edge lies in no cell
  // A drag whose touch down lifted nothing lifts at its first move (the cell asked again).
  bool liftOnMove = true;
  // Over no cell the highlight stays on the source instead of going.
  bool markStaysOnSource = false;
  // A drop on another cell keeps the figure and the highlight until the owner's `reset` (the
  // server's answer to the move); a drop on the source cell goes back home.
  bool holdsWhileMoving = false;
};

// Where a release lands.
struct GridDrop {
  enum class Kind { Nowhere, List, Cell };
  Kind kind = Kind::Nowhere;
  int cell = 0;  // from 0, for Kind::Cell
};

// The names the layouts and the guide know the five touches of a grid's cells by.
struct SwapGridNames {
  std::string down, dragInside, dragOutside, upInside, upOutside;
};

class SwapGrid {
 public:
  enum class Touch { Down, DragInside, DragOutside, UpInside, UpOutside };
  // The hero's dressed look on his dragged picture.
  struct HeroLook {
    std::int64_t school = 0, weapon = 0, wing = -1;
  };
  // What a cell lifts: picture 2 of the actor, with the hero's look when given.
  struct Figure {
    std::string actor;
    std::optional<HeroLook> heroLook;
  };

  // The screen or page the grid reports to.
  class Owner {
   public:
    virtual ~Owner() = default;
    // Asked first at each touch: false leaves the touch unanswered (a member's touches on the
    // captain's grid).
    virtual bool answers(Touch) { return true; }
    // While a figure follows the finger outside its cell, whether the highlight follows too.
    virtual bool lightsOutside() { return true; }
    // The figure cell `cell` lifts at a touch down (`press`) or at the first move of a drag that
    // holds none; none: the cell refuses and nothing is dragged.
    virtual std::optional<Figure> lift(int cell, bool press) = 0;
    // A touch down lifted the figure of `cell`: the cell shows without it.
    virtual void lifted(int) {}
    // A release inside the source cell (`held`: a figure was dragged); picture and highlight are
    // gone.
    virtual void putBack(int cell, bool held) = 0;
    // A release outside the source cell, before the drop is looked at.
    virtual void dropping(int) {}
    // A release outside that dragged nothing, or a drop on no cell (`held`); the figure goes
    // back.
    virtual void missed(int from, bool held) = 0;
    // A drop on the list area.
    virtual void droppedOnList(int) {}
    // A drop on cell `to`.
    virtual void moved(int from, int to) = 0;
  };

  SwapGrid(Client& client, Owner& owner, SwapGridSettings settings)
      : client_(client), owner_(owner), settings_(std::move(settings)) {}
  SwapGrid(const SwapGrid&) = delete;
  SwapGrid& operator=(const SwapGrid&) = delete;

  const SwapGridSettings& settings() const { return settings_; }

  // Binds the five touches of each cell to the grid `grid` of the owner (a member `SwapGrid`, or
  // a pointer to one laid out at opening; no grid yet: nothing happens). `cells` are the cells'
  // widget sets in cell order, `widget` the one of each set that takes the touches.
  template <class S, class L, class T, std::size_t N, class W, class G>
  static void bind(Binder<S, L>& b, const std::array<T, N>& cells, WidgetName<W> T::* widget,
                   const SwapGridNames& names, G S::* grid) {
    for (std::size_t k = 0; k < N; ++k) {
      const WidgetName<W>& w = cells[k].*widget;
      const int cell = static_cast<int>(k);
      b.touch(w, TouchEvent::Down, names.down, CellTouch<S, G>{grid, cell, Touch::Down});
      b.touch(w, TouchEvent::DragInside, names.dragInside,
              CellTouch<S, G>{grid, cell, Touch::DragInside});
      b.touch(w, TouchEvent::DragOutside, names.dragOutside,
              CellTouch<S, G>{grid, cell, Touch::DragOutside});
      b.touch(w, TouchEvent::UpInside, names.upInside,
              CellTouch<S, G>{grid, cell, Touch::UpInside});
      b.touch(w, TouchEvent::UpOutside, names.upOutside,
              CellTouch<S, G>{grid, cell, Touch::UpOutside});
    }
  }

  // ----- the gesture
  // A touch of cell `cell` at point `p` (in screen space).
  void touched(Touch t, int cell, host::Point p);
  // The cell of the gesture under way (or of the last one), and whether it holds a figure.
  std::optional<int> source() const { return source_; }
  bool holding() const { return held_; }
  // The figure of `cell` taken under the finger at `p` without a touch (the guide's replay): the
  // cell is the source, and the owner hears of no lift.
  void carry(int cell, const Figure& figure, host::Point p);
  // The gesture ends: figure and highlight go, no cell is held (a close mid-gesture leaves no
  // target behind).
  void reset();
  // A figure left under the finger goes with the highlight; true when there was one.
  bool cancel();

  // ----- the rectangles
  // Measures the cells from their frames (in cell order) and the list area.
  void measure(const std::vector<host::WidgetPtr>& frames, const host::Widget* listArea,
               float scaleX, float scaleY);
  // The rectangles as measured, for a grid laid out by hand.
  void setRects(std::vector<HitRect> cells, std::optional<HitRect> list);
  // The first cell whose rectangle holds the point.
  std::optional<int> cellAt(host::Point p) const;
  // A release: the list area first, then the cells.
  GridDrop dropAt(host::Point p) const;
  // The screen scale the picture is placed at (the one the rectangles were measured at).
  void setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
  }

  // ----- the drop highlight, on the holders of the cells (in cell order)
  void setHolders(std::vector<host::WidgetPtr> holders) { holders_ = std::move(holders); }
  // The highlight on the cell under the point; none over no cell.
  void highlightAt(host::Point p);
  void highlightCell(std::optional<int> cell);
  void removeHighlight();
  std::optional<int> highlighted() const { return highlighted_; }

  // ----- the dragged picture, at most one, on the parent the owner names
  void setPictureParent(host::Widget* parent) { parent_ = parent; }
  void createPicture(const Figure& figure);
  bool hasPicture() const { return picture_ != nullptr; }
  // Centres the picture under the finger (a touch point in screen space).
  void placePicture(host::Point p);
  void removePicture();
  // The picture's actor, for the guide's replay.
  const std::string& pictureActor() const { return pictureActor_; }

 private:
  template <class S, class G>
  struct CellTouch {
    G S::* grid;
    int cell;
    Touch touch;
    void operator()(S& s, host::WidgetEvent ev) const {
      auto& g = s.*grid;
      if constexpr (std::is_same_v<G, SwapGrid>) {
        g.touched(touch, cell, {ev.x, ev.y});
      } else if (g) {
        g->touched(touch, cell, {ev.x, ev.y});
      }
    }
  };

  void follow(host::Point p, bool light);
  void light(host::Point p);

  Client& client_;
  Owner& owner_;
  SwapGridSettings settings_;
  std::vector<HitRect> cells_;
  std::optional<HitRect> list_;
  float scaleX_ = 1, scaleY_ = 1;
  std::vector<host::WidgetPtr> holders_;
  host::Widget* parent_ = nullptr;
  std::optional<int> highlighted_;
  host::WidgetPtr highlightNode_;
  host::WidgetPtr picture_;
  std::string pictureActor_;
  std::optional<int> source_;
  bool held_ = false;
};

}  // namespace kit
}  // namespace pilgrim
