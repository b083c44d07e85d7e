/*
 * Decides how much of a result item's value may be shown, in two steps: is the item secret, and is
 * it the card number, which keeps part of its digits.
 */
#include "tef/pgweb_secrets.h"

namespace tef {

namespace {

constexpr std::size_t kKeptHead = 6;
constexpr std::size_t kKeptTail = 4;

}  // namespace

bool PGWebSecretItem(PWINFO info) {
  return info == PWINFO_CARDFULLPAN || info == PWINFO_CARDEXPDATE || info == PWINFO_AUTHMNGTUSER ||
         info == PWINFO_AUTHTECHUSER;
}

std::string MaskedCardNumber(std::string_view number) {
  // Ten characters or fewer stop here, so the subtraction below cannot wrap; sixteen digits become
  // six, six asterisks and four.
  if (number.size() <= kKeptHead + kKeptTail) return std::string(kHiddenText);
  return std::string(number.substr(0, kKeptHead)) + std::string(number.size() - kKeptHead - kKeptTail, '*') +
         std::string(number.substr(number.size() - kKeptTail));
}

std::string PGWebShownValue(PWINFO info, std::string_view value, bool hidden) {
  if (value.empty()) return {};
  // Tested before hidden, so a hidden card number is still masked by digits.
  if (info == PWINFO_CARDFULLPAN) return MaskedCardNumber(value);
  if (hidden || PGWebSecretItem(info)) return std::string(kHiddenText);
  return std::string(value);
}

}  // namespace tef
