/*
 * Draws the lineup model and turns touches into position, unlock and use requests. The screen owns
 * the partner rows, the top bar and two tab pages; a row drag goes through the screen to the
 * lineup tab, while a drag from a cell reaches that tab through its grid. Requests go out through
 * the handle, whose model changes come back as notices that redraw() passes to the tabs. Cells
 * count 0-5 in the grid, the requests and the eye lists, but 1-6 in the model and in the drawing
 * methods, so conversions stand where the two meet. One flag, onFormationTab_, decides what the
 * shared buttons and the top bar mean.
 */
#include "lineup/lineup_screen.h"

#include <algorithm>

#include "activity/tournament.h"
#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/app.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/constants.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/quick_entry.h"
#include "framework/effects/rules.h"
#include "framework/effects/zyhq_manager.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "messages/roll_messages.h"
#include "role/role_handle.h"
#include "kit/hero.h"

namespace pilgrim::lineup {

namespace {

using Cur = layouts::dangqianzhenxing;
using Main = layouts::zhenxingmain;
using PartnerRow = layouts::zhenxingliebiao;

// Each cell's widgets, in cell order.
struct CellWidgets {
  // The figure shows the member, the frame appears for the placement flash, the holder carries the
  // marker animations, and the last one is shown on the support member's cell.
  WidgetName<Cur> figure, frame, holder, support;
};
// Index 0 is model cell 1, so code with a model cell reads entry cell - 1, while eye numbers index
// the table directly.
constexpr std::array<CellWidgets, kCells> kCellW{{
    {Cur::KXWidget46, Cur::KXWidget215, Cur::KXWidget42, Cur::KXWidget56},
    {Cur::KXWidget45, Cur::KXWidget216, Cur::KXWidget36, Cur::KXWidget103},
    {Cur::KXWidget44, Cur::KXWidget217, Cur::KXWidget34, Cur::KXWidget43},
    {Cur::KXWidget47, Cur::KXWidget214, Cur::KXWidget38, Cur::KXWidget106},
    {Cur::KXWidget48, Cur::KXWidget52, Cur::KXWidget39, Cur::KXWidget107},
    {Cur::KXWidget50, Cur::KXWidget218, Cur::KXWidget40, Cur::KXWidget108},
}};
constexpr int kFigurePicture = 2;
// Nodes a row counts in the shared batches of the partner rows and of the formation rows' frames.
constexpr int kRowBatchNodes = 5;
constexpr int kFrameBatchNodes = 11;
constexpr float kRowFigureScale = 0.75f;

// The markers of a cell, all looping animations of the grid's skeleton file.
struct Marker {
  const char* animation;
  float x, y;
};
// A marker becomes a child of a cell's holder, so one offset per kind serves all six cells.
constexpr Marker kEyeMarker{"zhenyan", 70, 43};
constexpr Marker kEmptyMarker{"kong", 75, 45};
constexpr Marker kSupportMarker{"zhenyan2", 74, 45};

constexpr std::array<WidgetName<Cur>, 3> kTeamLines{Cur::KXLabel280, Cur::KXLabel281,
                                                    Cur::KXLabel282};
constexpr std::array<WidgetName<Cur>, 3> kEyeLines{Cur::KXLabel284, Cur::KXLabel285,
                                                   Cur::KXLabel286};

std::int64_t heroLevel(Client& client) {
  return kit::Hero(client).level();
}

}  // namespace

// ================================================================ the current-lineup tab

void CurrentLineupPage::bind(Binder<CurrentLineupPage, Layout>& b) {
  // The binding takes the member pointer and not a grid, because the grid itself is made in
  // fill().
  kit::SwapGrid::bind(b, kCellW, &CellWidgets::figure,
                      {"formation_Event_touch", "formation_Event_draginside",
                       "formation_Event_dragoutside", "formation_Event_touchinside",
                       "formation_Event_touchupoutside"},
                      &CurrentLineupPage::grid_);
  b.touch(Layout::KXWidget25, TouchEvent::UpInside,
          "formation_KXWidget25_Widget_Event_TouchUpInside", &CurrentLineupPage::onChangeTab);
  b.touch(Layout::KXWidget55, TouchEvent::UpInside, "Fornation_AddPeople",
          &CurrentLineupPage::onAddPeople);
  b.touch(Layout::KXWidget75, TouchEvent::UpInside, "Formation_zhuzhen_Info",
          &CurrentLineupPage::onSupportRules);
}

// Going through the screen gives the page the blank stand-by model too, once a way out has dropped
// the real one.
const LineupModel& CurrentLineupPage::model() const { return owner().model(); }
FormationHandle& CurrentLineupPage::handle() const { return owner().handle(); }

std::vector<host::WidgetPtr> CurrentLineupPage::holders() const {
  std::vector<host::WidgetPtr> out;
  for (const auto& cell : kCellW) out.push_back(w(cell.holder));
  return out;
}

// The hero is the first entry, so the list must not be empty; the screen's model() keeps that true
// even without a model. School and weapon come from the model, the wing from the host at each
// call, with -1 when the host has no value.
std::optional<kit::SwapGrid::HeroLook> CurrentLineupPage::heroLook() const {
  const auto& hero = model().list_data.front();
  const auto wing = client().host().game().getGameHero().getPropValue(look::kWingProp);
  return kit::SwapGrid::HeroLook{hero.school, hero.weapen, wing.value_or(-1)};
}

// Runs once from onOpen, after the scales are set. The grid is made and measured first, because
// the marker drawing below reads its settings; then the whole tab is drawn from the model.
void CurrentLineupPage::fill() {
  grid_ = std::make_unique<kit::SwapGrid>(client(), static_cast<kit::SwapGrid::Owner&>(*this),
                                         kit::SwapGridSettings{});
  std::vector<host::WidgetPtr> frames;
  for (const auto& cell : kCellW) frames.push_back(w(cell.frame));
  // Gives the grid the six frames in cell order, the list area on which a drop takes a member off,
  // and the screen scales, which onOpen has replaced by 1 where the host gave none above zero.
  grid_->measure(frames, owner().w(Main::KXWidget105).get(), owner().scaleX(), owner().scaleY());
  grid_->setHolders(holders());
  grid_->setPictureParent(owner().form.get());
  // All figures start hidden; drawMembers shows those whose cell has a member. The anchor is set
  // here once, so later draws need not touch it.
  for (const auto& cell : kCellW) {
    w(cell.figure)->setVisible(false);
    w(cell.figure)->setAnchorPoint({0, 0.5f});
  }
  drawFormation();
  drawMembers();
  batchPanels();
  w(Layout::KXLabel136)->setString(model().next_need);
  // The grey is a look only: openFormationTab checks the level again at the tap and answers with a
  // message.
  if (heroLevel(client()) < look::kOpenLevel) {
    lists::setBtnGray(w(Layout::KXWidget25).get(), true);
  }
}

// The tab's panels in one batch, the marker holders and the two bonus panels in another.
void CurrentLineupPage::batchPanels() {
  auto& batches = client().get<BatchTools>();
  auto background = w(Layout::KXWidget24).ptr();
  batches.addBatchByTags(batches.obtainNewBatch(this), form,
                         {Layout::KXWidget229.desc(), Layout::KXWidget130.desc(),
                          Layout::KXWidget318.desc(), Layout::KXWidget55.desc()},
                         background);
  // The six holders and the two bonus panels share this second batch, apart from the panels above.
  std::vector<TagDescriptor> holders;
  for (const auto& cell : kCellW) holders.push_back(cell.holder.desc());
  holders.push_back(Layout::KXWidget279.desc());
  holders.push_back(Layout::KXWidget283.desc());
  batches.addBatchByTags(batches.obtainNewBatch(this), form, holders, background);
}

// Takes a model cell, 1-6: cell 4 uses table entry 3. The hero is drawn with school, weapon and
// wing, a partner from the actor name alone. heroLook() returns a value on each call, so it is
// read here without a test.
void CurrentLineupPage::showFigure(int cell, const LineupMember& member) {
  auto figure = w(kCellW[static_cast<std::size_t>(cell - 1)].figure);
  auto& effects = client().get<Effects>();
  if (member.isHero()) {
    const auto look = heroLook();
    effects.changeEquip_effect(figure, member.actorname, kFigurePicture, look->school,
                               look->weapon, look->wing);
  } else {
    effects.SetAnimationPicture(figure, member.actorname, kFigurePicture);
  }
  figure->setVisible(true);
}

// Redraws all six cells, the counters and the two kinds of member markers from the model, so it
// can be called after any change of members. The eye markers are left out, as they depend on the
// formation and not on who stands where.
void CurrentLineupPage::drawMembers() {
  const LineupModel& m = model();
  for (int cell = 1; cell <= kCells; ++cell) {
    auto figure = w(kCellW[static_cast<std::size_t>(cell - 1)].figure);
    auto member = m.inCell(cell);
    // The member being dragged from its cell is lifted out of it until the release.
    if (member && liftedCell_ != cell) {
      showFigure(cell, m.list_data[*member]);
    } else {
      figure->setVisible(false);
    }
  }
  drawCounters();
  drawEmptyMarkers();
  drawSupportMarkers();
}

// With the support slot open, on_num counts the support member as well. Three standing shows 3/5
// and 0/1; once on_num passes kMainSeats the extra one is shown as the support, 5/5 and 1/1. With
// the slot closed the limit is sum_num, so two members of four seats show 2/4.
void CurrentLineupPage::drawCounters() {
  const LineupModel& m = model();
  auto main = w(Layout::KXLabel59), support = w(Layout::KXLabel74), status = w(Layout::KXLabel72);
  if (m.supportOpen()) {
    lists::showText(*status, look::kSupportOpen, look::kWhite);
    if (m.on_num > kMainSeats) {
      support->setString("1/1");
      main->setString("5/5");
    } else {
      support->setString("0/1");
      main->setString(std::to_string(m.on_num) + "/5");
    }
  } else {
    main->setString(std::to_string(m.on_num) + "/" + std::to_string(m.sum_num));
    lists::showText(*status, look::kSupportClosed, look::kRed);
    support->setString("0/1");
  }
}

// An animation is created the first time its cell needs it and afterwards only shown or hidden.
// With three members standing and sum_num 4, the other three cells each show the marker; when the
// fourth is placed it goes from all cells, though two are still empty.
void CurrentLineupPage::drawEmptyMarkers() {
  const LineupModel& m = model();
  // A full lineup shows no empty cell.
  const bool full = m.on_num >= m.sum_num;
  auto& skeletons = client().host().skeletonPlayer();
  for (int cell = 1; cell <= kCells; ++cell) {
    auto& marker = emptyMarkers_[static_cast<std::size_t>(cell - 1)];
    const bool empty = !full && !m.inCell(cell);
    // If the skeleton could not be created the pointer stays null, and the next draw that needs
    // the marker tries again.
    if (empty && !marker) {
      marker = skeletons.createInUI(grid_->settings().skeleton, kEmptyMarker.animation,
                                    kEmptyMarker.x, kEmptyMarker.y, true);
      if (marker) w(kCellW[static_cast<std::size_t>(cell - 1)].holder)->addChild(marker);
    }
    if (marker) marker->setVisible(empty);
  }
}

// Works like the empty markers, creating on first need and then toggling, but also switches the
// cell's own support widget. Both follow the support member from cell to cell, so all six are set
// at each draw.
void CurrentLineupPage::drawSupportMarkers() {
  const LineupModel& m = model();
  const auto support = m.support();
  auto& skeletons = client().host().skeletonPlayer();
  for (int cell = 1; cell <= kCells; ++cell) {
    const auto k = static_cast<std::size_t>(cell - 1);
    const auto member = m.inCell(cell);
    // The test of support comes first because an empty cell and a missing support member are both
    // empty optionals, which compare equal; without it every empty cell would be marked when
    // nobody has the role. A lifted member takes the marker along until the release.
    const bool shown = support && member == support && liftedCell_ != cell;
    auto& marker = supportMarkers_[k];
    if (shown && !marker) {
      marker = skeletons.createInUI(grid_->settings().skeleton, kSupportMarker.animation,
                                    kSupportMarker.x, kSupportMarker.y, true);
      if (marker) w(kCellW[k].holder)->addChild(marker);
    }
    w(kCellW[k].support)->setVisible(shown);
    if (marker) marker->setVisible(shown);
  }
}

// These markers are removed and made anew, not toggled, since another formation has its eyes in
// other cells. It must run whenever the formation in use changes, also when none is left, so that
// the old ones go.
void CurrentLineupPage::drawEyeMarkers() {
  for (const auto& marker : eyeMarkers_) {
    // A marker that has already died or lost its parent is only dropped from the list.
    if (marker && marker->isLive() && marker->getParent()) marker->removeFromParent();
  }
  eyeMarkers_.clear();
  auto& skeletons = client().host().skeletonPlayer();
  for (const auto& f : model().f_list) {
    if (f.flag != kInUse) continue;
    for (std::int64_t eye : f.f_eye) {
      // Eye numbers run 0-5 and index the cell table directly: 5 marks the sixth cell, 6 or -1 is
      // skipped.
      if (eye < 0 || eye >= kCells) continue;
      auto marker = skeletons.createInUI(grid_->settings().skeleton, kEyeMarker.animation,
                                         kEyeMarker.x, kEyeMarker.y, true);
      if (!marker) continue;
      w(kCellW[static_cast<std::size_t>(eye)].holder)->addChild(marker);
      eyeMarkers_.push_back(marker);
    }
  }
}

// Shows name and bonus lines of the formation in use. With none in use the four panels are hidden
// and the labels keep their old text; the eye markers are redrawn in both cases, which clears them
// when there is no formation.
void CurrentLineupPage::drawFormation() {
  const LineupModel& m = model();
  const auto used = m.inUse();
  const host::WidgetPtr panel[] = {w(Layout::KXWidget229), w(Layout::KXWidget279),
                                   w(Layout::KXWidget283), w(Layout::KXWidget130)};
  for (const auto& widget : panel) widget->setVisible(used.has_value());
  if (used) {
    const FormationRecord& f = m.f_list[*used];
    w(Layout::KXLabel131)->setString(f.name);
    for (std::size_t k = 0; k < kTeamLines.size(); ++k) {
      // Lines past the end of the bonus list are emptied, else they would keep the text of the
      // formation shown before: two bonuses fill the first two lines and blank the third.
      w(kTeamLines[k])->setString(k < f.team.size() ? bonusText(f.team[k]) : std::string());
    }
    for (std::size_t k = 0; k < kEyeLines.size(); ++k) {
      w(kEyeLines[k])->setString(k < f.eye.size() ? bonusText(f.eye[k]) : std::string());
    }
  }
  drawEyeMarkers();
}

// ----------------------------------------------------------------- drags from a cell

std::optional<kit::SwapGrid::Figure> CurrentLineupPage::lift(int cell, bool press) {
  // The grid passes cells 0-5 and the model counts 1-6, hence the + 1 here and in the grid
  // callbacks that follow. An empty cell gives no figure. The hero's equipment goes along only for
  // a press; otherwise the figure carries just the actor name.
  const LineupMember* who = memberIn(cell + 1);
  if (!who) return std::nullopt;
  return kit::SwapGrid::Figure{who->actorname,
                               who->isHero() && press ? heroLook() : std::nullopt};
}

// Takes a model cell, 1-6. The pointer leads into the model's own list, so it must not be kept
// past a change or drop of the model.
const LineupMember* CurrentLineupPage::memberIn(int cell) const {
  const LineupModel& m = model();
  auto entry = m.inCell(cell);
  return entry ? &m.list_data[*entry] : nullptr;
}

// Only the drawing changes: the model still has the member in the cell, and liftedCell_, counted
// 1-6, hides the figure until a release clears it.
void CurrentLineupPage::lifted(int cell) {
  liftedCell_ = cell + 1;
  drawMembers();
}

void CurrentLineupPage::putBack(int cell, bool) {
  if (!model().inCell(cell + 1)) return;
  client().get<AudioPlayer>().playId(look::kButtonSound);
  flash(cell + 1);
  // Cleared before the redraw, which would otherwise leave the member hidden.
  liftedCell_.reset();
  drawMembers();
}

void CurrentLineupPage::dropping(int) { client().get<AudioPlayer>().playId(look::kButtonSound); }

// A release that hits nothing sends no request; the member simply appears again in the old cell.
void CurrentLineupPage::missed(int, bool) {
  liftedCell_.reset();
  drawMembers();
}

void CurrentLineupPage::droppedOnList(int from) {
  // Cleared first, so the redraw below shows the member again while the request is under way.
  liftedCell_.reset();
  const LineupModel& m = model();
  auto entry = m.inCell(from + 1);
  // The member stays drawn in its cell until the server takes it off; the hero never leaves.
  drawMembers();
  if (!entry) return;
  const LineupMember& mover = m.list_data[*entry];
  if (mover.isHero()) {
    // The hero travels as member 0. No completion is given, so the lineup is not changed from here
    // when this request ends.
    handle().sendChangePosition({}, 0, kOffCell);
  } else {
    // The id is copied out, because the completion comes later, when the entry may have changed.
    // It runs only while the page is open and then takes the partner out of the model.
    const std::int64_t id = *mover.id;
    handle().sendChangePosition(whileOpen(&CurrentLineupPage::takenOff, id), id, kOffCell);
  }
}

// Both cells are grid cells. Dragging from 0 to 3 takes the member of model cell 1, moves it to
// model cell 4 and sends 3 to the server. The lifted mark is cleared at the start, because the
// model change triggers a redraw that must already show the member.
void CurrentLineupPage::moved(int from, int to) {
  liftedCell_.reset();
  const LineupModel& m = model();
  auto entry = m.inCell(from + 1);
  // Nobody stands in the starting cell any more, so there is nothing to move or send; the redraw
  // brings the picture back in line with the model.
  if (!entry) {
    drawMembers();
    return;
  }
  const std::int64_t member = m.list_data[*entry].wireMember();
  // The model changes before the request goes out, so the move is seen at once. The notice from
  // this call does the redraw, which is why none follows here, and the request needs no
  // completion.
  handle().moveInLineup(*entry, to + 1);
  flash(to + 1);
  handle().sendChangePosition({}, member, to);
}

// Completion of a take-off. The model is changed whether or not the effect can be shown; the
// particle plays on the partner's figure in the list and is skipped when there is no such row.
void CurrentLineupPage::takenOff(std::int64_t partner) {
  auto figure = owner().rowFigure(partner);
  handle().takenOff(partner);
  if (!figure) return;
  auto particle = client().host().particleUtils().playParticleWithId(look::kTakeOffParticle,
                                                                      figure.get(), 35, 45);
  if (!particle) return;
  // Each partner has a timer of its own, so two partners taken off shortly after each other each
  // get their particle removed. A partner taken off again finds the earlier timer, as try_emplace
  // keeps an existing entry.
  takeOffTimers_.try_emplace(partner, *this).first->second.start(
      look::kTakeOffParticleSeconds, whileOpen(&CurrentLineupPage::particleEnd, partner, particle));
}

void CurrentLineupPage::particleEnd(std::int64_t partner, std::shared_ptr<host::Widget> particle,
                                    double) {
  // The particle may have gone with its row by now, so it is removed only if it is still alive and
  // attached.
  if (particle && particle->isLive() && particle->getParent()) particle->removeFromParent();
  // The timer is stopped but stays in the map, ready for the partner's next take-off.
  if (auto it = takeOffTimers_.find(partner); it != takeOffTimers_.end()) it->second.stop();
}

// ----------------------------------------------------------------- drags from the list

void CurrentLineupPage::listPress(const LineupMember& partner, host::Point p) {
  // The list holds partners only, so the dragged picture never needs the hero's look.
  grid_->createPicture({partner.actorname, std::nullopt});
  grid_->placePicture(p);
}

void CurrentLineupPage::listMove(const LineupMember& partner, host::Point p) {
  // The guide's replay begins with a move and no press, so the picture is made here if there is
  // none yet.
  if (!grid_->hasPicture()) grid_->createPicture({partner.actorname, std::nullopt});
  grid_->placePicture(p);
  grid_->highlightAt(p);
}

// Ends a list drag without a request; the drag has touched only the grid's picture and highlight,
// so nothing else needs undoing.
void CurrentLineupPage::listCancel() {
  grid_->removeHighlight();
  grid_->removePicture();
}

void CurrentLineupPage::listDrop(std::int64_t partner, host::Point p) {
  client().get<AudioPlayer>().playId(look::kButtonSound);
  grid_->removeHighlight();
  // No picture means no drag was running, so the release places nobody.
  if (!grid_->hasPicture()) return;
  grid_->removePicture();
  const kit::GridDrop drop = grid_->dropAt(p);
  // Only a drop on a cell sends a request. The server gets the grid cell and the completion the
  // model cell: a drop on grid cell 2 sends 2 and later places the partner in cell 3.
  if (drop.kind != kit::GridDrop::Kind::Cell) {
    if (drop.kind == kit::GridDrop::Kind::Nowhere) owner().batchRows();
    return;
  }
  // The completion works on this partner and this cell, whatever is chosen meanwhile.
  handle().sendChangePosition(
      whileOpen(&CurrentLineupPage::placedFromList, partner, drop.cell + 1), partner, drop.cell);
}

// The cell is looked at when the answer comes, not at the drop, since the hero may have been moved
// there meanwhile. The handle would leave the hero's cell alone anyway; returning here also keeps
// the flash off.
void CurrentLineupPage::placedFromList(std::int64_t partner, int cell) {
  const LineupModel& m = model();
  if (auto there = m.inCell(cell); there && m.list_data[*there].isHero()) return;
  handle().placed(partner, cell);
  flash(cell);
}

// ----------------------------------------------------------------- the placement flash

void CurrentLineupPage::flash(int cell) {
  // One flash at a time: the frame of the earlier one is hidden first, because the single timer
  // will only end the flash remembered in flashCell_.
  if (flashCell_) w(kCellW[static_cast<std::size_t>(*flashCell_ - 1)].frame)->setVisible(false);
  flashCell_ = cell;
  w(kCellW[static_cast<std::size_t>(cell - 1)].frame)->setVisible(true);
  flashTimer_.start(look::kFlashSeconds, whileOpen(&CurrentLineupPage::flashEnd));
}

void CurrentLineupPage::flashEnd(double) {
  // The flash ends hidden: the frame shows only while it runs.
  if (flashCell_) w(kCellW[static_cast<std::size_t>(*flashCell_ - 1)].frame)->setVisible(false);
  flashCell_.reset();
  flashTimer_.stop();
}

// ----------------------------------------------------------------- buttons

void CurrentLineupPage::onChangeTab(host::WidgetEvent) { owner().openFormationTab(); }

void CurrentLineupPage::onAddPeople(host::WidgetEvent) {
  auto& c = client();
  // A state without a value counts as not enabled.
  if (!c.get<GlobleManager>().getCurState(look::kSpiritIcon).enabled.value_or(false)) {
    c.get<AudioPlayer>().playId(look::kButtonSound);
    c.get<RollMessages>().msgBoxRoll_main(GlobleManager::kNotOpen);
    return;
  }
  // The model is dropped before the jump closes this screen. Until the close is done, model()
  // answers with the blank one, so a draw in between still finds a hero entry.
  handle().dropModel();
  c.get<GlobleManager>().quickentry(owner().self(), GlobleManager::JumpMode::CloseCaller,
                                    QuickEntryId::Spirit);
}

void CurrentLineupPage::onSupportRules(host::WidgetEvent) {
  client().get<Rules>().getEventRule(look::kSupportRules);
}

// ----------------------------------------------------------------- the guide's replay

void CurrentLineupPage::guideIndex(std::int64_t source) {
  // A source of -1 means the replay drags from a cell, which the first touch point then finds.
  // From 0 up it is a list row: 2 stands for the third partner. Other negative values switch to
  // list mode and keep the row chosen before.
  if (source == -1) {
    guideCells_ = true;
    return;
  }
  guideCells_ = false;
  if (source >= 0) guideRow_ = static_cast<std::size_t>(source);
}

// Replays a drag in phases: 0 presses, 1 moves, any other value releases. The flag drop tells a
// release that counts as a drop from one that gives up. guideIndex must have chosen between cells
// and list beforehand.
void CurrentLineupPage::guideSlither(host::Point p, std::int64_t phase, bool drop) {
  const LineupModel& m = model();
  if (guideCells_) {
    // The replay takes the member without lifting him from his cell, then releases as a finger
    // would.
    if (phase == 0) {
      // A picture left over from an earlier replay would otherwise remain beside the new one.
      grid_->removePicture();
      guideStart_ = grid_->cellAt(p);
      const auto figure = guideStart_ ? lift(*guideStart_, true) : std::nullopt;
      // Set only when the point hit a cell and somebody stands in it. The later phases read
      // guideStart_ only under this flag, so a press on nothing makes the moves and the release do
      // nothing.
      guideMoves_ = figure.has_value();
      if (figure) grid_->carry(*guideStart_, *figure, p);
      return;
    }
    using Touch = kit::SwapGrid::Touch;
    if (phase == 1) {
      if (guideMoves_) grid_->touched(Touch::DragInside, *guideStart_, p);
      return;
    }
    if (drop && guideMoves_) {
      // A finger's release is reported as inside when it is over the widget where it began and as
      // outside elsewhere; the replay tells the two apart by comparing cells.
      const bool home = grid_->cellAt(p) == guideStart_;
      grid_->touched(home ? Touch::UpInside : Touch::UpOutside, *guideStart_, p);
    } else if (!drop && guideMoves_) {
      // A replay that gives up is reported as a release inside the starting cell, wherever the
      // point lies.
      grid_->touched(Touch::UpInside, *guideStart_, p);
    }
    // A release with a drop whose press found nobody leaves the cell mode on.
    if (!(drop && !guideMoves_)) guideCells_ = false;
    return;
  }
  if (!guideRow_) return;
  // Entry 0 is the hero, so row 0 is entry 1.
  const std::size_t entry = *guideRow_ + 1;
  // A partner already standing in the lineup cannot be dragged from the list, the same rule
  // draggable() applies to a finger.
  if (entry >= m.list_data.size() || m.list_data[entry].flag) return;
  const LineupMember& partner = m.list_data[entry];
  if (phase == 0 || phase == 1) {
    listMove(partner, p);
  } else if (drop) {
    listDrop(*partner.id, p);
  } else {
    listCancel();
  }
}

// ================================================================ the screen

void LineupScreen::bind(Binder<LineupScreen, Layout>& b) {
  b.touch(Layout::KXWidget26, TouchEvent::UpInside, "formation_close", &LineupScreen::onClose);
  b.touch(Layout::KXWidget127, TouchEvent::UpInside, "Formation_GetGold",
          &LineupScreen::onGetGold);
  b.touch(Layout::KXWidget403, TouchEvent::UpInside, "formtion_To_JiuguanorCanjuan",
          &LineupScreen::onShared);
  b.listIndex(Layout::ListScroll28, "formation_ListScroll28_KXListView_Event_IndexSelected",
              &LineupScreen::onListIndex);
  b.scroll(Layout::ListScroll28.name, "formation_ListScroll28_ScrollViewEvent_ScrollBegin",
           &LineupScreen::onListScroll);
}

// Both drag events share a handler, so the picture follows the finger on and off the row. The
// releases differ: inside the row the drag is given up, outside it is a drop.
void LineupScreen::bindRow(Binder<LineupScreen, Row>& b) {
  b.touch(Row::KXWidget7, TouchEvent::LongTime,
          "formation_KXWidget7_Widget_Widget_Event_TouchLongTime", &LineupScreen::onRowLongPress);
  b.touch(Row::KXWidget7, TouchEvent::DragInside, "formation_KXWidget7_Widget_Event_TouchDragInside",
          &LineupScreen::onRowDrag);
  b.touch(Row::KXWidget7, TouchEvent::DragOutside,
          "formation_KXWidget7_Widget_Event_TouchDragOutside", &LineupScreen::onRowDrag);
  b.touch(Row::KXWidget7, TouchEvent::UpInside, "formation_KXWidget7_Widget_Event_TouchUpInside",
          &LineupScreen::onRowUpInside);
  b.touch(Row::KXWidget7, TouchEvent::UpOutside,
          "formation_KXWidget7_Widget_Event_TouchUpOutside", &LineupScreen::onRowUpOutside);
}

FormationHandle& LineupScreen::handle() const { return client().get<FormationHandle>(); }

// Answers with a blank model of one default entry while the handle has none, so callers can read
// the front entry and subtract the hero from the size without a test. The reference is good only
// until the model is dropped or built anew, so fetch it again in each method.
const LineupModel& LineupScreen::model() const {
  static const LineupModel none = [] {
    LineupModel m;
    m.list_data.emplace_back();
    return m;
  }();
  const LineupModel* m = handle().formation_data();
  return m ? *m : none;
}

void LineupScreen::Formation_Main(Client& client, std::optional<std::int64_t> flag) {
  LineupScreen::open(client, flag);
}

void LineupScreen::GuideScriptWaitSlitherIndex(Client& client, std::int64_t source) {
  if (auto screen = find(client); screen && screen->isOpen() && screen->lineupTab_) {
    screen->lineupTab_->guideIndex(source);
  }
}

void LineupScreen::GuideScriptWaitSlither(Client& client, float x, float y, std::int64_t phase,
                                          bool drop) {
  if (auto screen = find(client); screen && screen->isOpen() && screen->lineupTab_) {
    screen->lineupTab_->guideSlither({x, y}, phase, drop);
  }
}

void LineupScreen::onOpen(std::optional<std::int64_t> flag) {
  auto& c = client();
  flag_ = flag;
  scaleX_ = c.host().game().getGameScreenScaleX();
  scaleY_ = c.host().game().getGameScreenScaleY();
  // A scale of zero or less falls back to 1; the grid is measured with these values when the
  // lineup tab is filled.
  if (scaleX_ <= 0) scaleX_ = 1;
  if (scaleY_ <= 0) scaleY_ = 1;
  fillRows();
  batchFrame();
  showTopBar();
  lineupTab_ = addPage<CurrentLineupPage>(w(Layout::KXWidget17));
  formationTab_ = addPage<FormationListPage>(w(Layout::KXWidget17));
  // Everything after this line, and the slides later, use both pages without a null test.
  if (!lineupTab_ || !formationTab_) throw std::runtime_error("the lineup's tabs cannot be made");
  c.get<ZyhqManager>().attach(*this, w(Layout::KXWidget403));
  lineupTab_->fill();
  // The formation tab waits hidden, one slide width to the right of its place. Moving both tabs by
  // -kSlide later brings it exactly to its layout position. Its rows are not made before the first
  // visit.
  auto node2 = formationTab_->form;
  node2->setVisible(false);
  const host::Point at = node2->getPosition();
  node2->setPosition({at.x + look::kSlide, at.y});
  onFormationTab_ = false;
  w(Layout::KXScrollView87)->setTouchEnabled(false);
  curTabIdx = 0;
  // Subscribed last, once both pages exist and the first drawing is done, so a notice always meets
  // a filled screen.
  follow(handle().changes);
}

// Answers the handle's change notices. A change of members also alters the badges in the partner
// list; a change of formations touches the second tab only if its rows have been built, since
// build() draws the current state itself.
void LineupScreen::redraw(LineupChange what) {
  if (!lineupTab_) return;
  switch (what) {
    case LineupChange::Members:
      lineupTab_->drawMembers();
      drawBadges();
      break;
    case LineupChange::Formations:
      lineupTab_->drawFormation();
      if (formationTab_ && formationTab_->built()) {
        formationTab_->drawRows();
        formationTab_->drawButton();
      }
      break;
  }
}

void LineupScreen::wipe() {
  // A close in the middle of a slide means the slide's end, which runs only while the screen is
  // open, will not lift the touch blocker. It has to be lifted here or touches would stay off.
  releaseBlocker();
  lineupTab_.reset();
  formationTab_.reset();
  ScreenOf::wipe();
}

// Does nothing without a blocker, so it can be called before taking a new one, at a slide's end
// and at the close. Clearing the pointer keeps the same blocker from being released twice.
void LineupScreen::releaseBlocker() {
  if (!blocker_) return;
  client().get<App>().enableUI(blocker_);
  blocker_.reset();
}

// ----------------------------------------------------------------- the partner list

void LineupScreen::fillRows() {
  const LineupModel& m = model();
  // The hero has no row, so row i shows entry i + 1. An empty list would give -1, which the max
  // below turns into no rows.
  const int n = static_cast<int>(m.list_data.size()) - 1;
  auto list = w(Layout::ListScroll28);
  auto& effects = client().get<Effects>();
  auto me = self();
  lists::fillRows<Row>(client(), *list, std::max(n, 0), [&](const FormOf<Row>& row, int i) {
    bindForm(client(), row, me, &LineupScreen::bindRow);
    const LineupMember& p = m.list_data[static_cast<std::size_t>(i) + 1];
    effects.SetRoleSkeletonPicture(row.w(Row::KXWidget40), p.actorname, 1, kRowFigureScale);
    // The colour table is shifted by one: quality 3 reads index 4. A quality below -1 becomes a
    // huge unsigned index and, like one past the table, gets white.
    const auto q = static_cast<std::size_t>(p.quality + 1);
    lists::showText(*row.w(Row::KXLabel42), p.name,
                    q < PET_QUALITY.size() ? PET_QUALITY[q].nameColor : look::kWhite);
    row.w(Row::KXLabel44)->setString(std::to_string(p.fight));
    const std::int64_t type = client().host().extension().getHeroPetProp(*p.id, 16);
    // A type outside the table, or 0, leaves the picture the layout came with.
    if (type >= 1 && type < static_cast<std::int64_t>(PETS_SCHOOL_T.size())) {
      lists::setPicture(row.w(Row::KXWidget32).get(), "ui",
                        PETS_SCHOOL_T[static_cast<std::size_t>(type)].picture);
    }
  });
  lists::ListSlideControl(*list);
  // Badges and batches walk the list's finished rows, so they come after the fill.
  drawBadges();
  batchRows();
  // Called once by hand, so the two widgets for the list's ends are right before the first scroll.
  onListScroll({});
}

void LineupScreen::batchRows() {
  auto& batches = client().get<BatchTools>();
  auto list = w(Layout::ListScroll28).ptr();
  // Rows share batches according to their index and the node count per row. The batches are
  // remembered in rowBatches_, since this runs again after a list drag is dropped nowhere.
  batches.visitList(list, [&](const host::WidgetPtr& row, int i, int) {
    auto batch = batches.obtainPartBatch(i, kRowBatchNodes, *this, rowBatches_,
                                         [&](const host::WidgetPtr& b) { list->addChild(b, -1); });
    batches.addBatchByNodes(batch, {FormOf<Row>(row).w(Row::KXWidget7).ptr()});
  });
}

// The frame's fixed pictures in one batch under its background.
void LineupScreen::batchFrame() {
  auto& batches = client().get<BatchTools>();
  batches.addBatchByTags(
      batches.obtainNewBatch(this), form,
      {Layout::KXWidget25.desc(), Layout::KXWidget2.desc(), Layout::KXWidget2089.desc(),
       Layout::KXWidget26.desc(), Layout::KXWidget27.desc(), Layout::KXWidget123.desc(),
       Layout::KXWidget125.desc(), Layout::KXWidget128.desc(), Layout::KXWidget129.desc(),
       Layout::KXWidget127.desc()},
      w(Layout::KXWidget2).ptr());
}

// Sets the badge of each row from the model: shown for a partner in the lineup, with a separate
// picture for the support member. The picture is set even while hidden, so it is right as soon as
// the badge appears.
void LineupScreen::drawBadges() {
  const LineupModel& m = model();
  auto list = w(Layout::ListScroll28);
  for (int i = 0; i < list->getListNodeCount(); ++i) {
    const auto entry = static_cast<std::size_t>(i) + 1;
    // The list can have more rows than the model has partners: after a drop the blank model holds
    // only the hero, and the loop ends at row 0.
    if (entry >= m.list_data.size()) break;
    const LineupMember& p = m.list_data[entry];
    auto badge = FormOf<Row>(list->getNodeByIndex(i)).w(Row::KXWidget16);
    badge->setVisible(p.flag);
    if (p.supportFlag) {
      lists::setPicture(badge.get(), "newui", look::kBadgeSupport);
    } else {
      lists::setPicture(badge.get(), "ui", look::kBadgeStanding);
    }
  }
}

// Finds the partner's figure by turning the model entry back into a row: entry 3 is row 2. The
// result is null for an unknown partner, for the hero's entry and for a row the list does not
// have.
host::WidgetPtr LineupScreen::rowFigure(std::int64_t partner) const {
  auto entry = model().partner(partner);
  if (!entry) return nullptr;
  auto list = w(Layout::ListScroll28);
  const int row = static_cast<int>(*entry) - 1;
  if (row < 0 || row >= list->getListNodeCount()) return nullptr;
  return FormOf<Row>(list->getNodeByIndex(row)).w(Row::KXWidget40);
}

void LineupScreen::onListScroll(host::WidgetEvent) {
  auto list = w(Layout::ListScroll28);
  lists::isListInHeadOrEnd(1, w(Layout::KXWidget212).get(), w(Layout::KXWidget214).get(), *list);
}

// Decides whether a row touch may start or continue a drag. The answer is null while the formation
// tab is chosen, for a touch that belongs to no row, and for a partner already in the lineup. The
// pointer leads into the model, so use it at once.
const LineupMember* LineupScreen::draggable(const host::WidgetEvent& ev) {
  if (onFormationTab_) return nullptr;
  auto list = w(Layout::ListScroll28);
  int row = lists::rowOf(*list, ev.widget);
  // If the touched widget is not found in a row, the index the list last reported is used.
  if (row < 0) row = listIndex_;
  const LineupModel& m = model();
  const auto entry = static_cast<std::size_t>(row) + 1;
  // The test for a negative row is needed beside the size test, as row -1 becomes entry 0, which
  // exists but is the hero.
  if (row < 0 || entry >= m.list_data.size()) return nullptr;
  const LineupMember& p = m.list_data[entry];
  return p.flag ? nullptr : &p;
}

void LineupScreen::onRowLongPress(host::WidgetEvent ev) {
  const LineupMember* p = draggable(ev);
  if (!p) return;
  // The list holds still under the drag.
  w(Layout::ListScroll28)->setTouchEnabled(false);
  lineupTab_->listPress(*p, {ev.x, ev.y});
}

void LineupScreen::onRowDrag(host::WidgetEvent ev) {
  if (const LineupMember* p = draggable(ev)) lineupTab_->listMove(*p, {ev.x, ev.y});
}

void LineupScreen::onRowUpInside(host::WidgetEvent ev) {
  if (!draggable(ev)) return;
  // Undoes the lock set by the long press, so the list can scroll again.
  w(Layout::ListScroll28)->setTouchEnabled(true);
  lineupTab_->listCancel();
}

void LineupScreen::onRowUpOutside(host::WidgetEvent ev) {
  const LineupMember* p = draggable(ev);
  if (!p) return;
  lineupTab_->listDrop(*p->id, {ev.x, ev.y});
  w(Layout::ListScroll28)->setTouchEnabled(true);
}

// ----------------------------------------------------------------- the top bar and buttons

void LineupScreen::showTopBar() {
  const auto [copper, gold] = client().get<role::RoleHandle>().getMoneyAndGold();
  w(Layout::KXLabel126)->setString(formats::ReturnNumStrByNum(static_cast<double>(gold)));
  // The left money field is shared: copper on the lineup tab, scrolls on the formation tab. That
  // is why the bar is drawn again when a slide ends. Gold keeps its own label.
  if (onFormationTab_) {
    showScrolls(model().canjuan);
  } else {
    w(Layout::KXLabel124)->setString(formats::ReturnNumStrByNum(static_cast<double>(copper)));
    lists::setPicture(w(Layout::KXWidget128).get(), "ui", look::kCopperIcon);
  }
}

// Kept apart from showTopBar so that an unlock can refresh the scroll count alone.
void LineupScreen::showScrolls(std::int64_t scrolls) {
  w(Layout::KXLabel124)->setString(formats::ReturnNumStrByNum(static_cast<double>(scrolls)));
  lists::setPicture(w(Layout::KXWidget128).get(), "ui", look::kScrollIcon);
}

// Switches the frame between the tabs: two widgets belong to the lineup only, and the shared
// button gets its normal look there but is handed to ZyhqManager on the formation tab. It reads
// onFormationTab_, so that must be set before the call.
void LineupScreen::SetBackGroundByNode() {
  const bool lineupShown = !onFormationTab_;
  w(Layout::KXWidget449)->setVisible(lineupShown);
  w(Layout::KXWidget451)->setVisible(lineupShown);
  if (lineupShown) {
    lists::setBtnBackground(w(Layout::KXWidget403).get(), look::kSharedNormal,
                            look::kSharedPressed, "buttontpz");
  } else {
    client().get<ZyhqManager>().zyhq_qiehuan(look::kScrollHintRow);
  }
}

void LineupScreen::onClose(host::WidgetEvent) {
  auto& c = client();
  if (flag_) {
    // Back to the cross-server qualification once its data has come.
    Client* cp = &c;
    // The completion captures the client and not the screen, because the screen is closed just
    // below and must not be needed when the answer comes.
    c.get<activity::TournamentHandle>().AgreementQualification(
        [cp] { cp->get<Openers>().open(openers::QualificationMain); }, 0, 0);
  }
  close();
  handle().dropModel();
}

void LineupScreen::onGetGold(host::WidgetEvent) {
  handle().dropModel();
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId::Recharge);
}

