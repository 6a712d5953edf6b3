// The hero's values the screens show, by name: `kit::Hero(client).gold()`. A value the hero has
// none of reads 0.
#pragma once

#include <cstdint>

namespace pilgrim {
class Client;
namespace host {
class GameHero;
}
}  // namespace pilgrim

namespace pilgrim::kit {

class Hero {
 public:
  explicit Hero(Client& client);
  std::int64_t copper() const;
  std::int64_t gold() const;
  std::int64_t level() const;
  std::int64_t vip() const;

 private:
  std::int64_t value(int id) const;
  host::GameHero& hero_;
};

}  // namespace pilgrim::kit
