// The data-source settor's kinds, the cell settor, and `App` on top of them.
#include <gtest/gtest.h>

#include "framework/app.h"
#include "framework/data_source_settor.h"
#include "fixtures/screens/fixture_screens.h"
#include "framework/screens.h"
#include "core/value_args.h"
#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;

// Checks how values reach widgets, first through DataSourceSettor, which is told the kind by name,
// then through App, which mostly derives it from the widget's class. Every test gets a fresh
// ceshi_settor form whose widgets are addressed by tag. Containers take a protocol: `desc` lists
// the columns, `data` the records, and a column's position picks the value from each record. Wrong
// value types and oversized data throw, while missing widgets and unknown kinds are only logged.
// The harness must stay declared before the form, which is created through it.
struct SettorTest : ::testing::Test {
  Harness h;
  host::WidgetPtr form = h.host.factory().CreateLightUI("xml/ceshi_settor.xml");
  DataSourceSettor& ds() { return h.client.get<DataSourceSettor>(); }
  App& app() { return h.client.get<App>(); }
  // Looks the widget up anew on every call. That matters for rich text, where a new node takes
  // over the tag of the old one.
  host::WidgetPtr at(int tag) { return form->getNodeByTag(tag); }
  static Value col(const std::string& type, int tag, const std::string& cls) {
    return ColumnDesc{type, TagDescriptor{tag, cls}}.toValue();
  }
  // The columns of a ceshi_row: its label and its button.
  static Value rowColumns() {
    return Value(List{col("label", 2, "Label"), col("widget_button", 3, "Button")});
  }
  // The order must match rowColumns: the text goes to the label and the picture to the button.
  static Value rowRecord(const std::string& text, int pic) {
    return Value(List{Value(text), pictureValue("ui", pic)});
  }
  // Numbers the records from 1 and uses the number as text and as picture id. The row at index 4
  // therefore shows 行5 with picture 5, and a shift by one is noticed at once.
  static Value records(int n) {
    List l;
    for (int i = 1; i <= n; ++i) l.push_back(rowRecord("行" + std::to_string(i), i));
    return Value(std::move(l));
  }
  // Gives a marker for a missing row, so a test fails on a comparison instead of following a null
  // pointer.
  static std::string textOf(const host::WidgetPtr& rowForm) {
    return rowForm ? rowForm->getNodeByTag(2)->getString() : "<none>";
  }
};

TEST_F(SettorTest, PlainKindsSetTheirWidget) {
  h.host.journal().keepDetail(true);  // the settors' step lines
  ds().set_data_source(*form, 3, "label", Value("新"));
  EXPECT_EQ(at(3)->getString(), "新");
  EXPECT_TRUE(h.logged("[label settor]set text 新 to label 3!"));
  ds().set_data_source(*form, 4, "label_bmf", Value("123"));
  EXPECT_EQ(at(4)->getString(), "123");
  EXPECT_EQ(at(4)->getFileName(), "num.fnt");
  // a bitmap label without font keeps its text
  ds().set_data_source(*form, 5, "label_bmf", Value("9"));
  EXPECT_EQ(at(5)->getString(), "0");
  EXPECT_TRUE(h.logged("[label bmf settor error]actor or prefix is nil, no action set!"));
  ds().set_data_source(*form, 6, "text_field_extra", Value("你好"));
  EXPECT_EQ(at(6)->getString(), "你好");
  // Nil is accepted here and leaves the text as it was, unlike the scrollbar and widget kinds,
  // which throw on nil.
  ds().set_data_source(*form, 6, "text_field_extra", Value());
  EXPECT_EQ(at(6)->getString(), "你好");
  ds().set_data_source(*form, 7, "scrollbar", Value(0.25));
  EXPECT_FLOAT_EQ(at(7)->getPercentage(), 0.25f);
  ds().set_data_source(*form, 8, "check_box", Value(true));
  EXPECT_TRUE(at(8)->isChecked());
  ds().set_data_source(*form, 8, "check_box", Value(false));
  EXPECT_FALSE(at(8)->isChecked());
  // Registers a frame size under name/action id. The settor sizes the widget to it, so without
  // this entry there would be no 90 by 120 to find.
  h.host.animations().frames["npc/4"] = {90, 120};
  ds().set_data_source(*form, 9, "animat_bridger",
                       Value::table({{"name", Value("npc")}, {"actionid", Value(4)}}));
  EXPECT_EQ(at(9)->getWidgetState(0)->atlas, "npc");
  EXPECT_EQ(at(9)->getWidgetState(0)->id, 4);
  EXPECT_EQ(at(9)->getContentSize(), (host::Size{90, 120})) << "sized to the frame it shows";
  EXPECT_EQ(at(9)->getPosition(), (host::Point{640, 360})) << "centred in its parent";
}

