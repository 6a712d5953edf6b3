/*
 * Draws the spirit screen from the handler's record and animates a level-up press. Opening waits
 * for the record, and onOpen draws each part before it follows changes. onRaise copies the record
 * as it was before the press; on completion raised compares that copy with the new record and
 * either flies the lotuses in for a tribulation or starts bloom, which goes from lotus to lotus
 * while settle ends each one. flag_ and ifmax_ steer the lotuses, the gain, the button and the
 * essence group, so they are set before those are drawn. Node taps ask for previews, and viewing_
 * ties an answer to the latest tap.
 */
#include "skills/spirit_screen.h"

#include <algorithm>
#include <utility>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/zyhq_manager.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "messages/roll_messages.h"

namespace pilgrim::skills {

namespace {

using L = layouts::yuanshen;
namespace look = spirit_look;

// The tables go by lotus number, lotus 1 at index 0. The widget numbers do not run in that order
// (the gain groups start 55, 51, 52), so the tables cannot be replaced by counting.
constexpr WidgetName<L> kHolders[kLotuses] = {L::KXWidget239, L::KXWidget241, L::KXWidget243,
                                              L::KXWidget245, L::KXWidget247, L::KXWidget249,
                                              L::KXWidget251, L::KXWidget253};
constexpr WidgetName<L> kGainGroups[kLotuses] = {L::KXWidget55, L::KXWidget51, L::KXWidget52,
                                                 L::KXWidget59, L::KXWidget63, L::KXWidget69,
                                                 L::KXWidget67, L::KXWidget73};
constexpr WidgetName<L> kGainLabels[kLotuses] = {L::KXLabel383, L::KXLabel385, L::KXLabel386,
                                                 L::KXLabel387, L::KXLabel393, L::KXLabel394,
                                                 L::KXLabel395, L::KXLabel396};
constexpr WidgetName<L> kTotals[kLotuses] = {L::KXLabel157, L::KXLabel162, L::KXLabel166,
                                             L::KXLabel170, L::KXLabel174, L::KXLabel178,
                                             L::KXLabel182, L::KXLabel200};
// Node n stands at index n - 1 and means level n - 1: the first is level 0, and the ninth, level
// 8, has the lowest widget number of all.
constexpr WidgetName<L> kNodeWidgets[kNodes] = {L::KXWidget198, L::KXWidget187, L::KXWidget188,
                                          L::KXWidget190, L::KXWidget191, L::KXWidget192,
                                          L::KXWidget194, L::KXWidget196, L::KXWidget185};
constexpr host::Point kFlyTo{270, 230};
constexpr int kRed = 0xFF0101;
const char* const kStageNumerals[] = {"一", "二", "三", "四", "五"};

std::int64_t at(const std::array<std::int64_t, kLotuses>& totals, int lotus) {
  return totals[static_cast<std::size_t>(lotus - 1)];
}

}  // namespace

void SpiritScreen::bind(Binder<SpiritScreen, Layout>& b) {
  b.touchEach(kNodeWidgets, TouchEvent::UpInside, "Spirit_ViewDesc", &SpiritScreen::onNode);
  b.touch(L::KXWidget183, TouchEvent::UpInside, "spirit_KXWidget183_Widget_Event_TouchUpInside",
          &SpiritScreen::onRaise);
  b.touch(L::KXWidget272, TouchEvent::UpInside, "spirit_GetSpirit", &SpiritScreen::onEssence);
  b.touch(L::KXWidget171, TouchEvent::UpInside, "spirit_KXWidget171_Widget_Event_TouchUpInside",
          &SpiritScreen::onClose);
}

void SpiritScreen::Spirit_Open(Client& client) {
  Client* c = &client;
  client.get<SpiritHandle>().sendSpiritData([c] {
    if (!c->get<SpiritHandle>().spirit_data()) {
      c->log().line("spirit: the view completed without the spirit's state; nothing opens");
      return;
    }
    Screens::OpenOptions options;
    // Whatever closes the screen, the gains still floating up go with it.
    options.onClose = [c] { c->get<RollMessages>().Close_RollMsg(); };
    openWith(*c, std::move(options));
  });
}

// Stands in an empty record when none is kept, so the drawing code needs no null test. The
// reference looks into the handler's own record and shows new values once a push is stored; what
// must outlast a push is copied, as onRaise does.
const SpiritRecord& SpiritScreen::data() const {
  static const SpiritRecord none;
  const auto& d = client().get<SpiritHandle>().spirit_data();
  return d ? *d : none;
}

host::WidgetPtr SpiritScreen::holder(int lotus) const {
  return w(kHolders[static_cast<std::size_t>(lotus - 1)]);
}

host::WidgetPtr SpiritScreen::node(int n) const { return w(kNodeWidgets[static_cast<std::size_t>(n - 1)]); }

void SpiritScreen::onOpen() {
  auto& c = client();
  lotus_ = {};
  c.get<ZyhqManager>().attach(*this, w(L::KXWidget272));
  c.get<ZyhqManager>().zyhq_qiehuan(look::kHintRow);
  if (auto pedestal = c.host().skeletonPlayer().createInUI(look::kSpiritSkeleton, "dizuodonghua",
                                                           160, 165, true)) {
    w(L::KXWidget173)->addChild(pedestal, 0);
  }
  auto figure = w(L::KXWidget174);
  figure->setAnchorPoint({0, 0.5f});
  c.get<Effects>().changeEquip_effect(figure, std::nullopt, 1, std::nullopt, std::nullopt,
                                      std::nullopt);
  const SpiritRecord& d = data();
  // These members go first: essenceGroup, setLotus, lotusGain and buttonLook read them, not the
  // record.
  cost_ = d.cost;
  zhenyuan_ = d.zhenyuan;
  ifmax_ = d.ifmax;
  flag_ = d.dujie_flag;
  essenceGroup();
  if (flag_ != 1 || d.complete()) {
    buttonLook(flag_);
  } else {
    essenceLabels(d.zhenyuan, d.cost);
  }
  setLotus(d.present);
  // n_shuxing is the total the next lotus will bring, so the gain is a difference: with 3 lotuses
  // open, lotus 4 at 120 and n_shuxing 130, it shows +10. With present at 8 the range test keeps
  // at() inside the array, and lotus 9 matches no group, so no gain shows.
  lotusGain(static_cast<int>(d.present) + 1,
            d.present >= 0 && d.present < kLotuses
                ? d.n_shuxing - at(d.c_shuxing, static_cast<int>(d.present) + 1)
                : 0);
  panel(d.c_shuxing, d.p_num, d.need);
  nodes(d.s_lv + 1);
  stageName();
  batchPictures();
  follow(c.get<SpiritHandle>().changes);
}

// Three batches: the node buttons, the close button and the background pieces behind the
// background's children; the lotus gain groups with the essence group, and the node pictures
// with the level title and the other framed pictures, behind the figure panel's.
void SpiritScreen::batchPictures() {
  auto& batches = client().get<BatchTools>();
  batches.addBatchByTags(
      batches.obtainNewBatch(this), form,
      {L::KXWidget198.desc(), L::KXWidget187.desc(), L::KXWidget188.desc(), L::KXWidget190.desc(),
       L::KXWidget191.desc(), L::KXWidget192.desc(), L::KXWidget194.desc(), L::KXWidget196.desc(),
       L::KXWidget185.desc(), L::KXWidget171.desc(), L::KXWidget3.desc(), L::KXWidget4.desc(),
       L::KXWidget6.desc()},
      w(L::KXWidget2).ptr());
  auto figurePanel = w(L::KXWidget173).ptr();
  batches.addBatchByTags(
      batches.obtainNewBatch(this), form,
      {L::KXWidget55.desc(), L::KXWidget51.desc(), L::KXWidget52.desc(), L::KXWidget59.desc(),
       L::KXWidget63.desc(), L::KXWidget69.desc(), L::KXWidget67.desc(), L::KXWidget73.desc(),
       L::KXWidget317.desc(), L::KXWidget319.desc(), L::KXWidget701.desc(), L::KXWidget706.desc(),
       L::KXWidget708.desc(), L::KXWidget709.desc()},
      figurePanel);
  batches.addBatchByTags(
      batches.obtainNewBatch(this), form,
      {L::KXWidget7.desc(), L::KXWidget8.desc(), L::KXWidget9.desc(), L::KXWidget10.desc(),
       L::KXWidget11.desc(), L::KXWidget12.desc(), L::KXWidget13.desc(), L::KXWidget14.desc(),
       L::KXWidget15.desc(), L::KXWidget264.desc(), L::KXWidget540.desc(), L::KXWidget183.desc()},
      figurePanel);
}

void SpiritScreen::redraw(const SpiritChange& what) {
  if (what.kind == SpiritChange::Kind::Raised) {
    raised();
  } else {
    previewed(what.level);
  }
}

// ---------------------------------------------------------------- drawing steps

void SpiritScreen::essenceLabels(std::int64_t owned, std::int64_t cost) {
  lists::showText(*w(L::KXLabel51), std::to_string(owned),
                  owned < cost ? kRed : 0xFFFFFF);
  w(L::KXLabel707)->setString(std::to_string(cost));
}

void SpiritScreen::essenceGroup() {
  w(L::KXWidget317)->setVisible(ifmax_ != -1 && flag_ == 1);
}

void SpiritScreen::setLotus(std::int64_t count) {
  auto& anim = client().host().skeletonPlayer();
  const bool complete = ifmax_ == -1;
  // Flag 0 or 2 overrides the count with all eight in bloom. putBack therefore needs flag_ at 1
  // for setLotus(0) to give buds.
  if (!complete && (flag_ == 0 || flag_ == 2)) count = kLotuses;
  for (int k = 1; k <= kLotuses; ++k) {
    auto& slot = lotus_[static_cast<std::size_t>(k - 1)];
    // The old skeleton leaves its holder before the new one joins, or both would be drawn. With
    // count 3, lotuses 1 to 3 play "lianhua" and 4 to 8 play "animation".
    if (slot) slot->removeFromParent();
    const bool bloomed = complete || k <= count;
    slot = anim.createInUI(look::kSpiritSkeleton, bloomed ? "lianhua" : "animation", 30, 15, true);
    if (slot) holder(k)->addChild(slot);
  }
}

void SpiritScreen::lotusGain(int lotus, std::int64_t gain) {
  const bool none = ifmax_ == -1 || flag_ != 1;
  for (int k = 1; k <= kLotuses; ++k) {
    const bool shows = !none && k == lotus;
    w(kGainGroups[static_cast<std::size_t>(k - 1)])->setVisible(shows);
    if (shows) {
      w(kGainLabels[static_cast<std::size_t>(k - 1)])
          ->setString(std::string(kLotusNames[k - 1]) + ":+" + std::to_string(gain));
    }
  }
}

void SpiritScreen::panel(const std::array<std::int64_t, kLotuses>& totals, std::int64_t pNum,
                         const std::string& need) {
  for (int k = 1; k <= kLotuses; ++k) {
    w(kTotals[static_cast<std::size_t>(k - 1)])->setString("+" + std::to_string(at(totals, k)));
  }
  w(L::KXLabel554)->setString(std::to_string(pNum) + "人");
  w(L::KXLabel555)->setString(need);
}

// Raises one total only. During a run of blooms the other lotuses of the press keep their old
// totals until their own turn, though the record already holds the new ones.
void SpiritScreen::changeValue(int lotus) {
  const SpiritRecord& d = data();
  w(kTotals[static_cast<std::size_t>(lotus - 1)])
      ->setString("+" + std::to_string(at(d.c_shuxing, lotus)));
  w(L::KXLabel554)->setString(std::to_string(d.p_num) + "人");
  w(L::KXLabel555)->setString(d.need);
}

void SpiritScreen::nodes(std::int64_t current) {
  if (shownNode_ == current) return;
  shownNode_ = current;
  auto& c = client();
  // With current 4, nodes 1 to 3 get the passed picture and lose their particle, node 4 gets the
  // current picture and a particle, and 5 to 9 are left as they are. particles_ remembers which
  // nodes have one, so a node is not given a second.
  for (int n = 1; n <= kNodes; ++n) {
    if (n == current) {
      lists::showPicture(*node(n), "ui", look::kCurrentNode);
      if (!particles_.count(n)) {
        particles_[n] = actions::playParticle(c, *node(n), look::kNodeParticle, 75, 10);
      }
    } else if (n < current) {
      lists::showPicture(*node(n), "ui", look::kPassedNode);
      if (auto it = particles_.find(n); it != particles_.end()) {
        if (it->second) it->second->removeFromParent();
        particles_.erase(it);
      }
    }
  }
  const std::int64_t lv = data().s_lv;
  if (lv >= 0 && lv < kNodes) {
    lists::showPicture(*w(L::KXWidget264), "buttontpz",
                       look::kLevelTitle[static_cast<std::size_t>(lv)]);
  }
}

void SpiritScreen::stageName() {
  const std::int64_t stage = data().stage;
  if (shownStage_ == stage) return;
  shownStage_ = stage;
  // The stage counts from 0 and is held within the five numerals: 2 gives "三阶", 7 gives "五阶".
  const std::size_t k = static_cast<std::size_t>(std::clamp<std::int64_t>(stage, 0, 4));
  w(L::KXLabel700)->setString(std::string(kStageNumerals[k]) + "阶");
}

void SpiritScreen::buttonLook(std::int64_t flag) {
  auto button = w(L::KXWidget183);
  button->setVisible(ifmax_ != -1);
  if (ifmax_ == -1) return;
  if (flag == 1) {
    lists::setBtnBackground(button.get(), look::kRaiseNormal, look::kRaisePressed, "buttontpz");
    lists::setBtnGray(button.get(), false);
    return;
  }
  // A flag other than 1 gets the tribulation look: coloured at 0, grey otherwise.
  lists::setBtnBackground(button.get(), look::kTribulationNormal, look::kTribulationPressed,
                          "buttontpz");
  lists::setBtnGray(button.get(), flag != 0);
}

// Blocks the raise button and, through inputOff_, the node taps; closing and the essence entry
// still work during an animation. A path that turns input off must reach input(true) again, or
// both stay dead until the screen closes.
void SpiritScreen::input(bool on) {
  w(L::KXWidget183)->setTouchEnabled(on);
  inputOff_ = !on;
}

void SpiritScreen::redrawWhole() {
  const SpiritRecord& d = data();
  flag_ = d.dujie_flag;
  ifmax_ = d.ifmax;
  setLotus(d.present);
  lotusGain(static_cast<int>(d.present) + 1,
            d.present >= 0 && d.present < kLotuses
                ? d.n_shuxing - at(d.c_shuxing, static_cast<int>(d.present) + 1)
                : 0);
  panel(d.c_shuxing, d.p_num, d.need);
  buttonLook(flag_);
  essenceGroup();
  essenceLabels(d.zhenyuan, d.cost);
  nodes(d.s_lv + 1);
  stageName();
  input(true);
}

// ---------------------------------------------------------------- taps

void SpiritScreen::onNode(int k, host::WidgetEvent) {
  const int n = k + 1;
  if (inputOff_ || lastViewed_ == n) return;
  auto& c = client();
  c.get<AudioPlayer>().playId(look::kTapSound);
  const SpiritRecord& d = data();
  const std::int64_t current = d.s_lv + 1;
  if (n == current) {
    viewing_.reset();  // a preview still on its way is no longer wanted
    lists::showPicture(*w(L::KXWidget540), "buttontpz", look::kCaptionCurrent);
    panel(d.c_shuxing, d.p_num, d.need);
    if (lastViewed_) lists::showPicture(*node(*lastViewed_), "ui", look::kPassedNode);
    lastViewed_ = n;
    return;
  }
  // Set before sending, because the completion is matched against it. Node 5 asks for level 4.
  viewing_ = n;
  c.get<SpiritHandle>().previewLevel(n - 1);
}

void SpiritScreen::previewed(std::int64_t level) {
  const auto& p = client().get<SpiritHandle>().spirit_viewData();
  // Tapping node 3 and then node 5 leaves viewing_ at 5: the answer for level 2 differs from 4 and
  // is dropped, and the one for level 4 is drawn.
  if (!p || !viewing_ || level != *viewing_ - 1) {
    // The player chose another node since: this level's totals would show under it.
    client().log().formatLog("spirit preview: level %d is no longer chosen; it is dropped",
                             static_cast<long long>(level));
    return;
  }
  const int n = *viewing_;
  viewing_.reset();
  const std::int64_t current = data().s_lv + 1;
  lists::showPicture(*w(L::KXWidget540), "buttontpz", look::kCaptionOther);
  if (lastViewed_ && *lastViewed_ != current) {
    lists::showPicture(*node(*lastViewed_), "ui", look::kPassedNode);
  }
  lists::showPicture(*node(n), "ui", look::kPreviewedNode);
  panel(p->c_shuxing, p->p_num, p->need);
  lastViewed_ = n;
}

// What the animation compares and counts with is copied now, since the push of this press
// overwrites the record before the completion arrives. d is a reference and would then show the
// new values.
void SpiritScreen::onRaise(host::WidgetEvent) {
  const SpiritRecord& d = data();
  oldTotals_ = d.c_shuxing;
  shownStage_ = d.stage;
  oldFlag_ = d.dujie_flag;
  times_ = d.times;
  cost_ = d.cost;
  zhenyuan_ = d.zhenyuan;
  ifmax_ = d.ifmax;
  // The server judges the press: a grey button or too little essence still sends.
  pressed_ = true;
  client().get<SpiritHandle>().upLevelSpirit();
}

void SpiritScreen::onEssence(host::WidgetEvent) {
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId::ResourceSources,
                                           {Value(look::kEssenceResource)});
}

