/*
 * Runs the mount screen, which swaps between the ridden mount with its level-up panel and the
 * paged list of shapes with its detail panel. MountScreen owns the four panels, and they share its
 * state through owner(): the chosen and last drawn positions, the page on show, the details
 * fetched and two gates that refuse taps while the figure flies. Opening the list sends a request
 * whose completion fills the pages and starts the flight; going back reverses the flight and
 * empties the fetched set. List positions count from 1, while shownPage and the touched cell count
 * from 0.
 */
#include "treasure/mount_screen.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/countdown.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/picture_service.h"
#include "framework/effects/zyhq_manager.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "messages/roll_messages.h"

namespace pilgrim::treasure {

namespace {

namespace look = mount_look;
using M = layouts::zuoqi;
using L1 = layouts::zuoqiLeft1;
using R1 = layouts::zuoqiRight1;
using L2 = layouts::zuoqiLeft2;
using R2 = layouts::zuoqiRight2;
using C = layouts::zuoqi2;

// The order of the labels is the order of c_shuxing: label k shows value k, so moving an entry
// here puts a number under the wrong caption.
constexpr WidgetName<R1> kLevelValues[kRideValues] = {R1::KXLabel178, R1::KXLabel179, R1::KXLabel180,
                                                      R1::KXLabel181, R1::KXLabel182, R1::KXLabel183,
                                                      R1::KXLabel184, R1::KXLabel185};
constexpr WidgetName<R2> kShapeValues[kRideValues] = {R2::KXLabel249, R2::KXLabel250, R2::KXLabel251,
                                                      R2::KXLabel252, R2::KXLabel253, R2::KXLabel254,
                                                      R2::KXLabel255, R2::KXLabel256};
constexpr WidgetName<L2> kDots[4] = {L2::KXWidget288, L2::KXWidget292, L2::KXWidget293,
                                     L2::KXWidget440};
// These are hidden as the list opens, so the mount panel shows little besides its flying figure,
// and they return in backToMount.
constexpr WidgetName<L1> kHiddenInShapes[4] = {L1::KXWidget194, L1::KXWidget99, L1::KXWidget127,
                                               L1::KXWidget420};

// Rounds up: at six cells a page, 13 shapes give (13 + 5) / 6 = 3 pages, 12 give 2 and an empty
// list gives 0.
int pagesOf(std::size_t shapes) {
  return static_cast<int>((shapes + look::kCellsPerPage - 1) / look::kCellsPerPage);
}
// The page (from 1) of list position n, and n's cell within it (1-6).
int pageOf(int n) { return (n + look::kCellsPerPage - 1) / look::kCellsPerPage; }
// Position 8 is on page 2, so its cell is 8 - 6 = 2; position 6 is still on page 1 and gives 6.
// The result indexes kCellPlaces once 1 is taken off.
int cellWithinPage(int n) { return n - look::kCellsPerPage * (pageOf(n) - 1); }

// A server-given sheet shows only under a plain name.
void showFigure(Client& c, host::Widget& widget, const RidePicture& p, std::optional<float> scale) {
  if (!p.actorname.empty() && acceptPlainName(c, "mount figure", p.actorname)) {
    lists::showPicture(widget, PictureSpec{static_cast<int>(p.actionId), p.actorname}, scale);
  } else {
    // An empty or refused name is passed on as no picture rather than skipped, because cell forms
    // are reused and the widget may still hold another shape's figure.
    lists::showPicture(widget, std::nullopt);
  }
}

// Lasts as long as the figure's flight, so a panel is fully opaque at about the moment the figure
// lands.
void fadeIn(host::Widget& form) {
  form.setOpacity(0);
  form.runAction(actions::fadeTo(look::kFlight, 255));
}

// The cell form of an item of a page node: the item's first child.
host::WidgetPtr itemCell(const host::WidgetPtr& node, int item) {
  // Gives null for a missing node, an item outside the page (negative ones included) and an item
  // without children. shownCell relies on this when its position is not on the page shown.
  if (!node) return nullptr;
  auto items = node->getChildren();
  if (item < 0 || item >= static_cast<int>(items.size())) return nullptr;
  auto kids = items[static_cast<std::size_t>(item)]->getChildren();
  return kids.empty() ? nullptr : kids.front();
}

}  // namespace

// Gives the dots to use, numbered from 1 as in kDots, in page order: two pages use dots 2 and 3,
// so page 1 lights dot 2. No pages, or more than four, give an empty list, and then markDot lights
// nothing.
std::vector<int> mountPageDots(int pages) {
  switch (pages) {
    case 1: return {2};
    case 2: return {2, 3};
    case 3: return {1, 2, 3};
    case 4: return {1, 2, 3, 4};
    default: return {};
  }
}

// ---------------------------------------------------------------- the screen

void MountScreen::bind(Binder<MountScreen, Layout>& b) {
  b.touch(M::KXWidget260, TouchEvent::UpInside, "Ride_GetGold", &MountScreen::onGold);
  b.touch(M::KXWidget308, TouchEvent::UpInside, "Ride_getFruit", &MountScreen::onResource);
  b.touch(M::KXWidget696, TouchEvent::UpInside, "ride_ReturnBack", &MountScreen::onReturn);
  b.touch(M::KXWidget296, TouchEvent::UpInside, "ride_KXWidget296_Widget_Event_TouchUpInside",
          &MountScreen::onClose);
}

void MountScreen::Ride_Main(Client& client) { open(client); }

RideHandle& MountScreen::ride() const { return client().get<RideHandle>(); }

void MountScreen::onOpen() {
  auto& c = client();
  c.get<ZyhqManager>().attach(*this, w(M::KXWidget308));
  // The list panel under the mount panel: the mount panel is drawn above it.
  left2_ = addPage<ShapesPanel>(w(M::KXWidget309));
  left1_ = addPage<MountPanel>(w(M::KXWidget309));
  right1_ = addPage<LevelPanel>(w(M::KXWidget310));
  right2_ = addPage<ShapePanel>(w(M::KXWidget310));
  // Without one of the panels the opening ends here, before follow(), so change events are not
  // subscribed to for a half-built screen.
  if (!left1_ || !left2_ || !right1_ || !right2_) return;
  left2_->form->getParent()->reorderChild(*left2_->form, 4);
  left1_->form->getParent()->reorderChild(*left1_->form, 5);
  w(M::KXWidget696)->setVisible(false);
  left2_->form->setVisible(false);
  right2_->form->setVisible(false);
  // Has to come before the detail panel's first draw, which shifts the two lines away from the
  // places remembered here.
  right2_->rememberLines();
  left2_->bindCells();
  // The mount panel goes first because its draw refreshes the top bar, and with it the fruit count
  // that the level panel compares with the cost.
  left1_->draw();
  right1_->draw();
  c.get<ZyhqManager>().zyhq_qiehuan(look::kFruitRow);
  view = 1;
  listGate = actionGate = true;
  batchPictures();
  follow(ride().changes);
}

// The main form's background pieces and the two right panels' own pictures, each in a batch
// behind its children.
void MountScreen::batchPictures() {
  auto& batches = client().get<BatchTools>();
  batches.addBatchByTags(batches.obtainNewBatch(this), form,
                         {M::KXWidget2.desc(), M::KXWidget296.desc()}, w(M::KXWidget2).ptr());
  right1_->batch(batches);
  right2_->batch(batches);
}

void LevelPanel::batch(BatchTools& batches) {
  batches.addBatchByTags(batches.obtainNewBatch(&owner()), form,
                         {R1::KXWidget170.desc(), R1::KXWidget563.desc(), R1::KXWidget191.desc(),
                          R1::KXWidget196.desc()},
                         w(R1::KXWidget170).ptr());
}

void ShapePanel::batch(BatchTools& batches) {
  batches.addBatchByTags(batches.obtainNewBatch(&owner()), form,
                         {R2::KXWidget230.desc(), R2::KXWidget658.desc()}, w(R2::KXWidget230).ptr());
}

host::Point MountPanel::figureHome() const { return w(L1::KXWidget116)->getPosition(); }

void MountPanel::showControls(bool shown) {
  for (const auto& name : kHiddenInShapes) w(name)->setVisible(shown);
}

// Scaling and moving run side by side, and `landed` runs when the move ends. Without `from` the
// figure starts where it stands; with it, it starts there at half size. Stopping the running
// actions also drops the landing call of a flight not yet finished, so a gate that waits for that
// call would stay shut.
void MountPanel::flyFigure(std::optional<host::Point> from, host::Point to, float scale,
                           host::ActionPtr landed) {
  auto figure = w(L1::KXWidget116);
  figure->stopAllActions();
  if (from) {
    figure->setScale(0.5f);
    figure->setPosition(*from);
  }
  figure->runAction(actions::spawn(
      {actions::scaleTo(look::kFlight, scale),
       actions::sequence({actions::moveTo(look::kFlight, to), std::move(landed)})}));
}

// Shapes draws nothing here, since the list is drawn when the request that opens it completes.
// Marks touches the cells drawn so far and the list button's own mark.
void MountScreen::redraw(const RideChange& what) {
  if (!left1_) return;
  switch (what) {
    case RideChange::Follow:
      left1_->followAnswered();
      break;
    case RideChange::Marks:
      left2_->drawMarks();
      left1_->showListMark(ride().anyMark());
      break;
    case RideChange::Shapes:
      break;
  }
}

// Gold and fruit are re-read in both modes. Mode 1 shows the fruit in the second field; any other
// mode shows the ridden mount's fragments with their picture.
void MountScreen::topBar(int mode) {
  std::tie(gold_, fruit_) = ride().getGoldFruit();
  w(M::KXLabel259)->setString(formats::ReturnNumStrByNum(static_cast<double>(gold_)));
  if (mode == 1) {
    w(M::KXLabel257)->setString(formats::ReturnNumStrByNum(static_cast<double>(fruit_)));
    lists::setPicture(w(M::KXWidget261).get(), "ui", look::kFruitPicture);
  } else {
    w(M::KXLabel257)->setString(
        formats::ReturnNumStrByNum(static_cast<double>(ride().ride_data().piece)));
    lists::setPicture(w(M::KXWidget261).get(), "ui", look::kFragmentPicture);
  }
}

void MountScreen::openShapes() {
  // A ridden mount the list lacks has no cell to fly to: the screen stays on the mount.
  if (ride().Return_Current_Id() == 0) {
    client().log().line("mount: the ridden mount is not among the shapes; the list stays closed");
    return;
  }
  // Asks for the ridden mount's detail first, so the detail panel has something to draw when the
  // list appears; the view changes in the completion, not here.
  ride().sendViewListRight(whileOpen(&MountScreen::chosenFromList), ride().ride_data().id);
}

void MountScreen::chosenFromList() {
  // The position is looked up again, because the list may have changed while the request was out.
  // For position 8 of 13 shapes: pages is 3, q is 2, shownPage is 1 and cellFlag is 2.
  const int p = ride().Return_Current_Id();
  if (p == 0 || !ride().ride_list()) {
    client().log().line("mount: the ridden mount is not among the shapes; the list stays closed");
    return;
  }
  // Both are set to the ridden mount, so a tap on its cell straight after opening shakes or
  // fetches nothing new: onCell sees the position as already drawn.
  index = lastIndex = p;
  const int pages = pagesOf(ride().ride_list()->entries.size());
  const int q = pageOf(p);
  shownPage = q - 1;
  cellFlag = cellWithinPage(p);
  // Read before the flight starts, while the figure still stands at its resting place; backToMount
  // flies it back to this point.
  figureHome_ = left1_->figureHome();
  left2_->showPages(pages, shownPage);
  left2_->markDot(q);
  right2_->draw(p, false);
  right1_->form->setVisible(false);
  right2_->form->setVisible(true);
  fadeIn(*right2_->form);
  // Form1 to form2: the figure flies into the ridden mount's cell.
  auto& c = client();
  topBar(2);
  c.get<ZyhqManager>().zyhq_qiehuan(look::kFragmentRow);
  view = 2;
  left1_->showControls(false);
  left2_->form->setVisible(true);
  // The cell's own picture and its ridden badge stay hidden while the figure is in the air, or the
  // mount would be seen twice. flownOut brings them back.
  left2_->showCellFigure(index, false, false);
  // Shut until flownOut, so unlock or ride cannot start a second flight during this one.
  actionGate = false;
  left1_->flyFigure(std::nullopt, look::kCellPlaces[cellFlag - 1], 0.5f,
                    actions::call(c.guard(), whileOpen(&MountScreen::flownOut, cellFlag)));
  fadeIn(*left2_->form);
}

// The flying copy has arrived: the cell shows its own picture, the mount panel disappears and the
// return button comes up. If the position is no longer in the list, the badge is left as it was.
void MountScreen::flownOut(int) {
  const auto* s = ride().shapeAt(index);
  left2_->showCellFigure(index, true, s ? std::optional<bool>(s->flag == kShapeRidden) : std::nullopt);
  left1_->form->setVisible(false);
  w(M::KXWidget696)->setVisible(true);
  actionGate = true;
}

// Emptying `fetched` makes the next visit ask for the details anew. `cell` is clamped to 1-6
// because it indexes kCellPlaces, and listGate stays shut until flownBack.
void MountScreen::backToMount(int cell) {
  auto& c = client();
  fetched.clear();
  topBar(1);
  c.get<ZyhqManager>().zyhq_qiehuan(look::kFruitRow);
  view = 1;
  listGate = false;
  left2_->form->setVisible(false);
  left1_->form->setVisible(true);
  w(M::KXWidget696)->setVisible(false);
  left1_->showControls(true);
  left1_->flyFigure(look::kCellPlaces[std::clamp(cell, 1, look::kCellsPerPage) - 1], figureHome_,
                    1.0f, actions::call(c.guard(), whileOpen(&MountScreen::flownBack)));
  fadeIn(*left1_->form);
}

void MountScreen::flownBack() { listGate = true; }

// Runs when a change of shape completes, and directly when the chosen shape is already ridden. The
// record is updated first because both draws read it. The figure flies from cellFlag, the cell of
// the shape last drawn in the detail panel.
void MountScreen::rideShape(int n) {
  ride().ridden(n);
  right1_->draw();
  left1_->draw();
  right1_->form->setVisible(true);
  fadeIn(*right1_->form);
  right2_->form->setVisible(false);
  left2_->removeUnlock();
  backToMount(cellFlag);
}

void MountScreen::onGold(host::WidgetEvent) {
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId::Recharge);
}

