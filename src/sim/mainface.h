// The headless host's main face: the face node under the main-face layer with its icons and
// labels, each a node of its own (so that actions run on the virtual clock) plus what the host
// would draw (home, pictures, bars, picture numbers, skeletons, heads, texts). Every call that
// changes something is journaled as `MainfaceLayer.<call>`, `MainFace.<call>`,
// `MainFaceIcon.<call>` or `MainFaceLabel.<call>`, an icon's or label's id first; reads (lookups,
// homes, positions, visibility) are answered from the state and not journaled.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/mainface.h"
#include "sim/node.h"

namespace pilgrim::sim {

class Host;

template <class Base>
class FaceItem : public Base {
 public:
  FaceItem(Host& host, std::string kind, int id);
  void setInstalPos(float x, float y, bool yFromBottom) override;
  float getInstalX() const override { return home_.x; }
  float getInstalY() const override { return home_.y; }
  void setVisible(bool visible) override;
  bool isVisible() const override { return node_->isVisible(); }
  void setPosition(host::Point p) override;
  host::Point getPosition() const override { return node_->getPosition(); }
  void setRotation(float degrees) override;
  float getRotation() const override { return node_->getRotation(); }
  void runAction(host::ActionPtr action) override;
  void stopAllActions() override;

  int id() const { return id_; }
  const NodePtr& node() const { return node_; }
  host::Point home() const { return home_; }

 protected:
  void note(const char* call, List values = {}) const;
  Host& host_;
  std::string kind_;
  int id_;
  NodePtr node_;
  host::Point home_;
};

class FaceIcon : public FaceItem<host::MainFaceIcon> {
 public:
  FaceIcon(Host& host, const std::string& actorName, int id, host::Point home, int imgId,
           int activeId);
  void setScaleX(float s) override;
  void setScaleY(float s) override;
  void setTouchOffset(float left, float top, float right, float bottom) override;
  void setImgID(int picture) override;
  void setProgress(double value, double max, double speed, int bars) override;
  void buildNumber(std::int64_t value, int a, int b, int c) override;
  void setFrontPlay(const std::string& atlas, int picture, float arg, float scaleX,
                    float scaleY) override;
  void addSkeleton(const std::string& skeleton, const std::string& animation, float x, float y,
                   float scaleX, float scaleY) override;
  void removeSkeleton(const std::string& skeleton) override;
  void addSkeletonHead(const std::string& oldActor, int oldId, const std::string& actor, int id,
                       float x, float y, float scaleX, float scaleY) override;

  struct Progress {
    double value = 0, max = 0, speed = 0;
    int bars = 0;
  };
  struct Head {
    std::string actor;
    int id = 0;
    float scale = 1;
  };
  std::string actorName;
  int imgId = -1, activeId = -1;
  std::vector<float> touch;         // left, top, right, bottom once set
  std::optional<Progress> progress;
  std::optional<std::int64_t> number;
  std::optional<host::Picture> front;
  std::map<std::string, std::string> skeletons;  // skeleton -> animation
  std::optional<Head> head;
};

class FaceLabel : public FaceItem<host::MainFaceLabel> {
 public:
  FaceLabel(Host& host, int id, host::Point home, const std::string& text,
            const std::string& fontname, float fontsize, host::Color3 colour);
  void setString(const std::string& text) override;
  void setColor(host::Color3 colour) override;
  void setBcColor(int r, int g, int b) override;

  std::string text() const { return node_->getString(); }
  host::Color3 colour() const { return node_->getColor(); }
  std::string fontname;
  float fontsize = 0;
  std::optional<host::Color3> background;
};

class Face : public host::MainFace {
 public:
  explicit Face(Host& host);
  host::MainFaceIconPtr getMainFaceIcon(int id) const override;
  host::MainFaceLabelPtr getMainFaceLabel(int id) const override;
  void addIcon(host::MainFaceIconPtr icon) override;
  void addLabel(host::MainFaceLabelPtr label) override;
  void addNotice(int propId) override;
  std::string getSceneName() const override;
  void setIconMoveStart(int id) override;
  void setIconMoveState(int state) override;
  void touchFubenAutoMove(int id, int picture, int pressedPicture) override;
  void addChild(host::WidgetPtr form) override;
  void reorderChild(host::Widget& form, int zOrder) override;
  void removeChild(host::Widget& form, bool release) override;

  std::shared_ptr<FaceIcon> icon(int id) const;
  std::shared_ptr<FaceLabel> label(int id) const;
  const NodePtr& node() const { return node_; }

  std::string sceneName = "长安城";
  std::set<int> notices;  // hero properties the layer asked to hear of
  int flying = -1;        // the icon whose fly-in runs
  int moveState = 0;

 private:
  Host& host_;
  NodePtr node_;
  std::map<int, std::shared_ptr<FaceIcon>> icons_;
  std::map<int, std::shared_ptr<FaceLabel>> labels_;
};

class FaceLayer : public host::MainfaceLayer {
 public:
  explicit FaceLayer(Host& host) : host_(host) {}
  host::MainFace* getMainFace() override;
  host::MainFaceIconPtr createIcon(const std::string& actorName, int id, float x, float y,
                                   bool isBL, int imgId, int activeId) override;
  host::MainFaceLabelPtr createLabel(int id, float x, float y, bool isBL, const std::string& text,
                                     const std::string& fontname, float fontsize,
                                     host::Color3 colour) override;
  // The guide's access: a copy of an icon the face has (journaled), unless a test took the copy
  // away; an icon's rectangle as a test set it, else its home as the centre and kIconSize; the
  // battle buttons 0-9 with a default rectangle each (kButtonSize in a row along the bottom),
  // as a test set or took them away. Battle rectangles are kept as board pixels (lower-left
  // corner, y up) and answered y down from the top edge, as the host's are.
  host::WidgetPtr copyIcon(int id) override;
  void clearFloatIcons() override;
  host::GuideRect getIocnRect(int id) override;
  host::WidgetPtr getBUIIconByIocnid(int id) override;
  host::GuideRect getBUIIconRect(int id) override;
  static constexpr float kIconSize = 80, kButtonSize = 90;
  void setIconRect(int id, host::GuideRect r) { iconRects_[id] = r; noCopy_.erase(id); }
  void takeIconCopy(int id) { noCopy_.insert(id); iconRects_.erase(id); }
  void setButton(int id, std::optional<host::GuideRect> boardRect) { buttons_[id] = boardRect; }

  // Whether the host has a main face now (tests take it away); a face taken away is dropped.
  void setPresent(bool present);
  bool present() const { return present_; }
  // The face, made when first asked for; null while there is none.
  Face* face();

 private:
  Host& host_;
  bool present_ = true;
  std::map<int, host::GuideRect> iconRects_;
  std::set<int> noCopy_;
  std::map<int, std::optional<host::GuideRect>> buttons_;  // board pixels; nothing: none
  std::unique_ptr<Face> face_;
  std::vector<std::unique_ptr<Face>> retired_;
};

// The world map's hero: the walking action by the walk's direction, eight sectors counted
// anticlockwise from the right (1 right ... 5 left ... 8 down-right).
class MapHero : public host::XHero {
 public:
  explicit MapHero(Host& host) : host_(host) {}
  double getBigMapActionID(float toX, float toY, float fromX, float fromY) override;

 private:
  Host& host_;
};

}  // namespace pilgrim::sim
