/*
 * Runs the attributes page: a list of five rows, the hero's and the partner seats', and the
 * details of the member chosen there. build() fills the rows and shows the hero; after that,
 * touches drive the page. onRowTouched notes the row in touchedRow_ and the row handlers act on
 * it, while shownRow_ names the row whose details, tips and follow switch are on display.
 * seatPartner looks the partner up in the role handle's seats each time, so a redraw picks up
 * changed records. A partner's follow flag changes only once the request is answered.
 */
#include "rolescreen/attributes_page.h"

#include <algorithm>
#include <string>

#include "core/client.h"
#include "framework/formats.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/constants.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "role/role_handle.h"
#include "role/role_pack_handle.h"
#include "kit/openers.h"

namespace pilgrim::rolescreen {

namespace {

using A = AttributesPage::Layout;
using Row = AttributesPage::MemberRowForm;

// Icon numbers whose state is asked before a jump. 26 guards both the lineup button and the touch
// on an empty seat.
constexpr int kLineupIcon = 26, kImproveIcon = 43;
constexpr host::Color3 kRed{255, 1, 1}, kGreen{1, 255, 1}, kTipTitle{0x78, 0xD4, 0x00};


// Entry 0 of a table is never returned: with N = 6 the indices 1 to 5 give a row, while 0, 6 and
// negative numbers give null. Callers must test the result.
template <class T, std::size_t N>
const T* rowOf(const std::array<T, N>& table, std::int64_t i) {
  return i >= 1 && i < static_cast<std::int64_t>(N) ? &table[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

// The list's index callback and the touch handlers inside a row work as a pair: the first tells
// which row was touched, the others what to do with it.
void AttributesPage::bind(Binder<AttributesPage, Layout>& b) {
  b.listIndex(A::ListScroll50, "Role_ShuxingList_Selected", &AttributesPage::onRowTouched);
  using Tips = kit::TipCells<Layout>;
  Tips::bindWith(b, "Role_HeroTypeDesc", std::array{A::KXWidget25}, std::identity{},
                 &AttributesPage::schoolTip);
  Tips::bindWith(b, "Role_PetTypeDesc", std::array{A::KXWidget32}, std::identity{},
                 &AttributesPage::partnerTypeTip);
  Tips::bindWith(b, "Role_ViewLuck", std::array{A::KXWidget34}, std::identity{},
                 &AttributesPage::fateTip);
  // The switch listens on KXWidget36, not on the knob KXWidget37 that moves. Inside and outside
  // events share a handler, so a finger that slides off still moves the knob and settles the
  // choice.
  b.touch(A::KXWidget36, TouchEvent::Down, "ChangeFollowTouchdown", &AttributesPage::onKnobDown);
  b.touch(A::KXWidget36, TouchEvent::DragInside, "ChangeFollowDragInside",
          &AttributesPage::onKnobDrag);
  b.touch(A::KXWidget36, TouchEvent::DragOutside, "ChangeFollowDragOutside",
          &AttributesPage::onKnobDrag);
  b.touch(A::KXWidget36, TouchEvent::UpInside, "ChangeFollowTouchInside", &AttributesPage::onKnobUp);
  b.touch(A::KXWidget36, TouchEvent::UpOutside, "ChangeFollowTouchOutside",
          &AttributesPage::onKnobUp);
  b.touch(A::KXWidget36, TouchEvent::DownUpNoDrag, "ChangeFollowNoDrag",
          &AttributesPage::onTrackTap);
  b.touch(A::KXWidget40, TouchEvent::UpInside, "Role_Buzhen", &AttributesPage::onLineup);
  b.touch(A::KXWidget41, TouchEvent::UpInside, "Role_Improve", &AttributesPage::onImprove);
}

void AttributesPage::bindMemberRow(Binder<AttributesPage, MemberRowForm>& b) {
  b.touch(Row::KXWidget2, TouchEvent::UpInside, "Role_Selected", &AttributesPage::onMemberRow);
  b.touch(Row::KXWidget12, TouchEvent::DownUpNoDrag, "Role_TitleOrShenge_Open",
          &AttributesPage::onRowButton);
}

// The shake timers go first because their tick reads lockChains_. The node maps are emptied as
// well, so that a later build finds no nodes of this one.
void AttributesPage::wipe() {
  lockShakes_.clear();
  lockChains_.clear();
  qualityRings_.clear();
  PageOf::wipe();
}

// ---------------------------------------------------------------- the member list

void AttributesPage::build() {
  auto& c = client();
  // Both start on the hero's row, so a first touch there already counts as a touch on the shown
  // row and opens the hero's equipment.
  touchedRow_ = shownRow_ = kHeroRow;
  w(A::KXLabel10)->setString(std::to_string(c.get<role::RoleHandle>().getSumCOMBAT_SCORE()));
  // The hero's record must exist by now: filling the hero's row and showing the hero both read it
  // without a test.
  buildMemberList();
  showMember(kHeroRow);
}

void AttributesPage::buildMemberList() {
  auto list = w(A::ListScroll50);
  list->setBounceable(false);
  list->removeListNodeAll();
  // The nodes in both maps belonged to the rows just removed, so the maps are emptied before the
  // new rows add theirs.
  qualityRings_.clear();
  lockChains_.clear();
  for (int r = 0; r < 5; ++r) {
    auto row = makeForm<MemberRowForm>(client());
    // A form that cannot be made ends the list early. Later loops go by the list's own count and
    // so cope with fewer than five rows.
    if (!row) break;
    bindTo(row, &AttributesPage::bindMemberRow);
    fillMemberRow(row, r);
    list->insertNodeByIndex(row.form(), r);
  }
  list->RefreshLayout();
  auto& batches = client().get<BatchTools>();
  for (int r = 0; r < list->getListNodeCount(); ++r) {
    FormOf<MemberRowForm> row(list->getNodeByIndex(r));
    auto batch = batches.obtainNewBatch(&owner());
    batches.addBatchByNodes(batch, {row.w(Row::KXWidget2), row.w(Row::KXWidget9),
                                    row.w(Row::KXWidget7), row.w(Row::KXWidget8),
                                    row.w(Row::KXWidget4)});
    row.form()->addChild(batch, -1);
  }
}

// Null covers the hero's row, a row outside 0-4, a seat past the end of pet_data and an empty
// seat. kRowSeat counts seats from 1, so seat number 3 reads seats[2]. A partner in a locked seat
// is still returned; a caller that cares must test islock itself.
role::PartnerPtr AttributesPage::seatPartner(int r) const {
  if (r < 0 || r >= 5 || r == kHeroRow) return nullptr;
  const auto& seats = client().get<role::RoleHandle>().pet_data();
  const auto seat = static_cast<std::size_t>(kRowSeat[static_cast<std::size_t>(r)] - 1);
  if (seat >= seats.size()) return nullptr;
  return seats[seat].partner;
}

// Fills a row in one of four ways: the hero, a partner in an open seat, an open seat with nobody
// in it, or a locked seat. It hides widgets and, KXWidget11 aside, shows none of them again, so it
// needs a newly made form. Rows already in the list are updated by drawMemberRowLooks and
// redrawEvolvedPartner.
void AttributesPage::fillMemberRow(const FormOf<MemberRowForm>& row, int r) {
  auto& c = client();
  auto& role = c.get<role::RoleHandle>();
  auto& host = c.host();
  auto& fx = c.get<Effects>();
  if (r == kHeroRow) {
    const auto& hero = *role.role_data();
    lists::setPicture(row.w(Row::KXWidget9).get(), "ui", 23);
    row.w(Row::KXWidget8)->setVisible(false);
    row.w(Row::KXWidget10)->setVisible(false);
    row.w(Row::KXLabel14)->setVisible(false);
    row.w(Row::KXWidget11)->setVisible(false);
    auto portrait = row.w(Row::KXWidget3);
    portrait->setAnchorPoint({0, 0.5f});
    fx.changeEquip_effect(portrait, hero.actorname, 1, hero.school - 1, hero.weapen, hero.wing);
    row.w(Row::KXLabel6)->setString(std::to_string(hero.zhanli));
    if (hero.schoolactor) {
      auto badge = row.w(Row::KXWidget7);
      lists::setPicture(badge.get(), "ui", *hero.schoolactor);
      // The shift is relative to the present place, so filling the same row twice would move the
      // badge by 4 instead of 2.
      host::Point p = badge->getPosition();
      badge->setPosition({p.x, p.y + 2});
    }
    auto name = row.w(Row::KXLabel5);
    name->setString(hero.name);
    name->setColor(formats::ConvertRGB(hero.spiritcolor));
    lists::setPicture(row.w(Row::KXWidget2).get(), "ui", 21);
    if (auto ring = host.skeletonPlayer().createInUI("pinzhiguang", "X", 77, 120, true)) {
      row.w(Row::KXWidget4)->addChild(ring);
      qualityRings_[r] = ring;
    }
    return;
  }
  const auto& seats = role.pet_data();
  const auto seat = static_cast<std::size_t>(kRowSeat[static_cast<std::size_t>(r)] - 1);
  // Null when pet_data has fewer seats than the row asks for; such a seat is treated as locked
  // further down.
  const role::PetSlot* s = seat < seats.size() ? &seats[seat] : nullptr;
  if (s && s->partner && !s->islock) {
    const auto& p = *s->partner;
    auto mark = row.w(Row::KXWidget8);
    // Flag 2 hides the mark, 0 sets picture 416, and 1 leaves the picture the form came with.
    if (p.follow_flag == 2) {
      mark->setVisible(false);
    } else if (p.follow_flag == 0) {
      lists::setPicture(mark.get(), "ui", 416);
    }
    fx.SetAnimationPicture(row.w(Row::KXWidget3), p.actorname, 1);
    row.w(Row::KXLabel6)->setString(std::to_string(p.zhanli));
    auto name = row.w(Row::KXLabel5);
    name->setString(p.name);
    if (const auto* q = rowOf(PET_QUALITY, p.quality)) name->setColor(formats::ConvertRGB(q->nameColor));
    row.w(Row::KXWidget10)->setVisible(false);
    row.w(Row::KXLabel14)->setVisible(false);
    // The animation name is one below the quality, so quality 3 plays "2". The ring is remembered
    // by row so that redrawEvolvedPartner can remove it before adding another.
    if (auto ring = host.skeletonPlayer().createInUI("pinzhiguang", std::to_string(p.quality - 1),
                                                     77, 120, true)) {
      row.w(Row::KXWidget4)->addChild(ring);
      qualityRings_[r] = ring;
    }
    if (const auto* t = rowOf(PETS_SCHOOL_T, p.type)) {
      lists::setPicture(row.w(Row::KXWidget7).get(), "ui", t->smallPicture);
    }
    lists::setBtnBackground(row.w(Row::KXWidget12).get(), 316, 317, "buttontpz");
    row.w(Row::KXWidget11)->setVisible(p.exmark == 1);
    return;
  }
  for (const auto* wn : {&Row::KXWidget12, &Row::KXWidget7, &Row::KXWidget9, &Row::KXWidget13,
                         &Row::KXWidget8, &Row::KXWidget11}) {
    row.w(*wn)->setVisible(false);
  }
  row.w(Row::KXLabel6)->setVisible(false);
  row.w(Row::KXLabel5)->setVisible(false);
  row.w(Row::KXLabel14)->setVisible(false);
  // An open but empty seat skips this block: it keeps KXWidget10 as the form has it and gets no
  // chain.
  if (!s || s->islock) {
    row.w(Row::KXWidget10)->setVisible(false);
    if (auto chain = host.skeletonPlayer().createInUI("suolian", "danzhen", 107, 216, true)) {
      row.form()->addChild(chain);
      lockChains_[r] = chain;
    }
  }
}

// Other indices are ignored, so touchedRow_ stays usable as an index into the row tables, which
// onMemberRow reads without a range test.
void AttributesPage::onRowTouched(host::WidgetEvent ev) {
  if (ev.index >= 0 && ev.index < 5) touchedRow_ = ev.index;
}

// lockChains_ holds the idle chain at first and the latest shake after that. The timer tells them
// apart: while it runs the entry is a shake and may be removed; otherwise it may be the idle
// chain, which must stay on the row.
void AttributesPage::showLockShake(int r) {
  auto row = w(A::ListScroll50)->getNodeByIndex(r);
  if (!row) return;
  kit::Timer& watch = lockShakes_.try_emplace(r, *this).first->second;
  if (watch.running()) {
    watch.stop();
    // The shake still running goes; the idle loop under it stays.
    if (auto shake = lockChains_[r]; shake && shake->getParent()) shake->removeFromParent();
  }
  auto& skeletons = client().host().skeletonPlayer();
  if (auto shake = skeletons.createInUI("suolian", "huangdong", 107, 216, false)) {
    row->addChild(shake);
    lockChains_[r] = shake;
  }
  watch.start(0, whileOpen(&AttributesPage::lockShakeTick, r));
}

// Waits until the shake has played out, then removes its node and stops the row's timer. The
// stopped timer stays in the map, where the next touch on the row finds it again.
void AttributesPage::lockShakeTick(int r, double) {
  auto node = lockChains_[r];
  if (node && !client().host().skeletonPlayer().isOver(*node)) return;
  if (node && node->getParent()) node->removeFromParent();
  if (auto it = lockShakes_.find(r); it != lockShakes_.end()) it->second.stop();
}

void AttributesPage::openSeatJump() {
  auto& c = client();
  if (!c.get<GlobleManager>().getCurState(kLineupIcon).enabled.value_or(false)) {
    c.get<FeatureHooks>().showFloat(GlobleManager::kNotOpen);
    return;
  }
  // The callback holds the client and not the page, so it needs nothing of this page when it runs.
  Client* cp = &c;
  owner().leave([cp] { cp->get<Openers>().open(openers::Formation_Open, std::nullopt); });
}

// A touch on a row not yet shown has three outcomes: a locked or missing seat shakes its chain, an
// open empty seat leads to the formation screen, and a member becomes the one shown. A touch on
// the row already shown opens that member's equipment, so a partner not yet on display takes two
// touches.
void AttributesPage::onMemberRow(host::WidgetEvent) {
  auto& c = client();
  c.get<AudioPlayer>().playId(kSoundButton);
  const int r = touchedRow_;
  const auto& seats = c.get<role::RoleHandle>().pet_data();
  const role::PetSlot* seat = nullptr;
  if (r != kHeroRow) {
    const auto k = static_cast<std::size_t>(kRowSeat[static_cast<std::size_t>(r)] - 1);
    if (k < seats.size()) seat = &seats[k];
  }
  const bool member = r == kHeroRow || (seat && seat->partner && !seat->islock);
  if (r != shownRow_) {
    // Must come before the test of member: a locked seat is no member either and would otherwise
    // be sent on to the formation screen.
    if (r != kHeroRow && (!seat || seat->islock)) {
      showLockShake(r);
      c.get<FeatureHooks>().showFloat("需要元神等级：" + (seat ? seat->unlock_need : std::string()));
      return;
    }
    if (!member) {
      openSeatJump();
      return;
    }
    auto list = w(A::ListScroll50);
    // Picture 20 is the background of a row not shown and 21 that of the shown one; fillMemberRow
    // gives the hero 21 because build() shows the hero first.
    if (auto before = list->getNodeByIndex(shownRow_)) {
      FormOf<MemberRowForm> prev(before);
      lists::setPicture(prev.w(Row::KXWidget2).get(), "ui", 20);
      if (auto p = seatPartner(shownRow_); p && p->follow_flag == 1) {
        prev.w(Row::KXWidget8)->setVisible(true);
      }
    }
    if (auto now = list->getNodeByIndex(r)) {
      lists::setPicture(FormOf<MemberRowForm>(now).w(Row::KXWidget2).get(), "ui", 21);
    }
    showMember(r);
    shownRow_ = r;
    return;
  }
  if (member) owner().showMemberEquipment(kRowBagMember[static_cast<std::size_t>(r)]);
}

// Goes by touchedRow_ and not shownRow_, so a row's button works without that row being shown
// first. openGodhood takes no argument; godhoodOfTouchedRow turns the same touched row into its
// number.
void AttributesPage::onRowButton(host::WidgetEvent) {
  if (touchedRow_ == kHeroRow) {
    client().get<RoleScreens>().Role_Title_Open();
  } else {
    owner().openGodhood();
  }
}

// The hero's row and a row out of range answer 0, so kRowGodhood is read only for partner rows.
int AttributesPage::godhoodOfTouchedRow() const {
  if (touchedRow_ < 0 || touchedRow_ >= 5 || touchedRow_ == kHeroRow) return 0;
  return kRowGodhood[static_cast<std::size_t>(touchedRow_)];
}

// ---------------------------------------------------------------- the member shown

void AttributesPage::showMember(int r) {
  if (r < 0 || r >= 5) return;
  auto& role = client().get<role::RoleHandle>();
  const std::array<std::int64_t, 8>* values = nullptr;
  if (r == kHeroRow) {
    const auto& hero = *role.role_data();
    w(A::KXWidget30)->setVisible(false);
    w(A::KXWidget20)->setVisible(true);
    w(A::KXLabel21)->setString(hero.guild);
    auto realm = w(A::KXLabel22);
    realm->setString(hero.realm);
    realm->setColor(formats::ConvertRGB(hero.spiritcolor));
    if (hero.schoolactor) lists::setPicture(w(A::KXWidget23).get(), "ui", *hero.schoolactor);
    if (hero.schoolactor1) {
      lists::setPicture(w(A::KXWidget24).get(), "buttontpz", *hero.schoolactor1);
    }
    values = &hero.shuxing;
  } else {
    auto partner = seatPartner(r);
    // Returns before a widget is changed, so the member shown last stays complete on the page.
    if (!partner) return;
    const auto& p = *partner;
    auto fate = w(A::KXLabel33);
    fate->setString(p.yfname);
    fate->setColor(p.ifact == 0 ? kRed : kGreen);
    if (const auto* t = rowOf(PETS_SCHOOL_T, p.type)) {
      w(A::KXLabel31)->setString(std::string(t->name));
      lists::setPicture(w(A::KXWidget32).get(), "ui", t->picture);
    }
    w(A::KXWidget30)->setVisible(true);
    w(A::KXWidget20)->setVisible(false);
    // Measured anew for each partner shown, before placeOf is asked where the knob belongs.
    followSwitch_.measure(*w(A::KXWidget36), *w(A::KXWidget37));
    // Flag 2 takes the whole switch away. Otherwise 1 gives picture 423 and place 1, and 0 gives
    // 424 and place 0.
    if (p.follow_flag == 2) {
      w(A::KXWidget35)->setVisible(false);
    } else {
      w(A::KXWidget35)->setVisible(true);
      auto knob = w(A::KXWidget37);
      lists::setPicture(knob.get(), "ui", p.follow_flag == 1 ? 423 : 424);
      knob->setPosition({followSwitch_.placeOf(p.follow_flag == 1 ? 1 : 0), 0});
    }
    // Only a pointer is kept. The record outlives the local partner because its seat still holds
    // it while the labels are written.
    values = &p.shuxing;
  }
  // The order matches shuxing: KXLabel11 shows its first value and KXLabel18 its eighth.
  const WidgetName<A>* labels[] = {&A::KXLabel11, &A::KXLabel12, &A::KXLabel13, &A::KXLabel14,
                                   &A::KXLabel15, &A::KXLabel16, &A::KXLabel17, &A::KXLabel18};
  for (std::size_t k = 0; k < 8; ++k) w(*labels[k])->setString(std::to_string((*values)[k]));
}

// Updates rows in place, without building the list again. Names, quality colours and rings are
// left alone; redrawEvolvedPartner handles the colour and ring of a partner whose quality changed.
// Rows without a partner are skipped.
void AttributesPage::drawMemberRowLooks() {
  auto list = w(A::ListScroll50);
  const auto& hero = *client().get<role::RoleHandle>().role_data();
  for (int r = 0; r < list->getListNodeCount() && r < 5; ++r) {
    FormOf<MemberRowForm> row(list->getNodeByIndex(r));
    if (r == kHeroRow) {
      client().get<Effects>().changeEquip_effect(row.w(Row::KXWidget3), hero.actorname, 1,
                                                 hero.school - 1, hero.weapen, hero.wing);
      row.w(Row::KXLabel6)->setString(std::to_string(hero.zhanli));
    } else if (auto p = seatPartner(r)) {
      row.w(Row::KXLabel6)->setString(std::to_string(p->zhanli));
      row.w(Row::KXWidget11)->setVisible(p->exmark == 1);
    }
  }
}

void AttributesPage::refresh() {
  // A negative row means no member is on display, so there is nothing to redraw.
  if (shownRow_ < 0) return;
  showMember(shownRow_);
  w(A::KXLabel10)->setString(
      std::to_string(client().get<role::RoleHandle>().getSumCOMBAT_SCORE()));
  drawMemberRowLooks();
}

// Finds the row by partner id among those in the list. The record must already hold the new
// quality, because the name's colour and the ring are both taken from it.
void AttributesPage::redrawEvolvedPartner(std::int64_t partnerId) {
  auto list = w(A::ListScroll50);
  for (int r = 0; r < list->getListNodeCount() && r < 5; ++r) {
    auto p = seatPartner(r);
    if (!p || p->partnerId != partnerId) continue;
    FormOf<MemberRowForm> row(list->getNodeByIndex(r));
    if (const auto* q = rowOf(PET_QUALITY, p->quality)) row.w(Row::KXLabel5)->setColor(formats::ConvertRGB(q->nameColor));
    // The old ring goes first, or both would lie in KXWidget4 together.
    if (auto old = qualityRings_[r]; old && old->getParent()) old->removeFromParent();
    if (auto ring = client().host().skeletonPlayer().createInUI(
            "pinzhiguang", std::to_string(p->quality - 1), 77, 120, true)) {
      row.w(Row::KXWidget4)->addChild(ring);
      qualityRings_[r] = ring;
    }
  }
}

// ---------------------------------------------------------------- the tips

std::optional<kit::Tip> AttributesPage::schoolTip(int) {
  const auto& hero = *client().get<role::RoleHandle>().role_data();
  const auto* s = rowOf(ROLE_SCHOOL_T, hero.school);
  if (!s) return std::nullopt;
  return kit::Tip{std::string(s->name), kTipTitle, std::string(s->desc)};
}

// Speaks of the partner on display, not of the row touched last. While the hero is shown
// seatPartner gives null and there is no tip.
std::optional<kit::Tip> AttributesPage::partnerTypeTip(int) {
  auto p = seatPartner(shownRow_);
  if (!p) return std::nullopt;
  const auto* t = rowOf(PETS_SCHOOL_T, p->type);
  if (!t) return std::nullopt;
  return kit::Tip{std::string(t->name), kTipTitle, richtext::plainSpan(std::string(t->desc), 20)};
}

std::optional<kit::Tip> AttributesPage::fateTip(int) {
  auto p = seatPartner(shownRow_);
  if (!p) return std::nullopt;
  // The fate text comes in markup; the tips show one that is not markup as itself.
  return kit::Tip{"", std::nullopt, p->yfdesc};
}

// ---------------------------------------------------------------- the follow switch

void AttributesPage::onKnobDown(host::WidgetEvent ev) {
  followSwitch_.press(*w(A::KXWidget36), *w(A::KXWidget37), ev);
}

void AttributesPage::onKnobDrag(host::WidgetEvent ev) {
  followSwitch_.drag(*w(A::KXWidget36), *w(A::KXWidget37), ev);
}

void AttributesPage::onKnobUp(host::WidgetEvent ev) {
  if (auto asked = followSwitch_.release(*w(A::KXWidget36), ev)) settleFollow(*asked);
}

// 3 equals none of the flags 0, 1 and 2 that the page tells apart, so a tap is not taken for "no
// change" and asks for the other state.
void AttributesPage::onTrackTap(host::WidgetEvent) { settleFollow(3); }

// asked only decides whether there is anything to do; the state requested is worked out from the
// record's flag. With flag 1, a knob released at 1 slides back and nothing is sent, while 0 or a
// tap's 3 sends want = 0. The flag itself waits for the answer.
void AttributesPage::settleFollow(int asked) {
  auto& c = client();
  c.get<AudioPlayer>().playId(kSoundButton);
  auto partner = seatPartner(shownRow_);
  if (!partner) return;
  if (asked == partner->follow_flag) {
    followSwitch_.moveKnob(*w(A::KXWidget37), partner->follow_flag, 0.2);
    return;
  }
  const std::int64_t id = partner->partnerId;
  const std::int64_t want = partner->follow_flag == 0 ? 1 : 0;
  // Held weakly, so a pending request does not keep the record alive once nothing else holds it.
  std::weak_ptr<role::PartnerRecord> record = partner;
  Client* cp = &c;
  c.get<role::RoleHandle>().letSellswordFollow(
      [record, cp, id, drawn = whileOpen(&AttributesPage::followAnswered, shownRow_)] {
        // The state is read back from the host instead of assuming that want was granted.
        const std::int64_t state =
            cp->host().extension().getHeroPetProp(id, role::partner_prop::Follow);
        // Also when the screen closed since: the record is all there is to update then.
        if (auto p = record.lock()) p->follow_flag = state;
        drawn(state);
      },
      id, want);
}

// row is the one shown when the request was sent, so the mark in the list goes to that row even if
// another has been chosen since. State 1 gives the mark picture 22, any other state 416.
void AttributesPage::followAnswered(int row, std::int64_t state) {
  lists::setPicture(w(A::KXWidget37).get(), "ui", state == 1 ? 423 : 424);
  if (auto r = w(A::ListScroll50)->getNodeByIndex(row)) {
    lists::setPicture(FormOf<MemberRowForm>(r).w(Row::KXWidget8).get(), "ui", state == 1 ? 22 : 416);
  }
  followSwitch_.moveKnob(*w(A::KXWidget37), state, 0.2);
}

// ---------------------------------------------------------------- the two jumps

void AttributesPage::onLineup(host::WidgetEvent) {
  auto& gm = client().get<GlobleManager>();
  if (!gm.getCurState(kLineupIcon).enabled.value_or(false)) {
    client().get<FeatureHooks>().showFloat(GlobleManager::kNotOpen);
    return;
  }
  // The new marks are cleared only along with the jump; the early return above leaves them in the
  // bag.
  gm.quickentry(owner().self(), GlobleManager::JumpMode::CloseCaller, QuickEntryId::Lineup);
  client().get<role::RolePackHandle>().clearNewMarks();
}

// Takes the same steps as onLineup with its own icon number and entry, so a closed feature leaves
// the new marks here too.
void AttributesPage::onImprove(host::WidgetEvent) {
  auto& gm = client().get<GlobleManager>();
  if (!gm.getCurState(kImproveIcon).enabled.value_or(false)) {
    client().get<FeatureHooks>().showFloat(GlobleManager::kNotOpen);
    return;
  }
  gm.quickentry(owner().self(), GlobleManager::JumpMode::CloseCaller,
                QuickEntryId::BecomeStronger);
  client().get<role::RolePackHandle>().clearNewMarks();
}

}  // namespace pilgrim::rolescreen
