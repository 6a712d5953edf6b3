// The generated widget names: every constant of every layout, screens, rows, pages and child
// forms alike, names a widget of that name, tag and class in the form the host loads; every
// named widget of a form has its constant; and every widget a binding names is one of them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "apps/fixture_screens.h"
#include "framework/screen_binding.h"
#include "framework/tag_allocator.h"
#include "harness.h"
#include "layouts/catalogue.h"
#include "layouts/fixture_catalogue.h"

namespace pilgrim {
namespace {

using testing::Harness;

void checkLayout(Harness& h, const LayoutInfo& layout) {
  SCOPED_TRACE(std::string(layout.name));
  auto form = h.host.factory().CreateLightUI("xml/" + std::string(layout.name) + ".xml");
  ASSERT_NE(form, nullptr);
  std::set<std::string> constants;
  for (const WidgetInfo& w : layout.widgets) {
    auto node = widgetIn(form, w);
    ASSERT_NE(node, nullptr) << w.name << " (tag " << w.tag << ") is not in the form";
    if (w.tag != 1) {
      EXPECT_EQ(node->getName(), w.name);
    }
    EXPECT_EQ(node->getClassName(), w.className) << w.name;
    constants.insert(std::string(w.name));
  }
  // Each widget the layer can look up by name (the layout's tag table) has its constant.
  const std::string name(layout.name);
  for (const auto& [widget, desc] : buildTagTable(name, *form)) {
    EXPECT_TRUE(constants.count(widget)) << widget << " has no constant";
  }
}

TEST(LayoutNames, EveryConstantNamesItsWidgetAndEveryWidgetHasOne) {
  Harness h;
  h.host.layouts().addLayoutDir(testing::fixtureDir());
  std::set<std::string> seen;
  for (const auto& layout : layouts::catalogue) {
    checkLayout(h, layout);
    seen.insert(std::string(layout.name));
  }
  for (const auto& layout : layouts::fixture_catalogue) checkLayout(h, layout);
  // The catalogue is every layout the host has.
  for (const auto& name : h.host.layouts().layoutNames()) {
    EXPECT_TRUE(seen.count(name)) << "layout " << name << " has no generated names";
  }
}

TEST(LayoutNames, RowsPagesAndChildFormsHaveTheirOwnNumbering) {
  // The same tag means another widget in another form; the constants say which.
  using layouts::ceshi_main;
  using layouts::ceshi_page;
  using layouts::ceshi_row;
  EXPECT_EQ(ceshi_main::KXLabel3.tag, 3);
  EXPECT_EQ(ceshi_page::KXLabel3.tag, 3);
  EXPECT_EQ(ceshi_main::ListScroll6.className, "KXListViewScroll");
  Harness h;
  auto screen = h.host.factory().CreateLightUI("xml/ceshi_main.xml");
  auto row = h.host.factory().CreateLightUI("xml/ceshi_row.xml");
  widgetIn(screen, ceshi_main::ListScroll6)->addNode(row);
  FormOf<ceshi_row> r(row);
  for (const WidgetInfo& w : ceshi_row::widgets) {
    ASSERT_NE(widgetIn(row, w), nullptr) << w.name;
    EXPECT_EQ(widgetIn(row, w)->getName(), w.tag == 1 ? row->getName() : w.name);
  }
  EXPECT_EQ(r.w(ceshi_row::form), row);
}

// A widget a binding names and its layout lacks fails here, whichever form it is bound on.
TEST(LayoutNames, EveryWidgetABindingNamesIsAConstantOfItsLayout) {
  Harness h;
  std::map<std::string, std::set<std::string>, std::less<>> byLayout;
  for (const auto& catalogue : {std::span<const LayoutInfo>(layouts::catalogue),
                                std::span<const LayoutInfo>(layouts::fixture_catalogue)}) {
    for (const auto& layout : catalogue) {
      auto& names = byLayout[std::string(layout.name)];
      for (const auto& w : layout.widgets) names.insert(std::string(w.name));
    }
  }
  for (const auto& binding : h.client.get<ScreenCatalogue>().all()) {
    const ScreenBinding& b = *binding;
    auto it = byLayout.find(b.name);
    ASSERT_NE(it, byLayout.end()) << b.name;
    for (const auto& w : b.widgets) {
      EXPECT_TRUE(it->second.count(w)) << b.name << " binds " << w << ", which it lacks";
    }
  }
}

}  // namespace
}  // namespace pilgrim
