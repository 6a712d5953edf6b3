/*
 * Drives the wheel window through two independent cycles. In the first, onDraw locks the draw
 * button, the completion spins the pointer, and spun or drawRefused unlocks it. In the second, the
 * winners poll and the ticker take turns: starting the ticker stops the poll, and tickerDone
 * starts it again. is_running marks whose turn it is, and the winners queue in WheelHandle is what
 * passes between them.
 */
#include "recharge/wheel_screen.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/client.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/rules.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "messages/roll_messages.h"

namespace pilgrim::recharge {

namespace {

using L = layouts::choujiang_01;
using R = layouts::choujiang_02;
constexpr float kLightX = 20, kLightY = 20;
constexpr float kPointerAnchorX = 0.5f, kPointerAnchorY = 0.36f;
constexpr int kLineSize = 20;

WheelHandle& wheel(Client& c) { return c.get<WheelHandle>(); }

constexpr int kSpinSteps = 40;

// The turn from 0 to `degrees` in `seconds`, fast at first and slowing down to the end as an
// exponential ease-out (1 - 2^(-10 t)): steps that each turn to their point of the curve, the
// last exactly to the end, so the pointer stops where the draw says.
host::ActionPtr spinTo(double seconds, float degrees) {
  std::vector<host::ActionPtr> steps;
  const double step = seconds / kSpinSteps;
  for (int k = 1; k < kSpinSteps; ++k) {
    // With 4 seconds and 40 steps a step lasts 0.1 s. At k = 4, t is 0.1 and half of the turn is
    // done; at k = 10 about 82% is.
    const double t = static_cast<double>(k) / kSpinSteps;
    steps.push_back(actions::rotateTo(step, static_cast<float>(degrees * (1 - std::pow(2.0, -10 * t)))));
  }
  // The curve itself ends at 1 - 2^-10, which would leave a turn of 1140 degrees about 1.1 short,
  // so the last step takes the target directly.
  steps.push_back(actions::rotateTo(step, degrees));
  return actions::sequence(std::move(steps));
}

}  // namespace

void WheelScreen::bind(Binder<WheelScreen, Layout>& b) {
  b.touch(L::KXWidget251, TouchEvent::UpInside, "choujiang_01_KXWidget251_Event_TouchUpInside",
          &WheelScreen::onDraw);
  b.touch(L::KXWidget264, TouchEvent::UpInside, "choujiang_01_KXWidget264_Event_TouchUpInside",
          &WheelScreen::onAddDraws);
  b.touch(L::KXWidget266, TouchEvent::UpInside, "choujiang_01_KXWidget266_Event_TouchUpInside",
          &WheelScreen::onClose);
  b.touch(L::KXWidget275, TouchEvent::UpInside, "choujiang_01_KXWidget275_Event_TouchUpInside",
          &WheelScreen::onRules);
}

void WheelScreen::choujiang_01_Main(Client& client) { open(client); }

void WheelScreen::onOpen() {
  Client& c = client();
  follow(wheel(c).changes);
  w(L::ListScroll260)->setTouchEnabled(false);
  auto pointer = w(L::KXWidget352);
  lists::setNodeAnchorPoint(*pointer, kPointerAnchorX, kPointerAnchorY);
  pointer->setRotation(kRestAngle);
  for (const auto& holder : {L::KXWidget252, L::KXWidget253, L::KXWidget254, L::KXWidget255}) {
    auto light = w(holder);
    light->removeAllChildren();
    actions::playParticle(c, *light, kLightParticle, kLightX, kLightY);
  }
  const WheelRecord& rec = wheel(c).choujiangDraw();
  auto desc = w(L::KXWidget256);
  desc->removeAllChildren();
  richtext::creatTextPicOrPlain(c, *desc, rec.desc, kDescSize, kDescWidth);
  w(L::KXWidget264)->setVisible(rec.ishidden == 0);
  // The poll starts before the ticker is tried, because the ticker's start has to be able to stop
  // it. With lines waiting the poll stays off until they have been shown; with an empty queue
  // tickerDone starts it again at once.
  refreshHuojiang(true);
  refresh_choujiang_times();
  refresh_choujiang_huojiang();
}

void WheelScreen::redraw(WheelChange) { refresh_choujiang_huojiang(); }

void WheelScreen::refresh_choujiang_times() {
  w(L::KXLabel263)->setString(std::to_string(wheel(client()).choujiangDraw().times));
}

void WheelScreen::refreshHuojiang(bool restart) {
  // Stopping comes first in both cases, so a restart begins a full new interval.
  poll_.stop();
  if (!restart) return;
  Client* c = &client();
  poll_.start(kPollSeconds, [c](double) { c->get<WheelHandle>().askWinners(); });
}

void WheelScreen::refresh_choujiang_huojiang() {
  // A running ticker is left alone: lines that have just arrived are in the queue it is already
  // consuming.
  if (is_running) return;
  is_running = true;
  refreshHuojiang(false);
  const Value& queue = wheel(client()).choujiangHJ();
  // Nothing to show, so the turn goes straight back to the poll. tickerDone also lowers the flag
  // set above; without that no later report could start the ticker.
  if (queue.as_list().empty()) {
    tickerDone();
    return;
  }
  client().get<Effects>().zhanbaoUp_Actions(self(), w(L::ListScroll260).ptr(), std::string(R::name),
                                            queue, kTickerRows, kTickerSeconds,
                                            whileOpen(&WheelScreen::tickerRow), {},
                                            whileOpen(&WheelScreen::tickerDone));
}

void WheelScreen::tickerRow(const host::WidgetPtr& row, int, int) {
  // The row takes the queue's front whatever its position, so a line must still be in the queue
  // while its row is filled. The queue may have been emptied by clear() in the meantime, and then
  // the row is left as it is.
  const auto& queue = wheel(client()).choujiangHJ().as_list();
  if (!row || queue.empty()) return;
  FormOf<Row> line(row);
  auto text = line.w(R::KXTextPic883);
  text->removeAllChildren();
  richtext::creatTextPicOrPlain(client(), *text, queue.front().as_text(), kLineSize, std::nullopt,
                                0.0f, 0.5f);
}

void WheelScreen::tickerDone() {
  // The flag falls before the poll restarts, so the next report finds the ticker free to start.
  is_running = false;
  refreshHuojiang(true);
}

void WheelScreen::onDraw(host::WidgetEvent) {
  // Locked from the tap: a second tap while the draw is out or the pointer turns sends nothing.
  w(L::KXWidget251)->setTouchEnabled(false);
  // One of the two callbacks has to end the lock: spin leads to spun after the turn, and
  // drawRefused unlocks at once.
  wheel(client()).choujiangStart(whileOpen(&WheelScreen::spin), self(),
                                 whileOpen(&WheelScreen::drawRefused));
}

void WheelScreen::drawRefused() { w(L::KXWidget251)->setTouchEnabled(true); }

void WheelScreen::spin() {
  Client& c = client();
  refresh_choujiang_times();
  WheelHandle& h = wheel(c);
  const int sector = h.returnIndexByLevel(h.choujiangDraw().level);
  w(L::KXWidget251)->setTouchEnabled(false);
  auto pointer = w(L::KXWidget352);
  // spinTo computes absolute angles from 0, so the pointer has to leave its rest angle or its last
  // stop first. For sector 6 the angle is 170 to 190 and the target 1250 to 1270: three turns,
  // then the sector.
  pointer->setRotation(0);
  const auto angle = static_cast<float>(h.angleIn(sector));
  pointer->runAction(actions::sequence({spinTo(kSpinSeconds, kTurns + angle),
                                        actions::call(c.guard(), whileOpen(&WheelScreen::spun))}));
}

// The result text waits for the pointer to stop, although the record has held it since before the
// spin; the draws left were already redrawn at its start.
void WheelScreen::spun() {
  w(L::KXWidget251)->setTouchEnabled(true);
  client().get<RollMessages>().msgBoxRoll_main(wheel(client()).choujiangDraw().result, 0);
}

void WheelScreen::onAddDraws(host::WidgetEvent) {
  // Only the number of draws left is redrawn, as this request changes nothing else on the screen.
  wheel(client()).addTimes(whileOpen(&WheelScreen::refresh_choujiang_times), self());
}

void WheelScreen::onClose(host::WidgetEvent) { close(); }

void WheelScreen::onRules(host::WidgetEvent) { client().get<Rules>().getEventRule(kRulesTopic); }

}  // namespace pilgrim::recharge
