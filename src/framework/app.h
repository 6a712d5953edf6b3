// `App`: the layer's general widget operations. Finding a screen's widget by its tag descriptor,
// making forms from layouts, putting a value into a widget through the settor of the widget's
// class, binding record lists to lists, page views and tab pages, touch-blocking windows,
// letterbox bars and animation nodes. It keeps no state.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/proxy.h"
#include "framework/data_source_settor.h"
#include "host/action.h"
#include "host/value.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

// A colour with alpha, as the windows take it.
struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

class App {
 public:
  explicit App(Client& client) : client_(client) {}

  // ----- lookup, forms and positions
  host::WidgetPtr getChild2(const host::Widget& root, const TagDescriptor& desc) const;
  host::WidgetPtr getChild(const host::Widget& root, const TagDescriptor& desc) const;
  // A form of the layout ("xml/bq_02.xml"), neither opened nor registered; null when the
  // factory gives none. An empty path is a caller's error.
  host::WidgetPtr CreateForm(const std::string& path);
  // The nearest ancestor with tag 1 (the node itself not counted), or null.
  host::Widget* getParentForm(const host::Widget& node) const;
  // The child's origin in the node's space.
  host::Point getFormPos(const host::Widget& node, const host::Widget& child) const;
  void setControlPos(const host::Widget& root, const TagDescriptor& desc, std::optional<float> x,
                     std::optional<float> y);
  std::optional<host::Point> getControlPos(const host::Widget& root, const TagDescriptor& desc) const;
  // The look node of state 0 (normal) or 1 (pressed) of a Widget or WidgetForm.
  host::WidgetPtr getControlAni(const host::Widget& root, const TagDescriptor& desc, int state) const;

  // ----- values
  // The value through the settor of the descriptor's class.
  void setControlValue(const host::Widget& root, const TagDescriptor& desc, const Value& value);
  // The same for a widget in hand, by its own class.
  void setControlValue2(host::Widget* widget, const Value& value);
  // The settor kind of a class ("" when it has none).
  static std::string kindOfClass(std::string_view className);
  static bool isContainerClass(std::string_view className);

  // ----- lists, pages and tabs
  // Binds records to a list view or page scroll (fifth = proxy, sixth = cell-binding function
  // callback(cell, proxy)) or a page view (fifth = page index, sixth = that page's records).
  void setCell(const host::Widget& root, const TagDescriptor& desc, const Value& columns,
               const Value& records, const Value& fifth = {}, const Value& sixth = {});
  // The same with typed cell data. A list view or page scroll: a row for each record (a list
  // with one value per column), each row bound with bindCell(row, proxy).
  using CellBinder = std::function<void(const host::WidgetPtr& cell, const ProxyPtr& proxy)>;
  void setCell(const host::Widget& root, const TagDescriptor& desc,
               const std::vector<ColumnDesc>& columns, const List& records,
               const ProxyPtr& proxy, CellBinder bindCell);
  // A page view: the records of page `page` take their places in `all`, the records the caller
  // keeps for every page, and the visible bags are filled from it.
  void setCell(const host::Widget& root, const TagDescriptor& desc,
               const std::vector<ColumnDesc>& columns, List& all, int page,
               const List& pageRecords);
  // Hands the forms of all tab pages, page 0 first, to `pages`; with columns and an index the
  // page's form goes to the cell settor.
  void setTabControlValue(const host::WidgetPtr& root, const TagDescriptor& desc,
                          const std::function<void(const std::vector<host::WidgetPtr>&)>& pages,
                          const Value& columns = {}, std::optional<int> index = std::nullopt);
  // Registers the fill handler on the page view's bags and binds every item's cell.
  void registerPageCallback(
      host::Widget& view, std::function<void(const host::WidgetEvent&)> fill,
      const std::function<void(const host::WidgetPtr&, const ProxyPtr&)>& bindCell,
      const ProxyPtr& proxy);
  void addListCell(const host::Widget& root, const TagDescriptor& list, const Value& columns,
                   const Value& record, List* records = nullptr);
  void remListCell(const host::Widget& root, const TagDescriptor& list, int index,
                   List* records = nullptr);
  void setListCell(const host::Widget& root, const TagDescriptor& list, const Value& columns,
                   int index, const Value& record, List* records = nullptr);
  void setBagPage(const host::Widget& root, const TagDescriptor& desc);

  // ----- windows and bars
  host::WidgetPtr addWindow(float x, float y, float width, float height, Rgba colour);
  void remWindow(const host::WidgetPtr& window);
  // An invisible window over the whole screen that swallows every touch.
  host::WidgetPtr disableUI();
  void enableUI(const host::WidgetPtr& window);
  // Four windows covering the whole screen but the rectangle: below, above, left, right.
  std::vector<host::WidgetPtr> outAreaDisable(host::Point origin, host::Size size, Rgba colour);
  std::vector<host::WidgetPtr> outControlAreaDisable(const host::Widget& root,
                                                     const TagDescriptor& desc, Rgba colour);
  void destroyOutArea(const std::vector<host::WidgetPtr>& windows);
  // Letterbox bars sliding in from the sides given ("L", "R", "U", "D").
  struct Bar {
    host::WidgetPtr window;
    host::ActionPtr move;
  };
  using BarSet = std::vector<Bar>;
  BarSet showMovieSide(std::optional<float> thickness = std::nullopt,
                       std::optional<double> duration = std::nullopt,
                       std::optional<Rgba> colour = std::nullopt, std::string_view side1 = {},
                       std::string_view side2 = {});
  // Slides the bars out; once all have, removes them. `done` runs then.
  void hideMovieSide(const BarSet& bars, std::function<void()> done = {});

  // ----- animation nodes
  // kind "ske": a skeleton (loop); "ani": a frame animation (name = atlas, animation = action id)
  // whose player repeats `repeat` times when a count is given.
  host::WidgetPtr createAni(const std::string& name, const std::string& animation,
                            std::string_view kind, float x = 0, float y = 0, bool loop = false,
                            std::optional<int> repeat = std::nullopt);
  host::WidgetPtr playAniLocal(const host::WidgetPtr& parent, const std::string& name,
                               const std::string& animation, std::string_view kind, float x,
                               float y, bool loop);
  host::WidgetPtr playAniGlobal(const std::string& name, const std::string& animation,
                                std::string_view kind, float x, float y, bool loop);
  host::WidgetPtr cloneAni(const host::Widget& widget, int state);
  void setFrame(float width, float height);
  // `decrypt`: has the UI factory decode a base64 file and logs that it did, with the decoded
  // length; the decoded text itself never reaches the log. The text, or nothing.
  std::optional<std::string> decrypt(const std::string& path);

 private:
  host::WidgetPtr findList(const host::Widget& root, const TagDescriptor& list,
                           const char* notFound);
  void fillPageFromRecords(host::Widget& view, const Value& columns, const List& all);
  // Page `page` of the records into `all` (when given), then the visible bags from it.
  void fillPage(const host::Widget& root, const TagDescriptor& desc, const Value& columns,
                List* all, std::int64_t page, const List& pageRecords);
  Client& client_;
};

}  // namespace pilgrim
