// The marriage hall and its handler beyond the hall's scenario: the own marriage's two groups,
// the row texts and pictures by kind, state and school, the row push that changes or removes
// only a row it finds (and removes only while the hall is open), the countdown's base kept over
// a redraw, the join by the selected row, the highlight, and the ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/join.h"
#include "framework/openers.h"
#include "harness.h"
#include "marriage/hall_screen.h"
#include "marriage/marry_handle.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

using marriage::MarryHandle;

struct Row {
  std::int32_t id;
  int contest;
  std::int32_t popularity;
  std::string name;
  int state;
  std::int32_t countdown;
  int school;
};

sim::PushWriter hallPush(const std::vector<Row>& rows, bool married = false) {
  sim::PushWriter w;
  w.b(married ? 1 : 0);
  if (married) w.s("王五").s("2026-05-20").i(520);
  w.b(static_cast<int>(rows.size()));
  for (const auto& r : rows) {
    w.i(r.id).b(r.contest).i(r.popularity).s(r.name).b(r.state).i(r.countdown).b(r.school);
  }
  return w;
}

struct HallTest : ::testing::Test {
  Harness h;
  MarryHandle& marry() { return h.client.get<MarryHandle>(); }
  // The hall as the activity join opens it: the hall push, then the join's completion.
  void enter(const std::vector<Row>& rows, bool married = false) {
    h.client.get<activity::JoinDispatch>().Joinactivitys(9, std::nullopt, {});
    h.push(modcode::UI_TYPE_MARRYS_VIEW, hallPush(rows, married));
    h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
    ASSERT_TRUE(h.screen("jh_01"));
  }
  std::string text(const std::string& target) {
    auto w = h.widget("jh_01", target);
    return w ? w->getString() : "<none>";
  }
  std::string rowText(int k, const std::string& label) {
    return text("ListScroll146[" + std::to_string(k) + "]/" + label);
  }
  std::optional<host::Picture> picture(const std::string& target) {
    auto w = h.widget("jh_01", target);
    return w ? w->getWidgetState(0) : std::nullopt;
  }
  int rows() { return h.widget("jh_01", "ListScroll146")->getListNodeCount(); }
  // A touch on a row's widget after the list reported the row, as the engine delivers it.
  void touchRow(int k, const std::string& widget) {
    auto list = h.widget("jh_01", "ListScroll146");
    host::WidgetEvent ev;
    ev.index = k;
    list->fire(host::EventKind::ListIndex, 0, ev);
    auto node = h.widget("jh_01", "ListScroll146[" + std::to_string(k) + "]/" + widget);
    ASSERT_TRUE(node);
    node->fire(host::EventKind::Touch, 5, host::WidgetEvent{});
  }
  void rowPush(std::int32_t id, std::optional<Row> fields) {
    sim::PushWriter w;
    w.i(id).b(fields ? 1 : 0);
    if (fields) {
      w.b(fields->contest).i(fields->popularity).b(fields->state).i(fields->countdown)
          .b(fields->school);
    }
    h.push(modcode::UI_TYPE_REFRESH_MARRY, w);
  }
};

TEST_F(HallTest, TheOwnMarriageShowsItsGroupAndASpouseOnlyWhenMarried) {
  enter({}, true);
  EXPECT_EQ(text("KXLabel263"), "王五");
  EXPECT_EQ(text("KXLabel86"), "2026-05-20");
  EXPECT_EQ(text("KXLabel259"), "520");
  EXPECT_TRUE(h.widget("jh_01", "KXWidget81")->isVisible());
  EXPECT_FALSE(h.widget("jh_01", "KXWidget92")->isVisible());
  // Divorced: the next push says no spouse. The old spouse stays stored but is not shown.
  h.push(modcode::UI_TYPE_MARRYS_VIEW, hallPush({}));
  EXPECT_EQ(text("KXLabel263"), "无");
  EXPECT_EQ(text("KXLabel86"), "无");
  EXPECT_EQ(text("KXLabel259"), "--");
  EXPECT_FALSE(h.widget("jh_01", "KXWidget81")->isVisible());
  EXPECT_TRUE(h.widget("jh_01", "KXWidget92")->isVisible());
  EXPECT_EQ(marry().marry_data().peiou, "王五");
  EXPECT_FALSE(marry().marry_data().married());
}

