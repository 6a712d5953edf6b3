/*
 * Runs the forge screen: a member list beside three tab pages that are made on first use and share
 * one chosen member. Opening fills the list, and show then sets the tab, member and piece and
 * draws them. Taps on a tab or a member usually ask the strengthen handle for data first, and the
 * state changes only in the callback. Drawing then goes through refreshTab, which updates buttons,
 * member rows, page and marks together. Changes the handle announces later arrive in redraw and
 * touch just the part they concern.
 */
#include "forge/forge_screen.h"

#include "forge/draw.h"

#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/zyhq_manager.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "rolescreen/item_tooltips.h"
#include "kit/member_rows.h"

namespace pilgrim::forge {

namespace {

constexpr int kEventTabIndexChange = guide::EventID_TabIndexChange;
constexpr std::int64_t kResourceOfTab[3] = {4, 10, 12};  // copper, star-up materials, gems

}  // namespace

// Half the content size is the centre in the node's own coordinates; the conversion then carries
// that point up to the ancestor's space.
host::Point draw::centreIn(const host::Widget& node, const host::Widget& ancestor) {
  host::Size s = node.getContentSize();
  return lists::convertToAncestorNode(node, {s.width / 2, s.height / 2}, &ancestor);
}

// Turns the node of widget state 0, or the widget itself when that state has no node.
void zbsetRoate(Client& client, host::Widget& widget) {
  host::WidgetPtr look = widget.getWidgetStateNode(0);
  host::Widget& player = look ? *look : widget;
  client.host().animationPlayer().setXYZRoate(player, 0, 1, 0, 0, -1, false);
}

strengthen::StrengthenHandle& ForgeScreen::forge() const {
  return client().get<strengthen::StrengthenHandle>();
}

void ForgeScreen::bind(Binder<ForgeScreen, Layout>& b) {
  // The three tab buttons share one handler, in tab order.
  b.touchEach(std::array{Layout::KXWidget258, Layout::KXWidget259, Layout::KXWidget260},
              TouchEvent::UpInside, "zhuangbeimain_KXWidget258_Event_TouchUpInside",
              &ForgeScreen::onTab);
  b.touch(Layout::KXWidget92, TouchEvent::UpInside, &ForgeScreen::onResource);
  b.touch(Layout::KXWidget160, TouchEvent::UpInside, &ForgeScreen::onRecharge);
  b.touch(Layout::KXWidget161, TouchEvent::UpInside, "close", &ForgeScreen::onClose);
  b.listIndex(Layout::ListScroll195, "strengthenRole_KXListView_Event_IndexSelected",
              &ForgeScreen::onMemberIndex);
  b.scroll(Layout::ListScroll195.name, "strengthenRole_ListScroll195_ScrollBegin",
           &ForgeScreen::onMemberScroll);
}

namespace {

// Row k stands for member k, so a row's position can be used directly as selectedMember.
std::vector<kit::MemberRow> memberRowsOf(const strengthen::StrengthenHandle& forge) {
  std::vector<kit::MemberRow> rows;
  for (const auto& m : forge.Strengthen_Data.members) {
    rows.push_back({m->name, m->namecolor, m->is_fight == 1, m->actorName});
  }
  return rows;
}

}  // namespace

// Fills the list with -1 for the selection and draws no tab; the caller has to call show
// afterwards, which highlights the member and makes the first page.
void ForgeScreen::onOpen() {
  client().get<ZyhqManager>().attach(*this, w(Layout::KXWidget92));
  client().get<kit::MemberRows>().fill(*w(Layout::ListScroll195), memberRowsOf(forge()), -1,
                                              self());
  follow(forge().changes);
}

void ForgeScreen::redraw(const StrengthenChange& what) {
  switch (what.kind) {
    case StrengthenChange::Kind::Money:
      showMoney();
      break;
    case StrengthenChange::Kind::Marks:
      tabMarks();
      break;
    case StrengthenChange::Kind::Materials:
      // Without a star-up page there are no counts on display, so the change is dropped here.
      if (auto starUp = page<StarUpPage>()) starUp->showMaterialCounts();
      break;
    case StrengthenChange::Kind::GemInlaid:
    case StrengthenChange::Kind::GemChanged:
      if (auto inlay = page<InlayPage>()) {
        // Both gem changes take the same path; the flag is true for GemInlaid and false for
        // GemChanged.
        inlay->gemChanged(what.slot, what.kind == StrengthenChange::Kind::GemInlaid);
      }
      break;
  }
}

// Since show stores the member it is given unchecked, the range test is made here. The empty list
// is static so that the returned reference stays valid.
const std::vector<EquipPtr>& ForgeScreen::pieces() const {
  static const std::vector<EquipPtr> none;
  const auto& members = forge().Strengthen_Data.members;
  if (selectedMember < 0 || selectedMember >= static_cast<int>(members.size())) return none;
  return members[static_cast<std::size_t>(selectedMember)]->equips;
}

// Takes the choice by reference so that a correction reaches the caller's own selection: with 3
// pieces, a kept choice of 4 becomes 0. With no pieces it returns null and leaves the choice as it
// was.
EquipPtr ForgeScreen::pieceAt(int& choice) const {
  const auto& list = pieces();
  if (list.empty()) return nullptr;
  // A member with fewer pieces than the kept choice shows its first piece, and the tab's
  // actions then work on that piece.
  if (choice < 0 || choice >= static_cast<int>(list.size())) choice = 0;
  return list[static_cast<std::size_t>(choice)];
}

void ForgeScreen::batchFixed(const host::WidgetPtr& pageForm,
                             const std::vector<TagDescriptor>& pictures, host::Widget& under) {
  auto& batches = client().get<BatchTools>();
  // shared_from_this requires that the widget passed as `under` is already owned by a shared
  // pointer.
  batches.addBatchByTags(batches.obtainNewBatch(this), pageForm, pictures, under.shared_from_this());
}

// Looks up without creating: null means an index outside 0-2 or a tab whose page has not been made
// yet. Use tabPage where the page must exist.
ForgeTab* ForgeScreen::tab(int index) const {
  return index >= 0 && index <= 2 ? tabs_[static_cast<std::size_t>(index)].get() : nullptr;
}

// Makes the page on first use and returns the same one afterwards. The index is not checked, so
// callers must pass 0-2.
ForgeTab& ForgeScreen::tabPage(int index) {
  auto& slot = tabs_[static_cast<std::size_t>(index)];
  // The one place that names the page class of each tab.
  if (!slot) {
    if (index == kStrengthenTab) {
      slot = makeTab<StrengthenPage>();
    } else if (index == kStarUpTab) {
      slot = makeTab<StarUpPage>();
    } else {
      slot = makeTab<InlayPage>();
    }
  }
  if (!slot) throw std::runtime_error("the forge's tab page cannot be made");
  return *slot;
}

void ForgeScreen::show(std::int64_t tab, std::int64_t member, std::int64_t piece) {
  // An unknown tab falls back to the first: 7 or -1 both open tab 0.
  const int t = tab >= 0 && tab <= 2 ? static_cast<int>(tab) : 0;
  shownTab = t;
  // Set ahead of refreshTab so that the two match there and opening the screen sends no tab-change
  // event to the guide.
  guideTab_ = t;
  selectedMember = static_cast<int>(member);
  showMoney();
  // The piece must be chosen before refreshTab, because that call draws the page.
  tabPage(t).selectedPiece = static_cast<int>(piece);
  refreshTab(t, false);
  auto& batches = client().get<BatchTools>();
  // show can run again on a screen that already holds a batch, so the earlier one is released
  // before its replacement is obtained.
  if (fixedBatch_) batches.releaseOneBatch(this, fixedBatch_);
  fixedBatch_ = batches.obtainNewBatch(this);
  batches.addBatchByTags(fixedBatch_, form,
                         {Layout::KXWidget194.desc(), Layout::KXWidget148.desc(),
                          Layout::KXWidget151.desc(), Layout::KXWidget160.desc(),
                          Layout::KXWidget161.desc()},
                         w(Layout::KXWidget2));
}

void ForgeScreen::showMoney() {
  const auto& data = forge().Strengthen_Data;
  w(Layout::KXLabel150)->setString(data.moneystr);
  w(Layout::KXLabel152)->setString(std::to_string(data.gold));
}

void ForgeScreen::tabButtons(int tab) {
  const host::WidgetPtr buttons[3] = {w(Layout::KXWidget258), w(Layout::KXWidget259),
                                      w(Layout::KXWidget260)};
  for (int k = 0; k < 3; ++k) {
    lists::setPicture(buttons[k].get(), "ui", k == tab ? look::kTabSelected[k] : look::kTabNormal[k]);
  }
  // Pages not made yet are skipped, so the page of the chosen tab has to be made before this call,
  // as refreshTab does.
  for (int k = 0; k < 3; ++k) {
    if (ForgeTab* page = this->tab(k)) page->pageForm()->setVisible(k == tab);
  }
}

void ForgeScreen::tabMarks() {
  const auto& marks = forge().Strengthen_gantanhao();
  w(Layout::KXWidget262)->setVisible(marks[0] == 1);
  w(Layout::KXWidget263)->setVisible(marks[1] == 1);
}

// Common path for every redraw of a tab. The page is fetched first because that may create it, and
// tabButtons can show only a page that exists.
void ForgeScreen::refreshTab(int tab, bool animate) {
  ForgeTab& page = tabPage(tab);
  tabButtons(tab);
  memberRows();
  page.show(animate);
  tabMarks();
  const GuideHooks& guide = client().get<FeatureHooks>().guide;
  // Sent only when the tab differs from the last one told to the guide; a change of member on the
  // same tab skips it, while tabChecked runs each time.
  if (guideTab_ != tab) guide.event(kEventTabIndexChange, {.form = page.pageForm()});
  guideTab_ = tab;
  guide.tabChecked();
}

// Rebuilds just the rows whose highlight changes: going from member 1 to 3 redraws row 1 as
// unselected and row 3 as selected. The batches below are renewed even when the member is
// unchanged.
void ForgeScreen::memberRows() {
  auto list = w(Layout::ListScroll195);
  if (list->getListNodeCount() == 0) return;
  auto& c = client();
  if (highlightedMember_ != selectedMember) {
    auto& rows = c.get<kit::MemberRows>();
    const auto members = memberRowsOf(forge());
    const int n = static_cast<int>(members.size());
    // The old position is checked against the current member count, since that row may no longer
    // exist.
    if (highlightedMember_ && *highlightedMember_ >= 0 && *highlightedMember_ < n) {
      rows.rebuild(*list, *highlightedMember_,
                   members[static_cast<std::size_t>(*highlightedMember_)], false, self());
    }
    if (selectedMember >= 0 && selectedMember < n) {
      auto row = rows.rebuild(*list, selectedMember,
                              members[static_cast<std::size_t>(selectedMember)], true, self());
      // The chosen member's frame grows in from 60% of its height.
      if (row) {
        auto frame = FormOf<kit::SelectedRow>(row).w(kit::SelectedRow::KXWidget36);
        frame->setScaleY(0.6f);
        frame->runAction(actions::scaleTo(0.1, 1.0f, 1.0f));
      }
    }
    highlightedMember_ = selectedMember;
    onMemberScroll({});
  }
  // Takes the two batches from the previous call and returns the pair to keep, so both results
  // must be stored for the next call.
  auto batches = c.get<BatchTools>().addRoleListBatch(this, rowBackground_, rowBadges_, list,
                                                      selectedMember);
  rowBackground_ = batches.first;
  rowBadges_ = batches.second;
}

void ForgeScreen::onTab(int tab, host::WidgetEvent) {
  if (tab == shownTab) return;
  // shownTab keeps its old value until the callback runs, so the old tab stays in place while the
  // data is requested.
  forge().viewEquipData(whileOpen(&ForgeScreen::showChosenTab, tab), tab, selectedMember, 0);
}

void ForgeScreen::showChosenTab(int tab) {
  shownTab = tab;
  // Every page already made hears of the change before the new tab is drawn.
  for (const auto& page : tabs_) {
    if (page) page->tabChanged();
  }
  client().get<AudioPlayer>().playId(look::kTabSound);
  // Starts at the first piece, matching the piece 0 that onTab requested.
  tabPage(tab).selectedPiece = 0;
  refreshTab(tab, false);
  client().get<Effects>().TabTransition(*tabPage(tab).pageForm());
}

// Keeps the page's selectedPiece; pieceAt brings it back to 0 if the new member has too few
// pieces.
void ForgeScreen::changeMember(int position) {
  selectedMember = position;
  guideMember_ = position;
  refreshTab(shownTab, true);
}

void ForgeScreen::onMemberRow(host::WidgetEvent) {
  // Copied now because pendingMember may change before the callback runs; the request and the
  // callback then agree on the member.
  const int position = pendingMember;
  // The inlay tab switches at once, without a request to the handle.
  if (shownTab == kInlayTab) {
    changeMember(position);
    return;
  }
  forge().viewEquipData(whileOpen(&ForgeScreen::changeMember, position), shownTab, position, 0);
}

void ForgeScreen::onMemberScroll(host::WidgetEvent) {
  lists::isListInHeadOrEnd(1, w(Layout::KXWidget196).get(), w(Layout::KXWidget198).get(),
                           *w(Layout::ListScroll195));
}

void ForgeScreen::onResource(host::WidgetEvent) {
  // Tab 1 gives resource 10; a tab outside the table uses the entry of tab 0.
  const std::int64_t resource = kResourceOfTab[shownTab >= 0 && shownTab <= 2 ? shownTab : 0];
  // The become-stronger screen's resource sources of the tab's resource.
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId::ResourceSources, {Value(resource)});
}

