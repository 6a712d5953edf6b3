// What the chat keeps of another player's typed markup, the emotes typed as "#n#" and the mini
// chat's emote range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/markup.h"

namespace pilgrim::testing {
namespace {

using chat::TypedPiece;

constexpr const char* kHi = "<S s='20' t='hi' r='0' g='180' b='255' />";

TEST(ChatMarkup, EveryWordTypedIsKeptAndOnlyWhatAnInputCannotWriteGoes) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  };
  const std::string hiP = std::string("<P>") + kHi + "</P>";
  const Case cases[] = {
      // What an input field writes passes unchanged.
      {"a text span and an emote", std::string("<P>") + kHi + "<S i='3' /></P>",
       std::string("<P>") + kHi + "<S i='3' /></P>"},
      {"sizes 16 and 30 are the field's", "<P><S s='16' t='a' r='1' g='2' b='3' /><S s='30' "
       "t='b' r='255' g='255' b='255' /></P>",
       "<P><S s='16' t='a' r='1' g='2' b='3' /><S s='30' t='b' r='255' g='255' b='255' /></P>"},
      // Another valid form of a span keeps its words, size and colour.
      {"another attribute order", "<P><S r='0' t='hi' b='255' s='20' g='180' /></P>", hiP},
      {"unquoted numbers", "<P><S s=20 t='hi' r=0 g=180 b=255 /></P>", hiP},
      {"blanks around the equals signs", "<P><S  s = '20'  t= 'hi' r ='0' g='180' b = '255'/></P>",
       hiP},
      {"double quotes", "<P><S s=\"20\" t=\"hi\" r=\"0\" g=\"180\" b=\"255\" /></P>", hiP},
      {"a bare text", "<P><S s='20' t=hi r='0' g='180' b='255' /></P>", hiP},
      {"a span with a closing tag", "<P><S s='20' t='hi' r='0' g='180' b='255'></S></P>", hiP},
      // A size or a colour the field never writes goes; the words stay.
      {"no colour", "<P><S s='20' t='无色' /></P>", "<P><S s='20' t='无色' /></P>"},
      {"a text alone", "<P><S t='只有字' /></P>", "<P><S t='只有字' /></P>"},
      {"a size of 100", "<P><S s='100' t='big' r='1' g='2' b='3' /></P>",
       "<P><S t='big' r='1' g='2' b='3' /></P>"},
      {"a size of 8", "<P><S s='8' t='tiny' r='1' g='2' b='3' /></P>",
       "<P><S t='tiny' r='1' g='2' b='3' /></P>"},
      {"a negative size", "<P><S s='-20' t='x' r='1' g='2' b='3' /></P>",
       "<P><S t='x' r='1' g='2' b='3' /></P>"},
      {"a missing colour part", "<P><S s='20' t='x' r='0' g='0' /></P>",
       "<P><S s='20' t='x' /></P>"},
      {"a colour part past 255", "<P><S s='20' t='x' r='300' g='0' b='0' /></P>",
       "<P><S s='20' t='x' /></P>"},
      // Attributes an input cannot write go; the words stay.
      {"a picture attribute beside the text", "<P><S s='20' t='hi' r='0' g='180' b='255' i='99' "
       "/></P>", hiP},
      {"a font", "<P><S s='20' t='hi' r='0' g='180' b='255' f='huge.ttf' /></P>", hiP},
      {"an underline", "<P><S s='20' t='hi' r='0' g='180' b='255' u='1' /></P>", hiP},
      {"an attribute twice: the creator reads the last", "<P><S s='20' t='x' t='hi' r='0' "
       "g='180' b='255' /></P>", hiP},
      // A picture that is no emote goes.
      {"emote 18, between the ranges", "<P><S i='18' /><S i='40' /></P>", "<P><S i='40' /></P>"},
      {"emote 49, past the ranges", "<P><S i='49' /></P>", "<P />"},
      {"an emote of the mini chat's range", "<P><S i='21' /></P>", "<P />"},
      {"an emote id that is no number", "<P><S i='3x' /></P>", "<P />"},
      {"an emote in another form", "<P><S i = \"41\" /></P>", "<P><S i='41' /></P>"},
      {"a span with nothing to show", "<P><S s='20' r='0' g='0' b='0' /></P>", "<P />"},
      // What is no span shows nothing of its own.
      {"other tags", "<P><IMG src='a.png' /><A href='x'>y</A>" + std::string(kHi) + "</P>", hiP},
      {"text outside the spans", "<P>loose" + std::string(kHi) + "words</P>", hiP},
      {"a value never closed", "<P><S s='20' t='x r='0' g='0' b='0' />", "<P />"},
      {"nothing", "", "<P />"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chat::filterTypedMarkup(c.in), c.out) << c.what;
  }
}

TEST(ChatMarkup, ATextIsEscapedOnceAndParagraphsStay) {
  // A quote or a bracket written as a reference shows as itself, and can open no tag.
  EXPECT_EQ(chat::filterTypedMarkup("<P><S s='20' t='a&apos;&lt;S i=&apos;99&apos; /&gt;' r='0' "
                                    "g='0' b='0' /></P>"),
            "<P><S s='20' t='a&apos;&lt;S i=&apos;99&apos; /&gt;' r='0' g='0' b='0' /></P>");
  // Two paragraphs stay two, in one container that holds them all; spans outside a paragraph
  // get one.
  EXPECT_EQ(chat::filterTypedMarkup(std::string("<C><P>") + kHi + "</P><P><S i='1' /></P></C>" +
                                    "<S i='2' />"),
            std::string("<C><P>") + kHi + "</P><P><S i='1' /></P><P><S i='2' /></P></C>");
  EXPECT_EQ(chat::filterTypedMarkup(std::string("<P>") + kHi + "</P><P></P>"),
            std::string("<P>") + kHi + "</P>")
      << "an emptied paragraph is dropped, and one left needs no container";
}

TEST(ChatMarkup, TypedEmotesArePairsOfHashesLeftToRight) {
  struct Case {
    const char* in;
    std::vector<TypedPiece> out;
  };
  const Case cases[] = {
      {"#3#hello#99#", {{"", 3}, {"hello#99#", -1}}},
      {"#41#", {{"", 41}}},
      {"#a#5#", {{"#a#5#", -1}}},
      {"##", {{"##", -1}}},
      {"hi#0#there#48#", {{"hi", -1}, {"", 0}, {"there", -1}, {"", 48}}},
      {"#18##40#", {{"#18#", -1}, {"", 40}}},
      {"#-1#", {{"#-1#", -1}}},
      {"no emote", {{"no emote", -1}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(chat::splitEmotes(c.in), c.out) << c.in;
}

TEST(ChatMarkup, TheMiniChatDrawsEmotesFromTheSecondRange) {
  EXPECT_EQ(chat::handleXmlFace(std::string("<P><S i='0' />") + kHi +
                                "<S  i = \"17\" /><S i='40' /><S i='48' /><S i='20' /></P>"),
            std::string("<P><S i='21' />") + kHi +
                "<S i='38' /><S i='49' /><S i='57' /><S i='20' /></P>");
}

}  // namespace
}  // namespace pilgrim::testing
