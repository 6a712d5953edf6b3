// The operator posts beyond what posts.scn shows: a server picture name that is not a plain file
// name, what the take-part button does by the post's entry, a push while the screen is open or
// closed, and the upcoming-reward popup closed by a tap outside its panel.
#include <gtest/gtest.h>

#include "framework/openers.h"

#include "activity/posts.h"
#include "framework/openers.h"
#include "harness.h"
#include "network/codes.h"
#include "recharge/install.h"
#include "tavern/install.h"
#include "welfare/install.h"

namespace pilgrim::testing {
namespace {

struct Post {
  std::int64_t id;
  std::string name, picname;
  std::int64_t entryid;
  int rewards = 0;
};

sim::PushWriter postsPush(const std::vector<Post>& posts) {
  sim::PushWriter w;
  w.b(static_cast<std::int64_t>(posts.size()));
  for (const auto& p : posts) {
    w.i(p.id).s(p.name).s(p.picname).b(p.entryid).w("说明").b(p.rewards);
    for (int k = 0; k < p.rewards; ++k) w.h(310 + k).s("奖励" + std::to_string(k + 1)).b(1).i(1).s("");
  }
  return w;
}

// The player touches row `i` of the post list: the list reports the row, then its touch.
void touchRow(Harness& h, int i) {
  auto list = h.widget("yy_main", "ListScroll96");
  ASSERT_TRUE(list);
  host::WidgetEvent ev;
  ev.index = i;
  list->setSelectedIndex(i);
  list->fire(host::EventKind::ListIndex, 0, ev);
  auto row = h.widget("yy_main", "ListScroll96[" + std::to_string(i) + "]/KXWidget116");
  ASSERT_TRUE(row);
  h.tap(*row, 5);
}

std::string stateNodeName(Harness& h, const std::string& target) {
  auto n = h.widget("yy_main", target);
  if (!n) return "<none>";
  auto look = n->getWidgetStateNode(0);
  return look ? look->getName() : "";
}

TEST(OperatorPosts, APictureNameThatIsNoPlainFileNameIsNeverRead) {
  Harness h;
  const std::string package = h.host.ext().packagePath;
  h.push(modcode::UI_TYPE_VIEW_SYS_POSTS,
         postsPush({{901, "返利", "../a.png", 0}, {902, "登录", "denglu.png", 0}}));
  ASSERT_TRUE(h.screen("yy_main"));
  EXPECT_EQ(stateNodeName(h, "KXWidget197"), package + "img/-7.png");
  EXPECT_TRUE(h.logged("post picture refused: ../a.png"));
  // neither asked of the host nor downloaded
  for (const auto* e : h.since()) {
    if (e->kind != sim::JournalEntry::Kind::Host) continue;
    for (const auto& v : e->values) {
      EXPECT_EQ(v.as_text().find("a.png"), std::string::npos) << e->what;
    }
  }
  // a plain name is read from the package's pictures
  touchRow(h, 1);
  EXPECT_EQ(stateNodeName(h, "KXWidget197"), package + "img/denglu.png");
}

TEST(OperatorPosts, TakePartByTheEntryOfThePost) {
  struct Case {
    std::int64_t entryid;
    bool button;         // the take-part button shows
    bool closesAtOnce;   // the tap closes the screen
    std::string called;  // the quick entry's opener that runs, with its value
  };
  const Case cases[] = {
      {51, true, true, "fuli_01_Open 901"},       // the welfare window on the post
      {52, true, true, "choujiang_01_Open 901"},  // the lucky wheel on the post
      {23, true, true, "Tavern_Open"},            // any other entry without a value
      {0, false, false, ""},
  };
  for (const auto& c : cases) {
    Harness h;
    std::string called;
    // The openers are built: each is watched where it is registered.
    h.client.get<Openers>().add(openers::fuli_01_Open, [&called](std::optional<std::int64_t> id) {
      called = "fuli_01_Open";
      if (id) called += " " + std::to_string(*id);
    });
    h.client.get<Openers>().add(openers::choujiang_01_Open, [&called](std::optional<std::int64_t> id) {
      called = "choujiang_01_Open";
      if (id) called += " " + std::to_string(*id);
    });
    h.client.get<Openers>().add(openers::Tavern_Open, [&called] { called = "Tavern_Open"; });
    h.push(modcode::UI_TYPE_VIEW_SYS_POSTS, postsPush({{901, "活动", "", c.entryid}}));
    auto button = h.widget("yy_main", "KXWidget264");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->isVisible(), c.button) << c.entryid;
    if (!c.button) continue;
    h.mark();
    h.tap(*button);
    EXPECT_EQ(!h.screen("yy_main"), c.closesAtOnce) << c.entryid;
    EXPECT_EQ(called, c.called) << c.entryid;
    EXPECT_TRUE(h.sent(messagecode::C_UI_JOIN_SYS_POST).empty());
  }
}

TEST(OperatorPosts, AFailedJoinLeavesTheScreenOpen) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_SYS_POSTS, postsPush({{903, "活动", "", -3}}));
  ASSERT_TRUE(h.tap("yy_main", "KXWidget264"));
  ASSERT_EQ(h.sent(messagecode::C_UI_JOIN_SYS_POST).size(), 1u);
  h.complete(messagecode::C_UI_JOIN_SYS_POST, 1);
  EXPECT_TRUE(h.screen("yy_main"));
}

