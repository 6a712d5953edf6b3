// The login road end to end in the headless host: the login screen and its server list, the
// server select, account management, registration, role choice and creation.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "framework/effects/dump_tools.h"
#include "framework/screen_registry.h"
#include "harness.h"
#include "login/login_handle.h"
#include "layouts/denglu2.h"
#include "layouts/denglu_liebiao1.h"
#include "layouts/denglu_liebiao2.h"
#include "layouts/denglu_liebiao3.h"
#include "layouts/denglu_xuanjiang.h"
#include "layouts/fuwuqi2.h"
#include "layouts/guanli.h"
#include "layouts/xzjs.h"
#include "layouts/xzjs_liebiao.h"
#include "layouts/zhuce.h"
#include "layouts/querenjiemian.h"
#include "login/login_screens.h"
#include "network/codes.h"

namespace pilgrim::login {
namespace {

using testing::Harness;
using sim::JournalEntry;

// Each test gets a fresh client and host from its own harness. The helpers address widgets by
// layout constants, and floats collects the short messages the client shows, in order.
struct LoginRoad : ::testing::Test {
  Harness h;
  std::vector<std::string> floats;

  void SetUp() override {
    h.client.setObserver([this](std::string_view what, const List& v) {
      // A message without arguments is stored as an empty text, so the number of entries still
      // matches the number of messages.
      if (what == "float") floats.push_back(v.empty() ? "" : v[0].as_text());
    });
  }
  // The texts of the confirm dialogs on screen, oldest first.
  std::vector<std::string> tips() {
    std::vector<std::string> out;
    for (const auto& c : h.host.windows().getUiRoot()->getChildren()) {
      auto n = std::static_pointer_cast<sim::Node>(c);
      // Forms that are no longer live can still be among the root's children and must not count as
      // dialogs on screen.
      if (!n->isLive() || n->getXmlName() != "querenjiemian") continue;
      auto text = widgetIn(n, layouts::querenjiemian::KXWidget351);
      // The message is read from the last child of the text widget. A dialog without one yields an
      // empty text, so the result keeps one entry for each dialog.
      out.push_back(text && !text->getChildren().empty() ? text->getChildren().back()->getString()
                                                         : "");
    }
    return out;
  }
  // Answers the newest confirm dialog with OK or Cancel and lets it close.
  void answer(bool ok) {
    auto dialog = h.host.layouts().newestForm("querenjiemian");
    ASSERT_TRUE(dialog);
    auto button = widgetIn(dialog, ok ? layouts::querenjiemian::KXWidget3
                                      : layouts::querenjiemian::KXWidget5);
    ASSERT_TRUE(button);
    h.tap(static_cast<sim::Node&>(*button));
    h.wait(1);
  }

