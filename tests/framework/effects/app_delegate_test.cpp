// The framework's host entries: the touch pass-through test and the two resets.
#include "framework/effects/app_delegate.h"

#include "activity/huodong_handle.h"
#include "framework/countdown.h"
#include "framework/effects/fighting.h"
#include "framework/feature_hooks.h"
#include "framework/effects/picture_service.h"
#include "framework/feature_hooks.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "gift/gift_handle.h"
#include "core/system.h"
#include "guide/guide.h"
#include "harness.h"
#include "login/notice_handle.h"
#include "network/codes.h"
#include "role/role_handle.h"
#include "role/role_pack_handle.h"

namespace pilgrim {
namespace {

using testing::Harness;

class AppDelegateTest : public ::testing::Test {
 protected:
  // Records the calls of named operations that belong to features not built here.
  // An invitation from another player slides in from the top.
  void invite() {
    h.push(modcode::UI_TYPE_VIEW_ALLY_PK_INVITE, sim::PushWriter().b(0).s("悟空").b(3));
    h.wait(1);
  }
  void record(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      std::string name = n;
      h.client.ops().define(name, [this, name](const List&) -> Value {
        calls.push_back(name);
        return {};
      });
    }
  }
  host::WidgetPtr uiLayer() { return h.host.windows().getLayer(host::LayerId::Ui); }
  host::WidgetPtr node(float x, float y, float w, float hh) {
    auto n = h.host.layouts().createNode("WidgetForm");
    n->setPosition({x, y});
    n->setContentSize({w, hh});
    return n;
  }
  Value entry(const std::string& name, List a = {}) { return h.entry(name, a); }

