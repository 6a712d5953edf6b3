/*
 * Lists dungeon teams two to a row, lets the player page, search and join them, and offers the
 * dungeons a new team can be made for. The touch handlers send requests through the shared
 * TeamDungeonHandle, which also holds the answers; the completions then read its lists or room
 * record and draw from them. Completions passed through whileOpen belong to the screen, while the
 * two static entry points that wait for an answer capture a plain Client pointer. The rows drawn,
 * drawn_ and the handle's team list have to stay in step, because a join button is turned into a
 * team by its position alone.
 */
#include "teamdungeon/lobby_screen.h"

#include <algorithm>
#include <array>
#include <utility>

#include "activity/hub.h"
#include "core/client.h"
#include "framework/audio_player.h"
#include "framework/constants.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/rules.h"
#include "framework/formats.h"
#include "framework/screens.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "messages/roll_messages.h"
#include "teamdungeon/room_screen.h"
#include "teamdungeon/team_handle.h"

namespace pilgrim::teamdungeon {

namespace {

using L = layouts::huodong_drfb;
using R = layouts::huodong_liebiao10;
using C = layouts::huodong_chuangjianfuben;
using D = layouts::huodong_liebiao14;

// The largest signed 32-bit value, matching the std::int32_t team field of the ViewTeams and
// EnterTeam requests.
constexpr std::int64_t kMaxTeamNumber = 2147483647;
constexpr int kLockedGrey = 0xC0C0C0;
constexpr float kIconScale = 0.6f;
constexpr float kFrameScale = 0.9f;
constexpr int kTipsSize = 20;

// The widgets of one team within a row. The position in kHalves is the `half` used throughout: 0
// is the row's first team, 1 its second.
struct HalfWidgets {
  WidgetName<R> box, name, number, members, level, text, join;
};
constexpr std::array<HalfWidgets, 2> kHalves{{
    {R::KXWidget23, R::KXLabel51, R::KXLabel274, R::KXLabel28, R::KXLabel25, R::KXLabel46,
     R::KXWidget29},
    {R::KXWidget89, R::KXLabel53, R::KXLabel276, R::KXLabel94, R::KXLabel91, R::KXLabel50,
     R::KXWidget101},
}};

// One reward cell of a dungeon row. The position in kRewards is also the index into the dungeon's
// awards and the index tipOf receives.
struct RewardWidgets {
  WidgetName<D> frame, icon, count, touch;
};
constexpr std::array<RewardWidgets, 3> kRewards{{
    {D::KXWidget305, D::KXWidget306, D::KXLabel338, D::KXWidget307},
    {D::KXWidget314, D::KXWidget315, D::KXLabel342, D::KXWidget316},
    {D::KXWidget323, D::KXWidget324, D::KXLabel343, D::KXWidget325},
}};

TeamDungeonHandle& team(Client& c) { return c.get<TeamDungeonHandle>(); }
void sound(Client& c) { c.get<AudioPlayer>().playId(LobbyScreen::kSound); }
void floatText(Client& c, const char* text) {
  c.get<RollMessages>().msgBoxRoll_main(std::string(text));
}
void closeHub(Client& c) {
  activity::hub::close(c);
}
// Grades count from 0 while the table's usable rows start at 1, so grade 0 reads row 1. A grade
// outside the table, such as -1 (row 0), falls back to row 1 rather than reading out of bounds.
const Quality& equipQuality(std::int64_t grade) {
  const std::int64_t row = grade + 1;
  const bool has = row >= 1 && row < static_cast<std::int64_t>(EQUIP_QUALITY.size());
  return EQUIP_QUALITY[static_cast<std::size_t>(has ? row : 1)];
}
// Uses the same shift and fallback as equipQuality, on PET_QUALITY: quality 2 reads row 3, and an
// unknown quality gets the colour of row 1.
int petColour(std::int64_t quality) {
  const std::int64_t row = quality + 1;
  const bool has = row >= 1 && row < static_cast<std::int64_t>(PET_QUALITY.size());
  return PET_QUALITY[static_cast<std::size_t>(has ? row : 1)].nameColor;
}

}  // namespace

std::optional<std::int64_t> teamNumberOf(std::string_view text) {
  // Ten characters is the length of 2147483647. The cap also keeps the sum below from overflowing:
  // ten nines still fit in 64 bits, and the range check afterwards rejects them. Leading zeros
  // count towards the length, so "0000000012" gives 12 but one more zero gives none.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::int64_t n = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    n = n * 10 + (ch - '0');
  }
  if (n > kMaxTeamNumber) return std::nullopt;
  return n;
}

