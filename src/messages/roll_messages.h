// Floating messages: short texts over every screen, on the host's roll layer, that rise and fade.
//
// Two channels, each with a waiting queue, the texts on the screen (oldest first) and a per-frame
// pump that starts one text at a time. The first channel (every style but -2 and -3) shows a text
// at once, holds it 1.1 s and lets it rise and fade; older texts are pushed up or sent off early
// when new ones crowd in. The second channel (-2, -3) starts each text at a given point and lets
// it rise at once; a text waits until the one before it has risen 45 above the start. Styles -1
// and -2 draw no background frame.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/value.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

struct RollItem {
  std::string text;
  // Design-space points (1280 x 720, origin bottom-left); missing ones take the channel's.
  std::optional<float> startX, startY, midY, endY;
};

class RollMessages {
 public:
  // Texts waiting per channel; past it the oldest waiting text is dropped, so a flood of server
  // texts cannot grow memory without end.
  static constexpr std::size_t kQueueCap = 50;
  static constexpr const char* kLayout = "fudongtishi";

  explicit RollMessages(Client& client);
  ~RollMessages();
  RollMessages(const RollMessages&) = delete;
  RollMessages& operator=(const RollMessages&) = delete;

  // msgBoxRoll_main: queues the items with the style and starts the channel's pump.
  void msgBoxRoll_main(std::vector<RollItem> items, int style = 0);
  void msgBoxRoll_main(const std::string& text, int style = 0);
  // The host's "msgBoxRoll_main"(text or items, style): nil floats nothing.
  void msgBoxRoll_entry(const Value& items, std::optional<int> style);
  // The items of a value as the host and by-name callers give it: a text, a number, or a list
  // of items, each a text, a number, a list whose first element is the text, or a table with
  // the text at "1" (or "text") and the points `startX`, `startY`, `midY`, `endY`.
  static std::vector<RollItem> itemsOf(const Value& v);
  // "加速功能将在" + level + "级后开启", style 0.
  void msgBoxRoll_battleSpeed(const Value& level);
  // Clears the second channel: its texts leave the screen at once.
  void Close_RollMsg();
  // Empties both channels' queues and lists and stops both pumps; texts on the screen finish.
  void ExitGame_RollMsg();

  // ----- what a channel (0 first, 1 second) holds now
  std::size_t waiting(int channel) const { return channels_[channel].queue.size(); }
  std::size_t onScreen(int channel) const { return channels_[channel].shown.size(); }
  bool pumping(int channel) const { return channels_[channel].pump.has_value(); }
  // The form of the k-th text on the screen (oldest first).
  host::WidgetPtr form(int channel, std::size_t k) const;
  // The moving node of the k-th text (holds the text and the frame).
  host::WidgetPtr mover(int channel, std::size_t k) const;

 private:
  struct Waiting {
    RollItem item;
    int style = 0;
  };
  struct Shown {
    std::string text;
    float startX = 0, startY = 0, midY = 0, endY = 0;
    host::WidgetPtr form, mover;
    float height = 40;
    bool holding = false;
  };
  using ShownPtr = std::shared_ptr<Shown>;
  struct Channel {
    std::deque<Waiting> queue;
    std::vector<ShownPtr> shown;
    std::optional<std::int64_t> pump;
  };

  static int channelOf(int style) { return style == -2 || style == -3 ? 1 : 0; }
  void startPump(int ch);
  void endPump(int ch);
  void tick(int ch);
  void showStep(int ch);
  void makeRoom(Channel& c, float startY);
  void leave(int ch, const ShownPtr& s);
  void remove(int ch, Shown* s);
  host::WidgetPtr rollLayer();

  Client& client_;
  Channel channels_[2];
  host::WidgetPtr rollLayer_;
  // Actions and countdowns hold this weakly: after the layer is gone they do nothing.
  std::shared_ptr<RollMessages*> self_;
};

}  // namespace pilgrim
