#include "sim/node.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <unordered_set>

#include "sim/clock.h"

namespace pilgrim::sim {

namespace {
std::atomic<std::int64_t> liveNodes{0};
}  // namespace

Node::Counted::Counted() { liveNodes.fetch_add(1, std::memory_order_relaxed); }
Node::Counted::~Counted() { liveNodes.fetch_sub(1, std::memory_order_relaxed); }
std::int64_t Node::liveCount() { return liveNodes.load(std::memory_order_relaxed); }

const std::vector<NodePtr> Node::kNoNodes;
const std::vector<host::WidgetPtr> Node::kNoWidgets;

Node::Node(std::string className, std::string name, int tag)
    : names_(std::make_shared<const Names>(Names{std::move(className), std::move(name), {}})),
      tag_(tag) {}

Node::Names& Node::ownNames() {
  // Shared with the layout's other forms: this node gets a copy of its own to change.
  if (names_.use_count() != 1) names_ = std::make_shared<const Names>(*names_);
  return const_cast<Names&>(*names_);
}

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
  if (extra_) {
    auto& rows = extra_->rows;
    auto rit = std::find(rows.begin(), rows.end(), keep);
    if (rit != rows.end()) rows.erase(rit);
  }
  child.parent_ = nullptr;
}

void Node::removeFromParent() {
  if (parent_) parent_->removeChild(*this);
}

void Node::removeAllChildren() {
  auto old = std::move(children_);
  children_.clear();
  if (extra_) extra_->rows.clear();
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
  if (entries_.empty()) return nullptr;
  // A layout numbers most of its widgets in a run: where the tag would stand counted from the
  // first entry or from the last is nearly always where it is.
  const auto n = static_cast<std::int64_t>(entries_.size());
  for (std::int64_t at : {std::int64_t{tag} - entries_.front().first,
                          n - 1 - (std::int64_t{entries_.back().first} - tag)}) {
    if (at >= 0 && at < n && entries_[static_cast<std::size_t>(at)].first == tag) {
      return &entries_[static_cast<std::size_t>(at)].second;
    }
  }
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

// Two sizes of block. A node with its count (the shared pointer's control block, a few words
// before the node), to the allocator's own step of 16 bytes: a list of many rows is mostly its
// nodes, so no block is larger than a node needs. And a small one for what nearly every bound or
// drawn widget has one of: its first event binding, a look of its own. Larger requests go to the
// allocator.
constexpr std::size_t kBlock = (sizeof(Node) + 32 + 15) / 16 * 16;
constexpr std::size_t kSmallBlock = 128;
// At most this many freed blocks of each size are kept (about 4 MB of nodes).
constexpr std::size_t kKeep = 4096;

struct FreeBlock {
  FreeBlock* next;
};

struct FreeList {
  FreeBlock* head = nullptr;
  std::size_t count = 0;
  ~FreeList() {
    while (head) {
      FreeBlock* b = head;
      head = b->next;
      ::operator delete(b);
    }
  }
};

class Blocks {
 public:
  ~Blocks() { alive() = false; }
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
  // The free blocks of one size (kSmallBlock or kBlock).
  FreeList* list(std::size_t size) { return size == kSmallBlock ? &small_ : &nodes_; }

 private:
  FreeList small_, nodes_;
};

}  // namespace

// The size of the blocks a request of `n` bytes is served from; 0: from the allocator alone.
// A pooled request always gets a whole block, so that any block may go back to any pool.
constexpr std::size_t blockFor(std::size_t n) {
  return n <= kSmallBlock ? kSmallBlock : n <= kBlock ? kBlock : 0;
}

void* NodeBlocks::take(std::size_t n) {
#if defined(__SANITIZE_ADDRESS__)
  return ::operator new(n);  // every node its own block, so that a use after its end is caught
#endif
  const std::size_t size = blockFor(n);
  if (size == 0) return ::operator new(n);
  Blocks* blocks = Blocks::get();
  FreeList* list = blocks ? blocks->list(size) : nullptr;
  if (!list || !list->head) return ::operator new(size);
  FreeBlock* b = list->head;
  list->head = b->next;
  --list->count;
  return b;
}

