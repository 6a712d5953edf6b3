// Screen bindings and tag lookup: handlers keep the names the game gives them, a tag is looked up
// in the nearest form, and every layout of the catalogue opens against its binding.
#include <gtest/gtest.h>

#include "fixtures/screens/fixture_screens.h"
#include "framework/screen_binding.h"
#include "framework/screen_registry.h"
#include "framework/screens.h"
#include "framework/tag_allocator.h"
#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;

// The node of a form whose binding carries `handler`, with the binding's event.
const sim::Binding* boundTo(const host::WidgetPtr& form, const std::string& handler,
                            sim::Node** node) {
  const sim::Binding* found = nullptr;
  std::static_pointer_cast<sim::Node>(form)->walk([&](sim::Node& n) {
    for (const auto& b : n.bindings()) {
      // The walk goes on after a match, so the check on found keeps the first node in walk order
      // when a handler name occurs twice.
      if (!found && b.handlerName == handler) {
        found = &b;
        *node = &n;
      }
    }
  });
  // With no match the result is null and *node keeps its old value, so callers check the result
  // before they use the node. The pointer refers to a binding held by the node and must not
  // outlive it.
  return found;
}

// The same id means different events in different kinds: 0 is TouchDown for a touch, IndexSelected
// for a list and ReturnDetach for a text field. An id past the end of a kind, such as touch 7,
// gives an empty suffix.
TEST(EventNames, SuffixesFollowTheEventIds) {
  struct Case {
    host::EventKind kind;
    int id;
    std::string_view suffix;
  } cases[] = {
      {host::EventKind::Touch, 0, "TouchDown"},
      {host::EventKind::Touch, 1, "TouchDragInside"},
      {host::EventKind::Touch, 2, "TouchDragOutside"},
      {host::EventKind::Touch, 3, "TouchUpInside"},
      {host::EventKind::Touch, 4, "TouchUpOutside"},
      {host::EventKind::Touch, 5, "TouchDownUp_NoDrag"},
      {host::EventKind::Touch, 6, "TouchLongTime"},
      {host::EventKind::Touch, 7, ""},
      {host::EventKind::ListIndex, 0, "IndexSelected"},
      {host::EventKind::TextField, 0, "ReturnDetach"},
      {host::EventKind::TextField, 1, "DeleteBackward"},
  };
  for (const auto& c : cases) EXPECT_EQ(eventSuffix(c.kind, c.id), c.suffix) << c.id;
  // Null pointers will do here, since building a name needs just the screen name, the widget name
  // and the event.
  BinderBase b(nullptr, "juese", nullptr, nullptr, nullptr);
  EXPECT_EQ(b.generatedName("KXWidget12", host::EventKind::Touch, 3),
            "juese_KXWidget12_Event_TouchUpInside");
  // Text fields get an extra TextField_IME part between the widget's name and Event, which touch
  // events do not have.
  EXPECT_EQ(b.generatedName("ChatInput5", host::EventKind::TextField, 0),
            "juese_ChatInput5_TextField_IME_Event_ReturnDetach");
}

TEST(Binding, HandlersRunWithTheirScreenUnderTheNamesTheyAreBoundBy) {
  Harness h;
  auto screen = h.client.get<Screens>().openAs<fixtures::CeshiMain>("ceshi_main");
  ASSERT_NE(screen, nullptr);
  sim::Node* node = nullptr;
  const auto* b = boundTo(screen->form, "ceshi_main_KXWidget4_Event_TouchUpInside", &node);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(node->getName(), "KXWidget4");
  EXPECT_EQ(b->id, 3);
  // Firing twice shows that the binding stays in place after its first use.
  node->fire(host::EventKind::Touch, 3);
  node->fire(host::EventKind::Touch, 3);
  EXPECT_EQ(screen->taps, 2);
  node->fire(host::EventKind::Touch, 0);  // not bound: nothing
  EXPECT_EQ(screen->taps, 2);

  ASSERT_NE(boundTo(screen->form, "ceshi_main_list_select", &node), nullptr);
  host::WidgetEvent ev;
  // A value other than the default shows that the event itself reaches the handler, not merely the
  // call.
  ev.index = 4;
  node->fire(host::EventKind::ListIndex, 0, ev);
  EXPECT_EQ(screen->selected, 4);

  // The form itself is bound under the screen's own name.
  ASSERT_NE(boundTo(screen->form, "ClickOutSide_CloseForm", &node), nullptr);
  // The node found is the form itself, so the handler is looked up on it directly with event 5, a
  // touch down and up without a drag.
  EXPECT_EQ(node, screen->form.get());
  EXPECT_EQ(node->binding(host::EventKind::Touch, 5)->handlerName, "ClickOutSide_CloseForm");
}