// The button follows the view: from the mount it leads to the sources of the fruit, from the list
// to the tavern. The list is dropped first, as in onClose.
void MountScreen::onResource(host::WidgetEvent) {
  ride().dropList();
  auto& gm = client().get<GlobleManager>();
  if (view == 1) {
    gm.quickentry(self(), GlobleManager::JumpMode::CloseCaller, QuickEntryId::ResourceSources,
                  {Value(look::kFruitResource)});
  } else {
    gm.quickentry(self(), GlobleManager::JumpMode::CloseCaller, QuickEntryId::Tavern);
  }
}

void MountScreen::onReturn(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(look::kTapSound);
  left2_->removeUnlock();
  right1_->form->setVisible(true);
  fadeIn(*right1_->form);
  right2_->form->setVisible(false);
  // Going back without riding flies the figure from the ridden mount's cell, not the chosen one:
  // position 8 starts from cell 2. Without a position in the list it starts from cell 1.
  const int p = ride().Return_Current_Id();
  backToMount(p > 0 ? cellWithinPage(p) : 1);
}

void MountScreen::onClose(host::WidgetEvent) {
  ride().dropList();
  close();
}

// ---------------------------------------------------------------- the mount panel

void MountPanel::bind(Binder<MountPanel, Layout>& b) {
  b.touch(L1::KXWidget127, TouchEvent::UpInside, "ride_KXWidget127_Widget_Event_TouchUpInside",
          &MountPanel::onList);
  // Drags and releases are taken outside the track as well as inside, so a finger that slides off
  // still moves the knob and lets it settle.
  b.touch(L1::KXWidget259, TouchEvent::Down, "ride_ChangeFollow_touch", &MountPanel::onKnobDown);
  b.touch(L1::KXWidget259, TouchEvent::DragInside, "ride_ChangeFollow_draginside",
          &MountPanel::onKnobDrag);
  b.touch(L1::KXWidget259, TouchEvent::DragOutside, "ride_ChangeFollow_dragoutside",
          &MountPanel::onKnobDrag);
  b.touch(L1::KXWidget259, TouchEvent::UpInside, "ride_ChangeFollow_upinside", &MountPanel::onKnobUp);
  b.touch(L1::KXWidget259, TouchEvent::UpOutside, "ride_ChangeFollow_upoutside",
          &MountPanel::onKnobUp);
  b.touch(L1::KXWidget259, TouchEvent::DownUpNoDrag, "ride_ChangeFollow_upnodrag",
          &MountPanel::onTrackTap);
}

