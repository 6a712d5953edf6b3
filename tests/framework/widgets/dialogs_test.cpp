/*
 * Checks the confirm dialog, the host's login tips and the tips popup by driving them as a player
 * would: open, tap a tagged widget, let time pass, then look at the simulated nodes and the
 * recorded traffic. No harness is shared between tests, so forms, counters and records start
 * fresh. ConfirmFixture counts the OK and close callbacks, while TipsFixture opens the screen that
 * the tips belong to. A check after a tap relies on the wait that follows it, since closing may
 * run exit effects first.
 */
#include "framework/widgets/dialogs.h"

#include <gtest/gtest.h>

#include "framework/feature_hooks.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "harness.h"
#include "layouts/tips.h"
#include "network/codes.h"

namespace pilgrim {
namespace {

using testing::Harness;

sim::Node& node(const host::WidgetPtr& w) { return static_cast<sim::Node&>(*w); }

// The counters add up over all dialogs opened through one fixture, so later expectations in a test
// are running totals. The callbacks capture this, so the fixture must stay in place while a dialog
// is open.
struct ConfirmFixture {
  Harness h;
  int oks = 0, closes = 0;
  std::shared_ptr<MakeSureScreen> open(const std::string& text, int kind = 0,
                                       std::optional<std::int64_t> entry = {}) {
    return h.client.get<Dialogs>().popMakeSureForm(text, [this] { ++oks; }, kind, entry,
                                                   [this] { ++closes; });
  }
  // The tag must exist on the form, because the lookup result is dereferenced unchecked. In these
  // tests 4 is OK, 5 is Cancel and 7 is the close button.
  void tap(const std::shared_ptr<MakeSureScreen>& d, int tag) {
    h.tap(*Harness::byTag(d->form, tag));
    h.wait(1);  // exit effects, if any, run out
  }
};

TEST(ConfirmDialog, OkClosesThenCallsBackOnceAndCancelOnlyCloses) {
  ConfirmFixture f;
  auto d = f.open("<S t='确认？'/>");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->form->getParent(), f.h.host.windows().getUiRoot().get());
  EXPECT_TRUE(d->quxiao->isVisible());
  EXPECT_TRUE(d->guanbi->isVisible());
  EXPECT_EQ(d->queren->getWidgetState(0)->id, 299);
  EXPECT_FALSE(f.h.client.get<ScreenRegistry>().find("querenjiemian")) << "dialogs stack unlisted";
  // Form and button are held by pointers of their own, so both can still be examined and pressed
  // after the dialog has closed.
  auto form = d->form;
  auto ok = Harness::byTag(form, 4);
  EXPECT_EQ(ok->binding(host::EventKind::Touch, 3)->handlerName, "Make_Sure_Ok");
  f.tap(d, 4);
  EXPECT_EQ(f.oks, 1);
  // OK counts as a close too: one press raises both counters, whereas Cancel and the close button
  // raise only the second.
  EXPECT_EQ(f.closes, 1);
  EXPECT_FALSE(form->isLive());
  f.h.tap(*ok);  // a second press on the closed dialog
  EXPECT_EQ(f.oks, 1);

