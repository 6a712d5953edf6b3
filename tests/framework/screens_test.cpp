// The life of a screen: opening, closing and the teardown's order, the open-screen registry,
// the screen stack with its child buffer, render batches, outside taps and world drawing.
#include <gtest/gtest.h>

#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/countdown.h"
#include "framework/effects/picture_service.h"
#include "framework/feature_hooks.h"
#include "fixtures/screens/fixture_screens.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "core/system.h"
#include "framework/ui_manager.h"
#include "guide/guide_list.h"
#include "guide_tap.h"
#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;

// Exercises a screen's whole life against a simulated host. Each test opens fixture layouts
// through Screens and then checks three things that must agree: the proxy, the name registry and
// the UI stack. Effects that leave no state behind are read from what the harness records, namely
// sounds, log lines and host calls, and `h.mark()` starts a fresh stretch of that record. A
// screen's name leads to its proxy through the registry, and its stack entry holds the proxy with
// its child forms, so a close has to undo both. Several tests keep their own pointer to a form or
// batch, because the teardown empties the proxy.
struct ScreensTest : ::testing::Test {
  Harness h;
  Screens& screens() { return h.client.get<Screens>(); }
  UIManager& ui() { return h.client.get<UIManager>(); }
  ScreenRegistry& registry() { return h.client.get<ScreenRegistry>(); }
  std::vector<std::string> observed;
  // Records each client event as its name, a space and its first value, as in "open ceshi_main".
  // The name is copied into a string because a string_view owns nothing. Events sent before this
  // call are not in the list, so a test calls it before opening its first screen.
  void watch() {
    h.client.setObserver([this](std::string_view what, const List& v) {
      observed.push_back(std::string(what) + " " + (v.empty() ? "" : v[0].as_text()));
    });
  }
};

TEST_F(ScreensTest, OpeningRegistersBindsAndPlaysTheOpenSoundOnce) {
  watch();
  auto first = screens().openForm("ceshi_main");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first.created);
  EXPECT_EQ(first.proxy->xmlName, "ceshi_main");
  // The registry holds the very proxy that the open returned, which lets a later open by name find
  // this instance.
  EXPECT_EQ(registry().find("ceshi_main"), first.proxy);
  EXPECT_EQ(h.sounds(), std::vector<std::string>{"uiopen"});
  EXPECT_EQ(observed, std::vector<std::string>{"open ceshi_main"});
  // The binding used the layout's tag table, kept in the proxy.
  EXPECT_EQ(first.proxy->TagList.at("KXWidget4"), (TagDescriptor{4, "Button"}));
  EXPECT_EQ(first.proxy->TagList.at("ceshi_main"), (TagDescriptor{1, "WidgetForm"}));

  h.mark();
  int closed = 0;
  // These options go to a screen that is already open, so they must reach the existing proxy and
  // not a new one.
  Screens::OpenOptions o;
  o.onClose = [&] { ++closed; };
  // The name is still listed, so the open hands back the listed proxy with `created` false and
  // plays no second sound.
  auto again = screens().openForm("ceshi_main", o);
  EXPECT_EQ(again.proxy, first.proxy);
  EXPECT_FALSE(again.created);
  EXPECT_TRUE(h.sounds().empty());
  // The new close callback replaced the old one and runs once at the teardown.
  screens().close(again.proxy);
  // The first close already wiped the proxy, so this one must not run the close callback again; a
  // count of 2 below would mean that it did.
  screens().close(again.proxy);
  EXPECT_EQ(closed, 1);
}

TEST_F(ScreensTest, ALayoutThatGivesNoFormOpensNothing) {
  // The screen name becomes the path xml/<name>.xml, as the logged line shows. A failed open
  // reports itself through a result that tests false, and it leaves neither a sound nor a registry
  // entry.
  auto r = screens().openForm("no_such_screen");
  EXPECT_FALSE(r);
  EXPECT_TRUE(h.logged("Open form by xml xml/no_such_screen.xml failure!"));
  EXPECT_TRUE(h.sounds().empty());
  EXPECT_TRUE(registry().open.empty());
}

