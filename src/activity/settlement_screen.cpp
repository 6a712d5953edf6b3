/*
 * Plays the settlement of a finished activity run and leaves by button or countdown. Opening hands
 * the kept record to draw, which resets the widgets, fills them and starts a chain: the banner
 * comes in, each row slides in after the one before, and after the last row the countdown starts.
 * The base fades in alongside the banner and brings the continue button early. Both ways out send
 * the quit request, and the screen closes when that request completes.
 */
#include "activity/settlement_screen.h"

#include <string>

#include "framework/audio_player.h"
#include "framework/countdown.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"

namespace pilgrim::activity {

namespace {

using L = layouts::huodong_jiesuan;

constexpr float kOffScreen = 1500;  // right of the 1280-wide screen
constexpr float kIconScale = 0.5f;
constexpr int kSound = 3;
constexpr int kTipsSize = 20;
constexpr int kLost = 286;  // the result mark of `over` 0, of "huodong"
constexpr int kWon = 285;   // of `over` 1

constexpr std::array<WidgetName<L>, SettlementScreen::kRows> kRowW{
    L::KXWidget279, L::KXWidget283, L::KXWidget286, L::KXWidget637};
struct RewardCell {
  WidgetName<L> area, frame, icon, count;
};
constexpr std::array<RewardCell, SettlementScreen::kRewards> kCells{{
    {L::KXWidget346, L::KXWidget644, L::KXWidget345, L::KXLabel356},
    {L::KXWidget352, L::KXWidget648, L::KXWidget351, L::KXLabel358},
    {L::KXWidget355, L::KXWidget652, L::KXWidget354, L::KXLabel359},
}};

HuodongHandle& handle(Client& c) { return c.get<HuodongHandle>(); }

}  // namespace

void SettlementScreen::activity_JSMain(Client& client) { open(client); }

void SettlementScreen::bind(Binder<SettlementScreen, Layout>& b) {
  b.touch(L::KXWidget290, TouchEvent::UpInside, "huodong_jiesuan_KXWidget290_Event_TouchUpInside",
          &SettlementScreen::onContinue);
  kit::TipCells<Layout>::bind(b, "huodong_jiesuan_reward_Event_TouchDown", kCells,
                              &RewardCell::area);
}

void SettlementScreen::onOpen() {
  const auto& clear = handle(client()).activity_Data().Clear;
  if (!clear) return;
  draw(*clear);
}

void SettlementScreen::draw(const SettlementRecord& r) {
  // Kept apart from the record, as tick and leave run later and use them without reading it again.
  counttime_ = r.counttime;
  uid_ = r.uid;
  auto banner = w(L::KXWidget270);
  if (!homesTaken_) {
    // The homes are the layout's: a settlement drawn again starts from them too.
    lists::setNodeAnchorPoint(*banner, 0.5f, 0.5f);
    bannerHome_ = banner->getPosition();
    for (std::size_t k = 0; k < kRowW.size(); ++k) rowHome_[k] = w(kRowW[k])->getPosition();
    homesTaken_ = true;
  }
  for (std::size_t k = 0; k < kRowW.size(); ++k) {
    auto row = w(kRowW[k]);
    // A running slide would go on moving the row and then start the next one, so it stops before
    // the row is moved out.
    row->stopAllActions();
    row->setPosition({kOffScreen, rowHome_[k].y});
  }
  banner->stopAllActions();
  banner->setScale(0);
  auto base = w(L::KXWidget269);
  base->stopAllActions();
  base->setVisible(false);
  w(L::KXWidget290)->setVisible(false);
  // A countdown from an earlier drawing would tick against the new counttime_.
  leaveCountdown_.stop();

  lists::showPicture(*w(L::KXWidget292), r.picture1);
  lists::showPicture(*w(L::KXWidget293), r.picture2);
  lists::showPicture(*w(L::KXWidget632), r.picture3);
  lists::showPicture(*w(L::KXWidget280), r.picture4);
  lists::showPicture(*w(L::KXWidget634), r.picture6);
  lists::showPicture(*w(L::KXWidget636), r.picture8);
  lists::showText(*w(L::KXLabel281), std::to_string(r.number5));
  lists::showText(*w(L::KXLabel284), std::to_string(r.number7));
  lists::showText(*w(L::KXLabel289), r.text9);
  lists::showText(*w(L::KXLabel287), r.number10);
  if (r.over == 0 || r.over == 1) {
    lists::setPicture(w(L::KXWidget473).get(), "huodong", r.over == 0 ? kLost : kWon);
  }
  for (std::size_t k = 0; k < kCells.size(); ++k) {
    const auto& cell = kCells[k];
    auto frame = w(cell.frame);
    auto icon = w(cell.icon);
    auto count = w(cell.count);
    // A cell past the awards is emptied, so nothing of an earlier drawing stays in it.
    if (k >= r.awards.size()) {
      frame->setWidgetState(0, host::Picture{});
      icon->setWidgetState(0, host::Picture{});
      count->setString("");
      continue;
    }
    const SettlementReward& a = r.awards[k];
    if (a.smallFrame) {
      lists::setPicture(frame.get(), "ui", *a.smallFrame);
    } else {
      frame->setWidgetState(0, host::Picture{});
    }
    if (a.icon) {
      lists::showPicture(*icon, *a.icon, kIconScale);
    } else {
      icon->setWidgetState(0, host::Picture{});
    }
    count->setString(a.count);
    // A single item shows no number: a count of 1 is hidden, 2 shows.
    count->setVisible(a.num >= 2);
  }
  w(L::KXWidget639)->setVisible(!r.awards.empty());

  bannerIn();
  // The base, in parallel with the banner.
  base->setOpacity(0);
  // The show step comes before the fade because the base was hidden above. The button appears at
  // 0.3 seconds, while the banner is still moving.
  base->runAction(actions::sequence(
      {actions::delay(0.3), actions::show(),
       actions::call(client().guard(), whileOpen(&SettlementScreen::showContinue)),
       actions::fadeTo(0.6, 255)}));
}

void SettlementScreen::showContinue() { w(L::KXWidget290)->setVisible(true); }

void SettlementScreen::bannerIn() {
  auto banner = w(L::KXWidget270);
  const host::Point home = bannerHome_;
  banner->setPosition({home.x, home.y + 50});
  // The two sequences run together for 0.5 seconds each, so the banner is back home when row 0
  // starts. With a home y of 100 it goes 150, 80, 110, 100.
  banner->runAction(actions::spawn(
      {actions::sequence({actions::scaleTo(0.3, 1.5f), actions::scaleTo(0.2, 1.0f),
                          actions::call(client().guard(),
                                        whileOpen(&SettlementScreen::slideRow, std::size_t{0}))}),
       actions::sequence({actions::moveTo(0.3, {home.x, home.y - 20}),
                          actions::moveTo(0.1, {home.x, home.y + 10}),
                          actions::moveTo(0.1, home)})}));
}

// Each row takes 0.35 seconds and starts the next from its own end; the last calls rowsIn instead.
// A home x of 640 gives stops at 620, 650 and 640.
void SettlementScreen::slideRow(std::size_t k) {
  const host::Point p = rowHome_[k];
  auto next = k + 1 < kRowW.size()
                  ? actions::call(client().guard(), whileOpen(&SettlementScreen::slideRow, k + 1))
                  : actions::call(client().guard(), whileOpen(&SettlementScreen::rowsIn));
  w(kRowW[k])->runAction(actions::sequence(
      {actions::delay(0.1), actions::moveTo(0.15, {p.x - 20, p.y}),
       actions::moveTo(0.05, {p.x + 10, p.y}), actions::moveTo(0.05, p), next}));
}

void SettlementScreen::rowsIn() {
  w(L::KXWidget290)->setVisible(true);
  w(L::KXLabel291)->setString(std::to_string(counttime_));
  // Counting starts here and not in draw, so the animation takes nothing from the waiting time.
  leaveCountdown_.startCounting(1.0, whileOpen(&SettlementScreen::tick));
}

// Leaves one tick after the label reaches 0: with counttime_ 3, elapsed 3 shows 0 and returns, and
// elapsed 4 gives -1, which still shows 0, stops the countdown and leaves.
void SettlementScreen::tick(std::int64_t elapsed) {
  const std::int64_t left = counttime_ - elapsed;
  w(L::KXLabel291)->setString(std::to_string(std::max<std::int64_t>(left, 0)));
  if (left >= 0) return;
  leaveCountdown_.stop();
  leave();
}

void SettlementScreen::onContinue(host::WidgetEvent) { leave(); }

// The screen does not close here: quitDone does that as the request's completion.
void SettlementScreen::leave() {
  handle(client()).sentActivitsJS(whileOpen(&SettlementScreen::quitDone), uid_);
}

void SettlementScreen::quitDone() { close(); }

std::optional<kit::Tip> SettlementScreen::tipOf(int cell) {
  // The sound plays before the checks, so pressing an empty cell is heard too. A reward without a
  // name colour is shown in white.
  client().get<AudioPlayer>().playId(kSound);
  const auto& clear = handle(client()).activity_Data().Clear;
  if (!clear || cell >= static_cast<int>(clear->awards.size())) return std::nullopt;
  const SettlementReward& a = clear->awards[static_cast<std::size_t>(cell)];
  // The description is the server's text: it shows as itself.
  return kit::Tip{a.name, formats::ConvertRGB(a.namecolor.value_or(0xFFFFFF)),
                  richtext::paragraph({{a.desc, kTipsSize}})};
}


}  // namespace pilgrim::activity