  auto c = f.open("<S t='x'/>");
  f.tap(c, 5);
  EXPECT_EQ(f.oks, 1) << "Cancel never calls OK's callback";
  EXPECT_EQ(f.closes, 2);
  auto x = f.open("<S t='x'/>");
  f.tap(x, 7);
  EXPECT_EQ(f.oks, 1);
  EXPECT_EQ(f.closes, 3);
}

TEST(ConfirmDialog, KindsChooseButtonsPicturesAndLayering) {
  ConfirmFixture f;
  auto one = f.open("<S t='a'/>", 1);
  EXPECT_FALSE(one->quxiao->isVisible());
  EXPECT_TRUE(one->guanbi->isVisible());
  host::Widget* parent = one->queren->getParent();
  // With Cancel hidden, OK moves to the middle of its parent: half of the width the button leaves
  // over.
  EXPECT_FLOAT_EQ(one->queren->getPosition().x,
                  (parent->getContentSize().width - one->queren->getContentSize().width) / 2);
  auto three = f.open("<S t='a'/>", 3);
  EXPECT_EQ(three->queren->getWidgetState(0)->id, 466);
  EXPECT_EQ(three->queren->getWidgetState(0)->atlas, "ui");
  // Marking here limits the host calls counted below to those made while the kind 2 dialog opens.
  f.h.mark();
  auto two = f.open("<S t='a'/>", 2);
  // Kind 2 leaves OK as the only visible button, and its window is raised to the top exactly once.
  EXPECT_FALSE(two->guanbi->isVisible());
  EXPECT_FALSE(two->quxiao->isVisible());
  EXPECT_EQ(f.h.hostCalls("WindowManager.setTopMost").size(), 1u);
  f.tap(two, 4);
  EXPECT_EQ(f.oks, 1) << "kind 2 still calls back after closing";
}

TEST(ConfirmDialog, PlainTextShowsAsOneSpanOfSize22) {
  ConfirmFixture f;
  // The quotes and the <b> are deliberate: the text is not valid markup, so it must come out
  // character for character instead of being parsed or dropped.
  auto d = f.open("您是否为小\"明'<b>充值?");
  ASSERT_NE(d, nullptr);
  // The text node is the child added last, hence back() below; the emptiness check has to come
  // first.
  auto children = d->tpnode->getChildren();
  ASSERT_FALSE(children.empty());
  auto& text = node(children.back());
  ASSERT_EQ(text.spans.size(), 1u);
  EXPECT_EQ(text.spans[0].size, 22);
  EXPECT_EQ(text.getString(), "您是否为小\"明'<b>充值?");
}

TEST(ConfirmDialog, AnOkThatLeadsSomewhereJumpsThenCallsBack) {
  ConfirmFixture f;
  // Quick entry 37 opens the resource sources of the become-stronger advice: it asks for them.
  auto d = f.open("<S t='去看看'/>", 0, 37);
  // The mark comes after opening, so only messages caused by pressing OK are searched.
  f.h.mark();
  f.tap(d, 4);
  EXPECT_EQ(f.oks, 1);
  f.h.wait(1);
  auto sent = f.h.sent(messagecode::C_UI_BESTRONGER);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->values, (List{Value(1)}));
  // The jump must not keep the dialog alive: its screen object has been wiped by the time the
  // request is out.
  EXPECT_TRUE(d->wiped());
}

TEST(HostTips, ServerAndNetworkTextsAndTheLoadingCover) {
  // A number selects a built-in text, while a string is shown as it stands. The first two cases
  // cover the numbers 0 and 1, the third a text supplied by the caller.
  for (auto [code, text] : {std::pair{Value(0), "服务器关闭维护中！"},
                            std::pair{Value(1), "当前网络不稳定,请尝试重新连接或重新登陆"},
                            std::pair{Value("账号在别处登录"), "账号在别处登录"}}) {
    // A new harness per case keeps the newest form and the exit count from being those of the
    // previous case.
    Harness h;
    int exits = 0;
    h.client.get<FeatureHooks>().exitGameLand = [&] { ++exits; };
    h.entry("logintip_main", {code});
    auto form = h.host.layouts().newestForm("querenjiemian");
    ASSERT_NE(form, nullptr);
    auto& shown = node(Harness::byTag(form, 6)->getChildren().back());
    EXPECT_EQ(shown.getString(), text);
    EXPECT_EQ(shown.spans[0].size, 25);
    // Without a close button the player can't dismiss the notice past OK, which leaves the game.
    EXPECT_FALSE(Harness::byTag(form, 7)->isVisible());
    h.tap(*Harness::byTag(form, 4));
    h.wait(1);
    EXPECT_EQ(exits, 1);
  }
  Harness cover;
  // The state has to be set before the tip opens. With the same code 0 as in the loop, only this
  // state makes the difference between leaving the game and merely closing.
  cover.host.gameCore().state = 13;
  int exits = 0;
  cover.client.get<FeatureHooks>().exitGameLand = [&] { ++exits; };
  cover.entry("logintip_main", {Value(0)});
  cover.tap(*Harness::byTag(cover.host.layouts().newestForm("querenjiemian"), 4));
  cover.wait(1);
  EXPECT_EQ(exits, 0) << "under the loading cover OK only closes";
}

struct TipsFixture {
  Harness h;
  // Members are initialised in this order, so the harness must stay declared before the screen and
  // the dialogs taken from it.
  ProxyPtr screen = h.client.get<Screens>().openForm("chakan_main").proxy;
  Dialogs& d = h.client.get<Dialogs>();
  // Looks the box up anew on every call. It needs an open tips form, because tipsOf gives null
  // once the tips are closed.
  host::WidgetPtr box() {
    return widgetIn(d.tipsOf(*screen)->form, layouts::tips::KXWidget1);
  }
};

