/*
 * Reads the text of one value as a number, amount, date, time or raw bytes, converting anew on
 * each call and leaving the stored text alone. The date and time readers first reduce the text to
 * its digits, so separators do not matter, then cut it by position with Field and build the result
 * through DateOf and TimeOfDay. Amounts go through Cents, which reports unreadable text as
 * nullopt; AsCurrency turns that into zero, while AsAmount passes it on. EscapeBinary is the
 * writing side of AsBinary.
 */
#include "tef/informacao.h"

#include <limits>
#include <optional>

#include "tef/whole_number.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace {

// The number in `count` digits from `start` (0-based), or -1 when they are not all there.
int Field(const std::string& digits, std::size_t start, std::size_t count) {
  int value = 0;
  // The length test has to come first, since substr throws when `start` lies beyond the end.
  if (start + count > digits.size() || !tef::ParseWholeNumber(std::string_view(digits).substr(start, count), value))
    return -1;
  return value;
}

// A time of day from its parts, 0 when any part is missing or out of range.
double TimeOfDay(int hour, int minute, int second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return 0;
  // The result is a fraction of a day, as DateTime counts time: 18:00:00 is 64800 / 86400 = 0.75.
  return ((hour * 60.0 + minute) * 60.0 + second) / 86400.0;
}

// The outcome of TryEncode is not returned; callers that add a time test the date with IsEmpty.
util::DateTime DateOf(int year, int month, int day) {
  util::DateTime date;
  util::DateTime::TryEncode(util::DateParts{year, month, day}, date);
  return date;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The cents of an amount text (separators dropped); nothing when it holds no whole number
// Currency can carry.
std::optional<util::Currency> Cents(const std::string& text) {
  std::string digits;
  // Separators are dropped wherever they stand, so "1.050,00" becomes 105000 cents, and "10,5"
  // counts as 105 cents.
  for (char c : util::Trim(text))
    if (c != '.' && c != ',') digits += c;
  std::int64_t cents = 0;
  constexpr std::int64_t kRawPerCent = util::Currency::kScale / 100;
  // The largest count of cents that can be multiplied by kRawPerCent without overflowing 64 bits.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / kRawPerCent;
  if (!tef::ParseWholeNumber(digits, cents) || cents > kLimit || cents < -kLimit) return std::nullopt;
  return util::Currency::FromRaw(cents * kRawPerCent);
}

}  // namespace

int TZOViInformacao::AsInteger() const {
  int value = 0;
  // Zero stands both for a stored 0 and for text that is no number, so a caller cannot tell them
  // apart here.
  return tef::ParseWholeNumber(util::Trim(text_), value) ? value : 0;
}

std::int64_t TZOViInformacao::AsInt64() const {
  std::int64_t value = 0;
  return tef::ParseWholeNumber(util::Trim(text_), value) ? value : 0;
}

util::Currency TZOViInformacao::AsCurrency() const { return Cents(text_).value_or(util::Currency()); }

std::optional<util::Currency> TZOViInformacao::AsAmount() const {
  // Blank text is settled before Cents is asked, so that it counts as zero rather than as
  // unreadable.
  if (util::Trim(text_).empty()) return util::Currency();
  const std::optional<util::Currency> amount = Cents(text_);
  if (!amount || *amount < util::Currency()) return std::nullopt;
  return amount;
}

util::DateTime TZOViInformacao::AsDate() const {
  std::string digits = util::SomenteDigitos(text_);
  if (digits.size() == 6) {
    const int century = util::Today().Decode().year / 100;
    // The century goes in front of the two-digit year: in the 2000s "150324" becomes "15032024".
    digits.insert(4, std::to_string(century));
  }
  if (digits.size() != 8) return {};
  return DateOf(Field(digits, 4, 4), Field(digits, 2, 2), Field(digits, 0, 2));
}

util::DateTime TZOViInformacao::AsTime() const {
  const std::string digits = util::SomenteDigitos(text_);
  if (digits.size() != 6) return {};
  return util::DateTime(TimeOfDay(Field(digits, 0, 2), Field(digits, 2, 2), Field(digits, 4, 2)));
}

// "0503143000" is 5 March, 14:30:00. Without the seconds, "05031430" still gives the date, but the
// whole time falls back to midnight because one part is missing.
util::DateTime TZOViInformacao::AsTimeStamp() const {
  const std::string digits = util::SomenteDigitos(text_);
  const util::DateTime date = DateOf(util::Today().Decode().year, Field(digits, 2, 2), Field(digits, 0, 2));
  if (date.IsEmpty()) return {};
  return date.AddDays(TimeOfDay(Field(digits, 4, 2), Field(digits, 6, 2), Field(digits, 8, 2)));
}

util::DateTime TZOViInformacao::AsTimeStampSQL() const {
  const std::string digits = util::SomenteDigitos(text_);
  const util::DateTime date = DateOf(Field(digits, 0, 4), Field(digits, 4, 2), Field(digits, 6, 2));
  if (date.IsEmpty()) return {};
  return date.AddDays(TimeOfDay(Field(digits, 8, 2), Field(digits, 10, 2), Field(digits, 12, 2)));
}

std::string TZOViInformacao::AsBinary() const {
  std::string out;
  out.reserve(text_.size());
  for (std::size_t i = 0; i < text_.size(); ++i) {
    // The bound makes sure both hexadecimal characters exist before they are read. A sequence that
    // does not fit falls through and its backslash is copied as ordinary text.
    if (text_[i] == '\\' && i + 3 < text_.size() && text_[i + 1] == 'x') {
      const int high = HexValue(text_[i + 2]);
      const int low = HexValue(text_[i + 3]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        // Together with the loop's own increment this passes the four characters of the sequence.
        i += 3;
        continue;
      }
    }
    out += text_[i];
  }
  return out;
}

namespace tef {

std::string EscapeBinary(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    // Where char is signed, bytes from 128 up would be negative, failing the range test's intent
    // and giving negative indexes into kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 128) {
      out += c;
    } else {
      out += "\\x";
      // The high half comes first: byte 13 gives 0 and 13, written "0D".
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

}  // namespace tef
