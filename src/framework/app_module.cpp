// The named operations of `App`, `TagAllocator` and the global widget helpers, for the features
// and tables that call them by name.
#include "framework/app.h"
#include "framework/install.h"
#include "core/client.h"
#include "framework/tag_allocator.h"
#include "core/value_args.h"

namespace pilgrim {

namespace {

Rgba rgbaOf(const Value& v) {
  const List& l = v.as_list();
  auto at = [&](std::size_t i, int def) {
    return i < l.size() && l[i].is_number() ? static_cast<int>(l[i].as_int()) : def;
  };
  return Rgba{at(0, 0), at(1, 0), at(2, 0), at(3, 0)};
}

Value windowsValue(const std::vector<host::WidgetPtr>& ws) {
  List out;
  for (const auto& w : ws) out.push_back(Value(w));
  return Value(std::move(out));
}

float num(const List& a, std::size_t i, float def = 0) {
  return static_cast<float>(args::number(a, i).value_or(def));
}

}  // namespace

void installApp(Client& client) {
  client.install<App>();
  Client* c = &client;
  auto& ops = client.ops();
  auto app = [c]() -> App& { return c->get<App>(); };
  // Lookups: (root, descriptor).
  auto lookup = [app](bool two) {
    return [app, two](const List& a) -> Value {
      auto root = args::widget(a, 0);
      auto d = args::descriptor(args::at(a, 1));
      if (!root || !d) return {};
      return Value(two ? app().getChild2(*root, *d) : app().getChild(*root, *d));
    };
  };
  ops.define("App.decrypt", [app](const List& a) -> Value {
    auto text = app().decrypt(args::text(a, 0));
    return text ? Value(*text) : Value();
  });
  ops.define("App.getChild2", lookup(true));
  ops.define("App.getChild", lookup(false));
  ops.define("App.CreateForm", [app](const List& a) -> Value {
    return Value(app().CreateForm(args::text(a, 0)));
  });
  ops.define("App.getParentForm", [app](const List& a) -> Value {
    auto n = args::widget(a, 0);
    host::Widget* f = n ? app().getParentForm(*n) : nullptr;
    return f ? Value(f->shared_from_this()) : Value();
  });
  ops.define("App.setControlValue", [app](const List& a) -> Value {
    auto root = args::widget(a, 0);
    auto d = args::descriptor(args::at(a, 1));
    if (root) app().setControlValue(*root, d.value_or(TagDescriptor{}), args::at(a, 2));
    return {};
  });
  ops.define("App.setControlValue2", [app](const List& a) -> Value {
    app().setControlValue2(args::widget(a, 0).get(), args::at(a, 1));
    return {};
  });
  ops.define("App.setCell", [app](const List& a) -> Value {
    auto root = args::widget(a, 0);
    auto d = args::descriptor(args::at(a, 1));
    if (root) {
      app().setCell(*root, d.value_or(TagDescriptor{}), args::at(a, 2), args::at(a, 3),
                    args::at(a, 4), args::at(a, 5));
    }
    return {};
  });
  ops.define("App.addWindow", [app](const List& a) -> Value {
    return Value(app().addWindow(num(a, 0), num(a, 1), num(a, 2), num(a, 3), rgbaOf(args::at(a, 4))));
  });
  ops.define("App.remWindow", [app](const List& a) -> Value {
    app().remWindow(args::widget(a, 0));
    return {};
  });
  ops.define("App.disableUI", [app](const List&) -> Value { return Value(app().disableUI()); });
  ops.define("App.enableUI", [app](const List& a) -> Value {
    app().enableUI(args::widget(a, 0));
    return {};
  });
  ops.define("App.outAreaDisable", [app](const List& a) -> Value {
    return windowsValue(app().outAreaDisable({num(a, 0), num(a, 1)}, {num(a, 2), num(a, 3)},
                                             rgbaOf(args::at(a, 4))));
  });
  ops.define("App.destroyOutArea", [app](const List& a) -> Value {
    std::vector<host::WidgetPtr> ws;
    for (const auto& w : args::at(a, 0).as_list()) ws.push_back(w.object<host::Widget>());
    app().destroyOutArea(ws);
    return {};
  });
  // setTabControlValue(root, descriptor, pages(list of page forms), columns, index)
  ops.define("setTabControlValue", [app](const List& a) -> Value {
    auto d = args::descriptor(args::at(a, 1));
    Value pagesFn = args::at(a, 2);
    std::function<void(const std::vector<host::WidgetPtr>&)> pages;
    if (pagesFn.is_function()) {
      pages = [pagesFn](const std::vector<host::WidgetPtr>& forms) {
        List l;
        for (const auto& f : forms) l.push_back(Value(f));
        pagesFn.call({Value(std::move(l))});
      };
    }
    std::optional<int> index;
    if (auto i = args::integer(a, 4)) index = static_cast<int>(*i);
    app().setTabControlValue(args::widget(a, 0), d.value_or(TagDescriptor{}), pages,
                             args::at(a, 3), index);
    return {};
  });
  // registerPageCallback(view, fill(event values), bindCell(cell, proxy), proxy)
  ops.define("registerPageCallback", [app](const List& a) -> Value {
    auto view = args::widget(a, 0);
    if (!view) return {};
    Value fill = args::at(a, 1), bind = args::at(a, 2);
    host::EventCallback cb;
    if (fill.is_function()) {
      cb = [fill](const host::WidgetEvent& ev) { fill.call({Value(ev.index), Value(ev.nodeId)}); };
    }
    std::function<void(const host::WidgetPtr&, const ProxyPtr&)> bindCell;
    if (bind.is_function()) {
      bindCell = [bind](const host::WidgetPtr& cell, const ProxyPtr& p) {
        bind.call({Value(cell), Value(p)});
      };
    }
    app().registerPageCallback(*view, cb, bindCell, args::proxy(a, 3));
    return {};
  });
}

void installTags(Client& client) {
  client.install<TagAllocator>();
  Client* c = &client;
  auto& ops = client.ops();
  auto tags = [c]() -> TagAllocator& { return c->get<TagAllocator>(); };
  ops.define("TagAllocator.get_child_bydesc", [tags](const List& a) -> Value {
    auto n = args::widget(a, 0);
    auto d = args::descriptor(args::at(a, 1));
    return n && d ? Value(tags().get_child_bydesc(n.get(), *d)) : Value();
  });
  ops.define("TagAllocator.get_child_noouter_bydesc", [tags](const List& a) -> Value {
    auto n = args::widget(a, 0);
    auto d = args::descriptor(args::at(a, 1));
    return n && d ? Value(tags().get_child_noouter_bydesc(n.get(), *d)) : Value();
  });
  ops.define("TagAllocator.get_child_fast_search", [tags](const List& a) -> Value {
    auto n = args::widget(a, 0);
    return n ? Value(tags().get_child_fast_search(n.get(), static_cast<int>(args::integer(a, 1).value_or(-1))))
             : Value();
  });
  ops.define("TagAllocator.get_child_bytag", [tags](const List& a) -> Value {
    return Value(tags().get_child_bytag(args::widget(a, 0), static_cast<int>(args::integer(a, 1).value_or(-1))));
  });
  ops.define("TagAllocator.get_child_noouter_bytag", [tags](const List& a) -> Value {
    return Value(tags().get_child_noouter_bytag(args::widget(a, 0),
                                                static_cast<int>(args::integer(a, 1).value_or(-1))));
  });
  // iterate_uinode(node, visit): the first node whose visit gives a value (not nil or false).
  auto walker = [](bool outer) {
    return [outer](const List& a) -> Value {
      Value visit = args::at(a, 1);
      Value result;
      auto fn = [&](host::Widget& n) {
        Value r = visit.call({Value(n.shared_from_this())});
        if (!r.truthy()) return false;
        result = r;
        return true;
      };
      if (outer) iterate_uinode(args::widget(a, 0), fn);
      else iterate_uinode_without_outerxml(args::widget(a, 0), fn);
      return result;
    };
  };
  ops.define("iterate_uinode", walker(true));
  ops.define("iterate_uinode_without_outerxml", walker(false));
}

}  // namespace pilgrim