TEST_F(SettorTest, ContractBreachesEndTheCallerAndLookupFailuresAreLogged) {
  // Values are not converted: a label wants a string and a check box a real boolean, so 5 and 1
  // are refused. The exception reaches the caller instead of leaving the widget half set.
  EXPECT_THROW(ds().set_data_source(*form, 3, "label", Value(5)), std::runtime_error);
  EXPECT_THROW(ds().set_data_source(*form, 8, "check_box", Value(1)), std::runtime_error);
  EXPECT_THROW(ds().set_data_source(*form, 7, "scrollbar", Value()), std::runtime_error);
  EXPECT_THROW(ds().set_data_source(*form, 10, "widget", Value()), std::runtime_error);
  // A missing widget or an unknown kind is only logged, so the calls that follow still run.
  ds().set_data_source(*form, 77, "label", Value("x"));
  EXPECT_TRUE(h.logged("target 77 can not found"));
  ds().set_data_source(*form, 3, "nothing", Value("x"));
  EXPECT_TRUE(h.logged("ui settor nothing not found"));
  ds().set_data_source2(*at(3), "nothing", Value("x"));
  EXPECT_TRUE(h.logged("ui settor nothing not found!"));
  // The label still has the text of its layout, so neither the thrown nor the logged calls changed
  // it.
  EXPECT_EQ(at(3)->getString(), "旧");
}

TEST_F(SettorTest, BeforeInitNoSettorIsFound) {
  // A second settor on the same client that has not been through init, so its table of kinds is
  // still empty.
  DataSourceSettor fresh(h.client);
  fresh.set_data_source(*form, 3, "label", Value("x"));
  // The call reports the missing init and then goes on to the lookup, which fails in turn. That is
  // why two lines are logged for one call.
  EXPECT_TRUE(h.logged("error: DataSourceSettor has not been inited!"));
  EXPECT_TRUE(h.logged("ui settor label not found"));
  fresh.set_data_source2(*at(3), "label", Value("x"));
  EXPECT_TRUE(h.logged("Error! DataSourceSettor has not been inited!"));
  EXPECT_EQ(at(3)->getString(), "旧");
  fresh.init();
  EXPECT_EQ(fresh.png_path_prefix, "png/");
}

TEST_F(SettorTest, APictureOnTheSameSheetOnlyChangesItsAction) {
  auto w = at(10);
  // The value brings a sound and an effect id, yet only the picture id changes, because the widget
  // already shows the sheet "ui". A caller can't change a button's sound this way.
  ds().set_data_source(*form, 10, "widget", pictureValue("ui", 7, "anniu", 3));
  EXPECT_EQ(*w->getWidgetState(0), (host::Picture{"ui", 7, "", "", -1}))
      << "the same sheet: the old state keeps its sound and effect";
  // Another sheet replaces the whole state, this time with the sound.
  Value other = pictureValue("icon2", 5, "anniu");
  ds().set_data_source(*form, 10, "widget_button", other);
  EXPECT_EQ(*w->getWidgetState(0), (host::Picture{"icon2", 5, "", "anniu", -1}));
  // The settor writes the default into the caller's table, so a value that is used again
  // afterwards has one more field than it was built with.
  EXPECT_EQ(other.field("effectid"), Value(-1)) << "the value table gets its effect id";
  // The second way to name a picture, by sheet and frame. The number 12 is stored as the text
  // "12".
  auto frame = Value::table({{"actorname", Value("ui")}, {"frame", Value(12)}});
  ds().set_data_source(*form, 10, "widget", frame);
  EXPECT_EQ(w->getWidgetState(0)->frame, "12");
  // neither pair: nothing changes
  ds().set_data_source(*form, 10, "widget", Value::table({{"sound", Value("x")}}));
  EXPECT_EQ(w->getWidgetState(0)->frame, "12");
}

TEST_F(SettorTest, RichTextReplacesItsPlaceholderTwice) {
  auto placeholder = at(11);
  ds().set_data_source(*form, 11, "text_picture", Value("<S t='第一'/>"));
  // The new node has taken over tag 11 and the parent of the placeholder, so it is found the same
  // way as before.
  auto first = at(11);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, placeholder);
  EXPECT_EQ(placeholder->getParent(), nullptr);
  // The position marks the lower edge, so the top is y plus height. Keeping that sum at 320 lets a
  // taller text grow downwards.
  EXPECT_EQ(first->getParent(), at(2).get());
  EXPECT_FLOAT_EQ(first->getPosition().y + first->getContentSize().height, 320)
      << "top edges aligned";
  // The second text replaces the result of the first, which works only because each replacement
  // hands on the tag.
  ds().set_data_source(*form, 11, "text_picture", Value("<S t='第二'/>"));
  auto second = at(11);
  EXPECT_NE(second, first);
  EXPECT_EQ(first->getParent(), nullptr);
  // A nil text is logged and not thrown.
  ds().set_data_source(*form, 11, "text_picture", Value());
  EXPECT_TRUE(h.logged("error! text picture control or text nil is nil!"));
}

