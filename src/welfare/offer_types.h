// The welfare offers and the registry of their types.
//
// Every offer has one of seven types. The type decides the content record that the server sends
// for it (the content push carries only the offer id, then that record) and the panel that shows
// it in the welfare window. Both are entries of `OfferTypes`, keyed by type: a type's install
// adds one entry with its reader and its panel maker (types 1-4 in `welfare_module.cpp`), so a
// new type plugs in without touching the handler or the window:
//
//   client.get<OfferTypes>().add(6, {.read = &readSlotMachine,
//                                    .makePanel = &WelfareWindow::makePanel<SlotMachinePanel>});
//
// A type's content is a class derived from `OfferContent` that the offer holds; its reader makes
// the new record with `editContent<C>(offer)` (a copy of the one held, so fields a push leaves
// out stay) or a fresh `C`, and never writes into the record the offer holds.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/constants.h"
#include "host/widget.h"
#include "network/push_reader.h"

namespace pilgrim {

class Client;

namespace welfare {

class WelfareWindow;
struct WelfareChange;

// What a type's content push stored in its offer: its header fields and its rows.
class OfferContent {
 public:
  virtual ~OfferContent() = default;
  // A claim of row `row` (from 0; type 2's streak reward is the row count) completed: its reward
  // state becomes 2. False when the content has no such row.
  virtual bool claim(int) { return false; }
  // The offer's plan was bought (type 3). False when the content has no plan.
  virtual bool buy() { return false; }
};

// An offer of the list push, with what its latest content push added.
struct Offer {
  std::int64_t id = 0;
  std::int64_t types = 0;  // 1-7
  std::int64_t iconid = 0;
  std::optional<PictureSpec> icon;  // picture `iconid` of atlas "fuli"
  std::string name;
  std::string desc;        // the list row's line (a type may replace it)
  bool isINITed = false;   // its content push was read
  std::shared_ptr<OfferContent> content;
};

// The content of type C that `offer` holds, or null.
template <class C>
const C* contentOf(const Offer& offer) {
  return dynamic_cast<const C*>(offer.content.get());
}
// A new content record of type C for `offer`, starting as a copy of the one it holds (when it
// holds one of that type); the offer holds the new one from now on.
template <class C>
C& editContent(Offer& offer) {
  auto next = std::make_shared<C>();
  if (const C* held = contentOf<C>(offer)) *next = *held;
  offer.content = next;
  return *next;
}

// What the window asks of the panel of one offer. A panel is made once an offer index and open
// window, the first time its offer is shown, and draws everything then.
class OfferPanel {
 public:
  virtual ~OfferPanel() = default;
  // The panel's form, which the window shows and hides.
  virtual host::WidgetPtr panelForm() const = 0;
  // Its offer is shown again: refreshes what the type refreshes on a later show.
  virtual void shownAgain() = 0;
  // The handler changed its offer's record (a claim, a purchase): draws what that changes.
  virtual void redraw(const WelfareChange&) {}
  // The window closes: lets go of what the panel holds beyond its form.
  virtual void release() {}
};

struct OfferType {
  // Reads the type's content record (what follows the offer id) into `offer`, a copy of the
  // stored record; the handler keeps it only when the push was whole.
  std::function<void(Client&, PushReader&, Offer&)> read;
  // Makes and draws the panel of the offer at `index` in the window's panel area; null when its
  // form cannot be made.
  std::function<std::shared_ptr<OfferPanel>(WelfareWindow&, int index)> makePanel;
};

// The offer types the layer shows, by type.
class OfferTypes {
 public:
  explicit OfferTypes(Client&) {}
  void add(std::int64_t type, OfferType entry) { types_[type] = std::move(entry); }
  // The entry of `type`, or null for a type no install added.
  const OfferType* find(std::int64_t type) const {
    auto it = types_.find(type);
    return it == types_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::int64_t, OfferType> types_;
};

}  // namespace welfare
}  // namespace pilgrim