void ForgeScreen::onRecharge(host::WidgetEvent) {
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId::Recharge);
}

void ForgeScreen::onClose(host::WidgetEvent) { close(); }

void ForgeScreen::showPieceTooltip(int& choice) {
  EquipPtr piece = pieceAt(choice);
  if (!piece) return;
  // Seen from the forge: the tooltip's own strengthen jump is hidden.
  client().get<rolescreen::ItemTooltips>().ViewEquipDetails(piece);
}

// A missing piece or icon clears both the picture and the particle, so a reused icon keeps nothing
// of the piece shown before.
void ForgeScreen::showPieceIcon(const host::WidgetPtr& icon, const EquipRecord* piece,
                                bool animate) {
  auto& c = client();
  if (!piece || !piece->icon) {
    icon->setWidgetState(0, host::Picture{});
    c.get<Effects>().Particle_effect(std::nullopt, icon);
    return;
  }
  const host::Picture picture{.atlas = std::string(piece->icon->actorname),
                              .id = piece->icon->actionId};
  if (animate) {
    c.get<AudioPlayer>().playId(look::kIconDropSound);
    c.get<Effects>().widgetreplace2(icon, picture, 50, std::nullopt, {}, std::nullopt,
                                    std::nullopt);
  } else {
    lists::showPicture(c, *icon, picture);
  }
  // Stays empty when the piece has no look or its particle is negative, and is passed on even
  // then, so the call is made for every piece.
  std::optional<int> particle;
  if (piece->look && piece->look->particle >= 0) particle = piece->look->particle;
  c.get<Effects>().Particle_effect(particle, icon);
}

}  // namespace pilgrim::forge