TEST(OperatorPosts, APushRefillsAnOpenScreenOnItsFirstPostAndOpensAClosedOne) {
  Harness h;
  h.push(modcode::UI_TYPE_VIEW_SYS_POSTS, postsPush({{1, "甲", "", 0, 5}, {2, "乙", "", 0}}));
  ASSERT_TRUE(h.screen("yy_main"));
  // at most four reward cells
  EXPECT_TRUE(h.widget("yy_main", "KXWidget190")->isVisible());
  touchRow(h, 1);
  auto list = h.widget("yy_main", "ListScroll96");
  EXPECT_FALSE(h.widget("yy_main", "KXWidget179")->isVisible());
  // open: the new list, post 1 shown again
  h.push(modcode::UI_TYPE_VIEW_SYS_POSTS, postsPush({{3, "丙", "", 0, 1}, {4, "丁", "", 0}, {5, "戊", "", 0}}));
  EXPECT_EQ(list->getListNodeCount(), 3);
  EXPECT_EQ(h.widget("yy_main", "ListScroll96[0]/KXLabel118")->getString(), "丙");
  EXPECT_TRUE(h.widget("yy_main", "KXWidget179")->isVisible());
  EXPECT_FALSE(h.widget("yy_main", "KXWidget184")->isVisible());
  ASSERT_TRUE(h.tap("yy_main", "KXWidget95"));
  EXPECT_FALSE(h.screen("yy_main"));
  // closed: the push opens it
  h.push(modcode::UI_TYPE_VIEW_SYS_POSTS, postsPush({{6, "己", "", 0}}));
  ASSERT_TRUE(h.screen("yy_main"));
  EXPECT_EQ(h.widget("yy_main", "ListScroll96")->getListNodeCount(), 1);
}

TEST(UpcomingReward, ATapOutsideThePanelClosesThePopup) {
  Harness h;
  h.client.ops().call("jjhd_open", {});
  auto root = h.widget("jjhd_01", "KXWidget2");
  ASSERT_TRUE(root);
  host::WidgetEvent inside;
  inside.x = 640;
  inside.y = 360;
  root->fire(host::EventKind::Touch, 3, inside);
  EXPECT_TRUE(h.screen("jjhd_01"));
  host::WidgetEvent outside;
  outside.x = 60;
  outside.y = 60;
  root->fire(host::EventKind::Touch, 3, outside);
  EXPECT_FALSE(h.screen("jjhd_01"));
}

}  // namespace
}  // namespace pilgrim::testing
