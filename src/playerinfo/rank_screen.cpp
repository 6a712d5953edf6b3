/*
 * Draws the rankings and turns touches into choices. onOpen fills the class list and shows the
 * first class; show() highlights a class and fills its rows from the handle's cache. The screen
 * keeps no ranking itself: fill, drawRow and onRow look it up by class index. current_selected_ is
 * the class chosen and last_selected_ the class on view; they differ while a ranking is on its
 * way, until redraw shows it. A list's index event stores the row and the touch event then acts on
 * it, so the index has to come first.
 */
#include "playerinfo/rank_screen.h"

#include <algorithm>
#include <string>

#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/data_source_settor.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/widgets/lists.h"
#include "kit/menu_target.h"
#include "messages/roll_messages.h"

namespace pilgrim::playerinfo {

namespace {

using M = layouts::paihang_main;
using C = layouts::paihangbang_liebiao1;
using R = layouts::paihangbang_liebiao2;

constexpr const char* kNotRanked = "未进榜";
constexpr const char* kOwnRow = "无法对本人进行操作";
constexpr const char* kOwnGuild = "无法对本帮进行操作";
// Six classes open without the lower arrow, seven with it; after that onClassesTouched decides by
// the scroll offset.
constexpr int kArrowsFrom = 7;  // classes from which the lower arrow shows at opening
constexpr int kClassNormal = 164, kClassShown = 165;  // "ui"
constexpr int kVip = 433, kNoVip = 434;                // "ui"
constexpr int kMedals[] = {79, 80, 81};                // "ui"
constexpr int kRowNormal = 1, kRowChosen = 16;         // "paihangbang"
constexpr int kOwnColour = 0xFFFF55, kOtherColour = 0xFFFFFF;
// Without a head picture the name moves 50 to the left, into the room the picture would take.
constexpr host::Point kNameWithHead{220, 33}, kNameWithoutHead{170, 33};

RankHandle& ranks(Client& c) { return c.get<RankHandle>(); }

}  // namespace

// The order of the codes is the order handed to the menu. For a friend, 12 is offered in place of
// 4 and 10 moves up to where 4 stood; for a guild already applied to, 14 replaces 7.
std::vector<int> rankRowActions(const RankDetail& ranking, const RankRowRecord& row) {
  if (ranking.players()) {
    if (row.friendFlag == 1) return {1, 2, 3, 10, 5, 12};
    return {1, 2, 3, 4, 5, 10};
  }
  if (row.apply == 1) return {6, 14};
  return {6, 7};
}

void RankScreen::bind(Binder<RankScreen, Layout>& b) {
  b.scroll(M::ListScroll49.name, "rankClasses_ScrollViewEvent_ScrollBegin",
           &RankScreen::onClassesTouched);
  b.listIndex(M::ListScroll49, "rankClasses_Event_IndexSelected", &RankScreen::onClassSelected);
  b.listIndex(M::ListScroll70, "rankDetail_KXListView_Event_IndexSelected",
              &RankScreen::onRowSelected);
  b.touch(M::KXWidget2, TouchEvent::UpInside, "closeRank_Widget_Event_TouchUpInside",
          &RankScreen::onClose);
}

// The touch is bound on the row's own widget and carries no row number to onClass, which relies on
// the index onClassSelected stored.
void RankScreen::bindClassRow(Binder<RankScreen, ClassRow>& b) {
  b.touch(C::KXWidget52, TouchEvent::DownUpNoDrag, "theRankClass_Widget_Event_TouchDownUp_NoDrag",
          &RankScreen::onClass);
}

void RankScreen::bindRow(Binder<RankScreen, Row>& b) {
  b.touch(R::KXWidget72, TouchEvent::DownUpNoDrag, "rankDetail_Widget_Event_TouchDownUp_NoDrag",
          &RankScreen::onRow);
}

void RankScreen::rankMain(Client& client) { open(client); }

void RankScreen::onOpen() {
  const auto& classes = ranks(client()).rank_data();
  selected_ = current_selected_ = player_selected_ = 0;
  // No class is on view yet. With -1 here, class 0 still counts as not shown, so a touch on it or
  // the arrival of its ranking can show it.
  last_selected_ = -1;
  w(M::KXWidget43)->setVisible(false);
  w(M::KXWidget44)->setVisible(static_cast<int>(classes.size()) >= kArrowsFrom);
  lists::fillRows<ClassRow>(client(), *w(M::ListScroll49), static_cast<int>(classes.size()),
                            [this, &classes](const FormOf<ClassRow>& row, int i) {
                              bindForm(client(), row, self(), &RankScreen::bindClassRow);
                              row.w(C::KXLabel54)->setString(classes[static_cast<std::size_t>(i)].name);
                            });
  // onOpen runs again when the open screen is refilled, so the drag listener and the batch are set
  // up once; a second listener would add two pages for one pull.
  if (!dragBound_) {
    dragBound_ = true;
    lists::reisitListDragEvent(client(), self(), *w(M::ListScroll70), whileOpen(&RankScreen::moreRows));
    auto& batches = client().get<BatchTools>();
    batches.addBatchByTags(batches.obtainNewBatch(this), form,
                           {M::KXWidget1.desc(), M::KXWidget1649.desc(), M::KXWidget2.desc()},
                           w(M::KXWidget1).ptr());
  }
  // The old rows go before show(), which leaves the list untouched when the first class has no
  // ranking.
  w(M::ListScroll70)->removeListNodeAll();
  shown_ = 0;
  follow(ranks(client()).changes);
  if (!classes.empty()) show(0);
}

// Moves the highlight and records the class as the one on view. The earlier class is found through
// last_selected_, so that is overwritten last.
void RankScreen::highlight(int index) {
  auto list = w(M::ListScroll49);
  if (auto before = lists::getNodeByIndex(*list, last_selected_)) {
    lists::setBtnBackground(FormOf<ClassRow>(before).w(C::KXWidget52).get(), kClassNormal,
                            kClassNormal);
  }
  if (auto now = lists::getNodeByIndex(*list, index)) {
    lists::setBtnBackground(FormOf<ClassRow>(now).w(C::KXWidget52).get(), kClassShown, kClassShown);
  }
  last_selected_ = index;
}

void RankScreen::show(int index) {
  RankDetailPtr detail = ranks(client()).detailOf(index);
  // With no cached ranking nothing changes, and the class on view stays highlighted with its rows.
  if (!detail) return;
  // This must come before fill(), which takes its rows from last_selected_; in the other order the
  // previous class's rows would be drawn under the new headers.
  highlight(index);
  const std::array<WidgetName<M>, 4> headers{M::KXWidget54, M::KXWidget56, M::KXWidget58,
                                             M::KXWidget60};
  for (std::size_t k = 0; k < headers.size(); ++k) {
    lists::showPicture(*w(headers[k]), "paihangbang", static_cast<int>(detail->headers[k]));
  }
  w(M::KXLabel57)->setString(detail->mine_rank > 0 ? std::to_string(detail->mine_rank) : kNotRanked);
  fill(true);
}

// Shows the first page, or one page more than before. A ranking of 25 rows goes from 10 to 20 to
// 25, and a further pull returns early.
void RankScreen::fill(bool fromStart) {
  RankDetailPtr detail = ranks(client()).detailOf(last_selected_);
  if (!detail) return;
  auto list = w(M::ListScroll70);
  const int total = static_cast<int>(detail->rows.size());
  if (!fromStart && shown_ >= total) return;
  shown_ = std::min(total, fromStart ? kPageRows : shown_ + kPageRows);
  // The row forms are kept for the next class.
  lists::refillRows<Row>(
      client(), *list, shown_,
      [this](const FormOf<Row>& row) { bindForm(client(), row, self(), &RankScreen::bindRow); },
      [this](const FormOf<Row>& row, int i) { drawRow(row, i); });
  if (fromStart) {
    // The first rows at the top of the view.
    const float top = list->getContentSize().height - list->getContainerSize().height;
    list->setContentOffset({0, std::min(0.0f, top)});
    client().get<Effects>().ListStepwiseAppear(list.ptr());
  }
}

void RankScreen::moreRows(const ProxyPtr&, int) { fill(false); }

// Row forms are reused between player and guild rankings, so both branches set or clear the head,
// the VIP picture and number, and the name's position. Anything left unset would show the previous
// row's look.
void RankScreen::drawRow(const FormOf<Row>& row, int index) {
  RankDetailPtr detail = ranks(client()).detailOf(last_selected_);
  if (!detail || index >= static_cast<int>(detail->rows.size())) return;
  const RankRowRecord& r = detail->rows[static_cast<std::size_t>(index)];
  row.w(R::KXLabel97)->setString(std::to_string(index + 1));
  auto name = row.w(R::KXLabel74);
  lists::showText(*name, r.columns[0], r.own ? kOwnColour : kOtherColour);
  row.w(R::KXLabel78)->setString(r.columns[1]);
  row.w(R::KXLabel79)->setString(r.columns[2]);
  row.w(R::KXLabel76)->setString(r.columns[3]);
  auto mark = row.w(R::KXWidget49);
  // Hidden first, since only the guild branch below can show it.
  mark->setVisible(false);
  auto head = row.w(R::KXWidget12);
  auto vipPicture = row.w(R::KXWidget96);
  auto vipNumber = row.w(R::KXBMPLabel124);
  if (r.head) {
    head->setVisible(true);
    client().get<UpLoadManager>().addNodePic(*r.head, head.ptr(), std::string(M::name));
    head->setAnchorPoint({0.5f, 0.5f});
    name->setPosition(kNameWithHead);
    vipNumber->setString(r.vip < 1 ? "" : std::to_string(r.vip));
    lists::showPicture(*vipPicture, "ui", r.vip < 1 ? kNoVip : kVip);
  } else {
    head->setVisible(false);
    // Takes away the picture a player's row may have left under this widget.
    head->removeAllChildren();
    name->setPosition(kNameWithoutHead);
    vipNumber->setString("");
    lists::showPicture(*vipPicture, std::nullopt);
    mark->setVisible(r.apply == 1);
  }
  auto medal = row.w(R::KXWidget98);
  // The limit matches the three entries of kMedals; from the fourth row on, the medal is cleared.
  if (index < 3) {
    lists::showPicture(*medal, "ui", kMedals[index]);
  } else {
    lists::showPicture(*medal, std::nullopt);
  }
}

void RankScreen::redraw(const RankChange& what) {
  if (what.kind == RankChange::Kind::Applied) {
    // A class not on view needs no drawing: its cached ranking already holds the mark and is read
    // when it is shown.
    if (what.index != last_selected_) return;
    auto node = lists::getNodeByIndex(*w(M::ListScroll70), what.row);
    // The row has no node when it lies beyond the pages made so far; it gets its mark when it is
    // drawn.
    if (node) drawRow(FormOf<Row>(node), what.row);
    return;
  }
  // Only the class chosen last is shown; another's ranking stays cached for its choice.
  if (what.index == current_selected_ && what.index != last_selected_) show(what.index);
}

void RankScreen::onClassesTouched(host::WidgetEvent) {
  auto list = w(M::ListScroll49);
  const float offset = list->getContentOffset().y;
  // This is the offset at which the first class is at the top, for example 500 - 800 = -300. There
  // the lower arrow shows and the upper one does not; at offset 0, the end of the list, it is the
  // other way round.
  const float bottom = list->getContentSize().height - list->getContainerSize().height;
  w(M::KXWidget44)->setVisible(offset < 0);
  w(M::KXWidget43)->setVisible(offset > bottom);
}

// A negative index becomes 0, so the index used later to look up a class is not below the list.
void RankScreen::onClassSelected(host::WidgetEvent ev) { selected_ = std::max(0, ev.index); }

void RankScreen::onRowSelected(host::WidgetEvent ev) { player_selected_ = std::max(0, ev.index); }

void RankScreen::onClass(host::WidgetEvent) {
  client().get<AudioPlayer>().playId(kSound);
  // Set before the request, because redraw compares an arriving class with it. It is also set when
  // the class on view is touched again, which calls off showing one still on its way.
  current_selected_ = selected_;
  if (current_selected_ == last_selected_) return;
  if (ranks(client()).detailOf(current_selected_)) {
    show(current_selected_);
  } else {
    ranks(client()).getRankDetailByindex(current_selected_);
  }
}

void RankScreen::onRow(host::WidgetEvent ev) {
  // Until the chosen class's ranking has come, its rows are another class's.
  if (current_selected_ != last_selected_) return;
  // Holding this pointer keeps r valid to the end of the method, even if markApplied puts a new
  // ranking in the cache meanwhile.
  RankDetailPtr detail = ranks(client()).detailOf(current_selected_);
  // The stored row can lie beyond this ranking, for instance when it has no rows.
  if (!detail || player_selected_ >= static_cast<int>(detail->rows.size())) return;
  const RankRowRecord& r = detail->rows[static_cast<std::size_t>(player_selected_)];
  if (r.own) {
    client().get<RollMessages>().msgBoxRoll_main(detail->players() ? kOwnRow : kOwnGuild, 0);
    return;
  }
  auto node = lists::getNodeByIndex(*w(M::ListScroll70), player_selected_);
  if (!node) return;
  auto button = FormOf<Row>(node).w(R::KXWidget72);
  const lists::StatePair looks{pictureValue("paihangbang", kRowNormal),
                               pictureValue("paihangbang", kRowChosen)};
  lists::setBtnAniState(client(), *button, looks, 2);
  // A guild's target also carries its leader, whose profile the menu can open. The class shown
  // and the row are where an application marks the guild it went to.
  const bool players = detail->players();
  client().get<kit::ActionMenu>().popMenuForm(
      self(),
      kit::MenuTarget{.id = r.id,
                      .name = r.columns[0],
                      .level = players ? std::to_string(r.level) : r.guildLevel,
                      .guildLeader = players ? 0 : r.bzid,
                      .from = kit::MenuFrom::Ranking,
                      .page = last_selected_,
                      .row = player_selected_,
                      .button = button.ptr(),
                      .normalLook = looks.normal_state},
      rankRowActions(*detail, r), ev.x, ev.y);
}

void RankScreen::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::playerinfo
