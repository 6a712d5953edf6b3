// The screen kit's tip cells and the binder's per-cell touches: a press shows what the owner's
// query gives for the pressed cell's index, a release inside or outside closes it, a page's tip
// goes on its owner's screen; a family's handler learns which cell it was without looking.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/layout.h"
#include "framework/widgets/dialogs.h"
#include "harness.h"
#include "kit/tip_cells.h"
#include "layouts/ceshi_child.h"
#include "layouts/ceshi_main.h"
#include "layouts/tips.h"

namespace pilgrim::kit {
namespace {

using testing::Harness;
using M = layouts::ceshi_main;
using C = layouts::ceshi_child;

constexpr std::array kCells{M::KXWidget4, M::KXWidget5, M::KXWidget7};

// A screen of three tip cells; the last gives no tip. It notes every cell it was asked about.
class TipScreen : public Screen {
 public:
  using Screen::Screen;
  std::optional<Tip> tipOf(int cell) {
    asked.push_back(cell);
    if (cell == 2) return std::nullopt;
    return Tip{"格" + std::to_string(cell), host::Color3{0xFF, 0, 0}, "说明"};
  }
  void onCell(int cell, host::WidgetEvent) { touched.push_back(cell); }
  std::vector<int> asked, touched;
};

// A page whose one cell is bound by a second query.
class TipPage : public PageBase {
 public:
  using PageBase::PageBase;
  std::optional<Tip> buttonTip(int cell) { return Tip{"页" + std::to_string(cell), {}, "页说明"}; }
};

struct TipCellsTest : ::testing::Test {
  Harness h;
  FormOf<M> form;
  std::shared_ptr<TipScreen> screen;
  void SetUp() override {
    form = makeForm<M>(h.client);
    ASSERT_TRUE(form);
    screen = h.client.treller().create_proxy_as<TipScreen>(h.client);
    screen->form = form.form();
    screen->xmlName = "ceshi_main";
    bindForm<TipScreen, M>(h.client, form, screen, [](Binder<TipScreen, M>& b) {
      TipCells<M>::bind(b, "ceshi_main_tip", kCells);
    });
  }
  sim::Node& cell(int k) { return static_cast<sim::Node&>(*form.w(kCells[k])); }
  const Dialogs::TipsShown* shown(const Proxy& on) { return h.client.get<Dialogs>().tipsOf(on); }
  std::string title(const Proxy& on) {
    auto* t = shown(on);
    auto label = t ? Harness::byTag(t->form, layouts::tips::KXLabel2.tag) : nullptr;
    return label ? label->getString() : std::string();
  }
};

TEST_F(TipCellsTest, EachTouchOfACell) {
  const auto down = static_cast<int>(TouchEvent::Down);
  const auto upIn = static_cast<int>(TouchEvent::UpInside);
  const auto upOut = static_cast<int>(TouchEvent::UpOutside);
  struct Case {
    std::string road;
    std::vector<std::pair<int, int>> touches;  // (cell, event) in order
    std::vector<int> asked;
    std::string shows;  // the tip's title, "" for none
  };
  const std::vector<Case> cases{
      {"a press shows the pressed cell's tip", {{1, down}}, {1}, "格1"},
      {"a release inside closes it", {{1, down}, {1, upIn}}, {1}, ""},
      {"a release outside closes it", {{0, down}, {0, upOut}}, {0}, ""},
      {"a press of another cell shows that cell's", {{0, down}, {1, down}}, {0, 1}, "格1"},
      {"a cell the owner gives no tip for shows none", {{2, down}}, {2}, ""},
      {"a release with nothing shown changes nothing", {{0, upIn}, {2, upOut}}, {}, ""},
  };
  for (const auto& c : cases) {
    SetUp();
    h.mark();
    for (auto [k, ev] : c.touches) h.tap(cell(k), ev);
    h.tick();
    EXPECT_EQ(screen->asked, c.asked) << c.road;
    EXPECT_EQ(title(*screen), c.shows) << c.road;
    EXPECT_EQ(shown(*screen) != nullptr, !c.shows.empty()) << c.road;
    EXPECT_TRUE(h.logs().empty()) << c.road;
    h.client.get<Dialogs>().tips_close(*screen);
  }
}

TEST_F(TipCellsTest, EachCellBindsThePressAndBothReleasesUnderTheirNames) {
  Binder<TipScreen, M> dry(nullptr, "ceshi_main", nullptr, nullptr, nullptr);
  TipCells<M>::bind(dry, "ceshi_main_tip", kCells);
  std::vector<std::string> got;
  for (const auto& e : dry.declared())
    got.push_back(e.widget + ":" + std::to_string(e.id) + ":" + e.handlerName);
  EXPECT_EQ(got, (std::vector<std::string>{
                     "KXWidget4:0:ceshi_main_tip", "KXWidget4:3:tips_close", "KXWidget4:4:tips_close",
                     "KXWidget5:0:ceshi_main_tip", "KXWidget5:3:tips_close", "KXWidget5:4:tips_close",
                     "KXWidget7:0:ceshi_main_tip", "KXWidget7:3:tips_close", "KXWidget7:4:tips_close"}));
}

TEST_F(TipCellsTest, APagesTipShowsOnItsOwnersScreenAndItsReleaseClosesIt) {
  auto childForm = makeForm<C>(h.client);
  ASSERT_TRUE(childForm);
  form.form()->addChild(childForm.form());
  auto page = h.client.treller().create_proxy_as<TipPage>(h.client);
  page->attach(screen, childForm.form(), "ceshi_child", nullptr);
  bindForm<TipPage, C>(h.client, childForm, page, [](Binder<TipPage, C>& b) {
    TipCells<C>::bindWith(b, "ceshi_child_tip", std::array{C::KXWidget2}, std::identity{},
                          &TipPage::buttonTip);
  });
  auto& button = static_cast<sim::Node&>(*childForm.w(C::KXWidget2));
  h.tap(button, static_cast<int>(TouchEvent::Down));
  h.tick();
  EXPECT_EQ(title(*screen), "页0");
  EXPECT_EQ(shown(*page), nullptr);
  h.tap(button, static_cast<int>(TouchEvent::UpOutside));
  h.tick();
  EXPECT_EQ(shown(*screen), nullptr);
}

TEST_F(TipCellsTest, TouchEachGivesTheHandlerTheTouchedCellsIndex) {
  bindForm<TipScreen, M>(h.client, form, screen, [](Binder<TipScreen, M>& b) {
    b.touchEach(kCells, TouchEvent::DownUpNoDrag, "ceshi_main_cell", &TipScreen::onCell);
  });
  const auto tap = static_cast<int>(TouchEvent::DownUpNoDrag);
  for (int k : {2, 0, 1, 2}) h.tap(cell(k), tap);
  h.tick();
  EXPECT_EQ(screen->touched, (std::vector<int>{2, 0, 1, 2}));
  // Every cell keeps the one handler name.
  Binder<TipScreen, M> dry(nullptr, "ceshi_main", nullptr, nullptr, nullptr);
  dry.touchEach(kCells, TouchEvent::DownUpNoDrag, "ceshi_main_cell", &TipScreen::onCell);
  ASSERT_EQ(dry.declared().size(), 3u);
  for (const auto& e : dry.declared()) EXPECT_EQ(e.handlerName, "ceshi_main_cell");
}

TEST_F(TipCellsTest, TouchCellGivesTheHandlerTheIndexEachCellWasBoundWith) {
  // Cells bound one by one (a child form per cell, or two families under one handler) carry
  // the index their binding gave, whatever their place in the form.
  bindForm<TipScreen, M>(h.client, form, screen, [](Binder<TipScreen, M>& b) {
    b.touchCell(kCells[0], 4, TouchEvent::DownUpNoDrag, "ceshi_main_cell", &TipScreen::onCell);
    b.touchCell(kCells[2], 1, TouchEvent::DownUpNoDrag, "ceshi_main_cell", &TipScreen::onCell);
  });
  const auto tap = static_cast<int>(TouchEvent::DownUpNoDrag);
  for (int k : {2, 0, 1}) h.tap(cell(k), tap);
  h.tick();
  EXPECT_EQ(screen->touched, (std::vector<int>{1, 4})) << "the unbound middle cell answers nothing";
}

}  // namespace
}  // namespace pilgrim::kit
