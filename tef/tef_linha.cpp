/*
 * Builds the key of a response line and splits such a line into item, sub-item and value. SetLinha
 * resets the parsed fields before it looks for the separator, so nothing of the previous line
 * survives.
 */
#include "tef/tef_linha.h"

#include <cstdio>

#include "tef/whole_number.h"
#include "util/strings.h"

namespace tef {

std::string LineKey(int item, std::int16_t subItem) {
  char key[32];
  // The widths are minimums, so 32516 keeps its five digits.
  std::snprintf(key, sizeof key, "%03d-%03d", item, static_cast<int>(subItem));
  return key;
}

}  // namespace tef

namespace {

// Where " = " starts (1-based) in the line with one blank appended, 0 when absent.
std::size_t SeparatorPosition(std::string_view line) { return util::Pos(tef::kLineSeparator, std::string(line) + " "); }

template <class Int>
Int NumberOrZero(std::string_view text) {
  Int value = 0;
  return tef::ParseWholeNumber(text, value) ? value : Int{0};
}

}  // namespace

std::string TZOViTEFLinha::Chave() const {
  const std::size_t separator = SeparatorPosition(line_);
  return separator == 0 ? std::string() : util::Copy(line_, 1, static_cast<long long>(separator) - 1);
}

void TZOViTEFLinha::SetLinha(std::string_view line) {
  line_ = std::string(line);
  item_ = 0;
  subItem_ = 0;
  value_ = TZOViInformacao();
  const std::size_t separator = SeparatorPosition(line_);
  if (separator == 0) return;
  const std::string key = Chave();
  value_.SetAsString(util::CopyFrom(line_, static_cast<long long>(separator + tef::kLineSeparator.size())));
  // The item ends at the first "-", but never before the fourth position.
  const std::size_t dash = util::Pos("-", key);
  // "037-000" gives d = 4, item 37 and sub-item 0; "32516-000" gives d = 6 and item 32516. Without
  // a dash d is 4, and the fourth character is skipped as if it were one.
  const std::size_t d = dash > 4 ? dash : 4;
  item_ = NumberOrZero<int>(util::Copy(key, 1, static_cast<long long>(d) - 1));
  subItem_ = NumberOrZero<std::int16_t>(util::Copy(key, static_cast<long long>(d) + 1, 3));
}
