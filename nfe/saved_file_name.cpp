/*
 * Names saved files by the digits an answer gave, or by the current moment when those digits do
 * not have the expected form.
 */
#include "nfe/saved_file_name.h"

#include "dfe/layout/layout_text.h"
#include "util/datetime.h"

namespace nfe {

namespace {

constexpr std::size_t kReceiptDigits = 15;

bool DigitsOfLength(std::string_view digits, std::size_t length) {
  return digits.size() == length && pcn::TextoNumerico(digits);
}

std::string Moment() { return util::Now().Format("yyyymmddhhnnss"); }

}  // namespace

std::string SavedFileName(std::string_view digits, std::size_t length, int position, std::string_view suffix) {
  // The whole value must match: with a length of 44, a value of 43 digits or one holding a slash
  // falls through to the moment.
  if (DigitsOfLength(digits, length)) return std::string(digits) + std::string(suffix);
  return Moment() + "-" + std::to_string(position) + std::string(suffix);
}

std::string ReceiptFilePrefix(std::string_view receipt) {
  return DigitsOfLength(receipt, kReceiptDigits) ? std::string(receipt) : Moment();
}

}  // namespace nfe
