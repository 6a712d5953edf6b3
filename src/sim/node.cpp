#include "sim/node.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "sim/clock.h"

namespace pilgrim::sim {

namespace {
std::atomic<std::int64_t> liveNodes{0};
}  // namespace

Node::Counted::Counted() { liveNodes.fetch_add(1, std::memory_order_relaxed); }
Node::Counted::~Counted() { liveNodes.fetch_sub(1, std::memory_order_relaxed); }
std::int64_t Node::liveCount() { return liveNodes.load(std::memory_order_relaxed); }

Node::Node(std::string className, std::string name, int tag)
    : class_(std::move(className)), name_(std::move(name)), tag_(tag) {}

Node::~Node() {
  for (auto& c : children_) static_cast<Node&>(*c).parent_ = nullptr;
}

std::vector<host::WidgetPtr> Node::getChildren() const { return children_; }

void Node::addChild(host::WidgetPtr child, int zOrder) {
  if (!child || child.get() == this) return;
  auto& n = static_cast<Node&>(*child);
  // Moving a node to a new parent keeps its running actions.
  if (n.parent_) n.parent_->detach(n, false);
  n.parent_ = this;
  n.z_ = zOrder;
  // Children are kept in drawing order: by z, then by arrival.
  auto pos = std::upper_bound(children_.begin(), children_.end(), zOrder,
                              [](int z, const host::WidgetPtr& c) { return z < c->getZOrder(); });
  children_.insert(pos, std::move(child));
}

void Node::removeChild(host::Widget& child) { detach(static_cast<Node&>(child), true); }

void Node::detach(Node& child, bool cleanup) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const host::WidgetPtr& c) { return c.get() == &child; });
  if (it == children_.end()) return;
  host::WidgetPtr keep = *it;  // the child may be freed by this removal
  // A removed node stops its actions; it finds the clock through its parents, so stop them
  // before it leaves.
  if (cleanup) child.stopAllActions();
  children_.erase(std::find(children_.begin(), children_.end(), keep));
  auto rit = std::find(rows_.begin(), rows_.end(), keep);
  if (rit != rows_.end()) rows_.erase(rit);
  child.parent_ = nullptr;
}

void Node::removeFromParent() {
  if (parent_) parent_->removeChild(*this);
}

void Node::removeAllChildren() {
  auto old = std::move(children_);
  children_.clear();
  rows_.clear();
  for (auto& c : old) {
    static_cast<Node&>(*c).stopAllActions();
    static_cast<Node&>(*c).parent_ = nullptr;
  }
}

void Node::reorderChild(host::Widget& child, int zOrder) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const host::WidgetPtr& c) { return c.get() == &child; });
  if (it == children_.end()) return;
  host::WidgetPtr keep = *it;
  children_.erase(it);
  static_cast<Node&>(*keep).z_ = zOrder;
  auto pos = std::upper_bound(children_.begin(), children_.end(), zOrder,
                              [](int z, const host::WidgetPtr& c) { return z < c->getZOrder(); });
  children_.insert(pos, std::move(keep));
}

host::WidgetPtr Node::getNodeByTag(int tag) const {
  if (tag == 1 && tag_ == 1) return std::const_pointer_cast<Node>(
      std::static_pointer_cast<const Node>(shared_from_this()));
  const auto* found = tagMap_.find(tag);
  if (!found) return nullptr;
  auto n = found->lock();
  return n && n->isLive() ? n : nullptr;
}

std::vector<NodePtr> Node::taggedNodes() const {
  std::vector<NodePtr> out;
  for (const auto& [tag, weak] : tagMap_) {
    auto n = std::static_pointer_cast<Node>(weak.lock());
    if (n && n->isLive()) out.push_back(std::move(n));
  }
  return out;
}

void Node::updateTagMap(int tag, host::WidgetPtr node) { tagMap_.set(tag, node); }