  // Returns an empty pointer for a screen that is not open, which is how the tests ask whether a
  // screen is there.
  ProxyPtr open(const std::string& name) { return h.client.get<ScreenRegistry>().find(name); }
  // A widget of an open screen by its layout's constant.
  template <class L>
  host::WidgetPtr at(const WidgetName<L>& w) {
    // The screen name comes from the widget constant's own layout type, so a test cannot pair a
    // widget with the wrong screen. A closed screen gives null.
    auto p = open(std::string(L::name));
    return p ? widgetIn(p->form, w) : nullptr;
  }
  template <class L>
  sim::Node& node(const WidgetName<L>& w) {
    // Needs an open screen that holds the widget: the expectation only names what is missing, and
    // the reference is taken right after it.
    auto n = std::static_pointer_cast<sim::Node>(at(w));
    EXPECT_TRUE(n) << L::name << " " << w.name;
    return *n;
  }
  template <class L>
  void tap(const WidgetName<L>& w, int event = 3) {
    h.tap(node(w), event);
  }
  template <class L>
  void input(const WidgetName<L>& w, const std::string& text) {
    auto& n = node(w);
    // Setting the text and firing the TextField event together act as finished typing. Tests that
    // call setString alone change the text without telling the screen.
    n.setString(text);
    n.fire(host::EventKind::TextField, 0, {});
  }
  // Row r of a list of an open screen.
  template <class L>
  sim::Node& row(const WidgetName<L>& list, int r) {
    // Rows count from 0.
    auto n = std::static_pointer_cast<sim::Node>(node(list).getNodeByIndex(r));
    EXPECT_TRUE(n) << "row " << r;
    return *n;
  }
  // A widget of row r, by the row layout's constant.
  template <class L, class R>
  sim::Node& cell(const WidgetName<L>& list, int r, const WidgetName<R>& w) {
    auto n = std::static_pointer_cast<sim::Node>(widgetIn(row(list, r).shared_from_this(), w));
    EXPECT_TRUE(n) << R::name << " " << w.name;
    return *n;
  }
  // The name input that role creation puts into its holder.
  host::WidgetPtr nameInput() {
    auto holder = at(layouts::denglu_xuanjiang::KXWidget239);
    if (!holder) return nullptr;
    // The input is created at run time and has no layout constant, so it is found by its class
    // name among the holder's children.
    for (const auto& c : holder->getChildren()) {
      if (c->getClassName() == "MultiLineTextInput") return c;
    }
    return nullptr;
  }
  void serverList(int n, int lastState = 2) {
    // Replaces the host's list with ids 1001 to 1000 + n, named 区1 to 区n. All have state 2 except
    // the last, which takes lastState, so a test can make the last server the new one.
    h.host.servers().servers.clear();
    for (int i = 1; i <= n; ++i) {
      h.host.servers().servers.push_back(
          {1000 + i, "区" + std::to_string(i), i == n ? lastState : 2, 0, {}});
    }
    // The client learns of the changed list only through this entry; filling the host's vector
    // alone shows nothing.
    h.entry("callbackServerList");
  }
  // Counts the requests since the last h.mark(), so a test marks right before the span it
  // measures.
  int requestsForList() { return static_cast<int>(h.hostCalls("ServerList.refreshServerList").size()); }
  LoginHandle& handle() { return h.client.get<LoginHandle>(); }
};

TEST_F(LoginRoad, FirstOpeningPlaysTheMusicFetchesTheListAndAsksEvery30sWhileOpen) {
  h.mark();
  h.entry("fm_MainOpen");
  ASSERT_TRUE(open("denglu2"));
  auto s = h.sounds();
  EXPECT_NE(std::find(s.begin(), s.end(), "ffyy"), s.end());
  // The child with tag 100 is the sign that the list is still being fetched; it has to be there as
  // long as no list has arrived.
  auto fetching = at(layouts::denglu2::KXWidget155)->getChildren();
  bool shown = false;
  for (auto& c : fetching) {
    if (c->getTag() == 100) shown = true;
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(requestsForList(), 1);
  h.mark();
  // Stops just short of the 30 seconds; the next wait goes past them to 30.1.
  h.wait(29.9);
  EXPECT_EQ(requestsForList(), 0);
  h.wait(0.2);
  EXPECT_EQ(requestsForList(), 1);
  // A second full round proves that the countdown starts again after it has fired once.
  h.wait(30);
  EXPECT_EQ(requestsForList(), 2);
  // Away to account management: the countdown ends with the screen.
  tap(layouts::denglu2::KXWidget55);
  EXPECT_FALSE(open("denglu2"));
  h.mark();
  // Ninety seconds would hold three more requests if the countdown outlived its screen.
  h.wait(90);
  EXPECT_EQ(requestsForList(), 0);
}

TEST_F(LoginRoad, TheServerLineShowsTheChosenServerAndItsState) {
  h.entry("fm_MainOpen");
  // State 4 brings both a text and a colour: the label's colour 0xFD8CEC is compared below as its
  // three bytes.
  h.host.servers().servers = {{7, "花果山", 4, 0, {}}};
  h.entry("callbackServerList");
  EXPECT_EQ(at(layouts::denglu2::KXLabel156)->getString(), "点击换区");
  EXPECT_EQ(at(layouts::denglu2::KXLabel157)->getString(), "花果山");
  EXPECT_EQ(at(layouts::denglu2::KXLabel158)->getString(), "预留");
  EXPECT_EQ(at(layouts::denglu2::KXLabel158)->getColor(), (host::Color3{0xFD, 0x8C, 0xEC}));
  // The arrival of a list takes the fetching sign away again.
  for (auto& c : at(layouts::denglu2::KXWidget155)->getChildren()) EXPECT_NE(c->getTag(), 100);
}

// The login road's state tells its screens of a new list; a screen that has closed is not drawn.
TEST_F(LoginRoad, ANewListRedrawsTheOpenLoginScreensOnly) {
  // Both screens are opened before the list changes, so a single callback has to reach each of
  // them.
  h.entry("fm_MainOpen");
  serverList(3);
  tap(layouts::denglu2::KXWidget155);
  ASSERT_TRUE(open("fuwuqi2"));
  EXPECT_EQ(node(layouts::fuwuqi2::ListScroll74).getListNodeCount(), 1);
  // The select screen places four servers in a row: three need one row, six need two.
  serverList(6);  // the list grows while both screens are open
  EXPECT_EQ(node(layouts::fuwuqi2::ListScroll74).getListNodeCount(), 2);
  EXPECT_EQ(at(layouts::denglu2::KXLabel157)->getString(), "区1");

  // The label is held from before the closing, since at() finds nothing on a closed screen.
  auto closedLabel = at(layouts::denglu2::KXLabel157);
  tap(layouts::fuwuqi2::KXWidget70);
  tap(layouts::denglu2::KXWidget55);  // away to account management
  ASSERT_FALSE(open("denglu2"));
  h.mark();
  h.host.servers().servers = {{7, "花果山", 2, 0, {}}};
  h.entry("callbackServerList");
  // The new list did reach the login state, so the old text on the held label really means that
  // nobody drew it.
  ASSERT_EQ(handle().serverdata()->chosen()->name, "花果山");
  EXPECT_EQ(closedLabel->getString(), "区1") << "a closed screen is not drawn";
  EXPECT_EQ(requestsForList(), 0);
  // Closing a screen must also end its following of the changes; a leftover follower would be
  // called for a screen that is gone.
  EXPECT_EQ(handle().changes.followers(), 0u);
}

// The known list is shown without waiting for the answer to the new request.
TEST_F(LoginRoad, ASecondOpeningWithAListShowsItAndAsksAtOnce) {
  h.entry("fm_MainOpen");
  serverList(3);
  h.mark();
  h.entry("fm_MainOpen");
  EXPECT_EQ(requestsForList(), 1);
  EXPECT_EQ(at(layouts::denglu2::KXLabel157)->getString(), "区1");
}

// The first opening skips its request when a list is already there, but the countdown still
// starts: the first request comes after 30 seconds.
TEST_F(LoginRoad, AListKnownBeforeTheFirstOpeningShowsAtOnceWithoutAsking) {
  h.host.servers().servers = {{7, "花果山", 2, 0, {}}};
  h.entry("callbackServerList");
  h.mark();
  h.entry("fm_MainOpen");
  EXPECT_EQ(requestsForList(), 0);
  EXPECT_EQ(at(layouts::denglu2::KXLabel157)->getString(), "花果山");
  h.wait(30.1);
  EXPECT_EQ(requestsForList(), 1);
}

TEST_F(LoginRoad, TheWayBackFromAccountManagementIsNoFullOpening) {
  h.entry("fm_MainOpen");
  tap(layouts::denglu2::KXWidget55);
  // Marked before the way back, so the music and skeletons of the first opening are not counted.
  h.mark();
  tap(layouts::guanli::KXWidget35);
  ASSERT_TRUE(open("denglu2"));
  auto sounds = h.sounds();
  EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "ffyy"), sounds.end());
  EXPECT_EQ(h.hostCalls("SkeletonPlayer.createInUI").size(), 1u);  // the logo, no clouds
  EXPECT_FLOAT_EQ(at(layouts::denglu2::KXWidget52)->getScaleX(), 1.1f);
}

// State 5 stops the start before the host is called, and the server's own notice is the dialog's
// text.
TEST_F(LoginRoad, MaintenanceRefusesToStartWithItsNotice) {
  h.host.accounts().add("wukong", "jgb12345", 0);
  h.entry("fm_MainOpen");
  h.host.servers().servers = {{7, "花果山", 5, 0, "停服维护至十点"}};
  h.entry("callbackServerList");
  h.mark();
  tap(layouts::denglu2::KXWidget54);
  EXPECT_EQ(tips(), std::vector<std::string>{"停服维护至十点"});
  EXPECT_TRUE(h.hostCalls("ScriptLib.doStartgame").empty());
  // The same state without a notice must fall back to a general text.
  h.host.servers().servers = {{7, "花果山", 5, 0, {}}};
  h.entry("callbackServerList");
  tap(layouts::denglu2::KXWidget54);
  // The first dialog was never answered and is still there, so only the last entry belongs to this
  // press.
  EXPECT_EQ(tips().back(), "服务器正在维护或关闭");
  EXPECT_TRUE(open("denglu2"));
}

// The start is in two halves: the tap hands the server to the library, and the screen closes only
// when the completion reports success.
TEST_F(LoginRoad, EnteringStartsOnTheChosenServerAndTheCompletionClosesTheLoginScreen) {
  h.host.accounts().add("wukong", "jgb12345", 1002);
  h.entry("fm_MainOpen");
  serverList(3);
  // The saved account's last login, 1002, beats the fallback to the first server.
  EXPECT_EQ(at(layouts::denglu2::KXLabel157)->getString(), "区2");  // the last login of account 1
  h.mark();
  tap(layouts::denglu2::KXWidget54);
  ASSERT_EQ(h.hostCalls("ScriptLib.setInstGameSvr").size(), 1u);
  // The second value is the role. Starting from the login screen names none, so it is 0; the role
  // choice puts the role's id there.
  EXPECT_EQ(h.hostCalls("ScriptLib.setInstGameSvr")[0]->values, (List{Value(1002), Value(0)}));
  EXPECT_EQ(h.hostCalls("ScriptLib.doStartgame").size(), 1u);
  EXPECT_EQ(h.hostCalls("ScriptLib.closeSockConn").size(), 1u);
  EXPECT_TRUE(open("denglu2"));
  // A failed enter keeps the screen; the next start waits again.
  h.complete(messagecode::C_UI_ENTER_SERVER, 1);
  EXPECT_TRUE(open("denglu2"));
  tap(layouts::denglu2::KXWidget54);
  // Result 0 is success. It closes the screen only because the second tap set up the waiting anew
  // after the failure.
  h.complete(messagecode::C_UI_ENTER_SERVER, 0);
  EXPECT_FALSE(open("denglu2"));
}

// With no saved account the same button registers quickly, and the enter request carries no
// values.
TEST_F(LoginRoad, WithoutSavedAccountsEnteringRegistersQuickly) {
  h.entry("fm_MainOpen");
  serverList(2);
  h.mark();
  tap(layouts::denglu2::KXWidget54);
  EXPECT_EQ(h.hostCalls("ScriptLib.quicklyRegist").size(), 1u);
  auto sent = h.sent(messagecode::C_UI_ENTER_SERVER);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0]->values.empty());
  h.complete(messagecode::C_UI_ENTER_SERVER);
  EXPECT_FALSE(open("denglu2"));
}

