/*
 * Shows one of fourteen views inside the guild window and moves between them as the player taps or
 * the guild handler reports a change. Requests to enter a view go through entryForm, which hides
 * the last form, sets current_, adjusts the tab control and Back button, and hands over to
 * openView to build or redraw the view. Two arrays indexed by view id, views_ and forms_, hold the
 * child views and their forms, while views 2 and 3 live in the tab control. The entered_ marks
 * decide whether tabs and Back reuse a page or first ask the server for it.
 */
#include "guild/guild_window.h"

#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/quick_entry.h"
#include "guild/battle_views.h"
#include "guild/boss.h"
#include "guild/challenge_list.h"
#include "guild/guild_list.h"
#include "guild/guild_shop.h"
#include "guild/library.h"
#include "guild/members.h"
#include "guild/my_guild.h"
#include "guild/prayer.h"

namespace pilgrim::guild {

namespace {

using M = layouts::bangpai_main;

// The first two ids are consecutive, so a tab page number plus kMyGuild gives its view: page 0 is
// view 2, page 1 is view 3.
constexpr int kMyGuild = 2, kMembers = 3, kApplications = 4;

FactionHandle& faction(Client& c) { return c.get<FactionHandle>(); }

}  // namespace

// A row's position is its view id, so the order of the rows matters and the blank first row keeps
// view 1 at index 1.
const std::array<ViewRow, kViews + 1> Faction_currentid{{
    {"", ""},
    {"bpcs", "Faction_gangslist_Open"},
    {"wdbp", "Faction_wdbp_init"},
    {"bpcy", "Faction_memberlist_init"},
    {"rbsq", "Faction_bangpai_shenqing_Open"},
    {"qifu", "Faction_bangpai_qifu_Open"},
    {"cjg", "Faction_bangpai_cjg_Open"},
    {"bpsd", "Faction_bangpai_shangdian_Open"},
    {"bpz1", "Faction_bangpai_bangzhan1_Open"},
    {"bpz2", "Faction_bangpai_bangzhan2_Open"},
    {"bpB1", "Faction_bangpai_boss1_Open"},
    {"bpB2", "Faction_bangpai_boss2_Open"},
    {"bptz1", "Faction_bangpai_tiaozhan_Open"},
    {"bptz2", "Faction_bangpai_bangzhan1_Open"},
    {"bptz3", "Faction_bangpai_bangzhan2_Open"},
}};

void GuildWindow::bind(Binder<GuildWindow, Layout>& b) {
  b.tabIndex(M::KXTablepage460, "bangpai_main_KXTablepage460_Event_IndexChanged",
             &GuildWindow::onTab);
  b.touch(M::KXWidget182, TouchEvent::UpInside, "bangpai_main_KXWidget182_Event_TouchUpInside",
          &GuildWindow::onBack);
  b.touch(M::KXWidget2, TouchEvent::UpInside, "bangpai_main_KXWidget2_Event_TouchUpInside",
          &GuildWindow::onClose);
}

// An open window is reused and only moved to the view, so its child forms and entered marks
// survive. The exit callback holds a pointer to the client, not to the window, since it runs as
// the window goes away.
void GuildWindow::Faction_mainface_Open(Client& client, int view) {
  auto window = find(client);
  if (!window) {
    Client* c = &client;
    Screens::OpenOptions options;
    // Every close of the window, whatever closes it, ends the live updates.
    options.onClose = [c] { faction(*c).stoprefreshFactionEvent(); };
    window = openWith(client, std::move(options));
  }
  if (window) window->show(view);
}

void GuildWindow::onOpen() {
  auto& batches = client().get<BatchTools>();
  batches.addBatchByTags(batches.obtainNewBatch(this), form,
                         {M::KXWidget1.desc(), M::KXWidget1575.desc(), M::KXWidget2.desc()},
                         w(M::KXWidget1).ptr());
  // The two tab pages, each with its background batches.
  myGuild_ = tabPage<MyGuildPage>(M::KXTablepage460, 0);
  members_ = tabPage<MembersPage>(M::KXTablepage460, 1);
  if (myGuild_) myGuild_->addMyFacBGBatch();
  if (members_) members_->addChengyuanBGBatch();
  follow(faction(client()).changes);
}

void GuildWindow::show(int view) {
  if (faction(client()).hasGuild()) {
    // The applications count as belonging to the members tab: view 4 gives page 1, while view 7
    // gives page 0.
    pageindex_ = view == kMembers || view == kApplications ? 1 : 0;
    // A hero with a guild no longer needs the guild list, so its form is dropped; if view 1 is
    // entered later, it is built anew.
    deleteChildForm(1);
    entryForm(view);
  } else {
    entryForm(1);
  }
}

void GuildWindow::redraw(const FactionChange& what) {
  switch (what.kind) {
    case FactionChange::Kind::Live: {
      // The route depends on the view now shown, so the same push can enter another view, redraw
      // this one or do nothing.
      const LiveRoute route = liveRouteWhenOpen(what.push, what.liveKind, what.jump, current_);
      if (route.action == LiveRoute::Action::Enter) entryForm(route.view);
      if (route.action == LiveRoute::Action::Refresh) refreshForm(route.view);
      break;
    }
    case FactionChange::Kind::Matching:
      pipeiBack(what.view, what.waiting);
      break;
    case FactionChange::Kind::Upgraded:
      entryForm(kMyGuild);
      break;
    case FactionChange::Kind::NoticeSaved:
      if (myGuildPage()) myGuildPage()->showNotice();
      break;
    case FactionChange::Kind::Exchanged:
      // An exchange makes the data of both tab pages out of date. Without their marks, the next
      // tab change or Back asks the server again instead of showing the old page.
      forgetEntered(kMyGuild);
      forgetEntered(kMembers);
      break;
    default:
      break;
  }
}

// Gives null for an id out of range and for a child view not made yet, so callers must test the
// result.
host::WidgetPtr GuildWindow::viewForm(int view) const {
  if (!inRange(view)) return nullptr;
  if (view == kMyGuild || view == kMembers) {
    return client().get<Screens>().tabPageForm(*w(M::KXTablepage460), view - kMyGuild);
  }
  return forms_[static_cast<std::size_t>(view)];
}

void GuildWindow::entryForm(int view) {
  faction(client()).readHeroValues();
  const int before = current_;
  // The tab pages are left out here because setTabPagesVisible hides their whole control further
  // down.
  if (before != view && before != kMyGuild && before != kMembers) {
    if (auto f = viewForm(before)) f->setVisible(false);
  }
  // For an id out of range current_ keeps its old value, so entering the hidden view again shows
  // it, without a fade.
  if (!inRange(view)) return;
  // On a child view's first entry there is no form yet; openView makes it below.
  if (auto f = viewForm(view)) f->setVisible(true);
  current_ = view;
  if (view == kMyGuild || view == kMembers) {
    w(M::KXTablepage460)->setCurrentSelectedIndex(view - kMyGuild);
    setTabPagesVisible(true);
    setbackbtnVisible(false);
  } else if (view == 1) {
    setTabPagesVisible(false);
    setbackbtnVisible(false);
  } else {
    setTabPagesVisible(false);
    setbackbtnVisible(true);
  }
  // The badge tests current_, so this has to come after current_ is set.
  chengyuangantanhao();
  openView(view, false);
  // Tab pages are faded in by onTab and onBack, and a view entered again while shown does not
  // fade. Going from view 2 to 7 fades; 7 to 7 only redraws.
  if (view != kMyGuild && view != kMembers && view != before) fadeIn(view);
  entered_[static_cast<std::size_t>(view)] = true;
}

void GuildWindow::refreshForm(int view) {
  // A refresh for a view that is not shown is dropped; the view is drawn again when it is next
  // entered.
  if (!inRange(view) || view != current_) return;
  const bool tabs = view == kMyGuild || view == kMembers;
  setTabPagesVisible(tabs);
  setbackbtnVisible(!tabs && view != 1);
  openView(view, true);
}

template <class V>
std::shared_ptr<V> GuildWindow::makeView(int view) {
  auto page = addPage<V>(w(M::KXWidget46).ptr());
  // The form is kept apart from the page because viewForm and holdsView look it up by id. If no
  // page was made, both arrays stay empty for this view and the next entry tries again.
  if (page) forms_[static_cast<std::size_t>(view)] = page->form;
  return page;
}

void GuildWindow::openView(int view, bool refresh) {
  if (view == kMyGuild || view == kMembers) {
    if (view == kMyGuild && myGuild_) myGuild_->Faction_wdbp_init();
    if (view == kMembers && members_) members_->Faction_memberlist_init();
    return;
  }
  // A reference into views_, so assigning slot below stores the new view in the window.
  auto& slot = views_[static_cast<std::size_t>(view)];
  if (!slot) {
    switch (view) {
      case 1: slot = makeView<GuildListView>(view); break;
      case kApplications: slot = makeView<ApplicationsView>(view); break;
      case 5: slot = makeView<PrayerView>(view); break;
      case 6: slot = makeView<LibraryView>(view); break;
      case 7: slot = makeView<GuildShopView>(view); break;
      // Views 8 and 13 share a class but not an object: each id fills its own slot, so each keeps
      // its own form and state.
      case 8:
      case 13: slot = makeView<BattleBeforeView>(view); break;
      case 9:
      case 14: slot = makeView<BattleRunningView>(view); break;
      case 10: slot = makeView<BossListView>(view); break;
      case 11: slot = makeView<BossFightView>(view); break;
      case 12: slot = makeView<ChallengeListView>(view); break;
      default:
        // A view not built yet: its open function, by name, with the window and the view.
        client().ops().call(Faction_currentid[static_cast<std::size_t>(view)].open,
                            {Value(ProxyPtr(self())), Value(static_cast<std::int64_t>(view))});
        return;
    }
    if (!slot) return;
  }
  if (refresh) {
    slot->refresh(view);
  } else {
    slot->enter(view);
  }
}

void GuildWindow::fadeIn(int view) {
  if (auto f = viewForm(view)) client().get<Effects>().TabTransition(*f);
}

void GuildWindow::setTabPagesVisible(bool on) { w(M::KXTabelControl458)->setVisible(on); }

void GuildWindow::setbackbtnVisible(bool on) { w(M::KXWidget182)->setVisible(on); }

void GuildWindow::deleteChildForm(int view) {
  if (!inRange(view) || view == kMyGuild || view == kMembers) return;
  auto& f = forms_[static_cast<std::size_t>(view)];
  if (f) f->removeFromParent();
  f = nullptr;
  // Both arrays must be cleared together. With a view left in views_, openView would not build a
  // new one and the view would have no form to show.
  views_[static_cast<std::size_t>(view)] = nullptr;
}

void GuildWindow::chengyuangantanhao() {
  w(M::KXWidget1275)->setVisible(faction(client()).Faction_data().chengyuangantanhao == 1 &&
                                 current_ == kMyGuild);
}

void GuildWindow::toRecharge() {
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId{40});
}

