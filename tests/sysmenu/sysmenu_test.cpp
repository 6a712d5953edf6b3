/*
 * Drives the system menu, the settings screen and the customer service message through the test
 * harness, and checks what the player sees, what the host stores and what the server is sent. The
 * settings tests share a helper that fills the host's store, opens the screen, turns boxes over
 * and closes it again. Values travel from the store to the boxes at opening, and back to the store
 * and the server at closing, provided something changed. The journal is marked before an action so
 * that a check sees only what that action caused.
 */
#include "sysmenu/sysmenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/screens.h"
#include "harness.h"
#include "network/codes.h"

namespace pilgrim::sysmenu {
namespace {

using testing::Harness;
using testing::values;

// Dereferences without a check, so the widget must exist.
sim::Node& node(const sim::NodePtr& n) { return *n; }

TEST(SystemMenu, ShowsOnlySettingsAndBackToLoginWithTheTwoMovedTogether) {
  Harness h;
  // This separate layout tree serves as the baseline: the opened screen has already been moved, so
  // its own positions cannot tell by how much. The widgets are matched between the two by tag.
  auto layout = h.host.layouts().layoutTree("xitongcaidan");
  ASSERT_NE(layout, nullptr);
  h.client.get<SystemMenus>().systemMenus();
  ASSERT_NE(h.screen("xitongcaidan"), nullptr);
  auto now = [&](const char* name) { return node(h.widget("xitongcaidan", name)).getPosition(); };
  auto before = [&](const char* name) {
    return Harness::byTag(layout, node(h.widget("xitongcaidan", name)).getTag())->getPosition();
  };
  // The y axis points up, so 50 down is a subtraction.
  EXPECT_EQ(now("KXWidget504").y, before("KXWidget504").y - 50) << "settings 50 down";
  EXPECT_EQ(now("KXWidget507").y, before("KXWidget507").y + 50) << "back to login 50 up";
  EXPECT_EQ(now("KXWidget504").x, before("KXWidget504").x);
  for (const char* hidden : {"KXWidget506", "KXWidget500", "KXWidget503"}) {
    EXPECT_FALSE(h.widget("xitongcaidan", hidden)->isVisible()) << hidden;
  }
  EXPECT_TRUE(h.widget("xitongcaidan", "KXWidget504")->isVisible());
  EXPECT_TRUE(h.widget("xitongcaidan", "KXWidget507")->isVisible());
}

TEST(SystemMenu, TheSettingsButtonClosesTheMenuAndOpensTheSettings) {
  Harness h;
  h.client.get<SystemMenus>().systemMenus();
  ASSERT_TRUE(h.tap("xitongcaidan", "gameseting_Widget_Event_TouchUpInside"));
  h.wait(1);
  EXPECT_EQ(h.client.get<Screens>().getselfByxml("xitongcaidan"), nullptr);
  EXPECT_NE(h.client.get<Screens>().getselfByxml("gamesetting"), nullptr);
}

// The settings screen over a store that holds `values`.
struct Settings {
  Harness h;
  // The store is filled before the screen opens, because opening is when the boxes take their
  // values.
  explicit Settings(SettingValues values = {1, 1, 1, 1, 1, 1, 1, 1, 1}) {
    h.host.settings().values = values;
    h.client.get<SystemMenus>().Setting_Main();
  }
  // Boxes are numbered from 1, so box i shows values[i - 1].
  sim::Node& box(int i) { return node(h.widget("gamesetting", "KXCheckBox" + std::to_string(i))); }
  // The player turns box i over.
  void toggle(int i) {
    // The box is changed first and the event then carries its new state; the handler is told the
    // result of the touch, not the state before it.
    sim::Node& b = box(i);
    b.setChecked(!b.isChecked());
    host::WidgetEvent ev;
    ev.checked = b.isChecked();
    b.fire(host::EventKind::CheckState, 0, ev);
  }
  void close() {
    // Marking here limits the later checks to what closing causes.
    h.mark();
    ASSERT_TRUE(h.tap("gamesetting", "gameSeting_Close"));
    h.wait(1);
  }
};

TEST(GameSettings, TheBoxesShowTheStoreAndEachValueIsLogged) {
  Settings s({1, 0, 1, 1, 0, 0, 1, 1, 0});
  const int shown[] = {1, 0, 1, 1, 0, 0, 1, 1, 0};
  for (int i = 1; i <= kSettingCount; ++i) {
    EXPECT_EQ(s.box(i).isChecked(), shown[i - 1] == 1) << "box " << i;
  }
  // Every opening reads the store again; a value other than 0 or 1 leaves its box as it is.
  s.h.host.settings().values = {0, 1, 2, 1, 0, 0, 1, 1, 1};
  // Box 3 was checked by the first opening and must stay so, yet its 2 is still logged. The mark
  // keeps the first opening's log lines out of the checks.
  s.h.mark();
  s.h.client.get<SystemMenus>().Setting_Main();
  EXPECT_FALSE(s.box(1).isChecked());
  EXPECT_TRUE(s.box(2).isChecked());
  EXPECT_TRUE(s.box(3).isChecked()) << "2 leaves the box";
  EXPECT_TRUE(s.box(9).isChecked());
  EXPECT_TRUE(s.h.logged("_________1...0"));
  EXPECT_TRUE(s.h.logged("_________3...2"));
  EXPECT_TRUE(s.h.logged("_________9...1"));
}

TEST(GameSettings, OnlyAChangeThatStaysIsSavedAndSentOnce) {
  {
    Settings s;
    // Two turns bring box 2 back to its stored 1. What counts at closing is the difference from
    // the store, not whether a box was touched.
    s.toggle(2);
    s.toggle(2);
    s.close();
    EXPECT_TRUE(s.h.hostCalls("Systemset.SaveSysset").empty()) << "toggled back: nothing saved";
    EXPECT_TRUE(s.h.sent(messagecode::C_SET_MY_SETTINGS).empty());
    EXPECT_EQ(s.h.client.get<Screens>().getselfByxml("gamesetting"), nullptr);
  }
  {
    Settings s({1, 0, 1, 1, 1, 1, 1, 1, 1});
    s.toggle(2);
    s.toggle(9);
    s.close();
    auto saved = s.h.hostCalls("Systemset.SaveSysset");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->values, (values(1, 1, 1, 1, 1, 1, 1, 1, 0)));
    auto sent = s.h.sent(messagecode::C_SET_MY_SETTINGS);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->letters, "i");
    // Box 2 went from 0 to 1 and box 9 from 1 to 0, so boxes 1 to 8 are on. 255 is eight set bits,
    // which fits box i at bit i - 1 with bit 8 clear for box 9.
    EXPECT_EQ(sent[0]->values, (List{Value(0xFF)})) << "the store's integer for all nine";
    EXPECT_TRUE(s.h.logged("_________0"));
  }
}

