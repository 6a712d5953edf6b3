// The host calls the headless host writes to its journal as "Object.method": what a scenario's
// `expect host` can look for. ExtensionLib and CGame also pass any other method through
// (`ExtensionLib.setRoleFlowers`), so every method of those two objects is a call the host has.
#pragma once

#include <string_view>
#include <vector>

namespace pilgrim::sim {

// The fixed calls, in name order.
const std::vector<std::string_view>& hostCalls();
// The objects whose every method is passed through.
const std::vector<std::string_view>& passThroughObjects();
// Whether "Object.method" is a call the headless host journals.
bool isHostCall(std::string_view what);

}  // namespace pilgrim::sim