TEST_F(ScreensTest, TeardownRunsItsStepsInOrderAndWipesTheProxy) {
  watch();
  // The sound listener, the exit function and the after callback all write to this one list, so
  // their order relative to each other can be compared.
  std::vector<std::string> steps;
  h.host.journal().setListener([&](const sim::JournalEntry& e) {
    if (e.kind == sim::JournalEntry::Kind::Sound) steps.push_back("sound " + e.what);
  });
  auto p = screens().openForm("ceshi_main").proxy;
  ui().addTopUI("ceshi_main", p);
  // A picture of the screen still waits for its download.
  auto& pictures = h.client.get<UpLoadManager>();
  // The last argument files the waiting picture under the screen's name, and the teardown must
  // drop it by that same name.
  pictures.addNodePic("a.png", h.host.layouts().createNode("Sprite"), "ceshi_main");
  auto waiting = [&] { return std::to_string(pictures.pendingCount("ceshi_main")) + " waiting"; };
  auto& countdowns = h.client.get<Countdowns>();
  int ticks = 0;
  // Two countdowns belong to the proxy and share one counter. The third has no owner and serves as
  // the control: it must survive the close.
  countdowns.count_down_by_CDtime(p, "a", [&](std::int64_t) { ++ticks; });
  int own = countdowns.startOwned(*p, [&](double) { ++ticks; }, 1.0);
  int elsewhere = countdowns.countDownStart([](double) {});
  // The batch is owned by the proxy and also sits in the form, so the teardown has two ties to
  // undo: the proxy's list and the node's parent.
  auto batch = h.client.get<BatchTools>().obtainNewBatch(p.get());
  p->form->addChild(batch, -1);
  // Keeps the form reachable after the close, since the teardown clears `p->form` and the test
  // still asks whether the form is live.
  host::WidgetPtr form = p->form;
  // The exit function runs first, while the form is live and the picture is still waiting, so exit
  // code may still use the screen's widgets.
  p->exitFun = [&] {
    steps.push_back(std::string("exit, form live ") + (form->isLive() ? "yes, " : "no, ") +
                    waiting());
  };
  // Opening the screen already put its own sound and open event into these lists. Without the
  // clearing they would stand in front of the closing steps.
  steps.clear();
  observed.clear();
  int after = 0;
  screens().close(p, [&] {
    steps.push_back(std::string("after, wiped ") + (p->wiped() ? "yes, " : "no, ") + waiting());
    ++after;
  });
  // The order is a contract: exit function on a live form, then the closing sound, then the after
  // callback, which already sees a wiped proxy and no waiting picture. Code passed as the after
  // callback therefore can't read the proxy's fields.
  EXPECT_EQ(steps, (std::vector<std::string>{"exit, form live yes, 1 waiting", "sound uiclose",
                                            "after, wiped yes, 0 waiting"}));
  EXPECT_EQ(observed, std::vector<std::string>{"close ceshi_main"});
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(form->isLive());
  EXPECT_EQ(registry().find("ceshi_main"), nullptr);
  EXPECT_EQ(ui().m_uiCount(), 0);
  EXPECT_FALSE(countdowns.running(own));
  EXPECT_TRUE(countdowns.running(elsewhere)) << "only the screen's own countdowns end with it";
  EXPECT_EQ(batch->getParent(), nullptr);
  EXPECT_TRUE(p->wiped());
  EXPECT_EQ(p->form, nullptr);
  EXPECT_TRUE(p->xmlName.empty());
  EXPECT_TRUE(p->batchs.empty());
  h.wait(3);
  // Both owned countdowns raise this counter, so a zero after the wait shows that neither went on
  // ticking for a wiped proxy.
  EXPECT_EQ(ticks, 0);

  // A second close of the torn-down proxy only runs its callback.
  h.mark();
  steps.clear();
  screens().close(p, [&] { ++after; });
  screens().APPCloseForm(p, true, [&] { ++after; });
  // One run from the real close and one from each of the two repeated calls make 3. A caller that
  // chains work on the callback is thus not left waiting when the screen is already gone.
  EXPECT_EQ(after, 3);
  EXPECT_TRUE(h.sounds().empty());
  EXPECT_TRUE(steps.empty());
}

