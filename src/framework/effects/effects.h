// The layer's visual transitions (`effect`): how a screen enters and leaves, the backdrop tween
// and plain fades they use, list-row animations, the reward fly to the bag, picture swaps and
// the actor, skeletal and particle pictures on widgets.
//
// A screen's enter and exit kind comes from its row of EFFECTS_FORM_DATA: 0 drop, 1 pop, 2 fall,
// 3 fade, 4 rise. Kinds 0-2 push the screen on the screen stack when the enter animation ends;
// every exit ends in the screen's teardown. Everything runs as actions of the screen's nodes and
// as every-frame countdowns the screen owns, so the teardown (which ends the screen's countdowns
// and stops its form's actions) leaves nothing running.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/guide_constant.h"
#include "core/proxy.h"
#include "host/value.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

// Where a screen keeps the player of one skeletal animation it plays over itself again and
// again (`UpSkeletonAnimation`): the next play restarts it instead of making another.
struct SkeletonSlot {
  std::weak_ptr<host::Widget> player;
};

class Effects {
 public:
  static constexpr int kBlinkTag = -1111;
  static constexpr int EventID_NewUI = guide::EventID_NewUI;
  static constexpr int kDefaultOpacity = 150;  // a row's backdrop when it gives none

  explicit Effects(Client& client) : client_(client) {}

  // ----- screens entering and leaving
  // Runs the screen's enter kind; nothing for a screen without an effect row.
  void formSlightComeIn(const ProxyPtr& proxy, const std::string& name, const Function& afterShown);
  // Runs the screen's exit kind, which ends in the teardown APPCloseForm(proxy, 0, after).
  void formSlightComeOut(const ProxyPtr& proxy, const std::string& name,
                         std::function<void()> after);
  // Kind 0: every child of the form drops 10 into place; afterShown(proxy) 0.01 s after the start.
  void BigFormAppear(const ProxyPtr& proxy, const std::string& name, const Function& afterShown);
  // Kind 1: the panel pops from 0.4; with neither proxy nor name only the panel pops.
  void SmallFormAppear(const ProxyPtr& proxy, const std::string& name, const host::WidgetPtr& panel,
                       int opacity);
  // Kind 2: the panel falls from 600 above and bounces into place.
  void formInFromUpside(const ProxyPtr& proxy, const std::string& name,
                        const host::WidgetPtr& panel, int opacity);
  // Exit kind 1.
  void SmallFormDisappear(const ProxyPtr& proxy, const host::WidgetPtr& panel, int opacity,
                          std::function<void()> after);
  // Exit kind 2: up 30, then down by `distance` and away; `unregister` 1 also drops the registry
  // entry in the teardown.
  void formOutFromUpside(const ProxyPtr& proxy, const host::WidgetPtr& panel, float distance,
                         int unregister, int opacity, std::function<void()> after);
  // Spins the panel away and closes the screen.
  void rotateBeforeRemove(const ProxyPtr& proxy, const host::WidgetPtr& panel, float angle,
                          host::Point target, std::function<void()> after);

  // ----- fades
  // The backdrop tween: the form's opacity from `from` to `to` in seconds x 30 steps, one a
  // frame, under `key` of the screen's countdowns; `done` after the last step.
  void tweenFormOpacity(const ProxyPtr& proxy, const std::string& key, std::optional<int> from,
                        std::optional<int> to, std::optional<double> seconds,
                        std::function<void()> done = {});
  // The host's fade node through the fractions (0-1) over the duration.
  void fadeInorOut(host::Widget& node, std::vector<float> fractions, double seconds = 0.15);
  // Fades the node in over 0.5 s unless it runs an action.
  void TabTransition(host::Widget& node);
  // An endless pulse (action tag -1111); nothing when the node pulses already.
  void blink(host::Widget& node, double seconds = 0.5, float from = 0, float to = 1);