std::vector<std::pair<int, Node*>> Node::tagsOf(const Node& form) {
  // Walk the subtree, but not into nested forms (list rows and tab pages number from 1 again).
  std::vector<std::pair<int, Node*>> found;
  std::vector<Node*> stack;
  for (auto& c : form.children_) stack.push_back(static_cast<Node*>(c.get()));
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (n->tag_ > 0) found.emplace_back(n->tag_, n);
    if (n->isForm()) continue;
    for (auto& c : n->children_) stack.push_back(static_cast<Node*>(c.get()));
  }
  // In tag order; the first found of a tag stays.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  found.erase(std::unique(found.begin(), found.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              found.end());
  return found;
}

void Node::buildTagMap() {
  std::vector<TagIndex::Entry> entries;
  auto found = tagsOf(*this);
  entries.reserve(found.size());
  for (auto [tag, n] : found) entries.emplace_back(tag, n->weak_from_this());
  tagMap_.assignSorted(std::move(entries));
}

const std::weak_ptr<host::Widget>* TagIndex::find(int tag) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), tag,
                             [](const Entry& e, int t) { return e.first < t; });
  return it != entries_.end() && it->first == tag ? &it->second : nullptr;
}

void TagIndex::set(int tag, std::weak_ptr<host::Widget> node) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), tag,
                             [](const Entry& e, int t) { return e.first < t; });
  if (it != entries_.end() && it->first == tag) {
    it->second = std::move(node);
  } else {
    entries_.emplace(it, tag, std::move(node));
  }
}

void Node::close() {
  if (!live_) return;
  removeFromParent();
  release();
}

// ---------------------------------------------------------------- node blocks

namespace detail {
namespace {

// One size of block: a node with its count. Larger requests go to the allocator.
constexpr std::size_t kBlock = (sizeof(Node) + 64 + 63) / 64 * 64;
// At most this many freed blocks are kept (about 4 MB).
constexpr std::size_t kKeep = 4096;

struct FreeBlock {
  FreeBlock* next;
};

class Blocks {
 public:
  ~Blocks() {
    alive() = false;
    while (head_) {
      FreeBlock* b = head_;
      head_ = b->next;
      ::operator delete(b);
    }
  }
  static bool& alive() {
    thread_local bool on = true;
    return on;
  }
  // Null once the thread's blocks are gone (a node freed during the thread's exit).
  static Blocks* get() {
    if (!alive()) return nullptr;
    thread_local Blocks blocks;
    return &blocks;
  }
  FreeBlock* head_ = nullptr;
  std::size_t count_ = 0;
};

}  // namespace

void* NodeBlocks::take(std::size_t n) {
#if defined(__SANITIZE_ADDRESS__)
  return ::operator new(n);  // every node its own block, so that a use after its end is caught
#endif
  Blocks* blocks = n <= kBlock ? Blocks::get() : nullptr;
  if (!blocks) return ::operator new(n);
  if (!blocks->head_) return ::operator new(kBlock);
  FreeBlock* b = blocks->head_;
  blocks->head_ = b->next;
  --blocks->count_;
  return b;
}

void NodeBlocks::give(void* p, std::size_t n) noexcept {
#if defined(__SANITIZE_ADDRESS__)
  return ::operator delete(p);
#endif
  Blocks* blocks = n <= kBlock ? Blocks::get() : nullptr;
  if (!blocks || blocks->count_ >= kKeep) return ::operator delete(p);
  auto* b = static_cast<FreeBlock*>(p);
  b->next = blocks->head_;
  blocks->head_ = b;
  ++blocks->count_;
}

}  // namespace detail

// ---------------------------------------------------------------- prepared layouts