// ============================================================================ the lobby

void LobbyScreen::bind(Binder<LobbyScreen, Layout>& b) {
  b.touch(L::ListScroll22, TouchEvent::UpInside, "PepsCopy_RoomList_Drag",
          &LobbyScreen::onListTouched);
  b.listIndex(L::ListScroll22, "PepsCopy_RoomList_Selected", &LobbyScreen::onListSelected);
  b.listIndex(L::ListScroll150, "PepCopySearchSelected", &LobbyScreen::onSearchSelected);
  b.textField(L::ChatInput19, TextEvent::ReturnDetach, "PepsCopy_SearchInput",
              &LobbyScreen::onSearchReturn);
  b.touch(L::KXWidget72, TouchEvent::UpInside, "PepsCopy_SearchRoom", &LobbyScreen::onSearch);
  b.touch(L::KXWidget8, TouchEvent::UpInside, "PepsCopy_FastJoin", &LobbyScreen::onQuickJoin);
  b.touch(L::KXWidget10, TouchEvent::UpInside, "PepsCopy_CreateTeam", &LobbyScreen::onCreate);
  b.touch(L::KXWidget586, TouchEvent::UpInside, "PepsCopyReturnToMain", &LobbyScreen::onBack);
  b.touch(L::KXWidget2, TouchEvent::UpInside, "PepsCopy_Close", &LobbyScreen::onClose);
  b.touch(L::KXWidget1058, TouchEvent::UpInside, "PepCopy_ViewRule", &LobbyScreen::onRules);
}

void LobbyScreen::bindRow(Binder<LobbyScreen, Row>& b) {
  // Both join buttons share one handler; touchEach tells them apart by their position in kHalves,
  // which reaches onJoin as `half`.
  b.touchEach(kHalves, &HalfWidgets::join, TouchEvent::DownUpNoDrag, "PepsCopy_JoinTeam",
              &LobbyScreen::onJoin);
}

void LobbyScreen::PepsCopy_Main(Client& client, std::int64_t, std::optional<std::int64_t> mode) {
  open(client, mode);
}

void LobbyScreen::PepCopy_EnterFromChat(Client& client, std::int64_t teamNumber) {
  auto& t = team(client);
  t.InitAllPepData();
  // The completion runs after this function has returned and no lobby need be open, so it keeps a
  // pointer to the client instead of using whileOpen.
  Client* c = &client;
  t.enterTeam(
      [c] {
        if (!team(*c).PepCopy_RoomData()) {
          c->log().line("team room: the chat join came without the room; nothing opens");
          return;
        }
        RoomScreen::PepsCopy_OpenRoom(*c);
      },
      1, teamNumber);
}

void LobbyScreen::onOpen(std::optional<std::int64_t> mode) {
  // Subscribes to the room's and the create screen's notices, which arrive in redraw.
  follow(team(client()).lobbyChanges);
  w(L::KXWidget586)->setVisible(mode.value_or(0) != 1);
  // The counters and the rows are reset together before drawing. With a stale drawn_, drawNewTeams
  // would take those teams as already shown and skip them.
  pages_ = 1;
  drawn_ = 0;
  w(L::ListScroll22)->removeListNodeAll();
  drawNewTeams();
  const TeamList& list = team(client()).PepCopy_ListData();
  lists::showText(*w(L::KXLabel6), list.StartTime);
  lists::showText(*w(L::KXLabel13), std::to_string(list.RemainC) + "/" + std::to_string(list.SumC));
  auto field = w(L::ChatInput19);
  field->setPlaceHolder("请输入队伍号");
  field->setFontSize(kPlaceholderSize);
  w(L::ListScroll150)->setVisible(false);
  searchShown_ = false;
}

