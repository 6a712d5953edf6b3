/*
 * Keeps a list of registered animated widgets and drives them all from one scheduler callback.
 * setScheduleAnimPlay adds an entry and starts the callback if none runs. On a key frame, tick()
 * queues the frame's sound and passes its effect ids to setFrameEffect, which looks up the row and
 * either stores shake, zoom or ghost state in the entry or runs an action on the UI layer. After
 * that pass advance() moves the stored shakes and zooms by one step, one queued sound is played,
 * and entries with no repeats left are dropped. The callback is removed with the last entry.
 */
#include "framework/effects/frame_tools.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/client.h"
#include "framework/install.h"
#include "framework/tag_allocator.h"
#include "framework/widgets/lists.h"
#include "host/action.h"

namespace pilgrim {

// id, name, type, addition, alpha, fadein, fadeout, redglitter, scalevar1-3, shadowinterval,
// shadowtime, shakevar1, shakevar2
const std::array<FrameEffectRow, 21> frameEffectGroup{{
    {0, "黑屏", "sccolor", "0,0,0", 220, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, "红屏", "red", "0", 50, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0},
    {2, "震动", "shake", "0", 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 20},
    {3, "镜头缩放", "scale", "1.5", 0, 0, 0, 0, 5, 10, 6, 0, 0, 0, 0},
    {4, "残影", "shadow", "0", 150, 0, 0, 0, 0, 0, 0, 3, 8, 0, 0},
    {5, "慢镜头", "slow", "20", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {6, "AI停止", "ai", "0", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {7, "水波", "wave", "0", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {8, "背景速度线1", "backline", "0", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {9, "背景速度线2", "backline", "1", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {10, "背景速度线3", "backline", "2", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {11, "背景速度线4", "backline", "3", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {12, "屏幕颜色红", "sccolor", "255,0,0", 120, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0},
    {100, "黑屏消除", "sccolor", "0,0,0", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {101, "红屏消除", "red", "0", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {102, "震动消除", "shake", "0", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {103, "残影消除", "shadow", "0", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {104, "慢镜头停止", "slow", "0", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {105, "AI恢复", "ai", "0", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {106, "水波停止", "wave", "0", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {13, "镜头缩放2", "scale", "1.2", 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0},
}};

// Searches by id because ids are not positions: id 13 stands last, after 106. The pointer goes
// into the constant table, so it stays valid for the whole run.
const FrameEffectRow* frameEffectRow(int id) {
  for (const auto& r : frameEffectGroup) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

namespace {
// Effect 7 puts this tag on its ripple so that effect 106 can find and stop it.
constexpr int kRippleTag = 10;
}

FrameTool::FrameTool(Client& client) : client_(client) {}

FrameTool::~FrameTool() = default;

void FrameTool::setScheduleAnimPlay(const ProxyPtr& proxy, const TagDescriptor& animWidget,
                                    const TagDescriptor& parent, std::function<void()> over,
                                    int repeat) {
  if (!proxy) return;
  Entry e;
  e.form = proxy;
  e.animWidget = animWidget;
  e.parent = parent;
  e.OVERCALLFUNC = std::move(over);
  e.isRepeat = repeat;
  entries_.push_back(std::move(e));
  // -1 means no timer is scheduled; tick() sets it back when the list empties, so a later
  // registration starts a new one.
  if (scheduleId_ == -1) {
    scheduleId_ = client_.host().scheduler().scheduleScriptFunc(
        client_.guard().wrap("the frame-effect player", [this](double) { tick(); }), 0, false);
  }
}

// Leaves the timer alone even when the list becomes empty; the next tick() sees that and
// unschedules it.
void FrameTool::unScheduleAnimPlay(const ProxyPtr& proxy, const TagDescriptor& animWidget) {
  std::erase_if(entries_, [&](const Entry& e) {
    return e.form.lock() == proxy && e.animWidget == animWidget;
  });
}

// Looks the widget up afresh on each use, since an entry holds its screen weakly. Gives null once
// the screen or its form is gone, and callers then skip the work.
host::WidgetPtr FrameTool::widgetOf(const Entry& e, const TagDescriptor& d) const {
  auto p = e.form.lock();
  if (!p || !p->form) return nullptr;
  return client_.get<TagAllocator>().get_child_bydesc(p->form.get(), d);
}

// The object whose frames are read: the node of the widget's look at state 0 if it has one,
// otherwise the widget itself.
host::WidgetPtr FrameTool::playerOf(const Entry& e) const {
  host::WidgetPtr w = widgetOf(e, e.animWidget);
  if (!w) return nullptr;
  auto look = lists::getStateType(*w, 0);
  if (!look) return nullptr;
  return look->node ? look->node : w;
}

void FrameTool::setFrameEffect(std::size_t index, int effectId) {
  if (index >= entries_.size()) return;
  Entry& e = entries_[index];
  const FrameEffectRow* row = frameEffectRow(effectId);
  if (!row) return;
  host::WidgetPtr shaking = widgetOf(e, e.parent);
  host::WidgetPtr anim = widgetOf(e, e.animWidget);
  switch (effectId) {
    case 2:
      // A second shake is ignored while one runs; otherwise `rest` would be taken from a displaced
      // widget and the widget would settle in the wrong place.
      if (shaking && !e.shake) {
        Shake s;
        s.rest = shaking->getPosition();
        s.distance = row->shakevar1;
        s.step = row->shakevar2;
        e.shake = s;
      }
      break;
    case 102:
      if (e.shake && shaking) shaking->setPosition(e.shake->rest);
      e.shake.reset();
      break;
    case 4:
      if (anim && !e.ghost) {
        host::WidgetPtr player = playerOf(e);
        if (!player) break;
        e.ghost = client_.host().animGhost().create(*player, row->alpha, row->shadowinterval,
                                                    row->shadowtime);
        if (e.ghost && anim->getParent()) {
          // Puts the ghost at the widget's lower-left corner, one z-order below it. Position (100,
          // 50), anchor (0.5, 0.5) and size 40x60 give (80, 20).
          host::Point p = anim->getPosition(), a = anim->getAnchorPoint();
          host::Size s = anim->getContentSize();
          e.ghost->setPosition({p.x - a.x * s.width, p.y - a.y * s.height});
          anim->getParent()->addChild(e.ghost, anim->getZOrder() - 1);
        }
      }
      break;
    case 103:
      if (e.ghost) e.ghost->removeFromParent();
      e.ghost.reset();
      break;
    case 7:
      if (anim && shaking) {
        auto layer = client_.host().windows().getLayer(host::LayerId::Ui);
        auto ripple = std::make_shared<host::Action>();
        ripple->kind = host::Action::Kind::Ripple;
        host::Size s = anim->getContentSize();
        // The ripple starts from the middle of the animated widget in world coordinates, while its
        // radius is a third of the width of the other widget, `parent`.
        ripple->a = anim->convertToWorldSpace({s.width / 2, s.height / 2});
        ripple->radius = shaking->getContentSize().width / 3;
        ripple->times = 4;
        ripple->amplitude = 160;
        ripple->grid = {20, 20};
        ripple->duration = 10;
        ripple->tag = kRippleTag;
        layer->runAction(ripple);
      }
      break;
    case 106: {
      auto layer = client_.host().windows().getLayer(host::LayerId::Ui);
      layer->stopActionByTag(kRippleTag);
      auto restore = std::make_shared<host::Action>();
      restore->kind = host::Action::Kind::StopGrid;
      layer->runAction(restore);
      break;
    }
    case 3:
    case 13:
      if (anim && row->scalevar1 > 0) {
        Zoom z;
        z.base = anim->getScaleX();
        // strtof needs a terminated string, hence the copy of the string_view. For id 3, "1.5"
        // gives by = 0.5: 5 growing ticks of 0.1, 10 ticks held, then 6 shrinking ticks of about
        // 0.083.
        float by = std::strtof(std::string(row->addition).c_str(), nullptr) - 1;
        z.step = by / static_cast<float>(row->scalevar1);
        z.shrinkStep = row->scalevar3 > 0 ? by / static_cast<float>(row->scalevar3) : 0;
        z.grow = row->scalevar1;
        z.hold = row->scalevar2;
        z.shrink = row->scalevar3;
        e.zoom = z;
      }
      break;
    default:
      // The other ids (screen colours, slow motion, AI, speed lines) have no handler here.
      break;
  }
}

void FrameTool::advance(Entry& e) {
  if (e.shake) {
    if (host::WidgetPtr w = widgetOf(e, e.parent)) {
      Shake& s = *e.shake;
      // Exact float comparison works here because the last step of a leg assigns the target itself
      // instead of adding to the offset.
      if (s.offset == s.target) {
        // the next target: a random point at the shake's distance, then its mirror
        if (s.mirror) {
          s.target = {-s.target.x, -s.target.y};
        } else {
          auto dx = static_cast<float>(client_.host().random().next(0, s.distance));
          // |dx| + |dy| equals the distance whatever is drawn: with distance 30, dx = 10 leaves dy
          // = 20 before the signs are drawn.
          float dy = static_cast<float>(s.distance) - dx;
          if (client_.host().random().next(0, 1)) dx = -dx;
          if (client_.host().random().next(0, 1)) dy = -dy;
          s.target = {dx, dy};
        }
        s.mirror = !s.mirror;
      }
      // towards the target by at most `step` (|dx| + |dy|)
      float mx = s.target.x - s.offset.x, my = s.target.y - s.offset.y;
      float len = std::abs(mx) + std::abs(my);
      if (len <= static_cast<float>(s.step) || len == 0) {
        s.offset = s.target;
      } else {
        // Scales the move so that it covers exactly `step`. From (0, 0) to (10, 20) with step 20,
        // len is 30 and the first tick reaches about (6.7, 13.3); the second has 10 left and lands
        // on the target.
        float k = static_cast<float>(s.step) / len;
        s.offset = {s.offset.x + mx * k, s.offset.y + my * k};
      }
      w->setPosition({s.rest.x + s.offset.x, s.rest.y + s.offset.y});
    }
  }
  if (e.zoom) {
    if (host::WidgetPtr anim = widgetOf(e, e.animWidget)) {
      Zoom& z = *e.zoom;
      float scale = anim->getScaleX();
      // One phase per tick, in the order grow, hold, shrink; a phase whose count is zero is passed
      // over at once.
      if (z.grow > 0) {
        scale += z.step;
        --z.grow;
      } else if (z.hold > 0) {
        --z.hold;
      } else if (z.shrink > 0) {
        --z.shrink;
        // the last shrink frame lands exactly where the zoom started
        scale = z.shrink == 0 ? z.base : scale - z.shrinkStep;
      }
      anim->setScale(scale);
      if (z.grow == 0 && z.hold == 0 && z.shrink == 0) e.zoom.reset();
    }
  }
}

void FrameTool::tick() {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    host::WidgetPtr player = playerOf(entries_[i]);
    if (!player) continue;
    auto& frame = client_.host().frame();
    if (frame.isKeyFrame(*player)) {
      int sound = frame.getFrameSound(*player);
      if (sound != -1) sounds_.push_back(sound);
      for (int id : frame.getFrameEffect(*player)) {
        if (id != -1) setFrameEffect(i, id);
      }
    }
    if (frame.isPlayEnd(*player)) {
      Entry& e = entries_[i];
      // A negative count is left as it is, so such an entry repeats until it is unscheduled. A
      // count of 2 reaches zero at the second play end, and the entry is dropped later in that
      // tick.
      if (e.isRepeat > 0) --e.isRepeat;
      if (e.OVERCALLFUNC) {
        // Runs a copy, because the callback may unschedule its own entry and so destroy the stored
        // function during the call.
        auto over = e.OVERCALLFUNC;
        over();
      }
    }
  }
  for (auto& e : entries_) advance(e);
  // At most one sound per tick: sounds from key frames that coincide are spread over the following
  // ticks in queue order.
  if (!sounds_.empty()) {
    client_.host().audio().playSceneEffect(sounds_.front());
    sounds_.pop_front();
  }
  std::erase_if(entries_, [](const Entry& e) { return e.isRepeat == 0; });
  if (entries_.empty() && scheduleId_ != -1) {
    client_.host().scheduler().unscheduleScriptEntry(scheduleId_);
    scheduleId_ = -1;
  }
}


void installFrameTools(Client& client) {
  // frameTool's members are reached from C++; nothing in the running game registers a player.
  client.install<FrameTool>();
}

}  // namespace pilgrim