bool GuildWindow::entered(int view) const {
  return inRange(view) && entered_[static_cast<std::size_t>(view)];
}

void GuildWindow::forgetEntered(int view) {
  if (inRange(view)) entered_[static_cast<std::size_t>(view)] = false;
}

bool GuildWindow::matching(int view) const {
  return inRange(view) && matching_[static_cast<std::size_t>(view)];
}

void GuildWindow::pipeiBack(int view, bool waiting) {
  if (view != 9 && view != 14) return;
  const auto& shown = views_[static_cast<std::size_t>(view)];
  // A view never made gets no mark either, so matching() stays false for it.
  if (!shown) return;
  matching_[static_cast<std::size_t>(view)] = waiting;
  shown->showMatching(waiting);
}

// ---------------------------------------------------------------- tabs, Back and close

void GuildWindow::onTab(host::WidgetEvent ev) {
  const int page = ev.index == 1 ? 1 : 0;
  // The methods that switch tabs set pageindex_ before calling entryForm, so if selecting the tab
  // there raises this event again, it ends here without a second request.
  if (page == pageindex_) return;
  // A page whose mark still stands is shown as it was last drawn, with no request and no redraw.
  if (entered(page + kMyGuild)) {
    pageindex_ = page;
    fadeIn(page + kMyGuild);
    return;
  }
  // pageindex_ changes only in tabAnswered, once the server has answered; the fade below starts
  // without waiting.
  faction(client()).viewFaction(whileOpen(&GuildWindow::tabAnswered, page), page + kMyGuild);
  fadeIn(page + kMyGuild);
}

