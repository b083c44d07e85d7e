/*
 * Checks the conversions between UTF-8 and Windows-1252 and the UTF-8 validity test on short
 * literals.
 */
#include "util/cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, ConvertsBothWays) {
  EXPECT_EQ(util::Utf8ToCp1252("São €"), "S\xE3o \x80");
  EXPECT_EQ(util::Cp1252ToUtf8("S\xE3o \x80\x96"), "São €–");
  EXPECT_EQ(util::Utf8ToCp1252("日本 ok"), "?? ok");
  EXPECT_EQ(util::Utf8ToCp1252("\xC3"), "?");  // truncated sequence
}

TEST(Cp1252, ValidatesUtf8) {
  EXPECT_TRUE(util::IsValidUtf8("ação €"));
  EXPECT_TRUE(util::IsValidUtf8("\xEF\xBF\xBD"));
  EXPECT_FALSE(util::IsValidUtf8("a\xE3o"));
  EXPECT_FALSE(util::IsValidUtf8("\xC0\x80"));      // overlong
  EXPECT_FALSE(util::IsValidUtf8("\xED\xA0\x80"));  // surrogate
  // The bytes are no valid UTF-8, so they are read as Windows-1252: E7 is ç, E3 is ã.
  EXPECT_EQ(util::TextFromFileBytes("a\xE7\xE3o"), "ação");
}
