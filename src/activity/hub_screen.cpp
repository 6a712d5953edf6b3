/*
 * Shows the list of activities with a panel for the selected one, and lets the player join from
 * it. onOpen builds the rows from activity_Data and notes the list's generation, which stale
 * checks before a touch on a row or on the enter button is acted on. A first touch on a row
 * selects it and a second one joins through JoinDispatch; a description not yet held is fetched
 * through HuodongHandle and drawn by showRow. The static functions and the hub namespace at the
 * end give other activity screens their ways back to the hub.
 */
#include "activity/hub_screen.h"
#include "activity/hub.h"

#include <array>
#include <string>

#include "activity/join.h"
#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/effects/effects.h"
#include "framework/effects/quick_entry.h"
#include "framework/formats.h"
#include "framework/screens.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"

namespace pilgrim::activity {

namespace {

using L = layouts::huodong_mian;
using R = layouts::huodong_liebiao1;

constexpr int kSound = 3;
constexpr int kEnterParticle = 620;
constexpr int kSelectedFrame = 22;  // of "huodong"
constexpr int kTextSize = 20;
constexpr int kTipsSize = 20;
// A list shorter than this hides KXWidget227 on opening: 5 rows hide it, 6 leave it as it is.
constexpr std::size_t kArrowRows = 6;
constexpr float kRewardRise = 30;
constexpr double kRewardSeconds = 0.18;
constexpr float kRewardScale = 0.58f;
constexpr const char* kIndent = "       ";  // seven blanks before the description

// One reward of the panel: cell is shown or hidden as a whole, frame takes the border picture, and
// icon takes the reward's picture and the touch that asks for its tip.
struct RewardCell {
  WidgetName<L> cell, frame, icon;
};
// Award k is drawn in entry k, so the order matters: the group starting at KXWidget243 comes
// fourth, before the one starting at KXWidget240.
constexpr std::array<RewardCell, HubScreen::kRewardCells> kRewards{{
    {L::KXWidget231, L::KXWidget232, L::KXWidget233},
    {L::KXWidget234, L::KXWidget235, L::KXWidget236},
    {L::KXWidget237, L::KXWidget238, L::KXWidget239},
    {L::KXWidget243, L::KXWidget244, L::KXWidget245},
    {L::KXWidget240, L::KXWidget241, L::KXWidget242},
}};

HuodongHandle& handle(Client& c) { return c.get<HuodongHandle>(); }

host::Picture picture(const PictureSpec& p) {
  host::Picture out;
  out.atlas = std::string(p.actorname);
  out.id = p.actionId;
  return out;
}

// The result can be empty when the list has no node at k, so it is tested before use.
FormOf<R> rowAt(host::Widget& list, std::size_t k) {
  return FormOf<R>(list.getNodeByIndex(static_cast<int>(k)));
}

}  // namespace

// ---------------------------------------------------------------- opening and drawing

void HubScreen::activity_Main(Client& client) { open(client); }

void HubScreen::bind(Binder<HubScreen, Layout>& b) {
  b.listIndex(L::ListScroll255, "huodong_mian_ListScroll255_Event_IndexSelected",
              &HubScreen::onIndexSelected);
  b.scroll(L::ListScroll255.name, "huodong_mian_ListScroll255_ScrollBegin", &HubScreen::onScroll);
  b.touch(L::KXWidget930, TouchEvent::UpInside, "huodong_mian_KXWidget930_Event_TouchUpInside",
          &HubScreen::onEnter);
  b.touch(L::KXWidget228, TouchEvent::UpInside, "huodong_mian_KXWidget228_Event_TouchUpInside",
          &HubScreen::onClose);
  kit::TipCells<Layout>::bind(b, "huodong_mian_reward_Event_TouchDown", kRewards,
                              &RewardCell::icon);
}

// onOpen binds this to each row's own form, apart from the screen's bindings in bind. The handler
// is the same for all rows and learns the row from reported_.
void HubScreen::bindRow(Binder<HubScreen, Row>& b) {
  b.touch(R::KXWidget844, TouchEvent::DownUpNoDrag, "huodong_liebiao1_Event_TouchDownUp_NoDrag",
          &HubScreen::onRow);
}

void HubScreen::onOpen() {
  auto& h = handle(client());
  follow(h.changes);
  // The generation stands for the list the rows are drawn from; row numbers mean something only as
  // long as HuodongHandle still holds it.
  drawnAt_ = h.generation();
  const auto& data = h.activity_Data();
  const std::size_t count = data.activitys.size();
  // A missing or negative curIndex gives row 0, and so does one past the end: 7 with 5 activities
  // opens on the first row.
  std::size_t k = static_cast<std::size_t>(std::max<std::int64_t>(data.curIndex.value_or(0), 0));
  if (k >= count) k = 0;

  w(L::KXWidget226)->setVisible(false);
  h.materialSupply();
  auto& effects = client().get<Effects>();
  Effects::ParticleOptions particle;
  particle.x = 80;
  particle.y = 120;
  effects.Particle_effect(kEnterParticle, w(L::KXWidget930).ptr(), particle);
  if (count < kArrowRows) w(L::KXWidget227)->setVisible(false);

  selected_ = k;
  auto list = w(L::ListScroll255);
  auto me = self();
  // Row i is activity i, in the list's order; onRow and join use the row number directly as an
  // index into activitys.
  lists::fillRows<Row>(client(), *list, static_cast<int>(count), [&](const FormOf<Row>& row, int i) {
    bindForm(client(), row, me, &HubScreen::bindRow);
    const ActivityEntry& e = data.activitys[static_cast<std::size_t>(i)];
    lists::showPicture(*row.w(R::KXWidget844), activityPicture(e.picture));
    lists::showPicture(*row.w(R::KXWidget928), activityPicture(e.secondPicture));
    row.w(R::KXWidget850)->setVisible(false);
    if (e.canJoin == 0) row.w(R::KXWidget929)->setVisible(false);
  });
  // With no activities nothing is selected and the panel is not filled; join's range check then
  // stops a touch on the enter button.
  if (count == 0) return;
  if (k == 0) {
    effects.ListStepwiseAppear2(list.ptr());
  } else {
    effects.getMoveAction(0, *list, static_cast<int>(k), 0.0);
  }
  // Set here as well as in drawSelection, which returns before setting it when the row has no
  // node.
  lastSelected_ = k;
  drawSelection(k);
  // Only a description already held is drawn here; onRow is where a missing one is requested.
  if (const auto& desc = data.activitys[k].desc) fillPanel(*desc);
}

void HubScreen::redraw(ActivityChange) {
  // What the hub shows changes only by the player's touches and their fetches: a new list
  // leaves the open hub as it is (its touches are then ignored, `stale`).
}

// Once the list has been emptied, a row number kept from the old one could name another activity,
// so callers must return before using selected_ or reported_.
bool HubScreen::stale() const {
  if (handle(client()).holds(drawnAt_)) return false;
  client().log().line("huodong_mian: the activity list it shows was emptied; the touch is ignored");
  return true;
}

// The old row is unmarked before the new one is marked. When both are the same row, the other
// order would wipe the mark just set. keptRow_ is weak, so a row that is gone is simply skipped.
void HubScreen::drawSelection(std::size_t row) {
  auto list = w(L::ListScroll255);
  if (auto before = keptRow_.lock()) {
    FormOf<R> old(before);
    old.w(R::KXWidget843)->setWidgetState(0, host::Picture{});
    old.w(R::KXWidget850)->setVisible(false);
  }
  auto now = rowAt(*list, row);
  if (!now) return;
  now.w(R::KXWidget850)->setVisible(true);
  lists::setPicture(now.w(R::KXWidget843).get(), "huodong", kSelectedFrame);
  lastSelected_ = row;
  keptRow_ = now.form();
}

// Also serves as the callback of the description request, so it looks the row up again and does
// nothing if the row or its description is not there.
void HubScreen::showRow(std::size_t row) {
  const auto& list = handle(client()).activity_Data().activitys;
  if (row >= list.size()) return;
  if (const auto& desc = list[row].desc) fillPanel(*desc);
}

void HubScreen::fillPanel(const ActivityDesc& desc) {
  // tipOf reads this copy, so the tips match the rewards on the panel even if the list changes
  // afterwards.
  shown_ = desc;
  lists::showText(*w(L::KXLabel932), desc.title);
  auto text = w(L::KXTextPic933);
  // The paragraph is added as a child, so the one before it has to go first or both would show.
  text->removeAllChildren();
  richtext::creatTextPicInNode(client(), *text,
                               richtext::paragraph({{kIndent + desc.text, kTextSize}}),
                               std::nullopt, 0.0f, 1.0f);
  lists::showText(*w(L::KXLabel250), desc.shortText);
  lists::showText(*w(L::KXLabel252), desc.levelText, desc.color);
  auto& effects = client().get<Effects>();
  for (std::size_t k = 0; k < kRewards.size(); ++k) {
    auto frame = w(kRewards[k].frame);
    // A negative smallFrame means the award has no border; its frame is cleared like that of an
    // unused cell, so nothing of the previous activity remains.
    if (k < desc.awards.size() && desc.awards[k].smallFrame >= 0) {
      lists::setPicture(frame.get(), "ui", desc.awards[k].smallFrame);
    } else {
      frame->setWidgetState(0, host::Picture{});
    }
    if (k < desc.awards.size() && desc.awards[k].icon) {
      effects.widgetreplace2(w(kRewards[k].icon).ptr(), picture(*desc.awards[k].icon), kRewardRise,
                             kRewardSeconds, nullptr, kRewardScale, kRewardScale);
    }
  }
  // All cells are hidden and closed to touches, then as many as there are awards are opened again:
  // 3 awards leave the last two cells hidden, and awards beyond the table's size are not shown.
  for (const auto& r : kRewards) {
    w(r.cell)->setVisible(false);
    w(r.icon)->setTouchEnabled(false);
  }
  for (std::size_t k = 0; k < kRewards.size() && k < desc.awards.size(); ++k) {
    w(kRewards[k].cell)->setVisible(true);
    w(kRewards[k].icon)->setTouchEnabled(true);
  }
}

// ---------------------------------------------------------------- the player's touches

void HubScreen::onIndexSelected(host::WidgetEvent ev) {
  // Only notes the row; onRow acts on it, so the list's index event has to arrive before the row's
  // touch. A negative index counts as row 0.
  reported_ = ev.index >= 0 ? static_cast<std::size_t>(ev.index) : 0;
}

void HubScreen::onRow(host::WidgetEvent) {
  if (stale()) return;
  const auto& list = handle(client()).activity_Data().activitys;
  if (reported_ >= list.size()) return;
  client().get<AudioPlayer>().playId(kSound);
  selected_ = reported_;
  // Opened on row 0, the hub joins at the first touch on row 0, since onOpen has already selected
  // it. A touch on row 2 only selects it, and a second one there joins.
  if (selected_ == lastSelected_ && keptRow_.lock()) {
    join(selected_);
  } else {
    drawSelection(selected_);
  }
  if (list[selected_].desc) {
    showRow(selected_);
  } else {
    // The request counts from 1 and the list from 0: row 2 asks for 3, while the callback still
    // gets 2.
    handle(client())._getActivitysDesc(whileOpen(&HubScreen::showRow, selected_),
                                       static_cast<std::int64_t>(selected_) + 1);
  }
}

void HubScreen::join(std::size_t row) {
  const auto& list = handle(client()).activity_Data().activitys;
  if (row >= list.size()) return;
  // Noted before the join, so that whatever the join opens already finds where the player came
  // from.
  handle(client()).setEnteredFrom(self());
  client().get<JoinDispatch>().Joinactivitys(list[row].id, std::nullopt, {});
}

void HubScreen::onEnter(host::WidgetEvent) {
  if (stale()) return;
  client().get<AudioPlayer>().playId(kSound);
  join(selected_);
}

std::optional<kit::Tip> HubScreen::tipOf(int cell) {
  client().get<AudioPlayer>().playId(kSound);
  // The cell number indexes the awards of the description on the panel; before one is drawn, or
  // past its last award, there is no tip, though the sound has played.
  if (!shown_ || cell >= static_cast<int>(shown_->awards.size())) return std::nullopt;
  const HubReward& reward = shown_->awards[static_cast<std::size_t>(cell)];
  // The description is the server's text: it shows as itself.
  return kit::Tip{reward.name, formats::ConvertRGB(reward.namecolor),
                  richtext::paragraph({{reward.desc, kTipsSize}})};
}

void HubScreen::onScroll(host::WidgetEvent) {
  lists::isListInHeadOrEnd(0, w(L::KXWidget226).get(), w(L::KXWidget227).get(),
                           *w(L::ListScroll255));
}

void HubScreen::onClose(host::WidgetEvent) { close(); }

// ---------------------------------------------------------------- going back

void HubScreen::Activitys_Back1(Client& client, std::optional<std::int64_t> flag) {
  auto hub = find(client);
  if (!hub) {
    client.get<EntryManager>().quickEntry(QuickEntryId{27});
    return;
  }
  hub->back(flag);
}

// Looks for the hub itself first, because Activitys_Back1 without a hub goes through the quick
// entry and does not stop the hero's walk as askForHub does.
void HubScreen::backToHub(Client& client) {
  if (find(client)) {
    Activitys_Back1(client, std::nullopt);
    return;
  }
  askForHub(client);
}

void HubScreen::askForHub(Client& client) {
  client.get<HuodongHandle>().huodong_Open();
  client.host().extension().setHeroPathStop();
}

void HubScreen::closeHub(Client& client) {
  if (auto hub = find(client)) client.get<Screens>().APPCloseForm(hub, true);
}

void HubScreen::back(std::optional<std::int64_t> flag) {
  // An absent flag is not the same as 0: only an explicit 0 hides the mark, and only while the
  // selected row still exists.
  if (flag && *flag == 0) {
    if (auto row = keptRow_.lock()) FormOf<R>(row).w(R::KXWidget929)->setVisible(false);
  }
  auto entered = handle(client()).activity_Data().f.lock();
  // The form the player entered from is preferred, but it may have been closed meanwhile; if its
  // proxy is gone, wiped or without a form, the hub's own form is shown.
  host::WidgetPtr form = entered && !entered->wiped() && entered->form ? entered->form : self()->form;
  client().get<Effects>().TabTransition(*form);
  form->setVisible(true);
}

}  // namespace pilgrim::activity

namespace pilgrim::activity::hub {

bool isOpen(Client& client) { return HubScreen::find(client) != nullptr; }
void back(Client& client, std::optional<std::int64_t> flag) { HubScreen::Activitys_Back1(client, flag); }
void backOrAsk(Client& client) { HubScreen::backToHub(client); }
void ask(Client& client) { HubScreen::askForHub(client); }
void close(Client& client) { HubScreen::closeHub(client); }
void hideUnder(Client& client) {
  // Only visibility changes here; the selection and the drawn panel stay as they are for back to
  // show again.
  if (auto hub = HubScreen::find(client); hub && hub->form) hub->form->setVisible(false);
}

}  // namespace pilgrim::activity::hub
