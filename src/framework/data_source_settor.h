// The data-source settor: turns a plain value (a text, a picture value, a percentage, a list of
// records) into the calls a widget of a given kind needs. Kinds are named as the screens name
// them ("label", "widget", "list_scroll" ...); values are the tables the screens build:
//
//   picture value   {actorname, actionId | frame, sound, effectid}
//   animation value {name, actionid}
//   protocol        {desc = column descriptors, data = records, proxy, callback(cell, proxy)}
//   column          {type = kind, tag = {tag, class}}; an empty table is a placeholder column
//   record          a list: element j is the value of column j
//
// Lookups go through the form around the node given (`TagAllocator`). Failures are log lines and
// an early return; contract breaches (a label value that is not a text ...) throw and so end the
// running handler.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/proxy.h"
#include "host/value.h"
#include "host/widget.h"

namespace pilgrim {

class Client;
class TagAllocator;

// A column of a cell table.
struct ColumnDesc {
  std::string type;
  std::optional<TagDescriptor> tag;
  Value toValue() const;
};
// A container's protocol, built in C++.
struct Protocol {
  std::vector<ColumnDesc> desc;
  List data;
  ProxyPtr proxy;
  std::function<void(const host::WidgetPtr& cell, const ProxyPtr& proxy)> callback;
  Value toValue() const;
};
Value columnsValue(const std::vector<ColumnDesc>& columns);
// {actorname, actionId} (with the optional sound and effect id).
Value pictureValue(const std::string& actorname, int actionId, const std::string& sound = {},
                   std::optional<int> effectid = std::nullopt);

// The fifteen kind names (`ui_type`).
namespace ui_type {
inline constexpr const char* animat_bridger = "animat_bridger";
inline constexpr const char* back_pack = "back_pack";
inline constexpr const char* cell = "cell";
inline constexpr const char* check_box = "check_box";
inline constexpr const char* label = "label";
inline constexpr const char* label_bmf = "label_bmf";
inline constexpr const char* list_scroll = "list_scroll";
inline constexpr const char* page = "page";
inline constexpr const char* pagescroll = "pagescroll";
inline constexpr const char* scrollbar = "scrollbar";
inline constexpr const char* tab_page = "tab_page";
inline constexpr const char* text_field_extra = "text_field_extra";
inline constexpr const char* text_picture = "text_picture";
inline constexpr const char* widget = "widget";
inline constexpr const char* widget_button = "widget_button";
}  // namespace ui_type
// `ui_raw_type`: an empty table; nothing fills it.
inline const std::map<std::string, std::string, std::less<>> ui_raw_type{};

class DataSourceSettor {
 public:
  explicit DataSourceSettor(Client& client) : client_(client) {}

  // Fills the kind table (start-up does it once).
  void init();
  bool inited() const { return inited_; }
  std::string png_path_prefix;

  // The settor of `kind` on the widget of `tag` in the form around `node`.
  void set_data_source(const host::Widget& node, int tag, const std::string& kind,
                       const Value& value);
  // The settor of `kind` on `node` itself.
  void set_data_source2(host::Widget& node, const std::string& kind, const Value& value);
  // Fills a form, or a cell, from column descriptors and one record.
  void set_form(host::Widget& form, const Value& protocol);
  void set_cell(host::Widget* node, const Value& descriptors, const Value& record);

  bool hasSettor(const std::string& kind) const { return settors_.contains(kind); }

 private:
  // A column of a list's descriptors as its first row read it: the same for every row after.
  struct CellColumn {
    bool read = false;
    bool placeholder = false;
    std::optional<TagDescriptor> tag;
    const std::string* kind = nullptr;
  };
  // set_cell; with `columns`, what a column says is read once for all the rows filled with it.
  void setCell(host::Widget* node, const Value& descriptors, const Value& record,
               std::vector<CellColumn>* columns);
  using Settor = std::function<void(host::Widget&, const Value&)>;
  using Settors = std::map<std::string, Settor, std::less<>>;
  void apply(const std::string& kind, host::Widget& target, const Value& value);
  void apply(Settors::const_iterator it, host::Widget& target, const Value& value);
  void label(host::Widget& w, const Value& v);
  void labelBmf(host::Widget& w, const Value& v);
  void textFieldExtra(host::Widget& w, const Value& v);
  void scrollbar(host::Widget& w, const Value& v);
  void checkBox(host::Widget& w, const Value& v);
  void animatBridger(host::Widget& w, const Value& v);
  void widget(host::Widget& w, const Value& v);
  void textPicture(host::Widget& w, const Value& v);
  void listScroll(host::Widget& w, const Value& v);
  void pageScroll(host::Widget& w, const Value& v);
  void page(host::Widget& w, const Value& v);
  void tabPage(host::Widget& w, const Value& v);
  void backPack(host::Widget& w, const Value& v);
  void cell(host::Widget& w, const Value& v);
  // A new form of a row or cell layout ("name" or "xml/name.xml"), or null.
  host::WidgetPtr createCell(const std::string& layout);

  Client& client_;
  Settors settors_;
  TagAllocator* tags_ = nullptr;
  // The path of the last row or cell layout made (a list makes many rows of one layout).
  std::string cellLayout_, cellPath_;
  bool inited_ = false;
};

}  // namespace pilgrim
