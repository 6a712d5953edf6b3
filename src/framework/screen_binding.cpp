/*
 * Turns declared screen bindings into event registrations on live widgets. `BinderBase::add`
 * either records an event, prepares it with its tag, or registers it at once on the widget that
 * the tag table names. `attachBinding` replays a prepared list onto the form of each open, so the
 * name lookup is done only while preparing. `ScreenCatalogue` keeps the bindings sorted by layout
 * name, and `initScreenForm` finds one there, makes its proxy and then wires the form.
 */
#include "framework/screen_binding.h"

#include <algorithm>
#include <array>

#include "core/client.h"

namespace pilgrim {

std::string_view eventSuffix(host::EventKind kind, int id) {
  // The order must match the values of `TouchEvent`, since the id is the index: 3 gives
  // "TouchUpInside".
  static constexpr std::array<std::string_view, 7> kTouch{
      "TouchDown",      "TouchDragInside",    "TouchDragOutside", "TouchUpInside",
      "TouchUpOutside", "TouchDownUp_NoDrag", "TouchLongTime"};
  switch (kind) {
    case host::EventKind::Touch:
      return id >= 0 && id < static_cast<int>(kTouch.size()) ? kTouch[id] : std::string_view{};
    case host::EventKind::ListIndex: return id == 0 ? "IndexSelected" : "";
    case host::EventKind::TextField:
      return id == 0 ? "ReturnDetach" : id == 1 ? "DeleteBackward" : id == 2 ? "TextChanged" : "";
    case host::EventKind::CheckState: return "CheckStateChanged";
    case host::EventKind::TabIndex: return "IndexChanged";
    case host::EventKind::PageExchange: return "PageExchange";
  }
  return {};
}

BinderBase::BinderBase(Client* client, std::string screen, host::WidgetPtr form, ProxyPtr proxy,
                       const TagTable* tags)
    : client_(client),
      screen_(std::move(screen)),
      form_(std::move(form)),
      proxy_(std::move(proxy)),
      tags_(tags) {}

// Screen "juese", widget "KXWidget12" and touch id 3 give "juese_KXWidget12_Event_TouchUpInside".
// An id without a suffix leaves the name ending in "_Event_".
std::string BinderBase::generatedName(std::string_view widget, host::EventKind kind,
                                      int id) const {
  std::string name = screen_;
  name += '_';
  name += widget;
  if (kind == host::EventKind::TextField) name += "_TextField_IME";
  name += "_Event_";
  name += eventSuffix(kind, id);
  return name;
}

void BinderBase::add(std::string_view widget, host::EventKind kind, int id,
                     std::string handlerName, Treller::Handler handler) {
  // Tested before the form is: a preparing binder may hold a form but no proxy, so it must return
  // before anything is registered. A widget absent from the table keeps tag 0, which
  // `attachBinding` later reports as missing.
  if (prepare_) {
    PreparedEvent ev{std::string(widget), 0, kind, id, std::move(handlerName), std::move(handler)};
    if (tags_) {
      if (auto it = tags_->find(widget); it != tags_->end()) ev.tag = it->second.tag;
    }
    prepare_->events.push_back(std::move(ev));
    return;
  }
  declared_.push_back(EventBinding{std::string(widget), kind, id, handlerName});
  // A recording binder may have a null client and no tag table, so nothing below may run for it.
  if (recording()) return;
  host::WidgetPtr node;
  if (tags_) {
    if (auto it = tags_->find(widget); it != tags_->end()) {
      node = client_->get<TagAllocator>().get_child_bydesc(form_.get(), it->second);
    }
  }
  if (!node) {
    missing_.emplace_back(widget);
    client_->log().formatLog("[binding] %s: widget %s not found, %s not bound", screen_,
                             std::string(widget), handlerName);
    return;
  }
  // A page's handlers are tasks of its owner.
  ProxyPtr taskOwner = proxy_;
  // Only the task's owner changes here; the handler finds the page through the weak pointer that
  // `Binder::on` bound into it.
  if (auto* page = dynamic_cast<PageBase*>(proxy_.get())) taskOwner = page->ownerProxy();
  node->registerEventHandler(kind, id, handlerName,
                             client_->treller().create_reg_callback(taskOwner, std::move(handler)));
}

std::vector<std::string> attachBinding(Client& client, const PreparedBinding& binding,
                                       const host::WidgetPtr& form, const ProxyPtr& proxy) {
  std::vector<std::string> missing;
  if (!form) return missing;
  auto& treller = client.treller();
  for (const PreparedEvent& ev : binding.events) {
    // Tag 0 marks a widget that was unknown at preparation, so the form is not asked for it. One
    // missing widget does not stop the rest from being wired.
    host::WidgetPtr node = ev.tag > 0 ? form->getNodeByTag(ev.tag) : nullptr;
    if (!node) {
      missing.push_back(ev.widget);
      client.log().formatLog("[binding] %s: widget %s not found, %s not bound", binding.screen,
                             ev.widget, ev.handlerName);
      continue;
    }
    node->registerEventHandler(ev.kind, ev.id, ev.handlerName,
                               treller.create_reg_callback(proxy, ev.handler));
  }
  return missing;
}

namespace {

// A global operation run as a widget handler.
Task callOperation(Client* c, std::string opName, ProxyPtr p, host::WidgetEvent ev) {
  // The operation is looked up by name when the event fires, not when it is bound. A touch without
  // a widget still passes four arguments, the last one empty, so positions stay fixed.
  List args{Value(p)};
  if (ev.kind == host::EventKind::Touch) {
    args.push_back(Value(static_cast<double>(ev.x)));
    args.push_back(Value(static_cast<double>(ev.y)));
    args.push_back(ev.widget ? Value(ev.widget->shared_from_this()) : Value());
  } else {
    args.push_back(Value(ev.index));
  }
  c->ops().call(opName, args);
  co_return;
}

}  // namespace

void BinderBase::operation(std::string_view widget, host::EventKind kind, int id,
                           std::string opName, std::string handlerName) {
  if (handlerName.empty()) handlerName = opName;
  Treller::Handler h;
  // While recording, the handler stays empty; `add` then keeps only the names.
  if (!recording()) {
    h = TaskHandler::bind(&callOperation, client_, opName);
  }
  add(widget, kind, id, std::move(handlerName), std::move(h));
}

namespace {
bool byName(const std::shared_ptr<const ScreenBinding>& b, std::string_view name) {
  return b->name < name;
}
}  // namespace

void ScreenCatalogue::add(std::shared_ptr<const ScreenBinding> binding) {
  // Inserting at the lower bound keeps the order that the binary search in `find` depends on.
  auto pos = std::lower_bound(bindings_.begin(), bindings_.end(), binding->name, byName);
  if (pos != bindings_.end() && (*pos)->name == binding->name) {
    // One binding per layout: a second one is a build fault the catalogue test reports.
    duplicates_.push_back(binding->name);
    return;
  }
  bindings_.insert(pos, std::move(binding));
}

const ScreenBinding* ScreenCatalogue::find(std::string_view layout) const {
  auto pos = std::lower_bound(bindings_.begin(), bindings_.end(), layout, byName);
  // The lower bound may be a neighbour: searching "b" among "a" and "c" lands on "c", so the name
  // is compared before it is returned.
  return pos != bindings_.end() && (*pos)->name == layout ? pos->get() : nullptr;
}

ProxyPtr initScreenForm(Client& client, const std::string& layout, const host::WidgetPtr& form) {
  const ScreenBinding* b = client.get<ScreenCatalogue>().find(layout);
  if (!b || !form) return nullptr;
  // A layout without a screen class still gets a plain `Screen` to hold its form and tags.
  ProxyPtr proxy = b->make ? b->make(client) : client.treller().create_proxy_as<Screen>(client);
  proxy->form = form;
  proxy->TagList = client.get<TagAllocator>().sharedTagTable(layout, *form);
  if (b->registerScript) b->registerScript(client, form, proxy);
  return proxy;
}

}  // namespace pilgrim
