/*
 * Shows the bosses a guild can summon, with a panel for the chosen one, and the fight against a
 * summoned boss, both read from the faction handle's data at each draw. Choosing a boss takes two
 * events: the list's index event stores the row in reported_, then the row button's release copies
 * it to selected_ and redraws the marks and the panel. The summon request sends selected_. The
 * fight page draws fixed values and countdown on entry, while refresh redraws the live values
 * alone. Summon and join pass no callback, so the press itself changes nothing on the page.
 */
#include "guild/boss.h"

#include <array>

#include "framework/effects/effects.h"
#include "framework/effects/rules.h"
#include "framework/formats.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "guild/battle_views.h"
#include "guild/my_guild.h"

namespace pilgrim::guild {

namespace {

using L = layouts::bangpai_boss1;
using R = layouts::bangpai_bossliebiao1;
using F = layouts::bangpai_boss2;

// The topic behind the rules buttons of both boss pages.
constexpr std::int64_t kBossRules = 8;
// The fight kind in the join request; the war and the challenge send 1 and 3 through the same
// call.
constexpr std::int64_t kBossKind = 2;
// The chosen row's look and the others' ("bangpai" atlas).
constexpr int kRowSelected = 103, kRowNormal = 101;
// The description's node in its holder.
constexpr int kDescTag = -200;
constexpr float kRowModelScale = 0.45f, kRewardScale = 0.6f;
// A row counts this many widgets against a batch's limit.
constexpr int kRowBatchNodes = 8;
constexpr int kWhite = 0xFFFFFF, kNoneLeft = 0xFF0101;

// Pairs a slot's frame, which is hidden when there is no reward, with the icon that shows the
// reward and takes the press for its tip.
struct Slot {
  WidgetName<R> frame, icon;
};
// The order matters: slot k shows awards[k], and tipOf looks up its reward by the same index.
constexpr std::array<Slot, BossListView::kRewardSlots> kSlots{{
    {R::KXWidget54, R::KXWidget55},
    {R::KXWidget56, R::KXWidget57},
    {R::KXWidget58, R::KXWidget59},
    {R::KXWidget60, R::KXWidget61},
    {R::KXWidget62, R::KXWidget63},
}};

FactionHandle& faction(Client& c) { return c.get<FactionHandle>(); }

// Null for a missing list, a negative index or one past the end: with 3 bosses, 0 to 2 give a row.
// The pointer goes into the stored list, so it must not be kept once that list may be replaced.
const BossRow* bossAt(Client& c, int index) {
  const auto& list = faction(c).Faction_data().bosslist;
  if (!list || index < 0 || index >= static_cast<int>(list->rows.size())) return nullptr;
  return &list->rows[static_cast<std::size_t>(index)];
}

}  // namespace

// ============================================================================ the boss list

void BossListView::bind(Binder<BossListView, Layout>& b) {
  b.touch(L::KXWidget13, TouchEvent::UpInside, "bangpai_boss1_KXWidget13_Event_TouchUpInside",
          &BossListView::onSummon);
  b.listIndex(L::ListScroll14, "bangpai_boss1_ListScroll14_Event_IndexSelected",
              &BossListView::onIndexSelected);
  b.touch(L::KXWidget150, TouchEvent::UpInside, "bangpai_boss1_guize", &BossListView::onRules);
}

void BossListView::bindRow(Binder<BossListView, Row>& b) {
  // Fires on a release without a drag, so scrolling the list by one of its rows does not choose
  // that row.
  b.touch(R::KXWidget50, TouchEvent::DownUpNoDrag,
          "bangpai_bossliebiao1_KXWidget50_Event_TouchDownUp_NoDrag", &BossListView::onRow);
  kit::TipCells<Row>::bind(b, "bangpai_bossliebiao1_KXWidget55_Event_TouchDown", kSlots,
                           &Slot::icon);
}

void BossListView::enter(int) {
  // The panel and the rows are drawn at every entry; the appear effect and the batch of the fixed
  // widgets below are set up on the first one alone.
  drawDetail(selected_);
  drawRows();
  if (built_) return;
  built_ = true;
  client().get<Effects>().ListStepwiseAppear(w(L::ListScroll14).ptr());
  auto& batches = client().get<BatchTools>();
  batches.addBatchByTags(batches.obtainNewBatch(&owner()), form,
                         {L::KXWidget632.desc(), L::KXWidget697.desc(), L::KXWidget698.desc(),
                          L::KXWidget700.desc(), L::KXWidget3.desc(), L::KXWidget736.desc(),
                          L::KXWidget150.desc(), L::KXWidget11.desc(), L::KXWidget95.desc()},
                         w(L::KXWidget632).ptr());
}

void BossListView::drawDetail(int index) {
  const BossRow* boss = bossAt(client(), index);
  // A boss found here also proves that the list exists, which is why bosslist can be dereferenced
  // below without a check of its own.
  if (!boss) return;
  const BossList& list = *faction(client()).Faction_data().bosslist;
  lists::showText(*w(L::KXLabel4),
                  std::to_string(list.remaintimes) + "/" + std::to_string(list.sumtimes));
  lists::showText(*w(L::KXLabel81), boss->name, boss->namecolor);
  lists::showText(*w(L::KXLabel54), boss->level);
  // The row carries a single HP figure, used on both sides: 5000 shows as 5000/5000.
  lists::showText(*w(L::KXLabel52), std::to_string(boss->BossHP) + "/" + std::to_string(boss->BossHP));
  auto desc = w(L::KXWidget591);
  // The earlier text node is found by its tag and removed first, or the descriptions would pile up
  // in the holder. The new node is tagged for the next draw.
  lists::removeChildrenByTag(*desc, kDescTag);
  if (auto made = richtext::creatTextPicInNode(client(), *desc, boss->desc, std::nullopt, 0.5f, 1.0f)) {
    made->node->setTag(kDescTag);
  }
  auto holder = w(L::KXWidget10);
  // The earlier model is held weakly and removed only while it is still this holder's child; one
  // that is gone or sits elsewhere is left alone. This comes before the new model is made, so two
  // never stand in the holder together.
  if (auto old = model_.lock(); old && old->getParent() == holder.get()) holder->removeChild(*old);
  model_ = client().get<Effects>().SetRoleSkeletonPicture(holder.ptr(), boss->actorName, 1, 1.0f);
  // Only the leader and the vice leader summon.
  const std::int64_t position = faction(client()).Faction_data().myposition;
  w(L::KXWidget12)->setVisible(position == kLeader || position == kViceLeader);
}

void BossListView::drawRows() {
  const auto& list = faction(client()).Faction_data().bosslist;
  // A missing list counts as no rows, so the fill function below, which reads list without a
  // check, runs only when there is one.
  const int n = list ? static_cast<int>(list->rows.size()) : 0;
  auto& effects = client().get<Effects>();
  auto me = this;
  lists::refillRows<Row>(
      client(), *w(L::ListScroll14), n,
      [me](const FormOf<Row>& row) { me->bindTo(row, &BossListView::bindRow); },
      [&](const FormOf<Row>& row, int i) {
        const BossRow& boss = list->rows[static_cast<std::size_t>(i)];
        effects.SetRoleSkeletonPicture(row.w(R::KXWidget51).ptr(), boss.actorName, 1, kRowModelScale);
        lists::showText(*row.w(R::KXLabel52), boss.needlevel);
        for (std::size_t k = 0; k < kSlots.size(); ++k) {
          auto frame = row.w(kSlots[k].frame);
          // A boss with 3 awards shows slots 0 to 2 and hides the frames of 3 and 4. Awards past
          // the fifth are not drawn.
          if (k >= boss.awards.size()) {
            frame->setVisible(false);
            continue;
          }
          const rewards::RewardRecord& reward = boss.awards[k];
          frame->setVisible(true);
          lists::showPicture(*frame, "ui", reward.frame_small);
          auto icon = row.w(kSlots[k].icon);
          lists::showPicture(*icon, reward.icon, kRewardScale);
          // A negative particle number means no effect and is passed as nullopt. The effect takes
          // the icon's scale so that the two match.
          effects.Particle_effect(
              reward.particle >= 0 ? std::optional<int>(reward.particle) : std::nullopt, icon.ptr(),
              Effects::ParticleOptions{.scaleX = kRewardScale, .scaleY = kRewardScale});
        }
      });
  // Both calls walk the list's nodes, so they come after the refill.
  drawSelection();
  batchRows();
}

void BossListView::drawSelection() {
  auto list = w(L::ListScroll14);
  // Sets the look of every row, not just of the two that change, so it serves after a refill as
  // well as after a press.
  for (int i = 0; i < list->getListNodeCount(); ++i) {
    FormOf<Row> row(list->getNodeByIndex(i));
    lists::setPicture(row.w(R::KXWidget50).get(), "bangpai", i == selected_ ? kRowSelected : kRowNormal);
  }
}

void BossListView::batchRows() {
  auto& batches = client().get<BatchTools>();
  auto list = w(L::ListScroll14).ptr();
  // Shares the row buttons out over batches: each row counts as kRowBatchNodes widgets, and a
  // batch made for the purpose is attached to the list at order -1. Only the button itself is put
  // in.
  batches.visitList(list, [&](const host::WidgetPtr& row, int i, int) {
    auto batch = batches.obtainPartBatch(i, kRowBatchNodes, owner(), rowBatches_,
                                         [&](const host::WidgetPtr& b) { list->addChild(b, -1); });
    batches.addBatchByNodes(batch, {FormOf<Row>(row).w(R::KXWidget50).ptr()});
  });
}

void BossListView::onSummon(host::WidgetEvent) {
  // Sends the chosen boss's index, counted from 0, not an id, so selected_ must match the order of
  // the stored list.
  faction(client()).Faction_CALL_BOSS(nullptr, selected_);
}

void BossListView::onIndexSelected(host::WidgetEvent ev) {
  // Notes the row without choosing it. onRow relies on this event having come first, as it reads
  // reported_ to learn which row was pressed.
  reported_ = ev.index;
  w(L::KXScrollBar49)->setPercentage(100);
}

void BossListView::onRules(host::WidgetEvent) { client().get<Rules>().getEventRule(kBossRules); }

void BossListView::onRow(host::WidgetEvent) {
  // A press on the chosen row, or an index without a boss, changes nothing. With selected_ at 0
  // and reported_ at 2 in a list of 4, boss 2 becomes the chosen one and is drawn.
  if (reported_ == selected_ || !bossAt(client(), reported_)) return;
  selected_ = reported_;
  drawSelection();
  drawDetail(selected_);
}

std::optional<kit::Tip> BossListView::tipOf(int index, host::WidgetEvent ev) {
  // The row is found from the pressed widget, not from selected_, so rewards of a row that is not
  // chosen show their tips too. An index past the awards gives no tip: with 3 awards, index 3
  // returns nullopt.
  const BossRow* boss = bossAt(client(), lists::rowOf(*w(L::ListScroll14), ev.widget));
  if (!boss || index >= static_cast<int>(boss->awards.size())) return std::nullopt;
  const rewards::RewardRecord& reward = boss->awards[static_cast<std::size_t>(index)];
  return kit::Tip{reward.name, formats::ConvertRGB(reward.namecolor), reward.desc};
}

// ============================================================================ the boss fight

void BossFightView::bind(Binder<BossFightView, Layout>& b) {
  b.touch(F::KXWidget223, TouchEvent::UpInside, "bangpai_boss2_KXWidget223_Event_TouchUpInside",
          &BossFightView::onJoin);
  b.touch(F::KXWidget98, TouchEvent::UpInside, "bangpai_boss2_guize", &BossFightView::onRules);
}

void BossFightView::enter(int view) {
  // The join animation and the bar's direction are set once; a second pass would add another
  // looping player to the panel.
  if (!built_) {
    built_ = true;
    auto panel = w(F::KXWidget63);
    const host::Size s = panel->getContentSize();
    if (auto player = client().host().skeletonPlayer().createInUI(kBattleSkeleton, kJoinAnimation,
                                                                  s.width / 2, s.height / 2, true)) {
      panel->addChild(player);
    }
    // The bar fills from its right end.
    w(F::KXScrollBar74)->setMidpoint(1, 0);
  }
  // A boss summoned after the last entry shows as itself, not as the one before.
  drawFixed();
  refresh(view);
  // The countdown's time is part of the fixed values, so without them no countdown is started
  // here.
  const auto& fight = faction(client()).Faction_data().boss;
  if (fight && fight->gudingdata) {
    Faction_bangzhan_CDtime(owner().bossCountdown, w(F::KXLabel353).ptr(),
                            fight->gudingdata->CDtime);
  }
}

void BossFightView::drawFixed() {
  const auto& fight = faction(client()).Faction_data().boss;
  if (!fight || !fight->gudingdata) return;
  const BossFixed& f = *fight->gudingdata;
  lists::showText(*w(F::KXLabel270), f.name, kWhite);
  lists::showText(*w(F::KXLabel271), f.level);
  auto desc = w(F::KXTextPic62);
  // Each entry makes a new text node, so the old one has to go first. The holder is emptied
  // completely: anything else placed in it would be lost at the next entry.
  desc->removeAllChildren();
  richtext::creatTextPicInNode(client(), *desc, f.desc, std::nullopt, 0.0f, 1.0f);
  lists::showText(*w(F::KXLabel71), f.guildName);
  lists::showText(*w(F::KXLabel92), std::to_string(f.figure5));
  // The text comes ready-made in timesText; remaintimes only decides the colour, which changes
  // from white when it reaches 0.
  lists::showText(*w(F::KXLabel154), f.timesText, f.remaintimes == 0 ? kNoneLeft : kWhite);
  client().get<Effects>().SetRoleSkeletonPicture(w(F::KXWidget53).ptr(), f.actorName, 1, 1.0f);
}

void BossFightView::refresh(int) {
  const auto& fight = faction(client()).Faction_data().boss;
  // Without a fight the defaults are drawn, which clears the ranking and empties the bar.
  const BossLive live = fight ? fight->refreshdata : BossLive{};
  lists::showText(*w(F::KXLabel70), live.names);
  lists::showText(*w(F::KXLabel27), live.damages);
  lists::showText(*w(F::KXLabel152), std::to_string(live.figure3));
  lists::showText(*w(F::KXLabel38), live.hpText);
  w(F::KXScrollBar74)->setPercentage(static_cast<float>(live.percent.value_or(0)));
}

// Action 0 is the same join action that the war and the challenge send.
void BossFightView::onJoin(host::WidgetEvent) {
  // The server judges who may join.
  faction(client()).Faction_attend_battle(nullptr, kBossKind, 0);
}

void BossFightView::onRules(host::WidgetEvent) { client().get<Rules>().getEventRule(kBossRules); }

}  // namespace pilgrim::guild
