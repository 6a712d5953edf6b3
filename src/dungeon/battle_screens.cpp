/*
 * Draws the screens shown around a dungeon battle: the result with its rewards, the advice after a
 * defeat, and the overlay with both sides' pictures and VIP badges. The two screens keep little
 * state of their own and read their records from `CopyHandle` each time they draw or react. The
 * result screen runs on timed actions: it draws first, then animates its header and rewards, and
 * accepts a tap only once the header has settled. From then on a tap or a timer leaves, either out
 * of the battle or on to the next one. The overlay is no screen but a form hung on a node the host
 * owns.
 */
#include "dungeon/battle_screens.h"

#include <array>

#include "framework/app.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/picture_service.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"

namespace pilgrim::dungeon {

namespace {

using R = layouts::fuben_06;
using F = layouts::fuben_10;
using FR = layouts::fuben_11;
using G = layouts::guanzhan;

// Shared by a reward's icon and the particle drawn on it, so the two stay the same size.
constexpr float kRewardScale = 0.6f;
constexpr host::Color3 kWhite{255, 255, 255};
constexpr host::Color3 kShort{255, 1, 1};

// The widgets of one reward cell. A cell's place in the table is also the index of its award,
// which `drawRewards`, `rewardChain` and `tipOf` all count on.
struct Slot {
  WidgetName<R> frame, icon, count;
};
// Written out because the layout's numbering is uneven: the first count label is 219 and the
// second 221, while the frames go up by three.
constexpr std::array<Slot, BattleResultScreen::kSlots> kSlotW{{
    {R::KXWidget67, R::KXWidget68, R::KXLabel219},
    {R::KXWidget70, R::KXWidget71, R::KXLabel221},
    {R::KXWidget73, R::KXWidget74, R::KXLabel222},
    {R::KXWidget76, R::KXWidget77, R::KXLabel223},
    {R::KXWidget79, R::KXWidget80, R::KXLabel224},
}};

CopyHandle& copy(Client& c) { return c.get<CopyHandle>(); }

}  // namespace

// ============================================================================ fuben_06

void BattleResultScreen::bind(Binder<BattleResultScreen, Layout>& b) {
  // The whole form listens for the tap, reward cells included, so `onTap` itself has to sort out
  // touches meant for a reward.
  b.touch(R::form, TouchEvent::DownUpNoDrag, "fuben_06_close", &BattleResultScreen::onTap);
  kit::TipCells<Layout>::bind(b, "fuben_06_KXWidget68_Event_TouchUpInside", kSlotW, &Slot::icon);
}

// Does nothing without a stored result or outside the battle state, so the record must be in
// `CopyHandle` before this is called. The host is told of the result only after the screen has
// really opened.
void BattleResultScreen::fuben_06_Open(Client& client) {
  const auto& record = copy(client).battleResult();
  if (!record) return;
  if (client.host().game().getState() != SCRIPT_GAME_STATE_BATTLE) return;
  const bool victory = record->victory == 1;
  if (auto open = find(client)) {
    // A second result: its rewards and its leave count from now; the host heard already.
    open->drawRewards();
    return;
  }
  Screens::OpenOptions options;
  options.soundId = victory ? kVictorySound : kDefeatSound;
  auto screen = openWith(client, std::move(options));
  if (!screen) return;
  client.host().extension().scriptBattleAccount(record->victory);
}

// Points into the record `CopyHandle` holds, or is null when there is none. Callers fetch it anew
// each time instead of keeping it, which is how a second result takes effect on a screen already
// open.
const BattleResultRecord* BattleResultScreen::result() const {
  const auto& r = copy(client()).battleResult();
  return r ? &*r : nullptr;
}

// The order matters: `fill` hides the reward frames and blocks taps, and only then do the
// animations start that reveal the frames and let taps through.
void BattleResultScreen::onOpen() {
  fill();
  header();
  rewardChain();
}

void BattleResultScreen::fill() {
  const BattleResultRecord* r = result();
  if (!r) return;
  // A missing and an empty actor name are treated alike: the hero's own actor is shown.
  std::string actor = r->actorName.value_or(std::string());
  if (actor.empty()) actor = client().host().game().getGameHero().getActorName();
  auto figure = w(R::KXWidget4);
  figure->removeAllChildren();
  if (auto node = client().get<Effects>().SetRoleSkeletonPicture(figure, actor, 1, 0.74f, -1, -3)) {
    // Any result other than 1 counts as a defeat and greys the figure.
    node->setGray(r->victory != 1);
  }
  // Taps are ignored until `ready` sets this again at the end of the header's animation.
  canMove_ = false;
  drawRewards();
}

// Fills the cells without animating them. Each frame is hidden before the bounds check, so with
// two awards cells 2 to 4 are hidden and left otherwise untouched. Awards beyond the last cell are
// not drawn.
void BattleResultScreen::drawRewards() {
  const BattleResultRecord* r = result();
  if (!r) return;
  w(R::KXWidget65)->setVisible(!r->awards.empty());
  auto& effects = client().get<Effects>();
  for (std::size_t k = 0; k < kSlotW.size(); ++k) {
    auto frame = w(kSlotW[k].frame);
    frame->setVisible(false);
    if (k >= r->awards.size()) continue;
    const auto& reward = r->awards[k];
    // A negative picture or particle number means the award has none; the frame then keeps the
    // picture it has.
    if (reward.look.frame_small >= 0) lists::setPicture(frame.get(), "ui", reward.look.frame_small);
    auto icon = w(kSlotW[k].icon);
    if (reward.icon) {
      lists::setPicture(icon.get(), std::string(reward.icon->actorname), reward.icon->actionId);
      icon->setScale(kRewardScale);
    }
    w(kSlotW[k].count)->setString(reward.awardnumstr);
    Effects::ParticleOptions particle;
    particle.scaleX = kRewardScale;
    particle.scaleY = kRewardScale;
    effects.Particle_effect(reward.look.particle >= 0 ? std::optional<int>(reward.look.particle)
                                                      : std::nullopt,
                            icon.ptr(), particle);
  }
}

// Plays the victory or the defeat entrance; a missing record takes the defeat branch. Both
// branches must end in `ready`, since nothing else enables taps or starts the timer for leaving.
void BattleResultScreen::header() {
  const BattleResultRecord* r = result();
  const bool victory = r && r->victory == 1;
  auto head = w(R::KXWidget426);
  auto title = w(R::KXWidget427);
  auto& skeletons = client().host().skeletonPlayer();
  const auto size = head->getContentSize();
  form->setOpacity(0);
  if (victory) {
    lists::setPicture(title.get(), "fuben", 44);
    if (auto win = skeletons.createInUI("shengli", "animation", size.width / 2,
                                        size.height / 2 + 8, false)) {
      head->addChild(win, -200);
    }
    if (auto glow = skeletons.createInUI("shenglight", "jingxing", size.width / 2,
                                         size.height / 2 + 8, true)) {
      head->addChild(glow, -201);
    }
    // The title grows for 0.1 and rests for 0.2, so `ready` runs at 0.3, before the fade of 0.4 is
    // over.
    form->runAction(actions::fadeTo(0.4, 255));
    title->setScale(0);
    title->runAction(actions::sequence(
        {actions::scaleTo(0.1, 1.0f), actions::delay(0.2),
         actions::call(client().guard(), whileOpen(&BattleResultScreen::ready))}));
    return;
  }
  lists::setPicture(head.get(), "fuben", 42);
  lists::setPicture(title.get(), "fuben", 48);
  // The resting place is read before the header is lifted by 100, because the slide has to end
  // exactly there.
  const host::Point home = head->getPosition();
  head->setPosition({home.x, home.y + 100});
  head->setVisible(true);
  form->runAction(actions::fadeTo(0.7, 255));
  head->runAction(actions::sequence(
      {actions::moveTo(0.7, home),
       actions::call(client().guard(), whileOpen(&BattleResultScreen::ready))}));
  if (auto cloud = skeletons.createInUI("wuyun", "animation", size.width / 2, size.height / 2,
                                        true)) {
    head->addChild(cloud, -200);
  }
}

// Reveals the rewards one after another, each shrinking from 1.2 to 0.9 and settling at 1.0. A
// cell takes four units and the next starts as it ends: after a victory the unit is 0.05, so cells
// start at 0.5, 0.7, 0.9 and so on; after a defeat it is 0.08, giving 0.5, 0.82, 1.14.
void BattleResultScreen::rewardChain() {
  const BattleResultRecord* r = result();
  if (!r) return;
  const double unit = r->victory == 1 ? 0.05 : 0.08;
  double start = 0.5;
  for (std::size_t k = 0; k < kSlotW.size() && k < r->awards.size(); ++k) {
    auto frame = w(kSlotW[k].frame);
    frame->setScale(1.2f);
    frame->runAction(actions::sequence({actions::delay(start), actions::show(),
                                        actions::scaleTo(3 * unit, 0.9f),
                                        actions::scaleTo(unit, 1.0f)}));
    start += 4 * unit;
  }
}

void BattleResultScreen::ready() {
  canMove_ = true;
  // Leaves without a tap after `kLeaveAfter`. The tag lets `onTap` cancel the wait when the player
  // is quicker.
  form->runAction(actions::tagged(
      actions::sequence({actions::delay(kLeaveAfter),
                         actions::call(client().guard(), whileOpen(&BattleResultScreen::leave))}),
      kLeaveTag));
}

// Reached from both the timer and a tap. `leaving_` is set only on the way out of the battle, so
// that road is taken once.
void BattleResultScreen::leave() {
  if (leaving_) return;
  const BattleResultRecord* r = result();
  if (r && r->tuichu == 1) {
    leaving_ = true;
    // The callback captures the client and not the screen, as it belongs to the closing of that
    // screen.
    Client* c = &client();
    close([c] { c->host().game().gameBattleLeave(); });
    return;
  }
  // The next battle of the run; the screen closes when the server has answered. A tap while
  // the answer is out asks again.
  client().get<CopyHandle>().nextBattle(whileOpen(&BattleResultScreen::goneOn));
}

void BattleResultScreen::goneOn() { close(); }

void BattleResultScreen::onTap(host::WidgetEvent ev) {
  const BattleResultRecord* r = result();
  if (leaving_) return;
  // A touch strictly inside the reward area does not leave, since the cells there answer with
  // tips. Without awards the area is hidden and a touch there counts like any other.
  if (r && !r->awards.empty()) {
    const auto field = lists::rectField(client(), *w(R::KXWidget65));
    if (ev.x > field.xMin && ev.x < field.xMax && ev.y > field.yMin && ev.y < field.yMax) return;
  }
  if (!canMove_) return;
  // Without this the timer could call `leave` again after the tap already has.
  form->stopActionByTag(kLeaveTag);
  leave();
}

// Cells without an award give no tip: with two awards, index 2 and above return nothing.
std::optional<kit::Tip> BattleResultScreen::tipOf(int index) {
  const BattleResultRecord* r = result();
  if (!r || index >= static_cast<int>(r->awards.size())) return std::nullopt;
  const auto& reward = r->awards[static_cast<std::size_t>(index)];
  return kit::Tip{reward.name, formats::ConvertRGB(reward.look.namecolor), reward.desc};
}

// ============================================================================ fuben_10

void FailAdviceScreen::bind(Binder<FailAdviceScreen, Layout>& b) {
  b.listIndex(F::ListScroll692, "fuben_10_ListScroll692_Event_IndexSelected",
              &FailAdviceScreen::onIndexSelected);
  b.touch(F::KXWidget693, TouchEvent::UpInside, "close", &FailAdviceScreen::onClose);
}

void FailAdviceScreen::bindRow(Binder<FailAdviceScreen, Row>& b) {
  b.touch(FR::KXWidget231, TouchEvent::DownUpNoDrag, "fuben_11_KXWidget231_Event_TouchDownUp_NoDrag",
          &FailAdviceScreen::onRow);
}

void FailAdviceScreen::fuben_10_Main(Client& client) { open(client); }

void FailAdviceScreen::onOpen() {
  // The figure is added once per screen object, while the rows and numbers are filled on each
  // opening.
  if (!figured_) {
    figured_ = true;
    if (auto figure = client().host().skeletonPlayer().createInUI("shibairenwu", "animation", 131,
                                                                  220, true)) {
      w(F::KXWidget684)->addChild(figure);
    }
  }
  fill();
}

void FailAdviceScreen::fill() {
  const FailUpgradeRecord& fail = copy(client()).FailUpgrade();
  const std::int64_t power =
      client().host().game().getGameHero().getPropValue(CopyHandle::kPowerProp).value_or(0);
  w(F::KXLabel162)->setString(std::to_string(fail.fightpower));
  auto own = w(F::KXLabel165);
  own->setString(std::to_string(power));
  // Equal power is enough: against a required 1000, an own power of 1000 is white and 999 takes
  // the `kShort` colour. A hero without the property counts as 0.
  own->setColor(fail.fightpower <= power ? kWhite : kShort);
  auto me = self();
  auto& skeletons = client().host().skeletonPlayer();
  lists::fillRows<Row>(client(), *w(F::ListScroll692), static_cast<int>(fail.rows.size()),
                       [&](const FormOf<Row>& row, int i) {
                         // Ties the row's button to this screen, so its touch arrives at `onRow`.
                         bindForm(client(), row, me, &FailAdviceScreen::bindRow);
                         const auto& advice = fail.rows[static_cast<std::size_t>(i)];
                         row.w(FR::KXLabel240)->setString(advice.desc);
                         auto button = row.w(FR::KXWidget231);
                         lists::setBtnBackground(button.get(), static_cast<int>(advice.ficon),
                                                 static_cast<int>(advice.bicon), "ui");
                         if (advice.hastexiao == 1) {
                           if (auto halo = skeletons.createInUI("quan", "xiao", 48, 45, true)) {
                             halo->setTag(kHaloTag);
                             button->addChild(halo);
                           }
                         }
                       });
}

// Remembers the row for `onRow`, whose own event is not asked for an index; the list therefore has
// to report the selection before the button reports its touch. A negative index is stored as 0.
void FailAdviceScreen::onIndexSelected(host::WidgetEvent ev) {
  recorded_ = ev.index >= 0 ? static_cast<std::size_t>(ev.index) : 0;
}

void FailAdviceScreen::onRow(host::WidgetEvent) {
  const auto& rows = copy(client()).FailUpgrade().rows;
  // Also covers an empty list, where the remembered 0 is already out of range.
  if (recorded_ >= rows.size()) return;
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId{rows[recorded_].quickid});
}

