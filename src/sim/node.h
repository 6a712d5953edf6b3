// The headless host's widget: one node class that keeps every property a widget class has, so a
// test can read back what the layer drew.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/widget.h"

namespace pilgrim::sim {

class Clock;
class Node;
class PreparedLayout;
using NodePtr = std::shared_ptr<Node>;

namespace detail {
// The memory of nodes: every form opened makes hundreds of them and every close frees them, so a
// freed node's block is kept for the next node instead of going back to the allocator.
class NodeBlocks {
 public:
  static void* take(std::size_t n);
  static void give(void* p, std::size_t n) noexcept;
};
template <class T>
struct NodeAllocator {
  using value_type = T;
  NodeAllocator() = default;
  template <class U>
  NodeAllocator(const NodeAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(NodeBlocks::take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { NodeBlocks::give(p, n * sizeof(T)); }
  template <class U>
  friend bool operator==(const NodeAllocator&, const NodeAllocator<U>&) {
    return true;
  }
};
}  // namespace detail

// A new node (one allocation with its count, from the nodes' own blocks).
template <class... A>
NodePtr makeNode(A&&... args) {
  return std::allocate_shared<Node>(detail::NodeAllocator<Node>{}, std::forward<A>(args)...);
}

// A member that a copy of its node starts without: the tree's own containers, which the copy of
// a layout (PreparedLayout::make) rebuilds, are never copied only to be thrown away.
template <class T>
struct NotCopied : T {
  using T::T;
  using T::operator=;
  NotCopied() = default;
  NotCopied(const NotCopied&) : T() {}
  NotCopied(NotCopied&&) noexcept = default;
  NotCopied& operator=(const NotCopied&) { return *this; }
  NotCopied& operator=(NotCopied&&) noexcept = default;
};

// A form's widgets by tag: one sorted array (built once per form, looked up by halving).
class TagIndex {
 public:
  using Entry = std::pair<int, std::weak_ptr<host::Widget>>;
  const std::weak_ptr<host::Widget>* find(int tag) const;
  void set(int tag, std::weak_ptr<host::Widget> node);
  // Entries already in tag order, one to a tag.
  void assignSorted(std::vector<Entry> sorted) { entries_ = std::move(sorted); }
  void clear() { entries_.clear(); }
  // In tag order.
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

// The name of an event handler as bindings keep it: one copy for the whole process. Handler
// names are the layer's own (a few hundred), and a screen binds each of its widgets by one, so a
// binding copies no text.
const std::string& handlerNameOf(const std::string& name);

// One registered event handler of a node.
struct Binding {
  host::EventKind kind;
  int id;
  const std::string& handlerName;  // handlerNameOf
  host::EventCallback callback;
};
// A node's bindings, in the host's small blocks: most bound widgets have one.
using Bindings = std::vector<Binding, detail::NodeAllocator<Binding>>;

// The font size a text field writes its markup in while none was set.
inline constexpr int kDefaultFieldFontSize = 20;

// A span of rendered rich text: its plain text and colour, or an emote picture; an underlined
// span is a link.
struct TextSpan {
  std::string text;
  int size = 0;
  host::Color3 color;
  int picture = -1;
  bool underline = false;
};

class Node : public host::Widget {
 public:
  // The copy a layout's forms are made of: only a node and a prepared layout can make the key.
  class CloneKey {
    CloneKey() = default;
    friend class Node;
    friend class PreparedLayout;
  };
  Node(const Node& o, CloneKey) : Node(o) {}

  Node(std::string className, std::string name = {}, int tag = -1);
  ~Node() override;

  // The nodes that exist in this process (every host's, prototypes of layouts included): made
  // and not yet destroyed. A closed screen whose forms something still holds shows here.
  static std::int64_t liveCount();

  // ----- host::Widget
  int getTag() const override { return tag_; }
  void setTag(int tag) override { tag_ = tag; }
  const std::string& getName() const override { return names_->name; }
  const std::string& getClassName() const override { return names_->className; }
  const std::string& getXmlName() const override { return names_->xml; }
  bool isLive() const override { return live_; }

  host::Widget* getParent() const override { return parent_; }
  std::vector<host::WidgetPtr> getChildren() const override;
  void addChild(host::WidgetPtr child, int zOrder = 0) override;
  void removeChild(host::Widget& child) override;
  void removeFromParent() override;
  void removeAllChildren() override;
  void reorderChild(host::Widget& child, int zOrder) override;
  int getZOrder() const override { return z_; }

