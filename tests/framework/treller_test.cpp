#include <gtest/gtest.h>

#include "core/system.h"
#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;

// A dialog-like screen: its button answers whatever argument table `show` gave it.
struct Opener {
  static Task openAndWait(Client* c, ProxyPtr self, ProxyPtr dialog, std::vector<Value>* got) {
    auto args = std::make_shared<Args>(Value("sell"));
    Value v = co_await c->treller().call(dialog, "show", self, args);
    got->push_back(v);
  }
};

// An opener task suspended on the modal `show` of a dialog; `got` collects its answers.
struct ModalFixture : ::testing::Test {
  Harness h;
  Treller& t = h.client.treller();
  ProxyPtr opener = t.create_proxy();
  ProxyPtr dialog = t.create_proxy();
  std::vector<Value> got;
  void SetUp() override {
    Client* c = &h.client;
    t.spawn(opener, &Opener::openAndWait, c, opener, dialog, &got);
  }
};

TEST(Treller, ProxiesAreNumberedFromZeroAcrossAllScreens) {
  Harness h;
  EXPECT_EQ(h.client.treller().create_proxy()->id(), 0);
  EXPECT_EQ(h.client.treller().create_proxy()->id(), 1);
  EXPECT_EQ(h.client.treller().proxyid(), 2);
}

TEST_F(ModalFixture, ModalAnswerResumesTheOpenerOnTheNextTickOnce) {
  // Suspended: the show request waits for the tick.
  EXPECT_EQ(t.queue_length(), 1u);
  EXPECT_EQ(dialog->args, nullptr);
  // An answer before show ran finds no argument table.
  h.mark();
  t.ret_back(dialog->args, Value(3));
  EXPECT_TRUE(h.logged("you have returned more than once"));
  h.tick();
  ASSERT_NE(dialog->args, nullptr);
  EXPECT_EQ(dialog->args->value, Value("sell"));
  t.ret_back(dialog->args, Value(5));
  EXPECT_TRUE(got.empty()) << "an answer is delivered by the tick, never inline";
  h.mark();
  t.ret_back(dialog->args, Value(6));  // second press of OK
  EXPECT_TRUE(h.logged(
      "args is nil or its __treller__event__ has been reset to nil(you have returned more than once)!"));
  h.tick();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], Value(5));
  EXPECT_EQ(t.suspended_tasks(), 0u);
}

Task failsHalfway(int* counter, ProxyPtr, host::WidgetEvent) {
  ++*counter;
  throw std::runtime_error("boom");
  co_return;
}

TEST(Treller, AFailingHandlerKeepsEarlierChangesAndTheTickRuns) {
  Harness h;
  auto& t = h.client.treller();
  auto p = t.create_proxy();
  int counter = 0;
  h.mark();
  auto cb = t.create_reg_callback(p, TaskHandler::bind(&failsHalfway, &counter));
  cb({});
  EXPECT_EQ(counter, 1);
  EXPECT_TRUE(h.logged("boom"));
  cb({});  // a later event runs a fresh task
  EXPECT_EQ(counter, 2);
  h.tick(3);
  EXPECT_EQ(t.suspended_tasks(), 0u);
}

TEST(Treller, AMissingHandlerDoesNothing) {
  Harness h;
  auto& t = h.client.treller();
  auto cb = t.create_reg_callback(t.create_proxy(), nullptr);
  h.mark();
  cb({});
  h.tick();
  // Nothing at all: no failure logged, nothing sent or asked of the host, no task left behind.
  EXPECT_EQ(h.happened(), std::vector<std::string>{});
  EXPECT_EQ(t.suspended_tasks(), 0u);
  EXPECT_EQ(t.queue_length(), 0u);
}

Task waitTwice(Client* c, ProxyPtr self, ProxyPtr dialog, std::vector<int>* order) {
  order->push_back(1);
  auto a1 = std::make_shared<Args>();
  co_await c->treller().call(dialog, "show", self, a1);
  order->push_back(2);
  // A resumed task that opens a second dialog: its show runs in the same tick.
  auto a2 = std::make_shared<Args>();
  co_await c->treller().call(dialog, "show", self, a2);
  order->push_back(3);
}

TEST(Treller, EventsRunInQueueOrderAndATickDrainsWhatItQueues) {
  Harness h;
  auto& t = h.client.treller();
  auto self = t.create_proxy();
  auto dialog = t.create_proxy();
  std::vector<int> order;
  Client* c = &h.client;
  t.spawn(self, &waitTwice, c, self, dialog, &order);
  h.tick();
  auto first = dialog->args;
  t.ret_back(first, Value(1));
  h.tick();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  ASSERT_NE(dialog->args, first) << "the second show ran in the tick that resumed the task";
  t.ret_back(dialog->args, Value(2));
  h.tick();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ModalFixture, ATaskOfAWipedScreenNeverResumesAndIsFreed) {
  h.tick();
  t.ret_back(dialog->args, Value(1));
  opener->wipe();
  t.forget(*opener);
  EXPECT_EQ(t.suspended_tasks(), 0u);
  h.tick();
  EXPECT_TRUE(got.empty());
}

TEST(Treller, WaitCallOutsideATaskAnswersNilAndLogs) {
  Harness h;
  h.mark();
  auto w = h.client.treller().wait_call(nullptr, nullptr, "show", nullptr);
  EXPECT_TRUE(w.await_ready());
  EXPECT_TRUE(h.logged("outside a handler task"));
}

TEST(System, CloseFormWithoutAProxyLogs) {
  Harness h;
  h.mark();
  h.client.system().closeForm(nullptr);
  EXPECT_TRUE(h.logged("Close form error, proxy or form is nil!"));
  EXPECT_EQ(h.client.system().openForm("xml/no_such_screen.xml"), nullptr);
  EXPECT_TRUE(h.logged("Open form by xml xml/no_such_screen.xml failure!"));
}

}  // namespace
}  // namespace pilgrim
