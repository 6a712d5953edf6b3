/*
 * Builds timed actions as plain records and wraps common widget work: lookups by tag, list filling
 * from an XML layout, picture states. The action builders get a fresh record from one private
 * helper and set the fields their kind uses. Nothing here runs an action, so callers nest them
 * with the sequence, spawn and repeat builders and hand on the finished tree. The widget helpers
 * keep no state of their own and act directly on the nodes passed in.
 */
#include "login/ui_util.h"

#include "core/client.h"

namespace pilgrim::login::ui {

namespace {
std::shared_ptr<host::Action> make(host::Action::Kind kind, double seconds = 0) {
  auto a = std::make_shared<host::Action>();
  a->kind = kind;
  a->duration = seconds;
  return a;
}
}  // namespace

ActionPtr moveTo(double seconds, host::Point to) {
  auto a = make(host::Action::Kind::MoveTo, seconds);
  a->a = to;
  return a;
}
ActionPtr scaleTo(double seconds, float s) {
  auto a = make(host::Action::Kind::ScaleTo, seconds);
  a->sx = a->sy = s;
  return a;
}
ActionPtr rotateTo(double seconds, float degrees) {
  auto a = make(host::Action::Kind::RotateTo, seconds);
  a->angle = degrees;
  return a;
}
ActionPtr fadeTo(double seconds, int op) {
  auto a = make(host::Action::Kind::FadeTo, seconds);
  a->opacity = op;
  return a;
}
ActionPtr delay(double seconds) { return make(host::Action::Kind::Delay, seconds); }
// Stores the guard's wrapped form of the callback rather than the bare function, so the guard
// stands between the timed action and the caller's code.
ActionPtr call(const Guard& guard, std::function<void()> fn) {
  auto a = make(host::Action::Kind::Call);
  a->fn = guard.wrap("the end of a timed action", std::move(fn));
  return a;
}
ActionPtr show() { return make(host::Action::Kind::Show); }
ActionPtr hide() { return make(host::Action::Kind::Hide); }
ActionPtr sequence(std::vector<ActionPtr> children) {
  auto a = make(host::Action::Kind::Sequence);
  a->children = std::move(children);
  return a;
}
ActionPtr spawn(std::vector<ActionPtr> children) {
  auto a = make(host::Action::Kind::Spawn);
  a->children = std::move(children);
  return a;
}
ActionPtr repeatForever(ActionPtr child) {
  auto a = make(host::Action::Kind::RepeatForever);
  a->children = {std::move(child)};
  return a;
}
// Tags a shallow copy: the action passed in keeps its own tag, while both share the same child
// actions. The argument is dereferenced, so it must not be null.
ActionPtr tagged(ActionPtr action, int tag) {
  auto a = std::make_shared<host::Action>(*action);
  a->tag = tag;
  return a;
}

host::WidgetPtr byTag(const host::WidgetPtr& form, int tag) {
  if (!form) return nullptr;
  if (tag == 1) return form;
  return form->getNodeByTag(tag);
}

host::WidgetPtr childByTag(const host::Widget& node, int tag) {
  for (const auto& c : node.getChildren()) {
    if (c->getTag() == tag) return c;
  }
  return nullptr;
}

// Looks up again after each removal, so several direct children with the same tag all go; deeper
// nodes are left alone.
void removeChildByTag(host::Widget& node, int tag) {
  while (auto c = childByTag(node, tag)) node.removeChild(*c);
}

// One byte per channel, red highest: 0xFFF001 gives 255, 240, 1.
host::Color3 rgb(int hex) { return {(hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF}; }

void fillRows(Client& client, host::Widget& list, const std::string& layout, int count,
              const std::function<void(const host::WidgetPtr&, int)>& fill) {
  list.removeListNodeAll();
  for (int i = 0; i < count; ++i) {
    auto row = client.host().factory().CreateLightUI("xml/" + layout + ".xml");
    if (!row) {
      client.log().formatLog("Open form by xml %s failure!", ("xml/" + layout + ".xml").c_str());
      return;
    }
    // The row is filled before it joins the list, so rowOf cannot find it from inside the fill
    // callback; use the index passed instead.
    fill(row, i);
    list.addNode(row);
  }
  list.RefreshLayout();
}

int rowOf(const host::Widget& list, const host::Widget* node) {
  // Climbs from the node through its parents, so a widget deep inside a row still finds that row.
  for (; node; node = node->getParent()) {
    for (int i = 0; i < list.getListNodeCount(); ++i) {
      if (list.getNodeByIndex(i).get() == node) return i;
    }
  }
  return -1;
}

host::WidgetPtr playParticle(Client& client, host::Widget& parent, int id, float x, float y) {
  return client.host().particleUtils().playParticleWithId(id, &parent, x, y);
}

void setPicture(host::Widget& w, const std::string& atlas, int id) {
  host::Picture p;
  p.atlas = atlas;
  p.id = id;
  w.setWidgetState(0, p);
}

void setBtnBackground(host::Widget& w, const std::string& atlas, int id) {
  host::Picture p;
  p.atlas = atlas;
  p.id = id;
  w.setWidgetState(0, p);
  w.setWidgetState(1, p);
}

}  // namespace pilgrim::login::ui
