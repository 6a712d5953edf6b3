/*
 * Draws two lists from the data AroundHandle holds, one of players and one of NPCs, and turns
 * touches on them into page requests, an action menu or a walk. Opening resets the paging state,
 * fills both lists and then moves parts of the rows into batches. A tap relies on two events: the
 * list's index event stores the row in p_index_ or n_index_, and the row button's handler uses
 * that index to find the record. Row positions and positions in around_data() must therefore stay
 * the same.
 */
#include "playerinfo/around_screen.h"

#include <array>
#include <string>
#include <utility>

#include "framework/batch_tools.h"
#include "framework/countdown.h"
#include "framework/data_source_settor.h"
#include "framework/effects/effects.h"
#include "framework/effects/picture_service.h"
#include "framework/widgets/lists.h"
#include "kit/menu_target.h"

namespace pilgrim::playerinfo {

namespace {

using M = layouts::zhouwei_main;
using P = layouts::zhouwei_liebiao1;
using N = layouts::zhouwei_liebiao2;

constexpr float kPullPastEnd = 5;  // points the list's content stands past its end
constexpr int kDropIn = 6;         // the first rows that drop in
constexpr int kNoVip = 434;        // "ui"
constexpr int kMarkOne = 338, kMarkThree = 404;           // "ui"
constexpr int kRowNormal = 336, kRowChosen = 337;         // "ui"
constexpr int kNpcBadge = 408;                            // "ui"
// Indexed by the NPC's type minus 1, so type 2 reads entry 1, pictures 405 and 412. A further type
// needs an entry here and a wider range test in drawNpc.
constexpr std::array<std::array<int, 2>, 2> kNpcButtons{{{406, 413}, {405, 412}}};  // kinds 1, 2
constexpr int kGold = 0xFFD700;
constexpr float kFigureScale = 0.73f, kFigureDy = -3;

struct SceneBadge {
  std::string_view scene;
  int picture;
};
// The names are compared byte for byte with the host's scene name, so this file's encoding must
// match the host's. The size is written out: a new scene has to raise it, or the table does not
// compile.
constexpr std::array<SceneBadge, 6> kSceneBadges{{{"傲来村", 322},
                                                  {"灵山", 323},
                                                  {"宝象国", 324},
                                                  {"女儿国", 325},
                                                  {"车迟国", 326},
                                                  {"长安", 327}}};

AroundHandle& around(Client& c) { return c.get<AroundHandle>(); }

}  // namespace

// Looks for the whole name, so "长安" gives 327 while a longer name that merely contains it gives
// none.
std::optional<int> sceneBadge(const std::string& scene) {
  for (const auto& b : kSceneBadges) {
    if (b.scene == scene) return b.picture;
  }
  return std::nullopt;
}

void AroundScreen::bind(Binder<AroundScreen, Layout>& b) {
  // The five events share one handler, which ignores the event and looks only at how far the list
  // stands past its end. The lock set there keeps one gesture from asking for several pages.
  for (auto ev : {TouchEvent::Down, TouchEvent::DragInside, TouchEvent::DragOutside,
                  TouchEvent::UpInside, TouchEvent::UpOutside}) {
    b.touch(M::ListScroll20, ev, "AroundPlayer_List_Scroll", &AroundScreen::onPlayersTouched);
  }
  b.listIndex(M::ListScroll20, "AroundPlayer_List_Selected", &AroundScreen::onPlayerSelected);
  b.listIndex(M::ListScroll43, "AroundNPC_List_Selected", &AroundScreen::onNpcSelected);
  b.touch(M::KXWidget2, TouchEvent::UpInside, "Around_Close", &AroundScreen::onClose);
}

// Bound for each row form as the list is filled. The event taken is the one without a drag, so
// scrolling the list by a row's button does not open the menu.
void AroundScreen::bindPlayerRow(Binder<AroundScreen, PlayerRow>& b) {
  b.touch(P::KXWidget36, TouchEvent::DownUpNoDrag, "AroundPlayer_View", &AroundScreen::onPlayer);
}

void AroundScreen::bindNpcRow(Binder<AroundScreen, NpcRow>& b) {
  b.touch(N::KXWidget73, TouchEvent::DownUpNoDrag, "AroundNPC_view", &AroundScreen::onNpc);
}

void AroundScreen::Around_main(Client& client) { open(client); }

void AroundScreen::onOpen() {
  p_index_ = n_index_ = 0;
  // Page 1 is already in around_data() when the screen opens, so the first pull asks for page 2.
  count_ = 1;
  ifRefresh_ = false;
  lockTicks_ = 0;
  // Stopped here so that no tick of an earlier opening counts towards this one's lock.
  pullLock_.stop();
  host::MainFace* face = client().host().mainface().getMainFace();
  // Without a main face the scene counts as one without a badge, and the picture is set to none
  // below.
  const std::optional<int> badge = face ? sceneBadge(face->getSceneName()) : std::nullopt;
  if (badge) {
    lists::showPicture(*w(M::KXWidget13), "ui", *badge);
  } else {
    lists::showPicture(*w(M::KXWidget13), std::nullopt);
  }
  const AroundData& data = around(client()).around_data();
  auto players = w(M::ListScroll20);
  lists::fillRows<PlayerRow>(client(), *players, static_cast<int>(data.player.size()),
                             [this](const FormOf<PlayerRow>& row, int i) {
                               bindForm(client(), row, self(), &AroundScreen::bindPlayerRow);
                               drawPlayer(row, i);
                             });
  client().get<Effects>().ListStepwiseAppear(players.ptr(), kDropIn);
  auto npcs = w(M::ListScroll43);
  lists::fillRows<NpcRow>(client(), *npcs, static_cast<int>(data.npc.size()),
                          [this](const FormOf<NpcRow>& row, int i) {
                            bindForm(client(), row, self(), &AroundScreen::bindNpcRow);
                            drawNpc(row, i);
                          });
  lists::ListSlideControl(*npcs);
  auto& batches = client().get<BatchTools>();
  batches.addBatchByTags(batches.obtainNewBatch(this), form,
                         {M::KXWidget1.desc(), M::KXWidget3.desc(), M::KXWidget8.desc(),
                          M::KXWidget12.desc(), M::KXWidget9.desc(), M::KXWidget533.desc(),
                          M::KXWidget2.desc(), M::KXWidget4.desc(), M::KXWidget5.desc()},
                         w(M::KXWidget1).ptr());
  // Must follow both fills, because it walks the rows they made. Rows that pageArrived adds later
  // do not pass through it.
  batchRows();
}

// At opening: each player row's button and mark in the shared batches (24 rows to a batch, four
// nodes counted a row), and the NPC rows' pictures in one batch, each under its list's rows.
void AroundScreen::batchRows() {
  constexpr int kNodesAPlayer = 4;
  auto& batches = client().get<BatchTools>();
  auto players = w(M::ListScroll20).ptr();
  batches.visitList(players, [&](const host::WidgetPtr& row, int i, int) {
    // playerBatches_ is handed to each call so that neighbouring rows can share a batch. The
    // callback makes a batch a child of the list itself, so that it scrolls with the rows.
    auto batch = batches.obtainPartBatch(i, kNodesAPlayer, *this, playerBatches_,
                                         [&](const host::WidgetPtr& b) { players->addChild(b, -1); });
    FormOf<P> r(row);
    batches.addBatchByNodes(batch, {r.w(P::KXWidget36).ptr(), r.w(P::KXWidget42).ptr()});
  });
  auto npcs = w(M::ListScroll43).ptr();
  std::vector<host::WidgetPtr> pictures;
  batches.visitList(npcs, [&](const host::WidgetPtr& row, int, int) {
    FormOf<N> r(row);
    pictures.push_back(r.w(N::KXWidget314).ptr());
    pictures.push_back(r.w(N::KXWidget73).ptr());
    pictures.push_back(r.w(N::KXWidget32).ptr());
  });
  // The pictures of all the rows are collected first so that one batch takes them together; a
  // scene without NPCs asks for no batch.
  if (!pictures.empty()) batches.addBatchByNodes(batches.obtainNewBatch(this), pictures, npcs);
}

// Fills one row from the record at the same position. An index outside the current data leaves the
// row as the form made it.
void AroundScreen::drawPlayer(const FormOf<PlayerRow>& row, int index) {
  const auto& all = around(client()).around_data().player;
  if (index < 0 || index >= static_cast<int>(all.size())) return;
  const NearbyPlayerRecord& p = all[static_cast<std::size_t>(index)];
  client().get<UpLoadManager>().addNodePic(p.head, row.w(P::KXWidget37).ptr(),
                                           std::string(P::name));
  row.w(P::KXLabel39)->setString(p.name);
  row.w(P::KXLabel40)->setString(p.level);
  row.w(P::KXLabel41)->setString(p.school);
  auto number = row.w(P::KXBMPLabel41);
  // vipLevel decides between the two looks and vip is only the text shown: a level of 0 or below
  // hides the number and puts up the no-VIP picture.
  if (p.vipLevel <= 0) {
    lists::showPicture(*row.w(P::KXWidget20), "ui", kNoVip);
    number->setVisible(false);
  } else {
    number->setVisible(true);
    number->setString(p.vip);
  }
  auto mark = row.w(P::KXWidget42);
  // Only 0, 1 and 3 change the mark; a flag of 2, for example, leaves it untouched.
  switch (p.flag) {
    case 0: mark->setVisible(false); break;
    case 1: lists::showPicture(*mark, "ui", kMarkOne); break;
    case 3: lists::showPicture(*mark, "ui", kMarkThree); break;
    default: break;  // the row form's own picture
  }
}

void AroundScreen::drawNpc(const FormOf<NpcRow>& row, int index) {
  const auto& all = around(client()).around_data().npc;
  if (index < 0 || index >= static_cast<int>(all.size())) return;
  const NearbyNpcRecord& n = all[static_cast<std::size_t>(index)];
  auto name = row.w(N::KXLabel72);
  name->setString(n.name);
  row.w(N::KXLabel77)->setString(n.desc);
  // Type 0 ends in this branch with its figure; the badge and the gold name further down are for
  // the other types.
  if (n.type == 0) {
    // An actor name that does not pass the check gets no figure, but the row keeps its name and
    // description.
    if (acceptPlainName(client(), "nearby NPC figure", n.actor)) {
      client().get<Effects>().SetRoleSkeletonPicture(row.w(N::KXWidget74).ptr(), n.actor, 1,
                                                     kFigureScale, 0, kFigureDy);
    }
    return;
  }
  // The test also keeps the index into kNpcButtons at 0 or 1. A type of 5 keeps the form's own
  // button and still gets the badge and the gold name.
  if (n.type == 1 || n.type == 2) {
    const auto& looks = kNpcButtons[static_cast<std::size_t>(n.type - 1)];
    lists::setBtnBackground(row.w(N::KXWidget73).get(), looks[0], looks[1]);
  }
  lists::showPicture(*row.w(N::KXWidget314), "ui", kNpcBadge);
  lists::showText(*name, n.name, kGold);
}

// Asks for the next page when the list is pulled past its end. The cheap tests come first because
// this runs on each of the bound touch events.
void AroundScreen::onPlayersTouched(host::WidgetEvent) {
  if (ifRefresh_) return;
  auto players = w(M::ListScroll20);
  if (players->getContentOffset().y < kPullPastEnd) return;
  // A page without players ends the pulling until the screen opens again.
  if (around(client()).around_data().size < 1) return;
  // Locked before the request goes out, so the remaining events of the same gesture return at the
  // top.
  ifRefresh_ = true;
  lockTicks_ = 0;
  // The lock is the screen's: it ends with it, whatever the answer.
  pullLock_.startCounting(1.0, whileOpen(&AroundScreen::pullTick));
  // Counted when the page is asked for, not when it arrives: the first pull sends 2, the next one
  // 3.
  ++count_;
  // Taken before the request because the answer joins its players to the same vector. With 20
  // players now and 28 on arrival, pageArrived finds 8 new rows.
  const int before = static_cast<int>(around(client()).around_data().player.size());
  around(client()).ToGetAroundData(whileOpen(&AroundScreen::pageArrived, before), count_);
}

// Ticks 1 to 4 only count; the fifth lifts the lock and stops the timer. The arrival of the page
// plays no part, so a quick answer does not shorten the wait and a missing one does not prolong
// it.
void AroundScreen::pullTick(std::int64_t) {
  if (++lockTicks_ < kPullLockTicks) return;
  ifRefresh_ = false;
  pullLock_.stop();
}

void AroundScreen::pageArrived(int before) {
  const auto& all = around(client()).around_data().player;
  auto players = w(M::ListScroll20);
  const int added = static_cast<int>(all.size()) - before;
  // A page that brought nobody leaves the rows and the scroll position alone.
  if (added <= 0) return;
  lists::refillRows<PlayerRow>(
      client(), *players, static_cast<int>(all.size()),
      [this](const FormOf<PlayerRow>& row) {
        bindForm(client(), row, self(), &AroundScreen::bindPlayerRow);
      },
      [this, before](const FormOf<PlayerRow>& row, int i) {
        // Rows below `before` are not drawn again; only the new positions are filled from their
        // records.
        if (i >= before) drawPlayer(row, i);
      });
  // The rows seen before stay where they were; the new ones lie just below.
  auto first = lists::getNodeByIndex(*players, 0);
  const float rowHeight = first ? first->getContentSize().height : 0;
  // An offset of 0 shows the list's end, so going down by the height of the new rows brings the
  // old end back into view. With rows 60 high and 8 added, y becomes -480. The first row's height
  // stands for all of them, and an empty list gives 0.
  players->setContentOffset({0, -rowHeight * static_cast<float>(added)});
}

// A negative index becomes 0. The upper end is not checked here but in onPlayer and onNpc, against
// the data at the time of the tap.
void AroundScreen::onPlayerSelected(host::WidgetEvent ev) { p_index_ = std::max(0, ev.index); }
void AroundScreen::onNpcSelected(host::WidgetEvent ev) { n_index_ = std::max(0, ev.index); }

void AroundScreen::onPlayer(host::WidgetEvent ev) {
  const auto& all = around(client()).around_data().player;
  if (p_index_ >= static_cast<int>(all.size())) return;
  const NearbyPlayerRecord& p = all[static_cast<std::size_t>(p_index_)];
  auto node = lists::getNodeByIndex(*w(M::ListScroll20), p_index_);
  // The record and its row node are looked up separately, and the menu needs both: the record for
  // its target, the node for the button.
  if (!node) return;
  auto button = FormOf<PlayerRow>(node).w(P::KXWidget36);
  // The chosen look goes on the button first; the normal one travels with the menu target beside
  // the button.
  const lists::StatePair looks{pictureValue("ui", kRowNormal), pictureValue("ui", kRowChosen)};
  lists::setBtnAniState(client(), *button, looks, 2);
  client().get<kit::ActionMenu>().popMenuForm(
      self(),
      kit::MenuTarget{.id = p.id,
                      .name = p.name,
                      .level = p.level,
                      .button = button.ptr(),
                      .normalLook = looks.normal_state},
      nearbyPlayerActions(), ev.x, ev.y);
}

// Hands the host the coordinates the push gave for the NPC and closes at once, without waiting for
// the hero to arrive.
void AroundScreen::onNpc(host::WidgetEvent) {
  const auto& all = around(client()).around_data().npc;
  if (n_index_ >= static_cast<int>(all.size())) return;
  const NearbyNpcRecord& n = all[static_cast<std::size_t>(n_index_)];
  client().host().extension().setHeroToMove(n.x, n.y);
  close();
}

void AroundScreen::onClose(host::WidgetEvent) { close(); }

}  // namespace pilgrim::playerinfo