PreparedLayout::PreparedLayout(NodePtr prototype) : prototype_(std::move(prototype)) {
  std::map<const Node*, int> at;
  auto member = [](const auto& list, const Node& n) {
    return std::any_of(list.begin(), list.end(), [&](const auto& c) { return c.get() == &n; });
  };
  // Depth first, children in their drawing order.
  auto visit = [&](auto& self, const Node& n, int parent) -> void {
    const int me = static_cast<int>(items_.size());
    unsigned char role = kChild;
    if (parent >= 0) {
      const Node& p = *items_[parent].node;
      if (member(p.rows_, n)) role |= kRow;
      if (member(p.pages_, n)) role |= kPage;
      if (member(p.bags_, n)) role |= kBag;
    }
    items_.push_back(Item{&n, parent, static_cast<int>(n.children_.size()), role});
    at.emplace(&n, me);
    for (const auto& c : n.children_) self(self, static_cast<const Node&>(*c), me);
  };
  visit(visit, *prototype_, -1);
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const Node& n = *items_[i].node;
    if (!n.isForm()) continue;
    FormTags f{i, {}};
    for (auto [tag, node] : Node::tagsOf(n)) f.tags.emplace_back(tag, at.at(node));
    forms_.push_back(std::move(f));
    if (i > 0 && !n.xml_.empty() && n.parent_ && n.parent_->class_ == "KXTablePageItem") {
      pageForms_.push_back(i);
    }
  }
}

NodePtr PreparedLayout::make(std::vector<std::weak_ptr<Node>>& pageForms) const {
  // The nodes made so far, by position (kept between forms: no allocation once it is large).
  thread_local std::vector<Node*> made;
  made.resize(items_.size());
  NodePtr form;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    NodePtr n = makeNode(*item.node, Node::CloneKey{});  // its containers start empty
    n->live_ = true;
    n->clock_ = nullptr;
    n->parent_ = nullptr;
    if (item.children > 0) n->children_.reserve(static_cast<std::size_t>(item.children));
    made[i] = n.get();
    if (item.parent < 0) {
      form = std::move(n);
      continue;
    }
    Node* parent = made[static_cast<std::size_t>(item.parent)];
    n->parent_ = parent;
    if (item.role & kRow) parent->rows_.push_back(n);
    if (item.role & kPage) parent->pages_.push_back(n);
    if (item.role & kBag) parent->bags_.push_back(n);
    parent->children_.push_back(std::move(n));
  }
  for (const FormTags& f : forms_) {
    std::vector<TagIndex::Entry> entries;
    entries.reserve(f.tags.size());
    for (auto [tag, at] : f.tags) {
      entries.emplace_back(tag, made[static_cast<std::size_t>(at)]->weak_from_this());
    }
    made[static_cast<std::size_t>(f.form)]->tagMap_.assignSorted(std::move(entries));
  }
  for (int at : pageForms_) {
    pageForms.push_back(
        std::static_pointer_cast<Node>(made[static_cast<std::size_t>(at)]->shared_from_this()));
  }
  return form;
}

void Node::release() {
  live_ = false;
  stopAllActions();
  for (auto& c : children_) static_cast<Node&>(*c).release();
}

host::Point Node::convertToWorldSpace(host::Point p) const {
  // Local point -> parent space: scale around the anchor, then place at the position.
  const Node* n = this;
  host::Point q = p;
  while (n) {
    float ax = n->anchor_.x * n->size_.width, ay = n->anchor_.y * n->size_.height;
    q.x = n->pos_.x + (q.x - ax) * n->sx_;
    q.y = n->pos_.y + (q.y - ay) * n->sy_;
    n = n->parent_;
  }
  return q;
}

host::Point Node::worldOrigin() const { return convertToWorldSpace({0, 0}); }

void Node::setString(const std::string& text) {
  if (extra_) extra_->pieces.clear();
  const int limit = maxChars();
  if (limit <= 0) {
    text_ = text;
    return;
  }
  // A text field with a limit takes the first characters (UTF-8) up to it.
  std::size_t i = 0;
  int chars = 0;
  while (i < text.size() && chars < limit) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    i = std::min(text.size(), i + len);
    ++chars;
  }
  text_ = text.substr(0, i);
}

