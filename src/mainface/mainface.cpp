/*
 * Keeps a record for each main face icon and turns it into positions, badges and movement on the
 * host's widgets. Pushed operations change flags_; applyOperation then updates the icon where it
 * is or starts a flight, of which addIcon_ holds one at a time. Slots are given out by counting
 * enabled icons in table order, so turning one on or off shifts those after it. The bar's
 * scaleState decides whether icons of the two folding groups stand at home or wait at the toggle.
 * Each initialisation lays out the unmarked groups, ends a pending flight, applies the scene and
 * then plays the entrance.
 */
#include "mainface/mainface.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/widgets/actions.h"
#include "network/push_reader.h"
#include "messages/roll_messages.h"

namespace pilgrim::mainface {

namespace {

constexpr float kDesignHeight = 720;
constexpr const char* kBadgeSkeleton = "mf_tanhao";
constexpr const char* kTraceSkeleton = "mf_renwuzhuizong";
constexpr const char* kRechargeSkeleton = "mf_chongzhi";
constexpr const char* kHaloSkeleton = "mf_guanghuan";
constexpr const char* kStrongerSkeleton = "mf_bianqiang";
constexpr int kVipIcon = 8;
constexpr int kSoonToGain = 46;
// Icons that show in place when enabled instead of flying in.
constexpr int kInPlace[] = {25, 40, 43, 44, 45};
constexpr float kEntranceShift = 200;
constexpr double kEntranceSeconds = 0.8;
constexpr double kBarMoveSeconds = 0.3;
constexpr double kToggleSeconds = 0.35;
constexpr double kSlideDelay = 0.5;

// Works on a copy, so the action handed in keeps its own easing if it is used elsewhere.
host::ActionPtr eased(host::ActionPtr a, host::Action::Ease e) {
  auto copy = std::make_shared<host::Action>(*a);
  copy->ease = e;
  return copy;
}
host::ActionPtr rotateTo(double seconds, float degrees) {
  auto a = std::make_shared<host::Action>();
  a->kind = host::Action::Kind::RotateTo;
  a->duration = seconds;
  a->angle = degrees;
  return a;
}
host::ActionPtr hide() {
  auto a = std::make_shared<host::Action>();
  a->kind = host::Action::Kind::Hide;
  return a;
}

// A slot of a group: the table position of its k-th row (k from 1), in engine space.
std::optional<host::Point> slotOf(Group g, int k) {
  // k counts enabled icons from 1, so the caller gets the place of the k-th row, which need not be
  // the row of the icon it is placing.
  auto rows = groupRows(g);
  if (k < 1 || k > static_cast<int>(rows.size())) return std::nullopt;
  const IconRow* r = iconRow(rows[static_cast<std::size_t>(k - 1)]);
  if (!r) return std::nullopt;
  // A row that is not isBL has its py measured from the top and is turned over: py 100 becomes 720
  // - 100 = 620. An isBL row is taken as it stands.
  return host::Point{r->px, r->isBL ? r->py : kDesignHeight - r->py};
}

// Home is the instal position, where the icon belongs with the bar open. Its current position can
// be anywhere between home and the toggle.
host::Point homeOf(const host::MainFaceNode& n) { return {n.getInstalX(), n.getInstalY()}; }
void setHome(host::MainFaceNode& n, host::Point p) { n.setInstalPos(p.x, p.y, true); }

}  // namespace

// A missing or negative value shows as nothing. From 100000 on, integer division drops the rest:
// 99999 shows in full, 100000 as 10万 and 129999 as 12万.
std::string moneyText(std::optional<std::int64_t> value) {
  if (!value || *value < 0) return "";
  if (*value >= 100000) return std::to_string(*value / 10000) + "万";
  return std::to_string(*value);
}

Mainface::Mainface(Client& client) : client_(client) {}

// ---------------------------------------------------------------- lookups

host::MainFaceIconPtr Mainface::icon(int id) const {
  // Gives null while there is no face, so callers test the result; the flags can still change
  // meanwhile.
  return face_ ? face_->getMainFaceIcon(id) : nullptr;
}
host::MainFaceLabelPtr Mainface::label(int id) const {
  return face_ ? face_->getMainFaceLabel(id) : nullptr;
}
// Null means that no record exists yet, which is not the same as disabled: the layouts leave such
// an icon untouched instead of hiding it.
const IconFlag* Mainface::flag(int id) const {
  auto it = flags_.find(id);
  return it == flags_.end() ? nullptr : &it->second;
}

// An icon outside the searched groups gives none; relayoutOne then shows or hides it without
// giving it a slot.
std::optional<Group> Mainface::groupOf(int id) const {
  for (int g = 0; g < kLaidOutGroups; ++g) {
    for (int row : groupRows(static_cast<Group>(g))) {
      const IconRow* r = iconRow(row);
      if (r && r->idx == id) return static_cast<Group>(g);
    }
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- layouts

void Mainface::addBadge(int id) {
  auto ic = icon(id);
  if (!ic) return;
  if (id == kVipIcon) {
    ic->addSkeleton(kBadgeSkeleton, "animation", 46, 0, 1, 1);
  } else {
    ic->addSkeleton(kBadgeSkeleton, "animation", 25, 25, 1, 1);
  }
}

void Mainface::removeBadge(int id) {
  if (auto ic = icon(id)) ic->removeSkeleton(kBadgeSkeleton);
}

// Enabled icons close up towards the first slot. With rows A, B and C and B off, A takes slot 1
// and C takes slot 2.
void Mainface::layoutGroup(Group g, bool badges) {
  int k = 1;
  for (int row : groupRows(g)) {
    const IconRow* r = iconRow(row);
    if (!r) continue;
    const IconFlag* f = flag(r->idx);
    if (!f) continue;
    auto ic = icon(r->idx);
    if (f->isable) {
      if (auto slot = slotOf(g, k); slot && ic) {
        setHome(*ic, *slot);
        ic->setPosition(*slot);
        ic->setVisible(true);
      }
      // Counted even when the host has no such icon, so the icons after it keep the places that
      // slideArrived and relayoutOne would give them.
      ++k;
    } else if (ic) {
      ic->setVisible(false);
    }
    // A disabled icon gets its badge too. Enabling it later adds none, because applyOperation
    // touches badges only when isup changes.
    if (badges && f->isup) addBadge(r->idx);
  }
}

void Mainface::layoutMarked(bool badges) {
  for (int g = 0; g < kLaidOutGroups; ++g) {
    // True means the group is already laid out. reset and relayoutOne set it back to false to ask
    // for a new layout here.
    if (groups_.tableflag[g]) continue;
    layoutGroup(static_cast<Group>(g), badges);
    groups_.tableflag[g] = true;
  }
  constexpr int kLonely = static_cast<int>(Group::Lonely);
  if (groups_.tableflag[kLonely]) return;
  // Icons of this group get no slots: they stay where they were built, and only their visibility
  // follows the record.
  for (int row : groupRows(Group::Lonely)) {
    const IconRow* r = iconRow(row);
    if (!r) continue;
    const IconFlag* f = flag(r->idx);
    if (!f) continue;
    if (auto ic = icon(r->idx)) ic->setVisible(f->isable);
    if (badges && f->isup) addBadge(r->idx);
  }
  groups_.tableflag[kLonely] = true;
}

// The icon's flag has to be up to date before this call, because the slots of its whole group are
// counted from the flags. A show without a value does nothing.
void Mainface::relayoutOne(int id, std::optional<bool> show) {
  auto self = icon(id);
  if (!self || !show) return;
  self->stopAllActions();
  std::optional<Group> g = groupOf(id);
  const IconFlag* f = flag(id);
  // isScene is optional, and an empty one does not equal false, so an icon that no scene has
  // judged yet passes on to the layout.
  if (f && f->isScene == false && *show) {
    // The scene hides it: its group is laid out at the next initialisation.
    if (g) groups_.tableflag[static_cast<int>(*g)] = false;
    return;
  }
  if (g) {
    // Icons of the folded bar keep their place at the toggle; they go home when it opens.
    bool atHome = !folding(*g) || groups_.scaleState == MfState::MF_EXTEND_OVER;
    // The count starts over for the whole group, since one icon turned on or off moves those after
    // it. An icon just turned off is skipped through its flag.
    int k = 1;
    for (int row : groupRows(*g)) {
      const IconRow* r = iconRow(row);
      if (!r) continue;
      const IconFlag* rf = flag(r->idx);
      if (!rf || !rf->isable) continue;
      auto slot = slotOf(*g, k++);
      auto ic = icon(r->idx);
      if (!ic || !slot) continue;
      ic->stopAllActions();
      // The new home is stored even while the bar is folded; the icon itself then stays put, and
      // opening the bar sends it to this place.
      setHome(*ic, *slot);
      if (atHome) ic->setPosition(*slot);
    }
  }
  // In a folded bar even an enabled icon stays hidden; mf_icon_extendIcons shows it when the bar
  // opens.
  if (g && folding(*g) && groups_.scaleState == MfState::MF_CONTRACT_OVER) {
    self->setVisible(false);
  } else {
    self->setVisible(*show);
  }
}

void Mainface::finishFlying() {
  // -1 stands for no icon in flight.
  if (addIcon_ == -1) return;
  // The icon goes straight to its slot. This comes before flightEnded, which sets addIcon_ to -1
  // and so forgets which icon it was.
  relayoutOne(addIcon_, true);
  flightEnded();
}

// However a flight ends (arrived, turned off, finished by the next enable or by the face built
// again), the guide hears of it: a step waiting on the icon would otherwise wait for good.
void Mainface::flightEnded() {
  if (face_) face_->setIconMoveState(0);
  addIcon_ = -1;
  client_.get<FeatureHooks>().guide.event(EventID_UIResume, {.pauseId = PID_WaitAddIcon});
}

// ---------------------------------------------------------------- folding and opening

// The icons of both bar groups that fold and open with the toggle: enabled, shown in this scene
// (a record seen for the first time counts as shown), and not the one flying in.
template <class F>
void Mainface::forEachFoldingIcon(F&& f) {
  for (Group g : {Group::Rows, Group::Cols}) {
    for (int row : groupRows(g)) {
      const IconRow* r = iconRow(row);
      if (!r) continue;
      auto it = flags_.find(r->idx);
      if (it == flags_.end()) continue;
      IconFlag& flag = it->second;
      // This tests whether a value is held, not whether it is true. An icon the scene hides holds
      // false and is passed over on the next line, which can read the value because one is now
      // present.
      if (!flag.isScene) flag.isScene = true;
      // The flying icon is left out because slideArrived runs its move.
      if (!flag.isable || !*flag.isScene || r->idx == addIcon_) continue;
      if (auto ic = icon(r->idx)) f(ic);
    }
  }
}

void Mainface::mf_icon_contractIcons(bool immediate) {
  // When the guide answers true, the icons and scaleState are left alone here.
  if (client_.get<FeatureHooks>().guide.byMainface()) {
    mf_action_FormColse();
    return;
  }
  if (miniChatVisible) miniChatVisible(0);
  auto toggle = icon(groups_.scaleIdx);
  host::Point t{};
  if (toggle) {
    t = homeOf(*toggle);
    toggle->stopAllActions();
  }
  forEachFoldingIcon([&](const host::MainFaceIconPtr& ic) {
    ic->stopAllActions();
    if (immediate) {
      ic->setPosition(t);
      ic->setVisible(false);
    } else {
      // Hiding is the last step of the sequence, so the icon is seen travelling to the toggle
      // before it disappears.
      ic->runAction(actions::sequence(
          {eased(actions::moveTo(kBarMoveSeconds, t), host::Action::Ease::SineIn), hide()}));
    }
  });
  // Without a toggle no action can carry the closing callback, so the final state is set at once;
  // otherwise the bar would stay marked as folding.
  if (immediate || !toggle) {
    if (toggle) toggle->setRotation(0);
    setBarState(MfState::MF_CONTRACT_OVER);
    return;
  }
  setBarState(MfState::MF_CONTRACT_DING);
  // The toggle turns for 0.35 s and the icons move for 0.3 s, so the folded state is set after
  // their move should have ended.
  toggle->runAction(actions::sequence({rotateTo(kToggleSeconds, 360), actions::call(client_.guard(), [this] {
                                         setBarState(MfState::MF_CONTRACT_OVER);
                                       })}));
}

void Mainface::mf_icon_extendIcons(bool immediate) {
  auto toggle = icon(groups_.scaleIdx);
  if (toggle) toggle->stopAllActions();
  forEachFoldingIcon([&](const host::MainFaceIconPtr& ic) {
    // Both groups stop what runs first: a fold still running would hide the icon at the
    // toggle after it came home.
    ic->stopAllActions();
    // A finished fold leaves the icon hidden, so it has to be shown before it moves.
    ic->setVisible(true);
    if (immediate) {
      ic->setPosition(homeOf(*ic));
    } else {
      ic->runAction(
          eased(actions::moveTo(kBarMoveSeconds, homeOf(*ic)), host::Action::Ease::BackOut));
    }
  });
  if (immediate || !toggle) {
    // The toggle rests at 225 degrees when open and at 0 when folded; the animated fold turns on
    // to 360, which looks the same as 0.
    if (toggle) toggle->setRotation(225);
    setBarState(MfState::MF_EXTEND_OVER);
  } else {
    setBarState(MfState::MF_EXTEND_DING);
    toggle->runAction(actions::sequence({rotateTo(kToggleSeconds, 225), actions::call(client_.guard(), [this] {
                                           setBarState(MfState::MF_EXTEND_OVER);
                                           // The guide is told at the end of the animated opening;
                                           // an immediate one does not call it.
                                           client_.get<FeatureHooks>().guide.extendOver();
                                         })}));
  }
  if (miniChatVisible) miniChatVisible(1);
}

void Mainface::setBarState(MfState state) {
  // Written before the notice goes out, so a screen that reads the state in answer sees the new
  // one.
  groups_.scaleState = state;
  changes.notify(MainfaceChange::Bar);
}

// ---------------------------------------------------------------- the icon push

void Mainface::reset() {
  addIcon_ = -1;
  flags_.clear();
  trace_ = TaskTrace{};
  curLevel_ = {0, 0};
  jjhd_ = SoonToGain{};
  // False marks each group as not laid out, so the next initialisation places them again. The
  // bar's scaleState is not touched here; entrance asks for the fold.
  groups_.tableflag.fill(false);
  sceneType_ = -1;
  traceShifted_.clear();
}

void Mainface::mf_net_icon_update() {
  // The whole push is read before an icon changes: a push that ends early changes nothing.
  PushReader in(client_.host().network());
  std::vector<std::pair<int, std::int64_t>> operations;  // icon id, operation
  std::int64_t n = PushReader::count(in.b());
  // The loop also stops when the data runs out, so a count larger than the push does not keep it
  // going.
  for (std::int64_t i = 0; i < n && !in.exhausted(); ++i) {
    std::int64_t id = in.b();
    std::int64_t op = in.b();
    operations.emplace_back(static_cast<int>(id), op);
  }
  if (in.exhausted()) {
    client_.log().line("mainface icons: the push ended early; the icons stay as they were");
    return;
  }
  face_ = client_.host().mainface().getMainFace();
  // With no face yet, the records start over before the push is applied, and nothing of an earlier
  // face carries on.
  if (!face_) reset();
  for (const auto& [id, op] : operations) applyOperation(id, op);
  // Runs after the pushed operations, so a pushed record for this icon wins; otherwise it gets one
  // that is disabled.
  if (!face_ && !flag(kSoonToGain)) applyOperation(kSoonToGain, 0);
  changes.notify(MainfaceChange::Icons);
}

// Operations 0 and 1 turn the icon off and on, 2 and 3 set and clear its badge. Any other value is
// only stored in net. The old values are saved first, because what happens on screen depends on
// whether something changed.
void Mainface::applyOperation(int id, std::int64_t op) {
  IconFlag& f = flags_[id];
  const bool wasAble = f.isable, wasUp = f.isup;
  switch (op) {
    case 0: f.isable = false; break;
    case 1: f.isable = true; break;
    case 2: f.isup = true; break;
    case 3: f.isup = false; break;
    default: break;
  }
  f.net = static_cast<int>(op);
  // Without a face the record alone is kept, and layoutMarked shows it once a face exists. Icon 46
  // stops here even with a face.
  if (id == kSoonToGain || !face_) return;
  if (op == 0 || op == 1) {
    // An icon that is already enabled must not start a second flight, so the repeat is logged and
    // dropped.
    if (f.isable && wasAble) {
      client_.log().line("mainface icon isable is repeat true!!");
      return;
    }
    if (f.isable) {
      if (std::find(std::begin(kInPlace), std::end(kInPlace), id) != std::end(kInPlace)) {
        relayoutOne(id, true);
        return;
      }
      // addIcon_ has room for one id, so an icon still in flight is put in its slot before the new
      // one takes over.
      finishFlying();
      face_->setIconMoveStart(id);
      addIcon_ = id;
      return;
    }
    if (id == addIcon_) {
      // Turned off in its flight: the flight ends here, hidden, and no later enable or
      // initialisation brings it home as the icon that was flying.
      relayoutOne(id, false);
      flightEnded();
      return;
    }
    relayoutOne(id, false);
    return;
  }
  // Acting on a change alone keeps a repeated operation from adding a second badge skeleton.
  if (f.isup && !wasUp) addBadge(id);
  if (!f.isup && wasUp) removeBadge(id);
}

// ---------------------------------------------------------------- the fly-in

void Mainface::mf_icon_move_fly(std::int64_t iconId) {
  if (iconId != addIcon_) {
    client_.log().formatLog("mainface icon idx = %d is error !!!!!", static_cast<int>(iconId));
  }
  // A different id is logged above and nothing more: the flight goes on with the icon held in
  // addIcon_.
  const int id = addIcon_;
  auto ic = icon(id);
  if (!ic) return;
  std::optional<Group> g = groupOf(id);
  if (!g) return;  // stays the flying icon until the next enable or initialisation
  if (folding(*g)) {
    // A folded bar opens first. The slide then waits 0.5 s, longer than the 0.35 s opening, so the
    // other icons are home before they make room.
    if (groups_.scaleState == MfState::MF_CONTRACT_OVER) mf_icon_extendIcons(false);
    Group group = *g;
    ic->runAction(actions::sequence(
        {actions::delay(kSlideDelay), actions::call(client_.guard(), [this, id, group] { slideArrived(id, group); })}));
    return;
  }
  slideArrived(id, *g);
}

// Icons before the arriving one keep their slots, and those after it move up by one. With A, B, C
// and D enabled and B arriving, A stays, B flies to slot 2, and C and D slide to slots 3 and 4.
void Mainface::slideArrived(int id, Group g) {
  int k = 1;
  bool passed = false;
  for (int row : groupRows(g)) {
    const IconRow* r = iconRow(row);
    if (!r) continue;
    const IconFlag* f = flag(r->idx);
    if (!f || !f->isable) continue;
    auto slot = slotOf(g, k++);
    // The slot was already counted on the line above, so an icon passed over here still takes up
    // its place.
    if (r->idx != id && !passed) continue;
    auto ic = icon(r->idx);
    if (!ic || !slot) {
      // Even when the arriving icon cannot be moved, those behind it still have to make room.
      if (r->idx == id) passed = true;
      continue;
    }
    // The callback holds a weak pointer, since a strong one would let the icon's own action keep
    // the icon alive.
    std::weak_ptr<host::MainFaceIcon> weak = ic;
    host::Point to = *slot;
    if (r->idx == id) {
      passed = true;
      ic->setVisible(true);
      ic->runAction(actions::sequence(
          {actions::moveTo(kBarMoveSeconds, to), actions::call(client_.guard(), [this, weak, to] {
             if (auto me = weak.lock()) setHome(*me, to);
             // Called from the arriving icon's move alone, so the flight ends once, however many
             // neighbours slide.
             flightEnded();
           })}));
    } else {
      ic->stopAllActions();
      ic->runAction(actions::sequence(
          {actions::moveTo(kBarMoveSeconds, to), actions::call(client_.guard(), [weak, to] {
             if (auto me = weak.lock()) setHome(*me, to);
           })}));
    }
  }
}

// ---------------------------------------------------------------- badges of the chat icon

void Mainface::mf_icon_UIset(std::int64_t mode) {
  // Mode 1 sets the badge of icon 14 and -1 clears it; other values are ignored. The record is
  // written whole, so the icon also counts as enabled afterwards.
  if (mode != 1 && mode != -1) return;
  IconFlag& f = flags_[14];
  f = IconFlag{true, mode == 1, 1, true};
  if (face_) {
    if (mode == 1) {
      addBadge(14);
    } else {
      removeBadge(14);
    }
  }
  changes.notify(MainfaceChange::Icons);
}

void Mainface::_SEND_VOICE_TEXT(const std::string& text) {
  client_.get<RollMessages>().msgBoxRoll_main(text);
}

// ---------------------------------------------------------------- initialisation

void Mainface::buildIcons() {
  auto& layer = client_.host().mainface();
  for (const IconRow& r : MF_ICON_TYPE()) {
    // The host gets px and py as the table has them, with isBL beside them; slotOf does its own
    // turn for the group layout.
    auto ic = layer.createIcon(std::string(r.actorName), r.idx, r.px, r.py, r.isBL, r.imgId,
                               r.activeId);
    // An icon the host cannot make is left out; icon() then finds nothing for its id, which the
    // other methods allow for.
    if (!ic) continue;
    if (r.scaleX && r.scaleY) {
      ic->setScaleX(*r.scaleX);
      ic->setScaleY(*r.scaleY);
    }
    if (r.touch) ic->setTouchOffset((*r.touch)[0], (*r.touch)[1], (*r.touch)[2], (*r.touch)[3]);
    face_->addIcon(ic);
  }
  // These lookups go through face_, so they have to come after the loop that adds the icons.
  if (auto ic = icon(36)) ic->setRotation(1);
  if (auto ic = icon(15)) ic->addSkeleton(kTraceSkeleton, "animation", 0, 0, 1, 1);
  if (auto ic = icon(2)) ic->addSkeleton(kRechargeSkeleton, "2", 0, 10, 1, 1);
  if (auto ic = icon(45)) {
    ic->addSkeleton(kRechargeSkeleton, "1", 0, 14, 1, 1);
    ic->addSkeleton(kHaloSkeleton, "animation", 0, 0, 1, 1);
  }
  if (auto ic = icon(43)) ic->addSkeleton(kStrongerSkeleton, "animation", 0, 0, 1, 1);
}

void Mainface::applySceneVisibility(std::int64_t sceneType) {
  for (const SceneRow& row : mf_fuben_visable_icon()) {
    // sceneType is an index from 0. With 3 entries in visData, 0 to 2 are used, while -1 and 3
    // leave the row's widget as it was.
    if (sceneType < 0 || sceneType + 1 > static_cast<std::int64_t>(row.visData.size())) continue;
    const bool v = row.visData[static_cast<std::size_t>(sceneType)];
    if (row.isLabel) {
      if (auto l = label(row.idx)) l->setVisible(v);
      continue;
    }
    auto ic = icon(row.idx);
    if (row.isNet) {
      auto it = flags_.find(row.idx);
      if (it == flags_.end()) continue;
      if (it->second.isable && ic) ic->setVisible(v);
      // Recorded for a disabled icon too, so that enabling it later in this scene finds it hidden
      // and relayoutOne puts off its layout.
      it->second.isScene = v;
    } else if (ic) {
      ic->setVisible(v);
    }
  }
}

void Mainface::entrance() {
  popOut_ = false;
  // A fold that goes ahead hides the bar's icons at once, and the visibility test below then
  // leaves them out of the entrance.
  mf_icon_contractIcons(true);
  auto comeIn = [this](host::MainFaceNode& n, host::Point offset, std::function<void()> landed) {
    // The move ends at the stored home, not at the present position, so an entrance that
    // interrupts another still lands in the right place. A home of 300, 600 with an offset of 0,
    // 200 starts at 300, 800.
    host::Point home = homeOf(n);
    n.stopAllActions();
    n.setPosition({home.x + offset.x, home.y + offset.y});
    auto move = eased(actions::moveTo(kEntranceSeconds, home), host::Action::Ease::BackOut);
    n.runAction(landed ? actions::sequence({move, actions::call(client_.guard(), std::move(landed))}) : move);
  };
  auto rowsFrom = [&](std::span<const int> rows, host::Point offset) {
    for (int row : rows) {
      const IconRow* r = iconRow(row);
      if (!r) continue;
      auto ic = icon(r->idx);
      if (ic && ic->isVisible()) comeIn(*ic, offset, {});
    }
  };
  rowsFrom(entranceFromAbove(), {0, kEntranceShift});
  rowsFrom(entranceFromLeft(), {-kEntranceShift, 0});
  rowsFrom(entranceFromRight(), {kEntranceShift, 0});
  auto labels = MF_LABEL_TYPE();
  for (int row : entranceLabelRows()) {
    // Label rows count from 1, like icon rows, so row 1 is labels[0]; a row outside the table is
    // passed over.
    if (row < 1 || row > static_cast<int>(labels.size())) continue;
    auto l = label(labels[static_cast<std::size_t>(row - 1)].idx);
    // popOut_ turns true when a label has landed, so it stays false for as long as none has.
    if (l && l->isVisible()) comeIn(*l, {0, kEntranceShift}, [this] { popOut_ = true; });
  }
}

void Mainface::mainface_init_com(std::int64_t createKind, std::int64_t sceneType) {
  face_ = client_.host().mainface().getMainFace();
  // Saved before it is overwritten, because the last step needs to know which scene was left.
  const std::int64_t previous = sceneType_;
  sceneType_ = sceneType;
  // Written before the test for a face, so both icons have an enabled record even when there is
  // none.
  for (int id : {32, 14}) flags_[id] = IconFlag{true, false, 1, true};
  if (!face_) {
    client_.log().line("mainface: the host has no main face yet");
    return;
  }
  if (createKind == 0) {
    buildIcons();
    setupHeroAndLabels();
  } else if (sceneType != 0) {
    if (auto l = label(5)) l->setString(face_->getSceneName());
  }
  // The order matters. The layout shows enabled icons and finishFlying can show one more, so the
  // scene's hiding has to come after both. The entrance is last because it moves only what is
  // still visible. Badges are added for a face just built, which has none yet.
  layoutMarked(createKind == 0);
  finishFlying();
  applySceneVisibility(sceneType);
  entrance();
  // The hook may be unset. It runs last, when the face already shows the new scene.
  if (previous == 2 && demonSceneLeft) demonSceneLeft();
}

}  // namespace pilgrim::mainface
