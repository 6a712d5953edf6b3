/*
 * Finds, checks and describes the widgets of a simulated client for scenarios, and prints what a
 * scenario can name: widgets, icons, codes and operations. A path is split at its slashes and
 * resolved one segment at a time, each result becoming the scope of the next: findTarget does this
 * on the running screen, checkTarget on laid-out copies before anything plays. The visibility
 * functions turn the clock's running effects into words that the listings reuse. Trees taken from
 * layoutTree are released here after use, while nodes of the running screen are only looked at or
 * sent events. Most checks answer with a text, and an empty text means no objection.
 */
#include "pilgrim-sim/inspect.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>

#include <pugixml.hpp>

#include "core/client.h"
#include "core/operations.h"
#include "core/startup.h"
#include "dispatch/icon_dispatch.h"
#include "mainface/mainface.h"
#include "modules/modules.h"
#include "framework/screen_binding.h"
#include "framework/screen_registry.h"
#include "framework/ui_manager.h"
#include "network/codes.h"
#include "network/push_dispatch.h"
#include "network/request_catalogue.h"
#include "pilgrim-sim/purposes.h"
#include "pilgrim-sim/push_layouts.h"
#include "sim/host_calls.h"
#include "sim/mainface.h"

namespace pilgrim::scenario::inspect {

bool layoutExists(sim::Host& host, const std::string& name) {
  return !host.layouts().layoutFile(name).empty();
}

// The registered form wins while it is live. A screen the registry does not know, or whose form
// has closed, falls back to the newest form of that layout name, so callers must still test the
// result for null.
sim::NodePtr screenRoot(sim::Host& host, Client& client, const std::string& name) {
  if (auto p = client.get<ScreenRegistry>().find(name)) {
    if (p->form && p->form->isLive()) return std::static_pointer_cast<sim::Node>(p->form);
  }
  return host.layouts().newestForm(name);
}

namespace {

// A walk hands out plain references. Going back to a shared pointer lets the found node outlive
// the walk, which needs the node to be held by a shared pointer already.
sim::NodePtr ptr(sim::Node& n) { return std::static_pointer_cast<sim::Node>(n.shared_from_this()); }

// The search starts at the node itself, so a form is its own nearest form. Null in gives null out.
sim::Node* nearestForm(sim::Node* n) {
  for (; n; n = static_cast<sim::Node*>(n->getParent())) {
    if (n->isForm()) return n;
  }
  return nullptr;
}

}  // namespace

// A node counts as inside itself. Only parent links are followed, so a panel taken out of its form
// is not inside it, even while the form's tag map still holds the panel.
bool isInside(const sim::Node& node, const sim::Node& ancestor) {
  for (const sim::Node* n = &node; n; n = static_cast<const sim::Node*>(n->getParent())) {
    if (n == &ancestor) return true;
  }
  return false;
}

namespace {

// A path segment: NAME, NAME[INDEX], #TAG or #TAG[INDEX].
struct Segment {
  // The text before the bracket; a tag keeps its # here and is decoded later by tagOf.
  std::string name;
  // Counts from 0; unset when the segment has no brackets, which is different from row 0.
  std::optional<int> index;
  // When this is not empty the other two fields are not to be used.
  std::string error;
};

// Splits off the index: "List[3]" gives the name "List" and the index 3, and "List" gives no
// index. The name is checked last, so an empty segment (from "a//b" or a closing slash) and a bare
// "[3]" end in the same error.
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
    // The number must fill the brackets exactly: "[]" and "[3x]" fail because parsing stops before
    // the closing bracket or never starts. from_chars accepts a minus sign, hence the separate
    // test for a negative row.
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

// Three outcomes: nullopt when the text is no tag at all, a negative number when it starts with #
// but is malformed ("#", "#1a"), else the tag. "#12" gives 12. Callers test for below 0, which
// also covers "#-5".
std::optional<int> tagOf(const std::string& name) {
  if (name.empty() || name[0] != '#') return std::nullopt;
  int tag = 0;
  auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), tag);
  if (ec != std::errc() || p != name.data() + name.size()) return -1;
  return tag;
}