void SpiritScreen::onClose(host::WidgetEvent) { close(); }

// ---------------------------------------------------------------- the animation

void SpiritScreen::raised() {
  // Only a completion that follows a press on this screen is animated, and clearing the mark keeps
  // a further completion from starting the animation again.
  if (!pressed_) return;
  pressed_ = false;
  client().get<AudioPlayer>().playId(look::kRaiseSound);
  const SpiritRecord& d = data();
  const std::int64_t current = d.s_lv + 1;
  // The view returns to the current node first. If another level's totals were showing, the panel
  // goes back to those from before the press, so each bloom can raise its own total from there.
  if (lastViewed_) {
    lists::showPicture(*w(L::KXWidget540), "buttontpz", look::kCaptionCurrent);
    if (*lastViewed_ != current) {
      lists::showPicture(*node(*lastViewed_), "ui", look::kPassedNode);
      panel(oldTotals_, d.p_num, d.need);
    }
    lastViewed_.reset();
  }
  viewing_.reset();
  if (oldFlag_ == 0 && d.dujie_flag == 1) {
    // The tribulation: the next level begins with all buds.
    input(false);
    // Changed before the flight: with 0 still here, setLotus(0) in putBack would draw eight
    // blooms.
    flag_ = 1;
    ifmax_ = d.ifmax;
    buttonLook(1);
    essenceGroup();
    essenceLabels(d.zhenyuan, d.cost);
    nodes(current);
    stageName();
    const int next = static_cast<int>(std::clamp<std::int64_t>(d.present, 0, kLotuses - 1)) + 1;
    flyIn(0, d.n_shuxing - at(d.c_shuxing, next), true);
    return;
  }
  // present 0 after a press means the stage filled and the count began again, so the press ended
  // on lotus 8. With times_ 3 and present 5, lotuses 3, 4 and 5 bloom; with times_ 2 and present
  // 0, lotuses 7 and 8.
  const std::int64_t last = d.present == 0 ? kLotuses : d.present;
  const std::int64_t first = last - times_ + 1;
  if (times_ < 1 || first < 1 || last > kLotuses) {
    client().log().formatLog(
        "spirit: a press of %d lotuses ending at lotus %d does not fit the eight; drawn as it "
        "stands",
        static_cast<long long>(times_), static_cast<long long>(last));
    // Cleared so that nodes draws even when the node number is unchanged.
    shownNode_.reset();
    redrawWhole();
    return;
  }
  input(false);
  bloom(static_cast<int>(first), static_cast<int>(times_));
}

