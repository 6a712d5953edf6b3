// The host boundary's guard: whatever the host calls into the layer may throw; the failure is
// logged with what was being called, and the layer goes on taking calls.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/startup.h"
#include "framework/countdown.h"
#include "framework/widgets/actions.h"
#include "harness.h"
#include "network/codes.h"
#include "network/handle_base.h"
#include "network/response_service.h"

namespace pilgrim {
namespace {

using testing::Harness;

[[noreturn]] void boom() { throw std::runtime_error("boom"); }

Task throwsFirst(int* taps, ProxyPtr, host::WidgetEvent) {
  if (++*taps == 1) boom();
  return {};
}

TEST(Guard, AnEntryPointThatThrowsAnswersNilAndTheNextCallRuns) {
  Harness h;
  // An entry whose subsystem is not built: the test stands in for it with a failing one.
  const EntryPoint* unbuilt = nullptr;
  for (const auto& e : kEntryPoints) {
    if (!h.client.get<HostEntries>().has(std::string(e.name)) && !h.client.ops().has(std::string(e.operation))) {
      unbuilt = &e;
      break;
    }
  }
  ASSERT_NE(unbuilt, nullptr) << "every entry point is built";
  int calls = 0;
  h.client.ops().define(std::string(unbuilt->operation), [&calls](const List&) -> Value {
    if (++calls == 1) boom();
    return Value(7);
  });
  h.mark();
  EXPECT_TRUE(h.entry(std::string(unbuilt->name)).is_nil());
  EXPECT_TRUE(h.logged("[guard] entry " + std::string(unbuilt->name) + " failed: boom"));
  EXPECT_EQ(h.entry(std::string(unbuilt->name)), Value(7));
}

TEST(Guard, APushWhoseHookThrowsLeavesTheNextPushDispatched) {
  Harness h;
  constexpr std::uint16_t kCode = 1048;
  int runs = 0;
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
  service.send(messagecode::C_SELL_STORE, [] { boom(); }, "b", {1});
  service.send(messagecode::C_UI_VIEW_SKILL, [&second] { second = true; }, "b", {2});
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
  h.wait(1.6);
  EXPECT_EQ(failing, 3);
  EXPECT_EQ(other, 3);
  EXPECT_TRUE(h.logged("[guard] a countdown failed: boom"));
}

TEST(Guard, TheEndOfATimedActionThatThrowsIsLoggedAndTheNextActionRuns) {
  Harness h;
  auto node = h.host.factory().createNode("Widget");
  h.host.windowManager().getLayer(host::LayerId::Ui)->addChild(node);
  bool after = false;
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
  h.tap(*node);
  EXPECT_EQ(taps, 2);
}

TEST(Guard, AnythingThrownIsNamedAndTheGuardAnswersTheEmptyValue) {
  Harness h;
  auto wrapped = h.client.guard().wrap(
      "ceshi call", std::function<Value(const List&)>([](const List&) -> Value { throw 42; }));
  h.mark();
  EXPECT_TRUE(wrapped({}).is_nil());
  EXPECT_TRUE(h.logged("[guard] ceshi call failed: an exception that is not a std::exception"));
}

}  // namespace
}  // namespace pilgrim
