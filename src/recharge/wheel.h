// The lucky wheel's records (`choujiangHandle`): the wheel record `choujiangDraw` (the event's
// description, the draws left, whether more draws may be asked for, the prize level and result of
// the last draw) and the winners queue `choujiangHJ` the ticker shows from its front. Both start
// empty at every opening. The readers only store: the completion of the request that caused a
// push redraws, and a winners report starts the open screen's ticker.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/changes.h"
#include "host/value.h"

namespace pilgrim {

class Client;
class Proxy;

namespace recharge {

struct WheelRecord {
  std::string desc;          // rich-text markup or plain text
  std::int64_t times = 0;    // draws left
  std::int64_t ishidden = 0; // 0: the add-draws button shows
  std::int64_t level = 0;    // prize level of the last draw
  std::string result;        // result text of the last draw
};

enum class WheelChange { Winners };

class WheelHandle {
 public:
  static constexpr int kSectors = 12;
  static constexpr int kSectorDegrees = 30;
  static constexpr std::int64_t kNoDrawId = -1;

  explicit WheelHandle(Client& client);

  // `choujiang_01_Open(id)`: empties the record and the queue and asks for the wheel (-1 when no
  // id is given); the completion opens the screen.
  void choujiang_01_Open(std::optional<std::int64_t> id);
  // UI_TYPE_VIEW_LUCKYDRAW (`getgetInitData`): kind 0 the opening, 1 more draws, any other a
  // draw. A push that ends early changes nothing.
  void getgetInitData(std::int64_t code);
  // UI_TYPE_LUCKYDRAW_REPORT (`getHuojiangData`): winner lines joining the queue; the open
  // screen's ticker starts when there are any.
  void getHuojiangData(std::int64_t code);

  // `choujiangStart`: C_UI_LUCKY_DRAW; the server judges the draws left.
  void choujiangStart(std::function<void()> done, const std::shared_ptr<Proxy>& owner,
                      std::function<void()> failed);
  // `addTimes`: C_UI_ADD_LUCKYDRAW_TIMES.
  void addTimes(std::function<void()> done, const std::shared_ptr<Proxy>& owner);
  // The winners poll: C_UI_VIEW_LUCKY_RECORD, answered by a report push only.
  void askWinners();

  // The sectors a prize level stops in; a level outside 0-8 has those of level 0.
  static const std::vector<int>& sectorsOf(std::int64_t level);
  // `returnIndexByLevel`: one of the level's sectors, each as likely, from the host's random
  // source.
  int returnIndexByLevel(std::int64_t level);
  // The pointer's angle within sector k: 30 k - 10 to 30 k + 10, clear of the borders.
  std::int64_t angleIn(int sector);

  const WheelRecord& choujiangDraw() const { return draw_; }
  // The winners queue, oldest first: a list of texts that the ticker consumes from the front
  // while new lines join its end.
  const Value& choujiangHJ() const { return winners_; }
  std::vector<std::string> winners() const;

  // The change of account.
  void forget();

  Changes<WheelChange> changes;

 private:
  void clear();
  Client& client_;
  WheelRecord draw_;
  Value winners_;
};

}  // namespace recharge
}  // namespace pilgrim
