/*
 * Shows the three arenas as columns and rebuilds them from the handle's list at every change. A
 * draw first empties each column, stopping its countdown, and then fills those the list names, so
 * nothing of an earlier holder remains. Each held column with a running time counts down on its
 * own timer; when it runs out the handle is asked to re-join, and the notice that follows redraws
 * everything. `columns_` links the draw to the later ticks and challenges. Back and Close both
 * tell the handle to stop watching first and leave the stage when that completes.
 */
#include "events/general_stage_screen.h"

#include <string>

#include "activity/hub.h"
#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/effects/rules.h"
#include "framework/formats.h"
#include "framework/screens.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"

namespace pilgrim::events {

namespace {

using G = layouts::huodong_dianjiangtai;
constexpr int kButtonSound = 3;
constexpr int kStandAction = 1;
constexpr int kVacantPicture = 294;  // of "huodong"
constexpr float kFigureHeight = 315.0f;
constexpr float kHeldDrop = 35.0f;
constexpr float kRewardScale = 0.6f;
constexpr float kPedestalScale = 0.7f;
constexpr const char* kPedestalSkeleton = "animation";
constexpr const char* kPedestalAnimation = "animation";
constexpr int kTipsSize = 20;

struct Reward {
  WidgetName<G> icon, count, frame, touch;
};
struct ColumnWidgets {
  WidgetName<G> name, hold, power, cost;
  std::array<Reward, 3> rewards;
  WidgetName<G> figure, pedestal, panel, challenge, powerMark, vacancy;
};
// A row's place is the arena id the server sends, 0 to 2. `bind`, `drawColumns` and `tick` all
// index by it, so a row moved here would show and challenge another arena.
constexpr std::array<ColumnWidgets, GeneralStageHandle::kArenas> kColumns{{
    {G::KXLabel371, G::KXLabel378, G::KXLabel345, G::KXLabel82,
     {{{G::KXWidget217, G::KXLabel101, G::KXWidget216, G::KXWidget218},
       {G::KXWidget220, G::KXLabel102, G::KXWidget219, G::KXWidget221},
       {G::KXWidget223, G::KXLabel103, G::KXWidget222, G::KXWidget224}}},
     G::KXWidget317, G::KXWidget316, G::KXWidget214, G::KXWidget321, G::KXWidget344, G::KXLabel193},
    {G::KXLabel396, G::KXLabel397, G::KXLabel349, G::KXLabel84,
     {{{G::KXWidget239, G::KXLabel104, G::KXWidget238, G::KXWidget240},
       {G::KXWidget242, G::KXLabel105, G::KXWidget241, G::KXWidget243},
       {G::KXWidget245, G::KXLabel106, G::KXWidget244, G::KXWidget246}}},
     G::KXWidget392, G::KXWidget391, G::KXWidget236, G::KXWidget393, G::KXWidget348, G::KXLabel217},
    {G::KXLabel405, G::KXLabel406, G::KXLabel351, G::KXLabel85,
     {{{G::KXWidget250, G::KXLabel107, G::KXWidget249, G::KXWidget251},
       {G::KXWidget253, G::KXLabel108, G::KXWidget252, G::KXWidget254},
       {G::KXWidget256, G::KXLabel109, G::KXWidget255, G::KXWidget257}}},
     G::KXWidget401, G::KXWidget400, G::KXWidget247, G::KXWidget402, G::KXWidget350, G::KXLabel218},
}};

GeneralStageHandle& stage(Client& c) { return c.get<GeneralStageHandle>(); }

}  // namespace

void GeneralStageScreen::bind(Binder<GeneralStageScreen, Layout>& b) {
  // The row's offset in the table is its column number, 2 for the third row. The handlers copy it,
  // since the loop variable is gone by the time they run.
  for (const auto& col : kColumns) {
    // Each column's rewards are a family of their own: the query learns the column too.
    const auto column = static_cast<int>(&col - kColumns.data());
    kit::TipCells<Layout>::bindWith(b, "callMuster_award_Event_TouchDown", col.rewards,
                                    &Reward::touch,
                                    [column](GeneralStageScreen& s, int reward) {
                                      return s.tipOf(column, reward);
                                    });
    b.touch(col.challenge, TouchEvent::UpInside, "callMuster_challenge_Event_TouchUpInside",
            [column](GeneralStageScreen& s, host::WidgetEvent ev) { s.onChallenge(column, ev); });
  }
  b.touch(G::KXWidget289, TouchEvent::UpInside, "callMuster_back", &GeneralStageScreen::onBack);
  b.touch(G::KXWidget290, TouchEvent::UpInside, "callMuster_close", &GeneralStageScreen::onClose);
  b.touch(G::KXWidget307, TouchEvent::UpInside, "callMuster_rules", &GeneralStageScreen::onRules);
}

void GeneralStageScreen::callMusterMain(Client& client, std::int64_t activityId,
                                        std::optional<std::int64_t> mode) {
  open(client, activityId, mode);
}

void GeneralStageScreen::onOpen(std::int64_t activityId, std::optional<std::int64_t> mode) {
  follow(stage(client()).changes);
  if (!pedestals_) {
    // The pedestals are made once a screen, however often it is asked for.
    pedestals_ = true;
    auto& skeletons = client().host().skeletonPlayer();
    for (const auto& col : kColumns) {
      auto pedestal = w(col.pedestal);
      if (auto player = skeletons.createInUI(kPedestalSkeleton, kPedestalAnimation, 103, 0, true)) {
        pedestal->addChild(player);
      }
      pedestal->setAnchorPoint({0.5f, 0.5f});
      pedestal->setScaleX(kPedestalScale);
      pedestal->setScaleY(kPedestalScale);
      if (auto* parent = pedestal->getParent()) parent->reorderChild(*pedestal, -1);
    }
  }
  drawColumns();
  uid_ = activityId;
  if (mode.value_or(0) == 1) w(G::KXWidget289)->setVisible(false);
}

void GeneralStageScreen::redraw(StageChange) { drawColumns(); }

// A column's timer is built at its first use and reused after that, which lets `vacate` stop one
// that has never counted.
kit::Timer& GeneralStageScreen::holdTimer(int column) {
  return holdTimers_.try_emplace(column, *this).first->second;
}

// Brings a column to its vacant look and is also the fresh start of each draw. The timer stops
// before the state is reset, so no old countdown can tick against the new holder's values. The
// emptied state has no arena, and a challenge from the column then sends nothing.
void GeneralStageScreen::vacate(int column) {
  const auto& col = kColumns[static_cast<std::size_t>(column)];
  holdTimer(column).stop();
  columns_[static_cast<std::size_t>(column)] = Column{};
  auto figure = w(col.figure);
  lists::showPicture(*figure, PictureSpec{kVacantPicture, "huodong"});
  figure->setAnchorPoint({0.5f, 0.5f});
  figure->setPosition({figure->getPosition().x, kFigureHeight});
  if (auto* parent = figure->getParent()) {
    parent->reorderChild(*figure, 1);
    parent->reorderChild(*w(col.powerMark), 2);
  }
  w(col.panel)->setVisible(false);
  w(col.challenge)->setVisible(false);
  w(col.powerMark)->setVisible(false);
  w(col.vacancy)->setVisible(true);
  for (const auto& label : {col.name, col.hold, col.power, col.cost}) w(label)->setVisible(false);
}

void GeneralStageScreen::drawColumns() {
  Client& c = client();
  for (int k = 0; k < GeneralStageHandle::kArenas; ++k) vacate(k);
  const auto& h = stage(c);
  for (const StageArena& a : h.MusterData()) {
    if (a.id < 0 || a.id >= GeneralStageHandle::kArenas) {
      c.log().formatLog("general's stage: arena %d is none of the three; the drawing ends there",
                        static_cast<long long>(a.id));
      // Arenas after a bad id are not drawn: with ids 0, 5, 2 column 0 is filled and column 2
      // stays vacant.
      break;
    }
    const int k = static_cast<int>(a.id);
    Column& column = columns_[static_cast<std::size_t>(k)];
    if (column.arena) {
      // The server named the arena twice: its column shows the first.
      c.log().formatLog("general's stage: arena %d is pushed twice; its column shows the first",
                        static_cast<long long>(a.id));
      continue;
    }
    const auto& col = kColumns[static_cast<std::size_t>(k)];
    column.arena = a.id;
    column.hold = a.timer;
    // Only a 0 that came as a re-join's answer is barred. A 0 in any other push asks once its
    // countdown passes it, and an answer of 5 may ask again after its five seconds.
    column.mayRejoin = !(h.answersRejoin() && a.timer == 0);
    lists::showText(*w(col.name), a.name);
    lists::showText(*w(col.hold), a.holdText());
    lists::showText(*w(col.power), std::to_string(a.fight));
    lists::showText(*w(col.cost), a.costText());
    for (const auto& label : {col.name, col.hold, col.power, col.cost}) w(label)->setVisible(true);
    w(col.panel)->setVisible(true);
    w(col.challenge)->setVisible(true);
    w(col.powerMark)->setVisible(true);
    w(col.vacancy)->setVisible(false);
    auto figure = w(col.figure);
    // A held figure stands at 315 - 35 = 280. The height comes from the constants and not from the
    // current position, so repeated draws do not lower it further.
    figure->setPosition({figure->getPosition().x, kFigureHeight - kHeldDrop});
    if (a.timer >= 0) {
      holdTimer(k).startCounting(1.0, whileOpen(&GeneralStageScreen::tick, k));
    }
    // Each slot is set on every draw, filled or not, because `vacate` does not reset them. Two
    // awards fill slots 0 and 1 and clear slot 2; awards past the third are not shown.
    for (std::size_t j = 0; j < col.rewards.size(); ++j) {
      const Reward& slot = col.rewards[j];
      const bool has = j < a.awards.size();
      w(slot.touch)->setTouchEnabled(has);
      w(slot.icon)->setVisible(has);
      // A single item shows no number. `has` comes first, as it guards the index into the awards.
      w(slot.count)->setVisible(has && a.awards[j].num >= 2);
      if (!has) {
        lists::showPicture(*w(slot.icon), std::nullopt);
        lists::showPicture(*w(slot.frame), std::nullopt);
        continue;
      }
      const StageReward& r = a.awards[j];
      lists::showPicture(*w(slot.icon), r.icon, kRewardScale);
      lists::showText(*w(slot.count), r.count);
      if (r.smallFrame >= 0) {
        lists::showPicture(*w(slot.frame), PictureSpec{r.smallFrame, "ui"});
      } else {
        lists::showPicture(*w(slot.frame), std::nullopt);
      }
    }
    // The holder's figure: a picture for one who is not a player, else the hero look. The
    // actor comes from the server: a name that is not plain draws nothing.
    if (!acceptPlainName(c, "general's stage figure", a.actor)) continue;
    // A refused name has left this round above, with texts, rewards and countdown already in place
    // and the vacant picture still standing.
    if (a.school == -1) {
      lists::showPicture(c, *figure, host::Picture{.atlas = a.actor, .id = kStandAction});
    } else {
      c.get<Effects>().changeEquip_effect(figure.ptr(), a.actor, kStandAction, a.school, a.weapen,
                                          a.wing);
    }
  }
}

// Zero is still shown: a hold of 5 gives 0 at an elapsed 5, and at 6 gives -1, which ends it. The
// timer is stopped before the re-join is asked, so one hold asks only once per draw.
void GeneralStageScreen::tick(int column, std::int64_t elapsed) {
  const auto& col = kColumns[static_cast<std::size_t>(column)];
  const Column& held = columns_[static_cast<std::size_t>(column)];
  const std::int64_t left = held.hold - elapsed;
  if (left >= 0) {
    lists::showText(*w(col.hold), holdTimeText(left));
    return;
  }
  holdTimer(column).stop();
  lists::showText(*w(col.hold), holdTimeText(0));
  if (held.mayRejoin) stage(client()).rejoin();
}

// Looks the reward up in the handle's list at the moment of touch. The first arena with the id
// wins, as in `drawColumns`, and a slot past its awards gives no tip; the button sound has played
// by then either way.
std::optional<kit::Tip> GeneralStageScreen::tipOf(std::int64_t column, int reward) {
  Client& c = client();
  c.get<AudioPlayer>().playId(kButtonSound);
  for (const StageArena& a : stage(c).MusterData()) {
    if (a.id != column) continue;
    if (reward >= static_cast<int>(a.awards.size())) return std::nullopt;
    const StageReward& r = a.awards[static_cast<std::size_t>(reward)];
    return kit::Tip{r.name, formats::ConvertRGB(r.namecolor), richtext::plainSpan(r.desc, kTipsSize)};
  }
  return std::nullopt;
}

void GeneralStageScreen::onChallenge(int column, host::WidgetEvent) {
  if (const auto& arena = columns_[static_cast<std::size_t>(column)].arena)
    stage(client()).ChallengeToMaster({}, *arena);
}

void GeneralStageScreen::onBack(host::WidgetEvent) {
  stage(client()).CloseMaster(whileOpen(&GeneralStageScreen::backDone));
}

// Here the hub goes back before the stage closes; `closeDone` closes the stage first, and so takes
// the client beforehand.
void GeneralStageScreen::backDone() {
  activity::hub::back(client(), std::nullopt);
  close();
}

void GeneralStageScreen::onClose(host::WidgetEvent) {
  stage(client()).CloseMaster(whileOpen(&GeneralStageScreen::closeDone));
}

void GeneralStageScreen::closeDone() {
  Client& c = client();
  close();
  activity::hub::close(c);
}

void GeneralStageScreen::onRules(host::WidgetEvent) {
  client().get<Rules>().getEventRule(kRulesTopic);
}

}  // namespace pilgrim::events