void MountPanel::draw() {
  auto& c = client();
  owner().topBar(1);
  // Measured before placeOf below, which needs the track's and the knob's sizes.
  followSwitch_.measure(*w(L1::KXWidget259), *w(L1::KXWidget261));
  const RideRecord& r = owner().ride().ride_data();
  if (r.active == 0) w(L1::KXWidget10)->setVisible(false);
  followLook(r.follow_flag);
  // Drawing puts the knob in place at once; the slide is kept for followAnswered and for a refused
  // request in decide.
  w(L1::KXWidget261)->setPosition({followSwitch_.placeOf(r.follow_flag == 1 ? 1 : 0), 0});
  showFigure(c, *w(L1::KXWidget116), r.actor, look::kFigureScale);
  showFigure(c, *w(L1::KXWidget195), r.actor1, look::kFigureScale);
}

// State 1 is on and any other value looks off, the same test that places the knob.
void MountPanel::followLook(std::int64_t state) {
  lists::setPicture(w(L1::KXWidget261).get(), "ui", state == 1 ? look::kKnobOn : look::kKnobOff);
  w(L1::KXWidget419)->setVisible(state == 1);
}

void MountPanel::followAnswered() {
  const std::int64_t state = owner().ride().ride_data().follow_flag;
  followLook(state);
  followSwitch_.moveKnob(*w(L1::KXWidget261), state == 1 ? 1 : 0, look::kKnobSlide);
}