TEST(Binding, AWidgetBoundToCloseClosesItsScreen) {
  Harness h;
  // The test holds the proxy through p, so wiped() can still be read after the screen has closed.
  auto p = h.client.get<Screens>().openForm("ceshi_main").proxy;
  sim::Node* node = nullptr;
  ASSERT_NE(boundTo(p->form, "close", &node), nullptr);
  EXPECT_EQ(node->getName(), "KXWidget7");
  node->fire(host::EventKind::Touch, 3);
  // Closing has three effects to check: the proxy is wiped, the registry forgets the name, and no
  // suspended task is left behind.
  EXPECT_TRUE(p->wiped());
  EXPECT_EQ(h.client.get<ScreenRegistry>().find("ceshi_main"), nullptr);
  EXPECT_EQ(h.client.treller().suspended_tasks(), 0u);
}

TEST(Binding, AHandlerThatClosesItsOwnScreenEndsCleanly) {
  Harness h;
  auto p = h.client.get<Screens>().openForm("ceshi_main").proxy;
  sim::Node* node = nullptr;
  ASSERT_NE(boundTo(p->form, "ceshi_main_close", &node), nullptr);
  // The test gives up its own reference before firing, otherwise the weak pointer could not
  // expire. The handler closes the screen while its event is still being delivered, so whatever
  // keeps the proxy alive for the call must let go when it returns. The raw node pointer is not
  // used after the fire, as its form may be gone.
  std::weak_ptr<Proxy> weak = p;
  p.reset();
  node->fire(host::EventKind::Touch, 3);
  EXPECT_TRUE(weak.expired()) << "nothing keeps a closed screen";
  EXPECT_EQ(h.client.treller().suspended_tasks(), 0u);
}

// A binding that names a widget its layout lacks.
struct Broken : Screen {
  using Screen::Screen;
  // KXWidget4 exists in ceshi_main and KXWidget404 does not, so one binding can succeed and the
  // other must be reported.
  static void bind(Binder<Broken>& b) {
    b.touch("KXWidget4", TouchEvent::UpInside, "broken_ok", &Broken::tap);
    b.touch("KXWidget404", TouchEvent::UpInside, "broken_missing", &Broken::tap);
  }
  void tap(host::WidgetEvent) {}
};

TEST(Binding, AWidgetTheLayoutLacksIsReportedAndTheRestIsBound) {
  Harness h;
  auto binding = makeScreenBinding<Broken>("ceshi_main");
  // The names are collected without a form, so the list holds the missing widget too. It becomes
  // known as missing when registerScript runs against a real layout.
  EXPECT_EQ(binding.widgets, (std::vector<std::string>{"KXWidget4", "KXWidget404"}));
  auto form = h.host.factory().CreateLightUI("xml/ceshi_main.xml");
  auto proxy = binding.make(h.client);
  // A missing widget is returned and logged rather than thrown, which lets one run report it and
  // still bind the rest.
  auto missing = binding.registerScript(h.client, form, proxy);
  EXPECT_EQ(missing, std::vector<std::string>{"KXWidget404"});
  EXPECT_TRUE(h.logged("widget KXWidget404 not found, broken_missing not bound"));
  sim::Node* node = nullptr;
  EXPECT_NE(boundTo(form, "broken_ok", &node), nullptr);
}