  host::WidgetPtr getNodeByTag(int tag) const override;
  // The live widgets of this form's tag map, in tag order (tools reach widgets an effect has
  // taken out of the tree for a moment through it).
  std::vector<NodePtr> taggedNodes() const;
  void updateTagMap(int tag, host::WidgetPtr node) override;
  void close() override;

  host::Point getPosition() const override { return pos_; }
  void setPosition(host::Point p) override { pos_ = p; }
  host::Point getAnchorPoint() const override { return anchor_; }
  void setAnchorPoint(host::Point p) override { anchor_ = p; }
  host::Size getContentSize() const override { return size_; }
  void setContentSize(host::Size s) override { size_ = s; }
  float getScaleX() const override { return sx_; }
  float getScaleY() const override { return sy_; }
  void setScaleX(float s) override { sx_ = s; }
  void setScaleY(float s) override { sy_ = s; }
  float getRotation() const override { return rot_; }
  void setRotation(float d) override { rot_ = d; }
  host::Point convertToWorldSpace(host::Point p) const override;

  bool isVisible() const override { return visible_; }
  void setVisible(bool v) override { visible_ = v; }
  bool isVisibleSelf() const override { return visibleSelf_; }
  void setVisibleSelf(bool v) override { visibleSelf_ = v; }
  bool isTouchEnabled() const override { return touchEnabled_; }
  void setTouchEnabled(bool on) override { touchEnabled_ = on; }
  int getOpacity() const override { return opacity_; }
  void setOpacity(int o) override { opacity_ = o; }
  host::Color3 getColor() const override { return color_; }
  void setColor(host::Color3 c) override { color_ = c; }
  bool isEnabled() const override { return enabled_; }
  void setEnabled(bool e) override { enabled_ = e; }
  bool isGray() const override { return gray_; }
  void setGray(bool g) override { gray_ = g; }

  std::string getString() const override { return text_; }
  void setString(const std::string& text) override;
  std::string getFileName() const override { return extra_ ? extra_->font : std::string(); }
  std::string getPrefix() const override { return extra_ ? extra_->prefix : std::string(); }
  void setString(const std::string& file, const std::string& prefix,
                 const std::string& text) override;
  void appendString(const std::string& text, bool notify, bool moveCursor) override;
  void appendString(int pictureId) override;
  std::string getTextXML_String() const override;
  bool isPassword() const override { return extra_ && extra_->password; }
  void enablePassword(bool on) override { extra().password = on; }
  int getHorizontalAlignment() const override { return alignment_; }
  void setHorizontalAlignment(int a) override { alignment_ = a; }
  std::string getFontName() const override { return extra_ ? extra_->fontName : std::string(); }
  void setInputArea(host::Size area) override { extra().inputArea = area; }
  host::Size inputArea() const { return extra_ ? extra_->inputArea : host::Size{}; }
  void setCharLimit(int count) override { extra().maxChars = count; }
  int getCharLimit() const override { return maxChars(); }
  bool isWidthConstraint() const override { return extra_ && extra_->widthConstrained; }
  float getWidthConstraint() const override { return extra_ ? extra_->widthConstraint : 0; }
  float getFontSize() const override { return extra_ ? extra_->fontSize : 0; }
  void setFontSize(float size) override { extra().fontSize = size; }
  std::string getPlaceHolder() const override { return extra_ ? extra_->placeHolder : std::string(); }
  void setPlaceHolder(const std::string& text) override { extra().placeHolder = text; }
  host::Color3 getColorSpaceHolder() const override {
    return extra_ ? extra_->placeHolderColor : host::Color3{};
  }
  void setColorSpaceHolder(host::Color3 c) override { extra().placeHolderColor = c; }
  int getMaxCharCount() const override { return maxChars(); }
  void setMaxCharCount(int count) override { extra().maxChars = count; }

  std::optional<host::Picture> getWidgetState(int state) const override;
  void setWidgetState(int state, const host::Picture& picture) override;
  int getStateType() const override { return stateType_; }
  void setStateType(int s) override { stateType_ = s; }