void MountPanel::showListMark(bool on) { w(L1::KXWidget10)->setVisible(on); }

void MountPanel::onKnobDown(host::WidgetEvent ev) {
  if (followSwitch_.press(*w(L1::KXWidget259), *w(L1::KXWidget261), ev)) {
    client().get<AudioPlayer>().playId(look::kTapSound);
  }
}

void MountPanel::onKnobDrag(host::WidgetEvent ev) {
  followSwitch_.drag(*w(L1::KXWidget259), *w(L1::KXWidget261), ev);
}

void MountPanel::onKnobUp(host::WidgetEvent ev) {
  if (auto asked = followSwitch_.release(*w(L1::KXWidget259), ev)) decide(*asked);
}

void MountPanel::onTrackTap(host::WidgetEvent) {
  decide(owner().ride().ride_data().follow_flag == 0 ? 1 : 0);
}

// When a request does go out the knob is not moved here; the answer arrives as RideChange::Follow
// and followAnswered slides it. The comparison stands first so that asking for the state already
// held sends no toggle.
void MountPanel::decide(std::int64_t wanted) {
  auto& ride = owner().ride();
  const std::int64_t now = ride.ride_data().follow_flag;
  // The same state, or a toggle still out: the knob goes back to the side of the state held.
  if (now == wanted || !ride.sendFollow(wanted, {})) {
    followSwitch_.moveKnob(*w(L1::KXWidget261), now == 1 ? 1 : 0, look::kKnobSlide);
  }
}

