#include "util/plain_text.h"

#include <gtest/gtest.h>

TEST(PlainText, FillsAndCutsByCharacters) {
  struct Case {
    const char* text;
    int size;
    char fill;
    const char* want;
  };
  const Case cases[] = {{"", 3, ' ', "   "},      {"abc", 0, '0', ""},     {"abc", -1, '0', ""},
                        {"ção", 5, '*', "**ção"}, {"çãoé", 3, '0', "ção"}, {"12", 2, '0', "12"}};
  for (const auto& c : cases)
    EXPECT_EQ(util::PreencherAEsquerda(c.text, c.size, c.fill), c.want) << c.text << " to " << c.size;
}

TEST(PlainText, FoldsEveryLatin1Letter) {
  EXPECT_EQ(util::RemoverAcentos("ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß"), "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbB");
  EXPECT_EQ(util::RemoverAcentos("àáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ"), "aaaaaaaceeeeiiiionooooo/0uuuuyby");
}

TEST(PlainText, KeepsOnlyPrintableAsciiAndTheThreeControls) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"a\bb\nc\rd", "a\bb\nc\rd"},  // backspace, LF and CR stay
      {"a\x01\x1f\x7f"
       "b",
       "a   b"},
      {"1ª 2º ¡¿ ©", "1  2      "},  // 128-191 become blanks (each character is one byte first)
      {"€ – “x”", "     x "},        // in Windows-1252 but above 127
      {"日本 😀", "?? ?"},            // outside Windows-1252
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(util::RemoverAcentos(c.text), c.want) << c.text;
}

TEST(PlainText, ReplacesLineBreaks) {
  struct Case {
    const char* text;
    const char* with;
    const char* want;
  };
  const Case cases[] = {{"A\r\nB", ";", "A;B"},
                        {"A\rB\nC\r\n\r\nD", ";", "A;B;C;;D"},
                        {"A\r\nB\rC", "\n", "A\nB\nC"},
                        {"A\n\rB", "<br>", "A<br><br>B"},
                        {"\r\n", ";", "\r\n"},
                        {"", ";", ""},
                        {"AB", ";", "AB"}};
  for (const auto& c : cases) EXPECT_EQ(util::TrocarQuebraDeLinha(c.text, c.with), c.want) << c.text;
}

TEST(PlainText, EmptyMeansNoCharacters) {
  EXPECT_TRUE(util::TextoVazio(""));
  EXPECT_FALSE(util::TextoVazio(" "));
}

// A printed line keeps its order: the invisible controls that reorder text are dropped,
// every other character stays.
TEST(PlainText, BidirectionalControlsAreDropped) {
  EXPECT_EQ(util::RemoveBidiControls("1 0001 \xE2\x80\xAE"
                                     "ARROZ\xE2\x80\xAC 5 kg"),
            "1 0001 ARROZ 5 kg");
  EXPECT_EQ(util::RemoveBidiControls("\xE2\x81\xA6"
                                     "a\xE2\x81\xA9\xE2\x80\x8F\xD8\x9C"),
            "a");
  EXPECT_EQ(util::RemoveBidiControls("Caf\xC3\xA9 \xE2\x80\x94 \xE2\x82\xAC"), "Caf\xC3\xA9 \xE2\x80\x94 \xE2\x82\xAC");
}

// A text from outside shown or logged as one line: no character of it starts another line in a
// dialog, a log or an editor, or turns around the text after it.
TEST(PlainText, OneLineTakesEveryLineBreakAndNoDirectionControl) {
  struct Case {
    const char* name;
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"CR LF, CR and LF", "a\r\nb\rc\nd", "a b c d"},
      {"VT and FF", "a\vb\fc", "a b c"},
      {"NEL",
       "a\xC2\x85"
       "b",
       "a b"},
      {"line and paragraph separators",
       "a\xE2\x80\xA8"
       "b\xE2\x80\xA9"
       "c",
       "a b c"},
      {"right-to-left override and mark",
       "Servi\xC3\xA7o \xE2\x80\xAE"
       "odavired\xE2\x80\xAC \xE2\x80\x8F"
       "x",
       "Servi\xC3\xA7o odavired x"},
      {"isolates and the Arabic letter mark",
       "\xE2\x81\xA6"
       "a\xE2\x81\xA9\xD8\x9C",
       "a"},
      {"other characters of those lead bytes stay", "\xC2\xA0\xE2\x80\x94\xE2\x80\xA6\xD8\xA7",
       "\xC2\xA0\xE2\x80\x94\xE2\x80\xA6\xD8\xA7"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(util::OneLine(c.text), c.want) << c.name;
}
