// Handler tasks start only from functions whose parameters the task owns: a capturing lambda is
// refused when the code is compiled, and a handler that waits keeps what it was given across
// the wait, or is freed with its screen.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "core/system.h"
#include "framework/screens.h"
#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;

// ---------------------------------------------------------------- what the API takes

struct CeshiHandlerScreen : Proxy {
  using Proxy::Proxy;
  Task onTap(host::WidgetEvent) { co_return; }
};
Task plainHandler(ProxyPtr, host::WidgetEvent) { co_return; }
Task withText(std::string, ProxyPtr, host::WidgetEvent) { co_return; }
Task withTextByReference(const std::string&, ProxyPtr, host::WidgetEvent) { co_return; }
Task spawned(int) { co_return; }
Task spawnedByReference(const int&) { co_return; }

int counter = 0;
inline auto capturing = [n = &counter](ProxyPtr, host::WidgetEvent) -> Task {
  ++*n;
  return {};
};
inline auto capturingNothing = [](ProxyPtr, host::WidgetEvent) -> Task { return {}; };

template <class F, class... V>
concept Bindable = requires(F* f, V... v) { TaskHandler::bind(f, v...); };
template <class F, class... V>
concept Spawnable = requires(Treller& t, ProxyPtr p, F* f, V... v) { t.spawn(p, f, v...); };

static_assert(!std::is_constructible_v<TaskHandler, decltype(capturing)>,
              "a capturing lambda never becomes a handler task");
static_assert(!std::is_constructible_v<TaskHandler, std::function<Task(ProxyPtr, host::WidgetEvent)>>,
              "nor does a std::function, which may hold one");
static_assert(std::is_constructible_v<TaskHandler, decltype(capturingNothing)>);
static_assert(std::is_constructible_v<TaskHandler, decltype(&plainHandler)>);
static_assert(std::is_constructible_v<TaskHandler, decltype(&CeshiHandlerScreen::onTap)>);
static_assert(Bindable<decltype(withText), std::string>);
static_assert(!Bindable<decltype(withTextByReference), std::string>,
              "a bound value is copied into the task, never referred to");
static_assert(Spawnable<decltype(spawned), int>);
static_assert(!Spawnable<decltype(spawnedByReference), int>);

// ---------------------------------------------------------------- across a wait

// Waits on a modal call, then records the text it was bound with.
Task waitsWithText(Client* c, ProxyPtr dialog, std::string text, std::string* seen, ProxyPtr self,
                   host::WidgetEvent) {
  auto args = std::make_shared<Args>();
  Value v = co_await c->treller().call(dialog, "show", self, args);
  *seen = text + ":" + v.to_display();
}

struct SuspendedHandler : ::testing::Test {
  Harness h;
  Screens& screens() { return h.client.get<Screens>(); }
  ProxyPtr opener = screens().openForm("ceshi_main").proxy;
  ProxyPtr dialog = screens().openForm("ceshi_child").proxy;
  // Longer than any short-string buffer, so that a text freed under the task is caught.
  std::string text = std::string(80, 'x');
  std::string seen;

  void tapAndWait() {
    auto button = std::static_pointer_cast<sim::Node>(h.host.factory().createNode("Button"));
    opener->form->addChild(button);
    button->registerEventHandler(
        host::EventKind::Touch, 3, "ceshi_main_wait",
        h.client.treller().create_reg_callback(
            opener, TaskHandler::bind(&waitsWithText, &h.client, dialog, text, &seen)));
    h.tap(*button);
    h.tick();
    ASSERT_NE(dialog->args, nullptr);
    ASSERT_EQ(h.client.treller().suspended_tasks(), 1u);
  }
};

TEST_F(SuspendedHandler, ResumesWithWhatItWasBoundWith) {
  tapAndWait();
  h.client.system().returnValue(dialog->args, Value(5));
  h.tick(2);
  EXPECT_EQ(seen, text + ":5");
}

TEST_F(SuspendedHandler, ItsScreenClosingFreesItAndTheAnswerResumesNothing) {
  tapAndWait();
  auto args = dialog->args;
  screens().close(opener);
  h.wait(1);
  EXPECT_EQ(h.client.treller().suspended_tasks(), 0u);
  h.mark();
  h.client.system().returnValue(args, Value(5));
  h.tick(3);
  EXPECT_TRUE(seen.empty());
  // The answer finds its argument table reset with the task: said once, nothing else runs.
  EXPECT_EQ(h.happened(),
            std::vector<std::string>{"log args is nil or its __treller__event__ has been reset to "
                                     "nil(you have returned more than once)!"});
}

}  // namespace
}  // namespace pilgrim
