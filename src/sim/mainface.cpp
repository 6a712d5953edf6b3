/*
 * Plays the part of the game's main screen without drawing it: icons and labels are kept by id,
 * each with a scene node that carries its visible state, and calls are written to the journal with
 * their arguments. Creating an item only builds it; it appears on the face once it is added, and a
 * later item with the same id takes its place. The face itself is built on first use while it is
 * marked present. Positions are kept from the bottom edge, so those given from the top are flipped
 * against the design height. The guide's queries at the end work from homes and rectangles.
 */
#include "sim/mainface.h"

#include <algorithm>
#include <cmath>

#include "sim/sim_host.h"

namespace pilgrim::sim {

namespace {

constexpr float kDesignHeight = 720;

// A float as the journal shows it: to four decimals, so that 0.65f reads 0.65.
Value num(float v) {
  // Widening 0.65f gives about 0.64999998; times 10000 and rounded that is 6500, which divides
  // back to 0.65.
  double d = std::round(static_cast<double>(v) * 1e4) / 1e4;
  // Whole numbers are journaled as integers, so 3.0f reads as 3. The bound keeps the cast well
  // inside the range of a 64-bit integer.
  if (std::floor(d) == d && std::abs(d) < 1e15) return Value(static_cast<std::int64_t>(d));
  return Value(d);
}

host::Picture pictureOf(const std::string& atlas, int id) {
  host::Picture p;
  p.atlas = atlas;
  p.id = id;
  return p;
}

// Kinds without a case of their own are journaled as plain "Action".
std::string kindName(host::Action::Kind k) {
  using K = host::Action::Kind;
  switch (k) {
    case K::MoveTo: return "MoveTo";
    case K::MoveBy: return "MoveBy";
    case K::RotateTo: return "RotateTo";
    case K::RotateBy: return "RotateBy";
    case K::Sequence: return "Sequence";
    case K::Spawn: return "Spawn";
    case K::Delay: return "Delay";
    case K::Call: return "Call";
    case K::ScaleTo: return "ScaleTo";
    default: return "Action";
  }
}

}  // namespace

// ---------------------------------------------------------------- icons and labels

template <class Base>
FaceItem<Base>::FaceItem(Host& host, std::string kind, int id)
    : host_(host), kind_(std::move(kind)), id_(id), node_(makeNode(kind_)) {
  node_->setTag(id);
}

template <class Base>
void FaceItem<Base>::note(const char* call, List values) const {
  // The item's id goes in front of the call's own arguments, so a journal reader can tell which
  // icon or label was meant.
  values.insert(values.begin(), Value(id_));
  host_.journal().host(kind_ + "." + call, std::move(values));
}

template <class Base>
void FaceItem<Base>::setInstalPos(float x, float y, bool yFromBottom) {
  // Changes the home only; the node stays where it is until setPosition moves it. With
  // `yFromBottom` false, a y of 100 becomes 720 - 100 = 620, while the journal keeps the 100 that
  // was passed.
  home_ = {x, yFromBottom ? y : kDesignHeight - y};
  note("setInstalPos", {num(x), num(y), Value(yFromBottom)});
}

template <class Base>
void FaceItem<Base>::setVisible(bool visible) {
  node_->setVisible(visible);
  note("setVisible", {Value(visible)});
}

template <class Base>
void FaceItem<Base>::setPosition(host::Point p) {
  // Moves the node but leaves the home alone, so getIocnRect does not follow it.
  node_->setPosition(p);
  note("setPosition", {num(p.x), num(p.y)});
}

template <class Base>
void FaceItem<Base>::setRotation(float degrees) {
  node_->setRotation(degrees);
  note("setRotation", {num(degrees)});
}

// How long an action runs: a sequence its parts one after another, a spawn its longest part.
double lengthOf(const host::Action& a) {
  using K = host::Action::Kind;
  // Recursive, so nested groups add up: a sequence of a 1 s delay and a spawn of 0.5 s and 2 s
  // lasts 1 + 2 = 3 s. Null children count as 0.
  double total = 0;
  if (a.kind == K::Sequence) {
    for (const auto& c : a.children) total += c ? lengthOf(*c) : 0;
    return total;
  }
  if (a.kind == K::Spawn) {
    for (const auto& c : a.children) total = std::max(total, c ? lengthOf(*c) : 0);
    return total;
  }
  return a.duration;
}

template <class Base>
void FaceItem<Base>::runAction(host::ActionPtr action) {
  if (!action) return;
  // Journaled before the action is handed on, because the move below leaves the pointer empty.
  note("runAction", {Value(kindName(action->kind)), Value(lengthOf(*action))});
  node_->runAction(std::move(action));
}

template <class Base>
void FaceItem<Base>::stopAllActions() {
  node_->stopAllActions();
  note("stopAllActions");
}

// The member templates are defined in this source file, so they are instantiated here for the two
// bases in use; a further base would need its own line.
template class FaceItem<host::MainFaceIcon>;
template class FaceItem<host::MainFaceLabel>;

// Takes a home already measured from the bottom. Picture state 0 is the normal image and state 1
// the active one, which is left unset when `active` is negative. Nothing is journaled here;
// createIcon has done that.
FaceIcon::FaceIcon(Host& host, const std::string& actor, int id, host::Point home, int img,
                   int active)
    : FaceItem(host, "MainFaceIcon", id), actorName(actor), imgId(img), activeId(active) {
  home_ = home;
  node_->setPosition(home);
  node_->setWidgetState(0, pictureOf(actor, img));
  if (active >= 0) node_->setWidgetState(1, pictureOf(actor, active));
}

void FaceIcon::setScaleX(float s) {
  node_->setScaleX(s);
  note("setScaleX", {num(s)});
}
void FaceIcon::setScaleY(float s) {
  node_->setScaleY(s);
  note("setScaleY", {num(s)});
}
void FaceIcon::setTouchOffset(float left, float top, float right, float bottom) {
  touch = {left, top, right, bottom};
  note("setTouchOffset", {num(left), num(top), num(right), num(bottom)});
}
void FaceIcon::setImgID(int picture) {
  imgId = picture;
  node_->setWidgetState(0, pictureOf(actorName, picture));
  note("setImgID", {Value(picture)});
}
// Only the values are stored for reading back; the node does not change.
void FaceIcon::setProgress(double value, double max, double speed, int bars) {
  progress = Progress{value, max, speed, bars};
  note("setProgress", {Value(value), Value(max), Value(speed), Value(bars)});
}
void FaceIcon::buildNumber(std::int64_t value, int a, int b, int c) {
  number = value;
  note("buildNumber", {Value(value), Value(a), Value(b), Value(c)});
}
void FaceIcon::setFrontPlay(const std::string& atlas, int picture, float arg, float sx,
                            float sy) {
  // Just the picture is kept. The other three arguments can be seen only in the journal.
  front = pictureOf(atlas, picture);
  note("setFrontPlay", {Value(atlas), Value(picture), num(arg), num(sx), num(sy)});
}
void FaceIcon::addSkeleton(const std::string& skeleton, const std::string& animation, float x,
                           float y, float sx, float sy) {
  // Keyed by skeleton name, so adding the same skeleton again replaces its animation instead of
  // adding a second one.
  skeletons[skeleton] = animation;
  note("addSkeleton", {Value(skeleton), Value(animation), num(x), num(y), num(sx), num(sy)});
}
void FaceIcon::removeSkeleton(const std::string& skeleton) {
  // Removing a skeleton that was never added changes nothing, but the call is still journaled.
  skeletons.erase(skeleton);
  note("removeSkeleton", {Value(skeleton)});
}
void FaceIcon::addSkeletonHead(const std::string& oldActor, int oldId, const std::string& actor,
                               int id, float x, float y, float sx, float sy) {
  // Keeps the new actor, its id and the horizontal scale; the old actor, the position and `sy` go
  // to the journal alone.
  head = Head{actor, id, sx};
  note("addSkeletonHead", {Value(oldActor), Value(oldId), Value(actor), Value(id), num(x), num(y),
                           num(sx), num(sy)});
}

FaceLabel::FaceLabel(Host& host, int id, host::Point home, const std::string& text,
                     const std::string& font, float size, host::Color3 colour)
    : FaceItem(host, "MainFaceLabel", id), fontname(font), fontsize(size) {
  home_ = home;
  node_->setPosition(home);
  node_->setString(text);
  node_->setColor(colour);
}

void FaceLabel::setString(const std::string& text) {
  node_->setString(text);
  note("setString", {Value(text)});
}
void FaceLabel::setColor(host::Color3 c) {
  node_->setColor(c);
  note("setColor", {Value(c.r), Value(c.g), Value(c.b)});
}
void FaceLabel::setBcColor(int r, int g, int b) {
  background = host::Color3{r, g, b};
  note("setBcColor", {Value(r), Value(g), Value(b)});
}

// ---------------------------------------------------------------- the face

Face::Face(Host& host) : host_(host), node_(makeNode("MainFace", "MainFace")) {
  node_->setContentSize({1280, 720});
  // The face joins the scene as soon as it is built, under the window manager's Mainface layer.
  host_.windowManager().getLayer(host::LayerId::Mainface)->addChild(node_);
}

host::MainFaceIconPtr Face::getMainFaceIcon(int id) const { return icon(id); }
host::MainFaceLabelPtr Face::getMainFaceLabel(int id) const { return label(id); }

std::shared_ptr<FaceIcon> Face::icon(int id) const {
  auto it = icons_.find(id);
  return it == icons_.end() ? nullptr : it->second;
}
std::shared_ptr<FaceLabel> Face::label(int id) const {
  auto it = labels_.find(id);
  return it == labels_.end() ? nullptr : it->second;
}

void Face::addIcon(host::MainFaceIconPtr icon) {
  // Only icons of this host's own class can be added. A null pointer or another implementation is
  // ignored without a journal entry.
  auto own = std::dynamic_pointer_cast<FaceIcon>(icon);
  if (!own) return;
  host_.journal().host("MainFace.addIcon", {Value(own->id())});
  // The old node is detached before the new one is attached. This order also covers adding the
  // same icon twice: it is taken out and put back, not left with its parent removed.
  if (auto old = this->icon(own->id())) old->node()->removeFromParent();
  icons_[own->id()] = own;
  node_->addChild(own->node());
}

void Face::addLabel(host::MainFaceLabelPtr label) {
  auto own = std::dynamic_pointer_cast<FaceLabel>(label);
  if (!own) return;
  host_.journal().host("MainFace.addLabel", {Value(own->id())});
  if (auto old = this->label(own->id())) old->node()->removeFromParent();
  labels_[own->id()] = own;
  node_->addChild(own->node());
}

void Face::addNotice(int propId) {
  notices.insert(propId);
  host_.journal().host("MainFace.addNotice", {Value(propId)});
}

std::string Face::getSceneName() const {
  host_.journal().host("MainFace.getSceneName");
  return sceneName;
}

void Face::setIconMoveStart(int id) {
  flying = id;
  moveState = 1;
  host_.journal().host("MainFace.setIconMoveStart", {Value(id)});
}

void Face::setIconMoveState(int state) {
  moveState = state;
  // State 0 ends the flight, so no icon is marked as flying. Other states keep the id given to
  // setIconMoveStart.
  if (state == 0) flying = -1;
  host_.journal().host("MainFace.setIconMoveState", {Value(state)});
}

void Face::touchFubenAutoMove(int id, int picture, int pressedPicture) {
  host_.journal().host("MainFace.touchFubenAutoMove",
                       {Value(id), Value(picture), Value(pressedPicture)});
}

void Face::addChild(host::WidgetPtr form) {
  if (!form) return;
  // The name has to be read before `form` is moved into the node below.
  host_.journal().host("MainFace.addChild", {Value(form->getXmlName())});
  node_->addChild(std::move(form));
}

void Face::reorderChild(host::Widget& form, int zOrder) {
  host_.journal().host("MainFace.reorderChild", {Value(form.getXmlName()), Value(zOrder)});
  node_->reorderChild(form, zOrder);
}

void Face::removeChild(host::Widget& form, bool release) {
  // `release` is journaled but does not affect the removal.
  host_.journal().host("MainFace.removeChild", {Value(form.getXmlName()), Value(release)});
  node_->removeChild(form);
}

// ---------------------------------------------------------------- the layer

Face* FaceLayer::face() {
  // Null while the face is absent; otherwise the first request builds it, and later ones return
  // the same object until it is taken away.
  if (!present_) return nullptr;
  if (!face_) face_ = std::make_unique<Face>(host_);
  return face_.get();
}

host::MainFace* FaceLayer::getMainFace() {
  host_.journal().host("MainfaceLayer.getMainFace");
  return face();
}

void FaceLayer::setPresent(bool present) {
  present_ = present;
  if (!present && face_) {
    // A face taken away leaves the scene; the object stays alive, as the layer may still hold it.
    face_->node()->removeFromParent();
    // The move leaves `face_` empty, so once the face is present again the next request builds a
    // fresh one with no icons or labels.
    retired_.push_back(std::move(face_));
  }
}

host::MainFaceIconPtr FaceLayer::createIcon(const std::string& actorName, int id, float x,
                                            float y, bool isBL, int imgId, int activeId) {
  host_.journal().host("MainFaceIcon.create", {Value(actorName), Value(id), num(x), num(y),
                                               Value(isBL), Value(imgId), Value(activeId)});
  // The same flip as in setInstalPos, done here because the icon's constructor expects a y from
  // the bottom.
  host::Point home{x, isBL ? y : kDesignHeight - y};
  return std::make_shared<FaceIcon>(host_, actorName, id, home, imgId, activeId);
}

host::MainFaceLabelPtr FaceLayer::createLabel(int id, float x, float y, bool isBL,
                                              const std::string& text,
                                              const std::string& fontname, float fontsize,
                                              host::Color3 colour) {
  host_.journal().host("MainFaceLabel.create",
                       {Value(id), num(x), num(y), Value(isBL), Value(text), Value(fontname),
                        num(fontsize), Value(colour.r), Value(colour.g), Value(colour.b)});
  host::Point home{x, isBL ? y : kDesignHeight - y};
  return std::make_shared<FaceLabel>(host_, id, home, text, fontname, fontsize, colour);
}

double MapHero::getBigMapActionID(float toX, float toY, float fromX, float fromY) {
  double angle = std::atan2(toY - fromY, toX - fromX);  // -pi .. pi, 0 to the right
  // Brings the angle into 0 to 2 pi, so that the sector below cannot be negative.
  if (angle < 0) angle += 2 * 3.14159265358979323846;
  // Eight sectors of 45 degrees, each centred on its direction; the 0.5 shifts the borders by half
  // a sector. Straight up is 90 degrees: 2 + 0.5 floors to 2, so the action is 3. At 350 degrees,
  // 7.78 + 0.5 floors to 8, which the remainder wraps to 0, giving action 1. Equal points have
  // angle 0 and also give 1.
  int sector = static_cast<int>(std::floor(angle / (3.14159265358979323846 / 4) + 0.5)) % 8;
  double action = sector + 1;
  host_.journal().host("XHero.getBigMapActionID",
                       {num(toX), num(toY), num(fromX), num(fromY)});
  return action;
}

// ---------------------------------------------------------------- the guide's access

host::WidgetPtr FaceLayer::copyIcon(int id) {
  Face* f = face();
  // No copy without a face, for an unknown icon, or for an id listed in `noCopy_`; these cases
  // leave no journal entry.
  if (!f || !f->icon(id) || noCopy_.count(id)) return nullptr;
  host_.journal().host("MainfaceLayer.copyIcon", {Value(id)});
  // The copy is a new sprite known by its name, such as "iconcopy7" for id 7. It takes no picture
  // or position from the icon.
  auto copy = makeNode("Sprite", "iconcopy" + std::to_string(id));
  copy->setClock(&host_.clock());
  return copy;
}

void FaceLayer::clearFloatIcons() { host_.journal().host("MainfaceLayer.clearFloatIcons"); }

host::GuideRect FaceLayer::getIocnRect(int id) {
  // A rectangle set for the id wins, even when there is no face or no such icon.
  if (auto it = iconRects_.find(id); it != iconRects_.end()) return it->second;
  Face* f = face();
  auto icon = f ? f->icon(id) : nullptr;
  if (!icon) return {};
  // Uses the home, not the node's present position, so an icon in motion still reports its resting
  // place. The home is the centre, hence the half size taken off both coordinates.
  host::Point c = icon->home();
  return {c.x - kIconSize / 2, c.y - kIconSize / 2, kIconSize, kIconSize};
}

namespace {
// Ids 0 to 9 form a row that starts at the right edge of the 1280 wide design and runs left, 20
// above the bottom; other ids have no button.
std::optional<host::GuideRect> defaultButton(int id) {
  if (id < 0 || id > 9) return std::nullopt;
  return host::GuideRect{1280 - FaceLayer::kButtonSize * static_cast<float>(id + 1), 20,
                         FaceLayer::kButtonSize, FaceLayer::kButtonSize};
}
}  // namespace

host::WidgetPtr FaceLayer::getBUIIconByIocnid(int id) {
  auto it = buttons_.find(id);
  auto rect = it == buttons_.end() ? defaultButton(id) : it->second;
  if (!rect) return nullptr;
  auto node = makeNode("Widget", "battlebutton" + std::to_string(id));
  node->setClock(&host_.clock());
  // The node gets the button's size only; its place comes from getBUIIconRect.
  node->setContentSize({rect->w, rect->h});
  return node;
}

host::GuideRect FaceLayer::getBUIIconRect(int id) {
  auto it = buttons_.find(id);
  auto rect = it == buttons_.end() ? defaultButton(id) : it->second;
  if (!rect) return {};
  // Turns a y measured from the bottom into one measured from the top of the board. With a
  // `scaleY` of 1, a button with y 20 and height 80 gives 720 - (20 + 80) = 620.
  float boardHeight = kDesignHeight * host_.gameCore().scaleY;
  return {rect->x, boardHeight - (rect->y + rect->h), rect->w, rect->h};
}

}  // namespace pilgrim::sim