void Node::setString(const std::string& file, const std::string& prefix, const std::string& text) {
  extra().font = file;
  extra().prefix = prefix;
  text_ = text;
}

std::optional<host::Picture> Node::getWidgetState(int state) const {
  if (state == 0 || state == 1) return states_[state];
  auto it = moreStates_.find(state);
  if (it == moreStates_.end()) return std::nullopt;
  return it->second;
}

void Node::setWidgetState(int state, const host::Picture& picture) {
  if (state != 0 && state != 1) {
    moreStates_[state] = picture;
    return;
  }
  static_assert(sizeof(host::Picture) == 3 * sizeof(std::string) + 2 * sizeof(std::int64_t),
                "every member of a picture is set below");
  auto& slot = states_[state];
  if (!slot) {
    slot.emplace(picture);
    return;
  }
  // A list refilled draws most of its pictures again: a text that stays is not copied again.
  auto keep = [](std::string& to, const std::string& from) {
    if (to != from) to = from;
  };
  keep(slot->atlas, picture.atlas);
  slot->id = picture.id;
  keep(slot->frame, picture.frame);
  keep(slot->sound, picture.sound);
  slot->effectid = picture.effectid;
}

void Node::registerEventHandler(host::EventKind kind, int id, const std::string& handlerName,
                                host::EventCallback callback) {
  for (auto& b : bindings_) {
    if (b.kind == kind && b.id == id) {
      b.handlerName = handlerName;
      b.callback = std::move(callback);
      return;
    }
  }
  bindings_.push_back(Binding{kind, id, handlerName, std::move(callback)});
}

const Binding* Node::binding(host::EventKind kind, int id) const {
  for (const auto& b : bindings_) {
    if (b.kind == kind && b.id == id) return &b;
  }
  return nullptr;
}

const char* touchBlocked(const Node& node) {
  if (!node.visibleInTree()) return "hidden";
  if (!node.isLive() || !node.isTouchEnabled()) return "takes no touches";
  return nullptr;
}

void Node::appendString(const std::string& text, bool, bool) {
  const std::size_t before = text_.size();
  std::vector<Extra::Piece> pieces;
  if (extra_) pieces = std::move(extra_->pieces);
  std::string next = text_ + text;
  setString(next);
  if (pieces.empty()) return;
  if (text_.size() > before) pieces.push_back({text_.substr(before), -1});
  extra().pieces = std::move(pieces);
}

void Node::appendString(int pictureId) {
  auto& x = extra();
  if (x.pieces.empty() && !text_.empty()) x.pieces.push_back({text_, -1});
  x.pieces.push_back({std::string(), pictureId});
  text_ += "#" + std::to_string(pictureId) + "#";
}

namespace {
std::string escaped(const std::string& raw) {
  std::string out;
  for (char c : raw) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}
}  // namespace

std::string Node::getTextXML_String() const {
  std::vector<Extra::Piece> pieces;
  if (extra_ && !extra_->pieces.empty()) {
    pieces = extra_->pieces;
  } else if (!text_.empty()) {
    pieces.push_back({text_, -1});
  }
  if (pieces.empty()) return "<P />";
  // Typed text in the field's own size and colour, so a message carries its channel's colour.
  const int size = extra_ && extra_->fontSize > 0 ? static_cast<int>(extra_->fontSize)
                                                  : kDefaultFieldFontSize;
  std::string out = "<P>";
  for (const auto& p : pieces) {
    if (p.picture >= 0) {
      out += "<S i='" + std::to_string(p.picture) + "' />";
      continue;
    }
    if (p.text.empty()) continue;
    out += "<S s='" + std::to_string(size) + "' t='" + escaped(p.text) + "' r='" +
           std::to_string(color_.r) + "' g='" + std::to_string(color_.g) + "' b='" +
           std::to_string(color_.b) + "' />";
  }
  return out + "</P>";
}