  Harness h;
  std::vector<std::string> calls;
};

TEST_F(AppDelegateTest, TouchesGoToTheWorldUnlessAScreenBlocksThem) {
  EXPECT_EQ(entry("isTransmitEvent", {Value(10), Value(10)}), Value(-1));
  EXPECT_EQ(h.client.get<AppDelegate>().counter(), 0);

  uiLayer()->addChild(node(0, 0, 1280, 720));
  EXPECT_EQ(entry("isTransmitEvent", {Value(10), Value(10)}), Value(1)) << "a blocking screen";

  // the loudspeaker banner lets touches through: counted as non-blocking
  h.client.get<AppDelegate>().retain();
  EXPECT_EQ(entry("isTransmitEvent", {Value(10), Value(10)}), Value(-1));
  h.client.get<AppDelegate>().subtract();
  h.client.get<AppDelegate>().subtract();
  EXPECT_EQ(h.client.get<AppDelegate>().counter(), 0) << "never below 0";

  EXPECT_EQ(entry("isTransmitRollHintEvent", {Value(10), Value(10)}), Value(-1));
}

TEST_F(AppDelegateTest, AnInvitationTakesTouchesStrictlyInsideIt) {
  h.host.gameCore().state = 2;
  invite();
  auto& popups = h.client.get<login::NoticeHandle>().inviteroll_f();
  ASSERT_EQ(popups.size(), 1u);
  auto form = popups[0]->form;
  host::Point o = form->convertToWorldSpace({0, 0});
  host::Size s = form->getContentSize();
  auto at = [&](float x, float y) { return entry("isTransmitEvent", {Value(x), Value(y)}); };
  EXPECT_EQ(at(o.x + s.width / 2, o.y + s.height / 2), Value(1));
  EXPECT_EQ(at(o.x, o.y + s.height / 2), Value(-1)) << "a point on the edge is outside";
  EXPECT_EQ(at(o.x + s.width + 1, o.y + 1), Value(-1));
  EXPECT_EQ(h.client.get<AppDelegate>().counter(), 0) << "the popup is no blocking screen";
}

TEST_F(AppDelegateTest, ScreenResetEndsEveryCountdownAndEmptiesTheRegistryInOrder) {
  // the main face's close hook is its own, watched through the hook the reset runs; the chat's
  // step is the chat's, at place 12, and a step added after it there runs after it
  h.client.get<FeatureHooks>().closeMainFace = [this] { calls.push_back("mf_action_FormColse"); };
  h.client.get<Resets>().add(Reset::Screens, 12, [this] { calls.push_back("after the chat's step"); });
  h.host.gameCore().state = 2;
  invite();
  auto& screens = h.client.get<Screens>();
  auto a = screens.openForm("ceshi_main").proxy;
  auto b = screens.openForm("ceshi_popup").proxy;
  auto form = a->form;
  int ticks = 0;
  h.client.get<Countdowns>().countDownStart([&](double) { ++ticks; }, 0.1);
  h.client.get<FightingUp>().SkeleActionByFighting(1, 100);
  auto pic = h.host.layouts().createNode("Widget");
  h.client.get<UpLoadManager>().addNodePic("a.png", pic, "ceshi_main");
  h.host.ext().worldDrawn = false;
  h.wait(0.5);
  int before = ticks;

  entry("clearSpecialChildCountToZero");
  EXPECT_TRUE(h.client.get<ScreenRegistry>().open.empty());
  EXPECT_TRUE(a->wiped());
  EXPECT_TRUE(b->wiped());
  EXPECT_TRUE(form->isLive()) << "the forms are left to the host";
  EXPECT_TRUE(h.client.get<Countdowns>().table().empty());
  EXPECT_FALSE(h.client.get<FightingUp>().fightingUpf().form);
  EXPECT_EQ(h.client.get<UpLoadManager>().pendingCount("ceshi_main"), 0u);
  EXPECT_TRUE(h.host.ext().worldDrawn);
  EXPECT_TRUE(h.client.get<login::NoticeHandle>().inviteroll_f().empty());
  EXPECT_EQ(calls, (std::vector<std::string>{"mf_action_FormColse", "after the chat's step"}));
  h.wait(1);
  EXPECT_EQ(ticks, before) << "no countdown runs again";

  // a second reset finds everything empty
  calls.clear();
  entry("clearSpecialChildCountToZero");
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_TRUE(h.host.ext().worldDrawn);

  // the demon-king overlay on the main face is closed when there is one
  h.entry("_initMainface", testing::values(0, 2));
  h.push(modcode::UI_TYPE_ENTER_DEVIL_SCENE,
         sim::PushWriter().b(0).h(0).s("牛魔王").s("火焰山").s("niumowang").i(120).i(30).i(60));
  ASSERT_EQ(h.host.layouts().existingForms().count("huodong_mowangsl"), 1u);
  h.mark();
  entry("clearSpecialChildCountToZero");
  EXPECT_EQ(h.hostCalls("MainFace.removeChild").size(), 1u);
  EXPECT_FALSE(h.host.layouts().existingForms().contains("huodong_mowangsl"));
}

TEST_F(AppDelegateTest, DataResetForgetsTheRegistryButLeavesTheForms) {
  // The role records answer their step themselves, first, then the activity state and the
  // guild's hook; the others are still called by name.
  sim::PushWriter bag;
  bag.b(1).b(0).b(2).h(60).s("蟠桃").b(1).i(20).h(1).h(3).b(1).b(1).w("吃了长生不老");
  h.push(modcode::PACKMOD, bag);
  auto& pack = h.client.get<role::RolePackHandle>();
  ASSERT_TRUE(pack.holdsRecords());
  // The gifts' step empties the login gift between the guild's step and the guide's.
  h.push(modcode::UI_TYPE_VIEW_LOGIN_PACKET, sim::PushWriter().b(0).b(1));
  auto& gifts = h.client.get<gift::GiftHandle>();
  ASSERT_TRUE(gifts.GiftLoad());
  auto giftState = [&] { return gifts.GiftLoad() ? "gifts held" : "gifts emptied"; };
  // A guide script runs; the guide's step stops it after the gifts' step.
  entry("script_beginExecByName", {Value("gs_guide1")});
  auto& guide = h.client.get<guide::Guide>();
  ASSERT_TRUE(guide.m_isValid);
  // The escort's, the guild's and the chat's steps are their own, at places 4, 5 and 8: a step
  // added after each at its place runs right after it.
  auto& resets = h.client.get<Resets>();
  resets.add(Reset::ScriptTables, 4, [this] { calls.push_back("after the escort's step"); });
  resets.add(Reset::ScriptTables, 5, [&] {
    calls.push_back("after the guild's step");
    calls.push_back(giftState());
  });
  resets.add(Reset::ScriptTables, 7, [&] {
    calls.push_back(giftState());
    calls.push_back(guide.m_isValid ? "guide runs" : "guide stopped");
  });
  resets.add(Reset::ScriptTables, 8, [this] { calls.push_back("after the chat's step"); });
  h.client.get<activity::HuodongHandle>().onEmptied([&](activity::Emptying) {
    calls.push_back(pack.holdsRecords() ? "activity, the bag still held" : "activity data emptied");
    // The registry is forgotten after this step.
    calls.push_back(h.client.get<ScreenRegistry>().open.empty() ? "registry gone" : "registry");
  });
  auto& screens = h.client.get<Screens>();
  auto a = screens.openForm("ceshi_main").proxy;
  entry("ClearScriptDataTable");
  EXPECT_FALSE(pack.holdsRecords());
  EXPECT_TRUE(h.client.get<ScreenRegistry>().open.empty());
  EXPECT_TRUE(a->alive());
  EXPECT_EQ(calls, (std::vector<std::string>{"activity data emptied", "registry",
                                             "after the escort's step", "after the guild's step",
                                             "gifts held", "gifts emptied", "guide stopped",
                                             "after the chat's step"}));
  auto again = screens.openForm("ceshi_main");
  EXPECT_TRUE(again.created);
  EXPECT_NE(again.proxy, a);
}

TEST_F(AppDelegateTest, LeavingForLoginAndTheServerId) {
  h.client.get<FeatureHooks>().exitGameLand = [this] { calls.push_back("exitGameLand"); };
  entry("changeGameAccount");
  EXPECT_EQ(calls, std::vector<std::string>{"exitGameLand"});
  entry("getsvrID", {Value(31)});
  EXPECT_EQ(h.client.get<AppDelegate>().serverId, Value(31));
}

TEST(Resets, StepsRunByTheirPlaceWhoeverAddsThemFirst) {
  Harness h;
  Resets resets(h.client);
  std::vector<std::string> ran;
  resets.add(Reset::GameExit, 3, [&] { ran.push_back("third"); });
  resets.add(Reset::GameExit, 1, [&] { ran.push_back("first"); });
  resets.add(Reset::GameExit, 3, [&] { ran.push_back("third, added later"); });
  h.client.ops().refer("ceshi", "ceshi_notBuilt.clear");
  resets.addByName(Reset::GameExit, 2, "ceshi_notBuilt.clear");
  resets.add(Reset::Screens, 1, [&] { ran.push_back("another reset"); });
  h.mark();
  resets.run(Reset::GameExit);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "third", "third, added later"}));
  EXPECT_EQ(h.logs(), std::vector<std::string>{"unresolved operation ceshi_notBuilt.clear"})
      << "a step of a feature not built yet calls it by name";
  ran.clear();
  resets.run(Reset::ScriptTables);
  EXPECT_TRUE(ran.empty()) << "a reset without steps does nothing";
}

}  // namespace
}  // namespace pilgrim
