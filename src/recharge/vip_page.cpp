/*
 * Draws the VIP levels as a list together with the details of one of them, and runs the claim of
 * that level's gift. build() fills the rows from the level records and shows the player's own
 * level. After that the list reports a row into vipindex_, and onRow() moves the highlight and
 * redraws the details, with lastindex_ naming the level shown. A claim sets claiming_; its
 * completion updates the record, and the change comes back through redraw(). Both routes end in
 * drawGift(), which derives button and chest from the level's flag and claiming_.
 */
#include "recharge/vip_page.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/effects/effects.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "recharge/recharge_handle.h"
#include "recharge/recharge_screen.h"

namespace pilgrim::recharge {

namespace {

using P = layouts::cz_04;
using R = layouts::cz_05;

constexpr int kTapSound = 3, kClaimSound = 27;
constexpr int kRowNormal = 164, kRowSelected = 165;
constexpr int kGiftOpen = 42, kGiftClaimed = 70;
constexpr const char* kSheet = "chongzhi";
constexpr const char* kChestSkeleton = "vip_gift_chest";
constexpr const char* kChestMoving = "dongtai";
constexpr const char* kChestStill = "jingtai";
constexpr float kChestX = 160, kChestY = 70;
constexpr float kIconScale = 0.57f, kParticleScale = 0.6f;
constexpr int kDescSize = 20, kTipsSize = 20;
constexpr double kScrollSeconds = 0.3, kJumpSeconds = 0.2;
constexpr int kCountMode = 1;  // from 100000 on in ten thousands

struct Place {
  WidgetName<P> frame, icon, count, touch;
};
// The position in this table is the index of the award drawn in the cell and the index tipOf()
// gets, so the order must stay that of the cells.
constexpr std::array<Place, 4> kPlaces{{
    {P::KXWidget28, P::KXWidget36, P::KXLabel210, P::KXWidget435},
    {P::KXWidget35, P::KXWidget38, P::KXLabel212, P::KXWidget437},
    {P::KXWidget34, P::KXWidget39, P::KXLabel213, P::KXWidget439},
    {P::KXWidget33, P::KXWidget40, P::KXLabel214, P::KXWidget441},
}};

RechargeHandle& handle(Client& c) { return c.get<RechargeHandle>(); }

}  // namespace

void VipPage::bind(Binder<VipPage, Layout>& b) {
  kit::TipCells<Layout>::bind(b, "Recharge_ViewEquip", kPlaces, &Place::touch);
  b.touch(P::KXWidget94, TouchEvent::UpInside, "Accept_VipAwrds", &VipPage::onClaim);
  b.scroll(P::ListScroll49.name, "VipList_scrollbegin", &VipPage::onScroll);
  b.listIndex(P::ListScroll49, "VipList_selected", &VipPage::onSelected);
}

void VipPage::bindRow(Binder<VipPage, Row>& b) {
  b.touch(R::KXWidget120, TouchEvent::DownUpNoDrag, "Recharge_ViewVipDesc", &VipPage::onRow);
}

// Gives null for an index outside the records, which lets the page draw itself with no levels at
// all. Look the level up again in each method instead of keeping the pointer, since it points into
// the record list.
const VipLevel* VipPage::level(int index) const {
  const auto& levels = handle(client()).CZ_VipData();
  return index >= 0 && index < static_cast<int>(levels.size()) ? &levels[static_cast<std::size_t>(index)]
                                                               : nullptr;
}

void VipPage::build() {
  Client& c = client();
  follow(handle(c).changes, &VipPage::redraw);
  auto gift = w(P::KXWidget94);
  // A later build() keeps the chest it finds; drawGift(), reached through showLevel() below, then
  // sets its animation anew.
  if (!chest_) {
    // Turned about its centre when it jumps, standing where the layout puts it.
    lists::setNodeAnchorPoint(*gift, 0.5f, 0.5f);
    chest_ = c.host().skeletonPlayer().createInUI(kChestSkeleton, kChestStill, kChestX, kChestY, true);
    if (chest_) w(P::KXWidget87)->addChild(chest_, 0);
  }
  const auto& levels = handle(c).CZ_VipData();
  const int n = static_cast<int>(levels.size());
  const auto& my = handle(c).CZ_MyData();
  // The own level first; level 1 for a player without VIP, the top one past the list.
  const int own = static_cast<int>(std::max<std::int64_t>((my ? my->vip : 0) - 1, 0));
  // With 10 levels, VIP 3 gives index 2 and VIP 12 gives 11, held to 9. The inner max keeps the
  // upper bound at 0 for an empty list, as clamp needs bounds in order. Both indexes are set
  // before the refill because the row drawing picks the highlighted row by lastindex_.
  vipindex_ = lastindex_ = std::clamp(own, 0, std::max(n - 1, 0));
  auto list = w(P::ListScroll49);
  lists::refillRows<Row>(
      c, *list, n, [&](const FormOf<Row>& row) { bindTo(row, &VipPage::bindRow); },
      [&](const FormOf<Row>& row, int i) {
        row.w(R::KXLabel122)->setString("VIP" + std::to_string(i + 1));
        lists::setPicture(row.w(R::KXWidget121).get(), "ui", i == lastindex_ ? kRowSelected : kRowNormal);
        row.w(R::KXWidget964)->setVisible(levels[static_cast<std::size_t>(i)].flag == 1);
      });
  list->RefreshLayout();
  showLevel(lastindex_);
  w(P::KXWidget56)->setVisible(false);
  // The offset is the height of the rows below the own level: with 10 levels and index 6, three
  // rows remain, so it is minus three row heights; for the last level it is 0. Row 0 serves as the
  // measure for all rows.
  if (lastindex_ >= kScrollFrom && n > 0) {
    const float rowHeight = list->getNodeByIndex(0)->getContentSize().height;
    list->setContentOffsetInDuration({0, -(rowHeight * static_cast<float>(n - (lastindex_ + 1)))},
                                     kScrollSeconds);
  }
  // The row backgrounds in one batch behind the list.
  auto& batches = c.get<BatchTools>();
  std::vector<host::WidgetPtr> backgrounds;
  for (int i = 0; i < list->getListNodeCount(); ++i) {
    backgrounds.push_back(FormOf<Row>(list->getNodeByIndex(i)).w(R::KXWidget121).ptr());
  }
  batches.addBatchByNodes(batches.obtainNewBatch(&owner()), backgrounds, list.ptr());
}

// Changes the row's picture only, not the indexes; an index without a row is ignored.
void VipPage::markRow(int index, bool selected) {
  auto list = w(P::ListScroll49);
  if (index < 0 || index >= list->getListNodeCount()) return;
  lists::setPicture(FormOf<Row>(list->getNodeByIndex(index)).w(R::KXWidget121).get(), "ui",
                    selected ? kRowSelected : kRowNormal);
}

// Sets lastindex_ first because drawGift() at the end reads it. The row highlight is left to the
// caller. For an index without a record the heading is still written, while the description stays
// empty and the cells are hidden.
void VipPage::showLevel(int index) {
  Client& c = client();
  lastindex_ = index;
  const VipLevel* shown = level(index);
  w(P::KXLabel95)->setString("VIP" + std::to_string(index + 1));
  auto desc = w(P::KXTextPic42);
  // The old text is made of child nodes, so it has to go even when the new level has no
  // description.
  desc->removeAllChildren();
  if (shown && !shown->desc.empty()) richtext::creatTextPicOrPlain(c, *desc, shown->desc, kDescSize, std::nullopt, 0, 1);
  auto& effects = c.get<Effects>();
  for (std::size_t k = 0; k < kPlaces.size(); ++k) {
    const Place& p = kPlaces[k];
    // A level with two awards fills cells 0 and 1 and hides 2 and 3. Awards past the fourth get no
    // cell here, though claimed() still lets them fly out.
    const bool has = shown && k < shown->awards.size();
    for (const auto& part : {p.frame, p.icon, p.count, p.touch}) w(part)->setVisible(has);
    if (!has) continue;
    const rewards::RewardRecord& r = shown->awards[k];
    auto icon = w(p.icon);
    lists::showPicture(*icon, r.icon, kIconScale);
    lists::setPicture(w(p.frame).get(), "ui", r.frame_small);
    w(p.count)->setString(formats::ReturnNumStrByNum(static_cast<double>(r.num), kCountMode));
    Effects::ParticleOptions particle;
    particle.scaleX = particle.scaleY = kParticleScale;
    effects.Particle_effect(r.particle, icon.ptr(), particle);
  }
  drawGift();
}

// Flag 0, or no record, gives a grey button and a still chest; 1 a live button and a moving chest;
// 2 the claimed picture, not grey, and a still chest. While a claim is out the flag is still 1, so
// the chest keeps moving and only the touches are off.
void VipPage::drawGift() {
  const VipLevel* shown = level(lastindex_);
  const std::int64_t state = shown ? shown->flag : 0;
  auto gift = w(P::KXWidget94);
  lists::setBtnBackground(gift.ptr().get(), state == 2 ? kGiftClaimed : kGiftOpen,
                          state == 2 ? kGiftClaimed : kGiftOpen, kSheet);
  gift->setTouchEnabled(state == 1 && !claiming_);
  gift->setGray(state == 0);
  if (chest_) client().host().skeletonPlayer().setAction(*chest_, state == 1 ? kChestMoving : kChestStill, true);
}

void VipPage::redraw(const RechargeChange& what) {
  if (what.kind != RechargeChange::Kind::VipGift) return;
  const VipLevel* changed = level(static_cast<int>(what.index));
  auto list = w(P::ListScroll49);
  // The rows are as many as there were levels at the last build(), so the index is checked against
  // the list as well as the records.
  if (changed && static_cast<int>(what.index) < list->getListNodeCount()) {
    FormOf<Row>(list->getNodeByIndex(static_cast<int>(what.index))).w(R::KXWidget964)->setVisible(changed->flag == 1);
  }
  if (static_cast<int>(what.index) == lastindex_) drawGift();
}

void VipPage::onRow(host::WidgetEvent) {
  // The list reported the row before its button's event; the level shown stays as it is.
  if (vipindex_ == lastindex_ || !level(vipindex_)) return;
  client().get<AudioPlayer>().playId(kTapSound);
  // The old highlight must go before showLevel() overwrites lastindex_. Tapping row 4 while level
  // 0 is shown clears row 0, marks row 4 and leaves both indexes at 4.
  markRow(lastindex_, false);
  markRow(vipindex_, true);
  showLevel(vipindex_);
}

// Reads the awards of the level shown at the time of the press; a cell past their number has no
// tip.
std::optional<kit::Tip> VipPage::tipOf(int index) {
  const VipLevel* shown = level(lastindex_);
  if (!shown || index >= static_cast<int>(shown->awards.size())) return std::nullopt;
  const rewards::RewardRecord& r = shown->awards[static_cast<std::size_t>(index)];
  return kit::Tip{r.name, formats::ConvertRGB(r.namecolor),
                  richtext::paragraph({{r.desc, kTipsSize}})};
}

void VipPage::onClaim(host::WidgetEvent) {
  const VipLevel* shown = level(lastindex_);
  if (!shown || shown->flag != 1 || claiming_) return;
  client().get<AudioPlayer>().playId(kTapSound);
  // No second claim while this one is out; its failure lets the button go again.
  claiming_ = true;
  drawGift();
  // The index is fixed when the claim goes out, so the answer is booked on the claimed level even
  // if the player has moved to another one meanwhile.
  handle(client()).claimVipGift(lastindex_, whileOpen(&VipPage::claimed, lastindex_),
                                whileOpen(&VipPage::claimFailed));
}

void VipPage::claimed(int index) {
  Client& c = client();
  // Cleared before the record changes, so that whatever redraws the button from here on sees no
  // claim out.
  claiming_ = false;
  c.get<AudioPlayer>().playId(kClaimSound);
  handle(c).vipGiftClaimed(static_cast<std::size_t>(index));  // its row redraws through the changes
  drawGift();  // the level shown, the claimed one or another, takes touches by its own state
  owner().Init_Recharge_GoldAndMoney();
  const VipLevel* got = level(index);
  if (!got) return;
  // The button jumps only while the claimed level is still the one shown: it is set to double size
  // and shrinks back to 1 in 0.2 s, about the centre anchor set in build().
  if (index == lastindex_) {
    auto gift = w(P::KXWidget94);
    gift->setScale(2);
    gift->runAction(actions::scaleTo(kJumpSeconds, 1));
  }
  std::vector<host::WidgetPtr> from;
  std::vector<std::optional<Effects::RewardItem>> items;
  // Each award adds one start node and one item, keeping the two lists equal in length and order.
  // They all start from the widget that holds the chest. A negative particle id leaves the item
  // without one.
  for (const auto& r : got->awards) {
    from.push_back(w(P::KXWidget87).ptr());
    Effects::RewardItem item;
    item.frame = host::Picture{"ui", r.frame};
    if (r.icon) item.icon = host::Picture{std::string(r.icon->actorname), r.icon->actionId};
    item.num = r.num;
    if (r.particle >= 0) item.particle = r.particle;
    items.push_back(item);
  }
  if (!items.empty()) c.get<Effects>().nodefloatup(from, items, 0.f, 0.f);
}

// The record was not touched, so a flag of 1 makes the button live again.
void VipPage::claimFailed() {
  claiming_ = false;
  drawGift();
}

void VipPage::onScroll(host::WidgetEvent) {
  lists::isListInHeadOrEnd(1, w(P::KXWidget56).get(), w(P::KXWidget52).get(), *w(P::ListScroll49));
}

}  // namespace pilgrim::recharge