TEST_F(HallTest, ARowShowsItsKindStateAndTheContestHostsGender) {
  struct Case {
    Row row;
    const char* type;
    const char* state;
    int join;  // normal picture of "marry"
    std::optional<int> gender;
  };
  const Case cases[] = {
      {{1, 1, 7, "甲", 2, 10, 2}, "比武招亲", "即将开始", 12, 45},
      {{2, 1, 7, "乙", 3, 10, 3}, "比武招亲", "正在进行", 12, 45},
      {{3, 1, 7, "丙", 1, 10, 0}, "比武招亲", "正在进行", 12, 46},
      {{4, 0, 7, "丁", 4, 10, 2}, "婚礼", "婚礼结束", 3, std::nullopt},
      {{5, 2, 7, "戊", 5, 10, 1}, "婚礼", "", 3, std::nullopt},
  };
  std::vector<Row> all;
  for (const auto& c : cases) all.push_back(c.row);
  enter(all);
  ASSERT_EQ(rows(), 5);
  for (int k = 0; k < 5; ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(rowText(k, "KXLabel73"), c.row.name);
    EXPECT_EQ(rowText(k, "KXLabel76"), "7");
    EXPECT_EQ(rowText(k, "KXLabel75"), c.type);
    EXPECT_EQ(rowText(k, "KXLabel74"), c.state);
    EXPECT_EQ(rowText(k, "KXLabel72"), "00:00:10");
    auto join = picture("ListScroll146[" + std::to_string(k) + "]/KXWidget71");
    ASSERT_TRUE(join);
    EXPECT_EQ(join->atlas, "marry");
    EXPECT_EQ(join->id, c.join);
    auto gender = picture("ListScroll146[" + std::to_string(k) + "]/KXWidget11");
    if (c.gender) {
      ASSERT_TRUE(gender);
      EXPECT_EQ(gender->id, *c.gender);
    } else {
      EXPECT_FALSE(gender && gender->id >= 0);
    }
  }
}

TEST_F(HallTest, ARowPushChangesOnlyARowItFindsAndRemovesOnlyWhileTheHallIsOpen) {
  enter({{101, 1, 5, "张三", 2, 60, 2}, {102, 0, 6, "李四", 1, 30, 0}});
  // An id in no row adds nothing.
  rowPush(999, Row{0, 0, 1, "", 1, 10, 0});
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(marry().marry_marrylist().size(), 2u);
  // Exists 1: the fields change, the name stays.
  rowPush(102, Row{0, 1, 40, "", 3, 20, 3});
  EXPECT_EQ(rowText(1, "KXLabel73"), "李四");
  EXPECT_EQ(rowText(1, "KXLabel76"), "40");
  EXPECT_EQ(rowText(1, "KXLabel75"), "比武招亲");
  EXPECT_EQ(rowText(1, "KXLabel72"), "00:00:20");
  // With the hall closed a row changes but none is removed.
  marriage::HallScreen::find(h.client)->close();
  h.wait(1);
  ASSERT_FALSE(marriage::HallScreen::find(h.client));
  rowPush(101, std::nullopt);
  EXPECT_EQ(marry().marry_marrylist().size(), 2u);
  rowPush(101, Row{0, 1, 77, "", 2, 5, 2});
  EXPECT_EQ(marry().marry_marrylist()[0].renqi, 77);
  EXPECT_EQ(marry().marry_marrylist()[0].name, "张三");
}

// A divorce's completion draws the hall again and restarts its tick; the rows keep counting
// from where they were.
TEST_F(HallTest, ARedrawThatRestartsTheTickNeverMakesACountdownJumpUp) {
  enter({{101, 1, 5, "张三", 2, 100, 2}}, true);
  h.wait(5);
  EXPECT_EQ(rowText(0, "KXLabel72"), "00:01:35");
  h.wait(0.5);
  ASSERT_TRUE(h.tap("jh_01", "KXWidget269"));
  h.complete(messagecode::C_UI_DELETE_MARRY);
  EXPECT_EQ(rowText(0, "KXLabel72"), "00:01:35");
  h.wait(1);
  EXPECT_EQ(rowText(0, "KXLabel72"), "00:01:34");
  h.wait(1);
  EXPECT_EQ(rowText(0, "KXLabel72"), "00:01:33");
  // Its data arriving starts it anew from what the server sends.
  rowPush(101, Row{0, 1, 5, "", 2, 50, 2});
  EXPECT_EQ(rowText(0, "KXLabel72"), "00:00:50");
  h.wait(1);
  EXPECT_EQ(rowText(0, "KXLabel72"), "00:00:49");
}

TEST_F(HallTest, AHallPushRedrawsAnOpenHallAndNeverOpensAClosedOne) {
  h.push(modcode::UI_TYPE_MARRYS_VIEW, hallPush({{101, 1, 5, "张三", 2, 60, 2}}));
  EXPECT_FALSE(h.screen("jh_01"));
  EXPECT_EQ(marry().marry_marrylist().size(), 1u);
  enter({{101, 1, 5, "张三", 2, 60, 2}});
  h.push(modcode::UI_TYPE_MARRYS_VIEW,
         hallPush({{201, 0, 1, "赵六", 1, 9, 0}, {202, 0, 2, "钱七", 1, 8, 0}}));
  ASSERT_EQ(rows(), 2);
  EXPECT_EQ(rowText(0, "KXLabel73"), "赵六");
  EXPECT_EQ(rowText(1, "KXLabel73"), "钱七");
  // A count read as negative is an empty list.
  h.push(modcode::UI_TYPE_MARRYS_VIEW, sim::PushWriter().b(0).b(-3));
  EXPECT_EQ(rows(), 0);
  EXPECT_TRUE(marry().marry_marrylist().empty());
}