void GuildWindow::tabAnswered(int page) {
  pageindex_ = page;
  client().get<AudioPlayer>().playId(kTabSound);
  entryForm(page + kMyGuild);
}

void GuildWindow::onBack(host::WidgetEvent) {
  const int from = current_;
  // Leaving a running fight stops showing the wait for a match; no cancel is sent.
  if (from == 9 || from == 14) pipeiBack(from, false);
  // Covers the war, boss and challenge views, 8 to 14. The Back button leaves them for my guild,
  // where their live updates are not wanted.
  if (from >= 8 && from <= kViews) faction(client()).stoprefreshFactionEvent();
  // The applications are the one view that goes back to the members; the rest go to my guild.
  if (from == kApplications) {
    if (entered(kMembers)) {
      backToMembers();
    } else {
      faction(client()).viewFaction(whileOpen(&GuildWindow::backToMembers), kMembers);
    }
    fadeIn(kMembers);
    return;
  }
  // After an exchange in the shop the mark is gone, so the guild is asked for first and
  // backToMyGuild runs on the answer; otherwise it runs at once.
  if (entered(kMyGuild)) {
    backToMyGuild();
  } else {
    faction(client()).viewFaction(whileOpen(&GuildWindow::backToMyGuild), kMyGuild);
  }
  fadeIn(kMyGuild);
}

void GuildWindow::backToMembers() {
  pageindex_ = 1;
  entryForm(kMembers);
}

void GuildWindow::backToMyGuild() {
  // Both timers belong to the window, not to the views that show them, so hiding a view's form
  // would not stop them.
  battleCountdown.stop();
  bossCountdown.stop();
  pageindex_ = 0;
  entryForm(kMyGuild);
}

void GuildWindow::onClose(host::WidgetEvent) {
  faction(client()).stoprefreshFactionEvent();
  close();
}

}  // namespace pilgrim::guild