TEST_F(ScreensTest, CloseWithoutAProxyOnlyRunsAfter) {
  int after = 0;
  // A null proxy counts as a screen already closed: the callback runs at once and no closing sound
  // is played.
  screens().close(nullptr, [&] { ++after; });
  screens().APPCloseForm(nullptr, true, [&] { ++after; });
  EXPECT_EQ(after, 2);
  EXPECT_TRUE(h.sounds().empty());
}

TEST_F(ScreensTest, AScreenAnimatingOutIsUnlistedAndReopensAsANewInstance) {
  // The exit effect keeps the form on screen and finishes later with the teardown.
  watch();
  auto first = screens().openForm("ceshi_popup").proxy;
  h.wait(1);
  int done = 0;
  screens().close(first, [&] { ++done; });
  // The callback belongs to the end of the exit effect, not to the call of close, so it has not
  // run yet.
  EXPECT_EQ(done, 0);
  EXPECT_EQ(registry().find("ceshi_popup"), nullptr) << "unregistered at once";
  EXPECT_TRUE(first->alive()) << "the form stays for the animation";
  EXPECT_FALSE(first->wiped());

  // The closing instance has already left the registry, so the open finds nothing under the name
  // and builds a second proxy while the first is still animating.
  auto second = screens().openForm("ceshi_popup");
  EXPECT_TRUE(second.created);
  EXPECT_NE(second.proxy, first);
  // Drops the sounds made so far, so the single uiclose found below must come from the end of the
  // animation and not from the call of close.
  h.mark();
  h.wait(1);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(first->wiped());
  // The late teardown of the first instance must not erase the name, which by now belongs to the
  // second one.
  EXPECT_EQ(registry().find("ceshi_popup"), second.proxy) << "the new instance stays listed";
  EXPECT_EQ(h.sounds(), std::vector<std::string>{"uiclose"});
  // The close event is sent when close is called, before the second open, although the closing
  // sound and the wipe come only later.
  EXPECT_EQ(observed, (std::vector<std::string>{"open ceshi_popup", "close ceshi_popup",
                                               "open ceshi_popup"}));
}

TEST_F(ScreensTest, AForcedReopenMakesANewInstanceAndLeavesTheOldOneOnScreen) {
  auto old = screens().openForm("ceshi_main").proxy;
  Screens::OpenOptions o;
  // Without this flag the open would return the listed proxy. With it the name passes to a new
  // instance and the old one stays alive, reachable only through pointers already held.
  o.reopen = true;
  auto fresh = screens().openForm("ceshi_main", o);
  EXPECT_TRUE(fresh.created);
  EXPECT_NE(fresh.proxy, old);
  EXPECT_TRUE(old->alive());
  EXPECT_EQ(registry().find("ceshi_main"), fresh.proxy);
  // Closing the unlisted one leaves the listed one registered.
  screens().close(old);
  // Unregistering has to compare proxies and not just names, or closing the old instance would
  // unlist the new one.
  EXPECT_EQ(registry().find("ceshi_main"), fresh.proxy);
}

TEST_F(ScreensTest, WorldDrawingStaysOffWhileAnotherFullScreenScreenIsOpen) {
  auto full = screens().openForm("ceshi_full").proxy;
  auto popup = screens().openForm("ceshi_popup").proxy;
  EXPECT_FALSE(h.host.ext().worldDrawn);
  h.mark();
  screens().close(popup);
  auto calls = h.hostCalls("ExtensionLib.openUiNotDraw");
  ASSERT_EQ(calls.size(), 1u);
  // The host call asks for no drawing, so its sense is the reverse of `worldDrawn`: true keeps the
  // world off because ceshi_full is still open, and the false further down turns it on again.
  EXPECT_EQ(calls[0]->values[0], Value(true));
  h.mark();
  screens().close(full);
  calls = h.hostCalls("ExtensionLib.openUiNotDraw");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]->values[0], Value(false));
  EXPECT_TRUE(h.host.ext().worldDrawn);
  // A screen that draws over the world switches nothing.
  h.mark();
  // Opens and closes in one statement after the mark, so the empty list below covers both halves
  // of the screen's life.
  screens().close(screens().openForm("ceshi_main").proxy);
  EXPECT_TRUE(h.hostCalls("ExtensionLib.openUiNotDraw").empty());
}