void LineupScreen::onShared(host::WidgetEvent) {
  auto& c = client();
  // One button with two targets, chosen by the tab: the tavern from the lineup, the sources of
  // scrolls from the formations. Only the second depends on an icon being enabled.
  if (!onFormationTab_) {
    c.get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                      QuickEntryId::Tavern);
    return;
  }
  if (!c.get<GlobleManager>().getCurState(look::kScrollSourcesIcon).enabled.value_or(false)) {
    c.get<AudioPlayer>().playId(look::kButtonSound);
    c.get<RollMessages>().msgBoxRoll_main(GlobleManager::kNotOpen);
    return;
  }
  c.get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                    QuickEntryId::ResourceSources, {Value(look::kScrollResource)});
}

// ----------------------------------------------------------------- the slides

void LineupScreen::openFormationTab() {
  auto& c = client();
  // This check is what really keeps the tab shut below the level; the grey button alone does not
  // stop a tap.
  if (heroLevel(c) < look::kOpenLevel) {
    c.get<RollMessages>().msgBoxRoll_main(look::kOpenAt30, 0);
    return;
  }
  // Rows are made on the first visit only, before the slide starts, so the tab comes in complete.
  // Later changes reach it through redraw().
  if (!formationTab_->built()) formationTab_->build();
  c.get<AudioPlayer>().playId(look::kButtonSound);
  Node1ToNode2Effect();
}