TEST_F(LoginRoad, TheChannelAccountSystemHandsServerAndRoleToTheHost) {
  // Set before the opening, because the screen is expected to hide its account button from the
  // start.
  h.host.ext().useOwnAccounts = false;
  h.entry("fm_MainOpen");
  EXPECT_FALSE(node(layouts::denglu2::KXWidget55).isVisible());
  serverList(2);
  h.mark();
  tap(layouts::denglu2::KXWidget54);
  ASSERT_EQ(h.hostCalls("ScriptLib.doStartgameInSDK").size(), 1u);
  // The channel's way replaces both ways of the own account system, so neither of their calls may
  // appear.
  EXPECT_TRUE(h.hostCalls("ScriptLib.doStartgame").empty());
  EXPECT_TRUE(h.hostCalls("ScriptLib.quicklyRegist").empty());
}

// Twenty servers make pages of 16 and 4. The last one is recommended, so the screen starts on the
// second page with a single row of four.
TEST_F(LoginRoad, TheServerSelectPagesAndChoosesByPosition) {
  h.entry("fm_MainOpen");
  serverList(20, 1);  // the last server is new: the screen opens on its page
  tap(layouts::denglu2::KXWidget155);
  ASSERT_TRUE(open("fuwuqi2"));
  // The login screen stays open beneath the server select but hides its start button.
  EXPECT_FALSE(node(layouts::denglu2::KXWidget54).isVisible());
  EXPECT_EQ(node(layouts::fuwuqi2::ListScroll77).getListNodeCount(), 2);
  EXPECT_EQ(node(layouts::fuwuqi2::ListScroll74).getListNodeCount(), 1);
  EXPECT_EQ(cell(layouts::fuwuqi2::ListScroll77, 0, layouts::denglu_liebiao1::KXLabel94).getString(), "推  荐  ");
  EXPECT_EQ(cell(layouts::fuwuqi2::ListScroll77, 1, layouts::denglu_liebiao1::KXLabel94).getString(), "第2页  ");
  EXPECT_EQ(cell(layouts::fuwuqi2::ListScroll77, 1, layouts::denglu_liebiao1::KXWidget92).getWidgetState(0)->id, 39);
  // No last login: the button hides its own picture, takes no touches and its name shows "无".
  EXPECT_FALSE(node(layouts::fuwuqi2::KXWidget80).isVisibleSelf());
  // touchBlocked names the reason why a touch would not arrive, and gives null when it would. The
  // button is blocked while the label inside it still shows.
  EXPECT_STREQ(sim::touchBlocked(node(layouts::fuwuqi2::KXWidget80)), "takes no touches");
  EXPECT_EQ(node(layouts::fuwuqi2::KXLabel82).getString(), "无");
  EXPECT_EQ(sim::touchBlocked(node(layouts::fuwuqi2::KXLabel82)), nullptr) << "the name label shows";
  // The first page, then the third cell of the second row: position 4 + 2 = 6.
  h.tap(cell(layouts::fuwuqi2::ListScroll77, 0, layouts::denglu_liebiao1::KXWidget92));
  // The first page's 16 servers fill four rows of four.
  EXPECT_EQ(node(layouts::fuwuqi2::ListScroll74).getListNodeCount(), 4);
  h.tap(cell(layouts::fuwuqi2::ListScroll74, 1, layouts::denglu_liebiao2::KXWidget375), 5);
  EXPECT_FALSE(open("fuwuqi2"));
  // The tapped place 6 counts from 0, while recommendindex counts from 1 and becomes 7.
  EXPECT_EQ(handle().serverdata()->recommendindex, 7);
  EXPECT_EQ(at(layouts::denglu2::KXLabel157)->getString(), "区7");
  EXPECT_TRUE(node(layouts::denglu2::KXWidget54).isVisible());
}