// Fills one half of a row, or hides its box and join button when there is no entry, as happens in
// the second half of the last row when the number of teams is odd.
void LobbyScreen::drawRowHalf(const FormOf<Row>& row, int half, const TeamEntry* entry) {
  const HalfWidgets& hw = kHalves[static_cast<std::size_t>(half)];
  row.w(hw.box)->setVisible(entry != nullptr);
  row.w(hw.join)->setVisible(entry != nullptr);
  if (!entry) return;
  lists::showText(*row.w(hw.name), entry->name);
  lists::showText(*row.w(hw.number), std::to_string(entry->team));
  lists::showText(*row.w(hw.members), entry->members);
  lists::showText(*row.w(hw.level), entry->level);
  lists::showText(*row.w(hw.text), entry->text);
}

// Adds rows only for teams from drawn_ onwards, so rows already in the list stay as they are. With
// 3 teams drawn and 6 in the list, team 3 goes into the second half of row 1, then one new row
// takes teams 4 and 5. Callers that want a full redraw must empty the list and zero drawn_ first.
void LobbyScreen::drawNewTeams() {
  auto list = w(L::ListScroll22);
  const auto& teams = team(client()).PepCopy_ListData().teams;
  const int n = static_cast<int>(teams.size());
  if (n == 0) {
    w(L::KXLabel110)->setVisible(true);
    return;
  }
  w(L::KXLabel110)->setVisible(false);
  if (drawn_ > n) {
    // The list shrank under the rows: they are drawn again.
    list->removeListNodeAll();
    drawn_ = 0;
  }
  int next = drawn_;
  // An odd last row takes the first new team in its right half.
  if (next % 2 == 1 && next < n) {
    FormOf<Row> row(list->getNodeByIndex(next / 2));
    if (row) drawRowHalf(row, 1, &teams[static_cast<std::size_t>(next)]);
    ++next;
  }
  while (next < n) {
    auto row = makeForm<Row>(client());
    // Without a row form the loop ends early; drawn_ then records only the teams placed, so the
    // next call carries on from there.
    if (!row) break;
    bindForm(client(), row, self(), &LobbyScreen::bindRow);
    drawRowHalf(row, 0, &teams[static_cast<std::size_t>(next)]);
    drawRowHalf(row, 1, next + 1 < n ? &teams[static_cast<std::size_t>(next + 1)] : nullptr);
    list->addNode(row.form());
    next += 2;
  }
  // The loop steps by two and can pass the end: with 5 teams, next finishes at 6, but only 5 are
  // drawn. Keeping drawn_ at 5 lets the next call see the half-empty last row.
  drawn_ = std::min(next, n);
  list->RefreshLayout();
}

// Switches the visible list and searchShown_ together, since onJoin uses the flag to decide which
// list and which teams a touched button belongs to.
void LobbyScreen::showFullList() {
  w(L::ListScroll22)->setVisible(true);
  w(L::ListScroll150)->setVisible(false);
  searchShown_ = false;
}

void LobbyScreen::redrawFromPageOne() {
  showFullList();
  w(L::ListScroll22)->removeListNodeAll();
  pages_ = 1;
  drawn_ = 0;
  drawNewTeams();
}

void LobbyScreen::hideForRoom() { form->setVisible(false); }

// Leaving a room comes in two steps: RoomLeaving only shows the lobby again with its old rows, and
// RoomLeft then fetches a fresh list.
void LobbyScreen::redraw(LobbyChange what) {
  switch (what) {
    case LobbyChange::RoomOpened: hideForRoom(); break;
    case LobbyChange::RoomLeaving: form->setVisible(true); break;
    case LobbyChange::RoomLeft: reloadAfterRoom(); break;
    case LobbyChange::RoomClosed: close(); break;
  }
}

// Calls viewTeams directly rather than through askPage, so a page pause still running doesn't hold
// the reload back. The old teams are dropped before the request, and the rows are redrawn when the
// answer comes.
void LobbyScreen::reloadAfterRoom() {
  auto& t = team(client());
  t.setSearching(false);
  t.emptyList();
  t.viewTeams(whileOpen(&LobbyScreen::redrawFromPageOne), 1, 0);
}