void MountPanel::onList(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(look::kTapSound);
  // Opening the list while the figure still flies back would record a point in mid-air as its
  // home, and later flights would end there.
  if (!owner().listGate) return;
  owner().openShapes();
}

// ---------------------------------------------------------------- the level-up panel

void LevelPanel::bind(Binder<LevelPanel, Layout>& b) {
  b.touch(R1::KXWidget191, TouchEvent::UpInside, "ride_LevelUp", &LevelPanel::onLevelUp);
  b.touch(R1::KXWidget196, TouchEvent::UpInside, "ride_LevelUpOneKey", &LevelPanel::onOneKey);
}

void LevelPanel::draw() {
  const RideRecord& r = owner().ride().ride_data();
  // An absent cost means the highest level. The cost turns red only when it exceeds the fruit
  // held: 50 fruit against a cost of 50 stays white, 49 turns it red.
  if (r.cost1) {
    lists::showText(*w(R1::KXLabel575), std::to_string(*r.cost1),
                    owner().fruit() < *r.cost1 ? look::kRed : look::kWhite);
    w(R1::KXWidget573)->setVisible(true);
    w(R1::KXWidget563)->setVisible(true);
  } else {
    w(R1::KXLabel575)->setString(look::kTop);
    atTop_ = true;
  }
  // atTop_ is not cleared here, so a later draw with a cost leaves the buttons grey and without
  // touches.
  if (atTop_) {
    for (const auto& b : {R1::KXWidget191, R1::KXWidget196}) {
      lists::setBtnGray(w(b).get(), true);
      w(b)->setTouchEnabled(false);
    }
  }
  w(R1::KXLabel504)->setString(std::to_string(r.lv) + look::kLevelSuffix);
  for (int k = 0; k < kRideValues; ++k) {
    w(kLevelValues[k])->setString(std::to_string(r.c_shuxing[static_cast<std::size_t>(k)]));
  }
}

void LevelPanel::onLevelUp(host::WidgetEvent) {
  owner().ride().sendLevelUp(whileOpen(&LevelPanel::levelled), 0);
}

// Differs from onLevelUp only in the final argument; both end in levelled().
void LevelPanel::onOneKey(host::WidgetEvent) {
  owner().ride().sendLevelUp(whileOpen(&LevelPanel::levelled), 1);
}

void LevelPanel::levelled() {
  auto& c = client();
  c.get<AudioPlayer>().playId(look::kLevelSound);
  c.get<Effects>().UpSkeletonAnimation(owner().self(), success_, {}, look::kSuccessSkeleton,
                                       look::kSuccessAnimation, look::kSuccessX, look::kSuccessY,
                                       false);
  // The top bar comes before draw(), so that the cost's colour is judged against the fruit left
  // after the upgrade.
  owner().topBar(1);
  draw();
}

// ---------------------------------------------------------------- the shapes panel

void ShapesPanel::bind(Binder<ShapesPanel, Layout>& b) {
  b.pageExchange(L2::KXBackpackNew766.name, "ride_KXBackpackNew766_Event_Page",
                 &ShapesPanel::onPage);
  b.listIndex(L2::KXBackpackNew766, "ride_KXBackpackNew766_Event_Backpack", &ShapesPanel::onItem);
}

void ShapesPanel::bindCell(Binder<ShapesPanel, Cell>& b) {
  b.touch(C::KXWidget753, TouchEvent::DownUpNoDrag, "ride_SelectRide", &ShapesPanel::onCell);
}

// The view has three page nodes that take turns showing pages, so a cell is bound once and carries
// no list position; onCell works the position out from the touch.
void ShapesPanel::bindCells() {
  auto view = w(L2::KXBackpackNew766);
  for (int node = 0; node < 3; ++node) {
    auto bag = view->getNodeById(node);
    if (!bag) continue;
    for (const auto& item : bag->getChildren()) {
      auto kids = item->getChildren();
      if (!kids.empty()) bindTo(FormOf<Cell>(kids.front()), &ShapesPanel::bindCell);
    }
  }
}

// `pages` is a count and `shown` is from 0, while resetPageIndex takes a page from 1: shown 1
// becomes 2. dots_ is set first because markDot reads it. A single page does not bounce, and with
// no pages there is no index to reset.
void ShapesPanel::showPages(int pages, int shown) {
  dots_ = mountPageDots(pages);
  // With more pages than dots, the dots stay as they are and none lights.
  if (pages <= 4) {
    for (int k = 1; k <= 4; ++k) {
      w(kDots[k - 1])->setVisible(std::find(dots_.begin(), dots_.end(), k) != dots_.end());
    }
  } else {
    for (const auto& d : kDots) lists::setPicture(w(d).get(), "ui", look::kDot);
  }
  auto view = w(L2::KXBackpackNew766);
  view->setBounceable(pages > 1);
  view->initPags(pages);
  if (pages > 0) view->resetPageIndex(shown + 1);
}

