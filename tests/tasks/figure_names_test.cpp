// Figure names that are not plain names: every server-given actor name that reaches the host as an
// actor file goes through the plain-name rule of pictures; a refused one draws no figure, reaches
// no host call and is logged printably.
#include <gtest/gtest.h>

#include <string>

#include "framework/effects/picture_service.h"
#include "harness.h"
#include "mainface/mainface.h"
#include "network/codes.h"
#include "tasks/task_handle.h"
#include "tasks/task_screens.h"

namespace pilgrim::testing {
namespace {

using namespace std::string_literals;

// Where a server-given actor name comes in, and the host call that would draw it.
struct EntryPoint {
  const char* what;
  const char* drawCall;
  // A plain function pointer is enough because the lambdas in the table capture nothing; what they
  // need comes in through the harness.
  void (*feed)(Harness& h, const std::string& actor);
  // Whether the figure stands drawn afterwards.
  bool (*drawn)(Harness& h);
};

// The request has to come first, since a list and a view that arrive unasked open no screen. The
// actor name travels in the view, whose id 101 matches the list's only row.
void openTaskList(Harness& h, const std::string& actor) {
  h.client.get<tasks::TaskHandle>().Task_Open();
  h.push(modcode::UI_TYPE_QUEST_GET_LIST, sim::PushWriter().b(1).i(101).s("取经").h(1).b(0).b(0));
  h.push(modcode::UI_TYPE_QUEST_VIEW,
         sim::PushWriter().i(101).s(actor).b(0).h(-1).s("取经").w("西行").w("").b(0));
  h.complete(messagecode::C_UI_QUEST_GET_LIST);
}

// The first two entries send the same push and differ in which of its two strings carries the
// tested name. Both look at the same host call and icon, so a bad popup name must keep the
// button's head away as well.
const EntryPoint kEntryPoints[] = {
    {"the soon-to-gain button", "MainFaceIcon.addSkeletonHead",
     [](Harness& h, const std::string& actor) {
       h.push(modcode::UI_TYPE_BUTTON_WILL_GAIN,
              sim::PushWriter().b(1).h(12).s(actor).s("zuoqi_big").h(3).s("坐骑").w("说明").b(1));
     },
     [](Harness& h) { return h.host.face()->icon(48)->isVisible(); }},
    {"the soon-to-gain popup", "MainFaceIcon.addSkeletonHead",
     [](Harness& h, const std::string& actor) {
       h.push(modcode::UI_TYPE_BUTTON_WILL_GAIN,
              sim::PushWriter().b(1).h(12).s("zuoqi").s(actor).h(3).s("坐骑").w("说明").b(1));
     },
     [](Harness& h) { return h.host.face()->icon(48)->isVisible(); }},
    {"the task trace", "MainFaceIcon.addSkeletonHead",
     [](Harness& h, const std::string& actor) {
       h.entry("_taskTrace", {Value(101), Value(0), Value(actor), Value(3), Value("寻找师父")});
     },
     [](Harness& h) { return !h.hostCalls("MainFaceIcon.addSkeletonHead").empty(); }},
    {"a task view's portrait", "ExtensionLib.getHeadNode", openTaskList,
     [](Harness& h) {
       // A missing portrait counts as not drawn, so a screen that failed to open does not crash
       // the check.
       auto portrait = h.widget("renwu_02", "KXWidget4");
       return portrait && portrait->getWidgetStateNode(0) != nullptr;
     }},
    {"the NPC dialog", "ExtensionLib.getHeadNode",
     [](Harness& h, const std::string& actor) {
       // The push carries only the object name "obj"; the actor name is what the host's scene
       // gives for it. It must be set before the push.
       h.host.ext().sceneActors["obj"] = actor;
       h.push(modcode::UI_TYPE_TOUCH_NPC,
              sim::PushWriter().s("").b(1).b(0).i(7).s("题").w("话").b(1).s("obj").s("土地公").b(0));
     },
     [](Harness& h) {
       auto dialog = tasks::NpcDialogScreen::find(h.client);
       return dialog && dialog->w(layouts::renwu_01::KXWidget3)->getWidgetStateNode(0) != nullptr;
     }},
};

// Looks at the text values of host calls since the last mark. Other journal entries are skipped,
// because the log is meant to mention the refused name.
bool anyHostCallCarries(const Harness& h, const std::string& text) {
  for (auto* e : h.since()) {
    if (e->kind != sim::JournalEntry::Kind::Host) continue;
    for (const auto& v : e->values) {
      if (v.is_text() && v.as_text().find(text) != std::string::npos) return true;
    }
  }
  return false;
}

TEST(FigureNames, ANameThatIsNotPlainDrawsNoFigureAndIsLoggedPrintably) {
  // The s suffix keeps the zero byte inside the string. Without it the name would end at "np",
  // which holds nothing to refuse.
  const std::string bad[] = {"../../../../etc/passwd", "../x", "/abs", "a\\b", "np\0c"s, ""};
  for (const auto& entry : kEntryPoints) {
    for (const auto& name : bad) {
      SCOPED_TRACE(std::string(entry.what) + " with " + printableName(name));
      // A new harness for each name keeps a figure drawn in an earlier round from passing for this
      // one's.
      Harness h;
      h.entry("_initMainface", values(0, 1));
      // Marked after the main face is set up, so its own host calls are not counted.
      h.mark();
      entry.feed(h, name);
      EXPECT_TRUE(h.hostCalls(entry.drawCall).empty());
      EXPECT_FALSE(entry.drawn(h));
      // An empty text is found in any string, so the search would report a match for whatever text
      // a host call carried.
      if (!name.empty()) {
        EXPECT_FALSE(anyHostCallCarries(h, name));
      }
      const std::string line = "figure actor name refused: " + printableName(name);
      EXPECT_TRUE(h.logged(line));
      for (const auto& l : h.logs()) {
        // The bytes are read as unsigned: with a signed char, the bytes of Chinese text would be
        // negative and pass for control bytes below 0x20.
        for (unsigned char c : l) {
          EXPECT_FALSE(c < 0x20 || c == 0x7f) << "a control byte in " << l;
        }
      }
    }
    // The counterpart to the refusals: without it, an entry point that never draws anything would
    // pass the checks above.
    SCOPED_TRACE(std::string(entry.what) + " with a plain name");
    Harness h;
    h.entry("_initMainface", values(0, 1));
    h.mark();
    entry.feed(h, "npc_tudi");
    EXPECT_FALSE(h.hostCalls(entry.drawCall).empty());
    EXPECT_TRUE(entry.drawn(h));
    EXPECT_FALSE(h.logged("refused"));
  }
}

TEST(FigureNames, TheLogShowsControlBytesAsEscapes) {
  // A zero byte becomes the four characters \x00. The next line shows a backslash doubled, so a
  // name that really contains "\x00" cannot be mistaken for an escape.
  EXPECT_EQ(printableName("np\0c"s), "np\\x00c");
  EXPECT_EQ(printableName("a\\b\n"), "a\\\\b\\x0a");
  // A name of 70 characters is cut to 64 and the dots are added after them.
  EXPECT_EQ(printableName(std::string(70, 'a')), std::string(64, 'a') + "...");
}

// After a refused name the soon-to-gain button's next figure replaces the head last drawn, so
// the host is never told to take off a head it was not given.
TEST(FigureNames, TheSoonToGainHeadAfterARefusalReplacesTheLastDrawnHead) {
  Harness h;
  h.entry("_initMainface", values(0, 1));
  auto push = [&h](std::int64_t id, const std::string& actor) {
    h.push(modcode::UI_TYPE_BUTTON_WILL_GAIN,
           sim::PushWriter().b(1).h(id).s(actor).s("big").h(3).s("坐骑").w("说明").b(1));
  };
  push(12, "zuoqi");
  push(13, "../x");
  // Only the third push is looked at. Its call carries the head to be replaced in values[1], which
  // must be "zuoqi" from the first push: the refused "../x" must not be remembered as drawn.
  h.mark();
  push(14, "fabao");
  auto calls = h.hostCalls("MainFaceIcon.addSkeletonHead");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]->values[1].as_text(), "zuoqi");
  EXPECT_TRUE(h.host.face()->icon(48)->isVisible());
}

}  // namespace
}  // namespace pilgrim::testing