// ----------------------------------------------------------------- paging

void LobbyScreen::onListTouched(host::WidgetEvent) {
  const TeamList& data = team(client()).PepCopy_ListData();
  // With no teams held there is no next page to ask for, so the current page is requested again.
  if (data.teams.empty()) {
    askPage(pages_);
    return;
  }
  auto list = w(L::ListScroll22);
  const bool atEnd = list->getContentOffset().x <=
                     list->getContentSize().width - list->getContainerSize().width;
  // Another page is asked for only while the server's last list has _IFTHERE at 1.
  if (atEnd && data._IFTHERE == 1) askPage(pages_ + 1);
}

// Sends one page request and ignores further pulls while onSend_ is set. The flag is cleared by
// pageFailed, or by pageTick once the pause after an answer is over. pages_ is left alone here and
// moves only in pageCame, so a failed page is the one asked for again.
void LobbyScreen::askPage(std::int64_t page) {
  if (onSend_) return;
  onSend_ = true;
  auto& t = team(client());
  t.setSearching(false);
  t.viewTeams(whileOpen(&LobbyScreen::pageCame, page), page, 0,
              whileOpen(&LobbyScreen::pageFailed));
}

void LobbyScreen::pageCame(std::int64_t page) {
  pages_ = page;
  pauseTicks_ = 0;
  pagePause_.startCounting(1.0, whileOpen(&LobbyScreen::pageTick));
  // A new list in answer to a page replaces the teams: the rows are drawn from it afresh, so
  // every join button joins the team it shows.
  if (team(client()).lastListKind() == 0) {
    w(L::ListScroll22)->removeListNodeAll();
    drawn_ = 0;
  }
  drawNewTeams();
}

// A page that failed frees the paging at once: the next pull asks again.
void LobbyScreen::pageFailed() { onSend_ = false; }

void LobbyScreen::pageTick(std::int64_t) {
  // Counts its own ticks, from the zero set in pageCame: the first three return here and the
  // fourth ends the pause and frees the paging.
  if (++pauseTicks_ < kPagePauseTicks) return;
  pagePause_.stop();
  onSend_ = false;
}

// ----------------------------------------------------------------- search and joins

void LobbyScreen::onSearch(host::WidgetEvent) {
  Client& c = client();
  sound(c);
  desc_ = w(L::ChatInput19)->getString();
  if (desc_.empty()) {
    showFullList();
    floatText(c, "请输入一个队伍号");
    return;
  }
  const auto number = teamNumberOf(desc_);
  if (!number) {
    floatText(c, "请输入数字");
    showFullList();
    return;
  }
  auto& t = team(c);
  t.setSearching(true);
  t.viewTeams(whileOpen(&LobbyScreen::searchCame), 1, *number);
}

void LobbyScreen::onSearchReturn(host::WidgetEvent) {}

// Draws the teams found into the separate search list and shows it in place of the full list,
// whose rows and drawn_ stay untouched.
void LobbyScreen::searchCame() {
  const auto& found = team(client()).PepCopy_SearchData();
  if (!found) return;
  const auto& teams = found->teams;
  const int n = static_cast<int>(teams.size());
  // Rounds up to whole rows: 3 teams need 2 rows, and k = 3 in the last half is past the end, so
  // that half is hidden.
  lists::fillRows<Row>(client(), *w(L::ListScroll150), (n + 1) / 2,
                       [&](const FormOf<Row>& row, int r) {
                         bindForm(client(), row, self(), &LobbyScreen::bindRow);
                         for (int half = 0; half < 2; ++half) {
                           const int k = 2 * r + half;
                           drawRowHalf(row, half,
                                       k < n ? &teams[static_cast<std::size_t>(k)] : nullptr);
                         }
                       });
  w(L::ListScroll22)->setVisible(false);
  w(L::ListScroll150)->setVisible(true);
  searchShown_ = true;
}