TEST_F(SettorTest, AListRefillEndsWithOneRowPerRecord) {
  auto t5 = std::make_shared<Table>();
  t5->fields["desc"] = rowColumns();
  t5->fields["data"] = records(5);
  ds().set_data_source(*form, 12, "list_scroll", Value(t5));
  ASSERT_EQ(at(12)->getListNodeCount(), 5);
  EXPECT_EQ(textOf(at(12)->getNodeByIndex(4)), "行5");
  EXPECT_EQ(at(12)->getNodeByIndex(4)->getNodeByTag(3)->getWidgetState(0)->id, 5);
  int bound = 0;
  // A typed protocol with a proxy and a binder. Going from 5 rows to 3 shows that surplus rows are
  // removed, and the binder runs once for each record.
  Protocol p{{{"label", TagDescriptor{2, "Label"}}}, records(3).as_list(),
             h.client.treller().create_proxy(),
             [&](const host::WidgetPtr& row, const ProxyPtr&) {
               EXPECT_EQ(row->getXmlName(), "ceshi_row");
               ++bound;
             }};
  ds().set_data_source(*form, 12, "list_scroll", p.toValue());
  EXPECT_EQ(at(12)->getListNodeCount(), 3);
  EXPECT_EQ(bound, 3);
  EXPECT_EQ(textOf(at(12)->getNodeByIndex(0)), "行1");
  // a protocol without records
  ds().set_data_source(*form, 12, "list_scroll", Value::table({{"desc", rowColumns()}}));
  // The missing records are noticed before the list is touched, so the three rows of the last fill
  // stay.
  EXPECT_TRUE(h.logged("[list-scroll settor error]protocol data source nil!"));
  EXPECT_EQ(at(12)->getListNodeCount(), 3);
}

// Every row of a list is filled by its columns as if it were the only one: a row that stops at a
// missing value stops alone, and a column that names no widget stops each row.
TEST_F(SettorTest, EachRowOfAListIsFilledByItsColumnsAsTheFirstWas) {
  // The nil in the middle lines up with the placeholder column. It must not count as a missing
  // value, or each row would stop there.
  auto record = [](const std::string& text, Value picture) {
    return Value(List{Value(text), Value(), std::move(picture)});
  };
  // Only the second record lacks its picture, so the rows before and after it show whether one
  // stopped row affects its neighbours.
  List rows{record("行1", pictureValue("ui", 1)), record("行2", Value()),
            record("行3", pictureValue("ui", 3))};
  auto t = std::make_shared<Table>();
  // the label, a placeholder and the button
  t->fields["desc"] = Value(List{col("label", 2, "Label"), Value::table({}),
                                 col("widget_button", 3, "Button")});
  t->fields["data"] = Value(rows);
  h.mark();
  ds().set_data_source(*form, 12, "list_scroll", Value(t));
  ASSERT_EQ(at(12)->getListNodeCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(textOf(at(12)->getNodeByIndex(i)), "行" + std::to_string(i + 1));
  }
  EXPECT_EQ(at(12)->getNodeByIndex(0)->getNodeByTag(3)->getWidgetState(0)->id, 1);
  EXPECT_EQ(at(12)->getNodeByIndex(1)->getNodeByTag(3)->getWidgetState(0)->id, 20);  // as laid out
  EXPECT_EQ(at(12)->getNodeByIndex(2)->getNodeByTag(3)->getWidgetState(0)->id, 3);
  // One line in all: the second row stops at column 3. The number counts from 1 and includes the
  // placeholder, whose own nil is not reported.
  EXPECT_EQ(h.logs(), (std::vector<std::string>{
                          "[cell_settor error]data of col 3 for ui(3, widget_button) is nil#"}));
  // A column without a tag: each row logs it and stops there.
  t->fields["desc"] = Value(List{col("label", 2, "Label"), Value::table({{"type", Value("label")}})});
  h.mark();
  ds().set_data_source(*form, 12, "list_scroll", Value(t));
  ASSERT_EQ(at(12)->getListNodeCount(), 3);
  EXPECT_EQ(textOf(at(12)->getNodeByIndex(2)), "行3");
  EXPECT_EQ(h.logs(), (std::vector<std::string>(3, "[cell_settor error]tag of col 2 is nil#")));
}