TEST_F(ScreensTest, TheStackTakesBufferedChildrenWhenTheScreenIsPushed) {
  auto owner = screens().openForm("ceshi_main").proxy;
  int bound = 0;
  // The binder gets the child's form together with the owner's proxy, because a child form has no
  // proxy of its own. It runs before addChildForm returns.
  auto child = screens().addChildForm(owner, "ceshi_child",
                                      [&](const host::WidgetPtr& form, const ProxyPtr& p) {
                                        EXPECT_EQ(form->getXmlName(), "ceshi_child");
                                        EXPECT_EQ(p, owner);
                                        ++bound;
                                      });
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(bound, 1);
  EXPECT_EQ(child->getParent(), owner->form.get());
  EXPECT_EQ(registry().find("ceshi_child"), nullptr) << "a child form is not a screen";
  // The owner is not on the stack yet, so there is no entry to take the child and it waits in the
  // buffer.
  ASSERT_EQ(ui().MgerBufferUI().size(), 1u);
  EXPECT_EQ(ui().getTopUI(), nullptr);

  // The push builds the entry from the screen's own form and moves the waiting child into it,
  // which is why both are found by name below and the buffer ends empty.
  ui().addTopUI("ceshi_main", owner);
  ASSERT_NE(ui().getTopUI(), nullptr);
  const UiEntry& top = *ui().getTopUI();
  EXPECT_EQ(top.m_uiName, "ceshi_main");
  EXPECT_EQ(top._f, owner);
  EXPECT_EQ(top.form("ceshi_main"), owner->form);
  EXPECT_EQ(top.form("ceshi_child"), child);
  EXPECT_TRUE(ui().MgerBufferUI().empty());
  // Once the screen is on top, a child goes straight into its entry.
  auto second = screens().addChildForm(owner, "ceshi_page");
  EXPECT_EQ(ui().getTopUI()->form("ceshi_page"), second);
  EXPECT_TRUE(ui().MgerBufferUI().empty());
  ui().removeFormTopUI("ceshi_page");
  EXPECT_EQ(ui().getTopUI()->form("ceshi_page"), nullptr);
}

// Most screens are never pushed (they have no enter effect that pushes them), so their child
// forms wait in the buffer until the screen goes: its teardown lets go of them, and of nothing
// another screen filed there.
TEST_F(ScreensTest, AClosedScreenLeavesNoChildFormInTheBuffer) {
  auto other = screens().openForm("ceshi_popup").proxy;
  auto kept = screens().addChildForm(other, "ceshi_child");
  // A weak pointer, because a strong one held by the test would itself keep the child alive and
  // hide whether the teardown let go of it.
  std::weak_ptr<host::Widget> child;
  {
    // The inner scope also drops the test's pointer to the owner, so afterwards only a reference
    // left in the framework could keep the child from expiring.
    auto owner = screens().openForm("ceshi_main").proxy;
    child = screens().addChildForm(owner, "ceshi_page");
    ASSERT_FALSE(child.expired());
    ASSERT_EQ(ui().MgerBufferUI().size(), 2u);
    screens().close(owner);
  }
  ASSERT_EQ(ui().MgerBufferUI().size(), 1u);
  // The buffer is shared by all screens. The teardown must pick out its own children and leave the
  // one filed by ceshi_popup.
  EXPECT_EQ(ui().MgerBufferUI()[0].form, kept);
  EXPECT_TRUE(child.expired()) << "nothing holds the closed screen's child form";
  // Reopened and pushed, the screen takes no child of the instance that closed.
  auto again = screens().openForm("ceshi_main").proxy;
  ui().addTopUI("ceshi_main", again);
  EXPECT_EQ(ui().getTopUI()->form("ceshi_page"), nullptr);
}

