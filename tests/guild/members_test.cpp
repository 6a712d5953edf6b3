// The guild's people: the members page, the set-position popup and the applications view, driven
// as the game drives them: the members tab asked for and pushed, rows reported and tapped, boxes
// ticked, requests completed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guild/faction_handle.h"
#include "guild/guild_window.h"
#include "guild/members.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::guild {
namespace {

using testing::Harness;

// Member rows travel here from a push into the faction handler's list, and from there to the
// members page and the position popup; applicants come by a push of their own. A push goes before
// the completion of its request, because the completion is what enters the view that draws the
// rows. Guild bundles a harness with the steps that open and work the members page, while the
// popup tests need no guild window and open the popup straight over the pushed list. Requests are
// completed by hand, so the state before and after the server's answer can be checked separately.
constexpr int kOwnId = 50;

// Position 0 is drawn as 帮主 and 3 as 帮众; online 0 turns the row grey. The defaults give an online
// member without a VIP level.
struct Member {
  std::int32_t id;
  int position;
  std::string name;
  int vip = 0;
  int online = 1;
};

// Completes no request: a caller that wants the page drawn follows it with a completion or
// entryForm(3). The writer's calls set the order and width of the fields, so a change here must
// match what the handler reads.
void pushMembers(Harness& h, const std::vector<Member>& rows, int hassq = 0) {
  sim::PushWriter w;
  w.b(hassq).i(static_cast<std::int32_t>(rows.size()));
  for (const auto& m : rows) {
    w.i(m.id).b(m.position).b(1).s(m.name).s("head.png").b(m.vip).h(40).i(7).i(8).b(0).b(m.online);
  }
  h.push(modcode::UI_TYPE_VIEW_MYALLY, w);
}

// Ids count from 100 and names from 1, so guildOf(3) gives 100 to 102 named 成员1 to 成员3. The first
// has position 0 and the others 3, and for the sizes used here no id meets kOwnId.
std::vector<Member> guildOf(int n) {
  std::vector<Member> out;
  for (int k = 0; k < n; ++k) out.push_back({100 + k, k == 0 ? 0 : 3, "成员" + std::to_string(k + 1)});
  return out;
}

// The guild window open on the members tab, as the server fills it.
struct Guild {
  Harness h;
  std::vector<std::string> floats;
  Guild() {
    h.host.gameCore().hero.props[0] = kOwnId;
    h.host.gameCore().hero.props[31] = 7;
    h.host.gameCore().hero.props[32] = 0;
    // The observer keeps this, so a Guild has to stay where it was built for as long as its
    // harness runs.
    h.client.setObserver([this](std::string_view what, const List& v) {
      if (what == "float") floats.push_back(v.empty() ? "" : v[0].as_text());
    });
  }
  // The order is that of the game: the opener asks, the push brings the rows, the completion
  // enters view 3. A failed ASSERT leaves only this helper, and the calling test goes on.
  void openMembers(const std::vector<Member>& rows, int hassq = 0) {
    h.client.get<FactionHandle>().Faction_main_Open(3);
    pushMembers(h, rows, hassq);
    h.complete(messagecode::C_UI_VIEW_MYALLY);
    ASSERT_TRUE(GuildWindow::find(h.client));
    ASSERT_EQ(GuildWindow::find(h.client)->currentView(), 3);
  }
  std::string at(const std::string& path) { return "ListScroll90" + path; }
  // A missing list gives -1, which keeps it apart from a list with 0 rows.
  int rows() {
    auto list = h.widget("bangpai_chengyuan", "ListScroll90");
    return list ? list->getListNodeCount() : -1;
  }
  sim::NodePtr cell(int row, const std::string& widget) {
    return h.widget("bangpai_chengyuan", "ListScroll90[" + std::to_string(row) + "]/" + widget);
  }
  std::string text(int row, const std::string& label) {
    auto node = cell(row, label);
    return node ? node->getString() : "<none>";
  }
  // The player pulls the members list past its end and lets go.
  void pull() {
    auto node = h.widget("bangpai_chengyuan", "ListScroll90");
    ASSERT_TRUE(node);
    // The list is put 30 out of place before the finger's events, which then go from 400 to 380.
    node->setContentOffset({0, 30});
    host::WidgetEvent ev;
    ev.y = 400;
    node->fire(host::EventKind::Touch, 0, ev);
    ev.y = 380;
    node->fire(host::EventKind::Touch, 1, ev);
    node->fire(host::EventKind::Touch, 3, ev);
  }
  // A tap on a row: its list reports it, then its button.
  void tapRow(const std::string& screen, const std::string& list, int row, const std::string& button) {
    auto l = h.widget(screen, list);
    ASSERT_TRUE(l);
    // The same button name occurs in every row, so the index event goes first to tell the screen
    // which row the tap is meant for.
    host::WidgetEvent ev;
    ev.index = row;
    l->fire(host::EventKind::ListIndex, 0, ev);
    auto b = h.widget(screen, list + "[" + std::to_string(row) + "]/" + button);
    ASSERT_TRUE(b);
    h.tap(*b, 5);
  }
};
// GoogleTest builds a new fixture for each test, so Guild's constructor sets the hero and the
// observer afresh every time.
struct MembersPageTest : ::testing::Test, Guild {};

TEST_F(MembersPageTest, TenRowsAPageTenMoreEachPullAndAnEntryStartsOver) {
  openMembers(guildOf(25));
  EXPECT_EQ(rows(), 10);
  // Each pull adds ten rows up to the total: 10 becomes 20, then 25 instead of 30, and a further
  // pull changes nothing.
  for (int expected : {20, 25, 25}) {
    pull();
    EXPECT_EQ(rows(), expected);
  }
  EXPECT_EQ(text(24, "KXLabel125"), "成员25");
  GuildWindow::find(h.client)->entryForm(3);
  EXPECT_EQ(rows(), 10);
  EXPECT_EQ(h.widget("bangpai_chengyuan", "ListScroll90")->getContentOffset().y, 0);
}

TEST_F(MembersPageTest, OnlineRowsAreWhiteOfflineOnesGreyWithTheMarkAndAReusedRowLosesIt) {
  openMembers({{100, 0, "唐僧", 3, 1}, {101, 2, "悟空", 0, 0}}, 1);
  EXPECT_EQ(text(0, "KXLabel137"), "帮主");
  EXPECT_EQ(cell(0, "KXLabel125")->getColor(), (host::Color3{255, 255, 255}));
  EXPECT_EQ(cell(1, "KXLabel137")->getColor(), (host::Color3{128, 128, 128}));
  auto mark = [&](int row) {
    auto frame = cell(row, "KXWidget653");
    int marks = 0;
    // The marks are counted by their tag rather than just looked for, so one added twice to a
    // reused row would show up as 2.
    for (const auto& child : frame->getChildren()) marks += child->getTag() == -200 ? 1 : 0;
    return marks;
  };
  EXPECT_EQ(mark(0), 0);
  EXPECT_EQ(mark(1), 1);
  EXPECT_EQ(text(0, "KXBMPLabel219"), "3");
  EXPECT_EQ(text(1, "KXBMPLabel219"), "") << "no VIP level";
  EXPECT_TRUE(h.widget("bangpai_chengyuan", "KXWidget67")->isVisible()) << "applications wait";
  // The same row filled again with a member online: white, and the mark is gone.
  pushMembers(h, {{100, 0, "唐僧", 3, 1}, {102, 3, "八戒", 0, 1}});
  GuildWindow::find(h.client)->entryForm(3);
  EXPECT_EQ(text(1, "KXLabel125"), "八戒");
  EXPECT_EQ(cell(1, "KXLabel125")->getColor(), (host::Color3{255, 255, 255}));
  EXPECT_EQ(mark(1), 0);
  EXPECT_FALSE(h.widget("bangpai_chengyuan", "KXWidget67")->isVisible());
}

TEST_F(MembersPageTest, TheOwnRowIsRefusedAndAnotherOpensTheMenu) {
  openMembers({{kOwnId, 0, "我"}, {101, 2, "悟空"}});
  h.mark();
  tapRow("bangpai_chengyuan", "ListScroll90", 0, "KXWidget114");
  EXPECT_EQ(floats, (std::vector<std::string>{"无法对本人进行操作"}));
  EXPECT_FALSE(h.screen("chakan_main"));
  tapRow("bangpai_chengyuan", "ListScroll90", 1, "KXWidget114");
  EXPECT_TRUE(h.screen("chakan_main"));
  // The tapped row stays selected after the menu opens; the position popup opened without
  // arguments works on it.
  EXPECT_EQ(GuildWindow::find(h.client)->membersPage()->memberlist_selected(), 1);
}

TEST_F(MembersPageTest, AKickOfTheThirdOfFiveRowsMovesTheRestUpAndPagingStopsAtTheRowsLeft) {
  openMembers(guildOf(15));
  // The 2 is a row index from 0, so it means the third member, and position -1 removes the member:
  // the request to complete is the forced exit, not the job change.
  h.client.get<FactionHandle>().Faction_zhiwei({}, 2, -1);
  h.complete(messagecode::C_UI_EXIT_ALLY_FORCED);
  // Fourteen members are left, enough to keep ten rows on show, so the page neither shrinks nor
  // starts over.
  EXPECT_EQ(rows(), 10);
  EXPECT_EQ(text(1, "KXLabel125"), "成员2");
  EXPECT_EQ(text(2, "KXLabel125"), "成员4") << "the rows behind move up";
  EXPECT_EQ(h.client.get<FactionHandle>().Faction_data().memberlist->size, 14);
  for (int expected : {14, 14}) {
    pull();
    EXPECT_EQ(rows(), expected);
  }
  // The former index 14 is now 13, so the last row still carries the name 成员15.
  EXPECT_EQ(text(13, "KXLabel125"), "成员15");
}

TEST_F(MembersPageTest, AHandoverRedrawsTheOldLeadersRowAndTheChosenOne) {
  openMembers({{100, 0, "唐僧"}, {101, 2, "悟空"}, {102, 3, "八戒"}});
  tapRow("bangpai_chengyuan", "ListScroll90", 1, "KXWidget114");
  // No member is passed: the popup takes the row selected by the tap before, whose position 2
  // ticks KXCheckBox464.
  h.client.ops().call("bangpai_zhiwei_Open", {});
  ASSERT_TRUE(h.screen("bangpai_zhiwei"));
  EXPECT_TRUE(h.widget("bangpai_zhiwei", "KXCheckBox464")->isChecked());
  auto box = h.widget("bangpai_zhiwei", "KXCheckBox231");
  box->setChecked(true);
  host::WidgetEvent ev;
  ev.checked = true;
  // setChecked turns only the widget over; the popup learns of it from this event, so both steps
  // are needed.
  box->fire(host::EventKind::CheckState, 0, ev);
  ASSERT_TRUE(h.tap("bangpai_zhiwei", "KXWidget170"));
  h.complete(messagecode::C_UI_UP_ALLY_JOB);
  // One request changes two rows: giving position 0 to the chosen member also moves the old leader
  // to 副帮主.
  EXPECT_EQ(text(0, "KXLabel137"), "副帮主");
  EXPECT_EQ(text(1, "KXLabel137"), "帮主");
  EXPECT_EQ(text(2, "KXLabel137"), "帮众");
}

TEST_F(MembersPageTest, AChangeThatCompletesAfterTheWindowClosedDrawsNothing) {
  openMembers({{100, 0, "唐僧"}, {101, 2, "悟空"}});
  h.client.get<FactionHandle>().Faction_zhiwei({}, 1, 3);
  ASSERT_TRUE(h.tap("bangpai_main", "KXWidget2"));
  h.wait(1);
  ASSERT_FALSE(GuildWindow::find(h.client));
  h.mark();
  h.complete(messagecode::C_UI_UP_ALLY_JOB);
  // The handler's list takes the change even with no window to draw it, so the next opening starts
  // from the right rows.
  EXPECT_EQ(h.client.get<FactionHandle>().Faction_data().memberlist->rows[1].positionName, "帮众");
  EXPECT_FALSE(h.logged("failed"));
}

// Runs an accept and a refusal through the same steps, each with a new Guild. They differ in the
// flag sent, the side the row leaves by, and whether my guild's view must be asked for again.
TEST(GuildApplications, AnAnswerSlidesItsRowOutOnceAndTheMembersAreAskedForAgain) {
  struct Case {
    const char* button;
    int flag;
    bool myGuildForgotten;
    float way;  // the way the row slides: right on an accept, left on a refusal
  };
  for (const Case& c : {Case{"KXWidget173", 1, true, 1}, Case{"KXWidget172", 0, false, -1}}) {
    Guild g;
    Harness& h = g.h;
    g.openMembers(guildOf(3), 1);
    auto window = GuildWindow::find(h.client);
    // Both views are entered first, so that a mark found missing later was really taken away by
    // the applications or the answer.
    window->entryForm(2);
    window->entryForm(3);
    h.mark();
    ASSERT_TRUE(h.tap("bangpai_chengyuan", "KXWidget44"));
    EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_ALLY_APPLY).size(), 1u);
    h.push(modcode::UI_TYPE_VIEW_ALLY_RELATION, sim::PushWriter()
                                                   .h(2).i(55).s("白龙").s("").b(2).h(33).b(1).i(77)
                                                   .i(56).s("玉兔").s("").b(0).h(20).b(2).i(78));
    h.complete(messagecode::C_UI_VIEW_ALLY_APPLY);
    ASSERT_EQ(window->currentView(), 4);
    EXPECT_FALSE(window->entered(3));
    auto list = h.widget("bangpai_shenqing", "ListScroll130");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->getListNodeCount(), 2);
    EXPECT_EQ(h.widget("bangpai_shenqing", "ListScroll130[0]/KXLabel168")->getString(), "白龙");
    h.mark();
    g.tapRow("bangpai_shenqing", "ListScroll130", 0, c.button);
    auto sent = h.sent(messagecode::C_UI_ACCEPT_APPLY);
    ASSERT_EQ(sent.size(), 1u);
    // The flag goes first, then the applicant's id from the push, not the row's index.
    EXPECT_EQ(sent[0]->values, (List{Value(c.flag), Value(55)}));
    // The node is kept because index 0 belongs to the next applicant once this row has gone.
    auto row = list->getNodeByIndex(0);
    const float x = row->getPosition().x;
    h.wait(0.3);
    EXPECT_EQ(row->getPosition().x, x) << "the row stays until the server took the answer";
    h.complete(messagecode::C_UI_ACCEPT_APPLY);
    h.wait(0.25);
    // Multiplying by the way lets one check serve both sides: a move of -150 on a refusal gives
    // 150, above 100. At 0.25 s the row is still on its way and counts as one of the two.
    EXPECT_GT((row->getPosition().x - x) * c.way, 100) << "the row slides out " << c.button;
    EXPECT_EQ(list->getListNodeCount(), 2);
    // While the row slides out, another answer is ignored.
    h.mark();
    g.tapRow("bangpai_shenqing", "ListScroll130", 0, c.button);
    EXPECT_TRUE(h.sent(messagecode::C_UI_ACCEPT_APPLY).empty());
    h.wait(1);
    // Only one row has gone although the button was tapped twice, so 玉兔 moves up to index 0.
    EXPECT_EQ(list->getListNodeCount(), 1);
    EXPECT_EQ(h.widget("bangpai_shenqing", "ListScroll130[0]/KXLabel168")->getString(), "玉兔");
    // An accept forgets view 2 as well, so my guild is requested anew; a refusal leaves its mark
    // in place.
    EXPECT_EQ(window->entered(2), !c.myGuildForgotten);
    EXPECT_FALSE(window->entered(3));
    // Back asks for the members.
    h.mark();
    h.tap("bangpai_main", "KXWidget182");
    EXPECT_EQ(h.sent(messagecode::C_UI_VIEW_MYALLY).size(), 1u);
  }
}

