/*
 * Lets the player pick a sweep count, checks the stamina, sends the sweep and then plays the
 * battles received as list rows closed by a banner. A press of the sweep button leads through
 * `swept` to `saodangUp_Actions`, which calls `fillRow` and `showDrops` for a row and `showBanner`
 * after the rows. `moving_` is set by `lock` before the first row and cleared after the banner,
 * and the handlers that change or send something check it. The rows hold no data of their own:
 * they read the sweep record in `CopyHandle` by battle number.
 */
#include "dungeon/sweep_dialog.h"

#include <algorithm>
#include <array>

#include "framework/batch_tools.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "messages/roll_messages.h"

namespace pilgrim::dungeon {

namespace {

using L = layouts::fuben_sd;
using R = layouts::fuben_08;
using B = layouts::fuben_09;

constexpr double kRowScroll = 0.3;
constexpr host::Color3 kWhite{255, 255, 255};
constexpr host::Color3 kShort{255, 1, 1};
constexpr std::int64_t kNormalLarger = 10;
constexpr std::int64_t kEliteLarger = 3;
constexpr float kDropScale = 0.6f;
constexpr const char* kBannerSkeleton = "saodangwancheng";

struct Drop {
  WidgetName<R> frame, icon, count;
};
constexpr std::array<Drop, 3> kDrops{{
    {R::KXWidget464, R::KXWidget465, R::KXLabel466},
    {R::KXWidget1182, R::KXWidget1183, R::KXLabel1184},
    {R::KXWidget1186, R::KXWidget1187, R::KXLabel1188},
}};

CopyHandle& copy(Client& c) { return c.get<CopyHandle>(); }

// A whole of zero or less gives 0 instead of a division by zero. A part above the whole is held at
// the full bar: 150 of 120 would be 125 and comes out as 100.
float percent(std::int64_t part, std::int64_t whole) {
  if (whole <= 0) return 0;
  return std::clamp(static_cast<float>(part) * 100.0f / static_cast<float>(whole), 0.0f, 100.0f);
}

// Battles name their awards by id only; name, icon and look come from the sweep's own `awards`
// list. The result is null for an id that list lacks, so each caller has to skip such a drop.
const SweepItemRecord* catalogueItem(const CopySweepRecord& sd, std::int64_t itemid) {
  for (const auto& item : sd.awards) {
    if (item.itemid == itemid) return &item;
  }
  return nullptr;
}

}  // namespace

void SweepScreen::bind(Binder<SweepScreen, Layout>& b) {
  b.checkState(L::KXCheckBox137.name, "fuben_sd_KXCheckBox137_Event_StateChanged",
               &SweepScreen::onOne);
  b.checkState(L::KXCheckBox148.name, "fuben_sd_KXCheckBox148_Event_StateChanged",
               &SweepScreen::onLarger);
  b.touch(L::KXWidget140, TouchEvent::UpInside, "fuben_sd_KXWidget140_Event_TouchUpInside",
          &SweepScreen::onSweep);
  b.touch(L::KXWidget86, TouchEvent::UpInside, "fuben_sd_KXWidget86_Event_TouchUpInside",
          &SweepScreen::onBuyStamina);
  b.touch(L::KXWidget760, TouchEvent::UpInside, "fuben_sd_KXWidget760_Event_TouchUpInside",
          &SweepScreen::onBuyAttempts);
  b.touch(L::KXWidget322, TouchEvent::UpInside, "fuben_sd_KXWidget322_Event_TouchUpInside",
          &SweepScreen::onClose);
  b.listIndex(L::ListScroll275, "fuben_sd_ListScroll275_Event_IndexSelected",
              &SweepScreen::onIndexSelected);
}

void SweepScreen::bindRow(Binder<SweepScreen, Row>& b) {
  kit::TipCells<Row>::bind(b, "fuben_08_drop_Event_TouchDown", kDrops, &Drop::frame);
}

void SweepScreen::fuben_sd_Open(Client& client, const SweepStage& stage) { open(client, stage); }

void SweepScreen::onOpen(const SweepStage& stage) {
  stage_ = stage;
  sweeptimes_ = 1;
  w(L::ListScroll275)->removeListNodeAll();
  // The static pictures: the background, the attempts panel, the larger option and the sweep
  // button.
  auto& batches = client().get<BatchTools>();
  batches.addBatchByTags(batches.obtainNewBatch(this), form,
                         {L::KXWidget2.desc(), L::KXWidget752.desc(), L::KXWidget151.desc(),
                          L::KXWidget140.desc()},
                         w(L::KXWidget2).ptr());
  draw();
}

// Looked up again at each call, so the record is the one the page holds now. It is null without a
// page or when the page has no stage of this id, and callers must check.
DungeonStageRecord* SweepScreen::stage() const {
  auto* p = copy(client()).Copy_Data();
  return p ? p->stageById(stage_.stageId) : nullptr;
}

void SweepScreen::draw() {
  w(L::KXLabel3)->setString(stage_.name);
  w(L::KXCheckBox137)->setChecked(sweeptimes_ == 1);
  w(L::KXCheckBox148)->setChecked(sweeptimes_ != 1);
  lists::setPicture(w(L::KXWidget151).get(), "fuben", stage_.page == 1 ? 77 : 52);
  drawStamina();
  drawCost();
  drawAttempts();
}

void SweepScreen::drawStamina() {
  const std::int64_t stamina =
      client().host().game().getGameHero().getPropValue(CopyHandle::kStaminaProp).value_or(0);
  w(L::KXLabel4)->setString(std::to_string(stamina) + "/" + std::to_string(ROLE_STAMINA_MAX));
  w(L::KXScrollBar5)->setPercentage(percent(stamina, ROLE_STAMINA_MAX));
}

void SweepScreen::drawCost() {
  const std::int64_t stamina =
      client().host().game().getGameHero().getPropValue(CopyHandle::kStaminaProp).value_or(0);
  // The cost covers the whole sweep: 6 a battle and 10 battles make 60. With 59 stamina the label
  // turns red and `tilibuzu_` makes `onSweep` refuse; with exactly 60 the sweep may go.
  const std::int64_t cost = stage_.cost * sweeptimes_;
  tilibuzu_ = cost > stamina;
  auto label = w(L::KXLabel10);
  label->setString(std::to_string(cost));
  label->setColor(tilibuzu_ ? kShort : kWhite);
}

void SweepScreen::drawAttempts() {
  auto panel = w(L::KXWidget752);
  panel->setVisible(stage_.page == 1);
  if (stage_.page != 1) return;
  const auto* s = stage();
  w(L::KXLabel12)->setString(std::to_string(s ? s->remainTimes : 0));
}

// The two check boxes act as one choice. Both are set on each press, because a press may have
// changed a box by itself; pressing the box already chosen leaves it checked.
void SweepScreen::choose(std::int64_t times) {
  if (moving_) {
    // Locked: the boxes keep what they showed.
    w(L::KXCheckBox137)->setChecked(sweeptimes_ == 1);
    w(L::KXCheckBox148)->setChecked(sweeptimes_ != 1);
    return;
  }
  sweeptimes_ = times;
  w(L::KXCheckBox137)->setChecked(times == 1);
  w(L::KXCheckBox148)->setChecked(times != 1);
  drawCost();
}

void SweepScreen::onOne(host::WidgetEvent) { choose(1); }

void SweepScreen::onLarger(host::WidgetEvent) {
  choose(stage_.page == 1 ? kEliteLarger : kNormalLarger);
}

void SweepScreen::onSweep(host::WidgetEvent) {
  if (moving_) return;
  if (tilibuzu_) {
    client().get<RollMessages>().msgBoxRoll_main("体力不足");
    return;
  }
  // The count travels with the callback as `asked`, so `swept` works with the count of this
  // request and doesn't read `sweeptimes_` for it.
  copy(client()).sweepCopy(whileOpen(&SweepScreen::swept, sweeptimes_), stage_.stageId,
                           sweeptimes_);
}

void SweepScreen::swept(std::int64_t asked) {
  // Only the elite page counts attempts.
  if (stage_.page == 1) {
    // The attempts held here are lowered by the count asked for, not by the battles received: 5
    // left and 3 asked leave 2. This comes before the notify and the redraws below, which would
    // otherwise show the old number.
    if (auto* s = stage()) s->remainTimes -= asked;
  }
  copy(client()).changes.notify(CopyChange::Attempts);
  drawStamina();
  drawCost();
  drawAttempts();
  // An answer that arrives while rows are still coming updates the figures above but starts no
  // second run of rows in the same list.
  if (moving_) return;
  // A row for each battle the server sent, never more than were asked for.
  const auto& sd = copy(client()).copy_sd();
  // The smaller number wins: 10 asked and 7 battles received give 7 rows. The comparison is made
  // in 64 bits and only its result is narrowed to int.
  const int rows = static_cast<int>(
      std::min<std::int64_t>(asked, static_cast<std::int64_t>(sd.battles.size())));
  lock(true);
  auto list = w(L::ListScroll275);
  // The two row callbacks go through `self()` without `whileOpen`, which is why `fillRow` and
  // `showDrops` test `isOpen()` themselves.
  client().get<Effects>().saodangUp_Actions(
      self(), list.ptr(), std::string(R::name), rows, kRowInterval,
      [me = self()](const host::WidgetPtr& row, int, int nth) { me->fillRow(row, nth); },
      [me = self()](const host::WidgetPtr& row, int, int nth) { me->showDrops(row, nth); },
      whileOpen(&SweepScreen::showBanner));
  // Without rows the banner is started from here, since the lock set above comes off only at the
  // banner's end.
  if (rows == 0) showBanner();
}

void SweepScreen::fillRow(const host::WidgetPtr& row, int nth) {
  if (!isOpen() || !row) return;
  FormOf<Row> form(row);
  bindForm(client(), form, self(), &SweepScreen::bindRow);
  const auto& sd = copy(client()).copy_sd();
  // `nth` counts from 1, so row 1 reads battle 0. An `nth` of 0 would wrap to a huge index and be
  // turned away by the check below.
  const auto k = static_cast<std::size_t>(nth - 1);
  if (k >= sd.battles.size()) return;
  const SweepBattleRecord& battle = sd.battles[k];
  form.w(R::KXLabel456)->setString(battle.title);
  form.w(R::KXLabel1190)->setString(std::to_string(battle.amount1));
  form.w(R::KXLabel1192)->setString(std::to_string(battle.amount2));
  form.w(R::KXLabel677)->setVisible(battle.awards.empty());
  auto& effects = client().get<Effects>();
  for (std::size_t i = 0; i < kDrops.size(); ++i) {
    auto frame = form.w(kDrops[i].frame);
    // Each frame is filled while hidden and `showDrops` reveals it later. Slots beyond the
    // battle's awards, and those whose item isn't in the catalogue, therefore stay hidden; awards
    // after the third get no slot.
    frame->setVisible(false);
    if (i >= battle.awards.size()) continue;
    const SweepItemRecord* item = catalogueItem(sd, battle.awards[i].itemid);
    if (!item) continue;
    if (item->look.frame_small >= 0) lists::setPicture(frame.get(), "ui", item->look.frame_small);
    auto icon = form.w(kDrops[i].icon);
    if (item->icon) {
      lists::setPicture(icon.get(), std::string(item->icon->actorname), item->icon->actionId);
      icon->setScale(kDropScale);
    }
    Effects::ParticleOptions particle;
    particle.scaleX = kDropScale;
    particle.scaleY = kDropScale;
    // A negative particle number means no effect and is passed on as an empty optional.
    effects.Particle_effect(item->look.particle >= 0 ? std::optional<int>(item->look.particle)
                                                     : std::nullopt,
                            frame, particle);
    form.w(kDrops[i].count)
        ->setString(formats::ReturnNumStrByNum(static_cast<double>(battle.awards[i].num), 1, 1));
  }
}

void SweepScreen::showDrops(const host::WidgetPtr& row, int nth) {
  if (!isOpen() || !row) return;
  const auto& sd = copy(client()).copy_sd();
  const auto k = static_cast<std::size_t>(nth - 1);
  if (k >= sd.battles.size()) return;
  FormOf<Row> form(row);
  // One drop after another: each pops from 1.2 to 0.9 and settles at 1.
  double start = nth >= 3 ? 0.2 : 0.0;
  const std::size_t drops = std::min(sd.battles[k].awards.size(), kDrops.size());
  for (std::size_t i = 0; i < drops; ++i) {
    // This is the same test as in `fillRow`: without it an unfilled frame would be shown. A
    // skipped drop adds no delay, so the next one takes its turn.
    if (!catalogueItem(sd, sd.battles[k].awards[i].itemid)) continue;
    auto frame = form.w(kDrops[i].frame);
    frame->setScale(1.2f);
    frame->runAction(actions::sequence({actions::delay(start), actions::show(),
                                        actions::scaleTo(0.15, 0.9f), actions::scaleTo(0.05, 1.0f)}));
    // One pop lasts 0.15 + 0.05 = 0.2 s, so the next drop begins just as this one settles.
    start += 0.2;
  }
}

void SweepScreen::showBanner() {
  if (!isOpen()) return;
  auto list = w(L::ListScroll275);
  auto banner = makeForm<Banner>(client());
  if (!banner) {
    // Without a banner form the timed unlock below is never set up, so the controls have to be
    // released here.
    lock(false);
    return;
  }
  list->addNode(banner.form());
  // The banner closes the list: it scrolls to its end as each row did.
  list->RefreshLayout();
  list->setContentOffsetInDuration({list->getContentOffset().x, 0}, kRowScroll);
  auto place = banner.w(B::KXWidget97);
  // The place stays hidden until `appear` has added the skeleton and set the starting scale, so it
  // isn't seen at full size before the pop.
  place->setVisible(false);
  Client* c = &client();
  auto appear = [c, place = place.ptr()] {
    auto size = place->getContentSize();
    if (auto skeleton = c->host().skeletonPlayer().createInUI(
            kBannerSkeleton, "animation", size.width / 2, size.height / 2, true)) {
      place->addChild(skeleton);
    }
    place->setScale(0.5f);
    place->setVisible(true);
    place->runAction(actions::sequence({actions::scaleTo(0.2, 1.5f), actions::scaleTo(0.1, 0.9f),
                                        actions::scaleTo(0.05, 1.0f)}));
  };
  // The pop starts after 0.3 s and takes 0.2 + 0.1 + 0.05 = 0.35 s, the same as `kUnlockDelay`.
  // The controls thus come back at 0.65 s, as the banner settles. A change to the pop's times
  // needs the same change in that constant.
  auto unlock = whileOpen(&SweepScreen::lock, false);
  w(L::KXWidget2)->runAction(actions::sequence(
      {actions::delay(kBannerDelay), actions::call(client().guard(), appear),
       actions::delay(kUnlockDelay), actions::call(client().guard(), unlock)}));
}

// The close button is hidden while the other controls are only disabled. Each call with true must
// be matched by one with false, or the dialog can't be closed by its button.
void SweepScreen::lock(bool on) {
  moving_ = on;
  w(L::KXWidget322)->setVisible(!on);
  for (auto name : {L::KXCheckBox137, L::KXCheckBox148, L::KXWidget140, L::KXWidget86,
                    L::KXWidget760}) {
    w(name)->setEnabled(!on);
  }
}

void SweepScreen::onBuyStamina(host::WidgetEvent) {
  if (moving_) return;
  // The whole dialog is drawn again, because new stamina changes the bar and also whether the
  // chosen count can be paid, which `drawCost` decides.
  auto redraw = whileOpen(&SweepScreen::draw);
  Client* c = &client();
  client().get<GlobleManager>().plusEvent(0, Value(Function([c, redraw](const List&) {
    c->get<CopyHandle>().changes.notify(CopyChange::Attempts);
    redraw();
    return Value();
  })));
}

void SweepScreen::onBuyAttempts(host::WidgetEvent) {
  if (moving_) return;
  // The id is taken now and the stage is looked up again when the answer comes, so no record
  // pointer is held across the wait. If the page then on show lacks the stage, no attempts are
  // changed.
  const std::int64_t id = stage_.stageId;
  Client* c = &client();
  auto redraw = whileOpen(&SweepScreen::drawAttempts);
  copy(client()).eliteEnter(
      [c, id, redraw] {
        auto& h = c->get<CopyHandle>();
        if (auto* p = h.Copy_Data()) {
          if (auto* s = p->stageById(id)) s->remainTimes = s->sumTimes;
        }
        h.changes.notify(CopyChange::Attempts);
        redraw();
      },
      id);
}

void SweepScreen::onClose(host::WidgetEvent) {
  if (!moving_) close();
}

void SweepScreen::onIndexSelected(host::WidgetEvent ev) {
  // A negative index from the list counts as the first row.
  recorded_ = ev.index >= 0 ? static_cast<std::size_t>(ev.index) : 0;
}

std::optional<kit::Tip> SweepScreen::tipOf(int index) {
  const auto& sd = copy(client()).copy_sd();
  // `recorded_` may lie beyond the battles, for instance before any sweep, when there are none;
  // then there is no tip.
  if (recorded_ >= sd.battles.size()) return std::nullopt;
  // The drops of the battle the list shows.
  if (!w(L::ListScroll275)->getNodeByIndex(static_cast<int>(recorded_))) return std::nullopt;
  const auto& battle = sd.battles[recorded_];
  if (index >= static_cast<int>(battle.awards.size())) return std::nullopt;
  if (const auto* item = catalogueItem(sd, battle.awards[static_cast<std::size_t>(index)].itemid))
    return kit::Tip{item->name, formats::ConvertRGB(item->look.namecolor), item->desc};
  return std::nullopt;
}

}  // namespace pilgrim::dungeon
