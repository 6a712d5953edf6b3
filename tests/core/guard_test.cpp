// The host boundary's guard: whatever the host calls into the layer may throw; the failure is
// logged with what was being called, and the layer goes on taking calls.
#include <gtest/gtest.h>

#include "framework/openers.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/startup.h"
#include "framework/app.h"
#include "framework/constants.h"
#include "framework/countdown.h"
#include "framework/effects/effects.h"
#include "framework/effects/frame_tools.h"
#include "framework/screens.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "harness.h"
#include "login/notice_handle.h"
#include "network/codes.h"
#include "network/handle_base.h"
#include "network/response_service.h"
#include "test_requests.h"
#include "tavern/install.h"

namespace pilgrim {
namespace {

using testing::Harness;

// Marked [[noreturn]], so it can be the whole body of a lambda declared to return a Value or an
// optional, with no return statement after it. The text "boom" is what the tests look for in the
// log.
[[noreturn]] void boom() { throw std::runtime_error("boom"); }

// Counts before it throws: the first call takes the counter from 0 to 1 and throws, the second
// takes it to 2 and returns an empty Task. The counter is reached through a pointer, so it
// survives the throw and the test can read it. The function has no co_await or co_return, so the
// exception leaves the call itself and is not stored in a coroutine.
Task throwsFirst(int* taps, ProxyPtr, host::WidgetEvent) {
  if (++*taps == 1) boom();
  return {};
}

// Every kind of callback the layer hands the host, registered so that it throws and fired the way
// the host fires it. Each returns to the host, which sees no exception, and the failure is logged
// once, naming what was called. Where a handler runs as a task, the task's end is where its
// failure is told (the treller's line), and the guard has nothing left to catch.
struct Registration {
  // Names the row in the trace when one of its checks fails.
  const char* kind;
  // Registers a throwing callback and makes the host call it.
  std::function<void(Harness&)> registerAndFire;
  // The one line that tells of the failure (for a task: its start and its end).
  std::string line, lineEnd = {};
};

// An unchecked downcast: the widget must be non-null and really be a sim::Node, as the nodes of
// the headless host's factory are.
sim::Node& asNode(const host::WidgetPtr& w) { return static_cast<sim::Node&>(*w); }

// A widget with a picture on an open screen, touchable where a finger lands at (110, 110).
host::WidgetPtr pictureOn(Harness& h, const ProxyPtr& screen, int tag) {
  auto w = h.host.factory().createNode("Widget");
  host::Picture p;
  p.atlas = "ui";
  p.id = 12;
  w->setWidgetState(0, p);
  w->setTag(tag);
  w->setContentSize({100, 100});
  w->setPosition({100, 100});
  screen->form->addChild(w);
  // The tag is entered in the form's map as well as set on the widget, because a row may name its
  // widget by tag: the frame-effect row passes {90, "Widget"}.
  screen->form->updateTagMap(tag, w);
  return w;
}

// Fires the event straight at the widget, at the fixed point (110, 110). Since the point never
// changes, a touch 0 followed by a touch 3 is a press let go in place, not a drag.
void touch(const host::WidgetPtr& w, int id) {
  host::WidgetEvent ev;
  ev.x = 110;
  ev.y = 110;
  asNode(w).fire(host::EventKind::Touch, id, ev);
}

// Builds the table only. Nothing is registered or fired until the test calls a row's
// registerAndFire, with a harness of that row's own.
std::vector<Registration> registrations(Harness& probe) {
  // Every entry point is built: the test makes one of them fail (the guide's task operation).
  const std::string entry = "script_taskDeal";
  // The rows outlive this function, so the lambda that needs the entry's name captures it by
  // value; a reference to the local string would dangle by the time the row runs.
  return {
      {"an entry point",
       [entry](Harness& h) {
         h.client.get<HostEntries>().define(entry, [](const List&) -> Value { boom(); });
         EXPECT_TRUE(h.entry(entry).is_nil());
       },
       "[guard] entry " + entry + " failed: boom"},
      {"the completion handler",
       [](Harness& h) {
         // A completion's own std::exception is told by the response service; anything else
         // reaches the guard.
         h.client.get<ResponseService>().setCompletion(messagecode::C_SELL_STORE, [] { throw 42; });
         h.complete(messagecode::C_SELL_STORE);
       },
       "[guard] the completion handler failed: an exception that is not a std::exception"},
      {"a countdown",
       [](Harness& h) {
         // The interval and the wait are both 0.5, which gives the callback one turn. A longer
         // wait would bring further turns and further log lines, and the test accepts exactly one.
         h.client.get<Countdowns>().countDownStart([](double) { boom(); }, 0.5);
         h.wait(0.5);
       },
       "[guard] a countdown failed: boom"},
      {"a countdown by elapsed time",
       [](Harness& h) {
         auto screen = h.client.get<Screens>().openForm("ceshi_main").proxy;
         h.client.get<Countdowns>().count_down_by_CDtime(
             screen, "ceshi", [](std::int64_t) { boom(); }, 0.5);
         h.wait(0.5);
       },
       "[guard] a countdown failed: boom"},
      {"the frame-effect player's scheduler entry",
       [](Harness& h) {
         auto screen = h.client.get<Screens>().openForm("ceshi_main").proxy;
         pictureOn(h, screen, 90);
         // Every widget the player asks about gets this same fixed frame info, so the result does
         // not depend on a real animation being loaded.
         h.host.animations().frameOf = [](const host::Widget&) {
           return sim::Animations::FrameInfo{false, true, -1, {}};
         };
         h.client.get<FrameTool>().setScheduleAnimPlay(
             screen, {90, "Widget"}, {2, "Widget"}, [] { boom(); }, 1);
         h.host.clock().advanceFrames(1);
       },
       "[guard] the frame-effect player failed: boom"},
      {"a widget event of a screen's handler",
       [](Harness& h) {
         auto screen = h.client.get<Screens>().openForm("ceshi_main").proxy;
         auto button = pictureOn(h, screen, 91);
         // Static, so that the address bound into the handler stays valid after this lambda
         // returns.
         static int taps = 0;
         button->registerEventHandler(host::EventKind::Touch, 3, "ceshi_throwing",
                                      h.client.treller().create_reg_callback(
                                          screen, TaskHandler::bind(&throwsFirst, &taps)));
         // A static counter keeps its value from one run to the next in the same process, and the
         // handler throws only when the count becomes 1; without the reset a repeated run would
         // not throw.
         taps = 0;
         h.tap(asNode(button));
       },
       "[treller] task ", " failed: boom"},
      {"a list's index selection",
       [](Harness& h) {
         auto screen = h.client.get<Screens>().openForm("ceshi_main").proxy;
         auto list = pictureOn(h, screen, 92);
         static int picks = 0;
         list->registerEventHandler(host::EventKind::ListIndex, 0, "ceshi_pick",
                                    h.client.treller().create_reg_callback(
                                        screen, TaskHandler::bind(&throwsFirst, &picks)));
         picks = 0;
         host::WidgetEvent ev;
         ev.index = 2;
         asNode(list).fire(host::EventKind::ListIndex, 0, ev);
       },
       "[treller] task ", " failed: boom"},
      {"a drag (regsitdrag)",
       [](Harness& h) {
         auto screen = h.client.get<Screens>().openForm("ceshi_main").proxy;
         auto piece = pictureOn(h, screen, 93);
         // The lambda's return type is written out because its body never returns a value: left to
         // deduction it would be void and would not match what the callback must answer.
         lists::regsitdrag(h.client, screen, *piece, {},
                           [](const ProxyPtr&, float, float, const std::vector<host::WidgetPtr>&,
                              int, const Value&, int, bool) -> std::optional<bool> { boom(); });
         touch(piece, 0);
         touch(piece, 3);  // let go in place: a tap, which asks the callback
       },
       "[guard] regsitdrag failed: boom"},
      {"a page view's page request",
       [](Harness& h) {
         auto form = h.host.factory().CreateLightUI("xml/ceshi_settor.xml");
         auto view = form->getNodeByTag(14);
         h.client.get<App>().registerPageCallback(
             *view, [](const host::WidgetEvent&) { boom(); }, {},
             h.client.treller().create_proxy());
         host::WidgetEvent ev;
         ev.index = 0;
         // The event is fired on the view's child with id 0, not on the view itself, with the page
         // index 0.
         asNode(view->getNodeById(0)).fire(host::EventKind::PageExchange, 0, ev);
       },
       "[guard] registerFillItemData failed: boom"},
      {"a rich text's underlined span",
       [](Harness& h) {
         h.host.gameCore().state = SCRIPT_GAME_STATE_RUN;
         // Entry 23 leads to the tavern, whose opener throws here.
         h.client.get<Openers>().add(openers::Tavern_Open, [] { boom(); });
         sim::PushWriter w;
         // The markup holds one span, underlined by u='1', and the 23 written after it is the
         // entry that the link leads to. Index 0 in tapSpan below is that span.
         w.b(0).w("<P><S s='22' u='1' t='去看看'/></P>").h(0).b(23).s("");
         h.push(modcode::UI_TYPE_DISPLAY_NOTICE, w);
         h.tick(1);
         h.wait(2);
         auto& notices = h.client.get<login::NoticeHandle>().noticeroll_widget();
         // A fatal assertion returns from this lambda only, not from the test. Here it keeps
         // notices[0] from being read out of an empty list.
         ASSERT_FALSE(notices.empty());
         EXPECT_TRUE(asNode(notices[0]->roll).tapSpan(0));
       },
       "[guard] a notice link failed: boom"},
      {"the end of a particle",
       [](Harness& h) {
         auto node = h.host.factory().createNode("Widget");
         h.host.windowManager().getLayer(host::LayerId::Ui)->addChild(node);
         h.client.get<Effects>().Particle_effect(7, node, {.done = [] { boom(); }});
         // The end callback runs only once the particle is over, so the row waits well past the
         // start.
         h.wait(5);
       },
       "[guard] the end of a particle failed: boom"},
      {"the end of a timed action",
       [](Harness& h) {
         auto node = h.host.factory().createNode("Widget");
         h.host.windowManager().getLayer(host::LayerId::Ui)->addChild(node);
         node->runAction(actions::call(h.client.guard(), [] { boom(); }));
         h.wait(0.1);
       },
       "[guard] the end of a timed action failed: boom"},
      {"the function of an action spec",
       [](Harness& h) {
         auto node = h.host.factory().createNode("Widget");
         h.host.windowManager().getLayer(host::LayerId::Ui)->addChild(node);
         Value fn(Function([](const List&) -> Value { boom(); }));
         // The spec is a list of the name "fn" and the function. Its failure is logged under the
         // same name as that of actions::call in the row above.
         node->runAction(actions::resposeActions(Value(List{Value("fn"), fn}), h.client.guard()));
         h.wait(0.1);
       },
       "[guard] the end of a timed action failed: boom"},
      {"the end of a timed list fill",
       [](Harness& h) {
         auto screen = h.client.get<Screens>().openForm("ceshi_main").proxy;
         auto list = h.host.factory().createNode("KXListViewScroll");
         screen->form->addChild(list);
         lists::Column label;
         label.widgets = {TagDescriptor{2, "Label"}};
         lists::TimedRows rows;
         lists::listviewSetChild2(h.client, screen, {label}, {Value(List{Value("甲")})}, *list,
                                  "ceshi_row", rows, 0.1, {}, [] { boom(); });
         h.wait(0.5);
       },
       "[guard] the end of a timed action failed: boom"},
      {"the end of the letterbox bars",
       [](Harness& h) {
         auto& app = h.client.get<App>();
         auto bars = app.showMovieSide(40.f, 0.1, std::nullopt, "U", "D");
         // The bars take 0.1 to appear; waiting 0.2 lets that finish before they are hidden. The
         // throwing callback belongs to the hiding alone.
         h.wait(0.2);
         app.hideMovieSide(bars, [] { boom(); });
         h.wait(0.2);
       },
       "[guard] the end of a timed action failed: boom"},
  };
}

TEST(Guard, EveryCallbackHandedToTheHostReturnsToItAndLogsItsFailureOnce) {
  Harness probe;
  for (const Registration& r : registrations(probe)) {
    SCOPED_TRACE(r.kind);
    // A fresh harness for each row, so that a failure logged by one row cannot be counted in the
    // next.
    Harness h;
    h.mark();
    EXPECT_NO_THROW(r.registerAndFire(h));
    std::vector<std::string> failures;
    int guardLines = 0;
    for (const auto& l : h.logs()) {
      // Two texts are searched for because the completion row throws the number 42, whose log line
      // has no "boom" in it.
      if (l.find("boom") != std::string::npos ||
          l.find("not a std::exception") != std::string::npos)
        failures.push_back(l);
      // Searching backwards from position 0 can match only at the start of the line, so this is a
      // prefix test.
      if (l.rfind("[guard]", 0) == 0) ++guardLines;
    }
    // Fatal on purpose: the checks below read failures[0], which exists only if the count is
    // right.
    ASSERT_EQ(failures.size(), 1u) << ::testing::PrintToString(failures);
    // An empty lineEnd means that the guard tells the failure: the whole line must match and be
    // the only guard line. Otherwise the treller tells it: only the start and the end are
    // compared, since the text between them names the task, and the guard must have logged
    // nothing.
    if (r.lineEnd.empty()) {
      EXPECT_EQ(failures[0], r.line);
      EXPECT_EQ(guardLines, 1);
    } else {
      EXPECT_EQ(failures[0].rfind(r.line, 0), 0u) << failures[0];
      EXPECT_TRUE(failures[0].ends_with(r.lineEnd)) << failures[0];
      EXPECT_EQ(guardLines, 0);
    }
  }
}

TEST(Guard, AnEntryPointThatThrowsAnswersNilAndTheNextCallRuns) {
  Harness h;
  // Every entry point is built: the test makes one of them fail once (the guide's task
  // operation, which answers nothing).
  const std::string name = "script_taskDeal";
  int calls = 0;
  // The count goes up before the throw, so call 1 throws and answers nil, while call 2 finds the
  // count at 2 and answers 7. An answer of 7 therefore proves that the same definition is still in
  // place.
  h.client.get<HostEntries>().define(name, [&calls](const List&) -> Value {
    if (++calls == 1) boom();
    return Value(7);
  });
  h.mark();
  EXPECT_TRUE(h.entry(name).is_nil());
  EXPECT_TRUE(h.logged("[guard] entry " + name + " failed: boom"));
  EXPECT_EQ(h.entry(name), Value(7));
}

TEST(Guard, APushWhoseHookThrowsLeavesTheNextPushDispatched) {
  Harness h;
  constexpr std::uint16_t kCode = 1048;
  int runs = 0;
  // The hook counts its runs before it throws, so a final count of 2 shows that the second push
  // reached the hook again.
  h.client.get<ModuleHooks>().set(
      kCode,
      [&runs] {
        if (++runs == 1) boom();
      },
      false);
  h.mark();
  h.push(kCode);
  EXPECT_TRUE(h.logged("boom"));
  h.push(kCode);
  EXPECT_EQ(runs, 2);
}

TEST(Guard, ACompletionWhoseCallbackThrowsLeavesTheNextCompletionRunning) {
  Harness h;
  auto& service = h.client.get<ResponseService>();
  bool second = false;
  // Both requests are out before either is answered. The first completion throws while the second
  // is still pending, so the test would notice if the failure took the waiting callback with it.
  service.send(testing::requests::SellStoreByte{.n = 1}, [] { boom(); });
  service.send(testing::requests::ViewSkillByte{.n = 2}, [&second] { second = true; });
  h.mark();
  h.complete(messagecode::C_SELL_STORE);
  EXPECT_TRUE(h.logged("boom"));
  h.complete(messagecode::C_UI_VIEW_SKILL);
  EXPECT_TRUE(second);
}

TEST(Guard, ACountdownThatThrowsIsLoggedAndKeepsItsTurnsAsDoOthers) {
  Harness h;
  auto& countdowns = h.client.get<Countdowns>();
  int failing = 0, other = 0;
  countdowns.countDownStart(
      [&failing](double) {
        ++failing;
        boom();
      },
      0.5);
  countdowns.countDownStart([&other](double) { ++other; }, 0.5);
  h.mark();
  // With turns every 0.5, a wait of 1.6 covers those at 0.5, 1.0 and 1.5 and stops short of 2.0,
  // hence the expected 3. The margin of 0.1 keeps the last turn off the edge.
  h.wait(1.6);
  // Three runs of the failing countdown mean that a throw does not cancel it, and the equal count
  // of the other means that the throw does not cost its neighbour a turn.
  EXPECT_EQ(failing, 3);
  EXPECT_EQ(other, 3);
  EXPECT_TRUE(h.logged("[guard] a countdown failed: boom"));
}

TEST(Guard, TheEndOfATimedActionThatThrowsIsLoggedAndTheNextActionRuns) {
  Harness h;
  auto node = h.host.factory().createNode("Widget");
  h.host.windowManager().getLayer(host::LayerId::Ui)->addChild(node);
  bool after = false;
  // The throwing call stands between the delay and the call that sets the flag, so the flag is set
  // only if the sequence moves on past the failure.
  node->runAction(actions::sequence(
      {actions::delay(0.1), actions::call(h.client.guard(), [] { boom(); }),
       actions::call(h.client.guard(), [&after] { after = true; })}));
  h.mark();
  h.wait(0.3);
  EXPECT_TRUE(h.logged("[guard] the end of a timed action failed: boom"));
  EXPECT_TRUE(after);
}

TEST(Guard, AWidgetEventWhoseHandlerThrowsEndsOnlyThatHandler) {
  Harness h;
  auto node = std::static_pointer_cast<sim::Node>(h.host.factory().createNode("Button"));
  h.host.windowManager().getLayer(host::LayerId::Ui)->addChild(node);
  auto owner = h.client.treller().create_proxy();
  int taps = 0;
  node->registerEventHandler(host::EventKind::Touch, 3, "ceshi_throwing",
                             h.client.treller().create_reg_callback(
                                 owner, TaskHandler::bind(&throwsFirst, &taps)));
  h.mark();
  h.tap(*node);
  EXPECT_TRUE(h.logged("boom"));
  // The second tap makes the count 2, where the handler no longer throws; reaching 2 shows that
  // the handler is still registered after its failure.
  h.tap(*node);
  EXPECT_EQ(taps, 2);
}

TEST(Guard, AnythingThrownIsNamedAndTheGuardAnswersTheEmptyValue) {
  Harness h;
  // The function type is spelled out so that the wrapped call has Value as its result. On failure
  // the guard answers an empty Value, which is what is_nil() checks.
  auto wrapped = h.client.guard().wrap(
      "ceshi call", std::function<Value(const List&)>([](const List&) -> Value { throw 42; }));
  h.mark();
  EXPECT_TRUE(wrapped({}).is_nil());
  EXPECT_TRUE(h.logged("[guard] ceshi call failed: an exception that is not a std::exception"));
}

}  // namespace
}  // namespace pilgrim