void CurrentLineupPage::nextFrame(host::ActionPtr then) {
  // The zero-length move puts the callback into the action sequence, so it runs when actions are
  // next processed and not inside this call. The first cell's frame only serves as the widget that
  // runs it.
  w(Cur::KXWidget215)->runAction(actions::sequence({actions::moveBy(0, {0, 0}), std::move(then)}));
}

void LineupScreen::Node1ToNode2Effect() {
  // Set at the start of the slide, so list drags are refused from now on, while the top bar
  // changes only at the end.
  onFormationTab_ = true;
  // Any blocker still held is given back first, since blocker_ can remember just one and a lost
  // one could not be released.
  releaseBlocker();
  blocker_ = client().get<App>().disableUI();
  lineupTab_->nextFrame(actions::call(client().guard(), whileOpen(&LineupScreen::slideStep, true)));
}

// Moves both tabs by the same distance at the same time; only the second one carries the callback,
// so the end is handled once. The moves are relative: -kSlide out and +kSlide back cancel exactly,
// provided one slide finishes before the next starts, which the touch blocker sees to.
void LineupScreen::slideStep(bool toFormations) {
  auto node1 = lineupTab_->form, node2 = formationTab_->form;
  const float dx = toFormations ? -look::kSlide : look::kSlide;
  // The arriving tab must be visible before it moves. On the way back the lineup is shown by
  // Node2ToNode1Effect instead.
  if (toFormations) node2->setVisible(true);
  node1->runAction(actions::moveBy(look::kSlideSeconds, {dx, 0}));
  node2->runAction(actions::sequence(
      {actions::moveBy(look::kSlideSeconds, {dx, 0}),
       actions::call(client().guard(),
                     toFormations ? whileOpen(&LineupScreen::slidOut)
                                  : whileOpen(&LineupScreen::slidBack))}));
}

