#include "pilgrim-sim/inspect.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <ostream>
#include <set>

#include "core/client.h"
#include "modules/modules.h"
#include "framework/screen_binding.h"
#include "framework/screen_registry.h"
#include "framework/ui_manager.h"
#include "network/codes.h"
#include "network/request_catalogue.h"
#include "sim/host_calls.h"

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

sim::NodePtr ptr(sim::Node& n) { return std::static_pointer_cast<sim::Node>(n.shared_from_this()); }

sim::Node* nearestForm(sim::Node* n) {
  for (; n; n = static_cast<sim::Node*>(n->getParent())) {
    if (n->isForm()) return n;
  }
  return nullptr;
}

}  // namespace

bool isInside(const sim::Node& node, const sim::Node& ancestor) {
  for (const sim::Node* n = &node; n; n = static_cast<const sim::Node*>(n->getParent())) {
    if (n == &ancestor) return true;
  }
  return false;
}

namespace {

// A path segment: NAME, NAME[INDEX], #TAG or #TAG[INDEX].
struct Segment {
  std::string name;
  std::optional<int> index;
  std::string error;
};

Segment parseSegment(const std::string& seg) {
  Segment s;
  s.name = seg;
  if (auto lb = seg.find('['); lb != std::string::npos) {
    if (seg.back() != ']') {
      s.error = "a [ without its ] in " + seg;
      return s;
    }
    int r = 0;
    auto [p, ec] = std::from_chars(seg.data() + lb + 1, seg.data() + seg.size() - 1, r);
    if (ec != std::errc() || p != seg.data() + seg.size() - 1 || r < 0) {
      s.error = "not a row or cell number in " + seg + " (0, 1, 2 ...)";
      return s;
    }
    s.index = r;
    s.name = seg.substr(0, lb);
  }
  if (s.name.empty()) s.error = "an empty name in the path";
  return s;
}

std::optional<int> tagOf(const std::string& name) {
  if (name.empty() || name[0] != '#') return std::nullopt;
  int tag = 0;
  auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), tag);
  if (ec != std::errc() || p != name.data() + name.size()) return -1;
  return tag;
}

Target findOne(const sim::NodePtr& scope, const std::string& seg) {
  Target t;
  if (auto tag = tagOf(seg)) {
    if (*tag < 0) {
      t.error = "not a tag: " + seg;
      return t;
    }
    sim::Node* form = nearestForm(scope.get());
    if (form) t.node = std::static_pointer_cast<sim::Node>(form->getNodeByTag(*tag));
    if (!t.node) t.error = "no widget with the tag " + seg;
    return t;
  }
  // The subtrees searched: the scope's own, then those its form's tag map holds outside it (an
  // enter effect takes a screen's panel out of the form for a moment; its widgets still exist).
  std::vector<sim::NodePtr> trees{scope};
  if (sim::Node* form = nearestForm(scope.get())) {
    for (auto& n : form->taggedNodes()) {
      if (!isInside(*n, *form)) trees.push_back(n);
    }
  }
  // By the handler bound to it, first; then by its name in the layout.
  for (const auto& tree : trees) {
    tree->walk([&](sim::Node& n) {
      if (t.node || !n.isLive()) return;
      for (const auto& b : n.bindings()) {
        if (b.handlerName == seg) {
          t.node = ptr(n);
          t.binding = &b;
          return;
        }
      }
    });
    if (t.node) return t;
  }
  for (const auto& tree : trees) {
    tree->walk([&](sim::Node& n) {
      if (!t.node && n.isLive() && n.getName() == seg && &n != scope.get()) t.node = ptr(n);
    });
    if (t.node) return t;
  }
  for (const auto& tree : trees) {
    tree->walk([&](sim::Node& n) {
      if (!t.node && n.isLive() && n.isForm() && n.getXmlName() == seg && &n != scope.get())
        t.node = ptr(n);
    });
    if (t.node) return t;
  }
  t.error = "no widget of that handler or name";
  return t;
}

std::string kindName(host::EventKind kind, int id) {
  std::string_view s = eventSuffix(kind, id);
  return s.empty() ? std::to_string(id) : std::string(s);
}

}  // namespace

bool isCellView(const sim::Node& node) {
  return !node.bags().empty() || node.getClassName() == "KXBackpack";
}

