/*
 * Checks what a touch on a main-face icon, a press of the back key and the leaving of the game
 * lead to, against a simulated host and server. The touch tests swap openers for recorders before
 * the main face comes up, then read what opened from a list and the requests and host calls from
 * the harness journal. Those journal checks count from the last mark, so the mark must come before
 * the action under test. The back-key tests add login-gift records to the same set-up, while the
 * exit tests use a bare harness and look mainly at the order of the steps.
 */
#include "dispatch/icon_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/huodong_handle.h"
#include "core/treller.h"
#include "framework/feature_hooks.h"
#include "framework/openers.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "gift/gift_handle.h"
#include "gift/login_gift.h"
#include "harness.h"
#include "role/role_handle.h"
#include "mainface/mainface.h"
#include "network/codes.h"
#include "role/role_pack_handle.h"
#include "rolescreen/role_screen.h"
#include "gift/install.h"
#include "kit/openers.h"
#include "role/install.h"

namespace pilgrim::dispatch {
namespace {

using testing::Harness;
using testing::values;
using mainface::MfState;

// A main face with its bar in a chosen state, and every opener a row names recorded.
struct Touches {
  Harness h;
  // name and values of each named opener called
  std::vector<std::pair<std::string, List>> opened;

  // With `watchRole`, the role screen's opener is watched instead of opening the screen.
  explicit Touches(bool watchRole = true) {
    auto& openers = h.client.get<Openers>();
    // Only rows with neither an open function nor a registered opener get a recorder. The skipped
    // ones are judged by their effects: icon 31 leaves the list empty and shows up as a sent
    // task-list request.
    for (const DispatchRow& row : dispatchRows()) {
      // Built openers are reached through the registry and do what they do.
      if (row.open || openers.registered(row.opener)) continue;
      std::string name(row.opener);
      // The recorder keeps a pointer to this object, so a Touches must stay where it was built.
      // The name is copied because the loop's string ends with each pass.
      h.client.ops().define(name, [this, name](const List& a) -> Value {
        opened.emplace_back(name, a);
        return {};
      });
    }
    // The role icon reaches the role screen through the opener the role screen registers.
    if (watchRole) {
      openers.add(openers::Role_main, [this](std::int64_t page) {
        opened.emplace_back("Role_main", List{Value(page)});
      });
    }
    // The recharge icons reach the recharge centre's opener with the page they name.
    openers.add(openers::Recharge_Main,
                [this](std::optional<std::int64_t> page, std::optional<std::int64_t> player) {
                  // Only arguments that were given are stored, which tells a missing page from a
                  // real one: icon 2 records an empty list, icon 8 records 1 and icon 41 records
                  // 2.
                  List given;
                  if (page) given.push_back(Value(*page));
                  if (player) given.push_back(Value(*player));
                  opened.emplace_back("Recharge_Main", given);
                });
    h.entry("_initMainface", values(0, 1));
    h.wait(1);
  }
  MfState bar() { return h.client.get<mainface::Mainface>().mf_ecmove_icon().scaleState; }
  // Touch 11 starts the bar turning and half a second brings it to the open state. The assertion
  // returns from this helper alone, so the calling test still runs on.
  void openBar() {
    h.entry("_touchMainface", values(11));
    h.wait(0.5);
    ASSERT_EQ(bar(), MfState::MF_EXTEND_OVER);
  }
  // Clearing the list and setting the mark first limits the later checks to this touch, so a test
  // can touch twice without the first touch's openers or requests counting for the second.
  void touch(int id) {
    opened.clear();
    h.mark();
    h.entry("_touchMainface", values(id));
  }
  bool walkStopped() const { return !h.hostCalls("ExtensionLib.setHeroPathStop").empty(); }
};

enum class BarAt { Folded, Open, Opening };

// Each case states separately what opens, whether the walk stops and which request or screen
// results. Icon 32 shows the bar condition: it opens page 0 on a folded or an open bar and does
// nothing while the bar turns. Icon 31 needs the open bar, and its refused touch leaves the walk
// alone too.
TEST(IconDispatch, EachRowOpensUnderItsBarConditionAndStopsTheWalkAsItSays) {
  struct Case {
    int id;
    BarAt bar;
    const char* opener;  // "" nothing
    List values;
    bool walkStops;
    std::uint32_t sends = 0;  // a request the opener sends
    const char* shows = "";   // the screen a built opener opens
  };
  const Case cases[] = {
      {23, BarAt::Folded, "", {}, false},
      {23, BarAt::Opening, "", {}, false},
      {23, BarAt::Open, "", {}, true, messagecode::C_UI_VIEW_RANK_TYPES},
      {31, BarAt::Folded, "", {}, false},
      {31, BarAt::Open, "", {}, true, messagecode::C_UI_QUEST_GET_LIST},
      {32, BarAt::Folded, "Role_main", {Value(0)}, true},
      {32, BarAt::Opening, "", {}, false},
      {32, BarAt::Open, "Role_main", {Value(0)}, true},
      {2, BarAt::Opening, "Recharge_Main", {}, true},
      {8, BarAt::Folded, "Recharge_Main", {Value(1)}, true},
      {41, BarAt::Open, "Recharge_Main", {Value(2)}, true},
      // the own profile, built: its request goes out (the walk goes on)
      {36, BarAt::Folded, "", {}, false, messagecode::C_VIEW_MY_INFO},
      {46, BarAt::Open, "", {}, false, 0, "jjhd_01"},
      // the limited-time shop, built: its request goes out and the walk stops
      {57, BarAt::Folded, "", {}, true, messagecode::C_UI_VIEW_SHOP},
      {21, BarAt::Open, "", {}, false},
      {99, BarAt::Open, "", {}, false},
      {-1, BarAt::Folded, "", {}, false},
  };
  for (const auto& c : cases) {
    Touches t;
    if (c.bar == BarAt::Open) t.openBar();
    if (c.bar == BarAt::Opening) t.h.entry("_touchMainface", values(11));
    t.touch(c.id);
    EXPECT_TRUE(t.h.logged("mainface touch in: " + std::to_string(c.id))) << c.id;
    if (*c.opener) {
      ASSERT_EQ(t.opened.size(), 1u) << c.id;
      EXPECT_EQ(t.opened[0].first, c.opener) << c.id;
      EXPECT_EQ(t.opened[0].second, c.values) << c.id;
    } else {
      EXPECT_TRUE(t.opened.empty()) << c.id;
    }
    EXPECT_EQ(t.walkStopped(), c.walkStops) << c.id;
    // A sends of 0 means that the case makes no claim about requests, not that none may go out. An
    // empty shows likewise claims nothing about screens.
    if (c.sends) {
      EXPECT_EQ(t.h.sent(c.sends).size(), 1u) << c.id;
    }
    if (*c.shows) {
      EXPECT_TRUE(t.h.screen(c.shows)) << c.id;
    }
  }
}

// Each icon is touched while on and then while off. The first half proves that the icon works at
// all; without it a dead icon would pass. Being off must block the opener, the request and the
// stop of the walk together.
TEST(IconDispatch, AnIconTheServerTurnedOffOpensNothing) {
  struct Case {
    int id;
    const char* opener;  // what it opens while it is on ("" a typed opener that sends)
    std::uint32_t sends = 0;
  };
  const Case cases[] = {
      {31, "", messagecode::C_UI_QUEST_GET_LIST},  // the task list, on the open bar
      {32, "Role_main"},                           // the role, always on until turned off
      {53, "", messagecode::C_UI_VIEW_ALL_PETS},   // the pets, a typed opener that sends
      {54, "", messagecode::C_UI_VIEW_WELFARE},    // the welfare window, a typed opener that sends
  };
  for (const auto& c : cases) {
    Touches t;
    t.openBar();
    // The byte before the last is the icon id and the last is the switch: 1 turns the icon on, 0
    // turns it off.
    t.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(c.id).b(1));
    t.touch(c.id);
    ASSERT_EQ(t.opened.size(), *c.opener ? 1u : 0u) << c.id;
    if (c.sends) {
      ASSERT_EQ(t.h.sent(c.sends).size(), 1u) << c.id;
    }
    t.h.wait(2);
    t.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(c.id).b(0));
    t.touch(c.id);
    EXPECT_TRUE(t.opened.empty()) << c.id;
    if (c.sends) {
      EXPECT_TRUE(t.h.sent(c.sends).empty()) << c.id;
    }
    EXPECT_FALSE(t.walkStopped()) << c.id;
    EXPECT_TRUE(t.h.logged("icon " + std::to_string(c.id) + " is turned off")) << c.id;
  }
}