  // ----- list rows (direction 0 is a horizontal list, any other a vertical one)
  // Rows at each end that getMoveAction never centres: half the rows the list shows.
  int getCantMoveNum(int direction, const host::Widget& list) const;
  // Scrolls the list so that row `index` is centred (the start or the end near them).
  void getMoveAction(int direction, host::Widget& list, int index,
                     std::optional<double> seconds = std::nullopt,
                     std::optional<int> head = std::nullopt,
                     std::optional<int> tail = std::nullopt);
  // Moves the selection look: the old row becomes a normal row, the new one a selected row whose
  // widget swells in; after(old row, new row).
  using RowPair = std::function<void(const host::WidgetPtr&, const host::WidgetPtr&)>;
  void roleEffection(const ProxyPtr& proxy, std::optional<int> oldIndex, int newIndex,
                     host::Widget& list, const TagDescriptor& widget, const std::string& normalRow,
                     const std::string& selectedRow, RowPair after = {});
  // Slides row `index` out (side 0 to the left, any other to the right) and closes the gap;
  // done(index) once it is removed.
  void list_remove_effects(int side, const host::WidgetPtr& list, std::optional<int> index,
                           std::function<void(int)> done = {});
  // Inserts a row at `index` and slides it in from the right.
  void insertAnimotionAppear(const ProxyPtr& proxy, const std::string& rowForm,
                             const host::WidgetPtr& list, int index,
                             std::function<void(int)> onCreate = {},
                             std::function<void()> done = {});
  // Rows one per interval (at least 0.3 s): fill(row, position, nth).
  using RowFill = std::function<void(const host::WidgetPtr&, int, int)>;
  // Empties the list and adds `count` rows.
  void saodangUp_Actions(const ProxyPtr& proxy, const host::WidgetPtr& list,
                         const std::string& rowForm, int count, double interval, RowFill onFill,
                         RowFill onShown, std::function<void()> onDone);
  // Appends a row for each entry of the caller's queue (a list the caller may go on filling),
  // keeping at most `limit` rows.
  void zhanbaoUp_Actions(const ProxyPtr& proxy, const host::WidgetPtr& list,
                         const std::string& rowForm, Value queue, int limit, double interval,
                         RowFill onFill, RowFill onShown, std::function<void()> onDone);
  // The visible rows unfold downward one after another; the guide waits meanwhile. The close of
  // the open screen that holds the list ends the wait when the rows have not all arrived.
  void ListStepwiseAppear(const host::WidgetPtr& list, std::optional<int> rows = std::nullopt);
  // The visible cells slide in from the right one after another; the guide waits meanwhile.
  // Given the screen that shows the list, its close ends the guide's wait too when the cells
  // have not all come in by then (done does not run then).
  void ListStepwiseAppear2(const host::WidgetPtr& list, std::function<void()> done = {},
                           const ProxyPtr& owner = nullptr);
  // At a screen's teardown: the guide's wait of its rows or cells still coming in ends.
  void releaseScreen(const Proxy& proxy);

  // ----- the reward fly to the bag, on the roll layer
  // One reward: its quality frame and icon, count and particle.
  struct RewardItem {
    std::optional<host::Picture> frame, icon;
    std::int64_t num = 0;
    std::optional<int> particle;
  };
  static std::optional<RewardItem> rewardItemOf(const Value& v);
  // From nodes: each frame starts at its node's centre at the given scale (0.7), transparent,
  // the i-th 0.4 s after the one before; done with the last.
  void nodefloatup(const std::vector<host::WidgetPtr>& sources,
                   const std::vector<std::optional<RewardItem>>& items, std::optional<float> sx,
                   std::optional<float> sy, std::function<void()> done = {});
  // From widgets: each frame starts over its widget at the widget's size, opaque, at once.
  void nodefloatup2(const std::vector<host::WidgetPtr>& sources,
                    const std::vector<std::optional<RewardItem>>& items,
                    std::function<void()> done = {});