void NodeBlocks::give(void* p, std::size_t n) noexcept {
#if defined(__SANITIZE_ADDRESS__)
  return ::operator delete(p);
#endif
  const std::size_t size = blockFor(n);
  Blocks* blocks = size ? Blocks::get() : nullptr;
  FreeList* list = blocks ? blocks->list(size) : nullptr;
  if (!list || list->count >= kKeep) return ::operator delete(p);
  auto* b = static_cast<FreeBlock*>(p);
  b->next = list->head;
  list->head = b;
  ++list->count;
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
      if (member(p.rows(), n)) role |= kRow;
      if (member(p.pageItems(), n)) role |= kPage;
      if (member(p.bags(), n)) role |= kBag;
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
    if (i > 0 && !n.getXmlName().empty() && n.parent_ &&
        n.parent_->getClassName() == "KXTablePageItem") {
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
    if (item.role & kRow) parent->extra().rows.push_back(n);
    if (item.role & kPage) parent->extra().pages.push_back(n);
    if (item.role & kBag) parent->extra().bags.push_back(n);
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
  if (state == 0 || state == 1) {
    if (!states_[state]) return std::nullopt;
    return *states_[state];
  }
  if (!extra_) return std::nullopt;
  auto it = extra_->moreStates.find(state);
  if (it == extra_->moreStates.end()) return std::nullopt;
  return it->second;
}

void Node::setWidgetState(int state, const host::Picture& picture) {
  if (state != 0 && state != 1) {
    extra().moreStates[state] = picture;
    return;
  }
  static_assert(sizeof(host::Picture) == 3 * sizeof(std::string) + 2 * sizeof(std::int64_t),
                "every member of a picture is set below");
  auto& slot = states_[state];
  // A look shared with the layout (or never set) is replaced by one of the node's own.
  if (!slot || slot.use_count() != 1) {
    slot = std::allocate_shared<host::Picture>(detail::NodeAllocator<host::Picture>{}, picture);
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

const std::string& handlerNameOf(const std::string& name) {
  // A screen binds its widgets by the names of its prepared bindings, the same texts in the same
  // place at every opening: a small cache by where the text lies (its text compared, so a place
  // used again for another name is no mistake) spares the table's hashing and its lock.
  struct Seen {
    const char* at = nullptr;
    const std::string* kept = nullptr;
  };
  thread_local std::array<Seen, 256> seen{};
  // (Fibonacci hashing of the place: names that lie at a regular stride spread over the cache.)
  const std::uint64_t place = reinterpret_cast<std::uintptr_t>(name.data());
  Seen& last = seen[(place * 0x9E3779B97F4A7C15ULL) >> 56];
  if (last.at == name.data() && *last.kept == name) return *last.kept;
  // Never freed: a binding may outlive every host of its thread.
  static std::mutex lock;
  static auto* names = new std::unordered_set<std::string>;
  std::lock_guard<std::mutex> hold(lock);
  auto it = names->find(name);
  if (it == names->end()) it = names->insert(name).first;
  last = Seen{name.data(), &*it};
  return *it;
}

void Node::registerEventHandler(host::EventKind kind, int id, const std::string& handlerName,
                                host::EventCallback callback) {
  const std::string& name = handlerNameOf(handlerName);
  for (auto& b : bindings_) {
    if (b.kind == kind && b.id == id) {
      // A binding names its handler by reference: it is made again in place.
      std::destroy_at(&b);
      std::construct_at(&b, Binding{kind, id, name, std::move(callback)});
      return;
    }
  }
  bindings_.push_back(Binding{kind, id, name, std::move(callback)});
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
  if (!extra_) return nullptr;
  auto it = extra_->looks.find(state);
  return it == extra_->looks.end() ? nullptr : it->second;
}

void Node::addNode(host::WidgetPtr row) {
  if (!row) return;
  addChild(row, 0);
  extra().rows.push_back(std::move(row));
}

void Node::insertNodeByIndex(host::WidgetPtr row, int index) {
  if (!row) return;
  addChild(row, 0);
  auto& rows = extra().rows;
  index = std::clamp(index, 0, static_cast<int>(rows.size()));
  rows.insert(rows.begin() + index, std::move(row));
}

void Node::removeNode(int index) {
  if (index < 0 || index >= static_cast<int>(rows().size())) return;
  host::WidgetPtr row = rows()[index];
  removeChild(*row);
  static_cast<Node&>(*row).release();
}

void Node::removeListNodeAll() {
  // A plain vector: a copy of the member itself starts empty (NotCopied).
  if (!extra_) return;
  const std::vector<host::WidgetPtr> rows = extra_->rows;
  for (const auto& r : rows) {
    removeChild(*r);
    static_cast<Node&>(*r).release();
  }
  if (extra_) extra_->rows.clear();
}

void Node::setContentOffset(host::Point p) {
  // A direct offset ends a running scroll.
  auto& x = extra();
  if (x.scrollEntry != 0) {
    if (Clock* c = clock()) c->unscheduleScriptEntry(x.scrollEntry);
    x.scrollEntry = 0;
  }
  x.offset = p;
}

void Node::setContentOffsetInDuration(host::Point p, double seconds) {
  Clock* c = clock();
  if (seconds <= 0 || !c) {
    setContentOffset(p);
    return;
  }
  host::Point from = getContentOffset();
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
        self->extra().offset = {static_cast<float>(from.x + (p.x - from.x) * k),
                         static_cast<float>(from.y + (p.y - from.y) * k)};
        if (k >= 1.0 - 1e-9) self->setContentOffset(p);
      },
      0, false);
  extra().scrollEntry = *id;
}

host::WidgetPtr Node::getNodeByIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(rows().size())) return nullptr;
  return rows()[index];
}