TEST_F(ScreensTest, RemovingAScreenThatWasNeverPushedTakesTheTopEntry) {
  auto a = screens().openForm("ceshi_full").proxy;
  auto b = screens().openForm("ceshi_popup").proxy;
  ui().addTopUI("ceshi_full", a);
  ui().addTopUI("ceshi_popup", b);
  // ceshi_full lies under ceshi_popup, so taking it out must leave the top entry as it was.
  ui().removeUI(a);  // by name, not from the top
  ASSERT_EQ(ui().m_uiCount(), 1);
  EXPECT_EQ(ui().getTopUI()->m_uiName, "ceshi_popup");
  auto never = screens().openForm("ceshi_main").proxy;
  // No entry bears this screen's name, so the close takes the top one, here ceshi_popup, and the
  // count falls from 1 to 0. Closing an unpushed screen can thus change the stack for another one.
  screens().close(never);
  EXPECT_EQ(ui().m_uiCount(), 0);
  ui().removeUI(b);  // an empty stack: nothing
  // removeAllUI keeps the child buffer.
  ui().addFormTopUI("x", "y", nullptr);
  ui().addTopUI("ceshi_popup", b);
  ui().removeAllUI();
  EXPECT_EQ(ui().getTopUI(), nullptr);
  EXPECT_EQ(ui().MgerBufferUI().size(), 1u);
  // The host entry empties the stack too.
  ui().addTopUI("ceshi_popup", b);
  h.entry("fmloading_Main");
  EXPECT_EQ(ui().m_uiCount(), 0);
}

TEST_F(ScreensTest, TheGuideHearsOfTheEntryItIsBoundTo) {
  using namespace guide;
  testing::GuideTap tap(h.client);
  // Segment 1 on ceshi_main waits for a touch; segment 2 on no screen starts with `first`.
  auto script = [](int first) {
    Step click;
    click.scriptID = Script_MASKXY;
    click.rectMidX = 100, click.rectMidY = 100, click.rectW = 50, click.rectH = 50;
    Step next;
    next.scriptID = first;
    Step quit;
    quit.scriptID = Script_QUIT;
    return Script{Segment{.scriptTag = 1, .bindUIName = "ceshi_main", .pauseIsClose = 1,
                          .steps = {click, quit}},
                  Segment{.scriptTag = 2, .bindUIName = "", .steps = {next, quit}}};
  };
  auto& list = h.client.get<GuideList>();
  list.add("ceshi_delay", script(Script_Delay));
  list.add("ceshi_icon", script(Script_MASKICON));
  auto p = screens().openForm("ceshi_main").proxy;
  ui().addTopUI("ceshi_main", p);
  // A picture of the screen still waits for its download.
  auto& pictures = h.client.get<UpLoadManager>();
  pictures.addNodePic("a.png", h.host.layouts().createNode("Sprite"), "ceshi_main");
  h.entry("script_beginExecByName", {Value("ceshi_delay")});
  // The guide is bound to the stack entry itself and not to the screen's name, so the pointers
  // must be equal.
  ASSERT_EQ(tap.guide().bindUIObj().get(), ui().getTopUI());
  ui().removeUI(p);
  ASSERT_EQ(tap.events, std::vector<std::int64_t>{4});
  // The event still carries the removed entry, so a listener can read its name although the stack
  // no longer has it.
  ASSERT_TRUE(tap.args[0].entry);
  EXPECT_EQ(tap.args[0].entry->m_uiName, "ceshi_main");
  EXPECT_EQ(tap.guide().curScriptTag, 2) << "the close ended the bound segment";
  // A next segment on no screen that masks a main-face icon keeps the guide quiet.
  h.entry("script_beginExecByName", {Value("ceshi_icon")});
  ui().addTopUI("ceshi_main", p);
  h.entry("script_beginExecByName", {Value("ceshi_icon")});
  // The same removal as before, but the second segment now starts with Script_MASKICON: no new
  // event arrives and the guide stays on segment 1.
  ui().removeUI(p);
  EXPECT_EQ(tap.events.size(), 1u);
  EXPECT_EQ(tap.guide().curScriptTag, 1);
  // The stack's emptying by the loading screen tells the guide nothing.
  ui().addTopUI("ceshi_main", p);
  // Starts the script that did raise an event earlier, so the unchanged count below is due to the
  // way the stack is emptied and not to the script.
  h.entry("script_beginExecByName", {Value("ceshi_delay")});
  h.entry("fmloading_Main");
  EXPECT_EQ(tap.events.size(), 1u);
  EXPECT_FALSE(tap.guide().bindUIObj()) << "the entry the stack let go of reads as none";
}