TEST(TagLookup, GoesThroughTheNearestForm) {
  Harness h;
  auto p = h.client.get<Screens>().openForm("ceshi_main").proxy;
  auto& tags = h.client.get<TagAllocator>();
  auto form = p->form;
  // tag 1 is the form itself
  EXPECT_EQ(tags.get_child_fast_search(form.get(), 1), form);
  // The descriptor pairs a tag with a type name; the lookup starts at the given node and resolves
  // the tag within its form.
  auto label = tags.get_child_bydesc(form.get(), {3, "Label"});
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getName(), "KXLabel3");
  // from any node of the form
  EXPECT_EQ(tags.get_child_bydesc(label.get(), {4, "Button"})->getName(), "KXWidget4");
  // a tag the form lacks
  EXPECT_EQ(tags.get_child_bydesc(form.get(), {77, "Widget"}), nullptr);

  // A list row finds its own widgets, even with a tag the screen's form uses as well.
  auto list = form->getNodeByTag(6);
  auto row = h.host.factory().CreateLightUI("xml/ceshi_row.xml");
  // Once the row hangs under the list, the screen's form is an ancestor of it as well, so the
  // search upwards has to stop at the row's own form.
  list->addNode(row);
  auto rowLabel = row->getNodeByTag(2);
  // Tag 3 is a button in the row and a label in the screen. Starting from the row's label, the
  // nearest form is the row, so the button is found and KXLabel3 is not.
  auto rowButton = tags.get_child_bydesc(rowLabel.get(), {3, "Button"});
  ASSERT_NE(rowButton, nullptr);
  EXPECT_EQ(rowButton->getParent(), row.get());
  EXPECT_NE(rowButton, label);
  // and a tab page its own
  auto page = form->getNodeByTag(8)->getPageItem(0)->getChildren().front();
  EXPECT_EQ(tags.get_child_bydesc(page.get(), {3, "Label"})->getString(), "页");

  // A node outside every form is a caller's error.
  auto loose = h.host.factory().createNode("Widget");
  // No form above the start node throws, while a tag that the form lacks gives null: callers can
  // test for the second but not for the first.
  EXPECT_THROW(tags.get_child_fast_search(loose.get(), 2), std::runtime_error);
}

TEST(TagLookup, DepthFirstWalksEnterNestedFormsOrNot) {
  Harness h;
  auto p = h.client.get<Screens>().openForm("ceshi_main").proxy;
  auto& tags = h.client.get<TagAllocator>();
  auto row = h.host.factory().CreateLightUI("xml/ceshi_row.xml");
  auto list = p->form->getNodeByTag(6);
  list->addNode(row);
  // the walk finds the screen's tag 3 before the row's
  EXPECT_EQ(tags.get_child_bytag(p->form, 3)->getName(), "KXLabel3");
  // the row's tag 4 exists in the screen too; the page's label only inside the page form
  auto pageLabel = tags.get_child_bytag(p->form->getNodeByTag(8), 3);
  ASSERT_NE(pageLabel, nullptr);
  // The start node is the tab page widget, whose label lies in a nested form, so this walk has to
  // enter that form to find it.
  EXPECT_EQ(pageLabel->getString(), "页");
  // The same start and tag give null here, because this variant stays out of nested forms.
  EXPECT_EQ(tags.get_child_noouter_bytag(p->form->getNodeByTag(8), 3), nullptr);
  EXPECT_THROW(tags.get_child_bytag(nullptr, 3), std::runtime_error);

  int visited = 0;
  // The walk stops at the first node for which the function returns true and returns that node.
  // The parent comes before its children, so tag 4 is reached on the fourth visit.
  auto stop = iterate_uinode(p->form, [&](host::Widget& n) {
    ++visited;
    return n.getTag() == 4;
  });
  EXPECT_EQ(stop->getName(), "KXWidget4");
  EXPECT_EQ(visited, 4) << "form, panel, label, button";
  // A function that is never true lets the walk run to its end, and the result is null.
  EXPECT_EQ(iterate_uinode(p->form, [](host::Widget&) { return false; }), nullptr);
}

TEST(TagLookup, TheTagTableListsTheLayoutsOwnWidgets) {
  Harness h;
  auto form = h.host.factory().CreateLightUI("xml/ceshi_main.xml");
  TagTable t = buildTagTable("ceshi_main", *form);
  // The form is listed under the layout's own name with tag 1; its widgets are listed under
  // theirs.
  EXPECT_EQ(t.at("ceshi_main"), (TagDescriptor{1, "WidgetForm"}));
  EXPECT_EQ(t.at("KXWidget2"), (TagDescriptor{2, "Widget"}));
  EXPECT_EQ(t.at("ListScroll6"), (TagDescriptor{6, "KXListViewScroll"}));
  EXPECT_EQ(t.at("KXTablepage8"), (TagDescriptor{8, "KXTablePage"}));
  // The pages are forms with tags of their own, such as the label with tag 3, which would clash
  // with the screen's tag 3 in one table.
  EXPECT_EQ(t.size(), 8u) << "the form, its seven widgets and nothing of its tab pages";
}

