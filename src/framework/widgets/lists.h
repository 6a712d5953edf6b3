// Lists, pages and widget utilities of `tool`: filling a list from records in blocks and loading
// more when it is pulled past its end, row highlight, scroll arrows and bounce, value setting by
// tag descriptor, button looks and node geometry.
//
// A column list describes one list row: one column per cell, each column the tag descriptors of
// that cell's widgets (found inside the row's own form) and optionally `hidbtn`, a widget shown
// when the cell has a record and hidden when it has none. Record i is the list of values for the
// widgets of its column; it goes to row ceil(i / n) and column ((i - 1) mod n) + 1 for n columns.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/proxy.h"
#include "framework/constants.h"
#include "framework/layout.h"
#include "framework/screens.h"
#include "host/value.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

namespace lists {

struct Column {
  std::vector<TagDescriptor> widgets;
  std::optional<TagDescriptor> hidbtn;
};
using Columns = std::vector<Column>;
// perCell(row form, column, record, skip, 0-based row index)
using PerCell = std::function<void(const host::WidgetPtr&, const Column&, const Value&, bool, int)>;

// {normal_state, select_state}: the two looks of a selectable row or button (picture values).
struct StatePair {
  Value normal_state;
  Value select_state;
};

// A descriptor {tag, class} from a value: a list {tag, class}.
std::optional<TagDescriptor> descriptorOf(const Value& v);
// A column from a value: a list of descriptors, or a table {widgets = list, hidbtn = desc}.
Column columnOf(const Value& v);

// The widget of a descriptor in the form around `node`; null when the form lacks the tag.
host::WidgetPtr child(Client& client, const host::Widget& node, const TagDescriptor& desc);

// `listviewSetChild`: refills (mode 0) or appends to (mode 1) the rows of `list` from `records`,
// at most `limit` records at a time (0: all). Rows are made from "xml/<cell>.xml" and bound to
// `proxy`, reused when the list has them, removed from the end when they are too many.
void listviewSetChild(Client& client, const ProxyPtr& proxy, const Columns& columns,
                      const List& records, host::Widget& list, const std::string& cell,
                      int mode = 0, int limit = 0, const PerCell& perCell = {}, bool skip = false);
// `listviewSetChildValue`: sets the values of rows first..last (1-based).
void listviewSetChildValue(Client& client, const Columns& columns, const List& records,
                           host::Widget& list, int first, int last, const PerCell& perCell = {},
                           bool skip = false);

// `reisitListDragEvent`: fill(proxy, 1) runs whenever the list is pulled past its end and let go.
void reisitListDragEvent(Client& client, const ProxyPtr& proxy, host::Widget& list,
                         std::function<void(const ProxyPtr&, int)> fill);
// `islistBotoom`, the list-end swipe: follows the touches on a scroll, and tells once, when a
// touch ends (repeats its last position) while the content is pulled past its end. `scroll` is
// the scroll's inner container; its size is the scroll's container size. A screen keeps one per
// list it loads more of when pulled; `reisitListDragEvent` keeps its own.
class ListEndSwipe {
 public:
  // Phase 0 begins a touch; true when this touch ended past the end (then a new one must begin).
  bool follow(int phase, float x, float y, int direction, const host::Widget& scroll);

