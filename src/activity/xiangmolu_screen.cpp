/*
 * Draws the boss rows, the selected boss's description and the stamina bar from the record, and
 * turns touches into the record's requests. onOpen builds the rows once and notes the record's
 * generation; the handlers that challenge, fetch or buy compare it first, so a screen left over
 * from a replaced list sends nothing. Three row numbers are kept apart: recorded_ is the row the
 * list last reported, selected_ the one acted on, and marked_ the one wearing the highlight. Rows
 * count from 0 here but from 1 in the record, so a row handed to the record is raised by one.
 */
#include "activity/xiangmolu_screen.h"

#include "activity/hub.h"
#include "activity/huodong_handle.h"
#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/quick_entry.h"
#include "framework/effects/rules.h"
#include "framework/formats.h"
#include "framework/screens.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "kit/tip_cells.h"

namespace pilgrim::activity {

namespace {

using L = layouts::huodong_xiangmolu;
using R = layouts::huodong_liebiao2;
constexpr int kButtonSound = 3;
constexpr int kChallengeParticle = 620;
constexpr float kIconScale = 0.58f;
constexpr float kIconRise = 30.0f;
constexpr double kIconFade = 0.18;

struct Cell {
  WidgetName<L> frame, icon, touch;
};
// The position in this table is the reward's index: cell k shows awards[k]. The last two entries
// are not in widget number order, so awards[3] goes to KXWidget1170 and awards[4] to KXWidget1167;
// sorting the table would swap them.
constexpr std::array<Cell, XiangmoluScreen::kRewardCells> kCells{{
    {L::KXWidget1158, L::KXWidget1159, L::KXWidget1160},
    {L::KXWidget1161, L::KXWidget1162, L::KXWidget1163},
    {L::KXWidget1164, L::KXWidget1165, L::KXWidget1166},
    {L::KXWidget1170, L::KXWidget1171, L::KXWidget1172},
    {L::KXWidget1167, L::KXWidget1168, L::KXWidget1169},
}};

XiangmoluHandle& record(Client& c) { return c.get<XiangmoluHandle>(); }
HuodongHandle& activities(Client& c) { return c.get<HuodongHandle>(); }
void backToHub(Client& c, std::optional<std::int64_t> flag) { hub::back(c, flag); }

// Packs the three channels as 0xRRGGBB for showText: {0, 255, 0} becomes 0x00FF00 and {255, 0, 0}
// becomes 0xFF0000.
int colour(const host::Color3& c) { return (c.r << 16) | (c.g << 8) | c.b; }

}  // namespace

void XiangmoluScreen::bind(Binder<XiangmoluScreen, Layout>& b) {
  // The index event only stores the row. The touch bound in bindRow carries no row number, so it
  // depends on this event having come first.
  b.listIndex(L::ListScroll1180, "xiangmolu_ListScroll1180_Event_IndexSelected",
              &XiangmoluScreen::onIndexSelected);
  b.scroll(L::ListScroll1180.name, "xiangmolu_ListScroll1180_ScrollTouch",
           &XiangmoluScreen::onScroll);
  kit::TipCells<Layout>::bind(b, "xiangmolu_award_Event_TouchDown", kCells, &Cell::touch);
  b.touch(L::KXWidget1181, TouchEvent::UpInside, "xiangmolu_challenge_Event_TouchUpInside",
          &XiangmoluScreen::onChallenge);
  b.touch(L::KXWidget1155, TouchEvent::UpInside, "xiangmolu_close", &XiangmoluScreen::onClose);
  b.touch(L::KXWidget173, TouchEvent::UpInside, "xiangmolu_back", &XiangmoluScreen::onBack);
  b.touch(L::KXWidget1269, TouchEvent::UpInside, "ActivitysFill_Physic_Widget_Event_TouchUpInside",
          &XiangmoluScreen::onBuyStamina);
  b.touch(L::KXWidget1588, TouchEvent::UpInside,
          "ActivitysFill_Fightpower_Widget_Event_TouchUpInside", &XiangmoluScreen::onRaisePower);
  b.touch(L::KXWidget261, TouchEvent::UpInside, "xiangmolu_buyAttempts_Event_TouchUpInside",
          &XiangmoluScreen::onBuyAttempts);
  b.touch(L::KXWidget301, TouchEvent::UpInside, "xiangmolu_rules", &XiangmoluScreen::onRules);
}

void XiangmoluScreen::bindRow(Binder<XiangmoluScreen, Row>& b) {
  b.touch(R::KXWidget548, TouchEvent::DownUpNoDrag, "huodong_liebiao2_Event_TouchDownUp",
          &XiangmoluScreen::onRowTouched);
}

void XiangmoluScreen::xiangmolu_Mian(Client& client, std::int64_t uid,
                                     std::optional<std::int64_t> mode) {
  open(client, uid, mode);
}

void XiangmoluScreen::onOpen(std::int64_t uid, std::optional<std::int64_t> mode) {
  follow(record(client()).changes);
  uid_ = uid;
  // An absent mode counts as 0, so Back is hidden for mode 1 alone.
  w(L::KXWidget173)->setVisible(mode.value_or(0) != 1);
  // Taken before anything is drawn and not moved afterwards: once the record's generation changes,
  // this screen stays stale until it is built anew.
  drawnAt_ = record(client()).generation();
  // The list starts at its head, so this arrow begins hidden, and the other one shows only from
  // kArrowRows bosses: hidden with 5, shown with 6. onScroll adjusts both later.
  w(L::KXWidget1153)->setVisible(false);
  drawStamina();
  const XiangmoluData& d = record(client()).xiangmolu_Data();
  const int n = static_cast<int>(d.molu.size());
  w(L::KXWidget1154)->setVisible(n >= kArrowRows);
  // The boss the server named, else the first; a record without that boss selects none.
  selected_.reset();
  // With 4 bosses, a currindex of 3 selects row 2, while 0 or 5 selects none. Without a currindex
  // the first row is taken, but not when Opentype is set: then the server opened the screen
  // without a boss to show.
  if (d.currindex) {
    if (*d.currindex >= 1 && *d.currindex <= n) selected_ = static_cast<int>(*d.currindex - 1);
  } else if (n > 0 && !d.Opentype) {
    selected_ = 0;
  }
  // Must come before mark, which looks for the row's node in the list and would find none yet.
  fillRows();
  auto& effects = client().get<Effects>();
  if (selected_) {
    mark(*selected_);
    if (*selected_ == 0) {
      effects.ListStepwiseAppear2(w(L::ListScroll1180));
    } else {
      effects.getMoveAction(0, *w(L::ListScroll1180), *selected_, 0.0);
    }
  }
  // Runs without a selection too, which blanks the labels and hides the reward cells.
  showSelected();
  effects.Particle_effect(kChallengeParticle, w(L::KXWidget1181),
                          Effects::ParticleOptions{.scaleX = 1.0f, .scaleY = 1.0f, .x = 80.0f,
                                                   .y = 120.0f});
}

// Attempts and Stamina repaint only their own labels. They read shown_, the same object the boss
// in the record holds, so values the record writes into it show without another fetch.
void XiangmoluScreen::redraw(XiangmoluChange what) {
  switch (what) {
    case XiangmoluChange::Attempts:
      if (shown_) lists::showText(*w(L::KXLabel1594), shown_->attempts);
      break;
    case XiangmoluChange::Stamina:
      drawStamina();
      if (shown_) lists::showText(*w(L::KXLabel1581), std::to_string(shown_->staminaNeeded),
                                  colour(shown_->phycolor));
      break;
    case XiangmoluChange::Record:
    case XiangmoluChange::Desc:
      // The screen shows the record it was built from; a description comes in through the
      // completion that asked for it.
      break;
  }
}

bool XiangmoluScreen::recordGone() const { return drawnAt_ != record(client()).generation(); }

void XiangmoluScreen::drawStamina() {
  auto& a = activities(client());
  // Called before the two reads below, so that they take the values as this call leaves them.
  a.materialSupply();
  const std::int64_t stamina = a.activity_Data().phypower.value_or(0);
  // A missing stamina counts as 0 and a missing maximum as kMaxStamina. The bar is capped but the
  // label is not: 130 of 100 gives a full bar beside the text "130/100".
  const std::int64_t most = a.activity_Data().max_phypower.value_or(HuodongHandle::kMaxStamina);
  w(L::KXScrollBar1271)->setPercentage(staminaPercent(stamina, most));
  lists::showText(*w(L::KXLabel1268), std::to_string(stamina) + "/" + std::to_string(most));
}

void XiangmoluScreen::fillRows() {
  const auto& bosses = record(client()).xiangmolu_Data().molu;
  auto me = self();
  // Rows start without the highlight, so no row may count as marked; otherwise the first touch on
  // that row would be taken for a challenge.
  marked_.reset();
  auto& effects = client().get<Effects>();
  lists::fillRows<Row>(client(), *w(L::ListScroll1180), static_cast<int>(bosses.size()),
                       [&](const FormOf<Row>& row, int i) {
                         bindForm(client(), row, me, &XiangmoluScreen::bindRow);
                         const Boss& b = bosses[static_cast<std::size_t>(i)];
                         lists::showText(*row.w(R::KXLabel1332), b.name);
                         effects.SetRoleSkeletonPicture(row.w(R::KXWidget548), b.actor, 1, 1.0f);
                         row.w(R::KXWidget1330)->setVisible(false);
                       });
}

// Moves the highlight. The old row is cleared before the new one is set, so marking the row that
// is already marked leaves it highlighted rather than bare.
void XiangmoluScreen::mark(int row) {
  auto list = w(L::ListScroll1180);
  if (marked_) {
    if (auto old = lists::getNodeByIndex(*list, *marked_)) {
      FormOf<Row> r(old);
      r.w(R::KXWidget1330)->setVisible(false);
      lists::showPicture(*r.w(R::KXWidget1327), std::nullopt);
    }
  }
  if (auto now = lists::getNodeByIndex(*list, row)) {
    FormOf<Row> r(now);
    r.w(R::KXWidget1330)->setVisible(true);
    lists::showPicture(*r.w(R::KXWidget1327), "fuben", 4);
    marked_ = row;
  }
}

// No selection, a boss the record lacks and a boss without a description all come out as null,
// which showDesc draws as an empty panel.
void XiangmoluScreen::showSelected() {
  const Boss* b = selected_ ? record(client()).boss(*selected_ + 1) : nullptr;
  showDesc(b ? b->desc : nullptr);
}

void XiangmoluScreen::showDesc(const BossDescPtr& desc) {
  // Sharing ownership keeps the description alive after the record is replaced, so reward tips can
  // still read it.
  shown_ = desc;
  const BossDesc empty;
  const BossDesc& d = desc ? *desc : empty;
  lists::showText(*w(L::KXLabel1183), d.name);
  auto text = w(L::KXTextPic1184);
  // Emptied even when no text follows, so the previous boss's text does not stay behind.
  text->removeAllChildren();
  if (desc) richtext::creatTextPicOrPlain(client(), *text, d.text, 20, std::nullopt, 0.0f, 1.0f);
  // The numbers are blanked by hand when there is no description, since the zeros of the empty one
  // would otherwise appear as "0".
  lists::showText(*w(L::KXLabel1585), desc ? std::to_string(d.powerNeeded) : "");
  lists::showText(*w(L::KXLabel1587), desc ? std::to_string(d.ownPower) : "", colour(d.color));
  lists::showText(*w(L::KXLabel1581), desc ? std::to_string(d.staminaNeeded) : "",
                  colour(d.phycolor));
  lists::showText(*w(L::KXLabel1594), d.attempts);
  auto& effects = client().get<Effects>();
  for (std::size_t k = 0; k < kCells.size(); ++k) {
    auto touch = w(kCells[k].touch);
    auto frame = w(kCells[k].frame);
    // With 3 rewards, cells 0 to 2 show and cells 3 and 4 are hidden and take no touches. Rewards
    // past the fifth are not drawn.
    const bool has = k < d.awards.size();
    touch->setTouchEnabled(has);
    frame->setVisible(has);
    if (!has) continue;
    const HubReward& r = d.awards[k];
    lists::showPicture(*frame, "ui", r.smallFrame);
    if (r.icon) {
      effects.widgetreplace(form, kCells[k].icon.desc(),
                            host::Picture{std::string(r.icon->actorname), r.icon->actionId},
                            kIconRise, kIconFade, {}, kIconScale, kIconScale);
    }
  }
}

void XiangmoluScreen::onIndexSelected(host::WidgetEvent ev) { recorded_ = ev.index; }

void XiangmoluScreen::onScroll(host::WidgetEvent) {
  lists::isListInHeadOrEnd(0, w(L::KXWidget1153).get(), w(L::KXWidget1154).get(),
                           *w(L::ListScroll1180));
}

// A first touch marks the row and shows its boss; a touch on the marked row challenges. Touching
// row 2 while row 0 is marked marks row 2 and, if boss 3 has no description yet, requests it;
// touching row 2 again starts the challenge.
void XiangmoluScreen::onRowTouched(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(kButtonSound);
  if (recordGone()) return;
  const int row = recorded_;
  // An index without a boss ends here, before the selection or the highlight has changed.
  const Boss* b = record(client()).boss(row + 1);
  if (!b) return;
  // Set before both paths below: challenge reads it, and fetched compares it with the row the
  // request was made for.
  selected_ = row;
  if (marked_ && *marked_ == row) {
    challenge();
    return;
  }
  mark(row);
  if (b->desc) {
    showDesc(b->desc);
    return;
  }
  record(client())._FitXiangmoLuDesc(whileOpen(&XiangmoluScreen::fetched, row), row + 1);
}

// If row 1 is touched and then row 3 before the first answer, the answer for row 1 finds selected_
// at 3 and draws nothing. The answer for row 3 draws when it comes.
void XiangmoluScreen::fetched(int row) {
  if (recordGone() || selected_ != row) return;
  showSelected();
}

std::optional<kit::Tip> XiangmoluScreen::tipOf(int cell) {
  client().get<AudioPlayer>().playId(kButtonSound);
  // Checked against the rewards on display, since cells beyond them have nothing to tell. A reward
  // with neither name nor description gives no tip either.
  if (!shown_ || cell >= static_cast<int>(shown_->awards.size())) return std::nullopt;
  const HubReward& r = shown_->awards[static_cast<std::size_t>(cell)];
  if (r.name.empty() && r.desc.empty()) return std::nullopt;
  return kit::Tip{r.name, formats::ConvertRGB(r.namecolor), richtext::plainSpan(r.desc, 20)};
}

void XiangmoluScreen::onChallenge(host::WidgetEvent) {
  if (recordGone()) return;
  challenge();
}

// Shared by the button and the second touch on a marked row. Both callers check recordGone first,
// so the index belongs to the list on display.
void XiangmoluScreen::challenge() {
  if (!selected_) return;
  record(client()).joinXiangmo(whileOpen(&XiangmoluScreen::challenged), *selected_ + 1);
}

void XiangmoluScreen::challenged() { closeWithHub(); }

void XiangmoluScreen::closeWithHub() {
  Client& c = client();
  hub::close(c);
  close();
}

void XiangmoluScreen::onClose(host::WidgetEvent) { closeWithHub(); }

// Two ways back. A record the server opened with no hub behind it opens the activity list itself
// and stops the hero's path; in other cases hub::back returns to the hub. Both clear the server's
// opening, so it does not steer a later Back.
void XiangmoluScreen::onBack(host::WidgetEvent) {
  Client& c = client();
  auto& rec = record(c);
  // An empty optional compares unequal to 1, so a record without Opentype counts as not opened by
  // the server.
  const bool serverOpened = rec.xiangmolu_Data().Opentype == 1;
  // With the hub open behind it, Back shows the hub whoever opened the record.
  if (serverOpened && !hub::isOpen(c)) {
    rec.clearOpentype();
    close();
    activities(c).huodong_Open();
    c.host().extension().setHeroPathStop();
    return;
  }
  rec.clearOpentype();
  backToHub(c, 0);
  close();
}

void XiangmoluScreen::onBuyStamina(host::WidgetEvent) {
  if (recordGone()) return;
  // Stamina can be bought with no boss selected; nullopt then leaves no description to adjust. The
  // completion is empty because redraw repaints on the Stamina change.
  record(client()).purChaseTili({}, selected_ ? std::optional<std::int64_t>(*selected_ + 1)
                                              : std::nullopt);
}

void XiangmoluScreen::onRaisePower(host::WidgetEvent) {
  // The hub decides what the jump closes: CloseOthers while it is open, CloseCaller when this
  // screen stands alone.
  Client& c = client();
  const auto mode = hub::isOpen(c) ? GlobleManager::JumpMode::CloseOthers
                           : GlobleManager::JumpMode::CloseCaller;
  c.get<GlobleManager>().quickentry(self(), mode, QuickEntryId{36});
}

void XiangmoluScreen::onBuyAttempts(host::WidgetEvent) {
  if (recordGone() || !selected_) return;
  // The new attempts text arrives through the Attempts change, so no completion is needed.
  record(client()).refreshMoluActiviys({}, *selected_ + 1);
}

void XiangmoluScreen::onRules(host::WidgetEvent) {
  client().get<Rules>().getEventRule(kRulesTopic);
}

}  // namespace pilgrim::activity
