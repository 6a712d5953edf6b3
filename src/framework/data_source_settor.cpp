/*
 * Fills widgets from data: a column descriptor names a child tag and a widget kind, and the settor
 * registered for that kind writes the matching value into the child. `init` fills the table of
 * settors and has to run before any value is set. Forms, cells and the container settors all come
 * down to `setCell`, which walks columns and values side by side and hands each pair to
 * `set_data_source`; containers thereby nest, since a value may itself be a protocol with its own
 * columns. Most missing data is logged and skipped, while several settors throw on a value of the
 * wrong type.
 */
#include "framework/data_source_settor.h"
#include "framework/install.h"

#include <cmath>
#include <stdexcept>

#include "core/client.h"
#include "framework/tag_allocator.h"
#include "core/value_args.h"

namespace pilgrim {

// Absent parts are left out rather than written as nil. A column with neither type nor tag becomes
// an empty table, which `setCell` takes as a placeholder: it uses up one position in the record
// and sets nothing.
Value ColumnDesc::toValue() const {
  auto t = std::make_shared<Table>();
  if (!type.empty()) t->fields["type"] = Value(type);
  if (tag) t->fields["tag"] = args::descriptorValue(*tag);
  return Value(t);
}

Value columnsValue(const std::vector<ColumnDesc>& columns) {
  List out;
  out.reserve(columns.size());
  for (const auto& c : columns) out.push_back(c.toValue());
  return Value(std::move(out));
}

Value Protocol::toValue() const {
  auto t = std::make_shared<Table>();
  t->fields["desc"] = columnsValue(desc);
  t->fields["data"] = Value(data);
  if (proxy) t->fields["proxy"] = Value(proxy);
  if (callback) {
    // The function value holds its own copy of the callback, so it can be called after this
    // `Protocol` is gone. It receives the new row first and the proxy second, the order in which
    // `listScroll` and `pageScroll` pass them.
    auto cb = callback;
    t->fields["callback"] = Value(Function([cb](const List& a) -> Value {
      cb(args::widget(a, 0), args::proxy(a, 1));
      return {};
    }));
  }
  return Value(t);
}

// An empty sound and a missing effect id are omitted; the `widget` settor fills in -1 for the
// effect id.
Value pictureValue(const std::string& actorname, int actionId, const std::string& sound,
                   std::optional<int> effectid) {
  auto t = std::make_shared<Table>();
  t->fields["actorname"] = Value(actorname);
  t->fields["actionId"] = Value(actionId);
  if (!sound.empty()) t->fields["sound"] = Value(sound);
  if (effectid) t->fields["effectid"] = Value(*effectid);
  return Value(t);
}

namespace {

// A field of a table value where it is (no copy), or nil.
const Value& fieldOf(const Value& v, std::string_view name) {
  // One lasting nil lets a missing field be returned by reference. A field that is found is a
  // reference into the table, good only while that table lives and keeps the field.
  static const Value nil;
  const Table* t = v.table_ptr();
  if (!t) return nil;
  auto it = t->fields.find(name);
  return it == t->fields.end() ? nil : it->second;
}

// The form inside a tab page item, a bag item's link node: the item's first child.
host::WidgetPtr firstChild(const host::Widget& n) {
  auto kids = n.getChildren();
  return kids.empty() ? nullptr : kids.front();
}

}  // namespace

// Ties each widget kind to the method that fills it; `widget` and `widget_button` share one. The
// stored functions hold `this`, so they are usable only as long as this object.
void DataSourceSettor::init() {
  auto bind = [this](void (DataSourceSettor::*fn)(host::Widget&, const Value&)) -> Settor {
    return [this, fn](host::Widget& w, const Value& v) { (this->*fn)(w, v); };
  };
  settors_[ui_type::label] = bind(&DataSourceSettor::label);
  settors_[ui_type::label_bmf] = bind(&DataSourceSettor::labelBmf);
  settors_[ui_type::text_field_extra] = bind(&DataSourceSettor::textFieldExtra);
  settors_[ui_type::scrollbar] = bind(&DataSourceSettor::scrollbar);
  settors_[ui_type::check_box] = bind(&DataSourceSettor::checkBox);
  settors_[ui_type::animat_bridger] = bind(&DataSourceSettor::animatBridger);
  settors_[ui_type::widget] = bind(&DataSourceSettor::widget);
  settors_[ui_type::widget_button] = bind(&DataSourceSettor::widget);
  settors_[ui_type::text_picture] = bind(&DataSourceSettor::textPicture);
  settors_[ui_type::list_scroll] = bind(&DataSourceSettor::listScroll);
  settors_[ui_type::pagescroll] = bind(&DataSourceSettor::pageScroll);
  settors_[ui_type::page] = bind(&DataSourceSettor::page);
  settors_[ui_type::tab_page] = bind(&DataSourceSettor::tabPage);
  settors_[ui_type::back_pack] = bind(&DataSourceSettor::backPack);
  settors_[ui_type::cell] = bind(&DataSourceSettor::cell);
  inited_ = true;
  png_path_prefix = "png/";
}

// The kind must already be registered, because the lookup result is used unchecked;
// `set_data_source2` tests for it first.
void DataSourceSettor::apply(const std::string& kind, host::Widget& target, const Value& value) {
  auto it = settors_.find(kind);
  apply(it, target, value);
}

void DataSourceSettor::apply(Settors::const_iterator it, host::Widget& target, const Value& value) {
  client_.log().detail("enter ui settor {}", it->first);
  it->second(target, value);
}

// Finds the child by tag under `node` and fills it. An unknown tag or kind is only logged, so one
// bad column does not stop the rest of a cell, but an exception from a settor passes through to
// the caller.
void DataSourceSettor::set_data_source(const host::Widget& node, int tag, const std::string& kind,
                                       const Value& value) {
  // The call goes on after this message; with no settors registered it then ends at the lookup by
  // kind below.
  if (!inited_) client_.log().line("error: DataSourceSettor has not been inited!");
  if (!tags_) tags_ = &client_.get<TagAllocator>();
  host::WidgetPtr target = tags_->get_child_fast_search(&node, tag);
  if (!target) {
    client_.log().formatLog("target %d can not found", tag);
    return;
  }
  auto it = settors_.find(kind);
  if (it == settors_.end()) {
    client_.log().formatLog("ui settor %s not found", kind);
    return;
  }
  apply(it, *target, value);
}

// Fills the given widget itself, with no search by tag.
void DataSourceSettor::set_data_source2(host::Widget& node, const std::string& kind,
                                        const Value& value) {
  if (!inited_) client_.log().line("Error! DataSourceSettor has not been inited!");
  if (!settors_.contains(kind)) {
    client_.log().formatLog("ui settor %s not found!", kind);
    return;
  }
  apply(kind, node, value);
}

void DataSourceSettor::set_form(host::Widget& form, const Value& protocol) {
  client_.log().detail("[form settor]set protocol to form {}!", form.getTag());
  if (protocol.is_nil()) {
    client_.log().line("[form_settor error]protocol for form is nil!");
    return;
  }
  // A protocol without `desc` or `data` passes nil on, and `setCell` logs which one is absent.
  set_cell(&form, fieldOf(protocol, "desc"), fieldOf(protocol, "data"));
}

void DataSourceSettor::set_cell(host::Widget* node, const Value& descriptors, const Value& record) {
  setCell(node, descriptors, record, nullptr);
}

// Column j takes value j of the record. With `columns` given, the descriptors are decoded on the
// first row and reused for the following ones; the caller must keep `descriptors` alive and
// unchanged meanwhile, because the cache points into them.
void DataSourceSettor::setCell(host::Widget* node, const Value& descriptors, const Value& record,
                               std::vector<CellColumn>* columns) {
  auto& log = client_.log();
  if (!node) return log.line("[cell_settor error]node parameter is nil!");
  if (descriptors.is_nil()) return log.line("[cell_settor error]desc parameter is nil!");
  if (record.is_nil()) return log.line("[cell_settor error]data parameter is nil!");
  const List& cols = descriptors.as_list();
  const List& values = record.as_list();
  // A fresh or differently sized cache is reset here, which marks every column as not yet read.
  if (columns && columns->size() != cols.size()) columns->assign(cols.size(), CellColumn{});
  for (std::size_t j = 0; j < cols.size(); ++j) {
    CellColumn once;
    CellColumn& c = columns ? (*columns)[j] : once;
    if (!c.read) {
      const Value& col = cols[j];
      const Table* t = col.table_ptr();
      c.placeholder = !t || t->fields.empty();
      if (!c.placeholder) {
        c.tag = args::descriptor(fieldOf(col, "tag"));
        // The kind is kept as a pointer to the descriptor's text, not as a copy.
        if (c.tag) c.kind = &fieldOf(col, "type").as_text();
      }
      c.read = true;
    }
    if (c.placeholder) continue;
    if (!c.tag) {
      log.formatLog("[cell_settor error]tag of col %d is nil#", static_cast<int>(j + 1));
      return;
    }
    const std::string& kind = *c.kind;
    // A record shorter than the columns gives nil for the remaining ones. With three columns and
    // two values, the first two are set, then column 3 is logged and the cell ends there.
    const Value& v = j < values.size() ? values[j] : Value();
    if (!v.truthy()) {
      log.formatLog("[cell_settor error]data of col %d for ui(%d, %s) is nil#",
                    static_cast<int>(j + 1), c.tag->tag, kind);
      return;
    }
    // Failing to find the child or the settor returns normally, so the loop carries on with the
    // next column.
    set_data_source(*node, c.tag->tag, kind, v);
  }
}

// A bare name is expanded, `bag` to `xml/bag.xml`, and one already starting with `xml/` is used as
// it is. The last path is remembered because a list asks for the same layout once per row. An
// empty name gives null.
host::WidgetPtr DataSourceSettor::createCell(const std::string& layout) {
  if (layout.empty()) return nullptr;
  if (layout != cellLayout_) {
    cellPath_ = layout.rfind("xml/", 0) == 0 ? layout : "xml/" + layout + ".xml";
    cellLayout_ = layout;
  }
  return client_.host().factory().CreateLightUI(cellPath_);
}

// ----- the settors

void DataSourceSettor::label(host::Widget& w, const Value& v) {
  if (!v.is_text()) throw std::runtime_error("label text is not string or nil");
  client_.log().detail("[label settor]set text {} to label {}!", v.as_text(), w.getTag());
  w.setString(v.as_text());
}

// Only the text comes from the data; the font file and prefix are those the widget already has,
// and without either of them nothing is set.
void DataSourceSettor::labelBmf(host::Widget& w, const Value& v) {
  if (!v.is_text()) throw std::runtime_error("label text is not string or nil");
  std::string file = w.getFileName(), prefix = w.getPrefix();
  if (file.empty() || prefix.empty()) {
    client_.log().line("[label bmf settor error]actor or prefix is nil, no action set!");
    return;
  }
  w.setString(file, prefix, v.as_text());
}

void DataSourceSettor::textFieldExtra(host::Widget& w, const Value& v) {
  if (v.is_nil()) {
    client_.log().line("[text-field-extra settor error]text for text-field-extra is nil!");
    return;
  }
  // The inner field is emptied, then the text appended; what a field holds is never logged.
  w.setString("");
  // A value that is not text is shown in its display form, so a number can be given directly.
  w.appendString(v.is_text() ? v.as_text() : v.to_display(), false, false);
}

void DataSourceSettor::scrollbar(host::Widget& w, const Value& v) {
  if (!v.is_number()) throw std::runtime_error("scrollbar percent is nil!");
  w.setPercentage(static_cast<float>(v.as_number()));
}

void DataSourceSettor::checkBox(host::Widget& w, const Value& v) {
  if (!v.is_bool()) throw std::runtime_error("check box value is not a boolean");
  w.setChecked(v.as_bool());
}

void DataSourceSettor::animatBridger(host::Widget& w, const Value& v) {
  if (v.is_nil()) {
    client_.log().line("[animat-bridger settor error]protocol for animat-bridger is nil!");
    return;
  }
  host::Picture p;
  p.atlas = v.field("name").as_text();
  // A missing action id becomes -1.
  p.id = static_cast<int>(v.field("actionid").as_int(-1));
  w.setWidgetState(0, p);
  w.setAnchorPoint({0.5f, 0.5f});
  // sized to the frame it now shows
  w.setContentSize(client_.host().aniBridger().getCurRectSize(w));
  // With the anchor at its middle, placing the widget at half the parent's size centres it: in a
  // parent of 200 by 100 it sits at (100, 50).
  if (host::Widget* parent = w.getParent()) {
    host::Size s = parent->getContentSize();
    w.setPosition({s.width / 2, s.height / 2});
  }
}

void DataSourceSettor::widget(host::Widget& w, const Value& v) {
  if (v.is_nil()) throw std::runtime_error("[widget_settor] data cannot be nil");
  // The default is written into the value's own table, so the caller's data gains an `effectid`
  // field.
  if (Table* t = v.table_ptr(); t && !t->fields.contains("effectid")) t->fields["effectid"] = Value(-1);
  const std::string& actor = fieldOf(v, "actorname").as_text();
  const std::string& sound = fieldOf(v, "sound").as_text();
  int effect = static_cast<int>(fieldOf(v, "effectid").as_int(-1));
  const Value& action = fieldOf(v, "actionId");
  const Value& frame = fieldOf(v, "frame");
  // Without an atlas name the widget keeps the picture it has.
  if (actor.empty()) return;
  // A numeric `actionId` wins over `frame`, which is looked at only when there is no such number.
  if (action.is_number()) {
    auto old = w.getWidgetState(0);
    // The short path needs a current picture from the same atlas that was not chosen by frame
    // name. The sound and effect id already on the widget stay as they were.
    if (old && old->atlas == actor && old->frame.empty()) {
      // The same sheet: only the action changes, nothing new is made.
      old->id = static_cast<int>(action.as_int());
      w.setWidgetState(0, *old);
      return;
    }
    host::Picture p;
    p.atlas = actor;
    p.id = static_cast<int>(action.as_int());
    p.sound = sound;
    p.effectid = effect;
    w.setWidgetState(0, p);
    return;
  }
  if (!frame.is_nil()) {
    host::Picture p;
    p.atlas = actor;
    p.frame = frame.is_text() ? frame.as_text() : frame.to_display();
    p.sound = sound;
    p.effectid = effect;
    w.setWidgetState(0, p);
  }
}

// The text is not written into `w`: a new widget takes its place, with the same tag, z-order and
// width constraint. Code that still holds the old widget has to look it up again by tag.
void DataSourceSettor::textPicture(host::Widget& w, const Value& v) {
  auto& log = client_.log();
  if (!v.is_text()) {
    log.formatLog("error! text picture control or text %s is nil!", v.to_display());
    return;
  }
  host::WidgetPtr fresh =
      client_.host().factory().CreateUtf8Text(v.as_text(), w.isWidthConstraint(), w.getWidthConstraint());
  if (!fresh) {
    log.formatLog("create text picture control with text %s failure!", v.as_text());
    return;
  }
  int tag = w.getTag();
  fresh->setTag(tag);
  host::Widget* form = enclosingForm(w.getParent());
  if (!form) throw std::runtime_error("[text_pic_settor] no widget form found");
  // The form's tag map is pointed at the new widget, so that a later search by this tag does not
  // find the removed placeholder.
  form->updateTagMap(tag, fresh);
  host::Widget* parent = w.getParent();
  host::Point at = w.getPosition();
  // The top edge is kept and longer text grows downwards. A placeholder at y 100 with height 20
  // has its top at 120; a text 50 high is then placed at y 70.
  float top = at.y + w.getContentSize().height;
  fresh->setPosition({at.x, top - fresh->getContentSize().height});
  auto keep = w.shared_from_this();  // the placeholder goes with this removal
  parent->addChild(fresh, w.getZOrder());
  w.removeFromParent();
}

// Replaces all rows of the list with one per record. The old rows go only after `desc` and `data`
// are known to be present, so a protocol lacking either leaves the list as it was.
void DataSourceSettor::listScroll(host::Widget& w, const Value& v) {
  auto& log = client_.log();
  std::string rowXml = w.getChildXML();
  // Without a row layout the run still goes on: the old rows are removed, then `createCell` gives
  // null for the first record and the loop stops.
  if (rowXml.empty()) log.line("[list-scroll settor error]child xml not found!");
  if (fieldOf(v, "desc").is_nil()) return log.line("[list-scroll settor error]protocol desc is nil!");
  if (fieldOf(v, "data").is_nil()) return log.line("[list-scroll settor error]protocol data source nil!");
  // Local copies keep the columns and records available through the loop, even if a callback
  // changes the protocol's fields.
  Value desc = fieldOf(v, "desc"), proxy = fieldOf(v, "proxy"), callback = fieldOf(v, "callback");
  w.removeListNodeAll();
  Value data = fieldOf(v, "data");
  const List& records = data.as_list();
  // The rows read the columns once, unless a callback of the caller's runs between them (it may
  // change them).
  const bool calledBack = !proxy.is_nil() && callback.is_function();
  std::vector<CellColumn> columns;
  for (std::size_t i = 0; i < records.size(); ++i) {
    log.detail("[list_scroll_settor]begin to set to list cell {}!", i + 1);
    host::WidgetPtr row = createCell(rowXml);
    if (!row) {
      log.formatLog("[list-scroll settor error]create list-cell ui %s failure!", rowXml);
      break;
    }
    // The callback sees the row before it is filled and before it joins the list, so the data set
    // next can overwrite what it did.
    if (calledBack) callback.call({Value(row), proxy});
    setCell(row.get(), desc, records[i], calledBack ? nullptr : &columns);
    w.addNode(row);
  }
  // The layout is refreshed once, after the last row, and also when the loop broke off early.
  w.RefreshLayout();
}

void DataSourceSettor::pageScroll(host::Widget& w, const Value& v) {
  auto& log = client_.log();
  // Unlike `listScroll`, this fills a view only once: one that already has children is left alone.
  if (!w.getChildren().empty()) {
    log.line("[page_scroll_settor error]page scroll children count > 0, can not be filled again!");
    return;
  }
  if (v.field("desc").is_nil()) return log.line("[page_scroll settor error]protocol desc is nil!");
  if (v.field("data").is_nil()) return log.line("[page_scroll settor error]protocol data source nil!");
  std::string cellXml = w.getChildXML();
  if (cellXml.empty()) return log.line("[page-scroll settor error]link xml not found!");
  Value desc = v.field("desc"), proxy = v.field("proxy"), callback = v.field("callback");
  Value data = v.field("data");
  for (const auto& record : data.as_list()) {
    host::WidgetPtr c = createCell(cellXml);
    if (!c) {
      log.formatLog("[page-scroll settor error]create page-scroll cell %s failure!", cellXml);
      break;
    }
    if (!proxy.is_nil() && callback.is_function()) callback.call({Value(c), proxy});
    set_cell(c.get(), desc, record);
    w.addChild(c);
  }
  w.RefreshLayout();
}

// Fills pages as they are shown, not all at once. The number of items on the first page sets the
// page size, and the handler fills a page's items each time the view reports an exchange.
void DataSourceSettor::page(host::Widget& w, const Value& v) {
  host::WidgetPtr firstBag = w.getNodeById(0);
  std::size_t perPage = firstBag ? firstBag->getChildren().size() : 0;
  if (perPage == 0) {
    client_.log().line("[page settor error]page view has no items on its first page!");
    return;
  }
  Value desc = v.field("desc"), data = v.field("data");
  // The handler is registered on the view itself, so holding the view strongly there could keep it
  // alive for good; a weak pointer avoids that.
  std::weak_ptr<host::Widget> view = w.shared_from_this();
  Client* c = &client_;
  w.registerEventHandler(
      host::EventKind::PageExchange, 0, "DataSourceSettor.page",
      c->guard().wrap("DataSourceSettor.page", [c, view, desc, data](const host::WidgetEvent& ev) {
        auto pv = view.lock();
        if (!pv) return;
        host::WidgetPtr bag = pv->getNodeById(ev.nodeId);
        if (!bag) return;
        auto items = bag->getChildren();
        const List& records = data.as_list();
        std::size_t n = items.size();
        for (std::size_t i = 1; i <= n; ++i) {
          // Records are counted from 1 here. With 6 items per page, the first item of page index 2
          // is record 6 * 2 + 1 = 13, read as `records[12]`. A negative index counts as page 0.
          std::size_t rec = n * static_cast<std::size_t>(std::max(0, ev.index)) + i;
          // On a last page that is not full, the items past the final record are not touched and
          // keep their earlier content.
          if (rec > records.size()) {
            c->log().formatLog("item index %d out of protocol data range, break out!",
                               static_cast<int>(rec));
            break;
          }
          c->get<DataSourceSettor>().set_cell(firstChild(*items[i - 1]).get(), desc,
                                              records[rec - 1]);
        }
      }));
  std::size_t count = data.as_list().size();
  // Rounds up so that a partly filled page counts: 13 records at 6 per page give (13 + 5) / 6 = 3.
  // The handler is already registered, ready for any exchange the view reports from here on.
  w.initPags(static_cast<int>((count + perPage - 1) / perPage));
}

// Each page carries its own columns and record, unlike the other containers, where one `desc`
// serves all. Too many pages throw before anything is filled; with fewer, the remaining tabs stay
// unchanged.
void DataSourceSettor::tabPage(host::Widget& w, const Value& v) {
  Value data = v.field("data");
  const List& pages = data.as_list();
  if (static_cast<int>(pages.size()) > w.getPageCount()) {
    throw std::runtime_error(fmt::sprintf("protocol data count %d, tab page count %d",
                                          static_cast<int>(pages.size()), w.getPageCount()));
  }
  for (std::size_t i = 0; i < pages.size(); ++i) {
    host::WidgetPtr item = w.getPageItem(static_cast<int>(i));
    host::WidgetPtr table = item ? firstChild(*item) : nullptr;
    // A tab without a form passes null, which `setCell` logs, and the next tab is still filled.
    set_cell(table.get(), pages[i].field("desc"), pages[i].field("data"));
  }
}

void DataSourceSettor::backPack(host::Widget& w, const Value& v) {
  auto& log = client_.log();
  log.detail("[back-pack settor]set protocol to backpack {}!", w.getTag());
  if (v.is_nil()) return log.line("[back-pack settor error]protocol for back-pack is nil!");
  Value data = v.field("data");
  const List& records = data.as_list();
  auto items = w.getChildren();
  // The items already exist in the layout and none are created, so more records than items is an
  // error. Fewer records leave the later items as they were.
  if (records.size() > items.size()) {
    throw std::runtime_error(fmt::sprintf("protocol data count %d, items count %d!",
                                          static_cast<int>(records.size()),
                                          static_cast<int>(items.size())));
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    set_cell(firstChild(*items[i]).get(), v.field("desc"), records[i]);
  }
}

// A cell as one value: {desc = columns, data = one record}.
void DataSourceSettor::cell(host::Widget& w, const Value& v) {
  // The column tags are looked up beneath `w`, which lets a column of an outer cell hold a whole
  // inner cell as its value.
  set_cell(&w, v.field("desc"), v.field("data"));
}

void installDataSourceSettor(Client& client) {
  client.install<DataSourceSettor>();
  // Start-up fills the settor tables.
  Client* c = &client;
  // Installing only creates the object; its table stays empty until start-up calls this hook.
  client.launch.initSettors = [c] { c->get<DataSourceSettor>().init(); };
}

}  // namespace pilgrim
