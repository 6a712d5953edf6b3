// Start-up: the fixed module order and the host entry points.
#pragma once

#include <array>
#include <string_view>

#include "core/operations.h"

namespace pilgrim {

// One named entry point: the name the host calls and, while no feature binds the entry
// (`Client::entries`), the operation it calls by name.
struct EntryPoint {
  std::string_view name;
  std::string_view operation;
};

// The host's entry points that are built: a feature's install binds each straight to the member
// that answers it, under the entry's own name, one line each
// (`client.get<HostEntries>().bind("_initMainface", &Mainface::mainface_init_com)`); no named
// operation stands behind it. Start-up registers every entry with the host; an entry nothing
// binds calls its operation by name and is listed as unresolved.
class HostEntries : public Operations {
 public:
  explicit HostEntries(Client& client);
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
