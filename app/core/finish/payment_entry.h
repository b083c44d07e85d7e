#pragma once
// One payment registered on the payments screen.
#include <cstddef>
#include <string>
#include <vector>

#include "util/currency.h"

namespace app {

struct PaymentEntry {
  std::size_t line = 0;         // the method's line on the screen
  std::string descPagamento;    // the line's text (the method's name in upper case)
  util::Currency typed;         // the value given: all of it counts as paid
  util::Currency vlrPagamento;  // what it pays of the sale: at most what was still due
  int qtdParcelas = 1;
  bool card = false;             // an approved card payment: charged, never undone here
  std::vector<int> receivables;  // its RECEBER keys once written
};

}  // namespace app