// End of the slide to the formations. Bar and frame are switched before touches come back, and the
// guide is told last, when the tab is in place and usable.
void LineupScreen::slidOut() {
  lineupTab_->form->setVisible(false);
  showTopBar();
  SetBackGroundByNode();
  releaseBlocker();
  curTabIdx = 1;
  client().get<FeatureHooks>().guide.event(look::kEventAfterNet);
}

// The way back starts its slide directly and waits a step at the end instead, in slidBack. The
// lineup is made visible first, as it was hidden when the other tab had arrived.
void LineupScreen::Node2ToNode1Effect() {
  onFormationTab_ = false;
  releaseBlocker();
  blocker_ = client().get<App>().disableUI();
  lineupTab_->form->setVisible(true);
  slideStep(false);
}

// The touch blocker stays on here; bar, frame and blocker follow one action step later in
// slidBackSettled.
void LineupScreen::slidBack() {
  formationTab_->form->setVisible(false);
  curTabIdx = 0;
  lineupTab_->nextFrame(actions::call(client().guard(), whileOpen(&LineupScreen::slidBackSettled)));
}

void LineupScreen::slidBackSettled() {
  showTopBar();
  SetBackGroundByNode();
  releaseBlocker();
}

}  // namespace pilgrim::lineup

namespace pilgrim::lineup {

// ================================================================ the change-formation tab

namespace {

using FRow = layouts::huanzhenliebiao;

constexpr std::array<WidgetName<FRow>, 3> kRowTeam{FRow::KXLabel125, FRow::KXLabel126,
                                                   FRow::KXLabel127};
constexpr std::array<WidgetName<FRow>, 3> kRowEye{FRow::KXLabel137, FRow::KXLabel138,
                                                  FRow::KXLabel139};
// The marks of eye cells 0-5 on a row's small grid.
constexpr std::array<WidgetName<FRow>, kCells> kEyeMarks{FRow::KXWidget528, FRow::KXWidget529,
                                                         FRow::KXWidget530, FRow::KXWidget527,
                                                         FRow::KXWidget526, FRow::KXWidget525};
// The pictures greyed with a locked row.
constexpr std::array<WidgetName<FRow>, 13> kGreyed{
    FRow::KXWidget93,  FRow::KXWidget94,  FRow::KXWidget96,  FRow::KXWidget106, FRow::KXWidget104,
    FRow::KXWidget100, FRow::KXWidget107, FRow::KXWidget103, FRow::KXWidget98,  FRow::KXWidget119,
    FRow::KXWidget120, FRow::KXWidget118, FRow::KXWidget140};

// Sets a row to its locked or its normal look. Both directions are written out in full, because
// the same row is drawn again after an unlock and must lose all of the grey.
void greyRow(const FormOf<FRow>& row, bool grey) {
  // Stops before the last two of the 13 entries: indexes 0-10 are greyed, while KXWidget118 is
  // tinted and KXWidget140 hidden further down.
  for (std::size_t k = 0; k + 2 < kGreyed.size(); ++k) lists::setBtnGray(row.w(kGreyed[k]).get(), grey);
  for (const auto& mark : kEyeMarks) lists::setBtnGray(row.w(mark).get(), grey);
  const int colour = grey ? look::kGrey : look::kWhite;
  auto tint = [&](const host::WidgetPtr& label) {
    // Writes the label's present text back in the new colour, so texts have to be set before
    // greyRow is called.
    lists::showText(*label, label->getString(), colour);
  };
  tint(row.w(FRow::KXLabel523));
  for (const auto& l : kRowTeam) tint(row.w(l));
  for (const auto& l : kRowEye) tint(row.w(l));
  row.w(FRow::KXWidget118)->setColor(host::Color3{static_cast<std::uint8_t>(grey ? 128 : 255),
                                                  static_cast<std::uint8_t>(grey ? 128 : 255),
                                                  static_cast<std::uint8_t>(grey ? 128 : 255)});
  // These two widgets exclude each other: one shows on an unlocked row, the other on a locked row.
  row.w(FRow::KXWidget140)->setVisible(!grey);
  row.w(FRow::KXWidget45)->setVisible(grey);
}

}  // namespace

void FormationListPage::bind(Binder<FormationListPage, Layout>& b) {
  b.listIndex(Layout::ListScroll91, "formation_ListScroll91_KXListView_Event_IndexSelected",
              &FormationListPage::onIndex);
  b.touch(Layout::KXWidget81, TouchEvent::UpInside,
          "formation_KXWidget81_Widget_Event_TouchUpInside", &FormationListPage::onButton);
  b.touch(Layout::KXWidget78, TouchEvent::UpInside,
          "formation_KXWidget78_Widget_Event_TouchUpInside", &FormationListPage::onBack);
}

void FormationListPage::bindRow(Binder<FormationListPage, Row>& b) {
  b.touch(Row::KXWidget93, TouchEvent::DownUpNoDrag,
          "formation_KXWidget93_Widget_Event_TouchDownUp_NoDrag", &FormationListPage::onRow);
}

const LineupModel& FormationListPage::model() const { return owner().model(); }

void FormationListPage::build() {
  // Set even if there turn out to be no formations, so the tab is built once only.
  built_ = true;
  client().get<ZyhqManager>().zyhq_qiehuan(look::kScrollHintRow);
  const auto& list = model().f_list;
  // The selection starts on the formation in use, else on the first.
  findex = flastindex = model().inUse().value_or(0);
  if (list.empty()) return;
  auto me = std::static_pointer_cast<FormationListPage>(shared_from_this());
  // This pass only makes the rows and binds their touches; drawRows below puts the contents in,
  // the same way as for later changes.
  lists::fillRows<Row>(client(), *w(Layout::ListScroll91), static_cast<int>(list.size()),
                       [&](const FormOf<Row>& row, int) { bindTo(row, &FormationListPage::bindRow); });
  lists::ListSlideControl(*w(Layout::ListScroll91));
  drawRows();
  drawButton();
  batchPictures();
}

// The tab's background; each row's frames in the shared batches, its other pictures in a batch
// of its own under its frame.
void FormationListPage::batchPictures() {
  auto& batches = client().get<BatchTools>();
  batches.addBatchByTags(batches.obtainNewBatch(this), form,
                         {Layout::KXWidget77.desc(), Layout::KXWidget79.desc()},
                         w(Layout::KXWidget77).ptr());
  auto list = w(Layout::ListScroll91).ptr();
  batches.visitList(list, [&](const host::WidgetPtr& node, int i, int) {
    FormOf<Row> row(node);
    auto frames = batches.obtainPartBatch(i, kFrameBatchNodes, *this, frameBatches_,
                                          [&](const host::WidgetPtr& b) { list->addChild(b, -1); });
    batches.addBatchByNodes(frames, {row.w(Row::KXWidget93).ptr(), row.w(Row::KXWidget94).ptr(),
                                     row.w(Row::KXWidget116).ptr(), row.w(Row::KXWidget118).ptr(),
                                     row.w(Row::KXWidget531).ptr()});
    std::vector<host::WidgetPtr> others;
    for (auto name : {Row::KXWidget106, Row::KXWidget107, Row::KXWidget104, Row::KXWidget103,
                      Row::KXWidget100, Row::KXWidget98}) {
      others.push_back(row.w(name).ptr());
    }
    for (const auto& mark : kEyeMarks) others.push_back(row.w(mark).ptr());
    others.push_back(row.w(Row::KXWidget97).ptr());
    others.push_back(row.w(Row::KXWidget45).ptr());
    batches.addBatchByNodes(batches.obtainNewBatch(this), others, row.w(Row::KXWidget116).ptr());
  });
}

// Sets everything in the row that depends on the record, including what must be hidden or emptied,
// so it serves the first drawing and every later one alike.
void FormationListPage::drawRow(const FormOf<Row>& row, std::size_t index) {
  const FormationRecord& f = model().f_list[index];
  row.w(Row::KXLabel523)->setString(f.name);
  for (std::size_t k = 0; k < kRowTeam.size(); ++k) {
    auto label = row.w(kRowTeam[k]);
    label->setString(k < f.team.size() ? bonusText(f.team[k]) : std::string());
    label->setVisible(k < f.team.size());
  }
  for (std::size_t k = 0; k < kRowEye.size(); ++k) {
    auto label = row.w(kRowEye[k]);
    label->setString(k < f.eye.size() ? bonusText(f.eye[k]) : std::string());
    label->setVisible(k < f.eye.size());
  }
  row.w(Row::KXWidget97)->setVisible(f.flag == kInUse);
  // All six marks are hidden first, because an earlier drawing may have shown others; then the
  // eyes within 0-5 are shown.
  for (const auto& mark : kEyeMarks) row.w(mark)->setVisible(false);
  for (std::int64_t eye : f.f_eye) {
    if (eye >= 0 && eye < kCells) row.w(kEyeMarks[static_cast<std::size_t>(eye)])->setVisible(true);
  }
  lists::setPicture(row.w(Row::KXWidget93).get(), "ui",
                    index == findex ? look::kRowSelected : look::kRowNormal);
  // Comes last, as it recolours the texts set above and greys marks already chosen.
  greyRow(row, f.flag == kLocked);
}

void FormationListPage::drawRows() {
  auto list = w(Layout::ListScroll91);
  // The smaller count wins, so a model with fewer formations than rows, such as the blank one, is
  // not read past its end.
  const auto n = std::min<std::size_t>(static_cast<std::size_t>(list->getListNodeCount()),
                                       model().f_list.size());
  for (std::size_t k = 0; k < n; ++k) {
    drawRow(FormOf<Row>(list->getNodeByIndex(static_cast<int>(k))), k);
  }
}

void FormationListPage::drawButton() {
  const auto& list = model().f_list;
  // The size test also covers an empty list, where findex is 0 but no entry exists; the button
  // then gets its ordinary look.
  const bool locked = findex < list.size() && list[findex].flag == kLocked;
  auto button = w(Layout::KXWidget81);
  w(Layout::KXWidget464)->setVisible(locked);
  w(Layout::KXWidget466)->setVisible(locked);
  if (locked) {
    // A formation without a stated cost counts as costing 0. The number turns red only when the
    // scrolls fall short: with 10 scrolls a cost of 12 is red, a cost of 10 white.
    const std::int64_t cost = list[findex].cost.value_or(0);
    lists::setBtnBackground(button.get(), look::kLockedButton, look::kLockedButtonPressed,
                            "buttontpz");
    lists::showText(*w(Layout::KXLabel465), std::to_string(cost),
                    model().canjuan < cost ? look::kShortRed : look::kWhite);
  } else {
    lists::setBtnBackground(button.get(), look::kUseButton, look::kUseButtonPressed, "buttontpz");
  }
  // "需要解锁" names a locked formation before a locked selection.
  auto hint = w(Layout::KXLabel43);
  // The hint needs two locked formations in a row: with index 3 chosen and index 2 locked as well,
  // it names the one at 2. The first formation has none before it, so findex must be above 0.
  if (locked && findex > 0 && list[findex - 1].flag == kLocked) {
    hint->setString(std::string(look::kNeedsUnlock) + list[findex - 1].name);
    hint->setVisible(true);
  } else {
    hint->setVisible(false);
  }
}

void FormationListPage::onRow(host::WidgetEvent ev) {
  client().get<AudioPlayer>().playId(look::kButtonSound);
  int index = lists::rowOf(*w(Layout::ListScroll91), ev.widget);
  // Falls back to the index kept from the list's own event when the touched widget is in no row.
  if (index < 0) index = pendingIndex_;
  if (index < 0 || static_cast<std::size_t>(index) >= model().f_list.size()) return;
  findex = static_cast<std::size_t>(index);
  // A tap on the row already chosen ends after the sound, with nothing to redraw.
  if (findex == flastindex) return;
  client().get<ZyhqManager>().zyhq_qiehuan(look::kScrollHintRow);
  flastindex = findex;
  drawRows();
  drawButton();
}

void FormationListPage::onButton(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(look::kButtonSound);
  const auto& list = model().f_list;
  // With no formations there is nothing to activate or use.
  if (flastindex >= list.size()) return;
  const FormationRecord& f = list[flastindex];
  auto& handle = owner().handle();
  // The flag chooses the request. The completion carries this formation's id, so it works on the
  // right one even if another row is chosen before the answer comes.
  if (f.flag == kLocked) {
    handle.unLockFormation(whileOpen(&FormationListPage::unlocked, f.id, f.name), f.id);
  } else {
    handle.sendChangeFormation(whileOpen(&FormationListPage::inUse, f.id), f.id);
  }
}

void FormationListPage::unlocked(std::int64_t formation, std::string name) {
  client().get<RollMessages>().msgBoxRoll_main(std::string(look::kUnlocked) + name);
  // Must come before showScrolls: this call reads the scrolls anew into the model, and the next
  // line shows that figure. Its notice also redraws the row and the button.
  owner().handle().unlocked(formation);
  owner().showScrolls(model().canjuan);
}

void FormationListPage::inUse(std::int64_t formation) {
  // The model changes first, so the lineup tab already has the new name, bonuses and eye markers
  // when it slides into view.
  owner().handle().putInUse(formation);
  owner().slideBack();
}

void FormationListPage::onBack(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(look::kButtonSound);
  owner().Node2ToNode1Effect();
}

}  // namespace pilgrim::lineup
