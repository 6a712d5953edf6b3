/*
 * Looks widgets up by tag, shifts the tags of whole forms and maps widget names to tags. A lookup
 * either climbs to the nearest node of tag 1 and asks that form, or walks down a subtree until a
 * visitor answers true. Slot registration and its undoing take their offset from the same
 * form-to-slot map, so the shift can be reversed exactly. Name tables are built once per layout
 * and then served from a cache.
 */
#include "framework/tag_allocator.h"

#include <stdexcept>
#include <vector>

#include "core/client.h"

namespace pilgrim {

host::Widget* enclosingForm(const host::Widget* node) {
  for (const host::Widget* n = node; n; n = n->getParent()) {
    if (n->getTag() == 1) return const_cast<host::Widget*>(n);
  }
  return nullptr;
}

namespace {

// The node is visited before the form check, so a root of tag 1 can itself match and, thanks to
// `isRoot`, is still entered when nested forms are not.
host::WidgetPtr walk(const host::WidgetPtr& node, const NodeVisitor& visit, bool enterForms,
                     bool isRoot) {
  if (!node) return nullptr;
  if (visit(*node)) return node;
  if (!enterForms && !isRoot && node->getTag() == 1) return nullptr;
  for (const auto& c : node->getChildren()) {
    if (!enterForms && c->getTag() == 1) continue;
    if (auto found = walk(c, visit, enterForms, false)) return found;
  }
  return nullptr;
}

void requireRoot(const host::WidgetPtr& root) {
  if (!root) throw std::runtime_error("ui-root parameter should not be nil!");
}

}  // namespace

host::WidgetPtr iterate_uinode(const host::WidgetPtr& node, const NodeVisitor& visit) {
  return walk(node, visit, true, true);
}

host::WidgetPtr iterate_uinode_without_outerxml(const host::WidgetPtr& node,
                                                const NodeVisitor& visit) {
  return walk(node, visit, false, true);
}

host::WidgetPtr TagAllocator::get_child_fast_search(const host::Widget* node, int tag) const {
  host::Widget* form = enclosingForm(node);
  if (!form) throw std::runtime_error("[get_child_fast_search] no parent form found");
  return form->getNodeByTag(tag);
}

host::WidgetPtr TagAllocator::get_child_bydesc(const host::Widget* node,
                                               const TagDescriptor& desc) const {
  return get_child_fast_search(node, desc.tag);
}

host::WidgetPtr TagAllocator::get_child_bytag(const host::WidgetPtr& root, int tag) const {
  requireRoot(root);
  return iterate_uinode(root, [tag](host::Widget& n) { return n.getTag() == tag; });
}

host::WidgetPtr TagAllocator::get_child_noouter_bytag(const host::WidgetPtr& root, int tag) const {
  requireRoot(root);
  return iterate_uinode_without_outerxml(root,
                                         [tag](host::Widget& n) { return n.getTag() == tag; });
}

void TagAllocator::show_child_tag(const host::WidgetPtr& root) const {
  requireRoot(root);
  iterate_uinode(root, [this](host::Widget& n) {
    client_.log().print({Value("tag: "), Value(n.getTag())});
    return false;
  });
}

void TagAllocator::show_child_tag_noouter(const host::WidgetPtr& root) const {
  requireRoot(root);
  iterate_uinode_without_outerxml(root, [this](host::Widget& n) {
    client_.log().print({Value("tag: "), Value(n.getTag())});
    return false;
  });
}

void TagAllocator::shiftTags(const host::WidgetPtr& form, int delta) {
  // The visitor answers false throughout so that the walk reaches the whole subtree, nested forms
  // included.
  iterate_uinode(form, [delta](host::Widget& n) {
    if (n.getTag() >= 0) n.setTag(n.getTag() + delta);
    return false;
  });
}

int TagAllocator::register_ui(const host::WidgetPtr& form) {
  if (!form) return -1;
  // The weak key identifies the form without keeping it alive. A second call finds it and returns
  // the same slot, so the tags are not shifted twice.
  std::weak_ptr<host::Widget> key = form;
  if (auto it = ui_tag.find(key); it != ui_tag.end()) return it->second;
  for (int k = 1; k <= 1000; ++k) {
    if (sign_allocated[k]) continue;
    sign_allocated[k] = true;
    ui_tag[key] = k;
    // Slot 1 adds 10000 and slot 3 adds 12000, so tag 25 becomes 12025 there. The ranges of two
    // slots stay apart only while a form's own tags are below 1000.
    shiftTags(form, (k - 1) * 1000 + 10000);
    return k;
  }
  return -1;
}

void TagAllocator::unregister_ui(const host::WidgetPtr& form) {
  auto it = ui_tag.find(std::weak_ptr<host::Widget>(form));
  if (it == ui_tag.end()) return;
  int k = it->second;
  shiftTags(form, -((k - 1) * 1000 + 10000));
  sign_allocated[k] = false;
  ui_tag.erase(it);
}

int TagAllocator::get_allocated_tag(const host::WidgetPtr& form, int tag) const {
  if (tag < 0) return tag;
  auto it = ui_tag.find(std::weak_ptr<host::Widget>(form));
  if (it == ui_tag.end()) return tag;
  return tag + (it->second - 1) * 1000 + 10000;
}

int TagAllocator::allocate_one_global_tag() {
  for (int t = 6000; t <= 9999; ++t) {
    // An unknown number reads as false here, which is why freeing one can simply erase its entry.
    if (!global_tagid[t]) {
      global_tagid[t] = true;
      return t;
    }
  }
  return -1;
}

void TagAllocator::deallocate_global_tag(int tag) { global_tagid.erase(tag); }

TagTable buildTagTable(const std::string& layout, const host::Widget& form) {
  TagTable table;
  table[layout] = TagDescriptor{1, "WidgetForm"};
  // An explicit stack, filled in reverse so that the first child is popped first: widgets are met
  // depth first, in child order.
  std::vector<host::WidgetPtr> stack;
  auto kids = form.getChildren();
  stack.assign(kids.rbegin(), kids.rend());
  while (!stack.empty()) {
    host::WidgetPtr n = std::move(stack.back());
    stack.pop_back();
    if (n->getTag() == 1) continue;  // a nested form numbers its own widgets
    if (n->getTag() > 0 && !n->getName().empty()) {
      // The first widget of a name wins; a later duplicate, or a widget named like the layout,
      // leaves the entry as it is.
      table.try_emplace(n->getName(), TagDescriptor{n->getTag(), n->getClassName()});
    }
    auto children = n->getChildren();
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return table;
}

const std::shared_ptr<const TagTable>& TagAllocator::sharedTagTable(const std::string& layout,
                                                                    const host::Widget& form) {
  // Only the first form of a layout is read. Later calls ignore `form`, so all forms of one layout
  // must agree on names and tags.
  auto it = tables_.find(layout);
  if (it == tables_.end()) {
    it = tables_.emplace(layout, std::make_shared<const TagTable>(buildTagTable(layout, form))).first;
  }
  return it->second;
}

}  // namespace pilgrim
