/*
 * Runs the arena screen with its challenge, report and exchange pages, the ranking popup and the
 * exchange dialog, all drawn from PKHandle's PK_DATA. Touches send requests through PKHandle, and
 * results return either as an ArenaChange handled in redraw or through a completion given with the
 * request. The Build mode tells a page how much to draw: First for a new page, Again or Exchanged
 * for changed data, Shown for a mere return to the tab. ArenaScreen keeps the header, the cooldown
 * and the record of built pages, and the pages reach it through owner(). Row touches rely on the
 * list's index event having stored the row beforehand.
 */
#include "arena/arena_screen.h"

#include <algorithm>
#include <utility>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/countdown.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/picture_service.h"
#include "framework/effects/quick_entry.h"
#include "framework/feature_hooks.h"
#include "framework/formats.h"
#include "framework/openers.h"
#include "framework/screens.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/ranking.h"
#include "framework/widgets/richtext.h"
#include "kit/openers.h"

namespace pilgrim::arena {

namespace {

using M = layouts::jingji_01;
using C = layouts::jingji_02;
using CR = layouts::jingji_liebiao1;
using R = layouts::jingji_03;
using RL = layouts::jingji_04;
using E = layouts::jingji_05;
using EC = layouts::jingji_06;
using K = layouts::jingji_07;
using KR = layouts::jingji_08;
using D = layouts::jingji_09;

constexpr int kRed = 0xFF0101;
constexpr int kWhite = 0xFFFFFF;
constexpr int kGreen = 0x01FF01;
constexpr int kConfirmSize = 25;
constexpr int kDescSize = 20;
constexpr std::int64_t kStrongerEntry = 36;
constexpr std::int64_t kRechargeEntry = 40;
constexpr const char* kSkeleton = "jingjichang";
constexpr float kRingRise = 85;
constexpr float kAnimationRise = 50;
constexpr float kDropIn = 50;
constexpr double kDropTime = 0.4;
constexpr int kStandAction = 1;

// Packs a colour as 0xRRGGBB, the form of the constants above: {255, 1, 1} becomes 0xFF0101, equal
// to kRed.
int colourOf(host::Color3 c) { return (c.r << 16) | (c.g << 8) | c.b; }

// One of the two goods of an exchange cell.
struct GoodsW {
  WidgetName<EC> area, icon, name, price, frame, stack, levelHolder, level, limit, soldOut;
};
// The order is part of the index arithmetic: entry 0 is the half that shows goods 2k of cell k,
// entry 1 the half that shows goods 2k + 1. bindCell hands the same numbers to onGoods.
const std::array<GoodsW, 2> kGoodsW{{
    {EC::KXWidget261, EC::KXWidget27, EC::KXLabel43, EC::KXLabel170, EC::KXWidget582,
     EC::KXLabel139, EC::KXWidget98, EC::KXLabel195, EC::KXWidget408, EC::KXWidget85},
    {EC::KXWidget181, EC::KXWidget29, EC::KXLabel44, EC::KXLabel188, EC::KXWidget580,
     EC::KXLabel148, EC::KXWidget153, EC::KXLabel191, EC::KXWidget409, EC::KXWidget87},
}};

host::Picture figureOf(const std::string& actor) {
  host::Picture p;
  p.atlas = actor;
  p.id = kStandAction;
  return p;
}

}  // namespace

PKHandle& ArenaScreen::pk() const { return client().get<PKHandle>(); }

// ============================================================================ the frame

void ArenaScreen::bind(Binder<ArenaScreen, Layout>& b) {
  b.tabIndex(M::KXTablepage245, "jingji_01_KXTablepage245_TabIndexChanged", &ArenaScreen::onTab);
  b.touch(M::KXWidget236, TouchEvent::UpInside, "jingji_01_KXWidget236_TouchUpInside",
          &ArenaScreen::onBuy);
  b.touch(M::KXWidget241, TouchEvent::UpInside, "jingji_01_KXWidget241_TouchUpInside",
          &ArenaScreen::onClear);
  b.touch(M::KXWidget103, TouchEvent::UpInside, "jingji_01_KXWidget103_TouchUpInside",
          &ArenaScreen::onRanking);
  b.touch(M::KXWidget290, TouchEvent::UpInside, "jingji_01_KXWidget290_TouchUpInside",
          &ArenaScreen::onRecharge);
  b.touch(M::KXWidget67, TouchEvent::UpInside, "jingji_01_KXWidget67_TouchUpInside",
          &ArenaScreen::onClose);
}

void ArenaScreen::PK_mainface_Open(Client& client, std::int64_t page) { open(client, page); }

void ArenaScreen::onOpen(std::int64_t page) {
  // The page pointers are taken first because initPage draws through them; a page that could not
  // be had stays null and is skipped.
  challenge_ = tabPage<ChallengePage>(M::KXTablepage245, 0);
  report_ = tabPage<ReportPage>(M::KXTablepage245, 1);
  exchange_ = tabPage<ExchangePage>(M::KXTablepage245, 2);
  auto& batches = client().get<BatchTools>();
  batches.addBatchByTags(batches.obtainNewBatch(this), form,
                         {M::KXWidget2.desc(), M::KXWidget208.desc(), M::KXWidget236.desc(),
                          M::KXWidget241.desc(), M::KXWidget103.desc(), M::KXWidget290.desc(),
                          M::KXWidget67.desc()},
                         w(M::KXWidget2).ptr());
  initPage(page, Build::First);
  // Followed only after the first build, so redraw has its pages and header in place when a change
  // arrives.
  follow(pk().changes);
}

void ArenaScreen::redraw(const ArenaChange& what) {
  switch (what) {
    // built_[0] chooses the mode: a first build puts the rivals' figures in place directly, a
    // later one lets them drop in.
    case ArenaChange::Challenge:
      // The challenge push draws the header again and shows the challenge page.
      initPage(0, built_[0] ? Build::Again : Build::First);
      break;
    // New rivals leave the attempts and the cooldown alone, so the header is not drawn again.
    case ArenaChange::Rivals:
      refreshPage(0, Build::Again);
      break;
    case ArenaChange::Header:
      drawHeader();
      break;
    // A purchase touches only the currencies and the attempts left. The page and a running
    // countdown stay as they are, and a missing header counts as 0 attempts.
    case ArenaChange::Bought:
      showHonorAndGold();
      w(M::KXLabel210)->setString(std::to_string(
          pk().PK_DATA().header ? pk().PK_DATA().header->remaintimes : 0));
      break;
    // The countdown is started again from the header's cooldown; at 0 this writes a white zero and
    // stops the timer.
    case ArenaChange::Cleared:
      showHonorAndGold();
      startCountdown();
      break;
    // Exchanged makes the page refresh prices and sold-out marks without sliding the list in
    // again, so the cells stay where the player left them.
    case ArenaChange::Exchanged:
      showHonorAndGold();
      refreshPage(2, Build::Exchanged);
      break;
    case ArenaChange::Report:
    case ArenaChange::Exchange:
    case ArenaChange::Ranking:
      // These pushes change the state only; the completions draw.
      break;
  }
}

// Marks the page as built before drawing it, so the next visit to its tab need not ask the server
// again. The report is the exception: onTab asks for it regardless.
void ArenaScreen::initPage(std::int64_t page, Build mode) {
  if (page >= 0 && page < 3) built_[static_cast<std::size_t>(page)] = true;
  drawHeader();
  refreshPage(page, mode);
}

void ArenaScreen::refreshPage(std::int64_t page, Build mode) {
  // Read before the page is built, because the exchange page colours its prices by the honor held
  // in PK_DATA.
  showHonorAndGold();
  // Set before the tab control is moved: should that raise an index event, onTab finds the page
  // already shown and returns.
  shown_ = page;
  w(M::KXTablepage245)->setCurrentSelectedIndex(static_cast<int>(std::clamp<std::int64_t>(page, 0, 2)));
  if (page == 0) {
    if (challenge_) challenge_->build(mode);
  } else if (page == 1) {
    if (report_) report_->build(mode);
  } else if (exchange_) {
    exchange_->build(mode);
  }
}

void ArenaScreen::showHonorAndGold() {
  pk().readHonorAndGold();
  w(M::KXLabel100)->setString(std::to_string(pk().PK_DATA().honor));
  w(M::KXLabel102)->setString(std::to_string(pk().PK_DATA().gold));
}

// Before the first header push the attempts stay blank rather than "0" and the report warning is
// hidden; the null test comes first, so the header is not read when absent.
void ArenaScreen::drawHeader() {
  const auto& header = pk().PK_DATA().header;
  w(M::KXLabel210)->setString(header ? std::to_string(header->remaintimes) : "");
  w(M::KXWidget266)->setVisible(header && header->reportwarning == 1);
  startCountdown();
}

void ArenaScreen::startCountdown() {
  const auto& header = pk().PK_DATA().header;
  // A copy of the pushed cooldown that the ticks do not lower: each tick subtracts the whole time
  // elapsed from it, so late ticks add no error.
  cooldown_ = header ? std::optional<std::int64_t>(header->CD) : std::nullopt;
  // Draws the starting value at once; the timer's first call comes a second later.
  tick(0);
  if (cooldown_ && *cooldown_ > 0) {
    cooldownTimer_.startCounting(1.0, whileOpen(&ArenaScreen::tick));
  } else {
    cooldownTimer_.stop();
  }
}

// With a cooldown of 90, a tick at 30 leaves 60 in red; the tick at 90 leaves 0, so the label
// turns white and the timer stops. A missing cooldown counts as 0 and takes the second path.
void ArenaScreen::tick(std::int64_t elapsed) {
  const std::int64_t left = cooldown_.value_or(0) - elapsed;
  auto label = w(M::KXLabel242);
  if (left > 0) {
    lists::showText(*label, formats::formatDateStr(left), kRed);
    return;
  }
  lists::showText(*label, formats::formatDateStr(0), kWhite);
  cooldownTimer_.stop();
}

void ArenaScreen::jump(std::int64_t entry) {
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId{entry});
}