TEST(GameSettings, TheCaptionsOnlySound) {
  Settings s;
  for (const char* area : {"KXWidget44", "KXWidget46", "KXWidget47", "KXWidget48", "KXWidget51",
                           "KXWidget52", "KXWidget53", "KXWidget54", "KXWidget55"}) {
    s.h.mark();
    ASSERT_TRUE(s.h.tap("gamesetting", area)) << area;
    EXPECT_EQ(s.h.sounds(), std::vector<std::string>{"anniu"}) << area;
    EXPECT_TRUE(s.h.logged("32t42h")) << area;
    // The two journal entries are the sound and the log line checked above.
    EXPECT_TRUE(s.h.since().size() == 2u) << area << ": nothing else happens";
  }
}

TEST(Gameset, TheCustomerServiceTextGoesAsAWideStringAndAKindByte) {
  Harness h;
  int done = 0;
  h.client.get<GamesetHandle>().sentMessageService([&] { ++done; }, "充值没到账", 1);
  auto sent = h.sent(messagecode::C_UI_CONNECTI_GM);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->letters, "wb");
  EXPECT_EQ(sent[0]->values, (List{Value("充值没到账"), Value(1)}));
  h.complete(messagecode::C_UI_CONNECTI_GM);
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace pilgrim::sysmenu