// Resolves one segment. A tag is looked up alone; another name is tried as a handler, then as a
// widget name, then as the layout name of a form, and the first match in walk order wins. On
// failure the node stays null and the error is set.
Target findOne(const sim::NodePtr& scope, const std::string& seg) {
  Target t;
  if (auto tag = tagOf(seg)) {
    if (*tag < 0) {
      t.error = "not a tag: " + seg;
      return t;
    }
    // A tag is looked up in the whole form around the scope, not only below the scope. A row that
    // is itself a form therefore answers with its own tags.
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
      // The callback cannot stop the walk, so the test of t.node is what keeps the first match
      // from being replaced by later ones. Nodes no longer live are passed over.
      if (t.node || !n.isLive()) return;
      for (const auto& b : n.bindings()) {
        if (b.handlerName == seg) {
          t.node = ptr(n);
          // This points at the node's own binding entry, so it is to be used before the bindings
          // change. It lets touchTarget fire the very event the handler listens for.
          t.binding = &b;
          return;
        }
      }
    });
    if (t.node) return t;
  }
  // The handler pass has gone through all the trees before this begins, so a handler in a held-out
  // panel beats a plain name inside the scope.
  for (const auto& tree : trees) {
    tree->walk([&](sim::Node& n) {
      // The scope is left out here, so a segment names something below it. The handler pass has no
      // such exception: a handler bound to the scope itself does match.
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

// Lists the cells of the page in view, in item order. An item's first child stands for the cell;
// an item without children stands for itself, so empty places still count and index 4 remains the
// fifth place of the page. A node that is no cell view gives an empty list.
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

// Walks the path from the root. For "List[2]/Name" the first round finds List, steps to its row 2
// and makes that row the scope; the second finds Name inside the row and returns it. The first
// failure ends the walk with an error and a null node.
Target findTarget(const sim::NodePtr& root, const std::string& path) {
  sim::NodePtr scope = root;
  Target t;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    Segment seg = parseSegment(
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (!seg.error.empty()) {
      // The target still holds the node of the segment before. Clearing it keeps callers, who test
      // only the node, from taking that one as the answer.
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
        // Only the upper bound is tested, since parseSegment has already refused negative numbers.
        if (i >= static_cast<int>(cs.size())) {
          Target none;
          none.error = "no cell " + std::to_string(i) + " in " + seg.name + " (its page holds " +
                       std::to_string(cs.size()) + ")";
          // Marks a row or cell that is absent by number, so that a caller can tell it from a name
          // that was not found.
          none.missingRow = true;
          return none;
        }
        t.node = cs[i];
      } else {
        auto r = std::static_pointer_cast<sim::Node>(t.node->getNodeByIndex(i));
        if (!r) {
          Target none;
          none.error = "no row " + std::to_string(i) + " in " + seg.name + " (it holds " +
                       std::to_string(t.node->getListNodeCount()) + ")";
          none.missingRow = true;
          return none;
        }
        t.node = r;
      }
      // The binding belongs to the list or bag, not to the row. If it were kept, touchTarget would
      // fire the list's event on the row.
      t.binding = nullptr;
    }
    if (slash == std::string::npos) return t;
    scope = t.node;
    start = slash + 1;
  }
}

// Resolves the path and fires one event. A widget found by handler gets the event of that binding;
// one found by name, tag or index gets a plain touch. The result says whether an event was fired,
// not whether anything reacted, and this function itself does not ask whether the widget is
// visible or enabled.
bool touchTarget(sim::Host& host, Client& client, const std::string& screen,
                 const std::string& path) {
  auto root = screenRoot(host, client, screen);
  if (!root) return false;
  Target t = findTarget(root, path);
  if (!t.node) return false;
  host::WidgetEvent ev;
  if (t.binding) {
    t.node->fire(t.binding->kind, t.binding->id, ev);
  } else {
    t.node->fire(host::EventKind::Touch, 3, ev);
  }
  return true;
}

// ---------------------------------------------------------------- the checking pass

namespace {

// Laid-out copies of layouts for the checks, closed when the check is done.
class Trees {
 public:
  explicit Trees(sim::Host& host) : host_(host) {}
  ~Trees() {
    // A layout that could not be loaded is kept as a null entry, hence the test before the
    // release.
    for (auto& [name, tree] : trees_) {
      if (tree) tree->release();
    }
  }
  // Each layout is laid out at most once per check, and a failed load is remembered as null and
  // not tried again. The map keeps the tree alive, so callers may hold plain pointers into it
  // until this object goes.
  sim::NodePtr get(const std::string& name) {
    auto it = trees_.find(name);
    if (it == trees_.end()) it = trees_.emplace(name, host_.layouts().layoutTree(name)).first;
    return it->second;
  }

 private:
  sim::Host& host_;
  // Laid-out trees by layout name, released together in the destructor.
  std::map<std::string, sim::NodePtr> trees_;
};

// A widget of a laid-out tree by what a binding declares, its name or its tag.
sim::Node* findLaidOut(const ScreenCatalogue& catalogue, sim::Node& scope, const std::string& name) {
  // A malformed tag gives null, just as an absent one does. checkTarget lets both pass, and
  // findOne names the error when the line plays.
  if (auto tag = tagOf(name)) {
    if (*tag < 0) return nullptr;
    sim::Node* form = nearestForm(&scope);
    return form ? static_cast<sim::Node*>(form->getNodeByTag(*tag).get()) : nullptr;
  }
  sim::Node* found = nullptr;
  // A handler its layout's binding declares: the widget it is bound to.
  scope.walk([&](sim::Node& n) {
    // A laid-out copy is searched by what the catalogue declares for each form in it, nested forms
    // included, instead of by bindings registered on its nodes.
    if (found || !n.isForm()) return;
    const ScreenBinding* b = catalogue.find(n.getXmlName());
    if (!b) return;
    for (const auto& e : b->events) {
      if (e.handlerName != name) continue;
      // An event may be declared on the form itself, by its layout name or node name, instead of
      // on a widget within it.
      if (e.widget == n.getXmlName() || e.widget == n.getName()) {
        found = &n;
        return;
      }
      n.walk([&](sim::Node& w) {
        if (!found && w.getName() == e.widget) found = &w;
      });
      // When the declared widget is not in this form the loop goes on, as a later event may use
      // the same handler name on a widget that is there.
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

// Empty when the widget has rows, tabs or cells to choose from; otherwise the full message, ready
// to show.
std::string notSelectable(const sim::Node& n, const std::string& name) {
  if (!n.getChildXML().empty() || !n.pageItems().empty() || isCellView(n) ||
      n.getClassName() == "KXListViewScroll")
    return {};
  return name + " is a " + n.getClassName() +
         ", not a list, tab page, bag or page view: select chooses their rows, tabs and cells "
         "(tap touches a widget)";
}

// Checks a path without touching the running screen; an empty result means nothing speaks against
// it. For "List[7]/Name" it finds List, goes on in the layout of List's rows and looks for Name
// there. The number 7 is not judged, because the rows exist only once the screen runs. When given,
// `also` judges the last widget, or the root of the row layout when the path ends in an index.
std::string checkTarget(sim::Host& host, Client& client, const std::string& screen,
                        const std::string& path,
                        const std::function<std::string(const sim::Node&)>& also) {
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
      // The plain pointer stays valid after rowTree goes out of scope because `trees` holds the
      // same tree until the function returns.
      scope = rowTree.get();
    } else {
      scope = node;
    }
    if (slash == std::string::npos) return also ? also(*scope) : std::string();
    start = slash + 1;
  }
}

// ---------------------------------------------------------------- reading widgets

std::string seconds(double s) {
  // Two decimals with the idle zeros removed: 1.50 gives "1.5" and 2.00 gives "2". The point stops
  // the stripping, so 10.00 becomes "10." and then "10", never "1". Negative times print as 0, and
  // 0.004 would round to "0" but is reported as "0.01".
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", s < 0 ? 0.0 : s);
  std::string out = buf;
  while (!out.empty() && out.back() == '0') out.pop_back();
  if (!out.empty() && out.back() == '.') out.pop_back();
  // An effect with under 5 ms left still runs: it is not over yet.
  return out == "0" && s > 0 ? "0.01" : out;
}

namespace {

// The effect of those running on a node that ends last and changes what it shows; null when
// none does.
std::optional<sim::Clock::Effect> endingEffect(const sim::Clock& clock, const sim::Node& node) {
  std::optional<sim::Clock::Effect> best;
  for (const auto& e : clock.effectsOn(node)) {
    // A negative time left is passed over, and so is an effect that neither moves, fades, scales
    // nor shows the widget.
    if (e.left < 0 || !(e.moves || e.fades || e.scales || e.shows)) continue;
    // The longest remaining time wins, since the widget is not settled before then: of a fade with
    // 0.3 s left and a move with 0.8 s, the move is returned. On a tie the first one listed stays.
    if (!best || e.left > best->left) best = e;
  }
  return best;
}

// An effect in words: what it does and how long it goes on. `showing` says that the widget is
// known to show when it ends (the enter effects' words), else the words say only what it does.
std::string effectWords(const sim::Clock::Effect& e, bool showing, const char* moving = nullptr) {
  // One effect can do several things, and only the first in this order is named: moving, fading,
  // scaling, showing. `moving` replaces the word for a move alone.
  std::string what = e.moves    ? (moving ? moving : showing ? "sliding in" : "moving")
                     : e.fades  ? (showing ? "fading in" : "fading")
                     : e.scales ? (showing ? "popping in" : "scaling")
                                : (showing ? "waiting to be shown" : "running an effect");
  return what + ", " + seconds(e.left) + " s left";
}

// How a message names a widget that hides another: "it", "row 3 of ListScroll255", a form by
// its layout, else "its parent NAME".
std::string hiderName(const sim::Node& p, const sim::Node& node) {
  if (&p == &node) return "it";
  // Rows are tried before the form test below, because a row carries a layout name too and would
  // otherwise lose its number in the message.
  if (const auto* list = static_cast<const sim::Node*>(p.getParent())) {
    const auto& rows = list->rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].get() == &p) {
        std::string name = list->getName().empty() ? list->getClassName() : list->getName();
        return "row " + std::to_string(i) + " of " + name;
      }
    }
  }
  if (p.isForm() && !p.getXmlName().empty()) return p.getXmlName();
  return "its parent " + (p.getName().empty() ? "(unnamed " + p.getClassName() + ")" : p.getName());
}

}  // namespace

// Gives only the effect's words, or nothing when no effect with an end is running. Whether the
// node is hidden at all is for the caller to test first.
std::string hidingEffect(const sim::Clock& clock, const sim::Node& node, bool showing) {
  auto e = endingEffect(clock, node);
  return e ? effectWords(*e, showing) : std::string();
}

// Gathers two kinds of cause: hidden nodes on the way up from the widget, and a widget that is not
// under `root` at all. With neither, `why` stays empty.
NotShown whyNotShown(sim::Host& host, const sim::Node& node, const sim::Node& root,
                     bool showing) {
  const sim::Clock& clock = host.clock();
  std::vector<std::string> hiders;
  NotShown out;
  // Stays true only while every cause found is an effect that ends, in other words while waiting
  // would be enough. One plainly hidden ancestor clears it.
  bool onlyEffects = true;
  // Keeps the longest time, as all the effects must end before the widget shows: 0.3 s on the
  // widget and 0.8 s on its parent give 0.8.
  auto note = [&](const sim::Clock::Effect& e) { out.effectLeft = std::max(out.effectLeft, e.left); };
  const sim::Node* top = &node;
  for (const sim::Node* p = &node; p; p = static_cast<const sim::Node*>(p->getParent())) {
    // After the loop this is the topmost node above the widget; for a widget held out of the form
    // that is the detached panel, which the message below names.
    top = p;
    if (p->isVisible()) continue;
    std::string who = hiderName(*p, node);
    if (auto e = endingEffect(clock, *p)) {
      note(*e);
      std::string effect = effectWords(*e, showing);
      hiders.push_back(who == "it" ? effect : who + " " + effect);
    } else {
      onlyEffects = false;
      // The widget itself, hidden without an effect, adds an empty text. The entry still counts,
      // so the result becomes "hidden" and not an empty reason.
      hiders.push_back(who == "it" ? std::string() : who + " is hidden");
    }
  }
  std::string held;
  if (!isInside(node, root)) {
    // An enter effect holds the widget's panel out of the form for a moment.
    held = "not on the screen yet";
    // The effect is looked up on the root, not on the panel, because it is the root's enter effect
    // that keeps the panel out.
    if (auto e = endingEffect(clock, root)) {
      note(*e);
      std::string name = root.getXmlName().empty() ? root.getName() : root.getXmlName();
      std::string panel = top == &node         ? ""
                          : top->getName().empty() ? "its panel "
                                                   : "its panel " + top->getName() + " ";
      held += ": " + panel + "held out while " + name + " " +
              effectWords(*e, true, e->fades ? nullptr : "moves in");
      // Turns "NAME fading in, 0.3 s left" into "NAME fades in, 0.3 s left", to fit after "while".
      // The 11 is the length of the replaced text with its leading space and comma. The search
      // runs from the end, so a name holding the same words is left alone, and the condition
      // ensures that effectWords wrote that phrase.
      if (e->fades && !e->moves) held.replace(held.rfind(" fading in,"), 11, " fades in,");
    } else {
      onlyEffects = false;
    }
  }
  if (hiders.empty() && held.empty()) return out;
  std::string text;
  for (const auto& h : hiders) {
    if (h.empty()) continue;
    text += (text.empty() ? "" : "; ") + h;
  }
  // A lone empty entry gives "hidden"; an empty entry beside a hidden parent gives "hidden: its
  // parent NAME is hidden".
  std::string hidden = hiders.empty() ? std::string() : text.empty() ? "hidden" : "hidden: " + text;
  out.why = held.empty() ? hidden : hidden.empty() ? held : held + "; " + hidden;
  out.onlyEffects = onlyEffects;
  return out;
}

host::Point center(const sim::Node& node) {
  auto s = node.getContentSize();
  return node.convertToWorldSpace({s.width / 2, s.height / 2});
}

// The corners are put in order first, since a mirrored widget has its far corner on the lower
// side. The comparisons are strict: a point on the edge is outside, and a widget of zero width or
// height contains nothing.
bool contains(const sim::Node& node, host::Point p) {
  auto a = node.convertToWorldSpace({0, 0});
  auto s = node.getContentSize();
  auto b = node.convertToWorldSpace({s.width, s.height});
  return p.x > std::min(a.x, b.x) && p.x < std::max(a.x, b.x) && p.y > std::min(a.y, b.y) &&
         p.y < std::max(a.y, b.y);
}

// Texts come in walk order and repeated ones are kept. A widget under a hidden ancestor is skipped
// through visibleInTree.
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

// A state without a picture of its own shows that of state 0. Nothing is returned when state 0 has
// none either.
std::optional<host::Picture> shownPicture(const sim::Node& node) {
  if (auto p = node.getWidgetState(node.getStateType())) return p;
  return node.getWidgetState(0);
}

// Gives at most two pictures, the state node's frame first and the widget's own after it. The
// state node falls back to state 0 in the same way as the picture does.
std::vector<host::Picture> shownPictures(const sim::Node& node) {
  std::vector<host::Picture> out;
  host::WidgetPtr look = node.getWidgetStateNode(node.getStateType());
  if (!look) look = node.getWidgetStateNode(0);
  // A frame animation (the host's bridge) shows a picture of its sheet; a skeleton or a sprite
  // shows none the listings could name.
  if (look && look->getClassName() == "AniBridger") {
    if (auto p = shownPicture(static_cast<const sim::Node&>(*look))) out.push_back(*p);
  }
  if (auto p = shownPicture(node)) out.push_back(*p);
  return out;
}

namespace {
// What the rich-text creator makes.
bool isRichText(const sim::Node& n) { return n.getClassName() == "KXTextPic"; }
}  // namespace

// Rich text among the direct children takes the place of the widget's own string; several such
// children are joined with line breaks.
std::string shownText(const sim::Node& node) {
  if (isRichText(node)) return node.getString();
  std::string held;
  // Kept apart from the text because a rich-text child may be empty: then the answer is the empty
  // text, not the widget's own string.
  bool holds = false;
  for (const auto& child : node.getChildren()) {
    const auto& n = static_cast<const sim::Node&>(*child);
    if (!n.isLive() || !isRichText(n)) continue;
    if (holds) held += '\n';
    held += n.getString();
    holds = true;
  }
  return holds ? held : node.getString();
}

// The widget's own first span comes first, then that of the first direct child with spans, then
// the plain colour. Text with several colours is therefore judged by its beginning.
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

// Writes everything observed about the live nodes of four layers into one string, so that two
// moments can be compared for equality. The count of running actions is included, so an effect
// that has started but moved nothing yet already makes a difference.
std::string sceneState(sim::Host& host) {
  std::string out;
  auto num = [&](double v) {
    char buf[32];
    // %g keeps six significant digits, so 100.0001 and 100 read the same. The comma keeps
    // neighbouring numbers apart: 1 and 23 cannot be taken for 12 and 3.
    std::snprintf(buf, sizeof buf, "%g,", v);
    out += buf;
  };
  for (auto layer : {host::LayerId::Ui, host::LayerId::RollHint, host::LayerId::UIBoard,
                     host::LayerId::Mainface}) {
    auto root = std::static_pointer_cast<sim::Node>(host.windowManager().getLayer(layer));
    if (!root) continue;
    root->walk([&](sim::Node& n) {
      if (!n.isLive()) return;
      out += n.getName();
      out += '|';
      out += n.getString();
      out += '|';
      for (const auto& p : shownPictures(n)) out += p.atlas + ":" + std::to_string(p.id) + p.frame;
      out += n.isVisible() ? "v" : "h";
      out += n.isVisibleSelf() ? "s" : "-";
      out += n.isEnabled() ? "e" : "d";
      out += n.isGray() ? "g" : "-";
      out += n.isChecked() ? "c" : "-";
      auto pos = n.getPosition();
      num(pos.x);
      num(pos.y);
      num(n.getScaleX());
      num(n.getScaleY());
      num(n.getOpacity());
      num(n.numberOfRunningActions());
      num(static_cast<double>(n.getChildren().size()));
      out += '\n';
    });
  }
  return out;
}

// An empty result means that nothing found here stops the icon from opening. The causes are tested
// in order, so an icon turned off is reported as such even while the bar is folded too.
std::string whyIconOpensNothing(Client& client, std::int64_t iconId) {
  using mainface::Group;
  using mainface::MfState;
  const dispatch::DispatchRow* row = dispatch::dispatchRow(iconId);
  if (!row) return "no row of the icon dispatch has icon " + std::to_string(iconId);
  auto& face = client.get<mainface::Mainface>();
  // An icon without a flag counts as turned on.
  if (const mainface::IconFlag* f = face.flag(row->id); f && !f->isable) {
    return "icon " + std::to_string(iconId) + " is turned off";
  }
  const MfState state = face.mf_ecmove_icon().scaleState;
  // This changes only the wording of the folded-bar message. The groups hold row numbers, which
  // must be turned into icon ids before they are compared.
  bool onBar = false;
  for (Group g : {Group::Rows, Group::Cols}) {
    for (int r : mainface::groupRows(g)) {
      const mainface::IconRow* icon = mainface::iconRow(r);
      onBar = onBar || (icon && icon->idx == iconId);
    }
  }
  switch (row->when) {
    case dispatch::When::Always: return {};
    case dispatch::When::BarOpen:
      if (state == MfState::MF_EXTEND_OVER) return {};
      return onBar ? "icon " + std::to_string(iconId) + " is on the folded bar"
                   : "the bar does not stand open";
    case dispatch::When::BarStill:
      // Both resting states pass, open and folded; only the states between them are refused.
      if (state == MfState::MF_EXTEND_OVER || state == MfState::MF_CONTRACT_OVER) return {};
      return "the bar is folding or opening";
    case dispatch::When::TraceKept:
      return face.hasTaskTrace() ? std::string() : std::string("there is no task trace");
  }
  return {};
}

std::vector<ScreenInfo> screens(sim::Host& host, Client& client) {
  std::vector<ScreenInfo> out;
  for (const auto& entry : client.get<ScreenCatalogue>().all()) {
    const ScreenBinding& b = *entry;
    ScreenInfo info{b.name, 0, static_cast<int>(b.widgets.size())};
    if (auto form = host.layouts().layoutTree(b.name)) {
      // The form's own node is not counted: a form with two widgets walks three nodes and adds 2.
      form->walk([&](sim::Node& n) { info.widgets += &n != form.get() ? 1 : 0; });
      // Each form is released before the next is laid out, so only one copy stands at a time.
      form->release();
    } else {
      // Tells a layout that cannot be loaded from one that holds no widgets.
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
  std::string s;
  for (const auto& p : shownPictures(n)) {
    if (!s.empty()) s += " ";
    s += "picture " + p.atlas + " " + std::to_string(p.id);
    if (!p.frame.empty()) s += " " + quoted(p.frame);
  }
  return s;
}

// What one widget line says after its name.
std::string describe(const sim::Node& n, const std::vector<std::string>& handlers,
                     bool colours = false) {
  // Each piece brings its own leading space, so the result can be put straight after a name. A
  // password field says only that it is one; its text is not printed.
  std::string s;
  if (n.getTag() >= 0 && !n.isForm()) s += " #" + std::to_string(n.getTag());
  s += " " + n.getClassName();
  for (const auto& h : handlers) s += " " + h;
  if (n.isPassword()) {
    s += " password";
  } else if (!n.getString().empty() && n.getClassName() != "SkeletonPlayer") {
    s += " text " + quoted(n.getString());
    if (colours) {
      host::Color3 c = textColour(n);
      s += " colour " + std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
    }
  }
  if (std::string pic = pictureText(n); !pic.empty()) s += " " + pic;
  // Only the node's own flag is read. A child of a hidden widget is not marked, as its parent's
  // line already says so.
  if (!n.isVisible()) {
    s += " hidden";
    // Hidden for a moment: the effect that shows it, and how long it goes on.
    if (const sim::Clock* clock = n.clock()) {
      if (std::string effect = hidingEffect(*clock, n, false); !effect.empty())
        s += " (" + effect + ")";
    }
  }
  // A block whose reason is "hidden" is left out; the word is kept for visible widgets that cannot
  // be touched for another reason. The null test must come first, because a string cannot be made
  // from a null pointer.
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
  // The cast only fits nearestForm's parameter; neither function changes the node.
  const sim::Node* form = nearestForm(const_cast<sim::Node*>(&n));
  if (!form) return out;
  const ScreenBinding* b = catalogue.find(form->getXmlName());
  if (!b) return out;
  for (const auto& e : b->events) {
    // An event on the form is declared under its layout name, and one on a widget under the
    // widget's name, so the two are compared differently.
    bool mine = n.isForm() ? (e.widget == n.getXmlName() && &n == form) : e.widget == n.getName();
    if (mine) out.push_back(e.handlerName + "(" + kindName(e.kind, e.id) + ")");
  }
  return out;
}

// A row or cell that is hidden says so on its `[N] row` line, with the effect that shows it.
std::string hiddenRow(const sim::Node& row) {
  // printTree writes no line for the root it is given, and rows are passed to it as roots. Without
  // this text a hidden row would look shown.
  if (row.isVisible()) return {};
  std::string s = " hidden";
  if (const sim::Clock* clock = row.clock()) {
    if (std::string effect = hidingEffect(*clock, row, false); !effect.empty())
      s += " (" + effect + ")";
  }
  return s;
}

}  // namespace

// Breaks a name at its capitals and before a run of digits: "freeSingle" gives "free single" and
// "tab12" gives "tab 12". Each capital starts a word, so "HPBar" gives "h p bar".
std::string words(std::string_view alias) {
  std::string out;
  for (char c : alias) {
    // The casts matter because these functions are undefined for negative values, which a plain
    // char can hold.
    if (std::isupper(static_cast<unsigned char>(c))) {
      if (!out.empty()) out += ' ';
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (std::isdigit(static_cast<unsigned char>(c)) && !out.empty() &&
               !std::isdigit(static_cast<unsigned char>(out.back()))) {
      out += ' ';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

std::string aliasOf(sim::Host& host, const std::string& layout, const std::string& widget) {
  // Each layout file read once: its widgets' readable names (`alias="freeSingle"`).
  static std::map<std::string, std::map<std::string, std::string>> cache;
  std::string file = host.layouts().layoutFile(layout);
  if (file.empty()) return {};
  // The cache lasts as long as the process and is keyed by file path, so hosts share it and a file
  // edited meanwhile is not read again. A file that fails to load is stored as an empty map.
  auto it = cache.find(file);
  if (it == cache.end()) {
    std::map<std::string, std::string> names;
    pugi::xml_document doc;
    if (doc.load_file(file.c_str())) {
      for (auto x : doc.select_nodes("//widget[@alias]")) {
        names[x.node().attribute("name").as_string()] = x.node().attribute("alias").as_string();
      }
    }
    it = cache.emplace(file, std::move(names)).first;
  }
  auto a = it->second.find(widget);
  return a == it->second.end() ? std::string() : a->second;
}

// Names the widgets in the node's form that share a handler. Each is listed once, however many of
// its events use that handler.
std::vector<std::string> sharers(const ScreenCatalogue& catalogue, const sim::Node& n,
                                 const std::string& handler, bool live) {
  std::vector<std::string> out;
  sim::Node* form = nearestForm(const_cast<sim::Node*>(&n));
  if (!form) return out;
  if (live) {
    form->walk([&](sim::Node& w) {
      // Widgets of nested forms are left out, since those forms have bindings of their own.
      if (nearestForm(&w) != form) return;
      for (const auto& b : w.bindings()) {
        if (b.handlerName == handler) {
          out.push_back(w.getName());
          return;
        }
      }
    });
    return out;
  }
  if (const ScreenBinding* b = catalogue.find(form->getXmlName())) {
    for (const auto& e : b->events) {
      if (e.handlerName == handler && std::find(out.begin(), out.end(), e.widget) == out.end())
        out.push_back(e.widget);
    }
  }
  return out;
}

// Builds the readable role and, when a handler serves two or more widgets, a warning to use the
// widget name. findOne takes the first widget with a handler, so a shared handler name would reach
// only that one. Only the first shared handler is mentioned.
std::string roleOf(sim::Host& host, const ScreenCatalogue& catalogue, const sim::Node& n,
                   bool live) {
  std::vector<std::string> handlers;
  if (live) {
    for (const auto& b : n.bindings()) handlers.push_back(b.handlerName);
  } else if (const sim::Node* form = nearestForm(const_cast<sim::Node*>(&n))) {
    if (const ScreenBinding* b = catalogue.find(form->getXmlName())) {
      for (const auto& e : b->events) {
        if (e.widget == n.getName()) handlers.push_back(e.handlerName);
      }
    }
  }
  const sim::Node* form = nearestForm(const_cast<sim::Node*>(&n));
  std::string alias = form && &n != form ? aliasOf(host, form->getXmlName(), n.getName()) : "";
  std::string role = alias.empty() ? std::string() : " role \"" + words(alias) + "\"";
  for (const auto& h : handlers) {
    auto all = sharers(catalogue, n, h, live);
    if (all.size() < 2) continue;
    std::string shared = "one of " + std::to_string(all.size()) + " widgets of " + h;
    return role.empty() ? " (" + shared + ": name it by its widget name)"
                        : role + " (" + shared + ": name it by its widget name)";
  }
  return role;
}

namespace {

// With isRoot the caller has already written the heading, so only the contents are printed, at
// `depth` itself. Otherwise the node gets a line and its contents go one level deeper. Rows come
// first, then either the cells or the remaining children.
void printTree(std::ostream& out, sim::Host& host, const ScreenCatalogue& catalogue, const sim::Node& n, int depth, bool live,
               bool isRoot, bool colours) {
  std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  if (!isRoot) {
    std::string name = n.getName().empty() ? "(unnamed)" : n.getName();
    if (n.isForm() && !n.getXmlName().empty()) name = n.getXmlName();
    out << indent << name << describe(n, handlersOf(catalogue, n, live), colours)
        << roleOf(host, catalogue, n, live) << "\n";
  }
  int childDepth = isRoot ? depth : depth + 1;
  // Rows of a list, by index.
  const auto& rows = n.rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    out << std::string(static_cast<std::size_t>(childDepth) * 2, ' ') << "[" << i << "] row "
        << rows[i]->getXmlName() << hiddenRow(static_cast<const sim::Node&>(*rows[i])) << "\n";
    printTree(out, host, catalogue, static_cast<const sim::Node&>(*rows[i]), childDepth + 1, live, true,
              colours);
  }
  // Cells of the page a bag or page view shows.
  if (isCellView(n)) {
    auto cs = cells(n);
    for (std::size_t i = 0; i < cs.size(); ++i) {
      out << std::string(static_cast<std::size_t>(childDepth) * 2, ' ') << "[" << i << "] cell "
          << cs[i]->getXmlName() << "\n";
      printTree(out, host, catalogue, *cs[i], childDepth + 1, live, true, colours);
    }
    // The children of a bag or page view are the items whose cells were just printed; going on
    // would list them a second time.
    return;
  }
  for (const auto& c : n.getChildren()) {
    auto& child = static_cast<const sim::Node&>(*c);
    // A list's rows can be among its children too, and they were printed above with their numbers.
    if (std::find(rows.begin(), rows.end(), c) != rows.end()) continue;
    printTree(out, host, catalogue, child, childDepth, live, false, colours);
  }
  // A list as laid out: what one of its rows holds.
  if (!live && rows.empty() && !n.getChildXML().empty()) {
    // A laid-out list has no rows yet, so its row layout is printed once as a sample under [N].
    // The copy is released only after the recursion has finished reading it.
    if (auto row = host.layouts().layoutTree(n.getChildXML())) {
      out << std::string(static_cast<std::size_t>(childDepth) * 2, ' ') << "[N] row "
          << n.getChildXML() << " (handlers bound when a row is made are not listed)\n";
      printTree(out, host, catalogue, *row, childDepth + 1, live, true, colours);
      row->release();
    }
  }
}

}  // namespace

// The root must not be null. It is described on the heading line here, so printTree is told to
// skip it.
void printWidgets(std::ostream& out, sim::Host& host, Client& client, const sim::NodePtr& root,
                  bool live, bool colours) {
  const auto& catalogue = client.get<ScreenCatalogue>();
  out << root->getXmlName() << (live ? " (open)" : " (as laid out)")
      << describe(*root, handlersOf(catalogue, *root, live), colours) << "\n";
  printTree(out, host, catalogue, *root, 1, live, true, colours);
  if (!live) return;
  // Panels an enter effect holds out of the form for a moment: not drawn yet.
  for (const auto& n : root->taggedNodes()) {
    // Only nodes with no parent at all are listed. A tagged widget inside a held-out panel has a
    // parent and is covered by the line of its panel.
    if (isInside(*n, *root) || n->getParent()) continue;
    NotShown why = whyNotShown(host, *n, *root, true);
    out << "  " << (n->getName().empty() ? "(unnamed)" : n->getName()) << " #" << n->getTag()
        << " " << n->getClassName() << " " << why.why << "\n";
  }
}

bool printMainface(std::ostream& out, sim::Host& host) {
  sim::Face* face = host.face();
  if (!face) return false;
  bool built = false;
  // A face may exist before any of its icons do. Until one is built nothing is printed and the
  // result is false.
  for (const auto& row : mainface::MF_ICON_TYPE()) built = built || face->icon(row.idx) != nullptr;
  if (!built) return false;
  auto num = [](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return std::string(buf);
  };
  out << "mainface (open)\n";
  std::set<int> seen;
  for (const auto& row : mainface::MF_ICON_TYPE()) {
    // Several table rows can carry the same icon id; the first one prints it and the rest are
    // skipped.
    if (!seen.insert(row.idx).second) continue;
    auto icon = face->icon(row.idx);
    if (!icon) continue;
    auto at = icon->getPosition();
    out << "  icon " << row.idx << " " << icon->actorName << (icon->isVisible() ? " shown" : " hidden")
        << " at " << num(at.x) << " " << num(at.y) << " picture " << icon->imgId;
    if (icon->number) out << " number " << *icon->number;
    if (icon->progress) out << " bar " << num(icon->progress->value) << "/" << num(icon->progress->max);
    if (icon->front) out << " front " << icon->front->atlas << " " << icon->front->id;
    for (const auto& [skeleton, animation] : icon->skeletons) out << " skeleton " << skeleton;
    if (icon->head) out << " head " << icon->head->actor << " " << icon->head->id;
    out << "\n";
  }
  // Labels are numbered apart from icons, so an id already printed as an icon must not suppress a
  // label.
  seen.clear();
  for (const auto& row : mainface::MF_LABEL_TYPE()) {
    if (!seen.insert(row.idx).second) continue;
    auto label = face->label(row.idx);
    if (!label) continue;
    auto c = label->colour();
    out << "  label " << row.idx << (label->isVisible() ? "" : " hidden") << " text "
        << quoted(label->text()) << " colour " << c.r << " " << c.g << " " << c.b << "\n";
  }
  return true;
}

// Returns false when no request or module matched, so the caller can report an unknown name.
// Records printed along the way do not count as matches.
bool printCodes(std::ostream& out, const std::string& only) {
  // A name or a number picks one line; an empty name picks every line.
  auto picked = [&](std::string_view name, std::uint32_t code) {
    if (only.empty() || only == name) return true;
    char* end = nullptr;
    // Base 0 takes decimal, 0x and leading-zero octal forms, so "0x10" picks code 16. The whole
    // text must be a number starting with a digit, which refuses "-1" and "5x". A number too large
    // for the code type is compared in its wider type and matches nothing.
    unsigned long long n = std::strtoull(only.c_str(), &end, 0);
    return !only.empty() && std::isdigit(static_cast<unsigned char>(only[0])) && end && *end == 0 &&
           n == code;
  };
  int lines = 0;
  // The requests as the built features declare them, and what each module's handler reads,
  // found by pushing it with every field read as 1 (a count of 1 reads one record), in a host of
  // its own.
  sim::Host host;
  // The client is declared after the host it uses, so it is destroyed first. It is booted before
  // the catalogue is read and the pushes are probed.
  Client client(host, layerModules());
  client.boot();
  const auto& catalogue = client.get<RequestCatalogue>();
  if (only.empty()) {
    out << "# requests: name code fields (each declaration of the code: its fields' letters and "
           "names in order, (none) when it has none; - when the layer declares no request of it)\n";
  }
  for (const auto& c : messageCodes()) {
    if (!picked(c.name, c.code)) continue;
    ++lines;
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", c.code);
    const char* placeholder = c.fixed ? "" : " placeholder";
    auto declared = catalogue.of(c.code);
    if (declared.empty()) out << "request " << c.name << " " << buf << " -" << placeholder << "\n";
    for (const RequestInfo* r : declared) {
      out << "request " << c.name << " " << buf << " " << r->describe() << placeholder << "\n";
    }
  }
  if (only.empty()) {
    out << "# modules: name code fields, in the order the layer reads them (L NAME a field of "
           "letter L; L NAME × {...} a count, then that many records; N × {...} N records; "
           "[NAME V: ... | else: ...] what follows by the value of NAME; <NAME> a record below; "
           "- when the layer reads nothing; a module without a name is pushed by its number)\n"
           "# NAME(LO..HI): the values the layout describes, what the server sends; not a limit "
           "the reader holds to: it may take a value outside as it comes (rewards(-1..2) takes "
           "3), and the file is not checked against it\n";
  }
  // The layout and record texts printed so far. The record pass below searches them for <NAME>.
  std::set<std::string> used;
  for (const auto& m : moduleCodes()) {
    if (!picked(m.name, m.code)) continue;
    ++lines;
    std::string letters = host.net().probePush(static_cast<std::uint16_t>(m.code));
    const layouts::Layout* layout = layouts::find(m.name);
    out << "module " << m.name << " " << m.code << " ";
    if (layout) {
      out << layout->text;
      used.insert(std::string(layout->text));
    } else {
      // A reader without a layout yet: the letters it reads with every count taken as 1.
      out << (letters.empty() ? std::string("-") : letters + " (letters only, every count 1)");
    }
    out << "\n";
  }
  // Modules the push dispatch reads by their bare numbers: no name is given to them.
  for (const auto& row : dispatch::rows()) {
    // Rows with a module name belong to the listing above. These have only a number, so they can
    // be picked only by it.
    if (!row.moduleName.empty() || !picked(std::to_string(row.module), row.module)) continue;
    ++lines;
    std::string letters = host.net().probePush(row.module);
    out << "module (no name) " << row.module << " "
        << (letters.empty() ? std::string("-") : letters + " (letters only, every count 1)")
        << " (" << row.operation << ")\n";
  }
  // The named records the layouts use (all of them with the whole listing).
  std::vector<std::string> records = layouts::namedRecords();
  for (std::size_t k = 0; k < records.size(); ++k) {
    std::string name = records[k].substr(0, records[k].find(' '));
    bool wanted = only.empty();
    // A record is wanted when a printed layout, or a wanted record, names it.
    for (const auto& text : used) wanted = wanted || text.find("<" + name + ">") != std::string::npos;
    if (!wanted) continue;
    if (only.empty() && k == 0) out << "# records the layouts name\n";
    out << "record " << records[k] << "\n";
    // Adding the record's own text makes the records it names wanted in turn.
    used.insert(records[k]);
    if (!only.empty()) {
      // A record named by a later one's text: look again from the start.
      for (std::size_t j = 0; j < k; ++j) {
        std::string earlier = records[j].substr(0, records[j].find(' '));
        if (records[k].find("<" + earlier + ">") != std::string::npos &&
            !used.contains(records[j])) {
          out << "record " << records[j] << "\n";
          used.insert(records[j]);
        }
      }
    }
  }
  return lines > 0;
}

// The names of the (first) parameters of the operations a scenario plays most, by operation;
// the kinds come from the bound members' types (a parameter without a name here shows its
// kind), and a test holds every row to its operation's parameters.
const std::map<std::string, std::vector<std::string>, std::less<>>& parameterNameTable() {
  static const std::map<std::string, std::vector<std::string>, std::less<>> names{
      {"isTransmitEvent", {"X", "Y"}},
      {"isTransmitRollHintEvent", {"X", "Y"}},
      {"mainface_init_com", {"CREATEKIND", "SCENETYPE"}},
      {"mainface_touch_enter", {"ICON"}},
      {"mainface_notice_update", {"PROP", "OLD", "NEW"}},
      {"mf_task_trace_parse", {"TASK", "ENTRY", "ACTOR", "HEAD", "TEXT"}},
      {"mf_icon_move_fly", {"ICON"}},
      {"msgBoxRoll_main", {"TEXT"}},
      {"Role_main", {"PAGE"}},
      {"Strength_Open", {"TAB", "MEMBER", "PIECE"}},
      {"tool.openForm", {"SCREEN"}},
      {"audioplayer.playId", {"SOUND"}},
  };
  return names;
}

namespace {

std::string kindWord(const typed::ParamInfo& p) {
  std::string k = p.kind;
  // The ending is 7 characters long: "a number or nil" becomes "a number" and then NUMBER. The
  // size test keeps the subtraction from wrapping on short texts. A kind missing from the table
  // reads as VALUE.
  if (k.size() > 7 && k.substr(k.size() - 7) == " or nil") k.resize(k.size() - 7);
  static const std::map<std::string, std::string, std::less<>> words{
      {"a number", "NUMBER"},  {"a text", "TEXT"},   {"true or false", "BOOL"},
      {"a list", "LIST"},      {"a value", "VALUE"}, {"a function", "FUNCTION"},
      {"an object of its kind", "OBJECT"}, {"values", "VALUE..."}};
  auto it = words.find(k);
  return it == words.end() ? std::string("VALUE") : it->second;
}

}  // namespace

// A name that is no entry point comes back unchanged, so an operation name can be passed through
// as it is.
std::string entryOperation(const std::string& entry) {
  for (const auto& e : kEntryPoints) {
    if (e.name == entry) return std::string(e.operation);
  }
  return entry;
}

// Registered operations are asked first, then the entry points, whose signatures are kept under
// the entry's name and not the operation's. Null means the parameters are unknown, which callers
// must allow for.
const typed::OpSignature* signatureOf(Client& client, const std::string& operation) {
  if (const typed::OpSignature* sig = client.ops().signature(operation)) return sig;
  for (const auto& e : kEntryPoints) {
    if (e.operation == operation) return client.get<HostEntries>().signature(std::string(e.name));
  }
  return nullptr;
}

// An unknown signature reads "VALUE...", while an operation without parameters gives an empty
// text. Names come from the table as far as it goes and the kind is used after that: one named and
// one optional number give "SCREEN [NUMBER]".
std::string signatureText(Client& client, const std::string& operation) {
  const typed::OpSignature* sig = signatureOf(client, operation);
  if (!sig) return "VALUE...";
  const auto& all = parameterNameTable();
  auto named = all.find(operation);
  std::string out;
  for (std::size_t i = 0; i < sig->params.size(); ++i) {
    const auto& p = sig->params[i];
    std::string word = p.rest ? "VALUE..."
                       : named != all.end() && i < named->second.size() ? named->second[i]
                                                                        : kindWord(p);
    if (!out.empty()) out += " ";
    out += p.optional && !p.rest ? "[" + word + "]" : word;
  }
  return out;
}

// Empty when the values fit or when the signature is unknown. With one required and one optional
// parameter, no values give "too few values", and three give "3 values where it takes at most 2".
std::string checkValues(Client& client, const std::string& operation, const List& values) {
  const typed::OpSignature* sig = signatureOf(client, operation);
  if (!sig) return {};
  const auto& params = sig->params;
  bool rest = !params.empty() && params.back().rest;
  // A rest parameter takes any number of values, so the upper limit is lifted.
  std::size_t most = rest ? SIZE_MAX : params.size();
  std::string form = signatureText(client, operation);
  if (values.size() > most) {
    return std::to_string(values.size()) + (values.size() == 1 ? " value" : " values") +
           " where it takes " +
           (most == 0 ? std::string("none") : "at most " + std::to_string(most)) +
           (form.empty() ? std::string() : " (" + form + ")");
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    const auto& p = params[i];
    if (p.rest) break;
    if (i >= values.size()) {
      // The loop goes on instead of ending here, so a required parameter after an optional one is
      // still reported as missing.
      if (p.optional) continue;
      return "too few values: it takes " + form + " (value " + std::to_string(i + 1) + ", " +
             p.kind + ", is not given)";
    }
    if (!p.accepts(values[i])) {
      return "value " + std::to_string(i + 1) + " is " + typed::describe(values[i]) + ", not " +
             p.kind + " (" + form + ")";
    }
  }
  return {};
}

void printIcons(std::ostream& out, Client& client) {
  using mainface::Group;
  std::set<int> bar;
  for (Group g : {Group::Rows, Group::Cols}) {
    for (int r : mainface::groupRows(g)) {
      if (const mainface::IconRow* icon = mainface::iconRow(r)) bar.insert(icon->idx);
    }
  }
  auto when = [](dispatch::When w) -> std::string_view {
    switch (w) {
      case dispatch::When::Always: return "always";
      case dispatch::When::BarOpen: return "while the bar stands open";
      case dispatch::When::BarStill: return "while the bar is not moving";
      case dispatch::When::TraceKept: return "while there is a task trace";
    }
    return "";
  };
  out << "# icons a tap reaches (host _touchMainface ID): id name, bar or fixed, when, what it "
         "opens\n";
  // Each row falls into one of three groups: opened by the dispatch itself, opened through a
  // registered operation, or not built. With 10 rows, 4 typed and 3 named, the last line says 7
  // built and 3 not built yet.
  int typed = 0, named = 0, rows = 0;
  for (const auto& row : dispatch::dispatchRows()) {
    ++rows;
    std::string name(purposes::iconName(row.id));
    out << "icon " << row.id << " " << (name.empty() ? std::string("(unnamed)") : name) << ", "
        << (bar.contains(row.id) ? "bar" : "fixed") << ", " << when(row.when) << ": ";
    if (row.open) {
      ++typed;
      out << purposes::iconOpens(row.id) << " (built)\n";
      continue;
    }
    out << row.opener;
    if (row.arg) out << " " << *row.arg;
    // Asked of the client's registered operations at the moment of printing, so the answer depends
    // on the modules this client was made with.
    const bool built = client.ops().has(row.opener);
    if (built) ++named;
    out << (built ? " (built)" : " (not built yet)") << "\n";
  }
  // One count for what the rows above mark built, however the dispatch reaches the opener.
  out << rows << " icons, " << typed + named << " built (" << typed
      << " opened by the dispatch itself, " << named << " through the opener a feature registers), "
      << rows - typed - named << " not built yet\n";
}

void printOperations(std::ostream& out, sim::Host& host, Client& client) {
  auto unresolved = client.ops().unresolved();
  std::set<std::string> missing;
  for (const auto& [table, name] : unresolved) missing.insert(name);
  auto line = [](std::string head, const std::string& sig) {
    return sig.empty() ? head : head + " " + sig;
  };
  out << "# operations a scenario can call (call NAME VALUE...): [X] may be left out\n";
  for (const auto& name : client.ops().names()) {
    out << line("call " + name, signatureText(client, name)) << "\n";
  }
  out << "# host entries a scenario can play (host NAME VALUE...)\n";
  for (const auto& name : host.entries().names()) {
    // Parameter names are kept by operation, so the entry's name is translated first; the line
    // still shows the name a scenario must write.
    out << line("host " + name, signatureText(client, entryOperation(name))) << "\n";
  }
  out << "# host calls a scenario can expect (expect host|nohost OBJECT.METHOD [VALUE...]), with "
         "the values each is made with, in order: expect host gives the first of them\n";
  auto call = [](std::string_view name) {
    std::string_view v = sim::hostCallValues(name);
    return "expect host " + std::string(name) + (v.empty() ? "" : " " + std::string(v));
  };
  for (auto name : sim::hostCalls()) out << call(name) << "\n";
  for (auto name : sim::passThroughCalls()) out << call(name) << " (passed through by name)\n";
}

}  // namespace pilgrim::scenario::inspect
