/*
 * Drives the treasure screen, which swaps between an upgrade view and a grid view, each made of
 * two panels. Touches reach a panel, pass to the owning screen, and become handle requests whose
 * callbacks redraw from the handle's data. The step to the grid waits for a list reply, then a
 * flying picture changes the view halfway; putting a treasure in use flies it back. Two index
 * bases run side by side: currentIndex_ counts the selection from 0, while positions, cindex and
 * currIndex_ count from 1. The maps of cells, chains and marks are keyed by position.
 */
#include "treasure/fabao_screen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/audio_player.h"
#include "framework/constants.h"
#include "framework/batch_tools.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/picture_service.h"
#include "framework/effects/quick_entry.h"
#include "framework/effects/zyhq_manager.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "kit/exclamation.h"
#include "treasure/ride_handle.h"
#include "kit/openers.h"

namespace pilgrim::treasure {

namespace look = fabao_look;
using L = layouts::fabao2;
using Cur = layouts::fabaomain;
using Up = layouts::fabaomain1;
using Grid = layouts::fabaomain2;
using Det = layouts::fabaomain3;
using C = layouts::fabaoliebiao2;

namespace {

// Blank second line for a locked VIP treasure, whose condition fits on the first.
constexpr const char* kElevenSpaces = "           ";

// Entry k shows attributes[k], so the labels must stay in the order of the attributes; their
// numbers are unevenly spaced and cannot be computed.
const WidgetName<Up>* const kUpgradeValues[kAttributes] = {
    &Up::KXLabel380, &Up::KXLabel382, &Up::KXLabel384, &Up::KXLabel386,
    &Up::KXLabel387, &Up::KXLabel389, &Up::KXLabel391, &Up::KXLabel393};
// Star n of a treasure is kStars[n - 1].
const WidgetName<Up>* const kStars[5] = {&Up::KXWidget74, &Up::KXWidget77, &Up::KXWidget78,
                                          &Up::KXWidget79, &Up::KXWidget80};
// Same attribute order as kUpgradeValues, though the label numbers run in two series: the first
// four step by 8 from 387, the last four by 8 from 391.
const WidgetName<Det>* const kDetailValues[kAttributes] = {
    &Det::KXLabel387, &Det::KXLabel395, &Det::KXLabel403, &Det::KXLabel411,
    &Det::KXLabel391, &Det::KXLabel399, &Det::KXLabel407, &Det::KXLabel415};
// The holder is shown, hidden and moved when the pages are set up; the light is the picture filled
// or emptied as the page changes.
struct Dot {
  const WidgetName<Grid>* holder;
  const WidgetName<Grid>* light;
};
const Dot kDotWidgets[look::kDots] = {{&Grid::KXWidget296, &Grid::KXWidget139},
                                      {&Grid::KXWidget298, &Grid::KXWidget141},
                                      {&Grid::KXWidget299, &Grid::KXWidget142}};

// The place of a position's cell on its page, 1 to 6.
int cellPlace(std::int64_t position) {
  // Position 8 gives 8 % 6 = 2. Position 6 gives 0, which means the last place, so the result less
  // 1 can index kCellPlaces.
  const int place = static_cast<int>(position % look::kCellsPerPage);
  return place == 0 ? look::kCellsPerPage : place;
}

void emptyPicture(host::Widget& widget) { lists::showPicture(widget, "empty", 0); }

}  // namespace

// ---------------------------------------------------------------- page dots

PageDots PageDots::forPages(int pages) {
  // Starts from the three-dot layout and shows one dot per page: 2 pages show dots 0 and 1, while
  // 5 pages show all three.
  PageDots d;
  for (int k = 0; k < look::kDots; ++k) {
    d.shown[static_cast<std::size_t>(k)] = k < pages;
    d.x[static_cast<std::size_t>(k)] = look::kThreeDotsX[k];
  }
  if (pages == 1) {
    // A single page has nowhere to scroll to, so its bounce goes too.
    d.x[0] = look::kOneDotX;
    d.bounces = false;
  } else if (pages == 2) {
    // Just the two shown dots move; the hidden third keeps its three-dot place.
    d.x[0] = look::kTwoDotsX[0];
    d.x[1] = look::kTwoDotsX[1];
  }
  return d;
}

std::optional<int> PageDots::lightOf(int page) {
  // More pages than dots: the pages past the last dot light none.
  if (page < 0 || page >= look::kDots) return std::nullopt;
  return page;
}

// ---------------------------------------------------------------- binding

void CurrentPanel::bind(Binder<CurrentPanel, Layout>& b) {
  b.touch(Cur::KXWidget66, TouchEvent::UpInside, "addShentong_Widget_Event_TouchUpInside",
          &CurrentPanel::onBuyPower);
  b.touch(Cur::KXWidget272, TouchEvent::UpInside, "stateChange_Widget_Event_TouchUpInside",
          &CurrentPanel::onGoToGrid);
}
// Panel handlers only forward to the owning screen, because one answer can touch several panels
// and the top bar.
void CurrentPanel::onBuyPower(host::WidgetEvent) { owner().buyPower(); }
void CurrentPanel::onGoToGrid(host::WidgetEvent) { owner().goToGrid(); }

void UpgradePanel::bind(Binder<UpgradePanel, Layout>& b) {
  b.touch(Up::KXWidget364, TouchEvent::UpInside, "fabaoUp_onetime_Widget_Event_TouchUpInside",
          &UpgradePanel::onUpgradeAtOnce);
  b.touch(Up::KXWidget365, TouchEvent::UpInside, "fabao_Up_onebyone_Widget_Event_TouchUpInside",
          &UpgradePanel::onUpgradeStep);
}
// 1 upgrades at once and 0 by one step; the same number later decides whether all the stars are
// repainted.
void UpgradePanel::onUpgradeAtOnce(host::WidgetEvent) { owner().upgrade(1); }
void UpgradePanel::onUpgradeStep(host::WidgetEvent) { owner().upgrade(0); }

void GridPanel::bind(Binder<GridPanel, Layout>& b) {
  b.pageExchange(Grid::KXBackpackNew506.name, "fabao_KXBackpackNew506_Event_Page",
                 &GridPanel::onPageShown);
  // The touch handler of a cell carries no position, so cellTouched() works it out from the page
  // on show and the index kept in touchedCell_.
  b.listIndex(Grid::KXBackpackNew506, "fabao_KXBackpackNew506_Event_Backpack",
              &GridPanel::onCellIndex);
}
void GridPanel::bindCell(Binder<GridPanel, Cell>& b) {
  b.touch(C::KXWidget453, TouchEvent::UpInside, "whichFabao_Widget_Event_TouchUpInside",
          &GridPanel::onCell);
}
void GridPanel::onPageShown(host::WidgetEvent ev) { owner().pageShown(ev.index, ev.nodeId); }
void GridPanel::onCellIndex(host::WidgetEvent ev) { owner().cellIndex(ev.index); }
void GridPanel::onCell(host::WidgetEvent) { owner().cellTouched(); }

void DetailPanel::bind(Binder<DetailPanel, Layout>& b) {
  b.touch(Det::KXWidget277, TouchEvent::UpInside,
          "stateChange2_KXWidget277_Widget_Event_TouchUpInside", &DetailPanel::onUnlockOrUse);
}
void DetailPanel::onUnlockOrUse(host::WidgetEvent) { owner().unlockOrUse(); }

void FabaoScreen::bind(Binder<FabaoScreen, Layout>& b) {
  b.touch(L::KXWidget300, TouchEvent::UpInside, "fabao_back_Event_TouchUpInside",
          &FabaoScreen::onBack);
  b.touch(L::KXWidget449, TouchEvent::UpInside, "fabao_getqiling_Event_TouchUpInside",
          &FabaoScreen::onMore);
  b.touch(L::KXWidget283, TouchEvent::UpInside, "fabaoAddGold_Widget_Event_TouchUpInside",
          &FabaoScreen::onRecharge);
  b.touch(L::KXWidget712, TouchEvent::UpInside, "fabao_Close_Widget_Event_TouchUpInside",
          &FabaoScreen::onClose);
}

FabaoHandle& FabaoScreen::fabao() const { return client().get<FabaoHandle>(); }

// ---------------------------------------------------------------- opening and the views

void FabaoScreen::onOpen() {
  auto& c = client();
  c.get<ZyhqManager>().attach(*this, w(L::KXWidget449));
  w(L::KXWidget300)->setVisible(false);
  // The panels are made in pairs on two shared holders: current and grid on one, upgrade and
  // detail on the other. One of each pair must therefore be hidden at any time, which toggleView()
  // sees to.
  current_ = addPage<CurrentPanel>(w(L::KXWidget176));
  grid_ = addPage<GridPanel>(w(L::KXWidget176));
  upgrade_ = addPage<UpgradePanel>(w(L::KXWidget292));
  detail_ = addPage<DetailPanel>(w(L::KXWidget292));
  // Everything below uses all four panels without testing them again, so a missing one has to stop
  // the opening here.
  if (!current_ || !grid_ || !upgrade_ || !detail_) {
    throw std::runtime_error("the treasure screen's panels cannot be made");
  }
  bindCells();
  // Set to Grid so that the toggle below lands on the upgrade view, through the same hiding,
  // marking and top bar steps as later switches.
  view_ = View::Grid;
  toggleView();
  // Gives the bar a starting value even when no treasure is in use, in which case
  // fillCurrentPanel() returns without drawing.
  barValue_ = fabao().magic_data().shentong;
  fillCurrentPanel();
  batchPictures();
  powerTimer_.startCounting(look::kPowerTick, whileOpen(&FabaoScreen::powerTick));
  follow(fabao().changes);
}

void FabaoScreen::bindCells() { grid_->bindCells(); }

// The frame's background pieces in one batch; the upgrade and detail panels' own pictures and
// their buttons' pictures in two batches each, behind each panel's children.
void FabaoScreen::batchPictures() {
  auto& batches = client().get<BatchTools>();
  batches.addBatchByTags(batches.obtainNewBatch(this), form,
                         {L::KXWidget2.desc(), L::KXWidget3.desc(), L::KXWidget712.desc()},
                         w(L::KXWidget2).ptr());
  upgrade_->batch(batches);
  detail_->batch(batches);
}

void UpgradePanel::batch(BatchTools& batches) {
  auto under = w(Up::KXWidget2).ptr();
  batches.addBatchByTags(batches.obtainNewBatch(&owner()), form, {Up::KXWidget2.desc()}, under);
  batches.addBatchByTags(batches.obtainNewBatch(&owner()), form,
                         {Up::KXWidget364.desc(), Up::KXWidget365.desc()}, under);
}

void DetailPanel::batch(BatchTools& batches) {
  auto under = w(Det::KXWidget2).ptr();
  batches.addBatchByTags(batches.obtainNewBatch(&owner()), form, {Det::KXWidget2.desc()}, under);
  batches.addBatchByTags(batches.obtainNewBatch(&owner()), form, {Det::KXWidget277.desc()}, under);
}

// At the top both upgrade buttons turn grey and stop taking touches. Both settings are written on
// every call, so a change to a treasure below the top brings the buttons back.
void UpgradePanel::show(const TreasureUpgrade& fore, bool atTop, bool short_) {
  for (std::size_t k = 0; k < kAttributes; ++k) {
    w(*kUpgradeValues[k])->setString(std::to_string(fore.attributes[k]));
  }
  w(Up::KXLabel394)->setString(fore.stageText);
  for (const auto& button : {w(Up::KXWidget364), w(Up::KXWidget365)}) {
    button->setTouchEnabled(!atTop);
    lists::setBtnGray(button.get(), atTop);
  }
  lists::showText(*w(Up::KXLabel86), fore.needText, short_ ? look::kRed : look::kWhite);
}

// A full repaint sets all five stars: n = 3 lights 1 to 3 and empties 4 and 5. Otherwise only star
// n is lit and the earlier ones are relied on to be lit already. With n = 1 a new row begins, so 2
// to 5 are emptied; with n = 0 nothing changes.
void UpgradePanel::showStars(std::int64_t n, bool full) {
  for (std::int64_t k = 1; k <= 5; ++k) {
    auto star = w(*kStars[k - 1]);
    if (full) {
      lists::showPicture(*star, k <= n ? PictureSpec{look::kStarLit, "ui"} : EmptyAnimData.ui);
    } else if (k == n && n > 0) {
      lists::showPicture(*star, PictureSpec{look::kStarLit, "ui"});
    } else if (n == 1 && k > 1) {
      lists::showPicture(*star, EmptyAnimData.ui);
    }
  }
}

// The condition lines and colour come in as arguments, because showDetail() often replaces the
// ones stored in the record.
void DetailPanel::show(const TreasureDetail& d, bool locked, const std::string& line1,
                       const std::string& line2, int colour) {
  const int* face = locked ? look::kUnlockFace : look::kUseFace;
  lists::setBtnBackground(w(Det::KXWidget277).get(), face[0], face[1], "buttontpz");
  w(Det::KXLabel270)->setString(d.name);
  for (std::size_t k = 0; k < kAttributes; ++k) {
    w(*kDetailValues[k])->setString(std::to_string(d.attributes[k]));
  }
  w(Det::KXLabel345)->setString(d.description);
  lists::showText(*w(Det::KXLabel191), line1, colour);
  w(Det::KXLabel193)->setString(line2);
}

// Patches the condition lines and the button without a fresh detail record; the name, attributes
// and description stay as show() left them.
void DetailPanel::showUnlocked() {
  lists::showText(*w(Det::KXLabel191), "");
  w(Det::KXLabel193)->setString("已经解锁");
  lists::setBtnBackground(w(Det::KXWidget277).get(), look::kUseFace[0], look::kUseFace[1],
                          "buttontpz");
}

// The touch handlers are bound here, on the view's three nodes, and not when a page is filled, so
// filling a page again adds no second handler. Items without children have no cell form and are
// passed over.
void GridPanel::bindCells() {
  auto view = w(Grid::KXBackpackNew506);
  for (int node = 0; node < 3; ++node) {
    auto bag = view->getNodeById(node);
    if (!bag) continue;
    for (const auto& item : bag->getChildren()) {
      auto kids = item->getChildren();
      if (!kids.empty()) bindTo(FormOf<Cell>(kids.front()), &GridPanel::bindCell);
    }
  }
}

// A changed mark shows in two places: on the grid cells, and on the button that leads to the grid.
void FabaoScreen::redraw(const TreasureChange& what) {
  switch (what.kind) {
    case TreasureChange::Kind::Marks:
      manageMarks();
      gridMark();
      break;
  }
}

void FabaoScreen::toggleView() {
  auto& c = client();
  // All four forms are made visible first, so each branch below only has to hide the pair that
  // leaves.
  for (const host::WidgetPtr& f : {current_->form, upgrade_->form, grid_->form, detail_->form}) {
    f->setVisible(true);
  }
  if (view_ == View::Grid) {
    grid_->form->setVisible(false);
    detail_->form->setVisible(false);
    c.get<Effects>().TabTransition(*current_->form);
    c.get<Effects>().TabTransition(*upgrade_->form);
    c.get<ZyhqManager>().zyhq_qiehuan(look::kQilingRow);
    w(L::KXWidget300)->setVisible(false);
    // view_ has to change before topBar() runs, since that chooses its figure and icon by it.
    view_ = View::Upgrade;
  } else {
    current_->form->setVisible(false);
    upgrade_->form->setVisible(false);
    c.get<Effects>().TabTransition(*grid_->form);
    c.get<Effects>().TabTransition(*detail_->form);
    c.get<ZyhqManager>().zyhq_qiehuan(look::kFragmentRow);
    w(L::KXWidget300)->setVisible(true);
    view_ = View::Grid;
  }
  gridMark();
  topBar();
}

// One label and one icon serve both views: the qiling in the upgrade view, the pooled fragments in
// the grid view. Gold is shown in either.
void FabaoScreen::topBar() {
  const TreasureWallet wallet = fabao().getGoldAndStong();
  const auto& data = fabao().magic_data();
  if (view_ == View::Upgrade) {
    w(L::KXLabel280)->setString(std::to_string(wallet.qiling));
    lists::showPicture(*w(L::KXWidget272), "ui", look::kQilingIcon);
  } else {
    w(L::KXLabel280)->setString(std::to_string(data.deris));
    lists::showPicture(*w(L::KXWidget272), "ui", look::kFragmentIcon);
  }
  w(L::KXLabel282)->setString(std::to_string(wallet.gold));
}

// Sums up the marks of the whole list as a single mark on the button to the grid. gridMark_
// remembers that mark, so repeated calls neither stack a second one nor remove it twice.
void FabaoScreen::gridMark() {
  const auto& data = fabao().magic_data();
  bool any = false;
  for (std::int64_t p = 1; p <= data.num; ++p) {
    if (const auto* e = fabao().entry(p); e && e->mark == 1) any = true;
  }
  if (any && !gridMark_) {
    gridMark_ = current_->markGridButton();
  } else if (!any && gridMark_) {
    gridMark_->removeFromParent();
    gridMark_.reset();
  }
}

// An empty name, or one that acceptPlainName() refuses, clears the picture, so the widget does not
// go on showing the previous treasure.
void FabaoScreen::showLook(const host::WidgetPtr& widget, const std::string& actor) {
  if (actor.empty() || !acceptPlainName(client(), "treasure picture", actor)) {
    emptyPicture(*widget);
    return;
  }
  client().get<Effects>().SetAnimationPicture(widget, actor, 3);
}

// ---------------------------------------------------------------- the upgrade view

void FabaoScreen::fillCurrentPanel() {
  const auto& data = fabao().magic_data();
  const TreasureEntry* e = fabao().inUse();
  // With no treasure in use the panels stay as they are. Past this test cindex is taken to be set
  // and is read without a check.
  if (!e) return;
  currentIndex_ = *data.cindex - 1;
  // curPage_ counts from 1. With cindex 8 the index is 7 and (7 + 6) / 6 gives page 2; with cindex
  // 6, 11 / 6 gives page 1.
  curPage_ = static_cast<int>((currentIndex_ + look::kCellsPerPage) / look::kCellsPerPage);
  const std::string stage = e->fore ? std::to_string(e->fore->stage) + "阶" : std::string();
  // Without a `left` record the entry's own actname supplies the picture and the caption is
  // cleared.
  current_->showTreasure(e->left ? e->left->actname : e->actname,
                         e->left ? e->left->caption : std::string(), stage);
  // All stars are repainted, since the treasure may not be the one shown before.
  fillUpgrade(true);
}

void CurrentPanel::showTreasure(const std::string& actor, const std::string& caption,
                                const std::string& stage) {
  auto picture = w(Cur::KXWidget295);
  owner().showLook(picture, actor);
  picture->setScale(look::kPictureScale);
  w(Cur::KXLabel269)->setString(caption);
  w(Cur::KXLabel270)->setString(stage);
}

void CurrentPanel::showStage(const std::string& stage) { w(Cur::KXLabel270)->setString(stage); }

void CurrentPanel::showBar(std::int64_t value, std::int64_t top) {
  // A value of 40 with a top of 100 fills 40 percent. A top of 0 or less gives an empty bar
  // instead of a division by it.
  w(Cur::KXScrollBar294)
      ->setPercentage(top > 0 ? static_cast<float>(value) * 100.0f / static_cast<float>(top) : 0);
  w(Cur::KXLabel297)->setString(std::to_string(value) + "/" + std::to_string(top));
}

void CurrentPanel::showDescription(const std::string& markup) {
  auto desc = w(Cur::KXTextPic161);
  // The children of the earlier description go first; otherwise texts would pile up, and empty
  // markup would leave the old one standing.
  desc->removeAllChildren();
  if (!markup.empty()) {
    richtext::creatTextPicOrPlain(client(), *desc, markup, 20, std::nullopt, 0.0f, 1.0f);
  }
}

void CurrentPanel::showPicture(bool shown) { w(Cur::KXWidget295)->setVisible(shown); }

host::WidgetPtr CurrentPanel::markGridButton() {
  return kit::addExcalmatoryMark(client(), *w(Cur::KXWidget272), look::kGridMarkX,
                                    look::kGridMarkY);
}

void FabaoScreen::fillUpgrade(bool full) {
  const auto& data = fabao().magic_data();
  const TreasureEntry* e = fabao().inUse();
  if (!e || !e->fore) return;
  const TreasureUpgrade& fore = *e->fore;
  // need is absent at the top, which makes this false. Below the top, 80 qiling against a need of
  // 100 shows red, while exactly 100 shows white.
  const bool short_ = fore.need && data.qiling < *fore.need;
  upgrade_->show(fore, data.ISNMAX == 0, short_);
  // A running animation keeps its own value. Drawing shentong here would overwrite barValue_ and
  // make the bar jump in the middle of its run.
  drawBar(barRunning_ ? barValue_ : data.shentong);
  // The server writes the description in markup; one that is not markup shows as itself.
  current_->showDescription(data.curdesc);
  upgrade_->showStars(e->starnum, full);
  current_->showStage(std::to_string(fore.stage) + "阶");
}

// The only caller of showBar(), so barValue_ matches what the bar shows and an interrupted
// animation can go on from it.
void FabaoScreen::drawBar(std::int64_t value) {
  const auto top = fabao().magic_data().max_shentong;
  barValue_ = value;
  current_->showBar(value, top);
}

void FabaoScreen::powerTick(std::int64_t) {
  auto& hero = client().host().game().getGameHero();
  // Polls the hero's divine power, with a missing value read as 0. Nothing is redrawn while it
  // equals the stored one. During an animation only the stored value is updated, and the bar is
  // left to barStep().
  const std::int64_t now = hero.getPropValue(treasure_prop::DivinePower).value_or(0);
  if (now == fabao().magic_data().shentong) return;
  fabao().setDivinePower(now);
  if (!barRunning_) drawBar(now);
}

void FabaoScreen::buyPower() {
  drawBar(fabao().magic_data().shentong);
  fabao().addShentong(whileOpen(&FabaoScreen::bought));
}

void FabaoScreen::bought() {
  // Read before topBar() and again after it, because the wallet is fetched in between. Taking both
  // readings afterwards would make them equal, and animateBar() would then start no animation.
  const std::int64_t before = fabao().magic_data().shentong;
  topBar();
  animateBar(before, fabao().magic_data().shentong);
}

// From 40 to 43 the bar is drawn at 40 and then steps through 41, 42 and 43, stopping on the third
// tick. Equal values are drawn once and start no timer.
void FabaoScreen::animateBar(std::int64_t from, std::int64_t to) {
  // A purchase during an animation goes on from the value last drawn.
  if (barRunning_) {
    endBarAnimation();
    from = barValue_;
  }
  barTarget_ = to;
  drawBar(from);
  if (from == to) return;
  barRunning_ = true;
  // The screen owns the timer: its close ends it, whichever way it closes.
  barTimer_.start(look::kBarStep, whileOpen(&FabaoScreen::barStep));
}

void FabaoScreen::barStep(double) {
  // Towards the value bought, up or down, and ends there.
  std::int64_t v = barValue_;
  if (v < barTarget_) ++v;
  else if (v > barTarget_) --v;
  // Drawn before the end test, so the target itself appears before the timer stops.
  drawBar(v);
  if (v == barTarget_) endBarAnimation();
}

void FabaoScreen::endBarAnimation() {
  barTimer_.stop();
  barRunning_ = false;
}

void FabaoScreen::upgrade(std::int64_t mode) {
  client().get<AudioPlayer>().playId(look::kTapSound);
  // An upgrade at once can pass several stars, so its callback asks for a full repaint; a single
  // step changes only the newest star.
  fabao().MagicKeyupLevel(whileOpen(&FabaoScreen::upgraded, mode == 1), mode);
}

void FabaoScreen::upgraded(bool full) {
  client().get<Effects>().UpSkeletonAnimation(self(), levelUp_, {}, look::kLevelUpSkeleton,
                                              look::kLevelUpAnimation, look::kLevelUpX,
                                              look::kLevelUpY, false);
  topBar();
  fillUpgrade(full);
}

// ---------------------------------------------------------------- the grid view

void FabaoScreen::guideEvent(const host::WidgetPtr& panelForm) {
  // Callers pass the detail panel's form when heading for the grid and the upgrade panel's form
  // otherwise.
  client().get<FeatureHooks>().guide.event(look::kEventTabIndexChange, {.form = panelForm});
}

void FabaoScreen::goToGrid() {
  // canBack_ is false while the picture flies to the grid, so a tap during the flight does not ask
  // for the list again.
  if (!canBack_) return;
  client().get<AudioPlayer>().playId(look::kTapSound);
  const auto cindex = fabao().magic_data().cindex.value_or(1);
  // The view does not change yet. gridListed() starts the flight once the list has come, and the
  // flight switches the view halfway.
  fabao().MagicKeyStateChange1(whileOpen(&FabaoScreen::gridListed), cindex);
  guideEvent(detail_->form);
}

void FabaoScreen::gridListed() {
  const TreasureEntry* e = fabao().inUse();
  if (!e) return;
  // The list was read again: the cells, chains and marks of the old entries are gone.
  cells_.clear();
  for (auto& [p, chain] : chains_) chain->removeFromParent();
  chains_.clear();
  for (auto& [p, mark] : cellMarks_) mark->removeFromParent();
  cellMarks_.clear();
  const std::int64_t position = *fabao().magic_data().cindex;
  currentIndex_ = position - 1;
  // currIndex_ holds on to the position in use when the list was read, while currentIndex_ moves
  // with the selection. halfwayBack() needs the old position to redraw its badge.
  currIndex_ = position;
  // On the way from the upgrade view, view_ is still Upgrade here, as the switch comes later in
  // the flight. The pages must be set up before toPage() asks for one of them.
  if (view_ == View::Upgrade) setUpPages();
  // toPage() counts from 1, so index 7 gives 7 / 6 + 1 = 2.
  grid_->toPage(static_cast<int>(currentIndex_ / look::kCellsPerPage) + 1);
  // Hidden so that the flying picture seems to leave its place; landedBack() or onBack() shows it
  // again.
  current_->showPicture(false);
  if (const TreasureEntry* now = fabao().entry(position)) flyToGrid(*now, cellPlace(position));
}

void FabaoScreen::setUpPages() {
  const auto& data = fabao().magic_data();
  // Rounds up: 13 treasures need (13 + 5) / 6 = 3 pages, 12 need 17 / 6 = 2. The page of the
  // treasure in use is found the same way, so both results count from 1.
  pages_ = static_cast<int>((data.num + look::kCellsPerPage - 1) / look::kCellsPerPage);
  curPage_ = static_cast<int>((data.cindex.value_or(1) + look::kCellsPerPage - 1) /
                              look::kCellsPerPage);
  // The view's setting up shows its pages, which fill nothing yet.
  settingPages_ = true;
  grid_->setUpPages(pages_);
  settingPages_ = false;
  // Until this is first set, pageShown() and cellTouched() return early, since there are no pages
  // to work on.
  gridReady_ = true;
}

void GridPanel::setUpPages(int pages) {
  auto view = w(Grid::KXBackpackNew506);
  view->initPags(pages);
  const PageDots dots = PageDots::forPages(pages);
  for (int k = 0; k < look::kDots; ++k) {
    auto holder = w(*kDotWidgets[k].holder);
    holder->setVisible(dots.shown[static_cast<std::size_t>(k)]);
    // Dots only move sideways; the height from the layout is kept.
    holder->setPosition({dots.x[static_cast<std::size_t>(k)], holder->getPosition().y});
  }
  if (!dots.bounces) view->setBounceable(false);
}

void GridPanel::toPage(int page) { w(Grid::KXBackpackNew506)->resetPageIndex(page); }

// Counts from 0, unlike the argument of toPage(): pageShown() adds 1 before comparing it with
// curPage_.
int GridPanel::currentPage() const { return w(Grid::KXBackpackNew506)->getCurrentIndex(); }

host::WidgetPtr GridPanel::pageNode(int node) const {
  return w(Grid::KXBackpackNew506)->getNodeById(node);
}

// Either page may lie past the last dot, and off is empty when no page has been lit yet; such a
// page simply has no light to change.
void GridPanel::lightDot(std::optional<int> off, int on) {
  if (off) {
    if (auto dot = PageDots::lightOf(*off)) emptyPicture(*w(*kDotWidgets[*dot].light));
  }
  if (auto dot = PageDots::lightOf(on)) {
    auto light = w(*kDotWidgets[*dot].light);
    light->setAnchorPoint({0.5f, 0.5f});
    lists::showPicture(*light, "ui", look::kDotLight);
  }
}

void FabaoScreen::pageShown(int page, int node) {
  if (!gridReady_) return;
  pageIndex_ = grid_->currentPage();
  // Several nodes report pages, so the one holding the page on show is kept for highlight().
  if (page == pageIndex_) shownNode_ = node;
  pointsExchange();
  if (settingPages_) return;
  // The selection follows the page on show; the pages beside it are only filled.
  if (page == pageIndex_) {
    // The page with the treasure in use selects that treasure, any other page its first cell. With
    // cindex 8, curPage_ is 2: page index 1 selects index 7, and page index 2 selects index 12,
    // which is position 13.
    currentIndex_ = pageIndex_ + 1 != curPage_
                        ? static_cast<std::int64_t>(pageIndex_) * look::kCellsPerPage
                        : fabao().magic_data().cindex.value_or(1) - 1;
    // The detail is fetched only when the entry has none yet; detailFetched() then does the
    // drawing that the other branch does at once.
    if (const TreasureEntry* e = selected(); e && !e->desc) {
      fabao().viewDescOfFabao(whileOpen(&FabaoScreen::detailFetched, currentIndex_ + 1),
                              currentIndex_ + 1);
    } else if (e) {
      highlight();
      showDetail();
    }
  }
  fillPage(grid_->pageNode(node), page);
}

void FabaoScreen::pointsExchange() {
  if (lastLitPage_ == pageIndex_) return;
  grid_->lightDot(lastLitPage_, pageIndex_);
  lastLitPage_ = pageIndex_;
}

host::WidgetPtr FabaoScreen::cellOf(std::int64_t position) const {
  auto it = cells_.find(position);
  return it == cells_.end() ? nullptr : it->second;
}

void FabaoScreen::fillPage(const host::WidgetPtr& node, int page) {
  if (!node || page < 0 || page >= pages_) return;
  auto& c = client();
  const auto items = node->getChildren();
  for (int k = 1; k <= look::kCellsPerPage; ++k) {
    if (k > static_cast<int>(items.size())) break;
    const auto kids = items[static_cast<std::size_t>(k - 1)]->getChildren();
    if (kids.empty()) continue;
    const host::WidgetPtr& cellForm = kids.front();
    // page counts from 0 and k from 1, so page 1 and k = 2 give position 8.
    const std::int64_t p = static_cast<std::int64_t>(page) * look::kCellsPerPage + k;
    const TreasureEntry* e = fabao().entry(p);
    // The last page may have fewer treasures than cells, and the spare cells are hidden. A cell
    // that is filled again is made visible below.
    if (!e) {
      cellForm->setVisible(false);
      continue;
    }
    FormOf<Cell> cell(cellForm);
    // Filed before drawBadge(), which finds the cell through cells_ and would otherwise draw
    // nothing.
    cells_[p] = cellForm;
    cellForm->setVisible(true);
    auto icon = cell.w(C::KXWidget454);
    icon->setAnchorPoint({0, 0});
    icon->setVisible(true);
    showLook(icon, e->actname);
    drawBadge(p);
    cell.w(C::KXLabel457)->setString(e->name);
    auto badge = cell.w(C::KXWidget455);
    // The map finds a chain filed under this position. The removal by tag also catches one that
    // the badge still carries from another position, which the lookup would miss.
    if (auto old = chains_.find(p); old != chains_.end()) {
      old->second->removeFromParent();
      chains_.erase(old);
    }
    lists::removeChildrenByTag(*badge, look::kChainTag);
    badge->setScale(1.0f);
    if (e->inUse()) {
      // The icon is hidden and remembered, so that landedInGrid() can show it when the flying
      // picture arrives.
      inUseIcon_ = icon;
      icon->setVisible(false);
    }
    const bool locked = e->locked();
    if (locked) {
      badge->setScaleX(0.9f);
      badge->setScaleY(0.8f);
      // The chain hangs on the badge and is filed by position for shake() and for the unlocking.
      // If no skeleton can be made, the cell is still greyed but has nothing to shake.
      if (auto chain = c.host().skeletonPlayer().createInUI(look::kChainSkeleton,
                                                            look::kChainAnimation, look::kChainX,
                                                            look::kChainY, true)) {
        chain->setTag(look::kChainTag);
        badge->addChild(chain, 1);
        chains_[p] = chain;
      }
    }
    // Set for both states, because the form may still be grey from an earlier fill.
    lists::setBtnGray(cell.w(C::KXWidget453).get(), locked);
    lists::setBtnGray(icon.get(), locked);
  }
  // Marks go on the icons of filed cells, so they are settled once the whole page is in cells_.
  manageMarks();
}

void FabaoScreen::drawBadge(std::int64_t position) {
  auto cellForm = cellOf(position);
  const TreasureEntry* e = fabao().entry(position);
  if (!cellForm || !e) return;
  auto badge = FormOf<Cell>(cellForm).w(C::KXWidget455);
  if (e->inUse()) {
    lists::showPicture(*badge, "buttontpz", look::kInUseBadge);
  } else {
    emptyPicture(*badge);
  }
}

// Brings the marks in line with the entries. Positions whose cells have not been filed are skipped
// and get their mark when fillPage() reaches them. cellMarks_ keeps a second mark from being added
// to the same cell.
void FabaoScreen::manageMarks() {
  const auto& data = fabao().magic_data();
  for (std::int64_t p = 1; p <= data.num; ++p) {
    auto cellForm = cellOf(p);
    const TreasureEntry* e = fabao().entry(p);
    if (!cellForm || !e) continue;
    auto it = cellMarks_.find(p);
    if (e->mark == 1) {
      if (it == cellMarks_.end()) {
        if (auto mark = kit::addExcalmatoryMark(client(), *FormOf<Cell>(cellForm).w(C::KXWidget454),
                                                   look::kCellMarkX, look::kCellMarkY)) {
          cellMarks_[p] = mark;
        }
      }
    } else if (it != cellMarks_.end()) {
      it->second->removeFromParent();
      cellMarks_.erase(it);
    }
  }
}

// Moves the frame by clearing the old cell first. The new cell is found through the page node and
// not through cells_, because pageShown() can call this before fillPage() has filed the page's
// cells.
void FabaoScreen::highlight() {
  if (lastCellForm_) emptyPicture(*FormOf<Cell>(lastCellForm_).w(C::KXWidget221));
  lastCellForm_.reset();
  if (auto node = grid_->pageNode(shownNode_)) {
    const auto items = node->getChildren();
    const auto k = static_cast<std::size_t>(currentIndex_ % look::kCellsPerPage);
    if (k < items.size() && !items[k]->getChildren().empty()) {
      lastCellForm_ = items[k]->getChildren().front();
      lists::showPicture(*FormOf<Cell>(lastCellForm_).w(C::KXWidget221), "ui", look::kCellFrame);
    }
  }
  // cellTouched() compares against this to tell a repeated tap on the same cell.
  lastIndex_ = currentIndex_;
  client().get<ZyhqManager>().zyhq_qiehuan(look::kFragmentRow);
}

void FabaoScreen::showDetail() {
  const std::int64_t position = currentIndex_ + 1;
  const TreasureEntry* e = fabao().entry(position);
  if (!e || !e->desc) return;
  const TreasureDetail& d = *e->desc;
  const bool vip = d.kind == static_cast<std::int64_t>(UnlockKind::VipLevel);
  // Looking at a VIP treasure counts as having seen its hint, so the mark goes at once. For the
  // other kinds the mark stays.
  if (vip && cellMarks_.contains(position)) {
    cellMarks_[position]->removeFromParent();
    cellMarks_.erase(position);
    fabao().markSeen(position);
  }
  const bool locked = e->locked();
  std::string line1 = d.line1, line2 = d.line2;
  int colour = d.color;
  // The order of the cases matters: position 1 gets the initial treasure text whatever its state
  // or kind, and the unlock conditions are reached only by locked treasures. A locked treasure of
  // another kind keeps the lines from its record.
  if (position == 1) {
    line1 = "";
    line2 = kInitialTreasure;
  } else if (!locked) {
    line1 = "";
    line2 = "已经解锁";
  } else if (vip) {
    line1 = "需要VIP等级：" + std::to_string(d.need.value_or(0));
    line2 = kElevenSpaces;
    colour = look::kRed;
  } else if (d.kind == static_cast<std::int64_t>(UnlockKind::Fragments)) {
    // With 3 fragments of 10 the line ends in 3/10 and turns red; with 10 of 10 it keeps the
    // record's colour. Missing numbers count as 0.
    const std::int64_t have = d.have.value_or(0), need = d.need.value_or(0);
    line1 = "需要法宝碎片：" + std::to_string(have) + "/" + std::to_string(need);
    line2 = "(可通过酒馆宝箱获得)";
    if (have < need) colour = look::kRed;
  }
  detail_->show(d, locked, line1, line2, colour);
}

void FabaoScreen::detailFetched(std::int64_t position) {
  // The selection moved on while the detail was fetched: the new one draws itself.
  if (currentIndex_ + 1 != position) return;
  highlight();
  showDetail();
}

void FabaoScreen::cellTouched() {
  client().get<AudioPlayer>().playId(look::kTapSound);
  if (!gridReady_) return;
  // touchedCell_ is the place on the page from 0: page index 1 and place 1 give index 7, which is
  // position 8.
  currentIndex_ = static_cast<std::int64_t>(pageIndex_) * look::kCellsPerPage + touchedCell_;
  const std::int64_t position = currentIndex_ + 1;
  // The detail of this cell was already drawn, so a second tap only shakes the chain.
  if (lastIndex_ == currentIndex_) {
    shake(position);
    return;
  }
  const TreasureEntry* e = fabao().entry(position);
  if (!e) return;
  if (!e->desc) {
    fabao().viewDescOfFabao(whileOpen(&FabaoScreen::detailFetched, position), position);
  } else {
    highlight();
    showDetail();
  }
  shake(position);
}

// Only positions with a chain in chains_ react, so an unlocked treasure does nothing here.
void FabaoScreen::shake(std::int64_t position) {
  auto it = chains_.find(position);
  if (it == chains_.end()) return;
  auto& player = client().host().skeletonPlayer();
  player.setAction(*it->second, look::kChainShake, false);
  player.setRestart(*it->second);
}

void FabaoScreen::unlockOrUse() {
  client().get<AudioPlayer>().playId(look::kTapSound);
  const std::int64_t position = currentIndex_ + 1;
  const TreasureEntry* e = fabao().entry(position);
  if (!e) return;
  // The state and detail from the moment of the tap go along with the callback, because changed()
  // must know what the treasure was before the reply altered it.
  fabao().MagicKeyStateChange2(whileOpen(&FabaoScreen::changed, position, e->state, e->desc),
                               position, e->state);
  guideEvent(upgrade_->form);
}

void FabaoScreen::changed(std::int64_t position, std::int64_t state,
                          std::optional<TreasureDetail> detail) {
  auto& c = client();
  const TreasureEntry* e = fabao().entry(position);
  if (!e) return;
  const bool wasLocked = state == static_cast<std::int64_t>(TreasureState::Locked);
  // -1 matches no UnlockKind, so a locked treasure without a detail takes neither unlocking
  // branch.
  const std::int64_t kind = detail ? detail->kind : -1;
  if (wasLocked && kind == static_cast<std::int64_t>(UnlockKind::Fragments)) {
    // Unlocking with fragments stays on the grid. Only this cell is patched, by taking off its
    // chain and restoring scale and colour, and the page is not filled again.
    fabao().unlockedWithFragments(position);
    auto cellForm = cellOf(position);
    if (auto it = chains_.find(position); it != chains_.end()) {
      it->second->removeFromParent();
      chains_.erase(it);
    }
    detail_->showUnlocked();
    topBar();
    if (cellForm) {
      FormOf<Cell> cell(cellForm);
      cell.w(C::KXWidget455)->setScale(1.0f);
      lists::setBtnGray(cell.w(C::KXWidget453).get(), false);
      auto icon = cell.w(C::KXWidget454);
      lists::setBtnGray(icon.get(), false);
      if (auto unlock = c.host().skeletonPlayer().createInUI(
              look::kUnlockSkeleton, look::kUnlockAnimation, look::kUnlockX, look::kUnlockY, false)) {
        icon->addChild(unlock, 2);
      }
    }
    fillUpgrade(true);
    // The latest hint flags become the treasures' marks.
    c.get<RideHandle>().ExcalmatoryMark();
    manageMarks();
    gridMark();
    return;
  }
  if (wasLocked && kind == static_cast<std::int64_t>(UnlockKind::VipLevel)) {
    Client* cp = &c;
    // The recharge screen opens from the close callback. It captures the client and not this
    // screen, which is closing by then.
    close([cp] {
      cp->get<Openers>().open(openers::Recharge_Main, std::optional<std::int64_t>(0),
                              std::optional<std::int64_t>());
    });
    return;
  }
  // Past this line the treasure was already unlocked, so the reply means it goes into use.
  if (wasLocked) return;
  // currIndex_ is still the old position and is not changed here, so that halfwayBack() can redraw
  // the badge of the treasure replaced.
  fabao().putInUse(currIndex_, position);
  fillCurrentPanel();
  flyBack(position);
}

// ---------------------------------------------------------------- the flights

void FabaoScreen::flyToGrid(const TreasureEntry& entry, int place) {
  auto& c = client();
  // Blocks goToGrid() and onBack() until landedInGrid(); a switch in between would be undone by
  // the toggle halfway.
  canBack_ = false;
  auto fly = w(L::KXWidget48);
  showLook(fly, entry.actname);
  c.host().animationPlayer().setHoldFrameID(*fly, 0);
  fly->setScale(look::kPictureScale);
  fly->setPosition(look::kPicturePlace);
  fly->setVisible(true);
  // The move and the scaling run side by side. The scaling has two halves: the view changes
  // between them, and the landing call follows the second, when the picture is back to scale 1.
  fly->runAction(actions::spawn(
      {actions::moveTo(look::kFlight, look::kCellPlaces[place - 1]),
       actions::sequence({actions::scaleTo(look::kHalfScale, look::kMidScale),
                          actions::call(c.guard(), whileOpen(&FabaoScreen::halfwayToGrid)),
                          actions::scaleTo(look::kHalfScale, 1.0f),
                          actions::call(c.guard(), whileOpen(&FabaoScreen::landedInGrid))})}));
}

void FabaoScreen::halfwayToGrid() { toggleView(); }

void FabaoScreen::landedInGrid() {
  w(L::KXWidget48)->setVisible(false);
  if (inUseIcon_) inUseIcon_->setVisible(true);
  canBack_ = true;
}

void FabaoScreen::flyBack(std::int64_t position) {
  auto& c = client();
  const TreasureEntry* e = fabao().entry(position);
  if (!e) return;
  // Hidden so that the picture seems to lift off from its cell; halfwayBack() shows it again.
  if (auto cellForm = cellOf(position)) FormOf<Cell>(cellForm).w(C::KXWidget454)->setVisible(false);
  auto fly = w(L::KXWidget48);
  showLook(fly, e->actname);
  c.host().animationPlayer().setHoldFrameID(*fly, 0);
  // No scale is set here: this widget ended its flight to the grid at scale 1, and the actions
  // below bring it back to kPictureScale.
  fly->setPosition(look::kCellPlaces[cellPlace(position) - 1]);
  fly->setVisible(true);
  fly->runAction(actions::spawn(
      {actions::moveTo(look::kFlight, look::kPicturePlace),
       actions::sequence({actions::scaleTo(look::kHalfScale, look::kMidScale),
                          actions::call(c.guard(), whileOpen(&FabaoScreen::halfwayBack, position)),
                          actions::scaleTo(look::kHalfScale, look::kPictureScale),
                          actions::call(c.guard(), whileOpen(&FabaoScreen::landedBack))})}));
}

void FabaoScreen::halfwayBack(std::int64_t position) {
  auto cellForm = cellOf(position);
  if (cellForm) {
    auto icon = FormOf<Cell>(cellForm).w(C::KXWidget454);
    icon->setVisible(true);
    // The remembered icon follows the treasure now in use, in place of the old one's.
    inUseIcon_ = icon;
  }
  toggleView();
  // Both badges are redrawn, the old position to lose the in-use picture and the new one to gain
  // it. A position without a filed cell is skipped.
  drawBadge(currIndex_);
  drawBadge(position);
}

void FabaoScreen::landedBack() {
  w(L::KXWidget48)->setVisible(false);
  current_->showPicture(true);
}

// ---------------------------------------------------------------- the frame's buttons

void FabaoScreen::onBack(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(look::kTapSound);
  if (!canBack_) return;
  toggleView();
  // This way back has no flight, so the panel's picture is shown at once instead of on landing.
  current_->showPicture(true);
  guideEvent(upgrade_->form);
}

void FabaoScreen::onMore(host::WidgetEvent) {
  auto& jump = client().get<GlobleManager>();
  // The button leads to where the resource in the top bar comes from: the qiling sources in the
  // upgrade view, the tavern for fragments in the grid view.
  if (view_ == View::Upgrade) {
    jump.quickentry(self(), GlobleManager::JumpMode::CloseCaller, QuickEntryId::ResourceSources,
                    {Value(look::kQilingResource)});
  } else {
    jump.quickentry(self(), GlobleManager::JumpMode::CloseCaller, QuickEntryId::Tavern);
  }
}

void FabaoScreen::onRecharge(host::WidgetEvent) {
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId::Recharge);
}

void FabaoScreen::onClose(host::WidgetEvent) {
  endBarAnimation();
  close();
}

}  // namespace pilgrim::treasure
