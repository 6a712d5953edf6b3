// The role screen's bag and equipment page: the member shown with his six worn pieces and the
// hero's wing, the member list on the shared rows, the 80-cell bag in five pages of 16, the
// tidy, the one-key swap, the forge and recharge jumps and the guide's lookup of a bag cell.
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
#include "rolescreen/role_screen.h"
#include "rolescreen/swap_popup.h"
#include "strengthen/strengthen_handle.h"

namespace pilgrim::rolescreen {

namespace {

using B = RoleScreen::BagPage;
using C = RoleScreen::CellForm;

constexpr int kSoundButton = 3, kSoundDress = 12;
constexpr int kForgeIcon = 33;
constexpr int kEmptyFrame = 64, kNewMarker = 403, kEmptyWing = 442;
constexpr int kDotShown = 55, kDot = 54;


const Quality* qualityOf(std::int64_t grade) {
  if (grade < 1 || grade >= static_cast<std::int64_t>(EQUIP_QUALITY.size())) return nullptr;
  return &EQUIP_QUALITY[static_cast<std::size_t>(grade)];
}

void placeholder(const host::WidgetPtr& w) {
  lists::setPicture(w.get(), std::string(EmptyAnimData.ui.actorname), EmptyAnimData.ui.actionId);
}

void showActor(const host::WidgetPtr& w, const std::optional<role::Picture>& p) {
  if (!w || !p) return;
  lists::setPicture(w.get(), std::string(p->actorname), p->actionId);
}

// The six slots: frame, icon and button of each; the button's tag names its slot.
struct SlotWidgets {
  const WidgetName<B>* frame;
  const WidgetName<B>* icon;
  const WidgetName<B>* button;
};
const SlotWidgets kSlots[6] = {
    {&B::KXWidget146, &B::KXWidget161, &B::KXWidget168},
    {&B::KXWidget144, &B::KXWidget159, &B::KXWidget166},
    {&B::KXWidget147, &B::KXWidget165, &B::KXWidget172},
    {&B::KXWidget149, &B::KXWidget164, &B::KXWidget171},
    {&B::KXWidget151, &B::KXWidget162, &B::KXWidget169},
    {&B::KXWidget153, &B::KXWidget163, &B::KXWidget170},
};
const WidgetName<B>* const kDots[5] = {&B::KXWidget67, &B::KXWidget392, &B::KXWidget397,
                                       &B::KXWidget399, &B::KXWidget66};

int slotOfTag(int tag) {
  for (int k = 0; k < 6; ++k) {
    if (kSlots[k].button->tag == tag) return k + 1;
  }
  return 0;
}

}  // namespace

// ---------------------------------------------------------------- binding

void RoleScreen::bindBagPage(Binder<RoleScreen, BagPage>& b) {
  b.pageExchange(B::KXBackpackNew571.name, "Role_KXBackpackNew571_Event_Page",
                 &RoleScreen::Role_KXBackpackNew571_Event_Page);
  b.listIndex(B::KXBackpackNew571, "Role_KXBackpackNew571_Event_Backpack",
              &RoleScreen::Role_KXBackpackNew571_Event_Backpack);
  for (const auto& s : kSlots) {
    b.touch(*s.button, TouchEvent::UpInside, "Role_ViewEquip", &RoleScreen::Role_ViewEquip);
  }
  b.touch(B::KXWidget284, TouchEvent::UpInside, "Role_ViewEquipWing",
          &RoleScreen::Role_ViewEquipWing);
  b.touch(B::KXWidget180, TouchEvent::UpInside, "Role_MakeUpBackPack",
          &RoleScreen::Role_MakeUpBackPack);
  b.touch(B::KXWidget72, TouchEvent::UpInside, "OneKeyChangeEquip", &RoleScreen::OneKeyChangeEquip);
  b.touch(B::KXWidget143, TouchEvent::UpInside, "Role_StrengthenEquip",
          &RoleScreen::Role_StrengthenEquip);
  b.touch(B::KXWidget787, TouchEvent::UpInside, "Role_AddGold", &RoleScreen::Role_AddGold);
  b.listIndex(B::ListScroll840, "Role_BackList_Selected", &RoleScreen::Role_BackList_Selected);
  b.scroll(B::ListScroll840.name, "Role_BackList_Scroll", &RoleScreen::Role_BackList_Scroll);
}

void RoleScreen::bindCell(Binder<RoleScreen, CellForm>& b) {
  b.touch(C::KXWidget579, TouchEvent::DownUpNoDrag, "Role_ViewBackPack",
          &RoleScreen::Role_ViewBackPack);
}

// ---------------------------------------------------------------- building

void RoleScreen::Role_Page1_Open(int member) {
  auto& c = client();
  if (!bag_) {
    bag_ = makeForm<BagPage>(c);
    if (!bag_) return;
    bindForm(c, bag_, self(), &RoleScreen::bindBagPage);
    if (auto holder = w(Layout::KXWidget3)) holder->addChild(bag_.form());
  }
  tableExchange_ = true;
  backindex_ = backlastindex_ = member;
  Open_Role_BackPack(member);
  auto& batches = c.get<BatchTools>();
  auto batch = batches.obtainNewBatch(this);
  batches.addBatchByNodes(batch, {bag_.w(B::KXWidget60), bag_.w(B::KXWidget61)});
  if (auto bg = bag_.w(B::KXWidget60)) bg->addChild(batch, -1);
}

void RoleScreen::SetMoneyAndGold() {
  auto [copper, gold] = client().get<role::RoleHandle>().getMoneyAndGold();
  if (auto w = bag_.w(B::KXLabel725)) w->setString(formats::ReturnNumStrByNum(static_cast<double>(copper)));
  if (auto w = bag_.w(B::KXLabel786)) w->setString(formats::ReturnNumStrByNum(static_cast<double>(gold)));
}

void RoleScreen::Open_Role_BackPack(int member) {
  auto& c = client();
  auto& timer = c.get<RoleScreens>().roletimer;
  SetMoneyAndGold();
  timer.printTimeStr("SetMoneyAndGold");
  ChangeSelectRoleEquip(member);
  timer.printTimeStr("ChangeSelectRoleEquip");
  Init_Role_Equip(member);
  timer.printTimeStr("Init_Role_Equip");
  if (auto halo = bag_.w(B::KXWidget157)) {
    if (auto anim = c.host().skeletonPlayer().createInUI("jingjichang", "zhujiaoguangxiao", 100,
                                                         10, true)) {
      halo->addChild(anim, -1);
    }
  }
  const auto& cells = c.get<role::RolePackHandle>().backpack_data();
  const int records = static_cast<int>(std::count_if(cells.begin(), cells.end(),
                                                     [](const role::EquipPtr& r) { return r != nullptr; }));
  backpage_ = (records + kCellsPerPage - 1) / kCellsPerPage;
  auto view = bag_.w(B::KXBackpackNew571);
  if (view) {
    // Every cell form of the view's three page nodes answers a tap the same way.
    auto me = self();
    for (int node = 0; node < 3; ++node) {
      auto bag = view->getNodeById(node);
      if (!bag) continue;
      for (const auto& item : bag->getChildren()) {
        auto kids = item->getChildren();
        if (!kids.empty()) bindForm(c, FormOf<CellForm>(kids.front()), me, &RoleScreen::bindCell);
      }
    }
    if (backpage_ <= 1) view->setBounceable(false);
    setBackPagePoint(backpage_, 0);
    timer.printTimeStr("before fillBag");
    view->initPags(backpage_);
    timer.printTimeStr("initPags");
    // The first page comes into view: the view asks for the pages it shows.
    if (backpage_ > 0) view->resetPageIndex(1);
    timer.printTimeStr("after fillBag");
  }
}

MemberRow RoleScreen::bagMemberRow(int member) const {
  auto& role = client().get<role::RoleHandle>();
  MemberRow m;
  if (member == 0) {
    const auto& hero = *role.role_data();
    m.name = hero.name;
    m.nameColour = hero.spiritcolor;
    m.inLineup = true;
    m.actor = hero.actorname;
    return m;
  }
  const auto& list = role.Back_Role_Data();
  if (member < 1 || member > static_cast<int>(list.size())) return m;
  const auto& p = *list[static_cast<std::size_t>(member - 1)];
  m.name = p.name;
  if (p.quality >= 1 && p.quality < static_cast<std::int64_t>(PET_QUALITY.size())) {
    m.nameColour = PET_QUALITY[static_cast<std::size_t>(p.quality)].nameColor;
  }
  m.inLineup = p.flag != 0;
  m.actor = p.actorname;
  return m;
}

void RoleScreen::drawBackListBatch(int selected) {
  auto list = bag_.w(B::ListScroll840);
  if (!list) return;
  backListBatch_ = client().get<BatchTools>().addRoleListBatch(
      this, backListBatch_.first, backListBatch_.second, list, selected);
}

void RoleScreen::ChangeSelectRoleEquip(int member) {
  auto list = bag_.w(B::ListScroll840);
  if (!list) return;
  const int count = 1 + static_cast<int>(client().get<role::RoleHandle>().Back_Role_Data().size());
  std::vector<MemberRow> rows;
  for (int k = 0; k < count; ++k) rows.push_back(bagMemberRow(k));
  client().get<MemberRows>().fill(*list, rows, member, self());
  lists::ListSlideControl(*list);
  lists::isListInHeadOrEnd(1, bag_.w(B::KXWidget112).get(), bag_.w(B::KXWidget114).get(), *list);
  drawBackListBatch(member);
}

void RoleScreen::drawSlot(int slot, const role::EquipPtr& record) {
  const auto& s = kSlots[slot - 1];
  auto icon = bag_.w(*s.icon);
  auto frame = bag_.w(*s.frame);
  if (!record || record->empty()) {
    if (icon) icon->setVisible(false);
    lists::setPicture(frame.get(), "ui", kEmptyFrame);
    return;
  }
  if (icon && record->actor) {
    if (tableExchange_) {
      showActor(icon, record->actor);
      icon->setVisible(true);
    } else {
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

void RoleScreen::Init_Role_Equip(int member) {
  if (!bag_) return;
  auto& c = client();
  auto& role = c.get<role::RoleHandle>();
  std::int64_t power = 0;
  if (member == 0) {
    const auto& hero = *role.role_data();
    if (hero.schoolactor && hero.school >= 1 &&
        hero.school < static_cast<std::int64_t>(ROLE_SCHOOL_T.size())) {
      lists::setPicture(bag_.w(B::KXWidget154).get(), "ui",
                        ROLE_SCHOOL_T[static_cast<std::size_t>(hero.school)].badge);
    }
    RefreshRoleWingIcon();
    if (auto wing = bag_.w(B::KXWidget282)) wing->setVisible(true);
  } else {
    const auto& list = role.Back_Role_Data();
    if (member > static_cast<int>(list.size())) return;
    const auto& p = *list[static_cast<std::size_t>(member - 1)];
    if (p.type >= 1 && p.type < static_cast<std::int64_t>(PETS_SCHOOL_T.size())) {
      lists::setPicture(bag_.w(B::KXWidget154).get(), "ui",
                        PETS_SCHOOL_T[static_cast<std::size_t>(p.type)].picture);
    }
    c.get<Effects>().SetAnimationPicture(bag_.w(B::KXWidget158), p.actorname, 1);
    if (auto wing = bag_.w(B::KXWidget282)) wing->setVisible(false);
    if (auto wing = bag_.w(B::KXWidget283)) wing->setVisible(false);
  }
  if (!tableExchange_) c.get<AudioPlayer>().playId(kSoundDress);
  const auto equip = memberEquip(role, member);
  for (int slot = 1; slot <= 6; ++slot) drawSlot(slot, equip[static_cast<std::size_t>(slot - 1)]);
  tableExchange_ = false;
  power = equipmentPower(equip, member == 0);
  if (auto w = bag_.w(B::KXLabel142)) w->setString(std::to_string(power));
  if (auto figure = bag_.w(B::KXWidget158)) figure->setAnchorPoint({0, 0.5f});
  const MemberRow m = bagMemberRow(member);
  if (auto name = bag_.w(B::KXLabel155)) {
    name->setString(m.name);
    name->setColor(formats::ConvertRGB(m.nameColour));
  }
  std::int64_t level = member == 0 ? role.role_data()->level
                                   : role.Back_Role_Data()[static_cast<std::size_t>(member - 1)]->level;
  if (auto w = bag_.w(B::KXLabel156)) w->setString(std::to_string(level) + "级");
}

void RoleScreen::RefreshRoleWingIcon() {
  if (!bag_) return;
  auto& c = client();
  auto& role = c.get<role::RoleHandle>();
  role.getPropValue(3);
  const auto& hero = *role.role_data();
  const auto& wing = hero.equip[role::kWingSlot];
  auto frame = bag_.w(B::KXWidget282);
  auto icon = bag_.w(B::KXWidget283);
  if (wing && !wing->empty()) {
    if (const auto* q = qualityOf(wing->equipgrade)) lists::setPicture(frame.get(), "ui", q->frame);
    showActor(icon, wing->actor);
    if (icon) icon->setVisible(true);
    if (const auto* q = qualityOf(wing->equipgrade)) c.get<Effects>().Particle_effect(q->particle, icon);
  } else {
    lists::setPicture(frame.get(), "ui", kEmptyWing);
    if (icon) icon->setVisible(false);
  }
  c.get<Effects>().changeEquip_effect(bag_.w(B::KXWidget158), hero.actorname, 1, hero.school - 1,
                                      hero.weapen, hero.wing);
  if (auto w = bag_.w(B::KXLabel142)) w->setString(std::to_string(equipmentPower(hero.equip, true)));
}

// ---------------------------------------------------------------- the bag's pages and cells

void RoleScreen::setBackPagePoint(int pages, int current) {
  for (int k = 0; k < 5; ++k) {
    auto dot = bag_.w(*kDots[k]);
    if (!dot) continue;
    dot->setVisible(k < pages);
    lists::setPicture(dot.get(), "ui", k == current ? kDotShown : kDot);
  }
}

void RoleScreen::Role_KXBackpackNew571_Event_Page(host::WidgetEvent ev) {
  auto view = bag_.w(B::KXBackpackNew571);
  if (!view) return;
  auto node = view->getNodeById(ev.nodeId);
  rolebackc_ = view->getCurrentIndex();
  setBackPagePoint(backpage_, rolebackc_);
  if (!node || ev.index < 0 || ev.index >= backpage_) return;
  for (int cell = 1; cell <= kCellsPerPage; ++cell) fillInBackItem(node, ev.index, cell);
  batchPage(ev.index, view);
}

void RoleScreen::batchPage(int page, const host::WidgetPtr& view) {
  // The page's cell frames and markers in one batch, their icons in another, from the cache.
  auto it = cellCache_.find(page);
  if (it == cellCache_.end()) return;
  auto& batches = client().get<BatchTools>();
  auto& held = pageBatches_[page];
  held.first = batches.obtainNewBatch(this, held.first);
  held.second = batches.obtainNewBatch(this, held.second);
  std::vector<host::WidgetPtr> frames, icons;
  for (const auto& [cell, widgets] : it->second) {
    frames.push_back(widgets[0]);
    frames.push_back(widgets[1]);
    icons.push_back(widgets[2]);
  }
  // Under the view, beside its page nodes: the nodes' own children stay the cells.
  batches.addBatchByNodes(held.first, frames, view);
  batches.addBatchByNodes(held.second, icons, view);
}

void RoleScreen::drawFilledCell(const FormOf<CellForm>& cell, const role::EquipRecord& r,
                                bool marker) {
  auto count = cell.w(C::KXLabel10);
  if (count) {
    const bool hidden = r.num <= 1 || r.types == 0;
    count->setString(std::to_string(r.num));
    count->setVisible(!hidden);
  }
  auto icon = cell.w(C::KXWidget579);
  if (icon) {
    showActor(icon, r.actor ? r.actor : r.icon);
    icon->setVisible(true);
  }
  const auto* q = qualityOf(r.equipgrade);
  if (q) {
    client().get<Effects>().Particle_effect(q->particle, icon);
    lists::setPicture(cell.w(C::KXWidget578).get(), "ui", q->frame);
  }
  if (auto layer = cell.w(C::KXWidget580)) layer->setVisible(true);
  if (marker) {
    auto m = cell.w(C::KXWidget38);
    if (r.ifNEW) {
      lists::setPicture(m.get(), "ui", kNewMarker);
    } else {
      placeholder(m);
    }
  }
}

void RoleScreen::drawEmptyCell(const FormOf<CellForm>& cell) {
  if (auto w = cell.w(C::KXLabel10)) w->setVisible(false);
  if (auto w = cell.w(C::KXWidget580)) w->setVisible(false);
  lists::setPicture(cell.w(C::KXWidget578).get(), "ui", kEmptyFrame);
  if (auto w = cell.w(C::KXWidget579)) w->setVisible(false);
  placeholder(cell.w(C::KXWidget38));
}

void RoleScreen::fillInBackItem(const host::WidgetPtr& node, int page, int cell) {
  const int k = kCellsPerPage * page + cell;
  // The form that shows cell k is the item of the page node drawing it now: the view reuses its
  // three nodes as it turns, so a form that showed another cell before shows this one now.
  auto items = node->getChildren();
  if (cell - 1 >= static_cast<int>(items.size())) return;
  auto kids = items[static_cast<std::size_t>(cell - 1)]->getChildren();
  if (kids.empty()) return;
  FormOf<CellForm> form(kids.front());
  for (auto it = backlink_.begin(); it != backlink_.end();) {
    it = it->first != k && it->second.form() == form.form() ? backlink_.erase(it) : std::next(it);
  }
  backlink_[k] = form;
  drawn_.insert(k);
  const auto& cells = client().get<role::RolePackHandle>().backpack_data();
  const auto& record = cells[static_cast<std::size_t>(k - 1)];
  if (record && !record->empty()) {
    drawFilledCell(form, *record, true);
  } else {
    drawEmptyCell(form);
  }
  cellCache_[page][cell] = {form.w(C::KXWidget578), form.w(C::KXWidget38), form.w(C::KXWidget579)};
}

host::WidgetPtr RoleScreen::GetRoleBackPackItem(std::int64_t uid) const {
  auto view = bag_.w(B::KXBackpackNew571);
  if (!view || uid < 0) return nullptr;
  const int page = static_cast<int>(uid / kCellsPerPage);
  const int cell = static_cast<int>(uid % kCellsPerPage);
  const int shown = view->getCurrentIndex();
  const int node = page < shown ? 0 : page == shown ? 1 : 2;
  if (std::abs(page - shown) > 1) return nullptr;
  auto bag = view->getNodeById(node);
  if (!bag) return nullptr;
  auto items = bag->getChildren();
  if (cell >= static_cast<int>(items.size())) return nullptr;
  auto kids = items[static_cast<std::size_t>(cell)]->getChildren();
  return kids.empty() ? nullptr : kids.front();
}

void RoleScreen::Role_UseOrSellGood(std::int64_t position) {
  if (!bag_) return;
  SetMoneyAndGold();
  const int k = static_cast<int>(position) + 1;
  FormOf<CellForm> form;
  if (auto it = backlink_.find(k); it != backlink_.end()) {
    form = it->second;
  } else {
    form = FormOf<CellForm>(GetRoleBackPackItem(position));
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

void RoleScreen::drawPage(int page) {
  auto view = bag_.w(B::KXBackpackNew571);
  if (!view || page < 0 || page >= backpage_) return;
  const int shown = view->getCurrentIndex();
  const int node = page < shown ? 0 : page == shown ? 1 : 2;
  auto bag = view->getNodeById(node);
  if (!bag) return;
  for (int cell = 1; cell <= kCellsPerPage; ++cell) fillInBackItem(bag, page, cell);
}

void RoleScreen::Role_KXBackpackNew571_Event_Backpack(host::WidgetEvent ev) {
  auto view = bag_.w(B::KXBackpackNew571);
  if (!view || ev.index < 0) return;
  packindex_ = ev.index;
  cIndex_ = view->getCurrentIndex();
}

void RoleScreen::Role_ViewBackPack(host::WidgetEvent) {
  auto& c = client();
  const int k = kCellsPerPage * cIndex_ + 1 + packindex_;
  const auto& cells = c.get<role::RolePackHandle>().backpack_data();
  if (k < 1 || k > static_cast<int>(cells.size())) return;
  const auto& record = cells[static_cast<std::size_t>(k - 1)];
  if (!record || record->empty()) return;
  if (auto it = backlink_.find(k); it != backlink_.end()) placeholder(it->second.w(C::KXWidget38));
  auto& tips = c.get<ItemTooltips>();
  if (record->types > 0) {
    tips.ViewGoodDetails(record);
  } else if (record->body && record->body->subtype == 6) {
    tips.ViewWingDetails(record, 1, false);
  } else {
    tips.ViewEquipDetails(record);
  }
}

void RoleScreen::Role_ViewEquip(host::WidgetEvent ev) {
  if (!ev.widget) return;
  const int slot = slotOfTag(ev.widget->getTag());
  if (slot == 0) return;
  auto& role = client().get<role::RoleHandle>();
  const auto equip = memberEquip(role, backlastindex_);
  const auto& record = equip[static_cast<std::size_t>(slot - 1)];
  if (!record || record->empty()) return;
  auto& tips = client().get<ItemTooltips>();
  if (record->types == 0) {
    // The tooltip's strengthen button opens the forge on this member's piece.
    const auto member = memberId(role, backlastindex_);
    std::weak_ptr<RoleScreen> weak = self();
    auto leave = [weak] {
      if (auto me = weak.lock(); me && me->isOpen()) me->leaveForForge();
    };
    if (member) {
      tips.ViewEquipDetails(record, ForgeJump{*member, record->uid, leave});
    } else {
      tips.ViewEquipDetails(record);
    }
  } else {
    tips.ViewGoodDetails(record);
  }
}

void RoleScreen::Role_ViewEquipWing(host::WidgetEvent) {
  const auto& wing = client().get<role::RoleHandle>().role_data()->equip[role::kWingSlot];
  if (!wing || wing->empty()) return;
  client().get<ItemTooltips>().ViewWingDetails(wing, 0, false);
}

// ---------------------------------------------------------------- member switch

void RoleScreen::Role_BackList_Selected(host::WidgetEvent ev) {
  if (ev.index >= 0) backindex_ = ev.index;
}

void RoleScreen::Role_BackList_Scroll(host::WidgetEvent) {
  auto list = bag_.w(B::ListScroll840);
  if (!list) return;
  lists::isListInHeadOrEnd(1, bag_.w(B::KXWidget112).get(), bag_.w(B::KXWidget114).get(), *list);
}

void RoleScreen::Role_BackList_NoDrag() {
  client().get<AudioPlayer>().playId(kSoundButton);
  if (backindex_ != backlastindex_) Role_BackList_ChangeEffect(backindex_, backlastindex_);
}

void RoleScreen::Role_BackList_ChangeEffect(int now, int old) {
  auto list = bag_.w(B::ListScroll840);
  if (!list) return;
  auto& rows = client().get<MemberRows>();
  auto me = self();
  host::WidgetPtr selected;
  if (now < old) {
    selected = rows.rebuild(*list, now, bagMemberRow(now), true, me);
    rows.rebuild(*list, old, bagMemberRow(old), false, me);
  } else {
    rows.rebuild(*list, old, bagMemberRow(old), false, me);
    selected = rows.rebuild(*list, now, bagMemberRow(now), true, me);
  }
  if (auto frame = selected ? FormOf<SelectedRow>(selected).w(SelectedRow::KXWidget36) : nullptr) {
    lists::setNodeAnchorPoint(*frame, 0.5f, 0.5f);
    frame->setScaleY(0);
    frame->runAction(actions::scaleTo(0.1, 1, 1));
  }
  list->RefreshLayout();
  Init_Role_Equip(now);
  backlastindex_ = backindex_ = now;
  drawBackListBatch(now);
}

// ---------------------------------------------------------------- buttons

void RoleScreen::Role_MakeUpBackPack(host::WidgetEvent) {
  auto& c = client();
  c.get<AudioPlayer>().playId(kSoundButton);
  auto& role = c.get<role::RoleHandle>();
  role.role_mind.makeupFlag = true;
  std::weak_ptr<RoleScreen> weak = self();
  Client* cp = &c;
  c.get<role::RolePackHandle>().arrangeBag([weak, cp] {
    cp->get<role::RoleHandle>().role_mind.makeupFlag = false;
    auto& pack = cp->get<role::RolePackHandle>();
    for (const auto& cell : pack.backpack_data()) {
      if (cell) cell->ifNEW = false;
    }
    pack.fillPlaceholders();
    auto me = weak.lock();
    // Closed since: the records are all there is to update.
    if (!me || !me->isOpen() || !me->bag_) return;
    cp->get<AudioPlayer>().playId(kSoundDress);
    me->backpage_ = static_cast<int>((role::kBagCells + kCellsPerPage - 1) / kCellsPerPage);
    auto view = me->bag_.w(B::KXBackpackNew571);
    if (view && me->backpage_ <= 1) view->setBounceable(false);
    const int shown = me->rolebackc_;
    me->drawPage(shown);
    if (shown - 1 >= 0) me->drawPage(shown - 1);
    if (shown + 1 <= 4) me->drawPage(shown + 1);
  });
}

void RoleScreen::leaveForForge() {
  clearNewMarks();
  close();
}

std::vector<int> RoleScreen::swapCandidates() const {
  const int partners = static_cast<int>(client().get<role::RoleHandle>().Back_Role_Data().size());
  std::vector<int> out;
  if (backlastindex_ != 0) out.push_back(0);
  for (int k = 1; k <= partners; ++k) {
    if (k != backlastindex_) out.push_back(k);
  }
  return out;
}

void RoleScreen::OneKeyChangeEquip(host::WidgetEvent) {
  auto candidates = swapCandidates();
  if (candidates.empty()) {
    client().get<FeatureHooks>().showFloat("当前没有可供换装的武将");
    return;
  }
  SwapScreen::open(client(), backlastindex_, std::move(candidates));
}

void RoleScreen::Role_StrengthenEquip(host::WidgetEvent) {
  auto& c = client();
  if (!c.get<GlobleManager>().getCurState(kForgeIcon).enabled.value_or(false)) {
    c.get<FeatureHooks>().showFloat(GlobleManager::kNotOpen);
    return;
  }
  auto& role = c.get<role::RoleHandle>();
  const auto equip = memberEquip(role, backlastindex_);
  const auto id = memberId(role, backlastindex_);
  std::optional<std::int64_t> partner;
  if (id && *id != -1) partner = id;
  std::optional<std::int64_t> slot;
  if (equip[0]) slot = equip[0]->uid;
  // The screen closes only when the forge has a piece to open on.
  if (!c.get<strengthen::StrengthenHandle>().Strength_Open_By_Ids(0, partner, slot)) return;
  clearNewMarks();
  close();
}

void RoleScreen::Role_AddGold(host::WidgetEvent) {
  auto me = self();
  client().get<GlobleManager>().quickentry(me, GlobleManager::JumpMode::CloseCaller,
                                          QuickEntryId::Recharge);
  clearNewMarks();
}

// ---------------------------------------------------------------- the guide's lookup

std::pair<std::int64_t, host::WidgetPtr> RoleScreen::GetBackNodeByGoodsId(
    const std::vector<std::int64_t>& goodsIds) {
  auto view = bag_ ? bag_.w(B::KXBackpackNew571) : nullptr;
  if (!view) return {role::RetCode_NoFound, nullptr};
  const auto& cells = client().get<role::RolePackHandle>().backpack_data();
  for (std::int64_t goods : goodsIds) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const auto& r = cells[i];
      if (!r || r->empty() || r->goodId != goods) continue;
      const int k = static_cast<int>(i) + 1;
      // A cell never drawn in this opening has no form to point at.
      if (!drawn_.count(k)) return {role::RetCode_NoFound, nullptr};
      const int page = (k - 1) / kCellsPerPage + 1;
      if (view->getCurrentIndex() + 1 == page) {
        auto it = backlink_.find(k);
        if (it == backlink_.end()) return {role::RetCode_NoFound, nullptr};
        return {role::RetCode_OK, it->second.form()};
      }
      view->resetPageIndex(page);
      return {RetCode_WaitSomeFrame, nullptr};
    }
  }
  return {role::RetCode_NoFound, nullptr};
}

}  // namespace pilgrim::rolescreen