void ArenaScreen::onTab(host::WidgetEvent ev) {
  const std::int64_t page = ev.index;
  // The page already shown is ignored, which also ends the echo of refreshPage moving the tabs.
  if (page == shown_ || page < 0 || page > 2) return;
  const ProxyPtr shown = page == 0 ? ProxyPtr(challenge_) : page == 1 ? ProxyPtr(report_)
                                                                      : ProxyPtr(exchange_);
  // The transition starts only on a form with no action running, so quick changes of tab do not
  // stack transitions on one another.
  if (shown && shown->form && shown->form->numberOfRunningActions() == 0) {
    client().get<Effects>().TabTransition(*shown->form);
  }
  // A built page is shown at once from the data in hand, with the sound played here. On the path
  // below the sound waits for the answer.
  if (page != 1 && built(page)) {
    client().get<AudioPlayer>().playId(kTabSound);
    refreshPage(page, Build::Shown);
    return;
  }
  // The report asks every visit; a page not built yet asks for its data.
  pk().PK_OpenForm_By_Type(whileOpen(&ArenaScreen::tabAnswered, page), page);
}

void ArenaScreen::tabAnswered(std::int64_t page) {
  client().get<AudioPlayer>().playId(kTabSound);
  // Asked again on arrival, because a challenge push may have built the page while the request was
  // under way. It then counts as a redraw, not a first build.
  if (built(page)) {
    refreshPage(page, Build::Again);
    return;
  }
  built_[static_cast<std::size_t>(page)] = true;
  refreshPage(page, Build::First);
}

