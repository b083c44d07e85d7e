/*
 * Table-driven tests for the text side of a TEF line: building its key, splitting it into item,
 * sub-item and value, reading that value as number, money, date or time, and turning binary text
 * into one escaped line and back. Input that cannot be read is expected to give zero, an empty
 * text or the text unchanged. Tables run under SCOPED_TRACE, so a failure names its row. The tests
 * that depend on the current year or century pin the clock with a scoped guard first.
 */
#include "tef/informacao.h"

#include <gtest/gtest.h>

#include <memory>

#include "tef/tef_linha.h"
#include "util/datetime.h"

namespace {

using util::Currency;
using util::DateTime;

// Pins the wall clock for the readers that take the current year or century.
class PinnedToday {
 public:
  // The clock is set through a shared setter, so the pin lasts exactly as long as this object.
  // Keep it in a named variable: an unnamed temporary would be destroyed, and the clock reset,
  // before the first check runs.
  explicit PinnedToday(DateTime at) { util::SetClock(std::make_shared<util::FixedClock>(at)); }
  ~PinnedToday() { util::SetClock(nullptr); }
};

// Three digits is a minimum width, not a limit: item 5 gives 005, while 32516 keeps its five
// digits.
TEST(TEFLineTest, KeysPadTheItemToThreeDigitsAndKeepLongerOnes) {
  struct Case {
    int item;
    std::int16_t subItem;
    const char* key;
  };
  const Case cases[] = {
      {5, 0, "005-000"}, {37, 0, "037-000"}, {899, 1, "899-001"}, {32516, 0, "32516-000"}, {0, 0, "000-000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(tef::LineKey(c.item, c.subItem), c.key);
  }
}

// The key is kept as written, without padding: 123-45 stays 123-45 although the sub-item reads as
// 45.
TEST(TEFLineTest, ParsesItemSubItemAndValue) {
  struct Case {
    const char* line;
    int item;
    int subItem;
    const char* value;
    const char* key;
  };
  // The first separator splits the line, so "084-000 = a = b " keeps "a = b " with its trailing
  // space. Just one space after the equals sign is dropped, which leaves " 10" in the 037-000 row.
  // Without a separator both key and value are empty, though Linha still returns the whole text.
  const Case cases[] = {
      {"123-45 = x", 123, 45, "x", "123-45"},
      {"12345-001 = x", 12345, 1, "x", "12345-001"},
      {"abc = x", 0, 0, "x", "abc"},
      {"899-001 =", 899, 1, "", "899-001"},
      {"899-001 = ", 899, 1, "", "899-001"},
      {"037-000 =  10", 37, 0, " 10", "037-000"},
      {"084-000 = a = b ", 84, 0, "a = b ", "084-000"},
      {"no separator", 0, 0, "", ""},
      {"", 0, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const TZOViTEFLinha line(c.line);
    EXPECT_EQ(line.Identificacao(), c.item);
    EXPECT_EQ(line.Sequencia(), c.subItem);
    EXPECT_EQ(line.Informacao().AsString(), c.value);
    EXPECT_EQ(line.Chave(), c.key);
    EXPECT_EQ(line.Linha(), c.line);
  }
}

TEST(TEFValueTest, NumbersReadTrimmedAndZeroWhenNotNumeric) {
  struct Case {
    const char* text;
    int integer;
    std::int64_t int64;
    const char* money;
  };
  // Plain digits read as cents, so 1050 is 10.50; with a comma the text is already decimal and
  // dots are grouping, so 1.234,56 is 1234.56. 9876543210 does not fit a 32-bit int, so AsInteger
  // gives 0 while AsInt64 still reads it. Twenty nines overflow 64 bits too, and every reader
  // gives zero.
  const Case cases[] = {
      {"1050", 1050, 1050, "10.50"},
      {"10,50", 0, 0, "10.50"},
      {" 10", 10, 10, "0.10"},
      {"1.234,56", 0, 0, "1234.56"},
      {"-250", -250, -250, "-2.50"},
      {"+7", 7, 7, "0.07"},
      {"", 0, 0, "0"},
      {" ", 0, 0, "0"},
      {"12a", 0, 0, "0"},
      {"9876543210", 0, 9876543210LL, "98765432.10"},
      {"99999999999999999999", 0, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    const TZOViInformacao value{std::string(c.text)};
    EXPECT_EQ(value.AsString(), c.text);
    EXPECT_EQ(value.AsInteger(), c.integer);
    EXPECT_EQ(value.AsInt64(), c.int64);
    EXPECT_EQ(value.AsCurrency(), Currency::Parse(c.money));
  }
}

TEST(TEFValueTest, DatesAndTimesReadTheirDigitsOrGiveZero) {
  const PinnedToday today(DateTime::Encode(2024, 6, 15, 9, 30));
  struct Case {
    const char* name;
    // A pointer to member lets one table drive four different readers.
    DateTime (TZOViInformacao::*reader)() const;
    const char* text;
    DateTime expected;
  };
  // The day comes before the month, except in the SQL form, which starts with the year. A bad date
  // empties the whole result, but a bad time after a good date drops just the time: 0503256100 has
  // hour 25 and still gives 5 March.
  const Case cases[] = {
      {"date DDMMYY takes the current century", &TZOViInformacao::AsDate, "050399", DateTime::Encode(2099, 3, 5)},
      {"date DDMMYYYY", &TZOViInformacao::AsDate, "05031999", DateTime::Encode(1999, 3, 5)},
      {"date with separators", &TZOViInformacao::AsDate, "05/03/24", DateTime::Encode(2024, 3, 5)},
      {"invalid date", &TZOViInformacao::AsDate, "310224", DateTime()},
      {"empty date", &TZOViInformacao::AsDate, "", DateTime()},
      {"short date", &TZOViInformacao::AsDate, "0503", DateTime()},
      {"time", &TZOViInformacao::AsTime, "143059", DateTime(DateTime::Encode(1899, 12, 30, 14, 30, 59).Value())},
      {"invalid time", &TZOViInformacao::AsTime, "246000", DateTime()},
      {"time stamp in the current year", &TZOViInformacao::AsTimeStamp, "0503143059",
       DateTime::Encode(2024, 3, 5, 14, 30, 59)},
      {"time stamp without a time", &TZOViInformacao::AsTimeStamp, "0503", DateTime::Encode(2024, 3, 5)},
      {"time stamp with an invalid time", &TZOViInformacao::AsTimeStamp, "0503256100", DateTime::Encode(2024, 3, 5)},
      {"time stamp with an invalid month", &TZOViInformacao::AsTimeStamp, "0513143059", DateTime()},
      {"SQL time stamp", &TZOViInformacao::AsTimeStampSQL, "20231231235958",
       DateTime::Encode(2023, 12, 31, 23, 59, 58)},
      {"SQL time stamp without a time", &TZOViInformacao::AsTimeStampSQL, "20240229", DateTime::Encode(2024, 2, 29)},
      {"SQL time stamp with an invalid day", &TZOViInformacao::AsTimeStampSQL, "20230229120000", DateTime()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TZOViInformacao value{std::string(c.text)};
    EXPECT_DOUBLE_EQ((value.*c.reader)().Value(), c.expected.Value());
  }
}

TEST(TEFValueTest, TheCenturyOfSixDigitDatesFollowsTheClock) {
  // The century is taken from the clock with no sliding window: year 24 read in 1999 is 1924, just
  // as 99 read in 2024 is 2099.
  const PinnedToday today(DateTime::Encode(1999, 12, 31));
  EXPECT_EQ(TZOViInformacao("050324").AsDate(), DateTime::Encode(1924, 3, 5));
}

TEST(TEFValueTest, EscapingKeepsEveryByteOnOneLine) {
  const std::string receipt = "A\r\nB";
  const std::string escaped = tef::EscapeBinary(receipt);
  EXPECT_EQ(escaped, "A\\x0D\\x0AB");
  EXPECT_EQ(TZOViInformacao(escaped).AsBinary(), receipt);

  const std::string accented = "Cart\xC3\xA3o\t\x7F";
  // Tab and the two bytes of the accented letter are escaped, but 0x7F passes through as it is.
  EXPECT_EQ(tef::EscapeBinary(accented), "Cart\\xC3\\xA3o\\x09\x7F");
  EXPECT_EQ(TZOViInformacao(tef::EscapeBinary(accented)).AsBinary(), accented);
}

// An escape needs two hex digits after the x; anything else is copied literally. A broken escape
// does not stop the valid ones before it from being decoded, and lower-case digits count.
TEST(TEFValueTest, MalformedEscapesStayAsTheyAre) {
  for (const char* text : {"\\x4", "\\x4G", "\\xZZ1", "\\", "a\\", "\\y41"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TZOViInformacao(text).AsBinary(), text);
  }
  EXPECT_EQ(TZOViInformacao("\\x41\\x4").AsBinary(), "A\\x4");
  EXPECT_EQ(TZOViInformacao("\\x6a").AsBinary(), "j");
}

}  // namespace