TEST(IconDispatch, TheBagIconOpensTheRoleScreenOnItsBagPageThroughItsQuickEntry) {
  // With false the role screen keeps its real opener, since this test looks for the widgets it
  // builds. A recorder would leave no screen to find.
  Touches t(false);
  t.touch(42);
  auto screen = rolescreen::RoleScreen::find(t.h.client);
  ASSERT_TRUE(screen) << "quick entry 2 opens the role screen";
  EXPECT_TRUE(t.h.widget("juese", "KXBackpackNew571")) << "on the bag page";
  EXPECT_FALSE(t.h.widget("juese", "ListScroll50")) << "the attributes page is not built";
  EXPECT_TRUE(t.opened.empty());
  EXPECT_TRUE(t.walkStopped());
}

// The second touch is dropped, neither queued nor turned into a reversal: half a second later the
// bar stands open. Only from that settled state does the next touch start folding it.
TEST(IconDispatch, TheToggleFoldsAndOpensTheBarButNotWhileItTurns) {
  Touches t;
  ASSERT_EQ(t.bar(), MfState::MF_CONTRACT_OVER);
  t.touch(11);
  EXPECT_EQ(t.bar(), MfState::MF_EXTEND_DING);
  t.touch(11);
  EXPECT_EQ(t.bar(), MfState::MF_EXTEND_DING) << "a touch while it opens does nothing";
  t.h.wait(0.5);
  EXPECT_EQ(t.bar(), MfState::MF_EXTEND_OVER);
  t.touch(11);
  EXPECT_EQ(t.bar(), MfState::MF_CONTRACT_DING);
  t.h.wait(0.5);
  EXPECT_EQ(t.bar(), MfState::MF_CONTRACT_OVER);
  EXPECT_FALSE(t.walkStopped());
}

