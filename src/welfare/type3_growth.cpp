/*
 * Reads a growth plan from a server push, draws its rows and header, and sends the purchase and
 * the row claims. The panel keeps no copy of the plan: drawing and claiming both look at the
 * record behind content(), which readGrowth replaces and claim() and buy() alter. After a purchase
 * the whole panel is drawn again, after a claim just the one row's button. Claims use
 * rowSelected_, so the list's index event must come before the button's touch.
 */
#include "welfare/type3_growth.h"

#include "framework/effects/globle_manager.h"
#include "framework/effects/quick_entry.h"
#include "framework/widgets/lists.h"
#include "kit/award_cells.h"
#include "rewards/rewards.h"

namespace pilgrim::welfare {

namespace {

using P = layouts::fuli_07;
using R = layouts::fuli_08;

constexpr const char* kIconSheet = "chongzhi";

}  // namespace

bool GrowthContent::claim(int row) {
  // Unlike the streak offer, there is no extra reward past the last row, so an index equal to the
  // row count is refused.
  if (row < 0 || row >= static_cast<int>(rows.size())) return false;
  rows[static_cast<std::size_t>(row)].isLingQu = 2;
  return true;
}

void readGrowth(Client&, PushReader& in, Offer& offer) {
  auto next = std::make_shared<GrowthContent>();
  GrowthContent& c = *next;
  c.picname = in.s();
  c.huodongTime = in.s();
  c.isGoumai = in.b();
  c.needYuanbao = in.h();
  const std::int64_t n = PushReader::count(in.b());
  // A push that ends early stops the loop before the announced row count is reached.
  for (std::int64_t k = 0; k < n && !in.exhausted(); ++k) {
    GrowthRow row;
    row.isLingQu = in.b();
    row.title = in.s();
    row.desc = in.s();
    row.iconid = in.h();
    // A negative id leaves the icon empty; 0 is a valid picture number.
    if (row.iconid >= 0) row.icon = PictureSpec{static_cast<int>(row.iconid), kIconSheet};
    c.rows.push_back(std::move(row));
  }
  offer.content = std::move(next);
}

void GrowthPanel::bind(Binder<GrowthPanel, Layout>& b) {
  b.listIndex(P::ListScroll11, "fuli_07_ListScroll11_Event_IndexSelected", &GrowthPanel::onListIndex);
  b.touch(P::KXWidget104, TouchEvent::UpInside, "fuli_07_KXWidget104_Event_TouchUpInside",
          &GrowthPanel::onBuy);
  b.touch(P::KXWidget55, TouchEvent::UpInside, "fuli_07_KXWidget55_Event_TouchUpInside",
          &GrowthPanel::onRecharge);
}

void GrowthPanel::bindRow(Binder<GrowthPanel, Row>& b) {
  b.touch(R::KXWidget90, TouchEvent::DownUpNoDrag, "fuli_08_KXWidget90_Event_TouchDownUp_NoDrag",
          &GrowthPanel::onClaim);
}

void GrowthPanel::build(int index) {
  index_ = index;
  drawWhole();
}

// Serves both the first build and the redraw after a purchase, so it must set everything on a row
// that the record can change.
void GrowthPanel::drawWhole() {
  const GrowthContent* rec = content();
  const int count = rec ? static_cast<int>(rec->rows.size()) : 0;
  lists::fillRows<Row>(client(), *w(P::ListScroll11), count, [&](const FormOf<Row>& row, int i) {
    bindTo(row, &GrowthPanel::bindRow);
    const GrowthRow& r = rec->rows[static_cast<std::size_t>(i)];
    row.w(R::KXLabel85)->setString(r.title);
    lists::showPicture(*row.w(R::KXWidget86), r.icon);
    row.w(R::KXLabel87)->setString(r.desc);
    kit::setFuLiLingQu(r.isLingQu, *row.w(R::KXWidget90), *row.w(R::KXWidget91));
  });
  drawHeader();
}

void GrowthPanel::drawHeader() {
  const GrowthContent* rec = content();
  if (!rec) return;
  kit::setHeadPic(client(), *w(P::KXWidget53), rec->picname, kHeadPicture);
  w(P::KXLabel53)->setString(rec->huodongTime);
  // Exactly 1 counts as bought; with any other value the buy button stays visible. The two widgets
  // are always switched as a pair.
  const bool bought = rec->isGoumai == 1;
  w(P::KXWidget104)->setVisible(!bought);
  w(P::KXWidget15)->setVisible(bought);
}

void GrowthPanel::redraw(const WelfareChange& what) {
  const GrowthContent* rec = content();
  if (!rec) return;
  if (what.what == WelfareChange::What::Offer) {
    // The purchase: the panel again as the server's content push left the record.
    drawWhole();
    return;
  }
  auto node = w(P::ListScroll11)->getNodeByIndex(what.row);
  // For a claim, what.row comes from outside the panel, so it is checked against the current
  // record, which may have been replaced since the list was filled.
  if (!node || what.row < 0 || what.row >= static_cast<int>(rec->rows.size())) return;
  FormOf<Row> row(node);
  kit::setFuLiLingQu(rec->rows[static_cast<std::size_t>(what.row)].isLingQu, *row.w(R::KXWidget90),
                *row.w(R::KXWidget91));
}

void GrowthPanel::onClaim(host::WidgetEvent) {
  const Offer* o = offer();
  const GrowthContent* rec = content();
  const int row = rowSelected_;
  if (!o || !rec || row < 0 || row >= static_cast<int>(rec->rows.size())) return;
  // The row's own state decides: isGoumai is not consulted, and anything but 1 sends nothing.
  if (rec->rows[static_cast<std::size_t>(row)].isLingQu != 1) return;
  fuli().receive(o->id, row, whileOpen(&GrowthPanel::goldChanged), owner().self());
}

void GrowthPanel::onBuy(host::WidgetEvent) {
  const Offer* o = offer();
  if (!o) return;
  // Only the offer's id is sent, without comparing needYuanbao with the player's gold. A second
  // purchase is held off by drawHeader() hiding this button.
  fuli().buyGrowPlan(o->id, whileOpen(&GrowthPanel::goldChanged), owner().self());
}

// Shared by the purchase and the claims; it refreshes the gold display and leaves the rows to
// redraw().
void GrowthPanel::goldChanged() { owner().refresh_fuli_jewel(); }

void GrowthPanel::onRecharge(host::WidgetEvent) {
  client().get<GlobleManager>().quickentry(owner().self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId::Recharge);
}

}  // namespace pilgrim::welfare
