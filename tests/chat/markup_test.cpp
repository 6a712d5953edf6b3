// What the chat takes in of another player's markup, the emotes typed as "#n#" and the mini
// chat's emote range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/markup.h"

namespace pilgrim::testing {
namespace {

using chat::TypedPiece;

constexpr const char* kHi = "<S s='20' t='hi' r='0' g='180' b='255' />";

TEST(ChatMarkup, OnlyWhatAnInputFieldWritesIsKept) {
  struct Case {
    const char* what;
    std::string in;
    bool links;
    std::string out;
  };
  const std::string hiP = std::string("<P>") + kHi + "</P>";
  const Case cases[] = {
      {"a text span and an emote", std::string("<P>") + kHi + "<S i='3' /></P>", false,
       std::string("<P>") + kHi + "<S i='3' /></P>"},
      {"sizes 16 and 30 are the field's", "<P><S s='16' t='a' r='1' g='2' b='3' /><S s='30' "
       "t='b' r='255' g='255' b='255' /></P>", false,
       "<P><S s='16' t='a' r='1' g='2' b='3' /><S s='30' t='b' r='255' g='255' b='255' /></P>"},
      {"a size of 100", "<P><S s='100' t='big' r='0' g='0' b='0' />" + std::string(kHi) + "</P>",
       false, hiP},
      {"a size of 8", "<P><S s='8' t='tiny' r='0' g='0' b='0' />" + std::string(kHi) + "</P>",
       false, hiP},
      {"a picture attribute beside the text",
       "<P><S s='20' t='x' r='0' g='0' b='0' i='3' />" + std::string(kHi) + "</P>", false, hiP},
      {"a font", "<P><S s='20' t='x' r='0' g='0' b='0' f='huge.ttf' />" + std::string(kHi) +
                     "</P>", false, hiP},
      {"an underline outside a link record",
       "<P><S s='20' t='x' r='0' g='0' b='0' u='1' />" + std::string(kHi) + "</P>", false, hiP},
      {"the underline of a link record", "<P><S s='20' t='去' r='0' g='0' b='0' u='1' /></P>",
       true, "<P><S s='20' t='去' r='0' g='0' b='0' u='1' /></P>"},
      {"an underline of another value", "<P><S s='20' t='x' r='0' g='0' b='0' u='2' /></P>", true,
       "<P />"},
      {"a missing colour part", "<P><S s='20' t='x' r='0' g='0' /></P>", false, "<P />"},
      {"an attribute twice", "<P><S s='20' t='x' t='y' r='0' g='0' b='0' /></P>", false, "<P />"},
      {"a colour part past 255", "<P><S s='20' t='x' r='300' g='0' b='0' /></P>", false, "<P />"},
      {"a negative size", "<P><S s='-20' t='x' r='0' g='0' b='0' /></P>", false, "<P />"},
      {"double quotes the field never writes", "<P><S s=\"20\" t=\"x\" r=\"0\" g=\"0\" b=\"0\" "
       "/></P>", false, "<P />"},
      {"emote 18, between the ranges", "<P><S i='18' /><S i='40' /></P>", false,
       "<P><S i='40' /></P>"},
      {"emote 49, past the ranges", "<P><S i='49' /></P>", false, "<P />"},
      {"an emote of the mini chat's range", "<P><S i='21' /></P>", false, "<P />"},
      {"an emote id that is no number", "<P><S i='3x' /></P>", false, "<P />"},
      {"other tags", "<P><IMG src='a.png' /><A href='x'>y</A>" + std::string(kHi) + "</P>",
       false, hiP},
      {"text outside the spans", "<P>loose" + std::string(kHi) + "words</P>", false, hiP},
      {"a span left open", "<P><S s='20' t='x' r='0' g='0' b='0'>" + std::string(kHi) + "</P>",
       false, hiP},
      {"a value never closed", "<P><S s='20' t='x r='0' g='0' b='0' />", false, "<P />"},
      {"nothing", "", false, "<P />"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chat::whitelistMarkup(c.in, c.links), c.out) << c.what;
  }
}

TEST(ChatMarkup, ATextIsEscapedOnceAndParagraphsStay) {
  // A quote or a bracket written as a reference shows as itself, and can open no tag.
  EXPECT_EQ(chat::whitelistMarkup("<P><S s='20' t='a&apos;&lt;S i=&apos;99&apos; /&gt;' r='0' "
                                  "g='0' b='0' /></P>", false),
            "<P><S s='20' t='a&apos;&lt;S i=&apos;99&apos; /&gt;' r='0' g='0' b='0' /></P>");
  // Two paragraphs stay two, in one container that holds them all; spans outside a paragraph
  // get one.
  EXPECT_EQ(chat::whitelistMarkup(std::string("<C><P>") + kHi + "</P><P><S i='1' /></P></C>" +
                                      "<S i='2' />", false),
            std::string("<C><P>") + kHi + "</P><P><S i='1' /></P><P><S i='2' /></P></C>");
  EXPECT_EQ(chat::whitelistMarkup(std::string("<P>") + kHi + "</P><P></P>", false),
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