// The second value given to _taskTrace is the quick entry that icon 15 follows. Entry 6 sends the
// task-list request and stops the walk, 0 opens nothing but still stops it, and -4 goes to the
// server with its sign and lets the hero walk on.
TEST(IconDispatch, TheTraceFollowsItsQuickEntryAndStopsTheWalkOnlyForOneOfZeroOrMore) {
  Touches t;
  t.touch(15);
  EXPECT_TRUE(t.opened.empty()) << "no trace yet";
  EXPECT_FALSE(t.walkStopped());

  // Quick entry 6 is the task list: it asks for the tasks.
  t.h.entry("_taskTrace", values(101, 6, "npc_01", 12, "去长安"));
  t.touch(15);
  EXPECT_EQ(t.h.sent(messagecode::C_UI_QUEST_GET_LIST).size(), 1u);
  EXPECT_TRUE(t.opened.empty());
  EXPECT_TRUE(t.walkStopped());

  t.h.entry("_taskTrace", values(101, 0, "npc_01", 12, "去长安"));
  t.touch(15);
  EXPECT_TRUE(t.opened.empty());
  EXPECT_TRUE(t.h.sent(messagecode::C_UI_QUEST_GET_LIST).empty());
  EXPECT_TRUE(t.walkStopped());

  t.h.entry("_taskTrace", values(101, -4, "npc_01", 12, "去长安"));
  t.touch(15);
  auto asked = t.h.sent(messagecode::C_UI_CLICKBESTRONGBUTTON);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]->values, (List{Value(-4)}));
  EXPECT_FALSE(t.walkStopped());
}