// `page` counts from 1, and entry k of dots_ stands for page k + 1. With two pages dots_ is {2,
// 3}, so page 2 lights dot 3 and darkens dot 2.
void ShapesPanel::markDot(int page) {
  for (std::size_t k = 0; k < dots_.size(); ++k) {
    lists::setPicture(w(kDots[dots_[k] - 1]).get(), "ui",
                      static_cast<int>(k) + 1 == page ? look::kDotShown : look::kDot);
  }
}

// Finds the form that last drew position n, on whichever node it lies. Null when the position has
// not been drawn or its form has passed to another position.
host::WidgetPtr ShapesPanel::cellOf(int n) const {
  auto it = cells_.find(n);
  return it == cells_.end() ? nullptr : it->second;
}

void ShapesPanel::showCellFigure(int n, bool figure, std::optional<bool> ridden) {
  if (auto cell = shownCell(n)) {
    FormOf<Cell> f(cell);
    f.w(C::KXWidget754)->setVisible(figure);
    if (ridden) f.w(C::KXWidget755)->setVisible(*ridden);
  }
}

// The state is given rather than read from the record: it clears the grey and the ridden badge.
// cellLook makes no chain for it.
void ShapesPanel::showOwned(int n) {
  if (auto cell = cellOf(n)) cellLook(cell, kShapeOwned, n);
}

// Looks through the page node on show, not through cells_. With shownPage 1, position 8 gives item
// 8 - 6 - 1 = 1, the second; position 3 gives -4, and so null.
host::WidgetPtr ShapesPanel::shownCell(int n) const {
  return itemCell(w(L2::KXBackpackNew766)->getNodeById(1),
                  n - look::kCellsPerPage * owner().shownPage - 1);
}

// Stores the touch for onCell, whose own event is not used for a position; this has to run before
// it. The page is kept with the cell, so both belong to the same touch.
void ShapesPanel::onItem(host::WidgetEvent ev) {
  if (ev.index < 0) return;
  touchedCell_ = ev.index;
  touchedPage_ = w(L2::KXBackpackNew766)->getCurrentIndex();
  owner().shownPage = touchedPage_;
}

// The node to fill and the page it is to show come from the event and may differ from the page in
// view, which is why the dot follows getCurrentIndex() instead.
void ShapesPanel::onPage(host::WidgetEvent ev) {
  auto view = w(L2::KXBackpackNew766);
  owner().shownPage = view->getCurrentIndex();
  drawPage(view->getNodeById(ev.nodeId), ev.index);
}

void ShapesPanel::drawPage(const host::WidgetPtr& node, int page) {
  markDot(w(L2::KXBackpackNew766)->getCurrentIndex() + 1);
  const auto& list = owner().ride().ride_list();
  if (!node || !list || page < 0 || page > pagesOf(list->entries.size())) return;
  for (int i = 1; i <= look::kCellsPerPage; ++i) {
    // Page 1 covers positions 7 to 12. Positions past the end of the list are drawn too, as empty
    // cells.
    const int n = look::kCellsPerPage * page + i;
    auto cell = itemCell(node, i - 1);
    if (!cell) continue;
    // A cell form shows one position at a time: the one it showed before lets it go.
    for (auto it = cells_.begin(); it != cells_.end();) {
      it = it->second == cell && it->first != n ? cells_.erase(it) : std::next(it);
    }
    cells_[n] = cell;
    drawCell(cell, n);
  }
}

void ShapesPanel::drawCell(const host::WidgetPtr& cell, int n) {
  FormOf<Cell> f(cell);
  auto holder = f.w(C::KXWidget756);
  // The form may still carry the chain of the position it showed before. The chains themselves are
  // kept in lockChains_, so this position's own is put back below instead of being made again.
  holder->removeAllChildren();
  const RideShape* s = owner().ride().shapeAt(n);
  if (!s) {
    lists::setPicture(f.w(C::KXWidget754).get(), "ui", look::kEmptyCell);
    f.w(C::KXWidget754)->setGray(false);
    f.w(C::KXLabel758)->setString(look::kSoon);
    f.w(C::KXWidget755)->setVisible(false);
    f.w(C::KXWidget19)->setVisible(false);
    lists::setPicture(f.w(C::KXWidget753).get(), "ui", look::kCell);
    return;
  }
  cell->setVisible(true);
  showFigure(client(), *f.w(C::KXWidget754), s->actor, std::nullopt);
  f.w(C::KXLabel758)->setString(s->name);
  if (auto chain = lockChains_.find(n); chain != lockChains_.end() && chain->second) {
    holder->addChild(chain->second);
  }
  cellLook(cell, s->flag, n);
  f.w(C::KXWidget19)->setVisible(s->GT != 0);
}

