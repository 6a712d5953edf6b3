// Small drawing helpers the login road and the notice banners share: actions as plain data,
// lookups by tag, list rows made from their layouts, particles and picture states.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/guard.h"
#include "host/action.h"
#include "host/widget.h"

namespace pilgrim {
class Client;
}

namespace pilgrim::login::ui {

using host::ActionPtr;

ActionPtr moveTo(double seconds, host::Point to);
ActionPtr scaleTo(double seconds, float s);
ActionPtr rotateTo(double seconds, float degrees);
ActionPtr fadeTo(double seconds, int opacity);
ActionPtr delay(double seconds);
ActionPtr call(const Guard& guard, std::function<void()> fn);
ActionPtr show();
ActionPtr hide();
ActionPtr sequence(std::vector<ActionPtr> children);
ActionPtr spawn(std::vector<ActionPtr> children);
ActionPtr repeatForever(ActionPtr child);
ActionPtr tagged(ActionPtr action, int tag);

// The node of `tag` in the form that holds `node` (the node itself when it is a form).
host::WidgetPtr byTag(const host::WidgetPtr& form, int tag);
// The direct child of `node` with that tag, or null.
host::WidgetPtr childByTag(const host::Widget& node, int tag);
void removeChildByTag(host::Widget& node, int tag);

// Opacity as a fraction (0-1) of full.
inline int opacity(double fraction) { return static_cast<int>(fraction * 255 + 0.5); }
host::Color3 rgb(int hex);

// Replaces the rows of a list with `count` rows of `layout`, each filled by fill(row form, i).
void fillRows(Client& client, host::Widget& list, const std::string& layout, int count,
              const std::function<void(const host::WidgetPtr&, int)>& fill);
// The 0-based row of `list` whose form holds `node`, or -1.
int rowOf(const host::Widget& list, const host::Widget* node);

// A particle played in `parent` at (x, y); null when the host has none of that id.
host::WidgetPtr playParticle(Client& client, host::Widget& parent, int id, float x, float y);
// State 0 of the widget shows picture `id` of `atlas`.
void setPicture(host::Widget& w, const std::string& atlas, int id);
// The normal and pressed states of a button show picture `id` of `atlas`.
void setBtnBackground(host::Widget& w, const std::string& atlas, int id);

}  // namespace pilgrim::login::ui
