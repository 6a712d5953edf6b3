#include "guild/members.h"
#include "guild/install.h"

#include <algorithm>
#include <array>

#include "core/client.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/screen_binding.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "messages/roll_messages.h"

namespace pilgrim::guild {

namespace {

using C = layouts::bangpai_chengyuan;
using M = layouts::bangpai_liebiao1;
using S = layouts::bangpai_shenqing;
using A = layouts::bangpai_shenqingliebiao;
using Z = layouts::bangpai_zhiwei;

constexpr int kOwnId = 0;  // hero property: the player's id
constexpr int kBoxes = 4;
constexpr int kOnline = 0xFFFFFF, kOffline = 0x808080;
constexpr int kOfflineMarkTag = -200, kOfflineMark = 441;
constexpr int kVipFrame = 433, kNoVipFrame = 434;
constexpr int kMemberNormal = 78, kMemberSelected = 79;
constexpr int kApplicantNormal = 19, kApplicantSelected = 20;
// The members' row buttons go into render batches of 12 rows (8 widgets counted a row).
constexpr int kRowBatchNodes = 8;
constexpr const char* kBadgeSkeleton = "gantanhao";
constexpr float kSlideDistance = 1280;
constexpr double kSlideTime = 0.5;
// The entries of the action menu: a member row's, an applicant row's.
const std::vector<int> kMemberMenu{1, 2, 3, 4, 8, 10, 13};
const std::vector<int> kApplicantMenu{2, 3, 4, 10};

FactionHandle& faction(Client& c) { return c.get<FactionHandle>(); }

const MemberRow* memberAt(Client& c, int index) {
  const auto& list = faction(c).Faction_data().memberlist;
  if (!list || index < 0 || index >= static_cast<int>(list->rows.size())) return nullptr;
  return &list->rows[static_cast<std::size_t>(index)];
}

const ApplicantRow* applicantAt(Client& c, int index) {
  const auto& list = faction(c).Faction_data().shenqinglist;
  if (!list || index < 0 || index >= static_cast<int>(list->rows.size())) return nullptr;
  return &list->rows[static_cast<std::size_t>(index)];
}

int memberCount(Client& c) {
  const auto& list = faction(c).Faction_data().memberlist;
  return list ? static_cast<int>(list->rows.size()) : 0;
}

int applicantCount(Client& c) {
  const auto& list = faction(c).Faction_data().shenqinglist;
  return list ? static_cast<int>(list->rows.size()) : 0;
}

// The VIP frame and level of a row.
void showVip(host::Widget& frame, host::Widget& level, std::int64_t vip) {
  lists::setPicture(&frame, "ui", vip > 0 ? kVipFrame : kNoVipFrame);
  level.setString(vip > 0 ? std::to_string(vip) : "");
}

// The list scrolled to its first row.
void toFirstRow(host::Widget& list) {
  list.RefreshLayout();
  const host::Size view = list.getContentSize(), inner = list.getContainerSize();
  list.setContentOffset({0, std::min(0.0f, view.height - inner.height)});
}

lists::StatePair looks(const char* sheet, int normal, int selected) {
  return {lists::produceWidgetValue(sheet, normal), lists::produceWidgetValue(sheet, selected)};
}

Value menuPlayer(std::int64_t id, const std::string& name, std::int64_t level) {
  return Value::table({{"id", Value(id)}, {"name", Value(name)}, {"lv", Value(level)}});
}

}  // namespace

// ============================================================================ set-position popup

namespace {

// The box of each position, position 0 first.
const WidgetName<Z>& positionBox(int box) {
  static const std::array<WidgetName<Z>, kBoxes> boxes{Z::KXCheckBox231, Z::KXCheckBox456,
                                                       Z::KXCheckBox464, Z::KXCheckBox472};
  return boxes[static_cast<std::size_t>(box - 1)];
}

}  // namespace

void PositionPopup::bind(Binder<PositionPopup, Layout>& b) {
  b.touch(Z::KXWidget170, TouchEvent::UpInside, "bangpai_zhiwei_KXWidget170_Event_TouchUpInside",
          &PositionPopup::onOk);
  b.touch(Z::KXWidget181, TouchEvent::UpInside, "bangpai_zhiwei_close", &PositionPopup::onClose);
  // The four boxes share one handler: ticking one unticks the others.
  const std::string boxes = "bangpai_zhiwei_KXCheckBox231_CheckStateChangedScript";
  b.checkState(Z::KXCheckBox231.name, boxes, &PositionPopup::onBox<1>);
  b.checkState(Z::KXCheckBox456.name, boxes, &PositionPopup::onBox<2>);
  b.checkState(Z::KXCheckBox464.name, boxes, &PositionPopup::onBox<3>);
  b.checkState(Z::KXCheckBox472.name, boxes, &PositionPopup::onBox<4>);
}

std::shared_ptr<PositionPopup> PositionPopup::bangpai_zhiwei_Open(Client& client, int member) {
  return open(client, member);
}

void PositionPopup::onOpen(int member) {
  member_ = member;
  const MemberRow* m = memberAt(client(), member);
  for (int box = 1; box <= kBoxes; ++box) {
    w(positionBox(box))->setChecked(m && m->position == box - 1);
  }
}

bool PositionPopup::ticked(int box) const {
  return box >= 1 && box <= kBoxes && w(positionBox(box))->isChecked();
}

template <int Box>
void PositionPopup::onBox(host::WidgetEvent ev) {
  if (!ev.checked) return;  // unticking the ticked box leaves none ticked
  for (int box = 1; box <= kBoxes; ++box) {
    if (box != Box) w(positionBox(box))->setChecked(false);
  }
}

void PositionPopup::onOk(host::WidgetEvent) {
  for (int box = 1; box <= kBoxes; ++box) {
    if (!ticked(box)) continue;
    // No confirmation, also not for the leader's box, which hands the guild over.
    faction(client()).Faction_zhiwei(whileOpen(&PositionPopup::positionSet), member_, box - 1);
    return;
  }
}

// ============================================================================ module

void installGuildPeople(Client& client) {
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<PositionPopup>();
  // The player action menu's position entry opens the popup by this name once its menu has
  // closed; until the members page keeps the row chosen last, it is the first member's.
  Client* c = &client;
  client.ops().bind("bangpai_zhiwei_Open", [c]() { PositionPopup::bangpai_zhiwei_Open(*c, 0); });
  for (const char* layout : {"bangpai_chengyuan", "bangpai_liebiao1", "bangpai_shenqing",
                             "bangpai_shenqingliebiao"}) {
    screens.form(layout);
  }
}

}  // namespace pilgrim::guild
