// The role screen's frame, its member list and the attributes page with the follow switch.
#include "rolescreen/role_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/client.h"
#include "framework/formats.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/constants.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/feature_hooks.h"
#include "framework/countdown.h"
#include "framework/ui_manager.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "messages/roll_messages.h"
#include "role/role_handle.h"
#include "role/role_pack_handle.h"
#include "rolescreen/titles_popup.h"

namespace pilgrim::rolescreen {

namespace {

using L = layouts::juese;
using Row = RoleScreen::MemberRowForm;
using A = RoleScreen::AttrPage;

constexpr int kSoundButton = 3;
constexpr int kTabAttributes = 5, kTabBag = 6;
constexpr int kLineupIcon = 26, kImproveIcon = 43;
constexpr float kKnobWidth = 40;  // the part of the track that takes hold of the knob
constexpr host::Color3 kRed{255, 1, 1}, kGreen{1, 255, 1}, kTipTitle{0x78, 0xD4, 0x00};


template <class T, std::size_t N>
const T* rowOf(const std::array<T, N>& table, std::int64_t i) {
  return i >= 1 && i < static_cast<std::int64_t>(N) ? &table[static_cast<std::size_t>(i)] : nullptr;
}

void show(const host::WidgetPtr& w, bool on) {
  if (w) w->setVisible(on);
}
void text(const host::WidgetPtr& w, const std::string& t) {
  if (w) w->setString(t);
}

}  // namespace

// ---------------------------------------------------------------- binding

void RoleScreen::bind(Binder<RoleScreen, Layout>& b) {
  b.touch(L::KXWidget5, TouchEvent::UpInside, "Role_To_BackPack_Exchange",
          &RoleScreen::Role_To_BackPack_Exchange);
  b.touch(L::KXWidget6, TouchEvent::UpInside, "Role_To_BackPack_Exchange",
          &RoleScreen::Role_To_BackPack_Exchange);
  b.touch(L::KXWidget7, TouchEvent::UpInside, "Role_Shenge_Close", &RoleScreen::Role_Shenge_Close);
  b.touch(L::KXWidget8, TouchEvent::UpInside, "Role_Close", &RoleScreen::Role_Close);
}

void RoleScreen::bindMemberRow(Binder<RoleScreen, MemberRowForm>& b) {
  b.touch(Row::KXWidget2, TouchEvent::UpInside, "Role_Selected", &RoleScreen::Role_Selected);
  b.touch(Row::KXWidget12, TouchEvent::DownUpNoDrag, "Role_TitleOrShenge_Open",
          &RoleScreen::Role_TitleOrShenge_Open);
}

void RoleScreen::bindAttrPage(Binder<RoleScreen, AttrPage>& b) {
  b.listIndex(A::ListScroll50, "Role_ShuxingList_Selected", &RoleScreen::Role_ShuxingList_Selected);
  b.touch(A::KXWidget25, TouchEvent::Down, "Role_HeroTypeDesc", &RoleScreen::Role_HeroTypeDesc);
  b.touch(A::KXWidget32, TouchEvent::Down, "Role_PetTypeDesc", &RoleScreen::Role_PetTypeDesc);
  b.touch(A::KXWidget34, TouchEvent::Down, "Role_ViewLuck", &RoleScreen::Role_ViewLuck);
  for (const auto* w : {&A::KXWidget25, &A::KXWidget32, &A::KXWidget34}) {
    b.touch(*w, TouchEvent::UpInside, "tips_close", &RoleScreen::tips_close);
    b.touch(*w, TouchEvent::UpOutside, "tips_close", &RoleScreen::tips_close);
  }
  b.touch(A::KXWidget36, TouchEvent::Down, "ChangeFollowTouchdown",
          &RoleScreen::ChangeFollowTouchdown);
  b.touch(A::KXWidget36, TouchEvent::DragInside, "ChangeFollowDragInside",
          &RoleScreen::ChangeFollowDrag);
  b.touch(A::KXWidget36, TouchEvent::DragOutside, "ChangeFollowDragOutside",
          &RoleScreen::ChangeFollowDrag);
  b.touch(A::KXWidget36, TouchEvent::UpInside, "ChangeFollowTouchInside",
          &RoleScreen::ChangeFollowTouchUp);
  b.touch(A::KXWidget36, TouchEvent::UpOutside, "ChangeFollowTouchOutside",
          &RoleScreen::ChangeFollowTouchUp);
  b.touch(A::KXWidget36, TouchEvent::DownUpNoDrag, "ChangeFollowNoDrag",
          &RoleScreen::ChangeFollowNoDrag);
  b.touch(A::KXWidget40, TouchEvent::UpInside, "Role_Buzhen", &RoleScreen::Role_Buzhen);
  b.touch(A::KXWidget41, TouchEvent::UpInside, "Role_Improve", &RoleScreen::Role_Improve);
}

// ---------------------------------------------------------------- opening

RoleScreens::RoleScreens(Client& client)
    : roletimer(client.host().scheduler(), client.log()), client_(client) {}

std::pair<std::int64_t, host::WidgetPtr> RoleScreens::GetBackNodeByGoodsId(const List& goodsIds) {
  std::vector<std::int64_t> ids;
  for (const auto& v : goodsIds) {
    if (v.is_number()) ids.push_back(v.as_int());
  }
  auto role = RoleScreen::find(client_);
  if (!role) return {role::RetCode_NoFound, nullptr};
  return role->GetBackNodeByGoodsId(ids);
}

void RoleScreens::Role_main(std::int64_t page) {
  client_.log().line("role screen: opening on page " + std::to_string(page));
  roletimer.clearTimer();
  client_.get<role::RoleHandle>().fitRoleEquip();
  roletimer.printTimeStr("fitRoleEquip");
  // Each opening is a new instance: its state starts empty.
  Screens::OpenOptions options;
  options.reopen = true;
  if (auto open = RoleScreen::find(client_)) open->close();
  RoleScreen::openWith(client_, options, page);
}

void RoleScreen::onOpen(std::int64_t page) {
  auto& c = client();
  follow(c.get<role::RoleHandle>().changes);
  follow(c.get<role::RolePackHandle>().changes);
  auto& timer = c.get<RoleScreens>().roletimer;
  timer.printTimeStr("openForm");
  ltindex_ = page == 1 ? 1 : 0;
  lastltindex_ = ltindex_;
  show(w(L::KXWidget7), false);
  auto& batches = client().get<BatchTools>();
  if (page == 0) {
    Role_Page0_Open();
  } else if (page == 1) {
    Role_Page1_Open(0);
  } else if (page == 2) {
    Role_Page0_Open();
    SetBackRoleChangeBtnAnimaton(0);
    Role_Shenge_Open();
    return;
  } else {
    return;
  }
  mainBatch_ = batches.obtainNewBatch(this);
  batches.addBatchByNodes(mainBatch_, {w(L::KXWidget2), w(L::KXWidget4), w(L::KXWidget9),
                                       w(L::KXWidget8)});
  if (auto bg = w(L::KXWidget2)) bg->addChild(mainBatch_, -1);
  SetBackRoleChangeBtnAnimaton(ltindex_);
  timer.printTimeStr("pages");
}

void RoleScreen::redraw(const role::RoleChange& what) {
  using K = role::RoleChange::Kind;
  switch (what.kind) {
    case K::HeroAttributes:
      Role_Changeshuxing(kHeroRow);
      break;
    case K::Attributes:
      RefreshAllShuxing();
      break;
    case K::WingTakenOff:
      RefreshRoleWingIcon();
      break;
    case K::WingPutOn:
      // Only the hero wears a wing: a partner shown keeps his own look.
      if (backlastindex_ == 0) RefreshRoleWingIcon();
      break;
    case K::EquipmentSwapped:
      if (auto member = memberOfId(client().get<role::RoleHandle>(), what.member)) {
        Init_Role_Equip(*member);
      }
      RefreshAllShuxing();
      break;
  }
}

void RoleScreen::redraw(const role::BagChange& what) { Role_UseOrSellGood(what.position); }

void RoleScreen::wipe() {
  for (auto& [k, id] : countdownIds) client().get<Countdowns>().countDownEnd(static_cast<int>(id));
  countdownIds.clear();
  endEvolutionShow();
  lock_.clear();
  player_.clear();
  backlink_.clear();
  cellCache_.clear();
  pageBatches_.clear();
  cardFigure_ = {};
  flying_ = {};
  ScreenOf::wipe();
}

host::WidgetPtr RoleScreen::pageForm(int page) const {
  return page == 0 ? attr_.form() : bag_.form();
}

void RoleScreen::fadeIn(const host::WidgetPtr& page) {
  if (page) client().get<Effects>().TabTransition(*page);
}

void RoleScreen::resetLook(const host::WidgetPtr& widget, const std::string& atlas, int picture) {
  if (widget) client().host().aniBridger().resetQuorelAnimate(*widget, atlas, picture);
}

void RoleScreen::Role_Page0_Open() {
  auto& c = client();
  if (!attr_) {
    attr_ = makeForm<AttrPage>(c);
    if (!attr_) return;
    bindForm(c, attr_, self(), &RoleScreen::bindAttrPage);
    if (auto holder = w(L::KXWidget3)) holder->addChild(attr_.form());
    c.get<UIManager>().addFormTopUI(std::string(Layout::name), std::string(AttrPage::name),
                                    attr_.form());
  }
  index_ = lastindex_ = kHeroRow;
  text(attr_.w(A::KXLabel10),
       std::to_string(c.get<role::RoleHandle>().getSumCOMBAT_SCORE()));
  buildMemberList();
  Role_Changeshuxing(kHeroRow);
}

void RoleScreen::buildMemberList() {
  auto list = attr_.w(A::ListScroll50);
  if (!list) return;
  list->setBounceable(false);
  list->removeListNodeAll();
  player_.clear();
  lock_.clear();
  auto me = self();
  for (int r = 0; r < 5; ++r) {
    auto row = makeForm<MemberRowForm>(client());
    if (!row) break;
    bindForm(client(), row, me, &RoleScreen::bindMemberRow);
    fillMemberRow(row, r);
    list->insertNodeByIndex(row.form(), r);
  }
  list->RefreshLayout();
  auto& batches = client().get<BatchTools>();
  for (int r = 0; r < list->getListNodeCount(); ++r) {
    FormOf<MemberRowForm> row(list->getNodeByIndex(r));
    auto batch = batches.obtainNewBatch(this);
    batches.addBatchByNodes(batch, {row.w(Row::KXWidget2), row.w(Row::KXWidget9),
                                    row.w(Row::KXWidget7), row.w(Row::KXWidget8),
                                    row.w(Row::KXWidget4)});
    row.form()->addChild(batch, -1);
  }
}

role::PartnerPtr RoleScreen::seatPartner(int r) const {
  if (r < 0 || r >= 5 || r == kHeroRow) return nullptr;
  const auto& seats = client().get<role::RoleHandle>().pet_data();
  const auto seat = static_cast<std::size_t>(kRowSeat[static_cast<std::size_t>(r)] - 1);
  if (seat >= seats.size()) return nullptr;
  return seats[seat].partner;
}

void RoleScreen::fillMemberRow(const FormOf<MemberRowForm>& row, int r) {
  auto& c = client();
  auto& role = c.get<role::RoleHandle>();
  auto& host = c.host();
  auto& fx = c.get<Effects>();
  if (r == kHeroRow) {
    const auto& hero = *role.role_data();
    lists::setPicture(row.w(Row::KXWidget9).get(), "ui", 23);
    show(row.w(Row::KXWidget8), false);
    show(row.w(Row::KXWidget10), false);
    show(row.w(Row::KXLabel14), false);
    show(row.w(Row::KXWidget11), false);
    if (auto portrait = row.w(Row::KXWidget3)) {
      portrait->setAnchorPoint({0, 0.5f});
      fx.changeEquip_effect(portrait, hero.actorname, 1, hero.school - 1, hero.weapen, hero.wing);
    }
    text(row.w(Row::KXLabel6), std::to_string(hero.zhanli));
    if (auto badge = row.w(Row::KXWidget7); badge && hero.schoolactor) {
      lists::setPicture(badge.get(), "ui", *hero.schoolactor);
      host::Point p = badge->getPosition();
      badge->setPosition({p.x, p.y + 2});
    }
    if (auto name = row.w(Row::KXLabel5)) {
      name->setString(hero.name);
      name->setColor(formats::ConvertRGB(hero.spiritcolor));
    }
    lists::setPicture(row.w(Row::KXWidget2).get(), "ui", 21);
    if (auto holder = row.w(Row::KXWidget4)) {
      if (auto ring = host.skeletonPlayer().createInUI("pinzhiguang", "X", 77, 120, true)) {
        holder->addChild(ring);
        player_[r] = ring;
      }
    }
    return;
  }
  const auto& seats = role.pet_data();
  const auto seat = static_cast<std::size_t>(kRowSeat[static_cast<std::size_t>(r)] - 1);
  const role::PetSlot* s = seat < seats.size() ? &seats[seat] : nullptr;
  if (s && s->partner && !s->islock) {
    const auto& p = *s->partner;
    if (auto mark = row.w(Row::KXWidget8)) {
      if (p.follow_flag == 2) {
        mark->setVisible(false);
      } else if (p.follow_flag == 0) {
        lists::setPicture(mark.get(), "ui", 416);
      }
    }
    fx.SetAnimationPicture(row.w(Row::KXWidget3), p.actorname, 1);
    text(row.w(Row::KXLabel6), std::to_string(p.zhanli));
    if (auto name = row.w(Row::KXLabel5)) {
      name->setString(p.name);
      if (const auto* q = rowOf(PET_QUALITY, p.quality)) name->setColor(formats::ConvertRGB(q->nameColor));
    }
    show(row.w(Row::KXWidget10), false);
    show(row.w(Row::KXLabel14), false);
    if (auto holder = row.w(Row::KXWidget4)) {
      if (auto ring = host.skeletonPlayer().createInUI("pinzhiguang", std::to_string(p.quality - 1),
                                                       77, 120, true)) {
        holder->addChild(ring);
        player_[r] = ring;
      }
    }
    if (const auto* t = rowOf(PETS_SCHOOL_T, p.type)) {
      lists::setPicture(row.w(Row::KXWidget7).get(), "ui", t->smallPicture);
    }
    lists::setBtnBackground(row.w(Row::KXWidget12).get(), 316, 317, "buttontpz");
    show(row.w(Row::KXWidget11), p.exmark == 1);
    return;
  }
  for (const auto* wn : {&Row::KXWidget12, &Row::KXWidget7, &Row::KXWidget9, &Row::KXWidget13,
                         &Row::KXWidget8, &Row::KXWidget11}) {
    show(row.w(*wn), false);
  }
  show(row.w(Row::KXLabel6), false);
  show(row.w(Row::KXLabel5), false);
  show(row.w(Row::KXLabel14), false);
  if (!s || s->islock) {
    show(row.w(Row::KXWidget10), false);
    if (auto chain = host.skeletonPlayer().createInUI("suolian", "danzhen", 107, 216, true)) {
      row.form()->addChild(chain);
      lock_[r] = chain;
    }
  }
}

// ---------------------------------------------------------------- tabs

void RoleScreen::SetBackRoleChangeBtnAnimaton(int state) {
  auto attrTab = w(L::KXWidget5), bagTab = w(L::KXWidget6);
  switch (state) {
    case 0:
      resetLook(attrTab, "ui", 17);
      resetLook(bagTab, "ui", 18);
      show(attr_.form(), true);
      show(bag_.form(), false);
      if (attr_) lists::setPicture(w(L::KXWidget4).get(), "ui", 7);
      break;
    case 1:
      resetLook(attrTab, "ui", 16);
      resetLook(bagTab, "ui", 19);
      show(attr_.form(), false);
      show(bag_.form(), true);
      if (bag_) lists::setPicture(w(L::KXWidget4).get(), "ui", 454);
      break;
    case 2:
      show(attrTab, false);
      show(bagTab, false);
      break;
    case 3:
      show(attrTab, true);
      show(bagTab, true);
      break;
    default:
      break;
  }
}

void RoleScreen::Role_To_BackPack_Exchange(host::WidgetEvent ev) {
  client().get<AudioPlayer>().playId(kSoundButton);
  if (!ev.widget) return;
  const int tag = ev.widget->getTag();
  const int page = tag == kTabAttributes ? 0 : tag == kTabBag ? 1 : -1;
  if (page < 0 || page == lastltindex_) return;
  ltindex_ = page;
  if (!firstExchange_) {
    if (page == 1) {
      Role_Page1_Open(0);
    } else {
      Role_Page0_Open();
    }
    firstExchange_ = true;
  }
  SetBackRoleChangeBtnAnimaton(page);
  if (!shengeFade_) fadeIn(pageForm(page));
  lastltindex_ = ltindex_;
}

void RoleScreen::clearNewMarks() {
  for (const auto& cell : client().get<role::RolePackHandle>().backpack_data()) {
    if (cell) cell->ifNEW = false;
  }
}

void RoleScreen::Role_Close(host::WidgetEvent) {
  backlink_.clear();
  cellCache_.clear();
  clearNewMarks();
  close();
}

// ---------------------------------------------------------------- the member list

void RoleScreen::Role_ShuxingList_Selected(host::WidgetEvent ev) {
  if (ev.index >= 0 && ev.index < 5) index_ = ev.index;
}

void RoleScreen::showLockShake(int r) {
  auto list = attr_.w(A::ListScroll50);
  auto row = list ? list->getNodeByIndex(r) : nullptr;
  if (!row) return;
  const std::string key = "lockpid" + std::to_string(r);
  auto& cd = client().get<Countdowns>();
  if (auto it = countdownIds.find(key); it != countdownIds.end()) {
    cd.countDownEnd(static_cast<int>(it->second));
    countdownIds.erase(it);
    // The shake still running goes; the idle loop under it stays.
    if (auto shake = lock_[r]; shake && shake->getParent()) shake->removeFromParent();
  }
  auto& skeletons = client().host().skeletonPlayer();
  auto shake = skeletons.createInUI("suolian", "huangdong", 107, 216, false);
  if (shake) {
    row->addChild(shake);
    lock_[r] = shake;
  }
  std::weak_ptr<RoleScreen> weak = self();
  Client* c = &client();
  int id = cd.countDownStart(
      [weak, c, r, key](double) {
        auto me = weak.lock();
        if (!me || me->wiped()) return;
        auto node = me->lock_[r];
        if (node && !c->host().skeletonPlayer().isOver(*node)) return;
        if (node && node->getParent()) node->removeFromParent();
        if (auto it = me->countdownIds.find(key); it != me->countdownIds.end()) {
          c->get<Countdowns>().countDownEnd(static_cast<int>(it->second));
          me->countdownIds.erase(it);
        }
      },
      0);
  countdownIds[key] = id;
}

void RoleScreen::openSeatJump() {
  auto& c = client();
  if (!c.get<GlobleManager>().getCurState(kLineupIcon).enabled.value_or(false)) {
    c.get<FeatureHooks>().showFloat(GlobleManager::kNotOpen);
    return;
  }
  Client* cp = &c;
  clearNewMarks();
  close([cp] { cp->ops().call("Formation_Open"); });
}

void RoleScreen::Role_Selected(host::WidgetEvent) {
  auto& c = client();
  c.get<AudioPlayer>().playId(kSoundButton);
  const int r = index_;
  const auto& seats = c.get<role::RoleHandle>().pet_data();
  const role::PetSlot* seat = nullptr;
  if (r != kHeroRow) {
    const auto k = static_cast<std::size_t>(kRowSeat[static_cast<std::size_t>(r)] - 1);
    if (k < seats.size()) seat = &seats[k];
  }
  const bool member = r == kHeroRow || (seat && seat->partner && !seat->islock);
  if (r != lastindex_) {
    if (r != kHeroRow && (!seat || seat->islock)) {
      showLockShake(r);
      c.get<FeatureHooks>().showFloat("需要元神等级：" + (seat ? seat->unlock_need : std::string()));
      return;
    }
    if (!member) {
      openSeatJump();
      return;
    }
    auto list = attr_.w(A::ListScroll50);
    if (list) {
      if (auto before = list->getNodeByIndex(lastindex_)) {
        FormOf<MemberRowForm> prev(before);
        lists::setPicture(prev.w(Row::KXWidget2).get(), "ui", 20);
        if (auto p = seatPartner(lastindex_); p && p->follow_flag == 1) {
          show(prev.w(Row::KXWidget8), true);
        }
      }
      if (auto now = list->getNodeByIndex(r)) {
        lists::setPicture(FormOf<MemberRowForm>(now).w(Row::KXWidget2).get(), "ui", 21);
      }
    }
    Role_Changeshuxing(r);
    lastindex_ = r;
    return;
  }
  if (member) openMemberEquipment(r);
}

void RoleScreen::openMemberEquipment(int r) {
  const int memberIndex = kRowBagMember[static_cast<std::size_t>(r)];
  ltindex_ = lastltindex_ = 1;
  show(attr_.form(), false);
  if (!firstExchange_) {
    Role_Page1_Open(memberIndex);
    firstExchange_ = true;
  } else {
    show(bag_.form(), true);
    if (memberIndex != backlastindex_) {
      backindex_ = memberIndex;
      Role_BackList_ChangeEffect(memberIndex, backlastindex_);
    }
  }
  SetBackRoleChangeBtnAnimaton(1);
  fadeIn(bag_.form());
}

void RoleScreen::Role_TitleOrShenge_Open(host::WidgetEvent) {
  if (index_ == kHeroRow) {
    client().get<RoleScreens>().Role_Title_Open();
  } else {
    Role_Shenge_Open();
  }
}

// ---------------------------------------------------------------- the attributes page

void RoleScreen::Role_Changeshuxing(int r) {
  if (!attr_ || r < 0 || r >= 5) return;
  auto& role = client().get<role::RoleHandle>();
  const std::array<std::int64_t, 8>* values = nullptr;
  if (r == kHeroRow) {
    const auto& hero = *role.role_data();
    show(attr_.w(A::KXWidget30), false);
    show(attr_.w(A::KXWidget20), true);
    text(attr_.w(A::KXLabel21), hero.guild);
    if (auto realm = attr_.w(A::KXLabel22)) {
      realm->setString(hero.realm);
      realm->setColor(formats::ConvertRGB(hero.spiritcolor));
    }
    if (hero.schoolactor) lists::setPicture(attr_.w(A::KXWidget23).get(), "ui", *hero.schoolactor);
    if (hero.schoolactor1) {
      lists::setPicture(attr_.w(A::KXWidget24).get(), "buttontpz", *hero.schoolactor1);
    }
    values = &hero.shuxing;
  } else {
    auto partner = seatPartner(r);
    if (!partner) return;
    const auto& p = *partner;
    if (auto fate = attr_.w(A::KXLabel33)) {
      fate->setString(p.yfname);
      fate->setColor(p.ifact == 0 ? kRed : kGreen);
    }
    if (const auto* t = rowOf(PETS_SCHOOL_T, p.type)) {
      text(attr_.w(A::KXLabel31), std::string(t->name));
      lists::setPicture(attr_.w(A::KXWidget32).get(), "ui", t->picture);
    }
    show(attr_.w(A::KXWidget30), true);
    show(attr_.w(A::KXWidget20), false);
    measureSwitch();
    auto group = attr_.w(A::KXWidget35);
    auto knob = attr_.w(A::KXWidget37);
    if (p.follow_flag == 2) {
      show(group, false);
    } else if (knob) {
      show(group, true);
      lists::setPicture(knob.get(), "ui", p.follow_flag == 1 ? 423 : 424);
      knob->setPosition({p.follow_flag == 1 ? right_ : left_, 0});
    }
    values = &p.shuxing;
  }
  const WidgetName<A>* labels[] = {&A::KXLabel11, &A::KXLabel12, &A::KXLabel13, &A::KXLabel14,
                                   &A::KXLabel15, &A::KXLabel16, &A::KXLabel17, &A::KXLabel18};
  for (std::size_t k = 0; k < 8; ++k) text(attr_.w(*labels[k]), std::to_string((*values)[k]));
}

void RoleScreen::drawHeroRowLooks() {
  auto list = attr_.w(A::ListScroll50);
  if (!list) return;
  auto& role = client().get<role::RoleHandle>();
  const auto& hero = *role.role_data();
  for (int r = 0; r < list->getListNodeCount() && r < 5; ++r) {
    FormOf<MemberRowForm> row(list->getNodeByIndex(r));
    if (r == kHeroRow) {
      client().get<Effects>().changeEquip_effect(row.w(Row::KXWidget3), hero.actorname, 1,
                                                 hero.school - 1, hero.weapen, hero.wing);
      text(row.w(Row::KXLabel6), std::to_string(hero.zhanli));
    } else if (auto p = seatPartner(r)) {
      text(row.w(Row::KXLabel6), std::to_string(p->zhanli));
    }
  }
}

void RoleScreen::RefreshAllShuxing() {
  if (!attr_ || lastindex_ < 0) return;
  Role_Changeshuxing(lastindex_);
  text(attr_.w(A::KXLabel10),
       std::to_string(client().get<role::RoleHandle>().getSumCOMBAT_SCORE()));
  drawHeroRowLooks();
}

void RoleScreen::redrawEvolvedPartner(std::int64_t partnerId) {
  auto list = attr_ ? attr_.w(A::ListScroll50) : nullptr;
  for (int r = 0; list && r < list->getListNodeCount() && r < 5; ++r) {
    auto p = seatPartner(r);
    if (!p || p->partnerId != partnerId) continue;
    FormOf<MemberRowForm> row(list->getNodeByIndex(r));
    if (auto name = row.w(Row::KXLabel5)) {
      if (const auto* q = rowOf(PET_QUALITY, p->quality)) name->setColor(formats::ConvertRGB(q->nameColor));
    }
    if (auto old = player_[r]; old && old->getParent()) old->removeFromParent();
    if (auto holder = row.w(Row::KXWidget4)) {
      if (auto ring = client().host().skeletonPlayer().createInUI(
              "pinzhiguang", std::to_string(p->quality - 1), 77, 120, true)) {
        holder->addChild(ring);
        player_[r] = ring;
      }
    }
  }
  if (!bag_ || backlastindex_ == 0) return;
  const auto& partners = client().get<role::RoleHandle>().Back_Role_Data();
  const auto k = static_cast<std::size_t>(backlastindex_ - 1);
  if (k < partners.size() && partners[k]->partnerId == partnerId) {
    if (auto name = bag_.w(layouts::juesebeibao::KXLabel155)) {
      if (const auto* q = rowOf(PET_QUALITY, partners[k]->quality)) name->setColor(formats::ConvertRGB(q->nameColor));
    }
  }
}

void RoleScreen::Role_HeroTypeDesc(host::WidgetEvent ev) {
  const auto& hero = *client().get<role::RoleHandle>().role_data();
  const auto* s = rowOf(ROLE_SCHOOL_T, hero.school);
  if (!s) return;
  client().get<Dialogs>().popTipsForm(self(), std::string(s->name), kTipTitle,
                                      std::string(s->desc), ev.x, ev.y);
}

void RoleScreen::Role_PetTypeDesc(host::WidgetEvent ev) {
  auto p = seatPartner(lastindex_);
  if (!p) return;
  const auto* t = rowOf(PETS_SCHOOL_T, p->type);
  if (!t) return;
  client().get<Dialogs>().popTipsForm(self(), std::string(t->name), kTipTitle,
                                      richtext::plainSpan(std::string(t->desc), 20), ev.x, ev.y);
}

void RoleScreen::Role_ViewLuck(host::WidgetEvent ev) {
  auto p = seatPartner(lastindex_);
  if (!p) return;
  // The fate text is the server's: shown as plain text, never as markup.
  client().get<Dialogs>().popTipsForm(self(), "", std::nullopt, richtext::plainSpan(p->yfdesc, 20),
                                      ev.x, ev.y);
}

void RoleScreen::tips_close(host::WidgetEvent) { client().get<Dialogs>().tips_close(*this); }

// ---------------------------------------------------------------- the follow switch

void RoleScreen::measureSwitch() {
  if (switchMeasured_) return;
  auto knob = attr_.w(A::KXWidget37), track = attr_.w(A::KXWidget36);
  if (!knob || !track) return;
  const float trackWidth = track->getContentSize().width;
  left_ = 0;
  right_ = trackWidth - knob->getContentSize().width;
  mid_ = trackWidth / 2;
  switchMeasured_ = true;
}

host::Point RoleScreen::toTrack(const host::WidgetEvent& ev) const {
  auto track = attr_.w(A::KXWidget36);
  if (!track) return {ev.x, ev.y};
  host::Point origin = track->convertToWorldSpace({0, 0});
  return {ev.x - origin.x, ev.y - origin.y};
}

void RoleScreen::ChangeFollowTouchdown(host::WidgetEvent ev) {
  auto knob = attr_.w(A::KXWidget37);
  if (!knob) return;
  const float x = toTrack(ev).x;
  const float kx = knob->getPosition().x;
  touchInrect_ = x >= kx && x <= kx + kKnobWidth;
}

void RoleScreen::ChangeFollowDrag(host::WidgetEvent ev) {
  if (!touchInrect_) return;
  auto knob = attr_.w(A::KXWidget37);
  if (!knob) return;
  const float x = std::clamp(toTrack(ev).x, left_ + 20, right_ + 20);
  knob->setPosition({x - 20, knob->getPosition().y});
}

void RoleScreen::ChangeFollowTouchUp(host::WidgetEvent ev) {
  if (!touchInrect_) return;
  touchInrect_ = false;
  settleFollow(toTrack(ev).x >= mid_ ? 1 : 0);
}

void RoleScreen::ChangeFollowNoDrag(host::WidgetEvent) { settleFollow(3); }

void RoleScreen::moveKnob(std::int64_t state, double seconds) {
  auto knob = attr_.w(A::KXWidget37);
  if (!knob) return;
  knob->stopAllActions();
  knob->runAction(actions::moveTo(seconds, {state == 0 ? left_ : right_, 0}));
}

void RoleScreen::settleFollow(int asked) {
  auto& c = client();
  c.get<AudioPlayer>().playId(kSoundButton);
  auto partner = seatPartner(lastindex_);
  if (!partner) return;
  if (asked == partner->follow_flag) {
    moveKnob(partner->follow_flag, 0.2);
    return;
  }
  const std::int64_t id = partner->partnerId;
  const std::int64_t want = partner->follow_flag == 0 ? 1 : 0;
  const int row = lastindex_;
  std::weak_ptr<RoleScreen> weak = self();
  std::weak_ptr<role::PartnerRecord> record = partner;
  Client* cp = &c;
  c.get<role::RoleHandle>().letSellswordFollow(
      [weak, record, cp, id, row] {
        const std::int64_t state =
            cp->host().extension().getHeroPetProp(id, role::partner_prop::Follow);
        if (auto p = record.lock()) p->follow_flag = state;
        // Closed since: the record is all there is to update.
        auto me = weak.lock();
        if (!me || !me->isOpen() || !me->attr_) return;
        lists::setPicture(me->attr_.w(A::KXWidget37).get(), "ui", state == 1 ? 423 : 424);
        if (auto list = me->attr_.w(A::ListScroll50)) {
          if (auto r = list->getNodeByIndex(row)) {
            lists::setPicture(FormOf<MemberRowForm>(r).w(Row::KXWidget8).get(), "ui",
                              state == 1 ? 22 : 416);
          }
        }
        me->moveKnob(state, 0.2);
      },
      id, want);
}

// ---------------------------------------------------------------- the two buttons

void RoleScreen::Role_Buzhen(host::WidgetEvent) {
  auto& gm = client().get<GlobleManager>();
  if (!gm.getCurState(kLineupIcon).enabled.value_or(false)) {
    client().get<FeatureHooks>().showFloat(GlobleManager::kNotOpen);
    return;
  }
  auto me = self();
  gm.quickentry(me, GlobleManager::JumpMode::CloseCaller, QuickEntryId::Lineup);
  clearNewMarks();
}

void RoleScreen::Role_Improve(host::WidgetEvent) {
  auto& gm = client().get<GlobleManager>();
  if (!gm.getCurState(kImproveIcon).enabled.value_or(false)) {
    client().get<FeatureHooks>().showFloat(GlobleManager::kNotOpen);
    return;
  }
  auto me = self();
  gm.quickentry(me, GlobleManager::JumpMode::CloseCaller, QuickEntryId::BecomeStronger);
  clearNewMarks();
}

}  // namespace pilgrim::rolescreen