TEST_F(LoginRoad, APartPageHidesTheEmptyCells) {
  h.entry("fm_MainOpen");
  // Server 17 is new and stands alone on the second page, so the screen opens on a row with one
  // used cell.
  serverList(17, 1);
  tap(layouts::denglu2::KXWidget155);
  using Grid = layouts::denglu_liebiao2;
  EXPECT_TRUE(cell(layouts::fuwuqi2::ListScroll74, 0, Grid::KXWidget101).isVisible());
  // The other three cells of the row must hide, or a tap on them would choose a position past the
  // end of the list.
  for (const auto& button : {Grid::KXWidget365, Grid::KXWidget375, Grid::KXWidget370})
    EXPECT_FALSE(cell(layouts::fuwuqi2::ListScroll74, 0, button).isVisible());
  // Closing by the close button brings the login widgets back.
  tap(layouts::fuwuqi2::KXWidget70);
  EXPECT_FALSE(open("fuwuqi2"));
  EXPECT_TRUE(node(layouts::denglu2::KXWidget54).isVisible());
}

TEST_F(LoginRoad, AShorterListResetsTheChoiceInsteadOfPointingPastIt) {
  h.entry("fm_MainOpen");
  serverList(20);
  // chooseServer counts from 0, so 15 means the sixteenth server.
  h.client.get<LoginScreens>().chooseServer(15);
  EXPECT_EQ(at(layouts::denglu2::KXLabel157)->getString(), "区16");
  serverList(4);
  // Four servers cannot hold position 16, and there is no last login to turn to, so the first
  // server is chosen.
  EXPECT_EQ(handle().serverdata()->recommendindex, 1);
  EXPECT_EQ(at(layouts::denglu2::KXLabel157)->getString(), "区1");
  // A position outside the list changes nothing.
  h.client.get<LoginScreens>().chooseServer(4);
  EXPECT_EQ(handle().serverdata()->recommendindex, 1);
}

