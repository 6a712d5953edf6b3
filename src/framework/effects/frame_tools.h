// The per-frame player of animation frame effects (`frameTool`): the screen registers an animated
// widget; on each key frame of its animation the frame's sound is queued and the frame's effect
// ids are applied (a shake of another widget, an afterimage, a ripple of the UI layer, a zoom).
// Nothing in the running game registers one.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/proxy.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

// One row of `frameEffectGroup`.
struct FrameEffectRow {
  int id;
  std::string_view name, type, addition;
  int alpha, fadein, fadeout, redglitter, scalevar1, scalevar2, scalevar3, shadowinterval,
      shadowtime, shakevar1, shakevar2;
};
extern const std::array<FrameEffectRow, 21> frameEffectGroup;
// The row of an effect id, or null.
const FrameEffectRow* frameEffectRow(int id);

class FrameTool {
 public:
  explicit FrameTool(Client& client);
  ~FrameTool();

  // Adds a player entry and starts the per-frame tick when none runs.
  void setScheduleAnimPlay(const ProxyPtr& proxy, const TagDescriptor& animWidget,
                           const TagDescriptor& parent, std::function<void()> over, int repeat);
  // Applies one effect id to entry `index` (0-based).
  void setFrameEffect(std::size_t index, int effectId);
  // Drops the entries of that proxy and animated widget.
  void unScheduleAnimPlay(const ProxyPtr& proxy, const TagDescriptor& animWidget);

  struct Shake {
    host::Point rest, offset, target;
    int step = 0, distance = 0;
    bool mirror = false;
  };
  struct Zoom {
    float base = 1, step = 0, shrinkStep = 0;
    int grow = 0, hold = 0, shrink = 0;
  };
  struct Entry {
    std::weak_ptr<Proxy> form;
    TagDescriptor animWidget, parent;
    std::function<void()> OVERCALLFUNC;
    int isRepeat = 0;
    std::optional<Shake> shake;
    std::optional<Zoom> zoom;
    host::WidgetPtr ghost;
  };
  const std::vector<Entry>& frameEffectOnloop() const { return entries_; }
  const std::deque<int>& frameAudioGroup() const { return sounds_; }
  int frameEffectScheduleID() const { return scheduleId_; }

 private:
  void tick();
  host::WidgetPtr widgetOf(const Entry& e, const TagDescriptor& d) const;
  host::WidgetPtr playerOf(const Entry& e) const;
  void advance(Entry& e);
  Client& client_;
  std::vector<Entry> entries_;
  std::deque<int> sounds_;
  int scheduleId_ = -1;
};

}  // namespace pilgrim
