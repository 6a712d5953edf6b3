// Server pushes: `handlemoudle` reads the 16-bit module code, runs a hook registered for it and
// then the one handler operation that the dispatch table names for that code.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace pilgrim {

class Client;
class ModuleHooks;

namespace dispatch {
enum class Pass { None, Code };   // whether the module code is the operation's argument
enum class Call { Method, Plain };  // member called on its table, or plainly

struct Row {
  int row = 0;
  std::uint16_t module = 0;
  std::string_view moduleName;  // empty for the bare codes 705 and 539
  std::string_view operation;   // "Table.member" or a global function; "nothing" for row 7
  Pass pass = Pass::None;
  Call call = Call::Plain;
};

inline constexpr std::size_t kRowCount = 174;
// The rows in match order.
const std::array<Row, kRowCount>& rows();
// Rows whose operation the layer never defines; their pushes are logged and dropped.
bool neverDefined(const Row& row);
// Row 7: the push is taken and its body left unread.
bool readsNothing(const Row& row);
}  // namespace dispatch

class PushDispatch {
 public:
  explicit PushDispatch(Client& client);

  // One push, read from the network service.
  void handlemoudle();
  // The first row of a module code, or null.
  const dispatch::Row* rowFor(std::uint16_t code) const;

 private:
  void callRow(const dispatch::Row& row);
  Client& client_;
  ModuleHooks& hooks_;
  std::unordered_map<std::uint16_t, const dispatch::Row*> first_;
};

}  // namespace pilgrim
