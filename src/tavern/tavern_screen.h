// The tavern screen `jiuguan_01`: its tab control holds the box page (`BoxPage`, `jiuguan_04`,
// page 0) and the hero-card page (`CardsPage`, `jiuguan_02`, page 1); above them the copper and
// gold, the card tab's mark (a hero can be recruited), the top-up and close buttons.
//
// The screen follows the tavern's records (`TavernHandle::changes`) while it is open and redraws
// in one place (`redraw`): the box page at a box page push, the money, the mark, and its close
// when an opening asked for more gold than the hero has. The box page draws its counters, runs
// the three box timers and sends the openings; each opening's reply updates the page and hands
// the result to the chest-reward popup.
#pragma once

#include <map>
#include <cstdint>
#include <memory>

#include "framework/screen_base.h"
#include "kit/timer.h"
#include "layouts/jiuguan_01.h"
#include "layouts/jiuguan_04.h"
#include "tavern/cards_page.h"
#include "tavern/tavern_handle.h"

namespace pilgrim::tavern {

class TavernScreen;

// The box page: four openings of two boxes.
class BoxPage : public PageOf<TavernScreen, layouts::jiuguan_04> {
 public:
  using PageOf::PageOf;
  static void bind(Binder<BoxPage, Layout>& b);

  // `treasureBoxs`: draws the page from the box page record and starts its timers.
  void treasureBoxs();
  // `NeedShowSensitiveWord`: which ten-opening promises show, once when the tavern opens.
  void showPromises();

  void onFreeSingle(host::WidgetEvent) { openBox(kFreeBox, kSingle); }
  void onFreeTen(host::WidgetEvent) { openBox(kFreeBox, kTen); }
  void onGoldSingle(host::WidgetEvent) { openBox(kGoldBox, kSingle); }
  void onGoldTen(host::WidgetEvent) { openBox(kGoldBox, kTen); }

  // `flag`: the page was drawn on the open screen; the close and top-up buttons clear it.
  bool drawn = false;

 private:
  void openBox(int box, int count);
  // The opening's reply: the mark, the local update, the popup.
  void opened(int box, int count);
  void showPositions(const TreasureBox& b);
  void startTimer(BoxTimer t, std::int64_t seconds);
  void endTimers();
  void timerTick(BoxTimer t, std::int64_t start, std::int64_t elapsed);

  bool animated_ = false;  // the three looping animations are added once per screen
  std::map<BoxTimer, kit::Timer> timers_;  // the three box timers the page shows
};

class TavernScreen : public ScreenOf<TavernScreen, layouts::jiuguan_01> {
 public:
  using ScreenOf::ScreenOf;
  // The reply of an open request over an open tavern draws it again.
  static constexpr bool kFillOpenInstance = true;
  static constexpr int kTabSound = 3;

  static void bind(Binder<TavernScreen, Layout>& b);

  // `Tavern_Open`: asks for the box page; its reply opens the screen.
  static void Tavern_Open(Client& client);
  // `tavernMain`: opens the screen on the box page.
  static void tavernMain(Client& client);

  void onOpen();
  void redraw(const TavernChange& what);

  void onTab(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onTopUp(host::WidgetEvent ev);

  TavernHandle& handle() const;

 private:
  // The card request's reply: the card page fills.
  void cardsArrived();
  // The box page request's reply: the box page draws.
  void boxesArrived();
  void showMoney();
  // `cardsMarkOrnot`: the mark node goes, and comes again while a hero can be recruited.
  void showMark();
  void removeMark();

  std::shared_ptr<BoxPage> boxes_;
  std::shared_ptr<CardsPage> cards_;
  int lastPage_ = 0;     // `last_pageindex`
  host::WidgetPtr mark_;  // `cardPlaysert`
};

}  // namespace pilgrim::tavern