// Needs no completion: the Bought change repaints the attempts and the currencies.
void ArenaScreen::onBuy(host::WidgetEvent) { pk().remaintimes_Add({}); }

void ArenaScreen::onClear(host::WidgetEvent) {
  // Confirms before spending. With a cooldown left, the dialog names the price from the header,
  // and only its confirmation sends the request; without one, a floating message is all that
  // happens.
  const auto& header = pk().PK_DATA().header;
  // "None left" is judged by the cooldown as last pushed or cleared, not the countdown.
  if (!header || header->CD <= 0) {
    client().get<FeatureHooks>().showFloat("冷却时间为零");
    return;
  }
  const std::string text = richtext::paragraph(
      {{"是否花费" + std::to_string(header->CD_gold) + "元宝清除冷却时间？", kConfirmSize}});
  client().get<Dialogs>().popMakeSureForm(
      text, whileOpen(&ArenaScreen::onClearConfirmed));
}

void ArenaScreen::onClearConfirmed() { pk().CD_Reduced({}); }

// The ranking is asked for once in this screen's life. Later touches open the popup on the list
// PKHandle already holds.
void ArenaScreen::onRanking(host::WidgetEvent) {
  if (rankingFetched_) {
    RankingPopup::PK_ranking_Open(client());
    return;
  }
  // Number 3 lies past the three tabs and asks for the ranking, so the answer goes to rankingCame
  // and not to tabAnswered.
  pk().PK_OpenForm_By_Type(whileOpen(&ArenaScreen::rankingCame), 3);
}

void ArenaScreen::rankingCame() {
  rankingFetched_ = true;
  RankingPopup::PK_ranking_Open(client());
}

void ArenaScreen::onRecharge(host::WidgetEvent) { jump(kRechargeEntry); }

void ArenaScreen::onClose(host::WidgetEvent) { close(); }

// ============================================================================ jingji_02

void ChallengePage::bind(Binder<ChallengePage, Layout>& b) {
  b.listIndex(C::ListScroll1037, "jingji_02_ListScroll1037_IndexSelected",
              &ChallengePage::onRowSelected);
  b.touch(C::KXWidget250, TouchEvent::UpInside, "jingji_02_KXWidget250_TouchUpInside",
          &ChallengePage::onNewRivals);
  b.touch(C::KXWidget922, TouchEvent::UpInside, "jingji_02_KXWidget922_TouchUpInside",
          &ChallengePage::onStronger);
}

void ChallengePage::bindRow(Binder<ChallengePage, Row>& b) {
  b.touch(CR::KXWidget1005, TouchEvent::UpInside, "jingji_liebiao1_KXWidget1005_TouchUpInside",
          &ChallengePage::onChallenge);
}