// Blooms lotus k; left counts this one and those after it in the press. A press of lotuses 3 to 5
// runs as bloom(3, 3), bloom(4, 2), bloom(5, 1), each 0.2 seconds after the one before, and each
// schedules its own settle.
void SpiritScreen::bloom(int k, int left) {
  auto& c = client();
  const SpiritRecord& d = data();
  const std::int64_t gain = at(d.c_shuxing, k) - at(oldTotals_, k);
  // While the press goes on, the following lotus's gain is its new total less its old one; after
  // the last bloom, line by line with the record, it comes from n_shuxing instead.
  const std::int64_t nextGain = k < kLotuses ? at(d.c_shuxing, k + 1) - at(oldTotals_, k + 1)
                                             : d.n_shuxing - at(d.c_shuxing, 1);
  auto& slot = lotus_[static_cast<std::size_t>(k - 1)];
  if (slot) c.host().skeletonPlayer().setAction(*slot, "kaihua2", false);
  // Lotus 8 settles after 1.0 second when the flag is 1, the others after 2.5. In a press of
  // lotuses 6 to 8, lotus 8 then settles at 1.4 seconds while 6 and 7 are due at 2.5 and 2.7; the
  // tag lets flyIn stop those.
  const double wait = k == kLotuses && d.dujie_flag == 1 ? look::kLastSettle : look::kSettle;
  holder(k)->runAction(actions::tagged(
      actions::sequence({actions::delay(wait),
                         actions::call(c.guard(), whileOpen(&SpiritScreen::settle, k, left - 1))}),
      look::kSettleTag));
  RollItem item;
  item.text = richtext::paragraph({{std::string(kLotusNames[k - 1]) + ": +" + std::to_string(gain),
                                    look::kFloatSize, formats::ConvertRGB(0x01FF01)}});
  item.startX = look::kFloatX;
  item.startY = look::kFloatY;
  c.get<RollMessages>().msgBoxRoll_main(std::vector<RollItem>{item}, -2);
  changeValue(k);
  if (k < kLotuses) {
    lotusGain(k + 1, left <= 1 ? d.n_shuxing - at(d.c_shuxing, k + 1) : nextGain);
  }
  // The record holds what is left after the whole press, so the cost of the blooms still to come
  // is added back. With 300 owned, cost 100 and three lotuses, the record says 0 and the label
  // runs 200, 100, 0. cost_ is the price at the press, since the record may carry a new one.
  const std::int64_t owned = d.zhenyuan + (left - 1) * cost_;
  lists::showText(*w(L::KXLabel51), std::to_string(owned), owned < cost_ ? kRed : 0xFFFFFF);
  if (left - 1 > 0 && k < kLotuses) {
    form->runAction(actions::sequence(
        {actions::delay(look::kBloomStep),
         actions::call(c.guard(), whileOpen(&SpiritScreen::bloom, k + 1, left - 1))}));
  }
}