void LobbyScreen::onListSelected(host::WidgetEvent ev) { listIndex_ = ev.index; }
void LobbyScreen::onSearchSelected(host::WidgetEvent ev) { searchIndex_ = ev.index; }

// Finds the team from the touched button's place, not from the selection indexes. Row 3 with half
// 1 is team 2 * 3 + 1 = 7 of the list on show.
void LobbyScreen::onJoin(int half, host::WidgetEvent ev) {
  Client& c = client();
  sound(c);
  auto& t = team(c);
  const auto list = w(searchShown_ ? L::ListScroll150 : L::ListScroll22);
  // The row is the one of the list shown that holds the touched button.
  const int row = lists::rowOf(*list, ev.widget);
  if (row < 0) return;
  const auto& teams =
      searchShown_ && t.PepCopy_SearchData() ? t.PepCopy_SearchData()->teams
                                             : t.PepCopy_ListData().teams;
  const auto k = static_cast<std::size_t>(2 * row + half);
  // The teams in the handle can change while the rows stand, so the position is checked before it
  // is used.
  if (k >= teams.size()) return;
  t.enterTeam(whileOpen(&LobbyScreen::joinDone), 0, teams[k].team);
}

void LobbyScreen::onQuickJoin(host::WidgetEvent) {
  Client& c = client();
  sound(c);
  if (entering_) {
    floatText(c, "功能冷却中，请稍等片刻");
    return;
  }
  entering_ = true;
  // The cool-down starts with the press and doesn't depend on the answer, so a refused or
  // unanswered join also has to wait it out.
  joinCooldown_.startCounting(1.0, whileOpen(&LobbyScreen::cooldownTick));
  // Passes 0 in place of a team number, as quick join names no particular team.
  team(c).enterTeam(whileOpen(&LobbyScreen::joinDone), 0, 0);
}

// Compares the elapsed value the timer hands over with kJoinCooldown, where pageTick keeps a count
// of its own.
void LobbyScreen::cooldownTick(std::int64_t elapsed) {
  if (elapsed < kJoinCooldown) return;
  joinCooldown_.stop();
  entering_ = false;
}

// Shared completion of row joins and quick join. The list kind is copied and then cleared, so that
// a later join can't mistake this answer's list for its own. Kind 0 means a list came instead of a
// room; otherwise the room record must be there before the lobby hides and the room opens.
void LobbyScreen::joinDone() {
  auto& t = team(client());
  const auto kind = t.lastListKind();
  t.clearLastListKind();
  if (kind == 0) {
    // Refused: the fresh list the server sent is drawn from page 1.
    redrawFromPageOne();
    return;
  }
  if (!t.PepCopy_RoomData()) {
    client().log().line("team lobby: the join came without the room; nothing opens");
    return;
  }
  hideForRoom();
  RoomScreen::PepsCopy_OpenRoom(client());
}

// ----------------------------------------------------------------- the other buttons

void LobbyScreen::onCreate(host::WidgetEvent) { CreateScreen::PepsCopy_CreateTeam(client()); }

void LobbyScreen::onBack(host::WidgetEvent) {
  activity::hub::back(client(), std::nullopt);
  close();
}

void LobbyScreen::onClose(host::WidgetEvent) {
  // The client reference is taken before close(), because the calls after it must not go through
  // the closed screen.
  Client& c = client();
  close();
  c.get<RollMessages>().Close_RollMsg();
  closeHub(c);
}

void LobbyScreen::onRules(host::WidgetEvent) { client().get<Rules>().getEventRule(kRulesTopic); }

// ============================================================================ the create screen

void CreateScreen::bind(Binder<CreateScreen, Layout>& b) {
  b.listIndex(C::ListScroll232, "PepsCopy_RoomNameList_Selected", &CreateScreen::onRowSelected);
  b.touch(C::KXWidget206, TouchEvent::UpInside, "PepsCopy_CloseCreate", &CreateScreen::onClose);
  b.touch(C::KXWidget212, TouchEvent::UpInside, "PepsCopy_MakeSureCreateRoom",
          &CreateScreen::onConfirm);
}

