/*
 * Lists the titles held in the role records and shows one of them in a detail pane, with a button
 * that wears it or takes it off. Opening waits for the title data, fills the list and picks a
 * first title. After that a touch stores the row index and the row's tap handler shows that title.
 * The button sends the shown title's position, and the callback closes the popup and refreshes the
 * hero's record.
 */
#include "rolescreen/titles_popup.h"

#include <algorithm>
#include <string>

#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/constants.h"
#include "framework/effects/effects.h"
#include "framework/screens.h"
#include "framework/widgets/lists.h"
#include "role/role_handle.h"
#include "rolescreen/role_screen.h"

namespace pilgrim::rolescreen {

namespace {

using L = layouts::juesechenghao;
using R = TitlesScreen::Row;
constexpr int kRowNormal = 164, kRowShown = 165;
constexpr float kLineWidth = 75;
constexpr int kScrollFrom = 4;  // a title further down scrolls into view

}  // namespace

void TitlesScreen::bind(Binder<TitlesScreen, Layout>& b) {
  b.touchOp(std::string_view(Layout::name), TouchEvent::DownUpNoDrag, "ClickOutSide_CloseForm");
  b.listIndex(L::ListScroll2, "Role_TitleList_Selected", &TitlesScreen::onTitleTouched);
  b.touch(L::KXWidget18, TouchEvent::UpInside, "RoleTL_UseOrGiveUpTitle",
          &TitlesScreen::onWearOrTakeOff);
}

void TitlesScreen::bindRow(Binder<TitlesScreen, Row>& b) {
  b.touch(R::KXWidget4, TouchEvent::DownUpNoDrag, "Role_Title_SelectedNoDrag",
          &TitlesScreen::onTitleRow);
}

void RoleScreens::Role_Title_Open() {
  Client* c = &client_;
  // The popup opens from the callback because `onOpen` reads the title records at once and does
  // not wait for them.
  c->get<role::RoleHandle>().initTitleData([c] { TitlesScreen::open(*c); });
}

void TitlesScreen::onOpen() {
  auto& c = client();
  widget = w(L::KXWidget1);
  const auto& hero = *c.get<role::RoleHandle>().role_data();
  auto figure = w(L::KXWidget99);
  c.get<Effects>().changeEquip_effect(figure, hero.actorname, 1, hero.school - 1, hero.weapen,
                                      hero.wing);
  figure->setAnchorPoint({0, 0.5f});
  // Must be read before the first `showTitle`, which moves this group and measures its shift from
  // the stored x.
  position_ = w(L::KXWidget19)->getPosition().x;
  auto list = w(L::ListScroll2);
  const auto& titles = c.get<role::RoleHandle>().title_data();
  auto me = self();
  list->removeListNodeAll();
  for (std::size_t i = 0; i < titles.size(); ++i) {
    auto row = makeForm<Row>(c);
    if (!row) break;
    bindForm(c, row, me, &TitlesScreen::bindRow);
    row.w(R::KXLabel19)->setString(titles[i].name);
    list->insertNodeByIndex(row.form(), static_cast<int>(i));
    // Tags count from 1, list positions from 0.
    row.form()->setTag(static_cast<int>(i) + 1);
    if (titles[i].unlock == 2) {
      // The row is already in the list, so `showTitle` can mark it. Setting the shown index
      // beforehand makes it skip the step that unmarks a previous row.
      touchedTitle_ = shownTitle_ = static_cast<int>(i);
      showTitle(static_cast<int>(i));
    }
  }
  list->RefreshLayout();
  // With no worn title, the first owned one is shown. If none is owned either, the shown index
  // stays empty and the button does nothing.
  if (!shownTitle_) {
    auto owned = std::find_if(titles.begin(), titles.end(),
                              [](const role::TitleRecord& t) { return t.unlock == 1; });
    if (owned != titles.end()) {
      const int i = static_cast<int>(owned - titles.begin());
      touchedTitle_ = shownTitle_ = i;
      showTitle(i);
    }
  }
  if (shownTitle_ && *shownTitle_ >= kScrollFrom && list->getListNodeCount() > 0) {
    const float h = list->getNodeByIndex(0)->getContentSize().height;
    // The offset counts the rows below the shown one: with 10 titles and index 6 it is minus three
    // row heights, and the last title gives 0.
    const int n = static_cast<int>(titles.size());
    list->setContentOffsetInDuration({0, -h * static_cast<float>(n - *shownTitle_ - 1)}, 0.3);
  }
  lists::ListSlideControl(*list);
}

void TitlesScreen::showTitle(int index) {
  auto& c = client();
  const auto& titles = c.get<role::RoleHandle>().title_data();
  // An index outside the records leaves the pane and the marked row as they were.
  if (index < 0 || index >= static_cast<int>(titles.size())) return;
  const auto& t = titles[static_cast<std::size_t>(index)];
  auto list = w(L::ListScroll2);
  if (auto row = list->getNodeByIndex(index)) {
    lists::setPicture(FormOf<Row>(row).w(R::KXWidget4).get(), "ui", kRowShown);
  }
  auto pic = w(L::KXWidget7);
  if (t.actor) {
    lists::setPicture(pic.get(), std::string(t.actor->actorname), t.actor->actionId);
  } else {
    lists::setPicture(pic.get(), std::string(EmptyAnimData.ui.actorname), EmptyAnimData.ui.actionId);
  }
  // Type 1 alone writes its name as text; other types clear the label, so the previous title's
  // name does not linger.
  w(L::KXLabel316)->setString(t.type == 1 ? t.name : std::string());
  const WidgetName<L>* icons[] = {&L::KXWidget8, &L::KXWidget12, &L::KXWidget14};
  const WidgetName<L>* texts[] = {&L::KXLabel9, &L::KXLabel13, &L::KXLabel15};
  // The group holds three lines; a title with more shows its first three and stands as for three.
  const std::size_t lines = std::min<std::size_t>(t.desc.size(), 3);
  for (std::size_t k = 0; k < 3; ++k) {
    auto icon = w(*icons[k]);
    auto label = w(*texts[k]);
    const bool on = k < lines;
    icon->setVisible(on);
    label->setVisible(on);
    if (!on) continue;
    lists::setPicture(icon.get(), "buttontpz", t.desc[k].icon);
    label->setString(t.desc[k].text);
  }
  auto need = w(L::KXLabel388);
  need->setString(t.need);
  auto group = w(L::KXWidget19);
  // Each line short of three moves the group 75 to the right: one line gives 150, three give 0.
  // Starting from the stored x keeps repeated calls from adding up.
  group->setPosition({position_ + static_cast<float>(3 - lines) * kLineWidth,
                      group->getPosition().y});
  auto button = w(L::KXWidget18);
  // Undoes the disabled gray state that a locked title shown earlier may have left.
  button->setTouchEnabled(true);
  button->setGray(false);
  // State 0 is locked: red condition text and a dead button. State 2 is worn and gets its own
  // button pictures; other states count as owned.
  if (t.unlock == 0) {
    need->setColor({255, 1, 1});
    lists::setBtnBackground(button.get(), 116, 117, "buttontpz");
    button->setGray(true);
    button->setTouchEnabled(false);
  } else {
    if (t.unlock == 2) {
      lists::setBtnBackground(button.get(), 135, 136, "buttontpz");
    } else {
      lists::setBtnBackground(button.get(), 116, 117, "buttontpz");
    }
    need->setColor({120, 212, 0});
  }
  // Needs the old index, so it runs before the assignment below. Showing the same title again must
  // not unmark its row.
  if (shownTitle_ && *shownTitle_ != index) {
    if (auto row = list->getNodeByIndex(*shownTitle_)) {
      lists::setPicture(FormOf<Row>(row).w(R::KXWidget4).get(), "ui", kRowNormal);
    }
  }
  shownTitle_ = index;
}

void TitlesScreen::onTitleTouched(host::WidgetEvent ev) {
  if (ev.index >= 0) touchedTitle_ = ev.index;
}

void TitlesScreen::onTitleRow(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(3);
  // Tapping the title already shown plays the sound but redraws nothing.
  if (touchedTitle_ && touchedTitle_ != shownTitle_) showTitle(*touchedTitle_);
}

void TitlesScreen::onWearOrTakeOff(host::WidgetEvent) {
  auto& c = client();
  c.get<AudioPlayer>().playId(3);
  // With no title chosen there is nothing to wear or take off.
  if (!shownTitle_) return;
  Client* cp = &c;
  // Wearing and taking off send the same request, with the position counted from 1.
  c.get<role::RoleHandle>().UseTitle(
      [cp, closed = whileOpen(&TitlesScreen::titleChanged)] {
        // The popup closes first; what follows uses only the captured client pointer. The record
        // is refreshed before the notice, so listeners read the new values.
        closed();
        auto& records = cp->get<role::RoleHandle>();
        records.ChangeRoleData();
        records.changes.notify(role::RoleChange{role::RoleChange::Kind::HeroAttributes});
      },
      *shownTitle_ + 1);
}

void TitlesScreen::titleChanged() { close(); }

}  // namespace pilgrim::rolescreen
