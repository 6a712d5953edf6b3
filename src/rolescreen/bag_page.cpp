/*
 * Draws the bag page and answers its taps. build() fills the money, member list and worn pieces,
 * then sets up the paged view, whose page events lead through onPageShown to fillCell for each
 * cell. Taps on cells and member rows work in two steps: a list event stores which index was
 * touched, and the tap handler then acts on the stored index. Members count from 0 for the hero,
 * so partner k is entry k - 1 of the partner list. Bag positions count from 0 but the cell maps
 * are keyed from 1, and many methods convert between the two.
 */
#include "rolescreen/bag_page.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/constants.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/feature_hooks.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "role/role_handle.h"
#include "role/role_pack_handle.h"
#include "rolescreen/item_tooltips.h"
#include "rolescreen/party.h"
#include "rolescreen/swap_popup.h"
#include "strengthen/strengthen_handle.h"

namespace pilgrim::rolescreen {

namespace {

using B = BagPage::Layout;
using C = BagPage::CellForm;

constexpr int kSoundDress = 12;
constexpr int kForgeIcon = 33;
constexpr int kEmptyFrame = 64, kNewMarker = 403, kEmptyWing = 442;
constexpr int kDotShown = 55, kDot = 54;


// Null for a grade below 1 or past the end of the table, so entry 0 is not handed out. Callers
// test the result and leave the frame and particle effect alone when it is null.
const Quality* qualityOf(std::int64_t grade) {
  if (grade < 1 || grade >= static_cast<std::int64_t>(EQUIP_QUALITY.size())) return nullptr;
  return &EQUIP_QUALITY[static_cast<std::size_t>(grade)];
}

// Clears a marker by giving it the empty animation's picture; the widget itself stays visible, so
// a later setPicture is enough to show a marker again.
void placeholder(const host::WidgetPtr& w) {
  lists::setPicture(w.get(), std::string(EmptyAnimData.ui.actorname), EmptyAnimData.ui.actionId);
}

// Without a picture the widget keeps the one it had.
void showActor(const host::WidgetPtr& w, const std::optional<role::Picture>& p) {
  if (!p) return;
  lists::setPicture(w.get(), std::string(p->actorname), p->actionId);
}

// The six slots: frame, icon and button of each; the button's tag names its slot.
struct SlotWidgets {
  const WidgetName<B>* frame;
  const WidgetName<B>* icon;
  const WidgetName<B>* button;
};
// Entry i belongs to slot i + 1: drawSlot subtracts one to look up its widgets, and onWornPiece
// adds one to the index that touchEach passes it.
const SlotWidgets kSlots[6] = {
    {&B::KXWidget146, &B::KXWidget161, &B::KXWidget168},
    {&B::KXWidget144, &B::KXWidget159, &B::KXWidget166},
    {&B::KXWidget147, &B::KXWidget165, &B::KXWidget172},
    {&B::KXWidget149, &B::KXWidget164, &B::KXWidget171},
    {&B::KXWidget151, &B::KXWidget162, &B::KXWidget169},
    {&B::KXWidget153, &B::KXWidget163, &B::KXWidget170},
};
// In page order from the left end of the index; the length must match the loop in drawPagePoints.
const WidgetName<B>* const kDots[5] = {&B::KXWidget67, &B::KXWidget392, &B::KXWidget397,
                                       &B::KXWidget399, &B::KXWidget66};

}  // namespace

// ---------------------------------------------------------------- binding

void BagPage::bind(Binder<BagPage, Layout>& b) {
  // The view asks for page contents through this event, so cells are filled as pages come up and
  // not all at once in build().
  b.pageExchange(B::KXBackpackNew571.name, "Role_KXBackpackNew571_Event_Page",
                 &BagPage::onPageShown);
  // Stores which cell was touched; onCell, bound to the cell form itself, gets no usable index and
  // depends on this having run before it.
  b.listIndex(B::KXBackpackNew571, "Role_KXBackpackNew571_Event_Backpack", &BagPage::onCellTouched);
  b.touchEach(kSlots, [](const SlotWidgets& s) -> const auto& { return *s.button; },
              TouchEvent::UpInside, "Role_ViewEquip", &BagPage::onWornPiece);
  b.touch(B::KXWidget284, TouchEvent::UpInside, "Role_ViewEquipWing", &BagPage::onWing);
  b.touch(B::KXWidget180, TouchEvent::UpInside, "Role_MakeUpBackPack", &BagPage::onTidy);
  b.touch(B::KXWidget72, TouchEvent::UpInside, "OneKeyChangeEquip", &BagPage::onSwap);
  b.touch(B::KXWidget143, TouchEvent::UpInside, "Role_StrengthenEquip", &BagPage::onStrengthen);
  b.touch(B::KXWidget787, TouchEvent::UpInside, "Role_AddGold", &BagPage::onRecharge);
  b.listIndex(B::ListScroll840, "Role_BackList_Selected", &BagPage::onMemberTouched);
  b.scroll(B::ListScroll840.name, "Role_BackList_Scroll", &BagPage::onMemberListScroll);
}

void BagPage::bindCell(Binder<BagPage, CellForm>& b) {
  b.touch(C::KXWidget579, TouchEvent::DownUpNoDrag, "Role_ViewBackPack", &BagPage::onCell);
}

// These maps hold widgets of the page, so they are emptied before the base class wipes it.
// fillCell and batchPage fill them again as pages are shown.
void BagPage::wipe() {
  cellForms_.clear();
  cellWidgets_.clear();
  pageBatches_.clear();
  PageOf::wipe();
}

// ---------------------------------------------------------------- building

void BagPage::build(int member) {
  auto& c = client();
  // Must be set before drawEquipment, which reads it for each slot and clears it at its end.
  drawAtOnce_ = true;
  // Both start equal, so a tap on the row already selected does not count as a switch.
  touchedMember_ = shownMember_ = member;
  auto& timer = c.get<RoleScreens>().roletimer;
  drawMoney();
  timer.printTimeStr("SetMoneyAndGold");
  fillMemberList(member);
  timer.printTimeStr("ChangeSelectRoleEquip");
  drawEquipment(member);
  timer.printTimeStr("Init_Role_Equip");
  if (auto anim = c.host().skeletonPlayer().createInUI("jingjichang", "zhujiaoguangxiao", 100, 10,
                                                       true)) {
    w(B::KXWidget157)->addChild(anim, -1);
  }
  const auto& cells = c.get<role::RolePackHandle>().backpack_data();
  // Rounds up to whole pages: with 16 cells a page, 17 records give (17 + 15) / 16 = 2 pages, and
  // no records give 0.
  const int records = static_cast<int>(std::count_if(cells.begin(), cells.end(),
                                                     [](const role::EquipPtr& r) { return r != nullptr; }));
  pageCount_ = (records + kCellsPerPage - 1) / kCellsPerPage;
  auto view = w(B::KXBackpackNew571);
  // Every cell form of the view's three page nodes answers a tap the same way.
  for (int node = 0; node < 3; ++node) {
    auto bag = view->getNodeById(node);
    if (!bag) continue;
    for (const auto& item : bag->getChildren()) {
      auto kids = item->getChildren();
      if (!kids.empty()) bindTo(FormOf<CellForm>(kids.front()), &BagPage::bindCell);
    }
  }
  if (pageCount_ <= 1) view->setBounceable(false);
  drawPagePoints(pageCount_, 0);
  timer.printTimeStr("before fillBag");
  // pageCount_ has to be set by now, since onPageShown refuses any page index at or above it.
  view->initPags(pageCount_);
  timer.printTimeStr("initPags");
  // The first page comes into view: the view asks for the pages it shows.
  if (pageCount_ > 0) view->resetPageIndex(1);
  timer.printTimeStr("after fillBag");
  auto& batches = c.get<BatchTools>();
  auto batch = batches.obtainNewBatch(&owner());
  batches.addBatchByNodes(batch, {w(B::KXWidget60), w(B::KXWidget61)});
  w(B::KXWidget60)->addChild(batch, -1);
}

void BagPage::drawMoney() {
  auto [copper, gold] = client().get<role::RoleHandle>().getMoneyAndGold();
  w(B::KXLabel725)->setString(formats::ReturnNumStrByNum(static_cast<double>(copper)));
  w(B::KXLabel786)->setString(formats::ReturnNumStrByNum(static_cast<double>(gold)));
}

kit::MemberRow BagPage::memberRow(int member) const {
  return memberRowOf(client().get<role::RoleHandle>(), member);
}

// The pair from the previous call is passed in and replaced by the one returned, so the page holds
// one pair of batches however often the selection changes.
void BagPage::drawMemberListBatch(int selected) {
  memberListBatch_ = client().get<BatchTools>().addRoleListBatch(
      &owner(), memberListBatch_.first, memberListBatch_.second, w(B::ListScroll840), selected);
}

void BagPage::fillMemberList(int member) {
  auto list = w(B::ListScroll840);
  // One row for the hero plus one for each partner, so a row's index in the list is also its
  // member number.
  const int count = 1 + static_cast<int>(client().get<role::RoleHandle>().Back_Role_Data().size());
  std::vector<kit::MemberRow> rows;
  for (int k = 0; k < count; ++k) rows.push_back(memberRow(k));
  client().get<kit::MemberRows>().fill(*list, rows, member, self());
  lists::ListSlideControl(*list);
  lists::isListInHeadOrEnd(1, w(B::KXWidget112).get(), w(B::KXWidget114).get(), *list);
  drawMemberListBatch(member);
}

// Takes slots 1 to 6. A null record and an empty one are drawn alike: icon hidden, empty frame.
void BagPage::drawSlot(int slot, const role::EquipPtr& record) {
  const auto& s = kSlots[slot - 1];
  auto icon = w(*s.icon);
  auto frame = w(*s.frame);
  if (!record || record->empty()) {
    icon->setVisible(false);
    lists::setPicture(frame.get(), "ui", kEmptyFrame);
    return;
  }
  if (record->actor) {
    if (drawAtOnce_) {
      showActor(icon, record->actor);
      icon->setVisible(true);
    } else {
      // After the opening a changed piece comes in with a replace effect. The icon is made visible
      // first because an empty slot may have hidden it.
      const host::Picture picture{.atlas = std::string(record->actor->actorname),
                                  .id = record->actor->actionId};
      icon->setVisible(true);
      client().get<Effects>().widgetreplace2(icon, picture, 50, std::nullopt, {}, std::nullopt,
                                             std::nullopt);
    }
  }
  if (const auto* q = qualityOf(record->equipgrade)) {
    lists::setPicture(frame.get(), "ui", q->frame);
    client().get<Effects>().Particle_effect(q->particle, icon);
  }
}

// Redraws everything that depends on the member, taking the number from its argument and not from
// shownMember_, which switchMember updates afterwards. A number past the partner list returns
// before anything is changed.
void BagPage::drawEquipment(int member) {
  auto& c = client();
  auto& role = c.get<role::RoleHandle>();
  if (member == 0) {
    const auto& hero = *role.role_data();
    // The school indexes the badge table, so a value outside it keeps the badge already drawn.
    if (hero.schoolactor && hero.school >= 1 &&
        hero.school < static_cast<std::int64_t>(ROLE_SCHOOL_T.size())) {
      lists::setPicture(w(B::KXWidget154).get(), "ui",
                        ROLE_SCHOOL_T[static_cast<std::size_t>(hero.school)].badge);
    }
    // drawWing also draws the hero's figure, which the partner branch below sets for itself.
    drawWing();
    w(B::KXWidget282)->setVisible(true);
  } else {
    const auto& list = role.Back_Role_Data();
    if (member > static_cast<int>(list.size())) return;
    const auto& p = *list[static_cast<std::size_t>(member - 1)];
    if (p.type >= 1 && p.type < static_cast<std::int64_t>(PETS_SCHOOL_T.size())) {
      lists::setPicture(w(B::KXWidget154).get(), "ui",
                        PETS_SCHOOL_T[static_cast<std::size_t>(p.type)].picture);
    }
    c.get<Effects>().SetAnimationPicture(w(B::KXWidget158), p.actorname, 1);
    // Partners have no wing slot here: frame and icon are both hidden. On the way back to the
    // hero, the frame is shown again above and drawWing decides about the icon.
    w(B::KXWidget282)->setVisible(false);
    w(B::KXWidget283)->setVisible(false);
  }
  // Reads drawAtOnce_ before it is cleared below, so the opening draw is silent and later ones
  // play the sound.
  if (!drawAtOnce_) c.get<AudioPlayer>().playId(kSoundDress);
  const auto equip = memberEquip(role, member);
  for (int slot = 1; slot <= 6; ++slot) drawSlot(slot, equip[static_cast<std::size_t>(slot - 1)]);
  // Cleared after all six slots are drawn; earlier, the remaining slots of an opening would play
  // the replace effect.
  drawAtOnce_ = false;
  w(B::KXLabel142)->setString(std::to_string(equipmentPower(equip, member == 0)));
  w(B::KXWidget158)->setAnchorPoint({0, 0.5f});
  const kit::MemberRow m = memberRow(member);
  auto name = w(B::KXLabel155);
  name->setString(m.name);
  name->setColor(formats::ConvertRGB(m.nameColour));
  std::int64_t level = member == 0 ? role.role_data()->level
                                   : role.Back_Role_Data()[static_cast<std::size_t>(member - 1)]->level;
  w(B::KXLabel156)->setString(std::to_string(level) + "级");
}

// Writes to the figure and power label that partners use too, without looking at shownMember_, so
// it is meant for when the hero is shown.
void BagPage::drawWing() {
  auto& c = client();
  auto& role = c.get<role::RoleHandle>();
  role.getPropValue(3);
  const auto& hero = *role.role_data();
  const auto& wing = hero.equip[role::kWingSlot];
  auto frame = w(B::KXWidget282);
  auto icon = w(B::KXWidget283);
  if (wing && !wing->empty()) {
    if (const auto* q = qualityOf(wing->equipgrade)) lists::setPicture(frame.get(), "ui", q->frame);
    showActor(icon, wing->actor);
    icon->setVisible(true);
    if (const auto* q = qualityOf(wing->equipgrade)) c.get<Effects>().Particle_effect(q->particle, icon);
  } else {
    lists::setPicture(frame.get(), "ui", kEmptyWing);
    icon->setVisible(false);
  }
  // The figure is built from the hero's worn weapon and wing as well as his school, which is
  // passed counted from 0: school 1 goes in as 0.
  c.get<Effects>().changeEquip_effect(w(B::KXWidget158), hero.actorname, 1, hero.school - 1,
                                      hero.weapen, hero.wing);
  w(B::KXLabel142)->setString(std::to_string(equipmentPower(hero.equip, true)));
}

// Looks the partner up by id and stops at the first match. An unknown id, or a quality outside the
// table, changes nothing.
void BagPage::redrawEvolvedPartner(std::int64_t partnerId) {
  const auto& partners = client().get<role::RoleHandle>().Back_Role_Data();
  auto list = w(B::ListScroll840);
  for (std::size_t k = 0; k < partners.size(); ++k) {
    if (partners[k]->partnerId != partnerId) continue;
    const auto quality = partners[k]->quality;
    if (quality < 1 || quality >= static_cast<std::int64_t>(PET_QUALITY.size())) return;
    const host::Color3 colour =
        formats::ConvertRGB(PET_QUALITY[static_cast<std::size_t>(quality)].nameColor);
    const int member = static_cast<int>(k) + 1;
    // His name over the equipment when he is shown; his row's name when it is a normal row (the
    // selected row shows his figure).
    if (member == shownMember_) w(B::KXLabel155)->setColor(colour);
    if (!kit::MemberRows::isSelectedRow(*list, member)) {
      // The row's node can be null, in which case there is no name to recolour.
      if (auto row = list->getNodeByIndex(member)) {
        FormOf<kit::NormalRow>(row).w(kit::NormalRow::KXLabel22)->setColor(colour);
      }
    }
    return;
  }
}

// ---------------------------------------------------------------- the bag's pages and cells

void BagPage::drawPagePoints(int pages, int current) {
  // Goes through all five dots whatever the page count, so dots left over from a larger count are
  // hidden. `current` counts from 0.
  for (int k = 0; k < 5; ++k) {
    auto dot = w(*kDots[k]);
    dot->setVisible(k < pages);
    lists::setPicture(dot.get(), "ui", k == current ? kDotShown : kDot);
  }
}

void BagPage::onPageShown(host::WidgetEvent ev) {
  auto view = w(B::KXBackpackNew571);
  auto node = view->getNodeById(ev.nodeId);
  // Remembered before the checks below, so even a request that fills nothing updates the page that
  // tidied() redraws around.
  viewPage_ = view->getCurrentIndex();
  drawPagePoints(pageCount_, viewPage_);
  // The view may ask for a page beyond the bag's, or for a node that is not there; the dots are
  // already up to date by then.
  if (!node || ev.index < 0 || ev.index >= pageCount_) return;
  for (int cell = 1; cell <= kCellsPerPage; ++cell) fillCell(node, ev.index, cell);
  // Has to follow the fill, because batchPage works from the widgets that fillCell recorded for
  // this page.
  batchPage(ev.index, view);
}

void BagPage::batchPage(int page, const host::WidgetPtr& view) {
  // The page's cell frames and markers in one batch, their icons in another.
  auto it = cellWidgets_.find(page);
  // Nothing was recorded for the page, so there is nothing to batch.
  if (it == cellWidgets_.end()) return;
  auto& batches = client().get<BatchTools>();
  auto& held = pageBatches_[page];
  // The page's earlier batch, null the first time, is handed back in when a new one is obtained,
  // so each page keeps one pair.
  held.first = batches.obtainNewBatch(&owner(), held.first);
  held.second = batches.obtainNewBatch(&owner(), held.second);
  std::vector<host::WidgetPtr> frames, icons;
  for (const auto& [cell, widgets] : it->second) {
    // Order as stored by fillCell: 0 the frame, 1 the new marker, 2 the icon.
    frames.push_back(widgets[0]);
    frames.push_back(widgets[1]);
    icons.push_back(widgets[2]);
  }
  // Under the view, beside its page nodes: the nodes' own children stay the cells.
  batches.addBatchByNodes(held.first, frames, view);
  batches.addBatchByNodes(held.second, icons, view);
}

// `marker` is true when a page is filled and false when redrawCell updates a single cell, which
// then keeps the marker it has.
void BagPage::drawFilledCell(const FormOf<CellForm>& cell, const role::EquipRecord& r,
                             bool marker) {
  auto count = cell.w(C::KXLabel10);
  count->setString(std::to_string(r.num));
  // A stack of 5 with types 1 shows "5"; a single item, or any record with types 0, shows no
  // number.
  count->setVisible(!(r.num <= 1 || r.types == 0));
  auto icon = cell.w(C::KXWidget579);
  // The actor picture comes first and the icon picture stands in when the record has none.
  showActor(icon, r.actor ? r.actor : r.icon);
  icon->setVisible(true);
  if (const auto* q = qualityOf(r.equipgrade)) {
    client().get<Effects>().Particle_effect(q->particle, icon);
    lists::setPicture(cell.w(C::KXWidget578).get(), "ui", q->frame);
  }
  cell.w(C::KXWidget580)->setVisible(true);
  if (marker) {
    auto m = cell.w(C::KXWidget38);
    if (r.ifNEW) {
      lists::setPicture(m.get(), "ui", kNewMarker);
    } else {
      placeholder(m);
    }
  }
}

// Puts back the count, icon, frame and marker explicitly, since a reused form may have shown an
// item a moment ago.
void BagPage::drawEmptyCell(const FormOf<CellForm>& cell) {
  cell.w(C::KXLabel10)->setVisible(false);
  cell.w(C::KXWidget580)->setVisible(false);
  lists::setPicture(cell.w(C::KXWidget578).get(), "ui", kEmptyFrame);
  cell.w(C::KXWidget579)->setVisible(false);
  placeholder(cell.w(C::KXWidget38));
}

void BagPage::fillCell(const host::WidgetPtr& node, int page, int cell) {
  // Cell numbers run from 1 across the whole bag: page 2, cell 3 gives 16 * 2 + 3 = 35, whose
  // record is at index 34.
  const int k = kCellsPerPage * page + cell;
  // The form that shows cell k is the item of the page node drawing it now: the view reuses its
  // three nodes as it turns, so a form that showed another cell before shows this one now.
  auto items = node->getChildren();
  if (cell - 1 >= static_cast<int>(items.size())) return;
  auto kids = items[static_cast<std::size_t>(cell - 1)]->getChildren();
  if (kids.empty()) return;
  FormOf<CellForm> form(kids.front());
  // Keeps each form under one cell number. Without this, a cell that has scrolled away would still
  // point at the form, and redrawCell would draw its item over another cell's.
  for (auto it = cellForms_.begin(); it != cellForms_.end();) {
    it = it->first != k && it->second.form() == form.form() ? cellForms_.erase(it) : std::next(it);
  }
  cellForms_[k] = form;
  // Unlike cellForms_, this keeps the number after the form moves on to another cell; findGoods
  // uses it to tell a cell seen earlier from one not yet drawn.
  drawnCells_.insert(k);
  const auto& cells = client().get<role::RolePackHandle>().backpack_data();
  const auto& record = cells[static_cast<std::size_t>(k - 1)];
  if (record && !record->empty()) {
    drawFilledCell(form, *record, true);
  } else {
    drawEmptyCell(form);
  }
  cellWidgets_[page][cell] = {form.w(C::KXWidget578), form.w(C::KXWidget38), form.w(C::KXWidget579)};
}

host::WidgetPtr BagPage::cellFormOf(std::int64_t uid) const {
  auto view = w(B::KXBackpackNew571);
  if (uid < 0) return nullptr;
  // Position 37 is page 37 / 16 = 2 and item 37 % 16 = 5, both from 0.
  const int page = static_cast<int>(uid / kCellsPerPage);
  const int cell = static_cast<int>(uid % kCellsPerPage);
  const int shown = view->getCurrentIndex();
  // Node 0 holds the page before the shown one, node 1 the shown page, node 2 the next. Pages
  // farther away have no node, which the distance check below turns into null.
  const int node = page < shown ? 0 : page == shown ? 1 : 2;
  if (std::abs(page - shown) > 1) return nullptr;
  auto bag = view->getNodeById(node);
  if (!bag) return nullptr;
  auto items = bag->getChildren();
  if (cell >= static_cast<int>(items.size())) return nullptr;
  auto kids = items[static_cast<std::size_t>(cell)]->getChildren();
  return kids.empty() ? nullptr : kids.front();
}

// The money is redrawn even when the cell is not on display. The form comes from cellForms_ or,
// failing that, from the view's nodes; with neither, the cell waits until its page is filled.
void BagPage::redrawCell(std::int64_t position) {
  drawMoney();
  const int k = static_cast<int>(position) + 1;
  FormOf<CellForm> form;
  if (auto it = cellForms_.find(k); it != cellForms_.end()) {
    form = it->second;
  } else {
    form = FormOf<CellForm>(cellFormOf(position));
  }
  if (!form) return;
  const auto& cells = client().get<role::RolePackHandle>().backpack_data();
  if (k < 1 || k > static_cast<int>(cells.size())) return;
  const auto& now = cells[static_cast<std::size_t>(k - 1)];
  if (now && !now->empty()) {
    drawFilledCell(form, *now, false);
  } else {
    drawEmptyCell(form);
  }
}

void BagPage::drawPage(int page) {
  auto view = w(B::KXBackpackNew571);
  if (page < 0 || page >= pageCount_) return;
  const int shown = view->getCurrentIndex();
  // This choice of node fits the shown page and its direct neighbours; a page farther off would
  // land on a neighbour's node.
  const int node = page < shown ? 0 : page == shown ? 1 : 2;
  auto bag = view->getNodeById(node);
  if (!bag) return;
  for (int cell = 1; cell <= kCellsPerPage; ++cell) fillCell(bag, page, cell);
}

void BagPage::onCellTouched(host::WidgetEvent ev) {
  // A negative index means no cell, so the last stored touch stands.
  if (ev.index < 0) return;
  touchedCell_ = ev.index;
  touchedPage_ = w(B::KXBackpackNew571)->getCurrentIndex();
}

void BagPage::onCell(host::WidgetEvent) {
  auto& c = client();
  // The position is taken at the touch: a page turned later changes nothing of it.
  const int k = kCellsPerPage * touchedPage_ + 1 + touchedCell_;
  const auto& cells = c.get<role::RolePackHandle>().backpack_data();
  if (k < 1 || k > static_cast<int>(cells.size())) return;
  const auto& record = cells[static_cast<std::size_t>(k - 1)];
  if (!record || record->empty()) return;
  if (auto it = cellForms_.find(k); it != cellForms_.end()) placeholder(it->second.w(C::KXWidget38));
  auto& tips = c.get<ItemTooltips>();
  // Goods have types above 0, so they are sorted out first; among the rest, body subtype 6 marks a
  // wing and everything else is equipment.
  if (record->types > 0) {
    tips.ViewGoodDetails(record);
  } else if (record->body && record->body->subtype == 6) {
    tips.ViewWingDetails(record, 1, false);
  } else {
    tips.ViewEquipDetails(record);
  }
}

void BagPage::onWornPiece(int k, host::WidgetEvent) {
  const int slot = k + 1;
  auto& role = client().get<role::RoleHandle>();
  const auto equip = memberEquip(role, shownMember_);
  const auto& record = equip[static_cast<std::size_t>(slot - 1)];
  if (!record || record->empty()) return;
  auto& tips = client().get<ItemTooltips>();
  if (record->types != 0) {
    tips.ViewGoodDetails(record);
    return;
  }
  // The tooltip's strengthen button opens the forge on this member's piece.
  if (const auto member = memberId(role, shownMember_)) {
    tips.ViewEquipDetails(record, ForgeJump{*member, record->uid, whileOpen(&BagPage::leaveForForge)});
  } else {
    tips.ViewEquipDetails(record);
  }
}

// Leaves the whole role screen, not just this page. The tooltip receives it through whileOpen
// because it can be pressed after the page has closed.
void BagPage::leaveForForge() { owner().leave(); }

void BagPage::onWing(host::WidgetEvent) {
  // Reads the hero's wing whoever is shown; the wing widgets are hidden while a partner is.
  const auto& wing = client().get<role::RoleHandle>().role_data()->equip[role::kWingSlot];
  if (!wing || wing->empty()) return;
  client().get<ItemTooltips>().ViewWingDetails(wing, 0, false);
}

// ---------------------------------------------------------------- member switch

void BagPage::onMemberTouched(host::WidgetEvent ev) {
  if (ev.index >= 0) touchedMember_ = ev.index;
}

void BagPage::onMemberListScroll(host::WidgetEvent) {
  lists::isListInHeadOrEnd(1, w(B::KXWidget112).get(), w(B::KXWidget114).get(),
                           *w(B::ListScroll840));
}

void BagPage::onMemberRow(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(kSoundButton);
  // Relies on onMemberTouched having stored the row. A tap on the member already shown plays the
  // sound and does nothing else.
  if (touchedMember_ != shownMember_) switchMember(touchedMember_, shownMember_);
}

void BagPage::showMember(int member) {
  if (member == shownMember_) return;
  touchedMember_ = member;
  switchMember(member, shownMember_);
}

void BagPage::switchMember(int now, int old) {
  auto list = w(B::ListScroll840);
  auto& rows = client().get<kit::MemberRows>();
  auto me = self();
  host::WidgetPtr selected;
  // Both branches rebuild the row with the lower index first: from 3 to 1 it is row 1 then row 3,
  // and from 1 to 3 the same. What differs is which of them becomes the selected row.
  if (now < old) {
    selected = rows.rebuild(*list, now, memberRow(now), true, me);
    rows.rebuild(*list, old, memberRow(old), false, me);
  } else {
    rows.rebuild(*list, old, memberRow(old), false, me);
    selected = rows.rebuild(*list, now, memberRow(now), true, me);
  }
  if (selected) {
    auto frame = FormOf<kit::SelectedRow>(selected).w(kit::SelectedRow::KXWidget36);
    // Anchored at its centre before scaling, so the frame unfolds from its middle, from zero
    // height to full in a tenth of a second.
    lists::setNodeAnchorPoint(*frame, 0.5f, 0.5f);
    frame->setScaleY(0);
    frame->runAction(actions::scaleTo(0.1, 1, 1));
  }
  list->RefreshLayout();
  drawEquipment(now);
  shownMember_ = touchedMember_ = now;
  // Comes after the rebuild, since the rows to be batched are the new ones.
  drawMemberListBatch(now);
}

// ---------------------------------------------------------------- buttons

void BagPage::onTidy(host::WidgetEvent) {
  auto& c = client();
  c.get<AudioPlayer>().playId(kSoundButton);
  // Stays set until the pack's answer arrives, and is cleared there even if the page has closed
  // meanwhile.
  c.get<role::RoleHandle>().role_mind.makeupFlag = true;
  // The callback holds the client and not this page, because the answer may come after the page is
  // gone; the page's own part goes through whileOpen.
  Client* cp = &c;
  c.get<role::RolePackHandle>().arrangeBag([cp, drawn = whileOpen(&BagPage::tidied)] {
    cp->get<role::RoleHandle>().role_mind.makeupFlag = false;
    auto& pack = cp->get<role::RolePackHandle>();
    // The records are brought up to date before drawn() runs, so the redraw shows no old
    // new-markers.
    pack.clearNewMarks();
    pack.fillPlaceholders();
    // Closed since: the records are all there is to update.
    drawn();
  });
}

void BagPage::tidied() {
  client().get<AudioPlayer>().playId(kSoundDress);
  // Counted from the bag's full size here and not from the records as in build(): 80 cells at 16 a
  // page give 5.
  pageCount_ = static_cast<int>((role::kBagCells + kCellsPerPage - 1) / kCellsPerPage);
  if (pageCount_ <= 1) w(B::KXBackpackNew571)->setBounceable(false);
  const int shown = viewPage_;
  // Redraws the page in view and the neighbours it has; 4 is the last of the five pages. On page 0
  // that means pages 0 and 1.
  drawPage(shown);
  if (shown - 1 >= 0) drawPage(shown - 1);
  if (shown + 1 <= 4) drawPage(shown + 1);
}

// Everyone but the member shown, hero first: with three partners and member 2 shown, the result is
// 0, 1, 3. It is empty when the hero is shown and has no partners.
std::vector<int> BagPage::swapCandidates() const {
  const int partners = static_cast<int>(client().get<role::RoleHandle>().Back_Role_Data().size());
  std::vector<int> out;
  if (shownMember_ != 0) out.push_back(0);
  for (int k = 1; k <= partners; ++k) {
    if (k != shownMember_) out.push_back(k);
  }
  return out;
}

void BagPage::onSwap(host::WidgetEvent) {
  auto candidates = swapCandidates();
  if (candidates.empty()) {
    client().get<FeatureHooks>().showFloat("当前没有可供换装的武将");
    return;
  }
  SwapScreen::open(client(), shownMember_, std::move(candidates));
}

void BagPage::onStrengthen(host::WidgetEvent) {
  auto& c = client();
  // A state that is not known counts as not open.
  if (!c.get<GlobleManager>().getCurState(kForgeIcon).enabled.value_or(false)) {
    c.get<FeatureHooks>().showFloat(GlobleManager::kNotOpen);
    return;
  }
  auto& role = c.get<role::RoleHandle>();
  const auto equip = memberEquip(role, shownMember_);
  const auto id = memberId(role, shownMember_);
  std::optional<std::int64_t> partner;
  // An id of -1 stands for the hero, who is passed on as no partner at all.
  if (id && *id != -1) partner = id;
  std::optional<std::int64_t> slot;
  // The forge is pointed at the piece in the first slot, if there is one.
  if (equip[0]) slot = equip[0]->uid;
  // The role screen goes (and the bag's new marks with it) whether or not the forge finds a piece
  // to open on: without one it opens nothing.
  c.get<strengthen::StrengthenHandle>().Strength_Open_By_Ids(0, partner, slot);
  owner().leave();
}

void BagPage::onRecharge(host::WidgetEvent) {
  client().get<GlobleManager>().quickentry(owner().self(), GlobleManager::JumpMode::CloseCaller,
                                          QuickEntryId::Recharge);
  client().get<role::RolePackHandle>().clearNewMarks();
}

// ---------------------------------------------------------------- the guide's lookup

std::pair<std::int64_t, host::WidgetPtr> BagPage::findGoods(
    const std::vector<std::int64_t>& goodsIds) {
  // Goods ids are tried in the order given, and the first cell holding one decides the result;
  // later cells and ids are not tried even when that cell cannot be returned.
  auto view = w(B::KXBackpackNew571);
  const auto& cells = client().get<role::RolePackHandle>().backpack_data();
  for (std::int64_t goods : goodsIds) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const auto& r = cells[i];
      if (!r || r->empty() || r->goodId != goods) continue;
      const int k = static_cast<int>(i) + 1;
      // A cell never drawn in this opening has no form to point at.
      if (!drawnCells_.count(k)) return {role::RetCode_NoFound, nullptr};
      // Counted from 1 to suit resetPageIndex: cell 16 is on page 1 and cell 17 on page 2.
      const int page = (k - 1) / kCellsPerPage + 1;
      if (view->getCurrentIndex() + 1 == page) {
        auto it = cellForms_.find(k);
        if (it == cellForms_.end()) return {role::RetCode_NoFound, nullptr};
        return {role::RetCode_OK, it->second.form()};
      }
      // Turns to the item's page and returns the wait code without a form, as the cell has to be
      // filled there first. A later call that finds the page in view returns the form.
      view->resetPageIndex(page);
      return {RetCode_WaitSomeFrame, nullptr};
    }
  }
  return {role::RetCode_NoFound, nullptr};
}

}  // namespace pilgrim::rolescreen
