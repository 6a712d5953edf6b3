/*
 * Runs the server's tip popup and the story cut-in, each as a handler that holds the state and a
 * screen that draws it. A tip push is read into a record, stored, announced to an open popup and
 * then shown, with the screen reading the record back from the handler. The popup's button is
 * routed by the sign of the record's entry id. The cut-in plays a book animation up to a fixed
 * time, writes the names and accepts one tap, which plays the rest and closes the screen. Its
 * steps are chained by callbacks, so their order rests on the tap flag and the timing step.
 */
#include "tasks/tip_popup.h"

#include <array>
#include <utility>

#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "network/codes.h"
#include "network/push_reader.h"
#include "network/response_service.h"
#include "tasks/requests.h"
#include "tasks/task_screens.h"

namespace pilgrim::tasks {

// ============================================================================ the tip popup

namespace {

using LTip = layouts::xiaotieshi;
struct TipCell {
  WidgetName<LTip> frame, icon;
};
// The position in this table is the reward's index: award 0 fills the first pair, award 3 the
// last. Awards beyond the fourth get no cell.
constexpr std::array<TipCell, TipPopupScreen::kCells> kTipCellWidgets{{
    {LTip::KXWidget190, LTip::KXWidget342},
    {LTip::KXWidget191, LTip::KXWidget343},
    {LTip::KXWidget192, LTip::KXWidget344},
    {LTip::KXWidget193, LTip::KXWidget345},
}};
constexpr float kFigureX = 131, kFigureY = 220;

}  // namespace

void TipPopupScreen::bind(Binder<TipPopupScreen, Layout>& b) {
  b.touch(Layout::KXWidget185, TouchEvent::UpInside, "xiaotieshi_KXWidget185_Event_TouchUpInside",
          &TipPopupScreen::onAction);
  // The cells' icons take the press, and the cell's index in the table is what tipOf receives.
  kit::TipCells<Layout>::bind(b, "xiaotieshi_KXWidget342_Event_TouchUpInside", kTipCellWidgets,
                              &TipCell::icon);
  b.touch(Layout::KXWidget186, TouchEvent::UpInside, "close", &TipPopupScreen::onClose);
}

void TipPopupScreen::onOpen() {
  follow(client().get<TipPopup>().changes);
  draw();
}

void TipPopupScreen::redraw(TipChange) { draw(); }

// Runs at opening and again for a push that arrives while the popup stands, so each cell is either
// filled or hidden anew and nothing relies on the layout's initial state.
void TipPopupScreen::draw() {
  auto& c = client();
  if (!figureAdded_) {
    // The figure loops for as long as the popup stands; a refill adds no second one.
    figureAdded_ = true;
    if (auto player = c.host().skeletonPlayer().createInUI(TipPopup::kFigureSkeleton,
                                                           "animation", 0, 0, true)) {
      player->setPosition({kFigureX, kFigureY});
      w(Layout::KXWidget180)->addChild(player);
    }
  }
  // There is no tip after forgetAccount, and the widgets are then left untouched.
  const auto& tip = c.get<TipPopup>().AFewTips();
  if (!tip) return;
  auto& effects = c.get<Effects>();
  for (std::size_t k = 0; k < kTipCellWidgets.size(); ++k) {
    auto frame = w(kTipCellWidgets[k].frame);
    // With two awards, cells 0 and 1 are filled and cells 2 and 3 hidden. A later tip with more
    // awards shows them again through setVisible(true) below.
    if (k >= tip->awards.size()) {
      frame->setVisible(false);
      continue;
    }
    const auto& reward = tip->awards[k];
    frame->setVisible(true);
    if (reward.frame >= 0) lists::setPicture(frame.get(), "ui", reward.frame);
    auto icon = w(kTipCellWidgets[k].icon);
    if (reward.icon) {
      lists::setPicture(icon.get(), std::string(reward.icon->actorname), reward.icon->actionId);
    } else {
      // On a refill the widget may still carry the former tip's icon, so a reward without one puts
      // an empty picture in its place.
      icon->setWidgetState(0, host::Picture{});
    }
    // A negative particle number is passed on as nullopt rather than skipped, so the call is made
    // for every filled cell, on a refill too.
    effects.Particle_effect(reward.particle >= 0 ? std::optional<int>(reward.particle)
                                                 : std::nullopt,
                            icon);
  }
  showMarkup(c, w(Layout::KXTextPic181), tip->desc);
}

// The tip is read at the press, not at opening: when a push has replaced it under the open popup,
// the button acts on the tip now shown. Id and entry come from the same record, so either both are
// present or neither is.
void TipPopupScreen::onAction(host::WidgetEvent) {
  auto& c = client();
  const auto& tip = c.get<TipPopup>().AFewTips();
  c.get<TipPopup>().xiaotieshi_goto(self(), whileOpen(&TipPopupScreen::closeAfterAction),
                                    tip ? std::optional(tip->id) : std::nullopt,
                                    tip ? std::optional(tip->entryid) : std::nullopt);
}

void TipPopupScreen::closeAfterAction() { close(); }

std::optional<kit::Tip> TipPopupScreen::tipOf(int index) {
  const auto& tip = client().get<TipPopup>().AFewTips();
  if (!tip) return std::nullopt;
  // A negative index turns into a huge unsigned value here, so the one range check below rejects
  // it as well as an index past the last award.
  const auto cell = static_cast<std::size_t>(index);
  if (cell >= tip->awards.size()) return std::nullopt;
  const auto& reward = tip->awards[cell];
  return kit::Tip{reward.name, formats::ConvertRGB(reward.namecolor), reward.desc};
}

void TipPopupScreen::onClose(host::WidgetEvent) { close(); }

// The reads follow the order of the fields in the push, and each one moves the reader on, so none
// may be dropped or swapped even when its field is not drawn. The record is built in a local and
// checked for a short push only at the end, which keeps a half-read tip out of tip_.
void TipPopup::xiaotieshi_getSurData() {
  PushReader in(client_.host().network());
  TipRecord tip;
  tip.id = in.i();
  tip.types = in.b();
  tip.isHide = in.b();
  tip.title = in.s();
  tip.desc = in.w();
  tip.picname = in.s();
  tip.btnact = in.s();
  tip.icon0 = in.i();
  tip.icon1 = in.i();
  tip.entryid = in.b();
  std::int64_t n = in.b();
  tip.awards = rewards::readRewards(in, n);
  if (in.exhausted()) {
    client_.log().line("tip popup: the push ended early, the tip stays as it was");
    return;
  }
  // Stored before the popup is told, since both redraw and onOpen fetch the tip through AFewTips.
  tip_ = std::move(tip);
  xiaotieshi_Main();
}

// The open popup draws the change; a closed one opens and draws the tip in its onOpen.
void TipPopup::xiaotieshi_Main() {
  // Notifying comes before opening, so a popup created by the next line is not yet following and
  // draws once, from its onOpen.
  changes.notify(TipChange::Tip);
  TipPopupScreen::open(client_);
}

// Entry 12, for example, jumps to quick entry 12, entry 0 only closes, and entry -1 sends the
// tip's id. Just one branch is taken, and `close` is left unused by the jump, where CloseCaller
// makes the manager close the popup it is given.
void TipPopup::xiaotieshi_goto(const std::shared_ptr<TipPopupScreen>& popup,
                               std::function<void()> close, std::optional<std::int64_t> id,
                               std::optional<std::int64_t> entryid) {
  if (!id || !entryid) return;
  if (*entryid > 0) {
    client_.get<GlobleManager>().quickentry(popup, GlobleManager::JumpMode::CloseCaller,
                                            QuickEntryId{*entryid});
  } else if (*entryid == 0) {
    if (close) close();
  } else {
    client_.get<ResponseService>().send(
        requests::TipExecute{.tipId = static_cast<std::int32_t>(*id)}, std::move(close));
  }
}

// ============================================================================ the cut-in

namespace {

using LCut = layouts::renwuzhuanyong;
// A name is written in one of two ways: as a plain string in `label`, or as rendered markup inside
// `holder`.
struct NamePlace {
  WidgetName<LCut> holder, label;
};
// In the layout's order: the hero's name, then the two fixed ones.
constexpr std::array<NamePlace, 3> kNamePlaces{{
    {LCut::KXWidget5, LCut::KXLabel6},
    {LCut::KXWidget7, LCut::KXLabel8},
    {LCut::KXWidget9, LCut::KXLabel10},
}};
constexpr int kNameSize = 20;
constexpr float kNameRotation = 90;

}  // namespace

// Both modes hang their delay on the book node as an action and wrap the callback in the client's
// guard. Mode 0 serves the opening and mode 1 the closing, with the same `t`, so the closing
// starts from the frame where the opening stopped.
void StoryCutIn::timeStep(host::Widget& book, host::Widget& player, double t, int mode,
                          std::function<void()> then) {
  auto& skeletons = client_.host().skeletonPlayer();
  // Held weakly because the delayed call may run after the player has gone; the time is then not
  // set, but `then` still runs.
  std::weak_ptr<host::Widget> weakPlayer = player.shared_from_this();
  Client* c = &client_;
  if (mode == 0) {
    book.runAction(actions::sequence(
        {actions::delay(t), actions::call(client_.guard(), [c, weakPlayer, t, then] {
           if (auto p = weakPlayer.lock()) c->host().skeletonPlayer().setTime(*p, t, 0);
           if (then) then();
         })}));
    return;
  }
  skeletons.setTime(player, t, 1);
  // A player of 2.0 seconds with t = 0.7 leaves a wait of 1.3. A duration shorter than `t` would
  // give a negative wait, so it is clamped to 0.
  double rest = std::max(0.0, skeletons.getDuration(player) - t);
  book.runAction(actions::sequence({actions::delay(rest), actions::call(client_.guard(), [then] {
                                      if (then) then();
                                    })}));
}

void StoryCutIn::renwuzhuanyongOpen() { CutInScreen::open(client_); }

void CutInScreen::bind(Binder<CutInScreen, Layout>& b) {
  b.touch(Layout::KXWidget13, TouchEvent::UpInside,
          "rewuzhuangyong_KXWidget13_Widget_Event_TouchUpInside", &CutInScreen::onTap);
}

void CutInScreen::onOpen() {
  auto& c = client();
  auto& cutIn = c.get<StoryCutIn>();
  // Taps made while the book is still opening are ignored until onBookStandsOpen lifts this. The
  // flag lives in the handler and outlasts the screen, so it is set at each opening.
  cutIn.setTapOpen(false);
  book_ = w(Layout::KXWidget3);
  player_ = c.host().skeletonPlayer().createInUI(StoryCutIn::kBookSkeleton, "animation", 0, 0,
                                                 false);
  if (!player_) return;
  actions::setBtnSkeletonAniState2(*book_, 0, player_);
  w(Layout::KXWidget4)->setVisible(false);
  // Mode 0: the animation runs for 0.7 seconds, is then set to that time, and the names follow.
  cutIn.timeStep(*book_, *player_, StoryCutIn::kBookOpen, 0,
                 whileOpen(&CutInScreen::onBookStandsOpen));
}

void CutInScreen::onBookStandsOpen() {
  auto& c = client();
  c.get<StoryCutIn>().setTapOpen(true);
  auto finger = w(Layout::KXWidget4);
  finger->setVisible(true);
  // Half the size puts the finger in the middle of its widget: 80 by 60 gives the point 40, 30.
  auto s = finger->getContentSize();
  actions::setBtnSkeletonAniState(c, *finger, 0, StoryCutIn::kFingerSkeleton, "shouzhi",
                                  s.width / 2, s.height / 2, true);
  writeNames();
}

void CutInScreen::writeNames() {
  auto& c = client();
  // The order must match kNamePlaces, as the loop pairs the two by index.
  const std::string names[3] = {c.host().game().getGameHero().chName(), StoryCutIn::kSecondName,
                                StoryCutIn::kThirdName};
  for (std::size_t k = 0; k < kNamePlaces.size(); ++k) {
    const std::string& name = names[k];
    // A name that hasEnglish accepts goes into the label, turned by 90 degrees; any other is
    // rendered as markup in the holder. The choice is made name by name, so one book can mix both.
    if (formats::hasEnglish(name)) {
      auto label = w(kNamePlaces[k].label);
      label->setString(name);
      label->setRotation(kNameRotation);
      continue;
    }
    auto holder = w(kNamePlaces[k].holder);
    // The hero's name is the player's own text: escaped, it shows as itself.
    const std::string markup = "<C><P><S s='" + std::to_string(kNameSize) + "' t='" +
                               richtext::escapeMarkup(name) + "' r='255' g='1' b='1' /></P></C>";
    richtext::creatTextPicInNode(c, *holder, markup, 0.0f);
  }
}

void CutInScreen::onTap(host::WidgetEvent) {
  auto& cutIn = client().get<StoryCutIn>();
  if (!cutIn.tapOpen() || !book_ || !player_) return;
  // Cleared before the closing starts, so a second tap during it cannot start another timing step
  // and close the screen twice.
  cutIn.setTapOpen(false);
  w(Layout::KXWidget4)->setVisible(false);
  cutIn.timeStep(*book_, *player_, StoryCutIn::kBookOpen, 1,
                 whileOpen(&CutInScreen::onBookClosed));
}

// Reached through mode 1 once the rest of the animation has run; the host is told first, then the
// screen closes.
void CutInScreen::onBookClosed() {
  client().host().extension().setActorLiftBookRun(false);
  close();
}

}  // namespace pilgrim::tasks
