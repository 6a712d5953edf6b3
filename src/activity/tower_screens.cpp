/*
 * Draws the tower and the money tree from the records TowerHandle stores and turns touches into
 * requests. Each screen notes the handle's generation when it opens, and the touches that
 * challenge, buy attempts or shake do nothing once that number has moved on. Choosing a tower
 * floor ends with the tower and the hub closed, while buying attempts only rewrites labels. A
 * shake runs longer: its completion starts the skeleton figures, a countdown watches them, and
 * their end frees the button and redraws the values.
 */
#include "activity/tower_screens.h"

#include "activity/hub.h"
#include "activity/huodong_handle.h"
#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/countdown.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/quick_entry.h"
#include "framework/effects/rules.h"
#include "framework/formats.h"
#include "framework/screens.h"
#include "framework/widgets/lists.h"

namespace pilgrim::activity {

namespace {

using T = layouts::huodong_suoyaota;
using M = layouts::huodong_yaoqianshu;
constexpr int kRed = 0xFF0000;
constexpr int kGreen = 0x00FF00;
constexpr int kWhite = 0xFFFFFF;
constexpr std::int64_t kRechargeEntry = 40;
constexpr double kCoinsDelay = 0.5;

// The widgets that belong to one tower floor, so that drawing and touch binding share a single
// table.
struct Floor {
  WidgetName<T> button, lock, name, number;
};
// A row's position is the floor number, from 0, that is sent to the server and compared with the
// count of open floors. Reordering rows would make a button challenge another floor.
constexpr std::array<Floor, TowerRecord::kFloors> kFloors{{
    {T::KXWidget1896, T::KXWidget1897, T::KXLabel1902, T::KXLabel1911},
    {T::KXWidget1894, T::KXWidget1899, T::KXLabel1904, T::KXLabel1915},
    {T::KXWidget1892, T::KXWidget1900, T::KXLabel1905, T::KXLabel1917},
    {T::KXWidget1895, T::KXWidget1901, T::KXLabel1906, T::KXLabel1919},
}};

TowerHandle& towers(Client& c) { return c.get<TowerHandle>(); }
HuodongHandle& activities(Client& c) { return c.get<HuodongHandle>(); }
void backToHub(Client& c, std::optional<std::int64_t> flag) { hub::back(c, flag); }
std::string numberText(std::int64_t n) { return formats::ReturnNumStrByNum(static_cast<double>(n)); }
// With the hub open, the jump to another screen has to close more than the calling screen; without
// it, the caller alone.
GlobleManager::JumpMode jumpMode(Client& c) {
  return hub::isOpen(c) ? GlobleManager::JumpMode::CloseOthers : GlobleManager::JumpMode::CloseCaller;
}

}  // namespace

// ============================================================================ the tower

void TowerScreen::bind(Binder<TowerScreen, Layout>& b) {
  // Binds the button of every row to one handler, which receives the floor as its first argument.
  b.touchEach(kFloors, &Floor::button, TouchEvent::UpInside, "suoyaota_floor_Event_TouchUpInside",
              &TowerScreen::onFloor);
  b.touch(T::KXWidget2437, TouchEvent::UpInside, "suoyaota_buyAttempts_Event_TouchUpInside",
          &TowerScreen::onBuyAttempts);
  b.touch(T::KXWidget1797, TouchEvent::UpInside, "suoyaota_gold_Event_TouchUpInside",
          &TowerScreen::onGold);
  b.touch(T::KXWidget1818, TouchEvent::UpInside, "suoyaota_rules", &TowerScreen::onRules);
  b.touch(T::KXWidget669, TouchEvent::UpInside, "suoyaota_back", &TowerScreen::onBack);
  b.touch(T::KXWidget1791, TouchEvent::UpInside, "suoyaota_close", &TowerScreen::onClose);
}

void TowerScreen::suoyao_Main(Client& client, std::int64_t uid, std::optional<std::int64_t> mode) {
  open(client, uid, mode);
}

void TowerScreen::onOpen(std::int64_t uid, std::optional<std::int64_t> mode) {
  uid_ = uid;
  // Back shows unless the mode is 1; an absent mode counts as 0.
  w(T::KXWidget669)->setVisible(mode.value_or(0) != 1);
  auto& t = towers(client());
  drawnAt_ = t.generation();
  auto& a = activities(client());
  a.materialSupply();
  lists::showText(*w(T::KXLabel1794), numberText(a.activity_Data().money.value_or(0)));
  lists::showText(*w(T::KXLabel1796), numberText(a.activity_Data().gold.value_or(0)));
  // Without a record the screen still opens, drawn from an empty one: blank names and numbers,
  // with the locks still set by level.
  const TowerRecord record = t.suoyaota_Data().value_or(TowerRecord{});
  const bool pushed = t.suoyaota_Data().has_value();
  for (std::size_t k = 0; k < kFloors.size(); ++k) {
    lists::showText(*w(kFloors[k].name), record.floors[k].name);
    lists::showText(*w(kFloors[k].number), record.floors[k].number);
  }
  lists::showText(*w(T::KXLabel1823), record.text);
  // An absent record shows a blank, so that it can't be mistaken for a real 0 attempts left.
  lists::showText(*w(T::KXLabel2436), pushed ? std::to_string(record.ChallNum) : "");
  // Locks depend on the hero's level, not on the push. At level 61 three floors are open: 0 to 2
  // get a green number and take touches, while floor 3 is grey, shows its lock and has a red
  // number. An unknown level counts as 0 and locks all four.
  const int open = openFloors(a.activity_Data().my_level.value_or(0));
  for (int k = 0; k < TowerRecord::kFloors; ++k) {
    const Floor& f = kFloors[static_cast<std::size_t>(k)];
    auto button = w(f.button);
    const bool locked = k >= open;
    lists::setBtnGray(button.get(), locked);
    button->setTouchEnabled(!locked);
    w(f.lock)->setVisible(locked);
    w(f.number)->setColor(formats::ConvertRGB(locked ? kRed : kGreen));
  }
}

// True once the handle's records have been emptied since this screen was drawn. What it shows is
// then out of date, so the handlers that send a request test this first.
bool TowerScreen::recordGone() const { return drawnAt_ != towers(client()).generation(); }

void TowerScreen::onFloor(int floor, host::WidgetEvent) {
  if (recordGone()) return;
  // The screen leaves only when the request completes; whileOpen ties that step to the screen
  // still being open.
  towers(client()).joinSuoyaotaData(whileOpen(&TowerScreen::closeWithHub),
                                    static_cast<std::int64_t>(floor));
}

void TowerScreen::onBuyAttempts(host::WidgetEvent) {
  if (recordGone()) return;
  auto& a = activities(client());
  // The activity id given to suoyao_Main is set on the activity handler before the purchase and
  // passed along with it as well.
  a.setAddUid(uid_);
  a.PurChaseChall(whileOpen(&TowerScreen::attemptsBought), uid_);
}

// Rewrites only what a purchase can change, the wallet and the attempts. The attempts come from
// the activity data's addNum, not from the tower record, whose ChallNum stays as last pushed.
void TowerScreen::attemptsBought() {
  auto& a = activities(client());
  a.materialSupply();
  lists::showText(*w(T::KXLabel1794), std::to_string(a.activity_Data().money.value_or(0)));
  lists::showText(*w(T::KXLabel1796), std::to_string(a.activity_Data().gold.value_or(0)));
  lists::showText(*w(T::KXLabel2436), a.activity_Data().addNum.value_or(""));
}

void TowerScreen::onGold(host::WidgetEvent) {
  Client& c = client();
  c.get<GlobleManager>().quickentry(self(), jumpMode(c), QuickEntryId{kRechargeEntry});
}

void TowerScreen::onRules(host::WidgetEvent) { client().get<Rules>().getEventRule(kRulesTopic); }

void TowerScreen::onBack(host::WidgetEvent) {
  backToHub(client(), std::nullopt);
  close();
}

// Shared by the close button and the completion of a floor challenge, so both leave the hub closed
// too. Back differs: it returns to the hub.
void TowerScreen::closeWithHub() {
  Client& c = client();
  hub::close(c);
  close();
}

void TowerScreen::onClose(host::WidgetEvent) { closeWithHub(); }

// ============================================================================ the money tree

void MoneyTreeScreen::bind(Binder<MoneyTreeScreen, Layout>& b) {
  b.touch(M::KXWidget989, TouchEvent::UpInside, "yaoqianshu_shake_Event_TouchUpInside",
          &MoneyTreeScreen::onShake);
  b.checkState(M::KXCheckBox1072.name, "yaoqianshu_KXCheckBox1072_Event_StateChanged",
          &MoneyTreeScreen::onBatch);
  b.touch(M::KXWidget984, TouchEvent::UpInside, "yaoqianshu_addGold_Event_TouchUpInside",
          &MoneyTreeScreen::onAddGold);
  b.touch(M::KXWidget936, TouchEvent::UpInside, "yaoqianshu_close", &MoneyTreeScreen::onClose);
  b.touch(M::KXWidget616, TouchEvent::UpInside, "yaoqianshu_back", &MoneyTreeScreen::onBack);
}

void MoneyTreeScreen::MoneyTree_Main(Client& client, std::int64_t uid,
                                     std::optional<std::int64_t> mode) {
  open(client, uid, mode);
}

void MoneyTreeScreen::onOpen(std::int64_t, std::optional<std::int64_t> mode) {
  mode_ = mode.value_or(0);
  w(M::KXWidget616)->setVisible(mode_ != 1);
  // The flag and the check box are reset together, so each opening starts with the price of a
  // single shake.
  batch_ = false;
  w(M::KXCheckBox1072)->setChecked(false);
  drawnAt_ = towers(client()).generation();
  const auto& tree = towers(client()).MoneyTree_Data();
  // At the VIP cap the hint is hidden and the group moves by kHintDrop to fill its place. Testing
  // the hint's visibility makes this happen once: opening again with the hint already hidden must
  // not shift the group a second time.
  if (tree && tree->MAXVip == 1 && w(M::KXWidget41)->isVisible()) {
    w(M::KXWidget41)->setVisible(false);
    auto group = w(M::KXWidget990);
    const host::Point at = group->getPosition();
    group->setPosition({at.x, at.y - kHintDrop});
  }
  drawValues();
  // An already open screen keeps its idle tree, so opening it again doesn't stack a second looping
  // figure.
  if (!idle_) {
    idle_ = figure(kTreeSkeleton, "2", 530, 250, true);
  }
}

// The figure handles have to go with the widgets. A leftover idle_ would keep onOpen from making a
// new tree, and a leftover shake_ would make onShake refuse every touch.
void MoneyTreeScreen::wipe() {
  idle_.reset();
  shake_.reset();
  drop_.reset();
  drop2_.reset();
  heap_.reset();
  burst_.reset();
  ScreenOf::wipe();
}

bool MoneyTreeScreen::recordGone() const { return drawnAt_ != towers(client()).generation(); }

// Creates a skeleton figure and hangs it on the tree widget. The result is null when the player
// could not make one, so callers test a figure before using it.
host::WidgetPtr MoneyTreeScreen::figure(const char* skeleton, const char* animation, float x,
                                        float y, bool loop) {
  auto player = client().host().skeletonPlayer().createInUI(skeleton, animation, x, y, loop);
  if (player) w(M::KXWidget989)->addChild(player);
  return player;
}

// Redraws every value from the current record, for one shake or a batch as the check box stands.
// cost_ must be set before drawWallet, which colours the cost by it.
void MoneyTreeScreen::drawValues() {
  const MoneyTreeRecord tree = towers(client()).MoneyTree_Data().value_or(MoneyTreeRecord{});
  lists::showText(*w(M::KXLabel996), tree.uses());
  cost_ = batch_ ? tree.batchCost : tree.oneCost;
  const std::int64_t yield = batch_ ? tree.batchYield : tree.oneYield;
  lists::showText(*w(M::KXLabel1009), numberText(cost_));
  lists::showText(*w(M::KXLabel1019), numberText(yield));
  lists::showText(*w(M::KXLabel43), std::to_string(tree.nextFree));
  drawWallet();
  const std::int64_t vip = client().host().game().getGameHero().getPropValue(20).value_or(0);
  lists::showText(*w(M::KXLabel46), "V" + std::to_string(vip));
}

// The cost turns red only when gold falls short: with a cost of 100, 99 gold is red and 100 is
// white.
void MoneyTreeScreen::drawWallet() {
  auto& a = activities(client());
  a.materialSupply();
  const std::int64_t gold = a.activity_Data().gold.value_or(0);
  // Gold and cost compare as numbers, whatever the cost's text shows.
  w(M::KXLabel1009)->setColor(formats::ConvertRGB(gold < cost_ ? kRed : kWhite));
  lists::showText(*w(M::KXLabel981), numberText(a.activity_Data().money.value_or(0)));
  lists::showText(*w(M::KXLabel983), std::to_string(gold));
}

// Switches the shown cost and yield at once; nothing is sent until the next shake.
void MoneyTreeScreen::onBatch(host::WidgetEvent ev) {
  batch_ = ev.checked;
  drawValues();
}

void MoneyTreeScreen::onShake(host::WidgetEvent) {
  // Refuses a new shake while the tree figure still exists, while the coins are falling, or after
  // the records were emptied. shake_ and busy_ are separate because the two animations end
  // independently.
  if (shake_ || busy_ || recordGone()) return;
  towers(client()).shakeMoneyTreeData(whileOpen(&MoneyTreeScreen::shaken), batch_ ? 1 : 0);
}

// Runs when the shake request completes. Each figure is created only if its handle is empty, so
// one still left from an earlier shake is reused and not doubled.
void MoneyTreeScreen::shaken() {
  busy_ = true;
  if (!shake_) shake_ = figure(kTreeSkeleton, "1", 530, 250, false);
  if (!drop_) drop_ = figure(kCoinSkeleton, "diaoqian", 530, 270, false);
  if (!burst_) burst_ = figure(kBurstSkeleton, "animation", 530, 250, false);
  // A batch adds a second coin fall and a heap. Both start hidden and wait for showCoins, so the
  // tree is seen shaking first.
  if (batch_) {
    if (!drop2_) drop2_ = figure(kCoinSkeleton, "diaoqian", 550, 230, false);
    if (!heap_) heap_ = figure(kCoinSkeleton, "daliangjinqian", 550, 230, false);
    for (const auto& f : {drop2_, heap_}) {
      if (f) f->setVisible(false);
    }
  }
  // The idle tree stands in the same place as the shaking one, so it is hidden until watchShake
  // finds the shake over.
  if (idle_) idle_->setVisible(false);
  for (const auto& f : {shake_, drop_}) {
    if (f) f->setVisible(true);
  }
  client().get<AudioPlayer>().playId(kShakeSound);
  // Both countdowns are the screen's: they end with it.
  if (batch_) coinsTimer_.startCounting(kCoinsDelay, whileOpen(&MoneyTreeScreen::showCoins));
  // Needed for a single shake as well as a batch: watchShake is what leads to endShake, which
  // clears busy_.
  shakeTimer_.startCounting(0.0, whileOpen(&MoneyTreeScreen::watchShake));
}

void MoneyTreeScreen::showCoins(std::int64_t) {
  // Stopping on the first call makes the countdown fire once.
  coinsTimer_.stop();
  for (const auto& f : {drop_, drop2_, heap_}) {
    if (f) f->setVisible(true);
  }
}

void MoneyTreeScreen::watchShake(std::int64_t) {
  auto& player = client().host().skeletonPlayer();
  // The second coin fall, when there is one, decides the end, as it belongs to the batch. If it
  // couldn't be made, the first fall decides; if neither exists, the shake ends at once, so busy_
  // can't stay set for want of a figure.
  const host::WidgetPtr& last = drop2_ ? drop2_ : drop_;
  // All three are looked at on every tick, the end of the coins first.
  if (!last || player.isOver(*last)) endShake();
  if (heap_ && player.isOver(*heap_)) {
    heap_->removeFromParent();
    heap_.reset();
  }
  if (shake_ && player.isOver(*shake_)) {
    // Removing the widget and dropping the handle go together: the first takes the figure off the
    // screen, the second lets onShake accept touches again.
    shake_->removeFromParent();
    shake_.reset();
    if (idle_) idle_->setVisible(true);
  }
}

// Ends the coin phase: stops the watch, frees the button and removes the coins and the burst. The
// tree and the heap are left to watchShake, which removes each by its own end.
void MoneyTreeScreen::endShake() {
  shakeTimer_.stop();
  busy_ = false;
  for (auto* f : {&drop_, &drop2_, &burst_}) {
    if (*f) (*f)->removeFromParent();
    f->reset();
  }
  // A money-tree push is only stored, so this is where the new count, prices and wallet reach the
  // labels after a shake.
  drawValues();
}

void MoneyTreeScreen::onAddGold(host::WidgetEvent) {
  busy_ = false;
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId{kRechargeEntry});
}

void MoneyTreeScreen::onClose(host::WidgetEvent) {
  busy_ = false;
  close();
}

void MoneyTreeScreen::onBack(host::WidgetEvent) {
  const MoneyTreeRecord tree = towers(client()).MoneyTree_Data().value_or(MoneyTreeRecord{});
  // Tells the hub whether any shake has been used: 5 of 5 left gives 0, 4 of 5 gives 1. With no
  // record both numbers are 0, which also gives 0.
  backToHub(client(), tree.leftOpp == tree.maxOpp ? 0 : 1);
  busy_ = false;
  close();
}

}  // namespace pilgrim::activity
