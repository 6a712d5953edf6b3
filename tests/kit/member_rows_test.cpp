// The shared member rows: a list of members drawn on the normal and selected row forms, the
// selection rebuilt row by row, and a tap on a normal row reaching the screen that listed it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/screens.h"
#include "harness.h"
#include "layouts/xzjs.h"
#include "kit/member_rows.h"

namespace pilgrim::testing {
namespace {

using kit::MemberRow;
using kit::MemberRows;
using kit::NormalRow;
using kit::SelectedRow;

class MemberRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = makeForm<layouts::xzjs>(h.client);
    ASSERT_TRUE(form);
    list = form.w(layouts::xzjs::ListScroll322);
    ASSERT_TRUE(list);
  }
  MemberRows& rows() { return h.client.get<MemberRows>(); }
  // A screen proxy of the given name, as a screen that lists members would be.
  std::shared_ptr<Screen> owner(const std::string& name) {
    auto s = h.client.treller().create_proxy_as<Screen>(h.client);
    s->xmlName = name;
    return s;
  }
  sim::NodePtr rowWidget(int row, const WidgetInfo& w) {
    auto r = list->getNodeByIndex(row);
    return std::static_pointer_cast<sim::Node>(r ? widgetIn(r, w) : nullptr);
  }
  void tapRow(int row) {
    auto bg = rowWidget(row, NormalRow::KXWidget21);
    ASSERT_TRUE(bg);
    h.tap(*bg, 5);
  }

  Harness h;
  FormOf<layouts::xzjs> form;
  host::WidgetPtr list;
  std::vector<MemberRow> members{{"孙悟空", 0xFFCC00, true, "wukong"},
                                 {"猪八戒", 0x00FF00, false, "bajie"},
                                 {"沙僧", 0x3399FF, true, "shaseng"}};
};

TEST_F(MemberRowsTest, FillsOneRowPerMemberWithTheSelectedOneOnTheSelectedForm) {
  auto screen = owner("juese");
  rows().fill(*list, members, 1, screen);
  ASSERT_EQ(list->getListNodeCount(), 3);
  EXPECT_FALSE(MemberRows::isSelectedRow(*list, 0));
  EXPECT_TRUE(MemberRows::isSelectedRow(*list, 1));
  EXPECT_FALSE(MemberRows::isSelectedRow(*list, 2));

  auto name0 = rowWidget(0, NormalRow::KXLabel22);
  ASSERT_TRUE(name0);
  EXPECT_EQ(name0->getString(), "孙悟空");
  EXPECT_EQ(name0->getColor(), (host::Color3{0xFF, 0xCC, 0x00}));
  EXPECT_TRUE(rowWidget(0, NormalRow::KXWidget24)->isVisible());
  EXPECT_EQ(rowWidget(2, NormalRow::KXLabel22)->getString(), "沙僧");
  // The selected row: the badge by the lineup, the figure in its holder.
  EXPECT_FALSE(rowWidget(1, SelectedRow::KXWidget40)->isVisible());
  EXPECT_TRUE(rowWidget(1, SelectedRow::KXWidget37)->getWidgetStateNode(0));

  // Filling again replaces the rows.
  rows().fill(*list, {members[0]}, 0, screen);
  EXPECT_EQ(list->getListNodeCount(), 1);
  EXPECT_TRUE(MemberRows::isSelectedRow(*list, 0));
}

TEST_F(MemberRowsTest, RebuildMovesTheSelectionRowByRow) {
  auto screen = owner("juese");
  rows().fill(*list, members, 0, screen);
  EXPECT_TRUE(rows().rebuild(*list, 0, members[0], false, screen));
  EXPECT_TRUE(rows().rebuild(*list, 2, members[2], true, screen));
  ASSERT_EQ(list->getListNodeCount(), 3);
  EXPECT_FALSE(MemberRows::isSelectedRow(*list, 0));
  EXPECT_TRUE(MemberRows::isSelectedRow(*list, 2));
  EXPECT_EQ(rowWidget(0, NormalRow::KXLabel22)->getString(), "孙悟空");
  // Outside the list nothing changes.
  EXPECT_FALSE(rows().rebuild(*list, 3, members[0], true, screen));
  EXPECT_FALSE(rows().rebuild(*list, -1, members[0], true, screen));
  EXPECT_EQ(list->getListNodeCount(), 3);
}

