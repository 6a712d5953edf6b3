/*
 * Shows the guilds open to a challenge page by page and opens the player action menu on a pressed
 * row. Pages are drawn from the list stored in the faction handle: the previous button draws
 * straight from it, while the next button asks the handle first and draws in the callback. The
 * page and the row in use live in the window, not in this view, and together they find the guild
 * behind a press. The list's index event must therefore have stored the row before the row
 * button's handler runs.
 */
#include "guild/challenge_list.h"

#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/effects/rules.h"
#include "framework/widgets/lists.h"
#include "kit/menu_target.h"
#include "messages/roll_messages.h"

namespace pilgrim::guild {

namespace {

using L = layouts::bangpai_tiaozhan;
using R = layouts::bangpai_liebiao;

// This page's view number; onRow opens the menu only while the window shows it.
constexpr int kView = 12;
// The player action menu's actions on a challenge row: the leader's profile, the challenge.
constexpr int kViewLeader = 6, kChallenge = 9;
// The row button's looks while the menu is open and after ("bangpai" atlas).
constexpr int kRowSelected = 77, kRowNormal = 67;
// Pictures of the "ui" atlas: the VIP badge with and without a level, the first medal; and of
// the "bangpai" atlas: the mark of a guild that cannot be challenged now.
constexpr int kVip = 433, kNoVip = 434, kFirstMedal = 79, kCannotChallenge = 165;
// The topic that the challenge's own fight pages open too.
constexpr std::int64_t kChallengeRules = 9;
// A row counts this many widgets against a batch's limit.
constexpr int kRowBatchNodes = 8;

FactionHandle& faction(Client& c) { return c.get<FactionHandle>(); }

}  // namespace

void ChallengeListView::bind(Binder<ChallengeListView, Layout>& b) {
  b.listIndex(L::ListScroll189, "bangpai_tiaozhan_ListScroll189_Event_IndexSelected",
              &ChallengeListView::onIndexSelected);
  b.touch(L::KXWidget166, TouchEvent::UpInside, "bangpai_tiaozhan_guize", &ChallengeListView::onRules);
  b.touch(L::KXWidget275, TouchEvent::UpInside, "bangpai_chushi_KXWidget275_Event_TouchUpInside",
          &ChallengeListView::onPrevious);
  b.touch(L::KXWidget276, TouchEvent::UpInside, "bangpai_chushi_KXWidget276_Event_TouchUpInside",
          &ChallengeListView::onNext);
}

void ChallengeListView::bindRow(Binder<ChallengeListView, Row>& b) {
  b.touch(R::KXWidget248, TouchEvent::DownUpNoDrag,
          "bangpai_liebiao_KXWidget248_Event_TouchDownUp_NoDrag", &ChallengeListView::onRow);
}

void ChallengeListView::enter(int) {
  // A later entry redraws the list's own curpage, which need not be the page last turned to, and
  // skips the one-time setup below.
  if (built_) {
    showPage(std::nullopt);
    return;
  }
  built_ = true;
  lists::boundSrollToList(client(), *form, L::ListScroll189.desc(), L::KXScrollBar191.desc());
  owner().gangslistSelected = 0;
  showPage(std::nullopt);
  // Comes after showPage, so the rows of the first page are already in the list.
  client().get<Effects>().ListStepwiseAppear(w(L::ListScroll189).ptr());
  auto& batches = client().get<BatchTools>();
  batches.addBatchByTags(batches.obtainNewBatch(&owner()), form,
                         {L::KXWidget153.desc(), L::KXWidget183.desc(), L::KXWidget184.desc(),
                          L::KXWidget185.desc(), L::KXWidget186.desc(), L::KXWidget187.desc(),
                          L::KXWidget848.desc(), L::KXWidget849.desc(), L::KXWidget166.desc(),
                          L::KXWidget275.desc(), L::KXWidget276.desc()},
                         w(L::KXWidget153).ptr());
}

void ChallengeListView::showPage(std::optional<std::int64_t> asked) {
  const auto& list = faction(client()).Faction_data().tiaozhanlist;
  // Until a list has come nothing is drawn and shown_ stays false, which keeps both page buttons
  // idle.
  if (!list) return;
  // Without a number asked for, the list's own page is taken. Number 0 comes from the previous
  // button on page 1 (1 - 1 = 0): it brings up the first-page notice and leaves curpage at 1.
  const std::int64_t number = asked.value_or(list->curpage);
  if (number == 0) {
    client().get<RollMessages>().msgBoxRoll_main(std::string("当前已是第一页"));
    return;
  }
  const GuildPage* page = list->page(number);
  // A page that is not stored ends the call before anything changes, so curpage and the rows still
  // describe the page on display.
  if (!page) return;
  shown_ = true;
  owner().curpage = number;
  lists::showText(*w(L::KXLabel277), std::to_string(number) + "/" + std::to_string(list->sumpage));
  // Draws kRows rows at most, fewer when the page holds fewer.
  const int n = std::min<int>(kRows, static_cast<int>(page->rows.size()));
  lists::fillRows<Row>(client(), *w(L::ListScroll189), n, [&](const FormOf<Row>& row, int i) {
    bindTo(row, &ChallengeListView::bindRow);
    const GuildRow& g = page->rows[static_cast<std::size_t>(i)];
    lists::showText(*row.w(R::KXLabel251), g.name);
    lists::showText(*row.w(R::KXLabel252), std::to_string(g.level));
    lists::showText(*row.w(R::KXLabel253), g.leader);
    lists::showText(*row.w(R::KXLabel254), g.membersText());
    lists::showText(*row.w(R::KXLabel83), std::to_string(g.place));
    auto medal = row.w(R::KXWidget84);
    // The medals of places 1 to 3 are consecutive pictures: place 2 gives 79 + 2 - 1 = 80. Any
    // other place, 0 included, hides the medal.
    if (g.place >= 1 && g.place <= 3) {
      medal->setVisible(true);
      lists::showPicture(*medal, "ui", kFirstMedal + static_cast<int>(g.place) - 1);
    } else {
      medal->setVisible(false);
    }
    client().get<UpLoadManager>().addNodePic(g.pnpath, row.w(R::KXWidget122).ptr(), "bangpai_liebiao");
    // A VIP of 0 or less takes the badge without a level and an empty number.
    lists::showPicture(*row.w(R::KXWidget614), "ui", g.VIP > 0 ? kVip : kNoVip);
    lists::showText(*row.w(R::KXBMPLabel170), g.VIP > 0 ? std::to_string(g.VIP) : std::string());
    if (g.cantchallenge == 1) {
      lists::showPicture(*row.w(R::KXWidget33), "bangpai", kCannotChallenge);
    } else {
      // Cleared explicitly, so the mark depends on this guild's flag alone and not on what the
      // widget showed before.
      lists::showPicture(*row.w(R::KXWidget33), std::nullopt);
    }
    lists::showPicture(*row.w(R::KXWidget39), std::nullopt);
  });
  lists::showText(*w(L::KXLabel850), std::to_string(list->times));
  batchRows();
}

void ChallengeListView::batchRows() {
  auto& batches = client().get<BatchTools>();
  auto list = w(L::ListScroll189).ptr();
  // Groups each row's button and challenge mark into batches. A row counts as kRowBatchNodes
  // widgets, and a new batch is attached to the list at order -1.
  batches.visitList(list, [&](const host::WidgetPtr& row, int i, int) {
    auto batch = batches.obtainPartBatch(i, kRowBatchNodes, owner(), rowBatches_,
                                         [&](const host::WidgetPtr& b) { list->addChild(b, -1); });
    FormOf<Row> r(row);
    batches.addBatchByNodes(batch, {r.w(R::KXWidget248).ptr(), r.w(R::KXWidget33).ptr()});
  });
}

// showPage leaves the scroll position as it is, so both page turns call this first.
void ChallengeListView::toFirstRow() { w(L::ListScroll189)->setContentOffset({0, 0}); }

void ChallengeListView::onIndexSelected(host::WidgetEvent ev) { owner().lsGangslistSelected = ev.index; }

void ChallengeListView::onRow(host::WidgetEvent ev) {
  GuildWindow& window = owner();
  // The noted row becomes the chosen one before any check, so it stays chosen even when no menu
  // opens.
  window.gangslistSelected = window.lsGangslistSelected;
  if (window.currentView() != kView) return;
  const auto& list = faction(client()).Faction_data().tiaozhanlist;
  const GuildRow* g = list ? list->row(window.curpage, window.gangslistSelected) : nullptr;
  if (!g) return;
  // A player's own guild gets a notice in place of the menu. If the hero has no GuildId value, the
  // comparison is skipped.
  const auto own = client().host().game().getGameHero().getPropValue(hero_prop::GuildId);
  if (own && *own == g->id) {
    client().get<RollMessages>().msgBoxRoll_main(std::string("无法对本帮进行操作"));
    return;
  }
  auto button = lists::getNodeByIndex(*w(L::ListScroll189), window.gangslistSelected);
  host::WidgetPtr rowButton;
  if (button) rowButton = FormOf<Row>(button).w(R::KXWidget248).ptr();
  // Marks the row while its menu is open. The target below carries this button and its normal
  // look, which is what the menu needs to set it back; the button may be null if the row node is
  // not found.
  if (rowButton) lists::setPicture(rowButton.get(), "bangpai", kRowSelected);
  client().get<kit::ActionMenu>().popMenuForm(
      window.self(),
      kit::MenuTarget{.id = g->id,
                      .name = g->name,
                      .level = std::to_string(g->level),
                      .guildLeader = g->bzid,
                      .from = kit::MenuFrom::GuildChallenges,
                      .page = window.curpage,
                      .row = window.gangslistSelected,
                      .button = rowButton,
                      .normalLook = lists::produceWidgetValue("bangpai", kRowNormal)},
      {kViewLeader, kChallenge}, ev.x, ev.y);
}

void ChallengeListView::onPrevious(host::WidgetEvent) {
  // Before the first drawn page the window's curpage was not set by this view, so there is no
  // number to count from.
  if (!shown_) return;
  toFirstRow();
  showPage(owner().curpage - 1);
}

void ChallengeListView::onNext(host::WidgetEvent) {
  if (!shown_) return;
  const std::int64_t next = owner().curpage + 1;
  // From page 3 this asks for 4 and binds that number to the callback. curpage is not touched
  // here: it moves on once showPage finds the page.
  faction(client()).fanye(whileOpen(&ChallengeListView::pageArrived, next), next);
}

// Draws the number bound at the press, not the list's curpage.
void ChallengeListView::pageArrived(std::int64_t page) {
  toFirstRow();
  showPage(page);
}

void ChallengeListView::onRules(host::WidgetEvent) {
  client().get<Rules>().getEventRule(kChallengeRules);
}

}  // namespace pilgrim::guild
