/*
 * Draws the four tiers from the pavilion's record and the hero's level from the shared activity
 * data, and turns touches into requests or closings. Opening stores the id and type and draws at
 * once; the type later decides which way Back goes. A tier entry and the Back of a server-opened
 * screen wait for their request's completion before the screen closes, while Close and the other
 * Back act at once.
 */
#include "escort/pavilion_screen.h"

#include <string>

#include "activity/hub.h"
#include "activity/huodong_handle.h"
#include "activity/tournament.h"
#include "core/client.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/quick_entry.h"
#include "framework/effects/rules.h"
#include "framework/formats.h"
#include "framework/screens.h"
#include "framework/widgets/lists.h"
#include "kit/exclamation.h"

namespace pilgrim::escort {

namespace {

using C = layouts::huodong_cangbaoge;
constexpr int kRed = 0xFF0000;
constexpr int kGreen = 0x00FF00;

// The tiers' buttons and ranges, in wire order.
struct Tier {
  WidgetName<C> button, range;
};
// The row number is the tier number everywhere: it indexes the record's tiers and `marks_`, and a
// touched row's number is what the entry request carries, so the rows cannot be reordered.
constexpr std::array<Tier, PavilionRecord::kTiers> kTiers{{
    {C::KXWidget175, C::KXLabel180},
    {C::KXWidget163, C::KXLabel168},
    {C::KXWidget157, C::KXLabel162},
    {C::KXWidget169, C::KXLabel174},
}};

PavilionHandle& pavilion(Client& c) { return c.get<PavilionHandle>(); }
std::string numberText(std::int64_t n) { return std::to_string(n); }

}  // namespace

void PavilionScreen::bind(Binder<PavilionScreen, Layout>& b) {
  b.touchEach(kTiers, &Tier::button, TouchEvent::UpInside,
              "JoinCangbaoge_Widget_Event_TouchUpInside", &PavilionScreen::onTier);
  b.touch(C::KXWidget153, TouchEvent::UpInside, "Cangbaoge_AddMoney_Event_TouchUpInside",
          &PavilionScreen::onMoney);
  b.touch(C::KXWidget52, TouchEvent::UpInside, "cangbaogeBack_Widget_Event_TouchUpInside",
          &PavilionScreen::onBack);
  b.touch(C::KXWidget54, TouchEvent::UpInside, "CangbaogeClose_Widget_Event_TouchUpInside",
          &PavilionScreen::onClose);
  b.touch(C::KXWidget188, TouchEvent::UpInside, "viewCangbaogeRules_Widget_Event_TouchUpInside",
          &PavilionScreen::onRules);
}

void PavilionScreen::CangBao_Main(Client& client, std::optional<std::int64_t> id,
                                  std::optional<std::int64_t> type) {
  open(client, id, type);
}

void PavilionScreen::onOpen(std::optional<std::int64_t> id, std::optional<std::int64_t> type) {
  uid_ = id;
  type_ = type;
  draw();
}

void PavilionScreen::draw() {
  Client& c = client();
  auto& activities = c.get<activity::HuodongHandle>();
  activities.materialSupply();
  const auto& data = activities.activity_Data();
  const std::int64_t level = data.my_level.value_or(0);
  // Without a record the four tiers read as 0~0, which greys them all for a hero of level 1 or
  // above.
  const PavilionRecord record = pavilion(c).Cangbao_data().value_or(PavilionRecord{});
  for (std::size_t k = 0; k < kTiers.size(); ++k) {
    const PavilionTier& tier = record.tiers[k];
    auto button = w(kTiers[k].button);
    // Both ends count: at 30~49 a hero of level 49 may touch the tier and one of level 50 may not.
    const bool inRange = tier.holds(level);
    // A tier now in range takes touches again: the gate is the level alone, every draw.
    lists::setBtnGray(button.get(), !inRange);
    button->setTouchEnabled(inRange);
    lists::showText(*w(kTiers[k].range),
                    std::to_string(tier.minl) + "~" + std::to_string(tier.maxl),
                    inRange ? kGreen : kRed);
    auto& mark = marks_[k];
    if (tier.canJoin == 1) {
      // A kept mark may have lost its widget since the last draw; only then, or when none was made
      // yet, is a new one added. On a button 200 by 80 it sits at 185, 65.
      if (!mark || !mark->isLive()) {
        const host::Size size = button->getContentSize();
        mark = kit::addExcalmatoryMark(c, *button, size.width - kMarkInset,
                                          size.height - kMarkInset);
      }
    } else if (mark) {
      if (mark->isLive()) mark->removeFromParent();
      mark.reset();
    }
  }
  w(C::KXLabel150)->setString(numberText(data.money.value_or(0)));
  w(C::KXLabel152)->setString(numberText(data.gold.value_or(0)));
  w(C::KXLabel642)->setString(numberText(record.pro));
  w(C::KXLabel186)->setString(numberText(record.oppt));
}

void PavilionScreen::onTier(int tier, host::WidgetEvent) {
  pavilion(client()).JoinCangbao(whileOpen(&PavilionScreen::entered), tier);
}

void PavilionScreen::entered() { closeWithHub(); }

void PavilionScreen::closeWithHub() {
  // The client is taken before the close, so nothing after it reads from a screen that is gone.
  Client& c = client();
  close();
  activity::hub::close(c);
}

void PavilionScreen::onMoney(host::WidgetEvent) {
  Client& c = client();
  c.get<GlobleManager>().quickentry(
      self(), activity::hub::isOpen(c) ? GlobleManager::JumpMode::CloseOthers : GlobleManager::JumpMode::CloseCaller,
      QuickEntryId::Recharge);
}

void PavilionScreen::onRules(host::WidgetEvent) { client().get<Rules>().getEventRule(kRulesTopic); }

void PavilionScreen::onBack(host::WidgetEvent) {
  Client& c = client();
  // A screen opened without a type compares unequal here and takes the plain way back below.
  if (type_ == PavilionHandle::kServerOpened) {
    // The server opened this one: it is told that the player leaves, and the screen goes when
    // it has answered.
    c.get<activity::TournamentHandle>().closeBattle(whileOpen(&PavilionScreen::left));
    return;
  }
  activity::hub::back(c, std::nullopt);
  close();
}

// Runs when the leave request completes. The hub is looked at only after the close: if open, it is
// gone back to; if closed, `huodong_Open` runs and the hero's path is stopped.
void PavilionScreen::left() {
  Client& c = client();
  close();
  pavilion(c).forget();
  if (activity::hub::isOpen(c)) {
    activity::hub::back(c, std::nullopt);
    return;
  }
  c.get<activity::HuodongHandle>().huodong_Open();
  c.host().extension().setHeroPathStop();
}

void PavilionScreen::onClose(host::WidgetEvent) { closeWithHub(); }

}  // namespace pilgrim::escort
