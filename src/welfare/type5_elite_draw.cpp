/*
 * Shows the elite draw and runs a draw from button to reveal. build() fills the whole page from
 * the record, while a finished draw or a return to the page redraws just the ranking part. A draw
 * depends on two shared objects: the tavern handle, which collects the box result, and drawOut_,
 * which blocks further draws until drawn() or letGo() clears it.
 */
#include "welfare/type5_elite_draw.h"

#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/effects/rules.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "framework/openers.h"
#include "kit/openers.h"
#include "tavern/tavern_handle.h"
#include "welfare/games.h"
#include "welfare/ranking.h"

namespace pilgrim::welfare {

namespace {
using P = layouts::fuli_14;
constexpr host::Point kFigureAnchor{0, 0.5f};
constexpr host::Point kRingAt{0, 40};
constexpr int kFigureAction = 1;
}  // namespace

void readEliteDrawOffer(Client&, PushReader& in, Offer& offer) {
  readHeld<EliteDrawOffer>(in, offer, &readEliteDraw);
}

void EliteDrawPanel::bind(Binder<EliteDrawPanel, Layout>& b) {
  b.touch(P::KXWidget44, TouchEvent::UpInside, "fuli_14_KXWidget44_Event_TouchUpInside",
          &EliteDrawPanel::onOneDraw);
  b.touch(P::KXWidget46, TouchEvent::UpInside, "fuli_14_KXWidget46_Event_TouchUpInside",
          &EliteDrawPanel::onTenDraw);
  b.touch(P::KXWidget163, TouchEvent::UpInside, "fuli_14_KXWidget163_Event_TouchUpInside",
          &EliteDrawPanel::onRules);
}

void EliteDrawPanel::build(int index) {
  index_ = index;
  // Set once per build, before fill() puts the animation on this widget.
  w(P::KXWidget105)->setAnchorPoint(kFigureAnchor);
  fill();
}

void EliteDrawPanel::fill() {
  const EliteDrawOffer* c = content();
  if (!c) return;
  Client& client = this->client();
  drawRanking();
  w(P::KXLabel95)->setString(c->huodongTime);
  w(P::KXLabel253)->setString(c->title);
  lists::showText(*w(P::KXLabel107), c->jlname, static_cast<int>(c->namecolor));
  // The featured figure and the ring are the server's names: only plain ones reach the host.
  if (acceptPlainName(client, "elite draw figure", c->jlactorname)) {
    client.get<Effects>().SetAnimationPicture(w(P::KXWidget105).ptr(), c->jlactorname,
                                              kFigureAction);
  }
  // The ring's name is made from the grade with to_string, so it skips the name check used for the
  // figure; a sent byte of 3 gives "3".
  actions::setBtnSkeletonAniState(client, *w(P::KXWidget103), 0, kRingSkeleton,
                                  c->ringAnimation(), kRingAt.x, kRingAt.y, true);
  w(P::KXLabel94)->setString(std::to_string(c->oneTime));
  w(P::KXLabel101)->setString(std::to_string(c->tenTime));
}

void EliteDrawPanel::drawRanking() {
  const EliteDrawOffer* c = content();
  if (!c) return;
  // The namespace is spelled out because the member of the same name would otherwise hide the free
  // function.
  welfare::drawRanking(client(), *w(P::ListScroll92), c->ranking);
  w(P::KXLabel90)->setString(std::to_string(c->ranking.jifen));
  w(P::KXLabel91)->setString(std::to_string(c->ranking.paiming));
}

void EliteDrawPanel::draw(int count) {
  const Offer* o = offer();
  if (!o || drawOut_) return;
  drawOut_ = true;
  // Must come before the request: the box result is pushed ahead of the reply, so the tavern has
  // to be waiting by then.
  client().get<tavern::TavernHandle>().awaitResult();
  fuli().eliteDraw(o->id, count, whileOpen(&EliteDrawPanel::drawn, count), owner().self(),
                   whileOpen(&EliteDrawPanel::letGo));
}

void EliteDrawPanel::drawn(int count) {
  // Cleared first, so the buttons work again whether or not a box result came.
  drawOut_ = false;
  Client& c = client();
  owner().refresh_fuli_jewel();
  auto& tavern = c.get<tavern::TavernHandle>();
  // Without a result there are no rows to reveal, so the case is logged; the ranking is redrawn
  // either way.
  if (tavern.resultCame()) {
    c.get<Openers>().open(openers::boxAwardsMain, tavern.resultRows(),
                          static_cast<std::int64_t>(count), kGoldBox, 0);
  } else {
    c.log().line("elite draw: the draw brought no box result; nothing is revealed");
  }
  drawRanking();
}

void EliteDrawPanel::onRules(host::WidgetEvent) { client().get<Rules>().getEventRule(kRulesTopic); }

}  // namespace pilgrim::welfare
