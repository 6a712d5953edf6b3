/*
 * Floats short texts on the roll layer through two channels, each with a waiting queue, a list of
 * shown texts and a pump. msgBoxRoll_main queues the items and starts the pump; a tick shows at
 * most one text, and a tick that finds the queue empty ends the pump. Channel 0 holds a text where
 * it starts, pushes older ones up and then lets it leave; channel 1 rises from the first moment
 * and keeps the next text waiting until there is room. The timed actions that finish a text hold
 * the text strongly and this object weakly.
 */
#include "messages/roll_messages.h"

#include "framework/screens.h"
#include "layouts/fudongtishi.h"
#include "messages/install.h"

#include <algorithm>

#include "core/startup.h"
#include "core/client.h"
#include "framework/countdown.h"
#include "framework/feature_hooks.h"
#include "framework/screen_binding.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/richtext.h"
#include "host/action.h"

namespace pilgrim {

namespace {

// Per channel: default start height, end offset above the start, and the spacing step a new
// text needs above the start before it may show (first channel) or start (second channel).
constexpr float kStartX = 640;
constexpr float kStartY[2] = {380, 400};
constexpr float kEndOffset[2] = {200, 150};
// Only channel 1 moves by way of the middle height: by default 400, 500, 550. That is 100 in 0.8 s
// and 50 in 0.4 s, the same average speed on both stretches.
constexpr float kMidOffset = 100;
constexpr float kSpacing[2] = {24 + 10, 35 + 10};
constexpr float kMinHeight = 40;
constexpr float kTextWidth = 1280;
constexpr int kPlainSize = 24;
constexpr int kHoldTag = -100;
// In seconds. A channel 0 text left to itself lasts 1.1 + 0.8 = 1.9, a channel 1 text 0.8 + 0.4 =
// 1.2.
constexpr double kHold = 1.1, kLeave0 = 0.8, kRise1 = 0.8, kLeave1 = 0.4, kPushUp = 0.2;

const char* const kBattleMagicDesc1 = "神通不足无法使用法宝";
const char* const kBattleMagicDesc2 = "每场战斗只能使用一次法宝";

host::ActionPtr moveTo(float x, float y, double d) {
  auto a = std::make_shared<host::Action>();
  a->kind = host::Action::Kind::MoveTo;
  a->a = {x, y};
  a->duration = d;
  return a;
}
host::ActionPtr fadeOut(double d) {
  auto a = std::make_shared<host::Action>();
  a->kind = host::Action::Kind::FadeThrough;
  a->values = {1, 0};
  a->duration = d;
  return a;
}
host::ActionPtr delay(double d) {
  auto a = std::make_shared<host::Action>();
  a->kind = host::Action::Kind::Delay;
  a->duration = d;
  return a;
}
host::ActionPtr call(const Guard& guard, std::function<void()> fn) {
  auto a = std::make_shared<host::Action>();
  a->kind = host::Action::Kind::Call;
  a->fn = guard.wrap("the end of a timed action", std::move(fn));
  return a;
}
host::ActionPtr sequence(std::vector<host::ActionPtr> children, int tag = 0) {
  auto a = std::make_shared<host::Action>();
  a->kind = host::Action::Kind::Sequence;
  a->children = std::move(children);
  a->tag = tag;
  return a;
}

// The text form of a value: numbers in decimal, booleans as true/false.
std::string textOf(const Value& v) {
  if (v.is_text()) return v.as_text();
  if (v.is_number() || v.is_bool()) return v.to_display();
  return {};
}

// An absent point stays unset so that showStep puts in the default; a 0 is a number and is kept.
std::optional<float> pointOf(const Value& t, std::string_view name) {
  Value v = t.field(name);
  if (!v.is_number()) return std::nullopt;
  return static_cast<float>(v.as_number());
}

}  // namespace

// self_ is a token that dies with this object: a callback that cannot lock its weak copy has
// nothing left to call.
RollMessages::RollMessages(Client& client)
    : client_(client),
      rollLayer_(client.host().windows().getLayer(host::LayerId::RollHint)),
      self_(std::make_shared<RollMessages*>(this)) {}

// Pumps and actions still scheduled hold `self_` weakly and do nothing from here on.
RollMessages::~RollMessages() = default;

host::WidgetPtr RollMessages::rollLayer() {
  if (!rollLayer_) rollLayer_ = client_.host().windows().getLayer(host::LayerId::RollHint);
  return rollLayer_;
}

// A list gives its elements as items, any other set value is a single item. An element that is
// itself a list counts with its first entry only, so a list of "a" and ("b", "c") floats "a" and
// "b".
std::vector<RollItem> RollMessages::itemsOf(const Value& v) {
  std::vector<RollItem> out;
  auto one = [&](const Value& item) {
    RollItem r;
    if (item.is_text() || item.is_number() || item.is_bool()) {
      r.text = textOf(item);
    } else if (item.is_list()) {
      if (item.as_list().empty()) return;
      r.text = textOf(item.as_list().front());
    } else if (item.is_table()) {
      Value t = item.field("1");
      if (t.is_nil()) t = item.field("text");
      r.text = textOf(t);
      r.startX = pointOf(item, "startX");
      r.startY = pointOf(item, "startY");
      r.midY = pointOf(item, "midY");
      r.endY = pointOf(item, "endY");
    } else {
      return;  // an item that is not set
    }
    out.push_back(std::move(r));
  };
  if (v.is_list()) {
    for (const auto& item : v.as_list()) one(item);
  } else if (!v.is_nil()) {
    one(v);
  }
  return out;
}

void RollMessages::msgBoxRoll_main(const std::string& text, int style) {
  RollItem item;
  item.text = text;
  msgBoxRoll_main(std::vector<RollItem>{std::move(item)}, style);
}

void RollMessages::msgBoxRoll_entry(const Value& items, std::optional<int> style) {
  if (!items.is_nil()) msgBoxRoll_main(itemsOf(items), style.value_or(0));
}

void RollMessages::msgBoxRoll_main(std::vector<RollItem> items, int style) {
  if (items.empty()) return;
  int ch = channelOf(style);
  Channel& c = channels_[ch];
  for (auto& item : items) {
    if (item.text == "battleMagicDesc1") item.text = kBattleMagicDesc1;
    if (item.text == "battleMagicDesc2") item.text = kBattleMagicDesc2;
    client_.observe("float", {Value(item.text)});
    // Makes room before the push, so the queue stays within kQueueCap and the newest text is the
    // one that gets in.
    if (c.queue.size() >= kQueueCap) {
      client_.log().line("floating messages: queue full, oldest waiting text dropped: " +
                         c.queue.front().item.text);
      c.queue.pop_front();
    }
    c.queue.push_back(Waiting{std::move(item), style});
  }
  // The host's reset ends every countdown; a pump that ended that way is started again.
  if (!c.pump || !client_.get<Countdowns>().running(static_cast<int>(*c.pump))) startPump(ch);
}

void RollMessages::msgBoxRoll_battleSpeed(const Value& level) {
  msgBoxRoll_main("加速功能将在" + textOf(level) + "级后开启", 0);
}

void RollMessages::startPump(int ch) {
  std::weak_ptr<RollMessages*> weak = self_;
  channels_[ch].pump = client_.get<Countdowns>().countDownStart(
      [weak, ch](double) {
        if (auto self = weak.lock()) (*self)->tick(ch);
      },
      0.0);
}

void RollMessages::endPump(int ch) {
  auto& pump = channels_[ch].pump;
  if (!pump) return;
  auto id = static_cast<int>(*pump);
  pump.reset();
  client_.get<Countdowns>().countDownEnd(id);
}

// The pump outlives the last shown text by one tick, and it keeps running while a channel 1 text
// waits for room.
void RollMessages::tick(int ch) {
  if (channels_[ch].queue.empty()) {
    endPump(ch);
    return;
  }
  showStep(ch);
}

// Used for channel 0 only. Texts older than the newest two are sent off, and those two move up if
// they still hold. With a start of 380 and a newest height of 40, the newest goes to 380 + 34 =
// 414 and the one before it to 380 + 40 + 34 = 454.
void RollMessages::makeRoom(Channel& c, float startY) {
  std::size_t n = c.shown.size();
  if (n > 2) {
    for (std::size_t k = 0; k + 2 < n; ++k) {
      if (c.shown[k]->holding) leave(0, c.shown[k]);
    }
  }
  auto pushUp = [](Shown& s, float target) {
    if (!s.holding || !s.mover) return;
    // Moves only upwards and not past the text's own end height. The hold keeps running beside the
    // push, so its time is not extended.
    if (s.mover->getPosition().y < target && target <= s.endY) {
      s.mover->runAction(moveTo(s.startX, target, kPushUp));
    }
  };
  if (n >= 1) {
    Shown& newest = *c.shown[n - 1];
    pushUp(newest, startY + kSpacing[0]);
    if (n >= 2) pushUp(*c.shown[n - 2], startY + newest.height + kSpacing[0]);
  }
}

void RollMessages::showStep(int ch) {
  Channel& c = channels_[ch];
  // Looked at, not yet taken: a channel 1 text that has to wait stays at the head for the next
  // tick.
  const Waiting& head = c.queue.front();
  auto s = std::make_shared<Shown>();
  s->text = head.item.text;
  s->startX = head.item.startX.value_or(kStartX);
  s->startY = head.item.startY.value_or(kStartY[ch]);
  s->midY = head.item.midY.value_or(s->startY + kMidOffset);
  s->endY = head.item.endY.value_or(s->startY + kEndOffset[ch]);
  // Copied because head refers into the queue and is gone after pop_front() below.
  int style = head.style;

  if (!c.shown.empty()) {
    const Shown& newest = *c.shown.back();
    // A newest text whose form is no longer live is not measured, so it cannot keep channel 1
    // waiting.
    if (newest.form && newest.form->isLive() && newest.mover) {
      float y = newest.mover->getPosition().y;
      // Channel 1 with a start of 400 waits while the newest is below 445; channel 0 with a start
      // of 380 makes room when it is below 414 and shows the new text in the same tick.
      if (s->startY + kSpacing[ch] > y) {
        if (ch == 1) return;  // waits until the one before has risen far enough
        makeRoom(c, s->startY);
      }
    }
  }

  s->form = makeForm(client_, layouts::fudongtishi::name);
  // Taken off before the form is checked, so a text whose form cannot be made is dropped rather
  // than tried again at the next tick.
  c.queue.pop_front();
  if (!s->form) return;
  rollLayer()->addChild(s->form);
  c.shown.push_back(s);
  s->form->setContentSize({0, 0});
  s->form->setVisible(false);
  s->mover = widgetIn(s->form, layouts::fudongtishi::KXWidget2);
  if (!s->mover) {
    remove(ch, s.get());
    return;
  }
  auto text = richtext::creatTextPicOrPlain(client_, *s->mover, s->text, kPlainSize, kTextWidth);
  if (!text) {
    remove(ch, s.get());
    return;
  }
  s->mover->setContentSize(text->size);
  text->node->setPosition({0, 0});
  s->height = std::max(text->size.height, kMinHeight);
  if (style != -1 && style != -2) {
    // A margin of 30 with a floor of 340: a text 200 wide gets 340, one 400 wide gets 430.
    float w = std::max(text->size.width + 30, 340.0f);
    if (auto bg = client_.get<Dialogs>().makeTipsBackground(w, text->size.height,
                                                            "img/fudongtishi.png", 20)) {
      bg->setAnchorPoint({0.5f, 0.5f});
      bg->setPosition({text->size.width / 2, text->size.height / 2});
      s->mover->addChild(bg, -201);
    }
  }
  s->mover->setAnchorPoint({0.5f, 0.5f});
  s->mover->setPosition({s->startX, s->startY});
  s->form->setVisible(true);

  // The actions keep their text: one dropped from the lists by ExitGame_RollMsg still finishes.
  std::weak_ptr<RollMessages*> weak = self_;
  if (ch == 0) {
    s->holding = true;
    s->mover->runAction(sequence({delay(kHold), call(client_.guard(), [weak, s]() {
                                    if (auto self = weak.lock()) (*self)->leave(0, s);
                                  })},
                                 kHoldTag));
  } else {
    s->mover->runAction(sequence({moveTo(s->startX, s->midY, kRise1),
                                  moveTo(s->startX, s->endY, kLeave1), call(client_.guard(), [weak, s]() {
                                    if (auto self = weak.lock()) (*self)->remove(1, s.get());
                                  })}));
    // The form waits out the first stretch and fades during the second, in step with the mover,
    // whose last action removes the text.
    s->form->runAction(sequence({delay(kRise1), fadeOut(kLeave1)}));
  }
}

// Reached when the hold ends, or early from makeRoom. With holding cleared, makeRoom neither sends
// the text off again nor pushes it.
void RollMessages::leave(int ch, const ShownPtr& s) {
  if (!s->form || !s->mover) return;
  s->holding = false;
  s->mover->stopAllActions();  // the hold and any push-up still running
  s->form->runAction(fadeOut(kLeave0));
  std::weak_ptr<RollMessages*> weak = self_;
  s->mover->runAction(sequence({moveTo(s->startX, s->endY, kLeave0), call(client_.guard(), [weak, s, ch]() {
                                  if (auto self = weak.lock()) (*self)->remove(ch, s.get());
                                })}));
}

// Callers hold a ShownPtr of their own, so s outlives its erasure from the list. Resetting mover
// also breaks the ring from text to mover to action and back to the text. For a text no longer
// listed, nothing is erased.
void RollMessages::remove(int ch, Shown* s) {
  if (s->form) {
    host::WidgetPtr form = std::move(s->form);
    form->close();
  }
  s->mover.reset();
  s->holding = false;
  auto& list = channels_[ch].shown;
  std::erase_if(list, [s](const ShownPtr& p) { return p.get() == s; });
}

// Ends channel 1 at once, waiting texts included; channel 0 goes on.
void RollMessages::Close_RollMsg() {
  Channel& c = channels_[1];
  auto shown = std::move(c.shown);
  c.shown.clear();
  for (auto& s : shown) {
    if (s->form) s->form->close();
    s->form.reset();
    s->mover.reset();
  }
  c.queue.clear();
  endPump(1);
}

void RollMessages::ExitGame_RollMsg() {
  for (int ch = 0; ch < 2; ++ch) {
    channels_[ch].queue.clear();
    channels_[ch].shown.clear();
    endPump(ch);
  }
}

// The channel has to be 0 or 1, as it is not checked; a k past the list gives null.
host::WidgetPtr RollMessages::form(int channel, std::size_t k) const {
  const auto& l = channels_[channel].shown;
  return k < l.size() ? l[k]->form : nullptr;
}

host::WidgetPtr RollMessages::mover(int channel, std::size_t k) const {
  const auto& l = channels_[channel].shown;
  return k < l.size() ? l[k]->mover : nullptr;
}

// The row form of a floating text binds nothing.

void installRollMessages(Client& client) {
  client.install<RollMessages>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.form("fudongtishi");
  Client* c = &client;
  auto& hooks = client.get<FeatureHooks>();
  hooks.floatText = [c](const std::string& text) { c->get<RollMessages>().msgBoxRoll_main(text); };
  client.get<Resets>().add(Reset::Screens, 6, [c] { c->get<RollMessages>().ExitGame_RollMsg(); });
  // The host entry gets the Value form, which accepts lists, tables and bare values and takes
  // style 0 when none is given.
  client.get<HostEntries>().bind("msgBoxRoll_main", &RollMessages::msgBoxRoll_entry);
  client.get<HostEntries>().bind("msgBoxRoll_battleSpeed", &RollMessages::msgBoxRoll_battleSpeed);
  // The role, equipment and gift screens end the floating messages when they close.
  hooks.closeRollMessages = [c] { c->get<RollMessages>().Close_RollMsg(); };
  // The roll layer is taken once, when the module loads.
  c->get<RollMessages>();
}

}  // namespace pilgrim
