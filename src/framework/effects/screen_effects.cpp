/*
 * Animates screens in and out and ties the end of each animation to the screen stack or to the
 * teardown. An effect row, looked up by screen name, picks the kind: formSlightComeIn and
 * formSlightComeOut dispatch on it to helpers that move the row's panel while the form's own
 * opacity is tweened as the backdrop. Some entrances end by putting the screen on the stack, while
 * an exit ends in teardown. The two sides share the leaving_ list, through which an entrance that
 * finishes late learns that its screen is already closing.
 */
#include <algorithm>
#include <cmath>

#include "core/client.h"
#include "framework/constants.h"
#include "framework/countdown.h"
#include "framework/effects/actions.h"
#include "framework/effects/effects.h"
#include "framework/feature_hooks.h"
#include "framework/screens.h"
#include "framework/tag_allocator.h"
#include "framework/ui_manager.h"
#include "framework/widgets/lists.h"

namespace pilgrim {

namespace {

// The colour for a row without a bgcolor; BigFormAppear applies it even over a row's own colour.
constexpr host::Color3 kBackdrop{1, 1, 1};

}  // namespace

// ---------------------------------------------------------------- backdrop tween and fades

void Effects::tweenFormOpacity(const ProxyPtr& proxy, const std::string& key,
                               std::optional<int> from, std::optional<int> to,
                               std::optional<double> seconds, std::function<void()> done) {
  // With any value missing nothing happens: the opacity stays as it is and `done` is not called.
  if (!proxy || !from || !to || !seconds) return;
  // Counted at 30 steps a second. From 0 to 200 in 0.2 s gives 6 steps of 33.33, so the ticks set
  // 33, 67, 100, 133, 167 and 200; a seventh tick ends the countdown and calls `done`.
  auto steps = static_cast<int>(std::llround(*seconds * 30));
  double step = steps > 0 ? static_cast<double>(*to - *from) / steps : 0;
  if (proxy->form) proxy->form->setOpacity(*from);
  auto& countdowns = client_.get<Countdowns>();
  struct Tween {
    double value;
    int done = 0;
  };
  // The value is kept as a double between ticks, so rounding for setOpacity doesn't add up over
  // the steps.
  auto state = std::make_shared<Tween>(Tween{static_cast<double>(*from)});
  std::weak_ptr<Proxy> weak = proxy;
  Client* c = &client_;
  // The callback needs its own countdown's id to end it, but the id exists only once startOwned
  // returns; the shared int is filled in then.
  auto id = std::make_shared<int>(0);
  // A tween under the same key (the backdrop's) replaces the one running.
  *id = countdowns.startOwned(
      *proxy,
      [c, weak, state, steps, step, id, done](double) {
        // A screen that went away mid-tween ends the countdown without calling `done`.
        ProxyPtr p = weak.lock();
        if (!p || p->wiped()) {
          c->get<Countdowns>().countDownEnd(*id);
          return;
        }
        if (state->done < steps) {
          ++state->done;
          state->value = std::clamp(state->value + step, 0.0, 255.0);
          if (p->form) p->form->setOpacity(static_cast<int>(std::lround(state->value)));
          return;
        }
        c->get<Countdowns>().countDownEnd(*id);
        if (done) done();
      },
      0.0, key);
}

void Effects::fadeInorOut(host::Widget& node, std::vector<float> fractions, double seconds) {
  node.runAction(fx::fadeThrough(seconds, std::move(fractions)));
}

void Effects::TabTransition(host::Widget& node) {
  // A node with any action running is left alone, so quick tab changes don't pile up fades.
  if (node.numberOfRunningActions() == 0) fadeInorOut(node, {0, 1}, 0.5);
}

void Effects::blink(host::Widget& node, double seconds, float from, float to) {
  // The tag marks a blink already running; a second call would otherwise stack another endless
  // one. Each round pauses for 1.2 times the fade time, 0.6 s for a fade of 0.5 s.
  if (node.hasActionByTag(kBlinkTag)) return;
  node.runAction(fx::tagged(fx::repeatForever(fx::sequence(
                                {fx::fadeThrough(seconds, {from, to}), fx::delay(1.2 * seconds)})),
                            kBlinkTag));
}

// ---------------------------------------------------------------- the screen stack and teardown

void Effects::pushOnStack(const ProxyPtr& proxy, const std::string& name, bool newScreenEvent) {
  // Callers pass the result of a weak lock, so null here means the screen died during its
  // entrance.
  if (!proxy || proxy->wiped()) return;
  // A screen closed while it came in is on its way out: it never stands on the stack (its
  // teardown would take another entry with it) and the guide hears of no new screen.
  if (leaving(*proxy)) return;
  client_.get<UIManager>().addTopUI(name, proxy);
  if (newScreenEvent) {
    client_.get<FeatureHooks>().guide.event(guide::EventID_NewUI);
  } else {
    client_.get<FeatureHooks>().guide.endEffectWait();
  }
}

bool Effects::leaving(const Proxy& proxy) const {
  // An expired entry locks to null and so can't match the address of a live proxy.
  return std::any_of(leaving_.begin(), leaving_.end(),
                     [&](const std::weak_ptr<Proxy>& p) { return p.lock().get() == &proxy; });
}

void Effects::teardown(const ProxyPtr& proxy, bool unregister, std::function<void()> after) {
  // The animated exits end here. `unregister` is false for a screen that has already left the
  // registry.
  client_.get<Screens>().APPCloseForm(proxy, unregister, std::move(after));
}

host::WidgetPtr Effects::panelOf(const ProxyPtr& proxy, const TagDescriptor& desc) const {
  if (!proxy || !proxy->alive()) return nullptr;
  return client_.get<TagAllocator>().get_child_bydesc(proxy->form.get(), desc);
}

// ---------------------------------------------------------------- entering

void Effects::formSlightComeIn(const ProxyPtr& proxy, const std::string& name,
                               const Function& afterShown) {
  // Without a row the screen gets no entrance and isn't put on the stack from here. Only kind 0
  // uses `afterShown`, and kinds 3 and 4 don't reach pushOnStack.
  const EffectRow* row = client_.get<ScreenRows>().effectRowFor(name);
  if (!row || !proxy || !proxy->alive()) return;
  proxy->form->setColor(row->bgcolor.value_or(kBackdrop));
  int op = row->Opacity;
  host::WidgetPtr panel = panelOf(proxy, row->scaletag);
  switch (row->effect) {
    case 0:
      BigFormAppear(proxy, name, afterShown);
      break;
    case 1:
      SmallFormAppear(proxy, name, panel, op);
      break;
    case 2:
      formInFromUpside(proxy, name, panel, op);
      break;
    case 3:
      tweenFormOpacity(proxy, "oform", 0, 200, 0.2);
      break;
    case 4:
      riseIn(proxy, panel, op);
      break;
    default:
      break;
  }
}

void Effects::BigFormAppear(const ProxyPtr& proxy, const std::string& name,
                            const Function& afterShown) {
  if (!proxy || !proxy->alive()) return;
  host::Widget& form = *proxy->form;
  form.setColor(kBackdrop);
  form.setOpacity(kDefaultOpacity);
  fadeInorOut(form, {0.8f, 1.0f}, 0.15);
  // Only the first child carries the stack step, so the screen is pushed once however many
  // children move. A form without children is not pushed.
  bool first = true;
  for (const auto& child : form.getChildren()) {
    host::Point p = child->getPosition();
    child->setPosition({p.x, p.y + 10});
    // The two moves undo the shift of 10 exactly: a child at y 100 starts at 110, goes to 102 and
    // lands on 100. Changing one number means changing the others, or the children end up
    // displaced.
    std::vector<fx::ActionPtr> steps{fx::moveBy(0.1, {0, -8}), fx::moveBy(0.05, {0, -2})};
    if (first) {
      std::weak_ptr<Proxy> weak = proxy;
      steps.push_back(fx::call(client_.guard(), [this, weak, name] { pushOnStack(weak.lock(), name, true); }));
      first = false;
    }
    child->runAction(fx::sequence(std::move(steps)));
  }
  if (afterShown) {
    // Held weakly, so a waiting callback doesn't keep a closed screen alive. It is due after 0.01
    // s, before the children's 0.15 s moves have ended and pushed the screen.
    std::weak_ptr<Proxy> weak = proxy;
    form.runAction(fx::sequence({fx::delay(0.01), fx::call(client_.guard(), [weak, afterShown] {
                                   if (ProxyPtr p = weak.lock(); p && !p->wiped())
                                     afterShown({Value(p)});
                                 })}));
  }
}

void Effects::SmallFormAppear(const ProxyPtr& proxy, const std::string& name,
                              const host::WidgetPtr& panel, int opacity) {
  if (!panel) return;
  // The anchor is centred first so that the panel grows from its middle.
  lists::setNodeAnchorPoint(*panel, 0.5f, 0.5f);
  panel->setScale(0.4f);
  if (proxy && proxy->alive()) {
    fadeInorOut(*proxy->form, {0.6f, 1.0f}, 0.2);
    tweenFormOpacity(proxy, "oform", 0, opacity, 0.2);
  }
  std::vector<fx::ActionPtr> steps{fx::scaleTo(0.2, 1.1f), fx::scaleTo(0.1, 0.95f),
                                   fx::scaleTo(0.1, 1.0f)};
  // The push is the last step, 0.4 s in, after the panel has settled at scale 1. Without a proxy
  // or a name the panel still pops up, but nothing goes on the stack.
  if (proxy && !name.empty()) {
    std::weak_ptr<Proxy> weak = proxy;
    steps.push_back(fx::call(client_.guard(), [this, weak, name] { pushOnStack(weak.lock(), name, true); }));
  }
  panel->runAction(fx::sequence(std::move(steps)));
}

void Effects::formInFromUpside(const ProxyPtr& proxy, const std::string& name,
                               const host::WidgetPtr& panel, int opacity) {
  if (!panel || !proxy || !proxy->alive()) return;
  // The resting place is read before the panel is moved away, and every target is absolute from
  // it. At y 300 the panel starts at 900, then passes 260, 320, 280 and 305 before it stops at
  // 300, after 0.85 s in all.
  host::Point p = panel->getPosition();
  panel->setPosition({p.x, p.y + 600});
  proxy->form->setOpacity(0);
  std::weak_ptr<Proxy> weak = proxy;
  panel->runAction(fx::sequence({
      fx::moveTo(0.3, {p.x, p.y - 40}),
      fx::moveTo(0.15, {p.x, p.y + 20}),
      fx::moveTo(0.15, {p.x, p.y - 20}),
      fx::moveTo(0.15, {p.x, p.y + 5}),
      fx::moveTo(0.1, p),
      fx::call(client_.guard(), [this, weak, name] { pushOnStack(weak.lock(), name, false); }),
  }));
  // The backdrop takes 0.3 s, as long as the panel's first move.
  tweenFormOpacity(proxy, "oform", 0, opacity, 0.3);
}

void Effects::riseIn(const ProxyPtr& proxy, const host::WidgetPtr& panel, int opacity) {
  if (!panel || !proxy || !proxy->alive()) return;
  // The mirror of formInFromUpside: a panel at y 300 starts at -100, then passes 340, 280, 325 and
  // 295 before it stops at 300. No step pushes the screen.
  host::Point p = panel->getPosition();
  panel->setPosition({p.x, p.y - 400});
  proxy->form->setOpacity(0);
  panel->runAction(fx::sequence({
      fx::moveTo(0.3, {p.x, p.y + 40}),
      fx::moveTo(0.15, {p.x, p.y - 20}),
      fx::moveTo(0.15, {p.x, p.y + 25}),
      fx::moveTo(0.15, {p.x, p.y - 5}),
      fx::moveTo(0.1, p),
  }));
  tweenFormOpacity(proxy, "oform", 0, opacity, 0.3);
}

// ---------------------------------------------------------------- leaving
//
// A screen that animates out has left the registry, and often nothing else holds it: the exit's
// last step holds the screen itself, so that its teardown runs and its form leaves the host. (A
// form whose screen were gone before its teardown would stay in the window tree for good.) The
// step goes with the action when the teardown, or the host's release of the form, ends it; it
// hands the teardown a copy, since stopping the form's actions frees the step that runs.

void Effects::formSlightComeOut(const ProxyPtr& proxy, const std::string& nameGiven,
                                std::function<void()> after) {
  // With nothing left to close, `after` still runs, so a caller waiting on the exit goes on.
  if (!proxy || proxy->wiped()) {
    if (after) after();
    return;
  }
  const std::string name = nameGiven.empty() ? proxy->xmlName : nameGiven;
  // Entries of destroyed screens are dropped here, which keeps the list from growing. The screen
  // is added before any exit starts, so an entrance step still pending finds it in leaving().
  std::erase_if(leaving_, [](const std::weak_ptr<Proxy>& p) { return p.expired(); });
  leaving_.push_back(proxy);
  const EffectRow* row = client_.get<ScreenRows>().effectRowFor(name);
  host::WidgetPtr panel = row ? panelOf(proxy, row->scaletag) : nullptr;
  // The screen has already left the registry when its exit starts: an exit that cannot run (no
  // row, no form, no panel for kinds 1, 2 and 4) tears the screen down at once instead of
  // leaving it on screen for good.
  bool needsPanel = row && (row->effect == 1 || row->effect == 2 || row->effect == 4);
  if (!row || !proxy->alive() || (needsPanel && !panel) || row->effect < 0 || row->effect > 4) {
    teardown(proxy, false, std::move(after));
    return;
  }
  int op = row->Opacity;
  switch (row->effect) {
    case 0:
      exitKind0(proxy, std::move(after));
      break;
    case 1:
      SmallFormDisappear(proxy, panel, op, std::move(after));
      break;
    case 2:
      formOutFromUpside(proxy, panel, 600, 0, op, std::move(after));
      break;
    case 3: {
      // The teardown waits the same 0.2 s that the backdrop takes to fade.
      tweenFormOpacity(proxy, "cform", op, 0, 0.2);
      proxy->form->runAction(fx::sequence({fx::delay(0.2), fx::call(client_.guard(), [this, proxy, after] {
                                             teardown(ProxyPtr(proxy), false, after);
                                           })}));
      break;
    }
    case 4:
      exitSlide(proxy, panel, 30, -600, 0, op, std::move(after));
      break;
  }
}

void Effects::exitKind0(const ProxyPtr& proxy, std::function<void()> after) {
  host::Widget& form = *proxy->form;
  lists::setNodeAnchorPoint(form, 0.5f, 0.5f);
  form.setOpacity(0);
  // The scale is relative to the form's present one, so a form at 1.2 shrinks to 1.14. Fade and
  // shrink run together, and the teardown follows after 0.15 s.
  form.runAction(fx::sequence({
      fx::spawn({fx::fadeThrough(0.15, {1, 0}),
                 fx::scaleTo(0.15, form.getScaleX() * 0.95f, form.getScaleY() * 0.95f)}),
      fx::call(client_.guard(), [this, proxy, after] { teardown(ProxyPtr(proxy), false, after); }),
  }));
}

void Effects::SmallFormDisappear(const ProxyPtr& proxy, const host::WidgetPtr& panel, int opacity,
                                 std::function<void()> after) {
  // Returning here runs neither the teardown nor `after`; formSlightComeOut makes sure of both
  // pointers before it calls.
  if (!proxy || !panel) return;
  lists::setNodeAnchorPoint(*panel, 0.5f, 0.5f);
  std::weak_ptr<Proxy> weak = proxy;
  // The panel swells for 0.05 s, then shrinks while form and backdrop fade over the same 0.2 s.
  // The fading step holds the screen weakly because it can be skipped; the last step must run, so
  // it holds the screen itself.
  panel->runAction(fx::sequence({
      fx::scaleTo(0.05, 1.1f),
      fx::call(client_.guard(), [this, weak, opacity] {
        ProxyPtr p = weak.lock();
        if (!p || !p->alive()) return;
        fadeInorOut(*p->form, {1, 0}, 0.2);
        tweenFormOpacity(p, "cform", opacity, 0, 0.2);
      }),
      fx::scaleTo(0.2, 0.6f),
      fx::call(client_.guard(), [this, proxy, after] { teardown(ProxyPtr(proxy), false, after); }),
  }));
}

void Effects::formOutFromUpside(const ProxyPtr& proxy, const host::WidgetPtr& panel, float distance,
                                int unregister, int opacity, std::function<void()> after) {
  // A panel at y 300 dips to 270, then leaves upwards to 900.
  exitSlide(proxy, panel, -30, distance, unregister, opacity, std::move(after));
}

void Effects::exitSlide(const ProxyPtr& proxy, const host::WidgetPtr& panel, float first,
                        float then, int unregister, int opacity, std::function<void()> after) {
  if (!proxy || !proxy->alive() || !panel) return;
  proxy->form->setOpacity(opacity);
  // Both targets count from this starting place, not from each other: with `first` 30 and `then`
  // -600, a panel at y 300 goes to 330 and then to -300.
  host::Point p = panel->getPosition();
  std::weak_ptr<Proxy> weak = proxy;
  panel->runAction(fx::sequence({
      fx::moveTo(0.1, {p.x, p.y + first}),
      fx::call(client_.guard(), [this, weak, opacity] {
        ProxyPtr s = weak.lock();
        if (!s || !s->alive()) return;
        fadeInorOut(*s->form, {1, 0}, 0.2);
        tweenFormOpacity(s, "cform", opacity, 0, 0.2);
      }),
      fx::moveTo(0.2, {p.x, p.y + then}),
      fx::call(client_.guard(),
               [this, proxy, unregister, after] { teardown(ProxyPtr(proxy), unregister == 1, after); }),
  }));
}

void Effects::rotateBeforeRemove(const ProxyPtr& proxy, const host::WidgetPtr& panel, float angle,
                                 host::Point target, std::function<void()> after) {
  if (!proxy || !proxy->alive() || !panel) return;
  proxy->form->setOpacity(150);
  // The teardown comes with the panel's 0.5 s, a third of the way through this 1.5 s fade. Unlike
  // the exits chosen by row, this one asks the teardown to unregister the screen as well.
  tweenFormOpacity(proxy, "cform", 150, 0, 1.5);
  fadeInorOut(*proxy->form, {1, 0}, 1.5);
  std::weak_ptr<Proxy> weak = proxy;
  panel->runAction(fx::spawn({
      fx::rotateBy(0.5, angle),
      fx::moveTo(0.5, target),
      fx::sequence({fx::scaleTo(0.5, 0.5f),
                    fx::call(client_.guard(), [this, proxy, after] { teardown(ProxyPtr(proxy), true, after); })}),
  }));
}

}  // namespace pilgrim