TEST_F(LoginRoad, AccountManagementShowsTheFirstAccountAndSwapsChoices) {
  // The order of adding matters: the first account fills the input fields and the others go into
  // the drop list.
  for (auto n : {"aaaaaa", "bbbbbb", "cccccc"}) h.host.accounts().add(n, "pw1234", 0);
  h.entry("fm_MainOpen");
  tap(layouts::denglu2::KXWidget55);
  ASSERT_TRUE(open("guanli"));
  EXPECT_EQ(node(layouts::guanli::ChatInput45).getString(), "aaaaaa");
  EXPECT_TRUE(node(layouts::guanli::ChatInput55).isPassword());
  // The field shows something in place of the saved password and must not contain the password
  // itself.
  EXPECT_NE(node(layouts::guanli::ChatInput55).getString(), "pw1234");
  // Reads the rows anew at each call, because every choice refills the list.
  auto names = [&] {
    std::vector<std::string> out;
    auto& list = node(layouts::guanli::ListScroll34);
    for (int i = 0; i < list.getListNodeCount(); ++i)
      out.push_back(widgetIn(list.getNodeByIndex(i), layouts::denglu_liebiao3::KXLabel224)->getString());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"bbbbbb", "cccccc"}));
  // A row tapped while the list is closed changes nothing.
  h.tap(cell(layouts::guanli::ListScroll34, 1, layouts::denglu_liebiao3::KXWidget223), 5);
  EXPECT_EQ(node(layouts::guanli::ChatInput45).getString(), "aaaaaa");
  tap(layouts::guanli::KXWidget172);  // open the drop list
  // The password field is disabled while the drop list is open, and it must come back once the
  // list has closed.
  EXPECT_FALSE(node(layouts::guanli::ChatInput55).isEnabled());
  h.tap(cell(layouts::guanli::ListScroll34, 1, layouts::denglu_liebiao3::KXWidget223), 5);
  EXPECT_EQ(node(layouts::guanli::ChatInput45).getString(), "cccccc");
  // The chosen account leaves the list and the one it replaces enters at the top, so the order is
  // not that of adding. Choosing aaaaaa next puts cccccc before bbbbbb.
  EXPECT_EQ(names(), (std::vector<std::string>{"aaaaaa", "bbbbbb"}));
  // The panel hides while it slides back; no finger reaches its rows until it shows again.
  EXPECT_STREQ(sim::touchBlocked(cell(layouts::guanli::ListScroll34, 0, layouts::denglu_liebiao3::KXWidget223)),
               "hidden");
  // The sliding panel needs this time; tapped earlier, its rows are still hidden and cannot be
  // reached.
  h.wait(0.5);
  tap(layouts::guanli::KXWidget172);
  h.tap(cell(layouts::guanli::ListScroll34, 0, layouts::denglu_liebiao3::KXWidget223), 5);
  EXPECT_EQ(names(), (std::vector<std::string>{"cccccc", "bbbbbb"}));
  h.wait(1);
  EXPECT_TRUE(node(layouts::guanli::ChatInput55).isEnabled());
}

TEST_F(LoginRoad, DeletingASavedAccountAsksFirst) {
  for (auto n : {"aaaaaa", "bbbbbb", "cccccc"}) h.host.accounts().add(n, "pw1234", 0);
  h.entry("fm_MainOpen");
  tap(layouts::denglu2::KXWidget55);
  h.mark();
  // Row 0 is the second account, bbbbbb, because the first one is in the input fields and not in
  // the list.
  h.tap(cell(layouts::guanli::ListScroll34, 0, layouts::denglu_liebiao3::KXWidget35));
  EXPECT_EQ(tips(), std::vector<std::string>{"确定删除该账号的登陆信息吗？"});
  answer(false);
  // Cancel must leave both the library and the rows untouched.
  EXPECT_TRUE(h.hostCalls("ScriptLib.removeAccount").empty());
  EXPECT_EQ(node(layouts::guanli::ListScroll34).getListNodeCount(), 2);
  h.tap(cell(layouts::guanli::ListScroll34, 0, layouts::denglu_liebiao3::KXWidget35));
  answer(true);
  ASSERT_EQ(h.hostCalls("ScriptLib.removeAccount").size(), 1u);
  // The name is checked as well as the number of calls, since a row index off by one would remove
  // another account.
  EXPECT_EQ(h.hostCalls("ScriptLib.removeAccount")[0]->values[0], Value("bbbbbb"));
  EXPECT_EQ(node(layouts::guanli::ListScroll34).getListNodeCount(), 1);
  h.tap(cell(layouts::guanli::ListScroll34, 0, layouts::denglu_liebiao3::KXWidget35));
  answer(true);
  EXPECT_EQ(node(layouts::guanli::ListScroll34).getListNodeCount(), 0);
  // Without a further account to choose from, the button for the drop list disappears.
  EXPECT_FALSE(node(layouts::guanli::KXWidget172).isVisible());
}

TEST_F(LoginRoad, AccountManagementWithoutAccountsShowsPlaceholdersAndRefusesLogin) {
  h.entry("fm_MainOpen");
  serverList(2);
  tap(layouts::denglu2::KXWidget55);
  EXPECT_EQ(node(layouts::guanli::ChatInput45).getPlaceHolder(), "点击此处输入账号");
  EXPECT_EQ(node(layouts::guanli::ChatInput55).getPlaceHolder(), "点击此处输入密码");
  EXPECT_FALSE(node(layouts::guanli::KXWidget172).isVisible());
  // Untouched fields count as empty, and the refusal comes as a floating message instead of a
  // dialog.
  tap(layouts::guanli::KXWidget37);
  EXPECT_EQ(floats, std::vector<std::string>{"账号和密码不能为空"});
  input(layouts::guanli::ChatInput45, "wu-kong");
  input(layouts::guanli::ChatInput55, "abc123");
  tap(layouts::guanli::KXWidget37);
  EXPECT_EQ(floats.back(), "账号只能是数字、字母、下划线组合");
  // Only the account is typed again; the password entered before has to survive the refused
  // attempt.
  input(layouts::guanli::ChatInput45, "wukong");
  h.mark();
  tap(layouts::guanli::KXWidget37);
  ASSERT_EQ(h.hostCalls("ScriptLib.login").size(), 1u);
  h.complete(messagecode::C_UI_ENTER_SERVER);
  EXPECT_FALSE(open("guanli"));
}