void ChallengePage::build(Build mode) {
  // Coming back to the tab changes no data, so the page stands as it was last drawn.
  if (mode == Build::Shown) return;
  Client& c = client();
  auto& effects = c.get<Effects>();
  const ArenaData& d = owner().pk().PK_DATA();
  // The looping ring is added once. Without the flag each rebuild would lay another on top of it.
  if (!ringMade_) {
    ringMade_ = true;
    auto holder = w(C::KXWidget356);
    if (auto ring = c.host().skeletonPlayer().createInUI(
            kSkeleton, "guanghuan", holder->getContentSize().width / 2, kRingRise, true)) {
      holder->addChild(ring, 0);
    }
  }
  // The hero shown here comes from the report data, not from the challenge list; until it is
  // present the labels stay blank and the figure is left alone.
  const auto& me = d.report.hero;
  lists::showText(*w(C::KXLabel288), me ? me->name : "", me ? colourOf(me->namecolor) : kWhite);
  w(C::KXLabel689)->setString(me ? std::to_string(me->fighting) : "");
  w(C::KXLabel95)->setString(d.report.ranking ? std::to_string(*d.report.ranking) + "名" : "");
  if (me) {
    // The school is passed less one, so school 1 goes in as 0; the rivals' figures below follow
    // the same rule.
    effects.changeEquip_effect(w(C::KXWidget67).ptr(), me->actname, kStandAction, me->school - 1,
                               me->weapen, me->wing);
  }
  auto list = w(C::ListScroll1037);
  // Kept so the list can be put back after RefreshLayout; a refresh of the rivals would otherwise
  // lose the player's place.
  const host::Point offset = list->getContentOffset();
  const int rivals = static_cast<int>(d.challenge.size());
  // Adds only the rows still missing and reuses the rest: with 4 rivals and 4 rows nothing is
  // made. The looping enemy mark is therefore created once per row and merely shown or hidden
  // afterwards.
  for (int k = list->getListNodeCount(); k < rivals; ++k) {
    auto row = makeForm<Row>(c);
    if (!row) break;
    bindTo(row, &ChallengePage::bindRow);
    auto marker = row.w(CR::KXWidget1012);
    if (auto mark = c.host().skeletonPlayer().createInUI(
            kSkeleton, "chouren", marker->getContentSize().width / 2,
            marker->getContentSize().height / 2, true)) {
      marker->addChild(mark, 0);
    }
    list->insertNodeByIndex(row.form(), k);
  }
  // Bounded by the rows as well as the rivals, since the loop above stops early when a row cannot
  // be made.
  for (int k = 0; k < rivals && k < list->getListNodeCount(); ++k) {
    const Rival& r = d.challenge[static_cast<std::size_t>(k)];
    FormOf<Row> row(list->getNodeByIndex(k));
    row.w(CR::KXWidget1012)->setVisible(r.isenemy == 1);
    // The price holder shows only for a challenge that costs something, so its label is written
    // only then.
    row.w(CR::KXWidget130)->setVisible(r.challengegold > 0);
    if (r.challengegold > 0) row.w(CR::KXLabel33)->setString(std::to_string(r.challengegold));
    row.w(CR::KXLabel35)->setString(r.levelText());
    lists::showText(*row.w(CR::KXLabel1010), r.name, colourOf(r.namecolor));
    row.w(CR::KXLabel751)->setString(std::to_string(r.power));
    row.w(CR::KXLabel36)->setString(r.rankText());
    const Effects::Outfit outfit{r.school - 1, r.weapen, r.wing};
    // New rivals drop into place, while a first build sets the figures without movement. Both ways
    // dress the figure with the same school, weapon and wing.
    if (mode == Build::Again) {
      effects.widgetreplace2(row.w(CR::KXWidget1078).ptr(), figureOf(r.actname), kDropIn,
                             kDropTime, {}, std::nullopt, std::nullopt, outfit);
    } else {
      effects.changeEquip_effect(row.w(CR::KXWidget1078).ptr(), r.actname, kStandAction,
                                 r.school - 1, r.weapen, r.wing);
    }
  }
  list->RefreshLayout();
  list->setContentOffset(offset);
  std::vector<host::WidgetPtr> pictures;
  for (int k = 0; k < list->getListNodeCount(); ++k) {
    FormOf<Row> row(list->getNodeByIndex(k));
    pictures.push_back(row.w(CR::KXWidget1001));
    pictures.push_back(row.w(CR::KXWidget1005));
  }
  auto& batches = c.get<BatchTools>();
  // The earlier batch is handed in, so a rebuild renews this page's batch and does not pile up
  // another beside it.
  batch_ = batches.obtainNewBatch(&owner(), batch_);
  batches.addBatchByNodes(batch_, pictures, list.ptr());
}

void ChallengePage::onRowSelected(host::WidgetEvent ev) { selected_ = ev.index; }

// When a challenge is possible, plays the row's animation and sends the request as it ends. When
// it is not, the request goes out at once without animation.
void ChallengePage::onChallenge(host::WidgetEvent) {
  // Copied because another index event may change selected_ while the animation plays; the
  // completion carries this value.
  const int k = selected_;
  // Touches during the animation are dropped, so one animation sends one request.
  if (challenging_) return;
  const ArenaData& d = owner().pk().PK_DATA();
  const auto cooldown = owner().countdownFrom();
  // Needs both an ended cooldown and an attempt left. An absent cooldown counts as ended, but an
  // absent header counts as not ready.
  const bool ready = (!cooldown || *cooldown <= 0) && d.header && d.header->remaintimes > 0;
  if (!ready) {
    // Sent all the same: the server refuses it through its own messages.
    owner().pk().PKchallenge(k);
    return;
  }
  auto list = w(C::ListScroll1037);
  auto node = list->getNodeByIndex(k);
  if (!node) return;
  FormOf<Row> row(node);
  auto holder = row.w(CR::KXWidget65);
  auto& skeletons = client().host().skeletonPlayer();
  // The clamp keeps the slot within the four entries: row 2 uses slot 2, and a row 5 would share
  // slot 3. A slot does not own its player, so lock gives null once the row that held it is gone.
  auto& slot = animations_[static_cast<std::size_t>(std::clamp(k, 0, 3))];
  auto player = slot.lock();
  // The player is replayed only while it still hangs in this row's holder. A slot whose player
  // belongs to another row gets a new one, or the animation would run in the wrong place.
  if (player && player->getParent() == holder.get()) {
    skeletons.setRestart(*player);
  } else {
    player = skeletons.createInUI(kSkeleton, "tiaozhan", holder->getContentSize().width / 2,
                                  kAnimationRise, false);
    // No animation must not cost the player the challenge, so the request goes out directly.
    if (!player) {
      owner().pk().PKchallenge(k);
      return;
    }
    holder->addChild(player, 0);
    slot = player;
  }
  // Set after the last early return. Set any sooner, a path without an animation would leave it on
  // and block later challenges.
  challenging_ = true;
  const double length = skeletons.getDuration(*player);
  // The sequence runs on the row's holder: it waits for the length of the animation and then calls
  // animationDone with the chosen rival.
  holder->runAction(actions::sequence(
      {actions::delay(length),
       actions::call(client().guard(), whileOpen(&ChallengePage::animationDone, k))}));
}

void ChallengePage::animationDone(int rival) {
  // Lifted before the request goes out, so the next touch is accepted whatever the answer.
  challenging_ = false;
  owner().pk().PKchallenge(rival);
}

