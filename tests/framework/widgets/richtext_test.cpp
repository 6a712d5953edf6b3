/*
 * Tests both ends of the rich text path: the simulated creator, which parses markup into spans and
 * measures them, and the builders, which write that markup. The creator is checked first on
 * hand-written strings, valid and invalid. The builders are then compared with exact strings and,
 * more tellingly, rendered again, so that text, size and colour must survive the round trip. The
 * last test puts the result into a node, where position follows from the measured size.
 */
#include "framework/widgets/richtext.h"

#include <gtest/gtest.h>

#include "framework/formats.h"
#include "harness.h"
#include "sim/richtext.h"

namespace pilgrim {
namespace {

using testing::Harness;

// Width is a limit only when wrap is true. The result is null for text that is not markup.
sim::NodePtr render(const std::string& markup, bool wrap = false, float width = 0) {
  return sim::createRichText(markup, wrap, width);
}

// Expected result for one markup string: the joined plain text and, per span, its text, size,
// colour and picture id, where -1 means no picture.
struct SpanCase {
  const char* markup;
  std::string plain;
  std::vector<sim::TextSpan> spans;
};

TEST(RichTextCreator, ParsesEveryFormTheLayerWrites) {
  // Spans that give no colour are white, and those that give no size are 20, which the
  // expectations below rely on.
  const host::Color3 white{255, 255, 255};
  const SpanCase cases[] = {
      // the builders' own spacing: blanks around "=", no blank between attributes
      {"<S s ='25't ='x' />", "x", {{"x", 25, white, -1}}},
      {"<S t='' />", "", {{"", 20, white, -1}}},
      {"<S s='22' t='服务器关闭维护中！'/>", "服务器关闭维护中！", {{"服务器关闭维护中！", 22, white, -1}}},
      {"<S r ='255' g = '240' b='0' s ='35' t ='abc'  />", "abc", {{"abc", 35, {255, 240, 0}, -1}}},
      // bare numbers, double quotes
      {"<S r=10 g=20 b=30 s=18 t=\"hi\"/>", "hi", {{"hi", 18, {10, 20, 30}, -1}}},
      // an emote picture and an attribute nobody reads
      {"<S i='7' s='30' ia='3'/>", "", {{"", 30, white, 7}}},
      {"<P><S s ='22' t ='a'  /><S r ='1' g ='2' b='3' s ='22' t ='b'  /></P>", "ab",
       {{"a", 22, white, -1}, {"b", 22, {1, 2, 3}, -1}}},
      {"<P></P>", "", {}},
      {" <C> <P><S t='一'/></P>\n<P><S t='二' s='30'/></P> </C> ", "一\n二",
       {{"一", 20, white, -1}, {"二", 30, white, -1}}},
      // colour values outside 0-255 are clamped
      {"<S r='300' g='-4' b='128' t='c'/>", "c", {{"c", 20, {255, 0, 128}, -1}}},
      // references stand for their characters
      {"<S t='O&apos;Neil &lt;3&gt; &amp;&#x4e00;&#20108;'/>", "O'Neil <3> &一二",
       {{"O'Neil <3> &一二", 20, white, -1}}},
  };
  for (const auto& c : cases) {
    // Names the markup in a failure message, since all cases share the same checks.
    SCOPED_TRACE(c.markup);
    auto n = render(c.markup);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getClassName(), "KXTextPic");
    EXPECT_EQ(n->getString(), c.plain);
    // The count must match before the loop indexes both lists.
    ASSERT_EQ(n->spans.size(), c.spans.size());
    for (std::size_t i = 0; i < c.spans.size(); ++i) {
      EXPECT_EQ(n->spans[i].text, c.spans[i].text);
      EXPECT_EQ(n->spans[i].size, c.spans[i].size);
      EXPECT_EQ(n->spans[i].color, c.spans[i].color);
      EXPECT_EQ(n->spans[i].picture, c.spans[i].picture);
    }
  }
}

TEST(RichTextCreator, RefusesWhatIsNotMarkup) {
  // Each string breaks one rule, such as a missing quote or closing tag, text outside a span, a
  // span placed directly in a container, an unknown tag, an attribute without name or value, or a
  // byte that is not UTF-8. One flaw refuses the whole text; nothing is drawn in part.
  for (const char* text : {"", "您是否为小明充值?", "<S t='open", "<S t='a'", "<S t='a'/> tail",
                           "<P><S t='a'/>", "<P>loose<S t='a'/></P>", "<C><S t='a'/></C>",
                           "<Sx t='a'/>", "<S t/>", "<S ='a'/>", "<B t='a'/>",
                           "<S t='\xff'/>"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(render(text), nullptr);
  }
}

TEST(RichTextCreator, SizesFollowTheMetricAndWrapAtTheWidth) {
  // 4 Latin letters at 20 = 40 wide; 2 CJK at 30 = 60; lines as tall as their largest font.
  auto n = render("<P><S t='abcd'/><S s='30' t='一二'/></P>");
  // Widths add up along a line, 40 + 60, while the height is the larger of 20 and 30.
  EXPECT_EQ(n->getContentSize(), (host::Size{100, 30}));
  auto two = render("<C><P><S t='ab'/></P><P><S s='24' t='abcdef'/></P></C>");
  // Lines stack: the width is that of the widest, 6 * 12 = 72, and the heights add up, 20 + 24.
  EXPECT_EQ(two->getContentSize(), (host::Size{72, 44}));
  // Wrapped at 50: 10 letters of 10 px make two lines of 5.
  auto wrapped = render("<S t='abcdefghij'/>", true, 50);
  EXPECT_EQ(wrapped->getContentSize(), (host::Size{50, 40}));
  // Wrapping changes only the layout; no line break enters the text.
  EXPECT_EQ(wrapped->getString(), "abcdefghij");
  // Without the constraint the width is only a hint.
  EXPECT_EQ(render("<S t='abcdefghij'/>", false, 50)->getContentSize(), (host::Size{100, 20}));
}

TEST(RichTextBuilders, WriteTheLayersSpacing) {
  // 16773120 is 0xFFF000, which gives 255, 240, 0.
  const host::Color3 yellow = formats::ConvertRGB(16773120);
  // The odd blanks are part of the expectation, because the strings are compared byte for byte. A
  // single text, a paragraph and a table paragraph each space their attributes differently.
  EXPECT_EQ(richtext::text({"x", 25}), "<S s ='25't ='x' />");
  EXPECT_EQ(richtext::text({"a", 35, yellow}), "<S s ='35't ='a'r ='255' g = '240' b='0'  />");
  EXPECT_EQ(richtext::paragraph({}), "<P></P>");
  EXPECT_EQ(richtext::paragraph({{"a", 22}, {"b", 22, yellow}}),
            "<P><S s ='22' t ='a'  /><S s ='22' t ='b' r ='255' g ='240' b='0'  /></P>");
  EXPECT_EQ(richtext::paragraph4table({{"c", 18, host::Color3{1, 2, 3}}}),
            "<P><S s ='18' t ='c' r ='1' g = '2' b='3'  /></P>");
  EXPECT_EQ(richtext::container({"<P></P>", "<P><S t='a'/></P>"}),
            "<C><P></P><P><S t='a'/></P></C>");
  EXPECT_EQ(richtext::valueText(Value(1.5)), "1.5");
  // A whole number loses its decimals, so a count held as a double reads as 20 and not 20.0.
  EXPECT_EQ(richtext::valueText(Value(20.0)), "20");
  EXPECT_EQ(richtext::valueText(Value(true)), "true");
  EXPECT_EQ(richtext::valueText(Value()), "");
}

TEST(RichTextBuilders, EveryBuiltFormRendersWithItsColours) {
  // One paragraph mixes spans with and without colour, which shows that a colour does not leak
  // into its neighbours.
  auto n = render(richtext::paragraph(
      {{"a", 22}, {"b", 22, formats::ConvertRGB(16773120)}, {"c", 18, host::Color3{1, 2, 3}}}));
  ASSERT_NE(n, nullptr);
  ASSERT_EQ(n->spans.size(), 3u);
  EXPECT_EQ(n->spans[0].color, (host::Color3{255, 255, 255})) << "no colour is white";
  EXPECT_EQ(n->spans[1].color, (host::Color3{255, 240, 0}));
  EXPECT_EQ(n->spans[2].color, (host::Color3{1, 2, 3}));
  EXPECT_EQ(n->spans[2].size, 18);
  EXPECT_EQ(n->getString(), "abc");
  auto t = render(richtext::text({"x", 25, host::Color3{255, 0, 0}}));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->spans[0].color, (host::Color3{255, 0, 0}));
  // Paragraphs one after another are no text the creator takes; in a container they draw as
  // lines of their own.
  const std::string one = richtext::paragraph({{"a", 22}}), two = richtext::paragraph({{"b", 18}});
  // The creator accepts one root element, so joining two paragraphs yields null; the container
  // supplies that root.
  EXPECT_EQ(render(one + two), nullptr);
  auto lines = render(richtext::container({one, two}));
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->getString(), "a\nb");
  ASSERT_EQ(lines->spans.size(), 2u);
  EXPECT_EQ(lines->spans[1].size, 18);
  auto t2 = render(richtext::paragraph4table({{"y", 20, host::Color3{0, 0, 255}}}));
  ASSERT_NE(t2, nullptr);
  EXPECT_EQ(t2->spans[0].color, (host::Color3{0, 0, 255}));
}