TEST_F(LoginRoad, ASavedPasswordLogsInInsideTheLibrary) {
  h.host.accounts().add("wukong", "jgb12345", 0);
  h.entry("fm_MainOpen");
  serverList(2);
  tap(layouts::denglu2::KXWidget55);
  h.mark();
  // Nothing has been typed here, so the login rests entirely on the saved account.
  tap(layouts::guanli::KXWidget37);
  // The library is asked to use the password it keeps: the layer never had it.
  ASSERT_EQ(h.hostCalls("ScriptLib.login").size(), 1u);
  EXPECT_EQ(h.hostCalls("ScriptLib.login")[0]->values,
            (List{Value("wukong"), Value("<saved>"), Value(0)}));
  // Pressing return in the masked field without typing keeps the saved password.
  input(layouts::guanli::ChatInput55, node(layouts::guanli::ChatInput55).getString());
  tap(layouts::guanli::KXWidget37);
  ASSERT_EQ(h.hostCalls("ScriptLib.login").size(), 2u);
  // The event brings back the field's own masked text. Taken for typed input, it would be sent as
  // a wrong password.
  EXPECT_EQ(h.hostCalls("ScriptLib.login")[1]->values[1], Value("<saved>"));
}

TEST_F(LoginRoad, RegistrationReadsItsFieldsAndChecksThem) {
  h.entry("fm_MainOpen");
  serverList(2);
  tap(layouts::denglu2::KXWidget55);
  tap(layouts::guanli::KXWidget123);
  ASSERT_TRUE(open("zhuce"));
  EXPECT_EQ(node(layouts::zhuce::ChatInput9).getPlaceHolder(), "点击输入账号");
  EXPECT_EQ(node(layouts::zhuce::ChatInput29).getPlaceHolder(), "请再次输入密码");
  tap(layouts::zhuce::KXWidget19);
  EXPECT_EQ(floats, std::vector<std::string>{"账号不能为空"});
  // Plain setString without an event is enough, because registration reads its fields when the
  // button is pressed.
  node(layouts::zhuce::ChatInput9).setString("wukong");
  node(layouts::zhuce::ChatInput28).setString("abcdef");
  node(layouts::zhuce::ChatInput29).setString("abcdeg");
  tap(layouts::zhuce::KXWidget19);
  EXPECT_EQ(floats.back(), "两次设置的密码不一致，请重新输入");
  // Each field takes at most 12 characters.
  node(layouts::zhuce::ChatInput9).setString("abcdefghijklmnop");
  // Sixteen letters are cut to the first twelve when they are set.
  EXPECT_EQ(node(layouts::zhuce::ChatInput9).getString(), "abcdefghijkl");
  node(layouts::zhuce::ChatInput9).setString("wukong");
  node(layouts::zhuce::ChatInput29).setString("abcdef");
  h.mark();
  tap(layouts::zhuce::KXWidget19);
  ASSERT_EQ(h.hostCalls("ScriptLib.login").size(), 1u);
  // The third value separates the two uses of the call: 1 registers, 0 logs in. A new password is
  // passed as typed, since the library does not know it yet.
  EXPECT_EQ(h.hostCalls("ScriptLib.login")[0]->values,
            (List{Value("wukong"), Value("abcdef"), Value(1)}));
  EXPECT_TRUE(node(layouts::zhuce::ChatInput28).isPassword());
  EXPECT_TRUE(node(layouts::zhuce::ChatInput29).isPassword());
  h.complete(messagecode::C_UI_ENTER_SERVER);
  EXPECT_FALSE(open("zhuce"));
  // Back to account management and registration again: empty fields.
  h.entry("fm_MainOpen");
  tap(layouts::denglu2::KXWidget55);
  tap(layouts::guanli::KXWidget123);
  // A reopened registration must not show what was typed the last time.
  EXPECT_EQ(node(layouts::zhuce::ChatInput9).getString(), "");
}

// Builds a push of two roles in the order in which the client reads it: the count, then id, school
// and name, two more bytes, the level and the picture. The school counts from 0: byte 3 shows as
// 羽林卫, which is school 4 in the role record.
sim::PushWriter rolesPush() {
  sim::PushWriter w;
  w.b(2);
  w.i(1001).b(3).s("悟空").b(0).b(0).h(35).s("head_1.png");
  w.i(1002).b(0).s("八戒").b(4).b(5).h(60).s("head_2.png");
  return w;
}

TEST_F(LoginRoad, TheRolesPushOpensTheRoleChoiceAndARoleEnters) {
  h.host.accounts().add("wukong", "jgb12345", 0);
  h.entry("fm_MainOpen");
  serverList(2);
  // The tap comes first so that an entry callback is already waiting when the roles arrive.
  tap(layouts::denglu2::KXWidget54);
  h.push(modcode::UI_TYPE_MY_ACCOUNT_PLAYERS, rolesPush());
  ASSERT_TRUE(open("xzjs"));
  EXPECT_EQ(at(layouts::xzjs::KXLabel304)->getString(), "请选择在该服务器登录的角色");
  ASSERT_EQ(node(layouts::xzjs::ListScroll322).getListNodeCount(), 2);
  using Role = layouts::xzjs_liebiao;
  const auto& list = layouts::xzjs::ListScroll322;
  EXPECT_EQ(cell(list, 0, Role::KXLabel575).getString(), "悟空");
  EXPECT_EQ(cell(list, 0, Role::KXLabel573).getString(), "羽林卫");
  // The level 35 from the push gets its unit when the row is filled.
  EXPECT_EQ(cell(list, 0, Role::KXLabel571).getString(), "35级");
  EXPECT_EQ(cell(list, 0, Role::KXWidget426).getWidgetState(0)->id, 126);
  EXPECT_EQ(cell(layouts::xzjs::ListScroll322, 1, layouts::xzjs_liebiao::KXBMPLabel528).getString(), "5");
  EXPECT_EQ(cell(layouts::xzjs::ListScroll322, 1, layouts::xzjs_liebiao::KXWidget426).getWidgetState(0)->id, 125);
  h.mark();
  h.tap(cell(layouts::xzjs::ListScroll322, 1, layouts::xzjs_liebiao::KXWidget321), 5);
  ASSERT_EQ(h.hostCalls("ScriptLib.setInstGameSvr").size(), 1u);
  // The second value is now the id of the tapped role. The test server with the same number would
  // stand in the first value.
  EXPECT_EQ(h.hostCalls("ScriptLib.setInstGameSvr")[0]->values[1], Value(1002));
  // The kept entry callback closes the login screen; the role choice stays.
  h.complete(messagecode::C_UI_ENTER_SERVER);
  EXPECT_FALSE(open("denglu2"));
  EXPECT_TRUE(open("xzjs"));
}