// Ends the opening of lotus k. left is the number of lotuses after it in the press, so 0 marks the
// last, which gives input back.
void SpiritScreen::settle(int k, int left) {
  auto& c = client();
  const SpiritRecord& d = data();
  auto& slot = lotus_[static_cast<std::size_t>(k - 1)];
  if (k < kLotuses) {
    if (slot) c.host().skeletonPlayer().setAction(*slot, "lianhua", true);
    if (left == 0) input(true);
    return;
  }
  stageName();
  // A changed flag or a complete spirit keeps the eight in bloom and changes the button instead of
  // starting a flight.
  if (d.dujie_flag != oldFlag_ || d.complete()) {
    ifmax_ = d.ifmax;
    flag_ = d.dujie_flag;
    if (d.complete()) w(kGainGroups[kLotuses - 1])->setVisible(false);
    buttonLook(flag_);
    essenceGroup();
    if (left == 0) {
      input(true);
      w(kGainGroups[kLotuses - 1])->setVisible(false);
    }
    if (slot) c.host().skeletonPlayer().setAction(*slot, "lianhua", true);
    return;
  }
  // A new stage of the same level: the lotuses fly in and come back as buds.
  flyIn(left, d.n_shuxing - at(d.c_shuxing, 1), false);
}

void SpiritScreen::flyIn(int left, std::int64_t gain, bool tribulation) {
  auto& c = client();
  // A settle still due would put a lotus in bloom again after it came back as a bud.
  for (int k = 1; k <= kLotuses; ++k) holder(k)->stopActionByTag(look::kSettleTag);
  w(kGainGroups[kLotuses - 1])->setVisible(false);
  for (int k = 1; k <= kLotuses; ++k) {
    auto h = holder(k);
    // Taken before the holder moves, so that putBack can return it to its place.
    const host::Point home = h->getPosition();
    h->runAction(actions::spawn(
        {actions::scaleTo(look::kFly, 0.1f),
         actions::sequence({actions::moveTo(look::kFly, kFlyTo),
                            actions::call(c.guard(), whileOpen(&SpiritScreen::putBack, k, home,
                                                               left, gain, tribulation))})}));
  }
}

