// The host's main face: the native heads-up display over the world scene (`MainfaceLayer`), the
// face it gives (`getMainFace`), its icons (`MainFaceIcon`) and labels (`MainFaceLabel`), and the
// hero's walking-action table of the world map (`XHero`). The host draws them; the layer creates
// the icons and labels, sets their homes, pictures, bars and texts and runs actions on them.
//
// Positions: a home is set with `setInstalPos(x, y, yFromBottom)`; `getInstalX`/`getInstalY` give
// it in engine space (from the bottom-left of the 1280 x 720 design space), and so do
// `getPosition`/`setPosition`. A position measured from the top (yFromBottom false, `isBL` false)
// stands at engine y = 720 - y.
#pragma once

#include <memory>
#include <string>

#include "host/action.h"
#include "host/widget.h"

namespace pilgrim::host {

// A rectangle the guide asks of the main face: origin and size.
struct GuideRect {
  float x = 0, y = 0, w = 0, h = 0;
  float midX() const { return x + w / 2; }
  float midY() const { return y + h / 2; }
};

// The scene-node basics that icons and labels share.
class MainFaceNode {
 public:
  virtual ~MainFaceNode() = default;
  virtual void setInstalPos(float x, float y, bool yFromBottom) = 0;
  virtual float getInstalX() const = 0;
  virtual float getInstalY() const = 0;
  virtual void setVisible(bool visible) = 0;
  virtual bool isVisible() const = 0;
  virtual void setPosition(Point p) = 0;
  virtual Point getPosition() const = 0;
  virtual void setRotation(float degrees) = 0;
  virtual float getRotation() const = 0;
  virtual void runAction(ActionPtr action) = 0;
  virtual void stopAllActions() = 0;
};

class MainFaceIcon : public MainFaceNode {
 public:
  virtual void setScaleX(float s) = 0;
  virtual void setScaleY(float s) = 0;
  // The touch rectangle around the icon's centre.
  virtual void setTouchOffset(float left, float top, float right, float bottom) = 0;
  virtual void setImgID(int picture) = 0;
  // A bar drawn at value / max, animated at `speed` after running through `bars` full bars.
  virtual void setProgress(double value, double max, double speed, int bars) = 0;
  // The value drawn as a picture number; the three further arguments are the host's.
  virtual void buildNumber(std::int64_t value, int a, int b, int c) = 0;
  // A picture drawn in front of the icon; the further arguments are the host's.
  virtual void setFrontPlay(const std::string& atlas, int picture, float arg, float scaleX,
                            float scaleY) = 0;
  virtual void addSkeleton(const std::string& skeleton, const std::string& animation, float x,
                           float y, float scaleX, float scaleY) = 0;
  virtual void removeSkeleton(const std::string& skeleton) = 0;
  // Replaces the skeletal head (oldActor, oldId) by (actor, id).
  virtual void addSkeletonHead(const std::string& oldActor, int oldId, const std::string& actor,
                               int id, float x, float y, float scaleX, float scaleY) = 0;
};

class MainFaceLabel : public MainFaceNode {
 public:
  virtual void setString(const std::string& text) = 0;
  virtual void setColor(Color3 colour) = 0;
  // The label's background (outline) colour.
  virtual void setBcColor(int r, int g, int b) = 0;
};

using MainFaceIconPtr = std::shared_ptr<MainFaceIcon>;
using MainFaceLabelPtr = std::shared_ptr<MainFaceLabel>;

class MainFace {
 public:
  virtual ~MainFace() = default;
  // null when the face has no such icon or label
  virtual MainFaceIconPtr getMainFaceIcon(int id) const = 0;
  virtual MainFaceLabelPtr getMainFaceLabel(int id) const = 0;
  virtual void addIcon(MainFaceIconPtr icon) = 0;
  virtual void addLabel(MainFaceLabelPtr label) = 0;
  // From now on the host calls "_noticeMainface" whenever that hero property changes.
  virtual void addNotice(int propId) = 0;
  virtual std::string getSceneName() const = 0;
  // Starts the fly-in of an icon towards the bar; the host calls "_mfIconMove" with the id when
  // it arrives.
  virtual void setIconMoveStart(int id) = 0;
  virtual void setIconMoveState(int state) = 0;
  // Switches the dungeon's automatic move and shows its state on the icon.
  virtual void touchFubenAutoMove(int id, int picture, int pressedPicture) = 0;
  // Forms of other features placed on the face (the mini chat, overlays).
  virtual void addChild(WidgetPtr form) = 0;
  virtual void reorderChild(Widget& form, int zOrder) = 0;
  virtual void removeChild(Widget& form, bool release) = 0;
};

class MainfaceLayer {
 public:
  virtual ~MainfaceLayer() = default;
  // The main face, or null while the host has none.
  virtual MainFace* getMainFace() = 0;
  // `MainFaceIcon.create` and `MainFaceLabel.create`: the host's constructors of icons and labels
  // (reached through the layer object, as C++ has no virtual statics).
  virtual MainFaceIconPtr createIcon(const std::string& actorName, int id, float x, float y,
                                     bool isBL, int imgId, int activeId) = 0;
  virtual MainFaceLabelPtr createLabel(int id, float x, float y, bool isBL,
                                       const std::string& text, const std::string& fontname,
                                       float fontsize, Color3 colour) = 0;

  // The guide's access. `copyIcon(id)`: a node drawing a copy of the face's icon, or null when
  // the face has no such icon; `clearFloatIcons()` drops the copies made so far; `getIocnRect`:
  // the icon's rectangle in design units, lower-left corner, y up.
  virtual WidgetPtr copyIcon(int id) = 0;
  virtual void clearFloatIcons() = 0;
  virtual GuideRect getIocnRect(int id) = 0;
  // A battle button (0-9) as a node, or null when the battle shows none; its rectangle in screen
  // pixels, x from the left edge and y down from the top edge to the button's top.
  virtual WidgetPtr getBUIIconByIocnid(int id) = 0;
  virtual GuideRect getBUIIconRect(int id) = 0;
};

// The hero of the world map.
class XHero {
 public:
  virtual ~XHero() = default;
  // The walking action of the hero's figure for a walk from (fromX, fromY) to (toX, toY).
  virtual double getBigMapActionID(float toX, float toY, float fromX, float fromY) = 0;
};

}  // namespace pilgrim::host