struct Seen {
  std::vector<std::string> owners;
};

TEST_F(MemberRowsTest, ATapOnANormalRowReachesTheScreenThatListedIt) {
  auto seen = std::make_shared<Seen>();
  rows().setOwner("zhuangbeimain", [seen](const ProxyPtr& p, host::WidgetEvent) -> Task {
    seen->owners.push_back(p->xmlName);
    return Task{};
  });
  auto forge = owner("zhuangbeimain");
  rows().fill(*list, members, 1, forge);
  tapRow(0);
  EXPECT_EQ(seen->owners, std::vector<std::string>{"zhuangbeimain"});
  // The selected row takes no tap.
  auto frame = rowWidget(1, SelectedRow::KXWidget36);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->binding(host::EventKind::Touch, 5), nullptr);

  // A screen that lists no owner gets nothing.
  seen->owners.clear();
  auto other = owner("ditu_main");
  rows().fill(*list, members, 1, other);
  tapRow(2);
  EXPECT_TRUE(seen->owners.empty());
}

TEST_F(MemberRowsTest, AnOwnerThatAsksGetsTheTapOnItsSelectedRowToo) {
  auto seen = std::make_shared<Seen>();
  rows().setOwner(
      "zhuangbeimain",
      [seen](const ProxyPtr& p, host::WidgetEvent) -> Task {
        seen->owners.push_back(p->xmlName);
        return Task{};
      },
      MemberRows::SelectedRowTap::Taken);
  auto forge = owner("zhuangbeimain");
  // Made by a fill and by a rebuild alike.
  rows().fill(*list, members, 1, forge);
  h.tap(*rowWidget(1, SelectedRow::KXWidget36), 5);
  rows().rebuild(*list, 2, members[2], true, forge);
  h.tap(*rowWidget(2, SelectedRow::KXWidget36), 5);
  EXPECT_EQ(seen->owners, (std::vector<std::string>{"zhuangbeimain", "zhuangbeimain"}));
  // Another owner's selected row still takes none.
  rows().fill(*list, members, 1, owner("juese"));
  EXPECT_EQ(rowWidget(1, SelectedRow::KXWidget36)->binding(host::EventKind::Touch, 5), nullptr);
}

TEST_F(MemberRowsTest, TheForgesRowTapIsItsOwnAndNotLeftUnresolved) {
  for (const auto& [table, name] : h.client.ops().unresolved()) {
    EXPECT_NE(name, "Role_selected_KXWidget197_Event_TouchDownUp_NoDrag") << table;
  }
  // A tap on a forge row reaches the forge's own handler, not a name.
  rows().fill(*list, members, 1, owner("zhuangbeimain"));
  h.mark();
  tapRow(0);
  EXPECT_FALSE(h.logged("unresolved operation"));
}

TEST_F(MemberRowsTest, EveryOwnerIsTypedAndNoneIsLeftUnresolved) {
  // The other-player view, the last owner called by name, installs its own handler now.
  for (const auto& [table, name] : h.client.ops().unresolved()) {
    EXPECT_NE(name, "ck_lb1_KXWidget84_Event_TouchDownUp_NoDrag") << table;
  }
  rows().fill(*list, members, 0, owner("chakan_ziliao"));
  h.mark();
  tapRow(1);
  EXPECT_FALSE(h.logged("unresolved operation"));
}

}  // namespace
}  // namespace pilgrim::testing