void ChallengePage::onNewRivals(host::WidgetEvent) { owner().pk().refresh_challenge(); }

void ChallengePage::onStronger(host::WidgetEvent) { owner().jump(kStrongerEntry); }

// ============================================================================ jingji_03

void ReportPage::bind(Binder<ReportPage, Layout>& b) {
  b.listIndex(R::ListScroll145, "jingji_03_ListScroll145_IndexSelected", &ReportPage::onLineSelected);
  b.touch(R::KXWidget997, TouchEvent::UpInside, "jingji_03_KXWidget997_TouchUpInside",
          &ReportPage::onStronger);
}

void ReportPage::build(Build mode) {
  if (mode == Build::Shown) return;
  Client& c = client();
  const ArenaData& d = owner().pk().PK_DATA();
  if (!effectsMade_) {
    // Set before the effects are made, so they are attempted once for this page; a rebuild adds no
    // second set.
    effectsMade_ = true;
    auto& skeletons = c.host().skeletonPlayer();
    auto ring = w(R::KXWidget183);
    if (auto p = skeletons.createInUI(kSkeleton, "guanghuan", ring->getContentSize().width / 2,
                                      kRingRise, true)) {
      ring->addChild(p, 0);
    }
    auto stage = w(R::KXWidget38);
    const host::Size s = stage->getContentSize();
    // The stage effect lies at depth -1 and the glow below at -2, so both stay behind the stage's
    // ordinary children, with the glow farthest back.
    if (auto p = skeletons.createInUI(kSkeleton, "jingjichang", s.width / 2, s.height / 2, true)) {
      stage->addChild(p, -1);
    }
    // Placed in shares of the stage: on one of 200 by 100 the glow sits at (190, 150), near the
    // right edge and above the top.
    if (auto p = skeletons.createInUI(kSkeleton, "guangxiao", s.width * 0.95f, s.height * 1.5f,
                                      true)) {
      p->setScale(0.5f);
      stage->addChild(p, -2);
    }
  }
  const ArenaReport& r = d.report;
  const auto& me = r.hero;
  lists::showText(*w(R::KXLabel1000), me ? me->name : "", me ? colourOf(me->namecolor) : kWhite);
  w(R::KXLabel895)->setString(me ? std::to_string(me->fighting) : "");
  w(R::KXLabel1106)->setString(r.ranking ? std::to_string(*r.ranking) : "");
  w(R::KXLabel1109)->setString(std::to_string(r.topranking));
  w(R::KXLabel1108)->setString(std::to_string(r.topwintimes));
  w(R::KXLabel1110)->setString(std::to_string(r.winsumtimes.value_or(0)) + "胜");
  w(R::KXLabel151)->setString(std::to_string(r.awardGold));
  w(R::KXLabel153)->setString(std::to_string(r.awardHonor));
  if (me) {
    c.get<Effects>().changeEquip_effect(w(R::KXWidget87).ptr(), me->actname, kStandAction,
                                        me->school - 1, me->weapen, me->wing);
  }
  auto list = w(R::ListScroll145);
  // The list and shown_ are emptied together, because showLines appends from shown_ on. If only
  // the list were cleared, the first lines of the new report would be skipped.
  list->removeListNodeAll();
  shown_ = 0;
  showLines(kLinesAStep);
  // The pull handler is attached to the list once and survives rebuilds; attached again, one pull
  // would load several steps.
  if (!pullBound_) {
    pullBound_ = true;
    lists::reisitListDragEvent(c, owner().self(), *list, whileOpen(&ReportPage::more));
  }
}

void ReportPage::more(const ProxyPtr&, int) { showLines(kLinesAStep); }

// Appends the next lines below those already there. With 25 lines, 20 shown and a count of 10,
// upTo is 25 and five rows are added; with all 25 shown the loop adds none.
void ReportPage::showLines(std::size_t count) {
  const auto& lines = owner().pk().PK_DATA().report.listdata;
  auto list = w(R::ListScroll145);
  const std::size_t upTo = std::min(lines.size(), shown_ + count);
  for (std::size_t k = shown_; k < upTo; ++k) {
    auto row = makeForm<Row>(client());
    if (!row) break;
    richtext::creatTextPicOrPlain(client(), *row.w(RL::KXTextPic150), lines[k], kDescSize,
                                  std::nullopt, 0, 0.5f);
    list->addNode(row.form());
  }
  shown_ = upTo;
  list->RefreshLayout();
}

// Report lines have no action of their own, so the index is not kept.
void ReportPage::onLineSelected(host::WidgetEvent) {}

void ReportPage::onStronger(host::WidgetEvent) { owner().jump(kStrongerEntry); }

// ============================================================================ jingji_05

void ExchangePage::bind(Binder<ExchangePage, Layout>& b) {
  b.listIndex(E::ListScroll259, "jingji_05_ListScroll259_IndexSelected",
              &ExchangePage::onCellSelected);
  b.touch(E::ListScroll259, TouchEvent::Down, "jingji_05_ListScroll259_TouchDown",
          &ExchangePage::onListTouch);
}

void ExchangePage::bindCell(Binder<ExchangePage, Cell>& b) {
  // Each cell holds two goods, its halves 0 and 1.
  b.touchCell(kGoodsW[0].area, 0, TouchEvent::DownUpNoDrag,
              "jingji_06_KXWidget261_TouchDownUpNoDrag", &ExchangePage::onGoods);
  b.touchCell(kGoodsW[1].area, 1, TouchEvent::DownUpNoDrag,
              "jingji_06_KXWidget181_TouchDownUpNoDrag", &ExchangePage::onGoods);
}

