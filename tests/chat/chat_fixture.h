// A game with the chat: chat pushes written as the server writes them, and the player's id.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "chat/chat_handle.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {

inline constexpr std::int64_t kOwnId = 1001;

// One message of a chat push: kind 0 text (1 voice and 2 links write their fields first).
struct ChatLine {
  std::int64_t channel = 0;
  std::int64_t sender = 2002;
  std::string name = "李四";
  std::string content = "<P><S s='20' t='hi' r='0' g='180' b='255' /></P>";
  std::int64_t vip = 3;
  std::int64_t level = 45;
  std::int64_t kind = 0;
  std::string file;       // voice
  std::int64_t seconds = 0;
  std::int64_t entry = 0;  // links: one link of that entry
  std::string format;
  std::function<void(sim::PushWriter&)> values;

  void write(sim::PushWriter& w) const {
    w.b(kind);
    if (kind == 1) w.s(file).h(seconds);
    if (kind == 2) {
      w.b(1).b(entry).s(format);
      if (values) values(w);
    }
    w.b(channel).i(sender).w(name).s("head_7").b(vip).h(level).w(content);
  }
};

struct ChatGame {
  Harness h;
  // The floating messages raised, as the layer tells its observer.
  std::vector<std::string> floats;
  ChatGame() {
    h.host.gameCore().hero.props[0] = kOwnId;
    h.client.setObserver([this](std::string_view what, const List& v) {
      if (what == "float" && !v.empty()) floats.push_back(v[0].to_display());
    });
  }
  chat::ChatHandle& chat() { return h.client.get<chat::ChatHandle>(); }
  void push(const std::vector<ChatLine>& lines) {
    sim::PushWriter w;
    w.b(static_cast<std::int64_t>(lines.size()));
    for (const auto& l : lines) l.write(w);
    h.push(modcode::CHAT_MOD, w);
  }
  // The host pulls every waiting message.
  void pullAll() {
    while (chat().waiting() > 0) h.entry("popChatMsg");
  }
  void receive(const std::vector<ChatLine>& lines) {
    push(lines);
    pullAll();
  }
};

}  // namespace pilgrim::testing