std::vector<sim::NodePtr> cells(const sim::Node& node) {
  std::vector<sim::NodePtr> out;
  const sim::Node* bag = &node;
  if (!node.bags().empty()) {
    // A page view keeps the page before, the page shown and the page after: node 1 is shown.
    bag = node.bags().size() > 1 ? node.bags()[1].get() : node.bags()[0].get();
  } else if (node.getClassName() != "KXBackpack") {
    return out;
  }
  for (const auto& item : bag->getChildren()) {
    auto kids = item->getChildren();
    out.push_back(kids.empty() ? std::static_pointer_cast<sim::Node>(item)
                               : std::static_pointer_cast<sim::Node>(kids.front()));
  }
  return out;
}

Target findTarget(const sim::NodePtr& root, const std::string& path) {
  sim::NodePtr scope = root;
  Target t;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    Segment seg = parseSegment(
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (!seg.error.empty()) {
      t = {};
      t.error = seg.error;
      return t;
    }
    t = findOne(scope, seg.name);
    if (!t.node) return t;
    if (seg.index) {
      int i = *seg.index;
      if (isCellView(*t.node)) {
        auto cs = cells(*t.node);
        if (i >= static_cast<int>(cs.size())) {
          Target none;
          none.error = "no cell " + std::to_string(i) + " in " + seg.name + " (its page holds " +
                       std::to_string(cs.size()) + ")";
          return none;
        }
        t.node = cs[i];
      } else {
        auto r = std::static_pointer_cast<sim::Node>(t.node->getNodeByIndex(i));
        if (!r) {
          Target none;
          none.error = "no row " + std::to_string(i) + " in " + seg.name + " (it holds " +
                       std::to_string(t.node->getListNodeCount()) + ")";
          return none;
        }
        t.node = r;
      }
      t.binding = nullptr;
    }
    if (slash == std::string::npos) return t;
    scope = t.node;
    start = slash + 1;
  }
}

// ---------------------------------------------------------------- the checking pass

namespace {

// Laid-out copies of layouts for the checks, closed when the check is done.
class Trees {
 public:
  explicit Trees(sim::Host& host) : host_(host) {}
  ~Trees() {
    for (auto& [name, tree] : trees_) {
      if (tree) tree->release();
    }
  }
  sim::NodePtr get(const std::string& name) {
    auto it = trees_.find(name);
    if (it == trees_.end()) it = trees_.emplace(name, host_.layouts().layoutTree(name)).first;
    return it->second;
  }

 private:
  sim::Host& host_;
  std::map<std::string, sim::NodePtr> trees_;
};

// A widget of a laid-out tree by what a binding declares, its name or its tag.
sim::Node* findLaidOut(const ScreenCatalogue& catalogue, sim::Node& scope, const std::string& name) {
  if (auto tag = tagOf(name)) {
    if (*tag < 0) return nullptr;
    sim::Node* form = nearestForm(&scope);
    return form ? static_cast<sim::Node*>(form->getNodeByTag(*tag).get()) : nullptr;
  }
  sim::Node* found = nullptr;
  // A handler its layout's binding declares: the widget it is bound to.
  scope.walk([&](sim::Node& n) {
    if (found || !n.isForm()) return;
    const ScreenBinding* b = catalogue.find(n.getXmlName());
    if (!b) return;
    for (const auto& e : b->events) {
      if (e.handlerName != name) continue;
      if (e.widget == n.getXmlName() || e.widget == n.getName()) {
        found = &n;
        return;
      }
      n.walk([&](sim::Node& w) {
        if (!found && w.getName() == e.widget) found = &w;
      });
      if (found) return;
    }
  });
  if (found) return found;
  scope.walk([&](sim::Node& n) {
    if (!found && &n != &scope && (n.getName() == name || (n.isForm() && n.getXmlName() == name)))
      found = &n;
  });
  return found;
}

}  // namespace

std::string checkTarget(sim::Host& host, Client& client, const std::string& screen,
                        const std::string& path) {
  Trees trees(host);
  sim::NodePtr tree = trees.get(screen);
  if (!tree) return "the layout of " + screen + " cannot be loaded";
  sim::Node* scope = tree.get();
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    Segment seg = parseSegment(
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (!seg.error.empty()) return seg.error;
    sim::Node* node = findLaidOut(client.get<ScreenCatalogue>(), *scope, seg.name);
    // The layer adds widgets and binds handlers as it runs (rows, cells, popups' own buttons):
    // a name the layout does not hold is found, or refused, when its line plays.
    if (!node) return {};
    if (seg.index) {
      std::string row = node->getChildXML();
      if (row.empty()) {
        return seg.name + " is a " + node->getClassName() +
               ", not a list, bag or page view: it has no rows or cells";
      }
      sim::NodePtr rowTree = trees.get(row);
      if (!rowTree) return "the row layout " + row + " of " + seg.name + " cannot be loaded";
      scope = rowTree.get();
    } else {
      scope = node;
    }
    if (slash == std::string::npos) return {};
    start = slash + 1;
  }
}

