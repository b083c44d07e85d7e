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

// Whatever the bytes, one line shows no control, no line break and no direction or format
// character, and never one made by removing another: a byte that starts no character is one
// U+FFFD of its own.
TEST(PlainText, OneLineReadsTheBytesAsCharactersAndKeepsNoControlOfAnySequence) {
  struct Case {
    const char* name;
    std::string text;
    std::string want;
  };
  const std::string fffd = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"a right-to-left mark between the first two and the last byte of U+202E",
       "a\xE2\x80\xE2\x80\x8F\xAE"
       "b",
       "a" + fffd + fffd + fffd + "b"},
      {"a right-to-left override between the two bytes of NEL",
       "a\xC2\xE2\x80\xAE\x85"
       "b",
       "a" + fffd + fffd + "b"},
      {"a lead byte before a line separator", "a\xE2\xE2\x80\xA8\x80\xAE", "a" + fffd + " " + fffd + fffd},
      {"C1 controls: NEL, CSI and APC", "a\xC2\x85\xC2\x9B\x33\x31m\xC2\x9F", "a  31m "},
      {"TAB, NUL, ESC and DEL", std::string("a\tb\0c\x1B[31md\x7F", 12), "a b c [31md "},
      {"a terminal's title sequence", "\x1B]0;x\x07y", " ]0;x y"},
      {"format characters: zero-width space and joiner, BOM, soft hyphen, word joiner, tag",
       "a\xE2\x80\x8B\xE2\x80\x8D\xEF\xBB\xBF\xC2\xAD\xE2\x81\xA0\xF3\xA0\x80\x81"
       "b",
       "ab"},
      {"a sequence cut at the end", "ab\xE2\x80", "ab" + fffd + fffd},
      {"an overlong form of LF and a surrogate", "a\xC0\x8A\xED\xA0\x80", "a" + fffd + fffd + fffd + fffd + fffd},
      {"noncharacters", "a\xEF\xBF\xBE\xEF\xB7\x90", "a" + fffd + fffd},
      {"U+FFFD as written stays one", "a" + fffd, "a" + fffd},
      {"Portuguese, a dash and a Unicode blank stay", "Manuten\xC3\xA7\xC3\xA3o \xE2\x80\x94\xC2\xA0x",
       "Manuten\xC3\xA7\xC3\xA3o \xE2\x80\x94\xC2\xA0x"},
  };
  for (const Case& c : cases) EXPECT_EQ(util::OneLine(c.text), c.want) << c.name;
}

// A text is blank when its one line shows only blanks, whichever they are.
TEST(PlainText, ATextOfBlanksAndInvisibleCharactersIsBlank) {
  struct Case {
    const char* name;
    std::string text;
    bool blank;
  };
  const Case cases[] = {
      {"empty", "", true},
      {"direction controls", "\xE2\x80\xAE\xE2\x80\x8F\xE2\x80\xAC\xE2\x81\xA6", true},
      {"Unicode blanks", "\xC2\xA0\xE2\x80\x80\xE2\x80\x83\xE2\x80\x8A\xE3\x80\x80\xEF\xBB\xBF\xE2\x80\x8B", true},
      {"line breaks and controls", std::string("\r\n\t\0\x1B\xC2\x85\xE2\x80\xA8", 10), true},
      {"a letter among them",
       "\xE2\x80\xAE"
       "a\xC2\xA0",
       false},
      {"a byte of no character", "\xE2\x80\xAE\x80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(util::BlankLine(c.text), c.blank) << c.name;
}

// The log keeps an answer's every byte on one line, readable back: what one line shows as it is
// stays, every other byte is written \xNN, a NUL ends nothing.
TEST(PlainText, AnEscapedAnswerKeepsEveryByteOnOneLine) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string want;
  };
  const Case cases[] = {
      {"a web page over lines", "<html>\r\n<p>Manuten\xC3\xA7\xC3\xA3o</p>\n</html>",
       "<html>\\x0D\\x0A<p>Manuten\xC3\xA7\xC3\xA3o</p>\\x0A</html>"},
      {"NUL, ESC and a backslash", std::string("a\0b\x1B[2J\\c", 9), "a\\x00b\\x1B[2J\\x5Cc"},
      {"stray bytes around a direction control", "a\xE2\x80\xE2\x80\x8F\xAE", "a\\xE2\\x80\\xE2\\x80\\x8F\\xAE"},
      {"C1 controls and line separators", "a\xC2\x85\xE2\x80\xA8\xE2\x80\xAE",
       "a\\xC2\\x85\\xE2\\x80\\xA8\\xE2\\x80\\xAE"},
      {"Unicode blanks", "a\xC2\xA0\xE3\x80\x80 b", "a\\xC2\\xA0\\xE3\\x80\\x80 b"},
      {"no byte", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(util::EscapedAnswer(c.bytes), c.want) << c.name;

  const std::string large = std::string(util::kLoggedAnswerBytes - 1, 'x') + "\n\n";
  EXPECT_EQ(util::EscapedAnswer(large), std::string(util::kLoggedAnswerBytes - 1, 'x') + "\\x0A...");
}
