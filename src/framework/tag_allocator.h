// Finding widgets by tag. Every layout numbers its widgets from 1 and the form root is tag 1, so a
// tag only means something inside one form: a lookup always goes through the nearest enclosing
// form of the node it starts from. That is what lets a list row or a tab page find its own
// widgets even when the screen's form has a widget with the same number.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/proxy.h"
#include "host/widget.h"

namespace pilgrim {

class Client;


// The nearest form around `node` (the node itself when its tag is 1), or null.
host::Widget* enclosingForm(const host::Widget* node);

// iterate_uinode: visits node, then each child in child order, depth first; the first visit that
// answers true ends the walk and its node is returned.
using NodeVisitor = std::function<bool(host::Widget&)>;
host::WidgetPtr iterate_uinode(const host::WidgetPtr& node, const NodeVisitor& visit);
// The same, not entering children whose tag is 1 (nested forms).
host::WidgetPtr iterate_uinode_without_outerxml(const host::WidgetPtr& node,
                                                const NodeVisitor& visit);

class TagAllocator {
 public:
  explicit TagAllocator(Client& client) : client_(client) {}

  // The widget of the descriptor's tag in the form that holds `node`; null when that form has no
  // such tag. A node outside any form is a caller's error (throws).
  host::WidgetPtr get_child_bydesc(const host::Widget* node, const TagDescriptor& desc) const;
  host::WidgetPtr get_child_noouter_bydesc(const host::Widget* node,
                                           const TagDescriptor& desc) const {
    return get_child_bydesc(node, desc);
  }
  host::WidgetPtr get_child_fast_search(const host::Widget* node, int tag) const;
  // First node of the tag in a depth-first walk of the whole subtree, nested forms included.
  host::WidgetPtr get_child_bytag(const host::WidgetPtr& root, int tag) const;
  // The same walk, not entering nested forms.
  host::WidgetPtr get_child_noouter_bytag(const host::WidgetPtr& root, int tag) const;
  // Debugging: every tag of the subtree to the log.
  void show_child_tag(const host::WidgetPtr& root) const;
  void show_child_tag_noouter(const host::WidgetPtr& root) const;

  // Slot allocation of tags. Nothing in the layer uses it; kept so the table is whole.
  // A form takes the first free slot k of 1..1000 and every non-negative tag of its subtree is
  // shifted by (k - 1) * 1000 + 10000.
  int register_ui(const host::WidgetPtr& form);
  void unregister_ui(const host::WidgetPtr& form);
  int get_allocated_tag(const host::WidgetPtr& form, int tag) const;
  void restore_uitag(const host::WidgetPtr& form) { unregister_ui(form); }
  // The first free number of 6000..9999, or -1.
  int allocate_one_global_tag();
  void deallocate_global_tag(int tag);

  // The tag table of a layout, built from one of its forms the first time it is asked for and
  // shared by every open of the layout after.
  const TagTable& tagTable(const std::string& layout, const host::Widget& form) {
    return *sharedTagTable(layout, form);
  }
  const std::shared_ptr<const TagTable>& sharedTagTable(const std::string& layout,
                                                        const host::Widget& form);
  // What a layout's binding shares between its opens, made the first time it binds a form.
  // `kind` tells apart the bindings of one layout (a screen class, a row binding).
  template <class T, class Make>
  const T& prepared(const void* kind, std::string_view layout, Make make) {
    auto& byLayout = prepared_[kind];
    auto it = byLayout.find(layout);
    if (it == byLayout.end())
      it = byLayout.emplace(std::string(layout), std::make_shared<const T>(make())).first;
    return *static_cast<const T*>(it->second.get());
  }

 private:
  void shiftTags(const host::WidgetPtr& form, int delta);
  Client& client_;
  std::map<std::weak_ptr<host::Widget>, int, std::owner_less<>> ui_tag;  // form -> slot
  std::map<int, bool> sign_allocated;        // slot -> taken
  std::map<int, bool> global_tagid;          // tag -> taken
  std::map<std::string, std::shared_ptr<const TagTable>, std::less<>> tables_;
  std::map<const void*, std::map<std::string, std::shared_ptr<const void>, std::less<>>> prepared_;
};

// The tag table of a form's own layout, read off the form: every named widget with a tag, not
// entering nested forms; the root under `layout`.
TagTable buildTagTable(const std::string& layout, const host::Widget& form);

}  // namespace pilgrim
