// The openers of the forge's screens, which the forge's records and the weapon-glow button call.
#pragma once

#include <cstdint>
#include <optional>

namespace pilgrim {
class Client;
}

namespace pilgrim::forge {

class ForgeScreens {
 public:
  explicit ForgeScreens(Client& client) : client_(client) {}
  // Opens the forge screen, or shows the open one, on a tab (0 strengthen, 1 star-up, 2 gem
  // inlay), a member and a piece (from 0); each defaults to 0.
  void Strengthen_Main(std::optional<std::int64_t> tab, std::optional<std::int64_t> member,
                       std::optional<std::int64_t> piece);
  // Opens the weapon-glow preview.
  void guangwu_Main();

 private:
  Client& client_;
};

}  // namespace pilgrim::forge
