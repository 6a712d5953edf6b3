// The partner godhood panel "jueseshengepeiyang" over the role screen's page: four pillars
// trained with godhood pieces, the current and next quality cards, the evolution conditions and
// costs, the partner list on the shared rows, and the evolution show.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "kit/tip_cells.h"
#include "kit/timer.h"
#include "layouts/jueseshengepeiyang.h"
#include "role/records.h"
#include "rolescreen/role_screen.h"

namespace pilgrim::rolescreen {

class GodhoodPanel : public PageOf<RoleScreen, layouts::jueseshengepeiyang> {
 public:
  using PageOf::PageOf;

  static void bind(Binder<GodhoodPanel, Layout>& b);
  void wipe() override;

  // The partner at godhood position `k` of `Back_Role_Data`; null when there is none.
  static role::PartnerPtr partnerAt(Client& client, int k);

  // Fills the panel for its first showing in an opening, on partner `k`.
  void build(int k);
  // Shown again on partner `k`: his values are fetched when he is not the one shown.
  void showPartner(int k);
  // The panel's fixed pictures in one render batch.
  void batchPictures();
  // The panel fades in, unless it is fading in already.
  void fadeIn();

  // A tap on a normal row of the partner list: that partner is chosen.
  void onMemberRow(host::WidgetEvent ev);

  // What pillar `pillar` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int pillar);

 private:
  role::PartnerPtr partner(int k) const { return partnerAt(client(), k); }
  void fetchOnShowing(int k);
  void fetched(int k);
  void buildList(int k);
  void switchRow(int from, int to);
  void switchTo(int k);
  void drawPartner(int k);
  void drawButtons(int k, bool keepTexts);
  void drawCosts(int k);
  void drawCards(int k, bool keepFigures);
  void drawCard(int side, int k, bool keepFigures);
  void drawPillars(int k);
  void drawPieceIcons(int k);
  void fadedIn();
  void pillarsSettled();
  // Sends `request` about the partner shown (its id filled in); on the answer the partner's record
  // takes the change (`evolved`: an evolution, else a training) and, while the screen is open,
  // `done` runs with the partner's position and id.
  template <class Request>
  void sendForShownPartner(Request request, bool evolved,
                           void (GodhoodPanel::*done)(int, std::int64_t));
  void trained(int k, std::int64_t partnerId);
  void evolved(int k, std::int64_t partnerId);
  // The evolution show: four particles fly to the card, the card pulses, the evolution
  // animation plays; touches are blocked until it has played.
  void startShow(int k);
  void flyTick(int particle, int k, float x0, double);
  void cardPulsed(int k);
  void evolveTick(int k, double);
  void endShow();

  void onPartnerTouched(host::WidgetEvent ev);
  void onListScroll(host::WidgetEvent ev);
  void onTrain(host::WidgetEvent ev);
  void onEvolve(host::WidgetEvent ev);
  void onFiveSteps(host::WidgetEvent ev);
  void onAddPieces(host::WidgetEvent ev);

  int steps_ = 1;        // training steps asked: 1 or 5
  int touchedPartner_ = 0;  // the row the list reported last
  int shownPartner_ = 0;
  bool fadingIn_ = false;
  bool pillarsMoving_ = false;
  std::array<float, 4> pillarBase_{};  // each pillar's fill as laid out (empty)
  std::map<int, bool> fetched_, chosenBefore_;
  std::array<host::WidgetPtr, 2> cardFigures_{}, goldCards_{}, cardParticles_{};
  host::WidgetPtr readyMarker_, evolveAnim_, successAnim_, touchBlocker_;
  std::array<host::WidgetPtr, 4> flying_{};
  std::array<int, 4> flySteps_{};
  std::array<float, 4> flyY_{};
  int evolveTicks_ = 0;
  std::map<int, kit::Timer> flyTimers_;  // each flying particle's steps, by particle 1-4
  kit::Timer evolveTimer_{*this};       // watches the evolution's animation to its end
  std::pair<host::WidgetPtr, host::WidgetPtr> listBatch_;
};

}  // namespace pilgrim::rolescreen
