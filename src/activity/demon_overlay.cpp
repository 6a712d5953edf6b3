/*
 * Draws the demon king's state from devils_Data onto a form on the main face and keeps its
 * remaining time running. show makes the form when there is none and otherwise redraws it; both
 * ways lead to devilsKing_init, which fills the panel and restarts the countdown. That countdown
 * calls tick, which rewrites only the time label. state_ holds the form and owns the countdown,
 * and MowangSL_close takes both down.
 */
#include "activity/demon_overlay.h"

#include <algorithm>
#include <array>
#include <string>

#include "activity/huodong_handle.h"
#include "core/client.h"
#include "core/treller.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/formats.h"
#include "framework/screens.h"
#include "framework/widgets/lists.h"
#include "layouts/huodong_mowangsl.h"
#include "mainface/mainface.h"

namespace pilgrim::activity {

namespace {

using L = layouts::huodong_mowangsl;

constexpr const char* kCountdown = "devilsCD";
constexpr float kFigureScale = 0.8f;

struct RankRow {
  WidgetName<L> name, damage;
};
// Row k shows ranking entry k, so the order here is the order on the panel. The widget numbers do
// not run in sequence and cannot be computed from k.
constexpr std::array<RankRow, DemonOverlay::kRankingRows> kRows{{
    {L::KXLabel560, L::KXLabel69},  {L::KXLabel563, L::KXLabel187}, {L::KXLabel55, L::KXLabel189},
    {L::KXLabel56, L::KXLabel191},  {L::KXLabel61, L::KXLabel193},  {L::KXLabel62, L::KXLabel195},
    {L::KXLabel63, L::KXLabel197},  {L::KXLabel64, L::KXLabel199},  {L::KXLabel67, L::KXLabel201},
    {L::KXLabel68, L::KXLabel203},
}};

void endCountdown(Client& c, Proxy& state) {
  auto& countdowns = c.get<Countdowns>();
  if (int id = countdowns.ownedUnder(state, kCountdown)) countdowns.countDownEnd(id);
}

}  // namespace

// The bar's fill: the current hit points in percent of the maximum; none of a maximum of 0.
float hitPointPercent(std::int64_t current, std::int64_t maximum) {
  // The product is taken in float, which keeps fractions: 1 of 3 gives 33.3, while 1500 of 1000 is
  // cut to 100.
  if (maximum <= 0) return 0;
  return std::clamp(static_cast<float>(current) * 100.0f / static_cast<float>(maximum), 0.0f,
                    100.0f);
}

void DemonOverlay::show() {
  if (exists()) {
    devilsKing_init();
  } else {
    devilsKingMain();
  }
}

void DemonOverlay::devilsKingMain() {
  host::MainFace* face = client_.get<mainface::Mainface>().mf_share_lib();
  if (!face) {
    client_.log().line("demon king: there is no main face to show the overlay on; it is not made");
    return;
  }
  auto form = makeForm<L>(client_);
  // state_ is set only once there is a form; after a failure here exists stays false and the next
  // show tries again.
  if (!form) return;
  state_ = client_.treller().create_proxy();
  state_->form = form.form();
  face->addChild(state_->form);
  face->reorderChild(*state_->form, kZOrder);
  state_->form->setPosition({0, 0});
  devilsKing_init();
}

void DemonOverlay::devilsKing_init() {
  if (!exists()) return;
  FormOf<L> form(state_->form);
  // The countdown of the previous draw counts from an older leftTime, so it ends before the new
  // one starts.
  endCountdown(client_, *state_);
  form.w(L::KXLabel73)->setString("");
  form.w(L::KXWidget218)->setVisible(false);
  const auto& record = client_.get<HuodongHandle>().activity_Data().devils_Data;
  // Without a record the panel is drawn from this default one; r refers to it, so it must live as
  // long as r.
  const DemonKingRecord empty;
  const DemonKingRecord& r = record ? *record : empty;
  form.w(L::KXLabel219)->setString(r.text1);
  form.w(L::KXLabel1016)->setString(r.text2);
  form.w(L::KXLabel496)->setString(r.hitPoints);
  form.w(L::KXLabel73)->setString(r.timeLeft);
  form.w(L::KXLabel206)->setString(r.ownRank);
  form.w(L::KXLabel207)->setString(r.ownDamage);
  for (std::size_t k = 0; k < kRows.size(); ++k) {
    const bool has = k < r.ranking.size();
    form.w(kRows[k].name)->setString(has ? r.ranking[k].name : std::string());
    form.w(kRows[k].damage)->setString(has ? r.ranking[k].damage : std::string());
  }
  client_.get<Effects>().SetRoleSkeletonPicture(form.w(L::KXWidget451).ptr(), r.actor, 1,
                                                kFigureScale);
  auto bar = form.w(L::KXScrollBar518);
  bar->setMidpoint(1, 0);
  bar->setPercentage(hitPointPercent(r.currHp, r.maxHp));
  // The callback holds the state weakly, so it neither keeps a closed overlay alive nor draws on
  // one made later with another state.
  std::weak_ptr<Proxy> state = state_;
  Client* c = &client_;
  client_.get<Countdowns>().count_down_by_CDtime(state_, kCountdown,
                                                 [c, state](std::int64_t elapsed) {
                                                   if (!state.lock()) return;
                                                   c->get<DemonOverlay>().tick(elapsed);
                                                 });
}

void DemonOverlay::tick(std::int64_t elapsed) {
  if (!exists()) return;
  const auto& record = client_.get<HuodongHandle>().activity_Data().devils_Data;
  // With leftTime 90, elapsed 30 shows 60; elapsed 95 gives -5, which shows as 0 and ends the
  // countdown.
  std::int64_t left = (record ? record->leftTime : 0) - elapsed;
  if (left < 0) {
    left = 0;
    endCountdown(client_, *state_);
  }
  FormOf<L>(state_->form).w(L::KXLabel73)->setString(formats::formatDateStr(left));
}

void DemonOverlay::MowangSL_close() {
  client_.get<HuodongHandle>().endDemonKing();
  if (!exists()) {
    state_.reset();
    return;
  }
  client_.get<Countdowns>().endOwned(*state_);
  if (host::MainFace* face = client_.get<mainface::Mainface>().mf_share_lib()) {
    face->removeChild(*state_->form, true);
  } else {
    state_->form->removeFromParent();
  }
  // The wipe comes last because the steps above still use the form.
  state_->wipe();
  state_.reset();
}

}  // namespace pilgrim::activity