TEST(IconDispatch, LeavingTheDungeonAsksAndOnlyOkSends) {
  Touches t;
  t.touch(34);
  auto form = t.h.host.layouts().newestForm("querenjiemian");
  ASSERT_NE(form, nullptr);
  auto& text = static_cast<sim::Node&>(*Harness::byTag(form, 6)->getChildren().back());
  EXPECT_EQ(text.getString(), "是否确认离开当前副本？");
  EXPECT_EQ(text.spans[0].size, 25);
  EXPECT_FALSE(t.walkStopped());
  // Cancelling is tried first, and the mark dates from the touch, so a request sent by merely
  // opening the box would be caught here too.
  t.h.tap(*Harness::byTag(form, 5));  // cancel
  t.h.wait(1);
  EXPECT_TRUE(t.h.sent(messagecode::C_UI_EXIT_DUNGEON).empty());

  t.touch(34);
  t.h.tap(*Harness::byTag(t.h.host.layouts().newestForm("querenjiemian"), 4));  // OK
  t.h.wait(1);
  auto sent = t.h.sent(messagecode::C_UI_EXIT_DUNGEON);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0]->values.empty()) << "the request has no body";
}

TEST(IconDispatch, TheAutoMoveSwitchShowsThePicturesOfIconTableRow34) {
  // The table position and the icon id differ by one: row 34 holds idx 35. The expected pictures
  // are read from the row, so new picture numbers in the table do not break the test.
  const mainface::IconRow* row = mainface::iconRow(34);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->idx, 35);
  Touches t;
  t.touch(35);
  auto calls = t.h.hostCalls("MainFace.touchFubenAutoMove");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]->values, (List{Value(35), Value(row->imgId), Value(row->activeId)}));
  EXPECT_FALSE(t.walkStopped());
}

TEST(IconDispatch, TheStaminaPlusBuysEnergyAndLeavesTheHeroWalking) {
  Touches t;
  t.touch(4);
  EXPECT_EQ(t.h.sent(messagecode::C_UI_ADD_ENERGY).size(), 1u);
  EXPECT_FALSE(t.walkStopped());
}

// ---------------------------------------------------------------- the back key

// The login gifts the server pushed, and the login-gift screen the back key opens.
struct Gifts : Touches {
  // Counts openings made through the registered opener. openOffer calls the screen directly and
  // leaves the count alone, which tells the two ways apart.
  int offers = 0;

  Gifts() {
    // The own gift runs with three days left; another gift came last, so it is the one shown.
    pushOwn(0, 3);
    h.push(modcode::UI_TYPE_VIEW_LOGIN_PACKET, sim::PushWriter().b(2).h(1).h(2).b(0).b(1).b(5).b(1).b(1).b(1).b(0));
    Client* c = &h.client;
    h.client.get<Openers>().add(openers::KaifuGift_Open, [this, c](std::optional<ProxyPtr> parent) {
      ++offers;
      gift::LoginGiftScreen::KaifuGift_Open(*c, std::move(parent));
    });
  }
  // The days left and the fields after them are written only while finished is 0. Otherwise the
  // push ends after two bytes and left is ignored, as in pushOwn(1, 0).
  void pushOwn(int finished, int left) {
    sim::PushWriter w;
    w.b(0).b(finished);
    if (finished == 0) w.b(left).b(7).b(1).b(2).b(2).b(0).b(1).b(0);
    h.push(modcode::UI_TYPE_VIEW_LOGIN_PACKET, w);
  }
  gift::GiftHandle& gifts() { return h.client.get<gift::GiftHandle>(); }
  void enableGiftCentre() { h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(44).b(1)); }
  void openOffer() { gift::LoginGiftScreen::KaifuGift_Open(h.client, std::nullopt); }
  bool offerOpen() { return h.client.get<ScreenRegistry>().find(kLoginGiftScreen) != nullptr; }
  bool back() {
    h.mark();
    h.entry("_ExitGame_PopGift");
    return !h.hostCalls("ExtensionLib.openExitDialog").empty();
  }
};

