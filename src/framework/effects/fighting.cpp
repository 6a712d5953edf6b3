/*
 * Plays three effects on the host's roll layer: an overlay for entering battle, a number that
 * counts up when the hero's total power has grown, and clouds that close over the layer and open
 * again. The power is recorded first and read again later, and the difference drives the count.
 * The effects share that layer, so the cloud cover wipes it and drops what the other two remember.
 * Delayed callbacks carry a generation number and do nothing once a newer rise or a clear has
 * moved it on.
 */
#include "framework/effects/fighting.h"
#include "framework/install.h"

#include <cmath>
#include <memory>
#include <string>

#include "framework/audio_player.h"
#include "core/startup.h"
#include "core/client.h"
#include "framework/constants.h"
#include "framework/countdown.h"
#include "framework/effects/actions.h"
#include "core/value_args.h"
#include "framework/screens.h"
#include "layouts/kong.h"
#include "layouts/zhandouli.h"

namespace pilgrim {

namespace {

using RiseForm = layouts::zhandouli;

// Skeleton assets: the enter-battle burst, the power rise and the clouds.
constexpr const char* kBattleSkeleton = "jinruzhandou";
constexpr const char* kRiseSkeleton = "zhanlitisheng";
constexpr const char* kCloudSkeleton = "yuncai";
constexpr int kBattleSound = 25;

// The point is in the node's own coordinates, fit for placing a child: a node of 200 by 100 gives
// (100, 50).
host::Point centre(const host::Widget& node) {
  host::Size s = node.getContentSize();
  return {s.width / 2, s.height / 2};
}

}  // namespace

// The layer is looked up at each use and may be null, which the callers check.
host::WidgetPtr FightingUp::rollLayer() const {
  return client_.host().windows().getLayer(host::LayerId::RollHint);
}

// ---------------------------------------------------------------- the enter-battle overlay

void FightingUp::openGoinBattlePlayer() {
  host::WidgetPtr roll = rollLayer();
  if (!roll) return;
  // A second overlay replaces the first: the host removes only one.
  if (overlay_) goinBattlePlayerOver();
  host::WidgetPtr form = makeForm(client_, layouts::kong::name);
  if (!form) return;
  roll->addChild(form);
  // Stored before the player is made, so goinBattlePlayerOver can still remove the form when the
  // skeleton cannot be created.
  overlay_ = form;
  host::WidgetPtr player =
      client_.host().skeletonPlayer().createInUI(kBattleSkeleton, "jinruzhandou", 0, 0, false);
  if (!player) return;
  player->setPosition(centre(*form));
  client_.get<AudioPlayer>().playId(kBattleSound);
  form->addChild(player);
  client_.host().game().call("gameBattleGoinPlayer", {Value(player)});
}

void FightingUp::goinBattlePlayerOver() {
  if (!overlay_) return;
  if (host::WidgetPtr roll = rollLayer()) roll->removeChild(*overlay_);
  overlay_.reset();
}

// ---------------------------------------------------------------- the combat-power rise

void FightingUp::recordstartfighting(std::string_view screen) {
  if (!client_.get<ScreenRows>().isFightingUpScreen(screen)) return;
  // This is the starting value for fightingUpAction, so it has to run before the power changes. A
  // missing property counts as 0.
  recorded_ = client_.host().game().getGameHero().getPropValue(kTotalPower).value_or(0);
}

void FightingUp::fightingUpAction(std::string_view screen) {
  if (!client_.get<ScreenRows>().isFightingUpScreen(screen)) return;
  closing_ = client_.host().game().getGameHero().getPropValue(kTotalPower).value_or(0);
  SkeleActionByFighting(recorded_, closing_);
}

// Shows nothing unless the power grew. The order matters: the clear takes away a rise still on the
// layer and resets rise_, so it must come before the new form is stored there.
void FightingUp::SkeleActionByFighting(std::int64_t oldPower, std::int64_t newPower) {
  if (oldPower >= newPower) return;
  fightingUpClear();
  host::WidgetPtr roll = rollLayer();
  host::WidgetPtr form = makeForm(client_, RiseForm::name);
  if (!roll || !form) return;
  roll->addChild(form);
  rise_.form = form;
  rise_.btn = widgetIn(form, RiseForm::KXWidget1);
  unsigned generation = ++riseGeneration_;
  host::WidgetPtr player =
      client_.host().skeletonPlayer().createInUI(kRiseSkeleton, "zhanlitisheng", 0, 0, false);
  // Stays 0 without a player or its holder widget; the number then counts without an animation and
  // without the opening delay.
  double length = 0;
  if (player && rise_.btn) {
    player->setPosition(centre(*rise_.btn));
    rise_.btn->addChild(player, -201);
    length = client_.host().skeletonPlayer().getDuration(*player);
  }
  // Blank until the count starts, so the layout's own text is not seen during the first tenth of
  // the animation (0.2 s of a 2 s one).
  if (host::WidgetPtr number = widgetIn(form, RiseForm::KXBMPLabel3)) number->setString("");
  form->runAction(fx::sequence(
      {fx::delay(0.1 * length), fx::call(client_.guard(), [this, oldPower, newPower, player, length, generation] {
         startCounting(oldPower, newPower, player, length, generation);
       })}));
}

void FightingUp::startCounting(std::int64_t oldPower, std::int64_t newPower, host::WidgetPtr player,
                               double length, unsigned generation) {
  if (generation != riseGeneration_ || !rise_.form) return;
  struct Count {
    double value, step, target;
  };
  // The ticks keep their progress in this shared object, so copies of the callback go on with the
  // same count.
  auto count = std::make_shared<Count>(Count{static_cast<double>(oldPower),
                                             static_cast<double>(newPower - oldPower) / kCountSteps,
                                             static_cast<double>(newPower)});
  // Held weakly so that the countdown does not keep a removed form alive; the tick gives up when
  // the lock fails.
  std::weak_ptr<host::Widget> weakForm = rise_.form;
  auto tick = [this, count, weakForm, player, length, generation](double) {
    host::WidgetPtr form = weakForm.lock();
    if (generation != riseGeneration_ || !form) return;
    host::WidgetPtr number = widgetIn(form, RiseForm::KXBMPLabel3);
    bool finished = false;
    // A step that would pass the target lands on it exactly, and the tick after that ends the
    // count. If kCountSteps were 4, a rise from 100 to 110 would go 102.5, 105, 107.5, 110 and
    // finish on the fifth tick. The label rounds up, so 102.5 reads 103.
    if (count->value + count->step > count->target) {
      if (count->value == count->target) {
        finished = true;
      } else {
        count->value = count->target;
      }
    } else {
      count->value += count->step;
    }
    if (number) {
      number->setString(std::to_string(static_cast<std::int64_t>(std::ceil(count->value))));
    }
    if (!finished) return;
    // The count is finished: the number goes and the animation plays out.
    if (rise_.entryid) client_.get<Countdowns>().countDownEnd(*rise_.entryid);
    rise_.entryid.reset();
    if (number) number->setVisible(false);
    if (player) client_.host().skeletonPlayer().setTime(*player, 0.8 * length, 1);
    // The wait is clamped at zero: a length of 1 s leaves 0.2 s, and from 1.25 s on the form goes
    // without a further delay. The generation test keeps this callback from clearing a rise
    // started in the meantime.
    form->runAction(
        fx::sequence({fx::delay(std::max(0.0, 1 - 0.8 * length)), fx::call(client_.guard(), [this, generation] {
                        if (generation == riseGeneration_) fightingUpClear();
                      })}));
  };
  // The interval is half a second divided by the number of steps, so the count takes about 0.5 s
  // however large the gain is.
  rise_.entryid = client_.get<Countdowns>().countDownStart(tick, 0.5 / kCountSteps);
}

void FightingUp::fightingUpClear() {
  if (rise_.entryid) client_.get<Countdowns>().countDownEnd(*rise_.entryid);
  if (rise_.form) {
    if (host::WidgetPtr roll = rollLayer()) roll->removeChild(*rise_.form);
  }
  rise_ = Rise{};
  // Makes callbacks of the removed rise that are still pending return without effect.
  ++riseGeneration_;
}

// ---------------------------------------------------------------- the cloud cover

void FightingUp::emptyStates() {
  // Unlike fightingUpClear this removes no widgets: it is for callers that have just emptied the
  // layer, and it also forgets the battle overlay. The countdown must be ended here because it
  // does not belong to the layer's actions.
  if (rise_.entryid) client_.get<Countdowns>().countDownEnd(*rise_.entryid);
  rise_ = Rise{};
  ++riseGeneration_;
  overlay_.reset();
}

void FightingUp::rollCloundClose(std::function<void()> after) {
  host::WidgetPtr roll = rollLayer();
  if (!roll) return;
  roll->removeAllChildren();
  // Stops the sequence of an earlier cover, whose later steps would otherwise clear the layer in
  // the middle of this one.
  roll->stopAllActions();
  emptyStates();
  auto& anim = client_.host().skeletonPlayer();
  host::WidgetPtr closing = anim.createInUI(kCloudSkeleton, "he", 0, 0, false);
  // Without the cloud skeleton there is nothing to wait for, so `after` runs at once.
  if (!closing) {
    if (after) after();
    return;
  }
  closing->setPosition(centre(*roll));
  roll->addChild(closing);
  double closeLength = anim.getDuration(*closing);
  std::weak_ptr<host::Widget> weakRoll = roll;
  // `after` runs while the clouds are closed, so what it changes below is covered. With a closing
  // of 1 s and an opening of 0.8 s, it runs at 1.0, the opening starts at 1.2 and the layer is
  // emptied at 2.0. Whatever `after` puts on this layer is removed at 1.2.
  roll->runAction(fx::sequence({
      fx::delay(closeLength),
      fx::call(client_.guard(), [this, closing, after] {
        client_.host().skeletonPlayer().setAction(*closing, "jinzhi", true);
        if (after) after();
      }),
      fx::delay(0.2),
      fx::call(client_.guard(), [this, weakRoll] {
        host::WidgetPtr layer = weakRoll.lock();
        if (!layer) return;
        layer->removeAllChildren();
        auto& a = client_.host().skeletonPlayer();
        host::WidgetPtr opening = a.createInUI(kCloudSkeleton, "kai", 0, 0, false);
        if (!opening) return;
        opening->setPosition(centre(*layer));
        layer->addChild(opening);
        layer->runAction(
            fx::sequence({fx::delay(a.getDuration(*opening)), fx::call(client_.guard(), [this, weakRoll] {
                            if (auto l = weakRoll.lock()) l->removeAllChildren();
                            // An overlay or a rise may have begun during the opening; its widgets
                            // have just been removed, so its state goes too.
                            emptyStates();
                          })}));
      }),
  }));
}

// ---------------------------------------------------------------- operations

void installFighting(Client& client) {
  client.install<FightingUp>();
  client.get<HostEntries>().bind("openGoinBattlePlayer", &FightingUp::openGoinBattlePlayer);
  client.get<HostEntries>().bind("goinBattlePlayerOver", &FightingUp::goinBattlePlayerOver);
}

}  // namespace pilgrim
