#pragma once
// The value of one response line. It is kept as text exactly as stored; the readers give it
// typed, answering 0 (or an empty date) whenever the text does not hold the type asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "util/currency.h"
#include "util/datetime.h"

class TZOViInformacao {
 public:
  TZOViInformacao() = default;
  explicit TZOViInformacao(std::string text) : text_(std::move(text)) {}

  // The stored text, not trimmed.
  const std::string& AsString() const { return text_; }
  void SetAsString(std::string text) { text_ = std::move(text); }

  // The trimmed text as a decimal integer.
  int AsInteger() const;
  std::int64_t AsInt64() const;
  // An amount in cents: every "." and "," is dropped and the number read as hundredths,
  // so "1050" and "10,50" both give 10.50.
  util::Currency AsCurrency() const;
  // The same amount when the text holds one a payment can have: blank reads 0.00; nothing
  // for a negative amount, one beyond Currency's range, or any other text.
  std::optional<util::Currency> AsAmount() const;
  // The digits as "DDMMYYYY", or as "DDMMYY" widened with the current century.
  util::DateTime AsDate() const;
  // The digits as "HHNNSS".
  util::DateTime AsTime() const;
  // The digits as "DDMMHHNNSS" in the current year; a missing or invalid time of day is 0.
  util::DateTime AsTimeStamp() const;
  // The digits as "YYYYMMDDHHNNSS"; a missing or invalid time of day is 0.
  util::DateTime AsTimeStampSQL() const;
  // The text with every "\x" + two hexadecimal digits turned back into that byte.
  std::string AsBinary() const;

 private:
  std::string text_;
};

namespace tef {

// Puts bytes on one line: every byte below 32 or from 128 up becomes "\x" and two upper-case
// hexadecimal digits (a receipt's CR LF become "\x0D\x0A"). TZOViInformacao::AsBinary undoes it.
std::string EscapeBinary(std::string_view bytes);

}  // namespace tef