bool Node::tapSpan(std::size_t span) {
  if (touchBlocked(*this) || span >= spans.size() || !spans[span].underline || !extra_ ||
      !extra_->linkHandler) {
    return false;
  }
  auto keep = shared_from_this();
  auto handler = extra_->linkHandler;
  const auto before = std::count_if(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(span),
                                    [](const TextSpan& s) { return s.underline; });
  handler(static_cast<int>(before));
  return true;
}

void Node::fire(host::EventKind kind, int id, host::WidgetEvent ev) {
  // A closed widget is off the screen: no finger can reach it.
  if (!live_) return;
  // No finger reaches a hidden widget or one that takes no touches. A touch that began on the
  // widget goes on reaching it until it ends, as an engine keeps a claimed touch with its
  // widget (a drag that hides what it lifted still gets its moves and its release).
  if (kind == host::EventKind::Touch) {
    if (touchBlocked(*this) && !(touching_ && live_ && id != 0)) return;
    if (id == 0) touching_ = true;
    if (id == 3 || id == 4) touching_ = false;
  }
  const Binding* b = binding(kind, id);
  if (!b || !b->callback) return;
  ev.kind = kind;
  ev.id = id;
  ev.widget = this;
  // The callback may free this node (a handler that closes its screen): keep both alive.
  auto keep = shared_from_this();
  auto cb = b->callback;
  cb(ev);
}

Clock* Node::clock() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (n->clock_) return n->clock_;
  }
  return nullptr;
}

void Node::runAction(std::shared_ptr<const host::Action> action) {
  if (!action) return;
  if (Clock* c = clock()) {
    c->run(std::static_pointer_cast<Node>(shared_from_this()), std::move(action));
  }
}

void Node::stopAllActions() {
  if (Clock* c = clock()) c->stopActions(*this);
}

int Node::numberOfRunningActions() const {
  Clock* c = clock();
  return c ? c->actionCount(*this) : 0;
}

bool Node::hasActionByTag(int tag) const {
  Clock* c = clock();
  return c && c->actionCount(*this, tag) > 0;
}

void Node::stopActionByTag(int tag) {
  if (Clock* c = clock()) c->stopActions(*this, tag);
}

host::WidgetPtr Node::getWidgetStateNode(int state) const {
  auto it = looks_.find(state);
  return it == looks_.end() ? nullptr : it->second;
}

void Node::addNode(host::WidgetPtr row) {
  if (!row) return;
  addChild(row, 0);
  rows_.push_back(std::move(row));
}

void Node::insertNodeByIndex(host::WidgetPtr row, int index) {
  if (!row) return;
  addChild(row, 0);
  index = std::clamp(index, 0, static_cast<int>(rows_.size()));
  rows_.insert(rows_.begin() + index, std::move(row));
}

void Node::removeNode(int index) {
  if (index < 0 || index >= static_cast<int>(rows_.size())) return;
  host::WidgetPtr row = rows_[index];
  removeChild(*row);
  static_cast<Node&>(*row).release();
}

void Node::removeListNodeAll() {
  // A plain vector: a copy of the member itself starts empty (NotCopied).
  const std::vector<host::WidgetPtr> rows = rows_;
  for (const auto& r : rows) {
    removeChild(*r);
    static_cast<Node&>(*r).release();
  }
  rows_.clear();
}

void Node::setContentOffset(host::Point p) {
  // A direct offset ends a running scroll.
  if (scrollEntry_ != 0) {
    if (Clock* c = clock()) c->unscheduleScriptEntry(scrollEntry_);
    scrollEntry_ = 0;
  }
  offset_ = p;
}

