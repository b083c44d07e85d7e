/*
 * Checks the string helpers where a position falls outside the text or where bytes and characters
 * differ in number. Pos and Copy count bytes, while the Utf8 functions and the limit of
 * AnswerExcerpt count characters. SameText has no expected values of its own in the pair test: it
 * is held to the result of UpperCase, so the two must change together.
 */
#include "util/strings.h"

#include <gtest/gtest.h>

using namespace util;

TEST(Strings, PosIsOneBasedAndZeroWhenAbsent) {
  EXPECT_EQ(Pos("b", "abcb"), 2u);
  EXPECT_EQ(Pos("b", "abcb", 3), 4u);
  EXPECT_EQ(Pos("x", "abc"), 0u);
  // An empty search text counts as absent, unlike in string_view::find, which would match it at
  // once.
  EXPECT_EQ(Pos("", "abc"), 0u);
  EXPECT_EQ(Pos("a", "abc", 0), 1u);
  EXPECT_EQ(Pos("a", "abc", 99), 0u);
}

TEST(Strings, CopyClampsInsteadOfThrowing) {
  struct Case {
    long long start, count;
    const char* want;
  };
  // A start below 1 moves to 1 without shortening the count: start -5 with count 2 still gives
  // "ab". Position 6 is the last byte and 7 is already past the end.
  const Case cases[] = {{1, 3, "abc"}, {2, 100, "bcdef"}, {0, 2, "ab"}, {-5, 2, "ab"},
                        {7, 1, ""},    {6, 1, "f"},       {3, 0, ""},   {3, -1, ""}};
  for (const auto& c : cases) EXPECT_EQ(Copy("abcdef", c.start, c.count), c.want) << c.start << "," << c.count;
  EXPECT_EQ(CopyFrom("abcdef", 4), "def");
}

TEST(Strings, CaseChangesAsciiAndLatin1Only) {
  // The capital of ÿ lies outside Latin-1, so the letter stays as it is.
  EXPECT_EQ(UpperCase("ação é ÿ x"), "AÇÃO É ÿ X");
  // × and ÷ are 32 apart, just like a letter's two cases, so a plain range rule would turn one
  // into the other.
  EXPECT_EQ(LowerCase("AÇÃO × Ø"), "ação × ø");
  EXPECT_TRUE(SameText("São", "SÃO"));
  EXPECT_TRUE(StartsText("nfe", "NFe123"));
  EXPECT_FALSE(StartsText("nfe1234", "NFe"));
}

// SameText compares without a copy exactly as the upper-case copies compare, C3 bytes that
// lead no letter, letters split at the end and the signs × and ÷ among the texts.
TEST(Strings, SameTextIsTheEqualityOfTheUpperCaseTexts) {
  // Some literals are split after \xC3 because a hex escape would take a following a or A as
  // another digit.
  const std::string texts[] = {"",
                               "a",
                               "A",
                               "é",
                               "É",
                               "\xC3",
                               "\xC3\xC3\xA9",
                               "\xC3\xC3\x89",
                               "\xC3"
                               "a",
                               "\xC3"
                               "A",
                               "×",
                               "÷",
                               "\xC3\x97",
                               "\xC3\xB7",
                               "São",
                               "SÃO",
                               "sAo",
                               "x\xC3",
                               "X\xC3",
                               "ÿ",
                               "\xC3\xBF",
                               "<Signature",
                               "<signature"};
  for (const std::string& a : texts) {
    // Each text meets every other in both orders, and itself.
    for (const std::string& b : texts) EXPECT_EQ(SameText(a, b), UpperCase(a) == UpperCase(b)) << a << " | " << b;
  }
}

TEST(Strings, TrimReplaceSplit) {
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(ReplaceAll("a&b&&c", "&", "&amp;"), "a&amp;b&amp;&amp;c");
  // The result is not searched again: the first two letters become one, the third stays, and the
  // new "aa" is kept.
  EXPECT_EQ(ReplaceAll("aaa", "aa", "a"), "aa");
  EXPECT_EQ(Split("a|b||c", '|'), (std::vector<std::string>{"a", "b", "", "c"}));
}

TEST(Strings, CodePointCutsNeverSplitACharacter) {
  EXPECT_EQ(Utf8Length("São João"), 8u);
  EXPECT_EQ(Utf8Copy("São João", 2, 3), "ão ");
  EXPECT_EQ(Utf8Left("ção", 1), "ç");
  EXPECT_EQ(Utf8Copy("abc", 5, 1), "");
}

TEST(Strings, AnAnswerExcerptKeepsFiveHundredCharactersAndTellsTheSize) {
  // This is 500 characters but 501 bytes, so a limit counted in bytes would cut it.
  const std::string limit = std::string(499, 'a') + "ç";
  EXPECT_EQ(AnswerExcerpt(limit), limit);
  EXPECT_EQ(AnswerExcerpt(""), "");
  // The size told is in bytes: 501 plus the 5 of "ção" make 506.
  EXPECT_EQ(AnswerExcerpt(limit + "ção"), limit + "... (resposta de 506 bytes)");
  EXPECT_EQ(AnswerExcerpt(std::string(1000000, 'x')), std::string(500, 'x') + "... (resposta de 1000000 bytes)");
}
