/*
 * Draws one guide step on the host's UI board. Both entry forms, the rectangle one and the widget
 * one, run beginHighlight first, then set the lit rectangle, the mask mode and an anchor node kept
 * in rectNodes. After that a step with a ring goes through showFrame and a step with an arrow
 * through addTipObjs; either way the new node becomes remainTipNode, which is the handle later
 * calls use to hide the tip. A drag step also starts a repeating slide that polls the two
 * isSlitherDownEvent flags. The GuideRectParam functions hold the placement arithmetic and touch
 * no state.
 */
#include "guide/guide_layer.h"

#include <cmath>

#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/richtext.h"

namespace pilgrim::guide {

namespace GuideRectParam {

// The strict comparisons run right, left, up, down, so that order settles ties. In 1280 x 720, a
// 100 x 100 target at (1000, 300) has 1000 free on the left, 180 on the right, 320 above and 300
// below, which gives TIP_LEFT.
int getTipPosWithRect(float x, float y, float w, float h, float W, float H) {
  float left = x, right = W - x - w, above = H - y - h, below = y;
  int dir = TIP_RIGHT;
  float best = right;
  if (right < left) {
    dir = TIP_LEFT;
    best = left;
  }
  if (best < above) {
    dir = TIP_UP;
    best = above;
  }
  if (best < below) dir = TIP_DOWN;
  return dir;
}

int textLift(const std::string& text) {
  // Common CJK characters take three bytes in UTF-8, so 45 bytes count as 15 characters and lift
  // by 10. ASCII letters count as a third of a character each, and a text of 28 or more falls
  // through to 0.
  std::size_t n = text.size() / 3;
  if (n >= 10 && n <= 18) return 10;
  if (n >= 19 && n <= 27) return 25;
  return 0;
}

FramePlace frameOffset(int ring, int side) {
  static const FramePlace table[4][4] = {
      {{160, 80, false}, {-30, -140, false}, {-213, -30, false}, {205, -30, true}},
      {{-30, 200, false}, {160, 80, false}, {-213, 90, false}, {205, 90, true}},
      {{160, 80, true}, {82, -55, true}, {160, 80, true}, {290, 35, true}},
      {{160, 80, false}, {-90, -55, false}, {-298, 35, false}, {160, 80, false}},
  };
  // The row is the ring and the column the frame side. The check must stay ahead of the lookup,
  // since both numbers come from step data; a value outside 0 to 3 gets an unmirrored default
  // place.
  if (ring < 0 || ring > 3 || side < 0 || side > 3) return {160, 80, false};
  return table[ring][side];
}

// The arrow is anchored at its middle, so half its size shifts it off the tip node's origin. A 40
// x 60 arrow for TIP_UP is centred at (-20, 30) and turned by 180.
ArrowPlace arrowPlace(int pos, float aw, float ah) {
  switch (pos) {
    case TIP_UP: return {-aw / 2, ah / 2, 180};
    case TIP_LEFT: return {-aw / 2, -ah / 2, 90};
    case TIP_RIGHT: return {aw / 2, ah / 2, 270};
    default: return {aw / 2, -ah / 2, 0};  // TIP_DOWN, and a tip given no direction
  }
}

host::Point getTipOffset(int pos, float w, float h, float sy) {
  float d = 75 * sy;
  switch (pos) {
    case TIP_UP: return {0, h / 2 + d};
    case TIP_DOWN: return {0, -(h / 2 + d)};
    case TIP_LEFT: return {-(w / 2 + d), 0};
    case TIP_RIGHT: return {w / 2 + d, 0};
    default: return {0, 0};
  }
}

}  // namespace GuideRectParam

namespace {
constexpr const char* kSheet = "xinshouyindao";
constexpr const char* kRing = "guidering";
// Shared by the ring in addGuideFrameObjs and the arrow in addTipObjs, so the same tag finds
// whichever of the two a tip node carries.
constexpr int kTipTag = 101;
}  // namespace

GuideLayer::GuideLayer(Client& client) : client_(client) {}

// GSLayerMgr doubles as the "already fetched" flag, so repeated calls cost nothing. The pointer is
// borrowed from the host and not owned here.
void GuideLayer::addGuideLayer() {
  if (GSLayerMgr) return;
  GSLayerMgr = &client_.host().board();
  m_guideLayer = GSLayerMgr->getUIBoardLayer();
}

host::WidgetPtr GuideLayer::newNode() { return client_.host().factory().createNode("Widget"); }

// The board has to be fetched first because setDownEvent dereferences it. The old rectangles go
// before the new one is added; the previous tip node is not touched here.
void GuideLayer::beginHighlight() {
  addGuideLayer();
  clearAllRect();
  GSLayerMgr->setDownEvent(isDownEvent);
}

void GuideLayer::maskFrom(std::optional<int> isLocked) {
  // An absent value counts as 1, masked and locked. A step that wants no mask must therefore set 0
  // explicitly.
  int v = isLocked.value_or(1);
  if (v == 1) setRectMask(true, true);
  else if (v == 2) setRectMask(true, false);
  else setRectMask(false, false);
}

void GuideLayer::addGuideRect(host::WidgetPtr floatNode, int kind, float rectMidX, float rectMidY,
                              float rectW, float rectH, const Step& tip, float sx, float sy) {
  const float H = client_.host().constant().sh();
  int isLocked = tip.isLocked.value_or(1);
  float offX = tip.offsetTipX.value_or(0), offY = tip.offsetTipY.value_or(0);
  std::optional<int> pos = tip.pos;
  // An explicit animation wins, then the one belonging to the direction, and -1 means no arrow.
  // The range check guards the table index against directions outside 0 to 3.
  int tipAnimID = tip.tipAnimID ? *tip.tipAnimID
                  : pos && *pos >= 0 && *pos < 4 ? TIP_ANIM_DIR[static_cast<std::size_t>(*pos)]
                                                 : -1;
  beginHighlight();
  bool floating = false;
  if (isLocked == 1 && kind == Script_MASKICON) {
    GSLayerMgr->setFloatGuideType(GUIDE_FLOATTYPE_MAINFACE);
    floating = true;
  } else if (isLocked == 1 && kind == Script_MASKBUI) {
    GSLayerMgr->setFloatGuideType(GUIDE_FLOATTYPE_BATTLE);
    floating = true;
  }
  // The target comes with y down while the board wants a lower-left corner with y up, so the
  // bottom edge is flipped against H before scaling. With H 720 and scale 1, a 100 x 100 target
  // centred at (640, 360) gives the corner (590, 310).
  GSLayerMgr->addGuideRect((rectMidX - rectW / 2) * sx, (H - (rectMidY + rectH / 2)) * sy,
                           rectW * sx, rectH * sy);
  maskFrom(tip.isLocked);
  auto anchor = newNode();
  if (m_guideLayer) m_guideLayer->addChild(anchor);
  rectNodes.push_back(anchor);
  // With neither arrow nor ring the step ends here: the highlight and mask stay, but the floating
  // copy, the tip and the voice line are skipped.
  if (tipAnimID < 0 && !tip.fairyPos) {
    clearRemindTipNode();
    return;
  }
  if (floating && floatNode && m_guideLayer) m_guideLayer->addChild(floatNode, 0);
  // A ring takes precedence over an arrow, even if the step also names a tip animation.
  if (tip.fairyPos) {
    // offsetTipY is added before the flip here, so a positive value moves the frame down, while
    // the arrow below adds it after the flip and moves up. With H 720, a centre y of 360 and an
    // offset of 10, the frame lands at 350 and the arrow at 370. The widget form keeps the same
    // two signs.
    showFrame({(rectMidX + offX) * sx, (H - (rectMidY + offY)) * sy}, sx, sy, tip);
    return;
  }
  if (tipAnimID >= 0) {
    // The automatic choice is reached only when the step names its own animation but gives no
    // direction, or a negative one. The rectangle is passed with its lower-left corner, y up, as
    // getTipPosWithRect expects.
    int p = pos && *pos >= 0 ? *pos
                             : GuideRectParam::getTipPosWithRect(
                                   rectMidX - rectW / 2, H - (rectMidY + rectH / 2), rectW, rectH,
                                   client_.host().constant().sw(), H);
    auto node = newNode();
    node->setPosition({(rectMidX + offX) * sx, (H - rectMidY + offY) * sy});
    node->setScaleX(sx);
    node->setScaleY(sy);
    if (m_guideLayer) m_guideLayer->addChild(node, 1);
    std::optional<SlideTarget> slide;
    if (tip.slitherParam) {
      const auto& s = *tip.slitherParam;
      slide = SlideTarget{s.midX * sx, s.midY * sy, s.w, s.h};
    }
    addTipObjs(node, tipAnimID, p, tip.strTip, slide, sx, sy);
    setRemindTipNode(node);
    playVoice(tip.audioName);
  } else {
    clearRemindTipNode();
  }
  m_isGuideNode = true;
}

// The widget is measured in world space, so the highlight follows wherever its screen has been
// placed. Unlike the rectangle form, this one has no floating copy.
void GuideLayer::addGuideRectWithNode(const Step& tip, const host::Widget& node,
                                      const host::Widget& rootNode, float offx, float offy,
                                      float sx, float sy) {
  float offX = tip.offsetTipX.value_or(0), offY = tip.offsetTipY.value_or(0);
  std::optional<int> pos = tip.pos;
  int tipAnimID = tip.tipAnimID ? *tip.tipAnimID
                  : pos && *pos >= 0 && *pos < 4 ? TIP_ANIM_DIR[static_cast<std::size_t>(*pos)]
                                                 : -1;
  host::Size content = node.getContentSize();
  host::Point lowerLeftWorld = node.convertToWorldSpace({0, 0});
  host::Point rootOrigin = rootNode.convertToWorldSpace({0, 0});
  // p: the widget's lower-left corner in the root's space (design units).
  host::Point p{(lowerLeftWorld.x - rootOrigin.x) / sx, (lowerLeftWorld.y - rootOrigin.y) / sy};
  float w = content.width * node.getScaleX(), h = content.height * node.getScaleY();
  float cx = lowerLeftWorld.x + w * sx / 2, cy = lowerLeftWorld.y + h * sy / 2;
  client_.log().line("Guide widget p(" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                     ") size(" + std::to_string(w) + ", " + std::to_string(h) + ") centre(" +
                     std::to_string(cx) + ", " + std::to_string(cy) + ") root(" +
                     std::to_string(rootOrigin.x) + ", " + std::to_string(rootOrigin.y) + ")");
  beginHighlight();
  // The step's tip offset moves the lit rectangle too, to the right by offX and down by offY.
  float x = rootOrigin.x + (p.x + offX) * sx, y = rootOrigin.y + (p.y - offY) * sy;
  GSLayerMgr->addGuideRect(x, y, w * sx, h * sy);
  maskFrom(tip.isLocked);
  auto anchor = newNode();
  // The anchor is shifted by the caller's offx and offy, which are separate from the step's own
  // tip offset.
  anchor->setPosition({lowerLeftWorld.x + offx * sx, lowerLeftWorld.y + offy * sy});
  anchor->setContentSize(content);
  // The anchor keeps the widget's content size and reaches the on-board size by scale. Content 50
  // wide with widget scale 2 and sx 1.5 gives w 100 and an anchor scale of 150 / 50 = 3. An empty
  // width or height leaves the scale alone and avoids dividing by zero.
  if (content.width > 0) anchor->setScaleX(w * sx / content.width);
  if (content.height > 0) anchor->setScaleY(h * sy / content.height);
  if (m_guideLayer) m_guideLayer->addChild(anchor);
  rectNodes.push_back(anchor);
  if (tip.fairyPos) {
    showFrame({x + w * sx / 2, cy - offY * sy}, sx, sy, tip);
    return;
  }
  if (tipAnimID >= 0) {
    auto tipNode = newNode();
    tipNode->setPosition({cx + offX * sx, cy + offY * sy});
    tipNode->setScaleX(sx);
    tipNode->setScaleY(sy);
    if (m_guideLayer) m_guideLayer->addChild(tipNode, 1);
    std::optional<SlideTarget> slide;
    if (tip.slitherParam) {
      const auto& s = *tip.slitherParam;
      slide = SlideTarget{s.midX * sx, s.midY * sy, s.w, s.h};
    }
    // A missing direction is passed on as -1, which arrowPlace draws with its default case; no
    // side is picked by free room in this form.
    addTipObjs(tipNode, tipAnimID, pos.value_or(-1), tip.strTip, slide, sx, sy);
    setRemindTipNode(tipNode);
    playVoice(tip.audioName);
  } else {
    clearRemindTipNode();
  }
  m_isGuideNode = true;
}

// The speech frame of a step, at `at` on the board, and its voice line.
void GuideLayer::showFrame(host::Point at, float sx, float sy, const Step& tip) {
  auto frame = newNode();
  frame->setPosition(at);
  frame->setScaleX(sx);
  frame->setScaleY(sy);
  if (m_guideLayer) m_guideLayer->addChild(frame, 1);
  addGuideFrameObjs(*frame, tip);
  setRemindTipNode(frame);
  playVoice(tip.audioName);
}

void GuideLayer::addGuideFrameObjs(host::Widget& frameNode, const Step& tip) {
  // fairyPos must be set: showFrame is reached only after its callers have checked it. A ring
  // outside the table falls back to the "shang" animation, as frameOffset falls back to its
  // default place.
  int ring = *tip.fairyPos;
  const char* animation =
      ring >= 0 && ring < 4 ? GUIDE_TIP_ANIM_DIR[static_cast<std::size_t>(ring)] : "shang";
  if (auto r = client_.host().skeletonPlayer().createInUI(kRing, animation, 0, 0, true)) {
    r->setTag(kTipTag);
    frameNode.addChild(r);
  }
  // The speech frame needs both a text and a frame side; without either, the ring appears alone.
  if (tip.strTip && tip.isFlipFairy) {
    auto place = GuideRectParam::frameOffset(ring, *tip.isFlipFairy);
    if (auto frame = richtext::Create_Pic(client_, 15, kSheet)) {
      frame->setAnchorPoint({0.5f, 0.5f});
      frame->setPosition({place.dx, place.dy});
      if (place.mirrored) frame->setScaleX(-1);
      frameNode.addChild(frame);
      int lift = GuideRectParam::textLift(*tip.strTip);
      std::string markup =
          richtext::text({*tip.strTip, 20, host::Color3{0, 0, 0}});
      if (auto text = client_.host().factory().CreateUtf8Text(markup, true, TIP_RECT_W)) {
        text->setAnchorPoint({0.5f, 0.5f});
        // A text of 15 characters has a lift of 10 and so sits at y 25, one of 20 characters at y
        // 10.
        text->setPosition({place.mirrored ? 10.f : 130.f, static_cast<float>(35 - lift)});
        frame->addChild(text);
      }
    }
  }
  client_.get<Effects>().fadeInorOut(frameNode, {0, 1}, 0.5);
  lastFairyPos = ring;
}

void GuideLayer::addTipObjs(const host::WidgetPtr& tipNode, int tipAnimID, int pos,
                            const std::optional<std::string>& text,
                            std::optional<SlideTarget> slide, float sx, float sy) {
  // The caller must have positioned tipNode already, because the slide takes its present position
  // as the start of every cycle.
  if (tipAnimID < 0) return;
  if (auto arrow = richtext::Create_Pic(client_, tipAnimID, kSheet)) {
    // arrowPlace works with half sizes, so the picture's current size has to be read before the
    // arrow can be placed.
    host::Size size = client_.host().aniBridger().getCurRectSize(*arrow);
    arrow->setContentSize(size);
    arrow->setAnchorPoint({0.5f, 0.5f});
    auto place = GuideRectParam::arrowPlace(pos, size.width, size.height);
    arrow->setPosition({place.x, place.y});
    arrow->setRotation(place.rotation);
    arrow->setTag(kTipTag);
    tipNode->addChild(arrow);
  }
  if (slide) {
    // Again and again: to the drop target, then back, until the drag's first touch came.
    host::Point start = tipNode->getPosition();
    // The node owns the action and the action owns this callback, so a strong pointer here would
    // form a cycle and keep the node alive.
    std::weak_ptr<host::Widget> weak = tipNode;
    tipNode->runAction(actions::repeatForever(actions::sequence(
        {actions::delay(0.3), actions::moveTo(1, {slide->midX, slide->midY}), actions::delay(0.2),
         actions::call(client_.guard(), [this, weak, start, sx, sy] {
           if (auto t = weak.lock()) slideCycleEnd(t, start, sx, sy);
         })})));
  }
  if (text) {
    std::string markup = richtext::text({*text, 20, host::Color3{0, 0, 0}});
    if (auto t = client_.host().factory().CreateUtf8Text(markup, true, TIP_RECT_W)) {
      tipNode->addChild(t);
    }
  }
}

void GuideLayer::slideCycleEnd(host::WidgetPtr tip, host::Point start, float sx, float sy) {
  // Both flags are needed, and the first is cleared at once so that one touch opens the drop area
  // a single time. The drop target is asked for afresh, as the step may have changed since the
  // slide began. Its midY is not flipped against H, so it counts from the bottom. The repeat
  // itself goes on after the tip is hidden.
  if (isSlitherDownEvent && isSlitherDownEventOK) {
    isSlitherDownEvent = false;
    if (auto s = currentSlither ? currentSlither() : std::nullopt; s && GSLayerMgr) {
      GSLayerMgr->addGuideMoveRect((s->midX - s->w / 2) * sx, (s->midY - s->h / 2) * sy,
                                   s->w * sx, s->h * sy);
    }
    setRemindTipNodeVisible(false);
  } else {
    tip->setPosition(start);
  }
}

// A step without a voice leaves the previous line playing; a new one first stops the old, so they
// don't overlap. An m_audioID of -1 means that nothing has been played yet.
void GuideLayer::playVoice(const std::optional<std::string>& audioName) {
  if (!audioName) return;
  auto& audio = client_.host().audio();
  if (m_audioID != -1) audio.stopEffect(m_audioID);
  m_audioID = audio.playXYEffect(*audioName, 0);
}

void GuideLayer::setRectMask(bool mask, bool lock) {
  addGuideLayer();
  GSLayerMgr->setRectMask(mask, lock);
}

// Works before the board is fetched too. The anchors are taken off their parent before the list
// lets go of them, otherwise the board would keep them as children.
void GuideLayer::clearAllRect() {
  if (GSLayerMgr) GSLayerMgr->clearAllRect();
  for (auto& n : rectNodes) n->removeFromParent();
  rectNodes.clear();
}

void GuideLayer::setRemindTipNode(host::WidgetPtr node) { remainTipNode = std::move(node); }

void GuideLayer::setRemindTipNodeVisible(bool visible) {
  if (remainTipNode) remainTipNode->setVisible(visible);
}

// Drops only the reference and leaves the node on its parent; from then on setRemindTipNodeVisible
// has no effect until another tip is set.
void GuideLayer::clearRemindTipNode() { remainTipNode.reset(); }

void GuideLayer::setGuideEnable(bool enable) {
  // Does nothing until the board has been fetched, whereas setRectMask fetches it on demand.
  if (GSLayerMgr) GSLayerMgr->setGuideEnable(enable);
}

bool GuideLayer::isLockRect() const { return GSLayerMgr && GSLayerMgr->isMaskRect(); }

void GuideLayer::setCenterAdjust(float dx, float dy) {
  if (!remainTipNode) return;
  host::Point p = remainTipNode->getPosition();
  remainTipNode->setPosition({p.x + dx, p.y + dy});
}

void GuideLayer::addFairyTipObjs(host::Widget& tipNode, int corner, const std::string& text) {
  int c = corner >= 0 && corner < 5 ? corner : TIP_MOVE;
  if (auto fairy = client_.host().skeletonPlayer().createInUI(
          kRing, TIP_FAIRY_ANIM_DIR[static_cast<std::size_t>(c)], 0, 0, true)) {
    tipNode.addChild(fairy);
  }
  int frameKind = c == TIP_LEFTUP || c == TIP_RIGHTUP ? TIP_FAIRY_DOWN : TIP_FAIRY_LEFT;
  if (auto frame = richtext::Create_Pic(client_, TIP_FAIRY_FRAME_DIR[static_cast<std::size_t>(frameKind)], kSheet)) {
    tipNode.addChild(frame);
    std::string markup = richtext::text({text, 20, host::Color3{0, 0, 0}});
    if (auto t = client_.host().factory().CreateUtf8Text(markup, true, TIP_RECT_W)) frame->addChild(t);
  }
}

}  // namespace pilgrim::guide
