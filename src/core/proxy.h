// A screen proxy stands for one open screen (or child form): its form, tag table, name, the
// render batches it owns, its close callback and the screen's own state. Screens
// are classes derived from Proxy; their handlers are member functions run as tasks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <string>
#include <vector>

#include "host/value.h"
#include "host/widget.h"

namespace pilgrim {

struct TrellerEvent;

// A widget's place in its form: the tag number and the widget class.
struct TagDescriptor {
  int tag = 0;
  std::string className;
  friend bool operator==(const TagDescriptor&, const TagDescriptor&) = default;
};

// The tag table of a layout (`<screen>_tag`): widget name to descriptor; the root under the
// layout's own name as {1, "WidgetForm"}.
using TagTable = std::map<std::string, TagDescriptor, std::less<>>;

// A proxy's view of its layout's tag table: every open of a layout shares the one table.
class TagList {
 public:
  TagList() = default;
  TagList(std::shared_ptr<const TagTable> table) : table_(std::move(table)) {}
  const TagDescriptor& at(std::string_view name) const {
    if (table_) {
      if (auto it = table_->find(name); it != table_->end()) return it->second;
    }
    throw std::out_of_range("no widget " + std::string(name) + " in the tag table");
  }
  const TagDescriptor* find(std::string_view name) const {
    if (!table_) return nullptr;
    auto it = table_->find(name);
    return it == table_->end() ? nullptr : &it->second;
  }
  std::size_t size() const { return table_ ? table_->size() : 0; }
  bool empty() const { return size() == 0; }
  void clear() { table_.reset(); }
  const TagTable* table() const { return table_.get(); }

 private:
  std::shared_ptr<const TagTable> table_;
};

// The argument table of a proxy call. While a task waits on it, it carries the waiting request
// (`mark`); answering removes the mark, so an argument table can be answered once.
struct Args : Object {
  Args() = default;
  explicit Args(Value v) : value(std::move(v)) {}
  Value value;
  // Weak: the waiting task owns its request; a task that is gone can no longer be answered.
  std::weak_ptr<TrellerEvent> mark;
};
using ArgsPtr = std::shared_ptr<Args>;

class Proxy : public Object, public std::enable_shared_from_this<Proxy> {
 public:
  explicit Proxy(int id) : id_(id) {}
  ~Proxy() override = default;

  // __self__proxy__id__: unique for the process, from 0, never reused
  int id() const { return id_; }

  host::WidgetPtr form;
  pilgrim::TagList TagList;
  std::string xmlName;                                 // _XML_NAME_IS_
  std::function<void()> exitFun;                       // _COLSE_EXITFUN
  std::vector<host::WidgetPtr> batchs;
  host::WidgetPtr widget;  // the panel outside taps are tested against
  ArgsPtr args;            // the answer slot of a modal dialog

  // releaseProsy: lets go of the form and everything it owns. A screen class clears its own state too.
  virtual void wipe() {
    form.reset();
    TagList.clear();
    xmlName.clear();
    exitFun = nullptr;
    batchs.clear();
    widget.reset();
    args.reset();
    wiped_ = true;
  }
  bool wiped() const { return wiped_; }
  // The form is there and live: the screen can still be drawn on.
  bool alive() const { return form && form->isLive(); }

 private:
  int id_;
  bool wiped_ = false;
};

using ProxyPtr = std::shared_ptr<Proxy>;

}  // namespace pilgrim