TEST_F(HallTest, TheJoinSendsTheSelectedRowAndARowTouchMovesTheHighlight) {
  enter({{101, 1, 5, "张三", 2, 60, 2}, {102, 0, 6, "李四", 1, 30, 0}});
  h.mark();
  touchRow(1, "KXWidget71");
  auto sent = h.sent(messagecode::C_UI_JOIN_BIWU_MARRY);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, values(102, 0));
  EXPECT_EQ(picture("ListScroll146[1]/KXWidget70")->id, 25) << "the join does not highlight";
  touchRow(0, "KXWidget70");
  EXPECT_EQ(picture("ListScroll146[0]/KXWidget70")->id, 26);
  touchRow(1, "KXWidget70");
  EXPECT_EQ(picture("ListScroll146[0]/KXWidget70")->id, 25);
  EXPECT_EQ(picture("ListScroll146[1]/KXWidget70")->id, 26);
  h.mark();
  touchRow(0, "KXWidget71");
  sent = h.sent(messagecode::C_UI_JOIN_BIWU_MARRY);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, values(101, 1));
  // A list that no longer holds the reported row sends nothing.
  h.push(modcode::UI_TYPE_MARRYS_VIEW, hallPush({{101, 1, 5, "张三", 2, 60, 2}}));
  auto list = h.widget("jh_01", "ListScroll146");
  host::WidgetEvent ev;
  ev.index = 1;
  list->fire(host::EventKind::ListIndex, 0, ev);
  h.mark();
  h.widget("jh_01", "ListScroll146[0]/KXWidget71")
      ->fire(host::EventKind::Touch, 5, host::WidgetEvent{});
  EXPECT_TRUE(h.sent(messagecode::C_UI_JOIN_BIWU_MARRY).empty());
}

TEST_F(HallTest, TheHallsButtonsSendTheirRequestsWithNoConfirm) {
  enter({});
  struct Case {
    bool married;  // the button's group shows
    const char* button;
    std::uint32_t code;
  };
  const Case cases[] = {
      {true, "KXWidget269", messagecode::C_UI_DELETE_MARRY},
      {false, "KXWidget223", messagecode::C_UI_WANNA_BIWU_MARRY},
      {false, "KXWidget221", messagecode::C_UI_WANNA_APPLY_MARRY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    h.push(modcode::UI_TYPE_MARRYS_VIEW, hallPush({}, c.married));
    h.mark();
    ASSERT_TRUE(h.tap("jh_01", c.button));
    EXPECT_EQ(h.sent(c.code).size(), 1u);
    h.tick(2);
    EXPECT_FALSE(h.screen("msgbox")) << "no confirm";
  }
  h.push(modcode::UI_TYPE_MARRYS_VIEW, hallPush({}, true));
  h.mark();
  ASSERT_TRUE(h.tap("jh_01", "KXWidget516"));
  EXPECT_EQ(h.sent(messagecode::C_UI_CREATE_COUPLES_DUNGEON).size(), 1u) << "the couple room";
  // The rules of topic 11.
  h.mark();
  ASSERT_TRUE(h.tap("jh_01", "KXWidget218"));
  auto rules = h.sent(messagecode::C_UI_VIEW_ACTIVITY_RULE);
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0]->values, values(11));
}

TEST_F(HallTest, BackGoesToTheHubAndCloseTakesTheHubWithIt) {
  // Back with no hub open asks for the hub.
  enter({});
  h.mark();
  ASSERT_TRUE(h.tap("jh_01", "KXWidget107"));
  h.wait(1);
  EXPECT_FALSE(h.screen("jh_01"));
  EXPECT_FALSE(h.sent(messagecode::C_UI_VIEW_ACTIVITY).empty());
  // Close with the hub open closes both.
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY_LIST, sim::PushWriter().b(1).b(9).h(1).h(1).b(1));
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY,
         sim::PushWriter().s("婚礼殿堂").b(9).w("说明").s("每日").h(10).b(0));
  h.wait(1);
  ASSERT_TRUE(h.screen("huodong_mian"));
  enter({});
  ASSERT_TRUE(h.tap("jh_01", "KXWidget152"));
  h.wait(1);
  EXPECT_FALSE(marriage::HallScreen::find(h.client));
  EXPECT_FALSE(h.screen("huodong_mian"));
}

TEST_F(HallTest, AJoinLinkSendsTheJoinWithoutOpeningTheHall) {
  h.client.ops().call("EntryManager.quickEntry", values(45, 301, 1));
  auto sent = h.sent(messagecode::C_UI_JOIN_BIWU_MARRY);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, values(301, 1));
  EXPECT_FALSE(h.screen("jh_01"));
}

}  // namespace
}  // namespace pilgrim::testing