// Every mode except Shown fills the cells and renews the batches, and every mode except Exchanged
// slides the list in. Only First writes the parts that stay the same for a goods.
void ExchangePage::build(Build mode) {
  if (mode != Build::Shown) {
    fill(mode == Build::First);
    auto& batches = client().get<BatchTools>();
    auto list = w(E::ListScroll259);
    std::vector<host::WidgetPtr> behind, inFront;
    // The last cell stays out of the batches: it may hold one goods only.
    for (int k = 0; k + 1 < list->getListNodeCount(); ++k) {
      FormOf<Cell> cell(list->getNodeByIndex(k));
      for (const auto& g : kGoodsW) {
        behind.push_back(cell.w(g.area));
        behind.push_back(cell.w(g.frame));
        // The limit marks go into a batch of their own, apart from the cell areas and frames, so
        // that they can lie in front of them.
        inFront.push_back(cell.w(g.limit));
      }
    }
    back_ = batches.obtainNewBatch(&owner(), back_);
    batches.addBatchByNodes(back_, behind, list.ptr());
    front_ = batches.obtainNewBatch(&owner(), front_);
    batches.addBatchByNodes(front_, inFront);
  }
  // One slide at a time: while sliding_ is set, a quick return to the tab does not start a second
  // one over the first.
  if (mode != Build::Exchanged && !sliding_) {
    sliding_ = true;
    client().get<Effects>().ListStepwiseAppear2(w(E::ListScroll259).ptr(),
                                                whileOpen(&ExchangePage::slidIn));
  }
}

void ExchangePage::fill(bool first) {
  Client& c = client();
  const ArenaData& d = owner().pk().PK_DATA();
  const auto& goods = d.exchange;
  // Rounds up, two goods to a cell: 7 goods need 4 cells. In the last one half 1 gives index 7,
  // which is past the end, so that half is hidden.
  const int cells = static_cast<int>((goods.size() + 1) / 2);
  auto list = w(E::ListScroll259);
  auto& effects = c.get<Effects>();
  lists::refillRows<Cell>(
      c, *list, cells, [&](const FormOf<Cell>& cell) { bindTo(cell, &ExchangePage::bindCell); },
      [&](const FormOf<Cell>& cell, int k) {
        for (std::size_t half = 0; half < 2; ++half) {
          const std::size_t index = static_cast<std::size_t>(k) * 2 + half;
          const GoodsW& gw = kGoodsW[half];
          if (index >= goods.size()) {
            cell.w(gw.area)->setVisible(false);
            continue;
          }
          cell.w(gw.area)->setVisible(true);
          const Goods& g = goods[index];
          // Icon, name, frame, stack and level are written at the first build. Price colour and
          // stock follow on every fill, since an exchange changes the honor and what is left.
          if (first) {
            lists::showPicture(*cell.w(gw.icon), formats::retuniconactor(g.actionId));
            lists::showText(*cell.w(gw.name), g.name, colourOf(g.namecolor()));
            lists::setPicture(cell.w(gw.frame).get(), "ui", g.frame());
            cell.w(gw.stack)->setString(g.stackText());
            // A needgrade of -1 means no level is asked, so the holder is hidden and its label
            // left unwritten.
            const bool level = g.needgrade != -1;
            cell.w(gw.levelHolder)->setVisible(level);
            if (level) cell.w(gw.level)->setString(std::to_string(g.needgrade));
            // In xianliang -1 means no limit, 0 sold out and a positive number what is left; the
            // mark shows for the last two.
            cell.w(gw.limit)->setVisible(g.xianliang != -1);
          }
          // Green when the honor covers one piece, red otherwise: at 300 honor a price of 300 is
          // green and 301 is red.
          lists::showText(*cell.w(gw.price), std::to_string(g.price),
                          d.honor >= g.price ? kGreen : kRed);
          const bool soldOut = g.xianliang == 0;
          cell.w(gw.soldOut)->setVisible(soldOut);
          // Written in both directions, so goods that are available again lose their grey on the
          // next fill.
          for (auto wn : {gw.limit, gw.area, gw.icon, gw.frame}) cell.w(wn)->setGray(soldOut);
          effects.Particle_effect(soldOut ? std::nullopt : std::optional<int>(g.particle()),
                                  cell.w(gw.icon).ptr());
        }
      });
  const float view = list->getContentSize().width;
  // The offset at which the list's end is reached: a view of 600 over a container of 900 gives
  // -300. A container narrower than the view gives 0, so neither arrow shows at rest.
  farthest_ = std::min(0.0f, view - list->getContainerSize().width);
  arrows();
}

// The offset runs from 0 at the start down to farthest_. With farthest_ at -300, offset 0 shows
// only the second arrow, -100 shows both and -300 only the first.
void ExchangePage::arrows() {
  const float x = w(E::ListScroll259)->getContentOffset().x;
  w(E::KXWidget283)->setVisible(x < 0);
  w(E::KXWidget285)->setVisible(x > farthest_);
}

void ExchangePage::onListTouch(host::WidgetEvent) { arrows(); }

void ExchangePage::onCellSelected(host::WidgetEvent ev) { selected_ = ev.index; }

