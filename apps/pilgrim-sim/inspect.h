// What the scenario runner reads of the headless host and the layer: screens, widgets by handler,
// name or tag, the texts and pictures they show.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/sim_host.h"

namespace pilgrim {
class Client;
}

namespace pilgrim::scenario::inspect {

bool layoutExists(sim::Host& host, const std::string& name);
// The form of the registered instance of a screen, else the newest live form of that layout.
sim::NodePtr screenRoot(sim::Host& host, Client& client, const std::string& name);

struct Target {
  sim::NodePtr node;
  const sim::Binding* binding = nullptr;  // when found by its handler's name
  std::string error;
};
// A widget by handler name, layout name or #tag; `LIST[ROW]/...` goes into a list row and
// `CHILD/...` into a child form.
Target findTarget(const sim::NodePtr& root, const std::string& path);

host::Point center(const sim::Node& node);
bool contains(const sim::Node& node, host::Point p);
// Texts of the visible, live widgets under a node (rows and child forms too).
std::vector<std::string> visibleTexts(sim::Node& root);
// The picture a widget shows: its current state's, else its normal state's.
std::optional<host::Picture> shownPicture(const sim::Node& node);
// The screen name on top of the screen stack, or "".
std::string topScreen(Client& client);

struct ScreenInfo {
  std::string name;
  int widgets = 0;  // widgets of its layout; -1 when the layout cannot be loaded
  int bound = 0;    // widgets its binding uses
};
// Every screen binding of this build.
std::vector<ScreenInfo> screens(sim::Host& host);

}  // namespace pilgrim::scenario::inspect