TEST_F(SettorTest, ACellStopsAtTheFirstMissingValue) {
  auto row = h.host.factory().CreateLightUI("xml/ceshi_row.xml");
  // Column 2 is an empty table, a placeholder that is skipped. Column 4 has a value but comes
  // after the gap in column 3, so it must stay unset.
  Value cols(List{col("label", 2, "Label"), Value(std::make_shared<Table>()),
                  col("widget", 3, "Button"), col("label", 4, "Button")});
  // column 3 has no value: column 1 is set, 3 and 4 are not; the placeholder is skipped
  ds().set_cell(row.get(), cols, Value(List{Value("一"), Value(), Value(), Value("四")}));
  EXPECT_EQ(row->getNodeByTag(2)->getString(), "一");
  EXPECT_EQ(row->getNodeByTag(4)->getString(), "");
  EXPECT_TRUE(h.logged("[cell_settor error]data of col 3 for ui(3, widget) is nil#"));
  Value noTag(List{Value::table({{"type", Value("label")}})});
  ds().set_cell(row.get(), noTag, Value(List{Value("x")}));
  EXPECT_TRUE(h.logged("[cell_settor error]tag of col 1 is nil#"));
  // The next calls leave out the node, the columns and the record in turn. Each is reported with
  // its own line and none throws.
  ds().set_cell(nullptr, cols, Value(List{}));
  EXPECT_TRUE(h.logged("[cell_settor error]node parameter is nil!"));
  ds().set_cell(row.get(), Value(), Value(List{}));
  EXPECT_TRUE(h.logged("[cell_settor error]desc parameter is nil!"));
  ds().set_cell(row.get(), cols, Value());
  EXPECT_TRUE(h.logged("[cell_settor error]data parameter is nil!"));
}

TEST_F(SettorTest, APageScrollIsFilledOnce) {
  auto t = std::make_shared<Table>();
  t->fields["desc"] = rowColumns();
  t->fields["data"] = records(4);
  ds().set_data_source(*form, 13, "pagescroll", Value(t));
  EXPECT_EQ(at(13)->getChildren().size(), 4u);
  // Unlike a list, a page scroll with children refuses a second fill, so the count stays at 4 and
  // does not grow to 8.
  ds().set_data_source(*form, 13, "pagescroll", Value(t));
  EXPECT_EQ(at(13)->getChildren().size(), 4u);
  EXPECT_TRUE(h.logged("page scroll children count > 0, can not be filled again!"));
}

TEST_F(SettorTest, APageViewFillsThePagesTheHostAsksFor) {
  // Cast to the simulated node, because the test has to fire the host's page event itself.
  auto view = std::static_pointer_cast<sim::Node>(at(14));
  auto t = std::make_shared<Table>();
  t->fields["desc"] = rowColumns();
  t->fields["data"] = records(20);
  ds().set_data_source(*form, 14, "page", Value(t));
  // Nine items fit on a page, so 20 records need three pages, the last one holding only two.
  EXPECT_EQ(view->getPageCount(), 3);
  // Goes from the bag with this id to its item, and from there to the row form, which is the
  // item's first child.
  auto item = [&](int bag, int i) { return view->getNodeById(bag)->getChildren()[i]->getChildren()[0]; };
  host::WidgetEvent ev;
  // `index` is the page, counted from 0, and `nodeId` is the bag that should show it. Page 2
  // starts after 2 x 9 records, so its first item is record 19.
  ev.index = 2;
  ev.nodeId = 2;
  view->fire(host::EventKind::PageExchange, 0, ev);
  EXPECT_EQ(textOf(item(2, 0)), "行19");
  EXPECT_EQ(textOf(item(2, 1)), "行20");
  EXPECT_EQ(textOf(item(2, 2)), "");
  // Filling stops at the first item without a record, here 21, and the rest of the bag keeps its
  // blank rows.
  EXPECT_TRUE(h.logged("item index 21 out of protocol data range, break out!"));
}

TEST_F(SettorTest, TabPagesAndBagsTakeOneProtocolOrRecordEach) {
  // For a tab page the outer `data` holds one whole protocol for each page, and the inner `data`
  // is a single record, not a list of records.
  auto pageProto = [](const std::string& text) {
    return Value::table({{"desc", Value(List{col("label", 3, "Label")})},
                         {"data", Value(List{Value(text)})}});
  };
  ds().set_data_source(*form, 15, "tab_page",
                       Value::table({{"data", Value(List{pageProto("甲"), pageProto("乙")})}}));
  auto tabs = at(15);
  EXPECT_EQ(tabs->getPageItem(0)->getChildren()[0]->getNodeByTag(3)->getString(), "甲");
  EXPECT_EQ(tabs->getPageItem(1)->getChildren()[0]->getNodeByTag(3)->getString(), "乙");
  // Three protocols for two pages throw; the surplus is not dropped silently.
  EXPECT_THROW(ds().set_data_source(*form, 15, "tab_page",
                                    Value::table({{"data", Value(List{pageProto("1"), pageProto("2"),
                                                                      pageProto("3")})}})),
               std::runtime_error);

  auto bag = h.host.factory().createNode("KXBackpack");
  // Builds a bag of two items with a row form in each, because the settor fills existing items and
  // record i goes to item i.
  for (int i = 0; i < 2; ++i) {
    auto item = h.host.factory().createNode("KXBackpackItem");
    item->addChild(h.host.factory().CreateLightUI("xml/ceshi_row.xml"));
    bag->addChild(item);
  }
  Value proto = Value::table({{"desc", rowColumns()}, {"data", records(2)}});
  ds().set_data_source2(*bag, "back_pack", proto);
  EXPECT_EQ(textOf(bag->getChildren()[1]->getChildren()[0]), "行2");
  // The bag has only two items, so a third record throws.
  EXPECT_THROW(ds().set_data_source2(*bag, "back_pack",
                                     Value::table({{"desc", rowColumns()}, {"data", records(3)}})),
               std::runtime_error);
}