TEST(TagLookup, SlotsShiftTagsAndGlobalTagsAreHandedOutOnce) {
  Harness h;
  auto& tags = h.client.get<TagAllocator>();
  auto a = h.host.factory().CreateLightUI("xml/ceshi_child.xml");
  auto b = h.host.factory().CreateLightUI("xml/ceshi_child.xml");
  EXPECT_EQ(tags.register_ui(a), 1);
  EXPECT_EQ(tags.register_ui(b), 2);
  // Registering again returns the slot already held and does not shift the tags twice: the child's
  // tag is still 10002 below.
  EXPECT_EQ(tags.register_ui(a), 1) << "a form holds one slot";
  // Slot 1 adds 10000 and slot 2 adds 11000, so tag 2 becomes 10002 in the first form and 11002 in
  // the second. Negative tags pass through unchanged.
  EXPECT_EQ(tags.get_allocated_tag(b, 2), 11002);
  EXPECT_EQ(tags.get_allocated_tag(b, -3), -3);
  EXPECT_EQ(a->getChildren().front()->getTag(), 10002);
  tags.unregister_ui(a);
  // Giving up the slot puts the layout's own tag back.
  EXPECT_EQ(a->getChildren().front()->getTag(), 2);
  EXPECT_EQ(tags.allocate_one_global_tag(), 6000);
  EXPECT_EQ(tags.allocate_one_global_tag(), 6001);
  // A freed tag is handed out again before a new one: with 6001 still in use, the next call gives
  // 6000 and not 6002.
  tags.deallocate_global_tag(6000);
  EXPECT_EQ(tags.allocate_one_global_tag(), 6000);
}

// The catalogue: every binding opens against its layout and binds every widget it names.
TEST(Catalogue, EveryBindingOpensAgainstItsLayoutAndBindsEveryWidgetItNames) {
  Harness h;
  auto& catalogue = h.client.get<ScreenCatalogue>();
  // Duplicates are checked first, since two bindings of one name could not both be found by it.
  EXPECT_TRUE(catalogue.duplicates().empty())
      << "bound twice: " << ::testing::PrintToString(catalogue.duplicates());
  for (const auto& entry : catalogue.all()) {
    const ScreenBinding& b = *entry;
    auto form = h.host.factory().CreateLightUI("xml/" + b.name + ".xml");
    // A binding without a layout ends the test here, because nothing can be bound without a form.
    // Missing widgets below are expectations, so one run lists them for each screen.
    ASSERT_NE(form, nullptr) << "binding " << b.name << " has no layout";
    // A binding without a script names no widgets to check; that its layout opens is enough.
    if (!b.registerScript) continue;
    // A binding without a factory of its own gets a plain proxy.
    auto proxy = b.make ? b.make(h.client) : h.client.treller().create_proxy();
    auto missing = b.registerScript(h.client, form, proxy);
    EXPECT_TRUE(missing.empty()) << b.name << " lacks " << ::testing::PrintToString(missing);
  }
}

// ... and every layout has a binding, so no screen's widgets go unchecked.
TEST(Catalogue, EveryLayoutHasABinding) {
  Harness h;
  for (const auto& layout : h.host.layouts().layoutNames()) {
    // This is the opposite direction of the test above, which starts from the bindings and would
    // not notice a layout that none of them names.
    EXPECT_NE(h.client.get<ScreenCatalogue>().find(layout), nullptr) << "layout " << layout << " has no binding";
  }
}

TEST(Binding, AFormTheLayerDidNotOpenGetsAProxyOfItsOwn) {
  Harness h;
  auto form = h.host.factory().CreateLightUI("xml/ceshi_main.xml");
  auto p = initScreenForm(h.client, "ceshi_main", form);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->form, form);
  // The tag table is filled as well, so lookups by widget name work on a form made outside the
  // screen layer.
  EXPECT_EQ(p->TagList.at("KXWidget5"), (TagDescriptor{5, "Button"}));
  // The proxy is of the type the binding makes, not a plain one.
  EXPECT_NE(std::dynamic_pointer_cast<fixtures::CeshiMain>(p), nullptr);
  sim::Node* node = nullptr;
  EXPECT_NE(boundTo(form, "ceshi_main_list_select", &node), nullptr);
  EXPECT_EQ(h.client.get<ScreenRegistry>().find("ceshi_main"), nullptr) << "not a registered screen";
  // The name decides: without a binding for it the result is null, even though the form is valid.
  EXPECT_EQ(initScreenForm(h.client, "no_such_layout", form), nullptr);
}

}  // namespace
}  // namespace pilgrim