void FailAdviceScreen::onClose(host::WidgetEvent) { close(); }

// ============================================================================ guanzhan

void BattleOverlay::guanzhang_Battle_Ui_Show(const std::string& name1, const std::string& name2,
                                             const std::string& picture1,
                                             const std::string& picture2, std::int64_t vip1,
                                             std::int64_t vip2) {
  auto node = client_.host().extension().getBattlePlayUI();
  if (!node) {
    client_.log().line("battle overlay: the host gives no battle node");
    return;
  }
  auto overlay = client_.get<App>().CreateForm("xml/" + std::string(G::name) + ".xml");
  if (!overlay) return;
  FormOf<G> form(overlay);
  auto& pictures = client_.get<UpLoadManager>();
  pictures.addNodePic(picture1, form.w(G::KXWidget145).ptr(), std::string(G::name));
  pictures.addNodePic(picture2, form.w(G::KXWidget158).ptr(), std::string(G::name));
  auto side = [&](const WidgetName<G>& badge, const WidgetName<G>& number,
                  const WidgetName<G>& label, const std::string& name, std::int64_t vip) {
    // VIP 0 gets picture 434 and no number; any other level gets 433 with the number beside it, so
    // level 3 shows "3".
    auto b = form.w(badge);
    lists::setPicture(b.get(), "ui", vip == 0 ? 434 : 433);
    b->setAnchorPoint({0.5f, 0.5f});
    b->setScale(1.5f);
    form.w(number)->setString(vip == 0 ? std::string() : std::to_string(vip));
    form.w(label)->setString(name);
  };
  side(G::KXWidget147, G::KXBMPLabel148, G::KXLabel152, name1, vip1);
  side(G::KXWidget159, G::KXBMPLabel160, G::KXLabel162, name2, vip2);
  auto& game = client_.host().game();
  overlay->setScaleX(game.getGameScreenScaleX());
  overlay->setScaleY(game.getGameScreenScaleY());
  // One overlay on a battle node: a new call takes the place of the one it holds.
  for (const auto& child : node->getChildren()) {
    // The old overlay goes only after the new one is built, so a form that cannot be created
    // leaves the old one standing.
    if (child->getTag() == kOverlayTag) child->removeFromParent();
  }
  overlay->setTag(kOverlayTag);
  node->addChild(overlay, kOverlayZ);
}

}  // namespace pilgrim::dungeon