// Emptying the stack (the loading screen's entry) tells the guide of no closed screen, nor does
// the close of a screen whose entry went with it.
TEST_F(ScreensTest, EmptyingTheStackTellsTheGuideNothing) {
  auto p = screens().openForm("ceshi_main").proxy;
  ui().addTopUI("ceshi_main", p);
  int events = 0;
  Value script(List{Value(1)});
  h.client.ops().define("Guide.curGS", [&](const List&) { return script; });
  h.client.ops().define("Guide.curScriptTag", [](const List&) { return Value(1); });
  h.client.ops().define("Guide.bindUIObj", [](const List&) { return Value(); });
  h.client.ops().define("Guide.getUS", [](const List&) { return Value(); });
  h.client.ops().define("Guide.dispatchPauseEvent", [&](const List&) {
    ++events;
    return Value();
  });
  h.entry("fmloading_Main");
  EXPECT_EQ(ui().m_uiCount(), 0);
  // The entry went with the stack, so this close finds none to remove and has nothing to report to
  // the guide.
  screens().close(p);
  EXPECT_EQ(events, 0);
}

TEST_F(ScreensTest, ListBatchesHoldAtMost99NodesAndAreReusedOnRefill) {
  auto p = screens().openForm("ceshi_main").proxy;
  auto& bt = h.client.get<BatchTools>();
  std::vector<host::WidgetPtr> made;
  auto onNew = [&](const host::WidgetPtr& b) { made.push_back(b); };
  std::vector<host::WidgetPtr> ofRow;
  BatchSet backgrounds;
  // Three nodes a row and at most 99 a batch make 33 rows a batch. Row 32 fills places 97 to 99 of
  // the first batch, row 33 opens the second, and row 65 ends it, since 66 rows give 198 nodes.
  for (int row = 0; row < 66; ++row) {
    auto b = bt.obtainPartBatch(row, 3, *p, backgrounds, onNew);
    // The node itself does not matter here; adding the form three times only raises the batch's
    // count.
    for (int n = 0; n < 3; ++n) b->addBatchNode(p->form);
    ofRow.push_back(b);
  }
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(ofRow[0], ofRow[32]);
  EXPECT_NE(ofRow[32], ofRow[33]);
  EXPECT_EQ(ofRow[33], ofRow[65]);
  // Slots count from 1, and a slot not yet used gives null instead of failing.
  EXPECT_EQ(backgrounds.batch(1), ofRow[0]);
  EXPECT_EQ(backgrounds.batch(2), ofRow[33]);
  EXPECT_EQ(backgrounds.batch(3), nullptr);
  EXPECT_EQ(ofRow[0]->getBatchNodeCount(), 99);
  EXPECT_EQ(ofRow[65]->getBatchNodeCount(), 99);
  // A refill from row 0 empties and reuses the same batches.
  made.clear();
  auto again = bt.obtainPartBatch(0, 3, *p, backgrounds, onNew);
  EXPECT_EQ(again, ofRow[0]);
  EXPECT_EQ(again->getBatchNodeCount(), 0);
  // The callback runs for a reused batch as well, so it must not be read as a sign that a new node
  // was made.
  EXPECT_EQ(made.size(), 1u);
  EXPECT_EQ(p->batchs.size(), 2u) << "each batch is owned once";
  // The set only remembers which batch serves which slot. The proxy stays the owner, so the
  // batches live on until they are released or the screen closes.
  backgrounds.clear();
  EXPECT_EQ(backgrounds.batch(1), nullptr);
  EXPECT_EQ(p->batchs.size(), 2u) << "forgetting the slots releases nothing";
}