// ----- App

TEST_F(SettorTest, AppLookupsGiveTheSameWidgetFromAnyNodeOfTheForm) {
  auto label = at(3);
  EXPECT_EQ(app().getChild(*form, {3, "Label"}), label);
  // The search starts at the list, a different branch of the tree, and still finds the label, so
  // it covers the whole form the node belongs to.
  EXPECT_EQ(app().getChild2(*at(12), {3, "Label"}), label);
  EXPECT_EQ(app().getChild2(*form, {99, "Label"}), nullptr);
  auto made = app().CreateForm("xml/ceshi_row.xml");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getParent(), nullptr) << "neither opened nor registered";
  EXPECT_EQ(app().CreateForm("xml/nope.xml"), nullptr);
  EXPECT_TRUE(h.logged("Create ui with xml xml/nope.xml error!"));
  // An empty path is an error of the caller and throws, while a path that leads to no layout is
  // logged and gives null.
  EXPECT_THROW(app().CreateForm(""), std::runtime_error);
  EXPECT_EQ(app().getParentForm(*label), form.get());
  // The form itself has no parent form, so code that climbs upwards with this call ends here.
  EXPECT_EQ(app().getParentForm(*form), nullptr);
  EXPECT_EQ(app().getFormPos(*at(2), *at(3)), (host::Point{10, 10}));
}

TEST_F(SettorTest, AppSetsValuesByTheWidgetsClass) {
  app().setControlValue(*form, {3, "Label"}, Value("类"));
  EXPECT_EQ(at(3)->getString(), "类");
  // A container is turned away, because a single value can't fill it; the list keeps zero rows.
  app().setControlValue(*form, {12, "KXListViewScroll"}, Value("x"));
  EXPECT_TRUE(h.logged("[setControlValue error]target is a container#"));
  EXPECT_EQ(at(12)->getListNodeCount(), 0);
  app().setControlValue(*form, {16, "KXScrollView"}, Value("x"));
  EXPECT_TRUE(h.logged("[Error]settor of control type KXScrollView, tag 16 not found!"));
  // Tag 0 and an empty class name both count as not given, each with its own message.
  app().setControlValue(*form, {0, "Label"}, Value("x"));
  EXPECT_TRUE(h.logged("[check_tartag error]target tag is nil#"));
  app().setControlValue(*form, {3, ""}, Value("x"));
  EXPECT_TRUE(h.logged("[check_tartag error]target type is nil#"));
  // a page view goes to the page settor
  app().setControlValue(*form, {14, "KXPageView"},
                        Value::table({{"desc", rowColumns()}, {"data", records(10)}}));
  // Ten records at nine a page make two pages.
  EXPECT_EQ(at(14)->getPageCount(), 2);

  app().setControlValue2(at(8).get(), Value(true));
  EXPECT_TRUE(at(8)->isChecked());
  // The mark clears the earlier messages, so an empty log really shows that this call said
  // nothing.
  h.mark();
  app().setControlValue2(at(16).get(), Value("x"));
  EXPECT_TRUE(h.logs().empty()) << "a class without a kind is passed over silently";
  app().setControlValue2(at(12).get(), Value("x"));
  EXPECT_TRUE(h.logged("[setControlValue2 error] target is a container#"));
  EXPECT_THROW(app().setControlValue2(nullptr, Value("x")), std::runtime_error);
}

TEST_F(SettorTest, SetCellOnAListWithoutACellBinderStillShowsEveryRecord) {
  // Without a proxy and a binder the call warns but still fills the list; the warning is no reason
  // to expect missing rows.
  app().setCell(*form, {12, "KXListViewScroll"}, rowColumns(), records(4));
  EXPECT_TRUE(h.logged("[setCell Warn]cell (proxy / callback) not set"));
  EXPECT_EQ(at(12)->getListNodeCount(), 4);
  app().setCell(*form, {3, "Label"}, rowColumns(), records(1));
  EXPECT_TRUE(h.logged("[setCell Error]Target is not page/list/pagescroll container!"));
}