void CreateScreen::bindRow(Binder<CreateScreen, Row>& b) {
  b.touch(D::KXWidget241, TouchEvent::DownUpNoDrag, "PepsCopy_RoomName_Touch",
          &CreateScreen::onMark);
  kit::TipCells<Row>::bind(b, "View_PepsCopyAwards", kRewards, &RewardWidgets::touch);
}

void CreateScreen::PepsCopy_CreateTeam(Client& client) {
  Client* c = &client;
  // The screen opens only once the choices have been answered, since onOpen fills the rows from
  // what the handle already holds.
  team(client).viewDungeonChoices([c] { open(*c); });
}

void CreateScreen::onOpen() {
  index_.reset();
  lastIndex_.reset();
  if (!team(client()).PepCopy_RoomNameList().empty()) fill();
}

// The lock handles point into the rows, so they are dropped before the base class wipes the
// screen. shakeTick copes with the emptied vector.
void CreateScreen::wipe() {
  locks_.clear();
  ScreenOf::wipe();
}

void CreateScreen::fill() {
  Client& c = client();
  const auto& choices = team(c).PepCopy_RoomNameList();
  auto& effects = c.get<Effects>();
  // Sized before the rows are built, because the row callback writes locks_[k] directly. Entries
  // of open dungeons stay null.
  locks_.assign(choices.size(), nullptr);
  lists::fillRows<Row>(c, *w(C::ListScroll232), static_cast<int>(choices.size()),
                       [&](const FormOf<Row>& row, int k) {
    bindForm(c, row, self(), &CreateScreen::bindRow);
    const DungeonChoice& d = choices[static_cast<std::size_t>(k)];
    auto image = row.w(D::KXWidget239);
    lists::showPicture(*image, "huodong", static_cast<int>(d.image));
    lists::showText(*row.w(D::KXLabel242), d.level);
    lists::showText(*row.w(D::KXLabel251), d.name, d.open ? petColour(d.quality) : kLockedGrey);
    for (std::size_t j = 0; j < kRewards.size(); ++j) {
      const RewardWidgets& rw = kRewards[j];
      auto frame = row.w(rw.frame);
      auto icon = row.w(rw.icon);
      // A dungeon may have fewer rewards than the row has cells. With two awards, cell 2 is hidden
      // along with its touch area, so it can't ask for a tip.
      if (j >= d.awards.size()) {
        frame->setVisible(false);
        row.w(rw.touch)->setVisible(false);
        continue;
      }
      const DungeonReward& r = d.awards[j];
      const Quality& q = equipQuality(r.quality);
      lists::showPicture(*frame, "ui", q.frame);
      frame->setAnchorPoint({0.5f, 0.5f});
      frame->setScale(kFrameScale);
      lists::showPicture(*icon, formats::retuniconactor(r.icon), kIconScale);
      lists::showText(*row.w(rw.count), formats::ReturnNumStrByNum(static_cast<double>(r.num), 1));
      // Open dungeons get the quality's particle effect on each reward; locked ones get a grey
      // frame and icon instead.
      if (d.open) {
        effects.Particle_effect(q.particle, icon.ptr());
      } else {
        frame->setGray(true);
        icon->setGray(true);
      }
    }
    if (!d.open) {
      image->setGray(true);
      row.w(D::KXWidget332)->setGray(true);
      auto lock = c.host().skeletonPlayer().createInUI(kLockSkeleton, "danzhen-2", 107, 175, true);
      if (lock) image->addChild(lock);
      // Kept by row so that onMark can shake this lock and shakeTick can return it to its idle
      // action.
      locks_[static_cast<std::size_t>(k)] = lock;
    }
  });
}

// Looks for the row holding the touched widget and falls back to the row last selected. The result
// is empty when neither is known, so callers check it and its range.
std::optional<int> CreateScreen::rowOf(const host::WidgetEvent& ev) const {
  const int row = lists::rowOf(*w(C::ListScroll232), ev.widget);
  if (row >= 0) return row;
  return index_;
}

void CreateScreen::onRowSelected(host::WidgetEvent ev) { index_ = ev.index; }