void ShapesPanel::cellLook(const host::WidgetPtr& cell, std::int64_t state, int n) {
  FormOf<Cell> f(cell);
  f.w(C::KXWidget755)->setVisible(state == kShapeRidden);
  f.w(C::KXWidget754)->setGray(state == kShapeLocked);
  // A chain is made once for each locked position. If the skeleton cannot be created nothing is
  // stored, and the next draw of the cell tries again.
  if (state == kShapeLocked && !lockChains_.count(n)) {
    if (auto chain = client().host().skeletonPlayer().createInUI(
            look::kLockSkeleton, look::kLockAnimation, look::kLockX, look::kLockY, false)) {
      auto holder = f.w(C::KXWidget756);
      holder->addChild(chain);
      holder->setScaleX(0.9f);
      holder->setScaleY(0.8f);
      lockChains_[n] = chain;
    }
  }
  lists::setPicture(f.w(C::KXWidget753).get(), "ui",
                    n == owner().index ? look::kCellChosen : look::kCell);
}

void ShapesPanel::drawMarks() {
  for (const auto& [n, cell] : cells_) {
    const RideShape* s = owner().ride().shapeAt(n);
    // A form that is no longer live, or a position the list no longer has, is passed over.
    if (s && cell->isLive()) FormOf<Cell>(cell).w(C::KXWidget19)->setVisible(s->GT != 0);
  }
}

// The previous cell is reset first, so when both positions are the same the cell ends up chosen. A
// cell not drawn now needs nothing: cellLook compares with `index` when it is drawn.
void ShapesPanel::highlight(int previous, int chosen) {
  if (auto c = cellOf(previous)) lists::setPicture(FormOf<Cell>(c).w(C::KXWidget753).get(), "ui", look::kCell);
  if (auto c = cellOf(chosen)) {
    lists::setPicture(FormOf<Cell>(c).w(C::KXWidget753).get(), "ui", look::kCellChosen);
  }
}

void ShapesPanel::shakeLock(int n) {
  auto it = lockChains_.find(n);
  if (it == lockChains_.end() || !it->second) return;
  auto& anim = client().host().skeletonPlayer();
  anim.setAction(*it->second, look::kLockShake, false);
  anim.setTime(*it->second, 0, 1);
}

// The map entry has to go along with the widget, or drawCell would hang the chain on the unlocked
// shape again.
void ShapesPanel::dropLock(int n) {
  auto it = lockChains_.find(n);
  if (it == lockChains_.end()) return;
  if (it->second && it->second->getParent()) it->second->removeFromParent();
  lockChains_.erase(it);
}

// Can be called at any time, also with nothing playing: on return, on riding, before a new unlock
// and when the animation ends.
void ShapesPanel::removeUnlock() {
  unlockWatch_.stop();
  if (unlockPlayer_ && unlockPlayer_->getParent()) unlockPlayer_->removeFromParent();
  unlockPlayer_.reset();
}

void ShapesPanel::playUnlock(int n) {
  removeUnlock();
  auto cell = cellOf(n);
  if (!cell) return;
  auto player = client().host().skeletonPlayer().createInUI(
      look::kUnlockSkeleton, look::kUnlockAnimation, look::kUnlockX, look::kUnlockY, false);
  if (!player) return;
  FormOf<Cell>(cell).w(C::KXWidget753)->addChild(player);
  unlockPlayer_ = player;
  // The effect is taken away by polling: the watch asks on each tick whether the animation is
  // over.
  unlockWatch_.start(0, whileOpen(&ShapesPanel::unlockTick));
}

void ShapesPanel::unlockTick(double) {
  // A player that is gone or no longer live also ends the watch, and isOver is asked only about a
  // live one.
  if (unlockPlayer_ && unlockPlayer_->isLive() &&
      !client().host().skeletonPlayer().isOver(*unlockPlayer_)) {
    return;
  }
  removeUnlock();
}

void ShapesPanel::onCell(host::WidgetEvent) {
  auto& c = client();
  c.get<AudioPlayer>().playId(look::kTapSound);
  auto& screen = owner();
  // Cell 1 (from 0) on page 1 gives 1 + 6 + 1 = 8.
  const int n = touchedCell_ + look::kCellsPerPage * touchedPage_ + 1;
  const RideShape* s = screen.ride().shapeAt(n);
  if (!s) {
    c.get<RollMessages>().msgBoxRoll_main(look::kSoon, 0);
    return;
  }
  // `index` moves at once, while lastIndex waits for chosen(). Until a detail arrives the two
  // differ, and the action button keeps working on the shape whose detail is shown.
  screen.index = n;
  if (n != screen.lastIndex) {
    if (!screen.fetched.count(n)) {
      screen.ride().sendViewListRight(whileOpen(&ShapesPanel::chosen, n, true), s->id);
    } else {
      chosen(n, false);
    }
  }
  shakeLock(n);
}

// `first` is true when a request brought the detail, false when it was already fetched on this
// visit. lastIndex is updated after highlight, which needs the old value to reset the previous
// cell.
void ShapesPanel::chosen(int n, bool first) {
  auto& screen = owner();
  if (first) screen.fetched.insert(n);
  highlight(screen.lastIndex, n);
  screen.cellFlag = cellWithinPage(n);
  screen.right2().draw(n, false);
  screen.lastIndex = n;
  const RideShape* s = screen.ride().shapeAt(n);
  // A VIP shape's mark is read the first time it is looked at.
  if (first && s && s->need_flag == static_cast<std::int64_t>(RideUnlock::Vip) && s->GT == 1) {
    screen.ride().clearMark(n);
  }
}