TEST_F(SettorTest, SetCellOnAPageViewStoresThePageAndRefillsTheVisibleBags) {
  auto view = at(14);
  view->initPags(3);
  view->setCurrentSelectedIndex(0);
  auto item = [&](int bag, int i) { return view->getNodeById(bag)->getChildren()[i]->getChildren()[0]; };
  // 8 items a bag in this test: empty the ninth of each bag
  for (int b = 0; b < 3; ++b) {
    auto bag = view->getNodeById(b);
    // The page size follows from the items a bag really has. Without the ninth item a page takes 8
    // records, and the index sums below rest on that.
    bag->removeChild(*bag->getChildren()[8]);
  }
  Value all = records(8);
  List page;
  // Nine to 16 are the records of page 1, counted from 0, following the eight already in `all`.
  for (int i = 9; i <= 16; ++i) page.push_back(rowRecord("行" + std::to_string(i), i));
  app().setCell(*form, {14, "KXPageView"}, rowColumns(), all, Value(1), Value(page));
  // The page is stored at 1 x 8, right behind the first eight records, so the caller's own value
  // grows to 16 entries.
  ASSERT_EQ(all.as_list().size(), 16u);
  EXPECT_EQ(all.as_list()[15].as_list()[0], Value("行16"));
  // With page 0 selected, bag 1 shows the current page and bag 2 the next one. Bag 0 is for the
  // page before, which does not exist here.
  EXPECT_EQ(textOf(item(1, 0)), "行1");
  EXPECT_EQ(textOf(item(1, 7)), "行8");
  EXPECT_EQ(textOf(item(2, 0)), "行9");
  EXPECT_EQ(textOf(item(2, 7)), "行16");
  EXPECT_EQ(textOf(item(0, 0)), "") << "bag 0 is untouched on the first page";

  // One page: only bag 1.
  auto form2 = h.host.factory().CreateLightUI("xml/ceshi_settor.xml");
  auto view2 = form2->getNodeByTag(14);
  view2->initPags(1);
  // All nine items are present in this form, so nine records fill one page and nothing is left for
  // bag 2.
  app().setCell(*form2, {14, "KXPageView"}, rowColumns(), records(9), Value(0), records(9));
  EXPECT_EQ(textOf(view2->getNodeById(1)->getChildren()[0]->getChildren()[0]), "行1");
  EXPECT_EQ(textOf(view2->getNodeById(2)->getChildren()[0]->getChildren()[0]), "");
}

TEST_F(SettorTest, TypedCellDataFillsAListAndBindsEveryRow) {
  const std::vector<ColumnDesc> columns{{"label", TagDescriptor{2, "Label"}},
                                        {"widget_button", TagDescriptor{3, "Button"}}};
  auto owner = h.client.treller().create_proxy();
  std::vector<ProxyPtr> boundTo;
  h.mark();
  // The overload with typed columns. With a proxy and a binder given there is no warning, and the
  // binder gets the same owner for each row.
  app().setCell(*form, {12, "KXListViewScroll"}, columns, records(3).as_list(), owner,
                [&](const host::WidgetPtr&, const ProxyPtr& p) { boundTo.push_back(p); });
  EXPECT_FALSE(h.logged("[setCell Warn]")) << "a proxy and a binder are given";
  ASSERT_EQ(at(12)->getListNodeCount(), 3);
  EXPECT_EQ(textOf(at(12)->getNodeByIndex(2)), "行3");
  EXPECT_EQ(boundTo, (std::vector<ProxyPtr>{owner, owner, owner}));
}

TEST_F(SettorTest, TypedCellDataOfAPageViewKeepsEveryPageInTheCallersRecords) {
  auto view = at(14);
  view->initPags(3);
  view->setCurrentSelectedIndex(0);
  auto item = [&](int bag, int i) { return view->getNodeById(bag)->getChildren()[i]->getChildren()[0]; };
  const std::vector<ColumnDesc> columns{{"label", TagDescriptor{2, "Label"}},
                                        {"widget_button", TagDescriptor{3, "Button"}}};
  List all;
  List page;
  for (int i = 1; i <= 9; ++i) page.push_back(rowRecord("行" + std::to_string(i), i));
  app().setCell(*form, {14, "KXPageView"}, columns, all, 1, page);
  // Page 1 starts at index 9, so the nine places of page 0 are padded with nil and 9 + 9 gives 18.
  // Code that reads these records has to expect nil for pages not loaded yet.
  ASSERT_EQ(all.size(), 18u) << "page 1 of nine a bag";
  EXPECT_TRUE(all[0].is_nil());
  EXPECT_EQ(all[9].as_list()[0], Value("行1"));
  EXPECT_EQ(textOf(item(2, 0)), "行1");
  // Bag 1 shows the selected page 0, whose places are nil, so its rows stay blank.
  EXPECT_EQ(textOf(item(1, 0)), "") << "page 0 has no records yet";
  h.mark();
  // This overload takes page views only, so a label is refused with a message.
  app().setCell(*form, {3, "Label"}, columns, all, 0, page);
  EXPECT_TRUE(h.logged("[setCell Error]Target is not a page view!"));
}