void SpiritScreen::putBack(int k, host::Point home, int left, std::int64_t gain,
                           bool tribulation) {
  auto h = holder(k);
  h->setPosition(home);
  h->setScale(1.0f);
  // Each holder puts itself back, but the shared part below runs once, on lotus 8's call.
  if (k != kLotuses) return;
  const SpiritRecord& d = data();
  setLotus(0);
  lotusGain(1, gain);
  essenceLabels(d.zhenyuan, d.cost);
  // A tribulation has no blooms to raise the totals one by one, so the panel is drawn whole here;
  // after a filled stage the blooms have already done it.
  if (tribulation) {
    playResult("jingjietisheng");
    panel(d.c_shuxing, d.p_num, d.need);
  } else {
    playResult("jingjiechenggong");
  }
  if (left == 0) input(true);
}

void SpiritScreen::playResult(const char* animation) {
  auto& anim = client().host().skeletonPlayer();
  // The lookup adds an empty entry for a new name. A skeleton made once is kept and restarted; if
  // none could be made, the entry stays empty and the next call tries again.
  auto& slot = results_[animation];
  if (slot) {
    anim.setRestart(*slot);
    return;
  }
  slot = anim.createInUI(look::kResultSkeleton, animation, look::kResultX, look::kResultY, false);
  if (slot) form->addChild(slot);
}

}  // namespace pilgrim::skills
