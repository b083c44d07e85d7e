#pragma once
// One payment registered on the payments screen.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/core/finish/tef_terminal.h"
#include "util/currency.h"

namespace app {

struct PaymentEntry {
  std::size_t line = 0;         // the method's line on the screen
  std::string descPagamento;    // the line's text (the method's name in upper case)
  util::Currency typed;         // the value given: all of it counts as paid
  util::Currency vlrPagamento;  // what it pays of the sale: at most what was still due
  int qtdParcelas = 1;
  std::optional<TefResult> card;  // an approved card payment, as the TEF recorded it: charged, never undone here
  std::vector<int> receivables;   // its RECEBER keys once written
};

}  // namespace app