TEST_F(LoginRoad, AShortRolesPushKeepsTheListItHad) {
  h.push(modcode::UI_TYPE_MY_ACCOUNT_PLAYERS, rolesPush());
  // A complete push comes first, so there is a list that the broken one could damage.
  ASSERT_EQ(handle().xzjsChangeHero().size(), 2u);
  sim::PushWriter shortPush;
  // Announces three roles but ends after the first id. The list may be replaced only after the
  // whole push has been read; otherwise a partly filled list would remain.
  shortPush.b(3).i(5);
  h.mark();
  h.push(modcode::UI_TYPE_MY_ACCOUNT_PLAYERS, shortPush);
  EXPECT_EQ(handle().xzjsChangeHero().size(), 2u);
  EXPECT_TRUE(h.logged("roles push is short"));
}

// Writes two lists, male before female, each with its count in front. An empty list is just a
// count of 0.
sim::PushWriter namesPush(std::vector<std::string> male, std::vector<std::string> female) {
  sim::PushWriter w;
  w.b(static_cast<std::int64_t>(male.size()));
  for (auto& n : male) w.s(n);
  w.b(static_cast<std::int64_t>(female.size()));
  for (auto& n : female) w.s(n);
  return w;
}

TEST_F(LoginRoad, RandomNamesOpenCreationAndTheEnterSendsTheCreateRequest) {
  h.host.rng().force({2, 3});  // the first draw is thrown away: school 3, a male school
  h.host.ext().imei = "IMEI9";
  h.host.ext().androidId = "AID7";
  h.host.ext().channelId = "CH1";
  h.host.ext().memory = 3072;
  h.push(modcode::UI_TYPE_RANDOM_NAME, namesPush({"甲", "乙"}, {"丙"}));
  ASSERT_TRUE(open("denglu_xuanjiang"));
  auto input = nameInput();
  ASSERT_TRUE(input);
  // Creation opens with the first name of the list that belongs to the drawn school.
  EXPECT_EQ(input->getString(), "甲");
  h.mark();
  tap(layouts::denglu_xuanjiang::KXWidget116);
  EXPECT_EQ(input->getString(), "乙");
  // 乙 is the last of the two names, so this tap both shows it and asks for more.
  EXPECT_EQ(h.sent(messagecode::C_UI_RANDOM_NAME).size(), 1u);
  // A second push only renews the names.
  h.push(modcode::UI_TYPE_RANDOM_NAME, namesPush({"丁", "戊"}, {}));
  // The name on screen stays until the player asks for another one, even though the new list does
  // not contain it.
  EXPECT_EQ(input->getString(), "乙");
  tap(layouts::denglu_xuanjiang::KXWidget116);
  // The renewed list starts at its first name again and the tap steps on from there, so 戊 follows
  // and 丁 is passed over.
  EXPECT_EQ(input->getString(), "戊");
  h.mark();
  tap(layouts::denglu_xuanjiang::KXWidget110);
  auto sent = h.sent(messagecode::C_UI_CREATE_ROLE);
  ASSERT_EQ(sent.size(), 1u);
  // One letter gives the type of each value in order: the name as text, two bytes, three texts
  // from the device and channel, and the memory as an integer.
  EXPECT_EQ(sent[0]->letters, "sbbsssi");
  EXPECT_EQ(sent[0]->values, (List{Value("戊"), Value(1), Value(2), Value("IMEI9"), Value("AID7"),
                                  Value("CH1"), Value(3072)}));
  // Sending the request alone does not close the screen.
  EXPECT_TRUE(open("denglu_xuanjiang"));
}

TEST_F(LoginRoad, AnEmptyNameListShowsNoNameAndAsksForMore) {
  h.host.rng().force({1, 1});  // a female school
  h.push(modcode::UI_TYPE_RANDOM_NAME, namesPush({"甲"}, {}));
  ASSERT_TRUE(open("denglu_xuanjiang"));
  auto input = nameInput();
  // The female list is empty, and the male name must not step in for it.
  EXPECT_EQ(input->getString(), "");
  h.mark();
  tap(layouts::denglu_xuanjiang::KXWidget116);
  EXPECT_EQ(input->getString(), "");
  // An empty list asks for more as well, or the player could never get a name.
  EXPECT_EQ(h.sent(messagecode::C_UI_RANDOM_NAME).size(), 1u);
  // To a male school: its own list goes on.
  h.tap(node(layouts::denglu_xuanjiang::KXWidget67));
  EXPECT_EQ(input->getString(), "甲");
  EXPECT_EQ(node(layouts::denglu_xuanjiang::KXWidget67).getWidgetState(0)->id, 78);
  EXPECT_EQ(node(layouts::denglu_xuanjiang::KXWidget61).getWidgetState(0)->id, 57);
}

