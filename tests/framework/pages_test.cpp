// Pages (`PageOf`), `whileOpen` and the widget lookup: a page's handlers run on the page and its
// state lives with it; its owner's close wipes it and frees its tasks; a `whileOpen` callable
// calls nothing once its screen is closed; a form lacking a widget its class names is refused.
#include <gtest/gtest.h>

#include "fixtures/screens/fixture_screens.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "harness.h"

namespace pilgrim {
namespace {

using fixtures::CeshiChildPage;
using fixtures::CeshiPaged;
using testing::Harness;
using Child = layouts::ceshi_child;

sim::Node& node(const host::WidgetPtr& w) { return static_cast<sim::Node&>(*w); }

bool shows(Harness& h, const std::string& text) {
  auto all = h.shows("ceshi_paged");
  return std::find(all.begin(), all.end(), text) != all.end();
}

TEST(Pages, APagesHandlersRunOnThePageAndDrawOnIt) {
  Harness h;
  auto screen = CeshiPaged::open(h.client);
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->page);
  EXPECT_TRUE(screen->page->isOpen());
  EXPECT_EQ(&screen->page->owner(), screen.get());
  // The page's form sits in the owner's panel.
  EXPECT_EQ(screen->page->form->getParent(), screen->w(CeshiPaged::Layout::KXWidget2).get());

  h.tap(node(screen->page->w(Child::KXWidget2)));
  h.tap(node(screen->page->w(Child::KXWidget2)));
  EXPECT_EQ(screen->page->taps, 2);
  EXPECT_TRUE(shows(h, "点了2"));
  // A second open gives the open instance with the same page and its state.
  auto again = CeshiPaged::open(h.client);
  EXPECT_EQ(again->page, screen->page);
  EXPECT_EQ(again->page->taps, 2);
}

TEST(Pages, ATabPageTakesTheFormTheHostMadeForItsLayout) {
  Harness h;
  auto screen = CeshiPaged::open(h.client);
  ASSERT_TRUE(screen && screen->tabbed);
  auto tabs = screen->w(CeshiPaged::Layout::KXTablePage5);
  // The page's form is the tab control's own first page, not a new form.
  EXPECT_EQ(screen->tabbed->form->getParent(), tabs->getPageItem(0).get());
  EXPECT_EQ(&screen->tabbed->owner(), screen.get());
  h.tap(node(screen->tabbed->w(Child::KXWidget2)));
  EXPECT_EQ(screen->tabbed->taps, 1);
  EXPECT_EQ(screen->page->taps, 0);
  // Making the pages chose no page: the first still shows.
  EXPECT_EQ(tabs->getCurrentIndex(), 0);
  // The second page is of another layout; there is no third.
  EXPECT_FALSE(screen->refused);
  EXPECT_FALSE(screen->missing);
  EXPECT_TRUE(h.logged("the tab control KXTablePage5 has no page 1 of layout ceshi_child"));
  EXPECT_TRUE(h.logged("the tab control KXTablePage5 has no page 2 of layout ceshi_child"));
  // The owner's close wipes it with the owner.
  ASSERT_TRUE(h.tap("ceshi_paged", "ceshi_paged_close"));
  h.tick(3);
  EXPECT_TRUE(screen->tabbed->wiped());
}

TEST(Pages, TheOwnersCloseWipesThePageAndFreesItsWaitingTasks) {
  Harness h;
  auto screen = CeshiPaged::open(h.client);
  ASSERT_TRUE(screen && screen->page);
  auto& treller = h.client.treller();
  const auto before = treller.suspended_tasks();
  h.tap(node(screen->page->w(Child::KXWidget2)), static_cast<int>(TouchEvent::LongTime));
  ASSERT_EQ(treller.suspended_tasks(), before + 1);  // waits on the modal call

  ASSERT_TRUE(h.tap("ceshi_paged", "ceshi_paged_close"));
  h.tick(3);
  EXPECT_EQ(treller.suspended_tasks(), before);
  EXPECT_TRUE(screen->page->wiped());
  EXPECT_FALSE(screen->page->isOpen());
  EXPECT_FALSE(screen->page->answered);
  // The closed screen's widgets are gone: using one throws (the guard logs it), never a null.
  EXPECT_THROW(screen->page->w(Child::KXLabel3)->setString("x"), std::logic_error);
  EXPECT_THROW(screen->w(CeshiPaged::Layout::KXLabel3)->setString("x"), std::logic_error);

  // Nothing else holds either: both go when the test lets go of them.
  std::weak_ptr<CeshiPaged> owner = screen;
  std::weak_ptr<CeshiChildPage> page = screen->page;
  screen.reset();
  EXPECT_TRUE(owner.expired());
  EXPECT_TRUE(page.expired());
}

TEST(Pages, WhileOpenCallsTheMemberOnlyWhileTheScreenIsOpen) {
  Harness h;
  auto screen = CeshiPaged::open(h.client);
  ASSERT_TRUE(screen && screen->page);
  auto onScreen = screen->whileOpen(&CeshiPaged::noted, 7);
  auto onPage = screen->page->whileOpen(&CeshiChildPage::noted);
  onScreen("a");
  onPage(3);
  EXPECT_EQ(screen->notes, std::vector<std::string>{"a7"});
  EXPECT_EQ(screen->page->notes, std::vector<int>{3});

  screen->close();
  h.tick(3);
  onScreen("b");
  onPage(4);
  EXPECT_EQ(screen->notes, std::vector<std::string>{"a7"});
  EXPECT_EQ(screen->page->notes, std::vector<int>{3});

  // A callable of a screen that is gone does nothing either.
  std::function<void()> late = [f = screen->whileOpen(&CeshiPaged::noted, 1)] { f("c"); };
  screen.reset();
  late();
}

// A class that names ceshi_child's widgets, installed for a layout that lacks one of them.
class LackingScreen : public ScreenOf<LackingScreen, layouts::ceshi_child> {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<LackingScreen, Layout>&) {}
};

TEST(Pages, AFormLackingAWidgetItsClassNamesIsRefusedWithALogLine) {
  Harness h;
  h.host.layouts().addLayoutDir(std::string(PILGRIM_FIXTURE_DIR) + "/xml");
  h.client.get<ScreenCatalogue>().install<LackingScreen>("ceshi_lacking");
  for (int attempt = 0; attempt < 2; ++attempt) {
    h.mark();
    auto opened = h.client.get<Screens>().openForm("ceshi_lacking");
    EXPECT_FALSE(opened);
    EXPECT_TRUE(h.logged(
        "[screen] ceshi_lacking: the form lacks widget KXLabel3 (tag 3); the screen is not opened"))
        << attempt;
    EXPECT_EQ(h.client.get<ScreenRegistry>().find("ceshi_lacking"), nullptr);
    EXPECT_EQ(h.screen("ceshi_lacking"), nullptr);
  }
  // The layout's own rows are made and found as before.
  auto row = makeForm<Child>(h.client);
  ASSERT_TRUE(row);
  EXPECT_EQ(row.w(Child::KXLabel3)->getString(), "子");
}

}  // namespace
}  // namespace pilgrim