  void registerEventHandler(host::EventKind kind, int id, const std::string& handlerName,
                            host::EventCallback callback) override;
  void registerUnderLineSelectScriptHandler(host::Guarded<void(int)> handler) override {
    extra().linkHandler = std::move(handler);
  }
  // A tap on rich text at the span `span` (index into `spans`): an underlined span reports to the
  // link handler which underlined span it is (from 0, counting underlined spans only); any other
  // span reports nothing. Whether a link was followed.
  bool tapSpan(std::size_t span);

  void runAction(std::shared_ptr<const host::Action> action) override;
  void stopAllActions() override;
  int numberOfRunningActions() const override;
  bool hasActionByTag(int tag) const override;
  void stopActionByTag(int tag) override;
  void setWidgetStateNode(int state, host::WidgetPtr look) override { extra().looks[state] = look; }
  host::WidgetPtr getWidgetStateNode(int state) const override;

  std::string getChildXML() const override { return extra_ ? extra_->childXml : std::string(); }
  void setChildXML(const std::string& x) override { extra().childXml = x; }
  void addNode(host::WidgetPtr row) override;
  void insertNodeByIndex(host::WidgetPtr row, int index) override;
  void removeNode(int index) override;
  void removeListNodeAll() override;
  int getListNodeCount() const override { return static_cast<int>(rows().size()); }
  host::WidgetPtr getNodeByIndex(int index) const override;
  void RefreshLayout() override;
  host::Point getContentOffset() const override { return extra_ ? extra_->offset : host::Point{}; }
  void setContentOffset(host::Point p) override;
  void setContentOffsetInDuration(host::Point p, double seconds) override;
  int getSelectedIndex() const override { return selected_; }
  void setSelectedIndex(int i) override { selected_ = i; }
  int getDirection() const override { return extra_ ? extra_->direction : 1; }
  void setDirection(int d) override { extra().direction = d; }
  bool isBounceable() const override { return !extra_ || extra_->bounce; }
  void setBounceable(bool on) override { extra().bounce = on; }
  host::Size getContainerSize() const override { return extra_ ? extra_->container : host::Size{}; }

  int getPageCount() const override;
  // A page view with bags starts on page 0.
  void initPags(int count) override;
  host::WidgetPtr getPageItem(int index) const override;
  int getCurrentIndex() const override { return selected_; }
  void setCurrentSelectedIndex(int index) override;
  host::WidgetPtr getNodeById(int id) const override;
  void resetPageIndex(int page) override;

  void setScrollbar(host::WidgetPtr bar) override { extra().scrollbar = bar; }
  host::WidgetPtr getScrollbar() const override {
    return extra_ ? extra_->scrollbar.lock() : nullptr;
  }
  bool isChecked() const override { return checked_; }
  void setChecked(bool c) override { checked_ = c; }
  float getPercentage() const override { return percent_; }
  void setPercentage(float p) override { percent_ = p; }
  void setMidpoint(float x, float y) override { midpoint_ = {x, y}; }
  host::Point getMidpoint() const { return midpoint_; }
  void addBatchNode(host::WidgetPtr node) override {
    if (node) extra().batch.push_back(node);
  }
  void removeAllBatchNodes() override {
    if (extra_) extra_->batch.clear();
  }
  int getBatchNodeCount() const override {
    return extra_ ? static_cast<int>(extra_->batch.size()) : 0;
  }

