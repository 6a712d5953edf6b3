// Start-up: the fixed module order and the host entry points.
#pragma once

#include <array>
#include <string_view>

namespace pilgrim {

// One named entry point: the name the host calls and the operation it runs.
struct EntryPoint {
  std::string_view name;
  std::string_view operation;
};

// The 46 entry points, registered with the host in this order.
extern const std::array<EntryPoint, 46> kEntryPoints;
// The entry module the host loads: its own body runs once the module order has loaded.
inline constexpr std::string_view kEntryModule = "regist";
// The module load order (a name listed twice is loaded once).
extern const std::array<std::string_view, 149> kModuleOrder;
// The source folders added to the module search path, in order.
extern const std::array<std::string_view, 42> kSourceFolders;

}  // namespace pilgrim