 private:
  std::optional<float> last_;  // the touch's last point along the list; none: no touch begun
};
// `ListSlideControl`: bouncing on only when the rows are larger than the list.
void ListSlideControl(host::Widget& list);
// `isListInHeadOrEnd`: shows the arrow towards content that is out of view, hides the other.
void isListInHeadOrEnd(int direction, host::Widget* arrowA, host::Widget* arrowB,
                       const host::Widget& scroll, std::optional<float> end = std::nullopt);
// `ListScrollBeginSetBtnVisible` (mode 0): arrows by the rows' overflow with a 5 point margin.
void ListScrollBeginSetBtnVisible(Client& client, const host::Widget& list, host::Widget* arrowA,
                                  host::Widget* arrowB, int mode = 0);

// `getNodeByIndex`: the row, or null outside 0..count-1.
host::WidgetPtr getNodeByIndex(const host::Widget& list, int index);
// `disposeList` and `disposeList1`: the highlighted row is a `Selection` (widgets/selection.h).

// A picture value of a table {actorname, actionId, frame, sound, effectid}; nothing when it is
// not a table with an actor, or names the "empty" picture.
std::optional<host::Picture> pictureOf(const Value& v);
// State 0 of a picture widget shows the picture, scaled when a scale is given; nothing clears
// the state's picture.
void showPicture(Client& client, host::Widget& widget, const std::optional<host::Picture>& picture,
                 std::optional<float> sx = std::nullopt, std::optional<float> sy = std::nullopt);
// `setControlValue2`: a value by the widget's class (pictures, texts, settor values).
void setControlValue2(Client& client, host::Widget& widget, const Value& value,
                      std::optional<float> sx = std::nullopt, std::optional<float> sy = std::nullopt);
// `setControlValue`: the same for the widget of a descriptor; returns it.
host::WidgetPtr setControlValue(Client& client, const host::Widget& form, const TagDescriptor& desc,
                                const Value& value, std::optional<float> sx = std::nullopt,
                                std::optional<float> sy = std::nullopt);
// `setbtnsValuebytype`: widget k gets value k; widgets without a value are cleared.
std::vector<host::WidgetPtr> setbtnsValuebytype(Client& client, const host::Widget& form,
                                                const std::vector<TagDescriptor>& descs,
                                                const List& values = {});
void setbtnsValuebytype2(Client& client, const std::vector<host::WidgetPtr>& widgets,
                         const List& values = {});
// `setBtnAniState`: `normal_state` when which is 1, `select_state` otherwise.
void setBtnAniState(Client& client, host::Widget& widget, const StatePair& pair, int which);

// `getStateType`: the kind of a state's look (0 frame animation, 2 skeleton, 3 sprite) and the
// node that plays it; nothing for states other than 0 and 1 or without a look.
struct StateLook {
  int kind = -1;
  host::WidgetPtr node;
};
std::optional<StateLook> getStateType(const host::Widget& widget, int state);

// `fillRows`: replaces the rows of `list` with `count` rows of the row layout, each made once
// and filled by fill(row, i) before it joins the list. A row that cannot be made ends the fill.
void fillRows(Client& client, host::Widget& list, const std::string& rowLayout, int count,
              const std::function<void(const host::WidgetPtr&, int)>& fill);
template <class RowL, class Fill>
void fillRows(Client& client, host::Widget& list, int count, Fill fill) {
  list.removeListNodeAll();
  for (int i = 0; i < count; ++i) {
    auto row = makeForm<RowL>(client);  // checked for every constant of the row's layout
    if (!row) return;
    fill(row, i);
    list.addNode(row.form());
  }
  list.RefreshLayout();
}
// `refillRows`: the same, keeping the rows the list has: it ends holding `count` rows of the row
// layout, extra ones removed from the end and missing ones made (checked as `fillRows` makes
// them) and handed to made(row) to be bound; then fill(row, i) draws every row.
template <class RowL, class Made, class Fill>
void refillRows(Client& client, host::Widget& list, int count, Made made, Fill fill) {
  while (list.getListNodeCount() > count) list.removeNode(list.getListNodeCount() - 1);
  for (int i = list.getListNodeCount(); i < count; ++i) {
    auto row = makeForm<RowL>(client);
    if (!row) break;
    made(row);
    list.addNode(row.form());
  }
  for (int i = 0; i < list.getListNodeCount(); ++i) fill(FormOf<RowL>(list.getNodeByIndex(i)), i);
  list.RefreshLayout();
}
// The 0-based row of `list` whose form holds `node`, or -1.
int rowOf(const host::Widget& list, const host::Widget* node);
// Removes every direct child of `node` with that tag.
void removeChildrenByTag(host::Widget& node, int tag);

// Button looks. `effect` is the pressed look's effect (1: the host's press effect, -1: none).
void setBtnBackground(host::Widget* widget, int normal, int pressed, const std::string& sheet = "ui",
                      int effect = 1);
// State 0 of the widget shows picture `id` of `sheet`.
void setPicture(host::Widget* widget, const std::string& sheet, int id);

// The null-free setters that screens draw with (`lists::showText(*w(L::X), ...)`).
// The widget's text, and its colour (0xRRGGBB) when one is given.
void showText(host::Widget& widget, const std::string& text, std::optional<int> colour = {});
// State 0 of the widget shows the picture, or none (no picture, or a negative id); a look an
// earlier picture left on the state (a skeleton, a figure) goes first, and `scale` scales the
// new picture's own look node when it has one.
void showPicture(host::Widget& widget, std::optional<PictureSpec> picture,
                 std::optional<float> scale = std::nullopt);
void showPicture(host::Widget& widget, std::string_view sheet, int id,
                 std::optional<float> scale = std::nullopt);
void setBtnGray(host::Widget* widget, bool grey = true);
void setBtnGray2(Client& client, const host::Widget& form, const TagDescriptor& desc, bool grey = true);

// `getFrontAniForGray`: what plays the state 0 picture of the descriptor's widget (its look
// node, or the widget itself when the state is a picture); null without a picture.
host::WidgetPtr getFrontAniForGray(Client& client, const host::Widget& form,
                                   const TagDescriptor& desc);
// `setTablepageItemBack`: the first (and, when given, the second) animation bridge of tab item
// `page` shows the normal (selected) action of its sheet.
void setTablepageItemBack(Client& client, const host::Widget& form, const TagDescriptor& tab,
                          int page, int normalAction, std::optional<int> selectedAction = {});
// `setListCellLabelColor`: colours the labels of row `index` (0xRRGGBB each).
void setListCellLabelColor(Client& client, const host::Widget& list, int index,
                           const std::vector<std::pair<TagDescriptor, int>>& colours);
// `setContorlPro`: properties {letter, a, b, c} of the descriptor's widget: for a label "c"
// colour a, "s" font size a, "t" text a; for a widget "v" visible a, "b" setBtnBackground(a, b,
// c), "g" setBtnGray(a), "e" nothing.
void setContorlPro(Client& client, const host::Widget& form, const TagDescriptor& desc,
                   const std::vector<List>& properties);
// `boundSrollToList`: the scroll bar follows the list.
void boundSrollToList(Client& client, const host::Widget& form, const TagDescriptor& list,
                      const TagDescriptor& scrollbar);
// The rows a timed fill has made so far, by row number: the screen that fills a list one row
// at a time keeps one for it, so that the next fill reuses the rows. The fill's pending steps
// share them.
class TimedRows {
 public:
  const std::vector<host::WidgetPtr>& rows() const { return *rows_; }