  // ----- headless-host side
  void setName(std::string n) { ownNames().name = std::move(n); }
  void setXmlName(std::string x) { ownNames().xml = std::move(x); }
  void setFont(std::string font, std::string prefix) {
    extra().font = std::move(font);
    extra().prefix = std::move(prefix);
  }
  void setPassword(bool p) { extra().password = p; }
  void setFontName(std::string f) { extra().fontName = std::move(f); }
  // Nine-slice sprites: the inset kept on every side.
  float inset() const { return extra_ ? extra_->inset : 0; }
  void setInset(float i) { extra().inset = i; }
  void setWidthConstraint(bool on, float w) {
    extra().widthConstrained = on;
    extra().widthConstraint = w;
  }
  void setClock(Clock* c) { clock_ = c; }
  Clock* clock() const;
  // Skeletal players: when the current animation began (virtual microseconds) and whether it
  // plays once; a one-shot animation is over once its length has passed.
  void startPlay(std::int64_t atMicros, bool once) {
    extra().playedFrom = atMicros;
    extra().playsOnce = once;
  }
  std::int64_t playedFrom() const { return extra_ ? extra_->playedFrom : 0; }
  bool playsOnce() const { return extra_ && extra_->playsOnce; }
  // Registers this node (a form) as the tag-map owner of its subtree.
  void buildTagMap();
  // Tab pages and page views: the page items.
  void addPageItem(NodePtr item);
  const std::vector<NodePtr>& pageItems() const { return extra_ ? extra_->pages : kNoNodes; }
  // Page views (KXPageView): the bags of the previous, current and next page, ids 0-2; each
  // bag's children are its items (KXBackpackItem), each holding its cell form.
  void addBag(NodePtr bag);
  const std::vector<NodePtr>& bags() const { return extra_ ? extra_->bags : kNoNodes; }
  const std::vector<host::WidgetPtr>& rows() const { return extra_ ? extra_->rows : kNoWidgets; }
  const Bindings& bindings() const { return bindings_; }
  // The binding of an event, if any.
  const Binding* binding(host::EventKind kind, int id) const;
  // Fires an event as the host would after a touch.
  void fire(host::EventKind kind, int id, host::WidgetEvent ev = {});
  // Rich text spans (nodes made by the text creator).
  std::vector<TextSpan> spans;
  // What the host's fade node (Action::FadeThrough) last set: 1 unless a fade ran.
  float fade() const { return fade_; }
  void setFade(float f) { fade_ = f; }
  // Whether the node and every parent are visible.
  bool visibleInTree() const;
  // Bounding box in world space.
  host::Point worldOrigin() const;
  // Lowest forms hold their own tag maps; a row or page form is a form of its own.
  bool isForm() const { return tag_ == 1; }
  // Releases the node and its subtree (the host freed it).
  void release();
  // Depth-first walk of the subtree (rows and pages included), `this` first.
  template <class F>
  void walk(F&& f) {
    f(*this);
    for (auto& c : children_) static_cast<Node&>(*c).walk(f);
  }
  int topMost = 0;

