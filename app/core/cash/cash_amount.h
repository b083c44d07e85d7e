#pragma once
// Amounts and counts the operator types in the cash boxes, in pt-BR form.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "util/currency.h"

namespace app {

inline constexpr const char* kValorInvalido = "Valor inválido";

// An amount a cash box refuses, carrying what the operator is told.
class CashAmountRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The amount typed, read as a Brazilian writes it: "." between thousands, "," before the
// cents ("1.500" is 1.500,00, "1.500,5" 1.500,50, "1,5" 1,50, "-3"), kept to four
// decimals. Nothing when the text holds no digit (left empty, or no number at all). Throws
// CashAmountRefused saying how to write it for a number written otherwise ("1.50",
// "1.5.0"), and with "Valor inválido" beyond what the cash columns hold.
std::optional<util::Currency> LerValorCaixa(std::string_view text);

// The number of notes typed in a count box, read as LerValorCaixa reads an amount ("1.000"
// is a thousand notes, "2,00" two). Throws CashAmountRefused saying why for a count that is
// no whole number of zero or more as typed ("", "abc", "1,5", "0,99999", "-1"), and as
// LerValorCaixa for a number written otherwise.
util::Currency LerQuantidadeCedulas(std::string_view text);

// `valor` times `vezes` (notes counted of a denomination), `valor` itself for 1; throws
// CashAmountRefused with "Valor inválido" when the result is beyond what the cash columns
// hold.
util::Currency CheckedCashAmount(util::Currency valor, int vezes = 1);

// A value as a box proposes it: "," for decimals, no trailing zeros ("3", "1,35").
std::string TextoValorCaixa(util::Currency valor);

}  // namespace app
