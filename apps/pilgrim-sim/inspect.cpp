#include "pilgrim-sim/inspect.h"

#include <charconv>
#include <filesystem>

#include "framework/client.h"
#include "framework/screen_binding.h"
#include "framework/screen_registry.h"
#include "framework/ui_manager.h"

namespace pilgrim::scenario::inspect {

bool layoutExists(sim::Host& host, const std::string& name) {
  return !host.layouts().layoutFile(name).empty();
}

sim::NodePtr screenRoot(sim::Host& host, Client& client, const std::string& name) {
  if (auto p = client.get<ScreenRegistry>().find(name)) {
    if (p->form && p->form->isLive()) return std::static_pointer_cast<sim::Node>(p->form);
  }
  return host.layouts().newestForm(name);
}

namespace {

sim::Node* nearestForm(sim::Node* n) {
  for (; n; n = static_cast<sim::Node*>(n->getParent())) {
    if (n->isForm()) return n;
  }
  return nullptr;
}

Target findOne(const sim::NodePtr& scope, const std::string& seg) {
  Target t;
  if (!scope) {
    t.error = "no scope";
    return t;
  }
  if (!seg.empty() && seg[0] == '#') {
    int tag = 0;
    auto [p, ec] = std::from_chars(seg.data() + 1, seg.data() + seg.size(), tag);
    if (ec != std::errc() || p != seg.data() + seg.size()) {
      t.error = "bad tag";
      return t;
    }
    sim::Node* form = nearestForm(scope.get());
    if (form) t.node = std::static_pointer_cast<sim::Node>(form->getNodeByTag(tag));
    if (!t.node) t.error = "no widget with that tag";
    return t;
  }
  // By the handler bound to it, first; then by its name in the layout.
  scope->walk([&](sim::Node& n) {
    if (t.node || !n.isLive()) return;
    for (const auto& b : n.bindings()) {
      if (b.handlerName == seg) {
        t.node = std::static_pointer_cast<sim::Node>(n.shared_from_this());
        t.binding = &b;
        return;
      }
    }
  });
  if (t.node) return t;
  scope->walk([&](sim::Node& n) {
    if (!t.node && n.isLive() && n.getName() == seg && &n != scope.get())
      t.node = std::static_pointer_cast<sim::Node>(n.shared_from_this());
  });
  if (!t.node) {
    scope->walk([&](sim::Node& n) {
      if (!t.node && n.isLive() && n.isForm() && n.getXmlName() == seg && &n != scope.get())
        t.node = std::static_pointer_cast<sim::Node>(n.shared_from_this());
    });
  }
  if (!t.node) t.error = "no widget of that handler or name";
  return t;
}

}  // namespace

Target findTarget(const sim::NodePtr& root, const std::string& path) {
  sim::NodePtr scope = root;
  Target t;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    std::string seg =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    std::optional<int> row;
    if (auto lb = seg.find('['); lb != std::string::npos && seg.back() == ']') {
      int r = 0;
      auto [p, ec] = std::from_chars(seg.data() + lb + 1, seg.data() + seg.size() - 1, r);
      if (ec != std::errc() || p != seg.data() + seg.size() - 1) {
        t = {};
        t.error = "bad row in " + seg;
        return t;
      }
      row = r;
      seg = seg.substr(0, lb);
    }
    t = findOne(scope, seg);
    if (!t.node) return t;
    if (row) {
      auto r = std::static_pointer_cast<sim::Node>(t.node->getNodeByIndex(*row));
      if (!r) {
        t = {};
        t.error = "no row " + std::to_string(*row) + " in " + seg;
        return t;
      }
      t.node = r;
      t.binding = nullptr;
    }
    if (slash == std::string::npos) return t;
    scope = t.node;
    start = slash + 1;
  }
}

host::Point center(const sim::Node& node) {
  auto s = node.getContentSize();
  return node.convertToWorldSpace({s.width / 2, s.height / 2});
}

bool contains(const sim::Node& node, host::Point p) {
  auto a = node.convertToWorldSpace({0, 0});
  auto s = node.getContentSize();
  auto b = node.convertToWorldSpace({s.width, s.height});
  return p.x > std::min(a.x, b.x) && p.x < std::max(a.x, b.x) && p.y > std::min(a.y, b.y) &&
         p.y < std::max(a.y, b.y);
}

std::vector<std::string> visibleTexts(sim::Node& root) {
  std::vector<std::string> out;
  root.walk([&](sim::Node& n) {
    if (!n.isLive() || !n.visibleInTree()) return;
    if (n.isPassword()) return;  // masked input never shows its text
    if (!n.isVisibleSelf()) return;  // its own text is hidden; its children still show
    std::string s = n.getString();
    if (!s.empty() && n.getClassName() != "SkeletonPlayer") out.push_back(s);
  });
  return out;
}

std::optional<host::Picture> shownPicture(const sim::Node& node) {
  if (auto p = node.getWidgetState(node.getStateType())) return p;
  return node.getWidgetState(0);
}

std::string topScreen(Client& client) {
  const UiEntry* top = client.get<UIManager>().getTopUI();
  return top ? top->m_uiName : std::string();
}

std::vector<ScreenInfo> screens(sim::Host& host) {
  std::vector<ScreenInfo> out;
  for (const auto& b : screenBindings()) {
    ScreenInfo info{b.name, 0, static_cast<int>(b.widgets.size())};
    if (auto form = std::static_pointer_cast<sim::Node>(
            host.layouts().CreateLightUI("xml/" + b.name + ".xml"))) {
      form->walk([&](sim::Node& n) { info.widgets += &n != form.get() ? 1 : 0; });
      form->close();
    } else {
      info.widgets = -1;
    }
    out.push_back(std::move(info));
  }
  return out;
}

}  // namespace pilgrim::scenario::inspect
