// The role screen's frame: the opening, the two tabs, the close buttons, and what the pages ask
// of each other through it.
#include "rolescreen/role_screen.h"

#include <string>

#include "core/client.h"
#include "framework/feature_hooks.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/effects/effects.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "messages/roll_messages.h"
#include "rolescreen/attributes_page.h"
#include "rolescreen/bag_page.h"
#include "rolescreen/godhood_panel.h"
#include "rolescreen/party.h"

namespace pilgrim::rolescreen {

namespace {

using L = layouts::juese;

}  // namespace

void RoleScreen::bind(Binder<RoleScreen, Layout>& b) {
  // The attributes' tab (page 0) and the bag's (page 1).
  b.touchEach(std::array{L::KXWidget5, L::KXWidget6}, TouchEvent::UpInside,
              "Role_To_BackPack_Exchange", &RoleScreen::onTab);
  // KXWidget7 closes only the godhood panel and returns to the page under it, while KXWidget8
  // closes the whole screen.
  b.touch(L::KXWidget7, TouchEvent::UpInside, "Role_Shenge_Close", &RoleScreen::onCloseGodhood);
  b.touch(L::KXWidget8, TouchEvent::UpInside, "Role_Close", &RoleScreen::onClose);
}

// ---------------------------------------------------------------- the openers

RoleScreens::RoleScreens(Client& client)
    : roletimer(client.host().scheduler(), client.log()), client_(client) {}

// Entries that are not numbers are dropped before the search. With no role screen open the answer
// is RetCode_NoFound and a null widget, the same as when the bag page has not been built.
std::pair<std::int64_t, host::WidgetPtr> RoleScreens::GetBackNodeByGoodsId(const List& goodsIds) {
  std::vector<std::int64_t> ids;
  for (const auto& v : goodsIds) {
    if (v.is_number()) ids.push_back(v.as_int());
  }
  auto role = RoleScreen::find(client_);
  if (!role) return {role::RetCode_NoFound, nullptr};
  return role->findGoods(ids);
}

// Page 0 opens the attributes, 1 the bag and 2 the godhood panel over the attributes.
void RoleScreens::Role_main(std::int64_t page) {
  client_.log().line("role screen: opening on page " + std::to_string(page));
  roletimer.clearTimer();
  // This runs before the screen opens, so the pages that onOpen builds read the role data as it
  // stands afterwards.
  client_.get<role::RoleHandle>().fitRoleEquip();
  roletimer.printTimeStr("fitRoleEquip");
  // Each opening is a new instance: its state starts empty.
  Screens::OpenOptions options;
  options.reopen = true;
  if (auto open = RoleScreen::find(client_)) open->close();
  RoleScreen::openWith(client_, options, page);
}

// ---------------------------------------------------------------- opening

void RoleScreen::onOpen(std::int64_t page) {
  auto& c = client();
  follow(c.get<role::RoleHandle>().changes);
  follow(c.get<role::RolePackHandle>().changes);
  auto& timer = c.get<RoleScreens>().roletimer;
  timer.printTimeStr("openForm");
  // Page 2 counts as 0 here, since the godhood panel lies over the attributes page and closing it
  // must bring that page back.
  shownPage_ = page == 1 ? 1 : 0;
  w(L::KXWidget7)->setVisible(false);
  if (page == 0) {
    showAttributes();
  } else if (page == 1) {
    showBag(0);
  } else if (page == 2) {
    // The attributes come first because openGodhood asks that page for the touched row and hides
    // its form. If there is no partner to show, openGodhood gives up and the screen stays on the
    // attributes with its tabs visible. The return skips the frame batch, so openGodhood finds
    // none to release on this path.
    showAttributes();
    setTabs(Tabs::Attributes);
    openGodhood();
    return;
  } else {
    return;
  }
  auto& batches = c.get<BatchTools>();
  frameBatch_ = batches.obtainNewBatch(this);
  batches.addBatchByNodes(frameBatch_, {w(L::KXWidget2), w(L::KXWidget4), w(L::KXWidget9),
                                        w(L::KXWidget8)});
  w(L::KXWidget2)->addChild(frameBatch_, -1);
  // The cast relies on Tabs::Attributes being 0 and Tabs::Bag being 1, as does the one in onTab.
  setTabs(static_cast<Tabs>(shownPage_));
  timer.printTimeStr("pages");
}

// A null page pointer means "not built" throughout this class, so dropping all three puts the
// screen back to where onOpen expects to start.
void RoleScreen::wipe() {
  attributes_.reset();
  bag_.reset();
  godhood_.reset();
  ScreenOf::wipe();
}

// Passes a role change to the pages it concerns. Both pages can exist at once with one of them
// hidden, so a hidden page is redrawn too, and one that was never built is skipped.
void RoleScreen::redraw(const role::RoleChange& what) {
  using K = role::RoleChange::Kind;
  switch (what.kind) {
    case K::HeroAttributes:
      if (attributes_) attributes_->showMember(kHeroRow);
      break;
    case K::Attributes:
      if (attributes_) attributes_->refresh();
      break;
    case K::WingTakenOff:
      if (bag_) bag_->drawWing();
      break;
    case K::WingPutOn:
      // Only the hero wears a wing: a partner shown keeps his own look.
      if (bag_ && bag_->shownMember() == 0) bag_->drawWing();
      break;
    case K::EquipmentSwapped:
      if (bag_) {
        // The change carries a member id (-1 for the hero), while the bag page works with list
        // places. When the id is no longer in the list the bag is left alone, but the attributes
        // are still refreshed.
        if (auto member = memberOfId(client().get<role::RoleHandle>(), what.member)) {
          bag_->drawEquipment(*member);
        }
      }
      if (attributes_) attributes_->refresh();
      break;
    case K::PartnerEvolved:
      redrawEvolvedPartner(what.member);
      break;
  }
}

void RoleScreen::redraw(const role::BagChange& what) {
  if (bag_) bag_->redrawCell(what.position);
}

void RoleScreen::redrawEvolvedPartner(std::int64_t partnerId) {
  if (attributes_) attributes_->redrawEvolvedPartner(partnerId);
  if (bag_) bag_->redrawEvolvedPartner(partnerId);
}

void RoleScreen::onMemberRow(host::WidgetEvent ev) {
  // A closed godhood panel is only hidden, not destroyed, so its existence is not enough:
  // visibility decides whether it or the bag page gets the tap.
  if (godhood_ && godhood_->form->isVisible()) {
    godhood_->onMemberRow(ev);
  } else if (bag_) {
    bag_->onMemberRow(ev);
  }
}

std::pair<std::int64_t, host::WidgetPtr> RoleScreen::findGoods(
    const std::vector<std::int64_t>& goodsIds) {
  if (!bag_) return {role::RetCode_NoFound, nullptr};
  return bag_->findGoods(goodsIds);
}

// ---------------------------------------------------------------- pages and tabs

host::WidgetPtr RoleScreen::pageForm(int page) const {
  // Any page other than 0 means the bag. The result is null until that page has been built, so
  // callers test it.
  if (page == 0) return attributes_ ? attributes_->form : nullptr;
  return bag_ ? bag_->form : nullptr;
}

void RoleScreen::fadeIn(const host::WidgetPtr& page) {
  if (page) client().get<Effects>().TabTransition(*page);
}

void RoleScreen::resetLook(const host::WidgetPtr& widget, const std::string& atlas, int picture) {
  client().host().aniBridger().resetQuorelAnimate(*widget, atlas, picture);
}

void RoleScreen::showAttributes() {
  // addPage can come back empty, hence the second test before building.
  if (!attributes_) attributes_ = addPage<AttributesPage>(w(L::KXWidget3));
  if (attributes_) attributes_->build();
}

void RoleScreen::showBag(int member) {
  if (!bag_) {
    // The guide points into the attributes page and the godhood panel, not into the bag page.
    bag_ = addPage<BagPage>(w(L::KXWidget3), Screens::ForGuide::No);
    if (!bag_) return;
  }
  bag_->build(member);
}

// Attributes and Bag switch the tab pictures, the visible page and the picture of KXWidget4.
// Hidden and Shown touch only the visibility of the two tab buttons, so the tab that was selected
// before the godhood panel opened still looks selected after it closes.
void RoleScreen::setTabs(Tabs state) {
  auto attrTab = w(L::KXWidget5), bagTab = w(L::KXWidget6);
  auto show = [](const host::WidgetPtr& page, bool on) {
    if (page) page->setVisible(on);
  };
  switch (state) {
    case Tabs::Attributes:
      resetLook(attrTab, "ui", 17);
      resetLook(bagTab, "ui", 18);
      show(pageForm(0), true);
      show(pageForm(1), false);
      if (attributes_) lists::setPicture(w(L::KXWidget4).get(), "ui", 7);
      break;
    case Tabs::Bag:
      resetLook(attrTab, "ui", 16);
      resetLook(bagTab, "ui", 19);
      show(pageForm(0), false);
      show(pageForm(1), true);
      if (bag_) lists::setPicture(w(L::KXWidget4).get(), "ui", 454);
      break;
    case Tabs::Hidden:
      attrTab->setVisible(false);
      bagTab->setVisible(false);
      break;
    case Tabs::Shown:
      attrTab->setVisible(true);
      bagTab->setVisible(true);
      break;
  }
}

void RoleScreen::onTab(int page, host::WidgetEvent) {
  client().get<AudioPlayer>().playId(kSoundButton);
  // A tap on the tab already shown makes the button sound and does nothing more.
  if (page == shownPage_) return;
  shownPage_ = page;
  // Each page is built the first time its tab is shown.
  if (page == 1 && !bag_) {
    showBag(0);
  } else if (page == 0 && !attributes_) {
    showAttributes();
  }
  setTabs(static_cast<Tabs>(page));
  // While the whole frame fades in after the godhood panel closes, the page already fades along
  // with it, so its own transition is left out.
  if (!frameFading_) fadeIn(pageForm(page));
}

// Goes to the bag page with the given member selected, whichever tab was shown. A bag page built
// here starts on that member, and an existing one is just switched to him. Setting shownPage_
// keeps later tab taps and onCloseGodhood in step with what is visible.
void RoleScreen::showMemberEquipment(int member) {
  shownPage_ = 1;
  if (auto page = pageForm(0)) page->setVisible(false);
  if (!bag_) {
    showBag(member);
  } else {
    bag_->form->setVisible(true);
    bag_->showMember(member);
  }
  setTabs(Tabs::Bag);
  fadeIn(pageForm(1));
}

void RoleScreen::leave(std::function<void()> after) {
  // The bag's new marks are cleared on the way out, before close runs, whether the player closes
  // the screen or another caller leaves with a follow-up in `after`.
  client().get<role::RolePackHandle>().clearNewMarks();
  close(std::move(after));
}

void RoleScreen::onClose(host::WidgetEvent) { leave(); }

// ---------------------------------------------------------------- the godhood panel

void RoleScreen::openGodhood() {
  auto& c = client();
  c.get<AudioPlayer>().playId(kSoundButton);
  // Without an attributes page there is no touched row, so the panel asks for index 0.
  const int k = attributes_ ? attributes_->godhoodOfTouchedRow() : 0;
  // The panel shows a partner: without one there is nothing to open.
  if (!GodhoodPanel::partnerAt(c, k)) {
    c.log().line("godhood: the hero has no partner to show");
    return;
  }
  // The first opening builds the panel, raises the guide's new-UI event and trades the frame batch
  // for the panel's own pictures. Later openings only show the kept form again and switch it to
  // partner k. shownPage_ is left alone in both cases, since onCloseGodhood uses it to find the
  // page to bring back.
  if (!godhood_) {
    godhood_ = addPage<GodhoodPanel>(w(L::KXWidget3));
    if (!godhood_) return;
    godhood_->build(k);
    if (auto page = pageForm(shownPage_)) page->setVisible(false);
    c.get<FeatureHooks>().guide.event(guide::EventID_NewUI);
    // The batch exists only when the screen opened on page 0 or 1. Resetting the pointer after the
    // release keeps it from being released twice.
    if (frameBatch_) {
      c.get<BatchTools>().releaseOneBatch(this, frameBatch_);
      frameBatch_.reset();
    }
    godhood_->batchPictures();
  } else {
    godhood_->form->setVisible(true);
    godhood_->showPartner(k);
    if (auto page = pageForm(shownPage_)) page->setVisible(false);
  }
  w(L::KXWidget7)->setVisible(true);
  setTabs(Tabs::Hidden);
  godhood_->fadeIn();
}

void RoleScreen::onCloseGodhood(host::WidgetEvent) {
  auto& c = client();
  if (!godhood_) return;
  godhood_->form->setVisible(false);
  c.get<AudioPlayer>().playId(kSoundButton);
  w(L::KXWidget7)->setVisible(false);
  if (auto page = pageForm(shownPage_)) page->setVisible(true);
  setTabs(Tabs::Shown);
  // Set before the fade starts and cleared by frameFadedIn when the 0.3 second fade ends; in
  // between, onTab switches pages without a transition.
  frameFading_ = true;
  form->setOpacity(0);
  form->runAction(actions::sequence(
      {actions::fadeTo(0.3, 255), actions::call(c.guard(), whileOpen(&RoleScreen::frameFadedIn))}));
  c.get<RollMessages>().Close_RollMsg();
}

void RoleScreen::frameFadedIn() { frameFading_ = false; }

}  // namespace pilgrim::rolescreen
