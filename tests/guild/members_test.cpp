// The guild's people: the set-position popup over the members pushed, its boxes ticked as the
// player ticks them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guild/faction_handle.h"
#include "guild/members.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::guild {
namespace {

using testing::Harness;

struct Member {
  std::int32_t id;
  int position;
  std::string name;
};

void pushMembers(Harness& h, const std::vector<Member>& rows, int hassq = 0) {
  sim::PushWriter w;
  w.b(hassq).i(static_cast<std::int32_t>(rows.size()));
  for (const auto& m : rows) {
    w.i(m.id).b(m.position).b(1).s(m.name).s("head.png").b(0).h(40).i(7).i(8).b(0).b(1);
  }
  h.push(modcode::UI_TYPE_VIEW_MYALLY, w);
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
  for (const Case& c : std::vector<Case>{{0, {true, false, false, false}},
                                         {1, {false, false, true, false}},
                                         {2, {false, false, false, true}},
                                         {7, {false, false, false, false}}}) {
    auto popup = PositionPopup::bangpai_zhiwei_Open(h.client, c.member);
    ASSERT_TRUE(popup);
    EXPECT_EQ(ticked(), c.shown) << "member " << c.member;
    popup->close();
    h.wait(1);
  }
  PositionPopup::bangpai_zhiwei_Open(h.client, 1);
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
  EXPECT_EQ(sent[0]->values, (List{Value(56), Value(0)}));
  EXPECT_TRUE(h.screen("bangpai_zhiwei")) << "open until the server answers";
  h.complete(messagecode::C_UI_UP_ALLY_JOB);
  h.wait(1);
  EXPECT_FALSE(h.screen("bangpai_zhiwei"));
  EXPECT_EQ(row(0).positionName, "副帮主");
  EXPECT_EQ(row(1).position, 0);
}

}  // namespace
}  // namespace pilgrim::guild