struct PositionPopupTest : ::testing::Test {
  Harness h;
  void SetUp() override {
    h.host.gameCore().hero.props[31] = 7;
    pushMembers(h, {{55, 0, "唐僧"}, {56, 2, "悟空"}, {57, 3, "八戒"}});
  }
  const MemberRow& row(int k) {
    return h.client.get<FactionHandle>().Faction_data().memberlist->rows[static_cast<std::size_t>(k)];
  }
  sim::NodePtr box(const std::string& name) { return h.widget("bangpai_zhiwei", name); }
  // The player turns a box over as the host reports it.
  void check(const std::string& name, bool on) {
    auto b = box(name);
    ASSERT_TRUE(b);
    b->setChecked(on);
    host::WidgetEvent ev;
    ev.checked = on;
    b->fire(host::EventKind::CheckState, 0, ev);
  }
  // The boxes stand in the order of positions 0 to 3. A box that is not on screen counts as
  // unticked, so four times false does not prove that the popup is open.
  std::vector<bool> ticked() {
    std::vector<bool> out;
    for (const char* b : {"KXCheckBox231", "KXCheckBox456", "KXCheckBox464", "KXCheckBox472"}) {
      out.push_back(box(b) && box(b)->isChecked());
    }
    return out;
  }
};

TEST_F(PositionPopupTest, TicksTheMembersPositionAndKeepsOneBoxTicked) {
  struct Case {
    int member;
    std::vector<bool> shown;
  };
  // The first number is a row index, not a position: row 1 holds position 2 and ticks the third
  // box. Index 7 lies past the three rows, and the popup still opens with nothing ticked.
  for (const Case& c : std::vector<Case>{{0, {true, false, false, false}},
                                         {1, {false, false, true, false}},
                                         {2, {false, false, false, true}},
                                         {7, {false, false, false, false}}}) {
    auto popup = PositionPopup::bangpai_zhiwei_Open(h.client, c.member);
    ASSERT_TRUE(popup);
    EXPECT_EQ(ticked(), c.shown) << "member " << c.member;
    popup->close();
    // Boxes are found by screen name, so the old popup is given time to go before the next one
    // opens.
    h.wait(1);
  }
  PositionPopup::bangpai_zhiwei_Open(h.client, 1);
  // Ticking one box clears the one ticked before, but unticking it puts none back, so OK has to
  // cope with no choice at all.
  check("KXCheckBox231", true);
  EXPECT_EQ(ticked(), (std::vector<bool>{true, false, false, false}));
  check("KXCheckBox231", false);
  EXPECT_EQ(ticked(), (std::vector<bool>{false, false, false, false})) << "none ticked";
  // OK with no box ticked sends nothing and stays.
  h.mark();
  ASSERT_TRUE(h.tap("bangpai_zhiwei", "KXWidget170"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_UP_ALLY_JOB).empty());
  EXPECT_TRUE(h.screen("bangpai_zhiwei"));
  // The close button sends nothing either.
  ASSERT_TRUE(h.tap("bangpai_zhiwei", "KXWidget181"));
  h.wait(1);
  EXPECT_FALSE(h.screen("bangpai_zhiwei"));
  EXPECT_TRUE(h.sent(messagecode::C_UI_UP_ALLY_JOB).empty());
}

TEST_F(PositionPopupTest, AHandoverIsSentWithoutAConfirmAndTheOldLeaderBecomesViceLeader) {
  PositionPopup::bangpai_zhiwei_Open(h.client, 1);
  check("KXCheckBox231", true);
  h.mark();
  ASSERT_TRUE(h.tap("bangpai_zhiwei", "KXWidget170"));
  auto sent = h.sent(messagecode::C_UI_UP_ALLY_JOB);
  ASSERT_EQ(sent.size(), 1u);
  // The member's id 56 is sent with position 0; the old leader is not named in the request.
  EXPECT_EQ(sent[0]->values, (List{Value(56), Value(0)}));
  EXPECT_TRUE(h.screen("bangpai_zhiwei")) << "open until the server answers";
  h.complete(messagecode::C_UI_UP_ALLY_JOB);
  h.wait(1);
  EXPECT_FALSE(h.screen("bangpai_zhiwei"));
  // The new position of the old leader is set on the client's own list by the completion, with no
  // further push of members.
  EXPECT_EQ(row(0).positionName, "副帮主");
  EXPECT_EQ(row(1).position, 0);
}

}  // namespace
}  // namespace pilgrim::guild