// The first press has to switch from the other gift, which was shown last, to the own record, and
// it sets _OpenByExit. The second press closes the screen and clears that flag, so the third press
// meets the same conditions as the first and offers again.
TEST(BackKey, WithGiftsLeftItOffersClosesAndOffersAgain) {
  Gifts g;
  g.enableGiftCentre();
  EXPECT_FALSE(g.back());
  EXPECT_EQ(g.offers, 1);
  EXPECT_TRUE(g.offerOpen());
  EXPECT_EQ(g.gifts().shownKind(), 0) << "the own record is shown";
  EXPECT_EQ(g.gifts().GiftLoad()->_OpenByExit, true);

  EXPECT_FALSE(g.back()) << "the second press closes the offer without the exit dialog";
  EXPECT_FALSE(g.offerOpen());
  EXPECT_EQ(g.gifts().GiftLoad()->_OpenByExit, false);

  EXPECT_FALSE(g.back());
  EXPECT_EQ(g.offers, 2);
  EXPECT_TRUE(g.offerOpen());
}

// Each case starts with an own gift that is still running and lacks a condition for the offer. A
// missing record for icon 44 counts the same as one that turns it off: the dialog opens at once.
TEST(BackKey, GoesToTheExitDialogWheneverNoOfferIsDue) {
  struct Case {
    const char* what;
    std::function<void(Gifts&)> setup;
  };
  const Case cases[] = {
      {"the loading cover", [](Gifts& g) {
         g.enableGiftCentre();
         g.h.host.gameCore().state = 13;
       }},
      {"the gift centre has no record", [](Gifts&) {}},
      {"the gift centre is off", [](Gifts& g) {
         g.h.push(modcode::UI_TYPE_MF_ICON_VIS, sim::PushWriter().b(1).b(44).b(0));
       }},
      {"no main face", [](Gifts& g) {
         g.enableGiftCentre();
         g.h.host.faces().setPresent(false);
       }},
      {"the login gift has run out", [](Gifts& g) {
         g.enableGiftCentre();
         g.pushOwn(1, 0);
       }},
      {"no day is left", [](Gifts& g) {
         g.enableGiftCentre();
         g.pushOwn(0, 0);
       }},
      {"no own record", [](Gifts& g) {
         g.enableGiftCentre();
         g.h.entry("ClearScriptDataTable");
       }},
  };
  for (const auto& c : cases) {
    Gifts g;
    c.setup(g);
    EXPECT_TRUE(g.back()) << c.what;
    EXPECT_EQ(g.offers, 0) << c.what;
  }
}

// The screen is open as it is before the second press in the test above, but the back key did not
// open it. The key must therefore leave it up and go on to the dialog.
TEST(BackKey, AnOfferOpenedElsewhereStaysAndTheExitDialogOpens) {
  Gifts g;
  g.enableGiftCentre();
  g.openOffer();
  ASSERT_TRUE(g.offerOpen());
  EXPECT_TRUE(g.back());
  EXPECT_TRUE(g.offerOpen());
  EXPECT_EQ(g.offers, 0);
}

// ---------------------------------------------------------------- leaving the game