TEST_F(SettorTest, TabControlsHandTheirPageFormsInOrder) {
  std::vector<host::WidgetPtr> got;
  app().setTabControlValue(form, {15, "KXTablePage"},
                           [&](const std::vector<host::WidgetPtr>& pages) { got = pages; });
  // Both pages come from the same layout but are separate forms, handed over together in one call.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]->getXmlName(), "ceshi_page");
  EXPECT_NE(got[0], got[1]);
  bool called = false;
  app().setTabControlValue(form, {55, "KXTablePage"},
                           [&](const std::vector<host::WidgetPtr>&) { called = true; });
  // When the control is missing the callback does not run at all, so the caller must not wait for
  // it.
  EXPECT_FALSE(called);
  EXPECT_TRUE(h.logged("[set tab-control error]TabPage with tag 55 found failure!"));
  // The pages have the indexes 0 and 1, so 2 is out of range. The empty callback is accepted here.
  app().setTabControlValue(form, {15, "KXTablePage"}, {}, rowColumns(), 2);
  EXPECT_TRUE(h.logged("[set tab-control error]index 2 of tab-control out of range!"));
  EXPECT_THROW(app().setTabControlValue(form, {15, "Widget"}, {}), std::runtime_error);
}

TEST_F(SettorTest, PageCallbacksGoOnEveryBagAndBindEveryCell) {
  auto view = at(14);
  int cells = 0, fills = 0;
  auto proxy = h.client.treller().create_proxy();
  app().registerPageCallback(
      *view, [&](const host::WidgetEvent&) { ++fills; },
      [&](const host::WidgetPtr& cell, const ProxyPtr& p) {
        EXPECT_EQ(p, proxy);
        EXPECT_EQ(cell->getXmlName(), "ceshi_row");
        ++cells;
      },
      proxy);
  // Three bags of nine cells make 27. The cells are bound during registration, before any page
  // event is fired.
  EXPECT_EQ(cells, 27);
  // Fires on a single bag and not on the view, because the page callback is attached to the bags.
  std::static_pointer_cast<sim::Node>(view->getNodeById(1))->fire(host::EventKind::PageExchange, 0);
  EXPECT_EQ(fills, 1);
}

TEST_F(SettorTest, ListRowsOneByOne) {
  List kept;
  // `kept` is the caller's own list of records. Passing it to each call keeps its indexes in step
  // with the rows; leaving it out, as the last addListCell does, changes only the widget.
  app().addListCell(*form, {12, "KXListViewScroll"}, rowColumns(), rowRecord("一", 1), &kept);
  app().addListCell(*form, {12, "KXListViewScroll"}, rowColumns(), rowRecord("二", 2), &kept);
  EXPECT_EQ(at(12)->getListNodeCount(), 2);
  // Indexes count from 0. The row and the kept record are replaced together.
  app().setListCell(*form, {12, "KXListViewScroll"}, rowColumns(), 0, rowRecord("新", 3), &kept);
  EXPECT_EQ(textOf(at(12)->getNodeByIndex(0)), "新");
  EXPECT_EQ(kept[0].as_list()[0], Value("新"));
  app().remListCell(*form, {12, "KXListViewScroll"}, 0, &kept);
  EXPECT_EQ(at(12)->getListNodeCount(), 1);
  ASSERT_EQ(kept.size(), 1u);
  // One row is left, so index 5 is reported and nothing is removed.
  app().remListCell(*form, {12, "KXListViewScroll"}, 5, &kept);
  EXPECT_TRUE(h.logged("[setListCell Error]index 5 out of list range!"));
  app().addListCell(*form, {99, "KXListViewScroll"}, rowColumns(), rowRecord("x", 1));
  EXPECT_TRUE(h.logged("[addListViewCellValue error]target list scroll with tag(99, KXListViewScroll) not found!"));
  EXPECT_THROW(app().remListCell(*form, {12, "Widget"}, 0), std::runtime_error);
}

TEST_F(SettorTest, WindowsBlockAroundARectangle) {
  auto& windows = h.host.windowManager();
  auto ws = app().outAreaDisable({100, 50}, {200, 100}, Rgba{0, 0, 0, 128});
  ASSERT_EQ(ws.size(), 4u);
  // The hole spans x 100 to 300 and y 50 to 150 on a 1280 by 720 screen. Two strips run the full
  // width, 0 to 50 and 150 to 720, and two fill the sides between them, 0 to 100 and 300 to 1280.
  // They do not overlap, so the half-clear colour is nowhere laid on twice.
  struct Rect {
    float x, y, w, h;
  } expect[] = {{0, 0, 1280, 50}, {0, 150, 1280, 570}, {0, 50, 100, 100}, {300, 50, 980, 100}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(ws[i]->getPosition(), (host::Point{expect[i].x, expect[i].y})) << i;
    EXPECT_EQ(ws[i]->getContentSize(), (host::Size{expect[i].w, expect[i].h})) << i;
    EXPECT_EQ(ws[i]->getOpacity(), 128);
  }
  EXPECT_EQ(windows.windowNodes().size(), 4u);
  // The windows are handed back to be destroyed; until then they stay with the window manager and
  // go on blocking.
  app().destroyOutArea(ws);
  EXPECT_TRUE(windows.windowNodes().empty());

  auto block = app().disableUI();
  EXPECT_EQ(block->getContentSize(), (host::Size{1280, 720}));
  // The full-screen block can't be seen, so one that is never handed back to enableUI leaves no
  // visible sign.
  EXPECT_EQ(block->getOpacity(), 0);
  // Null removes nothing: the block made above is still counted.
  app().enableUI(nullptr);
  EXPECT_EQ(windows.windowNodes().size(), 1u);
  app().enableUI(block);
  EXPECT_TRUE(windows.windowNodes().empty());
}

