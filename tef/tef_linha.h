#pragma once
// One line of a response's content: key + " = " + value, the key being the item number
// (at least three digits), "-" and the three-digit sub-item, as in "037-000 = 1050".
#include <cstdint>
#include <string>
#include <string_view>

#include "tef/informacao.h"

namespace tef {

inline constexpr std::string_view kLineSeparator = " = ";

// "037-000" for item 37, sub-item 0; "32516-000" for item 32516.
std::string LineKey(int item, std::int16_t subItem);

}  // namespace tef

class TZOViTEFLinha {
 public:
  TZOViTEFLinha() = default;
  explicit TZOViTEFLinha(std::string_view line) { SetLinha(line); }

  int Identificacao() const { return item_; }
  std::int16_t Sequencia() const { return subItem_; }
  const TZOViInformacao& Informacao() const { return value_; }
  const std::string& Linha() const { return line_; }
  // The text before " = ".
  std::string Chave() const;

  // Stores the line and parses it. Without " = " the item and sub-item are 0 and the value
  // empty; a line that ends in the key, a blank and "=" has an empty value.
  void SetLinha(std::string_view line);

 private:
  std::string line_;
  int item_ = 0;
  std::int16_t subItem_ = 0;
  TZOViInformacao value_;
};
