// The named operations of the screen lifecycle, the screen stack, render batches and countdowns,
// for the tables and features that call them by name.
#include "framework/batch_tools.h"
#include "framework/install.h"
#include "core/client.h"
#include "framework/constants.h"
#include "framework/countdown.h"
#include "framework/feature_hooks.h"
#include "framework/screen_binding.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "framework/ui_manager.h"
#include "core/value_args.h"

namespace pilgrim {

void installScreenTools(Client& client) {
  client.install<ScreenCatalogue>();
  client.install<ScreenRows>();
  client.install<ScreenRegistry>();
  client.install<FeatureHooks>();
  client.install<Screens>();
  Client* c = &client;
  auto& ops = client.ops();
  auto screens = [c]() -> Screens& { return c->get<Screens>(); };

  // tool.openForm(name, onClose, reopen, soundId, afterShown) -> the proxy (new or open), or nil.
  ops.define("tool.openForm", [screens](const List& a) -> Value {
    Screens::OpenOptions o;
    o.onClose = args::callback(a, 1);
    o.reopen = args::integer(a, 2).value_or(0) == 1;
    o.soundId = static_cast<int>(args::integer(a, 3).value_or(1));
    if (args::at(a, 4).is_function()) {
      Value f = args::at(a, 4);
      o.afterShown = [f](const List& l) { return f.call(l); };
    }
    return Value(screens().openForm(args::text(a, 0), std::move(o)).proxy);
  });
  ops.define("tool.getselfByxml", [screens](const List& a) -> Value {
    return Value(screens().getselfByxml(args::text(a, 0)));
  });
  // tool.addChildForm(owner, childName, registerFn(child, owner), parent) -> the child form.
  ops.define("tool.addChildForm", [screens](const List& a) -> Value {
    Screens::RegisterFn reg;
    if (args::at(a, 2).is_function()) {
      Value f = args::at(a, 2);
      reg = [f](const host::WidgetPtr& child, const ProxyPtr& owner) {
        f.call({Value(child), Value(owner)});
      };
    }
    return Value(screens().addChildForm(args::proxy(a, 0), args::text(a, 1), reg, args::widget(a, 3)));
  });
  ops.define("tool.getRelateForm", [screens](const List& a) -> Value {
    auto p = args::proxy(a, 0);
    auto d = args::descriptor(args::at(a, 1));
    if (!p || !d) return {};
    return Value(screens().getRelateForm(*p, *d, static_cast<int>(args::integer(a, 2).value_or(0))));
  });
  ops.define("tool.getRelateForm1", [screens](const List& a) -> Value {
    auto d = args::descriptor(args::at(a, 1));
    if (!d) return {};
    return Value(screens().getRelateForm1(args::widget(a, 0), *d,
                                          static_cast<int>(args::integer(a, 2).value_or(0))));
  });
  ops.define("tool.formToTop", [screens](const List&) -> Value {
    screens().formToTop();
    return {};
  });
  // close(proxy, x, y, widget, after): bindable as a button's handler.
  ops.define("close", [screens](const List& a) -> Value {
    screens().close(args::proxy(a, 0), args::callback(a, 4));
    return {};
  });
  // The teardown, APPCloseForm(proxy, unregister, after); the exit effects end with it.
  auto teardown = [screens](const List& a) -> Value {
    screens().APPCloseForm(args::proxy(a, 0), args::integer(a, 1).value_or(0) == 1,
                           args::callback(a, 2));
    return {};
  };
  ops.define("APPCloseForm", teardown);
  ops.define("__APPCloseForm", teardown);  // the name the game's own tables use
  ops.define("ClickOutSide_CloseForm", [screens](const List& a) -> Value {
    screens().ClickOutSide_CloseForm(args::proxy(a, 0),
                                     static_cast<float>(args::number(a, 1).value_or(0)),
                                     static_cast<float>(args::number(a, 2).value_or(0)));
    return {};
  });
  ops.define("checkUi2GameBg", [screens](const List& a) -> Value {
    screens().checkUi2GameBg(args::text(a, 0), args::at(a, 1).truthy());
    return {};
  });
  ops.define("isOutArea", [screens](const List& a) -> Value {
    auto node = args::widget(a, 0);
    if (!node) return Value(true);
    return Value(screens().isOutArea(*node, static_cast<float>(args::number(a, 1).value_or(0)),
                                     static_cast<float>(args::number(a, 2).value_or(0))));
  });
  ops.define("releaseProsy", [screens](const List& a) -> Value {
    if (auto p = args::proxy(a, 0)) screens().releaseProsy(*p);
    return {};
  });

  // Countdowns.
  ops.define("tool.countDownStart", [c](const List& a) -> Value {
    Value fn = args::at(a, 0);
    if (!fn.is_function()) return {};
    return Value(c->get<Countdowns>().countDownStart([fn](double dt) { fn.call({Value(dt)}); },
                                                     args::number(a, 1)));
  });
  ops.define("tool.countDownEnd", [c](const List& a) -> Value {
    if (auto id = args::integer(a, 0)) c->get<Countdowns>().countDownEnd(static_cast<int>(*id));
    return {};
  });
  ops.define("tool.count_down_by_CDtime", [c](const List& a) -> Value {
    Value fn = args::at(a, 2);
    if (!fn.is_function()) return {};
    c->get<Countdowns>().count_down_by_CDtime(
        args::proxy(a, 0), args::text(a, 1),
        [fn](std::int64_t elapsed) { fn.call({Value(elapsed)}); }, args::number(a, 3));
    return {};
  });

  // What the lifecycle calls in features built elsewhere.
  for (const char* name : {"recordstartfighting", "effect.formSlightComeIn",
                           "effect.formSlightComeOut", "mf_action_FormColse", "Close_RollMsg",
                           "fightingUpAction", "upLoadManager.clearNeedDowFileNameByXmlName",
                           "noticeroll_widget"}) {
    ops.refer("tool", name);
  }
}

void installUiManager(Client& client) {
  client.install<UIManager>();
  Client* c = &client;
  auto& ops = client.ops();
  auto ui = [c]() -> UIManager& { return c->get<UIManager>(); };
  ops.define("UIManager.addTopUI", [ui](const List& a) -> Value {
    ui().addTopUI(args::text(a, 0), args::proxy(a, 1));
    return {};
  });
  ops.define("UIManager.addFormTopUI", [ui](const List& a) -> Value {
    ui().addFormTopUI(args::text(a, 0), args::text(a, 1), args::widget(a, 2));
    return {};
  });
  ops.define("UIManager.removeFormTopUI", [ui](const List& a) -> Value {
    ui().removeFormTopUI(args::text(a, 0));
    return {};
  });
  ops.define("UIManager.removeUI", [ui](const List& a) -> Value {
    ui().removeUI(args::proxy(a, 0));
    return {};
  });
  ops.define("UIManager.removeAllUI", [ui](const List&) -> Value {
    ui().removeAllUI();
    return {};
  });
  ops.define("UIManager.getTopUI", [ui](const List&) -> Value { return Value(ui().topEntry()); });
  for (const char* name : {"Guide.curGS", "Guide.curScriptTag", "Guide.bindUIObj", "Guide.getUS",
                           "Guide.dispatchPauseEvent"}) {
    ops.refer("UIManager", name);
  }
}

void installBatchTools(Client& client) {
  client.install<BatchTools>();
  Client* c = &client;
  auto& ops = client.ops();
  auto bt = [c]() -> BatchTools& { return c->get<BatchTools>(); };
  auto descriptors = [](const Value& v) {
    std::vector<TagDescriptor> out;
    for (const auto& d : v.as_list()) {
      if (auto t = args::descriptor(d)) out.push_back(*t);
    }
    return out;
  };
  ops.define("btools.addBatchByTags", [bt, descriptors](const List& a) -> Value {
    bt().addBatchByTags(args::widget(a, 0), args::widget(a, 1), descriptors(args::at(a, 2)),
                        args::widget(a, 3));
    return {};
  });
  ops.define("btools.addBatchByNodes", [bt](const List& a) -> Value {
    std::vector<host::WidgetPtr> nodes;
    for (const auto& n : args::at(a, 1).as_list()) nodes.push_back(n.object<host::Widget>());
    bt().addBatchByNodes(args::widget(a, 0), nodes, args::widget(a, 2));
    return {};
  });
  ops.define("btools.obtainNewBatch", [bt](const List& a) -> Value {
    return Value(bt().obtainNewBatch(args::proxy(a, 0).get(), args::widget(a, 1)));
  });
  ops.define("btools.clearAllFormBatchs", [bt](const List& a) -> Value {
    bt().clearAllFormBatchs(args::proxy(a, 0).get());
    return {};
  });
  ops.define("btools.releaseOneBatch", [bt](const List& a) -> Value {
    bt().releaseOneBatch(args::proxy(a, 0).get(), args::widget(a, 1));
    return {};
  });
  ops.define("btools.releaseBatchs", [bt](const List& a) -> Value {
    std::vector<host::WidgetPtr> batches;
    for (const auto& b : args::at(a, 1).as_list()) batches.push_back(b.object<host::Widget>());
    bt().releaseBatchs(args::proxy(a, 0).get(), batches);
    return {};
  });
  ops.define("btools.visitList", [bt](const List& a) -> Value {
    Value visitor = args::at(a, 1);
    bt().visitList(args::widget(a, 0), [visitor](const host::WidgetPtr& row, int i, int n) {
      visitor.call({Value(row), Value(i), Value(n)});
    });
    return {};
  });
  ops.define("btools.obtainPartBatch", [bt](const List& a) -> Value {
    auto holder = args::proxy(a, 2);
    if (!holder) return {};
    Value onNew = args::at(a, 4);
    return Value(bt().obtainPartBatch(static_cast<int>(args::integer(a, 0).value_or(0)),
                                      static_cast<int>(args::integer(a, 1).value_or(1)), *holder,
                                      args::text(a, 3), [onNew](const host::WidgetPtr& b) {
                                        onNew.call({Value(b)});
                                      }));
  });
  ops.define("btools.clearPartBatchs", [bt](const List& a) -> Value {
    if (auto holder = args::proxy(a, 0)) bt().clearPartBatchs(*holder, args::text(a, 1));
    return {};
  });
  ops.define("btools.addRoleListBatch", [bt](const List& a) -> Value {
    auto [bg, icons] = bt().addRoleListBatch(args::proxy(a, 0).get(), args::widget(a, 1),
                                             args::widget(a, 2), args::widget(a, 3),
                                             static_cast<int>(args::integer(a, 4).value_or(-1)));
    return Value(List{Value(bg), Value(icons)});
  });
}

}  // namespace pilgrim