void ExchangePage::onGoods(int half, host::WidgetEvent) {
  // Turns cell and half into the goods' index, the reverse of fill: cell 2, half 1 gives 5. The
  // bounds test below also covers a list that has since become shorter.
  const std::int64_t index = static_cast<std::int64_t>(selected_) * 2 + half;
  const auto& goods = owner().pk().PK_DATA().exchange;
  if (index < 0 || index >= static_cast<std::int64_t>(goods.size())) return;
  // Sold-out goods stay touchable but answer with a message, so the dialog does not open for a
  // limit of 0 from here.
  if (goods[static_cast<std::size_t>(index)].xianliang == 0) {
    client().get<FeatureHooks>().showFloat("此物品每天只可以兑换一次");
    return;
  }
  // The index is passed on, not the goods: the dialog looks them up afresh, so it holds no pointer
  // into a list a push may replace.
  ExchangeDialog::open(client(), index);
}

// ============================================================================ jingji_07

void RankingPopup::bind(Binder<RankingPopup, Layout>& b) {
  b.listIndex(K::ListScroll203, "jingji_07_ListScroll203_IndexSelected", &RankingPopup::onRowSelected);
  b.touch(K::KXWidget861, TouchEvent::UpInside, "jingji_07_KXWidget861_TouchUpInside",
          &RankingPopup::onClose);
  b.touchOp(K::form, TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
}

void RankingPopup::bindRow(Binder<RankingPopup, Row>& b) {
  b.touch(KR::KXWidget216, TouchEvent::DownUpNoDrag,
          "PK_rankinglist_KXWidget216_Event_TouchDownUp_NoDrag", &RankingPopup::onRow);
}

void RankingPopup::PK_ranking_Open(Client& client) { open(client); }

void RankingPopup::onOpen() {
  widget = w(K::KXWidget201);
  Client& c = client();
  const auto& rows = c.get<PKHandle>().PK_DATA().ranking_list;
  auto list = w(K::ListScroll203);
  list->setScrollbar(w(K::KXScrollBar212).ptr());
  auto me = self();
  lists::fillRows<Row>(c, *list, static_cast<int>(rows.size()), [&](const FormOf<Row>& row, int i) {
    bindForm(c, row, me, &RankingPopup::bindRow);
    const RankRow& r = rows[static_cast<std::size_t>(i)];
    row.w(KR::KXLabel866)->setString(r.name);
    row.w(KR::KXLabel867)->setString(r.levelText());
    // The rank is the row's place in the list, counted from 1; showMedal below takes the same
    // place counted from 0.
    row.w(KR::KXLabel863)->setString(std::to_string(i + 1));
    lists::showMedal(*row.w(KR::KXWidget864), i);
    c.get<UpLoadManager>().addNodePic(r.pnpath, row.w(KR::KXWidget357).ptr(), "jingji_08");
    // The picture and the number agree: a VIP level above 0 gets picture 433 with its number, any
    // other gets 434 and a blank label.
    lists::setPicture(row.w(KR::KXWidget865).get(), "ui", r.VIP > 0 ? 433 : 434);
    row.w(KR::KXBMPLabel270)->setString(r.VIP > 0 ? std::to_string(r.VIP) : "");
  });
  // Collected in a second pass, when the rows are in the list; the batch takes the widgets from
  // the list's own nodes.
  std::vector<host::WidgetPtr> areas;
  for (int k = 0; k < list->getListNodeCount(); ++k) {
    areas.push_back(FormOf<Row>(list->getNodeByIndex(k)).w(KR::KXWidget216));
  }
  auto& batches = c.get<BatchTools>();
  batches.addBatchByNodes(batches.obtainNewBatch(this), areas, list.ptr());
}

void RankingPopup::onRowSelected(host::WidgetEvent ev) { listSelected_ = ev.index; }

// The row opens the player of this list: the arena's ranking, whatever else is open.
void RankingPopup::onRow(host::WidgetEvent) {
  const auto& rows = client().get<PKHandle>().PK_DATA().ranking_list;
  // Checked against the list as it is now, which may be shorter than when the rows were drawn; no
  // index event so far may also leave no valid row.
  if (listSelected_ < 0 || listSelected_ >= static_cast<int>(rows.size())) return;
  client().get<Openers>().open(openers::ziliao_Open,
                               rows[static_cast<std::size_t>(listSelected_)].id,
                               std::optional<ProxyPtr>(), std::optional<std::int64_t>());
}

void RankingPopup::onClose(host::WidgetEvent) { close(); }

// ============================================================================ jingji_09

void ExchangeDialog::bind(Binder<ExchangeDialog, Layout>& b) {
  b.touch(D::KXWidget253, TouchEvent::UpInside, "jingji_09_KXWidget253_TouchUpInside",
          &ExchangeDialog::onMinus);
  b.touch(D::KXWidget254, TouchEvent::UpInside, "jingji_09_KXWidget254_TouchUpInside",
          &ExchangeDialog::onPlus);
  // A tap steps once and a long press starts repeating. Lifting the finger outside the button
  // raises no UpInside, so UpOutside is bound as well to end the repeat.
  b.touch(D::KXWidget253, TouchEvent::LongTime, "jingji_09_KXWidget253_TouchLongTime",
          &ExchangeDialog::onRepeatMinus);
  b.touch(D::KXWidget254, TouchEvent::LongTime, "jingji_09_KXWidget254_TouchLongTime",
          &ExchangeDialog::onRepeatPlus);
  b.touch(D::KXWidget253, TouchEvent::UpOutside, "jingji_09_KXWidget253_TouchUpOutside",
          &ExchangeDialog::onStop);
  b.touch(D::KXWidget254, TouchEvent::UpOutside, "jingji_09_KXWidget254_TouchUpOutside",
          &ExchangeDialog::onStop);
  b.touch(D::KXWidget255, TouchEvent::UpInside, "jingji_09_KXWidget255_TouchUpInside",
          &ExchangeDialog::onLargest);
  b.touch(D::KXWidget387, TouchEvent::UpInside, "jingji_09_KXWidget387_TouchUpInside",
          &ExchangeDialog::onExchange);
  b.touch(D::KXWidget249, TouchEvent::UpInside, "jingji_09_KXWidget249_TouchUpInside",
          &ExchangeDialog::onClose);
  b.touchOp(D::form, TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
}

// Looked up on each use because a push may replace the exchange list while the dialog is open.
// Null means the index no longer names any goods, and callers must test for it.
const Goods* ExchangeDialog::goods() const {
  const auto& list = client().get<PKHandle>().PK_DATA().exchange;
  return index_ >= 0 && index_ < static_cast<std::int64_t>(list.size())
             ? &list[static_cast<std::size_t>(index_)]
             : nullptr;
}

void ExchangeDialog::onOpen(std::int64_t index) {
  widget = w(D::KXWidget248);
  index_ = index;
  count_ = 1;
  const Goods* g = goods();
  if (!g) return;
  // Any negative xianliang means unlimited: the limit widget is hidden and kNoLimit becomes the
  // upper count. A limit of 5 gives the label "1/5" at opening.
  const bool limited = g->xianliang >= 0;
  w(D::KXWidget337)->setVisible(limited);
  max_ = limited ? g->xianliang : kNoLimit;
  Client& c = client();
  lists::showPicture(*w(D::KXWidget63), formats::retuniconactor(g->actionId));
  c.get<Effects>().Particle_effect(g->particle(), w(D::KXWidget63).ptr());
  lists::showText(*w(D::KXLabel64), g->name, colourOf(g->namecolor()));
  lists::setPicture(w(D::KXWidget355).get(), "ui", g->frame());
  w(D::KXLabel605)->setString(g->stackText());
  // The server writes the description in markup; one that is not markup shows as itself.
  richtext::creatTextPicOrPlain(c, *w(D::KXTextPic278), g->desc, kDescSize, std::nullopt, 0, 1);
  drawCount();
}

void ExchangeDialog::drawCount() {
  const Goods* g = goods();
  // Uses count_ and max_ as they stand, so whoever changes either must call this afterwards, as
  // counted and onLargest do.
  w(D::KXLabel252)->setString(std::to_string(count_) + "/" + std::to_string(max_));
  // The total in 64 bits: a large price times a large count stays exact.
  const std::int64_t total = g ? g->price * count_ : 0;
  const std::int64_t honor = client().get<PKHandle>().PK_DATA().honor;
  // Compares against the whole total: with 500 honor and a price of 120, a count of 4 (480) is
  // green and a count of 5 (600) is red.
  lists::showText(*w(D::KXLabel384), std::to_string(total), honor >= total ? kGreen : kRed);
}

// The sign of dir gives the direction and its size the kind: 1 for a single step, 2 for the repeat
// of a long press, 0 to stop. The stepper works in int, so the limits, kNoLimit included, must fit
// one.
void ExchangeDialog::step(int dir) {
  stepper_.step(static_cast<int>(count_), static_cast<int>(max_), dir,
                whileOpen(&ExchangeDialog::counted));
}

// Where the stepper's result comes in: the count changes here and not in step, then the label and
// the total follow.
void ExchangeDialog::counted(int count) {
  count_ = count;
  drawCount();
}

void ExchangeDialog::onMinus(host::WidgetEvent) { step(-1); }
void ExchangeDialog::onPlus(host::WidgetEvent) { step(1); }
void ExchangeDialog::onRepeatMinus(host::WidgetEvent) { step(-2); }
void ExchangeDialog::onRepeatPlus(host::WidgetEvent) { step(2); }
void ExchangeDialog::onStop(host::WidgetEvent) { step(0); }

void ExchangeDialog::onLargest(host::WidgetEvent) {
  // With nothing left to exchange the count stays as it is.
  if (max_ == 0) return;
  // Only informs the player; the count is still worked out below and comes to 1.
  if (max_ == 1) client().get<FeatureHooks>().showFloat("该物品最多只能购买一份");
  const Goods* g = goods();
  const std::int64_t honor = client().get<PKHandle>().PK_DATA().honor;
  // A price of 0 counts as missing: the largest count is the limit, never a division by zero.
  if (!g || g->price <= 0) {
    count_ = max_;
  } else {
    // With 500 honor and a price of 120 the quotient is 4; a limit of 3 brings it down to 3. With
    // 50 honor the quotient 0 is raised to 1, and the total then shows in red. The inner max keeps
    // the upper bound from falling below 1, which clamp requires.
    count_ = std::clamp<std::int64_t>(honor / g->price, 1, std::max<std::int64_t>(max_, 1));
  }
  drawCount();
}

void ExchangeDialog::onExchange(host::WidgetEvent) {
  // Sends the index and count as they stand. The exchanged completion serves this dialog, while
  // the arena screen behind it repaints through the Exchanged change.
  client().get<PKHandle>().exchangegoods(whileOpen(&ExchangeDialog::exchanged), index_, count_);
}

void ExchangeDialog::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::arena