// A press on a locked dungeon only shakes its lock and leaves the choice as it was. A press on an
// open one moves the mark there and remembers the row for onConfirm.
void CreateScreen::onMark(host::WidgetEvent ev) {
  Client& c = client();
  sound(c);
  const auto row = rowOf(ev);
  const auto& choices = team(c).PepCopy_RoomNameList();
  if (!row || *row < 0 || static_cast<std::size_t>(*row) >= choices.size()) return;
  const auto k = static_cast<std::size_t>(*row);
  auto list = w(C::ListScroll232);
  if (!choices[k].open) {
    const auto& lock = k < locks_.size() ? locks_[k] : nullptr;
    if (!lock) return;
    c.host().skeletonPlayer().setAction(*lock, "huangdong-2", false);
    // Each row has one timer, built in place on the first shake and reused on later ones. The
    // interval of 0.0 lets shakeTick poll for the end of the shake.
    shakes_.try_emplace(*row, *this).first->second.startCounting(
        0.0, whileOpen(&CreateScreen::shakeTick, *row));
    return;
  }
  // Pressing the chosen row again changes nothing. Past this point the two rows differ, so
  // clearing the old mark can't remove the new one.
  if (lastIndex_ == *row) return;
  FormOf<Row> chosen(list->getNodeByIndex(*row));
  if (chosen) lists::showPicture(*chosen.w(D::KXWidget241), "huodong", kMark);
  if (lastIndex_) {
    FormOf<Row> before(list->getNodeByIndex(*lastIndex_));
    if (before) lists::showPicture(*before.w(D::KXWidget241), std::nullopt);
  }
  lastIndex_ = *row;
}

// Waits until the shake is over, then puts the lock back on the idle action it was created with
// and stops that row's timer. The others keep running.
void CreateScreen::shakeTick(int row, std::int64_t) {
  const auto k = static_cast<std::size_t>(row);
  if (k >= locks_.size() || !locks_[k]) return;
  auto& player = client().host().skeletonPlayer();
  if (!player.isOver(*locks_[k])) return;
  player.setAction(*locks_[k], "danzhen-2", true);
  if (auto it = shakes_.find(row); it != shakes_.end()) it->second.stop();
}

// Gives no tip when the row is unknown or the dungeon has no award at that index.
std::optional<kit::Tip> CreateScreen::tipOf(int index, host::WidgetEvent ev) {
  const auto row = rowOf(ev);
  const auto& choices = team(client()).PepCopy_RoomNameList();
  if (!row || *row < 0 || static_cast<std::size_t>(*row) >= choices.size()) return std::nullopt;
  const auto& d = choices[static_cast<std::size_t>(*row)];
  if (index >= static_cast<int>(d.awards.size())) return std::nullopt;
  const DungeonReward& r = d.awards[static_cast<std::size_t>(index)];
  return kit::Tip{r.name, formats::ConvertRGB(equipQuality(r.quality).nameColor),
                  richtext::paragraph({{r.desc, kTipsSize}})};
}

void CreateScreen::onConfirm(host::WidgetEvent) {
  Client& c = client();
  const auto& choices = team(c).PepCopy_RoomNameList();
  // onMark chooses only open rows, but the list is read from the handle again here, so both the
  // range and the open flag are checked against its present content.
  if (!lastIndex_ || static_cast<std::size_t>(*lastIndex_) >= choices.size() ||
      !choices[static_cast<std::size_t>(*lastIndex_)].open) {
    floatText(c, "请选择一个副本");
    return;
  }
  team(c).createTeam(whileOpen(&CreateScreen::created),
                     choices[static_cast<std::size_t>(*lastIndex_)].id);
}

// Takes the client before closing, as the rest runs without the screen. RoomOpened is sent only
// when a room record came, so after an answer without one the lobby behind stays visible.
void CreateScreen::created() {
  Client& c = client();
  form->setVisible(false);
  close();
  if (!team(c).PepCopy_RoomData()) {
    c.log().line("team create: the answer came without the room; nothing opens");
    return;
  }
  team(c).lobbyChanges.notify(LobbyChange::RoomOpened);
  RoomScreen::PepsCopy_OpenRoom(c);
}

void CreateScreen::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::teamdungeon