void Node::setContentOffsetInDuration(host::Point p, double seconds) {
  Clock* c = clock();
  if (seconds <= 0 || !c) {
    setContentOffset(p);
    return;
  }
  host::Point from = offset_;
  setContentOffset(from);
  auto elapsed = std::make_shared<double>(0);
  auto id = std::make_shared<int>(0);
  std::weak_ptr<host::Widget> weak = weak_from_this();
  *id = c->scheduleOwn(
      [c, id, weak, from, p, seconds, elapsed](double dt) {
        auto self = std::static_pointer_cast<Node>(weak.lock());
        if (!self) {
          c->unscheduleScriptEntry(*id);
          return;
        }
        *elapsed += dt;
        double k = std::min(1.0, *elapsed / seconds);
        self->offset_ = {static_cast<float>(from.x + (p.x - from.x) * k),
                         static_cast<float>(from.y + (p.y - from.y) * k)};
        if (k >= 1.0 - 1e-9) self->setContentOffset(p);
      },
      0, false);
  scrollEntry_ = *id;
}

host::WidgetPtr Node::getNodeByIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(rows_.size())) return nullptr;
  return rows_[index];
}

void Node::RefreshLayout() {
  // Vertical lists stack their rows from the top down, horizontal ones from the left; the inner
  // container is as large as the rows together.
  float along = 0, across = 0;
  if (direction_ == 0) {
    for (auto& r : rows_) {
      auto& n = static_cast<Node&>(*r);
      n.pos_ = {along, 0};
      along += n.size_.width;
      across = std::max(across, n.size_.height);
    }
    container_ = {along, across};
    return;
  }
  for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
    auto& n = static_cast<Node&>(**it);
    n.pos_ = {0, along};
    along += n.size_.height;
    across = std::max(across, n.size_.width);
  }
  container_ = {across, along};
  // Rows laid out from the top that do not fill the list stand at its top, the space below
  // them empty; a touch then finds the content past its end, as an engine's list shows it.
  // Rows that fill it leave no such space. A list that gathers its rows at the bottom keeps its
  // offset.
  if (direction_ != 1) return;
  if (along < size_.height) {
    setContentOffset({0, size_.height - along});
  } else if (offset_.y > 0) {
    setContentOffset({offset_.x, 0});
  }
}

int Node::getPageCount() const {
  return pages_.empty() ? pageCount_ : static_cast<int>(pages_.size());
}

host::WidgetPtr Node::getPageItem(int index) const {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return nullptr;
  return pages_[index];
}

void Node::setCurrentSelectedIndex(int index) {
  selected_ = index;
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i) pages_[i]->setVisible(i == index);
}

host::WidgetPtr Node::getNodeById(int id) const {
  if (!bags_.empty()) {
    return id >= 0 && id < static_cast<int>(bags_.size()) ? bags_[id] : nullptr;
  }
  host::WidgetPtr found;
  const_cast<Node*>(this)->walk([&](Node& n) {
    if (!found && n.tag_ == id && &n != this) found = n.shared_from_this();
  });
  return found;
}

void Node::initPags(int count) {
  pageCount_ = count;
  if (!bags_.empty()) selected_ = 0;
}

void Node::resetPageIndex(int page) {
  if (bags_.empty() || page < 1 || page > pageCount_) return;
  selected_ = page - 1;
  askForPagesInView();
}

void Node::askForPagesInView() {
  // Bag 1 shows the current page, bag 0 the one before and bag 2 the one after.
  const int current = selected_;
  for (int node = 0; node < 3 && node < static_cast<int>(bags_.size()); ++node) {
    const int page = current - 1 + node;
    if (page < 0 || page >= pageCount_) continue;
    host::WidgetEvent ev;
    ev.index = page;
    ev.nodeId = node;
    fire(host::EventKind::PageExchange, 0, ev);
    if (!live_) return;
  }
}

void Node::addBag(NodePtr bag) {
  addChild(bag, 0);
  bags_.push_back(std::move(bag));
}

void Node::addPageItem(NodePtr item) {
  addChild(item, 0);
  pages_.push_back(std::move(item));
}

bool Node::visibleInTree() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->visible_) return false;
  }
  return true;
}

}  // namespace pilgrim::sim
