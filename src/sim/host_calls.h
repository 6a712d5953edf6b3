// The host calls the headless host writes to its journal as "Object.method": what a scenario's
// `expect host` can look for. ExtensionLib and CGame also pass other methods through by name
// (`ExtensionLib.setRoleFlowers`): the host contract (docs/host.md) names the ones the layer
// makes, and only those are calls the host has.
#pragma once

#include <string_view>
#include <vector>

namespace pilgrim::sim {

// The fixed calls, in name order.
const std::vector<std::string_view>& hostCalls();
// The objects that pass methods through by name, and the methods the layer passes through them
// ("CGame.changeEquipSystem"), in name order.
const std::vector<std::string_view>& passThroughObjects();
const std::vector<std::string_view>& passThroughCalls();
// The values a call is journaled with, as words ("SKELETON ANIMATION LOOP", "[URL] NAME" for a
// call with two forms, "" for none, "VALUE..." for a call passed through as it comes).
std::string_view hostCallValues(std::string_view call);
// Whether "Object.method" is a call the headless host journals.
bool isHostCall(std::string_view what);

}  // namespace pilgrim::sim
