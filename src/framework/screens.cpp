#include "framework/screens.h"

#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "core/client.h"
#include "framework/constants.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/fighting.h"
#include "framework/effects/picture_service.h"
#include "framework/feature_hooks.h"
#include "framework/screen_binding.h"
#include "framework/screen_registry.h"
#include "core/system.h"
#include "framework/tag_allocator.h"
#include "framework/ui_manager.h"
#include "framework/widgets/dialogs.h"

namespace pilgrim {

namespace {
std::string layoutPath(const std::string& name) { return "xml/" + name + ".xml"; }
}  // namespace

host::WidgetPtr makeForm(Client& client, std::string_view layout) {
  const std::string path = layoutPath(std::string(layout));
  host::WidgetPtr form = client.host().factory().CreateLightUI(path);
  if (!form) client.log().formatLog("Create ui with xml %s error!", path);
  return form;
}

bool formHasAll(Client& client, std::string_view layout, const host::Widget& form,
                std::span<const WidgetInfo> widgets, std::string_view what) {
  // Every form of a layout is made from the same file: the first one made answers for all.
  struct Check {
    const WidgetInfo* missing;
  };
  const WidgetInfo* miss = client.get<TagAllocator>()
                               .prepared<Check>(widgets.data(), layout,
                                                [&] { return Check{firstMissing(form, widgets)}; })
                               .missing;
  if (!miss) return true;
  client.log().formatLog("[screen] %s: the form lacks widget %s (tag %d); %s", std::string(layout),
                         std::string(miss->name), miss->tag, std::string(what));
  return false;
}

Screens::Opened Screens::openForm(const std::string& name, OpenOptions options) {
  auto& registry = client_.get<ScreenRegistry>();
  // 1. Every call records the hero's combat power, also when the open instance is returned.
  client_.get<FightingUp>().recordstartfighting(name);

  // 2. The open instance, unchanged: no sound, no effect, no raise.
  if (!options.reopen) {
    if (ProxyPtr open = registry.find(name)) {
      open->xmlName = name;
      if (options.onClose) open->exitFun = std::move(options.onClose);
      return {open, false};
    }
  }

  // 3. Load the form; the binding wires its events (before the proxy has its name).
  const ScreenBinding* binding = client_.get<ScreenCatalogue>().find(name);
  Client* c = &client_;
  System::MakeProxy make = [c, binding]() -> ProxyPtr {
    if (binding && binding->make) return binding->make(*c);
    return c->treller().create_proxy_as<Screen>(*c);
  };
  System::Init init;
  if (binding && binding->registerScript) {
    init = [c, binding, name](Proxy& proxy) {
      ProxyPtr self = proxy.shared_from_this();
      binding->registerScript(*c, proxy.form, self);
      proxy.TagList = c->get<TagAllocator>().sharedTagTable(name, *proxy.form);
    };
  }
  ProxyPtr proxy = client_.system().openForm(layoutPath(name), make, init);
  if (!proxy) return {};
  // Every widget the screen's class names is there, or the screen does not open: its lookups
  // then never miss.
  if (binding && !binding->layoutWidgets.empty() &&
      !formHasAll(client_, name, *proxy->form, binding->layoutWidgets,
                  "the screen is not opened")) {
    client_.system().closeForm(proxy.get());
    releaseProsy(*proxy);
    return {};
  }

  // 4-6. World drawing, name and countdown list, registry.
  checkUi2GameBg(name, true);
  proxy->xmlName = name;
  if (auto old = registry.open.find(name); old != registry.open.end()) {
    // A forced reopen: the old instance stays on screen, unlisted.
    registry.open.erase(old);
    client_.observe("close", {Value(name)});
  }
  registry.open[name] = proxy;
  client_.observe("open", {Value(name)});

  // 7-11.
  formToTop();
  if (options.onClose) proxy->exitFun = std::move(options.onClose);
  client_.get<AudioPlayer>().playId(options.soundId);
  client_.get<Effects>().formSlightComeIn(proxy, name, options.afterShown);
  return {proxy, true};
}

ProxyPtr Screens::openFormNamed(const std::string& name, std::function<void()> onClose,
                                std::optional<int> reopen, std::optional<int> soundId,
                                const Value& afterShown) {
  OpenOptions o;
  o.onClose = std::move(onClose);
  o.reopen = reopen.value_or(0) == 1;
  o.soundId = soundId.value_or(1);
  if (afterShown.is_function()) {
    o.afterShown = [afterShown](const List& l) { return afterShown.call(l); };
  }
  return openForm(name, std::move(o)).proxy;
}

ProxyPtr Screens::getselfByxml(std::string_view name) const {
  return client_.get<ScreenRegistry>().find(name);
}

host::WidgetPtr Screens::addChildForm(const ProxyPtr& owner, const std::string& childName,
                                      const RegisterFn& registerFn,
                                      const host::WidgetPtr& parent,
                                      std::span<const WidgetInfo> widgets,
                                      ForGuide forGuide) {
  host::WidgetPtr child = makeForm(client_, childName);
  if (!child) return nullptr;
  if (!widgets.empty() && !formHasAll(client_, childName, *child, widgets, "the page is not made")) {
    return nullptr;
  }
  if (registerFn) registerFn(child, owner);
  host::WidgetPtr host = parent ? parent : (owner ? owner->form : nullptr);
  if (host) host->addChild(child);
  if (forGuide == ForGuide::Yes) {
    client_.get<UIManager>().addFormTopUI(owner ? owner->xmlName : std::string(), childName, child,
                                          owner);
  }
  return child;
}

bool Screens::adoptChildForm(const ProxyPtr& owner, const std::string& childName,
                             const host::WidgetPtr& child, const RegisterFn& registerFn,
                             std::span<const WidgetInfo> widgets, ForGuide forGuide) {
  if (!child) return false;
  if (!widgets.empty() && !formHasAll(client_, childName, *child, widgets, "the page is not made")) {
    return false;
  }
  if (registerFn) registerFn(child, owner);
  if (forGuide == ForGuide::Yes) {
    client_.get<UIManager>().addFormTopUI(owner ? owner->xmlName : std::string(), childName, child,
                                          owner);
  }
  return true;
}

host::WidgetPtr Screens::getRelateForm1(const host::WidgetPtr& form, const TagDescriptor& tabs,
                                        int index) {
  if (!form) return nullptr;
  host::WidgetPtr tab = client_.get<TagAllocator>().get_child_noouter_bydesc(form.get(), tabs);
  if (!tab) return nullptr;
  tab->setCurrentSelectedIndex(index);
  return tabPageForm(*tab, index);
}

host::WidgetPtr Screens::tabPageForm(const host::Widget& tabs, int index) const {
  host::WidgetPtr item = tabs.getPageItem(index);
  if (!item) return nullptr;
  // getTableNode: the page's own form.
  for (const auto& c : item->getChildren()) {
    if (c->getTag() == 1) return c;
  }
  return nullptr;
}

host::WidgetPtr Screens::getRelateForm(const Proxy& proxy, const TagDescriptor& tabs, int index) {
  return getRelateForm1(proxy.form, tabs, index);
}

void Screens::formToTop() {
  auto& windows = client_.host().windows();
  auto raise = [&](const host::WidgetPtr& form) {
    if (!form || !form->isLive()) return;
    windows.setTopWindow(*form);
    windows.setTopMost(*form, true);
  };
  // The first top notice banner, when it has a form.
  FeatureHooks& hooks = client_.get<FeatureHooks>();
  if (hooks.topBanner) raise(hooks.topBanner());
  // Then the world map, so that it ends above the banner.
  if (ProxyPtr map = client_.get<ScreenRegistry>().find("ditu_main")) raise(map->form);
}

void Screens::unregister(const ProxyPtr& proxy) {
  checkUi2GameBg(proxy->xmlName, false);
  auto& registry = client_.get<ScreenRegistry>();
  auto it = registry.open.find(proxy->xmlName);
  if (it != registry.open.end() && it->second == proxy) {
    std::string name = it->first;
    registry.open.erase(it);
    client_.observe("close", {Value(name)});
  }
}

void Screens::close(const ProxyPtr& proxy, std::function<void()> after) {
  // A proxy already torn down is as good as none: a second close must not tear down again.
  if (!proxy || proxy->wiped()) {
    if (after) after();
    return;
  }
  if (client_.get<ScreenRows>().effectRowFor(proxy->xmlName)) {
    unregister(proxy);
    // The exit effect ends with APPCloseForm(proxy, 0, after).
    client_.get<Effects>().formSlightComeOut(proxy, proxy->xmlName, std::move(after));
    return;
  }
  // Without an exit effect (or while none is built in) the teardown runs now.
  APPCloseForm(proxy, true, std::move(after));
}

void Screens::APPCloseForm(const ProxyPtr& proxy, bool unregisterToo,
                           std::function<void()> after) {
  // 1. Nothing to tear down (no proxy, or torn down already: the stack entry and the sounds of
  // that teardown must not be repeated).
  if (!proxy || proxy->wiped()) {
    if (after) after();
    return;
  }
  const std::string name = proxy->xmlName;
  // 2-4.
  if (unregisterToo) unregister(proxy);
  if (client_.get<ScreenRows>().isMainfaceUiScreen(name)) {
    FeatureHooks::run(client_.get<FeatureHooks>().closeMainFace);
  }
  if (name == "juese" || name == "zhuangbeimain" || name == "libao_01") {
    FeatureHooks::run(client_.get<FeatureHooks>().closeRollMessages);
  }
  // 5. The screen's countdowns.
  client_.get<Countdowns>().endOwned(*proxy);
  // 6. Its render batches.
  client_.get<BatchTools>().clearAllFormBatchs(proxy.get());
  // 7. The form: actions stopped, the close callback run once, the form closed.
  if (proxy->form && proxy->form->isLive() && proxy->form->getClassName() == "WidgetForm") {
    proxy->form->stopAllActions();
    if (auto exit = std::exchange(proxy->exitFun, nullptr)) exit();
    client_.system().closeForm(proxy.get());
  }
  // 8-11.
  client_.get<FightingUp>().fightingUpAction(name);
  client_.get<AudioPlayer>().playId(2);
  client_.get<UpLoadManager>().clearNeedDowFileNameByXmlName(name);
  client_.get<UIManager>().removeUI(proxy);
  client_.get<UIManager>().releaseScreen(*proxy);
  if (client_.has<Dialogs>()) client_.get<Dialogs>().releaseScreen(*proxy);
  client_.get<Effects>().releaseScreen(*proxy);
  // 12-13.
  releaseProsy(*proxy);
  if (after) after();
}

void Screens::releaseProsy(Proxy& proxy) {
  proxy.wipe();
  client_.treller().forget(proxy);
}

void Screens::releaseAll() {
  auto open = client_.get<ScreenRegistry>().takeAll();
  for (auto& [name, proxy] : open) {
    if (proxy && proxy->form) {
      // What was filed for the screen elsewhere goes with it: the child forms buffered for the
      // screen stack and the tips popup it showed.
      client_.get<UIManager>().releaseScreen(*proxy);
      if (client_.has<Dialogs>()) client_.get<Dialogs>().releaseScreen(*proxy);
      releaseProsy(*proxy);
    }
    client_.observe("close", {Value(name)});
  }
}

bool Screens::isFullScreen(std::string_view name) const {
  const EffectRow* row = client_.get<ScreenRows>().effectRowFor(name);
  return row && row->bgdraw == 0;
}

void Screens::checkUi2GameBg(std::string_view name, bool opening) {
  auto& ext = client_.host().extension();
  for (const auto& [other, proxy] : client_.get<ScreenRegistry>().open) {
    if (other == name || !proxy || !proxy->alive() || !proxy->form->isVisible()) continue;
    if (isFullScreen(other)) {
      ext.openUiNotDraw(true);
      return;
    }
  }
  if (isFullScreen(name)) ext.openUiNotDraw(opening);
}

bool Screens::isOutArea(const host::Widget& node, float x, float y) const {
  // rectField: the lower-left corner in world space, the size times the UI layer's scale.
  host::Point origin = node.convertToWorldSpace({0, 0});
  host::Size size = node.getContentSize();
  float sx = 1, sy = 1;
  if (auto layer = client_.host().windows().getLayer(host::LayerId::Ui)) {
    sx = layer->getScaleX();
    sy = layer->getScaleY();
  }
  float xMax = origin.x + size.width * sx, yMax = origin.y + size.height * sy;
  bool inside = x > origin.x && x < xMax && y > origin.y && y < yMax;
  return !inside;
}

void Screens::ClickOutSide_CloseForm(const ProxyPtr& proxy, float x, float y) {
  if (!proxy || !proxy->form || !proxy->widget || !proxy->widget->isLive()) return;
  client_.log().line("ClickOutSide_CloseForm From Name : " + proxy->xmlName);
  if (isOutArea(*proxy->widget, x, y)) close(proxy);
}

}  // namespace pilgrim
