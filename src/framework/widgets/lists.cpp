/*
 * Puts records into list rows and single values into widgets, and adds the button, paging,
 * dragging and geometry helpers that go with this. A fill first brings the number of rows into
 * line with the records, then pairs the values of each record by position with the widget
 * descriptors of its column; each value ends in `setControlValue2`, which picks the way of showing
 * it from the widget's class. Rows, cells and records are counted from 1 inside the fills and from
 * 0 in calls to the list. Work that outlives a call, such as drag handlers and timed fills, holds
 * screens and lists weakly and shares its state through shared pointers.
 */
#include "framework/widgets/lists.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/client.h"
#include "framework/app.h"
#include "framework/data_source_settor.h"
#include "framework/formats.h"
#include "host/action.h"
#include "framework/screen_binding.h"
#include "framework/screens.h"
#include "framework/tag_allocator.h"

namespace pilgrim::lists {

namespace {

// Rows needed for `a` records in `b` columns: 7 in 3 gives 3, and 0 gives 0. It also turns a cell
// number counted from 1 into its row: cell 4 of 3 columns is in row 2. A divisor of 0 or less
// gives 0.
int ceilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

// These classes take their value as text.
bool isLabelClass(const std::string& cls) {
  return cls == "Label" || cls == "CCLabelTTF" || cls == "Scrollbar" || cls == "TextLabel";
}
// These classes take their value as the picture of state 0.
bool isPictureClass(const std::string& cls) {
  return cls == "Widget" || cls == "Button" || cls == "WidgetForm";
}

}  // namespace

// Gives nothing unless the value is a table with a text `actorname` other than "empty". A missing
// action becomes 0 and a missing effect -1.
std::optional<host::Picture> pictureOf(const Value& v) {
  if (!v.is_table() || !v.field("actorname").is_text() ||
      v.field("actorname").as_text() == "empty") {
    return std::nullopt;
  }
  host::Picture p;
  p.atlas = v.field("actorname").as_text();
  p.id = static_cast<int>(v.field("actionId").as_int(0));
  if (v.field("frame").is_text()) p.frame = v.field("frame").as_text();
  p.sound = v.field("sound").as_text();
  p.effectid = static_cast<int>(v.field("effectid").as_int(-1));
  return p;
}

// Expects a tag number followed by a class name; further items are ignored.
std::optional<TagDescriptor> descriptorOf(const Value& v) {
  const List& l = v.as_list();
  if (l.size() < 2 || !l[0].is_number()) return std::nullopt;
  return TagDescriptor{static_cast<int>(l[0].as_int()), l[1].as_text()};
}

// Accepts a bare list of descriptors or a table with `widgets` and an optional `hidbtn`. Entries
// that are no descriptor are left out, so the widgets after them move up one place in the pairing
// with values.
Column columnOf(const Value& v) {
  Column c;
  const Value widgets = v.is_table() ? v.field("widgets") : v;
  for (const Value& d : widgets.as_list()) {
    if (auto desc = descriptorOf(d)) c.widgets.push_back(*desc);
  }
  if (v.is_table()) {
    if (auto h = descriptorOf(v.field("hidbtn"))) c.hidbtn = *h;
  }
  return c;
}

// Null when the node has no such widget; callers skip those.
host::WidgetPtr child(Client& client, const host::Widget& node, const TagDescriptor& desc) {
  return client.get<TagAllocator>().get_child_bydesc(&node, desc);
}

// ---------------------------------------------------------------- list fill

void listviewSetChild(Client& client, const ProxyPtr& proxy, const Columns& columns,
                      const List& records, host::Widget& list, const std::string& cell, int mode,
                      int limit, const PerCell& perCell, bool skip) {
  // Mode 0 refills from row 1 and reuses rows; other modes append after the rows present. `limit`
  // counts records, not rows, and 0 means no limit.
  if (cell.empty() || columns.empty() || limit < 0) return;
  const int n = static_cast<int>(columns.size());
  const int needed = ceilDiv(static_cast<int>(records.size()), n);
  const int limitRows = ceilDiv(limit, n);
  const int existing = list.getListNodeCount();
  const int first = mode == 0 ? 1 : existing + 1;
  // For 7 records in 3 columns 3 rows are needed. A limit of 4 allows 2 rows, so a refill covers
  // rows 1 to 2; appending to 2 rows starts at 3 and ends at min(3, 2 + 3 - 1) = 3.
  const int last = limit == 0 ? needed : std::min(needed, limitRows + first - 1);

  const ScreenBinding* binding = client.get<ScreenCatalogue>().find(cell);
  bool touched = false;
  std::vector<int> surplus;
  // Runs on to the last existing row, so that a refill with fewer records finds the rows to
  // remove. When appending, `first` lies past the existing rows and no surplus arises.
  for (int r = first; r <= std::max(last, existing); ++r) {
    if (r > last) {
      surplus.push_back(r);
      continue;
    }
    host::WidgetPtr row;
    // A new row gets its handlers here, once; a reused row keeps those it was given when it was
    // made.
    if (list.getListNodeCount() < r) {
      row = makeForm(client, cell);
      if (!row) break;
      if (binding && binding->registerScript) binding->registerScript(client, row, proxy);
      list.insertNodeByIndex(row, r - 1);
    } else {
      row = list.getNodeByIndex(r - 1);
    }
    if (row) list.reorderChild(*row, r);
    touched = true;
  }
  // From the back, as removing a row shifts the index of those behind it.
  for (auto it = surplus.rbegin(); it != surplus.rend(); ++it) {
    list.removeNode(*it - 1);
    touched = true;
  }
  if (touched) {
    list.RefreshLayout();
    // A refill that holds records back bounces, so that it can be pulled for more.
    if (first == 1 && last < needed) {
      list.setBounceable(true);
    } else {
      ListSlideControl(list);
    }
  }
  // Values go in after the rows are settled, since the fill looks each row up by index.
  listviewSetChildValue(client, columns, records, list, first, last, perCell, skip);
}

// Walks the cells of rows `first` to `last`. With 3 columns and row 2 alone, `i` runs from 4 to 6;
// cell 5 falls in row 2, the second column, and takes the record at index 4.
void listviewSetChildValue(Client& client, const Columns& columns, const List& records,
                           host::Widget& list, int first, int last, const PerCell& perCell,
                           bool skip) {
  const int n = static_cast<int>(columns.size());
  if (n == 0) return;
  for (int i = (first - 1) * n + 1; i <= last * n; ++i) {
    int r = ceilDiv(i, n);
    const Column& col = columns[static_cast<std::size_t>((i - 1) % n)];
    host::WidgetPtr row = list.getNodeByIndex(r - 1);
    if (!row) continue;
    host::WidgetPtr hid = col.hidbtn ? child(client, *row, *col.hidbtn) : nullptr;
    // The last row may have cells without a record: 7 records in 3 columns leave cells 8 and 9.
    // Their `hidbtn` is hidden, while their other widgets are left untouched.
    if (i > static_cast<int>(records.size())) {
      if (hid) hid->setVisible(false);
      continue;
    }
    const Value& record = records[static_cast<std::size_t>(i - 1)];
    // A reused row may have had this hidden by an earlier, shorter fill.
    if (hid) hid->setVisible(true);
    // With `skip` the widgets are not written here, and showing the record is up to `perCell`,
    // which receives the row index counted from 0.
    if (!skip) setbtnsValuebytype(client, *row, col.widgets, record.as_list());
    if (perCell) perCell(row, col, record, skip, r - 1);
  }
}

// ---------------------------------------------------------------- pulling, bounce, arrows

namespace {
// A coroutine, so its arguments are taken by value and live in its own frame. The list is held
// weakly because the list itself keeps this handler; a strong pointer would keep both alive for
// good.
Task listDragged(std::weak_ptr<host::Widget> weakList, std::shared_ptr<ListEndSwipe> swipe,
                 std::function<void(const ProxyPtr&, int)> fill, ProxyPtr p, host::WidgetEvent ev) {
  auto l = weakList.lock();
  if (l && p && swipe->follow(ev.id, ev.x, ev.y, l->getDirection(), *l) && fill) fill(p, 1);
  co_return;
}
}  // namespace

void reisitListDragEvent(Client& client, const ProxyPtr& proxy, host::Widget& list,
                         std::function<void(const ProxyPtr&, int)> fill) {
  // Lists of another class are left without the pull handlers.
  if (list.getClassName() != "KXListViewScroll") return;
  std::weak_ptr<host::Widget> weakList = list.shared_from_this();
  // The swipe is the registration's own: the five phases' handlers share it.
  auto handler = TaskHandler::bind(&listDragged, weakList, std::make_shared<ListEndSwipe>(),
                                   std::move(fill));
  for (int phase = 0; phase <= 4; ++phase) {
    list.registerEventHandler(host::EventKind::Touch, phase, "reisitListDragEvent",
                              client.treller().create_reg_callback(proxy, handler));
  }
}

// Returns true once in a swipe, when the content is pulled beyond its end and two events in a row
// report the same coordinate, which means the finger has stopped or lifted there.
bool ListEndSwipe::follow(int phase, float x, float y, int direction, const host::Widget& scroll) {
  host::Point offset = scroll.getContentOffset();
  host::Size content = scroll.getContainerSize();
  bool past;
  float coord;
  if (direction == 0) {
    // A view 300 wide over content 900 wide ends at offset -600, so -620 is past the end. In the
    // other direction any positive offset is.
    past = offset.x < scroll.getContentSize().width - content.width;
    coord = x;
  } else {
    past = offset.y > 0;
    coord = y;
  }
  if (phase == 0) {
    last_ = coord;
    return false;
  }
  // Nothing to compare: either no phase 0 was seen or this swipe has already answered.
  if (!last_) return false;
  if (*last_ == coord && past) {
    // Clearing the coordinate stops further answers until the next phase 0.
    last_.reset();
    return true;
  }
  last_ = coord;
  return false;
}

// A list whose content fits its view doesn't bounce. Depends on sizes that `RefreshLayout` has
// brought up to date.
void ListSlideControl(host::Widget& list) {
  host::Size view = list.getContentSize(), inner = list.getContainerSize();
  bool larger = list.getDirection() == 0 ? inner.width > view.width : inner.height > view.height;
  list.setBounceable(larger);
}

void isListInHeadOrEnd(int direction, host::Widget* arrowA, host::Widget* arrowB,
                       const host::Widget& scroll, std::optional<float> end) {
  // Hides the arrow of an end that has been reached and shows the other. Horizontally, a view of
  // 300 over content of 900 stops at -600: offset 0 hides `arrowA`, -600 hides `arrowB`, and -300
  // shows both. Otherwise the arrows swap roles. Content smaller than the view hides both at
  // offset 0. `end` replaces the computed stop.
  host::Point offset = scroll.getContentOffset();
  host::Size view = scroll.getContentSize(), content = scroll.getContainerSize();
  host::Widget *head, *tail;
  float at, stop;
  if (direction == 0) {
    head = arrowA;
    tail = arrowB;
    at = offset.x;
    stop = end.value_or(view.width - content.width);
  } else {
    head = arrowB;
    tail = arrowA;
    at = offset.y;
    stop = end.value_or(view.height - content.height);
  }
  if (head) head->setVisible(!(at >= 0));
  if (tail) tail->setVisible(!(at <= stop));
}

void ListScrollBeginSetBtnVisible(Client& client, const host::Widget& list, host::Widget* arrowA,
                                  host::Widget* arrowB, int mode) {
  int rows = list.getListNodeCount();
  if (rows == 0) return;
  // Mode 1 only logs the offset, and modes other than 0 and 1 do nothing.
  if (mode == 1) {
    client.log().print({Value("list x = "), Value(static_cast<double>(list.getContentOffset().x))});
    return;
  }
  if (mode != 0) return;
  // Takes all rows to be as high as the first. Ten rows of 50 in a view of 300 overflow by 200:
  // around offset 0 `arrowB` is hidden, around -200 `arrowA` is, and at -100 both are shown. The
  // margin is 5 units; near one end the other arrow keeps the state it has.
  float overflow = static_cast<float>(rows) * list.getNodeByIndex(0)->getContentSize().height -
                   list.getContentSize().height;
  float y = list.getContentOffset().y;
  if (y >= -5 && arrowB) arrowB->setVisible(false);
  if (y + overflow <= 5 && arrowA) arrowA->setVisible(false);
  if (y < -5 && y + overflow > 5) {
    if (arrowA) arrowA->setVisible(true);
    if (arrowB) arrowB->setVisible(true);
  }
}

// ---------------------------------------------------------------- rows

host::WidgetPtr getNodeByIndex(const host::Widget& list, int index) {
  // Bounds are checked before the list is asked, so an index out of range gives null.
  if (index < 0 || index >= list.getListNodeCount()) return nullptr;
  return list.getNodeByIndex(index);
}

// ---------------------------------------------------------------- values

void setControlValue2(Client& client, host::Widget& widget, const Value& value,
                      std::optional<float> sx, std::optional<float> sy) {
  // The class decides the route: picture classes take state 0, label classes a string, and the
  // rest go to `App`.
  const std::string& cls = widget.getClassName();
  if (isPictureClass(cls)) {
    // Nothing, a text or the empty picture: the state shows no picture.
    showPicture(client, widget, pictureOf(value), sx, sy);
    return;
  }
  if (isLabelClass(cls)) {
    // Nil clears the label.
    widget.setString(value.is_nil() ? std::string() : value.to_display());
    return;
  }
  // Other classes go through the settor of their class (bitmap labels, rich text, lists ...).
  Value v = value.is_table() ? value : Value(value.is_nil() ? std::string() : value.to_display());
  // Tables are passed on as they are; anything else arrives as text, with nil as the empty string.
  client.get<App>().setControlValue2(&widget, v);
}

void showPicture(Client& client, host::Widget& widget, const std::optional<host::Picture>& picture,
                 std::optional<float> sx, std::optional<float> sy) {
  // Without a picture the state is emptied, but the widget stays as visible or hidden as it was.
  if (!picture) {
    if (widget.getWidgetState(0)) widget.setWidgetState(0, host::Picture{});
    return;
  }
  widget.setWidgetState(0, *picture);
  // Setting a picture also shows the widget, so a caller that wants it hidden must hide it after
  // the fill.
  widget.setVisible(true);
  if (!sx && !sy) return;
  auto look = getStateType(widget, 0);
  // The scale goes on the node that draws the state, not on the widget. Kind 0 without a node has
  // nothing to scale; skeleton and sprite looks, and a state with no look, are logged instead.
  if (look && look->kind == 0) {
    if (look->node) {
      if (sx) look->node->setScaleX(*sx);
      if (sy) look->node->setScaleY(*sy);
    }
  } else {
    client.log().print({Value("BUG.....BUG.....BUG...BUG:"), Value(look ? look->kind : -1),
                        Value(widget.getTag())});
  }
}

host::WidgetPtr setControlValue(Client& client, const host::Widget& form, const TagDescriptor& desc,
                                const Value& value, std::optional<float> sx,
                                std::optional<float> sy) {
  // The widget is returned so that callers can go on with it; null when the form has none for the
  // descriptor.
  host::WidgetPtr w = child(client, form, desc);
  if (w) setControlValue2(client, *w, value, sx, sy);
  return w;
}

std::vector<host::WidgetPtr> setbtnsValuebytype(Client& client, const host::Widget& form,
                                                const std::vector<TagDescriptor>& descs,
                                                const List& values) {
  std::vector<host::WidgetPtr> widgets;
  widgets.reserve(descs.size());
  // Missing widgets stay in the result as null, which keeps each position in step with its value.
  for (const auto& d : descs) widgets.push_back(child(client, form, d));
  setbtnsValuebytype2(client, widgets, values);
  return widgets;
}

void setbtnsValuebytype2(Client& client, const std::vector<host::WidgetPtr>& widgets,
                         const List& values) {
  for (std::size_t k = 0; k < widgets.size(); ++k) {
    // Widgets beyond the end of the values get nil and are cleared, so a reused row doesn't keep
    // what an earlier record showed. Surplus values are ignored.
    if (widgets[k]) setControlValue2(client, *widgets[k], k < values.size() ? values[k] : Value());
  }
}

void setBtnAniState(Client& client, host::Widget& widget, const StatePair& pair, int which) {
  // Both looks are drawn in state 0: 1 takes the normal one, any other number the selected one.
  setControlValue2(client, widget, which == 1 ? pair.normal_state : pair.select_state);
}

// A node set as the look is reported before a picture: kind 2 for a skeleton player, 3 for a
// sprite, 0 for other nodes. A plain picture gives kind 0 with a null node, and a state outside 0
// and 1 gives nothing.
std::optional<StateLook> getStateType(const host::Widget& widget, int state) {
  if (state != 0 && state != 1) return std::nullopt;
  if (host::WidgetPtr look = widget.getWidgetStateNode(state)) {
    const std::string& cls = look->getClassName();
    int kind = cls == "SkeletonPlayer" ? 2 : cls == "Sprite" ? 3 : 0;
    return StateLook{kind, look};
  }
  auto pic = widget.getWidgetState(state);
  // An empty picture is how the code here clears a state, so it counts as no look.
  if (!pic || (pic->atlas.empty() && pic->frame.empty())) return std::nullopt;
  return StateLook{0, nullptr};
}

// ---------------------------------------------------------------- rows

void fillRows(Client& client, host::Widget& list, const std::string& rowLayout, int count,
              const std::function<void(const host::WidgetPtr&, int)>& fill) {
  // Rebuilds the list from nothing, unlike `listviewSetChild`, which reuses rows. Each row is
  // filled before it joins the list, so `fill` can't yet find it there.
  list.removeListNodeAll();
  for (int i = 0; i < count; ++i) {
    auto row = makeForm(client, rowLayout);
    if (!row) return;
    fill(row, i);
    list.addNode(row);
  }
  list.RefreshLayout();
}

// Climbs from the node through its parents until one of them is a row, so a button deep inside a
// cell gives the index of that cell. A node outside the list gives -1.
int rowOf(const host::Widget& list, const host::Widget* node) {
  for (; node; node = node->getParent()) {
    for (int i = 0; i < list.getListNodeCount(); ++i) {
      if (list.getNodeByIndex(i).get() == node) return i;
    }
  }
  return -1;
}

// Looks at direct children only. The search starts again after each removal, because removing
// changes the children being walked.
void removeChildrenByTag(host::Widget& node, int tag) {
  for (;;) {
    host::WidgetPtr found;
    for (const auto& c : node.getChildren()) {
      if (c->getTag() == tag) {
        found = c;
        break;
      }
    }
    if (!found) return;
    node.removeChild(*found);
  }
}

// ---------------------------------------------------------------- buttons

void setPicture(host::Widget* widget, const std::string& sheet, int id) {
  if (!widget) return;
  host::Picture p;
  p.atlas = sheet;
  p.id = id;
  widget->setWidgetState(0, p);
}

// Without a colour the label keeps the one it has.
void showText(host::Widget& widget, const std::string& text, std::optional<int> colour) {
  widget.setString(text);
  if (colour) widget.setColor(formats::ConvertRGB(*colour));
}

void showPicture(host::Widget& widget, std::optional<PictureSpec> picture,
                 std::optional<float> scale) {
  // A node set earlier as the look is taken off before the picture or the empty state goes in.
  widget.setWidgetStateNode(0, nullptr);
  // No picture and a negative action both empty the state. Unlike the variant with a client, this
  // one leaves visibility alone.
  if (!picture || picture->actionId < 0) {
    widget.setWidgetState(0, host::Picture{});
    return;
  }
  host::Picture p;
  p.atlas = std::string(picture->actorname);
  p.id = picture->actionId;
  widget.setWidgetState(0, p);
  if (scale) {
    if (auto node = widget.getWidgetStateNode(0)) node->setScale(*scale);
  }
}

void showPicture(host::Widget& widget, std::string_view sheet, int id,
                 std::optional<float> scale) {
  // A negative id means no picture, so callers can pass -1 to clear the widget.
  showPicture(widget, id >= 0 ? std::optional(PictureSpec{id, sheet}) : std::nullopt, scale);
}

void setBtnBackground(host::Widget* widget, int normal, int pressed, const std::string& sheet,
                      int effect) {
  if (!widget) return;
  auto look = [&](int id) {
    host::Picture p;
    p.atlas = sheet.empty() ? "ui" : sheet;
    p.id = id;
    p.effectid = effect;
    return p;
  };
  // A negative id leaves that state as it is, which lets a caller change just one of the two.
  if (normal >= 0) widget->setWidgetState(0, look(normal));
  if (pressed >= 0) widget->setWidgetState(1, look(pressed));
}

void setBtnGray(host::Widget* widget, bool grey) {
  if (!widget) return;
  // A widget with no look in either state is passed over.
  if (getStateType(*widget, 0) || getStateType(*widget, 1)) widget->setGray(grey);
}

void setBtnGray2(Client& client, const host::Widget& form, const TagDescriptor& desc, bool grey) {
  setBtnGray(child(client, form, desc).get(), grey);
}

// ---------------------------------------------------------------- members few screens call

host::WidgetPtr getFrontAniForGray(Client& client, const host::Widget& form,
                                   const TagDescriptor& desc) {
  host::WidgetPtr w = child(client, form, desc);
  if (!w) return nullptr;
  auto look = getStateType(*w, 0);
  if (!look) return nullptr;
  // The node that draws the state, or the widget itself when the look is a plain picture.
  return look->node ? look->node : w;
}

void setTablepageItemBack(Client& client, const host::Widget& form, const TagDescriptor& tab,
                          int page, int normalAction, std::optional<int> selectedAction) {
  host::WidgetPtr tabs = child(client, form, tab);
  if (!tabs) return;
  host::WidgetPtr item = tabs->getPageItem(page);
  if (!item) return;
  // The item's animation bridges, in drawing order.
  std::vector<host::Widget*> bridges;
  // Collects depth first, a node before its children. It is a `std::function` because it calls
  // itself.
  std::function<void(host::Widget&)> find = [&](host::Widget& n) {
    for (const auto& c : n.getChildren()) {
      const std::string& cls = c->getClassName();
      if (cls == "AnimatBridger" || cls == "AniBridger") bridges.push_back(c.get());
      find(*c);
    }
  };
  find(*item);
  auto show = [](host::Widget* b, int action) {
    // Starts from the present picture, so only the action changes and the atlas stays.
    host::Picture p = b->getWidgetState(0).value_or(host::Picture{});
    p.id = action;
    b->setWidgetState(0, p);
  };
  // The first bridge takes the normal action and the second the selected one; without a second
  // bridge the selected action is dropped.
  if (!bridges.empty()) show(bridges[0], normalAction);
  if (selectedAction && bridges.size() > 1) show(bridges[1], *selectedAction);
}

void setListCellLabelColor(Client& client, const host::Widget& list, int index,
                           const std::vector<std::pair<TagDescriptor, int>>& colours) {
  // An index out of range changes nothing, and labels the row lacks are skipped.
  host::WidgetPtr row = getNodeByIndex(list, index);
  if (!row) return;
  for (const auto& [desc, rgb] : colours) {
    if (auto label = child(client, *row, desc)) {
      label->setColor(formats::ConvertRGB(rgb));
    }
  }
}

void setContorlPro(Client& client, const host::Widget& form, const TagDescriptor& desc,
                   const std::vector<List>& properties) {
  host::WidgetPtr w = child(client, form, desc);
  if (!w) return;
  const bool label = isLabelClass(w->getClassName());
  // Missing arguments read as nil, so each letter below falls back on its default.
  auto arg = [](const List& p, std::size_t i) { return i < p.size() ? p[i] : Value(); };
  for (const List& p : properties) {
    const std::string letter = arg(p, 0).as_text();
    // The letter's meaning depends on the class: labels know "c" colour, "s" size and "t" text,
    // other widgets "v" visible, "b" background and "g" grey. A letter of the other group is
    // ignored.
    if (label) {
      if (letter == "c") {
        w->setColor(formats::ConvertRGB(arg(p, 1).as_int(0xFFFFFF)));
      } else if (letter == "s") {
        w->setFontSize(static_cast<float>(arg(p, 1).as_number(0)));
      } else if (letter == "t") {
        w->setString(arg(p, 1).to_display());
      }
    } else if (letter == "v") {
      w->setVisible(arg(p, 1).truthy());
    } else if (letter == "b") {
      Value sheet = arg(p, 3);
      // A missing id becomes -1, which leaves that state unchanged.
      setBtnBackground(w.get(), static_cast<int>(arg(p, 1).as_int(-1)),
                       static_cast<int>(arg(p, 2).as_int(-1)),
                       sheet.is_text() ? sheet.as_text() : std::string("ui"));
    } else if (letter == "g") {
      // "g" with no argument greys the button; an explicit false takes the grey off.
      setBtnGray(w.get(), arg(p, 1).is_nil() || arg(p, 1).truthy());
    }
    // "e" and other letters: nothing.
  }
}

void boundSrollToList(Client& client, const host::Widget& form, const TagDescriptor& list,
                      const TagDescriptor& scrollbar) {
  host::WidgetPtr l = child(client, form, list), bar = child(client, form, scrollbar);
  if (l && bar) l->setScrollbar(bar);
}

void listviewSetChild2(Client& client, const ProxyPtr& proxy, const Columns& columns,
                       const List& records, host::Widget& list, const std::string& cell,
                       TimedRows& rows, double delay, const PerCell& perCell,
                       std::function<void()> done, bool skip) {
  // Fills a row at a time through a sequence run on the list. Surplus rows are removed at once,
  // whereas new rows and all values come as the steps run, so the list isn't complete when this
  // returns.
  if (!proxy || cell.empty() || columns.empty()) return;
  const int n = static_cast<int>(columns.size());
  const int needed = ceilDiv(static_cast<int>(records.size()), n);
  // Shared with the steps below, which fill the rows after this returns.
  std::shared_ptr<std::vector<host::WidgetPtr>> cache = rows.rows_;
  // A list that was emptied, or whose first row is not the one kept, starts over.
  if (list.getListNodeCount() == 0) {
    cache->clear();
  } else if (cache->empty() || list.getNodeByIndex(0) != cache->front()) {
    cache->clear();
    list.removeListNodeAll();
  }
  // Removed from the end in the list and the cache together, as row r must be entry r - 1 in both.
  while (static_cast<int>(cache->size()) > needed) {
    list.removeNode(static_cast<int>(cache->size()) - 1);
    cache->pop_back();
  }
  const ScreenBinding* binding = client.get<ScreenCatalogue>().find(cell);
  Client* c = &client;
  std::weak_ptr<Proxy> weak = proxy;
  auto listRef = std::static_pointer_cast<host::Widget>(list.shared_from_this());
  std::weak_ptr<host::Widget> weakList = listRef;
  // Columns, records and the rest are copied, because the caller's references may be gone when a
  // step runs. Screen and list are held weakly: the list runs the action that holds this function,
  // and a step that comes after either is gone does nothing.
  auto fillRow = [c, weak, weakList, cache, columns, records, cell, binding, perCell, skip,
                  n](int r) {
    auto p = weak.lock();
    auto l = weakList.lock();
    if (!p || !l || !l->isLive()) return;
    host::WidgetPtr row;
    // Rows kept from an earlier fill are reused. The steps run in row order, so a new row is the
    // next entry of the cache.
    if (r <= static_cast<int>(cache->size())) {
      row = (*cache)[static_cast<std::size_t>(r - 1)];
    } else {
      row = c->host().factory().CreateLightUI("xml/" + cell + ".xml");
      if (!row) return;
      if (binding && binding->registerScript) binding->registerScript(*c, row, p);
      l->insertNodeByIndex(row, r - 1);
      cache->push_back(row);
    }
    l->reorderChild(*row, r);
    l->RefreshLayout();
    for (int col = 0; col < n; ++col) {
      // With 2 columns, row 3 covers records 4 and 5. A last row without its second record hides
      // that column's `hidbtn`.
      const std::size_t i = static_cast<std::size_t>((r - 1) * n + col);
      const Column& column = columns[static_cast<std::size_t>(col)];
      const bool has = i < records.size();
      if (has && !skip) setbtnsValuebytype(*c, *row, column.widgets, records[i].as_list());
      if (column.hidbtn) {
        if (auto h = child(*c, *row, *column.hidbtn)) h->setVisible(has);
      }
    }
    // A second pass, so `perCell` sees the row with all its columns filled.
    if (perCell) {
      for (int col = 0; col < n; ++col) {
        const std::size_t i = static_cast<std::size_t>((r - 1) * n + col);
        if (i < records.size()) perCell(row, columns[static_cast<std::size_t>(col)], records[i], skip, r - 1);
      }
    }
  };
  std::vector<std::shared_ptr<const host::Action>> steps;
  // For two rows and a delay the sequence is fill, wait, fill, wait. Without a delay the fills
  // follow each other directly.
  for (int r = 1; r <= needed; ++r) {
    auto call = std::make_shared<host::Action>();
    call->kind = host::Action::Kind::Call;
    call->fn = c->guard().wrap("the end of a timed action", [fillRow, r] { fillRow(r); });
    steps.push_back(call);
    if (delay > 0) {
      auto wait = std::make_shared<host::Action>();
      wait->kind = host::Action::Kind::Delay;
      wait->duration = delay;
      steps.push_back(wait);
    }
  }
  // Runs after the wait that follows the last row, and also when there are no records, as the only
  // step.
  if (done) {
    auto call = std::make_shared<host::Action>();
    call->kind = host::Action::Kind::Call;
    call->fn = c->guard().wrap("the end of a timed action", std::move(done));
    steps.push_back(call);
  }
  if (steps.empty()) return;
  auto seq = std::make_shared<host::Action>();
  seq->kind = host::Action::Kind::Sequence;
  seq->children = std::move(steps);
  list.runAction(seq);
}

// ---------------------------------------------------------------- bag cells and page points

void set_backpackcell(host::Widget& widget, const Value& picture) {
  // Takes the atlas as given, with no test for "empty" as in `pictureOf`, and the effect is 1
  // whatever the value holds.
  host::Picture p;
  p.atlas = picture.field("actorname").as_text();
  p.id = static_cast<int>(picture.field("actionId").as_int(0));
  p.effectid = 1;
  widget.setWidgetState(0, p);
}

namespace {

// The items of bag `bag` of a page view, in order.
std::vector<host::WidgetPtr> bagItems(const host::Widget& pageView, int bag) {
  // A page view without that bag gives no items, so the callers' loops do nothing.
  host::WidgetPtr b = pageView.getNodeById(bag);
  return b ? b->getChildren() : std::vector<host::WidgetPtr>{};
}

// The cell form an item links to (its first child), or the item itself.
host::WidgetPtr linkNode(const host::WidgetPtr& item) {
  auto children = item->getChildren();
  return children.empty() ? item : children.front();
}

}  // namespace

void set2BackPackCell(Client& client, const host::Widget& form, const TagDescriptor& pageView,
                      const Columns& columns, const List& records) {
  host::WidgetPtr view = child(client, form, pageView);
  if (!view || columns.empty()) return;
  const Column& column = columns.front();
  // Works on bag 0 and the first column alone. Items beyond the records keep what they show.
  auto items = bagItems(*view, 0);
  for (std::size_t i = 0; i < items.size() && i < records.size(); ++i) {
    host::WidgetPtr cell = linkNode(items[i]);
    const List& values = records[i].as_list();
    for (std::size_t k = 0; k < column.widgets.size(); ++k) {
      host::WidgetPtr w = child(client, *cell, column.widgets[k]);
      if (!w) continue;
      Value v = k < values.size() ? values[k] : Value();
      // Labels are written directly, so that the empty picture chosen below for missing values
      // reaches other widgets only.
      if (isLabelClass(w->getClassName())) {
        w->setString(v.is_nil() ? std::string() : v.to_display());
        continue;
      }
      // A picture without an action, and a widget without a value, show the empty picture.
      if (v.is_nil() || (v.is_table() && v.field("actionId").as_int(-1) < 0)) {
        v = Value::table({{"actionId", Value(0)}, {"actorname", Value("kongde")}});
      }
      setControlValue2(client, *w, v);
    }
  }
}

void packagesetScale(Client& client, const host::Widget& form, const TagDescriptor& pageView,
                     const Columns& columns, const List& records, int pageId, float sx,
                     std::optional<float> sy) {
  host::WidgetPtr view = child(client, form, pageView);
  if (!view || columns.empty()) return;
  auto items = bagItems(*view, pageId);
  // The record count only limits how many items are scaled; the values aren't read.
  for (std::size_t i = 0; i < items.size() && i < records.size(); ++i) {
    host::WidgetPtr cell = linkNode(items[i]);
    for (const auto& desc : columns.front().widgets) {
      if (desc.className != "Widget") continue;
      host::WidgetPtr w = child(client, *cell, desc);
      if (!w) continue;
      auto look = getStateType(*w, 0);
      if (!look) continue;
      // Scales the node that draws the look when there is one, otherwise the widget. Without `sy`
      // both axes use `sx`.
      host::Widget& player = look->node ? *look->node : *w;
      player.setScaleX(sx);
      player.setScaleY(sy.value_or(sx));
    }
  }
}

namespace {
// Side of a page point in layout units, and the width each point adds to the strip.
constexpr int kPointSize = 20;
constexpr int kPointCurrent = 202, kPointOther = 201;
}  // namespace

void initPointList(Client& client, const host::Widget& form, const TagDescriptor& list, int n) {
  host::WidgetPtr l = child(client, form, list);
  if (!l || n < 0) return;
  l->setContentSize({static_cast<float>(n * kPointSize), static_cast<float>(kPointSize)});
  if (host::Widget* parent = l->getParent()) {
    // Five points make a strip 100 wide; in a parent 640 wide it starts at floor(540 / 2) = 270.
    // Rounding down keeps it on a whole unit.
    float x = std::floor((parent->getContentSize().width - static_cast<float>(n * kPointSize)) / 2);
    l->setPosition({x, l->getPosition().y});
  }
  l->setBounceable(false);
  // The rows would come from the point columns and records of the exchange screen, which no
  // module defines: the fill is left with nothing to fill.
}

void setPointByPage(Client& client, PagePoints& points, const host::Widget& form,
                    const TagDescriptor& list, int index) {
  host::WidgetPtr l = child(client, form, list);
  if (!l) return;
  host::WidgetPtr row = getNodeByIndex(*l, index);
  if (!row) return;
  // `points` carries the current page from call to call, so just the old and the new point are
  // redrawn. When they are the same, only the new look is set.
  const int last = points.current;
  if (last != index) {
    if (host::WidgetPtr old = getNodeByIndex(*l, last)) {
      host::Picture p;
      p.atlas = "ui";
      p.id = kPointOther;
      p.effectid = 2;
      p.sound = "abc.mp3";
      old->setWidgetState(0, p);
    }
  }
  host::Picture current;
  current.atlas = "ui";
  current.id = kPointCurrent;
  row->setWidgetState(0, current);
  // Reached only when the new row exists, so a bad index leaves the recorded page as it was.
  points.current = index;
}

// ---------------------------------------------------------------- drag and drop

namespace {

// State of one drag, shared by the handlers of a widget: where the touch began, how far the finger
// lies from the widget's corner, and the copy that follows the finger.
struct DragState {
  host::Point start, offset;
  host::WidgetPtr copy;
  bool dragging = false;
};

// Compares in world space using two opposite corners, sorted so that a mirrored node works too.
// Points on the edge count as inside; rotation isn't considered.
bool holds(const host::Widget& node, host::Point p) {
  host::Point a = node.convertToWorldSpace({0, 0});
  host::Size s = node.getContentSize();
  host::Point b = node.convertToWorldSpace({s.width, s.height});
  return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
         p.y <= std::max(a.y, b.y);
}

}  // namespace

void regsitdrag(Client& client, const ProxyPtr& proxy, host::Widget& widget,
                std::vector<host::WidgetPtr> targets, DragCallback callback, Value extra) {
  // The callback is told a target's number counted from 1, with 0 for none, then the event id and
  // a flag. The widget itself never moves: a copy is dragged while it is hidden.
  if (!proxy || !callback) return;
  auto state = std::make_shared<DragState>();
  Client* c = &client;
  std::weak_ptr<Proxy> weak = proxy;
  auto self = std::static_pointer_cast<host::Widget>(widget.shared_from_this());
  std::weak_ptr<host::Widget> weakWidget = self;
  // One list of targets serves all the handlers, and its strong pointers keep the targets alive as
  // long as they are registered.
  auto shared = std::make_shared<std::vector<host::WidgetPtr>>(std::move(targets));
  // Can run when no drag is on: there is then no copy to remove, and the widget is simply shown.
  auto endDrag = [state, weakWidget] {
    if (state->copy) state->copy->removeFromParent();
    state->copy.reset();
    state->dragging = false;
    if (auto w = weakWidget.lock()) w->setVisible(true);
  };
  auto handler = [c, weak, weakWidget, state, shared, callback, extra,
                  endDrag](const host::WidgetEvent& ev) {
    auto p = weak.lock();
    auto w = weakWidget.lock();
    if (!p || !w) return;
    host::Point at{ev.x, ev.y};
    auto ask = [&](int index, int event, bool flag) {
      return callback(p, at.x, at.y, *shared, index, extra, event, flag);
    };
    switch (ev.id) {
      case 0:
        state->start = at;
        break;
      case 6: {
        // Event 6 starts a drag. Only an explicit false refuses it; a callback that returns
        // nothing lets it go on.
        if (ask(1, 6, true) == std::optional<bool>(false)) return;
        // Without a picture there is nothing to copy, so the drag doesn't start and the widget
        // stays visible.
        auto pic = w->getWidgetState(0);
        if (!pic || !p->form) return;
        host::WidgetPtr copy = c->host().factory().createNode("Widget");
        copy->setWidgetState(0, *pic);
        copy->setContentSize(w->getContentSize());
        copy->setScale(1.2f);
        host::Point corner = w->convertToWorldSpace({0, 0});
        host::Point formOrigin = p->form->convertToWorldSpace({0, 0});
        copy->setPosition({corner.x - formOrigin.x, corner.y - formOrigin.y});
        p->form->addChild(copy);
        // Keeps the grip: a finger at (110, 60) on a corner at (100, 50) gives (10, 10), so moving
        // to (200, 90) puts the corner at (190, 80).
        state->offset = {at.x - corner.x, at.y - corner.y};
        state->copy = copy;
        state->dragging = true;
        w->setVisible(false);
        break;
      }
      case 1:
      case 2:
        if (state->dragging && state->copy && p->form) {
          host::Point formOrigin = p->form->convertToWorldSpace({0, 0});
          state->copy->setPosition(
              {at.x - state->offset.x - formOrigin.x, at.y - state->offset.y - formOrigin.y});
        }
        ask(0, ev.id, false);
        // Event 2 also tests the targets, and each one under the finger gets its own call. The
        // copy stays until event 3 or 4.
        if (ev.id == 2) {
          for (std::size_t i = 0; i < shared->size(); ++i) {
            if ((*shared)[i] && holds(*(*shared)[i], at)) ask(static_cast<int>(i + 1), 2, true);
          }
        }
        break;
      case 3: {
        // A drag that ends here is reported with the flag false, after the widget is back.
        if (state->dragging) {
          endDrag();
          ask(0, 3, false);
          break;
        }
        float dx = at.x - state->start.x, dy = at.y - state->start.y;
        // Without a drag this counts as a tap if the finger stayed within 4 units: (2, 3) gives 13
        // and passes, (3, 3) gives 18 and doesn't.
        if (dx * dx + dy * dy <= 16) ask(0, 3, true);
        break;
      }
      case 4:
        endDrag();
        // One call per target, with its number and true for a hit or 0 and false for a miss; with
        // no targets the callback isn't called.
        for (std::size_t i = 0; i < shared->size(); ++i) {
          bool in = (*shared)[i] && holds(*(*shared)[i], at);
          ask(in ? static_cast<int>(i + 1) : 0, 4, in);
        }
        break;
      default:
        break;
    }
  };
  auto guarded = c->guard().wrap("regsitdrag", std::move(handler));
  for (int id : {0, 1, 2, 3, 4, 6}) {
    widget.registerEventHandler(host::EventKind::Touch, id, "regsitdrag", guarded);
  }
}

Value produceWidgetValue(const std::string& sheet, int actionId, const std::string& sound,
                         int effectId) {
  return pictureValue(sheet, actionId, sound, effectId);
}

// ---------------------------------------------------------------- geometry

void setCenterPosition(host::Widget& node, std::optional<float> fx, std::optional<float> fy) {
  // The fraction applies to parent and node alike: in a parent 400 wide a node 100 wide goes to
  // 150 at 0.5 and to 300 at 1. A missing fraction keeps that axis.
  host::Widget* parent = node.getParent();
  if (!parent) return;
  host::Size ps = parent->getContentSize(), s = node.getContentSize();
  host::Point p = node.getPosition();
  if (fx) p.x = ps.width * *fx - s.width * *fx;
  if (fy) p.y = ps.height * *fy - s.height * *fy;
  node.setPosition(p);
}

void setNodeAnchorPoint(host::Widget& node, std::optional<float> ax, std::optional<float> ay) {
  // Both coordinates are needed; with one missing nothing changes.
  if (!ax || !ay) return;
  host::Point old = node.getAnchorPoint(), p = node.getPosition();
  host::Size s = node.getContentSize();
  node.setAnchorPoint({*ax, *ay});
  // Shifts the position to make up for the new anchor: a node 100 wide at x 50 going from anchor 0
  // to 0.5 moves to 100 and so stays in place.
  node.setPosition({p.x - s.width * old.x + s.width * *ax, p.y - s.height * old.y + s.height * *ay});
}

host::Point convertToAncestorNode(const host::Widget& node, host::Point p,
                                  const host::Widget* ancestor) {
  host::Point world = node.convertToWorldSpace(p);
  if (!ancestor) return world;
  // The ancestor's own space: its transform has no rotation, so two points give it.
  host::Point o = ancestor->convertToWorldSpace({0, 0});
  host::Point u = ancestor->convertToWorldSpace({1, 1});
  // World length of one unit of the ancestor. With its origin at x 100 and a scale of 2, world x
  // 140 becomes (140 - 100) / 2 = 20. An axis scaled to 0 gives 0 and avoids the division.
  float kx = u.x - o.x, ky = u.y - o.y;
  return {kx != 0 ? (world.x - o.x) / kx : 0, ky != 0 ? (world.y - o.y) / ky : 0};
}

// Position is in the parent's space, and the size is multiplied by the node's own scale, not by
// that of its parents.
NodeSize getNodeSize(const host::Widget& node) {
  host::Point p = node.getPosition();
  host::Size s = node.getContentSize();
  return {p.x, p.y, s.width * node.getScaleX(), s.height * node.getScaleY(), node.getScaleX(),
          node.getScaleY()};
}

Rect nodeRectToWorld(const host::Widget& node) {
  host::Size s = node.getContentSize();
  host::Point a = node.convertToWorldSpace({0, 0});
  host::Point b = node.convertToWorldSpace({s.width, s.height});
  // The smaller corner and absolute lengths keep the size positive for a mirrored node.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Field rectField(Client& client, const host::Widget& node) {
  host::WidgetPtr layer = client.host().windows().getLayer(host::LayerId::Ui);
  float kx = layer ? layer->getScaleX() : 1, ky = layer ? layer->getScaleY() : 1;
  host::Point o = node.convertToWorldSpace({0, 0});
  host::Size s = node.getContentSize();
  // Gives edges in the order left, right, then the two y limits, unlike `Rect`, which holds a
  // size. The extent uses the scale of the UI layer, or 1 without that layer.
  return {o.x, o.x + s.width * kx, o.y, o.y + s.height * ky};
}

// Nil, numbers and text count as empty too, so callers needn't test the type first.
bool table_is_empty(const Value& table) {
  if (table.is_table()) return table.table_ptr()->fields.empty();
  if (table.is_list()) return table.as_list().empty();
  return true;
}

}  // namespace pilgrim::lists