void Node::RefreshLayout() {
  // Vertical lists stack their rows from the top down, horizontal ones from the left; the inner
  // container is as large as the rows together.
  float along = 0, across = 0;
  auto& x = extra();
  const auto& rows = x.rows;
  if (x.direction == 0) {
    for (auto& r : rows) {
      auto& n = static_cast<Node&>(*r);
      n.pos_ = {along, 0};
      along += n.size_.width;
      across = std::max(across, n.size_.height);
    }
    x.container = {along, across};
    return;
  }
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    auto& n = static_cast<Node&>(**it);
    n.pos_ = {0, along};
    along += n.size_.height;
    across = std::max(across, n.size_.width);
  }
  x.container = {across, along};
  // Rows laid out from the top that do not fill the list stand at its top, the space below
  // them empty; a touch then finds the content past its end, as an engine's list shows it.
  // Rows that fill it leave no such space. A list that gathers its rows at the bottom keeps its
  // offset.
  if (x.direction != 1) return;
  if (along < size_.height) {
    setContentOffset({0, size_.height - along});
  } else if (x.offset.y > 0) {
    setContentOffset({x.offset.x, 0});
  }
}

int Node::getPageCount() const {
  if (!extra_) return 0;
  return extra_->pages.empty() ? extra_->pageCount : static_cast<int>(extra_->pages.size());
}

host::WidgetPtr Node::getPageItem(int index) const {
  const auto& pages = pageItems();
  if (index < 0 || index >= static_cast<int>(pages.size())) return nullptr;
  return pages[index];
}

void Node::setCurrentSelectedIndex(int index) {
  selected_ = index;
  const auto& pages = pageItems();
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) pages[i]->setVisible(i == index);
}

host::WidgetPtr Node::getNodeById(int id) const {
  if (const auto& bagNodes = bags(); !bagNodes.empty()) {
    return id >= 0 && id < static_cast<int>(bagNodes.size()) ? bagNodes[id] : nullptr;
  }
  host::WidgetPtr found;
  const_cast<Node*>(this)->walk([&](Node& n) {
    if (!found && n.tag_ == id && &n != this) found = n.shared_from_this();
  });
  return found;
}

void Node::initPags(int count) {
  extra().pageCount = count;
  if (!bags().empty()) selected_ = 0;
}

void Node::resetPageIndex(int page) {
  if (bags().empty() || page < 1 || page > extra_->pageCount) return;
  selected_ = page - 1;
  askForPagesInView();
}

void Node::askForPagesInView() {
  // Bag 1 shows the current page, bag 0 the one before and bag 2 the one after.
  const int current = selected_;
  const int pageCount = extra_ ? extra_->pageCount : 0;
  for (int node = 0; node < 3 && node < static_cast<int>(bags().size()); ++node) {
    const int page = current - 1 + node;
    if (page < 0 || page >= pageCount) continue;
    host::WidgetEvent ev;
    ev.index = page;
    ev.nodeId = node;
    fire(host::EventKind::PageExchange, 0, ev);
    if (!live_) return;
  }
}

void Node::addBag(NodePtr bag) {
  addChild(bag, 0);
  extra().bags.push_back(std::move(bag));
}

void Node::addPageItem(NodePtr item) {
  addChild(item, 0);
  extra().pages.push_back(std::move(item));
}

bool Node::visibleInTree() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->visible_) return false;
  }
  return true;
}

}  // namespace pilgrim::sim
