// The customer service: every change asks the server to filter the text, whose filtered form
// replaces the input when the request completes, only while the input still holds the text
// asked about; the counter counts characters; send empties and closes; the system menu's
// contact button opens it.
#include <gtest/gtest.h>

#include "harness.h"
#include "network/codes.h"
#include "playerinfo/service_dialog.h"
#include "sysmenu/sysmenu.h"

namespace pilgrim::testing {
namespace {

struct Service {
  Service() {
    h.client.get<sysmenu::SystemMenus>().contactServicerMain();
    input = h.widget("lianxikefu", "#903");
  }
  void type(const std::string& text) {
    input->setString(text);
    input->fire(host::EventKind::TextField, 2, {});
  }
  void filtered(const std::string& text) {
    h.push(modcode::UI_TYPE_HINT_TEXT, sim::PushWriter().s("").w(text));
  }
  Harness h;
  sim::NodePtr input;
};

TEST(CustomerService, AFilteredTextReplacesOnlyTheTextItWasAskedFor) {
  Service g;
  ASSERT_TRUE(g.input) << "the contact button opens the dialog";
  g.h.mark();
  g.type("你好坏蛋");
  auto asked = g.h.sent(messagecode::C_UI_CONNECTI_GM);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]->values, values("你好坏蛋", 0));
  g.filtered("你好**");
  g.h.complete(messagecode::C_UI_CONNECTI_GM);
  EXPECT_EQ(g.input->getString(), "你好**");
  EXPECT_EQ(g.h.widget("lianxikefu", "KXLabel184")->getString(), "4/100");
  // An answer that comes after the player typed on: the typing stays.
  g.type("坏蛋");
  g.filtered("**");
  g.input->setString("坏蛋们");
  g.h.complete(messagecode::C_UI_CONNECTI_GM);
  EXPECT_EQ(g.input->getString(), "坏蛋们");
  // No filtered text: the typed one stays.
  g.type("ok");
  g.h.complete(messagecode::C_UI_CONNECTI_GM);
  EXPECT_EQ(g.input->getString(), "ok");
  // Send: kind 1, then the dialog closes emptied.
  g.h.mark();
  ASSERT_TRUE(g.h.tap("lianxikefu", "Asksevicer_Widget_Event_TouchUpInside"));
  EXPECT_EQ(g.h.sent(messagecode::C_UI_CONNECTI_GM)[0]->values, values("ok", 1));
  g.h.complete(messagecode::C_UI_CONNECTI_GM);
  EXPECT_FALSE(g.h.screen("lianxikefu"));
}

TEST(CustomerService, ARulesTextWhileTheDialogIsClosedIsOnlyKept) {
  Harness h;
  h.push(modcode::UI_TYPE_HINT_TEXT, sim::PushWriter().s("规则").w("说明"));
  EXPECT_FALSE(h.logged("unresolved operation"));
  EXPECT_FALSE(h.screen("lianxikefu"));
}

}  // namespace
}  // namespace pilgrim::testing
