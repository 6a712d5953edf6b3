// Forms made from a layout: each is a whole copy of the layout's first reading, with its own
// nodes and tag maps, and nothing of it is shared with another form of the same layout.
#include <gtest/gtest.h>

#include <set>

#include "sim/sim_host.h"

namespace pilgrim::sim {
namespace {

NodePtr make(Host& host, const std::string& layout) {
  return std::static_pointer_cast<Node>(host.factory().CreateLightUI("xml/" + layout + ".xml"));
}

// Every node of the tree, `form` first, depth first.
std::vector<Node*> nodesOf(Node& form) {
  std::vector<Node*> out;
  form.walk([&](Node& n) { out.push_back(&n); });
  return out;
}

// The form whose tag map holds `n`: the nearest form above it.
const Node* ownerForm(const Node& n) {
  for (auto* p = static_cast<const Node*>(n.getParent()); p; p = static_cast<const Node*>(p->getParent())) {
    if (p->isForm()) return p;
  }
  return nullptr;
}

// Checks one form made from `layout` against a second one: the same tree node for node, joined
// up (parents, rows, pages, bags), each form's tags finding its own nodes, and no node shared.
void checkCopy(const std::string& layout, Node& a, Node& b) {
  SCOPED_TRACE(layout);
  auto na = nodesOf(a), nb = nodesOf(b);
  ASSERT_EQ(na.size(), nb.size());
  std::set<const Node*> mine(na.begin(), na.end());
  for (const Node* n : nb) ASSERT_FALSE(mine.contains(n)) << "a node shared by two forms";
  EXPECT_EQ(a.getParent(), nullptr);
  EXPECT_EQ(a.getXmlName(), layout);
  for (std::size_t i = 0; i < na.size(); ++i) {
    Node& x = *na[i];
    const Node& y = *nb[i];
    SCOPED_TRACE(x.getName());
    EXPECT_EQ(x.getClassName(), y.getClassName());
    EXPECT_EQ(x.getName(), y.getName());
    EXPECT_EQ(x.getTag(), y.getTag());
    EXPECT_EQ(x.getPosition(), y.getPosition());
    EXPECT_EQ(x.getContentSize(), y.getContentSize());
    EXPECT_EQ(x.getString(), y.getString());
    EXPECT_EQ(x.isVisible(), y.isVisible());
    EXPECT_EQ(x.getChildXML(), y.getChildXML());
    EXPECT_EQ(x.getWidgetState(0), y.getWidgetState(0));
    EXPECT_TRUE(x.isLive());
    for (const auto& c : x.getChildren()) EXPECT_EQ(c->getParent(), &x);
    for (const auto& p : x.pageItems()) EXPECT_TRUE(mine.contains(p.get()));
    for (const auto& g : x.bags()) EXPECT_TRUE(mine.contains(g.get()));
    EXPECT_EQ(x.pageItems().size(), y.pageItems().size());
    EXPECT_EQ(x.bags().size(), y.bags().size());
    // A tagged widget is found by its tag through its own form, as a widget of this copy.
    if (x.getTag() > 1) {
      const Node* owner = ownerForm(x);
      ASSERT_NE(owner, nullptr);
      auto found = std::static_pointer_cast<Node>(owner->getNodeByTag(x.getTag()));
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->getTag(), x.getTag());
      EXPECT_TRUE(mine.contains(found.get()));
      EXPECT_EQ(ownerForm(*found), owner);
    }
    if (x.isForm()) {
      for (const auto& t : x.taggedNodes()) EXPECT_TRUE(mine.contains(t.get()));
    }
  }
}

TEST(LayoutCopy, EveryFormOfEveryLayoutIsAWholeCopyOfItsOwn) {
  Host host;
  const auto names = host.layouts().layoutNames();
  ASSERT_FALSE(names.empty());
  for (const auto& name : names) {
    NodePtr a = make(host, name), b = make(host, name);
    if (!a) {
      ADD_FAILURE() << name << " did not load";
      continue;
    }
    ASSERT_NE(b, nullptr);
    checkCopy(name, *a, *b);
  }
}

TEST(LayoutCopy, ChangingOneFormLeavesTheOthersAsLaidOut) {
  Host host;
  NodePtr a = make(host, "ceshi_settor");
  ASSERT_NE(a, nullptr);
  auto b = make(host, "ceshi_settor");
  // A widget of a cell inside the page view's first bag, and the page view itself.
  auto list = std::static_pointer_cast<Node>(a->getNodeByTag(14));
  ASSERT_FALSE(list->bags().empty());
  auto item = std::static_pointer_cast<Node>(list->bags()[0]->getChildren().front());
  auto cell = std::static_pointer_cast<Node>(item->getChildren().front());
  cell->getNodeByTag(2)->setString("changed");
  cell->getNodeByTag(3)->setWidgetState(0, host::Picture{"other", 7, "", "", -1});
  a->getNodeByTag(14)->setPosition({1, 2});
  NodePtr c = make(host, "ceshi_settor");
  for (const NodePtr& other : {b, c}) {
    auto otherList = std::static_pointer_cast<Node>(other->getNodeByTag(14));
    auto otherCell = std::static_pointer_cast<Node>(
        std::static_pointer_cast<Node>(otherList->bags()[0]->getChildren().front())
            ->getChildren()
            .front());
    EXPECT_EQ(otherCell->getNodeByTag(2)->getString(), "");
    auto look = otherCell->getNodeByTag(3)->getWidgetState(0);
    ASSERT_TRUE(look.has_value());
    EXPECT_EQ(look->atlas, "ui");
    EXPECT_NE(otherList->getPosition(), (host::Point{1, 2}));
  }
}

// A form shares its names and looks with its layout until it is given its own: then it alone
// changes, however often, and the layout's other forms, made before or after, stay as laid out.
TEST(LayoutCopy, AFormGivenNamesAndLooksOfItsOwnLeavesTheOthersAsLaidOut) {
  Host host;
  NodePtr a = make(host, "ceshi_row"), b = make(host, "ceshi_row");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  a->setName("renamed");
  a->setXmlName("elsewhere");
  auto button = a->getNodeByTag(3);
  button->setWidgetState(0, host::Picture{"first", 1, "", "", -1});
  button->setWidgetState(0, host::Picture{"second", 2, "frame", "click", 5});
  button->setWidgetState(1, host::Picture{"pressed", 3, "", "", -1});
  NodePtr c = make(host, "ceshi_row");
  EXPECT_EQ(a->getName(), "renamed");
  EXPECT_EQ(a->getXmlName(), "elsewhere");
  EXPECT_EQ(button->getWidgetState(0), (host::Picture{"second", 2, "frame", "click", 5}));
  EXPECT_EQ(button->getWidgetState(1), (host::Picture{"pressed", 3, "", "", -1}));
  for (const NodePtr& other : {b, c}) {
    EXPECT_EQ(other->getName(), "ceshi_row");
    EXPECT_EQ(other->getXmlName(), "ceshi_row");
    auto look = other->getNodeByTag(3)->getWidgetState(0);
    ASSERT_TRUE(look.has_value());
    EXPECT_EQ(*look, (host::Picture{"ui", 20, "", "", -1}));
    EXPECT_FALSE(other->getNodeByTag(3)->getWidgetState(1).has_value());
  }
  // A look the layout's forms share, changed on one of them: the others keep theirs.
  b->getNodeByTag(3)->setWidgetState(0, host::Picture{"third", 4, "", "", -1});
  EXPECT_EQ(c->getNodeByTag(3)->getWidgetState(0)->atlas, "ui");
  EXPECT_EQ(make(host, "ceshi_row")->getNodeByTag(3)->getWidgetState(0)->atlas, "ui");
}

TEST(LayoutCopy, TabPagesOfTheirOwnLayoutAreLiveFormsOfIt) {
  Host host;
  NodePtr first = make(host, "ceshi_main");
  ASSERT_NE(first, nullptr);
  auto pageOf = [](const NodePtr& form, int i) {
    return form->getNodeByTag(8)->getPageItem(i)->getChildren().front();
  };
  EXPECT_EQ(host.layouts().newestForm("ceshi_page"), pageOf(first, 1));
  NodePtr second = make(host, "ceshi_main");
  EXPECT_EQ(host.layouts().newestForm("ceshi_page"), pageOf(second, 1));
  EXPECT_EQ(host.layouts().newestForm("ceshi_main"), second);
  second.reset();  // the host let the second form go
  EXPECT_EQ(host.layouts().newestForm("ceshi_page"), pageOf(first, 1));
  EXPECT_EQ(host.layouts().newestForm("ceshi_main"), first);
}

}  // namespace
}  // namespace pilgrim::sim