 private:
  friend void listviewSetChild2(Client&, const ProxyPtr&, const Columns&, const List&,
                                host::Widget&, const std::string&, TimedRows&, double,
                                const PerCell&, std::function<void()>, bool);
  std::shared_ptr<std::vector<host::WidgetPtr>> rows_ =
      std::make_shared<std::vector<host::WidgetPtr>>();
};
// `listviewSetChild2`: fills the rows one after another, `delay` seconds apart, keeping the row
// forms in `rows`; `done` runs after the last row.
void listviewSetChild2(Client& client, const ProxyPtr& proxy, const Columns& columns,
                       const List& records, host::Widget& list, const std::string& cell,
                       TimedRows& rows, double delay = 0, const PerCell& perCell = {},
                       std::function<void()> done = {}, bool skip = false);

// Bag cells of page views.
// `set_backpackcell`: state 0 of the widget shows the picture value {actorname, actionId}.
void set_backpackcell(host::Widget& widget, const Value& picture);
// `set2BackPackCell`: item i of the page view's first bag gets record i; pictures without an
// action and widgets without a value show the empty picture {0, "kongde"}, labels "".
void set2BackPackCell(Client& client, const host::Widget& form, const TagDescriptor& pageView,
                      const Columns& columns, const List& records);
// `packagesetScale`: scales the state 0 players of the Widget columns of the first #records
// items of bag `pageId`.
void packagesetScale(Client& client, const host::Widget& form, const TagDescriptor& pageView,
                     const Columns& columns, const List& records, int pageId, float sx,
                     std::optional<float> sy = {});

// Page points: a row of n points of 20 x 20, centred in the parent; 202 the current, 201 others.
void initPointList(Client& client, const host::Widget& form, const TagDescriptor& list, int n);
// The point of the page shown, kept by the screen that shows the points.
struct PagePoints {
  int current = 0;
};
// `setPointByPage`: point `index` becomes the current one and the one before it an other.
void setPointByPage(Client& client, PagePoints& points, const host::Widget& form,
                    const TagDescriptor& list, int index);

// `regsitdrag`: drag and drop of a widget's picture onto targets. The callback gets (proxy, x,
// y, targets, index, extra, event, flag): a long press (6) asks it first and false refuses the
// drag; drags (1, 2) report the event, 2 also each target under the finger (index from 1, true);
// a release inside (3) ends a drag (0, false) or is a tap (0, true) after at most 4 points; a
// release outside (4) reports each target, (index, true) under the finger and (0, false) not.
using DragCallback = std::function<std::optional<bool>(
    const ProxyPtr&, float, float, const std::vector<host::WidgetPtr>&, int, const Value&, int,
    bool)>;
void regsitdrag(Client& client, const ProxyPtr& proxy, host::Widget& widget,
                std::vector<host::WidgetPtr> targets, DragCallback callback, Value extra = {});

// `produceWidgetValue`: a picture value {actorname, actionId, sound, effectid}.
Value produceWidgetValue(const std::string& sheet, int actionId, const std::string& sound = {},
                         int effectId = -1);

// Geometry.
void setCenterPosition(host::Widget& node, std::optional<float> fx, std::optional<float> fy);
void setNodeAnchorPoint(host::Widget& node, std::optional<float> ax, std::optional<float> ay);
host::Point convertToAncestorNode(const host::Widget& node, host::Point p,
                                  const host::Widget* ancestor = nullptr);
struct NodeSize {
  float x, y, w, h, scaleX, scaleY;
};
NodeSize getNodeSize(const host::Widget& node);
struct Rect {
  float x, y, width, height;
};
Rect nodeRectToWorld(const host::Widget& node);
struct Field {
  float xMin, xMax, yMin, yMax;
};
// The node's world rectangle, its size times the UI layer's scale: what a touch is tested against.
Field rectField(Client& client, const host::Widget& node);
bool table_is_empty(const Value& table);

}  // namespace lists
}  // namespace pilgrim