TEST(TipsPopup, SizesAndPlacesTheBoxByTheTouch) {
  TipsFixture f;
  // "ab" at 20: 20 x 20; no title: 300 x 50.
  f.d.popTipsForm(f.screen, "", std::nullopt, "<S t='ab'/>", 640, 300);
  // The height is the text's 20 plus 30 of margin. The box is centred 50 left of the touch: 640 -
  // 50 - 150 = 440 for its left edge.
  auto b = f.box();
  EXPECT_EQ(b->getContentSize(), (host::Size{300, 50}));
  EXPECT_EQ(b->getPosition(), (host::Point{640 - 50 - 150, 350}));
  f.d.popTipsForm(f.screen, "", std::nullopt, "<S t='ab'/>", 1270, 10);
  // Unclamped, the left edge would be 1270 - 200 = 1070 and the box would run off the 1280 wide
  // screen, so it stops at 980.
  EXPECT_FLOAT_EQ(f.box()->getPosition().x, 1280 - 300);
  f.d.popTipsForm(f.screen, "", std::nullopt, "<S t='ab'/>", 5, 700);
  // Both axes clamp here: 5 - 200 is negative and becomes 0, and the top edge is held at 720,
  // which puts the box at 670.
  EXPECT_EQ(f.box()->getPosition(), (host::Point{0, 720 - 50}));
  // A title adds its height and 5 more, and takes its colour.
  f.d.popTipsForm(f.screen, "名字", host::Color3{255, 0, 0}, "<S t='ab'/>", 640, 100);
  // 79 in all: the untitled height of 50, plus 24 for the title and 5 for the gap.
  EXPECT_FLOAT_EQ(f.box()->getContentSize().height, 20 + 24 + 35);
  auto title = widgetIn(f.d.tipsOf(*f.screen)->form, layouts::tips::KXLabel2);
  EXPECT_EQ(title->getString(), "名字");
  EXPECT_EQ(title->getColor(), (host::Color3{255, 0, 0}));
  EXPECT_EQ(title->getPosition(), (host::Point{14, 45}));
}

TEST(TipsPopup, TheFrameIsANineSliceOfTheTipsPictureKeepingItsInset) {
  TipsFixture f;
  f.d.popTipsForm(f.screen, "", std::nullopt, "<S t='ab'/>", 640, 300);
  auto frame = std::static_pointer_cast<sim::Node>(
      f.d.tipsOf(*f.screen)->frame);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getClassName(), "Scale9Sprite");
  EXPECT_EQ(frame->getName(), f.h.host.ext().getFilePath("img/tips.png"));
  EXPECT_FLOAT_EQ(frame->inset(), 20);
  // The frame is stretched to the box's size, while the inset of 20 keeps the corners undistorted.
  EXPECT_EQ(frame->getContentSize(), (host::Size{300, 50}));
}

TEST(TipsPopup, OneTipsFormPerScreenShowingTheLastText) {
  TipsFixture f;
  f.d.popTipsForm(f.screen, "", std::nullopt, "<S t='first'/>", 100, 100);
  auto form = f.d.tipsOf(*f.screen)->form;
  f.d.popTipsForm(f.screen, "", std::nullopt, "plain second", 100, 100);
  // The second call refills the open form; a new form would leave the first one behind on the
  // screen.
  EXPECT_EQ(f.d.tipsOf(*f.screen)->form, form);
  // Counting the text nodes shows that the earlier text was removed, not just covered by the new
  // one.
  int texts = 0;
  for (auto& c : f.box()->getChildren()) {
    if (c->getClassName() == "KXTextPic") {
      ++texts;
      EXPECT_EQ(c->getString(), "plain second");
      // Plain text falls back to size 20 in tips, against 22 in the confirm dialog.
      EXPECT_EQ(node(c).spans[0].size, 20);
    }
  }
  EXPECT_EQ(texts, 1);
  // A touch on the tips form closes it; a second close does nothing.
  f.h.tap(node(form), 3);
  EXPECT_FALSE(form->isLive());
  EXPECT_EQ(f.d.tipsOf(*f.screen), nullptr);
  f.d.tips_close(*f.screen);
}

}  // namespace
}  // namespace pilgrim