TEST_F(SettorTest, LetterboxBarsSlideInAndOut) {
  auto& windows = h.host.windowManager();
  // The three empty options leave the settings at their defaults, and the letters pick the sides.
  // The U bar ends at 720 - 100 = 620 and the D bar at 0.
  auto bars = app().showMovieSide(std::nullopt, std::nullopt, std::nullopt, "U", "D");
  ASSERT_EQ(bars.size(), 2u);
  h.wait(0.5);
  EXPECT_EQ(bars[0].window->getPosition(), (host::Point{0, 620}));
  EXPECT_EQ(bars[1].window->getPosition(), (host::Point{0, 0}));
  EXPECT_EQ(bars[0].window->getContentSize(), (host::Size{1280, 100}));
  bool done = false;
  app().hideMovieSide(bars, [&] { done = true; });
  h.wait(0.3);
  // The windows must outlive the slide. At 0.3 both are still there, and by 0.6 they are gone and
  // the callback has run.
  EXPECT_EQ(windows.windowNodes().size(), 2u) << "still sliding out";
  h.wait(0.3);
  EXPECT_TRUE(done);
  EXPECT_TRUE(windows.windowNodes().empty());
  // A letter that names no side gives an empty list and not an error.
  EXPECT_TRUE(app().showMovieSide(10, 1, Rgba{}, "X").empty());
}

TEST_F(SettorTest, TheDecrypterLogsThatItDecodedAFileButNeverWhatItHolds) {
  h.host.layouts().encodedFiles["/sim/package/cfg.dat"] = "key=Zm9vYmFy";
  h.mark();
  auto text = app().decrypt("/sim/package/cfg.dat");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "key=Zm9vYmFy");
  // Only the path and the length are logged: "key=" with its 4 bytes and the 8 that follow make
  // 12.
  EXPECT_TRUE(h.logged("decrypt: /sim/package/cfg.dat decoded, 12 bytes"));
  // Searches every line since the mark, so a message added later that prints the content would
  // fail here too.
  for (const auto& l : h.logs()) EXPECT_EQ(l.find("Zm9vYmFy"), std::string::npos) << l;
  EXPECT_FALSE(app().decrypt("/sim/package/none.dat"));
  EXPECT_TRUE(h.logged("decrypt: /sim/package/none.dat could not be decoded"));
}

TEST_F(SettorTest, AnimationNodes) {
  auto ske = app().createAni("houzi", "idle", "ske", 10, 20, true);
  ASSERT_NE(ske, nullptr);
  EXPECT_EQ(ske->getPosition(), (host::Point{10, 20}));
  // The action is passed as text and arrives as the number 7 in the widget's state.
  auto ani = app().createAni("ui", "7", "ani");
  ASSERT_NE(ani, nullptr);
  EXPECT_EQ(ani->getWidgetState(0)->id, 7);
  EXPECT_TRUE(h.hostCalls("AniBridger.setRepeatCount").empty()) << "no count given";
  app().createAni("ui", "7", "ani", 0, 0, false, 3);
  // The host is asked for a repeat count only when one is given, so this is the first such call,
  // and its second value is the count.
  ASSERT_EQ(h.hostCalls("AniBridger.setRepeatCount").size(), 1u);
  EXPECT_EQ(h.hostCalls("AniBridger.setRepeatCount")[0]->values[1], Value(3));
  // Only "ske" and "ani" are used here as kinds that give a node; the unknown kind gives null.
  EXPECT_EQ(app().createAni("ui", "7", "other"), nullptr);
  // Takes the parent as its first argument and attaches the node itself, while createAni is given
  // no parent.
  auto local = app().playAniLocal(at(2), "ui", "8", "ani", 1, 2, false);
  EXPECT_EQ(local->getParent(), at(2).get());
  // The copy shows the picture of the source's state 0, which is still sheet "ui" with id 3 from
  // the layout.
  auto clone = app().cloneAni(*at(10), 0);
  EXPECT_EQ(clone->getWidgetState(0)->atlas, "ui");
  EXPECT_EQ(clone->getWidgetState(0)->id, 3);
}

TEST(ModalShow, TheDialogKeepsTheArgumentTableItIsShownWith) {
  Harness h;
  auto dialog = h.client.treller().create_proxy();
  auto a = std::make_shared<Args>(Value(99));
  h.client.ops().call("show", {Value(dialog), Value(), Value(a)});
  // Compares the pointers and not the contents. An answer is given through the table that the
  // dialog holds, so a copy would leave the opener looking at a different one.
  EXPECT_EQ(dialog->args, a);
}

}  // namespace
}  // namespace pilgrim
