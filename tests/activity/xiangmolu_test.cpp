// The demon-subduing record beyond what xiangmolu.scn shows: the stamina bar, a description
// that names no boss, a list without bosses, a description fetched for a boss no longer
// selected, Back with the hub open, and a record an emptying took.
#include <gtest/gtest.h>

#include "activity/huodong_handle.h"
#include "activity/join.h"
#include "activity/xiangmolu.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::testing {
namespace {

using activity::XiangmoluHandle;

// Writes a boss list push: the count first, then an id, a name and the text "mowang" for each
// boss. Ids start at 7, so bosses(2) gives row 0 id 7 and row 1 id 8. With n = 0 only the count is
// written.
sim::PushWriter bosses(int n) {
  sim::PushWriter w;
  w.b(n);
  for (int k = 0; k < n; ++k) w.b(7 + k).s("魔王" + std::to_string(k + 1)).s("mowang");
  return w;
}
// The boss id is written only when open is 1. With any other value the push ends at the open byte,
// and the boss argument is ignored.
sim::PushWriter description(const std::string& text, std::int64_t open = 0,
                            std::int64_t boss = 0) {
  sim::PushWriter w;
  w.w(text).i(5000).h(10).s("3/5").b(1).b(1).h(310).s("铜钱").b(1).w("买东西用").b(open);
  if (open == 1) w.b(boss);
  return w;
}
// The join from the hub: the list and boss 1's description come before the completion.
void join(Harness& h, int n) {
  h.client.get<activity::JoinDispatch>().Joinactivitys(0, std::nullopt, {});
  h.push(modcode::UI_TYPE_VIEW_XIANGMOLU_BOSSLIST, bosses(n));
  h.push(modcode::UI_TYPE_VIEW_XIANGMOLU_BOSS, description("第一个"));
  h.complete(messagecode::C_UI_ATTEND_ACTIVITY);
  h.wait(1);  // the rows slide in
}
std::string text(Harness& h, const std::string& target) {
  auto n = h.widget("huodong_xiangmolu", target);
  return n ? n->getString() : "<none>";
}
// Rows count from 0. A row that was never made counts as unmarked, which lets the check also run
// on an empty list.
bool marked(Harness& h, int row) {
  auto n = h.widget("huodong_xiangmolu", "ListScroll1180[" + std::to_string(row) + "]/KXWidget1330");
  return n && n->isVisible();
}
// Plays a touch as two steps: the list's selection changes and its index event fires, then the
// row's figure is tapped. A failed ASSERT leaves only this helper, not the test that called it.
void touchRow(Harness& h, int row) {
  auto list = h.widget("huodong_xiangmolu", "ListScroll1180");
  ASSERT_TRUE(list);
  host::WidgetEvent ev;
  ev.index = row;
  list->setSelectedIndex(row);
  list->fire(host::EventKind::ListIndex, 0, ev);
  auto figure = h.widget("huodong_xiangmolu", "ListScroll1180[" + std::to_string(row) + "]/KXWidget548");
  ASSERT_TRUE(figure);
  h.tap(*figure, 5);
}

TEST(DemonRecord, StaminaBarPercent) {
  struct Case {
    std::int64_t stamina, most;
    float percent;
  };
  // The percent is capped at both ends of trouble: 150 of 120 would be 125 but gives 100, and a
  // maximum of 0 gives 0 instead of a division by zero.
  const Case cases[] = {
      {30, 120, 25.0f},
      {120, 120, 100.0f},
      {150, 120, 100.0f},  // stamina bought past the maximum: a full bar, no further
      {0, 120, 0.0f},
      {30, 0, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(activity::staminaPercent(c.stamina, c.most), c.percent)
        << c.stamina << "/" << c.most;
  }
  Harness h;
  // Set before the join, so that the screen is first drawn with stamina above the maximum.
  h.host.gameCore().hero.props[22] = 150;
  join(h, 2);
  EXPECT_FLOAT_EQ(h.widget("huodong_xiangmolu", "KXScrollBar1271")->getPercentage(), 100.0f);
  // Only the bar is capped; the label keeps the real 150.
  EXPECT_EQ(text(h, "KXLabel1268"), "150/120");
}

TEST(DemonRecord, NoBossToSelectSelectsNothing) {
  struct Case {
    const char* what;
    std::function<void(Harness&)> open;
  };
  const Case cases[] = {
      {"a description naming a boss the list lacks",
       [](Harness& h) {
         h.push(modcode::UI_TYPE_VIEW_XIANGMOLU_BOSSLIST, bosses(2));
         // bosses(2) lists ids 7 and 8, so 99 matches no row.
         h.push(modcode::UI_TYPE_VIEW_XIANGMOLU_BOSS, description("无此魔王", 1, 99));
       }},
      {"a join without bosses", [](Harness& h) { join(h, 0); }},
  };
  for (const auto& c : cases) {
    Harness h;
    c.open(h);
    ASSERT_TRUE(h.screen("huodong_xiangmolu")) << c.what;
    EXPECT_FALSE(marked(h, 0)) << c.what;
    EXPECT_EQ(text(h, "KXLabel1183"), "") << c.what;
    // The join sends messages of its own, so counting starts again here and covers only the tap
    // below.
    h.mark();
    ASSERT_TRUE(h.tap("huodong_xiangmolu", "KXWidget1181"));
    EXPECT_TRUE(h.sent(messagecode::C_UI_ATTEND_XIANGMOLU).empty()) << c.what;
    EXPECT_TRUE(h.sent(messagecode::C_UI_RESET_XIANGMO).empty()) << c.what;
  }
}

TEST(DemonRecord, AFetchedDescriptionShowsOnlyWhileItsBossIsSelected) {
  Harness h;
  join(h, 3);
  h.mark();
  // The join brought a description for boss 1 only, so selecting row 1 has to send a request.
  touchRow(h, 1);  // boss 2 asked for
  ASSERT_EQ(h.sent(messagecode::C_UI_VIEW_XIANGMOLU_BOSS).size(), 1u);
  touchRow(h, 0);  // back to boss 1 before the answer
  // This push names no boss, as its open byte is 0. The answer must therefore go to the boss it
  // was requested for, not to the one selected now.
  h.push(modcode::UI_TYPE_VIEW_XIANGMOLU_BOSS, description("第二个"));
  h.complete(messagecode::C_UI_VIEW_XIANGMOLU_BOSS);
  EXPECT_EQ(text(h, "KXLabel1183"), "魔王1");
  EXPECT_TRUE(marked(h, 0));
  // boss 2 keeps what was fetched for it
  const auto* b = h.client.get<XiangmoluHandle>().boss(2);
  ASSERT_TRUE(b && b->desc);
  h.mark();
  // The stored description answers this second touch, so the name changes with no new request.
  touchRow(h, 1);
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_XIANGMOLU_BOSS).empty());
  EXPECT_EQ(text(h, "KXLabel1183"), "魔王2");
}