// A known password walks the login road; it must not appear anywhere outside the account
// library's own calls, whose password values the journal marks as secret.
TEST_F(LoginRoad, APasswordNeverLeavesTheLibraryAndTheMaskedFields) {
  // The same text is the saved, the typed and the registered password, so one search covers all
  // three ways.
  const std::string secret = "Sesame4711";
  h.host.accounts().add("wukong", secret, 1001);
  h.entry("fm_MainOpen");
  serverList(2);
  tap(layouts::denglu2::KXWidget55);
  // The first login uses the saved password, the second, two lines on, the typed one. Only the
  // second may hand the text to the library.
  tap(layouts::guanli::KXWidget37);
  input(layouts::guanli::ChatInput55, secret);
  tap(layouts::guanli::KXWidget37);
  tap(layouts::guanli::KXWidget123);
  node(layouts::zhuce::ChatInput9).setString("bajie1");
  node(layouts::zhuce::ChatInput28).setString(secret);
  node(layouts::zhuce::ChatInput29).setString(secret);
  tap(layouts::zhuce::KXWidget19);
  h.complete(messagecode::C_UI_ENTER_SERVER);
  h.push(modcode::UI_TYPE_MY_ACCOUNT_PLAYERS, rolesPush());
  h.tap(cell(layouts::xzjs::ListScroll322, 0, layouts::xzjs_liebiao::KXWidget321), 5);
  h.complete(messagecode::C_UI_ENTER_SERVER);
  // Lets work that is still pending run before the journal is read.
  h.tick(10);
  int secretCalls = 0;
  for (const auto& e : h.host.journal().entries()) {
    EXPECT_EQ(e.what.find(secret), std::string::npos) << sim::Journal::describe(e);
    for (std::size_t i = 0; i < e.values.size(); ++i) {
      // Values without the password are of no interest; what is left must be a host call whose
      // value at exactly this index is marked secret.
      if (e.values[i].to_debug().find(secret) == std::string::npos) continue;
      EXPECT_EQ(e.kind, JournalEntry::Kind::Host);
      EXPECT_TRUE(e.secret.contains(i)) << sim::Journal::describe(e);
      ++secretCalls;
    }
    // The readable form of an entry must hide the marked values too, since it can end up in test
    // output.
    EXPECT_EQ(sim::Journal::describe(e).find(secret), std::string::npos);
  }
  // The exact count keeps the search honest: with no hit at all, the checks in the loop would pass
  // without testing anything.
  EXPECT_EQ(secretCalls, 2);  // the login and the registration
}

// The developer dumps write every value the layer reaches; a password typed to log in is not
// among them, neither while account management is open nor after the login.
TEST_F(LoginRoad, ADumpHoldsNoTraceOfAKnownPassword) {
  const std::string secret = "Qx7Kd93Lp";
  h.host.accounts().add("wukong", secret, 1002);
  auto& dumps = h.client.get<DumpTools>();
  dumps.dumpFolder = std::filesystem::path(::testing::TempDir()) / "pilgrim-dump-test";
  // Old dumps are removed because the file numbers are checked below, and this run has to start at
  // 1.
  std::filesystem::remove_all(dumps.dumpFolder);
  h.entry("fm_MainOpen");
  serverList(3);
  tap(layouts::denglu2::KXWidget55);
  input(layouts::guanli::ChatInput45, "bajie88");
  input(layouts::guanli::ChatInput55, secret);
  // The first dump is taken while the typed password is still in use by the open screen.
  auto whileOpen = dumps.DumpScriptLeakToFile("test", "login");
  tap(layouts::guanli::KXWidget37);
  ASSERT_EQ(h.hostCalls("ScriptLib.login").size(), 1u);
  h.complete(messagecode::C_UI_ENTER_SERVER);
  h.mark();
  dumps.DumpScriptLeak("after login");
  auto after = dumps.DumpScriptLeakToFile("test", "login");
  ASSERT_TRUE(whileOpen && after);
  EXPECT_TRUE(h.logged("root_tab")) << "the dump went to the log";
  // Proves that the dump reaches the account data at all; without it the missing password would
  // mean little. Either account name will do.
  EXPECT_TRUE(h.logged("[name = bajie88]") || h.logged("[name = wukong]"));
  for (const auto& l : h.logs()) EXPECT_EQ(l.find(secret), std::string::npos) << l;
  for (const auto& file : {*whileOpen, *after}) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The same kind of proof for the files: an empty or broken dump would also contain no
    // password.
    EXPECT_NE(text.str().find("[_Exist_Open_F = table]"), std::string::npos) << file;
    EXPECT_EQ(text.str().find(secret), std::string::npos) << file;
  }
  // The number counts the dumps of one tag, so the second file dump gets 2. The dump to the log in
  // between takes no number.
  EXPECT_EQ(after->filename(), "login_2.dump");
  // The comparison of the two dumps: guanli left the open screens.
  ASSERT_TRUE(dumps.CompareDumpScriptLeak("login"));
  std::ifstream comp(dumps.dumpFolder / "login_2COMPlogin_1.dump");
  std::stringstream lines;
  lines << comp.rdbuf();
  // The mark " --- " stands before something that the first dump had and the second lacks. The
  // login closed guanli between the two.
  EXPECT_NE(lines.str().find(" --- [guanli = table]"), std::string::npos) << lines.str();
  EXPECT_EQ(lines.str().find(secret), std::string::npos);
  // A file tag is a name in the dump folder, never a path.
  EXPECT_FALSE(dumps.DumpScriptLeakToFile("test", "../escape"));
  // Once dumping is switched off, a call that worked before returns no file.
  dumps.OpenDumpLog(0);
  EXPECT_FALSE(dumps.DumpScriptLeakToFile("test", "login"));
}

}  // namespace
}  // namespace pilgrim::login