TEST(ExitGame, LeavesInItsNineStepsWithTheHeroPosition) {
  Harness h;
  h.host.ext().heroX = 1234;
  h.host.ext().heroY = -5;
  auto& registry = h.client.get<ScreenRegistry>();
  auto menu = h.client.get<Screens>().openForm("xitongcaidan").proxy;
  ASSERT_NE(menu, nullptr);
  h.client.get<activity::HuodongHandle>().onEmptied(
      [&](activity::Emptying) { h.client.log().line("activity data emptied"); });
  // The escort's and the guild's own steps are at places 5 and 6: a step added after each at its
  // place runs right after it.
  h.client.get<Resets>().add(Reset::GameExit, 5, [&] { h.client.log().line("escort state emptied"); });
  h.client.get<Resets>().add(Reset::GameExit, 6, [&] { h.client.log().line("guild data emptied"); });
  h.mark();
  // The layer closes no screen one by one: the menu's form is still up when the host is told to
  // go back to the login road, which takes it down.
  const host::WidgetPtr menuForm = menu->form;
  // Starts as false and is set only inside the host call, so the check below also fails if that
  // call never comes.
  bool upWhenTold = false;
  h.host.journal().setListener([&](const sim::JournalEntry& e) {
    if (e.kind == sim::JournalEntry::Kind::Host && e.what == "CGame.ChangeRoleSucc") {
      upWhenTold = menuForm->isLive();
    }
  });
  h.client.get<IconDispatch>().exitGameLand();
  // The listener refers to locals of this test, so it is taken off as soon as the exit has run.
  h.host.journal().setListener({});

  std::vector<std::string> seen;
  // All log lines and requests are kept but only two of the host calls. An extra log line or
  // request fails the comparison, while some other host call does not disturb it.
  for (auto* e : h.since()) {
    using K = sim::JournalEntry::Kind;
    if (e->kind == K::Log) seen.push_back(e->what);
    if (e->kind == K::Sent) seen.push_back("sent");
    if (e->kind == K::Host && (e->what == "CGame.ChangeRoleSucc" || e->what == "CGame.gameGuideFinish"))
      seen.push_back(e->what);
  }
  // The guide's stop tells the host the guide has finished.
  EXPECT_EQ(seen, (std::vector<std::string>{"activity data emptied",
                                            "EXIT GAME SEND!", "sent",
                                            "escort state emptied",
                                            "guild data emptied",
                                            "CGame.gameGuideFinish",
                                            "EXIT GAME OVER", "CGame.ChangeRoleSucc"}));
  auto sent = h.sent(messagecode::C_EXIT_GAME_SERVER);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(1234), Value(-5)}));
  EXPECT_TRUE(registry.open.empty());
  EXPECT_TRUE(upWhenTold) << "the screens are not closed one by one";
  EXPECT_TRUE(h.sounds().empty()) << "no close sound";
  EXPECT_TRUE(menu->wiped()) << "nothing the menu held outlives the exit";
  EXPECT_FALSE(menuForm->isLive()) << "the host took the game's screens down";
  // The answer is not awaited: its completion changes nothing.
  h.mark();
  // The host was already told to change roles above; after the new mark, an empty list shows that
  // the late answer does not repeat it.
  h.complete(messagecode::C_EXIT_GAME_SERVER);
  EXPECT_TRUE(h.hostCalls("CGame.ChangeRoleSucc").empty());
}

TEST(ExitGame, DropsTheBagAndRoleRecordsFirst) {
  Harness h;
  sim::PushWriter bag;
  bag.b(1).b(0).b(2).h(60).s("蟠桃").b(1).i(20).h(1).h(3).b(1).b(1).w("吃了长生不老");
  h.push(modcode::PACKMOD, bag);
  auto& pack = h.client.get<role::RolePackHandle>();
  ASSERT_TRUE(pack.holdsRecords());
  // Starts as true, so a hook that never runs fails the test instead of passing it.
  bool bagWhenActivityCleared = true;
  h.client.get<activity::HuodongHandle>().onEmptied(
      [&](activity::Emptying) { bagWhenActivityCleared = pack.holdsRecords(); });
  h.client.get<IconDispatch>().exitGameLand();
  EXPECT_FALSE(pack.holdsRecords());
  EXPECT_FALSE(bagWhenActivityCleared) << "the bag goes before the activity state";
}

// Three ways out must end in the same exit. Asking for exactly one request and one host call also
// catches a path that leaves twice.
TEST(ExitGame, EveryCallerSendsTheExitRequest) {
  struct Case {
    const char* what;
    std::function<void(Harness&)> leave;
  };
  const Case cases[] = {
      {"the change of account", [](Harness& h) { h.entry("changeGameAccount", values(1)); }},
      {"the server-closed tip", [](Harness& h) {
         h.entry("logintip_main", values(0));
         // The tip waits in a confirmation box, so the exit starts only with its OK button, tag 4.
         h.tap(*Harness::byTag(h.host.layouts().newestForm("querenjiemian"), 4));
         h.wait(1);
       }},
      {"the system menu", [](Harness& h) {
         h.client.ops().call("systemMenus");
         ASSERT_TRUE(h.tap("xitongcaidan", "backToland_Widget_Event_TouchUpInside"));
       }},
  };
  for (const auto& c : cases) {
    Harness h;
    h.mark();
    c.leave(h);
    EXPECT_EQ(h.sent(messagecode::C_EXIT_GAME_SERVER).size(), 1u) << c.what;
    EXPECT_EQ(h.hostCalls("CGame.ChangeRoleSucc").size(), 1u) << c.what;
  }
}

}  // namespace
}  // namespace pilgrim::dispatch