TEST(RichTextBuilders, OutsideTextShowsAsItselfAndCannotChangeTheMarkup) {
  // Player names and server texts with quotes and brackets: one span each, shown unchanged.
  for (const char* name : {"O'Neil", "a' s='99' r='0", "<S t='x'/>", "x'/><S t='y", "&lt;",
                           "\"q\""}) {
    // The names try to end the attribute early, add attributes, open a second span or pass as a
    // reference. Unescaped, "x'/><S t='y" would give two spans, and "&lt;" would show as a single
    // character.
    SCOPED_TRACE(name);
    auto built = richtext::paragraph({{name, 22}});
    auto n = render(built);
    ASSERT_NE(n, nullptr) << built;
    // A single span with the default colour and the given size shows that nothing in the name was
    // read as markup.
    ASSERT_EQ(n->spans.size(), 1u);
    EXPECT_EQ(n->spans[0].text, name);
    EXPECT_EQ(n->spans[0].size, 22);
    EXPECT_EQ(n->spans[0].color, (host::Color3{255, 255, 255}));
    auto plain = render(richtext::plainSpan(name, 20));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getString(), name);
    ASSERT_EQ(plain->spans.size(), 1u);
  }
}

TEST(RichTextInNode, PlacesTheTextByFractionsOfBothSizes) {
  Harness h;
  auto holder = std::make_shared<sim::Node>("Widget");
  holder->setContentSize({300, 200});
  // "abcdefghij" at 20: 100 x 20
  auto r = richtext::creatTextPicInNode(h.client, *holder, "<S t='abcdefghij'/>", 300.f, 0.5f, 1.f);
  // Each fraction applies to the space the text leaves free: (300 - 100) * 0.5 = 100 across and
  // (200 - 20) * 1 = 180 up.
  ASSERT_TRUE(r);
  EXPECT_EQ(r->size, (host::Size{100, 20}));
  EXPECT_EQ(r->node->getPosition(), (host::Point{100, 180}));
  EXPECT_EQ(r->node->getParent(), holder.get());
  auto centred = richtext::creatTextPicInNode(h.client, *holder, "<S t='ab'/>");
  // Left out, both fractions act as one half: (300 - 20) / 2 = 140 and (200 - 20) / 2 = 90.
  EXPECT_EQ(centred->node->getPosition(), (host::Point{140, 90}));
  // Not markup: nothing is added.
  auto before = holder->getChildren().size();
  // An empty result tells the caller that the text was refused, and the holder keeps exactly the
  // children it had.
  EXPECT_FALSE(richtext::creatTextPicInNode(h.client, *holder, "plain words"));
  EXPECT_EQ(holder->getChildren().size(), before);
  // The fallback shows plain text as one span.
  auto plain = richtext::creatTextPicOrPlain(h.client, *holder, "您是否为小明充值?", 22);
  // The size passed in applies to the fallback span, since plain text carries no size of its own.
  ASSERT_TRUE(plain);
  auto& node = static_cast<sim::Node&>(*plain->node);
  ASSERT_EQ(node.spans.size(), 1u);
  EXPECT_EQ(node.spans[0].size, 22);
  EXPECT_EQ(node.getString(), "您是否为小明充值?");
}

}  // namespace
}  // namespace pilgrim