  // ----- pictures on widgets
  // The hero's outfit a swapped-in actor wears (its school, weapon glow and wing); what is left
  // out is the hero's own.
  struct Outfit {
    std::optional<std::int64_t> school, weapon, wing;
  };
  void widgetreplace(const host::WidgetPtr& form, const TagDescriptor& desc,
                     const host::Picture& picture, float dy, std::optional<double> seconds,
                     std::function<void()> done, std::optional<float> sx,
                     std::optional<float> sy, std::optional<Outfit> outfit = std::nullopt);
  // Cross-fades the widget to the picture, which slides in by dy on a ghost. With an outfit the
  // picture's atlas is an actor dressed in it (at the picture's action), not a picture.
  void widgetreplace2(const host::WidgetPtr& widget, const host::Picture& picture, float dy,
                      std::optional<double> seconds, std::function<void()> done,
                      std::optional<float> sx, std::optional<float> sy,
                      std::optional<Outfit> outfit = std::nullopt);
  // How a particle plays; what is left out takes the default.
  struct ParticleOptions {
    std::optional<float> scaleX, scaleY;  // 1
    std::optional<float> x, y;            // the node's bottom centre (half its width, 5% up)
    std::optional<int> tag;               // of the particle child, CHILD_TAGID[1]
    std::function<void()> done;           // when the particle has played
  };
  // Replaces the node's particle child of the tag; without a particle (or with a negative id,
  // the tables' "none") it only removes the old one. The particle node, or null.
  host::WidgetPtr Particle_effect(std::optional<int> particle, const host::WidgetPtr& node,
                                  ParticleOptions options = {});
  // The actor in the hero's outfit as the widget's look (the hero's own values by default).
  void changeEquip_effect(const host::WidgetPtr& widget, std::optional<std::string> actor,
                          int action, std::optional<std::int64_t> school,
                          std::optional<std::int64_t> weapon, std::optional<std::int64_t> wing);
  // The host's figure of an actor as the widget's look; the figure node.
  host::WidgetPtr SetRoleSkeletonPicture(const host::WidgetPtr& widget, const std::string& actor,
                                         int kind, std::optional<float> scale, float dx = 0,
                                         float dy = 0, std::optional<std::int64_t> netId = {});
  struct DynamicPicture {
    host::WidgetPtr node;
    std::string actor;  // the actor in use
    bool loaded = false;
  };
  DynamicPicture Create_Pic_Dynamic(int action, const std::string& actor);
  // The downloadable frame as the widget's look, the widget at the frame's size.
  DynamicPicture SetAnimationPicture(const host::WidgetPtr& widget, const std::string& actor,
                                     int action);
  // A one-off skeletal animation over the screen, its player kept in the screen's `slot`
  // (restarted when it is there); sound 24; onDone after its length.
  void UpSkeletonAnimation(const ProxyPtr& proxy, SkeletonSlot& slot,
                           std::function<void()> onDone, const std::string& skeleton,
                           const std::string& animation, float x, float y, bool loop);

 private:
  void floatUp(const std::vector<host::WidgetPtr>& sources,
               const std::vector<std::optional<RewardItem>>& items, bool fromWidgets, float sx,
               float sy, std::function<void()> done);
  void pushOnStack(const ProxyPtr& proxy, const std::string& name, bool newScreenEvent);
  // Whether the screen's exit has begun.
  bool leaving(const Proxy& proxy) const;
  void teardown(const ProxyPtr& proxy, bool unregister, std::function<void()> after);
  host::WidgetPtr panelOf(const ProxyPtr& proxy, const TagDescriptor& desc) const;
  void riseIn(const ProxyPtr& proxy, const host::WidgetPtr& panel, int opacity);
  void exitKind0(const ProxyPtr& proxy, std::function<void()> after);
  // A row of the row form, bound to the proxy's handlers; null when the layout is missing.
  host::WidgetPtr makeRow(const ProxyPtr& proxy, const std::string& rowForm);
  struct RowQueue;
  void rowStep(const std::shared_ptr<RowQueue>& q, int k);
  void exitSlide(const ProxyPtr& proxy, const host::WidgetPtr& panel, float first, float then,
                 int unregister, int opacity, std::function<void()> after);

  // The cells of a screen's list still sliding in, each under its own number.
  struct Appearing {
    std::weak_ptr<Proxy> owner;
    std::uint64_t id = 0;
  };
  // Whether appearance `id` was still under way (and is no longer).
  bool endAppearing(std::uint64_t id);

  Client& client_;
  std::vector<Appearing> appearing_;
  std::uint64_t lastAppearing_ = 0;
  // The screens whose exit has begun (held weakly: the exit holds them until their teardown).
  std::vector<std::weak_ptr<Proxy>> leaving_;
};

}  // namespace pilgrim