// ---------------------------------------------------------------- the detail panel

void ShapePanel::bind(Binder<ShapePanel, Layout>& b) {
  b.touch(R2::KXWidget658, TouchEvent::UpInside, "ride_KXWidget658_Widget_Event_TouchUpInside",
          &ShapePanel::onAction);
}

// draw places the lines relative to these values, not to where they stand; otherwise the shift of
// 50 would add up with each draw.
void ShapePanel::rememberLines() {
  line1X_ = w(R2::KXLabel659)->getPosition().x;
  line2X_ = w(R2::KXLabel240)->getPosition().x;
}

// `keepValues` leaves the eight value labels as they are, which unlocked() uses to redraw just the
// texts, colours and button. A position without a shape changes nothing.
void ShapePanel::draw(int n, bool keepValues) {
  const RideShape* s = owner().ride().shapeAt(n);
  if (!s) return;
  auto line1 = w(R2::KXLabel659), line2 = w(R2::KXLabel240);
  line1->setString(s->need);
  line2->setString(s->need1);
  const bool locked = s->flag == kShapeLocked;
  const auto place = [](const WidgetRef& label, float x) {
    label->setPosition({x, label->getPosition().y});
  };
  switch (static_cast<RideUnlock>(s->need_flag)) {
    case RideUnlock::Vip:
      place(line1, locked ? line1X_ + 60 : line1X_);
      place(line2, locked ? line2X_ : line2X_ - 50);
      break;
    case RideUnlock::Fragments:
      place(line1, line1X_);
      place(line2, locked ? line2X_ : line2X_ - 50);
      break;
    default:
      place(line2, line2X_ - 50);
      break;
  }
  w(R2::KXLabel244)->setString(s->name);
  w(R2::KXLabel588)->setString(s->desc);
  auto button = w(R2::KXWidget658);
  if (locked) {
    // Green needs a fragment unlock with enough held: 30 of 50 is red, 50 of 50 green. Absent
    // counts are taken as 0, so with both absent it is green. A locked VIP shape's line is red
    // whatever the counts.
    const bool enough = s->need_flag == static_cast<std::int64_t>(RideUnlock::Fragments) &&
                        s->need_sum.value_or(0) >= s->need_num.value_or(0);
    line1->setColor(enough ? host::Color3{0, 255, 0} : host::Color3{255, 1, 1});
    lists::setBtnBackground(button.get(), look::kUnlockNormal, look::kUnlockPressed, "buttontpz");
  } else {
    line1->setColor({0, 255, 0});
    lists::setBtnBackground(button.get(), look::kRideNormal, look::kRidePressed, "buttontpz");
  }
  if (!keepValues) {
    for (int k = 0; k < kRideValues; ++k) {
      w(kShapeValues[k])->setString(std::to_string(s->c_shuxing[static_cast<std::size_t>(k)]));
    }
  }
}

void ShapePanel::onAction(host::WidgetEvent) {
  auto& screen = owner();
  client().get<AudioPlayer>().playId(look::kTapSound);
  if (!screen.actionGate) return;
  // Taken from lastIndex, the shape the panel shows, not from `index`, which may already name a
  // tapped shape whose detail is still on its way.
  const int n = screen.lastIndex;
  const RideShape* s = screen.ride().shapeAt(n);
  if (!s) return;
  if (s->flag == kShapeOwned) {
    screen.ride().changeShape(screen.whileOpen(&MountScreen::rideShape, n), s->id);
  } else if (s->flag == kShapeRidden) {
    // Already ridden: nothing to ask for, so this just returns to the mount view.
    screen.rideShape(n);
  } else if (s->flag == kShapeLocked) {
    screen.ride().unLockActive(whileOpen(&ShapePanel::unlocked, n), s->id);
  }
}

void ShapePanel::unlocked(int n) {
  auto& screen = owner();
  auto& ride = screen.ride();
  const RideShape* s = ride.shapeAt(n);
  if (!s) return;
  // A VIP unlock changes no record here; it leads to the VIP entry and closes this screen.
  if (s->need_flag == static_cast<std::int64_t>(RideUnlock::Vip)) {
    client().get<GlobleManager>().quickentry(screen.self(), GlobleManager::JumpMode::CloseCaller,
                                             QuickEntryId{look::kVipEntry});
    return;
  }
  if (s->need_flag != static_cast<std::int64_t>(RideUnlock::Fragments)) return;
  ride.SetList_GT_ByRefresh();
  screen.right1().draw();
  // Marks the shape as unlocked before draw() and the cell changes below, since draw() picks the
  // button's face and the line's colour from the record.
  ride.unlockedByFragments(n);
  draw(n, true);
  auto& shapes = screen.left2();
  shapes.playUnlock(n);
  shapes.dropLock(n);
  shapes.showOwned(n);
  // Forgets the detail, so choosing this shape again after another one fetches it anew.
  screen.fetched.erase(n);
  screen.topBar(2);
}

}  // namespace pilgrim::treasure