// ---------------------------------------------------------------- reading widgets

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

host::Color3 textColour(const sim::Node& node) {
  if (!node.spans.empty()) return node.spans.front().color;
  // A holder of rich text it was given as a child: that text's first span.
  for (const auto& child : node.getChildren()) {
    const auto& n = static_cast<const sim::Node&>(*child);
    if (!n.spans.empty()) return n.spans.front().color;
  }
  return node.getColor();
}

std::string topScreen(Client& client) {
  const UiEntry* top = client.get<UIManager>().getTopUI();
  return top ? top->m_uiName : std::string();
}

std::vector<ScreenInfo> screens(sim::Host& host, Client& client) {
  std::vector<ScreenInfo> out;
  for (const auto& entry : client.get<ScreenCatalogue>().all()) {
    const ScreenBinding& b = *entry;
    ScreenInfo info{b.name, 0, static_cast<int>(b.widgets.size())};
    if (auto form = host.layouts().layoutTree(b.name)) {
      form->walk([&](sim::Node& n) { info.widgets += &n != form.get() ? 1 : 0; });
      form->release();
    } else {
      info.widgets = -1;
    }
    out.push_back(std::move(info));
  }
  return out;
}

// ---------------------------------------------------------------- listings

namespace {

std::string quoted(const std::string& s) { return Value(s).to_debug(); }

std::string pictureText(const sim::Node& n) {
  auto p = shownPicture(n);
  if (!p) return {};
  std::string s = "picture " + p->atlas + " " + std::to_string(p->id);
  if (!p->frame.empty()) s += " " + quoted(p->frame);
  return s;
}

// What one widget line says after its name.
std::string describe(const sim::Node& n, const std::vector<std::string>& handlers) {
  std::string s;
  if (n.getTag() >= 0 && !n.isForm()) s += " #" + std::to_string(n.getTag());
  s += " " + n.getClassName();
  for (const auto& h : handlers) s += " " + h;
  if (n.isPassword()) {
    s += " password";
  } else if (!n.getString().empty() && n.getClassName() != "SkeletonPlayer") {
    s += " text " + quoted(n.getString());
  }
  if (std::string pic = pictureText(n); !pic.empty()) s += " " + pic;
  if (!n.isVisible()) s += " hidden";
  if (const char* why = sim::touchBlocked(n); why && n.isVisible() && std::string(why) != "hidden")
    s += " untouchable";
  if (!n.isEnabled()) s += " disabled";
  if (n.isGray()) s += " grey";
  if (n.getClassName() == "KXCheckBox") s += n.isChecked() ? " checked" : " unchecked";
  if (!n.getChildXML().empty()) s += " rows=" + n.getChildXML();
  return s;
}

// The handlers bound to a widget: live ones as registered, else what the binding of its layout
// declares.
std::vector<std::string> handlersOf(const ScreenCatalogue& catalogue, const sim::Node& n, bool live) {
  std::vector<std::string> out;
  if (live) {
    for (const auto& b : n.bindings()) {
      out.push_back(b.handlerName + "(" + kindName(b.kind, b.id) + ")");
    }
    return out;
  }
  const sim::Node* form = nearestForm(const_cast<sim::Node*>(&n));
  if (!form) return out;
  const ScreenBinding* b = catalogue.find(form->getXmlName());
  if (!b) return out;
  for (const auto& e : b->events) {
    bool mine = n.isForm() ? (e.widget == n.getXmlName() && &n == form) : e.widget == n.getName();
    if (mine) out.push_back(e.handlerName + "(" + kindName(e.kind, e.id) + ")");
  }
  return out;
}

void printTree(std::ostream& out, sim::Host& host, const ScreenCatalogue& catalogue, const sim::Node& n, int depth, bool live,
               bool isRoot) {
  std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  if (!isRoot) {
    std::string name = n.getName().empty() ? "(unnamed)" : n.getName();
    if (n.isForm() && !n.getXmlName().empty()) name = n.getXmlName();
    out << indent << name << describe(n, handlersOf(catalogue, n, live)) << "\n";
  }
  int childDepth = isRoot ? depth : depth + 1;
  // Rows of a list, by index.
  const auto& rows = n.rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    out << std::string(static_cast<std::size_t>(childDepth) * 2, ' ') << "[" << i << "] row "
        << rows[i]->getXmlName() << "\n";
    printTree(out, host, catalogue, static_cast<const sim::Node&>(*rows[i]), childDepth + 1, live, true);
  }
  // Cells of the page a bag or page view shows.
  if (isCellView(n)) {
    auto cs = cells(n);
    for (std::size_t i = 0; i < cs.size(); ++i) {
      out << std::string(static_cast<std::size_t>(childDepth) * 2, ' ') << "[" << i << "] cell "
          << cs[i]->getXmlName() << "\n";
      printTree(out, host, catalogue, *cs[i], childDepth + 1, live, true);
    }
    return;
  }
  for (const auto& c : n.getChildren()) {
    auto& child = static_cast<const sim::Node&>(*c);
    if (std::find(rows.begin(), rows.end(), c) != rows.end()) continue;
    printTree(out, host, catalogue, child, childDepth, live, false);
  }
  // A list as laid out: what one of its rows holds.
  if (!live && rows.empty() && !n.getChildXML().empty()) {
    if (auto row = host.layouts().layoutTree(n.getChildXML())) {
      out << std::string(static_cast<std::size_t>(childDepth) * 2, ' ') << "[N] row "
          << n.getChildXML() << " (handlers bound when a row is made are not listed)\n";
      printTree(out, host, catalogue, *row, childDepth + 1, live, true);
      row->release();
    }
  }
}

}  // namespace