TEST(DemonRecord, BackAfterTheServerOpenedItShowsAnOpenHub) {
  Harness h;
  // the hub, open on today's list
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY_LIST, sim::PushWriter().b(1).b(0).h(1).h(2).b(1));
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY,
         sim::PushWriter().s("降魔录").b(0).w("说明").s("每日").h(20).b(0));
  auto hub = h.screen("huodong_mian");
  ASSERT_TRUE(hub);
  h.push(modcode::UI_TYPE_VIEW_XIANGMOLU_BOSSLIST, bosses(2));
  // Boss id 8 is the second in the list, so row 1 is the one expected to be marked.
  h.push(modcode::UI_TYPE_VIEW_XIANGMOLU_BOSS, description("第二个", 1, 8));
  ASSERT_TRUE(h.screen("huodong_xiangmolu"));
  EXPECT_TRUE(marked(h, 1));
  // Hidden by hand, so that finding it visible after Back proves that Back showed it.
  hub->setVisible(false);
  h.mark();
  ASSERT_TRUE(h.tap("huodong_xiangmolu", "KXWidget173"));
  EXPECT_FALSE(h.screen("huodong_xiangmolu"));
  // The hub is still open, so Back shows it again without asking the server for it.
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_ACTIVITY).empty());
  EXPECT_TRUE(hub->isVisible());
  // Leaving by Back must also clear the stored open type.
  EXPECT_FALSE(h.client.get<XiangmoluHandle>().xiangmolu_Data().Opentype.has_value());
}

TEST(DemonRecord, AScreenWhoseRecordWasEmptiedIgnoresTouches) {
  Harness h;
  join(h, 2);
  // A list push with a count of 0 empties the record's data while its screen stays open.
  h.push(modcode::UI_TYPE_VIEW_ACTIVITY_LIST, sim::PushWriter().b(0));
  EXPECT_TRUE(h.client.get<XiangmoluHandle>().xiangmolu_Data().molu.empty());
  h.mark();
  ASSERT_TRUE(h.tap("huodong_xiangmolu", "KXWidget1181"));
  ASSERT_TRUE(h.tap("huodong_xiangmolu", "KXWidget261"));
  // The rows are still on screen though their bosses are gone, so the touch reaches a handler with
  // no data behind it.
  touchRow(h, 1);
  EXPECT_TRUE(h.sent(messagecode::C_UI_ATTEND_XIANGMOLU).empty());
  EXPECT_TRUE(h.sent(messagecode::C_UI_RESET_XIANGMO).empty());
  EXPECT_TRUE(h.sent(messagecode::C_UI_VIEW_XIANGMOLU_BOSS).empty());
  // its close still closes it
  ASSERT_TRUE(h.tap("huodong_xiangmolu", "KXWidget1155"));
  EXPECT_FALSE(h.screen("huodong_xiangmolu"));
}

}  // namespace
}  // namespace pilgrim::testing