TEST_F(ScreensTest, AddBatchByTagsFindsEachWidgetAndRequiresIt) {
  auto p = screens().openForm("ceshi_main").proxy;
  auto& bt = h.client.get<BatchTools>();
  auto batch = bt.obtainNewBatch(p.get());
  auto panel = p->form->getNodeByTag(2);
  // Gathers the two buttons into the batch and hangs the batch under the given panel at z-order
  // -1.
  bt.addBatchByTags(batch, p->form, {{4, "Button"}, {5, "Button"}}, panel);
  EXPECT_EQ(batch->getBatchNodeCount(), 2);
  EXPECT_EQ(batch->getParent(), panel.get());
  EXPECT_EQ(batch->getZOrder(), -1);
  // A tag without a widget throws instead of being skipped, so a tag list that no longer fits its
  // layout shows at once.
  EXPECT_THROW(bt.addBatchByTags(batch, p->form, {{99, "Button"}}), std::runtime_error);
  // Releasing undoes both ties, the proxy's ownership and the place under the panel.
  bt.releaseOneBatch(p.get(), batch);
  EXPECT_TRUE(p->batchs.empty());
  EXPECT_EQ(batch->getParent(), nullptr);
}

TEST_F(ScreensTest, AnOutsideTapClosesAPopupOnlyOutsideItsPanel) {
  auto p = screens().openForm("ceshi_main").proxy;
  // Without a panel to test against the tap does nothing.
  screens().ClickOutSide_CloseForm(p, 5, 5);
  EXPECT_FALSE(p->wiped());
  p->widget = p->form->getNodeByTag(2);  // 600 x 400 centred: (340, 160) to (940, 560)
  screens().ClickOutSide_CloseForm(p, 640, 360);
  EXPECT_FALSE(p->wiped());
  EXPECT_TRUE(h.logged("ClickOutSide_CloseForm From Name : ceshi_main"));
  screens().ClickOutSide_CloseForm(p, 340, 360);  // on the edge: outside
  EXPECT_TRUE(p->wiped());
}

TEST_F(ScreensTest, IsOutAreaUsesTheWorldRectangleScaledByTheUiLayer) {
  auto p = screens().openForm("ceshi_main").proxy;
  auto panel = p->form->getNodeByTag(2);
  // At scale 1 the panel spans x 340 to 940 and y 160 to 560. At scale 2 both ends double, giving
  // 680 to 1880 and 320 to 1120, so x 1879 is inside and 1880 is not. A point exactly on an edge
  // counts as outside.
  struct Case {
    float scale, x, y;
    bool out;
  } cases[] = {
      {1, 641, 361, false}, {1, 341, 161, false}, {1, 340, 360, true}, {1, 939, 559, false},
      {1, 940, 360, true},  {1, 640, 560, true},
      // the screen sits on the UI layer: a scaled layer scales its place and its size
      {2, 1500, 700, false}, {2, 1879, 1119, false}, {2, 1880, 700, true}, {2, 680, 700, true},
  };
  auto layer = h.host.windows().getLayer(host::LayerId::Ui);
  for (const auto& c : cases) {
    layer->setScale(c.scale);
    EXPECT_EQ(screens().isOutArea(*panel, c.x, c.y), c.out)
        << "scale " << c.scale << " at (" << c.x << ", " << c.y << ")";
  }
  layer->setScale(1);
}

TEST_F(ScreensTest, FormToTopKeepsTheBannerAndThenTheWorldMapAbove) {
  // Nothing to raise: no host call.
  screens().formToTop();
  EXPECT_TRUE(h.hostCalls("WindowManager.setTopMost").empty());
  // A world map and a top banner: the banner is raised first, the map last, above it.
  auto map = screens().openForm("ceshi_full").proxy;
  // Lists the fixture screen under the name of the world map, so the raising code takes it for the
  // map. Its form keeps the layout name ceshi_full, which is what the host call reports.
  registry().open.erase("ceshi_full");
  registry().open["ditu_main"] = map;
  auto banner = h.host.factory().CreateLightUI("xml/ceshi_child.xml");
  h.host.windows().getLayer(host::LayerId::Ui)->addChild(banner);
  h.client.get<FeatureHooks>().topBanner = [banner] { return banner; };
  h.mark();
  // Opening a screen raises the banner and the map by itself; nothing here calls formToTop after
  // the mark.
  auto opened = screens().openForm("ceshi_main").proxy;
  auto calls = h.hostCalls("WindowManager.setTopMost");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0]->values[0], Value("ceshi_child"));
  EXPECT_EQ(calls[1]->values[0], Value("ceshi_full"));
  auto layer = h.host.windows().getLayer(host::LayerId::Ui)->getChildren();
  // The last child of the layer is the topmost one, so the order of the two host calls decides
  // what covers what.
  EXPECT_EQ(layer.back(), map->form) << "the map ends on top";
  EXPECT_NE(layer.back(), opened->form);
}

