/*
 * Finds widgets by tag and class, fills them with values or records, and puts windows, sliding
 * bars and animations on the screen. Value setters turn a widget's class into a kind name and
 * leave the writing to DataSourceSettor. Page views take a path of their own: setCell leads to
 * fillPage, which stores a page's records in the whole list, and then to fillPageFromRecords,
 * which draws the pages around the current one. List edits change the widget first and then the
 * caller's record list, so that both keep the same order. Some wrong arguments throw, while others
 * are logged and leave the screen as it was.
 */
#include "framework/app.h"

#include <array>
#include <stdexcept>

#include "core/client.h"
#include "framework/data_source_settor.h"
#include "framework/tag_allocator.h"
#include "core/value_args.h"
#include "host/action.h"

namespace pilgrim {

namespace {

// Pairs a widget's class name with the kind that DataSourceSettor is called with. Two classes may
// share a kind, as Widget and WidgetForm do.
struct ClassKind {
  std::string_view className, kind;
};
constexpr std::array<ClassKind, 14> kClassKinds{{
    {"AnimatBridger", "animat_bridger"},
    {"Label", "label"},
    {"FontLabel", "label_bmf"},
    {"KXBackpack", "back_pack"},
    {"KXCheckBox", "check_box"},
    {"KXListViewScroll", "list_scroll"},
    {"KXPageView", "page"},
    {"KXTablePage", "tab_page"},
    {"KXTextFieldExtraScroll", "text_field_extra"},
    {"KXTextList", "text_picture"},
    {"PageScroll", "pagescroll"},
    {"Scrollbar", "scrollbar"},
    {"Widget", "widget"},
    {"WidgetForm", "widget"},
}};
// Classes that the single-value setters refuse, because their content is made of cells and not of
// one value.
constexpr std::array<std::string_view, 5> kContainers{"KXListViewScroll", "KXBackpack",
                                                      "KXTablePage", "KXPage", "PageScroll"};

// Pages and items wrap their form as the first child. An empty wrapper gives null, so callers have
// to allow for that.
host::WidgetPtr firstChild(const host::Widget& n) {
  auto kids = n.getChildren();
  return kids.empty() ? nullptr : kids.front();
}

}  // namespace

// Matches exact names. An empty result means that there is no setter for the class, and the
// callers test for it before they go on.
std::string App::kindOfClass(std::string_view className) {
  // Buttons are widgets with a button look; a text field without its scroller is a text field.
  if (className == "Button") return "widget";
  if (className == "KXTextFieldExtra") return "text_field_extra";
  for (const auto& ck : kClassKinds) {
    if (ck.className == className) return std::string(ck.kind);
  }
  return {};
}

bool App::isContainerClass(std::string_view className) {
  return std::find(kContainers.begin(), kContainers.end(), className) != kContainers.end();
}

// ----- lookup, forms and positions

host::WidgetPtr App::getChild2(const host::Widget& root, const TagDescriptor& desc) const {
  // The value, page and list methods below reach their target through this lookup and test the
  // result for null.
  return client_.get<TagAllocator>().get_child_noouter_bydesc(&root, desc);
}

host::WidgetPtr App::getChild(const host::Widget& root, const TagDescriptor& desc) const {
  return client_.get<TagAllocator>().get_child_bydesc(&root, desc);
}

// An empty path throws, but a form that fails to load is only logged and comes back as null, so
// the caller still has to check the result.
host::WidgetPtr App::CreateForm(const std::string& path) {
  if (path.empty()) throw std::runtime_error("Create Form xml nil!");
  host::WidgetPtr form = client_.host().factory().CreateLightUI(path);
  if (!form) client_.log().formatLog("Create ui with xml %s error!", path);
  return form;
}

// The search begins at the parent, so a node that is itself a form gets the one around it, not
// itself.
host::Widget* App::getParentForm(const host::Widget& node) const {
  return enclosingForm(node.getParent());
}

// Converts the child's origin into the node's space by undoing the node's offset and scale. With
// the node's origin at (100, 50) in the world and a scale of 2, a child at (140, 90) gives (20,
// 20).
host::Point App::getFormPos(const host::Widget& node, const host::Widget& child) const {
  host::Point world = child.convertToWorldSpace({0, 0});
  // The node's space is its world transform undone (the toolkit's nodes are axis-aligned here).
  host::Point o = node.convertToWorldSpace({0, 0});
  // The images of one unit along each axis, less the origin, give the scale. Just one component of
  // each is used, so the result holds for nodes that are not rotated.
  host::Point ex = node.convertToWorldSpace({1, 0}), ey = node.convertToWorldSpace({0, 1});
  float sx = ex.x - o.x, sy = ey.y - o.y;
  // A scale of zero on an axis gives 0 for that coordinate instead of a division by zero.
  return {sx != 0 ? (world.x - o.x) / sx : 0, sy != 0 ? (world.y - o.y) / sy : 0};
}

// Both coordinates and the target are checked before anything moves, so a failed call leaves the
// widget where it was.
void App::setControlPos(const host::Widget& root, const TagDescriptor& desc,
                        std::optional<float> x, std::optional<float> y) {
  if (!x) throw std::runtime_error("posx parameter nil!");
  if (!y) throw std::runtime_error("posy parameter nil!");
  host::WidgetPtr w = getChild2(root, desc);
  if (!w) throw std::runtime_error("control target tag error!");
  w->setPosition({*x, *y});
}

// Despite the optional return type, an unknown target throws here and does not come back as an
// empty result.
std::optional<host::Point> App::getControlPos(const host::Widget& root,
                                              const TagDescriptor& desc) const {
  host::WidgetPtr w = getChild2(root, desc);
  if (!w) throw std::runtime_error("control target tag error!");
  return w->getPosition();
}

// Accepts states 0 and 1. The class is judged by the descriptor, and a widget that is not found
// raises the same error as a class without states.
host::WidgetPtr App::getControlAni(const host::Widget& root, const TagDescriptor& desc,
                                   int state) const {
  if (state != 0 && state != 1) throw std::runtime_error("invalid stateid parameter!");
  host::WidgetPtr w = getChild2(root, desc);
  if (!w || (desc.className != "Widget" && desc.className != "WidgetForm"))
    throw std::runtime_error("invalid widget control!");
  return w->getWidgetStateNode(state);
}

// ----- values

namespace {
// The descriptor checks of the value setters: a tag and a class.
bool checkDescriptor(Client& c, const TagDescriptor& d) {
  // Tag 0 counts as no tag. The checks log and return false instead of throwing, so a bad
  // descriptor costs one update and does not break off the caller's work.
  if (d.tag == 0) {
    c.log().line("[check_tartag error]target tag is nil#");
    return false;
  }
  if (d.className.empty()) {
    c.log().line("[check_tartag error]target type is nil#");
    return false;
  }
  return true;
}
}  // namespace

// The class comes from the descriptor, not from the widget found. A descriptor with the right tag
// but the wrong class therefore picks the wrong kind of setter.
void App::setControlValue(const host::Widget& root, const TagDescriptor& desc, const Value& value) {
  if (!checkDescriptor(client_, desc)) return;
  if (isContainerClass(desc.className)) {
    client_.log().line("[setControlValue error]target is a container#");
    return;
  }
  std::string kind = kindOfClass(desc.className);
  if (kind.empty()) {
    client_.log().formatLog("[Error]settor of control type %s, tag %d not found!", desc.className,
                            desc.tag);
    return;
  }
  client_.get<DataSourceSettor>().set_data_source(root, desc.tag, kind, value);
}

// Here the widget is at hand, so its own class name decides. An unknown class is passed over
// without a log line, while a null widget throws.
void App::setControlValue2(host::Widget* widget, const Value& value) {
  if (!widget) throw std::runtime_error("[setControlValue2] node should not be nil");
  const std::string& cls = widget->getClassName();
  if (isContainerClass(cls)) {
    client_.log().line("[setControlValue2 error] target is a container#");
    return;
  }
  std::string kind = kindOfClass(cls);
  if (kind.empty()) return;
  client_.get<DataSourceSettor>().set_data_source2(*widget, kind, value);
}

// ----- lists, pages and tabs

void App::setCell(const host::Widget& root, const TagDescriptor& desc, const Value& columns,
                  const Value& records, const Value& fifth, const Value& sixth) {
  // The last two arguments change meaning with the class. For lists and page scrolls they are the
  // cells' proxy and callback; for a page view they are the page number and that page's records.
  auto& log = client_.log();
  if (!checkDescriptor(client_, desc)) return;
  const std::string& cls = desc.className;
  if (cls != "KXPageView" && cls != "KXListViewScroll" && cls != "PageScroll") {
    log.line("[setCell Error]Target is not page/list/pagescroll container!");
    return;
  }
  std::string kind = kindOfClass(cls);
  auto& ds = client_.get<DataSourceSettor>();
  // Lists and page scrolls hand everything over as one table with the fields desc, data, proxy and
  // callback. A missing proxy or callback is just warned about and left out of the table, and the
  // rows are still filled.
  if (cls != "KXPageView") {
    if (fifth.is_nil() || sixth.is_nil()) log.line("[setCell Warn]cell (proxy / callback) not set");
    auto t = std::make_shared<Table>();
    t->fields["desc"] = columns;
    t->fields["data"] = records;
    if (!fifth.is_nil()) t->fields["proxy"] = fifth;
    if (!sixth.is_nil()) t->fields["callback"] = sixth;
    ds.set_data_source(root, desc.tag, kind, Value(t));
    return;
  }
  // Without both a page number and page records, the whole list goes to the settor in one piece
  // and fillPage is not involved.
  if (fifth.is_nil() || sixth.is_nil()) {
    log.line("[KXPageView setCell Warn]no outer data source, set all datalist to target container!");
    auto t = std::make_shared<Table>();
    t->fields["desc"] = columns;
    t->fields["data"] = records;
    ds.set_data_source(root, desc.tag, kind, Value(t));
    return;
  }
  Value shared = records;  // the caller's list itself, not a copy of it
  fillPage(root, desc, columns, shared.list_ptr(), fifth.as_int(), sixth.as_list());
}

void App::fillPage(const host::Widget& root, const TagDescriptor& desc, const Value& columns,
                   List* all, std::int64_t page, const List& pageRecords) {
  // Stores one page's records in the whole list, then redraws the visible pages from that list.
  // `all` may be null, in which case the page's records are used on their own and nothing is
  // stored.
  host::WidgetPtr view = getChild2(root, desc);
  if (!view) {
    client_.log().formatLog("[setGrid Error]Target grid(page) with tag %d not found!", desc.tag);
    return;
  }
  // Bag 0 is read just for its number of items, which sets the page size for the places below. A
  // view without it throws, since no place could be worked out.
  host::WidgetPtr bag0 = view->getNodeById(0);
  if (!bag0) throw std::runtime_error("back pack nil!");
  auto n = static_cast<std::size_t>(bag0->getChildren().size());
  // A negative page number counts as page 0; cast directly, it would become a huge unsigned value.
  auto p = static_cast<std::size_t>(std::max<std::int64_t>(0, page));
  // The page's records take their places in the whole record list.
  if (all) {
    // With 8 items a page, page 2 with 5 records fills places 16 to 20 and the list grows to at
    // least 21. The list never shrinks, and pages that have not arrived yet keep their places as
    // empty entries.
    if (all->size() < p * n + pageRecords.size()) all->resize(p * n + pageRecords.size());
    for (std::size_t i = 0; i < pageRecords.size(); ++i) (*all)[p * n + i] = pageRecords[i];
  }
  fillPageFromRecords(*view, columns, all ? *all : pageRecords);
}

void App::setCell(const host::Widget& root, const TagDescriptor& desc,
                  const std::vector<ColumnDesc>& columns, const List& records,
                  const ProxyPtr& proxy, CellBinder bindCell) {
  // Protocol turns the typed arguments into the four fields that the other overload reads, so
  // checks and filling stay in one place.
  Value p = Protocol{columns, records, proxy, std::move(bindCell)}.toValue();
  setCell(root, desc, p.field("desc"), p.field("data"), p.field("proxy"), p.field("callback"));
}

void App::setCell(const host::Widget& root, const TagDescriptor& desc,
                  const std::vector<ColumnDesc>& columns, List& all, int page,
                  const List& pageRecords) {
  // Goes straight to fillPage and does not pass through the general setCell, so the descriptor and
  // class checks are made here. `all` is changed in place and must outlive the call only as far as
  // the caller needs it.
  if (!checkDescriptor(client_, desc)) return;
  if (desc.className != "KXPageView") {
    client_.log().line("[setCell Error]Target is not a page view!");
    return;
  }
  fillPage(root, desc, columnsValue(columns), &all, page, pageRecords);
}

// Draws the current page and its neighbours into the view's bags, with the current page in bag 1.
// Other pages are not drawn, so the filling has to be repeated as the view moves on.
void App::fillPageFromRecords(host::Widget& view, const Value& columns, const List& all) {
  auto& ds = client_.get<DataSourceSettor>();
  auto fill = [&](int pageIndex, int bagId) {
    host::WidgetPtr bag = view.getNodeById(bagId);
    if (!bag || pageIndex < 0) return;
    auto items = bag->getChildren();
    std::size_t n = items.size();
    // `i` counts from 1, and so does `rec`: with 8 items a page, the first item of page 1 has rec
    // 9 and reads all[8]. The bag's own number of items is used as the page size.
    for (std::size_t i = 1; i <= n; ++i) {
      std::size_t rec = static_cast<std::size_t>(pageIndex) * n + i;
      if (rec > all.size() || all[rec - 1].is_nil()) continue;  // the item keeps its content
      // The columns address widgets inside the item's form, which is its first child, not the item
      // itself.
      ds.set_cell(firstChild(*items[i - 1]).get(), columns, all[rec - 1]);
    }
  };
  // A view with no current page may report a negative index; it is treated as page 0.
  int c = std::max(0, view.getCurrentIndex());
  int t = view.getPageCount();
  client_.log().print({Value("[setCell] "), Value(view.getClassName()), Value(" current "), Value(c),
                       Value(" items "), Value(static_cast<std::int64_t>(all.size()))});
  // A single page has no neighbours, so bag 1 alone is filled.
  if (t <= 1) {
    fill(c, 1);
  } else if (t == 2) {
    fill(c, 1);
    fill(c + 1, 2);
  } else {
    // From three pages on, bags 0, 1 and 2 hold the previous, current and next page, and the
    // missing neighbour is left out at either end. On page 0 of 5, bag 1 gets page 0 and bag 2
    // page 1, while bag 0 is not touched.
    if (c > 0) fill(c - 1, 0);
    fill(c, 1);
    if (c < t - 1) fill(c + 1, 2);
  }
}

void App::setTabControlValue(const host::WidgetPtr& root, const TagDescriptor& desc,
                             const std::function<void(const std::vector<host::WidgetPtr>&)>& pages,
                             const Value& columns, std::optional<int> index) {
  // A wrong descriptor throws, while a tab control missing from the form is just logged.
  if (desc.tag == 0 || desc.className != "KXTablePage")
    throw std::runtime_error("tab control tag error!");
  host::WidgetPtr tabs = client_.get<TagAllocator>().get_child_bytag(root, desc.tag);
  if (!tabs) {
    client_.log().formatLog("[set tab-control error]TabPage with tag %d found failure!", desc.tag);
    return;
  }
  if (pages) {
    // One entry for each tab, with null for a page that has no form yet, so that an entry's
    // position is its tab number. The callback has to check for null.
    std::vector<host::WidgetPtr> forms;
    for (int i = 0; i < tabs->getPageCount(); ++i) {
      host::WidgetPtr item = tabs->getPageItem(i);
      forms.push_back(item ? firstChild(*item) : nullptr);
    }
    pages(forms);
  }
  // Independent of the callback above: a call may hand over the pages, set one page's cell, or do
  // both. The index starts at 0 and is checked before the page is fetched.
  if (!columns.is_nil() && index) {
    if (*index < 0 || *index >= tabs->getPageCount()) {
      client_.log().formatLog("[set tab-control error]index %d of tab-control out of range!", *index);
      return;
    }
    host::WidgetPtr item = tabs->getPageItem(*index);
    // The page's form and the columns, with no record: the cell settor refuses it and says so.
    client_.get<DataSourceSettor>().set_cell(item ? firstChild(*item).get() : nullptr, columns, {});
  }
}

void App::registerPageCallback(
    host::Widget& view, std::function<void(const host::WidgetEvent&)> fill,
    const std::function<void(const host::WidgetPtr&, const ProxyPtr&)>& bindCell,
    const ProxyPtr& proxy) {
  // Covers the same bag ids, 0 to 2, that fillPageFromRecords uses. Bags the view does not have
  // are skipped, so the call has to come once they exist.
  for (int b = 0; b < 3; ++b) {
    host::WidgetPtr bag = view.getNodeById(b);
    if (!bag) continue;
    // Each bag gets its own handler for the page exchange, wrapped by the client's guard. Either
    // part may be absent: without `fill` the cells are still bound.
    if (fill) {
      bag->registerEventHandler(host::EventKind::PageExchange, 0, "registerFillItemData",
                                client_.guard().wrap("registerFillItemData", fill));
    }
    if (!bindCell) continue;
    for (const auto& item : bag->getChildren()) {
      if (auto cell = firstChild(*item)) bindCell(cell, proxy);
    }
  }
}

host::WidgetPtr App::findList(const host::Widget& root, const TagDescriptor& list,
                              const char* notFound) {
  // A wrong class is a mistake in the call and throws; a list that is not there is logged and
  // gives null. `notFound` must hold two %s, for the tag, passed as text, and the class.
  if (list.className != "KXListViewScroll") throw std::runtime_error("target parameter invalid");
  host::WidgetPtr l = getChild2(root, list);
  if (!l) client_.log().formatLog(notFound, std::to_string(list.tag), list.className);
  return l;
}

void App::addListCell(const host::Widget& root, const TagDescriptor& list, const Value& columns,
                      const Value& record, List* records) {
  // Builds a row from the layout the list names and appends it. Every failure returns before the
  // list or `records` has changed.
  host::WidgetPtr l = findList(root, list,
                               "[addListViewCellValue error]target list scroll with tag(%s, %s) not found!");
  if (!l) return;
  std::string xml = l->getChildXML();
  if (xml.empty()) client_.log().line("[list-scroll settor error]child xml not found!");
  host::WidgetPtr row = xml.empty() ? nullptr : client_.host().factory().CreateLightUI("xml/" + xml + ".xml");
  if (!row) {
    client_.log().formatLog("[addListViewCellValue error]create list-cell ui %s failure!", xml);
    return;
  }
  // The row is filled before it joins the list, so RefreshLayout arranges it with its content in
  // place.
  client_.get<DataSourceSettor>().set_cell(row.get(), columns, record);
  l->addNode(row);
  l->RefreshLayout();
  // Last, once the row is in the list, so a failed row leaves no record behind and positions in
  // both still match.
  if (records) records->push_back(record);
}

void App::remListCell(const host::Widget& root, const TagDescriptor& list, int index,
                      List* records) {
  host::WidgetPtr l = findList(root, list, "[setListCell error]target list scroll with tag(%s, %s) not found!");
  if (!l) return;
  // The index starts at 0 and is checked against the rows on screen, not against `records`, which
  // may be shorter.
  if (index < 0 || index >= l->getListNodeCount()) {
    client_.log().formatLog("[setListCell Error]index %d out of list range!", index);
    return;
  }
  l->removeNode(index);
  l->RefreshLayout();
  // Erases the same position, so that the following records move up just as the rows do. A record
  // list that does not reach this row is left alone.
  if (records && index < static_cast<int>(records->size())) records->erase(records->begin() + index);
}

void App::setListCell(const host::Widget& root, const TagDescriptor& list, const Value& columns,
                      int index, const Value& record, List* records) {
  host::WidgetPtr l = findList(root, list, "[setListCell error]target list scroll with tag(%s, %s) not found!");
  if (!l) return;
  // Replaces an existing row's content; a new row has to come through addListCell.
  if (index < 0 || index >= l->getListNodeCount()) {
    client_.log().formatLog("[setListCell Error]index %d out of list range!", index);
    return;
  }
  client_.get<DataSourceSettor>().set_cell(l->getNodeByIndex(index).get(), columns, record);
  if (records) {
    // A short record list is stretched to reach the row: with 2 records and index 4 it grows to 5,
    // and places 2 and 3 stay empty.
    if (static_cast<int>(records->size()) <= index) records->resize(static_cast<std::size_t>(index) + 1);
    (*records)[static_cast<std::size_t>(index)] = record;
  }
}

void App::setBagPage(const host::Widget& root, const TagDescriptor& desc) {
  if (desc.className != "KXPageView") throw std::runtime_error("parameter error, target is not [KXPageView]");
}

// ----- windows and bars

host::WidgetPtr App::addWindow(float x, float y, float width, float height, Rgba colour) {
  // A plain coloured rectangle registered as a window. The anchor at (0, 0) makes x and y its
  // lower left corner, on which the strips and bars below rely. Opacity is set apart from the
  // colour. The returned pointer is what remWindow needs later.
  host::WidgetPtr w = client_.host().factory().createNode("ColorLayer");
  w->setAnchorPoint({0, 0});
  w->setPosition({x, y});
  w->setContentSize({width, height});
  w->setColor({colour.r, colour.g, colour.b});
  w->setOpacity(colour.a);
  client_.host().windows().addWindow(w);
  return w;
}

// Null is accepted, so a caller can pass on a window it may never have opened.
void App::remWindow(const host::WidgetPtr& window) {
  if (window) client_.host().windows().removeWindow(*window);
}

// Covers the whole screen with a fully transparent window. The caller keeps the result and gives
// it to enableUI.
host::WidgetPtr App::disableUI() {
  host::Size s = client_.host().windows().getWinSize();
  return addWindow(0, 0, s.width, s.height, Rgba{0, 0, 0, 0});
}

void App::enableUI(const host::WidgetPtr& window) { remWindow(window); }

// Surrounds the area with four windows and leaves the area itself open. On a 1000 by 600 screen
// with an area of 300 by 200 at (200, 100), the lower strip is 100 high, the upper starts at 300,
// the left is 200 wide and the right starts at 500. The side strips are only as high as the area,
// so no two overlap and a translucent colour stays even.
std::vector<host::WidgetPtr> App::outAreaDisable(host::Point o, host::Size size, Rgba colour) {
  host::Size win = client_.host().windows().getWinSize();
  float W = win.width, H = win.height;
  return {
      addWindow(0, 0, W, o.y, colour),
      addWindow(0, o.y + size.height, W, H - o.y - size.height, colour),
      addWindow(0, o.y, o.x, size.height, colour),
      addWindow(o.x + size.width, o.y, W - o.x - size.width, size.height, colour),
  };
}

// The windows are placed in screen coordinates, so the widget's corner is converted to world space
// first. A missing widget throws before any window is opened.
std::vector<host::WidgetPtr> App::outControlAreaDisable(const host::Widget& root,
                                                        const TagDescriptor& desc, Rgba colour) {
  host::WidgetPtr w = getChild2(root, desc);
  if (!w) throw std::runtime_error("target ui control " + std::to_string(desc.tag) + " not found");
  return outAreaDisable(w->convertToWorldSpace({0, 0}), w->getContentSize(), colour);
}

void App::destroyOutArea(const std::vector<host::WidgetPtr>& windows) {
  for (const auto& w : windows) remWindow(w);
}

// Places up to two bars just outside the screen and slides them in by their thickness. The
// returned set is what hideMovieSide needs to take them away again.
App::BarSet App::showMovieSide(std::optional<float> thickness, std::optional<double> duration,
                               std::optional<Rgba> colour, std::string_view side1,
                               std::string_view side2) {
  float s = thickness.value_or(100);
  double d = duration.value_or(0.5);
  Rgba c = colour.value_or(Rgba{100, 100, 100, 100});
  host::Size win = client_.host().windows().getWinSize();
  float W = win.width, H = win.height;
  BarSet bars;
  // With a thickness of 100 on a screen 600 high, "U" starts at 600 and moves by -100 to end at
  // 500. "L" starts at -100 and ends at 0. A letter other than L, R, U or D is skipped, so the set
  // may hold fewer than two bars.
  for (std::string_view side : {side1, side2}) {
    float x, y, w, h, dx = 0, dy = 0;
    if (side == "L") {
      x = -s, y = 0, w = s, h = H, dx = s;
    } else if (side == "R") {
      x = W, y = 0, w = s, h = H, dx = -s;
    } else if (side == "U") {
      x = 0, y = H, w = W, h = s, dy = -s;
    } else if (side == "D") {
      x = 0, y = -s, w = W, h = s, dy = s;
    } else {
      continue;
    }
    // A relative move, kept in the Bar beside its window, because hideMovieSide reads the offset
    // and duration from it to reverse the way.
    auto move = std::make_shared<host::Action>();
    move->kind = host::Action::Kind::MoveBy;
    move->duration = d;
    move->a = {dx, dy};
    Bar bar{addWindow(x, y, w, h, c), move};
    bar.window->runAction(move);
    bars.push_back(std::move(bar));
  }
  return bars;
}

// An empty set returns at once, and `done` is not called for it.
void App::hideMovieSide(const BarSet& bars, std::function<void()> done) {
  if (bars.empty()) return;
  // Every bar runs its move backwards; the last one to finish removes them all.
  auto left = std::make_shared<std::size_t>(bars.size());
  // The callbacks run after this function has returned, so they share their own copy of the
  // windows and the counter, not the caller's set.
  auto windows = std::make_shared<std::vector<host::WidgetPtr>>();
  for (const auto& b : bars) windows->push_back(b.window);
  // The callback captures the client and not this object, so the client has to outlive the moves.
  Client* c = &client_;
  for (const auto& b : bars) {
    // The opposite offset over the same time. A bar without a move gets a zero offset and no
    // duration, but it still runs its callback, since otherwise the counter would not reach zero.
    auto back = std::make_shared<host::Action>();
    back->kind = host::Action::Kind::MoveBy;
    back->duration = b.move ? b.move->duration : 0;
    back->a = b.move ? host::Point{-b.move->a.x, -b.move->a.y} : host::Point{};
    auto call = std::make_shared<host::Action>();
    call->kind = host::Action::Kind::Call;
    call->fn = c->guard().wrap("the end of a timed action", [c, left, windows, done] {
      // With two bars the first callback lowers the count from 2 to 1 and returns; the second
      // reaches 0, removes both windows and then calls `done`. No bar vanishes while another is
      // still moving.
      if (--*left > 0) return;
      for (const auto& w : *windows) c->host().windows().removeWindow(*w);
      if (done) done();
    });
    // The callback comes after the move in a sequence, so it counts a bar only when its way back
    // is complete.
    auto seq = std::make_shared<host::Action>();
    seq->kind = host::Action::Kind::Sequence;
    seq->children = {back, call};
    b.window->runAction(seq);
  }
}

// ----- animation nodes

host::WidgetPtr App::createAni(const std::string& name, const std::string& animation,
                               std::string_view kind, float x, float y, bool loop,
                               std::optional<int> repeat) {
  // `kind` decides how the texts are read. For "ske", `animation` is the name of an animation; for
  // "ani" it is an action number and `name` is the atlas. Any other kind gives null. `loop`
  // matters for "ske" alone and `repeat` for "ani" alone.
  auto& anim = client_.host().skeletonPlayer();
  host::WidgetPtr n;
  if (kind == "ske") {
    n = anim.createInUI(name, animation, x, y, loop);
  } else if (kind == "ani") {
    int action = 0;
    try {
      // Text that does not begin with a number, or a number too large for int, ends in null.
      // Trailing characters are ignored, so "12ab" counts as 12.
      action = std::stoi(animation);
    } catch (const std::exception&) {
      return nullptr;
    }
    n = client_.host().aniBridger().create(action, name);
    if (n && repeat) client_.host().aniBridger().setRepeatCount(*n, *repeat);
  }
  // The "ani" branch passes no position when it creates its node, so the position is set here for
  // both kinds.
  if (n) n->setPosition({x, y});
  return n;
}

host::WidgetPtr App::playAniLocal(const host::WidgetPtr& parent, const std::string& name,
                                  const std::string& animation, std::string_view kind, float x,
                                  float y, bool loop) {
  // Without a parent the node is still created and returned, and the caller has to attach it.
  host::WidgetPtr n = createAni(name, animation, kind, x, y, loop);
  if (n && parent) parent->addChild(n);
  return n;
}

host::WidgetPtr App::playAniGlobal(const std::string& name, const std::string& animation,
                                   std::string_view kind, float x, float y, bool loop) {
  host::WidgetPtr n = createAni(name, animation, kind, x, y, loop);
  // The node becomes a window of its own, outside any form, so closing a form does not take it
  // away; remWindow does.
  if (n) client_.host().windows().addWindow(n);
  return n;
}

host::WidgetPtr App::cloneAni(const host::Widget& widget, int state) {
  // Builds a new animation from the picture id and atlas of the given state, and leaves the widget
  // as it is. A state without a picture gives null.
  auto pic = widget.getWidgetState(state);
  if (!pic) return nullptr;
  return client_.host().aniBridger().create(pic->id, pic->atlas);
}

std::optional<std::string> App::decrypt(const std::string& path) {
  // Failure is an empty optional, which keeps it apart from a file that decodes to an empty text.
  // The log names the path in both cases.
  auto text = client_.host().factory().DecryptBase64File(path);
  if (!text) {
    client_.log().line("decrypt: " + path + " could not be decoded");
    return std::nullopt;
  }
  // What a packaged file holds may be a key or a setting: its size, never its text.
  client_.log().formatLog("decrypt: %s decoded, %d bytes", path, static_cast<int>(text->size()));
  return text;
}

void App::setFrame(float width, float height) { client_.host().windows().setFrameSize(width, height); }

}  // namespace pilgrim
