/*
 * Runs the login-gift form: the showcased partner, a row for each day with its rewards and claim
 * button, the tips, and the way back on close. The screen keeps no copy of the record; draws and
 * tips ask the handler for the one shown, and the screen's own state is the parent and the
 * selected day. A claim sends that day through the handler, its completion marks the day there,
 * and the notified change returns as a redraw of the single row. KaifuGift_Open makes sure a
 * record exists before onOpen runs, which relies on it.
 */
#include "gift/login_gift.h"

#include <array>
#include <string>
#include <utility>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/formats.h"
#include "framework/screens.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"

namespace pilgrim::gift {

namespace {

using L = layouts::libao_05;
using R = layouts::libao_06;

constexpr int kClaimSound = 27;
constexpr int kFigureKind = 3;
constexpr float kFigureScale = 1.0f;
constexpr float kCellScale = 0.8f;
constexpr float kMarkGrowFrom = 2.0f;
constexpr const char* kAtlas = "libao";

struct Cell {
  WidgetName<R> frame, icon, count;
};
// Cell n shows reward n of a day in drawDay, so the order here is the order in which the rewards
// appear. The array is sized by the record's own cell count, which keeps the two in step.
constexpr std::array<Cell, LoginGiftRecord::kRewardCells> kCells{{
    {R::KXWidget94, R::KXWidget95, R::KXLabel96},
    {R::KXWidget97, R::KXWidget99, R::KXLabel100},
    {R::KXWidget98, R::KXWidget101, R::KXLabel102},
    {R::KXWidget157, R::KXWidget158, R::KXLabel159},
}};

GiftHandle& handle(Client& c) { return c.get<GiftHandle>(); }

// A negative number means no particle and becomes an empty optional, while 0 is a valid particle
// and passes through.
std::optional<int> particleOf(int particle) {
  return particle >= 0 ? std::optional<int>(particle) : std::nullopt;
}

}  // namespace

void LoginGiftScreen::bind(Binder<LoginGiftScreen, Layout>& b) {
  b.listIndex(L::ListScroll28, "KaifuGift_Selected", &LoginGiftScreen::onSelected);
  // The partner has one cell whose array entry is the widget name itself, hence std::identity; the
  // day rows pick the name out of a Cell through its frame member.
  kit::TipCells<Layout>::bindWith(b, "ViewKaifuGiftFightor", std::array{L::KXWidget136},
                                  std::identity{}, &LoginGiftScreen::partnerTip);
  b.touch(L::KXWidget192, TouchEvent::UpInside, "KaifuGift_Close", &LoginGiftScreen::onClose);
}

void LoginGiftScreen::bindRow(Binder<LoginGiftScreen, Row>& b) {
  b.touch(R::KXWidget39, TouchEvent::DownUpNoDrag, "KaifuGift_Recieve", &LoginGiftScreen::onClaim);
  kit::TipCells<Row>::bind(b, "ViewKaifuGift", kCells, &Cell::frame);
}

std::shared_ptr<LoginGiftScreen> LoginGiftScreen::KaifuGift_Open(Client& client,
                                                                 std::optional<ProxyPtr> parent) {
  if (!handle(client).shownRecord()) {
    client.log().line("gift: no login gift record to show; the login gift does not open");
    return nullptr;
  }
  // A screen already open is returned as it is: the parent given now is neither hidden nor
  // remembered.
  if (auto open = find(client)) return open;
  ProxyPtr over = parent.value_or(nullptr);
  if (over && over->form) over->form->setVisible(false);
  Client* c = &client;
  Screens::OpenOptions options;
  // However the screen goes, it was no longer opened by the back key.
  options.onClose = [c] { handle(*c).setOpenedByExit(false); };
  // The parent goes along even when null; onOpen stores it, and onClose then has no form to bring
  // back.
  return openWith(client, std::move(options), over);
}

void LoginGiftScreen::onOpen(ProxyPtr parent) {
  Client& c = client();
  // Held weakly, so this screen does not keep its parent alive; onClose has to lock it and test it
  // again.
  parent_ = parent;
  follow(handle(c).changes);
  const LoginGiftRecord& rec = *handle(c).shownRecord();
  // Only another record names its title and background pictures; for the own one the layout's
  // pictures stay.
  if (!rec.own()) {
    lists::showPicture(*w(L::KXWidget190), kAtlas, static_cast<int>(rec.titleicon));
    lists::showPicture(*w(L::KXWidget20), kAtlas, static_cast<int>(rec.backicon));
  }
  drawPartner(rec);
  w(L::KXLabel227)->setString(std::to_string(rec.days));
  auto me = self();
  // The rows must exist before drawDay, which finds each by its index, and the scroll comes last
  // because it measures the first row.
  lists::fillRows<Row>(c, *w(L::ListScroll28), static_cast<int>(rec.dayList.size()),
                       [&](const FormOf<Row>& row, int) { bindForm(c, row, me, &LoginGiftScreen::bindRow); });
  for (std::size_t k = 0; k < rec.dayList.size(); ++k) drawDay(k);
  w(L::ListScroll28)->RefreshLayout();
  scrollToClaimable(rec);
}

void LoginGiftScreen::drawPartner(const LoginGiftRecord& rec) {
  Client& c = client();
  // Both the flag and the partner's data are needed. Without either, the partner's widgets are
  // hidden, including the one that carries the tip.
  const bool shown = rec.Petflag == 0 && rec.partner;
  for (const auto& name : {L::KXWidget53, L::KXWidget132, L::KXWidget135, L::KXWidget136}) {
    w(name)->setVisible(shown);
  }
  w(L::KXLabel134)->setVisible(shown);
  if (!shown) return;
  const ShowcasedPartner& p = *rec.partner;
  auto& effects = c.get<Effects>();
  // The figure's name is the server's: only a plain name reaches the host.
  if (acceptPlainName(c, "login gift partner figure", p.Skeleton)) {
    effects.SetRoleSkeletonPicture(w(L::KXWidget53).ptr(), p.Skeleton, kFigureKind, kFigureScale);
  }
  auto frame = w(L::KXWidget132);
  lists::showPicture(*frame, "ui", p.look.frame);
  lists::showPicture(*w(L::KXWidget135), p.Actor);
  lists::showText(*w(L::KXLabel134), p.Name, p.look.namecolor);
  effects.Particle_effect(particleOf(p.look.particle), frame.ptr());
}

void LoginGiftScreen::drawDay(std::size_t k) {
  Client& c = client();
  const LoginGiftRecord* rec = handle(c).shownRecord();
  // A change may name a day that the record now shown does not have, so the index is checked
  // against the current list before the row is touched.
  if (!rec || k >= rec->dayList.size()) return;
  auto node = lists::getNodeByIndex(*w(L::ListScroll28), static_cast<int>(k));
  if (!node) return;
  const LoginGiftDay& day = rec->dayList[k];
  FormOf<Row> row(node);
  row.w(R::KXBMPLabel35)->setString(std::to_string(k + 1));
  auto& effects = c.get<Effects>();
  for (std::size_t n = 0; n < kCells.size(); ++n) {
    auto frame = row.w(kCells[n].frame);
    // Visibility is set for all four cells on each draw: with two rewards, cells 0 and 1 show, and
    // cells 2 and 3 are hidden and skipped before their missing rewards could be read.
    frame->setVisible(n < day.rewards.size());
    if (n >= day.rewards.size()) continue;
    const rewards::RewardRecord& reward = day.rewards[n];
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setScale(kCellScale);
    lists::showPicture(*frame, "ui", reward.frame);
    auto icon = row.w(kCells[n].icon);
    lists::showPicture(*icon, reward.icon);
    effects.Particle_effect(particleOf(reward.particle), icon.ptr());
    row.w(kCells[n].count)->setString(formats::ReturnNumStrByNum(static_cast<double>(reward.num), 1));
  }
  auto button = row.w(R::KXWidget39);
  auto mark = row.w(R::KXWidget43);
  // Button and claimed mark exclude each other: flag 2 shows the mark, any other flag the button.
  button->setVisible(day.flag != 2);
  mark->setVisible(day.flag == 2);
  // A day not reached is drawn grey, and still takes the tap: the server judges.
  if (day.flag != 2) lists::setBtnGray(button.ptr().get(), day.flag == 0);
}

void LoginGiftScreen::scrollToClaimable(const LoginGiftRecord& rec) {
  // Stays 1 when no day is claimable, which is below the scroll threshold, so the list then keeps
  // its place.
  std::size_t first = 1;
  for (std::size_t k = 0; k < rec.dayList.size(); ++k) {
    if (rec.dayList[k].flag == 1) {
      first = k + 1;
      break;
    }
  }
  if (first < kScrollFromDay) return;
  auto list = w(L::ListScroll28);
  auto row = lists::getNodeByIndex(*list, 0);
  if (!row) return;
  const float height = row->getContentSize().height;
  // With 7 days and day 4 the first claimable, 3 rows lie below it and the list moves to an offset
  // of minus 3 row heights.
  const float rowsBelow = static_cast<float>(rec.dayList.size() - first);
  list->setContentOffsetInDuration({0, -(height * rowsBelow)}, kScrollSeconds);
}

void LoginGiftScreen::redraw(const GiftChange& what) {
  if (what.kind == GiftChange::Kind::Day) drawDay(what.index);
}

void LoginGiftScreen::onSelected(host::WidgetEvent ev) { selected_ = ev.index; }

// The day comes from the list's last index event, not from the button. It is fixed when the
// request is sent, so selecting another row meanwhile does not change which day the completion
// marks: index 2 is sent as day 3, and claimed() turns it back into row 2.
void LoginGiftScreen::onClaim(host::WidgetEvent) {
  // Never refused here, whatever the day's state.
  const std::int64_t day = selected_ + 1;
  handle(client()).claimLoginDay(day, whileOpen(&LoginGiftScreen::claimed, day));
}

void LoginGiftScreen::claimed(std::int64_t day) {
  Client& c = client();
  c.get<AudioPlayer>().playId(kClaimSound);
  // Marked before the animation, since the notified redraw is what hides the button and shows the
  // mark that then shrinks from double to normal size.
  handle(c).markDayClaimed(day);
  auto node = lists::getNodeByIndex(*w(L::ListScroll28), static_cast<int>(day - 1));
  if (!node) return;
  auto mark = FormOf<Row>(node).w(R::KXWidget43);
  mark->setAnchorPoint({0.5f, 0.5f});
  mark->setScale(kMarkGrowFrom);
  mark->runAction(actions::scaleTo(kMarkSeconds, 1.0f));
}

std::optional<kit::Tip> LoginGiftScreen::tipOf(int cell, host::WidgetEvent ev) {
  const LoginGiftRecord* rec = handle(client()).shownRecord();
  if (!rec || !ev.widget) return std::nullopt;
  // The row is found from the pressed widget, not from selected_, so a tip does not depend on
  // which day was selected last. A press outside the rows or on a cell without a reward gives no
  // tip.
  const int k = lists::rowOf(*w(L::ListScroll28), ev.widget);
  if (k < 0 || k >= static_cast<int>(rec->dayList.size())) return std::nullopt;
  const LoginGiftDay& day = rec->dayList[static_cast<std::size_t>(k)];
  if (cell >= static_cast<int>(day.rewards.size())) return std::nullopt;
  const rewards::RewardRecord& reward = day.rewards[static_cast<std::size_t>(cell)];
  return kit::Tip{reward.name, formats::ConvertRGB(reward.namecolor), reward.desc};
}

std::optional<kit::Tip> LoginGiftScreen::partnerTip(int) {
  const LoginGiftRecord* rec = handle(client()).shownRecord();
  if (!rec || !rec->partner) return std::nullopt;
  const ShowcasedPartner& p = *rec->partner;
  return kit::Tip{p.Name, formats::ConvertRGB(p.look.namecolor), p.Desc};
}

void LoginGiftScreen::onClose(host::WidgetEvent) {
  Client& c = client();
  auto& gifts = handle(c);
  const auto& own = gifts.GiftLoad();
  // The back key's mark is read before close(), because the close hook set in KaifuGift_Open
  // clears it. This path leaves the parent hidden and goes on to the exit dialog.
  if (gifts.shownKind() == 0 && own && own->_OpenByExit.value_or(false)) {
    close();
    gifts.setOpenedByExit(false);
    c.host().extension().openExitDialog();
    return;
  }
  auto parent = parent_.lock();
  // The parent may have gone or been wiped while this screen covered it; then only this screen
  // closes.
  if (parent && !parent->wiped() && parent->form) {
    parent->form->setVisible(true);
    const LoginGiftRecord* rec = gifts.shownRecord();
    if (!rec || !rec->anyClaimable()) gifts.loginPackSpent();
    c.get<Effects>().fadeInorOut(*parent->form, {0.f, 1.f}, kParentFadeSeconds);
    form->setVisible(false);
  }
  close();
}

}  // namespace pilgrim::gift