TEST_F(ScreensTest, RelateFormSelectsTheTabPageAndGivesItsForm) {
  auto p = screens().openForm("ceshi_main").proxy;
  // The call also switches the tab control to the page, as the current index shows below. An index
  // beyond the pages gives null.
  auto page = screens().getRelateForm(*p, {8, "KXTablePage"}, 1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getTag(), 1);
  EXPECT_EQ(page->getXmlName(), "ceshi_page");
  EXPECT_EQ(p->form->getNodeByTag(8)->getCurrentIndex(), 1);
  EXPECT_EQ(screens().getRelateForm(*p, {8, "KXTablePage"}, 5), nullptr);
}

TEST_F(ScreensTest, SoundIdsPlayTheirRowAndOnlyRowTwentyThreeIsMusic) {
  auto& audio = h.client.get<AudioPlayer>();
  // Ids without a row are passed over silently, below the table as well as above it.
  for (int id : {0, 30, -1}) audio.playId(id);
  EXPECT_TRUE(h.sounds().empty());
  audio.playId(3);
  audio.playId(23);
  // The script-side entry leads to the same table, and row 2 is the sound heard when a screen
  // closes.
  h.client.ops().call("audioplayer.playId", {Value(2)});
  EXPECT_EQ(h.sounds(), (std::vector<std::string>{"anniu", "ffyy", "uiclose"}));
  int music = 0;
  // Music also appears in the list of sounds, so the journal entry's kind is needed to tell the
  // two apart. The comparison adds 1 for each music entry.
  for (auto* e : h.since()) music += e->kind == sim::JournalEntry::Kind::Music;
  EXPECT_EQ(music, 1);
}

// The parameters are taken by value and so live in the coroutine's frame while it is suspended.
// `c` and `resumed` are plain pointers, so what they point to must outlive the task. The counter
// rises only if the dialog's answer resumes it.
Task waitForDialog(Client* c, ProxyPtr self, ProxyPtr dialog, int* resumed) {
  auto a = std::make_shared<Args>();
  co_await c->treller().call(dialog, "show", self, a);
  ++*resumed;
}

TEST_F(ScreensTest, WipingAScreenFreesTheTasksThatWaitOnIt) {
  auto opener = screens().openForm("ceshi_main").proxy;
  auto dialog = screens().openForm("ceshi_child").proxy;  // closes without an exit effect
  int resumed = 0;
  Client* c = &h.client;
  h.client.treller().spawn(opener, &waitForDialog, c, opener, dialog, &resumed);
  // Lets the task run up to its wait; from then on the dialog holds the argument table through
  // which it would answer.
  h.tick();
  ASSERT_NE(dialog->args, nullptr);
  EXPECT_EQ(h.client.treller().suspended_tasks(), 1u);
  // Keeps the table past the close, so an answer can still be sent to a dialog that is gone.
  auto args = dialog->args;
  screens().close(dialog);
  EXPECT_EQ(h.client.treller().suspended_tasks(), 0u);
  // A late answer finds no waiting task, because the close already freed it. The two ticks give a
  // wrongly kept task the chance to show itself.
  h.client.system().returnValue(args, Value(1));
  h.tick(2);
  EXPECT_EQ(resumed, 0) << "a dialog closed without an answer never resumes its opener";
}

}  // namespace
}  // namespace pilgrim
