#include "sim/node.h"

#include <algorithm>
#include <cmath>

#include "sim/clock.h"

namespace pilgrim::sim {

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

void Node::buildTagMap() {
  // Walk the subtree, but not into nested forms (list rows and tab pages number from 1 again).
  std::vector<TagIndex::Entry> found;
  std::vector<Node*> stack;
  for (auto& c : children_) stack.push_back(static_cast<Node*>(c.get()));
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (n->tag_ > 0) found.emplace_back(n->tag_, n->weak_from_this());
    if (n->isForm()) continue;
    for (auto& c : n->children_) stack.push_back(static_cast<Node*>(c.get()));
  }
  tagMap_.assign(std::move(found));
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

void TagIndex::assign(std::vector<Entry> found) {
  std::stable_sort(found.begin(), found.end(),
                   [](const Entry& a, const Entry& b) { return a.first < b.first; });
  found.erase(std::unique(found.begin(), found.end(),
                          [](const Entry& a, const Entry& b) { return a.first == b.first; }),
              found.end());
  entries_ = std::move(found);
}

void Node::close() {
  if (!live_) return;
  removeFromParent();
  release();
}

NodePtr Node::cloneTree() const {
  auto n = std::make_shared<Node>(*this, CloneKey{});  // the properties; the tree's containers start empty
  n->parent_ = nullptr;
  n->live_ = true;
  n->clock_ = nullptr;
  auto has = [](const auto& list, const host::WidgetPtr& c) {
    return std::find(list.begin(), list.end(), c) != list.end();
  };
  n->children_.reserve(children_.size());
  for (const auto& c : children_) {
    NodePtr copy = static_cast<const Node&>(*c).cloneTree();
    copy->parent_ = n.get();
    n->children_.push_back(copy);
    if (!rows_.empty() && has(rows_, c)) n->rows_.push_back(copy);
    if (!pages_.empty() && has(pages_, std::static_pointer_cast<Node>(c))) n->pages_.push_back(copy);
    if (!bags_.empty() && has(bags_, std::static_pointer_cast<Node>(c))) n->bags_.push_back(copy);
  }
  if (n->isForm()) n->buildTagMap();
  return n;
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
  if (maxChars_ <= 0) {
    text_ = text;
    return;
  }
  // A text field with a limit takes the first characters (UTF-8) up to it.
  std::size_t i = 0;
  int chars = 0;
  while (i < text.size() && chars < maxChars_) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    i = std::min(text.size(), i + len);
    ++chars;
  }
  text_ = text.substr(0, i);
}

void Node::setString(const std::string& file, const std::string& prefix, const std::string& text) {
  font_ = file;
  prefix_ = prefix;
  text_ = text;
}

std::optional<host::Picture> Node::getWidgetState(int state) const {
  auto it = states_.find(state);
  if (it == states_.end()) return std::nullopt;
  return it->second;
}

void Node::setWidgetState(int state, const host::Picture& picture) { states_[state] = picture; }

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
  std::string next = text_ + text;
  setString(next);
}

bool Node::tapSpan(std::size_t span) {
  if (touchBlocked(*this) || span >= spans.size() || !spans[span].underline || !linkHandler_) {
    return false;
  }
  auto keep = shared_from_this();
  auto handler = linkHandler_;
  handler(static_cast<int>(span));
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
  auto rows = rows_;
  for (auto& r : rows) {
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
  *id = c->scheduleScriptFunc(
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
