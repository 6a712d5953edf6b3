// The guide's highlight layer (`GuideLayer`) and its placement rules (`GuideRectParam`): the
// highlight rectangle and mask mode on the host's board, the floating copy of an icon or battle
// button, the arrow tip or the ring with its speech frame, and the step's voice line. It draws and
// places; the interpreter decides when a step starts and ends.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/guide_constant.h"
#include "host/services.h"
#include "host/widget.h"

namespace pilgrim {
class Client;
}

namespace pilgrim::guide {

// A slide target handed to the tip: centre in board pixels, size in design units.
struct SlideTarget {
  float midX = 0, midY = 0, w = 0, h = 0;
};

namespace GuideRectParam {
// The automatic tip direction for a target whose lower-left corner is (x, y), design units with
// y up, in a W x H space: the side with the most room (a tie keeps the side found first).
int getTipPosWithRect(float x, float y, float w, float h, float W = 1280, float H = 720);
// How far a frame text is lifted: by its CJK characters (bytes / 3): 10 for 10-18, 25 for 19-27.
int textLift(const std::string& text);
// The speech frame's offset from the ring, and whether it is mirrored.
struct FramePlace {
  float dx = 0, dy = 0;
  bool mirrored = false;
};
FramePlace frameOffset(int fairyPos, int isFlipFairy);
// The arrow's centre in the tip node and its rotation, for a direction and the arrow's size. A
// direction outside the four (a widget-form tip without one) draws it as below, unturned.
struct ArrowPlace {
  float x = 0, y = 0, rotation = 0;
};
ArrowPlace arrowPlace(int pos, float aw, float ah);
// The tip 75 x sy beyond the target's edge on the tip side (x, y from the target's centre).
host::Point getTipOffset(int pos, float w, float h, float sy);
}  // namespace GuideRectParam

class GuideLayer {
 public:
  explicit GuideLayer(Client& client);

  void addGuideLayer();
  // The rectangle form: a target given by its centre (y down) and size in design units.
  void addGuideRect(host::WidgetPtr floatNode, int kind, float rectMidX, float rectMidY,
                    float rectW, float rectH, const Step& tip, float sx, float sy);
  // The widget form: a widget of a screen whose form is `rootNode`.
  void addGuideRectWithNode(const Step& tip, const host::Widget& node,
                            const host::Widget& rootNode, float offx, float offy, float sx,
                            float sy);
  void setRectMask(bool mask, bool lock);
  void clearAllRect();
  void setRemindTipNode(host::WidgetPtr node);
  void setRemindTipNodeVisible(bool visible);
  void clearRemindTipNode();
  void setGuideEnable(bool enable);
  bool isLockRect() const;
  // Sketched only, as nothing calls it: moves the current tip node by (dx, dy).
  void setCenterAdjust(float dx, float dy);
  // Sketched only, as nothing calls it: the guide figure at one of its corners with its frame.
  void addFairyTipObjs(host::Widget& tipNode, int corner, const std::string& text);

  host::UIBoardLayer* GSLayerMgr = nullptr;
  host::WidgetPtr m_guideLayer;
  std::vector<host::WidgetPtr> rectNodes;
  host::WidgetPtr remainTipNode;
  bool isDownEvent = false;
  bool isSlitherDownEvent = false;
  bool isSlitherDownEventOK = false;
  int m_audioID = -1;
  bool m_isGuideNode = false;
  int lastFairyPos = -1;
  // The drag target of the interpreter's current step, read at the end of a slide cycle.
  std::function<std::optional<SlitherParam>()> currentSlither;

 private:
  void beginHighlight();
  void maskFrom(std::optional<int> isLocked);
  host::WidgetPtr newNode();
  void addGuideFrameObjs(host::Widget& frameNode, const Step& tip);
  void showFrame(host::Point at, float sx, float sy, const Step& tip);
  void addTipObjs(const host::WidgetPtr& tipNode, int tipAnimID, int pos,
                  const std::optional<std::string>& text, std::optional<SlideTarget> slide,
                  float sx, float sy);
  void playVoice(const std::optional<std::string>& audioName);
  void slideCycleEnd(host::WidgetPtr tip, host::Point start, float sx, float sy);
  Client& client_;
};

}  // namespace pilgrim::guide