void printWidgets(std::ostream& out, sim::Host& host, Client& client, const sim::NodePtr& root,
                  bool live) {
  const auto& catalogue = client.get<ScreenCatalogue>();
  out << root->getXmlName() << (live ? " (open)" : " (as laid out)")
      << describe(*root, handlersOf(catalogue, *root, live)) << "\n";
  printTree(out, host, catalogue, *root, 1, live, true);
}

void printCodes(std::ostream& out) {
  // The requests as the built features declare them, and what each module's handler reads,
  // found by pushing it with every field read as 1 (a count of 1 reads one record), in a host of
  // its own.
  sim::Host host;
  Client client(host, layerModules());
  client.boot();
  const auto& catalogue = client.get<RequestCatalogue>();
  out << "# requests: name code fields (each declaration of the code: its fields' letters and "
         "names in order, (none) when it has none; - when the layer declares no request of it)\n";
  for (const auto& c : messageCodes()) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", c.code);
    const char* placeholder = c.fixed ? "" : " placeholder";
    auto declared = catalogue.of(c.code);
    if (declared.empty()) out << "request " << c.name << " " << buf << " -" << placeholder << "\n";
    for (const RequestInfo* r : declared) {
      out << "request " << c.name << " " << buf << " " << r->describe() << placeholder << "\n";
    }
  }
  out << "# modules: name code fields (the letters the layer reads, every count taken as 1; - "
         "when the layer reads nothing)\n";
  for (const auto& m : moduleCodes()) {
    std::string letters = host.net().probePush(static_cast<std::uint16_t>(m.code));
    out << "module " << m.name << " " << m.code << " " << (letters.empty() ? "-" : letters)
        << "\n";
  }
}

void printOperations(std::ostream& out, sim::Host& host, Client& client) {
  auto unresolved = client.ops().unresolved();
  std::set<std::string> missing;
  for (const auto& [table, name] : unresolved) missing.insert(name);
  out << "# operations a scenario can call (call NAME VALUE...)\n";
  for (const auto& name : client.ops().names()) out << "call " << name << "\n";
  out << "# host entries a scenario can play (host NAME VALUE...)\n";
  for (const auto& name : host.entries().names()) out << "host " << name << "\n";
  out << "# host calls a scenario can expect (expect host OBJECT.METHOD VALUE...)\n";
  for (auto name : sim::hostCalls()) out << "expect host " << name << "\n";
  for (auto object : sim::passThroughObjects()) {
    out << "expect host " << object << ".METHOD (any method the layer passes through)\n";
  }
}

}  // namespace pilgrim::scenario::inspect
