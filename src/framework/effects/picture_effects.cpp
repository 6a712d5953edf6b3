// The reward fly to the bag, picture swaps, and actor, skeletal and particle pictures on widgets.
#include <cmath>

#include "framework/audio_player.h"
#include "core/client.h"
#include "framework/constants.h"
#include "framework/effects/actions.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/formats.h"
#include "framework/tag_allocator.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "framework/screens.h"
#include "layouts/lingquxiaoguo.h"

namespace pilgrim {

namespace {

constexpr int kHeroSchool = 1, kHeroWeaponGlow = 18, kHeroWing = 37;  // HeroPropertyId
constexpr int kSuccessSound = 24;
// What the particle player is handed beside a particle (the host's own use of it).
constexpr int kParticleValue = 1000;
// The end of the fly. The move runs on the frame itself, so the point is in the same space as the
// start that floatUp computes.
constexpr host::Point kBag{1250, 50};
using Fly = layouts::lingquxiaoguo;

}  // namespace

// ---------------------------------------------------------------- the reward fly

std::optional<Effects::RewardItem> Effects::rewardItemOf(const Value& v) {
  // Anything but a table becomes an empty slot, which floatUp skips while still counting its
  // index.
  if (!v.is_table()) return std::nullopt;
  RewardItem r;
  r.frame = lists::pictureOf(v.field("frame"));
  r.icon = lists::pictureOf(v.field("icon"));
  r.num = v.field("num").as_int(0);
  // Without a numeric particle the field stays unset, and Particle_effect then plays nothing on
  // the icon.
  if (v.field("particle").is_number()) r.particle = static_cast<int>(v.field("particle").as_int());
  return r;
}

void Effects::nodefloatup(const std::vector<host::WidgetPtr>& sources,
                          const std::vector<std::optional<RewardItem>>& items,
                          std::optional<float> sx, std::optional<float> sy,
                          std::function<void()> done) {
  // These scales apply while the frame waits, until the arrival's scaleTo steps take over.
  floatUp(sources, items, false, sx.value_or(0.7f), sy.value_or(0.7f), std::move(done));
}

void Effects::nodefloatup2(const std::vector<host::WidgetPtr>& sources,
                           const std::vector<std::optional<RewardItem>>& items,
                           std::function<void()> done) {
  // The two ones are placeholders: with fromWidgets set, floatUp replaces them with scales worked
  // out from each source.
  floatUp(sources, items, true, 1, 1, std::move(done));
}

// Builds one form per item on the RollHint layer and gives its frame a single action sequence:
// appear over the source, drift, fly to the bag, then remove the form. Nothing is kept in Effects
// between calls, so several flies can overlap. The callback rides on the entry at the last index
// alone, so it runs at most once per call.
void Effects::floatUp(const std::vector<host::WidgetPtr>& sources,
                      const std::vector<std::optional<RewardItem>>& items, bool fromWidgets,
                      float sx, float sy, std::function<void()> done) {
  host::WidgetPtr roll = client_.host().windows().getLayer(host::LayerId::RollHint);
  if (!roll) return;
  for (std::size_t i = 0; i < items.size(); ++i) {
    bool last = i + 1 == items.size();
    const auto& item = items[i];
    // A source list shorter than the items gives null here, and the surplus items are skipped.
    host::WidgetPtr source = i < sources.size() ? sources[i] : nullptr;
    if (!item || !source) continue;
    host::WidgetPtr form = makeForm(client_, Fly::name);
    if (!form) continue;
    roll->addChild(form);
    host::WidgetPtr frame = widgetIn(form, Fly::KXWidget154);
    host::WidgetPtr icon = widgetIn(form, Fly::KXWidget155);
    host::WidgetPtr count = widgetIn(form, Fly::KXLabel156);
    if (!frame) continue;
    lists::showPicture(client_, *frame, item->frame);
    if (icon) lists::showPicture(client_, *icon, item->icon);
    if (count) {
      count->setString(formats::ReturnNumStrByNum(static_cast<double>(item->num), 1, 1));
    }
    if (icon) Particle_effect(item->particle, icon);

    // The start: the centre of the source, in the form's space.
    host::Size ss = source->getContentSize();
    // Half the content size is the centre in the source's own coordinates: a 100 by 80 source
    // gives (50, 40) before conversion.
    host::Point start =
        lists::convertToAncestorNode(*source, {ss.width / 2, ss.height / 2}, form.get());
    host::Size fs = frame->getContentSize();
    float scaleX = sx, scaleY = sy;
    if (fromWidgets) {
      // Makes the frame start as large as the source looks with its own scale. A source 120 wide
      // at scale 0.5 over a frame 100 wide gives 0.6. A frame without width falls back to 1, which
      // avoids dividing by zero.
      scaleX = fs.width > 0 ? ss.width * source->getScaleX() / fs.width : 1;
      scaleY = fs.height > 0 ? ss.height * source->getScaleY() / fs.height : 1;
    }
    frame->setScaleX(scaleX);
    frame->setScaleY(scaleY);
    // The start is a centre point, so the frame must be anchored at its middle to sit on it.
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setPosition(start);
    auto& random = client_.host().random();
    float r[6];
    // Random offsets make each drift differ. Their x parts are all used negated below, so the
    // curve's points all lie towards smaller x.
    for (float& v : r) v = static_cast<float>(random.next(1, 20));
    // Counts from 1 and includes skipped entries. It lengthens the drift, 1.1 seconds for the
    // first item and 1.3 for the third, and in nodefloatup it also staggers the starts at 0, 0.4
    // and 0.8 seconds.
    double n = static_cast<double>(i + 1);
    // The opacity while waiting. Frames of nodefloatup stay unseen until their delay is over and
    // then fade in; those of nodefloatup2 show at once.
    float from = fromWidgets ? 1.0f : 0.0f;
    std::vector<fx::ActionPtr> arrive{
        fx::sequence({fx::scaleTo(0.25, 1.2f), fx::scaleTo(0.2, 1.0f)}),
        fx::bezierBy(1 + n * 0.1, {-r[2], r[3]}, {-r[4], -r[5]}, {-r[0], -r[1]}),
    };
    if (!fromWidgets) arrive.push_back(fx::fadeThrough(0.5, {from, 1}));
    std::function<void()> finish = last ? done : std::function<void()>{};
    // The action belongs to a frame inside this form. A strong pointer in its callback would make
    // the form hold itself, so the callback gets a weak one.
    std::weak_ptr<host::Widget> weakForm = form;
    // The opacity is set before the delay, or a staggered frame would be visible while it waits.
    // In the last flight finish is spawned beside the shrink and fade, after 0.2 seconds, so the
    // caller hears of it while the 0.4 second move is still running. The form is removed only
    // after the 0.5 second fade, about 0.7 seconds into the flight.
    frame->runAction(fx::sequence({
        fx::fadeThrough(0, {from}),
        fx::delay(fromWidgets ? 0 : (n - 1) * 0.4),
        fx::spawn(std::move(arrive)),
        fx::spawn({fx::moveTo(0.4, kBag),
                   fx::sequence(
                       {fx::delay(0.2), fx::spawn({fx::scaleTo(0.3, 0.0f),
                                                   fx::fadeThrough(0.5, {1, 0}), fx::call(client_.guard(), [finish] {
                                                     if (finish) finish();
                                                   })})})}),
        fx::call(client_.guard(), [weakForm] {
          if (auto f = weakForm.lock()) f->removeFromParent();
        }),
    }));
  }
}

// ---------------------------------------------------------------- picture swap

void Effects::widgetreplace(const host::WidgetPtr& form, const TagDescriptor& desc,
                            const host::Picture& picture, float dy, std::optional<double> seconds,
                            std::function<void()> done, std::optional<float> sx,
                            std::optional<float> sy, std::optional<Outfit> outfit) {
  if (!form) return;
  // A descriptor that finds no widget needs no check here, since widgetreplace2 returns on null.
  widgetreplace2(client_.get<TagAllocator>().get_child_bydesc(form.get(), desc), picture, dy,
                 seconds, std::move(done), sx, sy, outfit);
}

// Swaps a picture in two halves of d seconds each. First the widget fades out; then it takes the
// new picture while hidden, and a temporary ghost with the same picture fades in and slides from
// dy to the widget's place. At the end the ghost goes and the widget is shown. With the default
// 0.3 the whole swap takes about 0.6 seconds, and done runs last.
void Effects::widgetreplace2(const host::WidgetPtr& widget, const host::Picture& picture,
                             float dy, std::optional<double> seconds, std::function<void()> done,
                             std::optional<float> sx, std::optional<float> sy,
                             std::optional<Outfit> outfit) {
  if (!widget) return;
  host::Widget* parent = widget->getParent();
  if (!parent) return;
  double d = seconds.value_or(0.3);
  const int ghostTag = CHILD_TAGID[6];
  // An earlier swap that was cut short may have left the widget hidden, and the fade out below
  // would then not be seen.
  widget->setVisible(true);
  // The ghost is known by its tag. One left from an unfinished swap is removed first, so two do
  // not lie over each other.
  for (const auto& child : parent->getChildren()) {
    if (child->getTag() == ghostTag) parent->removeChild(*child);
  }
  host::WidgetPtr ghost = client_.host().factory().createNode("Widget");
  // The ghost is square: the widget's width serves for both sides.
  float w = widget->getContentSize().width;
  ghost->setContentSize({w, w});
  ghost->setTag(ghostTag);
  parent->addChild(ghost);

  // Used on the ghost now and on the widget half way through, long after this call has returned,
  // so the arguments are captured by value. With an outfit, the picture's atlas is taken as the
  // actor name and its id as the action, and sx and sy play no part.
  auto dress = [this, picture, outfit, sx, sy](const host::WidgetPtr& target) {
    if (outfit) {
      changeEquip_effect(target, picture.atlas, picture.id, outfit->school, outfit->weapon,
                         outfit->wing);
    } else {
      lists::showPicture(client_, *target, picture, sx, sy);
    }
  };
  dress(ghost);
  // The same anchor is needed for the ghost to end exactly over the widget when both have the same
  // position.
  ghost->setAnchorPoint(widget->getAnchorPoint());
  host::Point at = widget->getPosition();
  ghost->setPosition({at.x, at.y + dy});
  ghost->setVisible(false);

  widget->runAction(fx::fadeThrough(d, {1, 0}));
  std::weak_ptr<host::Widget> weakWidget = widget, weakGhost = ghost;
  // The opening delay matches the widget's fade out. The move takes 0.75 d and the rest 0.25 d,
  // together the length of the ghost's fade in, so changing one share means changing the other.
  ghost->runAction(fx::sequence({
      fx::delay(d),
      fx::call(client_.guard(), [weakWidget, weakGhost, dress, outfit, d] {
        auto wd = weakWidget.lock();
        auto g = weakGhost.lock();
        if (!wd || !g) return;
        wd->setVisible(false);
        dress(wd);
        // The fade out left the opacity at 0. For a plain picture it is put back to 1 while the
        // widget is hidden, so the final setVisible is enough to show it.
        if (!outfit) wd->runAction(fx::fadeThrough(0, {1}));
        g->setVisible(true);
        g->runAction(fx::fadeThrough(d, {0, 1}));
      }),
      fx::moveTo(0.75 * d, at),
      fx::delay(0.25 * d),
      fx::call(client_.guard(), [weakWidget, weakGhost, done] {
        if (auto g = weakGhost.lock()) g->removeFromParent();
        if (auto wd = weakWidget.lock()) wd->setVisible(true);
        if (done) done();
      }),
  }));
}

// ---------------------------------------------------------------- particles and figures

host::WidgetPtr Effects::Particle_effect(std::optional<int> particle, const host::WidgetPtr& node,
                                         ParticleOptions options) {
  if (!node) return nullptr;
  // The tag marks the particle as replaceable. Callers that want two particles on one node must
  // give them different tags.
  int childTag = options.tag.value_or(CHILD_TAGID[1]);
  // The old particle goes before the id is looked at, so a call without an id, or with a negative
  // one, serves to clear the node.
  for (const auto& child : node->getChildren()) {
    if (child->getTag() == childTag) node->removeChild(*child);
  }
  // A negative id is the tables' "no particle" (the white and green grades): nothing plays.
  if (!particle || *particle < 0) return nullptr;
  host::Size s = node->getContentSize();
  // By default the particle sits half way across and a twentieth of the height from the origin:
  // (100, 5) on a 200 by 100 node.
  host::WidgetPtr p = client_.host().particleUtils().playParticleWithId(
      *particle, node.get(), options.x.value_or(0.5f * s.width),
      options.y.value_or(0.05f * s.height), kParticleValue,
      client_.guard().wrap("the end of a particle", std::move(options.done)));
  if (!p) return nullptr;
  p->setTag(childTag);
  p->setScaleX(options.scaleX.value_or(1));
  p->setScaleY(options.scaleY.value_or(1));
  return p;
}

// Puts a dressed figure into state 0 of the widget. Each value the caller leaves out is read from
// the current hero, so passing only a widget and an action shows the player's own figure.
void Effects::changeEquip_effect(const host::WidgetPtr& widget, std::optional<std::string> actor,
                                 int action, std::optional<std::int64_t> school,
                                 std::optional<std::int64_t> weapon,
                                 std::optional<std::int64_t> wing) {
  if (!widget) return;
  auto& game = client_.host().game();
  const host::GameHero& hero = game.getGameHero();
  std::string a = actor.value_or(hero.getActorName());
  // A property the hero lacks: no glow, the first school, no wing (-1).
  std::int64_t glow = weapon.value_or(hero.getPropValue(kHeroWeaponGlow).value_or(0));
  std::int64_t sch = school.value_or(hero.getPropValue(kHeroSchool).value_or(0));
  std::int64_t wg = wing.value_or(hero.getPropValue(kHeroWing).value_or(-1));
  // The figure is made before the widget is touched, so a failure leaves the old picture in place.
  host::WidgetPtr player = client_.host().aniBridger().create(action, a);
  if (!player) return;
  widget->setWidgetStateNode(0, player);
  game.call("initGameParticleSuitWithTable", {Value(player), Value(sch), Value(0)});
  game.call("changeEquipSystem",
            {Value(player), Value(glow), Value(0), Value(wg), Value(sch), Value(true)});
}

host::WidgetPtr Effects::SetRoleSkeletonPicture(const host::WidgetPtr& widget,
                                                const std::string& actor, int kind,
                                                std::optional<float> scale, float dx, float dy,
                                                std::optional<std::int64_t> netId) {
  if (!widget) return nullptr;
  // Actor names come from the server: a name that is not plain draws no figure.
  if (!acceptPlainName(client_, "figure actor name", actor)) return nullptr;
  std::int64_t id = netId.value_or(-1);
  // Without a net id, kind 3 is lowered by half the widget's height. The division makes up for the
  // setScale below: height 200 at scale 0.5 lowers dy by 200, which comes to 100 once scaled. An
  // explicit -1 counts as no id.
  if (id == -1 && kind == 3) dy -= widget->getContentSize().height / 2 / scale.value_or(1);
  host::WidgetPtr figure = client_.host().extension().getHeadNode(actor, kind, dx, dy, id);
  if (!figure) return nullptr;
  actions::setBtnSkeletonAniState2(*widget, 0, figure);
  // Without a given scale the figure keeps the one it was made with.
  if (scale) figure->setScale(*scale);
  return figure;
}

Effects::DynamicPicture Effects::Create_Pic_Dynamic(int action, const std::string& actor) {
  auto& ext = client_.host().extension();
  DynamicPicture out;
  // A refused name still comes back in actor, but with no node, so callers must test node before
  // using the result.
  if (!acceptPlainName(client_, "figure actor name", actor)) {
    out.actor = actor;
    return out;
  }
  Value inUse = ext.call("initUIDownAnimPlay", {Value(actor)});
  // The host may answer with another actor name to use. An answer that is empty or not text keeps
  // the requested one.
  out.actor = inUse.is_text() && !inUse.as_text().empty() ? inUse.as_text() : actor;
  // The load uses the name settled above and comes before the figure is created. Its outcome is
  // only reported: the figure is created either way.
  out.loaded =
      ext.call("loadUIActionIdPNG", {Value(out.actor), Value(action), Value(true)}).truthy();
  out.node = client_.host().aniBridger().create(action, out.actor);
  return out;
}

Effects::DynamicPicture Effects::SetAnimationPicture(const host::WidgetPtr& widget,
                                                     const std::string& actor, int action) {
  DynamicPicture pic = Create_Pic_Dynamic(action, actor);
  if (widget && pic.node) {
    widget->setWidgetStateNode(0, pic.node);
    // The widget takes the figure's size, so a layout that relies on its former size will see it
    // change.
    widget->setContentSize(pic.node->getContentSize());
  }
  return pic;
}

// Plays a skeleton over the proxy's form and keeps it in the slot for reuse. Only the first call,
// or one after the player has died, reads skeleton, animation, position and loop; later calls
// restart the existing player as it is.
void Effects::UpSkeletonAnimation(const ProxyPtr& proxy, SkeletonSlot& slot,
                                  std::function<void()> onDone, const std::string& skeleton,
                                  const std::string& animation, float x, float y, bool loop) {
  if (!proxy || !proxy->alive()) return;
  auto& anim = client_.host().skeletonPlayer();
  host::WidgetPtr player = slot.player.lock();
  if (player && player->isLive()) {
    anim.setRestart(*player);
  } else {
    player = anim.createInUI(skeleton, animation, x, y, loop);
    if (!player) return;
    proxy->form->addChild(player);
    // The form owns the player. The slot only watches it, which is why it is locked and tested on
    // each call.
    slot.player = player;
  }
  client_.get<AudioPlayer>().playId(kSuccessSound);
  if (onDone) {
    // The end is timed from the animation's duration, not reported by the player. The wait runs on
    // the form, so it depends on the form staying there.
    proxy->form->runAction(
        fx::sequence({fx::delay(anim.getDuration(*player)), fx::call(client_.guard(), std::move(onDone))}));
  }
}

}  // namespace pilgrim