 private:
  friend class Clock;
  void askForPagesInView();
  friend class PreparedLayout;
  // The tagged nodes of a form's subtree, not inside nested forms: (tag, node) in tag order, the
  // first found of a tag.
  static std::vector<std::pair<int, Node*>> tagsOf(const Node& form);
  void detach(Node& child, bool cleanup);
  Node(const Node&) = default;  // the properties; PreparedLayout::make rebuilds the tree
  // Counts the node in `liveCount` from its making (a copy too) to its end.
  struct Counted {
    Counted();
    Counted(const Counted&) : Counted() {}
    Counted& operator=(const Counted&) { return *this; }
    ~Counted();
  };
  [[no_unique_address]] Counted counted_;
  // What few widgets have (fonts, text input, a list's rows and scrolling, tab pages, page-view
  // bags, the looks of other states, a link handler, a scroll bar): out of the node, so that
  // copying and freeing the many that have none costs nothing for it, and a list of many rows
  // is not many times larger than what its rows draw.
  struct Extra {
    std::string fontName, font, prefix, placeHolder, childXml;
    host::Size inputArea;
    float inset = 0;
    host::Guarded<void(int)> linkHandler;
    std::weak_ptr<host::Widget> scrollbar;
    bool password = false, widthConstrained = false, playsOnce = false;
    std::int64_t playedFrom = 0;
    float widthConstraint = 0;
    float fontSize = 0;
    host::Color3 placeHolderColor;
    int maxChars = 0;
    // A text field that holds pictures: its content piece by piece (a picture >= 0, else text).
    struct Piece {
      std::string text;
      int picture = -1;
    };
    std::vector<Piece> pieces;
    NotCopied<std::vector<host::WidgetPtr>> rows;
    NotCopied<std::vector<NodePtr>> pages;
    NotCopied<std::vector<NodePtr>> bags;
    NotCopied<std::vector<std::weak_ptr<host::Widget>>> batch;  // WidgetBatch members
    NotCopied<std::map<int, host::WidgetPtr>> looks;
    std::map<int, host::Picture> moreStates;  // the looks of states other than 0 and 1
    host::Point offset;
    host::Size container;
    int pageCount = 0;
    int direction = 1;
    bool bounce = true;
    int scrollEntry = 0;  // the scheduler entry of a running scroll
  };
  // A copy of its node has its own copy.
  struct ExtraBox : std::unique_ptr<Extra> {
    ExtraBox() = default;
    ExtraBox(const ExtraBox& o) : std::unique_ptr<Extra>(o ? std::make_unique<Extra>(*o) : nullptr) {}
    ExtraBox(ExtraBox&&) noexcept = default;
    ExtraBox& operator=(const ExtraBox& o) {
      if (this != &o) reset(o ? new Extra(*o) : nullptr);
      return *this;
    }
    ExtraBox& operator=(ExtraBox&&) noexcept = default;
  };
  Extra& extra() {
    if (!extra_) extra_.reset(new Extra);
    return *extra_;
  }
  int maxChars() const { return extra_ ? extra_->maxChars : 0; }
  // What a node is named by: read all the time and set almost never, so the forms made from a
  // layout share one copy of it with the layout; a node given a name of its own gets its own.
  struct Names {
    std::string className, name, xml;
  };
  Names& ownNames();
  static const std::vector<NodePtr> kNoNodes;
  static const std::vector<host::WidgetPtr> kNoWidgets;
  std::shared_ptr<const Names> names_;
  int tag_;
  bool live_ = true;
  Node* parent_ = nullptr;
  NotCopied<std::vector<host::WidgetPtr>> children_;
  NotCopied<TagIndex> tagMap_;
  int z_ = 0;
  host::Point pos_, anchor_{0, 0};
  host::Size size_;
  float sx_ = 1, sy_ = 1, rot_ = 0, fade_ = 1;
  bool visible_ = true, visibleSelf_ = true, touchEnabled_ = true, enabled_ = true,
       gray_ = false;
  int alignment_ = 0;
  ExtraBox extra_;
  bool touching_ = false;  // a touch began on the widget and has not ended
  int opacity_ = 255;
  host::Color3 color_;
  // Most widgets of a layout have no text: a copy of an empty one is not made.
  struct Text : std::string {
    using std::string::string;
    using std::string::operator=;
    Text() = default;
    Text(const Text& o) : std::string() {
      if (!o.empty()) assign(o);
    }
    Text(Text&&) noexcept = default;
    Text& operator=(const Text& o) {
      assign(o);
      return *this;
    }
    Text& operator=(Text&&) noexcept = default;
  };
  Text text_;
  // The looks of states 0 and 1 (normal, pressed): nearly every button has one. A form's look
  // is the one of the layout it was made from, shared, until the form is given one of its own;
  // a look given again where the node alone holds it is changed in place.
  std::array<std::shared_ptr<host::Picture>, 2> states_;
  int stateType_ = 0;
  NotCopied<Bindings> bindings_;
  int selected_ = -1;
  bool checked_ = false;
  float percent_ = 0;
  host::Point midpoint_{0, 0};
  Clock* clock_ = nullptr;
};

// A layout read once and made ready to copy: its nodes in depth-first order, each with where it
// goes in the copy, and each form's tag table as positions in that order. A form made from it is
// one pass over that array: no walk of the tree, no tag search, no sort.
class PreparedLayout {
 public:
  explicit PreparedLayout(NodePtr prototype);
  // A fresh copy of the layout as laid out: every property, its rows, tab pages and bags, with
  // its tag maps; no parent, no handlers, no running actions, no clock. The tab pages in it made
  // from a layout of their own are appended to `pageForms`.
  NodePtr make(std::vector<std::weak_ptr<Node>>& pageForms) const;
  const Node& prototype() const { return *prototype_; }

 private:
  enum Role : unsigned char { kChild = 0, kRow = 1, kPage = 2, kBag = 4 };
  struct Item {
    const Node* node;
    int parent;    // position of the parent; -1 for the form
    int children;  // how many children it has
    unsigned char role;
  };
  struct FormTags {
    int form;                               // position of the form
    std::vector<std::pair<int, int>> tags;  // tag -> position, in tag order
  };
  NodePtr prototype_;
  std::vector<Item> items_;
  std::vector<FormTags> forms_;
  std::vector<int> pageForms_;  // positions of tab pages made from a layout of their own
};

// Why a touch does not reach a widget: "hidden" when it or a parent is hidden, "takes no
// touches" when it takes none (or is closed); nullptr when a touch reaches it.
const char* touchBlocked(const Node& node);

}  // namespace pilgrim::sim
